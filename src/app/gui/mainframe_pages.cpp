// The pages of the notebook. Each page's own window replaces its placeholder here.
#include "mainframe.h"

#include "displaypanel.h"
#include "messwdiagrpanel.h"
#include "startup.h"
#include "statdiagrpanel.h"

#include <wx/notebook.h>

namespace {
// A function-local static exists from its first use and is shared by every frame.
CMainFrame::TPageFactory& PageFactory()
{
    static CMainFrame::TPageFactory factory;
    return factory;
}
} // namespace

void CMainFrame::SetPageFactory(TPageFactory factory)
{
    // Moving in an empty function restores the real pages, since each builder checks the factory's
    // emptiness.
    PageFactory() = std::move(factory);
}

wxWindow* CMainFrame::CreateDiagrPage()
{
    // The factory gets the notebook as parent and the page's index (0, 1 or 2). Its window is used
    // as returned.
    if (PageFactory())
        return PageFactory()(m_pNotebook, 0);
    // The real pages keep the addresses of the setup file, notes and configurations; these members
    // must outlive them.
    return new CMesswDiagrPanel(m_pNotebook, &m_SetupFile, &m_Notizen, &m_App.m_CfgMain, &m_CfgWindow);
}

wxWindow* CMainFrame::CreateStatPage()
{
    if (PageFactory())
        return PageFactory()(m_pNotebook, 1);
    return new CStatDiagrPanel(m_pNotebook, &m_SetupFile, &m_Notizen, &m_App.m_CfgMain, &m_CfgWindow);
}

wxWindow* CMainFrame::CreateDisplayPage()
{
    if (PageFactory())
        return PageFactory()(m_pNotebook, 2);
    return new CDisplayPanel(m_pNotebook, &m_SetupFile);
}
