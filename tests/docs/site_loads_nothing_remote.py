"""Checks that a built documentation site loads nothing from the network and nothing from
outside itself: every script, style sheet, image and frame of its HTML pages, and every url()
and @import of its style sheets, names a file of the site that is there (or is a data: URI), so
the site works wherever it is put. Links a reader may follow are not loads and may go anywhere.

    python3 site_loads_nothing_remote.py SITE_DIR
"""
import html.parser
import pathlib
import re
import sys
import urllib.parse

SCHEME = re.compile(r"^\s*(?:[a-z][a-z0-9+.-]*:|//)", re.IGNORECASE)
CSS_LOADS = re.compile(r"""(?:url\(\s*['"]?|@import\s+['"])([^'")\s]+)""", re.IGNORECASE)


class Loads(html.parser.HTMLParser):
    """The addresses a page makes the browser fetch by itself."""

    def __init__(self):
        super().__init__()
        self.addresses = []

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag in ("script", "img", "iframe", "embed", "source", "audio", "video"):
            self.addresses.append(attrs.get("src"))
        elif tag == "link" and attrs.get("rel") not in ("next", "prev", "index", "search",
                                                         "canonical", "author"):
            self.addresses.append(attrs.get("href"))
        elif tag == "object":
            self.addresses.append(attrs.get("data"))
        if "style" in attrs:
            self.addresses.extend(CSS_LOADS.findall(attrs["style"] or ""))


def outside(site, base, address):
    """Whether an address loads something that is not a file of the site."""
    if not address or address.startswith("data:"):
        return False
    if SCHEME.match(address):
        return True
    path = (base / urllib.parse.unquote(address.split("#")[0].split("?")[0])).resolve()
    return not (path.is_file() and path.is_relative_to(site.resolve()))


def main(site):
    site = pathlib.Path(site)
    pages = sorted(site.rglob("*.html"))
    if not pages:
        sys.exit(f"site_loads_nothing_remote: no HTML pages in {site}")
    found = []
    for page in pages:
        loads = Loads()
        loads.feed(page.read_text(encoding="utf-8"))
        found += [f"{page.relative_to(site)}: {a}" for a in loads.addresses
                  if outside(site, page.parent, a)]
    for sheet in sorted(site.rglob("*.css")):
        found += [f"{sheet.relative_to(site)}: {a}"
                  for a in CSS_LOADS.findall(sheet.read_text(encoding="utf-8"))
                  if outside(site, sheet.parent, a)]
    if found:
        sys.exit("site_loads_nothing_remote: loads from outside the site:\n" + "\n".join(found))
    print(f"site_loads_nothing_remote: {len(pages)} pages load only files of the site")


if __name__ == "__main__":
    main(sys.argv[1])
