// What becomes of each record a read-out takes off the logger: stored in the day
// files, found there already, kept in "Ungespeichert.csv" beside them, or left on the
// logger. Lives for one read-out; both read-out paths end with Finish, which says what
// became of the records, keeps those not stored, and tells whether the logger may be
// cleared. Windowless: its messages go to the read-out's report.
#pragma once

#include "datumuhrzeit.h"
#include "stampjudge.h"
#include "storedzeitp.h"
#include "unsavedrecords.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <vector>

class TFileStamps;
class TLoggedData;
class TLoggedZeitp;
class TSetupData;

class TRecordFate {
public:
    // One message of the read-out: its number and text.
    using TReport = std::function<void(int number, const wxString& text)>;

    // kundeDir and logFolder: the customer's folder ("Ungespeichert.csv" in it) and its
    // day files' folder (GetKundeDir, GetKundeLogXDir); stored: the last stored time
    // point (in year 0: nothing stored); rdTime: the computer's time of the read-out.
    TRecordFate(const wxString& kundeDir, const wxString& logFolder, const TSetupData& setup,
                const TDatumUhrzeit& stored, const TDatumUhrzeit& rdTime);

    // Of a card's files named by when they began, in order, those that were read
    // before (ReadOutFiles' listing): true at their positions.
    std::vector<bool> FilesReadBefore(const wxArrayString& names, bool neverClear);
    // Drops those from the listing and from sizes at the same positions.
    template <class TSize>
    void DropFilesReadBefore(wxArrayString& names, std::vector<TSize>& sizes, bool neverClear)
    {
        const std::vector<bool> read = FilesReadBefore(names, neverClear);
        wxArrayString kept(true);
        std::vector<TSize> keptSizes;
        for (size_t i = 0; i < read.size(); ++i) {
            if (!read[i]) {
                kept.Add(names[i]);
                keptSizes.push_back(sizes[i]);
            }
        }
        names = kept;
        sizes = std::move(keptSizes);
    }

    // The first anz records of a logger without clock, before an interruption of its
    // time counter, cannot be placed in time (1.162): dropped and kept, their stamps
    // the latest time they can have been made.
    void DropUntimed(TLoggedData& data, int anz);
    // Drops the records whose date or time cannot exist (1.090) and keeps them.
    void DropInvalid(TLoggedData& data);
    // Judges a memory's records in the order the logger made them (stampjudge.h) and
    // drops those not to be stored, keeping those the day files do not hold.
    void JudgeMemory(TLoggedData& data);
    // The stamps of the valid records of a card's files, in the order the logger made
    // them (RavenFileOrder), judged as one memory: the kinds in the same order.
    std::vector<TStampJudge::EKind> JudgeFiles(const TFileStamps& stampsInOrder);
    // File f of those, decoded (DropInvalid done), with kinds from JudgeFiles: drops the
    // records not to be stored. False when the file is not the one judged (a record's
    // stamp changed, one more or one less): nothing is taken from it then.
    bool TakeFile(TLoggedData& data, const TFileStamps& stampsInOrder, size_t f,
                  const std::vector<TStampJudge::EKind>& kinds);
    // The records of data not dropped, up to (not including) index upTo, are in the day
    // files now: an earlier read-out's line of them leaves the kept file.
    void Written(const TLoggedData& data, size_t upTo);

    // Whether the records of the read-out were all in the day files before.
    bool OnlyStoredBefore() const;
    const TDatumUhrzeit& GetRdTime() const { return m_RdTime; }

    struct TOutcome {
        // With "niemals": nothing new ("Logger hat keine neuen Daten.", said).
        bool m_bNoNewData = false;
        // Every record taken off is stored or kept and none left on the logger.
        bool m_bMayClear = false;
    };
    // The last step of a read-out, after the day files were written (allWritten: every
    // record to be stored was): says what was not stored and why, keeps it, says what
    // was kept or is stored now after being kept before.
    TOutcome Finish(const TReport& report, bool neverClear, bool allWritten);

private:
    // Whether the judge found a record later than the stored data, to be stored.
    bool HasNew() const { return m_AnzNew > 0; }
    // Whether the logger holds records not stored (beyond the bound after the read-out):
    // it must not be cleared.
    bool LeavesOnLogger() const { return m_AnzFuture > 0 || m_AnzWaiting > 0; }
    // Counts the judged records and drops those not to be stored.
    void Take(const std::vector<TLoggedZeitp*>& open, const TStampJudge::EKind* kinds);
    // Of file f's records judged to be stored, those an earlier read-out kept stay kept.
    void FirstJudgementStands(const std::vector<TLoggedZeitp*>& open, const TFileStamps& stampsInOrder, size_t f,
                              const std::vector<TStampJudge::EKind>& kinds);
    // Keeps a dropped record unless the day files or the kept file hold it already:
    // whether it is news then, as message number why says.
    bool KeepUnheld(const TLoggedZeitp& zp, int why);
    // Keeps a record and widens the span of those kept by this read-out.
    bool Keep(const TLoggedZeitp& zp, int why);
    // The counts of the records not stored, said; false when nothing new is left with
    // "niemals" (said).
    bool ReportDropped(bool neverClear, bool allWritten);
    // Writes the kept file; said. False when it could not be written.
    bool Commit(bool neverClear);
    // One message to the report Finish was given.
    void Report(int number, const wxString& text) const;

    const TReport* m_pReport = nullptr;  // while Finish runs
    TStampJudge m_Judge;
    TDatumUhrzeit m_RdTime;
    TStoredZeitp m_Held;
    TUnsavedRecords m_Unsaved;
    int64_t m_AnzNew = 0;
    int m_AnzInvalid = 0;
    int m_AnzUntimed = 0;
    int m_AnzFuture = 0;
    int m_AnzWaiting = 0;
    int m_AnzAhead = 0;
    int m_AnzAheadNew = 0;
    int m_AnzOverlap = 0;
    int m_AnzOverlapNew = 0;
    int m_AnzKept = 0;
    int m_AnzForgotten = 0;
    // The first and last stamp kept, as the logger gave them.
    TDatumUhrzeit m_FirstKept;
    TDatumUhrzeit m_LastKept;
};
