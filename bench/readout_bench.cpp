// Full-memory read-outs from the logger simulator over TCP into day files, run by the
// command-line read-out (tools/readout) as the automatic read-out would run them.
// Prints the tool's report of each: result, texts, time taken and the share outside
// the channel (the transfer ends with the last block received, before decoding).
// Beside it the share as the user waits for it, from the tool's start to its end:
// everything but the block transfer counted outside the channel (the program's start,
// the connection and the logger's questions before the first block, decoding, the day
// files, the program's end); and once more with the connection and the questions
// counted as channel.
//
//   readout_bench [--device <type code>] [--no-clock-device <type code>] [--runs N]
//
// Three read-outs: a device with a clock into an empty data folder; a logger whose
// devices have no clock (the time stamps are counted back from the read-out time);
// and, a day later, the device with a clock again into the day files of the first
// (the overlap is dropped, the day of the previous end is merged).
#include "processinit.h"
#include "kunden.h"
#include "setupfile.h"
#include "simprocess.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using TClock = std::chrono::steady_clock;

// What one read-out took, as the tool reports it and as the whole run took.
struct TRunTimes {
    double readOut = 0;    // the read-out call (the tool's "time")
    double before = 0;     // the read-out's start to the first block: connection, the logger's questions, stored days
    double transfer = 0;   // first to last block
    double after = 0;      // after the last block to the read-out's end
    double toolShare = 0;  // the tool's share outside the channel, in percent
    double whole = 0;      // the tool's start to its end
    // Of the whole run: everything but the block transfer.
    double WholeShare() const { return 100.0 * (whole - transfer) / whole; }
    // Of the whole run: everything but the exchange with the logger (its questions before
    // the first block counted as channel, the stored days with them).
    double WholeShareNoQuestions() const { return 100.0 * (whole - transfer - before) / whole; }
};

// Reads the tool's timing lines; false when it has none.
bool ParseTimes(const std::string& out, TRunTimes& t)
{
    const size_t at = out.find("\ntime: ");
    if (at == std::string::npos ||
        std::sscanf(out.c_str() + at + 1, "time: %lf s, transfer %lf s, outside the channel %lf s (%lf", &t.readOut,
                    &t.transfer, &t.after, &t.toolShare) != 4 ||
        t.readOut <= 0)
        return false;
    const size_t before = out.find(") ", out.find("before the transfer (", at));
    return before != std::string::npos && std::sscanf(out.c_str() + before + 2, "%lf", &t.before) == 1;
}

// One read-out by the tool; its exit code. Prints the tool's report when verbose.
int ReadOut(const char* what, const wxString& dataDir, int device, const std::string& clock, bool verbose,
            TRunTimes& times)
{
    const std::string clockLine = clock.empty() ? std::string() : "clock = " + clock + "\n";
    TSimProcess sim("logger = stork\nmode = dl\ndevices = " + std::to_string(device) +
                    "\nrecords = full\ncounter.first = 1000\ncounter.step = 6\n" + clockLine +
                    "dev1.ana = 9:215+1%80 9:-40\ndev1.dig = t\n");
    if (!sim.Ok()) {
        std::fprintf(stderr, "the logger simulator did not start\n");
        return 1;
    }
    const wxString kundeDir = GetKundeDir(dataDir, "Bench");
    wxFileName::Mkdir(kundeDir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    if (!WriteSimSetup(kundeDir, device, sim.Port())) {
        std::fprintf(stderr, "cannot write the setup file\n");
        return 1;
    }
    if (verbose)
        std::printf("\n%s (device %d):\n", what, device);
    std::fflush(stdout);
    // A profiler may run the tool: READOUT_BENCH_WRAP="valgrind --tool=callgrind".
    std::vector<std::string> words;
    if (const char* wrap = std::getenv("READOUT_BENCH_WRAP")) {
        std::istringstream in(wrap);
        for (std::string w; in >> w;)
            words.push_back(w);
    }
    words.insert(words.end(), {DABREL_READOUT, dataDir.utf8_string(), "Bench"});
    std::vector<char*> args;
    for (std::string& w : words)
        args.push_back(w.data());
    args.push_back(nullptr);
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return 1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    pid_t pid;
    int status = 1;
    const TClock::time_point start = TClock::now();
    const bool spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string output;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        output.append(buf, size_t(n));
    close(out[0]);
    if (spawned)
        waitpid(pid, &status, 0);
    times.whole = std::chrono::duration<double>(TClock::now() - start).count();
    if (verbose)
        std::fputs(output.c_str(), stdout);
    const int rc = spawned && WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    if (rc != 0) {
        std::fprintf(stderr, "FAILED: %s ended with exit code %d:\n%s", what, rc, output.c_str());
        return rc;
    }
    if (!ParseTimes(output, times)) {
        std::fprintf(stderr, "the tool reported no transfer:\n%s", output.c_str());
        return 1;
    }
    if (!verbose)
        std::printf("%s: ", what);
    std::printf("whole run %.3f s (the program's start and end %.3f s), outside the block transfer %.3f s (%.1f %%), "
                "outside the exchange with the logger %.3f s (%.1f %%)\n",
                times.whole, times.whole - times.readOut, times.whole - times.transfer, times.WholeShare(),
                times.whole - times.transfer - times.before, times.WholeShareNoQuestions());
    return 0;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    InitProcessLocale();
    wxInitializer init;
    wxLog::EnableLogging(false);
    int device = 128, noClock = 112, runs = 1;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--device") == 0)
            device = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--no-clock-device") == 0)
            noClock = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[++i]));
    }

    struct TCase {
        const char* what;
        std::vector<TRunTimes> times;
    } cases[] = {{"A device with a clock, no day files yet", {}},
                 {"A logger without a clock, no day files yet", {}},
                 {"A day later, into the day files of the first", {}}};
    std::printf("Full memory of a Stork over TCP into day files\n");
    int rc = 0;
    for (int run = 0; run < runs && rc == 0; ++run) {
        const bool verbose = run == 0;
        if (!verbose)
            std::printf("\nrun %d\n", run + 1);
        const wxString clockDir = wxFileName::CreateTempFileName("readoutbench");
        const wxString noClockDir = wxFileName::CreateTempFileName("readoutbench");
        wxRemoveFile(clockDir);
        wxRemoveFile(noClockDir);
        TRunTimes t[3];
        rc = ReadOut(cases[0].what, clockDir, device, "2024-01-01 00:00:00", verbose, t[0]);
        if (rc == 0)
            rc = ReadOut(cases[1].what, noClockDir, noClock, std::string(), verbose, t[1]);
        if (rc == 0)
            rc = ReadOut(cases[2].what, clockDir, device, "2024-01-02 00:00:00", verbose, t[2]);
        wxFileName::Rmdir(clockDir, wxPATH_RMDIR_RECURSIVE);
        wxFileName::Rmdir(noClockDir, wxPATH_RMDIR_RECURSIVE);
        if (rc == 0)
            for (int k = 0; k < 3; ++k)
                cases[k].times.push_back(t[k]);
    }
    if (rc != 0 || runs == 1)
        return rc;

    std::printf("\nOutside the channel over %d runs in percent, median (best): of the read-out call as before; "
                "of the whole run, all but the blocks; of the whole run, all but the exchange with the logger; "
                "the whole run's time and the program's start and end in it\n",
                runs);
    for (const TCase& c : cases) {
        std::vector<double> tool, whole, noQuestions, secs, startEnd;
        for (const TRunTimes& t : c.times) {
            tool.push_back(t.toolShare);
            whole.push_back(t.WholeShare());
            noQuestions.push_back(t.WholeShareNoQuestions());
            secs.push_back(t.whole);
            startEnd.push_back(t.whole - t.readOut);
        }
        const auto best = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
        std::printf("%-46s %5.1f (%5.1f) %5.1f (%5.1f) %5.1f (%5.1f) %6.3f s (%.3f) %6.3f s (%.3f)\n", c.what,
                    Median(tool), best(tool), Median(whole), best(whole), Median(noQuestions), best(noQuestions),
                    Median(secs), best(secs), Median(startEnd), best(startEnd));
    }
    return 0;
}
