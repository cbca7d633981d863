// The windowless half of the time-range choice for file-based loggers: names of
// data files, the "more than a week" test, size texts and cutting the lists.
#include "readoutzeitraum.h"

#include "localescope.h"
#include "testfiles.h"

#include <gtest/gtest.h>

namespace {

// Time defaults to midnight, so At(1, 3, 2024) is 1 March 2024 at 00:00:00.
TDatumUhrzeit At(int d, int mo, int y, int h = 0, int mi = 0, int s = 0)
{
    return TDatumUhrzeit(TDatum(d, mo, y), TUhrzeit(h, mi, s));
}

// Lets the tests give a list of data files by their begin moments, in the order given.
wxArrayString Names(std::initializer_list<TDatumUhrzeit> begins)
{
    wxArrayString names;
    for (const auto& b : begins)
        names.Add(CReadOutZeitraum::GetLoggedFileName(b));
    return names;
}

} // namespace

TEST(ReadOutZeitraum, FileNameAndMomentBothWays)
{
    const TDatumUhrzeit t = At(5, 3, 2024, 7, 8, 9);
    // Each field is padded to two digits and the file sits in a folder named for its year.
    EXPECT_EQ(CReadOutZeitraum::GetLoggedFileName(t), "/LOG/2024/data_2024_03_05_07_08_09.log");
    EXPECT_EQ(CReadOutZeitraum::GetLoggedFileZeitp("/LOG/2024/data_2024_03_05_07_08_09.log"), t);
    // A bare name with no folder still yields its moment.
    EXPECT_EQ(CReadOutZeitraum::GetLoggedFileZeitp("data_2023_12_31_23_59_59.log"), At(31, 12, 2023, 23, 59, 59));

    // A wrong prefix, a one-digit month, a two-digit year and an empty name each give the default
    // moment with year 0.
    for (const char* other : {"/LOG/2024/notes.log", "/LOG/2024/data_2024_3_05_07_08_09.log",
                              "/LOG/2024/data_24_03_05_07_08_09.log", ""}) {
        const TDatumUhrzeit z = CReadOutZeitraum::GetLoggedFileZeitp(other);
        EXPECT_EQ(z, TDatumUhrzeit()) << other;
        EXPECT_EQ(z.m_Jahr, 0) << other;
    }
}

TEST(ReadOutZeitraum, LongRangeMeansMoreThanSevenWholeDays)
{
    // The zone is pinned so that the expected results do not depend on the host's zone.
    TTimeZoneScope tz("Europe/Berlin");
    // 1 March to 9 March counts as long, while 1 March to 8 March 23:59 does not. One file or none
    // is never long.
    const struct {
        const char* what;
        wxArrayString names;
        bool expected;
    } cases[] = {
        {"8 days", Names({At(1, 3, 2024), At(4, 3, 2024, 10), At(9, 3, 2024)}), true},
        {"7.5 days", Names({At(1, 3, 2024), At(8, 3, 2024, 12)}), false},
        {"7 days 23:59", Names({At(1, 3, 2024), At(8, 3, 2024, 23, 59)}), false},
        {"over a year end", Names({At(28, 12, 2023, 6), At(5, 1, 2024, 6)}), true},
        {"one file", Names({At(1, 3, 2024)}), false},
        {"no file", wxArrayString(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CReadOutZeitraum::HasLongZeitraum(c.names), c.expected) << c.what;
}

TEST(ReadOutZeitraum, SizeTextPicksItsUnitAndRoundsUp)
{
    // Units are decimal and results round up: 1 byte shows as 1 kB, 999001 bytes as 1.0 MB and
    // 1500001 as 1.6 MB. MB keeps one decimal and GB two, and GB is the largest unit, so
    // 9999990000000 bytes stay in GB.
    const struct {
        int64_t bytes;
        const char* text;
    } cases[] = {
        {0, "(0 kB)"},
        {1, "(1 kB)"},
        {999000, "(999 kB)"},
        {999001, "(1.0 MB)"},
        {1500001, "(1.6 MB)"},
        {999900000, "(999.9 MB)"},
        {999900001, "(1.00 GB)"},
        {1000000000, "(1.00 GB)"},
        {9999990000000, "(9999.99 GB)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CReadOutZeitraum::GetSizeTxt(c.bytes), c.text) << c.bytes;

    // Only the decimal separator changes, to a comma. The check is skipped without that locale,
    // after the default-locale checks have already run.
    TLocaleScope locale("de_DE.UTF-8");
    if (!locale.IsOk())
        GTEST_SKIP() << "de_DE.UTF-8 not installed";
    EXPECT_EQ(CReadOutZeitraum::GetSizeTxt(999001), "(1,0 MB)");
    EXPECT_EQ(CReadOutZeitraum::GetSizeTxt(1000000000), "(1,00 GB)");
    EXPECT_EQ(CReadOutZeitraum::GetSizeTxt(999000), "(999 kB)");
}

TEST(ReadOutZeitraum, RangeOfDaysFindsSumsAndCutsTheFiles)
{
    TTimeZoneScope tz("Europe/Berlin");
    // One file on New Year's Eve, two on 1 March, one on 4 March and one in the last second of 9
    // March, sized 1000 to 5000 in that order.
    const wxArrayString all = Names({At(31, 12, 2023, 22), At(1, 3, 2024), At(1, 3, 2024, 13, 30),
                                     At(4, 3, 2024, 8), At(9, 3, 2024, 23, 59, 59)});
    const std::vector<int64_t> allSizes{1000, 2000, 3000, 4000, 5000};
    // -1 marks no file found. Days between two files give first 3 and last 2, an empty range that
    // sums to 0. The sum includes both ends, so all days give 15000.
    const struct {
        const char* what;
        TDatum from, to;
        int first, last;
        int64_t sum;
    } cases[] = {
        {"all days", TDatum(31, 12, 2023), TDatum(9, 3, 2024), 0, 4, 15000},
        {"day of files starting at 00:00 and later", TDatum(1, 3, 2024), TDatum(1, 3, 2024), 1, 2, 5000},
        {"up to the last second of the to day", TDatum(4, 3, 2024), TDatum(9, 3, 2024), 3, 4, 9000},
        {"days between two files", TDatum(2, 3, 2024), TDatum(3, 3, 2024), 3, 2, 0},
        {"after every file", TDatum(10, 3, 2024), TDatum(20, 3, 2024), -1, 4, 0},
        {"before every file", TDatum(1, 12, 2023), TDatum(30, 12, 2023), 0, -1, 0},
        {"from after to", TDatum(5, 3, 2024), TDatum(1, 3, 2024), -1, -1, 0},
    };
    for (const auto& c : cases) {
        // Starting at 7 shows that FindRange sets both indices in every case.
        int first = 7, last = 7;
        CReadOutZeitraum::FindRange(all, c.from, c.to, first, last);
        EXPECT_EQ(first, c.first) << c.what;
        EXPECT_EQ(last, c.last) << c.what;
        EXPECT_EQ(CReadOutZeitraum::SumSizes(allSizes, first, last), c.sum) << c.what;

        wxArrayString names = all;
        std::vector<int64_t> sizes = allSizes;
        CReadOutZeitraum::CutLists(names, sizes, first, last);
        wxArrayString keptNames;
        std::vector<int64_t> keptSizes;
        // The expected lists hold entries first to last of the originals, and are empty when first
        // is -1 or past last.
        for (int i = std::max(c.first, 0); c.first >= 0 && i <= c.last; ++i) {
            keptNames.Add(all[i]);
            keptSizes.push_back(allSizes[i]);
        }
        EXPECT_EQ(names, keptNames) << c.what;
        EXPECT_EQ(sizes, keptSizes) << c.what;
    }
}

TEST(ReadOutZeitraum, SizesAddUpBeyondTheIntRange)
{
    // The three sizes add to 6000000000, which exceeds a 32-bit int, so the sum has to stay
    // int64_t.
    const std::vector<int64_t> sizes{2000000000, 2000000000, 2000000000};
    EXPECT_EQ(CReadOutZeitraum::SumSizes(sizes, 0, 2), int64_t(6000000000));
    EXPECT_EQ(CReadOutZeitraum::GetSizeTxt(CReadOutZeitraum::SumSizes(sizes, 0, 2)), "(6.00 GB)");
}
