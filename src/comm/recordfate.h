// What becomes of each record a read-out takes off the logger: stored in the day
// files, found there already, kept in "Ungespeichert.csv" beside them, or left on the
// logger. Lives for one read-out; the read-out tells it every fact as it happens (a
// read that failed, a file that failed, a day file that failed, days left unread), and
// both read-out paths end with Finish, which says what became of the records, keeps
// those not stored, and alone decides whether the read-out ends, is incomplete, or
// may clear the logger. Windowless: its messages go to the read-out's report.
#pragma once

#include "datumuhrzeit.h"
#include "stampjudge.h"
#include "storedzeitp.h"
#include "unsavedrecords.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <string>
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

    // Of a card's files named by when they began, in order, drops those that were read
    // before (FilesReadBefore) from the listing and from sizes at the same positions.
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
    // the latest time they can have been made. Returns how many the kept file did not
    // hold yet: a memory read again ("niemals") delivers the others again.
    int DropUntimed(TLoggedData& data, int anz);
    // Where record i of the data lay on the logger, kept with it when it cannot be
    // stored: no ';' nor ',' in it, the same text whenever the record is read again.
    using TPlace = std::function<std::string(int i)>;
    // Drops the records whose date or time cannot exist (1.090) and keeps each of them,
    // told apart by its place (records of the same stamp and values are others);
    // without place, a memory's: its time counter.
    void DropInvalid(TLoggedData& data, const TPlace& place = nullptr);
    // Judges a memory's records in the order the logger made them (stampjudge.h) and
    // drops those not to be stored, keeping those the day files do not hold.
    void JudgeMemory(TLoggedData& data);
    // The stamps of the valid records of a card's files, in the order the logger made
    // them (RavenFileOrder), judged as one memory: the kinds in the same order. When
    // the newest stamp (within the bound) of the records the logger does not keep lies
    // more than an hour after the read-out, that is said once: a computer on UTC reading a logger on
    // local time, or a logger's clock ahead.
    std::vector<TStampJudge::EKind> JudgeFiles(const TFileStamps& stampsInOrder);
    // File f of those, decoded (DropInvalid done), with kinds from JudgeFiles: drops the
    // records not to be stored. False when the file is not the one judged (a record's
    // stamp changed, one more or one less): nothing is taken from it then.
    bool TakeFile(TLoggedData& data, const TFileStamps& stampsInOrder, size_t f,
                  const std::vector<TStampJudge::EKind>& kinds);
    // The records of data not dropped, up to (not including) index upTo, are in the day
    // files now: an earlier read-out's line of them leaves the kept file. skipped: those
    // among them that a day file held a later time for (written meanwhile by another
    // read-out): not written, so kept unless the day file holds them.
    void Written(const TLoggedData& data, size_t upTo, const std::vector<size_t>& skipped = {});

    // Facts of the read-out, told as they happen.
    // The memory or the card gave nothing to read (result rdKeineDaten: no new data)
    // or could not be read (message number and the logger's result): the read-out ends.
    void ReadFailed(int number, int result);
    // The stamps of a card's file could not be read, or the file not held till its turn
    // (why; othersRead: files before it were): nothing is stored under the judgement of
    // the others, the read-out ends.
    void StampsFailed(const wxString& why, bool othersRead);
    // The read-out stopped before anything was read (the card's files could not be
    // listed: message number and text): nothing is stored, the logger not cleared.
    void Stopped(int number, const wxString& text);
    // The user cancelled a question before anything was stored.
    void Cancelled();
    // A card's file failed after the judgement: those after it are not read.
    void FileFailed(int result);
    // A day file could not be written (text: which, and why): what was not written stays
    // on the logger.
    void WriteFailed(const wxString& text);
    // The user's range of days left the files from this time on unread.
    void LeftUnread(const TDatumUhrzeit& from);

    const TDatumUhrzeit& GetRdTime() const { return m_RdTime; }
    // Told while the kept file is read whole to build its index anew.
    void OnKeptFileRebuild(TUnsavedRecords::TProgress progress) { m_Unsaved.SetRebuildProgress(std::move(progress)); }

    struct TOutcome {
        // The read-out ends without storing (a failure, or nothing new).
        bool m_bEnd = false;
        // Nothing new ("Logger hat keine neuen Daten.", said): no failure.
        bool m_bNoNewData = false;
        // Not every record taken off is stored or kept, or some are left on the logger.
        bool m_bIncomplete = false;
        // Every record taken off is stored or kept and none left on the logger.
        bool m_bMayClear = false;
        // The card's newest stamps lay hours after the computer's time (said): a note on
        // the clocks, no failure.
        bool m_bClockNote = false;
    };
    // The last step of a read-out, after the day files were written: says what was not
    // stored and why, keeps it, says what was kept or is stored now after being kept
    // before, and when the logger is not cleared though the setup would (not
    // neverClear), says so once, with the last reason.
    TOutcome Finish(const TReport& report, bool neverClear);

private:
    // Of a card's files named by when they began, in order, those that were read
    // before: true at their positions.
    std::vector<bool> FilesReadBefore(const wxArrayString& names, bool neverClear);
    // Whether the records of the read-out were all in the day files before.
    bool OnlyStoredBefore() const;
    // Whether the judge found a record later than the stored data, to be stored.
    bool HasNew() const { return m_AnzNew > 0; }
    // Whether the logger holds records not stored (beyond the bound after the read-out):
    // it must not be cleared.
    bool LeavesOnLogger() const { return m_AnzFuture > 0 || m_AnzWaiting > 0; }
    // Counts the judged records and drops those not to be stored.
    void Take(const std::vector<TLoggedZeitp*>& open, const TStampJudge::EKind* kinds);
    // Of file f's records judged to be stored, those an earlier read-out kept stay kept.
    void FirstJudgementStands(const TLoggedData& data, const std::vector<TLoggedZeitp*>& open,
                              const TFileStamps& stampsInOrder, size_t f, const std::vector<TStampJudge::EKind>& kinds);
    // Keeps a dropped record unless the day files or the kept file hold it already:
    // whether it is news then, as message number why says.
    bool KeepUnheld(const TLoggedZeitp& zp, int why);
    // Keeps a record and widens the span of those kept by this read-out; note: what
    // else tells it apart (its place on the logger).
    bool Keep(const TLoggedZeitp& zp, int why, const std::string& note = std::string());
    // The counts of the records not stored, said; false when nothing new is left with
    // "niemals" (said).
    bool ReportDropped(bool neverClear);
    // Writes the kept file; said. False when it could not be written.
    bool Commit();
    // One message of Finish; reason: it says why the logger is not cleared.
    void Report(int number, const wxString& text, bool reason = false);

    struct TSaid {
        int m_Number;
        wxString m_Text;
        bool m_bReason;
    };
    std::vector<TSaid> m_Said;  // while Finish runs
    // Facts told by the read-out: the read-out ended (m_EndNumber), said as they
    // happened in Finish; failures that leave records on the logger.
    int m_EndNumber = 0;
    wxString m_EndText;
    bool m_bEndNoData = false;
    bool m_bEndReason = false;
    std::vector<TSaid> m_Failures;
    bool m_bWriteFailed = false;
    bool m_bMemory = false;     // JudgeMemory: a memory, not a card's files
    // JudgeFiles: the newest stamp of the records the logger does not keep, and whether
    // it lies more than an hour after the read-out.
    TDatumUhrzeit m_Newest;
    bool m_bNewestAhead = false;
    wxString m_UnreadText;
    wxString m_LogFolder;
    int64_t m_AnzStored = 0;
    TStampJudge m_Judge;
    TDatumUhrzeit m_RdTime;
    TStoredZeitp m_Held;
    TUnsavedRecords m_Unsaved;
    // The data of the file TakeFile took last, and by record whether it asked the kept
    // file and found the record not held: its Written need not ask again.
    const TLoggedData* m_pAsked = nullptr;
    std::vector<bool> m_NotHeld;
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
