// The diagram with 10-second data of eight large devices, 16 analog and 16 digital
// graphs, a week shown with a week of day files either side: loading the shown days
// against a plain read of the same files, loading as the 7-day view does (the shown
// week and a week either side), a full redraw into a 1920 x 1080 bitmap and on a shown
// window of that size to the painted window, and scrolling by one day.
//
//   diagram_bench <folder> [days] [--keep]     (needs a display: scripts/run-headless.sh;
//                                               the shown window wants a 1920 x 1080 screen)
//   DIAGRAM_BENCH_PNG=<file> saves a picture of the shown window.
#include "benchdata.h"
#include "benchshot.h"
#include "diagrdata.h"
#include "messwdiagrcanvas.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/gdicmn.h>
#include <wx/log.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>

namespace {

// Runs of each measurement (DIAGRAM_BENCH_RUNS overrides, e.g. 1 under callgrind).
const int Runs = std::getenv("DIAGRAM_BENCH_RUNS") ? std::max(1, std::atoi(std::getenv("DIAGRAM_BENCH_RUNS"))) : 7;

// 16 analog graphs (two temperatures of each device) and 16 digital ones.
std::unique_ptr<TGraphsData> BenchGraphs()
{
    auto g = std::make_unique<TGraphsData>(16, 16);
    for (int i = 0; i < 16; ++i) {
        TGraphAttrAna& a = *g->m_GraphsAttr.Analog(unsigned(i));
        a.m_Dev = i % AnzDev;
        a.m_Mw = i / AnzDev == 0 ? i % AnzDev : 16;
        a.m_Name = wxString::Format("%d/Analog %d", a.m_Dev + 1, a.m_Mw + 1);
        a.m_Colour = TRgb(uint8_t(i * 15), uint8_t(255 - i * 15), uint8_t(i * 7));
        a.m_bColourSet = true;
        TGraphAttrDig& d = *g->m_GraphsAttr.Digital(unsigned(i));
        d.m_Dev = i % AnzDev;
        d.m_Mw = i % AnzDev;
        d.m_Name = wxString::Format("%d/Digital %d", d.m_Dev + 1, d.m_Mw + 1);
        d.m_Colour = a.m_Colour;
        d.m_bColourSet = true;
    }
    return g;
}

// CPU time of this thread: steadier than the wall clock on a shared machine.
double CpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// The best wall time of runs calls; cpu gets the best CPU time.
double Best(int runs, const std::function<void()>& f, double* cpu = nullptr)
{
    double best = 1e9, bestCpu = 1e9;
    for (int i = 0; i < runs; ++i) {
        const double c0 = CpuSeconds();
        const auto start = TClock::now();
        f();
        best = std::min(best, Seconds(start));
        bestCpu = std::min(bestCpu, CpuSeconds() - c0);
    }
    if (cpu)
        *cpu = bestCpu;
    return best;
}

// A plain read of the day files from..to (dates included).
double PlainRead(const CLogFileList& list, const TDatum& from, const TDatum& to, unsigned long long& bytes,
                 double& cpu)
{
    std::vector<char> buffer(1 << 20);
    bytes = 0;
    return Best(Runs, [&] {
        bytes = 0;
        for (int i = 0; i < list.GetAnzFiles(); ++i) {
            if (list.GetDatum(i) < from || to < list.GetDatum(i))
                continue;
            FILE* fp = std::fopen(list[i].GetFullPath().fn_str(), "rb");
            if (!fp)
                continue;
            size_t n;
            while ((n = std::fread(buffer.data(), 1, buffer.size(), fp)) > 0)
                bytes += n;
            std::fclose(fp);
        }
    }, &cpu);
}

// Waits until the X server has carried out what was sent to it: the painted pixels are
// on the screen then. The toolkit is loaded with wx; its headers are not needed.
void SyncDisplay()
{
    using TGetDefault = void* (*)();
    using TSync = void (*)(void*);
    static const auto getDefault = reinterpret_cast<TGetDefault>(dlsym(RTLD_DEFAULT, "gdk_display_get_default"));
    static const auto sync = reinterpret_cast<TSync>(dlsym(RTLD_DEFAULT, "gdk_display_sync"));
    if (getDefault && sync)
        if (void* display = getDefault())
            sync(display);
}

// Paints what the view marked on the shown canvas and returns when the window is
// painted: the paint request, the toolkit's paint event, the drawing and its copy to
// the screen.
void PaintShown(CMesswDiagrCanvas& canvas)
{
    canvas.Sync();
    canvas.Update();
    // Should the toolkit defer the paint to its next frame, the event loop delivers it.
    const auto start = TClock::now();
    while (canvas.View().m_bRedraw && Seconds(start) < 5)
        wxTheApp->Yield(true);
    SyncDisplay();
}

} // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "diagram_bench needs a display (scripts/run-headless.sh)\n");
        return 2;
    }
    setlocale(LC_CTYPE, "C.UTF-8");
    wxLog::EnableLogging(false);
    // A week shown, a week of day files either side and a day more to scroll into.
    TBenchArgs args{wxString(), 22};
    if (!ParseBenchArgs(argc, argv, "--keep", args)) {
        std::fprintf(stderr, "usage: diagram_bench <folder> [days] [--keep]\n");
        return 2;
    }
    CLogFileList list;
    list.Init(args.folder);
    if (list.IsEmpty()) {
        long long frames = 0;
        unsigned long long bytes = 0;
        if (!WriteLargeDays(args.folder, args.days, frames, bytes))
            return 1;
        list.Init(args.folder);
    }
    const int days = list.GetAnzFiles();
    const int shownDays = std::min(7, days);
    // The shown week starts a week after the first day file where there are days enough.
    const TDatum first = list.GetDatum(std::min(7, days - shownDays));
    const TDatum shownLast = AddDays(first, shownDays - 1);

    // Loading the shown days alone: every frame, and with the 7-day range's point interval.
    CDiagrSourceHost host;
    host.m_Source.Init(args.folder);
    unsigned long long bytes = 0;
    double plainCpu = 0, loadAllCpu = 0, load20Cpu = 0;
    const double plain = PlainRead(list, first, shownLast, bytes, plainCpu);
    auto g = BenchGraphs();
    const double loadAll =
        Best(Runs, [&] { host.m_Source.LoadMesswTage(*g, first, shownDays, 1, true); }, &loadAllCpu);
    long long points = 0;
    for (int i = 0; i < g->MesswTage().AnzTage(); ++i)
        points += g->MesswTage().Tag(i).AnzZeitp();
    const double load20 =
        Best(Runs, [&] { host.m_Source.LoadMesswTage(*g, first, shownDays, 20000, true); }, &load20Cpu);
    std::printf("%d days shown of %d, %.1f MB, %lld time points; best of %d runs, wall (CPU) time\n", shownDays,
                days, bytes / 1e6, points, Runs);
    std::printf("plain read            %8.1f ms (%5.1f)  %7.1f MB/s\n", plain * 1e3, plainCpu * 1e3,
                bytes / 1e6 / plain);
    std::printf("load, every point     %8.1f ms (%5.1f)  %7.1f MB/s  (%.2f of the plain read)\n", loadAll * 1e3,
                loadAllCpu * 1e3, bytes / 1e6 / loadAll, plain / loadAll);
    std::printf("load, 20 s interval   %8.1f ms (%5.1f)  %7.1f MB/s  (%.2f of the plain read)\n", load20 * 1e3,
                load20Cpu * 1e3, bytes / 1e6 / load20, plain / load20);

    // The 7-day view on a window of 1920 x 1080, shown.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1920, 1080));
    auto* canvas = new CMesswDiagrCanvas(frame, &host);
    CDiagrView& view = canvas->View();
    view.SetGraphsData(BenchGraphs());
    canvas->SetLegendWidth();
    view.SetClientSize(1920, 1080);
    view.SetStandardRangeX(3);
    view.SetFirstDay(first, false, false);
    view.LoadMesswData(true, false);
    const int64_t start = int64_t(view.m_XMin) / MsPerDay * MsPerDay;
    view.SetRangeX(start, start + shownDays * MsPerDay - 1);
    view.SetCursorAt(false, 0, 0);
    frame->Show();
    for (int i = 0; i < 3; ++i) {  // the canvas' border off the frame's client size
        wxTheApp->Yield(true);
        const wxSize c = canvas->GetClientSize();
        if (c == wxSize(1920, 1080))
            break;
        frame->SetClientSize(frame->GetClientSize() + wxSize(1920, 1080) - c);
    }
    const auto shownStart = TClock::now();
    while ((!canvas->IsShownOnScreen() || canvas->GetClientSize() != wxSize(1920, 1080)) && Seconds(shownStart) < 5)
        wxTheApp->Yield(true);
    const wxSize shownSize = canvas->GetClientSize();
    view.m_bRedraw = true;
    PaintShown(*canvas);

    // Loading as the 7-day view does: the shown week and a week either side, at its interval.
    double viewLoadCpu = 0;
    const double viewLoad = Best(Runs, [&] {
        view.SetFirstDay(first, false, false);
        view.LoadMesswData(true, false);
    }, &viewLoadCpu);
    const TDiagrTage& loaded = view.GetGraphsData()->MesswTage();
    unsigned long long viewBytes = 0;
    double viewPlainCpu = 0;
    const double viewPlain =
        PlainRead(list, loaded.Tag(0).m_Datum, loaded.Tag(loaded.AnzTage() - 1).m_Datum, viewBytes, viewPlainCpu);
    long long viewPoints = 0;
    for (int i = 0; i < loaded.AnzTage(); ++i)
        viewPoints += loaded.Tag(i).AnzZeitp();
    std::printf("as the 7-day view: %d days loaded, %.1f MB of day files, %lld time points\n", loaded.AnzTage(),
                viewBytes / 1e6, viewPoints);
    std::printf("plain read            %8.1f ms (%5.1f)  %7.1f MB/s\n", viewPlain * 1e3, viewPlainCpu * 1e3,
                viewBytes / 1e6 / viewPlain);
    std::printf("load, 7-day view      %8.1f ms (%5.1f)  %7.1f MB/s  (%.2f of the plain read)\n", viewLoad * 1e3,
                viewLoadCpu * 1e3, viewBytes / 1e6 / viewLoad, viewPlain / viewLoad);

    // A full redraw into a bitmap.
    wxBitmap bmp(1920, 1080, 24);
    const auto redraw = [&] {
        wxMemoryDC dc(bmp);
        dc.SetBackground(wxBrush(wxColour(235, 235, 235)));
        dc.Clear();
        canvas->DrawDiagr(dc);
        canvas->DrawNotizen(dc);
        canvas->DrawCursor(dc);
    };
    TDrawXData xd;
    view.GetXKoordinaten(xd);
    double draw7Cpu = 0;
    const double draw7 = Best(Runs, redraw, &draw7Cpu);
    std::printf("redraw 7 days         %8.1f ms (%5.1f)  (%d visible points per graph, into a bitmap)\n",
                draw7 * 1e3, draw7Cpu * 1e3, xd.GetAnzX());
    const auto printDrawn = [&] {
        struct TCount : CDiagrPainter {
            long long lines = 0, segments = 0, rects = 0;
            void Line(int, int, int, int) override { ++lines; }
            void Lines(const std::vector<TPoint>& p) override { segments += static_cast<long long>(p.size()) - 1; }
            void Rect(int, int, int, int) override { ++rects; }
        } count;
        TDrawXData x;
        view.GetXKoordinaten(x);
        for (int k = 0; k < 16; ++k) {
            view.DrawGraphAnalog(count, x, k);
            view.DrawDigitalBand(count, x, k);
            view.DrawGraphDigital(count, x, k);
        }
        std::printf("  drawn: %lld polyline segments, %lld lines, %lld rectangles\n", count.segments, count.lines,
                    count.rects);
    };
    printDrawn();
    for (int i = 0; i < 16; ++i) {
        view.GetGraphsData()->m_GraphsAttr.Analog(unsigned(i))->m_LineState = 0;
        view.GetGraphsData()->m_GraphsAttr.Digital(unsigned(i))->m_LineState = 0;
    }
    double bareCpu = 0;
    const double bare = Best(Runs, redraw, &bareCpu);
    std::printf("  of which without curves and strips %6.1f ms (%5.1f)\n", bare * 1e3, bareCpu * 1e3);
    for (int i = 0; i < 16; ++i) {
        view.GetGraphsData()->m_GraphsAttr.Analog(unsigned(i))->m_LineState = 1;
        view.GetGraphsData()->m_GraphsAttr.Digital(unsigned(i))->m_LineState = 1;
    }

    // The same redraw on the shown window, to the painted window.
    double shownCpu = 0;
    const double shown = Best(Runs, [&] {
        view.m_bRedraw = true;
        PaintShown(*canvas);
    }, &shownCpu);
    std::printf("redraw 7 days, shown  %8.1f ms (%5.1f)  (window %d x %d, to the painted window)\n", shown * 1e3,
                shownCpu * 1e3, shownSize.x, shownSize.y);
    const wxSize screen = wxGetDisplaySize();
    if (screen.x < 1920 || screen.y < 1080)
        std::printf("  the screen (%d x %d) cuts the window off: use one of 1920 x 1080 or more, e.g.\n"
                    "  xvfb-run -a -s \"-screen 0 1920x1200x24\" diagram_bench <folder>\n",
                    screen.x, screen.y);
    if (const char* png = std::getenv("DIAGRAM_BENCH_PNG"))
        if (!SaveWindowPng(frame, wxString::FromUTF8(png)))
            std::fprintf(stderr, "cannot save %s\n", png);

    // A day on and back in the 7-day view on the shown window: each step reads the day that
    // comes into the loaded weeks and paints.
    {
        double worst = 0, sum = 0, sumCpu = 0;
        const int steps = 2 * Runs;
        for (int i = 0; i < steps; ++i) {
            const double c0 = CpuSeconds();
            const auto t0 = TClock::now();
            if (i % 2 == 0)
                view.MoveDayForward(1);
            else
                view.MoveDayBackward(1);
            PaintShown(*canvas);
            const double s = Seconds(t0);
            sumCpu += CpuSeconds() - c0;
            worst = std::max(worst, s);
            sum += s;
        }
        std::printf("scroll one day, 7-day view, shown %6.1f ms (%5.1f) mean, %.1f ms worst (load of one day "
                    "and paint)\n",
                    sum / steps * 1e3, sumCpu / steps * 1e3, worst * 1e3);
    }

    // Scrolling by one day in the 1-day range: one new day read, then a redraw into the bitmap.
    view.ChangeStandardRangeX(0);
    view.SetFirstDay(list.GetDatum(0), false, false);
    view.LoadMesswData(true, false);
    double worst = 0, sum = 0, sumCpu = 0, sumMove = 0;
    int steps = 0;
    for (int i = 1; i + 1 < days; ++i) {
        const double c0 = CpuSeconds();
        const auto t0 = TClock::now();
        view.MoveDayForward(1);
        sumMove += Seconds(t0);
        if (i == 1)
            printDrawn();
        redraw();
        const double s = Seconds(t0);
        sumCpu += CpuSeconds() - c0;
        worst = std::max(worst, s);
        sum += s;
        ++steps;
    }
    if (steps > 0)
        std::printf("scroll one day        %8.1f ms (%5.1f) mean, %.1f ms worst (1-day view: load of one day and "
                    "redraw into the bitmap)\n",
                    sum / steps * 1e3, sumCpu / steps * 1e3, worst * 1e3);
    if (steps > 0)
        std::printf("  of which the move and load %8.1f ms mean\n", sumMove / steps * 1e3);
    frame->Destroy();
    wxTheApp->Yield(true);

    if (!args.flag) {
        for (int i = 0; i < list.GetAnzFiles(); ++i)
            wxRemoveFile(list[i].GetFullPath());
    }
    wxEntryCleanup();
    return 0;
}
