// A small window with an optional text and a gauge for long work; all other
// windows of the program are disabled while it is shown, the window itself never
// (GTK would draw its gauge empty). A cancellable one has a button that asks the
// owner to stop (IsCancelled).
#pragma once

#include <memory>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/string.h>
#include <wx/weakref.h>

class wxPanel;
class wxWindow;
class wxWindowDisabler;
class TYieldKeepsEnabled;

class CProgressInfoFrame {
public:
    enum { ID_TEXT = 5105, ID_CANCEL = 5106 };

    CProgressInfoFrame();
    // Creates and shows the window at once.
    CProgressInfoFrame(const wxString& text, int range, wxWindow* parent, bool cancellable = false);
    // Closes the window: every way out of the owner's work removes it.
    ~CProgressInfoFrame();
    CProgressInfoFrame(const CProgressInfoFrame&) = delete;
    CProgressInfoFrame& operator=(const CProgressInfoFrame&) = delete;

    // Builds and shows the window (parent may be null); an empty text gives the gauge alone.
    void Create(const wxString& text, int range, wxWindow* parent, bool cancellable = false);
    // Enables the other windows again, then hides and destroys the window.
    void Close();

    // The gauge the owner moves (0..range); null when no window is shown.
    wxGauge* GetGauge() const;
    wxFrame* GetFrame() const;
    // The user pressed "Abbrechen".
    bool IsCancelled() const { return m_bCancelled; }

    void CreateControls(wxPanel* panel, const wxString& text, int range, bool cancellable);

private:
    wxWeakRef<wxFrame> m_pFrame;
    wxWeakRef<wxGauge> m_pGauge;
    std::unique_ptr<wxWindowDisabler> m_pDisabler;
    std::unique_ptr<TYieldKeepsEnabled> m_pKeepEnabled;
    bool m_bCancelled = false;
};
