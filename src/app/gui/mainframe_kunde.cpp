// Customer and setup commands of the main window.
#include "mainframe.h"

#include "interaction.h"
#include "kunden.h"
#include "kundendlg.h"
#include "kundenverw.h"
#include "setupdlg.h"
#include "startup.h"
#include "tempfilewriter.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace {

// The source customer's "Setup.xml" into the new customer's folder.
bool CopySetupFile(const wxString& dataDir, const TKundenCfgData& kunden)
{
    // An invalid source reference fails before any file is touched. Otherwise the source
    // customer's Setup.xml is copied into the folder of m_Aktuell, the new customer.
    if (!IsValidKundeRef(kunden.m_CopyKunde))
        return false;
    return CopyRegularFile(wxFileName(GetKundeDir(dataDir, kunden.m_CopyKunde), "Setup.xml").GetFullPath(),
                           wxFileName(GetKundeDir(dataDir, kunden.m_Aktuell), "Setup.xml").GetFullPath());
}

} // namespace

void CMainFrame::OnKundeNew(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
    TAutoRefreshPause pause(GetCurrentMainPage());
    // The open customer is stored before the dialog. If that fails, the command ends and no
    // customer is created.
    if (!StoreCfgKunde())
        return;
    CConfigMain& cfg = m_App.m_CfgMain;
    const wxString dataDir = cfg.GetDataDir();
    CKundenAddDlg dlg(this, dataDir, cfg.GetKundenCfg());
    if (dlg.ShowModal() != wxID_OK)
        return;
    const TKundenCfgData chosen = dlg.GetKundenCfg();
    bool opened;
    // A successful copy opens the new customer from its folder, so it starts with the copied
    // setup. Not copying, or a failed copy (message 16), lets CreateKunde build it fresh.
    if (chosen.m_bCopySetup && CopySetupFile(dataDir, chosen)) {
        opened = OpenKunde(chosen.m_Aktuell, false);
    } else {
        if (chosen.m_bCopySetup)
            GetInteraction().Message(16,
                                     _("Fehler beim Kopieren der Setupdatei.\nDie gewählten Einstellungen konnten "
                                       "nicht übernommen werden."),
                                     wxOK | wxICON_EXCLAMATION, this);
        opened = m_Kunde.CreateKunde(cfg, chosen.m_Aktuell, this);
    }
    // The copy choices are remembered either way; the current customer is the one open.
    TKundenCfgData kunden = cfg.GetKundenCfg();
    kunden.m_bCopySetup = chosen.m_bCopySetup;
    kunden.m_CopyKunde = chosen.m_CopyKunde;
    cfg.SetKundenCfg(kunden);
    if (!opened)
        return;
    // The pages are refreshed for the new customer before the wizard runs on it. Cancelling the
    // wizard keeps the new customer open with the setup it already has.
    RefreshControls(REFRESH_KUNDE);
    if (EditSetup())
        RefreshControls(REFRESH_SETUP);
}

void CMainFrame::OnKundeOpen(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
    TAutoRefreshPause pause(GetCurrentMainPage());
    if (!StoreCfgKunde())
        return;
    // Read after StoreCfgKunde, so the dialog preselects the customer that is open now.
    const wxString aktuell = m_App.m_CfgMain.GetKundenCfg().m_Aktuell;
    CKundenOpenDlg dlg(this, m_App.m_CfgMain.GetDataDir(), aktuell);
    if (dlg.ShowModal() != wxID_OK)
        return;
    // The open customer is not reloaded.
    if (dlg.GetKunde() != aktuell && OpenKunde(dlg.GetKunde(), false))
        RefreshControls(REFRESH_KUNDE);
}

void CMainFrame::OnKundenVerw(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
    TAutoRefreshPause pause(GetCurrentMainPage());
    CConfigMain& cfg = m_App.m_CfgMain;
    // The admin dialog edits these copies. Both are written back however the dialog ends, and no
    // refresh follows.
    TKundenCfgData kunden = cfg.GetKundenCfg();
    TAutostartCfgData autostart = cfg.GetAutostartCfg();
    CKundenAdminDlg dlg(this, cfg.GetDataDir(), kunden, autostart);
    dlg.ShowModal();
    cfg.SetKundenCfg(kunden);
    cfg.SetAutostartCfg(autostart);
}

void CMainFrame::OnSetup(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
    TAutoRefreshPause pause(GetCurrentMainPage());
    if (EditSetup())
        RefreshControls(REFRESH_SETUP);
}

bool CMainFrame::EditSetup()
{
    // The wizard starts from the current setup and labels; only a finished wizard hands its
    // results to TakeOverSetup. The caller does the refresh.
    CSetupDlg dlg(this, m_SetupFile.m_SetupData, m_SetupFile.m_Bezeichnungen);
    if (!dlg.RunWizard(dlg.GetFirstPage()))
        return false;
    TakeOverSetup(m_SetupFile, dlg.GetSetupData(), dlg.GetBezeichnungen());
    return true;
}

bool CMainFrame::ChooseOtherKunde(wxString& name)
{
    // While the frame is not shown, the dialog opens without a parent. name is preselected on
    // entry and replaced only on OK.
    CKundenOpenDlg dlg(IsShown() ? this : nullptr, m_App.m_CfgMain.GetDataDir(), name);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    name = dlg.GetKunde();
    return true;
}
