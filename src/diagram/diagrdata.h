// The diagram's data from a customer's day log files: the graphs of a display profile
// and the loading of days, reading only the values the graphs show.
#pragma once

#include "diagrview.h"
#include "graphsdata.h"
#include "logfile.h"
#include "logfilename.h"

#include <memory>
#include <vector>

class CDevList;
class TBezeichnungen;
class TSetupData;
struct TProfilData;

// Builds the graphs of a profile: the valid graphs (device and value present), at
// most 16 of each kind among the list's first 16 entries.
std::unique_ptr<TGraphsData> CreateGraphsData(const TProfilData& profil, const CDevList& devs,
                                              const TSetupData& setup, const TBezeichnungen& bez);

// Which values of a frame the graphs take, and where they lie in the frame's bytes.
class TFramePicker {
public:
    // (device, value) of each analog and digital graph.
    void SetGraphs(const TGraphsAttribute& attr);
    // Offsets for the file's current layout.
    void SetLayout(const CLogFile::TDataHeader& header);
    // Decodes the graphs' values of the frame into point i of day (values the frame
    // lacks stay as they are).
    void Pick(const uint8_t* frame, TDiagrTag& day, int i) const;
    // Whether the current layout holds every graph's value, so Pick sets them all.
    bool PicksAll() const { return m_PicksAll; }
    // Time of the frame in milliseconds since midnight.
    static int MsOfFrame(const uint8_t* frame) { return frame[0] * 3600000 + frame[1] * 60000 + frame[2] * 1000; }

private:
    // (device, value) of a graph.
    struct TGraph {
        int dev, mw;
    };
    // Where the current layout holds a graph's value. The slots are grouped by data
    // size and conversion so that each group decodes without a branch per value.
    struct TAnaSlot {
        int offset;
        int k;
        uint8_t code;
    };
    struct TDigSlot {
        int offset;
        int k;
        uint8_t bit;
        uint8_t unit;
    };
    enum { Size0, Size1, Size2, Size4, AnzSizes };
    template <int Size, bool Raum>
    void PickAna(const std::vector<TAnaSlot>& slots, const uint8_t* p, TDiagrTag& day, int i) const;

    std::vector<TGraph> m_Ana;
    std::vector<TGraph> m_Dig;
    std::vector<TAnaSlot> m_AnaSlots[AnzSizes][2];  // [size][logged room temperature]
    std::vector<TDigSlot> m_DigSlots;
    TDiagrTag::TAna m_Raum[4];  // display unit of a logged room temperature, by its mode
    bool m_PicksAll = false;
};

// The days of one log folder for the diagram.
class CDiagrDataSource {
public:
    // Rescans the folder's day files.
    void Init(const wxString& logFolder);
    const CLogFileList& GetLogFileList() const { return m_LogFileList; }

    // Makes the loaded days of g the n days from first on: keeps the days still wanted
    // (all dropped with dropAll), reads only the missing ones, skipping frames closer
    // than minIntervalMs to the last kept one; then the neighbours before and after.
    void LoadMesswTage(TGraphsData& g, const TDatum& first, int n, int minIntervalMs, bool dropAll) const;

    // Newest day file; the zero date when there is none. Likewise the newest before
    // and the oldest after a date, the oldest of all, the oldest on or after and the
    // newest on or before a date.
    TDatum GetLastLogDay() const;
    TDatum GetFirstLogDay() const;
    TDatum GetPrevLogDay(const TDatum& d) const;
    TDatum GetNextLogDay(const TDatum& d) const;
    TDatum GetLogDayOnOrAfter(const TDatum& d) const;
    TDatum GetLogDayOnOrBefore(const TDatum& d) const;

private:
    // Reads one day file into day; frames closer than minIntervalMs are skipped.
    void ReadDay(TDiagrTag& day, TFramePicker& picker, int minIntervalMs) const;

    CLogFileList m_LogFileList;
};

// Answers the diagram's questions for days and day files from one log folder.
class CDiagrSourceHost : public CDiagrHost {
public:
    void LoadMesswTage(TGraphsData& g, const TDatum& first, int n, int minIntervalMs, bool dropAll) override
    {
        m_Source.LoadMesswTage(g, first, n, minIntervalMs, dropAll);
    }
    TDatum GetLastLogDay() override { return m_Source.GetLastLogDay(); }
    TDatum GetFirstLogDay() override { return m_Source.GetFirstLogDay(); }
    TDatum GetPrevLogDay(const TDatum& d) override { return m_Source.GetPrevLogDay(d); }
    TDatum GetNextLogDay(const TDatum& d) override { return m_Source.GetNextLogDay(d); }
    TDatum GetLogDayOnOrAfter(const TDatum& d) override { return m_Source.GetLogDayOnOrAfter(d); }
    TDatum GetLogDayOnOrBefore(const TDatum& d) override { return m_Source.GetLogDayOnOrBefore(d); }

    CDiagrDataSource m_Source;
};

// Calendar arithmetic on TDatum (whole days, local calendar).
TDatum AddDays(const TDatum& d, int days);
