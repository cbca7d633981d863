// The interface every page of the main window's notebook carries beside its window
// class, and what the pages and their dialogs may ask of the main window.
#pragma once

#include <functional>

class wxArrayString;
class wxChoice;
class wxPrintDialogData;
class wxPrintout;
class wxDC;
class wxSplitterWindow;
class wxToolBar;
class wxWindow;
class TDatumUhrzeit;
class CNotizen;
class CNotizenDsplPanel;

// Reasons for a refresh, one bit each; a page collects them while it is hidden.
enum TRefreshFlags {
    REFRESH_START = 1,    // the main window has just been created
    REFRESH_KUNDE = 2,    // customer opened, created or changed
    REFRESH_SETUP = 4,    // setup of the customer changed
    REFRESH_READOUT = 8,  // a read-out has written new log data
    REFRESH_NOTIZEN = 16, // notes added, edited or deleted
};

class CMainPage {
public:
    virtual ~CMainPage() = default;
    // Applies the pending m_RefreshFlags (every pending reason, not only the first)
    // and clears them; returns at once when none are pending.
    virtual void DoRefresh() = 0;
    // The page is being shown (true) or left (false); shown pages catch up.
    virtual void Activate(bool show);
    // Pauses (false) and resumes a page that updates itself on a timer.
    virtual void EnableAutoRefresh(bool enable) {}
    virtual bool CanPrint() const { return false; }
    // Prints the page; updates data from the printer dialog unless it was cancelled.
    virtual void Print(wxPrintDialogData* data) {}

    // OR of the TRefreshFlags not yet applied.
    int m_RefreshFlags = 0;
};

// What the pages, the note dialogs and the notes manager call on the main window.
// The main window registers itself; tests register a fake. The pages sit below the
// main window's library, so they reach it through this interface only.
class CMainWindowServices {
public:
    virtual ~CMainWindowServices() = default;
    // Opens the modeless add-note dialog for a date and time (focuses it when open).
    virtual void ShowNotizAddDlg(const TDatumUhrzeit& zeitp) = 0;
    // Opens (or raises) the notes manager with the note selected; -1 selects none.
    virtual void ShowNotizenVerwDlg(int notizIndex) = 0;
    // ORs flags into every page's pending mask and refreshes the current page.
    virtual void RefreshControls(int flags) = 0;
    // Whether the add-note command is enabled (a writeable customer and no notes
    // manager open). The diagram's Shift+N adds a note only then: a note added under
    // an open manager would shift its indices, one of a read-only customer is never
    // stored. Until a main window answers, no note is added that way.
    virtual bool CanAddNotiz() const { return false; }
    // Whether the open customer may be written (its lock is held). Until a main
    // window answers, the customer counts as read-only.
    virtual bool IsKundeWriteable() const { return false; }
};

// The registered main window; null when none exists (automatic modes, page tests).
CMainWindowServices* GetMainWindowServices();
// Registers services (nullptr unregisters); returns the previous ones.
CMainWindowServices* SetMainWindowServices(CMainWindowServices* services);

// What the chart pages share.
// A page's toolbar, begun with "Anzeigeprofil:" and the profile choice (given the id).
wxToolBar* CreatePageToolBar(wxWindow* page, int profilChoiceId, wxChoice*& profilChoice);
// Binds a choice of a page's toolbar: handler runs on each choice, then the keyboard
// goes back to chart, so that the chart's keys work without a click into it.
void BindChartChoice(wxChoice* choice, wxWindow* chart, std::function<void()> handler);
// Names every button tool of toolBar by its tip: a toolbar shorter than its tools
// (a small window, a language with long texts) shows the rest in the toolkit's
// overflow menu, which lists them by name. The toolbar shows no text itself.
void NameToolsByTips(wxToolBar* toolBar);
// Toggles a check tool only when its state differs.
void SetToolState(wxToolBar* toolBar, int id, bool on);
// The page's splitter: the canvas (made by makeCanvas inside it) above the notes
// panel of notizen, the notes a few rows high and kept at the bottom on resizing.
// sashPos takes the notes' sash position.
wxSplitterWindow* CreateCanvasNotesSplitter(wxWindow* page, const std::function<wxWindow*(wxSplitterWindow*)>& makeCanvas,
                                            CNotizen* notizen, CNotizenDsplPanel*& notesPanel, int& sashPos);
// Shows (splits off below top at sashPos) or hides the notes pane of a page's
// splitter; hiding remembers the sash position and hands a focus inside the notes to
// top. False when the pane already was as asked.
bool ShowNotizenPane(wxSplitterWindow* splitter, wxWindow* top, wxWindow* notes, int& sashPos, bool show);
// Prints the one page of printout through the print dialog. Unless cancelled, data
// takes the dialog's choices; a printer error gives message msgNumber. The dialog's
// preview shows the page in a preview window of its own, with printouts from
// forPreview (none: the toolkit's outside previewer).
void PrintMainPage(wxWindow* parent, wxPrintout& printout, wxPrintDialogData* data, int msgNumber,
                   const std::function<wxPrintout*()>& forPreview = {});
// Draws a printout's page with draw: on a printer, through a graphics context on its DC,
// which measures texts as it draws them and keeps its colours (the toolkit's printer DC
// does neither reliably), with its origin on the paper's corner as in the preview; other
// DCs (preview, PostScript) are drawn on directly.
void DrawPrintPage(wxDC& dc, const std::function<void(wxDC&)>& draw);
// The page's margin in the units of the printout's DC (a preview's DC is the page at
// its zoom, a printer's the page at the printer's resolution).
int PrintMargin(const wxPrintout& printout, wxDC& dc);
// Fills a page's profile choice with the names, each item carrying its profile
// index, selects the current one and enables the choice unless the list holds only
// the default profile.
void FillProfilChoice(wxChoice* choice, const wxArrayString& names, int current, bool defaultOnly);
