/*
 * Tests the byte forms that carry dragged measurements and row moves between lists. It also tests
 * the swap sequence used to move a row and the questions and limits applied when measurements are
 * dropped on a list. Profile range and name checks and the add-limit text are covered too.
 * Messages go through a scripted interaction that records each message number shown and replays
 * queued answers.
 */
#include "graphsdnd.h"
#include "profile.h"
#include "profilrules.h"
#include "scriptedinteraction.h"
#include "testfiles.h"

#include <gtest/gtest.h>

TEST(MesswDndForm, BytesOfTwoGroups)
{
    // The layout is a little-endian process id, then, per group, a count and that many pairs of
    // 4-byte ints. That gives 4 + 4 + 2·8 + 4 + 8 = 36 bytes, which matches 12 + 8·3.
    const TMesswDndForm form(0x01020304, {{{0, 1}, {2, 63}}, {{7, 5}}});
    const std::vector<uint8_t> expected = HexBytes({"04 03 02 01", "02 00 00 00  00 00 00 00 01 00 00 00",
                                                    "02 00 00 00 3F 00 00 00", "01 00 00 00  07 00 00 00 05 00 00 00"});
    EXPECT_EQ(form.GetSize(), 12u + 8 * 3);
    EXPECT_EQ(form.Encode(), expected);

    TMesswDndForm back;
    // The bytes do not carry the number of groups, so the reader passes it in.
    ASSERT_TRUE(back.Decode(expected.data(), expected.size(), 2));
    EXPECT_EQ(back.m_ProcessId, 0x01020304u);
    EXPECT_EQ(back.m_Groups, form.m_Groups);
}

// Decoding must consume the bytes exactly for the given group count. A short, long, or wrongly
// counted buffer is refused.
TEST(MesswDndForm, DecodeTakesExactlyTheLength)
{
    const std::vector<uint8_t> good = TMesswDndForm(9, {{{1, 2}}, {}}).Encode();
    struct {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t groups;
        bool ok;
    } cases[] = {
        {"as written", good, 2, true},
        {"empty groups", TMesswDndForm(9, {{}, {}}).Encode(), 2, true},
        {"one byte more", [&] { auto b = good; b.push_back(0); return b; }(), 2, false},
        {"one byte less", std::vector<uint8_t>(good.begin(), good.end() - 1), 2, false},
        {"read as one group", good, 1, false},
        {"count beyond the data", HexBytes("09 00 00 00 FF FF FF FF"), 1, false},
        {"no process id", HexBytes("09 00"), 1, false},
        {"one group form of the other lists", TMesswDndForm(9, {{{3, 4}}}).Encode(), 1, true},
    };
    // Each case starts from a form holding other values, so a refused decode can be seen to leave
    // it untouched.
    for (const auto& c : cases) {
        TMesswDndForm form(77, {{{5, 5}}});
        EXPECT_EQ(form.Decode(c.bytes.data(), c.bytes.size(), c.groups), c.ok) << c.what;
        if (!c.ok) {
            EXPECT_EQ(form.m_ProcessId, 77u) << c.what << ": a refused form changes nothing";
        }
    }
}

TEST(RearrangeDndForm, TwelveBytes)
{
    // Three little-endian 4-byte fields: process id, list id, row. Exactly 12 bytes are accepted,
    // and 11 or 13 are refused.
    const TRearrangeDndForm form{0xAABBCCDD, 3, 15};
    const std::vector<uint8_t> bytes = form.Encode();
    EXPECT_EQ(bytes, HexBytes("DD CC BB AA 03 00 00 00 0F 00 00 00"));
    TRearrangeDndForm back;
    ASSERT_TRUE(back.Decode(bytes.data(), bytes.size()));
    EXPECT_EQ(back.m_ProcessId, 0xAABBCCDDu);
    EXPECT_EQ(back.m_ListId, 3u);
    EXPECT_EQ(back.m_Row, 15u);
    EXPECT_FALSE(back.Decode(bytes.data(), 11));
    const uint8_t more[13] = {};
    EXPECT_FALSE(back.Decode(more, sizeof more));
}

TEST(RearrangeDndForm, ListIdsDifferAndAreNotZero)
{
    const uint32_t a = NewGraphsListId();
    const uint32_t b = NewGraphsListId();
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
}

TEST(RearrangeSwaps, MovesARowStepByStep)
{
    using Swaps = std::vector<std::pair<int, int>>;
    // Each pair swaps neighbouring rows, walking from the source row towards the target. No swaps
    // are produced when both rows are the same.
    EXPECT_EQ(RearrangeSwaps(0, 3), (Swaps{{0, 1}, {1, 2}, {2, 3}}));
    EXPECT_EQ(RearrangeSwaps(3, 1), (Swaps{{3, 2}, {2, 1}}));
    EXPECT_EQ(RearrangeSwaps(2, 2), Swaps{});

    // Row 0 dropped on row 3 lands below the old rows 1 to 3.
    std::vector<char> rows{'a', 'b', 'c', 'd', 'e'};
    for (auto s : RearrangeSwaps(0, 3))
        std::swap(rows[s.first], rows[s.second]);
    EXPECT_EQ(rows, (std::vector<char>{'b', 'c', 'd', 'a', 'e'}));
}

namespace {

// The number fields are the message numbers the scripted interaction records. The text is what the
// other-kind question shows.
TMesswDropRule AnaRule()
{
    TMesswDropRule rule;
    rule.m_Max = 16;
    rule.m_MsgFull = 122;
    rule.m_MsgOtherKind = 123;
    rule.m_MsgTooMany = 124;
    rule.m_OtherKindText = "Es können nur analoge Messwerte hinzugefügt werden.";
    return rule;
}

} // namespace

// Tracing the second case: the 2 other-kind items are asked about first (123). OK then leaves 3
// own items for 16−14 = 2 free rows, so 124 follows. OK adds those 2. Cancel at either question
// adds nothing, and a full list shows only 122 without the other-kind question.
TEST(DecideMesswDrop, MessagesAndCounts)
{
    struct {
        const char* what;
        int rows, own, other;
        std::vector<int> answers;
        std::vector<int> shown;
        int added;
    } cases[] = {
        {"fits", 3, 2, 0, {}, {}, 2},
        {"3 ana + 2 dig on 14 rows, OK twice", 14, 3, 2, {wxOK, wxOK}, {123, 124}, 2},
        {"other kind cancelled", 14, 3, 2, {wxCANCEL}, {123}, 0},
        {"too many cancelled", 14, 3, 0, {wxCANCEL}, {124}, 0},
        {"only other kind, OK", 0, 0, 4, {wxOK}, {123}, 0},
        {"only other kind, Cancel", 0, 0, 4, {wxCANCEL}, {123}, 0},
        {"full list", 16, 1, 3, {}, {122}, 0},
        {"full list, only own", 16, 2, 0, {}, {122}, 0},
        {"exactly fills", 14, 2, 0, {}, {}, 2},
        {"nothing dragged", 0, 0, 0, {}, {}, 0},
    };
    for (const auto& c : cases) {
        CScriptedInteraction ui;
        // Routes the drop's messages to the scripted interaction for this case only. The answers
        // below are queued before the call that consumes them.
        TInteractionScope scope(ui);
        for (int a : c.answers)
            ui.QueueAnswer(a);
        EXPECT_EQ(DecideMesswDrop(AnaRule(), c.rows, c.own, c.other), c.added) << c.what;
        EXPECT_EQ(ui.ShownNumbers(), c.shown) << c.what;
    }
}

// Five messages come from four calls. The first call shows two of them; the later calls show one
// each.
TEST(DecideMesswDrop, Texts)
{
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    ui.QueueAnswer(wxOK);
    ui.QueueAnswer(wxOK);
    DecideMesswDrop(AnaRule(), 14, 3, 2);
    // With one free row the limit text uses the singular form.
    DecideMesswDrop(AnaRule(), 15, 3, 0);
    DecideMesswDrop(AnaRule(), 16, 1, 0);
    // The list is full and two items are dragged, so the full-list text uses the plural form. Only
    // OK is offered, and no other-kind question appears.
    DecideMesswDrop(AnaRule(), 16, 1, 1);
    ASSERT_EQ(ui.Shown().size(), 5u);
    EXPECT_EQ(ui.Shown()[0].text, wxString::FromUTF8("Es können nur analoge Messwerte hinzugefügt werden."));
    EXPECT_EQ(ui.Shown()[0].style & (wxOK | wxCANCEL), wxOK | wxCANCEL);
    EXPECT_EQ(ui.Shown()[1].text, wxString::FromUTF8("Es können maximal 2 Messwerte hinzugefügt werden."));
    EXPECT_EQ(ui.Shown()[2].text, wxString::FromUTF8("Es kann maximal 1 Messwert hinzugefügt werden."));
    EXPECT_EQ(ui.Shown()[3].text, wxString::FromUTF8("Der Messwert kann nicht hinzugefügt werden. "
                                                     "Die maximale Anzahl ist bereits erreicht."));
    EXPECT_EQ(ui.Shown()[4].text, wxString::FromUTF8("Die Messwerte können nicht hinzugefügt werden. "
                                                     "Die maximale Anzahl ist bereits erreicht."));
    EXPECT_EQ(ui.Shown()[4].style & (wxOK | wxCANCEL), wxOK);
}

TEST(ProfilRules, NormalizeYStdRange)
{
    struct {
        int min, max, wantMin, wantMax;
    } cases[] = {
        {100, 20, 20, 100}, {278, 280, 275, 280}, {50, 50, 50, 55}, {280, 280, 275, 280},
        {-70, -70, -70, -65}, {-10, 130, -10, 130}, {10, 12, 10, 15}, {277, 276, 275, 280},
    };
    for (const auto& c : cases) {
        int lo = c.min, hi = c.max;
        NormalizeYStdRange(lo, hi);
        EXPECT_EQ(lo, c.wantMin) << c.min << ".." << c.max;
        EXPECT_EQ(hi, c.wantMax) << c.min << ".." << c.max;
    }
}

// The name check is case-sensitive and limits the length to 20. The last name has 20 characters
// but more UTF-8 bytes, so characters are what is counted.
TEST(ProfilRules, Names)
{
    TProfile profile;
    TProfilData p;
    p.Name = "Heizung";
    profile.AddProfil(p);
    EXPECT_EQ(CheckProfilName(profile, ""), ProfilNameEmpty);
    EXPECT_EQ(CheckProfilName(profile, "Heizung"), ProfilNameExists);
    EXPECT_EQ(CheckProfilName(profile, "heizung"), ProfilNameOk);
    EXPECT_EQ(CheckProfilName(profile, wxString('x', 20)), ProfilNameOk);
    EXPECT_EQ(CheckProfilName(profile, wxString('x', 21)), ProfilNameTooLong);
    EXPECT_EQ(CheckProfilName(profile, wxString::FromUTF8("Wärmepumpe Süd 12345")), ProfilNameOk);
}

// Traced from the cases: analogue rows, analogue items, digital rows, digital items, then the
// maximum. Within the limit the text is empty. When only one kind overflows, only its line
// appears. When both overflow, the two lines are joined by a newline.
TEST(ProfilRules, AddLimitText)
{
    EXPECT_EQ(ProfilAddLimitText(3, 2, 0, 5, 16), "");
    EXPECT_EQ(ProfilAddLimitText(16, 1, 0, 0, 16),
              "Es kann kein analoger Messwert hinzugefügt werden. Die maximale Anzahl ist bereits erreicht.");
    EXPECT_EQ(ProfilAddLimitText(15, 3, 14, 3, 16),
              wxString::FromUTF8("Es kann maximal 1 analoger Messwert hinzugefügt werden.\n"
                                 "Es können maximal 2 digitale Messwerte hinzugefügt werden."));
    EXPECT_EQ(ProfilAddLimitText(16, 0, 16, 1, 16),
              "Es kann kein digitaler Messwert hinzugefügt werden. Die maximale Anzahl ist bereits erreicht.");
}
