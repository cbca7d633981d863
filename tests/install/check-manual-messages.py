#!/usr/bin/python3
"""check-manual-messages.py SOURCE-DIR: every message number that the program's sources
can show (SOURCE-DIR/src) is named, as the program writes it ("1.071"), in the manual of
every language (SOURCE-DIR/doc/manual/<code>/manual.md). Lists what is missing."""
import os
import re
import sys

LANGS = ["de", "en", "fr", "it", "es", "da", "nl", "cs"]

# The calls that show a message under a number written out, as the test of the message
# numbers finds them: Message(n, ...), Report(n, ...), Fail(n, ...),
# ReportLgrMessage(n, ...) and Finish(file, path, n, ...).
CALL = re.compile(r"\b(?:Message|Report|Fail|ReportLgrMessage)\(\s*(\d+)\s*,")
FINISH = re.compile(r"\bFinish\(\s*\w+\s*,\s*\w+\s*,\s*(\d+)\s*,")
# And the other places that write a number out: a title made by hand, a question's
# number, the read-out's ReportMsg(silent, msgs, parent, busy, n, ...), and the numbers
# a command hands to the code that connects (msgs.open = 18), to a drop rule
# (rule.m_MsgFull = 122) or to a message chosen by case (number = 114).
EXTRA = [re.compile(r"\bMessageTitle\(\s*([1-9]\d*)\s*\)"),
         re.compile(r"\bm_Number\s*=\s*([1-9]\d*)\s*;"),
         re.compile(r"\bReportMsg\((?:[^,;()]*,){4}\s*([1-9]\d*)\s*,"),
         re.compile(r"\b(?:msgs\.\w+|m_Msg\w+|number)\s*=\s*([1-9]\d*)\s*;")]
# "1.071" in the text, not part of a longer number or a version such as "1.0712".
NAMED = re.compile(r"(?<![\d.])1\.(\d{3})(?![\d])")


def source_numbers(src_dir):
    numbers = {}
    for folder, _, files in os.walk(src_dir):
        for name in files:
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as f:
                text = f.read()
            for pattern in [CALL, FINISH] + EXTRA:
                for m in pattern.finditer(text):
                    numbers.setdefault(int(m.group(1)), os.path.relpath(path, src_dir))
    return numbers


def manual_numbers(md_path):
    with open(md_path, encoding="utf-8") as f:
        return {int(n) for n in NAMED.findall(f.read())}


def main(source_dir):
    wanted = source_numbers(os.path.join(source_dir, "src"))
    # The scan must see the program's messages, or an empty manual would pass.
    if len(wanted) < 90:
        print("FAULT the scan of the sources found only %d message numbers" % len(wanted))
        return 1
    faults = []
    for code in LANGS:
        md = os.path.join(source_dir, "doc", "manual", code, "manual.md")
        if not os.path.isfile(md):
            continue  # the build gives that language the English text
        missing = sorted(set(wanted) - manual_numbers(md))
        print("%s: %d of %d message numbers named" % (code, len(wanted) - len(missing), len(wanted)))
        if missing:
            faults.append("%s: %s lacks %s" % (
                code, os.path.relpath(md, source_dir),
                ", ".join("1.%03d (%s)" % (n, wanted[n]) for n in missing)))
    for f in faults:
        print("FAULT " + f)
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
