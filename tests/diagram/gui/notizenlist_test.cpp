/*
 * Exercises the notes list control and the panel holding it, on real frames. FillNotizen builds
 * numbered notes one day apart, TFrame owns the top-level frame, and TFakeServices stands in for
 * the main window by recording what it is asked to do. The list maps its rows to note indices,
 * newest first. The tests check that mapping through filtering, hiding, deletion by the list or
 * behind its back, column sizing and a double click.
 */
#include "guitest.h"
#include "mainpage.h"
#include "notizendsplpanel.h"
#include "notizenlistctrl.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

namespace {

// Installs itself as the global services on construction and puts the previous ones back on
// destruction, so it must live for exactly the test's scope; its methods only record calls.
class TFakeServices : public CMainWindowServices {
public:
    TFakeServices() { m_Prev = SetMainWindowServices(this); }
    ~TFakeServices() override { SetMainWindowServices(m_Prev); }
    void ShowNotizAddDlg(const TDatumUhrzeit&) override { ++m_AddCalls; }
    void ShowNotizenVerwDlg(int index) override { m_VerwCalls.push_back(index); }
    void RefreshControls(int flags) override { m_Refreshes.push_back(flags); }

    int m_AddCalls = 0;
    std::vector<int> m_VerwCalls;
    std::vector<int> m_Refreshes;

private:
    CMainWindowServices* m_Prev;
};

// Notes on 1..n May 2024 at noon, texts "Notiz <day>".
void FillNotizen(CNotizen& notizen, int n)
{
    // Note index tag-1 gets day tag, node tag and the text "Notiz <tag>" followed by a second
    // line.
    for (int tag = 1; tag <= n; ++tag) {
        TNotiz notiz(TDatumUhrzeit(TDatum(tag, 5, 2024), TUhrzeit(12, 0, 0)));
        notiz.m_Text = wxString::Format("Notiz %d\nmehr", tag);
        notiz.m_CanKnoten = tag;
        notizen.Add(notiz);
    }
}

struct TFrame {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Notizen", wxDefaultPosition, wxSize(600, 300));
    // Pending events are run after Destroy so the frame is really gone. Each test declares it
    // after the notes, so it is destroyed first, before the notes its lists point at.
    ~TFrame() { frame->Destroy(); RunEvents(20); }
};

} // namespace

TEST(NotizenList, PanelListsTheRangeNewestFirstAndCatchesUpWhenShown)
{
    CNotizen notizen;
    FillNotizen(notizen, 5);
    TFrame f;
    auto* panel = new CNotizenDsplPanel(f.frame, &notizen);
    CNotizenListCtrl* list = panel->m_pNotizenListCtrl;
    EXPECT_EQ(list->GetId(), 6209);
    EXPECT_EQ(list->GetName(), "listCtrl");
    EXPECT_TRUE(list->IsCompact());
    EXPECT_TRUE(list->HasFlag(wxLC_NO_HEADER));
    f.frame->Show();
    RunEvents(50);

    // Days 2 to 4 hold indices 1 to 3. The first row is the newest, "Notiz 4", and the last row
    // shows node 2.
    list->m_NotizenFilter.SetZeitraum(TDatum(2, 5, 2024), TDatum(4, 5, 2024));
    panel->RefreshNotizen();
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->m_NotizIndices, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list->GetItemText(0, 2), "Notiz 4");
    EXPECT_EQ(list->GetItemText(2, 1), "CAN 2");

    // A refresh while hidden empties the list and leaves a refresh pending; Show runs it and fills
    // all five rows of the wider range.
    panel->Hide();
    list->m_NotizenFilter.SetZeitraum(TDatum(1, 5, 2024), TDatum(5, 5, 2024));
    panel->RefreshNotizen();
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_TRUE(list->m_NotizIndices.empty());
    EXPECT_TRUE(panel->IsRefreshPending());
    panel->Show();
    EXPECT_FALSE(panel->IsRefreshPending());
    EXPECT_EQ(list->GetItemCount(), 5);
}

TEST(NotizenList, CompactLastColumnFollowsTheWidthFullOnlyGrowsOnce)
{
    CNotizen notizen;
    FillNotizen(notizen, 2);
    TFrame f;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* compact = new CNotizenListCtrl(f.frame, wxID_ANY, &notizen, true);
    auto* full = new CNotizenListCtrl(f.frame, wxID_ANY, &notizen, false);
    sizer->Add(compact, 1, wxEXPAND);
    sizer->Add(full, 1, wxEXPAND);
    f.frame->SetSizer(sizer);
    EXPECT_EQ(full->GetColumnCount(), 5);
    EXPECT_EQ(compact->GetColumnCount(), 3);
    // Only the full list is told to widen its last column, and it does so only once.
    full->m_bAdjustLastCol = true;
    f.frame->Show();

    const auto sumOfColumns = [](CNotizenListCtrl* l) {
        int sum = 0;
        for (int i = 0; i < l->GetColumnCount(); ++i)
            sum += l->GetColumnWidth(i);
        return sum;
    };
    // The compact list's columns must sum to its client width after growing to 1400 and again
    // after shrinking to 900.
    for (int width : {1400, 900}) {
        f.frame->SetSize(wxSize(width, 300));
        EXPECT_TRUE(WaitFor([&] { return sumOfColumns(compact) == compact->GetClientSize().x; }))
            << width << ": " << sumOfColumns(compact) << " vs " << compact->GetClientSize().x;
    }
    // The full list grew once to the first width, then keeps its columns.
    EXPECT_FALSE(full->m_bAdjustLastCol);
    EXPECT_GE(sumOfColumns(full), 1300);
}

TEST(NotizenList, DeletingTheSelectedNewestNoteSelectsTheOneMovingUp)
{
    CNotizen notizen;
    FillNotizen(notizen, 4);
    TFrame f;
    auto* list = new CNotizenListCtrl(f.frame, wxID_ANY, &notizen, false);
    f.frame->Show();
    list->UpdateNotizen();
    list->SelectNotiz(3);
    ASSERT_EQ(list->GetFirstSelected(), 0);

    // The list is told first, then the notes change. Its selection moves to index 2, the note now
    // in row 0.
    ASSERT_TRUE(list->DeleteNotiz(3));
    notizen.Delete(3);
    EXPECT_TRUE(WaitFor([&] { return list->GetSelectedNotiz() == 2; }));
    EXPECT_EQ(list->GetItemText(0, 4), "Notiz 3");
    EXPECT_EQ(list->GetItemCount(), 3);

    // A note deep in the list: the indices of the later ones drop by one.
    list->SelectNotiz(0);
    // Removing index 1 leaves indices 0 and 2, and the 2 becomes 1 to match the shifted notes. An
    // index the list does not hold is refused.
    ASSERT_TRUE(list->DeleteNotiz(1));
    notizen.Delete(1);
    EXPECT_EQ(list->m_NotizIndices, (std::vector<int>{0, 1}));
    EXPECT_EQ(list->GetItemText(0, 4), "Notiz 3");
    EXPECT_FALSE(list->DeleteNotiz(7));
}

// Notes deleted behind the list's back (another window, a customer switch): rows
// whose index is gone show nothing and select nothing, and painting does not read
// past the notes.
TEST(NotizenList, NeverReadsAnIndexTheNotesNoLongerHave)
{
    CNotizen notizen;
    FillNotizen(notizen, 4);
    TFrame f;
    auto* list = new CNotizenListCtrl(f.frame, wxID_ANY, &notizen, false);
    f.frame->Show();
    list->UpdateNotizen();
    list->SelectNotiz(3);
    // Indices 3 and 2 vanish from the notes while the list still holds them. Their rows show
    // empty, row 2 still finds index 1, and the selection on index 3 reads as none.
    notizen.Delete(3);
    notizen.Delete(2);
    list->Refresh();
    RunEvents(100);
    EXPECT_EQ(list->GetItemText(0, 4), "");
    EXPECT_EQ(list->GetItemText(1, 4), "");
    EXPECT_EQ(list->GetItemText(2, 4), "Notiz 2");
    EXPECT_EQ(list->GetSelectedNotiz(), -1);
    // All notes are cleared with no refresh; the last row, index 0, must read empty as well.
    notizen.Clear();
    RunEvents(50);
    EXPECT_EQ(list->GetItemText(3, 0), "");
}

TEST(NotizenList, DoubleClickInThePanelOpensTheManagerAtThatNote)
{
    TFakeServices services;
    CNotizen notizen;
    FillNotizen(notizen, 3);
    TFrame f;
    auto* panel = new CNotizenDsplPanel(f.frame, &notizen);
    f.frame->Show();
    // The frame is raised and the list settled so the simulated mouse lands on this list. With
    // three notes newest first, row 1 is index 1, and the manager must be opened at that index.
    f.frame->Raise();
    panel->RefreshNotizen();
    CNotizenListCtrl* list = panel->m_pNotizenListCtrl;
    ASSERT_TRUE(WaitFor([&] { return list->IsShownOnScreen(); }));
    ASSERT_TRUE(WaitSettled(list, {list}));
    wxRect row;
    ASSERT_TRUE(list->GetItemRect(1, row));
    wxUIActionSimulator sim;
    sim.MouseMove(list->ClientToScreen(row.GetPosition() + wxPoint(20, row.height / 2)));
    RunEvents(50);
    sim.MouseDblClick();
    EXPECT_TRUE(WaitFor([&] { return !services.m_VerwCalls.empty(); }));
    EXPECT_EQ(services.m_VerwCalls, (std::vector<int>{1}));
}
