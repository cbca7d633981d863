#include "readout.h"
#include "readoutzeitraum.h"

#include "busycursor.h"
#include "clock.h"
#include "devlist.h"
#include "kunden.h"
#include "logfile.h"
#include "logfilename.h"
#include "loggeddata.h"
#include "logger.h"
#include "interface.h"
#include "interfacehttp.h"
#include "ravenfiles.h"
#include "ravenformat.h"
#include "ravenorder.h"
#include "recordfate.h"
#include "setupdata.h"
#include "wallstamps.h"
#include "counterstamps.h"
#include "storedzeitp.h"

#include <wx/intl.h>
#include <wx/numformatter.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <new>
#include <optional>

const wxString CZeitbasisQuestion::KindName = "Zeitbasis";
const wxString CUnterbrechungQuestion::KindName = "Unterbrechung";

namespace {

// Ends the busy cursor, shows the box unless silent and adds the text to the list.
void ReportMsg(bool silent, wxArrayString* msgs, wxWindow* parent, TBusyCursor* busy, int number,
               const wxString& text)
{
    if (busy)
        busy->End();
    if (!silent)
        GetInteraction().Message(number, text, wxOK | wxICON_EXCLAMATION, parent);
    if (msgs)
        msgs->Add(text);
}

void BeginBusy(TBusyCursor* busy)
{
    if (busy)
        busy->Begin();
}

} // namespace

CZeitbasisQuestion::CZeitbasisQuestion()
{
    wxDateTime now = wxDateTime::Now();
    now.SetMillisecond(0);
    m_Zeitp.Set(now);
}

wxString CUnterbrechungQuestion::GetText() const
{
    return wxString::Format(
        wxPLURAL("Wegen einer Unterbrechung der Aufzeichnung vor dem %1$s um %2$s Uhr, ist eine ordnungsgemäße, "
                 "zeitliche Zuordnung von %3$d Zeitpunkt nicht möglich.",
                 "Wegen einer Unterbrechung der Aufzeichnung vor dem %1$s um %2$s Uhr, ist eine ordnungsgemäße, "
                 "zeitliche Zuordnung von %3$d Zeitpunkten nicht möglich.",
                 m_AnzZeitp),
        m_Zeitp.Datum().StrLocale(), wxString::Format("%02d:%02d:%02d", m_Zeitp.m_Std, m_Zeitp.m_Min, m_Zeitp.m_Sek),
        m_AnzZeitp);
}

CReadOut::CReadOut(wxWindow* parent, const wxString& dataDir, bool silent, wxArrayString* msgs)
    : m_pParent(parent), m_DataDir(dataDir), m_bSilent(silent), m_pMsgs(msgs)
{
    ClearResults();
}

void CReadOut::ClearResults()
{
    m_bFirstNewZeitp = false;
    m_WrittenDays.clear();
    m_FirstNewZeitp = TDatumUhrzeit();
    m_bIncomplete = false;
    m_bNoNewData = false;
    m_bClockNote = false;
    m_AnzZeitbasisDropped = 0;
}

void CReadOut::Report(int number, const wxString& text, TBusyCursor* busy)
{
    ReportMsg(m_bSilent, m_pMsgs, m_pParent, busy, number, text);
}

wxString CReadOut::GetStatusTxt(int phase)
{
    switch (phase) {
    case 0: return _("Initialisieren...");
    case 1: return _("Daten einlesen...");
    case 2: return _("Daten verarbeiten...");
    case 3: return _("Log-Dateien schreiben...");
    case 4: return _("Auslesen des Loggers erfolgreich beendet!");
    case 5: return _("Auslesen des Loggers unvollständig beendet!");
    case PhaseKeptFileRebuild:
        return wxString::Format(_("Verzeichnis von %s neu erstellen..."), TUnsavedRecords::FileName);
    }
    wxFAIL_MSG("CReadOut::GetStatusTxt: unknown phase");
    return wxString();
}

wxString CReadOut::GetReadStatusTxt(int done, int total, int kind)
{
    if (kind == 0)
        return wxString::Format(wxPLURAL("%1$d von %2$d Zeitpunkt gelesen", "%1$d von %2$d Zeitpunkten gelesen", total),
                                done, total);
    if (kind == 1)
        return wxString::Format(wxPLURAL("%1$s von %2$s Byte gelesen", "%1$s von %2$s Bytes gelesen", total),
                                wxNumberFormatter::ToString(long(done)), wxNumberFormatter::ToString(long(total)));
    wxFAIL_MSG("CReadOut::GetReadStatusTxt: unknown kind");
    return wxString();
}

int CReadOut::WrapperToObjLoggerCallback(void* obj, int done, int total, int kind)
{
    wxCHECK_MSG(obj, 0, "pCbkObj");
    const CReadOut* self = static_cast<const CReadOut*>(obj);
    return self->m_pCbkFn ? self->m_pCbkFn(self->m_pCbkObj, 1, done, total, kind) : 0;
}

// ---- the read-out ----

bool CReadOut::ReadOutLoggerToLogFile(const wxString& kunde, const TSetupData& setup, void* cbkObj,
                                      TRdOutCallback cbkFn)
{
    // The stamps given to a logger's records without clock are kept beside its day files.
    m_KundeDir = GetKundeDir(m_DataDir, kunde);
    m_LogXDir = GetKundeLogXDir(m_DataDir, kunde);
    try {
        return DoReadOut(kunde, setup, cbkObj, cbkFn);
    } catch (const std::bad_alloc&) {
        m_pCbkObj = nullptr;
        m_pCbkFn = nullptr;
        Report(86, _("Nicht genügend freier Arbeitsspeicher (RAM) am Computer verfügbar!"), nullptr);
        return false;
    }
}

bool CReadOut::DoReadOut(const wxString& kunde, const TSetupData& setup, void* cbkObj, TRdOutCallback cbkFn)
{
    std::optional<TBusyCursor> busyCursor;
    if (!m_bSilent || m_pParent)
        busyCursor.emplace(m_pParent);
    TBusyCursor* busy = busyCursor ? &*busyCursor : nullptr;
    const auto phase = [&](int p) {
        if (cbkFn)
            cbkFn(cbkObj, p, 0, 0, 0);
    };
    // The callback reaches the caller only while the logger transfers data.
    struct TCallbackSlots {
        CReadOut& ro;
        ~TCallbackSlots()
        {
            ro.m_pCbkObj = nullptr;
            ro.m_pCbkFn = nullptr;
        }
    } slots{*this};

    phase(0);
    ClearResults();

    std::unique_ptr<CInterface> ch(CInterface::Create(setup));
    if (!ch) {
        Report(71, _("Kommunikation mit Datenlogger nicht möglich."), busy);
        return false;
    }
    if (!ch->Open()) {
        Report(71, ch->GetErrTxt(), busy);
        return false;
    }
    int type = CLogger::lgrNone;
    if (!CLogger::DetectType(*ch, type)) {
        Report(72, _("Kommunikation mit Datenlogger nicht möglich."), busy);
        return false;
    }
    const int setupType = setup.GetLogger();
    if (type != setupType && !(setupType == CLogger::lgrRavenSd && type == CLogger::lgrRaven)) {
        Report(73, _("Typ des Datenloggers stimmt nicht mit Setupeinstellung überein."), busy);
        return false;
    }
    std::unique_ptr<CLogger> logger(CLogger::Create(setupType));
    int mode = -1;
    if (!logger || !logger->GetMode(*ch, mode)) {
        Report(74, _("Fehler bei Kommunikation mit Datenlogger."), busy);
        return false;
    }
    if (mode == 3) {
        Report(75,
               _("Der Stork ist im Transfermodus für Betriebssystem und Funktionsdaten.\nFür den Einsatz als "
                 "Datenlogger muss er im Setup entsprechend konfiguriert werden."),
               busy);
        return false;
    }
    CLogger::TLoggingInfo info;
    if (!logger->GetLoggingInfo(*ch, info)) {
        Report(76, _("Fehler bei Kommunikation mit Datenlogger."), busy);
        return false;
    }
    if (!logger->HasDevLogQuelle() && info.m_Mode != setup.GetLogMode()) {
        Report(80, _("Logging-Modus stimmt nicht mit Setupeinstellung überein."), busy);
        return false;
    }
    if (info.AnzDev() != setup.GetAnzDev()) {
        Report(77, _("Anzahl der geloggten Geräte stimmt nicht mit Setupeinstellung überein."), busy);
        return false;
    }
    for (int i = 0; i < info.AnzDev(); ++i) {
        if (info.m_Devs[i].DevID != setup.GetDevID(i)) {
            Report(81, _("Typ der geloggten Geräte stimmt nicht mit Setupeinstellung überein."), busy);
            return false;
        }
    }
    CDevList devs(setup);
    for (int i = 0; i < std::min(devs.GetAnzDev(), info.AnzDev()); ++i) {
        const CDevice& dev = devs[i];
        if (dev.HasAnzMesswFix())
            continue;
        if (int(info.m_Devs[i].m_BezAnalog.size()) <= dev.GetAnzAnalog() &&
            int(info.m_Devs[i].m_BezDigital.size()) <= dev.GetAnzDigital())
            continue;
        const wxString text = _("Anzahl der geloggten Messwerte stimmt nicht mit Setupeinstellung überein.");
        if (!m_bSilent) {
            if (busy)
                busy->End();
            if (GetInteraction().Message(136, text, wxOK | wxCANCEL | wxICON_EXCLAMATION, m_pParent) != wxOK)
                return false;
            BeginBusy(busy);
        }
        if (m_pMsgs)
            m_pMsgs->Add(text);
        break;
    }

    TDatumUhrzeit last;
    if (!CheckExistingLogFiles(kunde, devs, last, busy))
        return false;
    const TDatumUhrzeit rdTime = ClockNow();
    m_pCbkObj = cbkObj;
    m_pCbkFn = cbkFn;

    const bool neverClear = setup.GetLoggerResetMode() == ResetNiemals;
    // What becomes of each record taken off the logger, and so whether it may be cleared.
    TRecordFate fate(GetKundeDir(m_DataDir, kunde), GetKundeLogXDir(m_DataDir, kunde), setup, last, rdTime);
    fate.OnKeptFileRebuild([&](uint64_t done, uint64_t total) {
        // In bytes while they fit the callback's numbers.
        int kind = LgrCallbackBytes;
        for (; total > uint64_t(INT_MAX); done >>= 10, total >>= 10)
            kind = -1;
        if (cbkFn)
            cbkFn(cbkObj, PhaseKeptFileRebuild, int(done), int(total), kind);
    });
    if (logger->HasLoggedFiles()) {
        ReadOutFiles(*ch, *logger, kunde, fate, neverClear, busy);
    } else {
        auto data = std::make_unique<TLoggedData>();
        data->Init();
        int counter = 0;
        const int result = logger->ReadoutLoggedData(*ch, *data, counter, devs, this, WrapperToObjLoggerCallback);
        m_pCbkObj = nullptr;
        m_pCbkFn = nullptr;
        ch->Close();
        if (result != CLogger::rdOk) {
            // An empty memory (cleared by the last read-out) is no new data, no failure.
            fate.ReadFailed(83, result);
        } else {
            phase(2);
            if (SetZeitbasis(*data, *logger, counter, rdTime, devs, busy)) {
                // Said in a silent run, where nobody chose it; those stored or kept by an
                // earlier read-out are not news.
                const int untimed = fate.DropUntimed(*data, m_AnzZeitbasisDropped);
                if (m_bSilent && untimed > 0)
                    Report(162,
                           wxString::Format(wxPLURAL("%d Zeitpunkt wurde wegen einer Unterbrechung der Aufzeichnung "
                                                     "nicht gespeichert.",
                                                     "%d Zeitpunkte wurden wegen einer Unterbrechung der "
                                                     "Aufzeichnung nicht gespeichert.",
                                                     untimed),
                                            untimed),
                           busy);
                fate.DropInvalid(*data);
                fate.JudgeMemory(*data);
                phase(3);
                WriteLogFiles(*data, kunde, fate);
            } else {
                fate.Cancelled();
            }
        }
    }
    const TRecordFate::TOutcome outcome = fate.Finish(
        [&](int number, const wxString& text) {
            Report(number, text, busy);
            BeginBusy(busy);
        },
        neverClear);
    m_bNoNewData = outcome.m_bNoNewData;
    m_bClockNote = outcome.m_bClockNote;
    if (outcome.m_bEnd)
        return false;
    m_bIncomplete = outcome.m_bIncomplete;
    phase(outcome.m_bMayClear ? 4 : 5);
    if (outcome.m_bMayClear)
        ClearLogger(*ch, *logger, setup.GetLoggerResetMode(), busy);
    return true;
}

void CReadOut::ReadOutFiles(CInterface& ch, CLogger& logger, const wxString& kunde, TRecordFate& fate,
                            bool neverClear, TBusyCursor* busy)
{
    // The listing keeps the names sorted and the sizes at their positions. Every file is
    // listed: a clock that fell back or was set right names files before the stored data.
    wxArrayString names(true);
    std::vector<int64_t> sizes;
    if (!logger.GetLoggedFilesList(ch, names, sizes, TDatum())) {
        fate.Stopped(82, _("Fehler bei Kommunikation mit Datenlogger."));
        return;
    }
    fate.DropFilesReadBefore(names, sizes, neverClear);
    // Set when the chosen range left newer files unread: nothing may be cleared then.
    wxString firstUnread;
    if (!m_bSilent && CReadOutZeitraum::HasLongZeitraum(names)) {
        const wxArrayString all = names;
        CZeitraumQuestion q(names, sizes);
        if (busy)
            busy->End();
        if (!GetInteraction().Ask(q, m_pParent)) {
            fate.Cancelled();
            return;
        }
        BeginBusy(busy);
        if (!names.IsEmpty() && names.Last() != all.Last())
            firstUnread = all[all.Index(names.Last()) + 1];
    }
    if (names.IsEmpty()) {
        fate.ReadFailed(78, CLogger::rdKeineDaten);
        return;
    }
    if (!firstUnread.empty())
        fate.LeftUnread(CReadOutZeitraum::GetLoggedFileZeitp(firstUnread));

    int64_t total64 = 0;
    for (const int64_t size : sizes)
        total64 += std::max<int64_t>(size, 0);
    int total = int(std::min<int64_t>(total64, INT_MAX));
    int done = 0;
    // All stamps first: a clock set back between two files shows only across them. The
    // records are decoded a file at a time afterwards, so that a card of years fits in
    // memory: an SD card's files are read again; a device's are fetched once and kept
    // till then, in memory up to a bound, the others in a temporary file.
    const bool readAgain = dynamic_cast<CHttpPortSdCard*>(&ch) != nullptr;
    CRavenFetchedFiles kept(GetKundeDir(m_DataDir, kunde), !readAgain);
    TFileStamps stamps;
    for (size_t i = 0; i < names.GetCount(); ++i) {
        THttpBuffer bytes;
        int64_t size = sizes[i];
        std::vector<TDatumUhrzeit> fileStamps;
        int result =
            logger.FetchLoggedFile(ch, names[i], &size, done, total, this, WrapperToObjLoggerCallback, bytes);
        if (result == CLogger::rdOk)
            result = logger.StampsOfLoggedFile(bytes, fileStamps);
        const bool keptOk = result != CLogger::rdOk || kept.Keep(std::move(bytes));
        if (result != CLogger::rdOk || !keptOk) {
            // A file missing may hold the record that tells which clock was right:
            // nothing is stored under the judgement of the others, the logger keeps all.
            m_pCbkObj = nullptr;
            m_pCbkFn = nullptr;
            ch.Close();
            fate.StampsFailed(keptOk ? CLogger::GetRdOutErrTxt(result) : kept.GetErrTxt(), i > 0);
            return;
        }
        // Every byte counts, also those a file grew by since the listing.
        const int64_t got = std::max<int64_t>(kept.GetSize(i), std::max<int64_t>(sizes[i], 0));
        total64 += got - std::max<int64_t>(sizes[i], 0);
        total = int(std::min<int64_t>(total64, INT_MAX));
        done = int(std::min<int64_t>(int64_t(done) + got, INT_MAX));
        stamps.AddFile(fileStamps);
    }
    m_pCbkObj = nullptr;
    m_pCbkFn = nullptr;
    const std::vector<size_t> order = RavenFileOrder(stamps, fate.GetRdTime());
    stamps = std::move(stamps).Reordered(order);
    const std::vector<TStampJudge::EKind> kinds = fate.JudgeFiles(stamps);
    for (size_t j = 0; j < order.size(); ++j) {
        THttpBuffer bytes;
        int64_t size = kept.GetSize(order[j]);
        int result = CLogger::rdOk;
        if (!kept.Take(order[j], bytes))
            result = logger.FetchLoggedFile(ch, names[order[j]], &size, 0, 0, nullptr, nullptr, bytes);
        // What grew since is read next time.
        if (bytes.GetSize() > kept.GetSize(order[j]))
            bytes.SetSize(kept.GetSize(order[j]));
        TLoggedData data;
        if (result == CLogger::rdOk)
            result = logger.DecodeLoggedFile(bytes, data);
        // The decoder gives the file's records in order: record i is time point i.
        const TRavenRecordPlaces places(RavenBytes(bytes), names[order[j]]);
        fate.DropInvalid(data, [&](int i) { return places(size_t(i)); });
        bytes = THttpBuffer();
        if (result == CLogger::rdOk && !fate.TakeFile(data, stamps, j, kinds))
            result = CLogger::rdDateiFehler;
        if (result != CLogger::rdOk) {
            fate.FileFailed(result);
            break;
        }
        if (!WriteLogFiles(data, kunde, fate))
            break;
    }
    ch.Close();
}

void CReadOut::ClearLogger(CInterface& ch, CLogger& logger, int resetMode, TBusyCursor* busy)
{
    bool clear = resetMode != ResetNiemals;
    if (!m_bSilent && resetMode == ResetManuell) {
        if (busy)
            busy->End();
        clear = GetInteraction().Message(84,
                                         _("Die Daten wurden erfolgreich eingelesen.\nSoll der Datenspeicher des "
                                           "Loggers gelöscht werden?"),
                                         wxYES_NO | wxICON_EXCLAMATION, m_pParent) == wxYES;
        BeginBusy(busy);
    }
    if (!clear)
        return;
    // The serial and TCP channels were closed after the transfer; the HTTP-style
    // ones open per request.
    if (!dynamic_cast<CHttpPortBase*>(&ch))
        ch.Open();
    if (!logger.DeleteLoggedData(ch))
        Report(85, _("Der Datenspeicher des Loggers konnte nicht gelöscht werden."), busy);
    ch.Close();
}

// ---- the stored day files ----

bool CReadOut::CheckExistingLogFiles(const wxString& kunde, const CDevList& devs, TDatumUhrzeit& last,
                                     TBusyCursor* busy)
{
    last = TDatumUhrzeit(TDatum(1, 1, 0), TUhrzeit(0, 0, 0, 0));
    CLogFileList list;
    list.Init(GetKundeLogXDir(m_DataDir, kunde));
    if (list.IsEmpty())
        return true;

    const CLogFileName& newest = list[list.GetAnzFiles() - 1];
    CLogFile file;
    const int result = file.Open(newest);
    if (result != CLogFile::OpenOk) {
        Report(87,
               wxString::Format(_("Fehler beim Prüfen der vorhandenen Log-Datei: %s"), newest.GetFullPath()) + "\n" +
                   CLogFile::GetOpenErrTxt(result),
               busy);
        return false;
    }
    TUhrzeit time;
    if (!file.ReadDataFrame(&time, nullptr)) {
        // The file named: nothing is read until the user has seen to it.
        Report(89, _("Fehler beim Ermitteln des letzten Zeitpunkts der vorhandenen Log-Dateien.") + "\n" +
                       newest.GetFullPath(),
               busy);
        return false;
    }
    last = TDatumUhrzeit(newest.GetDatum(), time);
    last.m_MSek = 0;

    const CLogFile::TDataHeader& header = file.GetHeader();
    const int n = std::min(header.AnzDev(), devs.GetAnzDev());
    for (int i = 0; i < n; ++i) {
        if (header.m_Devices[i].m_DevID == devs[i].GetDevID())
            continue;
        const wxString text = _("Typ der geloggten Geräte stimmt nicht mit vorhandenen Log-Dateien überein.");
        if (m_bSilent) {
            if (m_pMsgs)
                m_pMsgs->Add(text);
            return false;
        }
        const wxString question = text + "\n" + _("Es wird empfohlen einen anderen bzw. neuen Kunden auszuwählen.") +
                                  "\n" + _("Möchten Sie dennoch mit dem Einlesen der geloggten Daten fortfahren?");
        if (busy)
            busy->End();
        const int answer =
            GetInteraction().Message(88, question, wxYES_NO | wxCANCEL | wxNO_DEFAULT | wxICON_EXCLAMATION, m_pParent);
        if (answer == wxYES) {
            BeginBusy(busy);
            return true;
        }
        if (m_pMsgs)
            m_pMsgs->Add(question);
        return false;
    }
    return true;
}

bool CReadOut::WriteLogFiles(const TLoggedData& data, const wxString& kunde, TRecordFate& fate)
{
    const wxString folder = GetKundeLogXDir(m_DataDir, kunde);
    auto tmp = std::make_unique<CLogFileTmp>();
    CLogFileName name;
    bool open = false;
    const TLoggedDevInfoBlock* prevInfo = nullptr;

    // The results as they were before the day being written: a day that fails keeps
    // its old contents, so the results must not name its new time points.
    size_t daysBefore = m_WrittenDays.size();
    bool firstBefore = m_bFirstNewZeitp;
    TDatumUhrzeit firstZeitpBefore = m_FirstNewZeitp;

    // The time points before the day being written are in committed days.
    size_t dayFirst = 0;
    // Time points a day file holds a later time for although they are later than the
    // stored data seen before reading: another read-out wrote it meanwhile.
    std::vector<size_t> skipped;
    // The temporary file goes before the box is shown: the day file is as it was.
    auto fail = [&](const wxString& detail) {
        tmp.reset();
        m_WrittenDays.resize(daysBefore);
        m_bFirstNewZeitp = firstBefore;
        m_FirstNewZeitp = firstZeitpBefore;
        wxString text = wxString::Format(_("Fehler beim Schreiben der Log-Datei: %s"), name.GetFullPath());
        if (!detail.empty())
            text += "\n" + detail;
        fate.Written(data, dayFirst, skipped);
        fate.WriteFailed(text);
        return false;
    };

    for (size_t i = 0; i < size_t(data.AnzZeitp()); ++i) {
        const TLoggedZeitp& zp = data.m_ZpArr[i];
        if (zp.m_bInvalid)
            continue;
        if (!open || zp.m_Datum != name.GetDatum()) {
            if (open && !tmp->Commit())
                return fail(wxString());
            open = false;
            dayFirst = i;
            daysBefore = m_WrittenDays.size();
            firstBefore = m_bFirstNewZeitp;
            firstZeitpBefore = m_FirstNewZeitp;
            name.Set(folder, zp.m_Datum);
            // Open creates the log and year folders when they are missing.
            const int result = tmp->Open(name);
            if (result != CLogFile::OpenOk)
                return fail(CLogFile::GetOpenErrTxt(result));
            open = true;
            prevInfo = nullptr;
        }
        if (!tmp->IsNewerThanStored(zp.m_Uhrzeit)) {
            skipped.push_back(i);
            continue;
        }
        if (m_WrittenDays.empty() || m_WrittenDays.back() != zp.m_Datum)
            m_WrittenDays.push_back(zp.m_Datum);
        if (!m_bFirstNewZeitp) {
            m_bFirstNewZeitp = true;
            m_FirstNewZeitp = TDatumUhrzeit(zp.m_Datum, zp.m_Uhrzeit);
        }
        const bool sameLayout = !data.m_ForceLayoutCheck && zp.m_pInfo == prevInfo;
        if (!tmp->GetLogFile().WriteDataFrame(zp.m_Uhrzeit, zp.m_Messw, zp.m_pInfo, sameLayout))
            return fail(wxString());
        prevInfo = zp.m_pInfo;
    }
    if (open && !tmp->Commit())
        return fail(wxString());
    fate.Written(data, size_t(data.AnzZeitp()), skipped);
    return true;
}

// ---- time base of loggers without clock ----

void CReadOut::DropZeitp(TLoggedData& data, int first, int last)
{
    for (int i = first; i <= last; ++i) {
        TLoggedZeitp& zp = data.m_ZpArr[i];
        if (!zp.m_bInvalid) {
            zp.m_bInvalid = true;
            ++m_AnzZeitbasisDropped;
        }
    }
}

bool CReadOut::AskInterruption(CUnterbrechungQuestion& q, TBusyCursor* busy)
{
    if (busy)
        busy->End();
    if (!GetInteraction().Ask(q, m_pParent))
        return false;
    BeginBusy(busy);
    return true;
}

bool CReadOut::SetZeitbasis(TLoggedData& data, const CLogger& logger, int counter, const TDatumUhrzeit& rdTime,
                            const CDevList& devs, TBusyCursor* busy)
{
    if (logger.HasLgrRTC())
        return true;
    for (int i = 0; i < devs.GetAnzDev(); ++i)
        if (devs[i].HasDevRTC())
            return true;
    const int n = data.AnzZeitp();
    if (n == 0)
        return true;

    const int64_t tick = logger.GetZeitTickMs();
    const auto cnt = [&](int i) { return int64_t(data.m_ZpArr[i].m_Counter); };
    const auto msOf = [](const TDatumUhrzeit& t) { return int64_t(t.GetDateTime().GetValue().GetValue()); };
    TLocalTimes local;
    // The time points before an interruption cannot be placed: they are not stored
    // but kept, stamped with the latest time they can have been made. A counter starts
    // from zero, so at least the counter's value of the time point after the
    // interruption lies between them.
    int untimed = 0;
    const auto least = [&](int64_t after) { return std::max<int64_t>(after, 1) * tick; };

    // The runs of the counter, and those an earlier read-out stamped: a record it
    // stamped keeps its stamp, whatever the phase of the counter against the computer's
    // clock now (counterstamps.h).
    std::vector<int> runFirst;
    for (int i = 0; i < n; ++i)
        if (i == 0 || cnt(i) - cnt(i - 1) <= 0)
            runFirst.push_back(i);
    const int anzRuns = int(runFirst.size());
    const auto runLast = [&](int r) { return r + 1 < anzRuns ? runFirst[size_t(r) + 1] - 1 : n - 1; };
    TCounterStamps stamped(m_KundeDir, tick);
    stamped.Load();
    struct TKnown {
        const TCounterStamps::TRun* run = nullptr;
        int anchor = -1;
    };
    std::vector<TKnown> known(static_cast<size_t>(anzRuns));
    // Only while the day files hold the anchor as it was stamped: day files removed to
    // read a memory again are read as new.
    TStoredZeitp held(m_LogXDir);
    for (int r = 0; r < anzRuns; ++r) {
        TKnown& k = known[size_t(r)];
        k.anchor = stamped.FindAnchor(data, runFirst[size_t(r)], runLast(r), &k.run);
        // The record before it too, where there is one: a record of the same counter and
        // values alone could be a later one's.
        for (int i = k.anchor; k.run && i >= std::max(k.anchor - 1, runFirst[size_t(r)]); --i) {
            const TMesswDevsView values(data.m_ZpArr[i].m_Messw);
            if (!held.Holds(local.At(k.run->At(int(cnt(i)), tick)), &values))
                k = TKnown();
        }
    }
    const TKnown& tail = known.back();

    bool verbunden = true;
    TDatumUhrzeit last;
    if (!m_bSilent) {
        CZeitbasisQuestion q;
        if (busy)
            busy->End();
        if (!GetInteraction().Ask(q, m_pParent))
            return false;
        BeginBusy(busy);
        verbunden = q.m_bVerbunden;
        last = q.m_Zeitp;
        wxCHECK_MSG(verbunden || last.IsValid(), false, "CReadOut::SetZeitbasis: invalid moment of disconnection");
    }
    // The last time point as the moment of the read-out or of the disconnection says.
    std::optional<int64_t> fresh;
    if (!verbunden) {
        fresh = msOf(last);
    } else {
        const int64_t diff = (int64_t(counter) - cnt(n - 1)) * tick;
        if (diff >= 0) {
            fresh = msOf(rdTime) - diff;
        } else if (!tail.run) {
            // The counter was reset after the last record.
            CUnterbrechungQuestion q(rdTime, n);
            if (!m_bSilent && !AskInterruption(q, busy))
                return false;
            if (m_bSilent || q.m_bVerwerfen) {
                untimed = n;
                fresh = msOf(rdTime) - least(counter);
            } else {
                fresh = msOf(rdTime) - int64_t(q.m_Minuten) * 60000;
            }
        }
        // A run stamped before whose counter restarted after its last record: the
        // counter says when its newer records were made.
    }
    int64_t lastMs = fresh.value_or(0);
    if (tail.run) {
        // The records after the anchor are new. Counted from this read-out unless that
        // puts the first of them at or before the anchor's second: the phase of the
        // counter, or a computer clock set back by minutes since. The counter goes on
        // from the anchor then, as it did, unless the computer's clock says the anchor
        // lies more than an hour after its time.
        constexpr int64_t HourMs = 3600 * 1000;
        const auto sec = [](int64_t ms) { return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000); };
        const int a = tail.anchor;
        lastMs = tail.run->After(int(cnt(n - 1)), tick);
        if (a < n - 1 && fresh) {
            const int64_t first = *fresh - (cnt(n - 1) - cnt(a + 1)) * tick;
            const int64_t anchorMs = tail.run->At(int(cnt(a)), tick);
            if (sec(first) > sec(anchorMs) || anchorMs - first > HourMs)
                lastMs = *fresh;
        }
    }
    std::vector<int64_t> ms(size_t(n), 0);
    ms[size_t(n) - 1] = lastMs;
    // The moment of disconnection as the user gave it.
    const bool exactLast = !verbunden && fresh && lastMs == *fresh;
    const auto zeitpAt = [&](int t) { return t == n - 1 && exactLast ? last : local.At(ms[size_t(t)]); };

    // Every time point from the one after it by the counter's steps, in UTC, so that a
    // change of daylight-saving time is dealt with by the local-time conversion.
    int r = anzRuns - 1;
    for (int t = n - 2; t >= 0; --t) {
        int64_t d = (cnt(t + 1) - cnt(t)) * tick;
        if (d <= 0)
            --r;
        const TKnown& k = known[size_t(r)];
        if (k.run && (r < anzRuns - 1 || t <= k.anchor)) {
            // Before its anchor as stamped then; after it (a run that restarted since) as
            // its counter went on.
            ms[size_t(t)] = k.run->At(int(cnt(t)), tick);
            continue;
        }
        if (d <= 0) {
            d = least(cnt(t + 1));
            if (untimed == 0) {
                CUnterbrechungQuestion q(zeitpAt(t + 1), t + 1);
                if (!m_bSilent && !AskInterruption(q, busy))
                    return false;
                if (m_bSilent || q.m_bVerwerfen)
                    untimed = t + 1;
                else
                    d = int64_t(q.m_Minuten) * 60000;
            }
        }
        ms[size_t(t)] = ms[size_t(t) + 1] - d;
    }
    for (int t = n - 1; t >= 0; --t) {
        const TDatumUhrzeit at = zeitpAt(t);
        data.m_ZpArr[t].m_Datum = at.Datum();
        data.m_ZpArr[t].m_Uhrzeit = at.Uhrzeit();
    }

    // What the next read-out of this memory needs: every run stamped now, and the known
    // ones still in the memory.
    std::vector<TCounterStamps::TRun> keep;
    for (int rr = 0; rr < anzRuns; ++rr) {
        const int first = runFirst[size_t(rr)], end = runLast(rr);
        const bool timed = end >= untimed;
        const TKnown& k = known[size_t(rr)];
        if (!k.run && !timed)
            continue;
        TCounterStamps::TRun run = k.run ? *k.run : TCounterStamps::TRun();
        if (timed)
            run.Extend(int(cnt(end)), TCounterStamps::Hash(data.m_ZpArr[end]), ms[size_t(end)], int(cnt(first)), tick);
        else
            run.Extend(run.m_AnchorCounter, run.m_AnchorHash, run.At(run.m_AnchorCounter, tick), int(cnt(first)), tick);
        keep.push_back(std::move(run));
    }
    stamped.Save(keep);

    if (untimed > 0) {
        DropZeitp(data, 0, untimed - 1);
        BeginBusy(busy);
    }
    return true;
}
