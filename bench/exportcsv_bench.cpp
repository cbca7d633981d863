// Exports one month of 10-second time points of eight large devices as CSV files of
// both types and compares the speed with a plain write of the same bytes.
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

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <unistd.h>

namespace {

bool WriteDays(const wxString& logDir, int days, bool allChanging, std::vector<TDatum>& dates)
{
    std::vector<TMesswerte> values(AnzDev, LargeDevice());
    const TLoggedDevInfoBlock info(AnzDev, TLoggedDevInfo(DevType, values[0].AnzAnalog(), values[0].AnzDigital()));
    for (int d = 1; d <= days; ++d) {
        CLogFileName name;
        name.Set(logDir, 2023, 1, d);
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

// Writes bytes in blocks of 1 MiB, then syncs and closes like the export does.
bool PlainWrite(const wxString& path, const std::vector<char>& bytes)
{
    wxFFile file(path, "wb");
    if (!file.IsOpened())
        return false;
    constexpr size_t Block = 1 << 20;
    for (size_t at = 0; at < bytes.size(); at += Block) {
        const size_t n = std::min(Block, bytes.size() - at);
        if (file.Write(bytes.data() + at, n) != n)
            return false;
    }
    return file.Flush() && fsync(fileno(file.fp())) == 0 && file.Close();
}

std::vector<char> ReadAll(const wxString& path)
{
    wxFFile file(path, "rb");
    std::vector<char> bytes(size_t(file.Length()));
    file.Read(bytes.data(), bytes.size());
    return bytes;
}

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
        // The best of three runs, with the day files in the page cache.
        double exportSec = 0, plainSec = 0;
        size_t bytes = 0;
        for (int pass = 0; pass < 3; ++pass) {
            auto start = TClock::now();
            if (!exporter.ExportLogs(dates, nullptr, "", setup, bez, csv, type, nullptr, &NoProgress)) {
                std::fprintf(stderr, "export failed\n");
                return 1;
            }
            const double e = Seconds(start);
            const std::vector<char> content = ReadAll(csv);
            bytes = content.size();
            start = TClock::now();
            if (!PlainWrite(plain, content)) {
                std::fprintf(stderr, "plain write failed\n");
                return 1;
            }
            const double p = Seconds(start);
            exportSec = pass == 0 ? e : std::min(exportSec, e);
            plainSec = pass == 0 ? p : std::min(plainSec, p);
            wxRemoveFile(csv);
            wxRemoveFile(plain);
        }
        const double exportRate = bytes / 1e6 / exportSec;
        const double plainRate = bytes / 1e6 / plainSec;
        std::printf("type %d: %.1f MB   export %7.1f MB/s (%.2f s)   plain write %7.1f MB/s (%.2f s)   ratio %.1f\n",
                    type, bytes / 1e6, exportRate, exportSec, plainRate, plainSec, plainRate / exportRate);
        if (exportRate < 50 || plainRate / exportRate > 3)
            rc = 3;
    }
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    return rc;
}
