// Test responder: records everything shown and answers from a script.
#pragma once

#include "interaction.h"

#include <deque>
#include <functional>
#include <map>
#include <vector>

class CScriptedInteraction : public CInteraction {
public:
    struct TShown {
        int number;
        wxString text;
        long style;
        int answer;
        wxWindow* parent = nullptr;
    };
    struct TProgressEvent {
        wxString text;
        int range;
        std::vector<int> values;
        bool closed = false;
    };

    // Answers for the next message boxes, in order; when the queue is empty the
    // default button answers (as a silent run would).
    void QueueAnswer(int answer) { m_Answers.push_back(answer); }
    // Answer for every box of this number (takes precedence over the queue).
    void AnswerFor(int number, int answer) { m_ByNumber[number] = answer; }
    // Handler for questions of a kind; returns what Ask returns.
    void OnQuestion(const wxString& kind, std::function<bool(CQuestion&)> handler)
    {
        m_Handlers[kind] = std::move(handler);
    }
    // Progress reports answer "stop" once their value reaches this (-1: never).
    void CancelProgressAt(int value) { m_CancelAt = value; }

    int Message(int number, const wxString& text, long style = wxOK,
                wxWindow* parent = nullptr) override;
    bool Ask(CQuestion& question, wxWindow* parent = nullptr) override;
    void BeginBusy(wxWindow*) override;
    void EndBusy(wxWindow*) override;
    std::unique_ptr<CProgressReport> BeginProgress(const wxString& text, int range,
                                                   wxWindow* parent = nullptr) override;
    bool YieldApp() override { ++m_Yields; return true; }
    bool YieldUI() override { ++m_Yields; ++m_UIYields; return true; }
    int UIYields() const { return m_UIYields; }

    const std::vector<TShown>& Shown() const { return m_Shown; }
    std::vector<int> ShownNumbers() const;
    const std::vector<wxString>& Asked() const { return m_Asked; }
    const std::vector<TProgressEvent>& Progress() const { return m_Progress; }
    int BusyDepth() const { return m_BusyDepth; }
    int BusyBegins() const { return m_BusyBegins; }
    // The window of each busy cursor begun, in order (null: none).
    const std::vector<wxWindow*>& BusyWindows() const { return m_BusyWindows; }
    int Yields() const { return m_Yields; }

private:
    friend class TScriptedProgress;
    std::deque<int> m_Answers;
    std::map<int, int> m_ByNumber;
    std::map<wxString, std::function<bool(CQuestion&)>> m_Handlers;
    std::vector<TShown> m_Shown;
    std::vector<wxString> m_Asked;
    std::vector<TProgressEvent> m_Progress;
    int m_CancelAt = -1;
    int m_BusyDepth = 0;
    int m_BusyBegins = 0;
    std::vector<wxWindow*> m_BusyWindows;
    int m_Yields = 0;
    int m_UIYields = 0;
};
