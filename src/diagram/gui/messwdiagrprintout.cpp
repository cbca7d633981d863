#include "messwdiagrprintout.h"

#include "messwdiagrcanvas.h"

CMesswDiagrPrintout::CMesswDiagrPrintout(const wxString& title, CMesswDiagrCanvas* canvas)
    : wxPrintout(title), m_pCanvas(canvas)
{
}

CMesswDiagrPrintout::~CMesswDiagrPrintout() = default;

bool CMesswDiagrPrintout::OnPrintPage(int)
{
    wxDC* dc = GetDC();
    if (!dc || !m_pCanvas)
        return false;
    m_pCanvas->PrintDiagr(*dc);
    return true;
}

void CMesswDiagrPrintout::GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo)
{
    *minPage = *maxPage = *selPageFrom = *selPageTo = 1;
}
