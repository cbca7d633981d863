#include "launcher.h"

#include "proglanguage.h"

#include <wx/filefn.h>
#include <wx/utils.h>

bool LaunchWithStartEnvironment(const wxString& arg, bool (*fallback)(const wxString&))
{
    wxString path, opener;
    if (!wxGetEnv("PATH", &path) || !wxFindFileInPath(&opener, path, "xdg-open"))
        return fallback(arg);
    wxExecuteEnv env;
    env.env = ChildEnvironment();
    // As separate arguments: a path or address with blanks stays one.
    const wxString command = opener;
    const wchar_t* argv[] = {command.wc_str(), arg.wc_str(), nullptr};
    return wxExecute(argv, wxEXEC_ASYNC, nullptr, &env) > 0;
}
