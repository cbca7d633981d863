// The graph lists of the display-profile dialog on real windows. The toolkit's drag
// protocol cannot be driven by synthetic input under Xvfb: the drops are handed to
// the lists as the toolkit hands them (data-view drop events, the data object's bytes).
#include "profilgraphslist.h"

#include "asserts.h"
#include "bezeichnungen.h"
#include "customcolors.h"
#include "devlist.h"
#include "dlgtesthelpers.h"
#include "messwerte.h"
#include "scriptedinteraction.h"
#include "setupdata.h"

#include <wx/frame.h>
#include <dlfcn.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

// Whether the toolkit's drag protocol would offer the list's own row format to it:
// asked of the tree view's drop-target list itself, since a drop event handed over
// by hand is taken whether the target is on or off. The toolkit's calls are found at
// run time: the tests build without its headers.
bool TakesRowDrops(CGraphsList* list)
{
    struct TEntry {
        char* target;
        unsigned flags, info;
    };
    using TGetList = void* (*)(void*);
    using TTable = TEntry* (*)(void*, int*);
    using TFree = void (*)(TEntry*, int);
    const auto getList = reinterpret_cast<TGetList>(dlsym(RTLD_DEFAULT, "gtk_drag_dest_get_target_list"));
    const auto table = reinterpret_cast<TTable>(dlsym(RTLD_DEFAULT, "gtk_target_table_new_from_list"));
    const auto free = reinterpret_cast<TFree>(dlsym(RTLD_DEFAULT, "gtk_target_table_free"));
    if (!getList || !table || !free) {
        ADD_FAILURE() << "the toolkit's drag calls are not loaded";
        return false;
    }
    // A widget with no drop target has no target list, which counts as not taking row drops.
    void* targets = getList(list->GtkGetTreeView());
    if (!targets)
        return false;
    int n = 0;
    TEntry* entries = table(targets, &n);
    bool found = false;
    // A format's id is compared as text with each target name; one match is enough.
    for (int i = 0; i < n; ++i)
        found |= list->GetRearrangeDataFormat().GetId() == entries[i].target;
    free(entries, n);
    return found;
}

class ProfilGraphsListTest : public ::testing::Test {
protected:
    // Two devices of ID 142 with 20 analog and 10 digital values, and labels sized to match;
    // device 0's analog value 1 is labelled "Kollektor".
    void SetUp() override
    {
        InitSkalList();
        m_Setup.SetAnzDev(2);
        m_Setup.SetDevID(0, 142);
        m_Setup.SetDevID(1, 142);
        for (int i : {0, 1}) {
            m_Setup.SetAnzMwAna(i, 20);
            m_Setup.SetAnzMwDig(i, 10);
        }
        m_Devs.Create(m_Setup);
        m_Bez.Create(20, 10, 2);
        m_Bez.Dev(0).SetBezAnalog(1, "Kollektor");
        // Both controls share one source that points into the fixture, so those members must
        // outlive the windows.
        TProfilGraphsSource source{&m_Setup, &m_Devs, &m_Bez, &m_Colors};
        m_pFrame = new wxFrame(nullptr, wxID_ANY, "lists", wxDefaultPosition, wxSize(700, 700));
        m_pAna = new CProfilGraphsCtrlAna(m_pFrame, source);
        m_pDig = new CProfilGraphsCtrlDig(m_pFrame, source);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_pAna, 1, wxEXPAND);
        sizer->Add(m_pDig, 1, wxEXPAND);
        m_pFrame->SetSizer(sizer);
        ShowAndWait(m_pFrame);
    }
    // Gone, their paints with them, while what they show still lives.
    void TearDown() override { CloseAllWindows(); }

    CProfilGraphsListAna* Ana() const { return m_pAna->GetList(); }
    CProfilGraphsListDig* Dig() const { return m_pDig->GetList(); }

    // n analog graphs of device 0, values 0..n-1.
    void FillAna(int n)
    {
        std::vector<TProfilGraphAna> graphs;
        for (int i = 0; i < n; ++i)
            graphs.emplace_back(0, i, TRgb(uint8_t(i), 0, 0));
        Ana()->SetGraphs(graphs, false);
    }
    std::vector<int> AnaValues()
    {
        std::vector<int> out;
        for (const auto& g : Ana()->GetGraphs())
            out.push_back(g.Mw);
        return out;
    }
    // A row drop as the data view reports it.
    bool DropRow(CGraphsList* target, const wxDataFormat& format, const TRearrangeDndForm& form, int onRow)
    {
        std::vector<uint8_t> bytes = form.Encode();
        wxDataViewEvent event(wxEVT_DATAVIEW_ITEM_DROP, target, onRow < 0 ? wxDataViewItem() : target->RowToItem(onRow));
        event.SetDataFormat(format);
        event.SetDataSize(bytes.size());
        event.SetDataBuffer(bytes.data());
        target->GetEventHandler()->ProcessEvent(event);
        return event.IsAllowed();
    }
    // Values dropped from the tree, through the bytes of the data object.
    void DropMessw(CGraphsList* target, const TMesswPairs& ana, const TMesswPairs& dig)
    {
        const TProfilMesswDndData dragged(ana, dig);
        std::vector<uint8_t> bytes(dragged.GetDataSize());
        ASSERT_TRUE(dragged.GetDataHere(bytes.data()));
        std::unique_ptr<TMesswDndDataObject> received(target->NewMesswDataObject());
        ASSERT_TRUE(received->SetData(bytes.size(), bytes.data()));
        // Events run after the drop so that any boxes it raises have been answered before the
        // checks.
        EXPECT_TRUE(target->AcceptMesswDrop(received->m_Form));
        RunEvents(100);
    }

    TSetupData m_Setup;
    CDevList m_Devs;
    TBezeichnungen m_Bez;
    TCustomColors m_Colors;
    wxFrame* m_pFrame = nullptr;
    CProfilGraphsCtrlAna* m_pAna = nullptr;
    CProfilGraphsCtrlDig* m_pDig = nullptr;
};

// Pairs of (device, value) for one device.
TMesswPairs Pairs(int dev, std::initializer_list<int> values)
{
    TMesswPairs out;
    for (int v : values)
        out.emplace_back(dev, v);
    return out;
}

} // namespace

// Device 5 does not exist and analog value 20 is past the 20 values 0..19, so those two graphs are
// left out; row text starts with the device number counted from 1, and the label counts rows
// against a maximum of 16.
TEST_F(ProfilGraphsListTest, RowsLabelAndGraphsOfMissingDevicesLeftOut)
{
    std::vector<TProfilGraphAna> graphs{{0, 1, TRgb(1, 2, 3), 4}, {5, 0, TRgb(9, 9, 9)}, {1, 19, TRgb(4, 5, 6)},
                                        {1, 20, TRgb(7, 7, 7)}};
    Ana()->SetGraphs(graphs, false);
    ASSERT_EQ(Ana()->GetItemCount(), 2);
    EXPECT_EQ(Ana()->GetTextValue(0, 0).BeforeFirst('/'), "1");
    EXPECT_TRUE(Ana()->GetTextValue(0, 0).EndsWith(" - Kollektor"));
    EXPECT_TRUE(Ana()->GetTextValue(1, 0).StartsWith("2/"));
    EXPECT_EQ(m_pAna->GetLabelCtrl()->GetLabel(), "Analog (2 von max. 16):");
    EXPECT_EQ(m_pDig->GetLabelCtrl()->GetLabel(), "Digital (0 von max. 16):");
    const auto& back = Ana()->GetGraphs();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0], graphs[0]);
    EXPECT_EQ(back[1], graphs[2]);
}

// Eighteen values are offered and only the first 16 are taken; each added graph gets the palette
// colour of its row and scaling 0.
TEST_F(ProfilGraphsListTest, AddedGraphsGetDefaultColoursUpToTheLimit)
{
    Ana()->AddGraphs(Pairs(0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
    EXPECT_EQ(Ana()->GetItemCount(), 16);
    const auto& g = Ana()->GetGraphs();
    EXPECT_EQ(g[0].Col, GetStdGraphPaletteColor(0));
    EXPECT_EQ(g[15].Col, GetStdGraphPaletteColor(15));
    EXPECT_EQ(g[3].Skal, 0);
    EXPECT_EQ(m_pAna->GetLabelCtrl()->GetLabel(), "Analog (16 von max. 16):");
}

// Column 2 holds the scaling; 37 is kept, while 38 and -1 read back as 0.
TEST_F(ProfilGraphsListTest, ScalingReadBackOutsideTheChoicesIsZero)
{
    FillAna(3);
    Ana()->SetValue(wxVariant(long(37)), 0, 2);
    Ana()->SetValue(wxVariant(long(38)), 1, 2);
    Ana()->SetValue(wxVariant(long(-1)), 2, 2);
    const auto& g = Ana()->GetGraphs();
    EXPECT_EQ(g[0].Skal, 37);
    EXPECT_EQ(g[1].Skal, 0);
    EXPECT_EQ(g[2].Skal, 0);
    // The cells show what is read back, the first choice, and paint without an
    // index out of the choices.
    EXPECT_TRUE(WaitPainted(Ana()));
    wxDataViewRenderer* renderer = Ana()->GetColumn(2)->GetRenderer();
    // The renderer itself is given each value and asked what it shows, so an index outside its
    // choices never reaches painting.
    for (long skal : {37L, 38L, -1L}) {
        ASSERT_TRUE(renderer->SetValue(wxVariant(skal)));
        wxVariant shown;
        ASSERT_TRUE(renderer->GetValue(shown));
        EXPECT_EQ(shown.GetLong(), skal == 37 ? 37 : 0) << skal;
    }
}

// With 14 of 16 rows used, dropping 3 analog and 2 digital values on the analog list raises box
// 123 for the digital part and box 124 for the excess, then adds device 1's values 3 and 4.
TEST_F(ProfilGraphsListTest, DroppedValuesFollowTheRules)
{
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    FillAna(14);
    ui.QueueAnswer(wxOK);
    ui.QueueAnswer(wxOK);
    DropMessw(Ana(), Pairs(1, {3, 4, 5}), Pairs(0, {1, 2}));
    EXPECT_EQ(ui.ShownNumbers(), (std::vector<int>{123, 124}));
    EXPECT_EQ(ui.Shown()[1].text, wxString::FromUTF8("Es können maximal 2 Messwerte hinzugefügt werden."));
    EXPECT_EQ(Ana()->GetItemCount(), 16);
    EXPECT_EQ(Ana()->GetGraphs()[14].Dev, 1);
    EXPECT_EQ(Ana()->GetGraphs()[15].Mw, 4);
    EXPECT_EQ(m_pAna->GetLabelCtrl()->GetLabel(), "Analog (16 von max. 16):");

    // A list that is already full raises box 122 and adds nothing.
    DropMessw(Ana(), Pairs(0, {7}), {});
    EXPECT_EQ(ui.ShownNumbers().back(), 122);

    ui.QueueAnswer(wxOK);
    // Analog values dropped on the digital list are refused with box 123 and nothing is added.
    DropMessw(Dig(), Pairs(0, {7}), {});
    EXPECT_EQ(ui.ShownNumbers().back(), 123);
    EXPECT_EQ(ui.Shown().back().text, wxString::FromUTF8("Es können nur digitale Messwerte hinzugefügt werden."));
    EXPECT_EQ(Dig()->GetItemCount(), 0);

    DropMessw(Dig(), {}, Pairs(1, {0, 9}));
    EXPECT_EQ(Dig()->GetItemCount(), 2);
    EXPECT_EQ(m_pDig->GetLabelCtrl()->GetLabel(), "Digital (2 von max. 16):");
}

TEST_F(ProfilGraphsListTest, ValuesOfAnotherProcessAreRefused)
{
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    // The process id is one off the current one, so the drop counts as coming from another process
    // and is refused without any box.
    TMesswDndForm foreign(GetDndProcessId() + 1, {Pairs(0, {1}), {}});
    EXPECT_FALSE(Ana()->AcceptMesswDrop(foreign));
    RunEvents(100);
    EXPECT_EQ(Ana()->GetItemCount(), 0);
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(ProfilGraphsListTest, RowDropsMoveRowsOfThisListOnly)
{
    FillAna(5);
    const wxDataFormat format = Ana()->GetRearrangeDataFormat();
    const TRearrangeDndForm row0{GetDndProcessId(), Ana()->GetListId(), 0};
    // Row 0 dropped on row 3 turns 0,1,2,3,4 into 1,2,3,0,4, and the moved row stays selected in
    // its new place.
    EXPECT_TRUE(DropRow(Ana(), format, row0, 3));
    EXPECT_EQ(AnaValues(), (std::vector<int>{1, 2, 3, 0, 4}));
    EXPECT_EQ(Ana()->GetSelectedRow(), 3);
    const TRearrangeDndForm row4{GetDndProcessId(), Ana()->GetListId(), 4};
    // Row 4, value 4, dropped on row 1 gives 1,4,2,3,0.
    EXPECT_TRUE(DropRow(Ana(), format, row4, 1));
    EXPECT_EQ(AnaValues(), (std::vector<int>{1, 4, 2, 3, 0}));

    struct {
        const char* what;
        wxDataFormat format;
        TRearrangeDndForm form;
        int onRow;
    } refused[] = {
        {"on itself", format, {GetDndProcessId(), Ana()->GetListId(), 2}, 2},
        {"other process", format, {GetDndProcessId() + 1, Ana()->GetListId(), 0}, 2},
        {"other list", format, {GetDndProcessId(), Dig()->GetListId(), 0}, 2},
        {"other list's format", Dig()->GetRearrangeDataFormat(), {GetDndProcessId(), Ana()->GetListId(), 0}, 2},
        {"no target row", format, {GetDndProcessId(), Ana()->GetListId(), 0}, -1},
        {"row beyond the list", format, {GetDndProcessId(), Ana()->GetListId(), 9}, 2},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(DropRow(Ana(), c.format, c.form, c.onRow)) << c.what;
        EXPECT_EQ(AnaValues(), (std::vector<int>{1, 4, 2, 3, 0})) << c.what;
    }
}

TEST_F(ProfilGraphsListTest, RowTextsMoveWithTheirGraphs)
{
    FillAna(3);
    // The text of row 1 is kept so the swap can be checked to carry text, value and colour
    // together to row 2.
    const wxString text1 = Ana()->GetTextValue(1, 0);
    Ana()->SwapRows(1, 2);
    EXPECT_EQ(Ana()->GetTextValue(2, 0), text1);
    EXPECT_EQ(Ana()->GetGraphs()[2].Mw, 1);
    EXPECT_EQ(Ana()->GetGraphs()[2].Col, TRgb(1, 0, 0));
}

TEST_F(ProfilGraphsListTest, ButtonsAndDeleteKey)
{
    FillAna(3);
    wxWindow* up = m_pAna->FindWindow(wxID_UP);
    wxWindow* down = m_pAna->FindWindow(wxID_DOWN);
    wxWindow* del = m_pAna->FindWindow(wxID_DELETE);
    // Update UI events are run by hand so the enabled states reflect the current selection before
    // they are read.
    auto states = [&] {
        m_pAna->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return std::vector<bool>{up->IsEnabled(), down->IsEnabled(), del->IsEnabled()};
    };
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false}));
    Ana()->SelectRow(0);
    EXPECT_EQ(states(), (std::vector<bool>{false, true, true}));
    // Down swaps the selected row with the next and the selection follows it: 0,1,2 becomes 1,0,2
    // with row 1 selected.
    ClickWindow(down);
    EXPECT_EQ(AnaValues(), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(Ana()->GetSelectedRow(), 1);
    ClickWindow(down);
    EXPECT_EQ(Ana()->GetSelectedRow(), 2);
    EXPECT_EQ(states(), (std::vector<bool>{true, false, true}));
    // The second Down made 1,2,0 with row 2 selected, where Down is disabled; Up restores 1,0,2.
    ClickWindow(up);
    EXPECT_EQ(AnaValues(), (std::vector<int>{1, 0, 2}));

    // Delete key on the list, then the remove button on the last row.
    Ana()->SetFocus();
    RunEvents(50);
    wxUIActionSimulator sim;
    // The key goes to the focused list and removes the selected row 1, value 0, leaving 1,2.
    sim.Char(WXK_DELETE);
    RunEvents(200);
    EXPECT_EQ(AnaValues(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Ana()->GetSelectedRow(), 1) << "the row moving into the place is selected";
    ClickWindow(del);
    EXPECT_EQ(AnaValues(), (std::vector<int>{1}));
    EXPECT_FALSE(Ana()->HasSelection()) << "removing the last row leaves no selection";
    EXPECT_EQ(m_pAna->GetLabelCtrl()->GetLabel(), "Analog (1 von max. 16):");
}

// Turning the row drop target off and back on leaves row drops working; on the toolkit's side the
// target list disappears and returns.
TEST_F(ProfilGraphsListTest, RowDropTargetOffDuringATreeDragAndOnAgain)
{
    FillAna(3);
    ASSERT_TRUE(TakesRowDrops(Ana()));
    ASSERT_TRUE(TakesRowDrops(Dig()));
    Ana()->EnableRearrangeDrop(false);
    Dig()->EnableRearrangeDrop(false);
    RunEvents(50);
    EXPECT_FALSE(TakesRowDrops(Ana()));
    EXPECT_FALSE(TakesRowDrops(Dig()));
    Ana()->EnableRearrangeDrop(true);
    Dig()->EnableRearrangeDrop(true);
    EXPECT_TRUE(TakesRowDrops(Ana()));
    EXPECT_TRUE(TakesRowDrops(Dig()));
    const TRearrangeDndForm row0{GetDndProcessId(), Ana()->GetListId(), 0};
    EXPECT_TRUE(DropRow(Ana(), Ana()->GetRearrangeDataFormat(), row0, 2));
    EXPECT_EQ(AnaValues(), (std::vector<int>{1, 2, 0}));
}
