// The order of a Raven's files, told by their stamps.
#include "ravenorder.h"

#include "testfiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TDatumUhrzeit At(int hour, int minute)
{
    return TDatumUhrzeit(TDatum(1, 5, 2024), TUhrzeit(hour, minute, 0));
}

TDatumUhrzeit Lost(int hour, int minute)
{
    return TDatumUhrzeit(TDatum(1, 1, 2000), TUhrzeit(hour, minute, 0));
}

const TDatumUhrzeit Glitch(TDatum(1, 1, 2099), TUhrzeit());

// count records every 10 minutes from hour:minute (of day 1 May 2024 + days),
// stamped aheadHours later; record glitchAt (if any) a glitch.
std::vector<TDatumUhrzeit> Records(int hour, int minute, int count, int aheadHours = 0, int glitchAt = -1, int days = 0)
{
    std::vector<TDatumUhrzeit> out;
    for (int k = 0; k < count; ++k) {
        TDatumUhrzeit t;
        t.Set(At(hour, minute).GetDateTime() + wxTimeSpan::Days(days) +
              wxTimeSpan::Minutes(10L * k + 60L * aheadHours));
        out.push_back(k == glitchAt ? Glitch : t);
    }
    return out;
}

// count records every 5 minutes from hour:minute of 1 May 2024.
std::vector<TDatumUhrzeit> Every5(int hour, int minute, int count)
{
    std::vector<TDatumUhrzeit> out;
    for (int k = 0; k < count; ++k) {
        TDatumUhrzeit t;
        t.Set(At(hour, minute).GetDateTime() + wxTimeSpan::Minutes(5L * k));
        out.push_back(t);
    }
    return out;
}

// The stamps minutes later.
std::vector<TDatumUhrzeit> Shifted(std::vector<TDatumUhrzeit> stamps, int minutes)
{
    for (TDatumUhrzeit& t : stamps)
        t.Set(t.GetDateTime() + wxTimeSpan::Minutes(minutes));
    return stamps;
}

std::vector<TDatumUhrzeit> operator+(std::vector<TDatumUhrzeit> a, const std::vector<TDatumUhrzeit>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct TOrderCase {
    const char* what;
    std::vector<std::vector<TDatumUhrzeit>> files;   // in the order of their names
    TDatumUhrzeit rdTime;
    std::vector<size_t> made;                        // the order they were made
};

std::vector<size_t> Order(const TOrderCase& c)
{
    TFileStamps stamps;
    for (const auto& file : c.files)
        stamps.AddFile(file);
    return RavenFileOrder(stamps, c.rdTime);
}

TEST(RavenOrder, FilesArePlacedWhereTheyBegan)
{
    TTimeZoneScope tz("Europe/Berlin");
    const TOrderCase cases[] = {
        {"by their first stamps", {{At(8, 0), At(8, 10)}, {At(9, 0), At(9, 10)}}, At(13, 0), {0, 1}},
        // Set right within the file after three records 2 hours ahead: it began three
        // intervals before its first right record, before the other file's records.
        {"a file set right within it began before its right records",
         {{At(10, 10), At(10, 20)}, {At(12, 0), At(12, 10), At(12, 20), At(10, 30), At(10, 40)}},
         At(13, 0),
         {1, 0}},
        {"nor a glitch within it before a jump ahead",
         {{At(8, 0), At(8, 10), Glitch, At(12, 0)}, {At(9, 0), At(9, 10)}},
         At(13, 0),
         {0, 1}},
        // Two hours ahead from 00:05 to 01:55 in two files (stamped 02:05 to 03:55), then
        // set right from 02:10 on in two files: the right ones run on past those ahead.
        {"a right file within files ahead runs on in the next",
         {Records(0, 5, 6, 2), Records(2, 10, 5), Records(3, 0, 12), Records(1, 5, 6, 2)},
         At(5, 0),
         {0, 3, 1, 2}},
        {"a glitch in the first record does not move the file",
         {{At(8, 0), At(8, 10)}, {At(9, 0), At(9, 10)}, {Glitch, At(7, 10)}},
         At(13, 0),
         {2, 0, 1}},
        // A clock that lost its time counts from 2000: after everything else, unless it
        // was set within the file, which then began where its right records tell.
        {"a file of a clock that lost its time comes last",
         {{Lost(0, 0), Lost(0, 10)}, {At(8, 0), At(8, 10)}},
         At(13, 0),
         {1, 0}},
        {"a file set from 2000 within it began before its right records",
         {{Lost(0, 0), Lost(0, 10), Lost(0, 20), At(9, 30), At(9, 40)}, {At(8, 50), At(9, 0)}},
         At(13, 0),
         {1, 0}},
        // Daily files that continue each other are in the order of their names: the run
        // of the first goes on through the second, which is no file within it.
        {"right daily files continue each other",
         {Records(0, 0, 144), Records(0, 0, 144, 0, -1, 1), Records(0, 0, 144, 0, -1, 2)},
         TDatumUhrzeit(TDatum(4, 5, 2024), TUhrzeit(0, 5, 0)),
         {0, 1, 2}},
        // It has no stamp to be placed by: after the placed ones.
        {"a file without a valid record last", {{}, {At(8, 0), At(8, 10)}}, At(13, 0), {1, 0}},
    };
    for (const TOrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Order(c), c.made);
    }
}

// A clock 2 hours ahead (stamped 03:00 to 04:30, made 01:00 to 02:30) set right for
// the next file (02:40 to 06:00): its stamps lie within the right file's, so it was
// made first. A glitch within it or as its last record changes nothing.
TEST(RavenOrder, AGlitchDoesNotMoveAFileAhead)
{
    TTimeZoneScope tz("Europe/Berlin");
    const TDatumUhrzeit rd = At(6, 10);
    const TOrderCase cases[] = {
        {"no glitch", {Records(0, 0, 6), Records(2, 40, 21), Records(1, 0, 10, 2)}, rd, {0, 2, 1}},
        {"a glitch within", {Records(0, 0, 6), Records(2, 40, 21), Records(1, 0, 10, 2, 5)}, rd, {0, 2, 1}},
        {"a glitch last", {Records(0, 0, 6), Records(2, 40, 21), Records(1, 0, 10, 2, 9)}, rd, {0, 2, 1}},
        {"two glitches last", {Records(0, 0, 6), Records(2, 40, 21), Records(1, 0, 10, 2, 9) + std::vector{Glitch}}, rd, {0, 2, 1}},
    };
    for (const TOrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Order(c), c.made);
    }
}

// A file whose stamps run past the read-out, named after a right file that ends before
// it, whose records could not have been made between that file's end and the read-out:
// a clock ahead made it first. One that could have been made meanwhile stays after it.
TEST(RavenOrder, AFileRunningPastTheReadOutWasMadeBeforeTheRightOnesItCannotFollow)
{
    TTimeZoneScope tz("Europe/Berlin");
    const TOrderCase cases[] = {
        // Made 00:00 to 03:10 stamped 05:00 to 08:10; right 03:20 to 06:20; read 07:10.
        {"5 h ahead, overlapping the right file", {Records(3, 20, 19), Records(0, 0, 20, 5)}, At(7, 10), {1, 0}},
        {"the same, a glitch first after the setting right",
         {std::vector{Glitch} + Records(3, 30, 18), Records(0, 0, 20, 5)},
         At(7, 10),
         {1, 0}},
        // Made 00:00 to 02:30 stamped 06:00 to 08:30; right 02:40 to 03:30; read 04:30.
        {"6 h ahead, not overlapping", {Records(2, 40, 6), Records(0, 0, 16, 6)}, At(4, 30), {1, 0}},
        // Right 00:00 to 01:50, then set 3 hours ahead at 02:00 (stamped 05:00 to 05:50,
        // six records, made by 03:00 with the read-out): it may follow the right file.
        {"set ahead after the right file", {Records(0, 0, 12), Records(2, 0, 6, 3)}, At(3, 0), {0, 1}},
        // A right file with a gap before the read-out long enough for the other file.
        {"room for it after the right file", {Records(0, 0, 6), Records(1, 0, 6, 5)}, At(6, 0), {0, 1}},
    };
    for (const TOrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Order(c), c.made);
    }
}

// Right files with a hole between them of exactly another file's records at its
// interval, nothing else in it, that file stamped more than an hour later: its clock
// was set ahead at the hole's start and set right at its end. Only where the card shows
// it: one file that fits, no clock fallen back to 2000, not reaching the read-out.
TEST(RavenOrder, AFileThatExactlyFillsAHoleWasMadeInIt)
{
    TTimeZoneScope tz("Europe/Berlin");
    // Right 00:00 to 00:50 and 01:30 to 02:20; the hole 01:00 to 01:20 is three records.
    const auto Right = [] { return std::vector{Records(0, 0, 6), Records(1, 30, 6)}; };
    const auto With = [&](std::vector<std::vector<TDatumUhrzeit>> more) {
        std::vector<std::vector<TDatumUhrzeit>> files = Right();
        files.insert(files.end(), more.begin(), more.end());
        return files;
    };
    const TOrderCase cases[] = {
        {"5 h ahead, fits", With({Records(1, 0, 3, 5)}), At(12, 0), {0, 2, 1}},
        {"2 days ahead, read days later: fits", With({Records(1, 0, 3, 0, -1, 2)}),
         TDatumUhrzeit(TDatum(4, 5, 2024), TUhrzeit(12, 0, 0)), {0, 2, 1}},
        {"a single record in a hole of one",
         {Records(0, 0, 6), Records(1, 10, 6), Records(1, 0, 1, 5)}, At(12, 0), {0, 2, 1}},
        {"two files that continue each other fit as one", With({Records(1, 0, 2, 5), Records(1, 20, 1, 5)}),
         At(12, 0), {0, 2, 3, 1}},
        {"one record more than the hole", With({Records(1, 0, 4, 5)}), At(12, 0), {0, 1, 2}},
        {"two fit, one goes on a run exactly an interval on: the other",
         With({Records(2, 30, 3), Records(1, 0, 3, 5)}), At(12, 0), {0, 3, 1, 2}},
        {"two files fit: the card cannot tell", With({Records(1, 0, 3, 5), Records(1, 0, 3, 8)}), At(16, 0),
         {0, 1, 2, 3}},
        {"a clock fallen back with as many records", With({Records(1, 0, 3, 5), {Lost(0, 0), Lost(0, 10), Lost(0, 20)}}),
         At(12, 0), {0, 1, 2, 3}},
        // Three records 40 minutes ahead fill the hole: a clock minutes off; the one 5
        // hours ahead was made elsewhere.
        {"as many records 40 minutes ahead", With({Shifted(Records(1, 0, 3), 40), Records(1, 0, 3, 5)}), At(12, 0),
         {0, 2, 1, 3}},
        {"a clock fallen back with fewer", With({Records(1, 0, 3, 5), {Lost(0, 0), Lost(0, 10)}}), At(12, 0),
         {0, 2, 1, 3}},
        {"the file before the hole ends beyond the bound",
         {Records(0, 0, 6) + std::vector{Glitch}, Records(1, 30, 6), Records(1, 0, 3, 5)}, At(12, 0), {0, 1, 2}},
        {"reaching the read-out: the computer says it is right", With({Records(1, 0, 3, 5)}), At(6, 25),
         {0, 1, 2}},
        {"running past the read-out", With({Records(1, 0, 3, 5)}), At(5, 0), {0, 2, 1}},
        {"ending at the read-out with a right file: the computer cannot tell",
         {Records(0, 0, 6), Records(1, 30, 12), Records(1, 0, 3, 2)}, At(3, 25), {0, 2, 1}},
        // A run that goes on exactly an interval on in a file continuing no other was
        // made right before that file: the hole is another's (a file read before).
        {"going on in the next file", With({Records(1, 0, 3, 5), Records(6, 30, 4)}), At(12, 0), {0, 1, 2, 3}},
        // The hole holds the records of a file that steps back into it (30 minutes ahead
        // for its first two records, then set right): no hole.
        {"a file stepping back into the hole",
         With({std::vector{At(1, 35), At(1, 40)} + Records(1, 10, 2), Records(1, 0, 3, 5)}), At(12, 0), {0, 2, 1, 3}},
        {"going on in a file that continues a right run too",
         {Records(0, 0, 6), Records(1, 30, 30), Records(1, 0, 3, 5), Records(6, 30, 4)}, At(12, 0), {0, 2, 1, 3}},
    };
    for (const TOrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Order(c), c.made);
    }
}

// Where no clock was ever more than an hour off (a clock 45 minutes ahead for five
// records and set right; a logger or a computer minutes apart), the files are in the
// order of their names, which the overlap rule stores: a right run that runs past the
// read-out by minutes is no clock ahead. 60 records every 10 minutes from 00:00, read
// 3 minutes after the last (09:50), a file at each clock change.
TEST(RavenOrder, ClocksMinutesOffKeepTheOrderOfTheNames)
{
    TTimeZoneScope tz("Europe/Berlin");
    const auto Episode = [](int offset) { return Shifted(Records(3, 20, 5), 45 + offset); };
    const TOrderCase cases[] = {
        // Rule "past the read-out": the right run ends 4 minutes after it.
        {"the last file 7 minutes fast",
         {Records(0, 0, 20), Episode(0), Records(4, 10, 30), Shifted(Records(9, 10, 5), 7)}, At(9, 53), {0, 1, 2, 3}},
        {"the computer 7 minutes behind",
         {Records(0, 0, 20), Episode(0), Records(4, 10, 30), Records(9, 10, 5)}, At(9, 48), {0, 1, 2, 3}},
        {"the computer 7 minutes behind, one right file",
         {Records(0, 0, 20), Episode(0), Records(4, 10, 35)}, At(9, 48), {0, 1, 2}},
        {"a clock 5 minutes fast throughout",
         {Shifted(Records(0, 0, 20), 5), Episode(5), Shifted(Records(4, 10, 35), 5)}, At(9, 53), {0, 1, 2}},
        // Rule "past the read-out", how long a run took: a file whose last two records
        // are 45 minutes ahead, then one set right that ends 45 minutes ahead, 42 minutes
        // past the read-out. Its stamps span 2:15, its ten records 1:30: made after the
        // first file, whose clock was 45 minutes ahead, not 77.
        {"two clocks 45 minutes ahead, one running past the read-out",
         {Records(8, 0, 10) + Shifted(Records(9, 40, 2), 45), Records(10, 0, 6) + Shifted(Records(11, 0, 4), 45)},
         At(11, 33), {0, 1}},
        // Rule "inside a run", a run set ahead within it: 50 minutes ahead from its fifth
        // record (00:40, stamped 01:30), then a right file 03:40 to 04:10 within its
        // stamps; it may be right, made after (and a third file 30 minutes fast).
        {"a right file within a run set 50 minutes ahead within it",
         {Records(0, 0, 4) + Shifted(Records(0, 40, 18), 50), Records(3, 40, 4), Shifted(Records(4, 20, 10), 30)},
         At(6, 25), {0, 1, 2}},
        // Rule "past the read-out", how far the earlier clock ran ahead: 59 minutes at
        // the end of the first file (from 01:40), then a right one past the read-out by
        // 13 minutes (the computer behind): 62 minutes counted against the computer.
        {"59 minutes ahead before a run 13 minutes past the read-out",
         {Records(0, 0, 10) + Shifted(Records(1, 40, 3), 59), Records(2, 10, 12)}, At(3, 47), {0, 1}},
        // The same, a run ending at the read-out because its clock was set 45 minutes ahead
        // within it: that says nothing of its being right.
        {"ending at the read-out, set ahead within",
         {Records(0, 0, 10) + Shifted(Records(1, 40, 4), 45), Records(2, 20, 6)}, At(3, 5), {0, 1}},
    };
    for (const TOrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Order(c), c.made);
    }
}

// Rule "inside a run", a run past the read-out by minutes: a file stamped within a
// right run (02:00 to 04:50) that ends 3 minutes after the read-out was made before it,
// its clock set ahead; behind the run, it had the right records called ahead. Rule
// "past the read-out" leaves it there: the run does not go back before a file inside
// it. Not where the file inside ends at the read-out too: a right file after a clock
// two hours ahead (made 01:00 to 03:00, stamped up to 15 minutes past the read-out),
// also where it begins ten minutes after that clock's last record.
TEST(RavenOrder, AFileInsideARunEndingMinutesPastTheReadOutWasMadeBefore)
{
    TTimeZoneScope tz("Europe/Berlin");
    const TOrderCase cases[] = {
        {"45 minutes ahead", {Records(0, 0, 10), Records(2, 0, 18), Shifted(Records(1, 40, 2), 45)}, At(4, 47),
         {0, 2, 1}},
        {"2 hours ahead", {Records(0, 0, 10), Records(2, 0, 18), Records(1, 40, 1, 2)}, At(4, 47), {0, 2, 1}},
        {"the file inside ends at the read-out", {Records(0, 0, 6), Records(1, 0, 13, 2), Records(3, 10, 10)},
         At(4, 45), {0, 1, 2}},
        {"the same, ten minutes after the clock ahead", {Records(0, 0, 6), Records(1, 0, 13, 2), Records(3, 20, 9)},
         At(4, 45), {0, 1, 2}},
    };
    for (const TOrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Order(c), c.made);
    }
}

// Rule "chain": of several files that may continue a run, the one exactly an interval
// on. The right run 00:00 to 03:00 goes on through it; the file of another clock
// between, its stamps within that run, was made before.
TEST(RavenOrder, OfSeveralTheFileExactlyAnIntervalOnContinuesTheRun)
{
    TTimeZoneScope tz("Europe/Berlin");
    const TOrderCase c{"chain", {Records(0, 0, 7), Shifted(Records(1, 0, 3), 5), Records(1, 10, 12)}, At(6, 0),
                       {1, 0, 2}};
    EXPECT_EQ(Order(c), c.made);
}

// Rule "holes", its limits: stamped after the hole, by minutes as by hours (a clock
// minutes ahead at the hole's start fills it as well); the same interval on both sides
// of it.
TEST(RavenOrder, AHoleIsFilledOnlyWithinItsLimits)
{
    TTimeZoneScope tz("Europe/Berlin");
    const auto Right = [](std::vector<TDatumUhrzeit> more) {
        return std::vector<std::vector<TDatumUhrzeit>>{Records(0, 0, 6), Records(1, 30, 6), std::move(more)};
    };
    // Every 5 minutes from 01:20: the hole 01:00 to 01:10 lies between two intervals.
    std::vector<TDatumUhrzeit> everyFive;
    for (int k = 0; k < 12; ++k)
        everyFive.push_back(At(1, 20 + 5 * k));
    const TOrderCase cases[] = {
        {"an hour ahead", Right(Shifted(Records(1, 0, 3), 60)), At(12, 0), {0, 2, 1}},
        {"70 minutes ahead", Right(Shifted(Records(1, 0, 3), 70)), At(12, 0), {0, 2, 1}},
        {"366 days ahead", Right(Records(1, 0, 3, 0, -1, 366)), At(12, 0), {0, 2, 1}},
        {"other intervals on the two sides", {Records(0, 0, 6), everyFive, Records(1, 0, 2, 5)}, At(12, 0),
         {0, 1, 2}},
    };
    for (const TOrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Order(c), c.made);
    }
}

// Rule "split run": a run 5 hours ahead (made 01:00 to 02:20) split over two files, the
// second set right within it (from 02:30 on): the first goes with the second, which
// began where its right records say.
TEST(RavenOrder, ARunSplitOverTwoFilesGoesWithTheSecond)
{
    TTimeZoneScope tz("Europe/Berlin");
    const TOrderCase c{"split", {Records(0, 0, 6), Records(1, 0, 6, 5), Records(2, 0, 3, 5) + Records(2, 30, 6)},
                       At(8, 0), {0, 1, 2}};
    EXPECT_EQ(Order(c), c.made);
}

// Rule "past the read-out", the run that ends at the read-out: the computer says it is
// right, so a file running on past the read-out by less than an hour, named after it
// and unable to follow it (two hours ahead: made 20:10 to 21:10), was made before it.
TEST(RavenOrder, AFileThatCannotFollowARunEndingAtTheReadOutWasMadeBefore)
{
    TTimeZoneScope tz("Europe/Berlin");
    const TOrderCase c{"ends at the read-out", {Records(18, 0, 13), Records(21, 30, 6), Records(22, 20, 7)},
                       At(22, 22), {0, 2, 1}};
    EXPECT_EQ(Order(c), c.made);
}

// Clocks set wrong by hours beside right ones. A clock 5 hours ahead (made 01:40 to
// 03:10) set right with a glitch first, read at 06:35: the right file is no run of the
// one ahead that begins after it (rule "chain"). Two clocks set right, 1 hour and 3
// hours ahead, ten records each: only the one 3 hours ahead fills the hole of 05:00 to
// 06:30 (rule "holes"). A clock 10 hours ahead, split over two files and set right within the
// second, before a right run that ends 3 minutes after the read-out: a run ending in a
// clock set back is no right one that the run past the read-out cannot follow (rule
// "past the read-out").
TEST(RavenOrder, ClocksHoursOffBesideRightOnes)
{
    TTimeZoneScope tz("Europe/Berlin");
    const TOrderCase cases[] = {
        {"5 h ahead, a glitch first after the step",
         {Records(0, 0, 10), Records(1, 40, 10, 5), std::vector{Glitch} + Records(3, 30, 19)}, At(6, 35), {0, 1, 2}},
        {"two clocks set right",
         {Records(0, 0, 10), Shifted(Records(1, 40, 10), 60), Records(3, 20, 10), Records(6, 40, 10),
          Records(5, 0, 10, 3), Records(10, 0, 10)},
         At(11, 35),
         {0, 1, 2, 4, 3, 5}},
        {"10 h ahead over two files, then a right run past the read-out",
         {Records(2, 0, 60), Records(0, 0, 4, 10), Records(0, 40, 2, 10) + Records(1, 0, 6)}, At(11, 47), {1, 2, 0}},
    };
    for (const TOrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Order(c), c.made);
    }
}

} // namespace


// Chain: a file of one record continues a run at the card's interval, not up to an
// hour on. Chained an hour on, a record 7 minutes ahead reached into the right run 38
// minutes later, and the two records of a clock 40 minutes ahead before that run
// seemed inside its own.
TEST(RavenOrder, AOneRecordFileContinuesARunAtTheCardsInterval)
{
    TTimeZoneScope tz("Europe/Berlin");
    const TOrderCase c{"a record 7 minutes ahead, later two 40 minutes ahead",
                       {Every5(0, 22, 3), Every5(0, 47, 6), Every5(0, 49, 1), Every5(1, 27, 7), Every5(1, 57, 2),
                        Every5(2, 2, 7)},
                       At(2, 35),
                       {0, 2, 1, 4, 3, 5}};
    EXPECT_EQ(Order(c), c.made);
}

// Chain: a file stepping back by less than an hour within it (a clock 45 minutes ahead
// set right) ends before the file that continues it begins; continued exactly an
// interval on, it goes before it (rule "split run"). Where the file continuing it is a
// run of its own that begins before it, it reaches nowhere: a file of a clock 2 hours
// ahead whose stamps lie where that run goes on (through a file with a glitch first,
// into a third) is not taken for made before it (followed to the chain's end, the
// histories never an hour off had more right records called ahead).
TEST(RavenOrder, AFileSteppingBackWithinItAndItsChain)
{
    TTimeZoneScope tz("Europe/Berlin");
    const TOrderCase cases[] = {
        {"45 minutes ahead for two records, set right within the file",
         {Every5(15, 57, 5), Every5(16, 22, 6), Every5(17, 27, 7), Every5(17, 37, 2) + Every5(17, 2, 5),
          Every5(18, 2, 5)},
         At(18, 24),
         {0, 1, 3, 2, 4}},
        {"35 minutes ahead, continued through a file with a glitch first",
         {Every5(10, 30, 2) + Every5(10, 0, 5), Every5(11, 0, 12), Shifted(Every5(9, 0, 3), 130),
          std::vector{Glitch} + Every5(10, 25, 7)},
         At(12, 0),
         {0, 2, 3, 1}},
    };
    for (const TOrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Order(c), c.made);
    }
}

namespace {

// count records every 10 minutes of real time from 00:10 summer time of the autumn
// night 27 Oct 2024, as a right clock stamps them (local, without the zone): 02:00 to
// 02:59 twice.
std::vector<TDatumUhrzeit> AutumnNight(size_t from, size_t to)
{
    std::vector<TDatumUhrzeit> out;
    for (size_t k = from; k < to; ++k) {
        TDatumUhrzeit t;
        t.Set(TDatumUhrzeit(TDatum(27, 10, 2024), TUhrzeit(0, 10, 0)).GetDateTime() + wxTimeSpan::Minutes(10L * long(k)));
        out.push_back(t);
    }
    return out;
}

} // namespace

// The repeated hour of the autumn night: a stamp that steps back by an hour less the
// interval is the change, the records go on at the interval in the later hour. Read as
// one hour, a right file through the change seemed inside the run of a clock 47
// minutes ahead that ended before it, and was called ahead; a right file named in the
// second 02 hour (02:30) came after the one of the first (02:40). A read-out in that
// hour after the change: read as the first, the right file through the change ran an
// hour past it and went before one of a clock 48 minutes ahead.
TEST(RavenOrder, TheRepeatedHourOfTheAutumnNightGoesOn)
{
    TTimeZoneScope tz("Europe/Berlin");
    const TDatumUhrzeit rd(TDatum(27, 10, 2024), TUhrzeit(3, 24, 0));
    const TOrderCase cases[] = {
        {"47 minutes ahead to 02:57, set right, through the change",
         {Shifted(AutumnNight(0, 13), 47), AutumnNight(13, 21), AutumnNight(21, 26)},
         rd,
         {0, 1, 2}},
        {"five a file, one named 02:30 after the change",
         {AutumnNight(0, 5), AutumnNight(5, 10), AutumnNight(10, 15), AutumnNight(20, 25), AutumnNight(15, 20)},
         rd,
         {0, 1, 2, 4, 3}},
        {"read in the repeated hour, after the change",
         {AutumnNight(0, 6), AutumnNight(6, 12), AutumnNight(12, 20)},
         TDatumUhrzeit(TDatum(27, 10, 2024), TUhrzeit(2, 25, 0)),
         {0, 1, 2}},
        {"read in the repeated hour, after a clock 48 minutes ahead",
         {AutumnNight(0, 1) + Shifted(AutumnNight(1, 3), 48), AutumnNight(3, 14), AutumnNight(14, 20)},
         TDatumUhrzeit(TDatum(27, 10, 2024), TUhrzeit(2, 25, 0)),
         {0, 1, 2}},
    };
    for (const TOrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Order(c), c.made);
    }
}

// Inside a run: not where the run began set ahead by minutes (its first record after the
// card's last one before it by the interval and 54 minutes) and the file inside begins
// where that clock, set right after the run's last record, stepped back by as much, and
// ends at the read-out. A right file after a clock 54 minutes ahead that a logger
// minutes slow and a computer minutes fast made end before the read-out was called
// ahead.
TEST(RavenOrder, AFileWhereARunSetAheadByMinutesWasSetRightFollowsIt)
{
    TTimeZoneScope tz("Europe/Berlin");
    const TOrderCase c{"54 minutes ahead after a right file, set right",
                       {Records(12, 0, 7), Shifted(Records(13, 10, 13), 54), Records(15, 20, 4)},
                       At(16, 6),
                       {0, 1, 2}};
    EXPECT_EQ(Order(c), c.made);
}

// Past the read-out: a file ending at the read-out only because its clock was set
// ahead by minutes within it does not say the computer is right, where that and the
// overrun explain it. A right run 14 minutes past the read-out after a file set 14
// minutes ahead for its last two records was called ahead.
TEST(RavenOrder, ARunMinutesPastTheReadOutFollowsAFileSetAheadByMinutesAtItsEnd)
{
    TTimeZoneScope tz("Europe/Berlin");
    const TOrderCase c{"14 minutes ahead for two records, then a right run",
                       {Records(14, 30, 23) + Shifted(Records(18, 20, 2), 14), Records(18, 40, 3)},
                       At(18, 46),
                       {0, 1}};
    EXPECT_EQ(Order(c), c.made);
}

// Past the read-out, what a run past it by more than minutes (25) tells of the file
// before it. Its records took their count at the interval, not the span of their
// stamps: set 45 minutes ahead within it, its ten records took 1:30, its stamps 2:15,
// and by the span the file before, 80 minutes ahead at its end, seemed more. The
// logger's clock is ahead of the computer's by the overrun: a file 59 minutes ahead
// at its end, counted against the computer's clock, seemed 74 minutes ahead. Not
// before a file inside its run: that one was made first (a clock 2 hours ahead for one
// record, stamped within a right run).
TEST(RavenOrder, ARunPastTheReadOutCountsItsRecordsAndTheOverrun)
{
    TTimeZoneScope tz("Europe/Berlin");
    const TOrderCase cases[] = {
        {"set 45 minutes ahead within the run",
         {Records(8, 0, 10) + Shifted(Records(9, 40, 2), 80), Records(10, 0, 6) + Shifted(Records(11, 0, 4), 45)},
         At(11, 50),
         {0, 1}},
        {"59 minutes ahead before it", {Records(0, 0, 10) + Shifted(Records(1, 40, 3), 59), Records(2, 10, 12)},
         At(3, 35), {0, 1}},
        {"a file inside its run", {Records(0, 0, 10), Records(2, 0, 18), Records(1, 40, 1, 2)}, At(4, 25), {0, 2, 1}},
    };
    for (const TOrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Order(c), c.made);
    }
}

// Past the read-out: not before a run that ends in a clock set back. A clock 3 hours
// ahead (made 01:00 to 01:50) over two files, set right within the second, whose right
// run goes on into a file 5 minutes past the read-out: that clock ran ahead, its end
// confirms no right one (taken for one, the right file went before the clock ahead).
TEST(RavenOrder, ARunPastTheReadOutStaysAfterAClockSetBack)
{
    TTimeZoneScope tz("Europe/Berlin");
    const TOrderCase c{"3 h ahead over two files, set right within the second",
                       {Records(0, 0, 6), Records(1, 0, 4, 3), Records(4, 10, 7), Records(1, 40, 2, 3) + Records(2, 0, 13)},
                       At(5, 5),
                       {0, 1, 3, 2}};
    EXPECT_EQ(Order(c), c.made);
}

// Minutes past the read-out are no evidence of a clock ahead: a card read from 15
// minutes before its newest stamp to 15 minutes after is ordered as after it. A right
// run after a file of a clock hours ahead, read a minute before its last record, was
// moved before that file and called ahead.
TEST(RavenOrder, ARunMinutesPastTheReadOutAfterAClockHoursAheadFollowsIt)
{
    TTimeZoneScope tz("Europe/Berlin");
    const TOrderCase cards[] = {
        // Right 00:00 to 01:30, made 01:40 to 03:30 stamped 03:10 to 05:00, right 03:40
        // to 06:30.
        {"1 h 30 ahead between right files",
         {Records(0, 0, 10), Shifted(Records(1, 40, 12), 90), Records(3, 40, 18)},
         At(6, 30),
         {0, 1, 2}},
        // Made 01:00 to 07:00 stamped 06:50 to 12:50, right 07:10 to 15:10.
        {"5 h 50 ahead, then right", {Shifted(Records(1, 0, 37), 350), Records(7, 10, 49)}, At(15, 10), {0, 1}},
    };
    for (const TOrderCase& card : cards)
        for (int minutes = -15; minutes <= 15; ++minutes) {
            TOrderCase c = card;
            c.rdTime.Set(card.rdTime.GetDateTime() + wxTimeSpan::Minutes(minutes));
            SCOPED_TRACE(std::string(c.what) + ", read " + std::to_string(minutes) + " minutes after the newest stamp");
            EXPECT_EQ(Order(c), c.made);
        }
}

// A computer on UTC and a logger right on the local time of a zone 1 to 3 hours east:
// both clocks are right. A right run after a pause of the logger ends that many hours
// past the computer's read-out; it follows the file before it, as on the logger's zone.
TEST(RavenOrder, ALoggerOnLocalTimeReadByAComputerOnUtcKeepsTheOrderOfItsFiles)
{
    TTimeZoneScope tz("UTC");
    for (int hours = 1; hours <= 3; ++hours)
        for (int pause : {30, 45, 60}) {
            SCOPED_TRACE(std::to_string(hours) + " h east, a pause of " + std::to_string(pause) + " minutes");
            // 00:00 to 10:40, then 21 records from the pause on; read 5 minutes after the
            // last, local time.
            const auto after = Shifted(Records(10, 50, 21), pause);
            TOrderCase c{"", {Records(0, 0, 65), after}, At(0, 0), {0, 1}};
            c.rdTime.Set(after.back().GetDateTime() + wxTimeSpan::Minutes(5) - wxTimeSpan::Hours(hours));
            EXPECT_EQ(Order(c), c.made);
        }
    // Where no zone's hours bring the newest stamps to the read-out, a clock ahead made
    // them: a file 6 hours ahead, made 00:00 to 02:30 and stamped 06:00 to 08:30, before
    // a right one 02:40 to 03:30, read at 04:30.
    const TOrderCase ahead{"6 h ahead", {Records(2, 40, 6), Records(0, 0, 16, 6)}, At(4, 30), {1, 0}};
    EXPECT_EQ(Order(ahead), ahead.made);
}

// A computer on UTC beside a logger on UTC: a clock set 3 hours ahead for a file of its
// own, set right in the next file, read minutes after that one's last record. The file
// ahead exactly fills the card's hole after the file before it (its own stamps left
// out): it was made there and the right file after it, as on any computer; read on by
// the hours that bring its stamps to the read-out, it seemed a logger hours east.
TEST(RavenOrder, AFileFillingAHoleOfTheCardDoesNotSetTheHoursOfAComputerOnUtc)
{
    TTimeZoneScope tz("UTC");
    for (int right : {6, 10})
        for (int ahead : {24, 30}) {
            SCOPED_TRACE(std::to_string(ahead) + " records ahead, " + std::to_string(right) + " right after them");
            // 00:00 to 01:50, then from 02:00 on stamped 3 hours later, then right.
            const int setRight = 120 + 10 * ahead;
            const auto after = Shifted(Records(0, 0, right), setRight);
            TOrderCase c{"", {Records(0, 0, 12), Records(2, 0, ahead, 3), after}, At(0, 0), {0, 1, 2}};
            c.rdTime.Set(after.back().GetDateTime() + wxTimeSpan::Minutes(5));
            // In the order of their names: the file ahead begins before the right one.
            EXPECT_EQ(Order(c), c.made);
        }
}
