/*
 * Runs the program's start. The language is loaded before the window library starts, then the
 * command line is parsed and checked and the start-up steps run. After that the program either
 * performs an automatic read-out and ends with its exit code, or opens the main window. Exit codes
 * chosen while starting are kept in s_InitExitCode, and a failed library start sets s_bNoDisplay.
 */
#include "dabrel.h"

#include "appimages.h"
#include "autorun.h"
#include "autostart.h"
#include "autostartdlg.h"
#include "logfileoldconvdlg.h"
#include "mainframe.h"
#include "proglanguage.h"
#include "readoutdialogs.h"
#include "shutdowndlg.h"
#include "windowgeometry.h"

#include <curl/curl.h>
#include <wx/cmdline.h>
#include <wx/dirdlg.h>
#include <wx/log.h>
#include <wx/msgout.h>
#include <wx/stdpaths.h>

void RegisterStartupDialogs(CWxInteraction& ui)
{
    ui.SetQuestionHandler(TDataDirQuestion::KindName, [](CQuestion& q, wxWindow* parent) {
        auto& question = static_cast<TDataDirQuestion&>(q);
        wxDirDialog dlg(parent, question.m_Title, question.m_Dir);
        // On Cancel the handler returns false, and m_Dir keeps the folder the question came with.
        if (dlg.ShowModal() != wxID_OK)
            return false;
        question.m_Dir = dlg.GetPath();
        return true;
    });
}

CDabrelApp::CDabrelApp() : m_PortalLoginUse(m_CfgPortal)
{
    curl_global_init(CURL_GLOBAL_ALL);
    RegisterReadOutDialogs(m_Interaction);
    RegisterStartupDialogs(m_Interaction);
    RegisterConvertDialog(m_Interaction);
    // The replaced interaction is kept so the destructor can put it back.
    m_pPrevInteraction = SetInteraction(&m_Interaction);
}

CDabrelApp::~CDabrelApp()
{
    curl_global_cleanup();
    SetInteraction(m_pPrevInteraction);
}

bool CDabrelApp::Initialize(int& argc, wxChar** argv)
{
    // The toolkit reads LANGUAGE for its own texts, and its threads read the
    // environment, which must not change beside them: set it before it starts.
    {
        wxLogNull noLog;
        LoadProgramLanguage(m_LangID);
        SetProgramLanguageEnv(m_LangID);
    }
    if (wxApp::Initialize(argc, argv))
        return true;
    s_bNoDisplay = true;
    return false;
}

bool CDabrelApp::OnInit()
{
    SetAppName("Dabrel");
    // AppInfo_None keeps the application name out of the standard folder paths.
    wxStandardPaths::Get().UseAppInfo(wxStandardPaths::AppInfo_None);
    // Command-line complaints go to the terminal; a box would wait for a click that a
    // scheduler never gives.
    delete wxMessageOutput::Set(new wxMessageOutputStderr);
    // wxApp::OnInit parses the command line; a wrong one ends the program with ExitCmdLine.
    if (!wxApp::OnInit()) {
        s_InitExitCode = ExitCmdLine;
        return false;
    }
    PlaceDialogsOnDisplays();
    SetDefaultWindowIcon();
    const bool silent = m_AutostartMode != AutostartNone;
    if (!RunStartupSteps(*this, m_Locale, wxStandardPaths::Get().GetExecutablePath(), silent)) {
        s_InitExitCode = silent ? EndStoppedAutostart(*this) : EndStoppedWindowStart(*this);
        return false;
    }
    // An automatic start never reaches the main loop: OnInit returns false after the run and
    // leaves the run's exit code in s_InitExitCode.
    if (m_AutostartMode != AutostartNone) {
        s_InitExitCode = RunAutostart();
        return false;
    }
    m_pMainFrame = new CMainFrame(*this);
    if (!m_pMainFrame->Create()) {
        // Create may have made the window already; destroying it ends the program.
        if (m_pMainFrame->GetHandle())
            m_pMainFrame->Destroy();
        else
            delete m_pMainFrame;
        m_pMainFrame = nullptr;
        m_StartupStop = StartupStopKunde;
        s_InitExitCode = EndStoppedWindowStart(*this);
        return false;
    }
    // Freezing around Show lets the window appear once, in its finished state.
    m_pMainFrame->Freeze();
    m_pMainFrame->Show();
    m_pMainFrame->Thaw();
    SetTopWindow(m_pMainFrame);
    return true;
}

int CDabrelApp::s_InitExitCode = -1;
bool CDabrelApp::s_bNoDisplay = false;

// The plan decides whether to run, in the background or inside a dialog, and whether to shut down
// afterwards. It uses the mode, the autostart settings, whether customers were named on the
// command line, and the data folder. A refused power-off changes the exit code through
// EndPowerOffFailed.
int CDabrelApp::RunAutostart()
{
    const TAutostartPlan plan = PlanAutostart(m_AutostartMode, m_CfgMain.GetAutostartCfg(), !m_CmdLineKunden.empty(),
                                              m_CfgMain.GetDataDir());
    if (!plan.m_bRun)
        return EndSkippedAutostart(plan);
    // Null when the command line named no customers.
    const wxArrayString* kunden = m_CmdLineKunden.empty() ? nullptr : &m_CmdLineKunden;
    int rc;
    if (plan.m_bBackground) {
        CAutostartInBackground runner(&m_CfgMain, kunden);
        runner.Run();
        ReportPortalLoginMissing(m_PortalLoginUse, *this);
        rc = EndAutostartRun(runner, *this);
    } else {
        CAutostartWithinDialog dlg(&m_CfgMain, kunden);
        dlg.Run();
        ReportPortalLoginMissing(m_PortalLoginUse, *this);
        rc = EndAutostartRun(dlg, *this);
    }
    if (plan.m_bShutdown) {
        CShutdownDlg dlg;
        dlg.ShowModal();
        if (dlg.IsPowerOffRefused())
            rc = EndPowerOffFailed(rc, dlg.GetPowerOffRefusal(), *this);
    }
    return rc;
}

int CDabrelApp::OnExit()
{
    return wxApp::OnExit();
}

void CDabrelApp::OnInitCmdLine(wxCmdLineParser& parser)
{
    AddCmdLineOptions(parser);
}

bool CDabrelApp::OnCmdLineParsed(wxCmdLineParser& parser)
{
    const int result = ClassifyCmdLine(parser, *this);
    if (result != CmdLineOk) {
        if (wxMessageOutput* out = wxMessageOutput::Get())
            out->Printf("%s\n", CmdLineErrorText(result));
        return false;
    }
    ReportInvalidCmdLineKunden(*this);
    return true;
}

bool CDabrelApp::OnCmdLineError(wxCmdLineParser& parser)
{
    // Ends the start on a parse error without the usage text the library's default handler would
    // show.
    return false;
}

CDabrelApp* GetDabrelApp()
{
    return dynamic_cast<CDabrelApp*>(wxTheApp);
}
