"""Checks that docs/formulas.md points at the code it describes: every `path:first-last` it
gives is a range of lines of that file, and the function named just before the range (as in
"(`taylorSeries`, `models/gravity_formulas.h:56-71`)") is defined or used within it. Further
ranges of the same file may follow (`path:1-5`, `9-12`), each going with one of as many names
before them, in order. A change that moves a formula fails here until the page follows it.

    python3 formula_references.py SOURCE_DIR
"""
import pathlib
import re
import sys

RANGE = r"(\d+)(?:-(\d+))?"
REFERENCE = re.compile(r"`([A-Za-z0-9_/.]+\.(?:h|cpp)):%s`((?:, `%s`)*)" % (RANGE, RANGE))
NAME = re.compile(r"`([A-Za-z_][A-Za-z_0-9]*)`")


def problems(source, page_text):
    found = []
    previous_end = 0
    for ref in REFERENCE.finditer(page_text):
        # The name that goes with a range stands after the range before it, in the same
        # parenthesis, as the last name in backticks before the range.
        since = max(previous_end, page_text.rfind("(", 0, ref.start()))
        names = NAME.findall(page_text[since:ref.start()])
        previous_end = ref.end()
        path = ref.group(1)
        ranges = [(ref.group(2), ref.group(3))] + re.findall(RANGE, ref.group(4))
        names = names[-len(ranges):] if len(names) >= len(ranges) else [None] * len(ranges)
        where = source / path
        if not where.is_file():
            found.append(f"{ref.group(0)}: no such file")
            continue
        lines = where.read_text(encoding="utf-8").splitlines()
        for (first, last), name in zip(ranges, names):
            first, last = int(first), int(last or first)
            if not 1 <= first <= last <= len(lines):
                found.append(f"{path}:{first}-{last}: the file has {len(lines)} lines")
            elif name and not re.search(r"\b%s\b" % re.escape(name),
                                        "\n".join(lines[first - 1:last])):
                found.append(f"{path}:{first}-{last}: `{name}` is not in those lines")
    return found


def main(source):
    source = pathlib.Path(source)
    text = (source / "docs" / "formulas.md").read_text(encoding="utf-8")
    if not REFERENCE.search(text):
        sys.exit("formula_references: docs/formulas.md gives no line ranges")
    found = problems(source, text)
    if found:
        sys.exit("formula_references: docs/formulas.md is out of step with the code:\n" +
                 "\n".join(found))
    print("formula_references: every line range of docs/formulas.md holds what it names")


if __name__ == "__main__":
    main(sys.argv[1])
