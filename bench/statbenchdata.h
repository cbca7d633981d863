// Ten years of one-minute day files of one device with two temperatures and four
// energy counters of comparable daily increase (288-504 kWh, in two units of one
// group), for the statistics benchmarks.
#pragma once

#include "benchclock.h"
#include "logfile.h"
#include "logfilename.h"
#include "kunden.h"
#include "setupdata.h"

#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

namespace {

constexpr int DevType = 135;
constexpr int FramesPerDay = 24 * 60;
constexpr int FirstYear = 2015;
constexpr int AnzYears = 10;
// Unit codes of the device's analog values: two temperatures, then the counters
// (kWh with one and with two decimals), and the counters' increase per minute.
const int Units[] = {9, 9, 35, 35, 34, 34};
const int Increase[] = {0, 0, 3, 2, 25, 35};
constexpr int AnzAna = sizeof(Units) / sizeof(Units[0]);
constexpr int FirstCounter = 2;

inline bool WriteTenYears(const wxString& logFolder, long long& frames, double& seconds)
{
    TMesswerte mw;
    for (int code : Units)
        mw.m_Analog.emplace_back(TEinheit(code), 0);
    std::vector<TMesswerte> values(1, mw);
    const TLoggedDevInfoBlock info = {TLoggedDevInfo(DevType, AnzAna, 0)};
    const auto start = TClock::now();
    for (wxDateTime day(1, wxDateTime::Jan, FirstYear); day.GetYear() < FirstYear + AnzYears;
         day += wxDateSpan::Day()) {
        CLogFileName name;
        name.Set(logFolder, day.GetYear(), day.GetMonth() + 1, day.GetDay());
        CLogFile file;
        if (file.Create(name) != CLogFile::OpenOk) {
            std::fprintf(stderr, "cannot create %s\n", static_cast<const char*>(name.GetFullPath().utf8_str()));
            return false;
        }
        for (int f = 0; f < FramesPerDay; ++f) {
            std::vector<TMesswAnalog>& a = values[0].m_Analog;
            a[0].m_Wert = 200 + f % 300;
            a[1].m_Wert = 500 - f % 200;
            for (int i = FirstCounter; i < AnzAna; ++i)
                a[i].m_Wert += Increase[i];  // running meters
            if (!file.WriteDataFrame(TUhrzeit(f / 60, f % 60, 0), values, &info, f > 0)) {
                std::fprintf(stderr, "write error\n");
                return false;
            }
        }
        frames += FramesPerDay;
    }
    seconds = Seconds(start);
    return true;
}

// The setup of the customer: the one device with its analog values.
inline void SetupTenYears(TSetupData& s)
{
    s.SetAnzDev(1);
    s.SetDevID(0, DevType);
    s.SetAnzMwAna(0, AnzAna);
    s.SetAnzMwDig(0, 0);
}

inline void RemoveCache(const wxString& statFolder)
{
    wxArrayString files;
    if (wxDirExists(statFolder))
        wxDir::GetAllFiles(statFolder, &files, wxEmptyString, wxDIR_FILES);
    for (const wxString& f : files)
        wxRemoveFile(f);
}

// The benchmark's customer in <folder> [--keep]: its day files, written when there
// are none, and its cache folder. At the end the cache goes, and the day files too
// when they were written here and not kept.
class TTenYearsCustomer {
public:
    // False (with the usage printed) for bad arguments or a write error.
    bool Init(int argc, char** argv, const char* program)
    {
        for (int i = 1; i < argc; ++i) {
            if (std::strcmp(argv[i], "--keep") == 0)
                m_bKeep = true;
            else
                m_Folder = wxString::FromUTF8(argv[i]);
        }
        if (m_Folder.empty() || !wxDirExists(m_Folder)) {
            std::fprintf(stderr, "usage: %s <existing folder> [--keep]\n", program);
            return false;
        }
        m_LogFolder = GetKundeLogXDir(m_Folder, wxString());
        m_StatFolder = GetKundeDir(m_Folder, wxString()) + wxFILE_SEP_PATH + "stat";
        m_Files.Init(m_LogFolder);
        if (!m_Files.IsEmpty())
            return true;
        long long frames = 0;
        double seconds = 0;
        if (!WriteTenYears(m_LogFolder, frames, seconds))
            return false;
        m_bWritten = true;
        m_Files.Init(m_LogFolder);
        std::printf("wrote %d day files, %lld frames in %.1f s\n", m_Files.GetAnzFiles(), frames, seconds);
        return true;
    }

    ~TTenYearsCustomer()
    {
        if (m_StatFolder.empty())
            return;
        RemoveCache(m_StatFolder);
        wxRmdir(m_StatFolder);
        if (!m_bWritten || m_bKeep)
            return;
        std::set<wxString> yearFolders;
        for (int i = 0; i < m_Files.GetAnzFiles(); ++i) {
            wxRemoveFile(m_Files[i].GetFullPath());
            yearFolders.insert(m_Files[i].GetFileName().GetPath());
        }
        for (const wxString& yearFolder : yearFolders)
            wxFileName::Rmdir(yearFolder);
        wxFileName::Rmdir(m_LogFolder);
    }

    wxString m_Folder, m_LogFolder, m_StatFolder;
    CLogFileList m_Files;
    bool m_bKeep = false;
    bool m_bWritten = false;
};

}  // namespace
