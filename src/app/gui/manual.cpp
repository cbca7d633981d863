/*
 * Opens the program's manual for a language through a replaceable launcher and reports each way it
 * can fail. OpenManual first checks that the path from GetManualPath exists, then hands it to the
 * launcher slot, whose default runs LaunchDocument. A launcher can fail at once by returning
 * false, or later through the failedLater callback; both end in ShowNotOpened. ShowNotOpened adds
 * the served address built by ManualAddress when the environment variable names one.
 * SetDocumentLauncher swaps the slot's function and returns what it held.
 */
#include "manual.h"

#include "cfgdir.h"
#include "interaction.h"
#include "optionen.h"

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/window.h>

namespace {

bool LaunchDefaultApplication(const wxString& path)
{
    return wxLaunchDefaultApplication(path);
}

bool LaunchDocument(const wxString& path, const TLaunchFailed& failedLater)
{
    return LaunchWithStartEnvironment(path, LaunchDefaultApplication, failedLater);
}

TLauncherSlot<const wxString&, const TLaunchFailed&>& Launcher()
{
    // Built once on first use with LaunchDocument as its function until SetDocumentLauncher
    // replaces it.
    static TLauncherSlot<const wxString&, const TLaunchFailed&> launcher(LaunchDocument);
    return launcher;
}

void ShowNotOpened(wxWindow* parent, const wxString& langCode)
{
    wxString text = _("Das Manual konnte nicht geöffnet werden. Ein Programm zum Anzeigen "
                      "von pdf Dateien ist dafür erforderlich.");
    wxString base;
    // With the variable unset, base stays empty and no address is added to the message.
    wxGetEnv(ManualAddressVariable, &base);
    const wxString address = ManualAddress(base, langCode);
    if (!address.empty())
        text << "\n\n" << wxString::Format(_("In Ihrem Browser ist es unter dieser Adresse zu lesen:\n%s"), address);
    GetInteraction().Message(28, text, wxOK | wxICON_EXCLAMATION, parent);
}

} // namespace

TDocumentLauncher SetDocumentLauncher(TDocumentLauncher launcher)
{
    return Launcher().Replace(std::move(launcher));
}

wxString ManualAddress(const wxString& base, const wxString& langCode)
{
    if (base.empty())
        return wxString();
    // Adds the slash only when missing: base "srv" or "srv/" with langCode "en" both give
    // "srv/en/Dabrel.pdf".
    return base + (base.EndsWith("/") ? "" : "/") + langCode + "/Dabrel.pdf";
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
    // The window may be gone when the opener ends.
    wxWeakRef<wxWindow> owner(parent);
    const TLaunchFailed failedLater = [owner, langCode] { ShowNotOpened(owner, langCode); };
    // A launcher that fails at once gets the message right away with the original parent;
    // failedLater covers a failure that comes afterwards.
    if (!Launcher()(path, failedLater))
        ShowNotOpened(parent, langCode);
}
