// The stamps earlier read-outs gave the records of a logger without clock, kept in
// the customer's folder. A memory read again (never cleared, or not cleared that time)
// counts back from another moment each time: the phase of its counter against the
// computer's clock moves every stamp by up to a step, and a computer clock set right
// by minutes moves them by as much. The counter, not the moment of the read-out, says
// which record it is: a record stamped before keeps its stamp.
//
// A run is a stretch of records whose counter advanced from one to the next (a
// counter that did not advance restarted from zero). A run read before is known by
// its anchor: the counter and the values of its newest record at that read-out.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <vector>

class TLoggedData;
class TLoggedZeitp;

class TCounterStamps {
public:
    static const wxString FileName;  // ".Zeitbasis"

    // A stamp given: the record at this counter, in UTC milliseconds.
    struct TMark {
        int m_Counter = 0;
        int64_t m_Ms = 0;
        bool operator==(const TMark& o) const { return m_Counter == o.m_Counter && m_Ms == o.m_Ms; }
    };
    struct TRun {
        int m_AnchorCounter = 0;
        uint64_t m_AnchorHash = 0;
        // Ascending counters, the last one the anchor's. A record at counter c up to the
        // anchor was stamped from the first mark at or after c, one tick per step.
        std::vector<TMark> m_Marks;

        int64_t At(int counter, int64_t tick) const;
        // The stamp of a record after the anchor, the counter having run on from it.
        int64_t After(int counter, int64_t tick) const
        {
            return m_Marks.back().m_Ms + (int64_t(counter) - m_AnchorCounter) * tick;
        }
        // Gives the record at counter (at or after the anchor) this stamp and makes it
        // the anchor; marks before first (no longer in the memory) are left out.
        void Extend(int counter, uint64_t hash, int64_t ms, int first, int64_t tick);
    };

    // kundeDir: the customer's folder; empty: nothing known, nothing kept.
    TCounterStamps(const wxString& kundeDir, int64_t tick);

    // What the file holds; nothing when it is missing, damaged, a link or for another
    // tick.
    void Load();
    const std::vector<TRun>& Runs() const { return m_Runs; }
    // Of the records [first, last] of one run of a memory, the index of the newest that
    // is a known run's anchor (the same counter and values), or -1; run: that known run.
    int FindAnchor(const TLoggedData& data, int first, int last, const TRun** run) const;
    // Replaces what the file holds, through a temporary file and a rename, the name never
    // followed as a link. False when it could not be written: the next read-out then
    // counts from its own moment, as without the file.
    bool Save(const std::vector<TRun>& runs);

    // The values of a record, the counter aside: what tells an anchor from another
    // record of the same counter.
    static uint64_t Hash(const TLoggedZeitp& zp);

private:
    wxString m_Path;
    int64_t m_Tick;
    std::vector<TRun> m_Runs;
};
