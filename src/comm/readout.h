// One read-out of one customer's logger into the customer's day log files.
// Windowless: every message box and question goes through the interaction
// (interaction.h); a silent read-out (the automatic one) shows nothing and only
// collects its texts in the caller's list.
#pragma once

#include "datumuhrzeit.h"
#include "interaction.h"
#include "stampjudge.h"
#include "wallstamps.h"

#include <wx/arrstr.h>
#include <wx/string.h>
#include <optional>
#include <vector>

class CDevList;
class CInterface;
class CLogger;
class TSetupData;
class TBusyCursor;
class TLoggedData;
class TLoggedZeitp;
class TStoredZeitp;
class TUnsavedRecords;
class wxWindow;

// Progress of a read-out: (object, phase, done, total, kind). Phase 1 carries the
// logger's transfer progress (kind 0 time points, 1 bytes); the others 0, 0, 0.
typedef int (*TRdOutCallback)(void* obj, int phase, int done, int total, int kind);

// Question asked after a memory read-out of a logger without clock: is the logger
// still connected to the device, or when was it disconnected?
class CZeitbasisQuestion : public CQuestion {
public:
    static const wxString KindName;
    wxString Kind() const override { return KindName; }

    bool m_bVerbunden = true;
    TDatumUhrzeit m_Zeitp;  // moment of disconnection; now (whole seconds) at first
    CZeitbasisQuestion();
};

// Question asked at an interruption of the logger's time counter: drop the time
// points before it, or give its length.
class CUnterbrechungQuestion : public CQuestion {
public:
    static const wxString KindName;
    wxString Kind() const override { return KindName; }

    CUnterbrechungQuestion(const TDatumUhrzeit& zeitp, int anzZeitp) : m_Zeitp(zeitp), m_AnzZeitp(anzZeitp) {}
    // The text that names the interruption (plural-aware).
    wxString GetText() const;

    TDatumUhrzeit m_Zeitp;  // first time point after the interruption
    int m_AnzZeitp;         // time points before it
    bool m_bVerwerfen = true;
    int m_Minuten = 10;     // 1..99999
};

class CReadOut {
public:
    enum { ResetAuto = 0, ResetManuell = 1, ResetNiemals = 2 };

    // parent of the boxes (may be null); msgs (not owned, may be null) receives the
    // text of every problem reported, silent or not.
    CReadOut(wxWindow* parent, const wxString& dataDir, bool silent, wxArrayString* msgs);

    // Drops the time points that cannot be stored and reports them. Lives for one
    // read-out; the counts and the running time point carry on from one call to the
    // next (one call per data file of a file-based logger).
    class TZeitpCheck {
    public:
        // rdTime: the time of the read-out; stamps more than FutureBoundHours after it are not
        // stored (a future day file would hide every later record behind it). Without
        // it, the present.
        explicit TZeitpCheck(const TDatumUhrzeit& stored);
        TZeitpCheck(const TDatumUhrzeit& stored, const TDatumUhrzeit& rdTime);
        // Drops the time points whose date or time cannot exist (counted as invalid).
        void MarkInvalid(TLoggedData& data);
        // Where the time points not stored go: held tells those the day files hold
        // (dropped without a word), the others are kept in unsaved unless it keeps
        // them from an earlier read-out (said then). Without them (the judge alone),
        // nothing is kept and what the judge calls repeated is not said.
        void Keep(TStoredZeitp& held, TUnsavedRecords& unsaved)
        {
            m_pHeld = &held;
            m_pUnsaved = &unsaved;
        }
        // Judges the time points in the order the logger made them (stampjudge.h) and
        // drops those not to be stored: overlaps, those a clock set wrong made (left
        // on the logger while they lie beyond the bound after the read-out, dropped
        // and kept once a clock set back shows them ahead).
        void MarkOverlap(TLoggedData& data);
        // The stamps of the valid records of the data files of one read-out, the files in
        // the order the logger made them (RavenFileOrder), judged as one memory: the kinds
        // in the same order.
        std::vector<TStampJudge::EKind> JudgeFiles(const TFileStamps& stampsInOrder);
        // One file of those, decoded (MarkInvalid done), with its kinds (anz of them from
        // kinds on): drops the records not to be stored.
        void TakeFile(TLoggedData& data, const TStampJudge::EKind* kinds, size_t anz);
        // Whether any time point later than the stored data was accepted.
        bool HasNew() const { return m_bHasNew; }
        // False when nothing new is left with reset mode "niemals" (reported); time
        // points after the read-out are something new the logger still holds.
        bool ShowDropped(bool silent, bool neverClear, wxArrayString* msgs, wxWindow* parent, TBusyCursor* busy);

        int GetAnzInvalid() const { return m_AnzInvalid; }
        // Time points beyond the bound after the read-out: the read-out is incomplete,
        // the logger keeps them.
        int GetAnzFuture() const { return m_AnzFuture; }
        // Time points after the read-out held back with those: kept as well.
        int GetAnzWaiting() const { return m_AnzWaiting; }
        // Whether the logger holds time points not stored yet: it must not be cleared.
        bool KeepsZeitp() const { return m_AnzFuture > 0 || m_AnzWaiting > 0; }
        // Time points stamped by a clock that ran ahead and was set back afterwards,
        // also those an earlier read-out said already (1.171 says only the others).
        int GetAnzAhead() const { return m_AnzAhead; }
        int GetAnzOverlap() const { return m_AnzOverlap; }

    private:
        // Counts the judged time points and drops those not to be stored.
        void Take(const std::vector<TLoggedZeitp*>& open, const std::vector<TStampJudge::EKind>& kinds);
        // Whether a dropped time point is news: neither in the day files nor kept
        // before. Keeps it then, as message number why says.
        bool Unheld(const TLoggedZeitp& zp, int why);

        TStampJudge m_Judge;
        bool m_bHasNew = false;
        TDatumUhrzeit m_RdTime;
        TStoredZeitp* m_pHeld = nullptr;
        TUnsavedRecords* m_pUnsaved = nullptr;
        int m_AnzInvalid = 0;
        int m_AnzFuture = 0;
        int m_AnzWaiting = 0;
        int m_AnzAhead = 0;
        int m_AnzAheadNew = 0;
        int m_AnzOverlap = 0;
        int m_AnzOverlapNew = 0;
    };

    // One complete read-out of the customer's logger (kunde: empty for the own data
    // of the data folder) into its day files, then the clearing the setup asks for.
    // True when the data were read and stored, or not all of them (m_bIncomplete);
    // false after a reported problem or a cancelled question.
    bool ReadOutLoggerToLogFile(const wxString& kunde, const TSetupData& setup, void* cbkObj, TRdOutCallback cbkFn);

    // The last stored time point (1.1.0 00:00 without day files) and the check of the
    // stored device types against the devices. False after a reported problem or when
    // the user does not want to go on.
    bool CheckExistingLogFiles(const wxString& kunde, const CDevList& devs, TDatumUhrzeit& last, TBusyCursor* busy);
    // Appends the time points not dropped to the day files, each day through a
    // temporary copy; fills the results. False after a reported write error: the day
    // being written keeps its old contents, days committed before stay written.
    bool WriteLogFiles(const TLoggedData& data, const wxString& kunde, TBusyCursor* busy);
    // Gives the time points of a logger without clock their date and time, counting
    // back along the time counter from the last one. False only when the user
    // cancelled a question. Time points it drops in a silent run are counted in
    // GetAnzZeitbasisDropped.
    bool SetZeitbasis(TLoggedData& data, const CLogger& logger, int counter, const TDatumUhrzeit& rdTime,
                      const CDevList& devs, TBusyCursor* busy);

    // The logger's transfer progress, handed on as phase 1.
    static int WrapperToObjLoggerCallback(void* obj, int done, int total, int kind);
    static wxString GetStatusTxt(int phase);
    static wxString GetReadStatusTxt(int done, int total, int kind);

    // Results of the last read-out.
    // Not all data were stored (a later file or a write failed, time points lay after
    // the read-out, or a range of days left newer files unread): the logger was not
    // cleared.
    bool m_bIncomplete = false;
    // The read-out ended (false) because the logger had nothing newer than the stored
    // data ("Logger hat keine neuen Daten."): no failure for the automatic read-out.
    bool m_bNoNewData = false;
    bool m_bFirstNewZeitp = false;
    std::vector<TDatum> m_WrittenDays;
    TDatumUhrzeit m_FirstNewZeitp;

    int GetAnzZeitbasisDropped() const { return m_AnzZeitbasisDropped; }

    // The computer's time taken as the time of the read-out; unset: the present.
    std::optional<TDatumUhrzeit> m_RdTime;

private:
    bool DoReadOut(const wxString& kunde, const TSetupData& setup, void* cbkObj, TRdOutCallback cbkFn);
    // The data files of a file-based logger, one after the other into the day files.
    // False ends the read-out; incomplete is set when a later file or a write failed,
    // time points lay after the read-out or the chosen range of days left newer files
    // unread.
    bool ReadOutFiles(CInterface& ch, CLogger& logger, const wxString& kunde, const TDatumUhrzeit& last,
                      const TDatumUhrzeit& rdTime, bool neverClear, TUnsavedRecords& unsaved, TBusyCursor* busy,
                      bool& incomplete);
    // Writes the records kept by the read-out and says how many and where; false
    // (said) when they could not be written: the logger must keep them.
    bool KeepUnsaved(TUnsavedRecords& unsaved, bool neverClear, TBusyCursor* busy);
    // The last step, only after a complete read-out.
    void ClearLogger(CInterface& ch, CLogger& logger, int resetMode, TBusyCursor* busy);
    // Ends the busy cursor, shows the box unless silent, adds the text to the list.
    void Report(int number, const wxString& text, TBusyCursor* busy);
    void ClearResults();
    // Drops time points first..last and counts them.
    void DropZeitp(TLoggedData& data, int first, int last);
    bool AskInterruption(CUnterbrechungQuestion& q, TBusyCursor* busy);

    wxWindow* m_pParent;
    wxString m_DataDir;
    bool m_bSilent;
    wxArrayString* m_pMsgs;
    int m_AnzZeitbasisDropped = 0;
    // Set only while the logger transfers data.
    void* m_pCbkObj = nullptr;
    TRdOutCallback m_pCbkFn = nullptr;
};
