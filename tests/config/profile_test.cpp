/*
 * Tests graph profiles: the default profile, how a new graph chooses an unused palette colour,
 * adding and erasing profiles, the diagram type rule, and whether graph indices fit a device list.
 * AnaWithColours builds analog graphs on device 0, value 0, each with the given palette entry, and
 * Named builds a profile with only a name.
 */
#include "asserts.h"
#include "devlist.h"
#include "profile.h"
#include "setupdata.h"
#include "statprofile.h"

#include <gtest/gtest.h>
#include <climits>

namespace {

TRgb Palette(int i)
{
    return GetStdGraphPaletteColor(i);
}

std::vector<TProfilGraphAna> AnaWithColours(std::initializer_list<int> entries)
{
    std::vector<TProfilGraphAna> graphs;
    for (int e : entries)
        graphs.emplace_back(0, 0, Palette(e));
    return graphs;
}

TProfilData Named(const char* name)
{
    TProfilData p;
    p.Name = name;
    return p;
}

} // namespace

TEST(Profile, DefaultProfileTakesThePaletteInOrder)
{
    TProfile profile;
    profile.AddDefaultProfil();
    ASSERT_EQ(profile.AnzProfile(), 1);
    EXPECT_TRUE(profile.m_bDefaultProfil);
    EXPECT_EQ(profile.m_Aktuell, 0);
    const TProfilData& p = profile.Profil(0);
    EXPECT_TRUE(p.Name.empty());
    EXPECT_EQ(p.YStdMin, -10);
    EXPECT_EQ(p.YStdMax, 130);
    ASSERT_EQ(p.GraphsAna.size(), 6u);
    ASSERT_EQ(p.GraphsDig.size(), 5u);
    // The default profile puts analog values 0 to 5 and digital values 0 to 4 of device 0 on the
    // palette entries with the same index.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(p.GraphsAna[i], TProfilGraphAna(0, i, Palette(i), 0)) << i;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(p.GraphsDig[i], TProfilGraphDig(0, i, Palette(i))) << i;
    EXPECT_EQ(Palette(1), TRgb(0, 165, 0));
    EXPECT_EQ(Palette(15), TRgb(185, 100, 50));
}

TEST(Profile, NewGraphColour)
{
    // Index 3 with entries 0 and 3 in use: the search from entry 0 stops at entry 1.
    EXPECT_EQ(GetStdGraphColorAna(AnaWithColours({0, 3}), 3), Palette(1));
    // When the palette entry of the given index is free, that entry is returned.
    EXPECT_EQ(GetStdGraphColorAna(AnaWithColours({0, 3}), 2), Palette(2));
    // With no graphs, an index of 17, beyond the 16 entries, still yields entry 1.
    EXPECT_EQ(GetStdGraphColorAna({}, 17), Palette(1));
    auto all = AnaWithColours({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    // With all 16 entries taken, the result is black, which is itself one of the used colours.
    EXPECT_EQ(GetStdGraphColorAna(all, 16), TRgb(0, 0, 0));
    EXPECT_TRUE(IsGraphColorUsedAna(all, TRgb(0, 0, 0)));
    EXPECT_FALSE(IsGraphColorUsedAna(all, TRgb(0, 0, 1)));
    // Equal colours include the alpha.
    EXPECT_FALSE(IsGraphColorUsedAna(all, TRgb(0, 0, 0, 128)));

    // The statistics graphs are laid out alike and use the same rule.
    const std::vector<TStatProfilGraph> stat = {{0, 0, Palette(0)}, {0, 1, Palette(2)}};
    EXPECT_EQ(GetStdGraphColor(stat, 2), Palette(1));
    EXPECT_TRUE(IsGraphColorUsed(stat, Palette(2)));
}

TEST(Profile, ListOperations)
{
    TProfile profile;
    profile.AddDefaultProfil();
    // The lone default profile makes room for the first one added.
    EXPECT_EQ(profile.AddProfil(Named("A")), 0);
    EXPECT_FALSE(profile.m_bDefaultProfil);
    EXPECT_EQ(profile.AddProfil(Named("B")), 1);
    EXPECT_EQ(profile.AddProfil(Named("C")), 2);
    // Erasing index 1 shifts the later profiles down, leaving A and C.
    profile.Erase(1);
    const wxArrayString names = profile.GetProfilNames();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "A");
    EXPECT_EQ(names[1], "C");

    TStatProfile stat;
    stat.AddDefaultProfil();
    ASSERT_EQ(stat.AnzProfile(), 1);
    EXPECT_TRUE(stat.m_bDefaultProfil);
    // The statistics default profile equals a default-built TStatProfilData.
    EXPECT_EQ(stat.Profil(0), TStatProfilData());
    TStatProfilData a;
    a.Name = "Wärme";
    EXPECT_EQ(stat.AddProfil(a), 0);
    EXPECT_EQ(stat.GetNames()[0], "Wärme");
}

TEST(Profile, BadIndicesAssertAndAreHarmless)
{
    TProfile profile;
    profile.AddDefaultProfil();
    TExpectAsserts expect;
    // Out-of-range indices return an empty profile and Erase leaves the list alone; together with
    // the second AddDefaultProfil, which is meant only for an empty list, they raise four
    // assertions.
    EXPECT_TRUE(profile.Profil(1).GraphsAna.empty());
    EXPECT_TRUE(profile.Profil(-1).Name.empty());
    profile.Erase(3);
    EXPECT_EQ(profile.AnzProfile(), 1);
    profile.AddDefaultProfil(); // only on an empty list
    EXPECT_EQ(expect.Count(), 4);
}

TEST(Profile, DiagrType)
{
    TStatProfilData d;
    EXPECT_EQ(d.GetDiagrType(), 0);
    d.SetDiagrType(2);
    EXPECT_EQ(d.GetDiagrType(), 2);
    TExpectAsserts expect;
    // Only 0 to 2 are admitted; 3 and -1 each assert once and store 0.
    d.SetDiagrType(3);
    EXPECT_EQ(d.GetDiagrType(), 0);
    d.SetDiagrType(1);
    d.SetDiagrType(-1);
    EXPECT_EQ(d.GetDiagrType(), 0);
    EXPECT_EQ(expect.Count(), 2);
}

TEST(Profile, GraphIndicesAgainstADeviceList)
{
    // An Osprey (24 analog, 13 digital values) and a Linnet set to 20 and 5.
    TSetupData setup;
    setup.SetLogger(TSetupData::lgrRaven);
    setup.SetAnzDev(2);
    setup.SetDevID(0, 128);
    setup.SetDevID(1, 142);
    setup.SetAnzMwAna(1, 20);
    setup.SetAnzMwDig(1, 5);
    // Device 0 thus has analog values 0 to 23 and digital values 0 to 12, and device 1 has analog
    // 0 to 19 and digital 0 to 4; for example, 1/4 fits both kinds and 1/19 only analog.
    CDevList devs(setup);
    ASSERT_EQ(devs.GetAnzDev(), 2);

    const struct {
        int dev, mw;
        bool ana, dig;
    } cases[] = {
        {0, 0, true, true},    {0, 12, true, true},   {0, 13, true, false}, {0, 23, true, false},
        {0, 24, false, false}, {1, 19, true, false},  {1, 4, true, true},   {1, 20, false, false},
        {-1, 0, false, false}, {2, 0, false, false},  {0, -1, false, false}, {INT_MIN, INT_MIN, false, false},
    };
    // Analog and statistics graphs share the analog limits and digital graphs use the digital
    // ones; the negative, missing and INT_MIN cases here fit nowhere.
    for (const auto& c : cases) {
        EXPECT_EQ(TProfilGraphAna(c.dev, c.mw, TRgb()).IsInDevList(devs), c.ana) << c.dev << "/" << c.mw;
        EXPECT_EQ(TStatProfilGraph(c.dev, c.mw, TRgb()).IsInDevList(devs), c.ana) << c.dev << "/" << c.mw;
        EXPECT_EQ(TProfilGraphDig(c.dev, c.mw, TRgb()).IsInDevList(devs), c.dig) << c.dev << "/" << c.mw;
    }

    // A graph of a device the list no longer has fits again once the device is back.
    const TProfilGraphAna graph(1, 10, TRgb());
    setup.SetAnzDev(1);
    devs.Create(setup);
    // The check runs against the list as it is now, so the same graph fails while device 1 is gone
    // and fits again once Create rebuilds the list with it.
    EXPECT_FALSE(graph.IsInDevList(devs));
    setup.SetAnzDev(2);
    devs.Create(setup);
    EXPECT_TRUE(graph.IsInDevList(devs));
}
