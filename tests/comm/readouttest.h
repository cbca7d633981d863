// Shared pieces of the read-out tests: time points with one value that tells them
// apart, and the day files read back.
#pragma once

#include <wx/file.h>

#include "datumuhrzeit.h"
#include "fixedclock.h"
#include "kunden.h"
#include "readout.h"
#include "recordfate.h"
#include "scriptedinteraction.h"
#include "testfiles.h"
#include "loggeddata.h"
#include "loggersim.h"
#include "setupdata.h"

#include <wx/arrstr.h>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <optional>
#include <map>
#include <set>
#include <string>
#include <wx/filename.h>
#include <wx/string.h>
#include <ostream>
#include <vector>

struct TTestZeitp {
    TDatum datum;
    TUhrzeit zeit;
    int value = 0;   // first analog value; the second is -value, the digital value odd

    bool operator==(const TTestZeitp& o) const
    {
        return datum == o.datum && zeit.GetMsOfDay() == o.zeit.GetMsOfDay() && value == o.value;
    }
};
void PrintTo(const TTestZeitp& z, std::ostream* os);

// A folder for day files in memory where the system has one: the day files are
// written durably (synced), and a history test checks, it does not wait for a disk.
class TMemoryDir {
public:
    TMemoryDir();
    ~TMemoryDir();
    TMemoryDir(const TMemoryDir&) = delete;
    TMemoryDir& operator=(const TMemoryDir&) = delete;
    const wxString& Path() const { return m_Disk ? m_Disk->Path() : m_Path; }

private:
    wxString m_Path;
    std::unique_ptr<TTempDir> m_Disk;
};

// A list of one text.
inline wxArrayString One(const wxString& text)
{
    wxArrayString a;
    a.Add(text);
    return a;
}

// One block of one device (two analog values of unit 4, one digital value); the
// counters are the indices.
void FillLoggedData(TLoggedData& data, const std::vector<TTestZeitp>& points, int devId);
// Every frame of every day file of the log folder, in order; a frame whose values do
// not have the test layout gives value -999999.
std::vector<TTestZeitp> ReadDayFiles(const wxString& logFolder);
// The records of the test layout that "Ungespeichert.csv" in kundeDir keeps, each as
// KeptKey gives it, with the number of the message it is kept under (171 for "1.171").
std::map<std::string, int> ReadKeptMessages(const wxString& kundeDir);
// Their keys alone.
std::set<std::string> ReadKeptRecords(const wxString& kundeDir);
// A record of the test layout as "date;time;first value".
std::string KeptKey(const TLoggedZeitp& zp);
std::string KeptKey(const TDatumUhrzeit& stamp, int value);

// A Stork with one Finch on the serial port of index comIndex (port number index + 1).
TSetupData StorkOnComPort(int comIndex);

// What becomes of the records written into the day files of customer kunde of dataDir
// by a read-out now that finds nothing stored (the setup: one device of type 16).
TRecordFate FreshFate(const wxString& dataDir, const wxString& kunde);

// The phases a read-out reported, without repeats.
struct TPhases {
    std::vector<int> phases;
    static int Record(void* obj, int phase, int, int, int);
};

// Calls fn for every frame of every day file of the log folder, in order, with its
// date and time and its values per device. A day file that does not open, or ends
// in a damaged frame, fails the test.
void ForEachStoredFrame(const wxString& logFolder,
                        const std::function<void(const TDatumUhrzeit&, const std::vector<TMesswerte>&)>& fn);

// A customer "Kunde" in a temporary data folder, read out with scripted answers in
// the Berlin time zone; each Run makes a new read-out.
class TReadOutFixture : public ::testing::Test {
protected:
    TTimeZoneScope m_Tz{"Europe/Berlin"};
    TTempDir m_Dir;
    CScriptedInteraction m_Ui;
    TInteractionScope m_Scope{m_Ui};
    // The messages of the last Run, 1.173 without the line of its stamps (kept whole
    // in m_Spans, in order).
    wxArrayString m_Msgs;
    wxArrayString m_Spans;
    TPhases m_Phases;
    std::unique_ptr<CReadOut> m_Ro;
    // The computer's time of the read-outs; unset: the present.
    std::optional<TDatumUhrzeit> m_RdTime;

    wxString LogX() const { return GetKundeLogXDir(m_Dir.Path(), "Kunde"); }
    // The text that says how many records were kept beside the day files.
    wxString Kept(int n) const
    {
        return wxString::Format(n == 1 ? "%d nicht gespeicherter Zeitpunkt wurde in der Datei %s aufbewahrt."
                                       : "%d nicht gespeicherte Zeitpunkte wurden in der Datei %s aufbewahrt.",
                                n, GetKundeDir(m_Dir.Path(), "Kunde") + "/Ungespeichert.csv");
    }
    // The lines of records in the customer's kept file, split at ';'.
    std::vector<wxArrayString> KeptRecords() const
    {
        std::vector<wxArrayString> out;
        wxFile file;
        if (!wxFileExists(GetKundeDir(m_Dir.Path(), "Kunde") + "/Ungespeichert.csv") ||
            !file.Open(GetKundeDir(m_Dir.Path(), "Kunde") + "/Ungespeichert.csv"))
            return out;
        wxString text;
        file.ReadAll(&text, wxConvUTF8);
        for (const wxString& line : wxSplit(text, '\n'))
            if (!line.empty() && line[0] >= '0' && line[0] <= '9')
                out.push_back(wxSplit(line.BeforeLast('\r').empty() ? line : line.BeforeLast('\r'), ';', 0));
        return out;
    }
    // The customer's records as if never read: the day files and the records kept
    // beside them.
    void ForgetRecords() const
    {
        wxFileName::Rmdir(LogX(), wxPATH_RMDIR_RECURSIVE);
        if (wxFileExists(GetKundeDir(m_Dir.Path(), "Kunde") + "/Ungespeichert.csv"))
            wxRemoveFile(GetKundeDir(m_Dir.Path(), "Kunde") + "/Ungespeichert.csv");
    }
    // A customer has its folder (its setup file lives there).
    void SetUp() override { wxFileName::Mkdir(GetKundeDir(m_Dir.Path(), "Kunde"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL); }

    bool Run(const TSetupData& setup, bool silent, CReadOut** keep = nullptr)
    {
        m_Msgs.clear();
        m_Phases.phases.clear();
        m_Ro = std::make_unique<CReadOut>(nullptr, m_Dir.Path(), silent, &m_Msgs);
        std::optional<TFixedClock> clock;
        if (m_RdTime)
            clock.emplace(*m_RdTime);
        if (keep)
            *keep = m_Ro.get();
        const bool result = m_Ro->ReadOutLoggerToLogFile("Kunde", setup, &m_Phases, TPhases::Record);
        m_Spans.clear();
        for (wxString& m : m_Msgs) {
            const int span = m.Find("\nZeitstempel");
            if (m.Contains(" aufbewahrt.") && span != wxNOT_FOUND) {
                m_Spans.Add(m.Mid(size_t(span) + 1));
                m.Truncate(size_t(span));
            }
        }
        return result;
    }
};
