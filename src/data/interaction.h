// The one way in which windowless code talks to the user: message boxes,
// questions, the busy cursor, progress and yielding to the event loop.
// The program installs the wxWidgets implementation, tests a scripted one,
// silent runs (the automatic read-out) one that shows nothing.
#pragma once

#include <memory>
#include <wx/string.h>
#include <wx/defs.h>

class wxWindow;

// A question that needs more than the buttons of a message box (a date, a number of
// minutes, a choice). Each kind derives from it; the GUI shows the dialog registered
// for its Kind(), a scripted responder fills the answer in, a silent run keeps the
// defaults the asker put in.
class CQuestion {
public:
    virtual ~CQuestion() = default;
    virtual wxString Kind() const = 0;
};

// A running progress report; closing it (destruction) removes whatever shows it.
class CProgressReport {
public:
    virtual ~CProgressReport() = default;
    // Moves the progress to value (0..range); false when the user asked to stop.
    virtual bool Update(int value, const wxString& text = wxString()) = 0;
};

class CInteraction {
public:
    virtual ~CInteraction() = default;

    // Message box titled "Dabrel - Message: 1.NNN" (number = NNN). style as for
    // wxMessageBox: wxOK, wxYES_NO, wxCANCEL, wxICON_*; the warning icon when none
    // is given. Returns wxOK, wxYES, wxNO or wxCANCEL.
    virtual int Message(int number, const wxString& text, long style = wxOK,
                        wxWindow* parent = nullptr) = 0;

    // Asks a question; true when answered (OK), false when cancelled or not asked.
    virtual bool Ask(CQuestion& question, wxWindow* parent = nullptr) = 0;

    // Busy cursor; calls nest like wxBeginBusyCursor. window also gets the wait
    // cursor as its own cursor when given.
    virtual void BeginBusy(wxWindow* window) = 0;
    virtual void EndBusy(wxWindow* window) = 0;

    // Starts a progress report (text may be empty: the gauge alone).
    virtual std::unique_ptr<CProgressReport> BeginProgress(const wxString& text, int range,
                                                           wxWindow* parent = nullptr) = 0;
    // A progress report the user can end: its Update says when the user asked to stop
    // (the caller lets the events run in between, YieldApp). Where nothing can be
    // pressed, an ordinary one.
    virtual std::unique_ptr<CProgressReport> BeginCancellableProgress(const wxString& text, int range,
                                                                      wxWindow* parent = nullptr)
    {
        return BeginProgress(text, range, parent);
    }

    // Lets pending events run; true when events were processed. Reached through the
    // free YieldApp (yield.h), which has checked that an application object exists
    // and that no other yield is running.
    virtual bool YieldApp() = 0;
    // Lets only pending user-interface events run (painting, sizing), no user input.
    virtual bool YieldUI() { return YieldApp(); }

    // True when nothing is shown to the user (the automatic read-out).
    virtual bool IsSilent() const { return false; }
};

// Shows nothing: every message is answered with its default button (the first of
// wxOK, wxYES, ... unless wxNO_DEFAULT / wxCANCEL_DEFAULT), every question is unanswered.
class CSilentInteraction : public CInteraction {
public:
    int Message(int number, const wxString& text, long style = wxOK,
                wxWindow* parent = nullptr) override;
    bool Ask(CQuestion& question, wxWindow* parent = nullptr) override;
    void BeginBusy(wxWindow*) override {}
    void EndBusy(wxWindow*) override {}
    std::unique_ptr<CProgressReport> BeginProgress(const wxString& text, int range,
                                                   wxWindow* parent = nullptr) override;
    bool YieldApp() override;
    bool IsSilent() const override { return true; }
};

// The interaction in use; a silent one until the program or a test installs another.
CInteraction& GetInteraction();
// Installs an interaction (not owned; nullptr restores the silent one). Returns the previous one.
CInteraction* SetInteraction(CInteraction* interaction);

// Installs an interaction for as long as it lives.
class TInteractionScope {
public:
    explicit TInteractionScope(CInteraction& interaction) : m_Prev(SetInteraction(&interaction)) {}
    ~TInteractionScope() { SetInteraction(m_Prev); }
    TInteractionScope(const TInteractionScope&) = delete;
    TInteractionScope& operator=(const TInteractionScope&) = delete;
private:
    CInteraction* m_Prev;
};

// A message number as the program shows it (e.g. 5 -> "1.005").
wxString MessageNumberText(int number);
// The title of message box number (e.g. 5 -> "Dabrel - Message: 1.005").
wxString MessageTitle(int number);
