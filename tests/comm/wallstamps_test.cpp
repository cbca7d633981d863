// Stamps kept as wall-clock milliseconds while a read-out judges a card of years.
#include "wallstamps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TDatumUhrzeit At(int tag, int monat, int jahr, int std = 0, int min = 0, int sek = 0, int msek = 0)
{
    return TDatumUhrzeit(TDatum(tag, monat, jahr), TUhrzeit(std, min, sek, msek));
}

} // namespace

TEST(WallStamps, RoundTripAndOrderAsTheStamps)
{
    // Leap days of the centuries, the year a clock falls back to, the ends of a day
    // and of a year, years before 1 and far ahead.
    const std::vector<TDatumUhrzeit> stamps{
        At(31, 12, -401, 23, 59, 59, 999), At(1, 1, -1), At(29, 2, 0, 12), At(1, 3, 0), At(28, 2, 1900),
        At(1, 3, 1900), At(1, 1, 2000), At(29, 2, 2000, 6, 30, 15, 250), At(31, 12, 2000, 23, 59, 59, 999),
        At(1, 1, 2001), At(31, 3, 2024, 2, 30), At(27, 10, 2024, 2, 30), At(28, 2, 2100, 23, 59, 59),
        At(1, 3, 2100), At(29, 2, 2400, 1, 2, 3, 4), At(31, 12, 9999, 23, 59, 59, 999)};
    ASSERT_TRUE(std::is_sorted(stamps.begin(), stamps.end()));
    for (size_t i = 0; i < stamps.size(); ++i) {
        SCOPED_TRACE(stamps[i].StrIso() + " " + stamps[i].Str(3));
        EXPECT_EQ(FromWallMs(WallMs(stamps[i])), stamps[i]);
        if (i > 0) {
            EXPECT_LT(WallMs(stamps[i - 1]), WallMs(stamps[i]));
        }
    }
    // Days follow each other without a gap, across every month of a leap year.
    TDatumUhrzeit day = At(1, 1, 2024);
    for (int d = 0; d < 366; ++d) {
        const TDatumUhrzeit next = FromWallMs(WallMs(day) + 86400000);
        ASSERT_TRUE(next.IsValid()) << day.StrIso();
        ASSERT_LT(day, next);
        day = next;
    }
    EXPECT_EQ(day, At(1, 1, 2025));
}

TEST(WallStamps, FilesKeepTheirValidStampsAndAreReordered)
{
    TFileStamps files;
    files.AddFile({At(1, 5, 2024, 8), TDatumUhrzeit(), At(1, 5, 2024, 9), At(31, 4, 2024)});
    files.AddFile({});
    files.AddFile({At(2, 5, 2024, 7, 0, 0, 5)});
    ASSERT_EQ(files.AnzFiles(), 3u);
    EXPECT_EQ(files.AnzStamps(0), 2u);
    EXPECT_EQ(files.AnzStamps(1), 0u);
    EXPECT_EQ(files.All(), (std::vector<int64_t>{WallMs(At(1, 5, 2024, 8)), WallMs(At(1, 5, 2024, 9)),
                                                  WallMs(At(2, 5, 2024, 7, 0, 0, 5))}));

    const TFileStamps reordered = std::move(files).Reordered({2, 1, 0});
    ASSERT_EQ(reordered.AnzFiles(), 3u);
    EXPECT_EQ(reordered.All(), (std::vector<int64_t>{WallMs(At(2, 5, 2024, 7, 0, 0, 5)), WallMs(At(1, 5, 2024, 8)),
                                                      WallMs(At(1, 5, 2024, 9))}));
    EXPECT_EQ(std::vector<int64_t>(reordered.Begin(2), reordered.End(2)),
              (std::vector<int64_t>{WallMs(At(1, 5, 2024, 8)), WallMs(At(1, 5, 2024, 9))}));
    EXPECT_EQ(reordered.AnzStamps(1), 0u);
    EXPECT_EQ(files.AnzFiles(), 0u);
}
