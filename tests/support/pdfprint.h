// Printing through the toolkit's print dialog to a PDF file or to its preview, and the
// words of a PDF's page.
#pragma once

#include "guitest.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/filefn.h>
#include <wx/gtk/print.h>
#include <wx/image.h>
#include <wx/prntbase.h>
#include <wx/process.h>
#include <wx/string.h>
#include <wx/utils.h>

#include <algorithm>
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

// Every word at least margin points inside each edge of the page.
inline void ExpectWordsInside(const std::vector<TPdfWord>& words, double pageW, double pageH, double margin)
{
    for (const TPdfWord& w : words) {
        EXPECT_GE(w.x0, margin) << "\"" << w.text << "\" too near the left edge";
        EXPECT_GE(w.y0, margin) << "\"" << w.text << "\" too near the top edge";
        EXPECT_LE(w.x1, pageW - margin) << "\"" << w.text << "\" too near the right edge";
        EXPECT_LE(w.y1, pageH - margin) << "\"" << w.text << "\" too near the bottom edge";
    }
}

// The PDF's page at one pixel a point.
inline wxImage PdfPageAtPoints(const wxString& pdf, const TTempDir& out)
{
    wxArrayString lines, errors;
    wxImage img;
    if (wxExecute(wxString::Format("pdftoppm -r 72 -png -singlefile \"%s\" \"%s\"", pdf, out.File("page72")), lines,
                  errors, wxEXEC_SYNC) == 0)
        img.LoadFile(out.File("page72.png"), wxBITMAP_TYPE_PNG);
    return img;
}

// The page as the program's preview window draws it (the toolkit's preview with the
// printout), at one pixel a point on paper of size points (takes the printout).
inline wxImage PreviewPageAtPoints(wxPrintout* printout, wxPrintData data, const wxSize& size)
{
    struct TPreview : wxGtkPrintPreview {
        TPreview(wxPrintout* p, wxPrintData* d) : wxGtkPrintPreview(p, nullptr, d) {}
        bool Render(wxBitmap& bmp) { return RenderPageIntoBitmap(bmp, 1); }
    } preview(printout, &data);
    wxBitmap bmp(size, 24);
    if (!preview.Render(bmp))
        return {};
    return bmp.ConvertToImage();
}

// The box around everything drawn on a white page (pixels not near white).
inline wxRect InkBox(const wxImage& img)
{
    int x0 = img.GetWidth(), y0 = img.GetHeight(), x1 = -1, y1 = -1;
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x)
            if (img.GetRed(x, y) < 200 || img.GetGreen(x, y) < 200 || img.GetBlue(x, y) < 200) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    return x1 < 0 ? wxRect() : wxRect(wxPoint(x0, y0), wxPoint(x1, y1));
}

// The printed page (a PDF at one pixel a point) shows its drawing where the preview
// does, to within tolerance points on every side, and nothing nearer an edge than margin.
inline void ExpectPrintedAsPreviewed(const wxImage& printed, const wxImage& previewed, int tolerance, int margin)
{
    ASSERT_TRUE(printed.IsOk());
    ASSERT_TRUE(previewed.IsOk());
    ASSERT_EQ(printed.GetSize(), previewed.GetSize());
    const wxRect p = InkBox(printed), v = InkBox(previewed);
    const auto box = [](const wxRect& r) {
        return wxString::Format("left %d, top %d, right %d, bottom %d", r.x, r.y, r.GetRight(), r.GetBottom());
    };
    const wxString both = "printed " + box(p) + ", previewed " + box(v);
    ASSERT_FALSE(p.IsEmpty()) << both;
    EXPECT_NEAR(p.GetLeft(), v.GetLeft(), tolerance) << both;
    EXPECT_NEAR(p.GetTop(), v.GetTop(), tolerance) << both;
    EXPECT_NEAR(p.GetRight(), v.GetRight(), tolerance) << both;
    EXPECT_NEAR(p.GetBottom(), v.GetBottom(), tolerance) << both;
    EXPECT_GE(p.GetLeft(), margin) << both;
    EXPECT_GE(p.GetTop(), margin) << both;
    EXPECT_LE(p.GetRight(), printed.GetWidth() - 1 - margin) << both;
    EXPECT_LE(p.GetBottom(), printed.GetHeight() - 1 - margin) << both;
}
