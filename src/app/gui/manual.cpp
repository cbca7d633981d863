#include "manual.h"

#include "cfgdir.h"
#include "interaction.h"
#include "launcher.h"
#include "optionen.h"

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/utils.h>

namespace {

bool LaunchDefaultApplication(const wxString& path)
{
    return wxLaunchDefaultApplication(path);
}

bool LaunchDocument(const wxString& path)
{
    return LaunchWithStartEnvironment(path, LaunchDefaultApplication);
}

TLauncherSlot& Launcher()
{
    static TLauncherSlot launcher(LaunchDocument);
    return launcher;
}

} // namespace

TDocumentLauncher SetDocumentLauncher(TDocumentLauncher launcher)
{
    return Launcher().Replace(std::move(launcher));
}

void OpenManual(wxWindow* parent, const wxString& langCode)
{
    const wxString path = GetManualPath(GetProgramDir(), langCode);
    // A missing file is not handed to the desktop, which would only show its own error.
    if (!wxFileExists(path) && !wxDirExists(path)) {
        GetInteraction().Message(27,
                                 _("Das Manual ist nicht verfügbar. Möglicherweise wurden nicht alle "
                                   "erforderlichen Komponenten installiert."),
                                 wxOK | wxICON_EXCLAMATION, parent);
        return;
    }
    if (!Launcher()(path))
        GetInteraction().Message(28,
                                 _("Das Manual konnte nicht geöffnet werden. Ein Programm zum Anzeigen "
                                   "von pdf Dateien ist dafür erforderlich."),
                                 wxOK | wxICON_EXCLAMATION, parent);
}
