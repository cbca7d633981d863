#include "interaction.h"

#include <wx/app.h>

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
    return app ? app->Yield(true) : false;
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

wxString MessageTitle(int number)
{
    return wxString::Format("Dabrel - Message: 1.%03d", number);
}
