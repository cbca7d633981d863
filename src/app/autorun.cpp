#include "autorun.h"

#include "autostart.h"
#include "poweroff.h"
#include "startup.h"

#include <curl/curl.h>
#include <wx/cmdline.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

bool WaitBeforePowerOff(int seconds)
{
    std::fprintf(stderr, "Dabrel: switching the computer off in %d s (stop the program to cancel).\n",
                 seconds);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    return true;
}

TShutdownWait& ShutdownWait()
{
    static TShutdownWait wait = WaitBeforePowerOff;
    return wait;
}

} // namespace

bool WantsAutomaticStart(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (!std::strcmp(a, "--auto") || !std::strcmp(a, "--auto-qv") || !std::strcmp(a, "-a"))
            return true;
    }
    return false;
}

bool HasDisplay()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(name);
        if (v && *v)
            return true;
    }
    return false;
}

TShutdownWait SetShutdownWait(TShutdownWait wait)
{
    TShutdownWait prev = std::move(ShutdownWait());
    ShutdownWait() = wait ? std::move(wait) : TShutdownWait(WaitBeforePowerOff);
    return prev;
}

namespace {
// The window library's application must not start without a display.
class TConsoleApp : public wxAppConsole {
public:
    bool OnInit() override { return true; }
};
} // namespace

int RunAutostartWithoutDisplay(int argc, char** argv)
{
    wxAppConsole::SetInstance(new TConsoleApp);
    wxInitializer init(argc, argv);
    if (!init.IsOk())
        return 1;
    wxLogNull noLog;
    curl_global_init(CURL_GLOBAL_ALL);
    struct TCurlCleanup {
        ~TCurlCleanup() { curl_global_cleanup(); }
    } curlCleanup;

    // Not wxTheApp: in a window build that names a wxApp, which this console application is not.
    wxAppConsole::GetInstance()->SetAppName("Dabrel");
    wxStandardPaths::Get().UseAppInfo(wxStandardPaths::AppInfo_None);
    wxCmdLineParser parser(argc, argv);
    AddCmdLineOptions(parser);
    if (parser.Parse(false) != 0)
        return 1;
    TDabrelAppData data;
    const int result = ClassifyCmdLine(parser, data);
    if (result != CmdLineOk) {
        std::fprintf(stderr, "%s\n", CmdLineErrorText(result));
        return 1;
    }
    ReportInvalidCmdLineKunden(data);
    wxLocale locale;
    if (!RunStartupSteps(data, locale, wxStandardPaths::Get().GetExecutablePath(), true))
        return 0;
    const TAutostartPlan plan = PlanAutostart(data.m_AutostartMode, data.m_CfgMain.GetAutostartCfg());
    if (!plan.m_bRun)
        return 0;
    // Nothing can be shown here: the background runner, whatever the setting says.
    CAutostartInBackground runner(&data.m_CfgMain, data.m_CmdLineKunden.empty() ? nullptr : &data.m_CmdLineKunden);
    runner.Run();
    if (plan.m_bShutdown && ShutdownWait()(30))
        PlatformPowerOff();
    return 0;
}
