/*
 * Tests the builders of data-root and customer paths, the customer name rule, and the list of
 * customer folders.
 */
#include "asserts.h"
#include "cfgtesthelpers.h"
#include "kunden.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

TEST(Kunden, FolderBuilders)
{
    EXPECT_EQ(GetKundenRootDir("/data"), "/data/Merikon");
    // An empty customer name means the data root itself, with any trailing separator dropped.
    EXPECT_EQ(GetKundeDir("/data", ""), "/data");
    EXPECT_EQ(GetKundeDir("/data/", ""), "/data");
    EXPECT_EQ(GetKundeDir("/data", "Haus Süd"), "/data/Merikon/Haus Süd");
    // Log folder 0 has no number; other indexes append theirs, so index 2 gives "Log2".
    EXPECT_EQ(GetKundeLogDir("/data", "", 0), "/data/Log");
    EXPECT_EQ(GetKundeLogDir("/data", "", 2), "/data/Log2");
    EXPECT_EQ(GetKundeLogXDir("/data", "K"), "/data/Merikon/K/LogX");
    EXPECT_EQ(GetKundeCsvDir("/data", "K"), "/data/Merikon/K/csv");

    TExpectAsserts expect;
    // Names that would lead out of the customers' folder, or that are absolute, assert and fall
    // back to that folder itself.
    for (const char* outside : {"..", ".", "../x", "/etc"})
        EXPECT_EQ(GetKundeDir("/data", outside), "/data/Merikon") << outside;
    EXPECT_EQ(expect.Count(), 4);
}

TEST(Kunden, NameRule)
{
    struct Case { const char* name; bool valid; };
    const Case cases[] = {
        {"", false},        {" A", false},   {"A ", false},   {".A", false},   {"A.", false},
        {"a/b", false},     {"a\\b", false}, {"C:", false},   {"a?", false},   {"a*", false},
        {"a|b", false},     {"a\"b", false}, {"a<b", false},  {"a>b", false},  {"..", false},
        {"Haus Nord", true}, {"A.B", true},  {"Müller 2", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidKundenName(wxString::FromUTF8(c.name)), c.valid) << c.name;
    // An empty reference is valid and stands for the own data, though an empty name is not.
    EXPECT_TRUE(IsValidKundeRef(""));
    EXPECT_FALSE(IsValidKundeRef("../x"));
}

TEST(Kunden, ListHoldsTheSubfoldersInCodeOrder)
{
    TTempDir dir;
    EXPECT_EQ(TKundenList(dir.Path()).GetCount(), 0u);
    // The hidden folder and the plain file are not listed, and the order is by character code, so
    // upper case comes before lower case.
    for (const char* sub : {"Merikon/beta", "Merikon/Zeta", "Merikon/Alpha", "Merikon/.hidden"})
        wxFileName::Mkdir(dir.File(sub), 0777, wxPATH_MKDIR_FULL);
    WriteText(dir.File("Merikon/file.txt"), "");
    const TKundenList list(dir.Path());
    EXPECT_EQ(list.GetDir(), dir.File("Merikon"));
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list.GetName(0), "Alpha");
    EXPECT_EQ(list.GetName(1), "Zeta");
    EXPECT_EQ(list.GetName(2), "beta");
}
