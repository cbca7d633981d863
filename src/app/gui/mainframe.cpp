/*
 * Builds and runs the main window. Create first chooses and opens the start customer, then
 * restores the saved window geometry and builds the menus, toolbar, status bar and notebook.
 * RefreshControlsPage keeps the title, the command states and the optional page of current values
 * in step with the open customer and its setup. It marks every page with the refresh flags but
 * refreshes only the current one. OnClose stores the customer, the program settings and the window
 * geometry. While the frame lives it is registered as the main window services, and the previous
 * services are restored on close or destruction.
 */
#include "mainframe.h"

#include "appimages.h"
#include "cfgdir.h"
#include "interaction.h"
#include "kunden.h"
#include "notizdlgbase.h"
#include "notizeditdlg.h"
#include "notizenverwdlg.h"
#include "startup.h"
#include "xmlsettings.h"
#include "windowgeometry.h"

#include <wx/accel.h>
#include <wx/dialog.h>
#include <wx/settings.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/toolbar.h>

// Each entry holds the menu id, the language's own name (shown untranslated as the label), the
// help text and the wxWidgets language. wxTRANSLATE only marks the help text for translation;
// InitMenuLang translates it when the menu is built.
const TMenuLang MenuLanguages[8] = {
    {6012, "Deutsch", wxTRANSLATE("Deutsch"), wxLANGUAGE_GERMAN},
    {6013, "English", wxTRANSLATE("Englisch"), wxLANGUAGE_ENGLISH},
    {6014, "Français", wxTRANSLATE("Französisch"), wxLANGUAGE_FRENCH},
    {6015, "Italiano", wxTRANSLATE("Italienisch"), wxLANGUAGE_ITALIAN},
    {6016, "Español", wxTRANSLATE("Spanisch"), wxLANGUAGE_SPANISH},
    {6017, "Dansk", wxTRANSLATE("Dänisch"), wxLANGUAGE_DANISH},
    {6018, "Nederlands", wxTRANSLATE("Niederländisch"), wxLANGUAGE_DUTCH},
    {6019, "Čeština", wxTRANSLATE("Tschechisch"), wxLANGUAGE_CZECH},
};

// For example, a customer "Nord" opened read-only gives "Dabrel - Nord [Schreibgeschützt]", with
// the last part translated; an empty name adds nothing after "Dabrel".
wxString MainFrameTitle(const wxString& kunde, bool writeable)
{
    wxString title = "Dabrel";
    if (!kunde.empty())
        title += wxString::Format(" - %s", kunde);
    if (!writeable)
        title += wxString::Format(" [%s]", _("Schreibgeschützt"));
    return title;
}

bool HasDisplayPage(int loggerType)
{
    // Only the two Raven logger types lack the page of current values; every other value, unknown
    // ones included, gets the page.
    return loggerType != TSetupData::lgrRaven && loggerType != TSetupData::lgrRavenSd;
}

// clang-format off
wxBEGIN_EVENT_TABLE(CMainFrame, wxFrame)
    EVT_CLOSE(CMainFrame::OnClose)
    EVT_MENU(ID_BEENDEN, CMainFrame::OnExit)
    EVT_MENU(ID_KUNDE_NEW, CMainFrame::OnKundeNew)
    EVT_MENU(ID_KUNDE_OPEN, CMainFrame::OnKundeOpen)
    EVT_MENU(ID_KUNDEN_VERW, CMainFrame::OnKundenVerw)
    EVT_MENU(ID_SETUP, CMainFrame::OnSetup)
    EVT_MENU(ID_NOTIZ_ADD, CMainFrame::OnNotizAdd)
    EVT_MENU(ID_NOTIZEN_VERW, CMainFrame::OnNotizenVerw)
    wx__DECLARE_EVT1(EVT_MODELESS_DLG_CLOSED, ID_NOTIZ_ADD_DLG, wxCommandEventHandler(CMainFrame::OnNotizAddDlgClosed))
    wx__DECLARE_EVT1(EVT_MODELESS_DLG_CLOSED, ID_NOTIZENVERW_DLG, wxCommandEventHandler(CMainFrame::OnNotizenVerwDlgClosed))
    EVT_MENU(ID_EXPORT_DATEN, CMainFrame::OnExportCsv)
    EVT_MENU(ID_EXPORT_NOTIZEN, CMainFrame::OnExportCsv)
    EVT_MENU(ID_DRUCKEN, CMainFrame::OnPrint)
    EVT_MENU(ID_LOGGER_AUSLESEN, CMainFrame::OnLoggerReadOut)
    EVT_MENU(ID_LOGGER_LOESCHEN, CMainFrame::OnLoggerDelete)
    EVT_UPDATE_UI(ID_LOGGER_EINST, CMainFrame::OnUpdateLoggerSettings)
    EVT_MENU(ID_LOGGER_EINST, CMainFrame::OnLoggerSettings)
    EVT_UPDATE_UI(ID_LOGGER_WEBUI, CMainFrame::OnUpdateLoggerWebUI)
    EVT_MENU(ID_LOGGER_WEBUI, CMainFrame::OnLoggerWebUI)
    EVT_MENU(ID_LOGGER_INFO, CMainFrame::OnLoggerInfo)
    EVT_MENU_RANGE(ID_LANG_FIRST, ID_LANG_LAST, CMainFrame::OnLanguage)
    EVT_MENU(ID_GRUNDEINST, CMainFrame::OnGrundeinstellungen)
    EVT_MENU(ID_AUTOSTART, CMainFrame::OnAutostart)
    EVT_MENU(ID_MANUAL, CMainFrame::OnManual)
    EVT_MENU(ID_ABOUT, CMainFrame::OnAbout)
    EVT_NOTEBOOK_PAGE_CHANGED(ID_NOTEBOOK, CMainFrame::OnNotebookPageSelected)
wxEND_EVENT_TABLE()
// clang-format on

CMainFrame::CMainFrame(TDabrelAppData& app)
    : m_SetupFile(m_Kunde.m_SetupFile), m_Notizen(m_Kunde.m_Notizen), m_App(app)
{
}

CMainFrame::~CMainFrame()
{
    // Hands the services back only while they still point at this frame, so a registration made
    // later is not undone.
    if (GetMainWindowServices() == this)
        SetMainWindowServices(m_pPrevServices);
}

bool CMainFrame::Create()
{
    // The customer is opened before the frame window is created, so a refusal returns false and
    // leaves no window behind.
    if (!ChooseStartKunde(m_App))
        return false;
    if (!OpenKunde(m_App.m_CfgMain.GetKundenCfg().m_Aktuell, true))
        return false;

    // Only an unreadable file (LoadNoAccess) sets the flag; with any other load result, OnClose
    // may write the file.
    m_bCfgWindowUnread =
        LoadCfgWindow(m_CfgWindow, wxFileName(GetCfgDir(), "Window.xml").GetFullPath()) == LoadNoAccess;
    TWindowGeometry& geometry = m_CfgWindow.MainFrame();
    // A width and height of -1 mark a geometry that was never stored. The window then starts at
    // 0,0 with 800 by 600 and maximized.
    if (geometry.m_Width == -1 && geometry.m_Height == -1) {
        geometry.m_X = 0;
        geometry.m_Y = 0;
        geometry.m_Width = 800;
        geometry.m_Height = 600;
        geometry.m_bMax = true;
    }
    const wxRect rect = GetWindowRect(geometry);
    if (!wxFrame::Create(nullptr, wxID_ANY, "Dabrel", rect.GetPosition(), rect.GetSize(),
                         wxDEFAULT_FRAME_STYLE, "frame"))
        return false;
    if (geometry.m_bMax)
        Maximize();
    // Uses the system's icon width, or 32 where the metric is not available.
    SetIcon(MakeAppIcon(wxSystemSettings::GetMetric(wxSYS_ICON_X) > 0
                            ? wxSystemSettings::GetMetric(wxSYS_ICON_X)
                            : 32));

    CreateMenuBar();
    // The table makes the shortcuts named in the menu texts work as keys. Alt+F4 ends the program,
    // while plain F4 opens the logger's web interface.
    wxAcceleratorEntry accel[] = {
        {wxACCEL_CTRL, 'N', ID_KUNDE_NEW}, {wxACCEL_CTRL, 'O', ID_KUNDE_OPEN},
        {wxACCEL_CTRL, 'P', ID_DRUCKEN},   {wxACCEL_ALT, WXK_F4, ID_BEENDEN},
        {wxACCEL_NORMAL, WXK_F4, ID_LOGGER_WEBUI}, {wxACCEL_NORMAL, WXK_F1, ID_MANUAL},
    };
    SetAcceleratorTable(wxAcceleratorTable(WXSIZEOF(accel), accel));
    CreateToolBar();
    CreateStatusBar(1, wxSTB_DEFAULT_STYLE, wxID_ANY, "status_line");
    CreateNotebook();
    UpdatePrintControls();

    m_PrintDlgData.GetPrintData().SetOrientation(wxLANDSCAPE);
    m_PrintDlgData.EnableSelection(false);
    m_PrintDlgData.EnablePageNumbers(false);
    m_PrintDlgData.EnableHelp(false);

    // Keeps the previous services so the destructor and OnClose can restore them.
    m_pPrevServices = SetMainWindowServices(this);
    RefreshControls(REFRESH_START);
    return true;
}

void CMainFrame::CreateMenuBar()
{
    auto* datei = new wxMenu;
    datei->Append(ID_KUNDE_NEW, _("&Neuer Kunde...\tCtrl+N"), _("Neuen Kunden hinzufügen"));
    datei->Append(ID_KUNDE_OPEN, _("Kunde &öffnen...\tCtrl+O"), _("Kunde öffnen"));
    datei->Append(ID_KUNDEN_VERW, _("Kunden verwalten..."), _("Kunden verwalten"));
    datei->AppendSeparator();
    datei->Append(ID_SETUP, _("Setup..."), _("Einstellungen des geöffneten Kunden"));
    datei->AppendSeparator();
    datei->Append(ID_NOTIZ_ADD, _("Notiz hinzufügen..."), _("Notiz zum geöffneten Kunden hinzufügen"));
    datei->Append(ID_NOTIZEN_VERW, _("Notizen verwalten..."), _("Notizen des geöffneten Kunden verwalten"));
    datei->AppendSeparator();
    auto* exportMenu = new wxMenu;
    exportMenu->Append(ID_EXPORT_DATEN, _("Daten..."), _("LOG-Daten in eine CSV-Datei exportieren"));
    exportMenu->Append(ID_EXPORT_NOTIZEN, _("Notizen..."), _("Notizen in eine CSV-Datei exportieren"));
    datei->AppendSubMenu(exportMenu, _("Exportieren"));
    datei->AppendSeparator();
    datei->Append(ID_DRUCKEN, _("&Drucken...\tCtrl+P"), _("Druckt die aktuelle Ansicht"));
    datei->AppendSeparator();
    datei->Append(ID_BEENDEN, _("&Beenden\tAlt+F4"), _("Beendet das Programm"));

    auto* logger = new wxMenu;
    logger->Append(ID_LOGGER_AUSLESEN, _("Daten auslesen"), _("Liest die am Logger gespeicherten Daten aus"));
    logger->Append(ID_LOGGER_LOESCHEN, _("Daten löschen"), _("Löscht die am Logger gespeicherten Daten"));
    logger->AppendSeparator();
    logger->Append(ID_LOGGER_EINST, _("Einstellungen..."), _("Geräteeinstellungen des Loggers"));
    logger->Append(ID_LOGGER_WEBUI, _("Web-Oberfläche...\tF4"), _("Startet die Web-Oberfläche des Loggers"));
    logger->AppendSeparator();
    logger->Append(ID_LOGGER_INFO, _("Info..."), _("Zeigt Informationen über den verbunden Logger"));

    auto* optionen = new wxMenu;
    auto* sprache = new wxMenu;
    InitMenuLang(sprache);
    optionen->AppendSubMenu(sprache, _("Sprache"), _("Sprache in der das Programm ausgeführt wird"));
    optionen->Append(ID_GRUNDEINST, _("Grundeinstellungen..."), _("Grundeinstellungen des Programms"));
    optionen->AppendSeparator();
    optionen->Append(ID_AUTOSTART, _("Autostart..."),
                     _("Konfiguration für das automatische Auslesen von Datenloggern"));

    auto* hilfe = new wxMenu;
    hilfe->Append(ID_MANUAL, _("Manual\tF1"), _("Öffnet die Bedienungsanleitung des Programms"));
    hilfe->AppendSeparator();
    hilfe->Append(ID_ABOUT, wxString::Format(_("Info über %s"), "Dabrel") + "...",
                  _("Zeigt Informationen über das Programm"));

    m_pMenuBar = new wxMenuBar;
    m_pMenuBar->Append(datei, _("&Datei"));
    m_pMenuBar->Append(logger, _("&Logger"));
    m_pMenuBar->Append(optionen, _("&Optionen"));
    m_pMenuBar->Append(hilfe, _("&Hilfe"));
    SetMenuBar(m_pMenuBar);
}

void CMainFrame::InitMenuLang(wxMenu* menu)
{
    for (const TMenuLang& lang : MenuLanguages) {
        wxMenuItem* item =
            menu->AppendRadioItem(lang.m_Id, wxString::FromUTF8(lang.m_Label), wxGetTranslation(lang.m_Help));
        // The radio item of the language now in use starts checked.
        if (lang.m_LangId == m_App.m_LangID.GetLangId())
            item->Check(true);
    }
}

void CMainFrame::CreateToolBar()
{
    m_pToolBar = wxFrame::CreateToolBar(wxTB_FLAT | wxTB_HORIZONTAL);
    m_pToolBar->SetToolBitmapSize(wxSize(16, 16));
    // The label shows only in GTK's overflow menu when the window is too narrow for all tools.
    auto add = [this](int id, const wxString& shortHelp, const wxString& longHelp) {
        // Each tool gets two bitmaps from MakeToolBitmap for its id, the second with its flag set;
        // shortHelp serves as both the label and the tooltip.
        m_pToolBar->AddTool(id, shortHelp, MakeToolBitmap(id), MakeToolBitmap(id, true), wxITEM_NORMAL, shortHelp,
                            longHelp);
    };
    add(ID_KUNDE_NEW, _("Neuer Kunde..."), _("Neuen Kunden hinzufügen"));
    add(ID_KUNDE_OPEN, _("Kunde öffnen..."), _("Kunde öffnen"));
    m_pToolBar->AddSeparator();
    add(ID_DRUCKEN, _("Drucken..."), _("Druckt die aktuelle Ansicht"));
    m_pToolBar->AddSeparator();
    add(ID_SETUP, _("Setup..."), _("Einstellungen des geöffneten Kunden"));
    m_pToolBar->AddSeparator();
    add(ID_NOTIZ_ADD, _("Notiz hinzufügen..."), _("Notiz zum geöffneten Kunden hinzufügen"));
    add(ID_NOTIZEN_VERW, _("Notizen verwalten..."), _("Notizen des geöffneten Kunden verwalten"));
    m_pToolBar->AddSeparator();
    add(ID_LOGGER_AUSLESEN, _("Logger auslesen"), _("Liest die am Logger gespeicherten Daten aus"));
    add(ID_LOGGER_LOESCHEN, _("Daten am Logger löschen"), _("Löscht die am Logger gespeicherten Daten"));
    // Realize must come after the last AddTool for the tools to show.
    m_pToolBar->Realize();
}

void CMainFrame::CreateNotebook()
{
    m_pNotebook = new wxNotebook(this, ID_NOTEBOOK);
    m_pNotebook->AddPage(CreateDiagrPage(), _("Messwertdiagramm"), false);
    m_pNotebook->AddPage(CreateStatPage(), _("Statistik"), false);
    // The page of current values is created once and kept in m_pDisplayPanel; ShowDisplayPage adds
    // it to the notebook or takes it out without destroying it.
    m_pDisplayPanel = CreateDisplayPage();
    ShowDisplayPage(true);
    if (wxWindow* page = m_pNotebook->GetCurrentPage())
        page->SetFocus();
}

void CMainFrame::ShowDisplayPage(bool show)
{
    if (!m_pDisplayPanel)
        return;
    const int index = m_pNotebook->FindPage(m_pDisplayPanel);
    // Inserting at index 2 puts the page after the diagram and statistics pages, which stay at 0
    // and 1. An index already found means the page is shown, and nothing changes.
    if (show) {
        if (index == wxNOT_FOUND) {
            // GTK never selects a page whose window is hidden.
            m_pDisplayPanel->Show();
            m_pNotebook->InsertPage(2, m_pDisplayPanel, _("Aktuelle Messwerte"), false);
        }
        return;
    }
    if (index == wxNOT_FOUND)
        return;
    // When the page to hide is selected, page 0 is selected first. ChangeSelection sends no
    // page-changed event, so OnNotebookPageSelected does not run for this switch.
    if (m_pNotebook->GetSelection() == index)
        m_pNotebook->ChangeSelection(0);
    // RemovePage only detaches the page and does not delete it; hiding it keeps the panel out of
    // sight until it is inserted again.
    m_pNotebook->RemovePage(index);
    m_pDisplayPanel->Hide();
}

CMainPage* CMainFrame::GetCurrentMainPage() const
{
    // Gives null before the notebook exists, and also when the current page is not a CMainPage.
    if (!m_pNotebook)
        return nullptr;
    return dynamic_cast<CMainPage*>(m_pNotebook->GetCurrentPage());
}

void CMainFrame::EnableCommand(int id, bool enable)
{
    // A command may sit in the menu, the toolbar or both, and each place is changed only where the
    // command exists; for example, ID_LOGGER_EINST is only in the menu.
    if (m_pMenuBar && m_pMenuBar->FindItem(id))
        m_pMenuBar->Enable(id, enable);
    if (m_pToolBar && m_pToolBar->FindById(id))
        m_pToolBar->EnableTool(id, enable);
}

void CMainFrame::UpdateNotizControls()
{
    // Adding a note and managing notes exclude each other while either modeless dialog is open;
    // adding also needs a writeable customer.
    EnableCommand(ID_NOTIZ_ADD, IsKundeWriteable() && !m_pNotizenVerwDlg);
    EnableCommand(ID_NOTIZEN_VERW, !m_pNotizAddDlg);
}

void CMainFrame::UpdatePrintControls()
{
    const CMainPage* page = GetCurrentMainPage();
    EnableCommand(ID_DRUCKEN, page && page->CanPrint());
}

void CMainFrame::UpdateTitle()
{
    SetTitle(MainFrameTitle(m_App.m_CfgMain.GetKundenCfg().m_Aktuell, IsKundeWriteable()));
}

CMainPage* CMainFrame::RefreshControlsPage(int flags)
{
    // On start or a change of customer, the title and the notes and logger commands follow the
    // customer's write access. An open add-note dialog is destroyed, while the manage dialog only
    // switches to read-only.
    if (flags & (REFRESH_START | REFRESH_KUNDE)) {
        UpdateTitle();
        if (m_pNotizAddDlg) {
            m_pNotizAddDlg->Destroy();
            m_pNotizAddDlg = nullptr;
        }
        if (m_pNotizenVerwDlg)
            m_pNotizenVerwDlg->SetReadOnly(!IsKundeWriteable());
        UpdateNotizControls();
        EnableCommand(ID_LOGGER_AUSLESEN, IsKundeWriteable());
        // Another program holding the customer may be reading the logger right now.
        EnableCommand(ID_LOGGER_LOESCHEN, IsKundeWriteable());
    }
    // A changed setup may switch the logger type, so the page of current values is checked here as
    // well.
    if (flags & (REFRESH_START | REFRESH_KUNDE | REFRESH_SETUP))
        ShowDisplayPage(HasDisplayPage(m_SetupFile.m_SetupData.GetLogger()));
    // Every CMainPage collects the flags with |=, so pages not shown keep them; only the current
    // page refreshes now, and it is the one returned.
    for (size_t i = 0; i < m_pNotebook->GetPageCount(); ++i)
        if (auto* page = dynamic_cast<CMainPage*>(m_pNotebook->GetPage(i)))
            page->m_RefreshFlags |= flags;
    CMainPage* current = GetCurrentMainPage();
    if (current)
        current->DoRefresh();
    UpdatePrintControls();
    return current;
}

bool CMainFrame::OpenKunde(const wxString& name, bool allowOther)
{
    // A newer-format file offers the customer dialog.
    CKundeSession::TChooseKunde choose = [this](wxString& kunde) { return ChooseOtherKunde(kunde); };
    // ChooseOtherKunde lets the session offer another customer; messages get this frame as their
    // parent only once it is shown.
    return m_Kunde.OpenKunde(m_App.m_CfgMain, name, allowOther, choose, IsShown() ? this : nullptr);
}

bool CMainFrame::StoreCfgKunde()
{
    return m_Kunde.StoreCfgKunde(m_App.m_CfgMain, this);
}

bool CMainFrame::StoreCfgDabrel()
{
    // The global function is called with :: because this member has the same name. It writes the
    // program settings to Dabrel.xml in the configuration folder.
    return ::StoreCfgDabrel(m_App, wxFileName(GetCfgDir(), "Dabrel.xml").GetFullPath(), this);
}

void CMainFrame::OnClose(wxCloseEvent& event)
{
    // A second close while the first waits (for a lock, its events running) is the first's.
    if (m_bClosing) {
        if (event.CanVeto())
            event.Veto();
        return;
    }
    // The TClosingEnd guard below clears m_bClosing again on every return, whether the close was
    // vetoed or went through.
    m_bClosing = true;
    const struct TClosingEnd {
        bool& m_Flag;
        ~TClosingEnd() { m_Flag = false; }
    } closingEnd{m_bClosing};
    // A failed store of the customer vetoes the close without asking.
    if (!StoreCfgKunde()) {
        event.Veto();
        return;
    }
    // Failing program settings lead to a question only when a veto is possible; otherwise the
    // close goes on.
    if (!StoreCfgDabrel() && event.CanVeto()) {
        const int answer = GetInteraction().Message(
            15,
            _("Möchten Sie das Programm wirklich beenden, obwohl mögliche Änderungen nicht "
              "gespeichert werden konnten?"),
            wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, this);
        if (answer != wxYES) {
            event.Veto();
            return;
        }
    }
    // Geometry is captured only after both stores went through, and the notes dialog's geometry
    // only while that dialog is open.
    CaptureWindowGeometry(m_CfgWindow.MainFrame(), this);
    if (m_pNotizenVerwDlg)
        CaptureWindowGeometry(m_CfgWindow.NotizenVerwDlg(), m_pNotizenVerwDlg);
    // A file that could not be read keeps what it holds.
    if (!m_bCfgWindowUnread)
        m_CfgWindow.Store(wxFileName(GetCfgDir(), "Window.xml").GetFullPath());
    // Restored here as well as in the destructor, because Destroy deletes the frame only later.
    if (GetMainWindowServices() == this)
        SetMainWindowServices(m_pPrevServices);
    Destroy();
}

// Goes through Close, so the same checks in OnClose apply as for the window's close box; the
// command id is kept in m_LastCommand first.
void CMainFrame::OnExit(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
    Close();
}

void CMainFrame::OnNotebookPageSelected(wxBookCtrlEvent& event)
{
    const int old = event.GetOldSelection();
    // The old index is checked against the page count before use, and the page that was left is
    // deactivated before the new one is activated.
    if (old != wxNOT_FOUND && size_t(old) < m_pNotebook->GetPageCount())
        if (auto* page = dynamic_cast<CMainPage*>(m_pNotebook->GetPage(old)))
            page->Activate(false);
    if (CMainPage* page = GetCurrentMainPage())
        page->Activate(true);
    UpdatePrintControls();
    // Skip lets the notebook's own handling of the event run as well.
    event.Skip();
}
