/*
 * Keeps, in a file in the customer's folder, the stamps earlier read-outs gave to counter-numbered
 * records, and works out stamps from them. Load parses the file into runs of marks and keeps
 * nothing unless the head line, the tick and every run check out. FindAnchor then finds, newest
 * first, a record that matches a known anchor by counter and Hash. TRun::At and After turn a run's
 * marks into stamps, and Extend moves a run on to a new anchor. Save writes the given runs through
 * a replacing writer and takes them as the loaded state only once the write was committed.
 */
#include "counterstamps.h"

#include "filedesc.h"
#include "loggeddata.h"
#include "replacingwriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <sstream>
#include <string>

const wxString TCounterStamps::FileName = ".Zeitbasis";

namespace {

// A file of a memory of years stays small: a mark per read-out that left a gap.
constexpr off_t MaxBytes = 4 * 1024 * 1024;
// The file's first line; Load keeps nothing when it differs.
const char Head[] = "Dabrel Zeitbasis 1";

bool ReadSmall(const wxString& path, std::string& out)
{
    // O_NOFOLLOW makes a link at the name fail the open, and O_NONBLOCK keeps the open from
    // waiting on a FIFO there; the S_ISREG check below then rejects anything but a regular file.
    const TFd file(::open(path.fn_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    const int fd = file.Get();
    if (fd < 0)
        return false;
    struct stat st;
    // The size from fstat sets the buffer, so a file above MaxBytes is refused before anything is
    // allocated.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= MaxBytes;
    if (ok) {
        out.resize(size_t(st.st_size));
        size_t done = 0;
        while (ok && done < out.size()) {
            const ssize_t n = ::read(fd, &out[done], out.size() - done);
            // A read interrupted by a signal is retried. A read of 0 before the size is reached,
            // or an error, fails the whole read.
            if (n < 0 && errno == EINTR)
                continue;
            ok = n > 0;
            if (ok)
                done += size_t(n);
        }
    }
    return ok;
}

} // namespace

// The first mark at or after counter gives the stamp, counting back one tick per step. Example:
// marks {10, 5000} and {20, 9000}, tick 100, counter 15 gives 9000 - 5 * 100 = 8500. A counter
// past the last mark goes to After.
int64_t TCounterStamps::TRun::At(int counter, int64_t tick) const
{
    for (const TMark& m : m_Marks)
        if (m.m_Counter >= counter)
            return m.m_Ms - (int64_t(m.m_Counter) - counter) * tick;
    return After(counter, tick);
}

// Marks below first or at and after counter are dropped, so the run keeps only records still in
// the memory and earlier than the new anchor.
void TCounterStamps::TRun::Extend(int counter, uint64_t hash, int64_t ms, int first, int64_t tick)
{
    std::vector<TMark> marks;
    for (size_t i = 0; i < m_Marks.size(); ++i)
        if (m_Marks[i].m_Counter >= first && m_Marks[i].m_Counter < counter)
            marks.push_back(m_Marks[i]);
    // A stamp that goes on from the last mark at the counter's pace needs no mark of its own.
    if (!marks.empty() && marks.back().m_Ms + (int64_t(counter) - marks.back().m_Counter) * tick == ms)
        marks.pop_back();
    // The new mark at counter keeps the rule that the last mark is the anchor's, which After
    // relies on.
    marks.push_back({counter, ms});
    m_Marks = std::move(marks);
    m_AnchorCounter = counter;
    m_AnchorHash = hash;
}

// An empty folder gives an empty path. Load then knows nothing and Save returns false.
TCounterStamps::TCounterStamps(const wxString& kundeDir, int64_t tick)
    : m_Path(kundeDir.empty() ? wxString() : kundeDir + "/" + FileName), m_Tick(tick)
{
}

void TCounterStamps::Load()
{
    // Cleared first, so every early return below leaves nothing known.
    m_Runs.clear();
    std::string text;
    if (m_Path.empty() || !ReadSmall(m_Path, text))
        return;
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != Head || !std::getline(in, line))
        return;
    long long tick = 0;
    // A file written for another tick is ignored, since its marks count at another pace.
    if (std::sscanf(line.c_str(), "tick %lld", &tick) != 1 || tick != m_Tick)
        return;
    std::vector<TRun> runs;
    while (std::getline(in, line)) {
        int counter = 0;
        unsigned long long a = 0;
        long long ms = 0;
        // A run line starts a new run. A mark line needs a run before it and a counter above that
        // run's last mark; any other line throws the whole file away.
        if (std::sscanf(line.c_str(), "run %d %llx", &counter, &a) == 2) {
            runs.emplace_back();
            runs.back().m_AnchorCounter = counter;
            runs.back().m_AnchorHash = a;
        } else if (!runs.empty() && std::sscanf(line.c_str(), "mark %d %lld", &counter, &ms) == 2 &&
                   (runs.back().m_Marks.empty() || runs.back().m_Marks.back().m_Counter < counter)) {
            runs.back().m_Marks.push_back({counter, ms});
        } else {
            return;  // damaged: nothing known
        }
    }
    // Every run must end on a mark at its anchor counter, or nothing is taken.
    for (const TRun& r : runs)
        if (r.m_Marks.empty() || r.m_Marks.back().m_Counter != r.m_AnchorCounter)
            return;
    m_Runs = std::move(runs);
}

int TCounterStamps::FindAnchor(const TLoggedData& data, int first, int last, const TRun** run) const
{
    // From last down to first, so the newest matching record wins. The pointer stored in run
    // points into m_Runs and is valid until Load or Save replaces it.
    for (int i = last; i >= first; --i) {
        const TLoggedZeitp& zp = data.m_ZpArr[size_t(i)];
        for (const TRun& r : m_Runs) {
            if (zp.m_Counter == r.m_AnchorCounter && Hash(zp) == r.m_AnchorHash) {
                *run = &r;
                return i;
            }
        }
    }
    return -1;
}

bool TCounterStamps::Save(const std::vector<TRun>& runs)
{
    if (m_Path.empty())
        return false;
    // Nothing to keep and nothing kept: no file for a logger that never had a run stamped.
    if (runs.empty() && m_Runs.empty())
        return true;
    std::string text = std::string(Head) + "\ntick " + std::to_string(m_Tick) + "\n";
    char buf[64];
    for (const TRun& r : runs) {
        // The hash as 16 hex digits, read back by Load with %llx.
        std::snprintf(buf, sizeof buf, "run %d %016llx\n", r.m_AnchorCounter, (unsigned long long)r.m_AnchorHash);
        text += buf;
        for (const TMark& m : r.m_Marks)
            text += "mark " + std::to_string(m.m_Counter) + " " + std::to_string(m.m_Ms) + "\n";
    }
    // Beside the file, never through a link at its name.
    TReplacingWriter writer(m_Path);
    // When writing or committing fails, m_Runs stays as it was loaded.
    if (!writer.Write(text.data(), text.size()) || !writer.Commit())
        return false;
    m_Runs = runs;
    return true;
}

uint64_t TCounterStamps::Hash(const TLoggedZeitp& zp)
{
    // Each value is mixed as its 8 bytes, lowest first: the byte is xored into h, then h is
    // multiplied. The counts of devices and values are mixed as well, so records with a different
    // layout give different hashes.
    uint64_t h = 1469598103934665603ULL;
    const auto mix = [&h](int64_t v) {
        for (int b = 0; b < 8; ++b) {
            h ^= uint64_t(v >> (8 * b)) & 0xFF;
            h *= 1099511628211ULL;
        }
    };
    mix(int64_t(zp.m_Messw.size()));
    for (size_t k = 0; k < zp.m_Messw.size(); ++k) {
        const TConstMesswSlice dev = zp.m_Messw[k];
        mix(dev.AnzAnalog());
        for (const TMesswAnalog& a : dev.m_Analog) {
            mix(a.m_Einheit.GetCode());
            mix(a.m_Wert);
        }
        mix(dev.AnzDigital());
        for (const TMesswDigital& d : dev.m_Digital) {
            mix(d.m_Einheit);
            mix(d.m_Wert ? 1 : 0);
        }
    }
    return h;
}
