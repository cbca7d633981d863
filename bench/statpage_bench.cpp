// The statistics page over ten years of one-minute day files: the ten-year view
// from the week view with empty (cold) and valid (warm) cache files, each to the
// painted page, and a redraw of the year view. The unit texts are filled as at the
// program's start.
//
//   statpage_bench <folder> [--keep]     (needs a display: scripts/run-headless.sh)
//   STATPAGE_BENCH_PNG=<file> saves a picture of the page's year view.
#include "benchshot.h"
#include "configdabrel.h"
#include "configwindow.h"
#include "kunden.h"
#include "notizen.h"
#include "setupfile.h"
#include "startup.h"
#include "statbenchdata.h"
#include "statdiagrpanel.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/log.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <functional>

namespace {

// The page asks whether it may write the cache files.
class TBenchServices : public CMainWindowServices {
public:
    // The notes dialogs and the refresh of other controls do nothing here; only the cache question
    // gets an answer, always yes.
    void ShowNotizAddDlg(const TDatumUhrzeit&) override {}
    void ShowNotizenVerwDlg(int) override {}
    void RefreshControls(int) override {}
    bool IsKundeWriteable() const override { return true; }
};

// Wall time of one call of f, in seconds, measured with the steady clock.
double Time(const std::function<void()>& f)
{
    const auto start = TClock::now();
    f();
    return Seconds(start);
}

// Calls prepare before each timed call of f, but only f is timed; returns the smallest of the runs
// times, or 1e9 when runs is zero.
double Best(int runs, const std::function<void()>& prepare, const std::function<void()>& f)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        prepare();
        best = std::min(best, Time(f));
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    // wxEntryStart needs an application instance set before it; it fails when there is no display.
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "statpage_bench needs a display (scripts/run-headless.sh)\n");
        return 2;
    }
    setlocale(LC_CTYPE, "C.UTF-8");
    wxLog::EnableLogging(false);
    InitTextTables();
    TTenYearsCustomer kunde;
    // Init prints the usage itself on failure and writes the ten years of day files when the log
    // folder holds none.
    if (!kunde.Init(argc, argv, "statpage_bench"))
        return 2;
    CConfigMain cfg;
    cfg.SetDataDir(kunde.m_Folder);
    const CLogFileList& files = kunde.m_Files;
    const wxString& statFolder = kunde.m_StatFolder;

    TSetupFile setup;
    SetupTenYears(setup.m_SetupData);
    TStatProfilData p;
    p.Name = "Bench";
    p.DiagrTitel = "Ten years";
    // One graph per counter, values 2 to 5 of device 0; i = 2 gives the colour (120, 80, 175).
    for (int i = FirstCounter; i < AnzAna; ++i)
        p.Graphs.emplace_back(0, i, TRgb(uint8_t(60 * i), 80, uint8_t(255 - 40 * i)));
    setup.m_StatProfile.AddProfil(p);
    CNotizen notizen;
    CConfigWindow cfgWindow;
    TBenchServices services;
    // Set before the page is built and reset only after it is destroyed, since the page asks these
    // services while it lives.
    SetMainWindowServices(&services);

    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1280, 900));
    auto* page = new CStatDiagrPanel(frame, &setup, &notizen, &cfg, &cfgWindow);
    frame->Show();
    // Lets the frame show before the page's first refresh, which runs as at the program's start.
    wxTheApp->Yield();
    page->m_RefreshFlags = REFRESH_START;
    page->DoRefresh();

    int result = 0;
    // Removes the cache files so the first ten-year load is cold.
    RemoveCache(statFolder);
    const double cold = Time([&] { page->SetXRange(3); });
    // The y-axis maximum of the cold view, compared with the warm one below.
    const long long coldMax = page->m_pCanvas->Chart().m_SkalY.GetMax();
    // Each pass goes back to the week view first, so switching to ten years loads again, now from
    // the cache files the cold load wrote.
    const double warm = Best(5, [&] { page->SetXRange(0); }, [&] { page->SetXRange(3); });
    if (page->m_pCanvas->Chart().m_SkalY.GetMax() != coldMax)
        result = 1;
    page->SetXRange(2);
    // Sets the grid to its current state: nothing changes but the year view is drawn again.
    const double redraw = Best(10, [] {}, [&] { page->m_pCanvas->ShowGrid(page->m_pCanvas->Chart().m_bGrid); });
    std::printf("%d day files of %d one-minute frames, %d counters, page 1280 x 900\n", files.GetAnzFiles(),
                FramesPerDay, AnzAna - FirstCounter);
    std::printf("ten years, cold cache  %9.1f ms to the painted page\n", cold * 1e3);
    std::printf("ten years, warm cache  %9.1f ms to the painted page (aim: below 100 ms)\n", warm * 1e3);
    std::printf("year view, redraw      %9.1f ms (axis in %s)\n", redraw * 1e3,
                static_cast<const char*>(page->m_pCanvas->Chart().m_SkalY.GetDsplEinheit().GetTextEinheit().utf8_str()));
    if (const char* png = std::getenv("STATPAGE_BENCH_PNG")) {
        // Lets pending painting finish before the picture is taken.
        wxTheApp->Yield();
        page->m_pCanvas->Update();
        if (!SaveWindowPng(frame, wxString::FromUTF8(png)))
            std::fprintf(stderr, "cannot save %s\n", png);
    }
    if (result != 0)
        std::printf("FAILED: the warm ten-year view differs from the cold one\n");

    // The yield runs the deferred deletion before the services are reset and wx is cleaned up.
    frame->Destroy();
    wxTheApp->Yield();
    SetMainWindowServices(nullptr);
    wxEntryCleanup();
    return result;
}
