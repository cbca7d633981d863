// The statistics-profile dialogs on real windows; what they edit is stored through
// the customer's setup file and read back from disk.
#include "statprofildlg.h"

#include "asserts.h"
#include "configwindow.h"
#include "devlist.h"
#include "namecells.h"
#include "profile.h"
#include "realcatalog.h"
#include "scriptedinteraction.h"
#include "setupfile.h"
#include "statprofilgraphslist.h"
#include "testfiles.h"
#include "windowgeometry.h"
#include "xserver.h"
#include "../../diagram/gui/dlgtesthelpers.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/process.h>
#include <wx/splitter.h>
#include <wx/utils.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

namespace {

// Builds a profile from a name, the graphs (moved in, empty by default) and a diagram type set
// through SetDiagrType (0 by default); for example, Profil("Solar", {{0, c, red}}, 1) gives one
// graph and type 1.
TStatProfilData Profil(const char* name, std::vector<TStatProfilGraph> graphs = {}, int type = 0)
{
    TStatProfilData p;
    p.Name = name;
    p.Graphs = std::move(graphs);
    p.SetDiagrType(type);
    return p;
}

// Every test starts from two devices and two profiles in stored order: "Solar" at index 0 (one red
// graph on device 0, type 1) and "Heizung" at index 1 (one green graph on device 1, type 0). It
// also starts with a shown 1000x800 frame that parents the dialogs.
class StatProfilDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SetDevices comes first, because the names and the graphs below are indexed through
        // m_Counters, which it fills.
        SetDevices(2);
        // The device name "Haus" and the value name "Solar" are the suffixes that
        // TreeOfTheCounterValues expects in the tree texts.
        m_Setup.m_Bezeichnungen.Dev(0).m_Bez = "Haus";
        m_Setup.m_Bezeichnungen.Dev(0).SetBezAnalog(m_Counters[0], "Solar");
        // Cleared first so that the profile list holds exactly the two profiles added next.
        m_Setup.m_StatProfile.Clear();
        m_Setup.m_StatProfile.AddProfil(Profil("Solar", {{0, m_Counters[0], TRgb(255, 0, 0)}}, 1));
        m_Setup.m_StatProfile.AddProfil(Profil("Heizung", {{1, m_Counters[1], TRgb(0, 128, 0)}}));
        m_pFrame = new wxFrame(nullptr, wxID_ANY, "main", wxDefaultPosition, wxSize(1000, 800));
        // Shown and waited for, so that the dialogs open over a mapped window.
        ShowAndWait(m_pFrame);
    }
    void TearDown() override
    {
        // wxWidgets deletes top-level windows later, so events are run to let the frame go before
        // the next test builds its own.
        m_pFrame->Destroy();
        RunEvents(50);
    }

    // Sets n devices with the same ID and 24 analog and 10 digital values each, then rebuilds the
    // device list and the name table from these counts. The test data depends on this order.
    void SetDevices(int n)
    {
        TSetupData& s = m_Setup.m_SetupData;
        s.SetAnzDev(n);
        for (int i = 0; i < n; ++i) {
            s.SetDevID(i, 142);
            s.SetAnzMwAna(i, 24);
            s.SetAnzMwDig(i, 10);
        }
        // The device list is created only after the counts are set, because it is built from them.
        m_Devs.Create(s);
        m_Setup.m_Bezeichnungen.Create(24, 10, n);
        m_Counters.clear();
        // Only the 24 analog values of device 0 are scanned. The same indices are used for device
        // 1, which gets the same settings above.
        for (int mw = 0; mw < 24; ++mw)
            if (m_Devs.Dev(0).IsAnaForStat(mw, 0))
                m_Counters.push_back(mw);
        // At least three counters are needed, because the tests index m_Counters[0] to
        // m_Counters[2].
        ASSERT_GE(m_Counters.size(), 3u);
    }

    // The dialog gets the setup data, the devices and the names by pointer, plus the profiles and
    // the colours. It writes its size into m_Geometry when it closes, which both OK and Cancel do.
    // The caller must Destroy the dialog.
    CStatProfilDlg* Open()
    {
        auto* dlg = new CStatProfilDlg(m_pFrame, &m_Setup.m_SetupData, &m_Devs, &m_Setup.m_Bezeichnungen,
                                       m_Setup.m_StatProfile, m_Colors, &m_Geometry);
        // Shown without a modal loop, so the test can drive it with events and read its state
        // afterwards.
        ShowAndWait(dlg);
        return dlg;
    }
    static CStatProfilGraphsList* List(CStatProfilDlg* dlg) { return dlg->GetGraphsCtrl()->GetList(); }
    // Events are run after the click so that the tool's handler, and any message box or name
    // dialog it opens, has finished before the test checks anything.
    static void Tool(CStatProfilDlg* dlg, int id)
    {
        ClickTool(dlg->GetToolBar(), id);
        RunEvents(100);
    }
    // Fails the test if no choice item has that name.
    static void Choose(CStatProfilDlg* dlg, const wxString& name)
    {
        ASSERT_TRUE(PickChoice(dlg->GetProfilChoice(), name));
        RunEvents(50);
    }
    // The items in the choice's display order, which the first test expects to be sorted by name.
    static std::vector<wxString> ChoiceItems(CStatProfilDlg* dlg)
    {
        std::vector<wxString> out;
        for (unsigned i = 0; i < dlg->GetProfilChoice()->GetCount(); ++i)
            out.push_back(dlg->GetProfilChoice()->GetString(i));
        return out;
    }
    // The names in the stored order of the edited profiles, which can differ from the sorted order
    // of the choice.
    static std::vector<wxString> Names(CStatProfilDlg* dlg)
    {
        std::vector<wxString> out;
        for (const auto& p : dlg->m_EditProfile.m_Profile)
            out.push_back(p.Name);
        return out;
    }
    // The tree items of the (device, value) pairs.
    static std::vector<wxTreeItemId> TreeItems(CStatProfilDlg* dlg, const TMesswPairs& values)
    {
        wxTreeCtrl* tree = dlg->GetTree();
        // out[k] stays an invalid id when pair k is not in the tree. The results keep the order of
        // the pairs given.
        std::vector<wxTreeItemId> out(values.size());
        wxTreeItemIdValue c1;
        for (wxTreeItemId dev = tree->GetFirstChild(tree->GetRootItem(), c1); dev.IsOk();
             dev = tree->GetNextChild(tree->GetRootItem(), c1)) {
            wxTreeItemIdValue c2;
            for (wxTreeItemId id = tree->GetFirstChild(dev, c2); id.IsOk(); id = tree->GetNextChild(dev, c2)) {
                // Items without value data, such as the device nodes, give null here and are
                // skipped.
                auto* d = dynamic_cast<TStatProfilMesswTreeItemData*>(tree->GetItemData(id));
                for (size_t k = 0; k < values.size(); ++k)
                    if (d && values[k] == TMesswPair(d->m_iDev, d->m_iMessw))
                        out[k] = id;
            }
        }
        return out;
    }
    // The earlier selection is cleared first. The tests then rely on each SelectItem adding to the
    // selection, since they expect every pair to be selected together.
    static void SelectInTree(CStatProfilDlg* dlg, const TMesswPairs& values)
    {
        dlg->GetTree()->UnselectAll();
        for (const wxTreeItemId& id : TreeItems(dlg, values)) {
            // Stops at the first pair with no tree item, before anything is selected for it.
            ASSERT_TRUE(id.IsOk());
            dlg->GetTree()->SelectItem(id);
        }
    }
    // The name dialogs a command opens, answered in turn: a name typed and OK, or
    // an empty name for Cancel; copy ticks the check box.
    struct TNameAnswer {
        wxString name;
        bool copy = false;
    };
    // The counter lives behind a shared_ptr because std::function copies the lambda, and every
    // copy must advance the same step. The titles vector must outlive the handler. A name dialog
    // beyond the listed answers fails the test.
    static std::function<void(wxDialog*)> NameDialogs(std::vector<wxString>* titles, std::vector<TNameAnswer> answers)
    {
        auto step = std::make_shared<size_t>(0);
        return [titles, answers, step](wxDialog* d) {
            // Any other modal dialog, such as a message box, fails here.
            auto* add = dynamic_cast<CStatProfilAddDlg*>(d);
            ASSERT_TRUE(add);
            titles->push_back(add->GetTitle());
            ASSERT_LT(*step, answers.size());
            const TNameAnswer& a = answers[(*step)++];
            // An empty answer stands for Cancel, so the name field is left untouched.
            if (a.name.empty()) {
                ClickWindow(add->FindWindow(wxID_CANCEL));
                return;
            }
            TypeInto(add->GetNameField(), a.name);
            // The box is ticked after the name is typed, just before OK.
            if (a.copy)
                add->GetCopyCheck()->SetValue(true);
            ClickWindow(add->FindWindow(wxID_OK));
        };
    }

    // Holds the data the dialog edits, and the store and load round trip in the first test.
    TSetupFile m_Setup;
    CDevList m_Devs;
    TCustomColors m_Colors;
    // Filled by the dialog on closing; the tests check m_Width to see that it was written.
    TWindowGeometry m_Geometry;
    // The indices of device 0's analog values that IsAnaForStat accepts, as collected by
    // SetDevices.
    std::vector<int> m_Counters;
    wxFrame* m_pFrame = nullptr;
};

} // namespace

TEST_F(StatProfilDlgTest, EditsThroughTheDialogEndInSetupXml)
{
    // The scope sends the dialog's message boxes to ui, so they are recorded and answered from its
    // queue. This test expects none.
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    CStatProfilDlg* dlg = Open();
    EXPECT_EQ(dlg->GetTitle(), "Profile verwalten");
    // Solar is stored first, but the choice is sorted, so Heizung comes first.
    EXPECT_EQ(ChoiceItems(dlg), (std::vector<wxString>{"Heizung", "Solar"})) << "sorted";
    EXPECT_EQ(dlg->GetProfilChoice()->GetStringSelection(), "Solar");
    // Type 1, as Solar was built with Profil(..., 1).
    EXPECT_EQ(dlg->GetTypeChoice()->GetSelection(), 1);
    EXPECT_EQ(List(dlg)->GetItemCount(), 1);
    EXPECT_EQ(wxWindow::FindFocus(), dlg->FindWindow(wxID_OK)) << "OK has the focus";
    // Having the focus and being the default button are checked apart; the test expects OK to hold
    // only the focus.
    EXPECT_NE(dlg->GetDefaultItem(), dlg->FindWindow(wxID_OK)) << "but it is not the default button";

    // Edit "Solar": title, type, two values added with the button.
    dlg->GetTitelField()->SetValue(wxString::FromUTF8("Erträge Süd"));
    dlg->GetTypeChoice()->SetSelection(2);
    // One value on each device; with Solar's own graph this gives 1 + 2 = 3 rows.
    SelectInTree(dlg, {{0, m_Counters[1]}, {1, m_Counters[2]}});
    ClickWindow(dlg->FindWindow(ID_STATPROFIL_MESSW_ADD));
    EXPECT_EQ(List(dlg)->GetItemCount(), 3);

    // Switching away and back keeps the edits; the sorted first item is profile 1.
    Choose(dlg, "Heizung");
    // Heizung is stored at index 1, though it is the first item in the sorted choice.
    EXPECT_EQ(dlg->m_EditProfile.m_Aktuell, 1);
    EXPECT_EQ(dlg->GetTitelField()->GetValue(), "");
    EXPECT_EQ(dlg->GetTypeChoice()->GetSelection(), 0);
    // Heizung's own green graph is now shown, not Solar's rows.
    EXPECT_EQ(List(dlg)->GetGraphs()[0].Col, TRgb(0, 128, 0));
    Choose(dlg, "Solar");
    EXPECT_EQ(dlg->GetTitelField()->GetValue(), wxString::FromUTF8("Erträge Süd"));
    EXPECT_EQ(List(dlg)->GetItemCount(), 3);

    // OK hides the dialog rather than destroying it, so m_EditProfile can still be read below.
    ClickWindow(dlg->FindWindow(wxID_OK));
    EXPECT_FALSE(dlg->IsShown());
    EXPECT_GT(m_Geometry.m_Width, 0);
    // The edited profiles are copied back, and the setup is then stored to disk and loaded again.
    m_Setup.m_StatProfile = dlg->m_EditProfile;
    dlg->Destroy();

    TTempDir dir;
    ASSERT_TRUE(m_Setup.Store(dir.File("Setup.xml")));
    TSetupFile back;
    // Load is expected to return 0 for a file it read without error.
    ASSERT_EQ(back.Load(dir.File("Setup.xml")), 0);
    const TStatProfile& p = back.m_StatProfile;
    ASSERT_EQ(p.AnzProfile(), 2);
    // Solar keeps stored index 0 through the edits and the round trip.
    const TStatProfilData& solar = p.Profil(0);
    EXPECT_EQ(solar.DiagrTitel, wxString::FromUTF8("Erträge Süd"));
    EXPECT_EQ(solar.GetDiagrType(), 2);
    ASSERT_EQ(solar.Graphs.size(), 3u);
    // The first graph keeps the colour it had; the two added graphs get the standard palette
    // colours of their row positions, 1 and 2.
    EXPECT_EQ(solar.Graphs[0], TStatProfilGraph(0, m_Counters[0], TRgb(255, 0, 0)));
    EXPECT_EQ(solar.Graphs[1], TStatProfilGraph(0, m_Counters[1], GetStdGraphPaletteColor(1)));
    EXPECT_EQ(solar.Graphs[2], TStatProfilGraph(1, m_Counters[2], GetStdGraphPaletteColor(2)));
    // Checked at the end, after the edits, the profile switches and OK.
    EXPECT_TRUE(ui.Shown().empty());
}

// No message boxes are scripted here; none are expected.
TEST_F(StatProfilDlgTest, CancelKeepsNothingButTheGeometry)
{
    CStatProfilDlg* dlg = Open();
    dlg->GetTitelField()->SetValue("anders");
    // The title was typed, but no profile switch or OK took place to move it into the edited
    // profiles.
    ClickWindow(dlg->FindWindow(wxID_CANCEL));
    EXPECT_FALSE(dlg->IsShown());
    EXPECT_GT(m_Geometry.m_Width, 0);
    // Profile 0 (Solar) still has the empty title it was built with.
    EXPECT_EQ(dlg->m_EditProfile.Profil(0).DiagrTitel, "");
    dlg->Destroy();
}

TEST_F(StatProfilDlgTest, DeletingProfilesSelectsTheItemAtThatPlace)
{
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    // Stored order is now Solar, Heizung, Warmwasser, Brauchwasser; the choice shows them sorted.
    m_Setup.m_StatProfile.AddProfil(Profil("Warmwasser"));
    m_Setup.m_StatProfile.AddProfil(Profil("Brauchwasser"));
    CStatProfilDlg* dlg = Open();
    EXPECT_EQ(ChoiceItems(dlg), (std::vector<wxString>{"Brauchwasser", "Heizung", "Solar", "Warmwasser"}));

    // Answering No to the delete question leaves all four profiles.
    ui.QueueAnswer(wxNO);
    Choose(dlg, "Warmwasser");
    Tool(dlg, ID_STATPROFIL_DELETE);
    EXPECT_EQ(dlg->m_EditProfile.AnzProfile(), 4);

    // The last item: the new last one. A middle one: the item that moved into its place.
    struct {
        const char* name;
        const char* selected;
    } const cases[] = {{"Warmwasser", "Solar"}, {"Brauchwasser", "Heizung"}};
    // With the choice at [Brauchwasser, Heizung, Solar, Warmwasser], deleting Warmwasser, the last
    // item, selects Solar, the new last one. Then, at [Brauchwasser, Heizung, Solar], deleting
    // Brauchwasser selects Heizung, which moved into position 0.
    for (const auto& c : cases) {
        Choose(dlg, c.name);
        ui.QueueAnswer(wxYES);
        Tool(dlg, ID_STATPROFIL_DELETE);
        EXPECT_EQ(ui.Shown().back().number, 148);
        EXPECT_EQ(ui.Shown().back().text, wxString::FromUTF8("Profil \"") + c.name + wxString::FromUTF8("\" wirklich löschen?"));
        EXPECT_EQ(dlg->GetProfilChoice()->GetStringSelection(), c.selected);
        // After a deletion the stored indices shift, so this checks that the selected choice item
        // still points to the profile of the same name.
        EXPECT_EQ(dlg->m_EditProfile.AktuellProfil().Name, c.selected) << "the item carries the right index";
    }
    // The stored order of the two remaining profiles is unchanged.
    EXPECT_EQ(Names(dlg), (std::vector<wxString>{"Solar", "Heizung"}));
    EXPECT_EQ(List(dlg)->GetGraphs()[0].Dev, 1) << "Heizung's graph shown";

    ui.QueueAnswer(wxYES);
    // After Yes, only the default profile is left, with no graph shown.
    Tool(dlg, ID_STATPROFIL_DELETE_ALL);
    EXPECT_EQ(ui.Shown().back().number, 149);
    EXPECT_EQ(ui.Shown().back().text, "Wirklich alle Profile löschen?");
    EXPECT_TRUE(dlg->m_EditProfile.m_bDefaultProfil);
    EXPECT_EQ(List(dlg)->GetItemCount(), 0);
    dlg->Destroy();
}

TEST_F(StatProfilDlgTest, TheLoneDefaultProfile)
{
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    m_Setup.m_StatProfile.Clear();
    // The default profile alone has an empty name and is given one graph, so the test can see it
    // cleared later.
    m_Setup.m_StatProfile.AddDefaultProfil();
    m_Setup.m_StatProfile.Profil(0).Graphs = {{0, m_Counters[0], TRgb(1, 2, 3)}};
    CStatProfilDlg* dlg = Open();
    EXPECT_EQ(ChoiceItems(dlg), std::vector<wxString>{""});
    EXPECT_FALSE(dlg->GetProfilChoice()->IsEnabled());
    // The toolbar's update-UI handlers run only on idle or on this call, so they are run here
    // before the tool states are read.
    dlg->GetToolBar()->UpdateWindowUI();
    EXPECT_TRUE(dlg->GetToolBar()->GetToolEnabled(ID_STATPROFIL_DELETE));
    EXPECT_TRUE(dlg->GetToolBar()->GetToolEnabled(ID_STATPROFIL_ADD));

    ui.QueueAnswer(wxYES);
    Tool(dlg, ID_STATPROFIL_DELETE);
    // The question names the default profile by its empty name.
    EXPECT_EQ(ui.Shown().back().text, wxString::FromUTF8("Profil \"\" wirklich löschen?"));
    EXPECT_TRUE(dlg->m_EditProfile.m_bDefaultProfil);
    // Deleting the default profile leaves a single default profile, now without graphs.
    EXPECT_EQ(dlg->m_EditProfile.AnzProfile(), 1);
    EXPECT_TRUE(dlg->m_EditProfile.Profil(0).Graphs.empty()) << "a fresh default profile";
    EXPECT_EQ(List(dlg)->GetItemCount(), 0);
    EXPECT_FALSE(dlg->GetProfilChoice()->IsEnabled());
    dlg->Destroy();

    // Opening with no profile at all still gives the default one.
    m_Setup.m_StatProfile.Clear();
    // The same dialog pointer is reused for a second opening, after the first dialog was
    // destroyed.
    dlg = Open();
    EXPECT_EQ(dlg->m_EditProfile.AnzProfile(), 1);
    EXPECT_TRUE(dlg->m_EditProfile.m_bDefaultProfil);
    dlg->Destroy();
}

TEST_F(StatProfilDlgTest, AddingToTheDefaultProfile)
{
    // Each case gives the answer to the question shown when adding to the default profile, the
    // name dialog answers, and the expected results. With Yes the default profile is named first,
    // keeping its graph and title; with No it is replaced by the new profile, which copies the
    // graph only when the box is ticked. With Cancel no name dialog opens and the default profile
    // stays as it was.
    struct {
        const char* what;
        int answer;
        std::vector<TNameAnswer> names;
        std::vector<wxString> titles;
        std::vector<wxString> profiles;
        wxString current;
        size_t currentGraphs;
    } const cases[] = {
        {"Yes, named, second cancelled: the former settings kept",
         wxYES,
         {{"Alt"}, {""}},
         {"Profil erstellen", wxString::FromUTF8("Neues Profil hinzufügen")},
         {"Alt"},
         "Alt",
         1},
        {"Yes, named, then a new one", wxYES, {{"Alt"}, {"Neu"}}, {}, {"Alt", "Neu"}, "Neu", 0},
        {"No without copy: empty", wxNO, {{"Neu"}}, {}, {"Neu"}, "Neu", 0},
        {"No with copy: the former settings", wxNO, {{"Neu", true}}, {}, {"Neu"}, "Neu", 1},
        {"Cancel", wxCANCEL, {}, {}, {""}, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        m_Setup.m_StatProfile.Clear();
        m_Setup.m_StatProfile.AddDefaultProfil();
        m_Setup.m_StatProfile.Profil(0).Graphs = {{0, m_Counters[0], TRgb(1, 2, 3)}};
        CStatProfilDlg* dlg = Open();
        // Typed before adding, so the Yes cases can check that the title went into the profile
        // that was named.
        dlg->GetTitelField()->SetValue("Titel");
        ui.QueueAnswer(c.answer);
        std::vector<wxString> titles;
        {
            // The driver answers modal dialogs only inside this block; Count gives how many it
            // handled.
            TModalDriver driver(NameDialogs(&titles, c.names));
            Tool(dlg, ID_STATPROFIL_ADD);
            // The modal name dialogs open from queued events, so more events are run until they
            // are done.
            RunEvents(200);
            EXPECT_EQ(driver.Count(), int(c.names.size()));
        }
        EXPECT_EQ(ui.ShownNumbers(), std::vector<int>{150});
        // Only the first case lists the expected dialog titles.
        if (!c.titles.empty()) {
            EXPECT_EQ(titles, c.titles);
        }
        EXPECT_EQ(Names(dlg), c.profiles);
        const TStatProfilData& cur = dlg->m_EditProfile.AktuellProfil();
        EXPECT_EQ(cur.Name, c.current);
        EXPECT_EQ(cur.Graphs.size(), c.currentGraphs);
        // The profile stays the default one only when the question is cancelled.
        EXPECT_EQ(dlg->m_EditProfile.m_bDefaultProfil, c.answer == wxCANCEL);
        EXPECT_EQ(dlg->GetProfilChoice()->GetStringSelection(), c.current);
        // The choice is disabled only while the default profile stands alone.
        EXPECT_EQ(dlg->GetProfilChoice()->IsEnabled(), c.answer != wxCANCEL);
        if (c.answer == wxYES) {
            EXPECT_EQ(dlg->m_EditProfile.Profil(0).DiagrTitel, "Titel") << "the named former settings";
        }
        EXPECT_EQ(List(dlg)->GetItemCount(), int(c.currentGraphs));
        dlg->Destroy();
        RunEvents(50);
    }
}

TEST_F(StatProfilDlgTest, NameDialogRules)
{
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    CStatProfilDlg* dlg = Open();
    int boxes = 0;
    {
        // A single name dialog is answered twice. The first name is refused because it exists,
        // which keeps the dialog open; the second name then closes it.
        TModalDriver driver([&](wxDialog* d) {
            auto* add = dynamic_cast<CStatProfilAddDlg*>(d);
            ASSERT_TRUE(add);
            EXPECT_FALSE(add->FindWindow(wxID_OK)->IsEnabled()) << "OK waits for a name";
            EXPECT_FALSE(add->GetCopyCheck()->GetValue());
            TypeInto(add->GetNameField(), "123456789012345678901");
            // The field keeps at most 20 characters, so the 21st typed character is dropped.
            EXPECT_EQ(add->GetNameField()->GetValue(), "12345678901234567890") << "20 characters at most";
            EXPECT_TRUE(add->FindWindow(wxID_OK)->IsEnabled());
            add->GetNameField()->SetValue("Heizung");
            ClickWindow(add->FindWindow(wxID_OK));
            // The number of boxes is taken right after the refused name, so the test can see below
            // that the refusal showed exactly one box and the second name none.
            boxes = int(ui.Shown().size());
            EXPECT_TRUE(add->IsShown()) << "a name that exists keeps the dialog";
            // The refusal matched "Heizung" exactly; the same name in capitals is accepted as a
            // new profile.
            add->GetNameField()->SetValue("HEIZUNG");
            add->GetCopyCheck()->SetValue(true);
            ClickWindow(add->FindWindow(wxID_OK));
        });
        Tool(dlg, ID_STATPROFIL_ADD);
        RunEvents(200);
        EXPECT_EQ(driver.Count(), 1);
    }
    EXPECT_EQ(boxes, 1);
    ASSERT_EQ(ui.ShownNumbers(), std::vector<int>{151});
    EXPECT_EQ(ui.Shown()[0].text, "Das Profil \"Heizung\" existiert bereits.");
    // The new profile is appended at stored index 2 and becomes the current one.
    EXPECT_EQ(Names(dlg), (std::vector<wxString>{"Solar", "Heizung", "HEIZUNG"}));
    EXPECT_EQ(dlg->m_EditProfile.m_Aktuell, 2);
    // With the box ticked, the new profile copies the current profile, Solar, including its type
    // 1.
    EXPECT_EQ(dlg->m_EditProfile.AktuellProfil().GetDiagrType(), 1) << "copied from Solar";
    EXPECT_EQ(dlg->GetProfilChoice()->GetStringSelection(), "HEIZUNG");
    // After a profile is added, the focus goes to the title field.
    EXPECT_EQ(wxWindow::FindFocus(), dlg->GetTitelField());
    dlg->Destroy();
}

TEST_F(StatProfilDlgTest, TreeOfTheCounterValues)
{
    CStatProfilDlg* dlg = Open();
    wxTreeCtrl* tree = dlg->GetTree();
    wxTreeItemIdValue cookie;
    const wxTreeItemId dev0 = tree->GetFirstChild(tree->GetRootItem(), cookie);
    const wxTreeItemId dev1 = tree->GetNextChild(tree->GetRootItem(), cookie);
    // A device node reads "Gerät", the 1-based device number and the standard name in brackets,
    // plus " - " and the device name if one is set. Device 1 has no name.
    EXPECT_EQ(tree->GetItemText(dev0), wxString::FromUTF8("Gerät1 (") + m_Devs.Dev(0).GetStdBez() + ") - Haus");
    EXPECT_EQ(tree->GetItemText(dev1), wxString::FromUTF8("Gerät2 (") + m_Devs.Dev(1).GetStdBez() + ")");
    // With two devices, both nodes start collapsed.
    EXPECT_FALSE(tree->IsExpanded(dev0));
    EXPECT_FALSE(tree->IsExpanded(dev1));
    // Only counter values appear under a device, so the child count equals the length of
    // m_Counters.
    EXPECT_EQ(tree->GetChildrenCount(dev0), m_Counters.size()) << "counter values only";
    wxTreeItemIdValue c2;
    EXPECT_EQ(tree->GetItemText(tree->GetFirstChild(dev0, c2)),
              m_Devs.Dev(0).GetStdBezAna(m_Counters[0], false, 0) + " - Solar");

    // Device nodes carry no value: selecting only them leaves the add button off.
    tree->SelectItem(dev0);
    // The update-UI handlers are run through all the child windows, so the add button's state is
    // current before it is read.
    dlg->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(dlg->FindWindow(ID_STATPROFIL_MESSW_ADD)->IsEnabled());
    TMesswPairs pairs;
    // A selection made only of device nodes gives no value pair.
    EXPECT_FALSE(dlg->GetSelectedMessw(pairs));
    dlg->Destroy();

    SetDevices(1);
    dlg = Open();
    tree = dlg->GetTree();
    // With a single device, its node starts expanded.
    EXPECT_TRUE(tree->IsExpanded(tree->GetFirstChild(tree->GetRootItem(), cookie))) << "one device: all open";
    dlg->Destroy();
}

TEST_F(StatProfilDlgTest, AddButtonWarnsWhatDoesNotFit)
{
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    // Six rows already; three values are then selected.
    m_Setup.m_StatProfile.Profil(0).Graphs.assign(6, {0, m_Counters[0], TRgb(1, 1, 1)});
    CStatProfilDlg* dlg = Open();
    ASSERT_EQ(List(dlg)->GetItemCount(), 6);
    SelectInTree(dlg, {{0, m_Counters[0]}, {0, m_Counters[1]}, {1, m_Counters[0]}});
    ui.QueueAnswer(wxCANCEL);
    // Only two more values fit (6 + 2 = 8), so the first click asks. Answering Cancel adds
    // nothing.
    ClickWindow(dlg->FindWindow(ID_STATPROFIL_MESSW_ADD));
    EXPECT_EQ(ui.ShownNumbers(), std::vector<int>{147});
    EXPECT_EQ(ui.Shown()[0].text, wxString::FromUTF8("Es können maximal 2 Messwerte hinzugefügt werden."));
    EXPECT_EQ(List(dlg)->GetItemCount(), 6);
    ui.QueueAnswer(wxOK);
    // Answering OK adds the two that fit, leaving 8 rows, while the selection stays.
    ClickWindow(dlg->FindWindow(ID_STATPROFIL_MESSW_ADD));
    EXPECT_EQ(List(dlg)->GetItemCount(), 8);
    // At 8 rows no selected value fits, so the click shows the other message and adds nothing.
    ClickWindow(dlg->FindWindow(ID_STATPROFIL_MESSW_ADD));
    EXPECT_EQ(ui.ShownNumbers().back(), 146);
    EXPECT_TRUE(ui.Shown().back().text.StartsWith(wxString::FromUTF8("Die Messwerte können nicht hinzugefügt werden. ")));
    dlg->Destroy();
}

TEST_F(StatProfilDlgTest, ScreenshotWithFiveGraphs)
{
    std::vector<TStatProfilGraph> graphs;
    // For i = 0 to 4 the devices are 0, 1, 0, 1, 0, and the value indices from (i / 2) are 0, 0,
    // 1, 1, 2; the colours are palette entries 0 to 4.
    for (int i = 0; i < 5; ++i)
        graphs.emplace_back(i % 2, m_Counters[(i / 2) % m_Counters.size()], GetStdGraphPaletteColor(i));
    m_Setup.m_StatProfile.Profil(0).Graphs = graphs;
    m_Setup.m_StatProfile.Profil(0).DiagrTitel = "Solaranlage";
    CStatProfilDlg* dlg = Open();
    dlg->GetTree()->ExpandAll();
    CStatProfilGraphsList* list = List(dlg);
    // The layout of the tree and the list must settle, and the dialog must be painted, before
    // pixels are read from the screen.
    ASSERT_TRUE(WaitSettled(dlg, {dlg->GetTree(), list}));
    ASSERT_TRUE(WaitPainted(dlg));

    // The first row's colour cell shows its graph's colour (red).
    const wxRect cell = list->GetItemRect(list->RowToItem(0), list->GetColumn(1));
    // The pixel at the centre of row 0's colour cell is read from the screen and expected to match
    // palette entry 0, which the check takes to be red.
    EXPECT_EQ(ScreenColourAt(list->GetMainWindow()->ClientToScreen(cell.GetPosition() + cell.GetSize() / 2)), *wxRED);
    EXPECT_FALSE(SaveScreenshot("stat-profil-dlg", dlg).empty());

    dlg->Destroy();
}

// In German and in the language with the longest texts the column heads and the
// graph names show whole.
class StatProfilDlgLanguage : public StatProfilDlgTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(StatProfilDlgLanguage, HeadsAndNamesShowWholeScreenshot)
{
    // Loads the translation catalog of the parameter's language for this test.
    TRealCatalog catalog(GetParam());
    ASSERT_TRUE(catalog.IsLoaded());
    // A long value name that the first column must still show whole.
    m_Setup.m_Bezeichnungen.Dev(0).SetBezAnalog(m_Counters[1], "Wärmemenge Fußbodenheizung Erdgeschoss");
    m_Setup.m_StatProfile.Profil(0).Graphs = {{0, m_Counters[0], TRgb(255, 0, 0)}, {0, m_Counters[1], TRgb(0, 0, 255)},
                                               {1, m_Counters[2], TRgb(0, 128, 0)}};
    CStatProfilDlg* dlg = Open();
    CStatProfilGraphsList* list = List(dlg);
    ASSERT_TRUE(WaitSettled(dlg, {dlg->GetTree(), list}));
    // The head's text and its margins on both sides.
    const int margin = 10;
    // The width of both column heads must cover the head's text plus the 10-pixel margin.
    for (unsigned i = 0; i < 2; ++i)
        EXPECT_GE(list->GetColumn(i)->GetWidth(), list->GetTextExtent(list->GetColumn(i)->GetTitle()).x + margin)
            << list->GetColumn(i)->GetTitle();
    for (int row = 0; row < list->GetItemCount(); ++row) {
        const wxString name = list->GetTextValue(row, 0);
        EXPECT_GE(list->GetColumn(0)->GetWidth(), list->GetTextExtent(name).x + margin) << name;
    }
    // Expects no cut name cell in the list.
    EXPECT_EQ(CheckNameCells(list), 0);
    // Both columns lie inside the list at the default size.
    EXPECT_LE(int(list->GetColumn(0)->GetWidth() + list->GetColumn(1)->GetWidth()), list->GetClientSize().x);
    EXPECT_FALSE(SaveScreenshot(wxString("stat-profil-dlg-") + GetParam(), dlg).empty());
    dlg->Destroy();
}

// Runs the test for "de" and "fr"; the lambda uses the language code as the test name's suffix.
INSTANTIATE_TEST_SUITE_P(Languages, StatProfilDlgLanguage, ::testing::Values("de", "fr"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// On the default screen of 800x600 a name longer than the list is wide is cut with an
// ellipsis; the shorter ones show whole.
TEST_F(StatProfilDlgTest, Screen800x600CutsLongNamesWithAnEllipsisScreenshot)
{
    // The test runs only on an 800x600 display.
    ASSERT_EQ(wxGetDisplaySize(), wxSize(800, 600));
    PlaceDialogsOnDisplays();
    // Only counter 1 gets the over-long name, so exactly one row should be cut.
    m_Setup.m_Bezeichnungen.Dev(0).SetBezAnalog(
        m_Counters[1], wxString::FromUTF8("Wärmemenge Fußbodenheizung Erdgeschoss und Obergeschoss Gästehaus Nord"));
    m_Setup.m_StatProfile.Profil(0).Graphs = {{0, m_Counters[0], TRgb(255, 0, 0)}, {0, m_Counters[1], TRgb(0, 0, 255)},
                                               {1, m_Counters[2], TRgb(0, 128, 0)}};
    CStatProfilDlg* dlg = Open();
    ASSERT_TRUE(WaitSettled(dlg, {dlg->GetTree(), List(dlg)}));
    EXPECT_EQ(CheckNameCells(List(dlg)), 1);
    EXPECT_FALSE(SaveScreenshot("stat-profil-dlg-800x600", dlg).empty());
    dlg->Destroy();
}

namespace {

// Counter names of 60 characters, ending in a year and in a long number.
const char* const LongNames[] = {"Gesamtz\xC3\xA4hlerstand W\xC3\xA4rmemenge Solaranlage S\xC3\xBC" "ddach Westen 2024",
                                 "Gesamtz\xC3\xA4hlerstand W\xC3\xA4rmemenge Solaranlage Nord kWh. 123456789",
                                 "Gesamtz\xC3\xA4hlerstand W\xC3\xA4rmemenge Solaranlage Nord kWh. 123456780"};

} // namespace

// On the smallest screen and on the browser view's, long names neither push the chosen
// values' list aside nor run out of their cells: the tree and the list each keep a
// third of the dialog, the names are cut with "…": at the first opening with a window
// manager, and without one also when the divider is dragged to either side with the
// mouse and when the dialog is made narrower.
class StatProfilDlgLongNames : public StatProfilDlgTest {
protected:
    // listCut: the rows the list shows cut at least.
    void Check(const wxString& shot, bool withWm, int listCut)
    {
        // The window manager, when used, lives until Check returns, because the unique_ptr owns
        // it.
        std::unique_ptr<TWindowManager> wm;
        if (withWm) {
            wm = std::make_unique<TWindowManager>();
            ASSERT_TRUE(wm->IsRunning());
        }
        PlaceDialogsOnDisplays();
        // Without a window manager, the frame keeps its size.
        m_pFrame->Maximize();
        // Only a window manager maximises.
        if (withWm)
            ASSERT_TRUE(WaitUntil([&] { return m_pFrame->IsMaximized(); }, "the main window maximised"));
        ASSERT_TRUE(WaitSettled(m_pFrame));
        // Both devices get the three long names, so the tree's children and the list's rows all
        // carry them.
        for (int dev = 0; dev < 2; ++dev)
            for (int k = 0; k < 3; ++k)
                m_Setup.m_Bezeichnungen.Dev(dev).SetBezAnalog(m_Counters[size_t(k)], wxString::FromUTF8(LongNames[k]));
        m_Setup.m_StatProfile.Profil(0).Graphs = {{0, m_Counters[0], TRgb(255, 0, 0)}, {0, m_Counters[1], TRgb(0, 0, 255)},
                                                   {1, m_Counters[2], TRgb(0, 128, 0)}};
        CStatProfilDlg* dlg = Open();
        CStatProfilGraphsList* list = List(dlg);
        ASSERT_TRUE(WaitSettled(dlg, {dlg->GetTree(), list}));
        // Expanded after the first settling, so the long value names are visible in the tree; the
        // checks wait for the layout to settle again.
        dlg->GetTree()->ExpandAll();
        dlg->GetTree()->UnselectAll();
        // The screen shows the first layout; later ones the test checks by the sizes
        // and the texts.
        const auto checkAll = [&](const char* when, bool pixels) {
            SCOPED_TRACE(when);
            ASSERT_TRUE(WaitSettled(dlg, {dlg->GetTree(), list}));
            ExpectAThirdEach(dlg, {dlg->GetTree(), list});
            // Only the first check reads pixels; the later ones compare the texts.
            EXPECT_GE(pixels ? CheckNameCells(list) : CheckNameTexts(list), listCut);
            // At least three tree names are expected to be cut.
            EXPECT_GE(CheckTreeNames(dlg->GetTree(), pixels), 3);
        };
        checkAll("opened", true);
        EXPECT_FALSE(SaveScreenshot(shot, dlg).empty());
        if (!withWm) {
            // A drag by the full dialog width takes the divider as far right as it goes; the next
            // drag takes it as far left.
            DragDivider(dlg->GetSplitter(), dlg->GetSize().x);
            checkAll("the divider dragged to the right", false);
            DragDivider(dlg->GetSplitter(), -dlg->GetSize().x);
            checkAll("the divider dragged to the left", false);
            // Three quarters of the width; for example, 800 pixels become 600.
            dlg->SetSize(dlg->GetSize().x * 3 / 4, dlg->GetSize().y);
            checkAll("narrower", false);
        }
        dlg->Destroy();
    }
};

TEST_F(StatProfilDlgLongNames, WindowManagerScreen800x600KeepsBothListsAThirdScreenshot)
{
    ASSERT_EQ(wxGetDisplaySize(), wxSize(800, 600));
    // At least two list rows are expected to be cut at 800x600.
    Check("stat-profil-dlg-long-names-wm-800x600", true, 2);
}

TEST_F(StatProfilDlgLongNames, WindowManagerScreen1280x800KeepsBothListsAThirdScreenshot)
{
    ASSERT_EQ(wxGetDisplaySize(), wxSize(1280, 800));
    // Wide enough for the list's names whole.
    Check("stat-profil-dlg-long-names-wm-1280x800", true, 0);
}

TEST_F(StatProfilDlgLongNames, Screen800x600DraggedAndNarrowerScreenshot)
{
    ASSERT_EQ(wxGetDisplaySize(), wxSize(800, 600));
    Check("stat-profil-dlg-long-names-800x600", false, 2);
}

TEST_F(StatProfilDlgTest, ScreenshotOfTheNameDialog)
{
    // The name dialog is opened on its own over the setup's profiles, outside the profile dialog.
    auto* add = new CStatProfilAddDlg(m_pFrame, &m_Setup.m_StatProfile, false);
    ShowAndWait(add);
    TypeInto(add->GetNameField(), "Warmwasser");
    add->GetCopyCheck()->SetValue(true);
    // Events are run so that the OK button's enabled state follows the typed name before it is
    // checked.
    RunEvents(300);
    EXPECT_TRUE(add->FindWindow(wxID_OK)->IsEnabled());
    EXPECT_FALSE(SaveScreenshot("stat-profil-add-dlg", add).empty());
    add->Destroy();
}

namespace {

// Presses the left button at from, moves the mouse in steps to to and lets go there,
// as a user drags. xdotool does it from outside: the toolkit's drag runs a loop of
// its own until the button is released, and the simulator of the window library
// waits there for events that never come.
void DragWithMouse(const wxPoint& from, const wxPoint& to)
{
    // Everything runs as one xdotool command: move, press, 20 intermediate moves, a few jitter
    // moves and a release, with pauses between them.
    wxString cmd = wxString::Format("xdotool mousemove %d %d sleep 0.2 mousedown 1 sleep 0.2", from.x, from.y);
    const int steps = 20;
    for (int step = 1; step <= steps; ++step) {
        // An integer step between the two points; for example, step 10 of 20 lies halfway from
        // from to to.
        const wxPoint p = from + (to - from) * step / steps;
        cmd << wxString::Format(" mousemove %d %d sleep 0.05", p.x, p.y);
    }
    // A few small moves at the target: the toolkit takes the drop place from the last motion it saw.
    for (int k = 0; k < 4; ++k)
        cmd << wxString::Format(" sleep 0.1 mousemove %d %d", to.x + k % 2, to.y);
    cmd << " sleep 0.3 mouseup 1";
    bool ended = false;
    auto* process = new wxProcess();
    process->Bind(wxEVT_END_PROCESS, [&ended](wxProcessEvent&) { ended = true; });
    // wxExecute returns 0 when the command cannot be started, and the process ID otherwise.
    ASSERT_NE(wxExecute(cmd, wxEXEC_ASYNC, process), 0) << cmd;
    // Waits up to 20000 ms for the command to end; the events then let the drop be handled.
    EXPECT_TRUE(WaitFor([&] { return ended; }, 20000));
    RunEvents(300);
}

wxPoint ScreenCentre(wxWindow* window, const wxRect& rect)
{
    // Converts the centre of a rectangle in the window's client coordinates to screen coordinates.
    return window->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2);
}

} // namespace

TEST_F(StatProfilDlgTest, ValuesDraggedFromTheTreeWithTheMouse)
{
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    // A single device, so its node is expanded and the selected values are visible for the drag.
    SetDevices(1);
    m_Setup.m_StatProfile.Profil(0).Graphs = {{0, m_Counters[0], TRgb(255, 0, 0)}};
    CStatProfilDlg* dlg = Open();
    CStatProfilGraphsList* list = List(dlg);
    ASSERT_EQ(list->GetItemCount(), 1);

    // Two counter values selected in the tree, dragged onto the list.
    SelectInTree(dlg, {{0, m_Counters[1]}, {0, m_Counters[2]}});
    wxTreeCtrl* tree = dlg->GetTree();
    wxRect itemRect;
    // The rectangle covers only the item's text, so the press lands on the item itself.
    ASSERT_TRUE(tree->GetBoundingRect(TreeItems(dlg, {{0, m_Counters[1]}})[0], itemRect, true));
    const wxRect listRect = list->GetScreenRect();
    // The drop point lies 10 pixels above the bottom of the list, below its single row, so the
    // dropped values are appended.
    DragWithMouse(ScreenCentre(tree, itemRect), wxPoint(listRect.x + listRect.width / 2, listRect.GetBottom() - 10));
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetGraphs()[1].Mw, m_Counters[1]);
    EXPECT_EQ(list->GetGraphs()[2].Mw, m_Counters[2]);
    // The drag adds the values without showing any message.
    EXPECT_TRUE(ui.Shown().empty());

    // The rows' own drop target is back after the drag from the tree.
    TRearrangeDndForm form{GetDndProcessId(), list->GetListId(), 0};
    std::vector<uint8_t> bytes = form.Encode();
    wxDataViewEvent drop(wxEVT_DATAVIEW_ITEM_DROP, list, list->RowToItem(2));
    drop.SetDataFormat(list->GetRearrangeDataFormat());
    drop.SetDataSize(bytes.size());
    // The buffer points into bytes, which stays alive until ProcessEvent returns.
    drop.SetDataBuffer(bytes.data());
    list->GetEventHandler()->ProcessEvent(drop);
    std::vector<int> mws;
    for (const auto& g : list->GetGraphs())
        mws.push_back(g.Mw);
    EXPECT_EQ(mws, (std::vector<int>{m_Counters[1], m_Counters[2], m_Counters[0]}));
    // The moved row is selected in its new place.
    EXPECT_EQ(list->GetSelectedRow(), 2);
    dlg->Destroy();
}
