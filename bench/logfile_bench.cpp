// Writes day log files of 10-second time points for eight large devices, reads them
// back with decoding and reads the same bytes plainly, and prints the speeds.
//
//   logfile_bench <folder> [days] [--keep]
//
// The folder must not hold day log files yet; the files written are removed at the
// end unless --keep is given.
#include "processinit.h"
#include "benchdata.h"
#include "logfile.h"
#include "logfilename.h"

#include <wx/datetime.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

struct TResult {
    long long frames = 0;
    unsigned long long bytes = 0;
    double seconds = 0;
};

void Print(const char* what, const TResult& r)
{
    std::printf("%-22s %12.0f frames/s %9.1f MB/s  (%lld frames, %.1f MB, %.2f s)\n", what,
                r.frames / r.seconds, r.bytes / 1e6 / r.seconds, r.frames, r.bytes / 1e6, r.seconds);
}

bool Write(const wxString& folder, int days, TResult& result)
{
    // Every device starts as a copy of LargeDevice(), and one info block describes all of them
    // with the analog and digital counts of values[0], so all devices must have the same layout.
    std::vector<TMesswerte> values(AnzDev, LargeDevice());
    const TLoggedDevInfoBlock info(AnzDev, TLoggedDevInfo(DevType, values[0].AnzAnalog(), values[0].AnzDigital()));
    // Day files run from a fixed first day, one per loop. wxDateTime months are zero-based, so
    // name.Set gets GetMonth() + 1.
    wxDateTime day(1, wxDateTime::Jan, 2023);
    const auto start = TClock::now();
    for (int d = 0; d < days; ++d, day += wxDateSpan::Day()) {
        CLogFileName name;
        name.Set(folder, day.GetYear(), day.GetMonth() + 1, day.GetDay());
        // A day's file counts as written only once Commit succeeds; any earlier failure ends the
        // whole write with false.
        CLogFileTmp tmp;
        if (tmp.Open(name) != CLogFile::OpenOk) {
            std::fprintf(stderr, "cannot create %s\n", static_cast<const char*>(name.GetFullPath().utf8_str()));
            return false;
        }
        for (int f = 0; f < FramesPerDay; ++f) {
            // Time points are 10 s apart from midnight: frame 360 gives s = 3600, i.e. 01:00:00.
            const int s = f * 10;
            for (int iDev = 0; iDev < AnzDev; ++iDev) {
                // Device iDev changes its analog channel iDev, cycling through 200..499. Channel
                // 22 grows by one per frame, so every device needs more than 22 analog channels
                // and more than AnzDev - 1.
                values[iDev].m_Analog[iDev].m_Wert = 200 + f % 300;  // a changing temperature
                values[iDev].m_Analog[22].m_Wert += 1;                // a running energy meter
            }
            // The last argument is false only for the first frame of each day.
            if (!tmp.GetLogFile().WriteDataFrame(TUhrzeit(s / 3600, s / 60 % 60, s % 60), values, &info, f > 0)) {
                std::fprintf(stderr, "write error\n");
                return false;
            }
        }
        if (!tmp.Commit()) {
            std::fprintf(stderr, "commit failed\n");
            return false;
        }
        result.frames += FramesPerDay;
        // The size is taken from the committed file; a size that cannot be read adds 0 bytes.
        result.bytes += name.GetFileSize().value_or(0);
    }
    result.seconds = Seconds(start);
    return true;
}

// Reads every frame; decodes it unless decode is false (the reader's own limit).
bool ReadFrames(const CLogFileList& list, bool decode, TResult& result, long long& sink)
{
    // The result is reset on each call, but sink is not: it adds up over all passes and is printed
    // as the checksum, so the values read are used.
    result = TResult();
    TByteArray frame;
    TUhrzeit time;
    std::vector<TMesswerte> values;
    const auto start = TClock::now();
    for (int i = 0; i < list.GetAnzFiles(); ++i) {
        CLogFile file;
        if (file.Open(list[i]) != CLogFile::OpenOk)
            return false;
        int r;
        // Reading stops at the first status other than FrameRead; only FrameEnd counts as a full
        // read of the file.
        while ((r = file.ReadNextDataFrame(frame, CLogFile::ModeNext)) == CLogFile::FrameRead) {
            if (decode) {
                file.ReadDataFrameBuffer(frame, &time, &values);
                // The fixed indices need at least AnzDev devices (and at least four), analog
                // channel 22 and digital channel 12.
                sink += time.m_Sek + values[AnzDev - 1].m_Analog[22].m_Wert + values[3].m_Digital[12].m_Wert;
            } else {
                sink += frame[2];
            }
            ++result.frames;
        }
        if (r != CLogFile::FrameEnd)
            return false;
        // The reader's position after the last frame is taken as the bytes read from that file.
        result.bytes += static_cast<unsigned long long>(file.GetReadPos());
    }
    result.seconds = Seconds(start);
    return true;
}

bool ReadPlain(const CLogFileList& list, TResult& result, long long& sink)
{
    result = TResult();
    // The plain read uses 1 MiB chunks, and the last byte of each chunk goes into sink.
    std::vector<char> buffer(1 << 20);
    const auto start = TClock::now();
    for (int i = 0; i < list.GetAnzFiles(); ++i) {
        FILE* fp = std::fopen(list[i].GetFullPath().fn_str(), "rb");
        if (!fp)
            return false;
        size_t n;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), fp)) > 0) {
            result.bytes += n;
            sink += buffer[n - 1];
        }
        std::fclose(fp);
    }
    result.seconds = Seconds(start);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    InitProcessLocale();
    wxInitializer init(argc, argv);
    wxLog::EnableLogging(false);
    // The defaults are an empty folder and 365 days, unless ParseBenchArgs sets them.
    TBenchArgs args{wxString(), 365};
    const bool argsOk = ParseBenchArgs(argc, argv, "--keep", args);
    const wxString& folder = args.folder;
    const int days = args.days;
    const bool keep = args.flag;
    if (!argsOk) {
        std::fprintf(stderr, "usage: logfile_bench <folder> [days] [--keep]\n");
        return 2;
    }
    CLogFileList list;
    list.Init(folder);
    // A folder that already holds day files is refused, because the clean-up at the end removes
    // every file the list finds.
    if (!list.IsEmpty()) {
        std::fprintf(stderr, "%s already holds day log files\n", static_cast<const char*>(folder.utf8_str()));
        return 2;
    }

    TResult write;
    if (!Write(folder, days, write))
        return 1;
    // The list is filled again so it holds the files just written.
    list.Init(folder);
    long long sink = 0;
    // Each read three times: the best run counts, with the files in the page cache.
    TResult decoding, framesOnly, plain, run;
    // Each pass keeps a run only if it is faster than the best so far; pass 0 just takes its first
    // run.
    for (int pass = 0; pass < 3; ++pass) {
        if (!ReadFrames(list, true, run, sink))
            return 1;
        if (pass == 0 || run.seconds < decoding.seconds)
            decoding = run;
        if (!ReadFrames(list, false, run, sink))
            return 1;
        if (pass == 0 || run.seconds < framesOnly.seconds)
            framesOnly = run;
        if (!ReadPlain(list, run, sink))
            return 1;
        if (pass == 0 || run.seconds < plain.seconds)
            plain = run;
    }
    // The plain read counts no frames, so it gets the decoding count to make its frames/s
    // comparable.
    plain.frames = decoding.frames;

    std::printf("%d days, %d devices, frame of %d bytes\n", days, AnzDev,
                static_cast<int>(write.bytes / write.frames));
    Print("write", write);
    Print("read with decoding", decoding);
    Print("read, frames only", framesOnly);
    Print("plain read (limit)", plain);
    // This is the decoding byte rate divided by the plain byte rate; 1.00 would mean decoding
    // costs nothing over the plain read.
    std::printf("reading with decoding reaches %.2f of the plain read (checksum %lld)\n",
                (decoding.bytes / decoding.seconds) / (plain.bytes / plain.seconds), sink);

    if (!keep) {
        // The set collects each file's folder once. Those folders are removed after the files, and
        // wxFileName::Rmdir without flags removes only empty folders.
        std::set<wxString> yearFolders;
        for (int i = 0; i < list.GetAnzFiles(); ++i) {
            wxRemoveFile(list[i].GetFullPath());
            yearFolders.insert(list[i].GetFileName().GetPath());
        }
        for (const wxString& yearFolder : yearFolders)
            wxFileName::Rmdir(yearFolder);
    }
    return 0;
}
