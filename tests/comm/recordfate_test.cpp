// What becomes of each record of a read-out: the fate's steps on real day files and a
// real kept file in a temp folder.
#include "recordfate.h"

#include "kunden.h"
#include "localescope.h"
#include "loggeddata.h"
#include "readout.h"
#include "readouttest.h"
#include "setupdata.h"
#include "testfiles.h"
#include "unsavedrecords.h"
#include "wallstamps.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <algorithm>

namespace {

class RecordFate : public ::testing::Test {
protected:
    TTempDir m_Dir;
    std::vector<int> m_Numbers;
    wxArrayString m_Msgs;
    const TDatumUhrzeit m_RdTime{TDatum(2, 5, 2024), TUhrzeit(12, 0, 0)};

    void SetUp() override { wxFileName::Mkdir(GetKundeDir(m_Dir.Path(), ""), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL); }

    TRecordFate Fate(const TDatumUhrzeit& stored)
    {
        TSetupData setup;
        setup.SetAnzDev(1);
        setup.SetDevID(0, 16);
        return TRecordFate(GetKundeDir(m_Dir.Path(), ""), GetKundeLogXDir(m_Dir.Path(), ""), setup, stored, m_RdTime);
    }
    TRecordFate::TReport Said()
    {
        m_Numbers.clear();
        m_Msgs.clear();
        return [this](int number, const wxString& text) {
            m_Numbers.push_back(number);
            m_Msgs.Add(text);
        };
    }
    // One read-out of a memory as the memory path does it; whether it may clear.
    TRecordFate::TOutcome ReadMemory(const std::vector<TTestZeitp>& points, const TDatumUhrzeit& stored,
                                     bool neverClear, bool diskFull = false)
    {
        TLoggedData data;
        FillLoggedData(data, points, 16);
        TRecordFate fate = Fate(stored);
        fate.DropInvalid(data);
        fate.JudgeMemory(data);
        if (!diskFull) {
            CReadOut ro(nullptr, m_Dir.Path(), true, nullptr);
            EXPECT_TRUE(ro.WriteLogFiles(data, "", fate));
        } else {
            fate.WriteFailed("Fehler beim Schreiben der Log-Datei: (voll)");
        }
        return fate.Finish(Said(), neverClear);
    }
};

TTestZeitp At(int hour, int minute, int value)
{
    return {TDatum(2, 5, 2024), TUhrzeit(hour, minute, 0), value};
}

const TDatumUhrzeit Nothing(TDatum(1, 1, 0), TUhrzeit());

// A memory not cleared, its clock 2 hours ahead and set right: read before the
// set-right record, the ahead records are stored and the right ones before them kept
// (1.091); read after it, the judge sees the clock set right only then.
TEST_F(RecordFate, RecordsKeptEarlierAndStoredNowAreSaid)
{
    // Kept by a first read-out: two records the day files do not hold.
    ASSERT_TRUE(ReadMemory({At(10, 0, 1), At(9, 0, 2)}, Nothing, true).m_bMayClear);
    EXPECT_EQ(m_Numbers, (std::vector<int>{91, 173}));
    EXPECT_TRUE(m_Msgs[1].EndsWith("\nZeitstempel vom " + ShortDate(TDatum(2, 5, 2024)) + " um 09:00:00 Uhr bis zum " +
                                   ShortDate(TDatum(2, 5, 2024)) + " um 09:00:00 Uhr.") ||
                m_Msgs[1].EndsWith("\nZeitstempel: " + ShortDate(TDatum(2, 5, 2024)) + " um 09:00:00 Uhr."))
        << m_Msgs[1];

    // The customer's day files lost (a new customer folder for the memory): the kept
    // record is stored now and leaves the file, said.
    wxFileName::Rmdir(GetKundeLogXDir(m_Dir.Path(), ""), wxPATH_RMDIR_RECURSIVE);
    ASSERT_TRUE(ReadMemory({At(9, 0, 2), At(10, 0, 1)}, Nothing, true).m_bMayClear);
    EXPECT_EQ(m_Numbers, (std::vector<int>{175}));
    EXPECT_EQ(m_Msgs[0], "1 früher aufbewahrter Zeitpunkt wurde jetzt gespeichert und aus der Datei " +
                             GetKundeDir(m_Dir.Path(), "") + "/Ungespeichert.csv entfernt.");

    // Read again: nothing new, nothing kept, nothing said but that.
    const TRecordFate::TOutcome again =
        ReadMemory({At(9, 0, 2), At(10, 0, 1)}, TDatumUhrzeit(TDatum(2, 5, 2024), TUhrzeit(10, 0, 0)), true);
    EXPECT_TRUE(again.m_bNoNewData);
    EXPECT_EQ(m_Msgs, One("Logger hat keine neuen Daten."));
}

// 1.171 says the records after the set-back are stored only when they were.
TEST_F(RecordFate, ASetBackSaysTheRecordsAfterItStoredOnlyWhenTheyWere)
{
    // 20 hours ahead, set right after the second record.
    const std::vector<TTestZeitp> points = {{TDatum(3, 5, 2024), TUhrzeit(7, 0, 0), 1},
                                            {TDatum(3, 5, 2024), TUhrzeit(7, 1, 0), 2},
                                            At(11, 2, 3), At(11, 3, 4)};
    for (bool diskFull : {false, true}) {
        SCOPED_TRACE(diskFull ? "disk full" : "written");
        wxFileName::Rmdir(GetKundeLogXDir(m_Dir.Path(), ""), wxPATH_RMDIR_RECURSIVE);
        wxRemoveFile(GetKundeDir(m_Dir.Path(), "") + "/Ungespeichert.csv");
        ReadMemory(points, Nothing, false, diskFull);
        ASSERT_EQ(m_Numbers, diskFull ? (std::vector<int>{96, 171, 173}) : (std::vector<int>{171, 173}));
        const wxString setBack = m_Msgs[diskFull ? 1 : 0];
        EXPECT_EQ(setBack.Contains("Die Zeitpunkte nach dem Zurückstellen der Uhr werden gespeichert."), !diskFull);
    }
}

// A file read again to be stored must be the one judged: a record repaired since (one
// more), damaged since (one less) or stamped otherwise is not taken.
TEST_F(RecordFate, AFileReadAgainIsTakenOnlyWhenEveryStampIsTheOneJudged)
{
    const std::vector<TTestZeitp> judged = {At(10, 0, 0), At(10, 1, 1), At(10, 2, 2)};
    std::vector<TTestZeitp> changed = judged;
    changed[2].zeit = TUhrzeit(14, 2, 0);
    struct TCase {
        const char* what;
        std::vector<TTestZeitp> again;
        bool taken;
    } cases[] = {
        {"the same", judged, true},
        {"the last record repaired", {judged[0], judged[1], judged[2], At(13, 0, 3)}, false},
        {"the last record damaged", {judged[0], judged[1]}, false},
        {"the last record stamped otherwise", changed, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TRecordFate fate = Fate(Nothing);
        TFileStamps stamps;
        std::vector<TDatumUhrzeit> first;
        for (const TTestZeitp& p : judged)
            first.emplace_back(p.datum, p.zeit);
        stamps.AddFile(first);
        const std::vector<TStampJudge::EKind> kinds = fate.JudgeFiles(stamps);
        TLoggedData data;
        FillLoggedData(data, c.again, 16);
        fate.DropInvalid(data);
        EXPECT_EQ(fate.TakeFile(data, stamps, 0, kinds), c.taken);
    }
}

// A card's file whose records an earlier read-out kept (10:00 and 10:03), with a glitch
// beyond the bound between them: the one before the glitch stays kept, the one behind it
// is stored and leaves the kept file, the one never kept is stored. Without a kept file
// all three are stored.
TEST_F(RecordFate, AKeptRecordOfACardStaysKeptUnlessAGlitchOfItsFileStandsBeforeIt)
{
    const TTestZeitp kept = At(10, 0, 1), fresh = At(10, 1, 2), glitch{TDatum(2, 5, 2024), TUhrzeit(20, 0, 0), 3},
                     keptAfter = At(10, 3, 4);
    const std::vector<TTestZeitp> file = {kept, fresh, glitch, keptAfter};
    const wxString kundeDir = GetKundeDir(m_Dir.Path(), "");
    for (const bool withKeptFile : {true, false}) {
        SCOPED_TRACE(withKeptFile ? "with a kept file" : "without one");
        wxFileName::Rmdir(GetKundeLogXDir(m_Dir.Path(), ""), wxPATH_RMDIR_RECURSIVE);
        wxRemoveFile(kundeDir + "/Ungespeichert.csv");
        wxRemoveFile(kundeDir + "/.Ungespeichert.csv.idx");
        TSetupData setup;
        setup.SetAnzDev(1);
        setup.SetDevID(0, 16);
        if (withKeptFile) {
            TLoggedData before;
            FillLoggedData(before, {kept, keptAfter}, 16);
            TUnsavedRecords records(kundeDir, setup);
            wxString err;
            ASSERT_TRUE(records.Add(m_RdTime, before.m_ZpArr[0], 171) && records.Add(m_RdTime, before.m_ZpArr[1], 171));
            ASSERT_TRUE(records.Commit(err)) << err;
        }
        TRecordFate fate = Fate(Nothing);
        TFileStamps stamps;
        std::vector<TDatumUhrzeit> wall;
        for (const TTestZeitp& p : file)
            wall.emplace_back(p.datum, p.zeit);
        stamps.AddFile(wall);
        const std::vector<TStampJudge::EKind> kinds = fate.JudgeFiles(stamps);
        TLoggedData data;
        FillLoggedData(data, file, 16);
        fate.DropInvalid(data);
        ASSERT_TRUE(fate.TakeFile(data, stamps, 0, kinds));
        CReadOut ro(nullptr, m_Dir.Path(), true, nullptr);
        ASSERT_TRUE(ro.WriteLogFiles(data, "", fate));
        fate.Finish(Said(), true);
        const std::vector<TTestZeitp> stored = ReadDayFiles(GetKundeLogXDir(m_Dir.Path(), ""));
        std::vector<int> values;
        for (const TTestZeitp& p : stored)
            values.push_back(p.value);
        EXPECT_EQ(values, withKeptFile ? (std::vector<int>{2, 4}) : (std::vector<int>{1, 2, 4}));
        EXPECT_EQ(std::count(m_Numbers.begin(), m_Numbers.end(), 175), withKeptFile ? 1 : 0) << wxJoin(m_Msgs, '|');
        TLoggedData after;
        FillLoggedData(after, {kept, fresh, keptAfter}, 16);
        TUnsavedRecords records(kundeDir, setup);
        EXPECT_EQ(records.Holds(after.m_ZpArr[0]), withKeptFile);
        EXPECT_FALSE(records.Holds(after.m_ZpArr[1]));
        EXPECT_FALSE(records.Holds(after.m_ZpArr[2]));
    }
}

// Records of a logger without clock before an interruption of its counter are kept
// with the message number 1.162, never stored.
TEST_F(RecordFate, RecordsThatCannotBePlacedInTimeAreKept)
{
    TLoggedData data;
    FillLoggedData(data, {At(9, 0, 1), At(9, 1, 2), At(10, 0, 3)}, 16);
    TRecordFate fate = Fate(Nothing);
    fate.DropUntimed(data, 2);
    fate.DropInvalid(data);
    fate.JudgeMemory(data);
    EXPECT_TRUE(data.m_ZpArr[0].m_bInvalid);
    EXPECT_TRUE(data.m_ZpArr[1].m_bInvalid);
    EXPECT_FALSE(data.m_ZpArr[2].m_bInvalid);
    EXPECT_TRUE(fate.Finish(Said(), false).m_bMayClear);
    ASSERT_EQ(m_Numbers, std::vector<int>{173});
    EXPECT_TRUE(m_Msgs[0].StartsWith("2 nicht gespeicherte Zeitpunkte wurden in der Datei ")) << m_Msgs[0];
    EXPECT_TRUE(m_Msgs[0].EndsWith(" um 09:00:00 Uhr bis zum " + ShortDate(TDatum(2, 5, 2024)) + " um 09:01:00 Uhr."))
        << m_Msgs[0];
    // Not clearing when they cannot be kept.
    TLoggedData again;
    FillLoggedData(again, {At(11, 0, 1), At(12, 0, 3)}, 16);
    wxRemoveFile(GetKundeDir(m_Dir.Path(), "") + "/Ungespeichert.csv");
    ASSERT_TRUE(wxFileName::Mkdir(GetKundeDir(m_Dir.Path(), "") + "/Ungespeichert.csv"));
    TRecordFate blocked = Fate(Nothing);
    blocked.DropUntimed(again, 1);
    blocked.JudgeMemory(again);
    EXPECT_FALSE(blocked.Finish(Said(), false).m_bMayClear);
    EXPECT_EQ(m_Numbers, std::vector<int>{174});
}

// Records of a stamp that cannot exist are kept one by one, told apart by the logger's
// time counter even with the same stamp and values; read again, none is kept twice.
TEST_F(RecordFate, ImpossibleStampsAreKeptOneByOne)
{
    const TTestZeitp bad{TDatum(31, 4, 2024), TUhrzeit(12, 0, 0), 9};
    const wxString keptFile = GetKundeDir(m_Dir.Path(), "") + "/Ungespeichert.csv";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        TLoggedData data;
        FillLoggedData(data, {bad, bad, bad, At(10, 0, 1)}, 16);
        TRecordFate fate = Fate(Nothing);
        fate.DropInvalid(data);
        fate.JudgeMemory(data);
        EXPECT_TRUE(fate.Finish(Said(), true).m_bMayClear);
        if (round == 0) {
            ASSERT_EQ(m_Numbers, (std::vector<int>{90, 173}));
            EXPECT_EQ(m_Msgs[0], "3 Zeitpunkte wurden wegen ungültigem Zeitstempel nicht ausgewertet.");
            EXPECT_TRUE(m_Msgs[1].StartsWith("3 nicht gespeicherte Zeitpunkte")) << m_Msgs[1];
        } else {
            EXPECT_TRUE(m_Numbers.empty()) << wxJoin(m_Msgs, '|');
        }
        wxFile file(keptFile);
        wxString text;
        ASSERT_TRUE(file.ReadAll(&text, wxConvUTF8));
        // The header and one line each, the counter in a cell of its own behind the values.
        EXPECT_EQ(text.Freq('\n'), 4u) << text;
        for (int counter : {0, 1, 2})
            EXPECT_TRUE(text.Contains(wxString::FromUTF8(";Zähler ") + wxString::Format("%d\r\n", counter)))
                << text;
    }
}

// The span of the kept records names each year in four digits, as does the first day
// a range left unread, also where the locale's short date has two: a clock's glitch
// to 2099 must not read as 1999.
TEST_F(RecordFate, DatesInMessagesGiveFourDigitYears)
{
    const struct {
        const char* locale;
        const char* first;
        const char* last;
    } cases[] = {{"en_GB.UTF-8", "01/02/2099", "31/12/2024"},
                 {"es_ES.UTF-8", "01/02/2099", "31/12/2024"},
                 {"de_DE.UTF-8", "01.02.2099", "31.12.2024"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        TLocaleScope locale(c.locale);
        ASSERT_TRUE(locale.IsOk());
        wxRemoveFile(GetKundeDir(m_Dir.Path(), "") + "/Ungespeichert.csv");
        TLoggedData data;
        FillLoggedData(data, {{TDatum(1, 2, 2099), TUhrzeit(0, 0, 0), 1}, {TDatum(31, 12, 2024), TUhrzeit(8, 0, 0), 2}},
                       16);
        TRecordFate fate = Fate(Nothing);
        fate.DropUntimed(data, 2);
        fate.Finish(Said(), false);
        ASSERT_EQ(m_Numbers, std::vector<int>{173});
        const wxString span =
            wxString::Format("\nZeitstempel vom %s um 08:00:00 Uhr bis zum %s um 00:00:00 Uhr.", c.last, c.first);
        EXPECT_TRUE(m_Msgs[0].EndsWith(span))
            << m_Msgs[0];
        // So does the first day a chosen range of days left unread.
        m_Numbers.clear();
        m_Msgs.clear();
        TLoggedData read;
        FillLoggedData(read, {At(11, 0, 1)}, 16);
        TRecordFate unread = Fate(Nothing);
        unread.JudgeMemory(read);
        unread.LeftUnread({TDatum(1, 2, 2099), TUhrzeit(0, 0, 0)});
        unread.Finish(Said(), false);
        ASSERT_EQ(m_Numbers, std::vector<int>{163});
        EXPECT_TRUE(m_Msgs[0].StartsWith(wxString::Format("Die Daten ab dem %s um 00:00:00 Uhr", c.first)))
            << m_Msgs[0];
    }
}

} // namespace
