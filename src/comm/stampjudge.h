// Judges the stamps of a logger's records in the order in which the records were
// made: which can be stored, which repeat stored data, and which a clock set wrong
// made. Windowless and without files; the read-out counts and reports the kinds.
#pragma once

#include "datumuhrzeit.h"

#include <vector>

class TStampJudge {
public:
    enum EKind {
        Store,       // new: later than everything accepted so far
        Repeat,      // of a file read again, not later than the stored data (not counted)
        Overlap,     // not later than the stored data
        OverlapNew,  // not later than a record accepted before in this read-out
        Future,      // more than a day after the read-out: the logger keeps it
        Waiting,     // after the read-out while a record beyond the day is on the logger
        Ahead,       // stamped by a clock that ran ahead and was set back in this memory
        AheadAgain,  // the same, set back before records stored by an earlier read-out
    };

    // stored: the last stored time point (in year 0: nothing stored); rdTime: the
    // computer's time of the read-out.
    TStampJudge(const TDatumUhrzeit& stored, const TDatumUhrzeit& rdTime);

    // One memory, or one file, in the order the records were made; the running time
    // point carries on to the next call. readBefore: the file was read before, its
    // records up to the stored data are no overlap.
    std::vector<EKind> Judge(const std::vector<TDatumUhrzeit>& stamps, bool readBefore = false);
    // Records beyond the day are known to be on the logger before they are judged
    // (a file named after such a stamp): later calls hold back the records after
    // the read-out from the start.
    void SetFutureOnLogger() { m_bFutureOnLogger = true; }

    bool IsBeyond(const TDatumUhrzeit& t) const { return m_Latest < t; }
    const TDatumUhrzeit& GetRunning() const { return m_Running; }
    const TDatumUhrzeit& GetStored() const { return m_Stored; }

private:
    TDatumUhrzeit m_Stored;
    TDatumUhrzeit m_Running;
    TDatumUhrzeit m_RdTime;
    TDatumUhrzeit m_Latest;
    bool m_bFutureOnLogger = false;
};
