#!/usr/bin/python3
"""check-manuals.py RES-DIR SOURCE-DIR: every language's "Dabrel.pdf" under RES-DIR/<code>/
covers every topic of the manual, each found by its heading in the PDF's text
(pdftotext), and shows the program's pictures (pdfimages). The texts (and the README)
name the bound of message 1.170, records more than 4 hours after the read-out, and no
longer the day it was. Each text names "Ungespeichert.csv", where the records a read-out
does not store are kept, has rows for messages 1.173 and 1.174 and the subsections on the
logger's clock and that file, and no longer says that a clock set right before a pause of
more than a day is taken for one that fell back. The exit-code tables (and the README's)
name 1.176 in the rows of 0 and 1: the automatic read-out says it under the customer without
failing the run."""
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
# Message 1.170's bound in each language's words, and the day it once was.
BOUND_1170 = {"de": ("mehr als 4 Stunden", "mehr als einen Tag nach"),
              "en": ("more than 4 hours", "more than a day after"),
              "fr": ("plus de 4 heures", "plus d'un jour après"),
              "it": ("più di 4 ore", "più di un giorno dopo"),
              "es": ("más de 4 horas", "más de un día posterior"),
              "da": ("mere end 4 timer", "mere end en dag efter"),
              "nl": ("meer dan 4 uur", "meer dan een dag na"),
              "cs": ("více než 4 hodiny", "více než den po")}
# The subsections (### headings) every manual has, by id.
SUBTOPICS = ["clock", "unsaved"]
UNSAVED = "Ungespeichert.csv"
NEW_ROWS = ["1.173", "1.174"]
# The message the automatic read-out lists under a customer without failing the run.
CLOCK_NOTE = "1.176"
# The claim that a pause of more than a day after a clock set right makes it one that
# fell back: no rule of the program, in each language's words.
GONE = {"de": "mehr als einen Tag lang nichts", "en": "nothing for more than a day",
        "fr": "rien enregistré pendant plus d'un jour", "it": "non ha registrato nulla per più di un giorno",
        "es": "no registró nada durante más de un día", "da": "intet i mere end en dag",
        "nl": "meer dan een dag niets", "cs": "déle než den nic"}


def clock_faults(code, md_path):
    with open(md_path, encoding="utf-8") as f:
        text = f.read()
    faults = []
    if UNSAVED not in text:
        faults.append("%s: %s does not name %s" % (code, md_path, UNSAVED))
    for row in NEW_ROWS:
        if not any(l.startswith("| %s |" % row) for l in text.splitlines()):
            faults.append("%s: %s has no row for %s" % (code, md_path, row))
    subs = re.findall(r"^### .+?\{#([\w-]+)\}\s*$", text, re.M)
    for sub in SUBTOPICS:
        if sub not in subs:
            faults.append("%s: %s has no subsection {#%s}" % (code, md_path, sub))
    if GONE[code] in flat(text):
        faults.append("%s: %s still says '%s'" % (code, md_path, GONE[code]))
    return faults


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


def bound_faults(code, md_path):
    """Message 1.170's row names the bound in hours, and no text says the old day."""
    new, old = BOUND_1170[code]
    with open(md_path, encoding="utf-8") as f:
        text = f.read()
    rows = [l for l in text.splitlines() if l.startswith("| 1.170 |")]
    faults = []
    if not rows or new not in rows[0]:
        faults.append("%s: %s: the row of 1.170 does not say '%s'" % (code, md_path, new))
    if old in flat(text):
        faults.append("%s: %s still says '%s' for 1.170" % (code, md_path, old))
    return faults


def exit_code_faults(where, text):
    """The exit-code table's rows of 0 and 1 (the only rows of those numbers) name 1.176."""
    faults = []
    for code in ("0", "1"):
        rows = [l for l in text.splitlines() if l.startswith("| %s |" % code)]
        if len(rows) != 1 or CLOCK_NOTE not in rows[0]:
            faults.append("%s: the exit-code row of %s does not name %s" % (where, code, CLOCK_NOTE))
    return faults


def main(res_dir, source_dir):
    faults = []
    readme = os.path.join(source_dir, os.pardir, os.pardir, "README.md")
    if os.path.isfile(readme):
        with open(readme, encoding="utf-8") as f:
            readme_raw = f.read()
            faults += exit_code_faults("README.md", readme_raw)
            readme_text = flat(readme_raw)
            if BOUND_1170["en"][1] in readme_text:
                faults.append("README.md still says '%s' for 1.170" % BOUND_1170["en"][1])
            if UNSAVED not in readme_text:
                faults.append("README.md does not name %s" % UNSAVED)
            if GONE["en"] in readme_text:
                faults.append("README.md still says '%s'" % GONE["en"])
    for code in LANGS:
        own = os.path.join(source_dir, code, "manual.md")
        md = own if os.path.isfile(own) else os.path.join(source_dir, "en", "manual.md")
        faults += bound_faults(code if md == own else "en", md)
        faults += clock_faults(code if md == own else "en", md)
        with open(md, encoding="utf-8") as f:
            faults += exit_code_faults("%s: %s" % (code if md == own else "en", md), f.read())
        pdf = os.path.join(res_dir, code, "Dabrel.pdf")
        if not os.path.isfile(pdf):
            faults.append("%s: no %s" % (code, pdf))
            continue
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
