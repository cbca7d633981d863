// The graph list of the statistics-profile dialog on real windows. Drops reach the
// list as the toolkit hands them over (data-view drop events, the data object's bytes).
#include "statprofilgraphslist.h"

#include "asserts.h"
#include "bezeichnungen.h"
#include "customcolors.h"
#include "devlist.h"
#include "../../diagram/gui/dlgtesthelpers.h"
#include "profile.h"
#include "scriptedinteraction.h"
#include "setupdata.h"

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

// Fixture with a frame holding the graphs control, built over a setup of identical devices.
// Helpers fill the list, read its colours back and send drops through the list's own data object,
// so the tests check the same path the toolkit uses. Counter and Counters pick from m_Counters,
// the analog values that device 0 offers for statistics.
class StatProfilGraphsListTest : public ::testing::Test {
protected:
    void SetUp() override { Build(2); }
    // Gone, their paints with them, while what they show still lives.
    void TearDown() override { CloseAllWindows(); }

    // Destroys any previous frame first, so only one control exists at a time. Every device gets
    // the same ID and value counts, so the counter indices found on device 0 also hold for the
    // other devices.
    void Build(int anzDev)
    {
        if (m_pFrame)
            m_pFrame->Destroy();
        m_Setup.SetAnzDev(anzDev);
        for (int i = 0; i < anzDev; ++i) {
            m_Setup.SetDevID(i, 142);
            m_Setup.SetAnzMwAna(i, 24);
            m_Setup.SetAnzMwDig(i, 10);
        }
        m_Devs.Create(m_Setup);
        m_Bez.Create(24, 10, anzDev);
        // Rebuilt on each call. m_NoCounter is searched only while it is still negative, so a
        // rebuild keeps the value found the first time.
        m_Counters.clear();
        for (int mw = 0; mw < 24; ++mw)
            if (m_Devs.Dev(0).IsAnaForStat(mw, 0))
                m_Counters.push_back(mw);
        // Counter wraps k by the number of counters. With fewer than three, Counter(0, 2) would
        // repeat an earlier value and the colour test would add a duplicate.
        ASSERT_GE(m_Counters.size(), 3u);
        // Gives the first counter a label, so row texts can be checked for the short name followed
        // by " - Solar".
        m_Bez.Dev(0).SetBezAnalog(m_Counters[0], "Solar");
        for (int mw = 0; mw < 24 && m_NoCounter < 0; ++mw)
            if (!m_Devs.Dev(0).IsAnaForStat(mw, 0))
                m_NoCounter = mw;
        m_pFrame = new wxFrame(nullptr, wxID_ANY, "list", wxDefaultPosition, wxSize(500, 500));
        // The control is handed the addresses of the four fixture members, so they must outlive
        // every frame that Build creates.
        m_pCtrl = new CStatProfilGraphsCtrl(m_pFrame, &m_Setup, &m_Devs, &m_Bez, &m_Colors);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_pCtrl, 1, wxEXPAND);
        m_pFrame->SetSizer(sizer);
        ShowAndWait(m_pFrame);
    }

    CStatProfilGraphsList* List() const { return m_pCtrl->GetList(); }
    wxString Label() const { return m_pCtrl->GetLabelCtrl()->GetLabel(); }

    // Counter value k of device dev.
    TMesswPair Counter(int dev, int k) const { return {dev, m_Counters[k % m_Counters.size()]}; }
    // n counter values, alternating between the devices.
    TMesswPairs Counters(int n) const
    {
        TMesswPairs out;
        // Pair i goes to device i % 2 with counter i / 2. For example, n = 3 gives (0, c0), (1,
        // c0), (0, c1).
        for (int i = 0; i < n; ++i)
            out.push_back(Counter(i % 2, i / 2));
        return out;
    }
    void Fill(int n)
    {
        std::vector<TStatProfilGraph> graphs;
        for (const auto& p : Counters(n))
            graphs.emplace_back(p.first, p.second, TRgb(uint8_t(graphs.size()), 0, 0));
        List()->AppendGraphs(graphs, false);
    }
    // Red channels of the stored graphs in row order, one per row.
    std::vector<int> Colours()
    {
        std::vector<int> out;
        for (const auto& g : List()->GetGraphs())
            out.push_back(g.Col.r);
        return out;
    }
    // Bytes from the tree's data object, read by the list's: false when refused.
    bool DropBytes(const std::vector<uint8_t>& bytes)
    {
        // The list creates the receiving object and the unique_ptr owns it. If SetData rejects the
        // byte count, the list is never asked to accept, and the helper returns false.
        std::unique_ptr<TMesswDndDataObject> received(List()->NewMesswDataObject());
        if (!received->SetData(bytes.size(), bytes.data()))
            return false;
        const bool taken = List()->AcceptMesswDrop(received->m_Form);
        // Lets the events queued by accepting run before the test reads the list.
        RunEvents(100);
        return taken;
    }
    bool DropMessw(const TMesswPairs& pairs, uint32_t pid = GetDndProcessId())
    {
        TStatProfilMesswDndData dragged(pairs);
        // Replaces the process id, so a drop from another running instance can be simulated. The
        // default is this process's own id.
        dragged.m_Form.m_ProcessId = pid;
        // The buffer is sized by GetDataSize, so GetDataHere writes exactly the bytes that the
        // tree would hand over.
        std::vector<uint8_t> bytes(dragged.GetDataSize());
        EXPECT_TRUE(dragged.GetDataHere(bytes.data()));
        return DropBytes(bytes);
    }

    TSetupData m_Setup;
    CDevList m_Devs;
    TBezeichnungen m_Bez;
    TCustomColors m_Colors;
    std::vector<int> m_Counters;  // counter values of the device model
    int m_NoCounter = -1;         // a value that is not one
    wxFrame* m_pFrame = nullptr;
    CStatProfilGraphsCtrl* m_pCtrl = nullptr;
};

} // namespace

TEST_F(StatProfilGraphsListTest, OnlyTheFirstEightCounterValuesOfTheDevicesAreShown)
{
    ASSERT_GE(m_NoCounter, 0);
    // Counters(9) gives nine valid pairs. Only ok[0] goes before the invalid entries, and the
    // other eight follow them.
    const TMesswPairs ok = Counters(9);
    // Stored graphs naming what the devices do not have: negative indices too.
    std::vector<TStatProfilGraph> graphs{{ok[0].first, ok[0].second, TRgb(1, 0, 0)},
                                         {0, m_NoCounter, TRgb(99, 0, 0)},
                                         {-1, ok[1].second, TRgb(99, 0, 0)},
                                         {0, -1, TRgb(99, 0, 0)},
                                         {2, ok[1].second, TRgb(99, 0, 0)},
                                         {0, 24, TRgb(99, 0, 0)}};
    for (int i = 1; i < 9; ++i)
        graphs.emplace_back(ok[i].first, ok[i].second, TRgb(uint8_t(i + 1), 0, 0));
    // Each entry whose colour is 99 names a device or value that does not exist, including the
    // negative ones, and must be dropped. Of the nine valid entries, with reds 1 to 9, only the
    // first eight fit.
    List()->AppendGraphs(graphs, false);

    EXPECT_EQ(Colours(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8})) << "own colours, the ninth left out";
    EXPECT_EQ(Label(), wxString::FromUTF8("Gesamtzählerstände (8 von max. 8):"));
    const wxString short0 = m_Devs.Dev(0).GetStdBezAna(ok[0].second, true, 0);
    // With two devices each row starts with the device number plus one. ok[0] is on device 0,
    // which gives "1/", and ok[1] is on device 1, which gives "2/".
    EXPECT_EQ(List()->GetTextValue(0, 0), "1/" + short0 + " - Solar");
    EXPECT_TRUE(List()->GetTextValue(1, 0).StartsWith("2/"));

    // With one device, Fill(1) adds Counter(0, 0). That is m_Counters[0], which Build labels
    // "Solar" again.
    Build(1);
    Fill(1);
    EXPECT_EQ(List()->GetTextValue(0, 0), short0 + " - Solar") << "one device: no number";
}

TEST_F(StatProfilGraphsListTest, DefaultColoursSkipTakenPaletteEntries)
{
    // Three added rows take palette entries 0, 1 and 2 in order.
    List()->AddGraphs(Counters(3));
    const auto& g = List()->GetGraphs();
    ASSERT_EQ(g.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(g[i].Col, GetStdGraphPaletteColor(i));

    // Red and a row the user made blue (entry 2): the third takes green (entry 1).
    List()->ClearGraphs();
    List()->AddGraphs(Counters(2));
    wxVariant blue;
    blue << wxColour(0, 0, 255);
    // Column 1 of row 1 holds the colour. Setting it to blue leaves entries 0 and 2 taken when the
    // third row is added.
    List()->SetValue(blue, 1, 1);
    List()->GetGraphs();
    List()->AddGraphs({Counter(0, 2)});
    EXPECT_EQ(List()->GetGraphs()[2].Col, TRgb(0, 165, 0));
    EXPECT_EQ(List()->DefaultColour(3), TRgb(0, 0, 0)) << "entry 3 is black";
}

TEST_F(StatProfilGraphsListTest, DroppedValuesFollowTheLimit)
{
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    // Six of eight rows are filled, so there is room for two more and a drop of three must prompt.
    Fill(6);
    struct {
        const char* what;
        int answer;
        int rowsAfter;
    } const cases[] = {{"Cancel adds nothing", wxCANCEL, 6}, {"OK adds the first two", wxOK, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The scripted answer is queued before the drop, so the limit prompt takes it.
        ui.QueueAnswer(c.answer);
        EXPECT_TRUE(DropMessw({Counter(0, 5), Counter(1, 5), Counter(0, 6)}));
        EXPECT_EQ(ui.ShownNumbers().back(), 145);
        EXPECT_EQ(ui.Shown().back().text, wxString::FromUTF8("Es können maximal 2 Messwerte hinzugefügt werden."));
        EXPECT_EQ(List()->GetItemCount(), c.rowsAfter);
    }
    // OK keeps the first two dropped values in drop order: device 0, then device 1.
    EXPECT_EQ(List()->GetGraphs()[6].Dev, 0);
    EXPECT_EQ(List()->GetGraphs()[7].Dev, 1);

    // With the list full, the drop is still accepted and returns true. It is refused by a message
    // and adds nothing.
    EXPECT_TRUE(DropMessw({Counter(0, 1)}));
    EXPECT_EQ(ui.ShownNumbers().back(), 144);
    EXPECT_EQ(ui.Shown().back().text, wxString::FromUTF8("Der Messwert kann nicht hinzugefügt werden. Die maximale "
                                                         "Anzahl ist bereits erreicht."));
    EXPECT_TRUE(DropMessw({Counter(0, 1), Counter(0, 2)}));
    EXPECT_TRUE(ui.Shown().back().text.StartsWith(wxString::FromUTF8("Die Messwerte können nicht")));
    EXPECT_EQ(List()->GetItemCount(), 8);
    // Two limit prompts and two refusal messages.
    EXPECT_EQ(ui.Shown().size(), 4u);
}

TEST_F(StatProfilGraphsListTest, ForeignAndDamagedDropsAddNothing)
{
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    // An id one above this process's id is refused outright, and nothing is shown.
    EXPECT_FALSE(DropMessw({Counter(0, 0)}, GetDndProcessId() + 1)) << "another instance";

    // Negative indices (u32 values above 2^31) and values that are no counters.
    EXPECT_TRUE(DropMessw({{-1, m_Counters[0]}, {0, -2}, {0, m_NoCounter}, Counter(1, 0)}));
    ASSERT_EQ(List()->GetItemCount(), 1);
    EXPECT_EQ(List()->GetGraphs()[0].Dev, 1);

    // Lengths that do not match the count are refused before anything is read.
    TStatProfilMesswDndData two({Counter(0, 1), Counter(0, 2)});
    std::vector<uint8_t> bytes(two.GetDataSize());
    two.GetDataHere(bytes.data());
    const std::vector<std::vector<uint8_t>> damaged{
        {},
        std::vector<uint8_t>(bytes.begin(), bytes.begin() + 7),
        std::vector<uint8_t>(bytes.begin(), bytes.end() - 1),
        [&] { auto b = bytes; b.push_back(0); return b; }(),
        [&] { auto b = bytes; b[4] = b[5] = b[6] = b[7] = 0xFF; return b; }(),  // n = 2^32 - 1
    };
    for (const auto& b : damaged) {
        // A new scope for each damaged buffer, so asserts raised while refusing one do not carry
        // over into the next.
        TExpectAsserts asserts;
        EXPECT_FALSE(DropBytes(b)) << b.size();
    }
    EXPECT_EQ(List()->GetItemCount(), 1);
    // Neither refused nor damaged drops show any message.
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(StatProfilGraphsListTest, RowsMoveByDropAndButtonsAndLeaveByDeleteKey)
{
    Fill(4);
    // A rearrange form from this process and this list names row 0 as the one dragged.
    TRearrangeDndForm form{GetDndProcessId(), List()->GetListId(), 0};
    std::vector<uint8_t> bytes = form.Encode();
    // The drop lands on row 3, so row 0 moves to the end. Reds {0, 1, 2, 3} become {1, 2, 3, 0},
    // and the moved row stays selected.
    wxDataViewEvent drop(wxEVT_DATAVIEW_ITEM_DROP, List(), List()->RowToItem(3));
    drop.SetDataFormat(List()->GetRearrangeDataFormat());
    drop.SetDataSize(bytes.size());
    drop.SetDataBuffer(bytes.data());
    List()->GetEventHandler()->ProcessEvent(drop);
    EXPECT_TRUE(drop.IsAllowed());
    EXPECT_EQ(Colours(), (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(List()->GetSelectedRow(), 3);

    // The up button moves the selected row (red 0) one place up, and the selection follows it to
    // row 2.
    ClickWindow(m_pCtrl->FindWindow(wxID_UP));
    EXPECT_EQ(Colours(), (std::vector<int>{1, 2, 0, 3}));
    EXPECT_EQ(List()->GetSelectedRow(), 2);

    // The list needs the focus so that the simulated key reaches it. The wait lets the focus
    // change take effect.
    List()->SetFocus();
    RunEvents(50);
    wxUIActionSimulator sim;
    // Delete removes row 2 (red 0). The row with red 3 moves up into row 2 and stays selected.
    sim.Char(WXK_DELETE);
    RunEvents(200);
    EXPECT_EQ(Colours(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(List()->GetSelectedRow(), 2) << "the row that moved up";
    // Row 2 is now the last row, and deleting it leaves no row at that index to select.
    sim.Char(WXK_DELETE);
    RunEvents(200);
    EXPECT_EQ(Colours(), (std::vector<int>{1, 2}));
    EXPECT_FALSE(List()->HasSelection()) << "the last row gone: nothing selected";
    EXPECT_EQ(Label(), wxString::FromUTF8("Gesamtzählerstände (2 von max. 8):"));
}
