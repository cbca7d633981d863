// The main window: menus, toolbar, the notebook of pages, the open customer and the
// refresh through which every change reaches the pages.
#pragma once

#include <functional>

#include "configwindow.h"
#include "kundesession.h"
#include "mainpage.h"
#include "notizeditdlg.h"
#include "notizenverwdlg.h"

#include <wx/cmndata.h>
#include <wx/frame.h>

struct TDabrelAppData;
class wxMenu;
class wxMenuBar;
class wxNotebook;
class wxBookCtrlEvent;
class wxToolBar;

// Command ids of the menus and tools.
enum {
    ID_KUNDE_OPEN = 5000, ID_KUNDE_NEW = 5002, ID_BEENDEN = 5006, ID_DRUCKEN = 5010,
    ID_ABOUT = 5014,
    ID_KUNDEN_VERW = 6000, ID_SETUP = 6001, ID_NOTIZ_ADD = 6002, ID_NOTIZEN_VERW = 6003,
    ID_EXPORT_DATEN = 6005, ID_EXPORT_NOTIZEN = 6006,
    ID_LOGGER_AUSLESEN = 6007, ID_LOGGER_LOESCHEN = 6008, ID_LOGGER_EINST = 6009,
    ID_LOGGER_WEBUI = 6010, ID_LOGGER_INFO = 6011,
    ID_LANG_FIRST = 6012, ID_LANG_LAST = 6019,
    ID_AUTOSTART = 6020, ID_GRUNDEINST = 6021, ID_MANUAL = 6022,
    ID_NOTEBOOK = 6100, // the note dialogs: ID_NOTIZ_ADD_DLG, ID_NOTIZENVERW_DLG
};

// Language menu items: id, label, untranslated help, language id.
struct TMenuLang {
    int m_Id;
    const char* m_Label;
    const char* m_Help;
    int m_LangId;
};
extern const TMenuLang MenuLanguages[8];

// "Dabrel", " - <customer>", " [Schreibgeschützt]".
wxString MainFrameTitle(const wxString& kunde, bool writeable);
// Whether the current-values page belongs in the notebook for a logger type.
bool HasDisplayPage(int loggerType);

// At the start of a command that opens a dialog or runs long: the current page stops
// updating itself until the command ends.
class TAutoRefreshPause {
public:
    explicit TAutoRefreshPause(CMainPage* page) : m_pPage(page)
    {
        if (m_pPage)
            m_pPage->EnableAutoRefresh(false);
    }
    ~TAutoRefreshPause()
    {
        if (m_pPage)
            m_pPage->EnableAutoRefresh(true);
    }
    TAutoRefreshPause(const TAutoRefreshPause&) = delete;
    TAutoRefreshPause& operator=(const TAutoRefreshPause&) = delete;
private:
    CMainPage* m_pPage;
};

class CMainFrame : public wxFrame, public CMainWindowServices {
public:
    explicit CMainFrame(TDabrelAppData& app);
    ~CMainFrame() override;

    // Opens the start customer and builds the window; false leaves nothing open.
    bool Create();

    CMainPage* GetCurrentMainPage() const;
    CMainPage* RefreshControlsPage(int flags);
    void RefreshControls(int flags) override { RefreshControlsPage(flags); }
    void ShowNotizAddDlg(const TDatumUhrzeit& zeitp) override;
    void ShowNotizenVerwDlg(int notizIndex) override;
    bool CanAddNotiz() const override { return IsKundeWriteable() && !m_pNotizenVerwDlg; }

    bool IsKundeWriteable() const override { return m_Kunde.IsKundeWriteable(); }
    // Opens another customer (all or nothing); the caller refreshes.
    bool OpenKunde(const wxString& name, bool allowOther);
    bool StoreCfgKunde();
    bool StoreCfgDabrel();
    // Stores the open customer and reopens the current one under another data folder;
    // false leaves the old folder in effect (mainframe_options.cpp).
    bool ChangeDataPath(const wxString& newDataDir);
    // The setup wizard on the open customer; true when its result was taken over.
    bool EditSetup();

    void ShowDisplayPage(bool show);

    // Makes the notebook's pages (0 diagram, 1 statistics, 2 current values) instead
    // of the real ones; tests put recording pages in this way. Empty: the real pages.
    using TPageFactory = std::function<wxWindow*(wxWindow* parent, int index)>;
    static void SetPageFactory(TPageFactory factory);
    void UpdateNotizControls();
    void UpdatePrintControls();
    void UpdateTitle();

    wxNotebook* GetNotebook() const { return m_pNotebook; }
    wxWindow* GetDisplayPanel() const { return m_pDisplayPanel; }
    CNotizEditDlg* GetNotizAddDlg() const { return m_pNotizAddDlg; }
    CNotizenVerwDlg* GetNotizenVerwDlg() const { return m_pNotizenVerwDlg; }
    TDabrelAppData& GetApp() const { return m_App; }

    CConfigWindow m_CfgWindow;
    bool m_bCfgWindowUnread = false; // "Window.xml" exists but could not be read
    bool m_bClosing = false;         // OnClose runs (it may wait for a lock, the events running)
    // The open customer; its setup file and notes keep their addresses for the pages.
    CKundeSession m_Kunde;
    TSetupFile& m_SetupFile;
    CNotizen& m_Notizen;
    wxPrintDialogData m_PrintDlgData;

private:
    void CreateMenuBar();
    void InitMenuLang(wxMenu* menu);
    void CreateToolBar();
    void CreateNotebook();
    // The pages; each builder stands in a file of the page's own command group.
    wxWindow* CreateDiagrPage();
    wxWindow* CreateStatPage();
    wxWindow* CreateDisplayPage();
    void EnableCommand(int id, bool enable);
    // The customer dialog a newer-format file offers; false when cancelled.
    bool ChooseOtherKunde(wxString& name);

    void OnClose(wxCloseEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnNotebookPageSelected(wxBookCtrlEvent& event);
    // Customers, setup, notes, export, print (mainframe_kunde.cpp, mainframe_notizen.cpp,
    // mainframe_export.cpp).
    void OnKundeNew(wxCommandEvent& event);
    void OnKundeOpen(wxCommandEvent& event);
    void OnKundenVerw(wxCommandEvent& event);
    void OnSetup(wxCommandEvent& event);
    void OnNotizAdd(wxCommandEvent& event);
    void OnNotizenVerw(wxCommandEvent& event);
    void OnNotizAddDlgClosed(wxCommandEvent& event);
    void OnNotizenVerwDlgClosed(wxCommandEvent& event);
    void OnExportCsv(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);
    // Logger (mainframe_logger.cpp).
    void OnLoggerReadOut(wxCommandEvent& event);
    void OnLoggerDelete(wxCommandEvent& event);
    void OnUpdateLoggerSettings(wxUpdateUIEvent& event);
    void OnLoggerSettings(wxCommandEvent& event);
    void OnUpdateLoggerWebUI(wxUpdateUIEvent& event);
    void OnLoggerWebUI(wxCommandEvent& event);
    void OnLoggerInfo(wxCommandEvent& event);
    // Options and help (mainframe_options.cpp).
    void OnLanguage(wxCommandEvent& event);
    void OnGrundeinstellungen(wxCommandEvent& event);
    void OnAutostart(wxCommandEvent& event);
    void OnManual(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);

    TDabrelAppData& m_App;
    wxMenuBar* m_pMenuBar = nullptr;
    wxToolBar* m_pToolBar = nullptr;
    wxNotebook* m_pNotebook = nullptr;
    wxWindow* m_pDisplayPanel = nullptr;
    CNotizEditDlg* m_pNotizAddDlg = nullptr;
    CNotizenVerwDlg* m_pNotizenVerwDlg = nullptr;
    CMainWindowServices* m_pPrevServices = nullptr;

    wxDECLARE_EVENT_TABLE();

public:
    // The last command that reached its handler (tests drive the menus with it).
    int m_LastCommand = 0;
};
