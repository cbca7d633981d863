#include "statdiagrprintout.h"

#include "mainpage.h"
#include "printpage.h"
#include "statdiagrcanvas.h"

CStatDiagrPrintout::CStatDiagrPrintout(const wxString& title, CStatDiagrCanvas* canvas)
    : wxPrintout(title), m_pCanvas(canvas)
{
}

CStatDiagrPrintout::~CStatDiagrPrintout() = default;

bool CStatDiagrPrintout::OnPrintPage(int)
{
    wxDC* dc = GetDC();
    if (!dc || !m_pCanvas)
        return false;
    int ppiX = 0, ppiY = 0;
    GetPPIPrinter(&ppiX, &ppiY);
    const int margin = TPrintPage::Margin(ppiX);
    DrawPrintPage(*dc, [&](wxDC& page) { m_pCanvas->PrintDiagr(page, margin); });
    return true;
}

void CStatDiagrPrintout::GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo)
{
    *minPage = *maxPage = *selPageFrom = *selPageTo = 1;
}
