// The judging of a logger's stamps in the order its records were made: a table of
// memories, each stamp with the decision it must get.
#include "stampjudge.h"

#include "testfiles.h"
#include "wallstamps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An empty text: nothing stored.
TDatumUhrzeit At(const std::string& text)
{
    if (text.empty())
        return TDatumUhrzeit(TDatum(1, 1, 0), TUhrzeit());
    wxDateTime dt;
    EXPECT_TRUE(dt.ParseFormat(text, "%Y-%m-%d %H:%M:%S")) << text;
    TDatumUhrzeit t;
    t.Set(dt);
    return t;
}

// The stamps as the read-out hands them to the judge.
std::vector<int64_t> Wall(const std::vector<TDatumUhrzeit>& stamps)
{
    std::vector<int64_t> wall;
    for (const TDatumUhrzeit& t : stamps)
        wall.push_back(WallMs(t));
    return wall;
}

// S store, r repeat, o overlap, O overlap after new data, F future, W waiting,
// A ahead, a ahead and set back before data stored earlier.
char Letter(TStampJudge::EKind k)
{
    return "SroOFWAa"[k];
}

struct TJudgeCase {
    const char* what;
    std::string stored;
    std::string rdTime;
    std::vector<std::string> stamps;  // in memory order
    std::string kinds;                // one letter per stamp
};

TEST(StampJudge, DecisionsInMemoryOrder)
{
    TTimeZoneScope tz("Europe/Berlin");
    const std::string noon = "2024-05-01 12:00:00";
    const TJudgeCase cases[] = {
        {"clock 20 hours ahead, then set right", "2024-05-01 08:00:00", noon,
         {"2024-05-02 07:40:00", "2024-05-02 07:41:00", "2024-05-02 07:42:00", "2024-05-01 11:40:00",
          "2024-05-01 11:41:00", "2024-05-01 11:42:00"},
         "AAASSS"},
        {"the same memory again, the right records stored", "2024-05-01 11:42:00", noon,
         {"2024-05-02 07:40:00", "2024-05-02 07:41:00", "2024-05-02 07:42:00", "2024-05-01 11:40:00",
          "2024-05-01 11:41:00", "2024-05-01 11:42:00", "2024-05-01 11:43:00"},
         "aaaoooS"},
        {"right records before the clock ran ahead are kept", "2024-05-01 08:00:00", noon,
         {"2024-05-01 08:30:00", "2024-05-01 20:00:00", "2024-05-01 20:01:00", "2024-05-01 09:00:00"}, "SAAS"},
        {"clock still ahead: nothing after the read-out", "2024-05-01 08:00:00", noon,
         {"2024-05-01 10:00:00", "2024-05-01 16:00:00", "2024-05-01 16:10:00", "2024-05-01 16:30:00"}, "SWFF"},
        // Evening set as morning: the right records made until real time catches up
        // would be lost.
        {"clock 12 hours ahead", "2024-05-01 08:00:00", noon, {"2024-05-01 09:00:00", "2024-05-01 23:00:00"}, "SF"},
        {"computer's clock two days behind", "2024-05-01 08:00:00", "2024-04-29 12:00:00",
         {"2024-05-01 09:00:00", "2024-05-01 10:00:00"}, "FF"},
        {"computer's clock set right", "2024-05-01 08:00:00", noon, {"2024-05-01 09:00:00", "2024-05-01 10:00:00"},
         "SS"},
        {"an hour back is daylight saving", "2024-10-26 23:00:00", "2024-10-27 12:00:00",
         {"2024-10-27 02:30:00", "2024-10-27 02:50:00", "2024-10-27 02:10:00", "2024-10-27 02:40:00",
          "2024-10-27 03:10:00"},
         "SSOOS"},
        {"an hour back is no clock set right", "2024-05-01 08:00:00", noon,
         {"2024-05-01 10:00:00", "2024-05-01 09:00:00"}, "SO"},
        {"an hour and a second back is", "2024-05-01 08:00:00", noon, {"2024-05-01 10:00:00", "2024-05-01 08:59:59"},
         "AS"},
        {"clock fell back to an old date", "2024-05-01 08:00:00", noon,
         {"2024-05-01 09:00:00", "2024-05-01 10:00:00", "2000-01-01 00:00:00", "2000-01-01 00:01:00"}, "SSOO"},
        // Made after the stored record, stamped before it: the clock was set back.
        {"the same memory again", "2024-05-01 10:00:00", noon,
         {"2024-05-01 09:00:00", "2024-05-01 10:00:00", "2000-01-01 00:00:00", "2000-01-01 00:01:00"}, "ooOO"},
        {"nothing stored: a clock that fell back", "", noon,
         {"2024-05-01 09:00:00", "2024-05-01 10:00:00", "2000-01-01 00:00:00"}, "SSO"},
        {"nothing stored: a clock ahead of the read-out set right", "", noon,
         {"2024-05-02 07:40:00", "2024-05-01 11:40:00", "2024-05-01 11:41:00"}, "ASS"},
        // The records after the step reach the read-out: the clock after it is right.
        {"nothing stored: a clock ahead, but not of the read-out", "", noon,
         {"2024-05-01 11:00:00", "2024-05-01 11:30:00", "2024-05-01 08:40:00"}, "AAS"},
        {"nothing stored: 75 minutes ahead, read out after those stamps", "", noon,
         {"2024-05-01 10:15:00", "2024-05-01 10:25:00", "2024-05-01 10:35:00", "2024-05-01 09:30:00",
          "2024-05-01 09:40:00", "2024-05-01 11:50:00"},
         "AAASSS"},
        {"the same memory again", "2024-05-01 11:50:00", noon,
         {"2024-05-01 10:15:00", "2024-05-01 10:25:00", "2024-05-01 10:35:00", "2024-05-01 09:30:00",
          "2024-05-01 09:40:00", "2024-05-01 11:50:00", "2024-05-01 11:55:00"},
         "aaaoooS"},
        // A clock ahead by less than the bound cannot be told before it is set right.
        {"stored while ahead, then set right", "2024-05-01 10:35:00", noon,
         {"2024-05-01 10:15:00", "2024-05-01 10:25:00", "2024-05-01 10:35:00", "2024-05-01 09:30:00",
          "2024-05-01 10:30:00", "2024-05-01 10:40:00"},
         "rrrOOS"},
        {"set right twice", "", noon,
         {"2024-05-01 08:00:00", "2024-05-02 04:00:00", "2024-05-01 08:20:00", "2024-05-01 08:30:00",
          "2024-05-02 05:00:00", "2024-05-01 09:00:00", "2024-05-01 09:10:00"},
         "SASSASS"},
        // Ended by an old date, the records after the step show no right clock.
        {"fell back to 2000, then set forward", "", noon,
         {"2024-05-01 09:00:00", "2024-05-01 09:10:00", "2000-01-01 00:00:00", "2000-01-01 00:10:00",
          "2024-05-01 11:00:00", "2024-05-01 11:10:00"},
         "SSOOSS"},
        {"a glitch, then the clock fell back", "", noon,
         {"2024-05-01 09:00:00", "2024-05-01 09:10:00", "2099-01-01 00:00:00", "2000-01-01 00:00:00",
          "2000-01-01 00:10:00"},
         "SSAOO"},
        {"the computer's clock hours behind, then the clock fell back", "", "2024-05-01 09:30:00",
         {"2024-05-01 09:00:00", "2024-05-01 10:00:00", "2024-05-01 11:00:00", "2000-01-01 00:00:00"}, "SSSO"},
        // Only the computer's clock says these are ahead: they wait until it is right.
        {"the computer's clock two days behind, then the clock fell back", "", "2024-04-29 12:00:00",
         {"2024-05-01 09:00:00", "2024-05-01 10:00:00", "2000-01-01 00:00:00"}, "FFO"},
        {"stored with the computer's clock right, read with it behind", "2024-05-01 10:00:00",
         "2024-04-29 12:00:00", {"2024-05-01 09:00:00", "2024-05-01 10:00:00", "2024-05-01 11:00:00"}, "ooF"},
        {"glitch in the middle", "2024-05-01 08:00:00", noon,
         {"2024-05-01 09:00:00", "2099-01-01 00:00:00", "2024-05-01 09:01:00", "2024-05-01 09:02:00"}, "SASS"},
        {"the same memory again", "2024-05-01 09:02:00", noon,
         {"2024-05-01 09:00:00", "2099-01-01 00:00:00", "2024-05-01 09:01:00", "2024-05-01 09:02:00"}, "oaoo"},
        {"glitch at the end", "2024-05-01 08:00:00", noon,
         {"2024-05-01 09:00:00", "2024-05-01 09:01:00", "2099-01-01 00:00:00"}, "SSF"},
        {"a record after the glitch reveals it", "2024-05-01 09:01:00", noon,
         {"2024-05-01 09:00:00", "2024-05-01 09:01:00", "2099-01-01 00:00:00", "2024-05-01 09:02:00"}, "ooAS"},
        // A record far beyond the bound never becomes the clock known to be right.
        {"set right, the newest record a glitch", "", noon,
         {"2024-05-01 13:30:00", "2024-05-01 13:40:00", "2024-05-01 11:10:00", "2024-05-01 11:20:00",
          "2099-01-01 00:00:00"},
         "AASSF"},
        {"set right, the two newest records glitches", "", noon,
         {"2024-05-01 13:30:00", "2024-05-01 13:40:00", "2024-05-01 11:10:00", "2024-05-01 11:20:00",
          "2099-01-01 00:00:00", "2099-01-01 00:10:00"},
         "AASSFF"},
        {"a glitch before a fall back days before the read-out, then set again", "", "2024-05-04 12:00:00",
         {"2024-05-01 09:00:00", "2099-01-01 00:00:00", "2000-01-01 00:00:00", "2000-01-01 00:10:00",
          "2024-05-04 11:00:00", "2024-05-04 11:10:00"},
         "SAOOSS"},
        // A late read-out (a card copied days later, a controller switched off) does
        // not turn a clock set right into one that fell back.
        {"20 hours ahead, set right, read 30 hours after the last record", "", "2024-05-02 17:42:00",
         {"2024-05-02 07:40:00", "2024-05-02 07:41:00", "2024-05-01 11:40:00", "2024-05-01 11:41:00"}, "AASS"},
        // A step back of years is a clock set right only when the records after it
        // reach the read-out within a day; otherwise the clock fell back, and records
        // beyond the bound from the first one on may be right with the computer behind.
        {"two years ahead, set right, read 20 hours after the last record", "", "2024-05-02 05:30:00",
         {"2026-05-01 09:00:00", "2026-05-01 09:10:00", "2024-05-01 09:20:00", "2024-05-01 09:30:00"}, "AASS"},
        {"two years ahead, set right, read 30 hours after the last record", "", "2024-05-02 15:30:00",
         {"2026-05-01 09:00:00", "2026-05-01 09:10:00", "2024-05-01 09:20:00", "2024-05-01 09:30:00"}, "FFOO"},
        // A clock's error may be up to a year: read too late for the records after the
        // step to reach the read-out, the step's size alone tells a clock set right.
        {"40 days ahead, set right, read 30 hours after the last record", "", "2024-05-02 15:30:00",
         {"2024-06-10 09:00:00", "2024-06-10 09:10:00", "2024-05-01 09:20:00", "2024-05-01 09:30:00"}, "AASS"},
        {"300 days ahead, set right, read 30 hours after the last record", "", "2024-05-02 15:30:00",
         {"2025-02-25 09:00:00", "2025-02-25 09:10:00", "2024-05-01 09:20:00", "2024-05-01 09:30:00"}, "AASS"},
        // A single record beyond the bound between two up to two hours apart (a pause of
        // the logger) is a glitch, also after a fall back, where no jump shows it.
        {"a glitch between two records 90 minutes apart after a fall back", "", noon,
         {"2024-05-01 09:00:00", "2000-01-01 00:00:00", "2099-01-01 00:00:00", "2000-01-01 01:30:00"}, "SOAO"},
        // Set right after a fall back, the records reach the read-out: the clock was right
        // then, and the memory's first records beyond the bound were stamped ahead.
        {"a memory beyond the bound, fallen back to 2000 and set right", "", noon,
         {"2024-05-01 17:00:00", "2024-05-01 17:10:00", "2000-01-01 00:00:00", "2000-01-01 00:10:00",
          "2024-05-01 11:00:00", "2024-05-01 11:10:00"},
         "AAOOSS"},
        {"the same, read again", "2024-05-01 11:10:00", noon,
         {"2024-05-01 17:00:00", "2024-05-01 17:10:00", "2000-01-01 00:00:00", "2000-01-01 00:10:00",
          "2024-05-01 11:00:00", "2024-05-01 11:10:00", "2024-05-01 11:20:00"},
         "aaooooS"},
        // Within the bound a record is no glitch: the step back after it sets the clock
        // right (a glitch would leave the daylight-saving step between its neighbours).
        {"a record within the bound between two that agree", "", noon,
         {"2024-05-01 09:00:00", "2024-05-01 11:30:00", "2024-05-01 08:05:00"}, "AAS"},
        // A clock set right ran ahead since its setting ahead, the jump forward before
        // the step; without one, the records of the error's length before the step's
        // target are taken as ahead too, the earlier ones stored.
        {"set ahead, then set right", "", noon,
         {"2024-05-01 00:10:00", "2024-05-01 01:00:00", "2024-05-01 03:50:00", "2024-05-01 04:40:00",
          "2024-05-01 05:30:00", "2024-05-01 02:00:00", "2024-05-01 02:50:00"},
         "SSAAASS"},
        {"ahead since the memory began, then set right", "", noon,
         {"2024-05-01 00:10:00", "2024-05-01 01:00:00", "2024-05-01 01:50:00", "2024-05-01 02:40:00",
          "2024-05-01 03:30:00", "2024-05-01 04:20:00", "2024-05-01 05:10:00", "2024-05-01 06:00:00",
          "2024-05-01 06:50:00", "2024-05-01 04:00:00", "2024-05-01 04:50:00"},
         "SSAAAAAAASS"},
        // A memory read out years later: the step is still the size of a clock's error.
        {"5 hours ahead, set right, read two years later", "", "2026-05-01 12:00:00",
         {"2024-05-01 15:00:00", "2024-05-01 15:10:00", "2024-05-01 10:20:00", "2024-05-01 10:30:00"}, "AASS"},
        {"fell back to 2000, read days later", "", "2024-05-04 12:00:00",
         {"2024-05-01 09:00:00", "2024-05-01 10:00:00", "2000-01-01 00:00:00", "2000-01-01 00:01:00"}, "SSOO"},
        {"a right record between two fall backs, the computer two days behind", "", "2024-04-29 12:00:00",
         {"2000-01-01 00:00:00", "2000-01-01 01:30:00", "2024-05-01 10:00:00", "2000-01-01 00:00:00",
          "2000-01-01 00:10:00"},
         "SSFOO"},
    };
    for (const TJudgeCase& c : cases) {
        SCOPED_TRACE(c.what);
        TStampJudge judge(At(c.stored), At(c.rdTime));
        std::vector<TDatumUhrzeit> stamps;
        for (const std::string& s : c.stamps)
            stamps.push_back(At(s));
        std::string kinds;
        for (TStampJudge::EKind k : judge.Judge(Wall(stamps)))
            kinds += Letter(k);
        EXPECT_EQ(kinds, c.kinds);
    }
}

// Whether the records after the clock was set back are stored: a memory never cleared
// holds an old setting back, whose records after it an earlier read-out stored, and a
// new one.
TEST(StampJudge, RecordsAfterTheNewSettingBackAreStored)
{
    TTimeZoneScope tz("Europe/Berlin");
    const std::vector<std::string> memory = {"2024-05-01 08:00:00", "2024-05-01 11:00:00", "2024-05-01 08:10:00",
                                             "2024-05-01 08:20:00", "2024-05-01 11:30:00", "2024-05-01 09:00:00",
                                             "2024-05-01 09:10:00"};
    struct TCase {
        const char* what;
        std::vector<std::string> more;
        std::string kinds;
        bool left;
    } cases[] = {
        {"all stored", {}, "oaooASS", false},
        {"one after the new setting back not later than the one before", {"2024-05-01 09:05:00"}, "oaooASSO", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TStampJudge judge(At("2024-05-01 08:20:00"), At("2024-05-01 12:00:00"));
        std::vector<TDatumUhrzeit> stamps;
        for (const std::string& s : memory)
            stamps.push_back(At(s));
        for (const std::string& s : c.more)
            stamps.push_back(At(s));
        std::string kinds;
        for (TStampJudge::EKind k : judge.Judge(Wall(stamps)))
            kinds += Letter(k);
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(judge.LeftAfterSetBack(), c.left);
    }
}

// The running time point and a record beyond the bound carry on to the next file.
TEST(StampJudge, FilesCarryOn)
{
    TTimeZoneScope tz("Europe/Berlin");
    TStampJudge judge(At("2024-05-01 08:00:00"), At("2024-05-01 12:00:00"));
    EXPECT_EQ(judge.Judge(Wall({At("2024-05-01 09:00:00"), At("2024-05-01 10:00:00")})).size(), 2u);
    EXPECT_EQ(judge.Judge(Wall({At("2024-05-01 09:30:00")})), std::vector<TStampJudge::EKind>{TStampJudge::OverlapNew});
    EXPECT_EQ(judge.Judge(Wall({At("2024-05-03 00:00:00")})), std::vector<TStampJudge::EKind>{TStampJudge::Future});
    EXPECT_EQ(judge.Judge(Wall({At("2024-05-01 11:00:00"), At("2024-05-01 13:00:00")})),
              (std::vector<TStampJudge::EKind>{TStampJudge::Store, TStampJudge::Waiting}));
}

} // namespace
