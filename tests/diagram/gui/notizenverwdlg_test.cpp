// The notes manager on real windows, with a fake main window behind the services;
// what it leaves in "Notes.log" is read back from disk.
#include "notizenverwdlg.h"

#include "asserts.h"
#include "configwindow.h"
#include "dlgtesthelpers.h"
#include "mainpage.h"
#include "notizeditdlg.h"
#include "notizenlistctrl.h"
#include "realcatalog.h"
#include "scriptedinteraction.h"
#include "testfiles.h"
#include "windowgeometry.h"

#include <wx/datectrl.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

namespace {

// Stands in for the main window. Requests to open dialogs are ignored, and only refresh flags are
// recorded for the tests to count.
class TFakeMainWindow : public CMainWindowServices {
public:
    void ShowNotizAddDlg(const TDatumUhrzeit&) override {}
    void ShowNotizenVerwDlg(int) override {}
    void RefreshControls(int flags) override { m_Refreshes.push_back(flags); }
    std::vector<int> m_Refreshes;
};

// A note on day tag of a fixed month at hour std, with its text given in UTF-8.
TNotiz Notiz(int tag, int std, const char* text)
{
    TNotiz n(TDatumUhrzeit(TDatum(tag, 5, 2024), TUhrzeit(std, 0, 0)));
    n.m_Text = wxString::FromUTF8(text);
    return n;
}

class NotizenVerwDlgTest : public ::testing::Test {
protected:
    // The fake services are installed before any window exists. The frame's handler records every
    // closed id that reaches it and destroys only the manager, as its owner would.
    void SetUp() override
    {
        InitNotizKategorien();
        m_PrevServices = SetMainWindowServices(&m_Main);
        m_pFrame = new wxFrame(nullptr, wxID_ANY, "main", wxDefaultPosition, wxSize(900, 700));
        m_pFrame->Bind(EVT_MODELESS_DLG_CLOSED, [this](wxCommandEvent& e) {
            m_ClosedIds.push_back(e.GetId());
            if (e.GetId() == ID_NOTIZENVERW_DLG)
                static_cast<wxWindow*>(e.GetEventObject())->Destroy();
        });
        ShowAndWait(m_pFrame);
    }
    // The frame's deletion finishes before the previous services come back, so windows that are
    // going away still see the fake.
    void TearDown() override
    {
        m_pFrame->Destroy();
        RunEvents(50);
        SetMainWindowServices(m_PrevServices);
    }

    // Read-only mode and the selection are set before Show. Without a selection the manager picks
    // the newest note itself.
    CNotizenVerwDlg* Open(bool readOnly = false, int select = -1)
    {
        auto* dlg = new CNotizenVerwDlg(m_pFrame, &m_Notizen, &m_Geometry);
        dlg->SetReadOnly(readOnly);
        if (select >= 0)
            dlg->SelectNotiz(select);
        dlg->Show();
        EXPECT_TRUE(WaitSettled(dlg));
        return dlg;
    }
    static void Tool(CNotizenVerwDlg* dlg, int id)
    {
        ClickTool(dlg->GetToolBar(), id);
        RunEvents(200);
    }
    // Forces the update-UI pass so the enabled flags are current. The result is in the order add,
    // delete, edit.
    static std::vector<bool> ToolStates(CNotizenVerwDlg* dlg)
    {
        dlg->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        wxToolBar* tb = dlg->GetToolBar();
        return {tb->GetToolEnabled(ID_NOTIZENVERW_ADD), tb->GetToolEnabled(ID_NOTIZENVERW_DELETE),
                tb->GetToolEnabled(ID_NOTIZENVERW_EDIT)};
    }
    // The sub-dialog's text replaced and OK clicked.
    static void EditAndOK(CNotizEditDlg* sub, const wxString& text, const TDatum* datum = nullptr)
    {
        // A failing ASSERT here returns only from this helper, not from the calling test.
        ASSERT_TRUE(sub);
        WaitFor([sub] { return sub->IsShownOnScreen(); });
        sub->GetTextField()->SetValue(text);
        if (datum)
            sub->GetDatePicker()->SetValue(datum->GetDateTime());
        ClickWindow(sub->FindWindow(wxID_OK));
        RunEvents(200);
    }
    // In the notes' stored order, which the tests show follows date and time.
    std::vector<wxString> Texts() const
    {
        std::vector<wxString> out;
        for (int i = 0; i < m_Notizen.GetAnzNotizen(); ++i)
            out.push_back(m_Notizen[i].m_Text);
        return out;
    }

    TFakeMainWindow m_Main;
    CMainWindowServices* m_PrevServices = nullptr;
    // Handed to each manager by pointer; the tests change it directly to act as the main window.
    CNotizen m_Notizen;
    // Filled by the manager when it is closed.
    TWindowGeometry m_Geometry;
    wxFrame* m_pFrame = nullptr;
    std::vector<int> m_ClosedIds;
};

} // namespace

TEST_F(NotizenVerwDlgTest, EmptyRange)
{
    CNotizenVerwDlg* dlg = Open();
    EXPECT_EQ(dlg->GetTitle(), "Notizen verwalten");
    EXPECT_EQ(dlg->GetList()->GetItemCount(), 0);
    EXPECT_TRUE(dlg->GetTextCtrl()->IsEmpty());
    // With no notes only Add is enabled.
    EXPECT_EQ(ToolStates(dlg), (std::vector<bool>{true, false, false}));
    dlg->Destroy();
}

TEST_F(NotizenVerwDlgTest, AddEditDeleteEndInNotesLogOnDisk)
{
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    m_Notizen.Add(Notiz(1, 8, "erste"));
    m_Notizen.Add(Notiz(3, 8, "dritte\nzweite Zeile"));
    CNotizenVerwDlg* dlg = Open();
    // With two notes, the newer one at index 1 starts selected and its text is shown.
    EXPECT_EQ(dlg->GetList()->GetSelectedNotiz(), 1) << "the newest note is selected";
    EXPECT_EQ(dlg->GetTextCtrl()->GetValue(), "dritte\nzweite Zeile");
    EXPECT_EQ(ToolStates(dlg), (std::vector<bool>{true, true, true}));

    // Add: the manager is disabled while its sub-dialog is open.
    Tool(dlg, ID_NOTIZENVERW_ADD);
    ASSERT_TRUE(dlg->GetAddDlg());
    EXPECT_FALSE(dlg->IsEnabled());
    const TDatum day2(2, 5, 2024);
    // The new note's day falls between the other two, so it lands at index 1 and is selected
    // there; exactly one refresh is sent.
    EditAndOK(dlg->GetAddDlg(), "neu\nmit Umbruch", &day2);
    EXPECT_TRUE(dlg->IsEnabled());
    EXPECT_FALSE(dlg->GetAddDlg());
    EXPECT_EQ(m_Notizen.GetAnzNotizen(), 3);
    EXPECT_EQ(m_Notizen[1].m_Text, "neu\nmit Umbruch");
    EXPECT_EQ(dlg->GetList()->GetSelectedNotiz(), 1);
    EXPECT_EQ(m_Main.m_Refreshes, std::vector<int>{REFRESH_NOTIZEN});

    // Edit without moving: same place; then moving it before the first note.
    Tool(dlg, ID_NOTIZENVERW_EDIT);
    EditAndOK(dlg->GetEditDlg(), "geändert");
    EXPECT_EQ(m_Notizen[1].m_Text, wxString::FromUTF8("geändert"));
    EXPECT_EQ(dlg->GetTextCtrl()->GetValue(), wxString::FromUTF8("geändert"));
    dlg->GetList()->SelectNotiz(2);
    RunEvents(100);
    Tool(dlg, ID_NOTIZENVERW_EDIT);
    const TDatum april(30, 4, 2024);
    // Index 2 is moved to a day before every other note, so it goes to index 0 and stays selected
    // there.
    EditAndOK(dlg->GetEditDlg(), "verschoben", &april);
    EXPECT_EQ(Texts(), (std::vector<wxString>{"verschoben", "erste", wxString::FromUTF8("geändert")}));
    EXPECT_EQ(dlg->GetList()->GetSelectedNotiz(), 0) << "reselected at its new place";

    // Cancel changes nothing.
    Tool(dlg, ID_NOTIZENVERW_EDIT);
    ASSERT_TRUE(dlg->GetEditDlg());
    ClickWindow(dlg->GetEditDlg()->FindWindow(wxID_CANCEL));
    RunEvents(200);
    EXPECT_EQ(m_Notizen[0].m_Text, "verschoben");

    // Delete the newest: No keeps it, Yes deletes and selects the one moving up.
    dlg->GetList()->SelectNotiz(2);
    RunEvents(100);
    // The answer is queued before the tool is clicked, since the question comes up inside the
    // click.
    ui.QueueAnswer(wxNO);
    Tool(dlg, ID_NOTIZENVERW_DELETE);
    EXPECT_EQ(m_Notizen.GetAnzNotizen(), 3);
    ui.QueueAnswer(wxYES);
    Tool(dlg, ID_NOTIZENVERW_DELETE);
    // Both deletes ask the same question. The four refreshes are the add, the two edits and the
    // delete; Cancel and No add none.
    EXPECT_EQ(ui.ShownNumbers(), (std::vector<int>{158, 158}));
    EXPECT_EQ(ui.Shown()[0].text, wxString::FromUTF8("Notiz wirklich löschen?"));
    EXPECT_EQ(Texts(), (std::vector<wxString>{"verschoben", "erste"}));
    EXPECT_EQ(dlg->GetList()->GetSelectedNotiz(), 1);
    EXPECT_EQ(m_Main.m_Refreshes.size(), 4u);

    // Close, store, reopen the customer's notes from disk.
    ClickWindow(dlg->FindWindow(wxID_CLOSE));
    ASSERT_TRUE(WaitFor([this] { return !m_ClosedIds.empty(); }));
    EXPECT_EQ(m_ClosedIds, std::vector<int>{ID_NOTIZENVERW_DLG});
    EXPECT_GT(m_Geometry.m_Width, 0) << "closing stores the geometry";
    TTempDir dir;
    // Save and Load through a temporary directory prove that the order and the dates reached the
    // file.
    ASSERT_TRUE(m_Notizen.Save(dir.File("Notes.log")));
    CNotizen reloaded;
    ASSERT_EQ(reloaded.Load(dir.File("Notes.log")), 0);
    ASSERT_EQ(reloaded.GetAnzNotizen(), 2);
    EXPECT_EQ(reloaded[0].m_Text, "verschoben");
    EXPECT_EQ(reloaded[0].m_Datum, april);
    EXPECT_EQ(reloaded[1].m_Text, "erste");
    EXPECT_EQ(reloaded[1].m_Datum, TDatum(1, 5, 2024));
}

TEST_F(NotizenVerwDlgTest, ReadOnlyShowsButChangesNothing)
{
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    m_Notizen.Add(Notiz(1, 8, "erste"));
    m_Notizen.Add(Notiz(2, 8, "zweite"));
    CNotizenVerwDlg* dlg = Open(true, 0);
    EXPECT_EQ(dlg->GetList()->GetSelectedNotiz(), 0) << "the pending selection";
    EXPECT_EQ(dlg->GetTextCtrl()->GetValue(), "erste");
    EXPECT_EQ(ToolStates(dlg), (std::vector<bool>{false, false, false}));
    // Activating a row is sent straight to the list, and Delete is typed with the focus on it. In
    // read-only mode neither opens an editor, asks a question or deletes.
    wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, ID_NOTIZENVERW_LIST);
    activate.SetEventObject(dlg->GetList());
    dlg->GetList()->GetEventHandler()->ProcessEvent(activate);
    dlg->GetList()->SetFocus();
    RunEvents(50);
    wxUIActionSimulator().Char(WXK_DELETE);
    RunEvents(200);
    EXPECT_FALSE(dlg->GetEditDlg());
    EXPECT_TRUE(ui.Shown().empty());
    EXPECT_EQ(m_Notizen.GetAnzNotizen(), 2);
    dlg->Destroy();
}

TEST_F(NotizenVerwDlgTest, DeleteKeyAsksAndDeletes)
{
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    m_Notizen.Add(Notiz(1, 8, "erste"));
    CNotizenVerwDlg* dlg = Open();
    // The answer is queued before the key is typed.
    ui.QueueAnswer(wxYES);
    dlg->GetList()->SetFocus();
    RunEvents(50);
    wxUIActionSimulator().Char(WXK_DELETE);
    RunEvents(200);
    EXPECT_EQ(ui.ShownNumbers(), std::vector<int>{158});
    EXPECT_EQ(m_Notizen.GetAnzNotizen(), 0);
    // The tools are back in their empty-list state.
    EXPECT_EQ(ToolStates(dlg), (std::vector<bool>{true, false, false}));
    dlg->Destroy();
}

TEST_F(NotizenVerwDlgTest, CustomerSwitchThrowsTheEditDialogAwayAndLaterSelectionsWork)
{
    m_Notizen.Add(Notiz(1, 8, "erste"));
    m_Notizen.Add(Notiz(2, 8, "zweite"));
    CNotizenVerwDlg* dlg = Open();
    Tool(dlg, ID_NOTIZENVERW_EDIT);
    ASSERT_TRUE(dlg->GetEditDlg());
    // While the edit sub-dialog is open, selections from outside are ignored.
    dlg->SelectNotiz(0);
    RunEvents(100);
    EXPECT_EQ(dlg->GetList()->GetSelectedNotiz(), 1) << "ignored while the sub-dialog is open";

    // The main window switches to another customer (read-only here).
    CNotizen other;
    // After Swap and Add, the object the manager points at holds one note, as the main window's
    // switch would leave it.
    m_Notizen.Swap(other);
    m_Notizen.Add(Notiz(9, 9, "anderer Kunde"));
    // Switching to read-only discards the open edit. The sub-dialog is gone, the manager is
    // enabled again and the list is reloaded. No refresh is sent because nothing was written.
    dlg->SetReadOnly(true);
    RunEvents(200);
    EXPECT_FALSE(dlg->GetEditDlg());
    EXPECT_FALSE(dlg->IsSubDialogShown());
    EXPECT_TRUE(dlg->IsEnabled());
    EXPECT_EQ(dlg->GetList()->GetItemCount(), 1);
    dlg->SelectNotiz(0);
    EXPECT_EQ(dlg->GetList()->GetSelectedNotiz(), 0);
    EXPECT_EQ(m_Notizen.GetAnzNotizen(), 1);
    EXPECT_TRUE(m_Main.m_Refreshes.empty());
    dlg->Destroy();
}

TEST_F(NotizenVerwDlgTest, NotesChangedElsewhereAreReloadedAndAnEditIsNotLost)
{
    m_Notizen.Add(Notiz(1, 8, "erste"));
    m_Notizen.Add(Notiz(3, 8, "dritte"));
    CNotizenVerwDlg* dlg = Open();
    Tool(dlg, ID_NOTIZENVERW_EDIT); // edits "dritte" (index 1)
    ASSERT_TRUE(dlg->GetEditDlg());

    // The main window's add dialog adds an earlier note meanwhile: "dritte" moves to 2.
    m_Notizen.Add(Notiz(2, 8, "zweite"));
    // NotizenChanged reloads the list. The edit still in progress must land on "dritte" at its new
    // index 2.
    dlg->NotizenChanged();
    EXPECT_EQ(dlg->GetList()->GetItemCount(), 3);
    EditAndOK(dlg->GetEditDlg(), "dritte, bearbeitet");
    EXPECT_EQ(Texts(), (std::vector<wxString>{"erste", "zweite", "dritte, bearbeitet"}));

    // The edited note deleted meanwhile: the edit arrives as a note of its own.
    dlg->GetList()->SelectNotiz(0);
    RunEvents(100);
    Tool(dlg, ID_NOTIZENVERW_EDIT);
    // The edited note is deleted before OK. Its text comes back as a note of its own, sorted by
    // its day to index 0.
    m_Notizen.Delete(0);
    dlg->NotizenChanged();
    EditAndOK(dlg->GetEditDlg(), "erste, bearbeitet");
    EXPECT_EQ(Texts(), (std::vector<wxString>{"erste, bearbeitet", "zweite", "dritte, bearbeitet"}));
    dlg->Destroy();
}

TEST_F(NotizenVerwDlgTest, ScreenshotWithNotes)
{
    const char* texts[] = {"Kessel gereinigt", "Sensor S3 getauscht\nalter Fühler defekt", "Heizkurve angepasst",
                           "Pumpe P1 neu", "Solarkreis entlüftet"};
    // Five notes with varied category, node and author fill every column; index 3 is selected.
    for (int i = 0; i < 5; ++i) {
        TNotiz n = Notiz(10 + i, 9 + i, texts[i]);
        n.m_Kategorie = i;
        n.m_CanKnoten = i * 3;
        n.m_Autor = i % 2 ? "Ute" : wxString::FromUTF8("Jörg");
        m_Notizen.Add(n);
    }
    CNotizenVerwDlg* dlg = Open(false, 3);
    EXPECT_TRUE(WaitSettled(dlg));
    EXPECT_TRUE(WaitPainted(dlg));
    EXPECT_FALSE(SaveScreenshot("notizen-verw-dlg", dlg).empty());
    dlg->Destroy();
}

// On a screen narrower than the manager's default size it opens whole, over a main
// window that fills the screen: its tools, its list with the time column, the text and
// the close button on the screen. Closed with a mouse click, it keeps a size that fits.
TEST_F(NotizenVerwDlgTest, Screen800x600OpensWholeScreenshot)
{
    // The test is only meaningful on an 800 by 600 display, hence the ASSERT; the frame then fills
    // the screen.
    ASSERT_EQ(wxGetDisplaySize(), wxSize(800, 600));
    PlaceDialogsOnDisplays();
    m_pFrame->SetSize(0, 0, 800, 600);
    ASSERT_TRUE(WaitSettled(m_pFrame));
    for (int i = 0; i < 3; ++i)
        m_Notizen.Add(Notiz(10 + i, 9 + i, "Kessel gereinigt"));
    CNotizenVerwDlg* dlg = Open();
    // The dialog and each listed part of it must lie inside the work area.
    EXPECT_TRUE(InWorkArea(dlg));
    wxWindow* parts[] = {dlg->GetToolBar(), dlg->GetList(), dlg->GetTextCtrl(), dlg->FindWindow(wxID_CLOSE)};
    for (wxWindow* part : parts)
        EXPECT_TRUE(InWorkArea(part));
    // The time column from its left edge, its texts drawn.
    wxListCtrl* list = dlg->GetList();
    EXPECT_GT(list->GetColumnWidth(0), 0);
    ASSERT_TRUE(WaitPainted(list));
    const wxBitmap shown = GrabScreen(list);
    ASSERT_TRUE(shown.IsOk());
    wxRect row;
    ASSERT_TRUE(list->GetItemRect(1, row));
    // The row rectangle is cut to column 0 and must lie inside the grab, so GetSubImage stays in
    // bounds. More than 20 pixels that differ from the background means text was drawn in the time
    // column.
    row.width = list->GetColumnWidth(0);
    ASSERT_TRUE(wxRect(shown.GetSize()).Contains(row));
    EXPECT_GT(CountPixelsNot(shown.ConvertToImage().GetSubImage(row), list->GetBackgroundColour()), 20);
    EXPECT_FALSE(SaveScreenshot("notizen-verw-dlg-small-screen", dlg).empty());
    // Closed by a real mouse click; the stored size must fit the screen.
    ClickOn(dlg->FindWindow(wxID_CLOSE));
    EXPECT_TRUE(WaitFor([this] { return !m_ClosedIds.empty(); }));
    EXPECT_LE(m_Geometry.m_Width, 800);
    EXPECT_LE(m_Geometry.m_Height, 600);
}

// In German and in the language with the longest texts every column head shows whole.
class NotizenVerwDlgLanguage : public NotizenVerwDlgTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NotizenVerwDlgLanguage, ColumnHeadsShowWholeScreenshot)
{
    TRealCatalog catalog(GetParam());
    ASSERT_TRUE(catalog.IsLoaded());
    // SetUp already ran this; it runs again now that the catalog is loaded.
    InitNotizKategorien();
    TNotiz n = Notiz(10, 9, "Kessel gereinigt");
    n.m_CanKnoten = 12;
    n.m_Autor = "Ute";
    m_Notizen.Add(n);
    CNotizenVerwDlg* dlg = Open();
    ASSERT_TRUE(WaitSettled(dlg));
    // Found by its name, as a plain wxListCtrl.
    auto* list = dynamic_cast<wxListCtrl*>(wxWindow::FindWindowByName("listCtrl", dlg));
    ASSERT_NE(list, nullptr);
    // Each column head must be at least as wide as its text plus 10 pixels.
    for (int i = 0; i < list->GetColumnCount(); ++i) {
        wxListItem column;
        column.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(i, column);
        // The head's text and its margins on both sides.
        EXPECT_GE(list->GetColumnWidth(i), list->GetTextExtent(column.GetText()).x + 10) << column.GetText();
    }
    EXPECT_FALSE(SaveScreenshot(wxString("notizen-verw-dlg-") + GetParam(), dlg).empty());
    dlg->Destroy();
}

// Each test's name gets the language code as its suffix.
INSTANTIATE_TEST_SUITE_P(Languages, NotizenVerwDlgLanguage, ::testing::Values("de", "fr"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
