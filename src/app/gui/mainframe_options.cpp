// Options and help commands of the main window.
#include "mainframe.h"

#include "aboutdlg.h"
#include "autostartcfgdlg.h"
#include "cfgdir.h"
#include "grundeinstellungendlg.h"
#include "manual.h"
#include "optionen.h"
#include "logfileoldconvrun.h"
#include "startup.h"

#include <wx/filename.h>

namespace {

// Configuration files sit in the folder from GetCfgDir, apart from the data folder.
wxString CfgFile(const char* name)
{
    return wxFileName(GetCfgDir(), name).GetFullPath();
}

// The old-data check of a new data folder: old monthly data are offered for conversion
// before the folder is taken.
bool CheckNewDataDir(wxWindow* parent, const wxString& dir)
{
    CLogFileOldConvertCheck check;
    check.m_pParent = parent;
    check.m_DataDir = dir;
    // The result of the conversion check decides, for the basic-settings dialog, whether the new
    // folder may be taken.
    return check.Execute();
}

} // namespace

void CMainFrame::OnLanguage(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
    TAutoRefreshPause pause(GetCurrentMainPage());
    // Ids without a language entry do nothing. A found entry is stored through StoreLanguageChoice
    // into Lang.xml.
    if (const TLanguageEntry* entry = FindLanguageByMenuId(event.GetId()))
        StoreLanguageChoice(m_App.m_LangID, *entry, CfgFile("Lang.xml"), this);
}

void CMainFrame::OnGrundeinstellungen(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
    TAutoRefreshPause pause(GetCurrentMainPage());
    // The dialog gets two callbacks: the old-data check and ChangeDataPath. The switch to a new
    // folder can therefore happen while the dialog runs; by OK the customer has already been
    // reopened.
    CGrundeinstellungenDlg dlg(this, m_App.m_CfgMain.GetDataDir(), m_App.m_CfgPortal,
                               [this](const wxString& dir) { return CheckNewDataDir(this, dir); },
                               [this](const wxString& dir) { return ChangeDataPath(dir); });
    if (dlg.ShowModal() != wxID_OK)
        return;
    // A changed data folder calls for REFRESH_KUNDE. Otherwise flags stays 0 and no refresh is
    // done.
    const int flags = dlg.m_bDataDirChanged ? REFRESH_KUNDE : 0;
    // The portal login is written to DabrelWpA.cfg only when user or password differ from the
    // stored ones.
    if (PortalLoginDiffers(m_App.m_CfgPortal, dlg.m_User, dlg.m_Password))
        TakePortalLogin(m_App.m_CfgPortal, dlg.m_User, dlg.m_Password, CfgFile("DabrelWpA.cfg"), this);
    if (flags)
        RefreshControls(flags);
}

bool CMainFrame::ChangeDataPath(const wxString& newDataDir)
{
    CKundeSession::TChooseKunde choose = [this](wxString& kunde) { return ChooseOtherKunde(kunde); };
    // The leading :: calls the free ChangeDataPath, not this member; ChooseOtherKunde is handed
    // over so the session can ask for another customer when it needs one.
    return ::ChangeDataPath(m_Kunde, m_App.m_CfgMain, newDataDir, choose, this);
}

void CMainFrame::OnAutostart(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
    TAutoRefreshPause pause(GetCurrentMainPage());
    // The dialog works on a copy of the autostart settings; only OK writes its m_CfgData back.
    CAutostartCfgDlg dlg(this, m_App.m_CfgMain.GetDataDir(), m_App.m_CfgMain.GetAutostartCfg());
    if (dlg.ShowModal() == wxID_OK)
        m_App.m_CfgMain.SetAutostartCfg(dlg.m_CfgData);
}

void CMainFrame::OnManual(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
    TAutoRefreshPause pause(GetCurrentMainPage());
    // Before a language was ever set the program runs in German.
    const bool known = m_App.m_LangID.GetLangId() != wxLANGUAGE_UNKNOWN;
    OpenManual(this, known ? m_App.m_LangID.GetLangCode() : wxString("de"));
}

void CMainFrame::OnAbout(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
    TAutoRefreshPause pause(GetCurrentMainPage());
    CAboutDlg dlg(this);
    dlg.ShowModal();
}
