/*
 * Exercises a data-view renderer that paints a colour cell and edits it through a colour dialog,
 * along with the wxColour conversions it relies on. The fixture shows a frame holding one list row
 * (red plus a name) and fills the custom colour table with distinct values. It keeps the renderer
 * and column pointers for the tests, while the list owns them and TearDown closes every window.
 * Tests either call the renderer directly (value, size, Render, ActivateCell) or click the cell on
 * screen, and a modal driver answers whichever dialog opens and records what it saw.
 */
#include "asserts.h"
#include "customcolors.h"
#include "dvcolorrenderer.h"
#include "guitest.h"
#include "wxrgb.h"

#include <gtest/gtest.h>
#include <wx/colordlg.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

namespace {

// A list with one colour column (renderer under test) and one row holding red.
class CDvColorRendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each entry gets its own colour, for example entry 5 is (50, 205, 0x40), so a dialog that
        // drops or reorders the user colours changes what Colours() returns.
        for (int i = 0; i < TAnzCustCol; ++i)
            m_Colours.Set(i, TRgb(uint8_t(i * 10), uint8_t(255 - i * 10), 0x40));
        m_pFrame = new wxFrame(nullptr, wxID_ANY, "colours", wxDefaultPosition, wxSize(300, 200));
        m_pList = new wxDataViewListCtrl(m_pFrame, wxID_ANY);
        m_pRenderer = new CDvColorRenderer(&m_Colours);
        m_pColumn = new wxDataViewColumn("Farbe", m_pRenderer, 0, 80);
        // The type string matches the variant type that GetValue reports in ValueAndSize,
        // "wxColour".
        m_pList->AppendColumn(m_pColumn, "wxColour");
        m_pList->AppendTextColumn("Name");
        wxVector<wxVariant> row;
        wxVariant colour;
        colour << *wxRED;
        row.push_back(colour);
        row.push_back(wxVariant("T1"));
        m_pList->AppendItem(row);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_pList, 1, wxEXPAND);
        m_pFrame->SetSizer(sizer);
        m_pFrame->Show();
        // Waiting until the frame is really on screen, then running events, lets the list lay out
        // its row, so GetItemRect and the simulated click hit the cell.
        WaitFor([this] { return m_pFrame->IsShownOnScreen(); });
        RunEvents(200);
    }
    // Gone, their paints with them, while what they show still lives.
    void TearDown() override { CloseAllWindows(); }

    // Reads the value stored in the model at row 0, column 0, not the renderer's own value, so a
    // test can tell a committed edit from a colour the renderer merely holds.
    wxColour CellColour() const
    {
        wxVariant v;
        m_pList->GetValue(v, 0, 0);
        wxColour c;
        c << v;
        return c;
    }
    // Snapshot of the whole custom colour table, compared before and after a dialog.
    std::vector<TRgb> Colours() const
    {
        std::vector<TRgb> out;
        for (int i = 0; i < TAnzCustCol; ++i)
            out.push_back(m_Colours.Get(i));
        return out;
    }

    TCustomColors m_Colours;
    wxFrame* m_pFrame = nullptr;
    wxDataViewListCtrl* m_pList = nullptr;
    CDvColorRenderer* m_pRenderer = nullptr;
    wxDataViewColumn* m_pColumn = nullptr;
};

} // namespace

TEST(WxRgb, RoundTrip)
{
    // Alpha is carried both ways, so 78 comes back unchanged.
    const TRgb c(12, 34, 56, 78);
    EXPECT_EQ(ToWxColour(c), wxColour(12, 34, 56, 78));
    EXPECT_EQ(FromWxColour(ToWxColour(c)), c);
    // A default wxColour is not Ok, and FromWxColour turns it into black.
    EXPECT_EQ(FromWxColour(wxColour()), TRgb(0, 0, 0));
}

TEST_F(CDvColorRendererTest, ValueAndSize)
{
    wxVariant v;
    ASSERT_TRUE(m_pRenderer->GetValue(v));
    EXPECT_EQ(v.GetType(), "wxColour");

    wxVariant blue;
    blue << wxColour(0, 0, 255);
    EXPECT_TRUE(m_pRenderer->SetValue(blue));
    ASSERT_TRUE(m_pRenderer->GetValue(v));
    wxColour c;
    c << v;
    EXPECT_EQ(c, wxColour(0, 0, 255));

    {
        TExpectAsserts expect;
        // A variant of another type is refused with exactly one assert and leaves blue in place,
        // as the check after the block shows.
        EXPECT_FALSE(m_pRenderer->SetValue(wxVariant(42L)));
        EXPECT_EQ(expect.Count(), 1);
    }
    EXPECT_EQ(m_pRenderer->GetColour(), wxColour(0, 0, 255));

    EXPECT_GT(m_pColumn->GetWidth(), 0);
    // The height is 10 DIP scaled for the list, and the width follows the column's current width.
    EXPECT_EQ(m_pRenderer->GetSize(), wxSize(m_pColumn->GetWidth(), m_pList->FromDIP(10)));
}

TEST_F(CDvColorRendererTest, RenderFillsTheCellInsideAOnePixelMarginAndRestoresTheDC)
{
    wxBitmap bitmap(20, 12, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // A 3-pixel blue pen and a yellow brush are set beforehand so the test can see whether Render
    // puts both back after drawing.
    const wxPen pen(wxColour(0, 0, 255), 3);
    dc.SetPen(pen);
    dc.SetBrush(*wxYELLOW_BRUSH);

    wxVariant v;
    v << wxColour(10, 200, 30);
    m_pRenderer->SetValue(v);
    EXPECT_TRUE(m_pRenderer->Render(wxRect(0, 0, 20, 12), &dc, 0));
    EXPECT_EQ(dc.GetPen().GetColour(), wxColour(0, 0, 255));
    EXPECT_EQ(dc.GetBrush().GetColour(), *wxYELLOW);
    dc.SelectObject(wxNullBitmap);

    const wxImage img = bitmap.ConvertToImage();
    // The centre (10, 6) and (1, 1) lie inside the fill, while (0, 6) on the left edge and the
    // corner (19, 11) stay white, which fixes the inset at one pixel on each side.
    EXPECT_EQ(wxColour(img.GetRed(10, 6), img.GetGreen(10, 6), img.GetBlue(10, 6)), wxColour(10, 200, 30));
    EXPECT_EQ(wxColour(img.GetRed(1, 1), img.GetGreen(1, 1), img.GetBlue(1, 1)), wxColour(10, 200, 30));
    EXPECT_EQ(wxColour(img.GetRed(0, 6), img.GetGreen(0, 6), img.GetBlue(0, 6)), *wxWHITE);
    EXPECT_EQ(wxColour(img.GetRed(19, 11), img.GetGreen(19, 11), img.GetBlue(19, 11)), *wxWHITE);
}

TEST_F(CDvColorRendererTest, ClickOnTheCellOpensTheColourDialogAndCancelChangesNothing)
{
    const std::vector<TRgb> before = Colours();
    bool colourDialog = false;
    TModalDriver driver([&](wxDialog* dlg) {
        colourDialog = wxDynamicCast(dlg, wxColourDialog) != nullptr;
        SaveScreenshot("colourdialog");
        dlg->EndModal(wxID_CANCEL);
    });
    // The rectangle is in the main window's client coordinates, so its centre is converted to
    // screen coordinates before the simulated mouse moves there.
    const wxRect cell = m_pList->GetItemRect(m_pList->RowToItem(0), m_pColumn);
    ASSERT_FALSE(cell.IsEmpty());
    wxUIActionSimulator sim;
    sim.MouseMove(m_pList->GetMainWindow()->ClientToScreen(cell.GetPosition() + cell.GetSize() / 2));
    RunEvents(50);
    sim.MouseClick();
    // WaitFor fails if the driver never ran; exactly one dialog is expected.
    EXPECT_TRUE(WaitFor([&] { return driver.Count() == 1; }));
    RunEvents(100);
    EXPECT_TRUE(colourDialog);
    // Cancel keeps the model's red and the custom colour table as they were.
    EXPECT_EQ(CellColour(), *wxRED);
    EXPECT_EQ(Colours(), before);
}

TEST_F(CDvColorRendererTest, OkStoresTheDialogColourInTheModelAndTheUserColours)
{
    // The dialog starts at the renderer's colour, which differs from the cell's.
    wxVariant green;
    green << wxColour(0, 128, 0);
    m_pRenderer->SetValue(green);
    const std::vector<TRgb> before = Colours();
    wxColourData seen;
    TModalDriver driver([&](wxDialog* dlg) {
        seen = static_cast<wxColourDialog*>(dlg)->GetColourData();
        dlg->EndModal(wxID_OK);
    });
    const wxDataViewItem item = m_pList->RowToItem(0);
    // An empty rectangle and no mouse event are enough here, because activation runs the dialog
    // modally and the driver ends it with OK before ActivateCell returns, so the count is already
    // 1.
    EXPECT_TRUE(m_pRenderer->ActivateCell(wxRect(), m_pList->GetModel(), item, 0, nullptr));
    EXPECT_EQ(driver.Count(), 1);
    EXPECT_TRUE(seen.GetChooseFull());
    EXPECT_EQ(seen.GetColour(), wxColour(0, 128, 0));
    // Slot 5 of the dialog equals user colour 5, which shows that the table is handed into the
    // dialog.
    EXPECT_EQ(seen.GetCustomColour(5), ToWxColour(before[5]));
    EXPECT_EQ(CellColour(), wxColour(0, 128, 0));
    // GTK's palette carries the user colours through the dialog unchanged.
    EXPECT_EQ(Colours(), before);
}
