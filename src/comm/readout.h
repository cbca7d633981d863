// One read-out of one customer's logger into the customer's day log files.
// Windowless: every message box and question goes through the interaction
// (interaction.h); a silent read-out (the automatic one) shows nothing and only
// collects its texts in the caller's list.
#pragma once

#include "datumuhrzeit.h"
#include "interaction.h"

#include <wx/arrstr.h>
#include <wx/string.h>
#include <vector>

class CDevList;
class CInterface;
class CLogger;
class TSetupData;
class TBusyCursor;
class TLoggedData;
class TRecordFate;
class wxWindow;

// Progress of a read-out: (object, phase, done, total, kind). Phase 1 carries the
// logger's transfer progress (kind 0 time points, 1 bytes); PhaseKeptFileRebuild, which
// may come within any other and ends with done == total, the bytes of "Ungespeichert.csv"
// read (kind 1; -1: a share of them, the file too large for the numbers); the others
// 0, 0, 0.
typedef int (*TRdOutCallback)(void* obj, int phase, int done, int total, int kind);
enum { PhaseKeptFileRebuild = 6 };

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
    // temporary copy; fills the results. False after a write error: the day being
    // written keeps its old contents, days committed before stay written. The fate is
    // told what was written, what a day file held a later time for (not written), and
    // the error, which it says.
    bool WriteLogFiles(const TLoggedData& data, const wxString& kunde, TRecordFate& fate);
    // Gives the time points of a logger without clock their date and time, counting
    // back along the time counter from the last one. False only when the user
    // cancelled a question. The time points before an interruption of the counter that
    // the user or a silent run drops are the first ones, as many as it dropped: they
    // get the latest time they can have been made (as if the counter had restarted
    // from zero right after them). A record an earlier read-out of the customer stamped, whose
    // day file still holds it, keeps that stamp (counterstamps.h).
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
    // One of the texts said is the note on the clocks (the card's stamps hours after the
    // computer's time): no failure for the automatic read-out either.
    bool m_bClockNote = false;
    bool m_bFirstNewZeitp = false;
    std::vector<TDatum> m_WrittenDays;
    TDatumUhrzeit m_FirstNewZeitp;

private:
    bool DoReadOut(const wxString& kunde, const TSetupData& setup, void* cbkObj, TRdOutCallback cbkFn);
    // The data files of a file-based logger, one after the other into the day files;
    // what stops it (a failed listing, a cancelled question too) is told to the fate.
    void ReadOutFiles(CInterface& ch, CLogger& logger, const wxString& kunde, TRecordFate& fate, bool neverClear,
                      TBusyCursor* busy);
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
    wxString m_KundeDir;  // of the read-out running; empty: the stamps given are not kept
    wxString m_LogXDir;
    bool m_bSilent;
    wxArrayString* m_pMsgs;
    int m_AnzZeitbasisDropped = 0;
    // Set only while the logger transfers data.
    void* m_pCbkObj = nullptr;
    TRdOutCallback m_pCbkFn = nullptr;
};
