#include "interaction.h"

#include <wx/app.h>
#include <wx/evtloop.h>

namespace {

class TNoProgress : public CProgressReport {
public:
    bool Update(int, const wxString&) override { return true; }
};

CSilentInteraction& Silent()
{
    static CSilentInteraction silent;
    return silent;
}

CInteraction* g_Interaction = nullptr;

} // namespace

int CSilentInteraction::Message(int, const wxString&, long style, wxWindow*)
{
    if (style & wxYES_NO) {
        if (style & wxCANCEL_DEFAULT)
            return wxCANCEL;
        return (style & wxNO_DEFAULT) ? wxNO : wxYES;
    }
    if ((style & wxCANCEL) && (style & wxCANCEL_DEFAULT))
        return wxCANCEL;
    return wxOK;
}

bool CSilentInteraction::Ask(CQuestion&, wxWindow*)
{
    return false;
}

std::unique_ptr<CProgressReport> CSilentInteraction::BeginProgress(const wxString&, int, wxWindow*)
{
    return std::make_unique<TNoProgress>();
}

bool CSilentInteraction::YieldApp()
{
    // A silent run still keeps a GUI application alive; without an app object there is nothing to do.
    wxAppConsole* app = wxAppConsole::GetInstance();
    if (!app)
        return false;
    // A console program with no loop running has no windows to serve; the toolkit would
    // build and tear down an event loop (pipes, epoll) on every yield. Queued calls
    // still run.
    if (!app->IsGUI() && !wxEventLoopBase::GetActive()) {
        app->ProcessPendingEvents();
        return false;
    }
    return app->Yield(true);
}

CInteraction& GetInteraction()
{
    return g_Interaction ? *g_Interaction : Silent();
}

CInteraction* SetInteraction(CInteraction* interaction)
{
    CInteraction* prev = g_Interaction;
    g_Interaction = interaction;
    return prev;
}

wxString MessageNumberText(int number)
{
    return wxString::Format("1.%03d", number);
}

wxString MessageTitle(int number)
{
    return "Dabrel - Message: " + MessageNumberText(number);
}
