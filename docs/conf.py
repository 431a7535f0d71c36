# The documentation site: the pages of docs/ (MyST Markdown), the README as its front page, the
# Python package's reference from its docstrings (numpydoc) and the C++ headers' reference page.
# scripts/docs.sh builds it with warnings as errors, nitpicky, so every cross-reference must
# resolve; nothing here reaches the network.
import os
import shutil
import sys

# The built package, not the source folder: its compiled half lives only in the build tree.
# scripts/docs.sh names the folder; importing it fails loudly rather than documenting nothing.
if not os.environ.get("ELLIPSOFIELD_PYTHON_DIR"):
    raise RuntimeError("docs/conf.py: ELLIPSOFIELD_PYTHON_DIR must name the built package's "
                       "folder (build/release/python); bash scripts/docs.sh sets it")
sys.path.insert(0, os.environ["ELLIPSOFIELD_PYTHON_DIR"])
import ellipsofield  # noqa: E402

project = "ellipsofield"
author = "the ellipsofield developers"
copyright = "the ellipsofield developers, MIT licence"
release = ellipsofield.__version__
version = release

extensions = [
    "myst_parser",
    "numpydoc",
    "sphinx.ext.autodoc",
    "sphinx.ext.autosummary",
    "sphinx.ext.mathjax",
]
source_suffix = {".rst": "restructuredtext", ".md": "markdown"}
root_doc = "index"
exclude_patterns = []
nitpicky = True

# Headings up to ### get anchors, so that the pages' links to sections (page.md#section)
# resolve as they do on a repository's web view.
myst_heading_anchors = 3
# $...$ and $$...$$ for formulas, rendered by MathJax.
myst_enable_extensions = ["dollarmath"]

# MathJax from Debian's libjs-mathjax, never from a CDN: the part of it that TeX input and
# HTML output need is copied into the site's _static/mathjax, so that the site renders its
# formulas wherever it is put, with nothing fetched; a page without a formula loads nothing.
MATHJAX_SOURCE = "/usr/share/javascript/mathjax"
MATHJAX_PARTS = ["MathJax.js", "config/TeX-AMS_CHTML-full.js", "jax/output/CommonHTML",
                 "fonts/HTML-CSS/TeX/woff", "extensions", "jax/element/mml/optable"]
mathjax_path = "mathjax/MathJax.js?config=TeX-AMS_CHTML-full"
# Debian's MathJax is version 2, configured as such: only the formulas Sphinx marks (class
# "math") are typeset, so a $ in the text stays a dollar. MyST's own setting is for version 3.
myst_update_mathjax = False
mathjax2_config = {"tex2jax": {"inlineMath": [["\\(", "\\)"]],
                               "displayMath": [["\\[", "\\]"]],
                               "processEscapes": True,
                               "ignoreClass": "document",
                               "processClass": "math"}}

# The signatures as help() shows them: the types stand in each docstring's Parameters section,
# and the annotations, written for mypy, name NumPy's private typing classes.
autodoc_typehints = "none"
autosummary_generate = False
numpydoc_show_class_members = False
numpydoc_class_members_toctree = False

html_theme = "alabaster"
html_title = "ellipsofield"
html_static_path = []
html_show_sourcelink = False
html_show_sphinx = False
html_theme_options = {"show_powered_by": False}


def copy_mathjax(app, exception):
    if exception is not None or app.builder.format != "html":
        return
    target = os.path.join(app.outdir, "_static", "mathjax")
    for part in MATHJAX_PARTS:
        source = os.path.join(MATHJAX_SOURCE, part)
        if os.path.isdir(source):
            shutil.copytree(source, os.path.join(target, part), dirs_exist_ok=True)
        else:
            os.makedirs(os.path.dirname(os.path.join(target, part)), exist_ok=True)
            shutil.copyfile(source, os.path.join(target, part))


def setup(app):
    app.connect("build-finished", copy_mathjax)
