/*
 * Prints the statistics chart as a single page by having the canvas draw itself into the printer's
 * device context. OnPrintPage works out the margin on the printer DC, then lets DrawPrintPage hand
 * a DC to the canvas's PrintDiagr. The printout does not own the canvas.
 */
#include "statdiagrprintout.h"

#include "mainpage.h"
#include "statdiagrcanvas.h"

CStatDiagrPrintout::CStatDiagrPrintout(const wxString& title, CStatDiagrCanvas* canvas)
    : wxPrintout(title), m_pCanvas(canvas)
{
}

CStatDiagrPrintout::~CStatDiagrPrintout() = default;

bool CStatDiagrPrintout::OnPrintPage(int)
{
    wxDC* dc = GetDC();
    // In wxWidgets a false result from OnPrintPage cancels the print job.
    if (!dc || !m_pCanvas)
        return false;
    // The margin is measured on the printer DC before drawing, and the lambda takes it by
    // reference.
    const int margin = PrintMargin(*this, *dc);
    DrawPrintPage(*dc, [&](wxDC& page) { m_pCanvas->PrintDiagr(page, margin); });
    return true;
}

// Exactly page 1 exists and is selected.
void CStatDiagrPrintout::GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo)
{
    *minPage = *maxPage = *selPageFrom = *selPageTo = 1;
}
