// Loads the statistics of ten years of one-minute day log files (one device with two
// temperatures and four counters): the ten-year, one-year and one-month ranges, each
// without cache files (cold) and with valid ones (warm), and prints the time and the
// number of day files opened. The time is what a user waits for: the listing of the
// day files (as a page makes it when it opens) and the load.
//
//   stat_bench <folder> [--keep]
//
// The day files are written into <folder>/LogX unless it already holds some; the
// files written are removed at the end unless --keep is given.
#include "processinit.h"
#include "benchclock.h"
#include "configdabrel.h"
#include "devlist.h"
#include "kunden.h"
#include "logfile.h"
#include "logfilename.h"
#include "setupfile.h"
#include "statdataloader.h"
#include "statgraphsattr.h"
#include "statbenchdata.h"

#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

namespace {

struct TRun {
    double seconds = 0;
    double listSeconds = 0;  // of it the listing of the day files
    long opened = 0;
    long long checksum = 0;
};

TRun Load(const CConfigMain& cfg, const TSetupFile& setup, const wxString& logFolder, const CDevList& devs, int kind,
          const TDatum& datum)
{
    TStatGraphsAttribute graphs(AnzAna - FirstCounter);
    for (int i = 0; i < graphs.AnzGraphs(); ++i) {
        graphs.Graph(i)->m_Dev = 0;
        graphs.Graph(i)->m_Mw = FirstCounter + i;
    }
    TStatZeitpArr& arr = graphs.GetZeitpArr();
    arr.SetKind(kind);
    arr.CreateNewStatZeitp(datum);
    TRun run;
    const long before = CLogFile::GetAnzOpened();
    const auto start = TClock::now();
    CLogFileList files;
    files.Init(logFolder);
    run.listSeconds = Seconds(start);
    CStatDataLoader loader(nullptr, false, cfg, setup, files, devs);
    loader.LoadGraphsData(graphs, arr);
    run.seconds = Seconds(start);
    run.opened = CLogFile::GetAnzOpened() - before;
    for (int p = 0; p < arr.AnzZeitp(); ++p) {
        for (const TMesswAnalog& v : arr[p]->m_Messw)
            run.checksum += v.m_Wert;
    }
    return run;
}

void Print(const char* what, const char* state, const TRun& r)
{
    std::printf("%-10s %-5s %10.3f ms (listing %7.3f ms)  %5ld day files opened  (checksum %lld)\n", what, state,
                r.seconds * 1000, r.listSeconds * 1000, r.opened, r.checksum);
}

}  // namespace

int main(int argc, char** argv)
{
    InitProcessLocale();
    wxInitializer init(argc, argv);
    wxLog::EnableLogging(false);
    TTenYearsCustomer kunde;
    if (!kunde.Init(argc, argv, "stat_bench"))
        return 2;
    CConfigMain cfg;
    cfg.SetDataDir(kunde.m_Folder);
    const CLogFileList& files = kunde.m_Files;
    const wxString& logFolder = kunde.m_LogFolder;
    const wxString& statFolder = kunde.m_StatFolder;

    TSetupFile setup;
    SetupTenYears(setup.m_SetupData);
    CDevList devs(setup.m_SetupData);

    struct {
        const char* what;
        int kind;
        TDatum datum;
    } const ranges[] = {
        {"ten years", TStatZeitpArr::Jahre, TDatum(1, 1, FirstYear + AnzYears - 1)},
        {"one year", TStatZeitpArr::Jahr, TDatum(1, 1, FirstYear + AnzYears - 1)},
        {"one month", TStatZeitpArr::Monat, TDatum(1, 12, FirstYear + AnzYears - 1)},
    };
    std::printf("%d day files of %d one-minute frames, %d counters\n", files.GetAnzFiles(), FramesPerDay,
                AnzAna - FirstCounter);
    int result = 0;
    for (const auto& r : ranges) {
        RemoveCache(statFolder);
        const TRun cold = Load(cfg, setup, logFolder, devs, r.kind, r.datum);
        // Warm: the best of five runs.
        TRun warm;
        for (int pass = 0; pass < 5; ++pass) {
            const TRun run = Load(cfg, setup, logFolder, devs, r.kind, r.datum);
            if (pass == 0 || run.seconds < warm.seconds)
                warm = run;
            if (run.opened != 0 || run.checksum != cold.checksum)
                result = 1;
        }
        Print(r.what, "cold", cold);
        Print(r.what, "warm", warm);
    }
    if (result != 0)
        std::printf("FAILED: a warm load opened a day file or gave other values\n");

    return result;
}
