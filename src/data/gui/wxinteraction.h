// The program's way of talking to the user: message boxes, dialogs for questions,
// the busy cursor, the progress window and yielding with the windows disabled.
#pragma once

#include "interaction.h"

#include <functional>
#include <map>

class CWxInteraction : public CInteraction {
public:
    // Shows the dialog of one kind of question; true when the user answered with OK.
    using TQuestionHandler = std::function<bool(CQuestion& question, wxWindow* parent)>;

    // Knows the message box with labelled buttons from the start.
    CWxInteraction();

    // Registers the dialog for questions of a kind (an empty handler removes it).
    void SetQuestionHandler(const wxString& kind, TQuestionHandler handler);

    int Message(int number, const wxString& text, long style = wxOK,
                wxWindow* parent = nullptr) override;
    // A kind without a registered dialog is not asked: false.
    bool Ask(CQuestion& question, wxWindow* parent = nullptr) override;
    void BeginBusy(wxWindow* window) override;
    void EndBusy(wxWindow* window) override;
    // A CProgressInfoFrame, closed when the report is destroyed. Update never asks to
    // stop; its text replaces the shown text when the window was made with one.
    std::unique_ptr<CProgressReport> BeginProgress(const wxString& text, int range,
                                                   wxWindow* parent = nullptr) override;
    // The same with a button "Abbrechen": Update asks to stop once it was pressed.
    std::unique_ptr<CProgressReport> BeginCancellableProgress(const wxString& text, int range,
                                                              wxWindow* parent = nullptr) override;
    // SafeYield: the windows are disabled while the events run, so no command can
    // start from them in the middle of the long work.
    bool YieldApp() override;
    // The user-interface category only: windows repaint, input stays queued.
    bool YieldUI() override;

private:
    std::map<wxString, TQuestionHandler> m_Handlers;
};
