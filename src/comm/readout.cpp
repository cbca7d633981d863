#include "readout.h"
#include "readoutzeitraum.h"

#include "busycursor.h"
#include "devlist.h"
#include "kunden.h"
#include "logfile.h"
#include "logfilename.h"
#include "loggeddata.h"
#include "logger.h"
#include "interface.h"
#include "interfacehttp.h"
#include "ravenorder.h"
#include "setupdata.h"
#include "storedzeitp.h"
#include "unsavedrecords.h"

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

wxString OverlapTxt(int n)
{
    return wxString::Format(wxPLURAL("%d Zeitpunkt konnte wegen Zeitüberschneidung mit bereits vorhandenen "
                                     "Daten nicht ausgewertet werden.",
                                     "%d Zeitpunkte konnten wegen Zeitüberschneidung mit bereits vorhandenen "
                                     "Daten nicht ausgewertet werden.",
                                     n),
                            n);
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
    TDatumUhrzeit rdTime;
    rdTime.Set(wxDateTime::Now());
    if (m_RdTime)
        rdTime = *m_RdTime;
    m_pCbkObj = cbkObj;
    m_pCbkFn = cbkFn;

    const bool neverClear = setup.GetLoggerResetMode() == ResetNiemals;
    bool incomplete = false;
    // What the read-out takes off the logger and does not store.
    TUnsavedRecords unsaved(GetKundeDir(m_DataDir, kunde), setup);
    if (logger->HasLoggedFiles()) {
        if (!ReadOutFiles(*ch, *logger, kunde, last, rdTime, neverClear, unsaved, busy, incomplete))
            return false;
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
            m_bNoNewData = result == CLogger::rdKeineDaten;
            Report(83, CLogger::GetRdOutErrTxt(result), busy);
            return false;
        }
        phase(2);
        if (!SetZeitbasis(*data, *logger, counter, rdTime, devs, busy))
            return false;
        TZeitpCheck check(last, rdTime);
        TStoredZeitp held(GetKundeLogXDir(m_DataDir, kunde));
        check.Keep(held, unsaved);
        check.MarkInvalid(*data);
        check.MarkOverlap(*data);
        if (!check.ShowDropped(m_bSilent, neverClear, m_pMsgs, m_pParent, busy)) {
            m_bNoNewData = true;
            return false;
        }
        incomplete = check.KeepsZeitp();
        phase(3);
        const bool written = WriteLogFiles(*data, kunde, busy);
        if (!KeepUnsaved(unsaved, neverClear, busy))
            incomplete = true;
        if (!written) {
            // The days committed before the failing one stay stored.
            if (m_WrittenDays.empty())
                return false;
            BeginBusy(busy);
            incomplete = true;
        }
    }
    m_bIncomplete = incomplete;
    phase(incomplete ? 5 : 4);
    if (!incomplete)
        ClearLogger(*ch, *logger, setup.GetLoggerResetMode(), busy);
    return true;
}

namespace {

// On a memory never cleared, files named this long before the stored data were read
// before when their day is stored: a card of years is not checked record by record.
constexpr int ReadBeforeHours = 3 * 24;

// Drops the listed files that were read before: those begun before the day of the
// last file named before the day of the stored data whose first record the stored data
// hold. The files of that day stay, as a file that began before a stored record of a
// clock set right later may still grow. Nothing stored: every file stays. On a memory
// never cleared, a file named ReadBeforeHours before that day counts as read when its
// day is stored (its records repeat stored ones, or lie too far before them to be
// stored); a file of a day not stored is read.
void KeepUnreadFiles(wxArrayString& names, std::vector<int64_t>& sizes, const TDatumUhrzeit& last,
                     TStoredZeitp& stored, bool neverClear)
{
    if (last.m_Jahr <= 0)
        return;
    const auto dayStart = [](const TDatum& day) {
        return CReadOutZeitraum::GetLoggedFileName(TDatumUhrzeit(day, TUhrzeit(0, 0, 0, 0)));
    };
    TDatum firstDay = last.Datum();
    for (size_t i = names.GetCount(); i-- > 0;) {
        if (names[i] < dayStart(firstDay)) {
            firstDay = CReadOutZeitraum::GetLoggedFileZeitp(names[i]).Datum();
            break;
        }
    }
    const wxString first = dayStart(firstDay);
    TDatumUhrzeit far;
    far.Set(firstDay.GetDateTime() - wxTimeSpan::Hours(ReadBeforeHours));
    const wxString farName = CReadOutZeitraum::GetLoggedFileName(far);
    std::vector<bool> read(names.GetCount(), false);
    for (size_t i = 0; i < names.GetCount() && names[i] < first; ++i) {
        const TDatumUhrzeit named = CReadOutZeitraum::GetLoggedFileZeitp(names[i]);
        read[i] = neverClear && names[i] < farName ? stored.HasDay(named.Datum()) : stored.Holds(named);
    }
    wxArrayString kept(true);
    std::vector<int64_t> keptSizes;
    for (size_t i = 0; i < names.GetCount(); ++i) {
        if (!read[i]) {
            kept.Add(names[i]);
            keptSizes.push_back(sizes[i]);
        }
    }
    names = kept;
    sizes = std::move(keptSizes);
}

} // namespace

bool CReadOut::KeepUnsaved(TUnsavedRecords& unsaved, bool neverClear, TBusyCursor* busy)
{
    const int anz = unsaved.GetAnzAdded();
    wxString err;
    if (!unsaved.Commit(err)) {
        wxString text = wxString::Format(_("Die nicht gespeicherten Zeitpunkte konnten nicht in der Datei %s "
                                           "aufbewahrt werden."),
                                         unsaved.GetPath());
        if (!err.empty())
            text += "\n" + err;
        if (!neverClear)
            text += "\n" + _("Der Datenspeicher des Loggers wird deshalb nicht gelöscht.");
        Report(174, text, busy);
        BeginBusy(busy);
        return false;
    }
    if (anz == 0)
        return true;
    Report(173,
           wxString::Format(wxPLURAL("%1$d nicht gespeicherter Zeitpunkt wurde in der Datei %2$s aufbewahrt.",
                                     "%1$d nicht gespeicherte Zeitpunkte wurden in der Datei %2$s aufbewahrt.", anz),
                            anz, unsaved.GetPath()),
           busy);
    BeginBusy(busy);
    return true;
}

bool CReadOut::ReadOutFiles(CInterface& ch, CLogger& logger, const wxString& kunde, const TDatumUhrzeit& last,
                            const TDatumUhrzeit& rdTime, bool neverClear, TUnsavedRecords& unsaved, TBusyCursor* busy,
                            bool& incomplete)
{
    // The listing keeps the names sorted and the sizes at their positions. Every file is
    // listed: a clock that fell back or was set right names files before the stored data.
    wxArrayString names(true);
    std::vector<int64_t> sizes;
    if (!logger.GetLoggedFilesList(ch, names, sizes, TDatum())) {
        Report(82, _("Fehler bei Kommunikation mit Datenlogger."), busy);
        return false;
    }
    TStoredZeitp stored(GetKundeLogXDir(m_DataDir, kunde));
    KeepUnreadFiles(names, sizes, last, stored, neverClear);
    // Set when the chosen range left newer files unread: nothing may be cleared then.
    wxString firstUnread;
    if (!m_bSilent && CReadOutZeitraum::HasLongZeitraum(names)) {
        const wxArrayString all = names;
        CZeitraumQuestion q(names, sizes);
        if (busy)
            busy->End();
        if (!GetInteraction().Ask(q, m_pParent))
            return false;
        BeginBusy(busy);
        if (!names.IsEmpty() && names.Last() != all.Last())
            firstUnread = all[all.Index(names.Last()) + 1];
    }
    if (names.IsEmpty()) {
        m_bNoNewData = true;
        Report(78, CLogger::GetRdOutErrTxt(CLogger::rdKeineDaten), busy);
        return false;
    }

    TZeitpCheck check(last, rdTime);
    check.Keep(stored, unsaved);
    int64_t total64 = 0;
    for (const int64_t size : sizes)
        total64 += std::max<int64_t>(size, 0);
    const int total = int(std::min<int64_t>(total64, INT_MAX));
    int done = 0;
    // All stamps first: a clock set back between two files shows only across them. The
    // records are decoded a file at a time afterwards, so a card of years fits in
    // memory: an SD card's files are read again, a device's are kept as they came.
    const bool readAgain = dynamic_cast<CHttpPortSdCard*>(&ch) != nullptr;
    struct TFetched {
        THttpBuffer bytes;  // empty when read again
        unsigned int size = 0;
    };
    std::vector<TFetched> fetched;
    TFileStamps stamps;
    for (size_t i = 0; i < names.GetCount(); ++i) {
        THttpBuffer bytes;
        int64_t size = sizes[i];
        std::vector<TDatumUhrzeit> fileStamps;
        int result =
            logger.FetchLoggedFile(ch, names[i], &size, done, total, this, WrapperToObjLoggerCallback, bytes);
        if (result == CLogger::rdOk)
            result = logger.StampsOfLoggedFile(bytes, fileStamps);
        if (result != CLogger::rdOk) {
            Report(79, CLogger::GetRdOutErrTxt(result), busy);
            if (i == 0)
                return false;
            BeginBusy(busy);
            incomplete = true;
            break;
        }
        done = int(std::min<int64_t>(int64_t(done) + std::max<int64_t>(sizes[i], 0), INT_MAX));
        stamps.AddFile(fileStamps);
        const unsigned int got = bytes.GetSize();
        fetched.push_back({readAgain ? THttpBuffer() : std::move(bytes), got});
    }
    m_pCbkObj = nullptr;
    m_pCbkFn = nullptr;
    const std::vector<size_t> order = RavenFileOrder(stamps, rdTime);
    stamps = std::move(stamps).Reordered(order);
    const std::vector<TStampJudge::EKind> kinds = check.JudgeFiles(stamps);
    size_t kindsAt = 0;
    for (size_t j = 0; j < order.size(); ++j) {
        TFetched& file = fetched[order[j]];
        int result = CLogger::rdOk;
        if (readAgain) {
            int64_t size = file.size;
            result = logger.FetchLoggedFile(ch, names[order[j]], &size, 0, 0, nullptr, nullptr, file.bytes);
            // What grew since is read next time.
            file.bytes.SetSize(file.size);
        }
        TLoggedData data;
        if (result == CLogger::rdOk)
            result = logger.DecodeLoggedFile(file.bytes, data);
        file.bytes = THttpBuffer();
        check.MarkInvalid(data);
        // The file read again must be the one judged.
        const int64_t* judged = stamps.Begin(j);
        for (const TLoggedZeitp& zp : data.m_ZpArr) {
            if (zp.m_bInvalid)
                continue;
            if (judged == stamps.End(j) || *judged != WallMs(TDatumUhrzeit(zp.m_Datum, zp.m_Uhrzeit)))
                break;
            ++judged;
        }
        if (result == CLogger::rdOk && judged != stamps.End(j))
            result = CLogger::rdDateiFehler;
        if (result != CLogger::rdOk) {
            Report(79, CLogger::GetRdOutErrTxt(result), busy);
            BeginBusy(busy);
            incomplete = true;
            break;
        }
        check.TakeFile(data, kinds.data() + kindsAt, stamps.AnzStamps(j));
        kindsAt += stamps.AnzStamps(j);
        if (!WriteLogFiles(data, kunde, busy)) {
            BeginBusy(busy);
            incomplete = true;
            break;
        }
    }
    fetched.clear();
    ch.Close();
    if (!neverClear && !incomplete && !check.HasNew() && check.GetAnzInvalid() == 0 &&
        !check.KeepsZeitp() && check.GetAnzAhead() == 0 && check.GetAnzOverlap() == 0) {
        // Only what was stored before: as when no file was listed ("niemals" says so
        // below).
        m_bNoNewData = true;
        Report(78, CLogger::GetRdOutErrTxt(CLogger::rdKeineDaten), busy);
        return false;
    }
    if (!check.ShowDropped(m_bSilent, neverClear, m_pMsgs, m_pParent, busy)) {
        m_bNoNewData = true;
        return false;
    }
    if (check.KeepsZeitp())
        incomplete = true;
    if (!KeepUnsaved(unsaved, neverClear, busy))
        incomplete = true;

    if (!firstUnread.empty()) {
        // The user limited the range: the files after it were not read and must survive.
        incomplete = true;
        const TDatumUhrzeit from = CReadOutZeitraum::GetLoggedFileZeitp(firstUnread);
        wxString text = wxString::Format(_("Die Daten ab dem %1$s um %2$s Uhr wurden nicht ausgelesen."),
                                         from.Datum().StrLocale(),
                                         wxString::Format("%02d:%02d:%02d", from.m_Std, from.m_Min, from.m_Sek));
        if (!neverClear)
            text += "\n" + _("Der Datenspeicher des Loggers wird deshalb nicht gelöscht.");
        Report(163, text, busy);
        BeginBusy(busy);
    }
    return true;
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

// ---- time points that cannot be stored ----

namespace {

TDatumUhrzeit Now()
{
    TDatumUhrzeit now;
    now.Set(wxDateTime::Now());
    return now;
}

} // namespace

CReadOut::TZeitpCheck::TZeitpCheck(const TDatumUhrzeit& stored) : TZeitpCheck(stored, Now())
{
}

CReadOut::TZeitpCheck::TZeitpCheck(const TDatumUhrzeit& stored, const TDatumUhrzeit& rdTime)
    : m_Judge(stored, rdTime), m_RdTime(rdTime)
{
}

bool CReadOut::TZeitpCheck::Unheld(const TLoggedZeitp& zp, int why)
{
    if (!m_pUnsaved)
        return true;
    const TDatumUhrzeit t(zp.m_Datum, zp.m_Uhrzeit);
    if (t.IsValid() && !(m_Judge.GetStored() < t)) {
        const TMesswDevsView values(zp.m_Messw);
        if (m_pHeld->Holds(t, &values))
            return false;
    }
    return m_pUnsaved->Add(m_RdTime, zp, why);
}

void CReadOut::TZeitpCheck::MarkInvalid(TLoggedData& data)
{
    // Any year has its calendar.
    for (TLoggedZeitp& zp : data.m_ZpArr) {
        if (!zp.m_bInvalid && !TDatumUhrzeit(zp.m_Datum, zp.m_Uhrzeit).IsValid()) {
            zp.m_bInvalid = true;
            if (Unheld(zp, 90))
                ++m_AnzInvalid;
        }
    }
}

void CReadOut::TZeitpCheck::MarkOverlap(TLoggedData& data)
{
    std::vector<TLoggedZeitp*> open;
    std::vector<TDatumUhrzeit> stamps;
    for (TLoggedZeitp& zp : data.m_ZpArr) {
        if (!zp.m_bInvalid) {
            open.push_back(&zp);
            stamps.emplace_back(zp.m_Datum, zp.m_Uhrzeit);
        }
    }
    const std::vector<TStampJudge::EKind> kinds = m_Judge.Judge(stamps);
    m_bHasNew = m_bHasNew || std::find(kinds.begin(), kinds.end(), TStampJudge::Store) != kinds.end();
    Take(open, kinds);
}

void CReadOut::TZeitpCheck::Take(const std::vector<TLoggedZeitp*>& open, const std::vector<TStampJudge::EKind>& kinds)
{
    // Of the records the logger gives up, each one is stored, found in the day files,
    // or kept; said once, by the read-out that kept it.
    const bool keeping = m_pUnsaved != nullptr;
    for (size_t i = 0; i < open.size(); ++i) {
        const TLoggedZeitp& zp = *open[i];
        switch (kinds[i]) {
        case TStampJudge::Store:
            // Kept by an earlier read-out of a memory not cleared, stored now: not twice.
            if (keeping)
                m_pUnsaved->Forget(zp);
            continue;
        case TStampJudge::Repeat:
            // Stored before, the judge says: unless the day files disagree.
            if (keeping && Unheld(zp, 91))
                ++m_AnzOverlap;
            break;
        case TStampJudge::Overlap:
            if (Unheld(zp, 91))
                ++m_AnzOverlap;
            break;
        case TStampJudge::OverlapNew:
            if (Unheld(zp, 91)) {
                ++m_AnzOverlap;
                ++m_AnzOverlapNew;
            }
            break;
        case TStampJudge::Future: ++m_AnzFuture; break;
        case TStampJudge::Waiting: ++m_AnzWaiting; break;
        case TStampJudge::Ahead:
            ++m_AnzAhead;
            if (Unheld(zp, 171))
                ++m_AnzAheadNew;
            break;
        case TStampJudge::AheadAgain:
            ++m_AnzAhead;
            // Said by the read-out that kept it.
            if (keeping && Unheld(zp, 171))
                ++m_AnzAheadNew;
            break;
        }
        open[i]->m_bInvalid = true;
    }
}

std::vector<TStampJudge::EKind> CReadOut::TZeitpCheck::JudgeFiles(const TFileStamps& stampsInOrder)
{
    std::vector<TStampJudge::EKind> kinds = m_Judge.Judge(stampsInOrder.All());
    m_bHasNew = m_bHasNew || std::find(kinds.begin(), kinds.end(), TStampJudge::Store) != kinds.end();
    return kinds;
}

void CReadOut::TZeitpCheck::TakeFile(TLoggedData& data, const TStampJudge::EKind* kinds, size_t anz)
{
    std::vector<TLoggedZeitp*> open;
    for (TLoggedZeitp& zp : data.m_ZpArr)
        if (!zp.m_bInvalid)
            open.push_back(&zp);
    wxCHECK_RET(open.size() == anz, "TakeFile: the kinds do not fit the file's records");
    Take(open, std::vector<TStampJudge::EKind>(kinds, kinds + anz));
}

bool CReadOut::TZeitpCheck::ShowDropped(bool silent, bool neverClear, wxArrayString* msgs, wxWindow* parent,
                                        TBusyCursor* busy)
{
    if (m_AnzInvalid > 0) {
        ReportMsg(silent, msgs, parent, busy, 90,
                  wxString::Format(wxPLURAL("%d Zeitpunkt wurde wegen ungültigem Zeitstempel nicht ausgewertet.",
                                            "%d Zeitpunkte wurden wegen ungültigem Zeitstempel nicht ausgewertet.",
                                            m_AnzInvalid),
                                   m_AnzInvalid));
        BeginBusy(busy);
    }
    if (KeepsZeitp()) {
        wxString text;
        if (m_AnzFuture > 0) {
            text = wxString::Format(wxPLURAL("%1$d Zeitpunkt liegt mehr als %2$d Stunden nach dem Zeitpunkt des "
                                             "Auslesens und wurde nicht gespeichert; der Datenlogger behält ihn.",
                                             "%1$d Zeitpunkte liegen mehr als %2$d Stunden nach dem Zeitpunkt des "
                                             "Auslesens und wurden nicht gespeichert; der Datenlogger behält sie.",
                                             m_AnzFuture),
                                    m_AnzFuture, TStampJudge::FutureBoundHours) +
                   "\n";
            if (m_AnzWaiting > 0)
                text += wxString::Format(wxPLURAL("%d weiterer Zeitpunkt liegt nach dem Zeitpunkt des Auslesens; er "
                                                  "stammt von derselben Uhr und bleibt ebenfalls auf dem Datenlogger.",
                                                  "%d weitere Zeitpunkte liegen nach dem Zeitpunkt des Auslesens; sie "
                                                  "stammen von derselben Uhr und bleiben ebenfalls auf dem "
                                                  "Datenlogger.",
                                                  m_AnzWaiting),
                                         m_AnzWaiting) +
                        "\n";
        }
        text += _("Bitte stellen Sie die Uhr des Datenloggers, der Geräte oder des Computers richtig.");
        if (!neverClear)
            text += "\n" + _("Der Datenspeicher des Loggers wird deshalb nicht gelöscht.");
        ReportMsg(silent, msgs, parent, busy, 170, text);
        BeginBusy(busy);
    }
    // Said once, at the read-out that first sees the clock set back: a memory that is
    // not cleared ("niemals", or records left on it) is read again.
    const int anzAhead = m_AnzAheadNew;
    if (anzAhead > 0) {
        wxString text = wxString::Format(wxPLURAL("%d Zeitpunkt wurde von einer vorgehenden Uhr gestempelt, die danach "
                                                  "zurückgestellt wurde, und nicht gespeichert.",
                                                  "%d Zeitpunkte wurden von einer vorgehenden Uhr gestempelt, die "
                                                  "danach zurückgestellt wurde, und nicht gespeichert.",
                                                  anzAhead),
                                         anzAhead);
        // Otherwise the other boxes say what became of them: said only when every
        // record not stamped ahead was stored or found stored.
        if (!m_Judge.LeftAfterSetBack() && m_AnzOverlap == 0 && m_AnzInvalid == 0 && !KeepsZeitp())
            text += "\n" + _("Die Zeitpunkte nach dem Zurückstellen der Uhr werden gespeichert.");
        ReportMsg(silent, msgs, parent, busy, 171, text);
        BeginBusy(busy);
    }
    // The logger keeps its memory with "niemals", so every read-out delivers the
    // stored data again: only overlaps after new data, or of records the stored data
    // do not hold, are worth a word.
    // Without keeping (the judge alone) overlaps with "niemals" are the stored data again.
    const bool keeping = m_pUnsaved != nullptr;
    const bool nothingSaid = !keeping || (m_AnzOverlap == 0 && m_AnzAheadNew == 0 && m_AnzInvalid == 0);
    if (neverClear && !HasNew() && !KeepsZeitp() && nothingSaid) {
        ReportMsg(silent, msgs, parent, busy, 121, _("Logger hat keine neuen Daten."));
        return false;
    }
    const int withStored = neverClear && !keeping ? 0 : m_AnzOverlap - m_AnzOverlapNew;
    wxString text;
    if (withStored > 0)
        text = OverlapTxt(withStored);
    if (m_AnzOverlapNew > 0) {
        if (!text.empty())
            text += "\n";
        text += wxString::Format(wxPLURAL("%d Zeitpunkt konnte wegen Zeitüberschneidung mit vorher aufgezeichneten "
                                          "Zeitpunkten nicht ausgewertet werden: die Uhr wurde zurückgestellt.",
                                          "%d Zeitpunkte konnten wegen Zeitüberschneidung mit vorher aufgezeichneten "
                                          "Zeitpunkten nicht ausgewertet werden: die Uhr wurde zurückgestellt.",
                                          m_AnzOverlapNew),
                                 m_AnzOverlapNew);
    }
    if (!text.empty()) {
        ReportMsg(silent, msgs, parent, busy, 91, text);
        BeginBusy(busy);
    }
    return true;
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
        Report(89, _("Fehler beim Ermitteln des letzten Zeitpunkts der vorhandenen Log-Dateien."), busy);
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

bool CReadOut::WriteLogFiles(const TLoggedData& data, const wxString& kunde, TBusyCursor* busy)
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

    // The temporary file goes before the box is shown: the day file is as it was.
    auto fail = [&](const wxString& detail) {
        tmp.reset();
        m_WrittenDays.resize(daysBefore);
        m_bFirstNewZeitp = firstBefore;
        m_FirstNewZeitp = firstZeitpBefore;
        wxString text = wxString::Format(_("Fehler beim Schreiben der Log-Datei: %s"), name.GetFullPath());
        if (!detail.empty())
            text += "\n" + detail;
        Report(96, text, busy);
        return false;
    };

    // Time points a day file already holds although they are later than the stored
    // data seen before reading: another read-out wrote them meanwhile.
    int anzStoredMeanwhile = 0;
    for (const TLoggedZeitp& zp : data.m_ZpArr) {
        if (zp.m_bInvalid)
            continue;
        if (!open || zp.m_Datum != name.GetDatum()) {
            if (open && !tmp->Commit())
                return fail(wxString());
            open = false;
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
            ++anzStoredMeanwhile;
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
    if (anzStoredMeanwhile > 0) {
        Report(91, OverlapTxt(anzStoredMeanwhile), busy);
        BeginBusy(busy);
    }
    return true;
}

// ---- time base of loggers without clock ----

void CReadOut::DropZeitp(TLoggedData& data, int first, int last)
{
    for (int i = first; i <= last; ++i) {
        TLoggedZeitp& zp = data.m_ZpArr[i];
        if (!zp.m_bInvalid) {
            zp.m_bInvalid = true;
            if (m_bSilent)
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
    const auto minus = [](const TDatumUhrzeit& t, int64_t ms) {
        wxDateTime dt = t.GetDateTime();
        dt -= wxTimeSpan::Milliseconds(wxLongLong(ms));
        TDatumUhrzeit r;
        r.Set(dt);
        return r;
    };
    const auto setZeitp = [&](int i, const TDatumUhrzeit& t) {
        data.m_ZpArr[i].m_Datum = t.Datum();
        data.m_ZpArr[i].m_Uhrzeit = t.Uhrzeit();
    };
    const auto zeitpOf = [&](int i) { return TDatumUhrzeit(data.m_ZpArr[i].m_Datum, data.m_ZpArr[i].m_Uhrzeit); };
    // A silent run drops what it cannot place, but says how much: the logger is
    // cleared afterwards and these time points are gone.
    const auto done = [&]() {
        if (m_AnzZeitbasisDropped > 0)
            Report(162,
                   wxString::Format(wxPLURAL("%d Zeitpunkt wurde wegen einer Unterbrechung der Aufzeichnung verworfen.",
                                             "%d Zeitpunkte wurden wegen einer Unterbrechung der Aufzeichnung "
                                             "verworfen.",
                                             m_AnzZeitbasisDropped),
                                    m_AnzZeitbasisDropped),
                   busy);
        BeginBusy(busy);
        return true;
    };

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
    if (verbunden) {
        const int64_t diff = (int64_t(counter) - data.m_ZpArr[n - 1].m_Counter) * tick;
        if (diff >= 0) {
            last = minus(rdTime, diff);
        } else {
            // The counter was reset after the last record.
            if (m_bSilent) {
                DropZeitp(data, 0, n - 1);
                return done();
            }
            CUnterbrechungQuestion q(rdTime, n);
            if (!AskInterruption(q, busy))
                return false;
            if (q.m_bVerwerfen) {
                DropZeitp(data, 0, n - 1);
                return true;
            }
            last = minus(rdTime, int64_t(q.m_Minuten) * 60000);
        }
    }
    setZeitp(n - 1, last);
    const wxDateTime lastDt = last.GetDateTime();
    TLocalTimes local;
    const auto before = [&](int64_t ms) {
        return lastDt.IsValid() ? local.At(lastDt.GetValue().GetValue() - ms) : minus(last, ms);
    };

    // Every time point from the last one by the accumulated sum, so that a change of
    // daylight-saving time is dealt with by the local-time conversion.
    int64_t sum = 0;
    for (int t = n - 2; t >= 0; --t) {
        int64_t d = (int64_t(data.m_ZpArr[t + 1].m_Counter) - data.m_ZpArr[t].m_Counter) * tick;
        if (d <= 0) {
            if (m_bSilent) {
                DropZeitp(data, 0, t);
                return done();
            }
            CUnterbrechungQuestion q(zeitpOf(t + 1), t + 1);
            if (!AskInterruption(q, busy))
                return false;
            if (q.m_bVerwerfen) {
                DropZeitp(data, 0, t);
                return true;
            }
            d = int64_t(q.m_Minuten) * 60000;
        }
        sum += d;
        setZeitp(t, before(sum));
    }
    return true;
}
