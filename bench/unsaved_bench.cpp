// The cost of "Ungespeichert.csv" to a read-out: the daily read-out of a Stork memory
// never cleared, through the command-line read-out (tools/readout) and the logger
// simulator (tools/loggersim), with no such file and with one of earlier lines (a
// logger whose clock fell back unnoticed for a long time), once keeping nothing and once
// keeping 60 records. Wall and processor time and the tool's peak memory, medians.
//
//   unsaved_bench [--readout PROGRAM] [--mb N] [--records N] [--runs N]
//
// Each run reads the memory once into an empty customer (not timed) and then, as on the
// next day, the same memory moved on by records - 60: its first 60 records repeat the
// stored ones (kept: nothing), or lie 30 s beside them (kept: 60, as 1.091). The file
// is given its index by the untimed read-out; a last row times the read-out that builds
// it, once, as after an update or an edit of the file. --readout runs another build of
// the tool, to compare. Every read-out must end with exit code 0 and keep what its case
// keeps, the untimed one leave the file its index: otherwise the bench says which and
// exits 1. UNSAVED_BENCH_WRAP="valgrind --tool=callgrind ..." runs the timed read-outs
// under a profiler, UNSAVED_BENCH_CASE naming each (%q{UNSAVED_BENCH_CASE} in its file name).
#include "processinit.h"
#include "kunden.h"
#include "setupfile.h"
#include "simprocess.h"
#include "toolrun.h"

#include <wx/datetime.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Moved = 60;  // records of the second read-out that lie in the stored span

// Earlier lines of about mb megabytes, a record a minute from 2000 on.
bool WriteEarlierLines(const wxString& path, int mb)
{
    FILE* f = std::fopen(path.fn_str(), "wb");
    if (!f)
        return false;
    std::fputs("\xEF\xBB\xBF" "Auslesen;Datum;Uhrzeit;Meldung;S1;S2;S3;S4;A1\r\n", f);
    wxDateTime t(1, wxDateTime::Jan, 2000);
    const long want = long(mb) * 1000 * 1000;
    char line[160];
    for (long written = 0, i = 0; written < want; ++i, t += wxTimeSpan::Minute()) {
        const int n = std::snprintf(line, sizeof line, "2001-06-01 06:00:00;%s;1.091;%d,%d;-4,0;61,2;0,0;%d\r\n",
                                    static_cast<const char*>(t.Format("%Y-%m-%d;%H:%M:%S").utf8_str()),
                                    20 + int(i % 50), int(i % 10), int(i % 2));
        std::fwrite(line, 1, size_t(n), f);
        written += n;
    }
    // On the disk before the read-outs: a read-out's sync of its lines would write
    // them out too.
    const bool synced = std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
    return std::fclose(f) == 0 && synced;
}

long LinesIn(const wxString& path)
{
    FILE* f = std::fopen(path.fn_str(), "rb");
    if (!f)
        return 0;
    long n = 0;
    char buf[1 << 16];
    for (size_t got; (got = std::fread(buf, 1, sizeof buf, f)) > 0;)
        n += std::count(buf, buf + got, '\n');
    std::fclose(f);
    return n;
}

// One read-out of the memory whose record 0 the device's clock stamps at clock.
// The timed one under UNSAVED_BENCH_WRAP where given, UNSAVED_BENCH_CASE naming its case.
TRun ReadOut(const std::string& readout, const wxString& dataDir, int records, const wxDateTime& clock,
             const char* timed = nullptr)
{
    // The values repeat every 80 records, and the memory moves on by a multiple of 80:
    // a record carries the same values whichever read-out takes it.
    TSimProcess sim("logger = stork\nmode = dl\ndevices = 128\nrecords = " + std::to_string(records) +
                    "\ncounter.first = 1000\ncounter.step = 6\nclock = " +
                    clock.Format("%Y-%m-%d %H:%M:%S").utf8_string() +
                    "\ndev1.ana = 9:215+1%80 9:-40\ndev1.dig = t\n");
    if (!sim.Ok() || !WriteSimSetup(GetKundeDir(dataDir, "Bench"), 128, sim.Port()))
        return TRun();
    std::vector<std::string> words;
    if (const char* wrap = std::getenv("UNSAVED_BENCH_WRAP"); wrap && timed) {
        std::istringstream in(wrap);
        for (std::string w; in >> w;)
            words.push_back(w);
        std::string name = timed;
        std::replace(name.begin(), name.end(), ' ', '-');
        std::replace(name.begin(), name.end(), ',', '-');
        setenv("UNSAVED_BENCH_CASE", name.c_str(), 1);
    }
    words.insert(words.end(), {readout, dataDir.utf8_string(), "Bench"});
    return Spawn(words);
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    InitProcessLocale();
    wxInitializer init;
    wxLog::EnableLogging(false);
    std::string readout = DABREL_READOUT;
    int mb = 100, records = 8060, runs = 5;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--readout") == 0)
            readout = argv[++i];
        else if (std::strcmp(argv[i], "--mb") == 0)
            mb = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--records") == 0)
            records = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[++i]));
    }
    if ((records - Moved) % 80 != 0 || records <= Moved) {
        std::fprintf(stderr, "--records must be 60 more than a multiple of 80\n");
        return 2;
    }
    const wxDateTime first(1, wxDateTime::Jan, 2024);
    struct TCase {
        const char* what;
        int mb;
        bool keep;
        bool noIndex;
        std::vector<double> wall, cpu, rss;
        long kept = 0;
        int rc = 0;
    } cases[] = {{"no file, keeping nothing", 0, false, false, {}, {}, {}},
                 {"file, keeping nothing", mb, false, false, {}, {}, {}},
                 {"no file, keeping 60", 0, true, false, {}, {}, {}},
                 {"file, keeping 60", mb, true, false, {}, {}, {}},
                 {"file without its index, keeping 60", mb, true, true, {}, {}, {}}};
    std::printf("Daily read-out of a Stork memory never cleared (%d records), %d MB of earlier kept lines\n", records,
                mb);
    bool failed = false;
    for (int run = 0; run < runs; ++run) {
        for (TCase& c : cases) {
            const wxString dir = wxFileName::CreateTempFileName("unsavedbench");
            wxRemoveFile(dir);
            const wxString kundeDir = GetKundeDir(dir, "Bench");
            const wxString csv = kundeDir + "/Ungespeichert.csv";
            wxFileName::Mkdir(kundeDir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            if (c.mb > 0 && !WriteEarlierLines(csv, c.mb)) {
                std::fprintf(stderr, "cannot write %s\n", static_cast<const char*>(csv.utf8_str()));
                return 1;
            }
            const TRun prep = ReadOut(readout, dir, records, first);
            const bool indexed = c.mb == 0 || wxFileExists(kundeDir + "/.Ungespeichert.csv.idx");
            if (c.noIndex)
                wxRemoveFile(kundeDir + "/.Ungespeichert.csv.idx");
            const long before = LinesIn(csv);
            wxDateTime later = first + wxTimeSpan::Minutes(records - Moved);
            if (c.keep)
                later += wxTimeSpan::Seconds(30);
            const TRun measured = ReadOut(readout, dir, records, later, c.what);
            c.kept = LinesIn(csv) - before;
            c.rc = prep.rc != 0 ? prep.rc : measured.rc;
            if (c.rc != 0 || !indexed || c.kept != (c.keep ? Moved : 0)) {
                std::fprintf(stderr,
                             "FAILED: %s, run %d: exit code %d of the untimed read-out, %d of the timed one; %s; "
                             "%ld lines kept\n",
                             c.what, run + 1, prep.rc, measured.rc, indexed ? "indexed" : "no index after the first",
                             c.kept);
                failed = true;
            }
            c.wall.push_back(measured.seconds);
            c.cpu.push_back(measured.cpuSeconds);
            c.rss.push_back(double(measured.maxRssKb) / 1024);
            wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
        }
    }
    std::printf("%-36s %9s %9s %9s %10s %s\n", "case", "wall s", "cpu s", "peak MB", "lines kept", "exit");
    for (const TCase& c : cases)
        std::printf("%-36s %9.3f %9.3f %9.1f %10ld %d\n", c.what, Median(c.wall), Median(c.cpu), Median(c.rss),
                    c.kept, c.rc);
    if (failed)
        std::fprintf(stderr, "FAILED: not every read-out succeeded, its figures tell nothing\n");
    return failed ? 1 : 0;
}
