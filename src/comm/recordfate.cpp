#include "recordfate.h"

#include "loggeddata.h"
#include "logger.h"
#include "messwslice.h"
#include "readoutzeitraum.h"
#include "wallstamps.h"

#include <wx/intl.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// On a memory never cleared, files named this long before the stored data were read
// before when their day is stored: a card of years is not checked record by record.
constexpr int ReadBeforeHours = 3 * 24;
// The year a clock that lost its time counts from.
constexpr int LostClockYear = 2000;

// A date in the locale's short form, its year in four digits: some locales give two,
// and a clock's glitch to 2099 would read as 1999.
wxString DateText(const TDatum& d)
{
    wxString fmt = wxLocale::GetInfo(wxLOCALE_SHORT_DATE_FMT);
    if (fmt.empty())
        fmt = "%x";
    fmt.Replace("%y", "%Y");
    const wxString text = d.GetDateTime().Format(fmt);
    return text.Contains(wxString::Format("%04d", d.m_Jahr)) ? text : d.StrIso();
}

// Said where a read-out ended before anything was stored.
wxString NothingStoredText()
{
    return _("Es wurden keine Daten gespeichert.");
}

// A stamp as the logger gave it, also one that cannot exist.
wxString StampText(const TDatumUhrzeit& t)
{
    const wxString time = wxString::Format("%02d:%02d:%02d", t.m_Std, t.m_Min, t.m_Sek);
    const wxString date = t.Datum().IsValid() ? DateText(t.Datum()) : t.Datum().StrIso();
    return wxString::Format(_("%1$s um %2$s Uhr"), date, time);
}

} // namespace

TRecordFate::TRecordFate(const wxString& kundeDir, const wxString& logFolder, const TSetupData& setup,
                         const TDatumUhrzeit& stored, const TDatumUhrzeit& rdTime)
    : m_LogFolder(logFolder), m_Judge(stored, rdTime), m_RdTime(rdTime), m_Held(logFolder),
      m_Unsaved(kundeDir, setup)
{
}

// Those begun before the day of the last file named before the day of the stored data
// whose first record the stored data hold are read. The files of that day are not, as
// a file that began before a stored record of a clock set right later may still grow;
// a file named by a clock ahead, its first record not stored, does not tell that day.
// Nor is a file named in 2000: a clock that lost its time names its files alike, and
// the logger appends to a file of a name used again. Nothing stored: none. On a memory
// never cleared, a file named ReadBeforeHours before that day counts as read when its
// day is stored (its records repeat stored ones, or lie too far before them to be
// stored); a file of a day not stored is not.
std::vector<bool> TRecordFate::FilesReadBefore(const wxArrayString& names, bool neverClear)
{
    std::vector<bool> read(names.GetCount(), false);
    const TDatumUhrzeit& last = m_Judge.GetStored();
    if (last.m_Jahr <= 0)
        return read;
    const auto dayStart = [](const TDatum& day) {
        return CReadOutZeitraum::GetLoggedFileName(TDatumUhrzeit(day, TUhrzeit(0, 0, 0, 0)));
    };
    TDatum firstDay = last.Datum();
    for (size_t i = names.GetCount(); i-- > 0;) {
        const TDatumUhrzeit named = CReadOutZeitraum::GetLoggedFileZeitp(names[i]);
        if (names[i] < dayStart(firstDay) && m_Held.Holds(named)) {
            firstDay = named.Datum();
            break;
        }
    }
    const wxString first = dayStart(firstDay);
    TDatumUhrzeit far;
    far.Set(firstDay.GetDateTime() - wxTimeSpan::Hours(ReadBeforeHours));
    const wxString farName = CReadOutZeitraum::GetLoggedFileName(far);
    for (size_t i = 0; i < names.GetCount() && names[i] < first; ++i) {
        const TDatumUhrzeit named = CReadOutZeitraum::GetLoggedFileZeitp(names[i]);
        if (named.m_Jahr != LostClockYear)
            read[i] = neverClear && names[i] < farName ? m_Held.HasDay(named.Datum()) : m_Held.Holds(named);
    }
    return read;
}

bool TRecordFate::Keep(const TLoggedZeitp& zp, int why, const std::string& note)
{
    if (!m_Unsaved.Add(m_RdTime, zp, why, note))
        return false;
    const TDatumUhrzeit t(zp.m_Datum, zp.m_Uhrzeit);
    if (m_AnzKept == 0 || t < m_FirstKept)
        m_FirstKept = t;
    if (m_AnzKept == 0 || m_LastKept < t)
        m_LastKept = t;
    ++m_AnzKept;
    return true;
}

bool TRecordFate::KeepUnheld(const TLoggedZeitp& zp, int why)
{
    const TDatumUhrzeit t(zp.m_Datum, zp.m_Uhrzeit);
    if (t.IsValid() && !(m_Judge.GetStored() < t)) {
        const TMesswDevsView values(zp.m_Messw);
        if (m_Held.Holds(t, &values)) {
            // Stored and still kept: a read-out ended between its day files and the
            // kept file's rewrite, or the rewrite failed. Finished now.
            if (m_Unsaved.Forget(zp))
                ++m_AnzForgotten;
            return false;
        }
    }
    return Keep(zp, why);
}

int TRecordFate::DropUntimed(TLoggedData& data, int anz)
{
    const int before = m_AnzUntimed;
    for (int i = 0; i < anz && i < data.AnzZeitp(); ++i) {
        TLoggedZeitp& zp = data.m_ZpArr[i];
        zp.m_bInvalid = true;
        // Stamped by an earlier read-out, as the counter of a memory read again says,
        // it may be stored; otherwise only the kept file can hold it.
        if (KeepUnheld(zp, 162))
            ++m_AnzUntimed;
    }
    return m_AnzUntimed - before;
}

void TRecordFate::DropInvalid(TLoggedData& data, const TPlace& place)
{
    // Any year has its calendar. Never stored: only the kept file can hold it; each one
    // apart, as damaged records have the same zero stamp and no values.
    for (int i = 0; i < data.AnzZeitp(); ++i) {
        TLoggedZeitp& zp = data.m_ZpArr[i];
        if (!zp.m_bInvalid && !TDatumUhrzeit(zp.m_Datum, zp.m_Uhrzeit).IsValid()) {
            zp.m_bInvalid = true;
            // A memory's records: the logger's time counter.
            if (Keep(zp, 90, place ? place(i) : "Zähler " + std::to_string(zp.m_Counter)))
                ++m_AnzInvalid;
        }
    }
}

void TRecordFate::JudgeMemory(TLoggedData& data)
{
    std::vector<TLoggedZeitp*> open;
    std::vector<int64_t> wall;
    for (TLoggedZeitp& zp : data.m_ZpArr) {
        if (!zp.m_bInvalid) {
            open.push_back(&zp);
            wall.push_back(WallMs(TDatumUhrzeit(zp.m_Datum, zp.m_Uhrzeit)));
        }
    }
    const std::vector<TStampJudge::EKind> kinds = m_Judge.Judge(wall);
    m_AnzNew += std::count(kinds.begin(), kinds.end(), TStampJudge::Store);
    m_bMemory = true;
    Take(open, kinds.data());
}

std::vector<TStampJudge::EKind> TRecordFate::JudgeFiles(const TFileStamps& stampsInOrder)
{
    const std::vector<int64_t>& stamps = stampsInOrder.All();
    std::vector<TStampJudge::EKind> kinds = m_Judge.Judge(stamps);
    m_AnzNew += std::count(kinds.begin(), kinds.end(), TStampJudge::Store);
    // The newest stamp taken off, stored or kept, wherever the order put it: records
    // taken for a clock ahead and made before the others may be a logger on another
    // zone. Not beyond the bound, as no zone is so far off: those left on the logger
    // (and those of their clock) are said as such (1.170), those taken off as of a clock
    // set back (1.171).
    const int64_t bound = WallMs(m_RdTime) + ClockBounds::FutureBoundHours * ClockBounds::HourMs;
    int64_t newest = INT64_MIN;
    for (size_t i = 0; i < stamps.size(); ++i)
        if (kinds[i] != TStampJudge::Future && kinds[i] != TStampJudge::Waiting && stamps[i] <= bound)
            newest = std::max(newest, stamps[i]);
    if (newest != INT64_MIN) {
        m_bNewestAhead = newest > WallMs(m_RdTime) + ClockBounds::HourMs;
        m_Newest = FromWallMs(newest);
    }
    return kinds;
}

bool TRecordFate::TakeFile(TLoggedData& data, const TFileStamps& stampsInOrder, size_t f,
                           const std::vector<TStampJudge::EKind>& kinds)
{
    // The file read again must be the one judged, to its last record: a record
    // repaired or damaged since would be stored under another file's judgement.
    m_pAsked = nullptr;
    std::vector<TLoggedZeitp*> open;
    const int64_t* judged = stampsInOrder.Begin(f);
    for (TLoggedZeitp& zp : data.m_ZpArr) {
        if (zp.m_bInvalid)
            continue;
        if (judged == stampsInOrder.End(f) || *judged != WallMs(TDatumUhrzeit(zp.m_Datum, zp.m_Uhrzeit)))
            return false;
        ++judged;
        open.push_back(&zp);
    }
    if (judged != stampsInOrder.End(f))
        return false;
    FirstJudgementStands(data, open, stampsInOrder, f, kinds);
    Take(open, kinds.data() + (stampsInOrder.Begin(f) - stampsInOrder.All().data()));
    return true;
}

void TRecordFate::Take(const std::vector<TLoggedZeitp*>& open, const TStampJudge::EKind* kinds)
{
    // Of the records the logger gives up, each one is stored, found in the day files,
    // or kept; said once, by the read-out that kept it.
    for (size_t i = 0; i < open.size(); ++i) {
        const TLoggedZeitp& zp = *open[i];
        switch (kinds[i]) {
        case TStampJudge::Store: continue;
        case TStampJudge::Repeat:
        case TStampJudge::Overlap:
            // Stored before, the judge says: unless the day files disagree.
            if (KeepUnheld(zp, 91))
                ++m_AnzOverlap;
            break;
        case TStampJudge::OverlapNew:
            if (KeepUnheld(zp, 91)) {
                ++m_AnzOverlap;
                ++m_AnzOverlapNew;
            }
            break;
        case TStampJudge::Future: ++m_AnzFuture; break;
        case TStampJudge::Waiting: ++m_AnzWaiting; break;
        case TStampJudge::Ahead:
        case TStampJudge::AheadAgain:
            // AheadAgain was said by the read-out that kept it: only news are said.
            ++m_AnzAhead;
            if (KeepUnheld(zp, 171))
                ++m_AnzAheadNew;
            break;
        }
        open[i]->m_bInvalid = true;
    }
}

// The first judgement stands: a record of a card that an earlier read-out kept (its
// clock judged ahead, or not later than what came before it) is kept again where
// this one would store it. A card not cleared is read again with less of it: the
// files read before are left out, and with them often the step back that showed the
// clock ahead, so the record looks new. A record stored cannot be taken back; kept,
// it stays in "Ungespeichert.csv" for the user to judge. Said by the read-out that
// first kept it. Not behind a stamp of its own file beyond the bound (a glitch): the
// first read-out may have taken it as overlapping the glitch, and a later one that
// sees the glitch for what it is judges better. A logger's memory is judged whole
// each time: not there.
void TRecordFate::FirstJudgementStands(const TLoggedData& data, const std::vector<TLoggedZeitp*>& open,
                                       const TFileStamps& stampsInOrder, size_t f,
                                       const std::vector<TStampJudge::EKind>& kinds)
{
    // No kept file: nothing to look up, and nothing for Written to ask either.
    if (!m_Unsaved.HasFile())
        return;
    const int64_t* stamps = stampsInOrder.Begin(f);
    const TStampJudge::EKind* kind = kinds.data() + (stamps - stampsInOrder.All().data());
    const int64_t bound = WallMs(m_RdTime) + ClockBounds::FutureBoundHours * ClockBounds::HourMs;
    // The records behind the file's first stamp beyond the bound stand as judged now.
    const size_t beyond =
        size_t(std::find_if(stamps, stamps + open.size(), [&](int64_t t) { return t > bound; }) - stamps);
    m_pAsked = &data;
    m_NotHeld.assign(data.m_ZpArr.size(), false);
    for (size_t i = 0; i < open.size() && i <= beyond; ++i) {
        if (kind[i] != TStampJudge::Store)
            continue;
        if (!m_Unsaved.Holds(*open[i])) {
            m_NotHeld[size_t(open[i] - data.m_ZpArr.data())] = true;
            continue;
        }
        open[i]->m_bInvalid = true;
        --m_AnzNew;
        ++m_AnzAhead;
    }
}

void TRecordFate::Written(const TLoggedData& data, size_t upTo, const std::vector<size_t>& skipped)
{
    // Of a card's file, the records the kept file did not hold when TakeFile asked.
    const bool asked = m_pAsked == &data && m_NotHeld.size() == data.m_ZpArr.size();
    m_pAsked = nullptr;
    auto skip = skipped.begin();
    // The day files as they are now: another read-out wrote them meanwhile.
    std::optional<TStoredZeitp> now;
    for (size_t i = 0; i < upTo && i < size_t(data.AnzZeitp()); ++i) {
        const TLoggedZeitp& zp = data.m_ZpArr[i];
        if (zp.m_bInvalid)
            continue;
        while (skip != skipped.end() && *skip < i)
            ++skip;
        if (skip != skipped.end() && *skip == i) {
            if (!now)
                now.emplace(m_LogFolder);
            const TMesswDevsView values(zp.m_Messw);
            if (!now->Holds(TDatumUhrzeit(zp.m_Datum, zp.m_Uhrzeit), &values) && Keep(zp, 91))
                ++m_AnzOverlap;
            continue;
        }
        ++m_AnzStored;
        if (!(asked && m_NotHeld[i]) && m_Unsaved.Forget(zp))
            ++m_AnzForgotten;
    }
}

void TRecordFate::ReadFailed(int number, int result)
{
    m_EndNumber = number;
    m_EndText = CLogger::GetRdOutErrTxt(result);
    m_bEndNoData = result == CLogger::rdKeineDaten;
    m_bEndReason = false;
}

void TRecordFate::StampsFailed(const wxString& why, bool othersRead)
{
    Stopped(79, othersRead ? why + "\n" + NothingStoredText() : why);
}

void TRecordFate::Stopped(int number, const wxString& text)
{
    m_EndNumber = number;
    m_EndText = text;
    m_bEndNoData = false;
    m_bEndReason = true;
}

void TRecordFate::Cancelled()
{
    Stopped(177, _("Das Auslesen wurde abgebrochen.") + "\n" + NothingStoredText());
}

void TRecordFate::FileFailed(int result)
{
    m_Failures.push_back({79, CLogger::GetRdOutErrTxt(result), true});
}

void TRecordFate::WriteFailed(const wxString& text)
{
    m_bWriteFailed = true;
    m_Failures.push_back({96, text, true});
}

void TRecordFate::LeftUnread(const TDatumUhrzeit& from)
{
    m_UnreadText = wxString::Format(_("Die Daten ab dem %1$s um %2$s Uhr wurden nicht ausgelesen."),
                                    DateText(from.Datum()),
                                    wxString::Format("%02d:%02d:%02d", from.m_Std, from.m_Min, from.m_Sek));
}

bool TRecordFate::OnlyStoredBefore() const
{
    return !HasNew() && m_AnzInvalid == 0 && m_AnzUntimed == 0 && !LeavesOnLogger() && m_AnzAhead == 0 &&
           m_AnzOverlap == 0;
}

void TRecordFate::Report(int number, const wxString& text, bool reason)
{
    m_Said.push_back({number, text, reason});
}

TRecordFate::TOutcome TRecordFate::Finish(const TReport& report, bool neverClear)
{
    TOutcome outcome;
    m_Said.clear();
    if (m_EndNumber != 0) {
        // Nothing judged, nothing taken: only the read-out's own word.
        Report(m_EndNumber, m_EndText, m_bEndReason);
        outcome.m_bEnd = true;
        outcome.m_bNoNewData = m_bEndNoData;
    } else if (!m_bMemory && !neverClear && m_Failures.empty() && OnlyStoredBefore()) {
        // A card of only what was stored before: as when no file was listed ("niemals"
        // says so below).
        Report(78, CLogger::GetRdOutErrTxt(CLogger::rdKeineDaten));
        outcome.m_bEnd = outcome.m_bNoNewData = true;
    } else {
        // The failures first, as they happened.
        for (const TSaid& failure : m_Failures)
            Report(failure.m_Number, failure.m_Text, failure.m_bReason);
        const bool go = ReportDropped(neverClear);
        const bool kept = Commit();
        // Nothing new in the days read with "niemals": said alone, as before a range.
        if (go && !m_UnreadText.empty())
            Report(163, m_UnreadText, true);
        // A memory's failed write that stored nothing is a failure; a card's is
        // incomplete.
        outcome.m_bNoNewData = !go;
        outcome.m_bEnd = !go || (m_bMemory && m_bWriteFailed && m_AnzStored == 0);
        outcome.m_bMayClear =
            !outcome.m_bEnd && kept && !LeavesOnLogger() && m_Failures.empty() && m_UnreadText.empty();
        outcome.m_bIncomplete = !outcome.m_bEnd && !outcome.m_bMayClear;
    }
    outcome.m_bClockNote = m_bNewestAhead;
    if (m_bNewestAhead)
        Report(176, wxString::Format(_("Der neueste Zeitstempel des Datenloggers (%1$s) liegt mehr als eine Stunde "
                                       "nach der Zeit des Computers beim Auslesen (%2$s).\nBitte prüfen Sie die "
                                       "Zeitzone des Computers und die Uhr des Datenloggers."),
                                     StampText(m_Newest), StampText(m_RdTime)));
    // Said once, with the last reason.
    if (!neverClear && !outcome.m_bMayClear) {
        for (auto said = m_Said.rbegin(); said != m_Said.rend(); ++said) {
            if (said->m_bReason) {
                said->m_Text += "\n" + _("Der Datenspeicher des Loggers wird deshalb nicht gelöscht.");
                break;
            }
        }
    }
    for (const TSaid& said : m_Said)
        report(said.m_Number, said.m_Text);
    m_Said.clear();
    return outcome;
}

bool TRecordFate::ReportDropped(bool neverClear)
{
    if (m_AnzInvalid > 0)
        Report(90, wxString::Format(wxPLURAL("%d Zeitpunkt wurde wegen ungültigem Zeitstempel nicht ausgewertet.",
                                             "%d Zeitpunkte wurden wegen ungültigem Zeitstempel nicht ausgewertet.",
                                             m_AnzInvalid),
                                    m_AnzInvalid));
    if (LeavesOnLogger()) {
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
        Report(170, text, true);
    }
    // Said once, at the read-out that first sees the clock set back: a memory that is
    // not cleared ("niemals", or records left on it) is read again.
    if (m_AnzAheadNew > 0) {
        wxString text = wxString::Format(wxPLURAL("%d Zeitpunkt wurde von einer vorgehenden Uhr gestempelt, die danach "
                                                  "zurückgestellt wurde, und nicht gespeichert.",
                                                  "%d Zeitpunkte wurden von einer vorgehenden Uhr gestempelt, die "
                                                  "danach zurückgestellt wurde, und nicht gespeichert.",
                                                  m_AnzAheadNew),
                                         m_AnzAheadNew);
        // Otherwise the other boxes say what became of them: said only when every
        // record not stamped ahead was stored (a full disk stores none) or found stored.
        if (!m_bWriteFailed && !m_Judge.LeftAfterSetBack() && m_AnzOverlap == 0 && m_AnzInvalid == 0 &&
            m_AnzUntimed == 0 && !LeavesOnLogger())
            text += "\n" + _("Die Zeitpunkte nach dem Zurückstellen der Uhr werden gespeichert.");
        Report(171, text);
    }
    // The logger keeps its memory with "niemals", so every read-out delivers the
    // stored data again: only what was not stored before is worth a word.
    if (neverClear && !HasNew() && !LeavesOnLogger() && m_AnzKept == 0 && m_AnzForgotten == 0) {
        Report(121, CLogger::GetRdOutErrTxt(CLogger::rdKeineDaten));
        return false;
    }
    wxString text;
    if (m_AnzOverlap > m_AnzOverlapNew)
        text = wxString::Format(wxPLURAL("%d Zeitpunkt konnte wegen Zeitüberschneidung mit bereits vorhandenen "
                                         "Daten nicht ausgewertet werden.",
                                         "%d Zeitpunkte konnten wegen Zeitüberschneidung mit bereits vorhandenen "
                                         "Daten nicht ausgewertet werden.",
                                         m_AnzOverlap - m_AnzOverlapNew),
                                m_AnzOverlap - m_AnzOverlapNew);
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
    if (!text.empty())
        Report(91, text);
    return true;
}

bool TRecordFate::Commit()
{
    wxString err;
    if (!m_Unsaved.Commit(err)) {
        wxString text = wxString::Format(_("Die nicht gespeicherten Zeitpunkte konnten nicht in der Datei %s "
                                           "aufbewahrt werden."),
                                         m_Unsaved.GetPath());
        if (!err.empty())
            text += "\n" + err;
        Report(174, text, true);
        return false;
    }
    if (m_AnzKept > 0) {
        wxString text =
            wxString::Format(wxPLURAL("%1$d nicht gespeicherter Zeitpunkt wurde in der Datei %2$s aufbewahrt.",
                                      "%1$d nicht gespeicherte Zeitpunkte wurden in der Datei %2$s aufbewahrt.",
                                      m_AnzKept),
                             m_AnzKept, m_Unsaved.GetPath());
        // Which hole in the diagram they would fill.
        if (m_FirstKept == m_LastKept)
            text += "\n" + wxString::Format(_("Zeitstempel: %s."), StampText(m_FirstKept));
        else
            text += "\n" + wxString::Format(_("Zeitstempel vom %1$s bis zum %2$s."), StampText(m_FirstKept),
                                            StampText(m_LastKept));
        Report(173, text);
    }
    if (m_AnzForgotten > 0)
        Report(175, wxString::Format(wxPLURAL("%1$d früher aufbewahrter Zeitpunkt wurde jetzt gespeichert und aus "
                                              "der Datei %2$s entfernt.",
                                              "%1$d früher aufbewahrte Zeitpunkte wurden jetzt gespeichert und aus "
                                              "der Datei %2$s entfernt.",
                                              m_AnzForgotten),
                                     m_AnzForgotten, m_Unsaved.GetPath()));
    return true;
}
