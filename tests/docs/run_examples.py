"""Runs the examples of the README and the docs/ pages and checks that each prints what the
page says it prints.

- A ```cpp block with a main() is a whole program (one without is a fragment, not run): it is
  compiled against the library's headers and shared library and run; its trailing
  `// prints ...` comment (and the `//` lines after it) is the expected output, line for line.
- A ```pycon block is a Python session, run as a doctest with the package on PYTHONPATH; a
  RuntimeWarning (a range-policy report) that it does not show fails it.
- A ```console block is a shell session: `$ cat FILE` followed by the file's lines makes the
  file, and `$ ellipsofield-sim ARGS` followed by its output runs the runner in that folder
  and compares standard output.

    python3 run_examples.py --cxx C++ --include DIR --library LIBFILE --runner RUNNER PAGE...
"""
import argparse
import doctest
import pathlib
import re
import shlex
import subprocess
import sys
import tempfile
import warnings

FENCE = re.compile(r"^```(\w+)\n(.*?)^```$", re.MULTILINE | re.DOTALL)
PRINTS = re.compile(r"^// prints (.*)$", re.MULTILINE)


def blocks(page, language):
    return [m.group(2) for m in FENCE.finditer(page.read_text(encoding="utf-8"))
            if m.group(1) == language]


def expected_output(program):
    """The `// prints` comment and its continuation lines, without the comment marks."""
    found = PRINTS.search(program)
    if not found:
        return None
    lines = [found.group(1)]
    for line in program[found.end():].splitlines()[1:]:
        if not line.startswith("//"):
            break
        lines.append(line[2:].strip())
    return "\n".join(lines) + "\n"


def check_program(program, options, work, label):
    if not re.search(r"^int main\(", program, re.MULTILINE):
        return []
    expected = expected_output(program)
    if expected is None:
        return [f"{label}: no `// prints` comment to check its output against"]
    source = work / "example.cpp"
    source.write_text(program, encoding="utf-8")
    library = pathlib.Path(options.library)
    binary = work / "example"
    subprocess.run([options.cxx, "-std=c++17", "-ffp-contract=off", "-I", options.include,
                    str(source), str(library), f"-Wl,-rpath,{library.parent}", "-o", str(binary)],
                   check=True)
    got = subprocess.run([str(binary)], check=True, capture_output=True, text=True).stdout
    return [] if got == expected else [f"{label}: printed\n{got}instead of\n{expected}"]


def check_doctest(session, options, work, label):
    test = doctest.DocTestParser().get_doctest(session, {}, label, label, 0)
    report = []
    runner = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS)
    with warnings.catch_warnings():
        warnings.simplefilter("error", RuntimeWarning)
        runner.run(test, out=report.append)
    return [f"{label}:\n{''.join(report)}"] if runner.failures else []


def check_session(session, options, work, label):
    problems = []
    commands = re.split(r"^\$ ", session, flags=re.MULTILINE)[1:]
    for command in commands:
        line, _, shown = command.partition("\n")
        words = shlex.split(line)
        if words[0] == "cat" and len(words) == 2:
            (work / words[1]).write_text(shown, encoding="utf-8")
        elif words[0] == "ellipsofield-sim":
            got = subprocess.run([options.runner] + words[1:], cwd=work, check=True,
                                 capture_output=True, text=True).stdout
            if got != shown:
                problems.append(f"{label}: `{line}` wrote\n{got}instead of\n{shown}")
        else:
            problems.append(f"{label}: no way to run `{line}`")
    return problems


def main():
    parser = argparse.ArgumentParser()
    for name in ("--cxx", "--include", "--library", "--runner"):
        parser.add_argument(name, required=True)
    parser.add_argument("pages", nargs="+")
    options = parser.parse_args()
    options.runner = str(pathlib.Path(options.runner).resolve())
    problems = []
    run = 0
    for page in map(pathlib.Path, options.pages):
        for kind, check in (("cpp", check_program), ("pycon", check_doctest),
                            ("console", check_session)):
            for number, block in enumerate(blocks(page, kind), 1):
                with tempfile.TemporaryDirectory() as work:
                    problems += check(block, options, pathlib.Path(work),
                                      f"{page.name}, {kind} example {number}")
                run += 1
    if run == 0:
        sys.exit("run_examples: no example found in the pages: has the fence syntax changed?")
    if problems:
        sys.exit("\n".join(problems))
    print(f"run_examples: the {run} examples of {len(options.pages)} pages print what they say")


if __name__ == "__main__":
    main()
