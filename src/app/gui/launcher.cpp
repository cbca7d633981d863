#include "launcher.h"

#include "proglanguage.h"
#include "yield.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/process.h>
#include <wx/utils.h>

namespace {

// Waits for the opener's end without holding the program up: a viewer it starts may
// stay open for hours.
class COpenerWatch : public wxProcess {
public:
    explicit COpenerWatch(TLaunchFailed failedLater)
        : m_FailedLater(std::move(failedLater)), m_Start(MonotonicMs())
    {
    }

    void OnTerminate(int, int status) override
    {
        if (OpenerFailed(status, MonotonicMs() - m_Start) && m_FailedLater) {
            // After the library is done with this object.
            if (wxTheApp)
                wxTheApp->CallAfter(m_FailedLater);
            else
                m_FailedLater();
        }
        delete this;
    }

private:
    TLaunchFailed m_FailedLater;
    std::int64_t m_Start;
};

} // namespace

bool OpenerFailed(int exitCode, std::int64_t ranMs)
{
    return exitCode != 0 && ranMs < OpenerVerdictMs;
}

bool LaunchWithStartEnvironment(const wxString& arg, bool (*fallback)(const wxString&),
                                const TLaunchFailed& failedLater)
{
    wxString path, opener;
    if (!wxGetEnv("PATH", &path) || !wxFindFileInPath(&opener, path, "xdg-open"))
        return fallback(arg);
    wxExecuteEnv env;
    env.env = ChildEnvironment();
    // As separate arguments: a path or address with blanks stays one.
    const wxString command = opener;
    const wchar_t* argv[] = {command.wc_str(), arg.wc_str(), nullptr};
    auto* watch = new COpenerWatch(failedLater);
    if (wxExecute(argv, wxEXEC_ASYNC, watch, &env) > 0)
        return true;
    delete watch;
    return false;
}
