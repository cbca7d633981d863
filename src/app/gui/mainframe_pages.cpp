// The pages of the notebook. Each page's own window replaces its placeholder here.
#include "mainframe.h"
#include "placeholderpage.h"

#include <wx/notebook.h>

wxWindow* CMainFrame::CreateDiagrPage()
{
    return new CPlaceholderPage(m_pNotebook, _("Messwertdiagramm"), true);
}

wxWindow* CMainFrame::CreateStatPage()
{
    return new CPlaceholderPage(m_pNotebook, _("Statistik"), true);
}

wxWindow* CMainFrame::CreateDisplayPage()
{
    return new CPlaceholderPage(m_pNotebook, _("Aktuelle Messwerte"), false);
}
