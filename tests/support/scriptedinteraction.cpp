/*
 * Records what the code under test shows or asks, and answers from a script set beforehand.
 * Message answers from m_ByNumber first, then the queue, then CSilentInteraction's default. Each
 * progress report writes into its own slot of m_Progress.
 */
#include "scriptedinteraction.h"

class TScriptedProgress : public CProgressReport {
public:
    TScriptedProgress(CScriptedInteraction& owner, size_t index) : m_Owner(owner), m_Index(index) {}
    // Holds an index rather than a pointer because m_Progress may reallocate as more reports
    // begin; the owner must outlive the report.
    ~TScriptedProgress() override { m_Owner.m_Progress[m_Index].closed = true; }
    bool Update(int value, const wxString& text) override
    {
        auto& ev = m_Owner.m_Progress[m_Index];
        ev.values.push_back(value);
        if (!text.empty())
            ev.text = text;
        // With CancelProgressAt(50), Update(49) continues and Update(50) returns false; at -1
        // nothing stops.
        return m_Owner.m_CancelAt < 0 || value < m_Owner.m_CancelAt;
    }

private:
    CScriptedInteraction& m_Owner;
    size_t m_Index;
};

int CScriptedInteraction::Message(int number, const wxString& text, long style, wxWindow* parent)
{
    int answer;
    auto it = m_ByNumber.find(number);
    if (it != m_ByNumber.end()) {
        answer = it->second;
    } else if (!m_Answers.empty()) {
        answer = m_Answers.front();
        m_Answers.pop_front();
    } else {
        CSilentInteraction silent;
        answer = silent.Message(number, text, style, parent);
    }
    // Every box is recorded, whichever source answered it.
    m_Shown.push_back({number, text, style, answer, parent});
    return answer;
}

bool CScriptedInteraction::Ask(CQuestion& question, wxWindow*)
{
    m_Asked.push_back(question.Kind());
    auto it = m_Handlers.find(question.Kind());
    return it != m_Handlers.end() && it->second(question);
}

void CScriptedInteraction::BeginBusy(wxWindow* window)
{
    m_BusyWindows.push_back(window);
    ++m_BusyDepth;
    ++m_BusyBegins;
}

void CScriptedInteraction::EndBusy(wxWindow*)
{
    --m_BusyDepth;
}

std::unique_ptr<CProgressReport> CScriptedInteraction::BeginProgress(const wxString& text, int range,
                                                                     wxWindow*)
{
    m_Progress.push_back({text, range, {}, false});
    return std::make_unique<TScriptedProgress>(*this, m_Progress.size() - 1);
}

std::vector<int> CScriptedInteraction::ShownNumbers() const
{
    std::vector<int> out;
    for (const auto& s : m_Shown)
        out.push_back(s.number);
    return out;
}
