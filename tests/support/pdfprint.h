// Printing through the toolkit's print dialog to a PDF file or to its preview, and the
// words of a PDF's page.
#pragma once

#include "guitest.h"
#include "testfiles.h"

#include <wx/arrstr.h>
#include <wx/filefn.h>
#include <wx/prntbase.h>
#include <wx/process.h>
#include <wx/string.h>
#include <wx/utils.h>

#include <cstdio>
#include <functional>
#include <vector>

// Runs print (which opens the print dialog) and chooses "Print to File" with the keys;
// the toolkit writes output.pdf into the working folder, here out. Returns its path.
inline wxString PrintThroughDialogToPdf(const std::function<void()>& print, const TTempDir& out)
{
    const wxString cwd = wxGetCwd();
    wxSetWorkingDirectory(out.Path());
    const long pid = wxExecute("timeout 120 xdotool search --sync --onlyvisible --name \"^(Print|Drucken)$\" "
                               "windowfocus --sync sleep 1 key Down sleep 1 key Return",
                               wxEXEC_ASYNC);
    print();
    if (pid > 0 && wxProcess::Exists(int(pid)))
        wxProcess::Kill(int(pid));
    wxSetWorkingDirectory(cwd);
    return out.File("output.pdf");
}

// Runs print (which opens the print dialog) and presses the dialog's preview button with
// its key. A key the dialog gets before it is ready is lost, and on a busy machine no fixed
// wait is sure to be enough: the key is pressed again each second while the dialog is open.
// Returns the preview window once it is shown, nullptr when none is.
inline wxPreviewFrame* PreviewThroughDialog(const std::function<void()>& print)
{
    const char* const argv[] = {
        "timeout", "120", "sh", "-c",
        "title='^(Print|Drucken)$'; "
        "xdotool search --sync --onlyvisible --name \"$title\" windowfocus --sync; "
        "while xdotool search --onlyvisible --name \"$title\" >/dev/null; do xdotool key alt+v; sleep 1; done",
        nullptr};
    const long pid = wxExecute(argv, wxEXEC_ASYNC);
    if (pid <= 0)
        return nullptr;
    print();
    if (wxProcess::Exists(int(pid)))
        wxProcess::Kill(int(pid));
    wxPreviewFrame* shown = nullptr;
    WaitFor([&] {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* frame = dynamic_cast<wxPreviewFrame*>(w); frame && frame->IsShown())
                shown = frame;
        return shown != nullptr;
    }, 20000);
    return shown;
}

struct TPdfWord {
    double x0, y0, x1, y1;  // points from the page's top left
    wxString text;
};

// The words of a PDF's page with their boxes, and the page's size in points.
inline std::vector<TPdfWord> PdfWords(const wxString& pdf, double& pageW, double& pageH)
{
    wxArrayString lines, errors;
    wxExecute(wxString::Format("pdftotext -bbox \"%s\" -", pdf), lines, errors, wxEXEC_SYNC);
    std::vector<TPdfWord> words;
    pageW = pageH = 0;
    for (const wxString& l : lines) {
        double a = 0, b = 0, c = 0, d = 0;
        if (l.Contains("<page ") && sscanf(l.utf8_str(), " <page width=\"%lf\" height=\"%lf\"", &a, &b) == 2) {
            pageW = a;
            pageH = b;
        }
        const int start = l.Find('>'), end = l.Find("</word>");
        if (l.Contains("<word ") && start > 0 && end > start &&
            sscanf(l.utf8_str(), " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &a, &b, &c, &d) == 4)
            words.push_back({a, b, c, d, l.Mid(size_t(start) + 1, size_t(end - start - 1))});
    }
    return words;
}
