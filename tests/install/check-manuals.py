#!/usr/bin/python3
"""check-manuals.py RES-DIR SOURCE-DIR: every language's "Dabrel.pdf" under RES-DIR/<code>/
covers every topic of the manual, each found by its heading in the PDF's text
(pdftotext), and shows the program's pictures (pdfimages)."""
import os
import re
import subprocess
import sys
import unicodedata

LANGS = ["de", "en", "fr", "it", "es", "da", "nl", "cs"]
# The topics every manual has, by the id its heading carries in the Markdown text.
TOPICS = ["purpose", "first-readout", "install", "first-customer", "readout", "diagram",
          "notes", "display-profiles", "statistics", "current-values", "csv-export",
          "automatic-readout", "settings", "files", "troubleshooting", "messages"]
MIN_PICTURES = 5


def flat(text):
    # Ligatures and line breaks of the PDF's text do not matter.
    return re.sub(r"\s+", " ", unicodedata.normalize("NFKC", text)).strip()


def picture_count(md_path):
    with open(md_path, encoding="utf-8") as f:
        return len(re.findall(r"!\[[^\]]*\]\(img/", f.read()))


def headings(md_path):
    found = {}
    with open(md_path, encoding="utf-8") as f:
        for line in f:
            m = re.match(r"^## (.+?)\s*\{#([\w-]+)\}\s*$", line)
            if m:
                found[m.group(2)] = m.group(1)
    return found


def main(res_dir, source_dir):
    faults = []
    for code in LANGS:
        pdf = os.path.join(res_dir, code, "Dabrel.pdf")
        if not os.path.isfile(pdf):
            faults.append("%s: no %s" % (code, pdf))
            continue
        own = os.path.join(source_dir, code, "manual.md")
        md = own if os.path.isfile(own) else os.path.join(source_dir, "en", "manual.md")
        heads = headings(md)
        missing = [t for t in TOPICS if t not in heads]
        if missing:
            faults.append("%s: %s has no heading for %s" % (code, md, ", ".join(missing)))
        text = flat(subprocess.run(["pdftotext", "-enc", "UTF-8", pdf, "-"], check=True,
                                   capture_output=True, text=True).stdout)
        for topic in TOPICS:
            if topic in heads and flat(heads[topic]) not in text:
                faults.append("%s: heading '%s' (%s) not in the PDF" % (code, heads[topic], topic))
        listing = subprocess.run(["pdfimages", "-list", pdf], check=True, capture_output=True,
                                 text=True).stdout.splitlines()[2:]
        pictures = [l for l in listing if l.split()[2:3] == ["image"]]
        # Every picture of the text is in the PDF, and the text has a few.
        wanted = max(MIN_PICTURES, picture_count(md))
        if len(pictures) < wanted:
            faults.append("%s: %d pictures, at least %d expected" % (code, len(pictures), wanted))
        print("%s: %s, %d topics, %d pictures" % (code, os.path.relpath(md, source_dir), len(heads),
                                                  len(pictures)))
    for f in faults:
        print("FAULT " + f)
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
