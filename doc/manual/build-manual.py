#!/usr/bin/python3
"""build-manual.py CODE SOURCE-ROOT CSS OUTPUT [TEXT-CODE]: makes the manual "Dabrel.pdf"
of one language from SOURCE-ROOT/TEXT-CODE/manual.md (Markdown, rendered to HTML, laid
out by WeasyPrint). TEXT-CODE defaults to CODE when that language has a text of its own,
else to English; a picture "img/NAME" comes from the language's own img folder, else
from the text's, else from the English one."""
import html
import os
import re
import sys

import markdown
from weasyprint import CSS, HTML

TITLES = {"de": "Dabrel – Handbuch", "en": "Dabrel – Manual"}


def main(argv):
    if len(argv) not in (5, 6):
        sys.stderr.write(__doc__ + "\n")
        return 2
    code, root, css, out = argv[1:5]
    if len(argv) == 6:
        text_lang = argv[5]
    else:
        text_lang = code if os.path.isfile(os.path.join(root, code, "manual.md")) else "en"
    with open(os.path.join(root, text_lang, "manual.md"), encoding="utf-8") as f:
        source = f.read()
    body = markdown.markdown(source, extensions=["extra", "toc", "sane_lists"],
                             extension_configs={"toc": {"toc_depth": "2-2"}})

    missing = []

    def picture(m):
        name = m.group(2)
        for lang in (code, text_lang, "en"):
            path = os.path.join(root, lang, "img", name)
            if os.path.isfile(path):
                return m.group(1) + "file://" + os.path.abspath(path) + m.group(3)
        missing.append(name)
        return m.group(0)

    body = re.sub(r'(<img[^>]*\bsrc=")img/([^"]+)(")', picture, body)
    if missing:
        sys.stderr.write("build-manual: pictures missing for %s: %s\n" % (code, ", ".join(missing)))
        return 1
    first = re.search(r"<h1[^>]*>(.*?)</h1>", body)
    title = re.sub(r"<[^>]+>", "", first.group(1)) if first else TITLES.get(text_lang, "Dabrel")
    page = ('<!DOCTYPE html>\n<html lang="%s"><head><meta charset="utf-8"><title>%s</title>'
            '<meta name="author" content="Quaver Regeltechnik"></head><body>%s</body></html>'
            % (text_lang, html.escape(title), body))
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    tmp = out + ".tmp"
    HTML(string=page, base_url=os.path.join(root, text_lang) + "/").write_pdf(
        tmp, stylesheets=[CSS(filename=css)])
    os.replace(tmp, out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
