// The tests' card writer against the Raven simulator: the same card both ways, byte
// for byte.
#include "ravencard.h"

#include "ravensim.h"
#include "testfiles.h"

#include <gtest/gtest.h>

namespace {

TDatumUhrzeit Stamp(int day, int month, int year, int hour, int minute, int second)
{
    return TDatumUhrzeit(TDatum(day, month, year), TUhrzeit(hour, minute, second));
}

TEST(RavenCard, WritesTheCardAsTheSimulatorBuildsIt)
{
    // Two devices (the CAN bus and the data line), values of every size, negative
    // ones, a name with a character beyond 16 bits and one too long for its room;
    // files in two years, a stamp that cannot exist inside one, a file before the
    // first in name order.
    TRavenCardDevice can{'C', 1, 1, 128, 0, {{0, 1, 2, "T1"}, {16, 21, 4, "Brenner \"alt\" \xC3\xA4\xF0\x9F\x94\xA5"}}};
    TRavenCardDevice line{0, 2, 3, 146, 7, {{260, 78, 1, "Klappe"}, {1, 4, 0, ""},
                                            {2, 1, 2, "Ein sehr langer Name, der nicht ganz hineinpasst"}}};
    const TRavenCard card({can, line}, "SDNova");
    const std::vector<TRavenCardFile> files = {
        {{Stamp(31, 12, 2024, 23, 58, 0), {-5, 70000, 1, 9, -32768}},
         {Stamp(31, 12, 2024, 23, 59, 30), {32767, -1, 0, 0, 255}},
         {Stamp(30, 2, 2025, 25, 61, 62), {1, 2, 3, 4, 5}}},
        {{Stamp(1, 1, 2000, 0, 0, 0), {0, 0, 0, 0, 0}}},
        {{Stamp(2, 1, 2025, 6, 0, 5), {12, 4000000000LL, 1, 0, 7}}},
    };
    const TRavenScenario scenario(card.ScenarioJson(files));
    const wxString built = scenario.BuildSdCard();
    TTempDir written;
    card.Write(written.Path(), files);

    const std::vector<wxString> paths = RavenCardDataFiles(written.Path());
    EXPECT_EQ(paths, RavenCardDataFiles(built));
    EXPECT_EQ(paths, (std::vector<wxString>{"LOG/2000/data_2000_01_01_00_00_00.log",
                                            "LOG/2024/data_2024_12_31_23_58_00.log",
                                            "LOG/2025/data_2025_01_02_06_00_05.log"}));
    for (const wxString& path : paths)
        EXPECT_EQ(ReadBytes(written.File(path)), ReadBytes(built + "/" + path)) << path;
    EXPECT_EQ(ReadBytes(written.File("LOG/infoh.log")), ReadBytes(built + "/LOG/infoh.log"));

    // Written again with fewer files: those gone from the list are gone from the card.
    card.Write(written.Path(), {files[2]});
    EXPECT_EQ(RavenCardDataFiles(written.Path()), std::vector<wxString>{paths[2]});
}

} // namespace
