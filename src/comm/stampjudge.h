// Judges the stamps of a logger's records in the order in which the records were
// made: which can be stored, which repeat stored data, and which a clock set wrong
// made. Windowless and without files; the read-out counts and reports the kinds.
//
// Which clock was right is told by the memory and the computer's time, never by the
// stored data (they only tell what is new). A step back of more than an hour is a
// clock set right when it is the size of a clock's error (up to a year, to a date
// not years before the newest record), or when the records after it reach to less than a
// day before the read-out or before the next clock known to be right: the records
// before it stamped later than the step's target were stamped ahead. Otherwise the
// clock fell back to its default date after a power failure: the records before the
// step are judged as always, those after it are not later than them. Records beyond
// the bound that the clock jumped to and stepped back from are glitches, stamped
// ahead; they never tell which clock was right. A step back of an hour or less is
// daylight saving. Nothing judged here is lost: the read-out keeps what it does not
// store.
#pragma once

#include "clockbounds.h"
#include "datumuhrzeit.h"

#include <cstdint>
#include <vector>

class TStampJudge {
public:
    enum EKind : uint8_t {
        Store,       // new: later than everything accepted so far
        Repeat,      // stored before: of a file read again, or found ahead only now (not counted)
        Overlap,     // not later than the stored data
        OverlapNew,  // not later than a record accepted before in this read-out
        Future,      // more than FutureBoundHours after the read-out: the logger keeps it
        Waiting,     // after the read-out while a record beyond the bound is on the logger
        Ahead,       // stamped by a clock that ran ahead and was set back in this memory
        AheadAgain,  // the same, judged so by an earlier read-out of the memory already
    };

    // Records further ahead of the read-out wait on the logger (clockbounds.h).
    static constexpr int FutureBoundHours = ClockBounds::FutureBoundHours;

    // stored: the last stored time point (in year 0: nothing stored); rdTime: the
    // computer's time of the read-out.
    TStampJudge(const TDatumUhrzeit& stored, const TDatumUhrzeit& rdTime);

    // One memory in the order the records were made, the stamps as WallMs
    // (wallstamps.h: a card of years holds millions); the running time point carries
    // on to the next call.
    std::vector<EKind> Judge(const std::vector<int64_t>& wall);
    const TDatumUhrzeit& GetStored() const { return m_Stored; }
    // Whether a record made after a clock was set back, and not itself stamped
    // ahead, was left unstored (neither stored now nor before).
    bool LeftAfterSetBack() const { return m_bLeftAfterSetBack; }

private:
    class TPasses;

    TDatumUhrzeit m_Stored;
    TDatumUhrzeit m_Running;  // the latest stamp accepted, carried on to the next call
    int64_t m_RdWall;
    int64_t m_LatestWall;
    bool m_bFutureOnLogger = false;
    bool m_bLeftAfterSetBack = false;
};
