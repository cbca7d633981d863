/*
 * Tests TChoicesWithIndexClientData, which keeps an index with each item of a wxListBox or
 * wxChoice. Append returns the new item's index, GetIndex maps a position to its index, Position
 * maps back, and Delete removes by index and renumbers the larger indices so they stay without
 * gaps. TFrame gives each test a shown parent frame and destroys it at the end, which also removes
 * the controls created on it.
 */
#include "asserts.h"
#include "clientdata.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listbox.h>

#include <memory>

namespace {

// Destroy is used instead of delete, so wx frees the frame and its children.
struct TFrame {
    TFrame() : frame(new wxFrame(nullptr, wxID_ANY, "clientdata")) { frame->Show(); }
    ~TFrame() { frame->Destroy(); }
    wxFrame* frame;
};

wxArrayString Texts(std::initializer_list<const char*> list)
{
    wxArrayString a;
    for (const char* s : list)
        a.Add(s);
    return a;
}

} // namespace

TEST(ChoicesWithIndexClientData, DeleteRenumbersTheLargerIndices)
{
    TFrame f;
    auto* list = new wxListBox(f.frame, wxID_ANY);
    auto* choice = new wxChoice(f.frame, wxID_ANY);
    for (wxItemContainer* control : {static_cast<wxItemContainer*>(list), static_cast<wxItemContainer*>(choice)}) {
        TChoicesWithIndexClientData c(control);
        c.AppendItems(Texts({"A", "B"}));
        EXPECT_EQ(c.Append("C"), 2);
        EXPECT_EQ(c.GetIndex(1), 1);
        EXPECT_EQ(c.Position(2), 2);

        EXPECT_EQ(c.Delete(1), 1);
        ASSERT_EQ(control->GetCount(), 2u);
        EXPECT_EQ(control->GetString(1), "C");
        EXPECT_EQ(c.GetIndex(1), 1);
        EXPECT_EQ(c.Position(1), 1);

        TExpectAsserts expect;
        // Indices, positions and deletions out of range return -1, change nothing and assert once
        // per call.
        EXPECT_EQ(c.Position(2), -1);
        EXPECT_EQ(c.Delete(5), -1);
        EXPECT_EQ(c.GetIndex(7), -1);
        EXPECT_EQ(control->GetCount(), 2u);
        EXPECT_EQ(expect.Count(), 3);
    }
}

TEST(ChoicesWithIndexClientData, IndicesStayWithItemsOfASortedList)
{
    TFrame f;
    auto* list = new wxListBox(f.frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SORT);
    TChoicesWithIndexClientData c(list);
    c.AppendItems(Texts({"Gamma", "Alpha"}));
    // With wxLB_SORT positions follow the text while indices follow the order of appending: Gamma
    // 0, Alpha 1, Beta 2.
    EXPECT_EQ(c.Append("Beta"), 1);  // sorted in between
    ASSERT_EQ(list->GetCount(), 3u);
    EXPECT_EQ(list->GetString(0), "Alpha");
    EXPECT_EQ(c.GetIndex(0), 1);
    EXPECT_EQ(c.GetIndex(1), 2);
    EXPECT_EQ(c.GetIndex(2), 0);

    // Deleting "Gamma" (index 0) moves the others down to 0 and 1.
    EXPECT_EQ(c.Delete(0), 2);
    EXPECT_EQ(c.GetIndex(0), 0);
    EXPECT_EQ(c.GetIndex(1), 1);
    EXPECT_EQ(list->GetString(c.Position(1)), "Beta");

    // Appending an empty array adds nothing.
    c.AppendItems(wxArrayString());
    EXPECT_EQ(list->GetCount(), 2u);
}
