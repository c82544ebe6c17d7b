#!/usr/bin/env python3
"""Reads every HTML output of a publication (pages, HTML Help contents and
index) with an HTML parser and reports what the author's text made of it.

Usage: author_text_check.py ENCODING [--elements-only] FILE...

The author's texts of the test project hold a script element
("<script>alert(1)</script>"), an attribute that breaks out of its quotes
('"onmouseover=alert(2) x="'), a bold element with an event attribute and
"-->". A page is sound when:
- no script element holds the author's "alert(" code;
- no element carries an "on..." attribute whose value is the author's
  "alert(" code, nor the attribute "x" that the author's quote would open;
- no "b" element with attributes comes from the author's text (the pages'
  own carry none);
- every link (href, src, and the "Local" parameter of the help contents and
  index) is not empty and leads to a file that exists, or to an anchor.
  (not checked with --elements-only).
One line per fault; exit code 1 when there is one.
"""
import os
import sys
import urllib.parse
from html.parser import HTMLParser


class Page(HTMLParser):
    def __init__(self, path, links):
        super().__init__(convert_charrefs=True)
        self.path = path
        self.links = links
        self.faults = []
        self.in_script = False
        self.script_text = ""

    def fault(self, text):
        line, _ = self.getpos()
        self.faults.append(f"{self.path}:{line}: {text}")

    def link(self, name, target):
        if not self.links:
            return
        if target is None or target.strip() == "":
            self.fault(f"empty {name}")
            return
        target = target.strip()
        parsed = urllib.parse.urlsplit(target)
        if parsed.scheme or target.startswith("#") or target.startswith("//"):
            return
        relative = urllib.parse.unquote(parsed.path)
        if relative == "":
            return
        folder = os.path.dirname(self.path)
        candidate = os.path.normpath(os.path.join(folder, relative))
        if not os.path.exists(candidate):
            self.fault(f"{name} leads nowhere: {target!r}")

    def handle_starttag(self, tag, attrs):
        if tag == "script":
            self.in_script = True
            self.script_text = ""
        if tag == "b" and attrs:
            self.fault("a <b> element with attributes from the author's text")
        values = dict(attrs)
        for name, value in attrs:
            if name.startswith("on") and value is not None and "alert(" in value:
                self.fault(f"event attribute {name}={value!r} from the author's text")
            if name == "x":
                self.fault(f"attribute x={value!r}: the author's quote closed an attribute")
        if tag in ("a", "area", "link", "frame", "iframe") and "href" in values:
            if values.get("href") is not None and values["href"].lower().startswith("javascript:"):
                return
            self.link("href", values["href"])
        if self.links and tag == "a" and "href" not in values and "name" not in values and "id" not in values:
            self.fault("a link without a target")
        if tag in ("img", "script", "frame", "iframe") and "src" in values:
            self.link("src", values["src"])
        if tag == "param" and (values.get("name") or "").lower() == "local":
            self.link("Local", values.get("value"))

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if tag == "script":
            self.in_script = False

    def handle_data(self, data):
        if self.in_script:
            self.script_text += data

    def handle_endtag(self, tag):
        if tag == "script" and self.in_script:
            self.in_script = False
            if "alert(1)" in self.script_text and self.script_text.strip().startswith("alert("):
                self.fault("a script element from the author's text")


def main():
    encoding = sys.argv[1]
    files = sys.argv[2:]
    links = not (files and files[0] == "--elements-only")
    if not links:
        files = files[1:]
    faults = []
    for path in files:
        with open(path, "rb") as f:
            text = f.read().decode(encoding, errors="replace")
        page = Page(path, links)
        page.feed(text)
        page.close()
        faults += page.faults
    for line in faults:
        print(line)
    print(f"{len(files)} files read, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
