/*
 * Tests QVGetBracketedTranslation, which drops the outer bracket characters of a text and looks
 * the bracketed text up in the catalog that TTestCatalog loads. The tests also cover
 * QVArrayString, which translates the first n texts either in bracketed mode or whole in plain
 * mode. Malformed input or a malformed catalog entry asserts but still gives a result.
 */
#include "asserts.h"
#include "components.h"
#include "testcatalog.h"

#include <gtest/gtest.h>

TEST(BracketedTranslation, WithoutCatalog)
{
    EXPECT_EQ(QVGetBracketedTranslation("[Aus]"), "Aus");
    EXPECT_EQ(QVGetBracketedTranslation(wxString::FromUTF8("[°C]")), wxString::FromUTF8("°C"));
    EXPECT_EQ(QVGetBracketedTranslation(""), "");

    TExpectAsserts expect;
    // Brackets with nothing between them assert and give an empty text.
    EXPECT_EQ(QVGetBracketedTranslation("[]"), "");
    EXPECT_EQ(expect.Count(), 1);
}

TEST(BracketedTranslation, WithCatalog)
{
    TTestCatalog catalog({{"[Aus]", "[On]"}, {"[Ein]", "Off"}, {"[Ja]", "(Yes)"}});
    ASSERT_TRUE(catalog.IsLoaded());
    // The catalog entry "[On]" also loses its brackets.
    EXPECT_EQ(QVGetBracketedTranslation("[Aus]"), "On");
    EXPECT_EQ(QVGetBracketedTranslation("[Nein]"), "Nein"); // not in the catalog

    TExpectAsserts expect;
    // A translation without brackets asserts and still loses its first and last characters: "Off"
    // becomes "f".
    EXPECT_EQ(QVGetBracketedTranslation("[Ein]"), "f"); // brackets lost in the catalog
    // Brackets other than [ ] also assert but are stripped like them.
    EXPECT_EQ(QVGetBracketedTranslation("[Ja]"), "Yes"); // other bracket characters
    ASSERT_EQ(expect.Count(), 2);
    EXPECT_TRUE(expect.Seen()[0].Contains("'[Ein]' or its translation 'Off'"));
}

TEST(QVArrayString, ModesAndCount)
{
    TTestCatalog catalog({{"[Aus]", "[On]"}, {"Notiz", "Note"}});
    const wxString texts[] = {"[Aus]", "", "Notiz"};

    // Only the first two texts are used; the empty text stays empty.
    const QVArrayString bracketed(2, texts, QVArrayString::ModeBracketed);
    ASSERT_EQ(bracketed.size(), 2u);
    EXPECT_EQ(bracketed[0], "On");
    EXPECT_EQ(bracketed[1], "");

    const QVArrayString plain(3, texts, QVArrayString::ModePlain);
    ASSERT_EQ(plain.size(), 3u);
    // Plain mode looks up the whole text, brackets included, so "[Aus]" gives "[On]" unchanged.
    EXPECT_EQ(plain[0], "[On]");
    EXPECT_EQ(plain[1], "");
    EXPECT_EQ(plain[2], "Note");

    EXPECT_TRUE(QVArrayString(0, texts, QVArrayString::ModePlain).empty());
}
