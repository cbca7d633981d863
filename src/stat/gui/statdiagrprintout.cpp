#include "statdiagrprintout.h"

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
    m_pCanvas->PrintDiagr(*dc);
    return true;
}

void CStatDiagrPrintout::GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo)
{
    *minPage = *maxPage = *selPageFrom = *selPageTo = 1;
}
