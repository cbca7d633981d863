/*
 * Prints the diagram canvas on one page. The printout gets a margin for its device context from
 * PrintMargin, and DrawPrintPage hands the page to the canvas together with that margin.
 */
#include "messwdiagrprintout.h"

#include "mainpage.h"
#include "messwdiagrcanvas.h"

CMesswDiagrPrintout::CMesswDiagrPrintout(const wxString& title, CMesswDiagrCanvas* canvas)
    : wxPrintout(title), m_pCanvas(canvas)
{
}

CMesswDiagrPrintout::~CMesswDiagrPrintout() = default;

bool CMesswDiagrPrintout::OnPrintPage(int)
{
    wxDC* dc = GetDC();
    // Without a device context or a canvas the page is reported as not printed.
    if (!dc || !m_pCanvas)
        return false;
    const int margin = PrintMargin(*this, *dc);
    DrawPrintPage(*dc, [&](wxDC& page) { m_pCanvas->PrintDiagr(page, margin); });
    return true;
}

// The printout always has exactly page 1, and page 1 is always the selection.
void CMesswDiagrPrintout::GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo)
{
    *minPage = *maxPage = *selPageFrom = *selPageTo = 1;
}
