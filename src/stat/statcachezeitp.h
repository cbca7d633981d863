// One cached statistics period (a year, a month or a day): the start and end counter
// readings of the requested values and the fingerprint of the day log files they
// were computed from.
#pragma once

#include "datumuhrzeit.h"
#include "einheit.h"

#include <cstdint>
#include <vector>

class CLogFileList;
class CLogFileName;
class CStatDataLoadProgressInfo;
class TStatGraphsAttribute;
class TStatZeitp;

// The values whose readings a load needs: per device of the device list one flag
// per analog value.
using TStatMesswFlags = std::vector<std::vector<bool>>;

// The readings of one value over a period; unit code 0: no valid reading.
struct TStatCacheMessw {
    int m_Index = 0;  // analog value index within the device
    TEinheit m_Einheit;
    int32_t m_Start = 0;
    int32_t m_Ende = 0;

    bool operator==(const TStatCacheMessw& o) const
    {
        return m_Index == o.m_Index && m_Einheit.GetCode() == o.m_Einheit.GetCode() && m_Start == o.m_Start
               && m_Ende == o.m_Ende;
    }
};

class TStatCacheZeitp {
public:
    // All zero: no date, no time, span 0, no devices.
    TStatCacheZeitp() = default;
    // One record (unit 0, readings 0) per set flag, device by device.
    explicit TStatCacheZeitp(const TStatMesswFlags& flags);

    // The record of the value, found by its index; null when the entry has none.
    const TStatCacheMessw* FindMessw(int dev, int index) const;
    // A record for every set flag; a device beyond the entry's must have none set.
    bool HasAllGraphs(const TStatMesswFlags& flags) const;
    // Writes value i of the point from the record of graph i: its unit and end - start.
    void GetGraphsData(const TStatGraphsAttribute& graphs, TStatZeitp& zeitp) const;
    // Fills the records from the day files iLogBeg..iLogEnd of the list; older (may be
    // null) is a former entry of the same period whose readings spare the files it
    // covers when its newest file is still in place.
    void CalcFromLogFiles(int iLogBeg, int iLogEnd, const CLogFileList& logFiles, const TStatCacheZeitp* older,
                          CStatDataLoadProgressInfo& progress);

    bool operator==(const TStatCacheZeitp& o) const
    {
        return m_NewestDatum == o.m_NewestDatum && m_NewestZeit == o.m_NewestZeit && m_FileSpan == o.m_FileSpan
               && m_Messw == o.m_Messw;
    }

    TDatum m_NewestDatum;       // date of the newest day file the entry was computed from
    TDatumUhrzeit m_NewestZeit; // that file's modification time, local, to the millisecond
    int m_FileSpan = 0;         // list index of the newest minus that of the oldest file
    // Per device of the device list; ascending value indexes, no duplicates.
    std::vector<std::vector<TStatCacheMessw>> m_Messw;

private:
    struct TCalcTables;
    void TakeFromPrevious(const TStatCacheZeitp& older, TCalcTables& tables) const;
};

// The increase end - start as a raw value, taken modulo 2^32: a counter that wrapped
// past the 32-bit limit still gives its increase, and no difference overflows.
int32_t StatIncrease(int32_t start, int32_t ende);

// The modification time of a day file in local time, to the millisecond; all zero
// when it cannot be read.
TDatumUhrzeit StatLogFileTime(const CLogFileName& name);
