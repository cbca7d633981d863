/*
 * Tests the helpers behind the notes list, which shows a filtered set of note indices with the
 * newest at the top. Item position 0 is therefore the last index in the vector, and a stale
 * position or index must give -1. The tests also cover how deleting renumbers the listed indices,
 * the cell texts of the full and compact forms, and the column widths.
 */
#include "notizen.h"
#include "notizenlistpos.h"

#include <gtest/gtest.h>

using namespace NotizenListPos;

TEST(NotizenListPos, NewestOnTopAndStaleIndicesNeverHandedOut)
{
    // With {2, 3, 7}, position p maps to indices[2 - p]. anzNotizen is the current number of
    // notes, and an index not below it is stale: with 7 notes, position 0 (note 7) gives -1, while
    // position 1 (note 3) is still valid.
    const std::vector<int> indices = {2, 3, 7};
    struct {
        long pos;
        int anzNotizen;
        int expected;
    } cases[] = {
        {0, 10, 7}, {1, 10, 3}, {2, 10, 2}, // newest first
        {3, 10, -1}, {-1, 10, -1},          // beyond the list
        {0, 7, -1},                         // note 7 deleted elsewhere
        {1, 7, 3}, {2, 3, 2}, {1, 3, -1},
        {0, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NoteIndexOfItemPos(indices, c.pos, c.anzNotizen), c.expected) << c.pos << " " << c.anzNotizen;
    EXPECT_EQ(NoteIndexOfItemPos({}, 0, 5), -1);

    struct {
        int note;
        long pos;
    } positions[] = {{7, 0}, {3, 1}, {2, 2}, {0, -1}, {5, -1}, {8, -1}, {-1, -1}};
    for (const auto& c : positions)
        EXPECT_EQ(ItemPosOfNoteIndex(indices, c.note), c.pos) << c.note;
}

TEST(NotizenListPos, DeleteRenumbersTheLaterNotes)
{
    std::vector<int> indices = {2, 3, 7, 9};
    // Deleting note 3 drops it and lowers 7 and 9 by one; the return is the item position it had,
    // 4 - 1 - 1 = 2. An unlisted note gives -1 and renumbers nothing, not even the 6 above it.
    EXPECT_EQ(DeleteNoteIndex(indices, 3), 2);
    EXPECT_EQ(indices, (std::vector<int>{2, 6, 8}));
    EXPECT_EQ(DeleteNoteIndex(indices, 8), 0);
    EXPECT_EQ(indices, (std::vector<int>{2, 6}));
    EXPECT_EQ(DeleteNoteIndex(indices, 4), -1); // not listed: nothing changes
    EXPECT_EQ(indices, (std::vector<int>{2, 6}));
    EXPECT_EQ(DeleteNoteIndex(indices, 2), 1);
    EXPECT_EQ(indices, (std::vector<int>{5}));
}

TEST(NotizenListPos, ItemTextsOfBothForms)
{
    InitNotizKategorien();
    TNotiz n(TDatumUhrzeit(TDatum(3, 6, 2024), TUhrzeit(7, 5, 9)));
    n.m_Kategorie = 3;
    n.m_CanKnoten = 12;
    n.m_Autor = "Anna";
    n.m_Text = "Erste Zeile\r\nzweite\ndritte";
    // The time column is the weekday form of the date followed by the zero-padded time.
    const wxString zeit = TDatum(3, 6, 2024).StrWochentag() + " 07:05:09";
    struct {
        bool compact;
        long column;
        const char* expected; // nullptr: the time text
    } cases[] = {
        {false, 0, nullptr}, {false, 1, "Programmierung"}, {false, 2, "12"}, {false, 3, "Anna"},
        {false, 4, "Erste Zeile"}, {false, 5, ""}, {false, -1, ""},
        {true, 0, nullptr}, {true, 1, "CAN 12"}, {true, 2, "Erste Zeile"}, {true, 3, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetNotizItemText(n, c.compact, c.column), c.expected ? wxString(c.expected) : zeit)
            << c.compact << " " << c.column;

    // Node 0 and an unknown category give empty cells, and a text without a line break is shown
    // whole.
    n.m_CanKnoten = 0;
    n.m_Kategorie = 9;
    n.m_Text = "nur eine";
    EXPECT_EQ(GetNotizItemText(n, false, 2), "");
    EXPECT_EQ(GetNotizItemText(n, true, 1), "");
    EXPECT_EQ(GetNotizItemText(n, false, 1), "");
    EXPECT_EQ(GetNotizItemText(n, true, 2), "nur eine");
    // A leading line break makes the first line empty.
    EXPECT_EQ(FirstLine("\nx"), "");
}

TEST(NotizenListPos, ColumnsAndWidths)
{
    const auto full = GetNotizenListColumns(false);
    const auto compact = GetNotizenListColumns(true);
    ASSERT_EQ(full.size(), 5u);
    ASSERT_EQ(compact.size(), 3u);
    EXPECT_EQ(full[2].m_Titel, "CAN-Knoten");
    EXPECT_EQ(full[2].m_Zeichen, 7);
    EXPECT_EQ(compact[1].m_Zeichen, 8);
    EXPECT_EQ(compact[2].m_Titel, "Notiz");

    struct {
        int client;
        std::vector<int> expected;
    } cases[] = {
        {1000, {230, 80, 690}}, // the last column takes the rest
        {310, {230, 80, 0}},
        {250, {230, 20, 0}}, // the others shrink from the right
        {100, {100, 0, 0}},
        {-5, {0, 0, 0}},
    };
    // The first columns keep their widths from the left and the last gets what remains: 1000 - 230
    // - 80 = 690. At 250 the second gets only 20 and the last nothing, and a negative width gives
    // all zeros.
    for (const auto& c : cases)
        EXPECT_EQ(CompactColumnWidths({230, 80, 800}, c.client), c.expected) << c.client;

    // The last column grows to fill the rest, 500 - 100 - 50 = 350, but never shrinks below its
    // own width, and no columns give 0.
    EXPECT_EQ(GrownLastColumnWidth({100, 50, 200}, 500), 350);
    EXPECT_EQ(GrownLastColumnWidth({100, 50, 200}, 300), 200); // never narrower
    EXPECT_EQ(GrownLastColumnWidth({}, 300), 0);
}
