"""Prints the element tree that html5lib reads from an HTML file (UTF-8): one
line per element with its sorted attributes, one per run of text and per comment.
Blanks are normalised and the typographic characters a checker writes for "-",
"..." and "'" are read as those, so two pages that differ only in how they are
written print the same lines. An A tag's href="#" (which the checker may insert)
is left out, and so are what it writes into an IMG tag from the image: a blank alt,
a title that repeats the alt, the width and the height."""
import sys

import html5lib

TYPOGRAPHY = {"\u2014": "-", "\u2013": "-", "\u2026": "...", "\u2018": "'", "\u2019": "'"}


def norm(text):
    for char, plain in TYPOGRAPHY.items():
        text = text.replace(char, plain)
    return " ".join(text.split())


def inserted_by_image_check(name, value, attributes):
    return (
        (name == "alt" and value == "")
        or (name == "title" and value == attributes.get("alt"))
        or name in ("width", "height")
    )


def walk(element, out):
    tag = element.tag
    if not isinstance(tag, str):  # a comment
        out.append("<!-- " + norm(element.text or "") + " -->")
    else:
        attributes = sorted(
            (name, norm(value))
            for name, value in element.attrib.items()
            if not (tag == "a" and name == "href" and value == "#")
            and not (tag == "img" and inserted_by_image_check(name, value, element.attrib))
        )
        out.append("<%s %s>" % (tag, attributes))
        if element.text and element.text.strip():
            out.append(norm(element.text))
        for child in element:
            walk(child, out)
        out.append("</%s>" % tag)
    if element.tail and element.tail.strip():
        out.append(norm(element.tail))


for path in sys.argv[1:]:
    with open(path, "rb") as page:
        tree = html5lib.parse(page.read(), namespaceHTMLElements=False,
                              transport_encoding="utf-8")
    lines = []
    walk(tree, lines)
    print("\n".join(lines))
    print("\f")
