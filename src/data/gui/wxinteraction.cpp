/*
 * Talks to the user through wx dialogs. Messages go to message boxes titled with their number, and
 * questions go to handlers registered by kind. Progress is shown in a CProgressInfoFrame wrapped
 * as a CProgressReport, so the window lives exactly as long as the report. Yielding either runs
 * all events with the windows disabled, or runs only user-interface events.
 */
#include "wxinteraction.h"

#include "messagequestion.h"
#include "progressinfoframe.h"
#include "repaintnow.h"
#include "yield.h"

#include <algorithm>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace {

// Destroying the report destroys its member frame, whose destructor closes the window.
class CProgressInfoReport : public CProgressReport {
public:
    CProgressInfoReport(const wxString& text, int range, wxWindow* parent, bool cancellable = false)
        : m_Frame(text, range, parent, cancellable)
    {
    }

    bool Update(int value, const wxString& text) override
    {
        wxGauge* gauge = m_Frame.GetGauge();
        // Once the window is gone, updates are ignored and the work is never asked to stop.
        if (!gauge)
            return true;
        // Values are clamped to the gauge's range: with range 100, 150 shows 100 and -5 shows 0; a
        // negative range clamps everything to 0.
        gauge->SetValue(std::clamp(value, 0, std::max(gauge->GetRange(), 0)));
        wxFrame* frame = m_Frame.GetFrame();
        if (!text.empty()) {
            if (auto* label = wxDynamicCast(frame->FindWindow(CProgressInfoFrame::ID_TEXT), wxStaticText))
                label->SetLabel(text);
        }
        // RepaintNow paints the new value at once, because the caller may let the event loop run
        // only rarely.
        RepaintNow(frame);
        return !m_Frame.IsCancelled();
    }

private:
    CProgressInfoFrame m_Frame;
};

} // namespace

namespace {
bool ShowMessageQuestion(CQuestion& question, wxWindow* parent)
{
    // This handler is registered only under TMessageQuestion's kind, and Ask dispatches by kind;
    // the static_cast depends on that.
    auto& m = static_cast<TMessageQuestion&>(question);
    wxMessageDialog dlg(parent, m.m_Text, MessageTitle(m.m_Number), m.m_Style);
    dlg.SetOKCancelLabels(m.m_OkLabel, m.m_CancelLabel);
    return dlg.ShowModal() == wxID_OK;
}
} // namespace

CWxInteraction::CWxInteraction()
{
    SetQuestionHandler(TMessageQuestion::KindName, ShowMessageQuestion);
}

void CWxInteraction::SetQuestionHandler(const wxString& kind, TQuestionHandler handler)
{
    if (handler)
        m_Handlers[kind] = std::move(handler);
    else
        m_Handlers.erase(kind);
}

int CWxInteraction::Message(int number, const wxString& text, long style, wxWindow* parent)
{
    // A message given without an icon gets the exclamation icon.
    if (!(style & wxICON_MASK))
        style |= wxICON_EXCLAMATION;
    return wxMessageBox(text, MessageTitle(number), style, parent);
}

bool CWxInteraction::Ask(CQuestion& question, wxWindow* parent)
{
    auto it = m_Handlers.find(question.Kind());
    wxCHECK_MSG(it != m_Handlers.end(), false, "no dialog for question kind " + question.Kind());
    return it->second(question, parent);
}

void CWxInteraction::BeginBusy(wxWindow* window)
{
    // Sets both the global busy cursor and the window's own cursor; each call must be matched by
    // EndBusy, which resets both.
    wxBeginBusyCursor(wxHOURGLASS_CURSOR);
    if (window)
        window->SetCursor(*wxHOURGLASS_CURSOR);
}

void CWxInteraction::EndBusy(wxWindow* window)
{
    wxEndBusyCursor();
    if (window)
        window->SetCursor(wxNullCursor);
}

std::unique_ptr<CProgressReport> CWxInteraction::BeginProgress(const wxString& text, int range,
                                                               wxWindow* parent)
{
    return std::make_unique<CProgressInfoReport>(text, range, parent);
}

std::unique_ptr<CProgressReport> CWxInteraction::BeginCancellableProgress(const wxString& text, int range,
                                                                          wxWindow* parent)
{
    return std::make_unique<CProgressInfoReport>(text, range, parent, true);
}

bool CWxInteraction::YieldApp()
{
    wxAppConsole* app = wxAppConsole::GetInstance();
    if (!app)
        return false;
    // A console application has no windows to disable, so a plain Yield is enough.
    if (!app->IsGUI())
        return app->Yield();
    // Every window but a progress window that is at work is locked meanwhile.
    return static_cast<wxApp*>(app)->SafeYield(YieldKeptEnabled(), false);
}

bool CWxInteraction::YieldUI()
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!loop)
        return false;
    return loop->YieldFor(wxEVT_CATEGORY_UI);
}
