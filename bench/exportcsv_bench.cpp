// Exports 10-second time points of eight large devices (a month unless days are
// given; any number of days, from 1 January 2023 on) as CSV files of both types into
// <folder> and compares the time with a plain write of the same number of bytes into
// a file beside it. Each of three passes runs the export and the plain write one
// after the other, under the same load; the figures are those of the median pass.
//
//   exportcsv_bench <folder> [days] [--all-changing]
//
// Logged values mostly repeat from one time point to the next; --all-changing
// changes every analog value of every time point instead (the export's worst case).
//
// The folder must be empty or missing; everything written is removed at the end.
#include "processinit.h"
#include "benchdata.h"
#include "bezeichnungen.h"
#include "configdabrel.h"
#include "exportcsv.h"
#include "kunden.h"
#include "logfile.h"
#include "logfilename.h"
#include "setupdata.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <ctime>
#include <unistd.h>

namespace {

bool WriteDays(const wxString& logDir, int days, bool allChanging, std::vector<TDatum>& dates)
{
    std::vector<TMesswerte> values(AnzDev, LargeDevice());
    const TLoggedDevInfoBlock info(AnzDev, TLoggedDevInfo(DevType, values[0].AnzAnalog(), values[0].AnzDigital()));
    wxDateTime day(1, wxDateTime::Jan, 2023);
    for (int d = 0; d < days; ++d, day += wxDateSpan::Day()) {
        CLogFileName name;
        name.Set(logDir, day.GetYear(), day.GetMonth() + 1, day.GetDay());
        CLogFileTmp tmp;
        if (tmp.Open(name) != CLogFile::OpenOk)
            return false;
        for (int f = 0; f < FramesPerDay; ++f) {
            const int s = f * 10;
            for (int iDev = 0; iDev < AnzDev; ++iDev) {
                values[iDev].m_Analog[iDev].m_Wert = -100 + f % 700;  // a changing temperature
                values[iDev].m_Analog[22].m_Wert += 1;                // a running energy meter
                if (allChanging) {
                    for (TMesswAnalog& a : values[iDev].m_Analog)
                        a.m_Wert = a.m_Einheit.GetCode() == 13 ? f % 101 : a.m_Wert + 1;
                }
            }
            if (!tmp.GetLogFile().WriteDataFrame(TUhrzeit(s / 3600, s / 60 % 60, s % 60), values, &info, f > 0))
                return false;
        }
        if (!tmp.Commit())
            return false;
        dates.push_back(name.GetDatum());
    }
    return true;
}

void NoProgress(void*, int, int) {}

constexpr size_t Block = 1 << 20;

// The first block of the export's bytes (or all of them when fewer).
std::vector<char> FirstBlock(const wxString& path)
{
    wxFFile file(path, "rb");
    std::vector<char> bytes(Block);
    bytes.resize(file.IsOpened() ? file.Read(bytes.data(), bytes.size()) : 0);
    return bytes;
}

// Writes size bytes in blocks of 1 MiB (repeating block), then syncs and closes like
// the export does.
bool PlainWrite(const wxString& path, const std::vector<char>& block, size_t size)
{
    wxFFile file(path, "wb");
    if (!file.IsOpened() || block.empty())
        return false;
    for (size_t at = 0; at < size; at += block.size()) {
        const size_t n = std::min(block.size(), size - at);
        if (file.Write(block.data(), n) != n)
            return false;
    }
    return file.Flush() && fsync(fileno(file.fp())) == 0 && file.Close();
}

// Processor time of this process (user and system), less sensitive to the load of a
// shared machine than the wall clock; waits for the disk are not in it.
double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct TPass {
    double exportSec = 0, plainSec = 0;
    double exportCpu = 0, plainCpu = 0;
    double Ratio() const { return exportSec / plainSec; }
    double CpuRatio() const { return exportCpu / plainCpu; }
};

}  // namespace

int main(int argc, char** argv)
{
    InitProcessLocale();
    wxInitializer init(argc, argv);
    wxLog::EnableLogging(false);
    TBenchArgs args{wxString(), 31};
    if (!ParseBenchArgs(argc, argv, "--all-changing", args)) {
        std::fprintf(stderr, "usage: exportcsv_bench <folder> [days] [--all-changing]\n");
        return 2;
    }
    const wxString& folder = args.folder;
    const int days = args.days;
    const bool allChanging = args.flag;
    if (wxDirExists(folder) && (wxDir(folder).HasFiles() || wxDir(folder).HasSubDirs())) {
        std::fprintf(stderr, "%s is not empty\n", static_cast<const char*>(folder.utf8_str()));
        return 2;
    }
    wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);

    TSetupData setup;
    setup.SetAnzDev(AnzDev);
    for (int i = 0; i < AnzDev; ++i)
        setup.SetDevID(i, DevType);
    TBezeichnungen bez(64, 64, AnzDev);
    std::vector<TDatum> dates;
    if (!WriteDays(GetKundeLogXDir(folder, ""), days, allChanging, dates)) {
        std::fprintf(stderr, "cannot write the day log files\n");
        return 1;
    }
    std::printf("%d days, %d devices, %d time points%s\n", days, AnzDev, days * FramesPerDay,
                allChanging ? ", every analog value changing" : "");

    int rc = 0;
    for (const int type : {CsvSemikolon, CsvUnicode}) {
        const wxString csv = wxFileName(folder, "export.csv").GetFullPath();
        const wxString plain = wxFileName(folder, "plain.csv").GetFullPath();
        ExportCsv exporter(nullptr, folder, true, nullptr);
        exporter.m_SysEncoding = wxFONTENCODING_UTF8;
        // Three passes with the day files in the page cache; export and plain write
        // of a pass follow each other.
        std::vector<TPass> passes;
        size_t bytes = 0;
        for (int pass = 0; pass < 3; ++pass) {
            TPass p;
            auto start = TClock::now();
            double cpu = CpuSeconds();
            if (!exporter.ExportLogs(dates, nullptr, "", setup, bez, csv, type, nullptr, &NoProgress)) {
                std::fprintf(stderr, "export failed\n");
                return 1;
            }
            p.exportSec = Seconds(start);
            p.exportCpu = CpuSeconds() - cpu;
            bytes = size_t(wxFileName::GetSize(csv).GetValue());
            const std::vector<char> block = FirstBlock(csv);
            wxRemoveFile(csv);
            start = TClock::now();
            cpu = CpuSeconds();
            if (!PlainWrite(plain, block, bytes)) {
                std::fprintf(stderr, "plain write failed\n");
                return 1;
            }
            p.plainSec = Seconds(start);
            p.plainCpu = CpuSeconds() - cpu;
            wxRemoveFile(plain);
            passes.push_back(p);
        }
        std::vector<double> cpuRatios;
        for (const TPass& p : passes)
            cpuRatios.push_back(p.CpuRatio());
        std::sort(cpuRatios.begin(), cpuRatios.end());
        std::sort(passes.begin(), passes.end(), [](const TPass& a, const TPass& b) { return a.Ratio() < b.Ratio(); });
        const TPass& median = passes[1];
        const double exportRate = bytes / 1e6 / median.exportSec;
        const double plainRate = bytes / 1e6 / median.plainSec;
        std::printf("type %d: %.1f MB   export %7.1f MB/s (%.2f s)   plain write %7.1f MB/s (%.2f s)   ratio %.1f "
                    "(passes %.1f %.1f %.1f; processor time %.1f %.1f %.1f)\n",
                    type, bytes / 1e6, exportRate, median.exportSec, plainRate, median.plainSec, median.Ratio(),
                    passes[0].Ratio(), passes[1].Ratio(), passes[2].Ratio(), cpuRatios[0], cpuRatios[1],
                    cpuRatios[2]);
        if (exportRate < 50 || median.Ratio() > 3)
            rc = 3;
    }
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    return rc;
}
