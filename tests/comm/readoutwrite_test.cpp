// The read-out's checks of the stored day files, the dropping of time points that
// cannot be stored and the writing into the day files, on real files in a temp folder.
#include "readout.h"
#include "readouttest.h"
#include "recordfate.h"

#include "busycursor.h"
#include "devlist.h"
#include "kunden.h"
#include "localescope.h"
#include "logfile.h"
#include "logfilename.h"
#include "scriptedinteraction.h"
#include "setupdata.h"
#include "testfiles.h"

#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary data folder and scripted interaction; m_Numbers and m_Msgs
// collect, in order, what a fate reports through Said, so m_Numbers[i] belongs with m_Msgs[i].
class ReadOutWrite : public ::testing::Test {
protected:
    TTempDir m_Dir;
    CScriptedInteraction m_Ui;
    TInteractionScope m_Scope{m_Ui};
    wxArrayString m_Msgs;
    std::vector<int> m_Numbers;

    // What becomes of the records of a read-out into the customer's folders.
    TRecordFate Fate(const TDatumUhrzeit& stored, const TDatumUhrzeit& rdTime = Now())
    {
        // One device of type 16, the same as Store's default and as DevicesOf({16}) in the checks.
        TSetupData setup;
        setup.SetAnzDev(1);
        setup.SetDevID(0, 16);
        return TRecordFate(GetKundeDir(m_Dir.Path(), m_Kunde), LogX(), setup, stored, rdTime);
    }
    // The messages of the fate's last step.
    TRecordFate::TReport Said()
    {
        // The lists are not cleared here; NextKunde or the test itself clears them before a new
        // case.
        return [this](int number, const wxString& text) {
            m_Numbers.push_back(number);
            m_Msgs.Add(text);
        };
    }
    static TDatumUhrzeit Now()
    {
        TDatumUhrzeit now;
        now.Set(wxDateTime::Now());
        return now;
    }

    wxString m_Kunde = "Kunde";
    wxString LogX() const { return GetKundeLogXDir(m_Dir.Path(), m_Kunde); }
    // A case of its own: another customer.
    void NextKunde()
    {
        // The counter is static, so names stay unique for the whole process (Kunde1, Kunde2, ...),
        // and each case starts with empty folders.
        static int n = 0;
        m_Kunde = wxString::Format("Kunde%d", ++n);
        wxFileName::Mkdir(GetKundeDir(m_Dir.Path(), m_Kunde), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        m_Numbers.clear();
        m_Msgs.clear();
    }
    // A customer has its folder (its setup file lives there).
    void SetUp() override { wxFileName::Mkdir(GetKundeDir(m_Dir.Path(), "Kunde"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL); }

    // Writes the points in a first read-out, as the engine does.
    void Store(const std::vector<TTestZeitp>& points, int devId = 16)
    {
        // Stores against the "nothing stored" stamp without DropInvalid, JudgeMemory or Finish, so
        // every point is written as given.
        CReadOut ro(nullptr, m_Dir.Path(), false, nullptr);
        TLoggedData data;
        FillLoggedData(data, points, devId);
        TRecordFate fate = Fate(TDatumUhrzeit(TDatum(1, 1, 0), TUhrzeit()));
        // Inside this void helper the ASSERT only returns from Store; the calling test goes on.
        ASSERT_TRUE(ro.WriteLogFiles(data, m_Kunde, fate));
    }
};

TEST_F(ReadOutWrite, FirstReadOutIntoEmptyCustomerWritesEveryDayOnce)
{
    CReadOut ro(nullptr, m_Dir.Path(), false, &m_Msgs);
    TDatumUhrzeit last;
    // The folder is empty, so the last stored stamp comes back as the "nothing stored" value
    // checked next.
    ASSERT_TRUE(ro.CheckExistingLogFiles("Kunde", *DevicesOf({16}), last, nullptr));
    EXPECT_EQ(last, TDatumUhrzeit(TDatum(1, 1, 0), TUhrzeit()));

    // Four points over three days, the first two seconds before midnight, to check that each day
    // file gets its own points.
    const std::vector<TTestZeitp> points = {
        {{30, 3, 2024}, {23, 59, 50}, 1}, {{31, 3, 2024}, {0, 0, 0}, 2}, {{31, 3, 2024}, {12, 0, 0}, 3},
        {{1, 4, 2024}, {8, 15, 30}, 4}};
    TLoggedData data;
    FillLoggedData(data, points, 16);
    TRecordFate fate = Fate(last);
    // The order is DropInvalid, then JudgeMemory, then WriteLogFiles, then Finish, as in the other
    // tests.
    fate.DropInvalid(data);
    fate.JudgeMemory(data);
    ASSERT_TRUE(ro.WriteLogFiles(data, "Kunde", fate));
    EXPECT_TRUE(fate.Finish(Said(), false).m_bMayClear);

    EXPECT_EQ(ro.m_WrittenDays, (std::vector<TDatum>{{30, 3, 2024}, {31, 3, 2024}, {1, 4, 2024}}));
    EXPECT_TRUE(ro.m_bFirstNewZeitp);
    EXPECT_EQ(ro.m_FirstNewZeitp, TDatumUhrzeit(TDatum(30, 3, 2024), TUhrzeit(23, 59, 50)));
    EXPECT_EQ(ReadDayFiles(LogX()), points);
    EXPECT_TRUE(m_Ui.Shown().empty());
    EXPECT_TRUE(m_Msgs.empty());
    // The day file is written through a .tmp file, and none may be left behind.
    EXPECT_FALSE(wxFileExists(LogX() + "/2024/D2024-03-31.tmp"));
}

TEST_F(ReadOutWrite, SecondReadOutAppendsOnlyNewerTimePoints)
{
    Store({{{1, 4, 2024}, {10, 0, 0}, 1}, {{1, 4, 2024}, {10, 0, 10}, 2}});

    CReadOut ro(nullptr, m_Dir.Path(), false, &m_Msgs);
    TDatumUhrzeit last;
    ASSERT_TRUE(ro.CheckExistingLogFiles("Kunde", *DevicesOf({16}), last, nullptr));
    // The newest stored stamp is the second point, 10:00:10.
    EXPECT_EQ(last, TDatumUhrzeit(TDatum(1, 4, 2024), TUhrzeit(10, 0, 10)));

    // The logger delivers its whole memory again, three points of it already stored.
    TLoggedData data;
    // 09:59:50 comes before the stored data but was never stored itself; 10:00:00 and 10:00:10
    // repeat the stored points, and only 10:00:20 and the 2 April point are new.
    FillLoggedData(data, {{{1, 4, 2024}, {9, 59, 50}, 0}, {{1, 4, 2024}, {10, 0, 0}, 1},
                          {{1, 4, 2024}, {10, 0, 10}, 2}, {{1, 4, 2024}, {10, 0, 20}, 3},
                          {{2, 4, 2024}, {0, 0, 0}, 4}}, 16);
    TRecordFate fate = Fate(last);
    fate.DropInvalid(data);
    fate.JudgeMemory(data);
    ASSERT_TRUE(ro.WriteLogFiles(data, "Kunde", fate));
    EXPECT_TRUE(fate.Finish(Said(), false).m_bMayClear);
    // Two are the stored ones; the one before them was never stored: kept.
    ASSERT_EQ(m_Numbers, (std::vector<int>{91, 173}));
    EXPECT_EQ(m_Msgs[0],
              "1 Zeitpunkt konnte wegen Zeitüberschneidung mit bereits vorhandenen Daten nicht ausgewertet werden.");

    EXPECT_EQ(ro.m_WrittenDays, (std::vector<TDatum>{{1, 4, 2024}, {2, 4, 2024}}));
    EXPECT_EQ(ro.m_FirstNewZeitp, TDatumUhrzeit(TDatum(1, 4, 2024), TUhrzeit(10, 0, 20)));
    // The repeats are not written a second time, and the 09:59:50 point does not reach the day
    // files.
    EXPECT_EQ(ReadDayFiles(LogX()),
              (std::vector<TTestZeitp>{{{1, 4, 2024}, {10, 0, 0}, 1}, {{1, 4, 2024}, {10, 0, 10}, 2},
                                       {{1, 4, 2024}, {10, 0, 20}, 3}, {{2, 4, 2024}, {0, 0, 0}, 4}}));
}

TEST_F(ReadOutWrite, ResetModeNeverReportsOnlyWhatWasNotStoredBefore)
{
    const TDatumUhrzeit stored(TDatum(1, 4, 2024), TUhrzeit(10, 0, 0));
    const TTestZeitp at9{{1, 4, 2024}, {9, 0, 0}, 0}, at10{{1, 4, 2024}, {10, 0, 0}, 1};
    struct TCase {
        std::vector<TTestZeitp> points;
        bool go;
        std::vector<int> said;
    } cases[] = {
        // Repeats of the stored data, then new data: nothing to report.
        {{at9, at10, {{1, 4, 2024}, {11, 0, 0}, 2}}, true, {}},
        // An overlap after new data counts, and is kept.
        {{{{1, 4, 2024}, {11, 0, 0}, 0}, {{1, 4, 2024}, {10, 30, 0}, 1}}, true, {91, 173}},
        // Nothing new at all.
        {{at9, at10}, false, {121}},
    };
    // NextKunde gives each case an empty customer, and Store then puts 09:00 and 10:00 into it.
    for (const TCase& c : cases) {
        NextKunde();
        Store({at9, at10});
        TLoggedData data;
        FillLoggedData(data, c.points, 16);
        TRecordFate fate = Fate(stored);
        fate.DropInvalid(data);
        fate.JudgeMemory(data);
        const TRecordFate::TOutcome outcome = fate.Finish(Said(), true);
        // In the third case nothing is later than the stored 10:00, so m_bNoNewData is set and 121
        // is the only message.
        EXPECT_EQ(outcome.m_bNoNewData, !c.go);
        EXPECT_EQ(m_Numbers, c.said);
        if (!c.go) {
            EXPECT_EQ(m_Msgs[0], "Logger hat keine neuen Daten.");
        }
    }
}

TEST_F(ReadOutWrite, ImpossibleTimeStampsAreDroppedAndCounted)
{
    // Each stamp cannot exist: 31 April, 29 February of the non-leap year 2023, hour 24, minute -1
    // and month 13.
    for (const TTestZeitp& bad : std::vector<TTestZeitp>{{{31, 4, 2024}, {12, 0, 0}, 9},
                                                         {{29, 2, 2023}, {12, 0, 0}, 9},
                                                         {{1, 5, 2024}, {24, 0, 0}, 9},
                                                         {{1, 5, 2024}, {12, -1, 0}, 9},
                                                         {{1, 13, 2024}, {12, 0, 0}, 9}}) {
        NextKunde();
        TLoggedData data;
        // 29 February 2024 exists; 00:30 comes after the accepted 01:00 in the data but is
        // earlier, so it is invalid as well.
        FillLoggedData(data, {bad, {{29, 2, 2024}, {1, 0, 0}, 1}, {{29, 2, 2024}, {0, 30, 0}, 2}}, 16);
        TRecordFate fate = Fate(TDatumUhrzeit(TDatum(1, 1, 0), TUhrzeit()));
        fate.DropInvalid(data);
        fate.JudgeMemory(data);
        EXPECT_TRUE(fate.Finish(Said(), false).m_bMayClear);
        // Only the impossible stamp and the out-of-order 00:30 are marked; the 01:00 point
        // survives.
        EXPECT_TRUE(data.m_ZpArr[0].m_bInvalid);
        EXPECT_FALSE(data.m_ZpArr[1].m_bInvalid);
        // Earlier than the one accepted before it.
        EXPECT_TRUE(data.m_ZpArr[2].m_bInvalid);
        ASSERT_EQ(m_Numbers, (std::vector<int>{90, 91, 173}));
        EXPECT_EQ(m_Msgs[0], "1 Zeitpunkt wurde wegen ungültigem Zeitstempel nicht ausgewertet.");
        // Nothing was stored before: the overlap is with the record before it.
        EXPECT_EQ(m_Msgs[1], "1 Zeitpunkt konnte wegen Zeitüberschneidung mit vorher aufgezeichneten Zeitpunkten "
                             "nicht ausgewertet werden: die Uhr wurde zurückgestellt.");
        // The span of what was kept, as the logger stamped it.
        const wxString impossible =
            (bad.datum.IsValid() ? ShortDate(bad.datum) : bad.datum.StrIso()) +
            wxString::Format(" um %02d:%02d:%02d Uhr", bad.zeit.m_Std, bad.zeit.m_Min, bad.zeit.m_Sek);
        const wxString halfPast = ShortDate(TDatum(29, 2, 2024)) + " um 00:30:00 Uhr";
        // Whichever of the two kept stamps compares earlier opens the span in the message, and the
        // other one closes it.
        const bool impossibleFirst = TDatumUhrzeit(bad.datum, bad.zeit) < TDatumUhrzeit(TDatum(29, 2, 2024), TUhrzeit(0, 30, 0));
        EXPECT_TRUE(m_Msgs[2].EndsWith("\nZeitstempel vom " + (impossibleFirst ? impossible : halfPast) + " bis zum " +
                                       (impossibleFirst ? halfPast : impossible) + "."))
            << m_Msgs[2];
    }
}

// A stamp more than 4 hours after the read-out comes from a clock set wrong: not
// stored (it would hide every later record), but counted apart from the impossible
// dates, so that the logger is not cleared. The same clock made the records after the
// read-out: they wait with it.
TEST_F(ReadOutWrite, StampsBeyondTheBoundAfterTheReadOutAreLeftOnTheLogger)
{
    const TDatumUhrzeit rdTime(TDatum(1, 5, 2024), TUhrzeit(12, 0, 0));
    // With the read-out at 12:00, 16:00:00 is exactly on the 4-hour bound; 16:00:01 and the 2107
    // stamp are past it.
    const std::vector<TTestZeitp> points = {{{1, 5, 2024}, {11, 0, 0}, 1},
                                            {{31, 4, 2024}, {11, 30, 0}, 5},   // cannot exist
                                            {{1, 5, 2024}, {16, 0, 0}, 2},     // exactly 4 hours ahead: waits
                                            {{1, 5, 2024}, {16, 0, 1}, 3},     // beyond
                                            {{1, 1, 2107}, {0, 0, 0}, 4}};     // a clock glitch
    const wxString future = "2 Zeitpunkte liegen mehr als 4 Stunden nach dem Zeitpunkt des Auslesens und wurden nicht "
                            "gespeichert; der Datenlogger behält sie.\n"
                            "1 weiterer Zeitpunkt liegt nach dem Zeitpunkt des Auslesens; er stammt von derselben "
                            "Uhr und bleibt ebenfalls auf dem Datenlogger.\n"
                            "Bitte stellen Sie die Uhr des Datenloggers, der Geräte oder des Computers richtig.";
    // The two runs differ only in the last line of message 170, which is added only when
    // neverClear is false.
    for (bool neverClear : {false, true}) {
        SCOPED_TRACE(neverClear);
        NextKunde();
        TLoggedData data;
        FillLoggedData(data, points, 16);
        TRecordFate fate = Fate(TDatumUhrzeit(TDatum(1, 1, 0), TUhrzeit()), rdTime);
        fate.DropInvalid(data);
        fate.JudgeMemory(data);
        CReadOut ro(nullptr, m_Dir.Path(), false, nullptr);
        ASSERT_TRUE(ro.WriteLogFiles(data, m_Kunde, fate));
        const TRecordFate::TOutcome outcome = fate.Finish(Said(), neverClear);
        EXPECT_FALSE(outcome.m_bMayClear);
        EXPECT_FALSE(outcome.m_bNoNewData);
        ASSERT_EQ(m_Numbers, (std::vector<int>{90, 170, 173}));
        EXPECT_EQ(m_Msgs[0], "1 Zeitpunkt wurde wegen ungültigem Zeitstempel nicht ausgewertet.");
        EXPECT_EQ(m_Msgs[1], neverClear ? future : future + "\nDer Datenspeicher des Loggers wird deshalb nicht gelöscht.");
        // Only 11:00 is written; the points at or beyond the bound stay on the logger and are not
        // stored.
        EXPECT_EQ(ReadDayFiles(LogX()), (std::vector<TTestZeitp>{{{1, 5, 2024}, {11, 0, 0}, 1}}));
    }

    // Without a record beyond the bound, a clock a little fast is stored.
    {
        TLoggedData data;
        // Only 11:00 and the 16:00:00 point are passed in; with nothing past the bound, the point
        // on the bound is not marked invalid.
        FillLoggedData(data, {points[0], points[2]}, 16);
        TRecordFate fate = Fate(TDatumUhrzeit(TDatum(1, 1, 0), TUhrzeit()), rdTime);
        fate.DropInvalid(data);
        fate.JudgeMemory(data);
        EXPECT_FALSE(data.m_ZpArr[1].m_bInvalid);
        EXPECT_TRUE(fate.Finish(Said(), false).m_bMayClear);
    }

    // "niemals" with nothing new but time points ahead: the logger still holds
    // something to store, so it is no "Logger hat keine neuen Daten.".
    m_Numbers.clear();
    TLoggedData data;
    // 11:00 is already stored; 3 May 00:00 is 36 hours after the read-out, so message 170 is the
    // only one.
    FillLoggedData(data, {{{1, 5, 2024}, {11, 0, 0}, 1}, {{3, 5, 2024}, {0, 0, 0}, 2}}, 16);
    TRecordFate fate = Fate(TDatumUhrzeit(TDatum(1, 5, 2024), TUhrzeit(11, 0, 0)), rdTime);
    fate.DropInvalid(data);
    fate.JudgeMemory(data);
    EXPECT_FALSE(fate.Finish(Said(), true).m_bNoNewData);
    EXPECT_EQ(m_Numbers, std::vector<int>{170});
}

// Another read-out stored 10:00:00 and 10:00:10 after this one learnt that nothing was
// stored: they are not written twice, and the record that is not the one stored (other
// values) is kept, not lost.
TEST_F(ReadOutWrite, TimesADayFileGotMeanwhileAreNotWrittenTwiceNorLost)
{
    // The fate is built before Store, so it still believes nothing is stored, as if another
    // read-out had written in the meantime.
    TRecordFate fate = Fate(TDatumUhrzeit(TDatum(1, 1, 0), TUhrzeit()));
    Store({{{1, 4, 2024}, {10, 0, 0}, 1}, {{1, 4, 2024}, {10, 0, 10}, 2}});
    CReadOut ro(nullptr, m_Dir.Path(), false, &m_Msgs);
    TLoggedData data;
    // 10:00:00 with value 1 matches the stored point; 10:00:10 with value 5 differs from the
    // stored value 2, so it is kept in the CSV and not written.
    FillLoggedData(data, {{{1, 4, 2024}, {10, 0, 0}, 1}, {{1, 4, 2024}, {10, 0, 10}, 5},
                          {{1, 4, 2024}, {10, 0, 20}, 3}, {{2, 4, 2024}, {0, 0, 0}, 4}}, 16);
    fate.DropInvalid(data);
    fate.JudgeMemory(data);
    ASSERT_TRUE(ro.WriteLogFiles(data, "Kunde", fate));
    EXPECT_TRUE(m_Ui.Shown().empty());
    EXPECT_TRUE(fate.Finish(Said(), false).m_bMayClear);
    EXPECT_EQ(ReadDayFiles(LogX()),
              (std::vector<TTestZeitp>{{{1, 4, 2024}, {10, 0, 0}, 1}, {{1, 4, 2024}, {10, 0, 10}, 2},
                                       {{1, 4, 2024}, {10, 0, 20}, 3}, {{2, 4, 2024}, {0, 0, 0}, 4}}));
    ASSERT_EQ(m_Numbers, (std::vector<int>{91, 173}));
    EXPECT_EQ(m_Msgs[0],
              "1 Zeitpunkt konnte wegen Zeitüberschneidung mit bereits vorhandenen Daten nicht ausgewertet werden.");
    EXPECT_EQ(ReadKeptRecords(GetKundeDir(m_Dir.Path(), m_Kunde)),
              std::set<std::string>{KeptKey(TDatumUhrzeit(TDatum(1, 4, 2024), TUhrzeit(10, 0, 10)), 5)});
    // The first new time point skips both stamps the day file already had.
    EXPECT_EQ(ro.m_FirstNewZeitp, TDatumUhrzeit(TDatum(1, 4, 2024), TUhrzeit(10, 0, 20)));
}

TEST_F(ReadOutWrite, DeviceTypeDifferenceAsksAndStopsUnlessYes)
{
    // The stored day file was written for device type 32, while every check below asks for type
    // 16.
    Store({{{1, 4, 2024}, {10, 0, 0}, 1}}, 32);
    const wxString oneLine = "Typ der geloggten Geräte stimmt nicht mit vorhandenen Log-Dateien überein.";
    struct TCase {
        bool silent;
        int answer;
        bool result;
        size_t shown;
        wxString msg;
    } cases[] = {
        {false, wxYES, true, 1, ""},
        {false, wxNO, false, 1,
         oneLine + "\nEs wird empfohlen einen anderen bzw. neuen Kunden auszuwählen.\nMöchten Sie dennoch mit dem "
                   "Einlesen der geloggten Daten fortfahren?"},
        {false, wxCANCEL, false, 1, ""},
        {true, wxYES, false, 0, oneLine},
    };
    for (const TCase& c : cases) {
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        // Each case answers question 88 with its own button; when silent, the question is expected
        // not to be shown at all.
        ui.AnswerFor(88, c.answer);
        wxArrayString msgs;
        CReadOut ro(nullptr, m_Dir.Path(), c.silent, &msgs);
        TDatumUhrzeit last;
        TBusyCursor busy;
        EXPECT_EQ(ro.CheckExistingLogFiles("Kunde", *DevicesOf({16}), last, &busy), c.result);
        ASSERT_EQ(ui.Shown().size(), c.shown);
        if (c.shown) {
            EXPECT_EQ(ui.Shown()[0].number, 88);
            EXPECT_EQ(ui.Shown()[0].style & (wxYES_NO | wxCANCEL | wxNO_DEFAULT),
                      wxYES_NO | wxCANCEL | wxNO_DEFAULT);
        }
        // The test expects the busy cursor to stay active exactly when the check goes on or no
        // question was asked.
        EXPECT_EQ(busy.IsActive(), c.result || c.silent);
        // After Cancel only the count of messages is checked, not their text.
        if (c.answer == wxCANCEL)
            EXPECT_EQ(msgs.size(), 1u);
        else if (c.msg.empty())
            EXPECT_TRUE(msgs.empty());
        else
            EXPECT_EQ(msgs, One(c.msg));
    }

    // More devices in the file than in the setup, the first of the same type: no question.
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    CReadOut ro(nullptr, m_Dir.Path(), false, nullptr);
    TDatumUhrzeit last;
    // The setup lists 32 first and then 16, and the stored file has one device of type 32, so the
    // check passes without a question.
    EXPECT_TRUE(ro.CheckExistingLogFiles("Kunde", *DevicesOf({32, 16}), last, nullptr));
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(ReadOutWrite, DamagedNewestDayFileStopsTheCheck)
{
    Store({{{1, 4, 2024}, {10, 0, 0}, 1}});
    // Three stray bytes as a day file newer than the stored one; the read-out is silent, so the
    // error comes only as a message.
    WriteBytes(LogX() + "/2024/D2024-04-02.log", HexBytes("00 01 02"));
    CReadOut ro(nullptr, m_Dir.Path(), true, &m_Msgs);
    TDatumUhrzeit last;
    EXPECT_FALSE(ro.CheckExistingLogFiles("Kunde", *DevicesOf({16}), last, nullptr));
    ASSERT_EQ(m_Msgs.size(), 1u);
    EXPECT_TRUE(m_Msgs[0].StartsWith("Fehler beim Prüfen der vorhandenen Log-Datei: " + LogX() +
                                     "/2024/D2024-04-02.log\n"));
    EXPECT_TRUE(m_Ui.Shown().empty());
}

TEST_F(ReadOutWrite, WriteFailureKeepsTheDayAndTheDaysBefore)
{
    Store({{{2, 4, 2024}, {10, 0, 0}, 1}});
    const wxString day2 = LogX() + "/2024/D2024-04-02.log";
    // The untouched 2 April file, used below to prove that it was not changed.
    const std::vector<uint8_t> before = ReadBytes(day2);
    ASSERT_FALSE(before.empty());

    // A damaged day file cannot be appended to; a full disk fails while writing.
    struct TCase {
        bool damage;
        rlim_t limit;
    } cases[] = {{true, RLIM_INFINITY}, {false, rlim_t(before.size() + 600)}};
    for (const TCase& c : cases) {
        std::vector<uint8_t> stored = before;
        if (c.damage)
            stored.push_back('X');
        WriteBytes(day2, stored);
        m_Numbers.clear();
        m_Msgs.clear();
        CReadOut ro(nullptr, m_Dir.Path(), false, nullptr);
        TRecordFate fate = Fate(TDatumUhrzeit(TDatum(1, 1, 0), TUhrzeit()));
        TLoggedData data;
        std::vector<TTestZeitp> points = {{{1, 4, 2024}, {23, 0, 0}, 5}};
        // 200 points on 2 April from 11:00:00 upwards; for example, i = 125 gives 11:02:05 with
        // value 125.
        for (int i = 0; i < 200; ++i)
            points.push_back({{2, 4, 2024}, {11, i / 60, i % 60}, i});
        points.push_back({{3, 4, 2024}, {0, 0, 0}, 7});
        FillLoggedData(data, points, 16);
        {
            std::unique_ptr<TFileSizeLimit> limit;
            if (c.limit != RLIM_INFINITY)
                limit = std::make_unique<TFileSizeLimit>(c.limit);
            // The limit lives only in this block, so the checks and cleanup below run without it.
            EXPECT_FALSE(ro.WriteLogFiles(data, "Kunde", fate));
        }
        fate.Finish(Said(), false);
        // Only the write error 96 is reported; a failed write reports nothing about overlaps or
        // kept records.
        ASSERT_EQ(m_Numbers, std::vector<int>{96});
        EXPECT_TRUE(m_Msgs[0].StartsWith("Fehler beim Schreiben der Log-Datei: " + day2)) << m_Msgs[0];
        EXPECT_TRUE(m_Ui.Shown().empty());
        EXPECT_EQ(ReadBytes(day2), stored);
        EXPECT_FALSE(wxFileExists(LogX() + "/2024/D2024-04-02.tmp"));
        EXPECT_TRUE(wxFileExists(LogX() + "/2024/D2024-04-01.log"));
        // Writing stops at the failing day: 1 April is written, 2 April stays as it was, and 3
        // April is never reached.
        EXPECT_FALSE(wxFileExists(LogX() + "/2024/D2024-04-03.log"));
        // The results name only what was stored.
        EXPECT_EQ(ro.m_WrittenDays, std::vector<TDatum>{TDatum(1, 4, 2024)});
        EXPECT_EQ(ro.m_FirstNewZeitp, TDatumUhrzeit(TDatum(1, 4, 2024), TUhrzeit(23, 0, 0)));
        // Removing 1 April makes the next write begin on the failing day.
        wxRemoveFile(LogX() + "/2024/D2024-04-01.log");

        // Failing on the first day: nothing new at all.
        CReadOut first(nullptr, m_Dir.Path(), true, nullptr);
        TRecordFate firstFate = Fate(TDatumUhrzeit(TDatum(1, 1, 0), TUhrzeit()));
        TLoggedData later;
        // Only the 200 points of 2 April, so the very first day fails.
        FillLoggedData(later, std::vector<TTestZeitp>(points.begin() + 1, points.end() - 1), 16);
        {
            std::unique_ptr<TFileSizeLimit> limit;
            if (c.limit != RLIM_INFINITY)
                limit = std::make_unique<TFileSizeLimit>(c.limit);
            EXPECT_FALSE(first.WriteLogFiles(later, "Kunde", firstFate));
        }
        // Nothing was written, so there is neither a first new time point nor a written day.
        EXPECT_FALSE(first.m_bFirstNewZeitp);
        EXPECT_TRUE(first.m_WrittenDays.empty());
        EXPECT_EQ(ReadBytes(day2), stored);
    }
}

// Every reason not to clear is said, and that the logger is therefore not cleared is
// said once, with the last of them; never with "niemals", never when it may be cleared.
TEST_F(ReadOutWrite, ThatTheLoggerIsNotClearedIsSaidOnceWithTheLastReason)
{
    const TDatumUhrzeit rdTime(TDatum(1, 5, 2024), TUhrzeit(12, 0, 0));
    const wxString notCleared = "\nDer Datenspeicher des Loggers wird deshalb nicht gelöscht.";
    struct TCase {
        // blocked puts a directory where the CSV goes, so kept records cannot be saved there;
        // unread records a point left unread on the logger.
        bool future, blocked, unread, neverClear;
        std::vector<int> said;
        // The expected reason codes in order: 90 comes from the 31 April point, 170 from the
        // future point, 174 replaces 173 when the CSV is blocked, and 163 comes from the unread
        // part.
        int with;  // the message that says it; 0: none
    } cases[] = {
        {false, false, false, false, {90, 173}, 0},
        {true, false, false, false, {90, 170, 173}, 170},
        {true, true, false, false, {90, 170, 174}, 174},
        {true, true, true, false, {90, 170, 174, 163}, 163},
        {false, false, true, false, {90, 173, 163}, 163},
        {true, true, true, true, {90, 170, 174, 163}, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.future << c.blocked << c.unread << c.neverClear);
        NextKunde();
        const wxString kept = GetKundeDir(m_Dir.Path(), m_Kunde) + "/Ungespeichert.csv";
        if (c.blocked) {
            ASSERT_TRUE(wxFileName::Mkdir(kept));
        }
        // 31 April is always dropped (90); 2 May 11:00 is 23 hours after the read-out, past the
        // 4-hour bound.
        std::vector<TTestZeitp> points = {{{31, 4, 2024}, {11, 0, 0}, 1}, {{1, 5, 2024}, {11, 0, 0}, 2}};
        if (c.future)
            points.push_back({{2, 5, 2024}, {11, 0, 0}, 3});
        TLoggedData data;
        FillLoggedData(data, points, 16);
        TRecordFate fate = Fate(TDatumUhrzeit(TDatum(1, 1, 0), TUhrzeit()), rdTime);
        fate.DropInvalid(data);
        fate.JudgeMemory(data);
        CReadOut ro(nullptr, m_Dir.Path(), true, nullptr);
        ASSERT_TRUE(ro.WriteLogFiles(data, m_Kunde, fate));
        if (c.unread)
            fate.LeftUnread(TDatumUhrzeit(TDatum(1, 5, 2024), TUhrzeit(11, 30, 0)));
        const TRecordFate::TOutcome outcome = fate.Finish(Said(), c.neverClear);
        EXPECT_EQ(m_Numbers, c.said);
        // Any one reason makes the outcome incomplete and forbids clearing the logger.
        const bool reason = c.future || c.blocked || c.unread;
        EXPECT_EQ(outcome.m_bMayClear, !reason);
        EXPECT_EQ(outcome.m_bIncomplete, reason);
        EXPECT_FALSE(outcome.m_bEnd);
        // Exactly the message numbered c.with carries the "not cleared" line, and with "niemals"
        // (c.with 0) none does.
        for (size_t i = 0; i < m_Numbers.size(); ++i)
            EXPECT_EQ(m_Msgs[i].EndsWith(notCleared), m_Numbers[i] == c.with) << m_Msgs[i];
        if (c.blocked) {
            // The directory is removed again, so it cannot leak into the next case.
            ASSERT_TRUE(wxFileName::Rmdir(kept));
        }
    }
}

} // namespace
