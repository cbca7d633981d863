// The display-profile dialog on real windows; what it edits is stored through the
// customer's setup file and read back from disk.
#include "profildlg.h"

#include "asserts.h"
#include "configwindow.h"
#include "devlist.h"
#include "dlgtesthelpers.h"
#include "fittext.h"
#include "messwerte.h"
#include "namecells.h"
#include "profilgraphslist.h"
#include "scriptedinteraction.h"
#include "setupfile.h"
#include "testfiles.h"
#include "windowgeometry.h"
#include "xserver.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

namespace {

// Builds a profile from just its name and graph lists; every other field keeps the value a
// default-constructed TProfilData has.
TProfilData Profil(const char* name, std::vector<TProfilGraphAna> ana = {}, std::vector<TProfilGraphDig> dig = {})
{
    TProfilData p;
    p.Name = name;
    p.GraphsAna = std::move(ana);
    p.GraphsDig = std::move(dig);
    return p;
}

// Fixture: a setup file with two devices and two profiles, "Solar" added before "Heizung", under a
// visible 1000x800 main frame that is the parent of every dialog the tests open.
class ProfilDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitSkalList();
        SetDevices(2);
        m_Setup.m_Bezeichnungen.Dev(0).m_Bez = "Haus";
        m_Setup.m_Bezeichnungen.Dev(0).SetBezAnalog(0, "Kollektor");
        m_Setup.m_Profile.Clear();
        // "Solar" gets one analog graph (device 0, value 0, red, scaling 3) and one digital graph
        // (device 1, value 2); later tests count on these as the first rows of the lists.
        m_Setup.m_Profile.AddProfil(Profil("Solar", {{0, 0, TRgb(255, 0, 0), 3}}, {{1, 2, TRgb(0, 0, 255)}}));
        m_Setup.m_Profile.AddProfil(Profil("Heizung", {{1, 4, TRgb(0, 128, 0)}}));
        m_pFrame = new wxFrame(nullptr, wxID_ANY, "main", wxDefaultPosition, wxSize(1000, 800));
        ShowAndWait(m_pFrame);
    }
    void TearDown() override
    {
        // Destroy only queues the frame's deletion, so events run afterwards to carry it out
        // before the next test builds its windows.
        m_pFrame->Destroy();
        RunEvents(50);
    }

    // Every device gets ID 142 with 20 analog and 10 digital values; m_Devs is rebuilt from the
    // setup data each time, so a test that changes the count (as TreeOfTheDevices does) must call
    // this again before Open.
    void SetDevices(int n)
    {
        m_Setup.m_SetupData.SetAnzDev(n);
        for (int i = 0; i < n; ++i) {
            m_Setup.m_SetupData.SetDevID(i, 142);
            m_Setup.m_SetupData.SetAnzMwAna(i, 20);
            m_Setup.m_SetupData.SetAnzMwDig(i, 10);
        }
        m_Devs.Create(m_Setup.m_SetupData);
    }

    // The dialog works on the fixture's setup data, device list, labels, profiles and colours, and
    // writes its size into m_Geometry when closed with OK; edits stay in its own m_EditProfile
    // until a test copies them back.
    CProfilDlg* Open()
    {
        auto* dlg = new CProfilDlg(m_pFrame, m_Setup.m_SetupData, m_Devs, m_Setup.m_Bezeichnungen, m_Setup.m_Profile,
                                   m_Colors, &m_Geometry);
        ShowAndWait(dlg);
        return dlg;
    }
    // Events run after the click so the tool's handler, and any message box it raises through the
    // scripted interaction, has finished before the test checks the result.
    static void Tool(CProfilDlg* dlg, int id)
    {
        ClickTool(dlg->GetToolBar(), id);
        RunEvents(100);
    }
    static void Choose(CProfilDlg* dlg, const wxString& name)
    {
        ASSERT_TRUE(PickChoice(dlg->GetProfilChoice(), name));
        RunEvents(50);
    }
    // Returns the choice's entries in the order the control shows them, which is how the "sorted"
    // check reads the order.
    static std::vector<wxString> ChoiceItems(CProfilDlg* dlg)
    {
        std::vector<wxString> out;
        for (unsigned i = 0; i < dlg->GetProfilChoice()->GetCount(); ++i)
            out.push_back(dlg->GetProfilChoice()->GetString(i));
        return out;
    }
    // Selects the value items (device, analog?, value) in the tree.
    static void SelectInTree(CProfilDlg* dlg, std::vector<std::tuple<int, bool, int>> values)
    {
        wxTreeCtrl* tree = dlg->GetTree();
        tree->UnselectAll();
        std::function<void(wxTreeItemId)> walk = [&](wxTreeItemId parent) {
            wxTreeItemIdValue cookie;
            for (wxTreeItemId id = tree->GetFirstChild(parent, cookie); id.IsOk(); id = tree->GetNextChild(parent, cookie)) {
                if (auto* d = dynamic_cast<TProfilMesswTreeItemData*>(tree->GetItemData(id))) {
                    for (const auto& v : values)
                        if (std::get<0>(v) == d->m_iDev && std::get<1>(v) == d->m_bAnalog && std::get<2>(v) == d->m_iMessw)
                            tree->SelectItem(id);
                }
                walk(id);
            }
        };
        walk(tree->GetRootItem());
    }
    // The colour the screen shows in the colour cell of an analog row.
    static wxColour AnaColourCell(CProfilDlg* dlg, int row)
    {
        CProfilGraphsListAna* list = dlg->GetGraphsAna()->GetList();
        const wxRect cell = list->GetItemRect(list->RowToItem(row), list->GetColumn(1));
        EXPECT_TRUE(WaitPainted(list));
        return ScreenColourAt(list->GetMainWindow()->ClientToScreen(cell.GetPosition() + cell.GetSize() / 2));
    }
    // Names the profile in the name dialog with the keyboard and clicks OK.
    static std::function<void(wxDialog*)> NameDialog(std::vector<wxString>* titles, const wxString& name,
                                                      bool copy = false)
    {
        return [titles, name, copy](wxDialog* d) {
            auto* add = dynamic_cast<CProfilAddDlg*>(d);
            ASSERT_TRUE(add);
            titles->push_back(add->GetTitle());
            TypeInto(add->GetNameField(), name);
            if (copy)
                add->GetCopyCheck()->SetValue(true);
            ClickWindow(add->FindWindow(wxID_OK));
        };
    }

    TSetupFile m_Setup;
    CDevList m_Devs;
    TCustomColors m_Colors;
    TWindowGeometry m_Geometry;
    wxFrame* m_pFrame = nullptr;
};

} // namespace

// Edits made in the dialog, stored to Setup.xml and loaded back, come through as typed; the whole
// run must raise no message box.
TEST_F(ProfilDlgTest, EditsThroughTheDialogEndInSetupXml)
{
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    CProfilDlg* dlg = Open();
    EXPECT_EQ(dlg->GetTitle(), "Profile verwalten");
    // The choice lists names sorted, yet the selection is "Solar", the current profile, which was
    // added first.
    EXPECT_EQ(ChoiceItems(dlg), (std::vector<wxString>{"Heizung", "Solar"})) << "sorted";
    EXPECT_EQ(dlg->GetProfilChoice()->GetStringSelection(), "Solar");
    EXPECT_EQ(dlg->GetGraphsAna()->GetList()->GetItemCount(), 1);
    EXPECT_EQ(dlg->GetGraphsDig()->GetList()->GetItemCount(), 1);

    // Edit "Solar": title, a reversed range, two values added with the button.
    dlg->GetTitelField()->SetValue(wxString::FromUTF8("Kollektorfeld Süd"));
    // Min 100 and max 20 form a reversed range; the checks after switching profiles expect it
    // stored as 20..100.
    dlg->GetYMinField()->SetValue("100");
    dlg->GetYMaxField()->SetValue("20");
    // Device 0's analog value 5 and device 1's digital value 0 go one to each list, so both lists
    // grow from 1 row to 2.
    SelectInTree(dlg, {{0, true, 5}, {1, false, 0}});
    ClickWindow(dlg->FindWindow(ID_PROFIL_MESSW_ADD));
    EXPECT_EQ(dlg->GetGraphsAna()->GetList()->GetItemCount(), 2);
    EXPECT_EQ(dlg->GetGraphsDig()->GetList()->GetItemCount(), 2);

    // Switching away and back keeps the edits.
    Choose(dlg, "Heizung");
    EXPECT_EQ(dlg->GetTitelField()->GetValue(), "");
    dlg->GetYMinField()->SetValue("50");
    // Min and max are set equal here; after loading, "Heizung" is expected with 50..55.
    dlg->GetYMaxField()->SetValue("50");
    Choose(dlg, "Solar");
    EXPECT_EQ(dlg->GetTitelField()->GetValue(), wxString::FromUTF8("Kollektorfeld Süd"));
    EXPECT_EQ(dlg->GetYMinField()->GetValue(), "20");
    EXPECT_EQ(dlg->GetYMaxField()->GetValue(), "100");

    ClickWindow(dlg->FindWindow(wxID_OK));
    EXPECT_FALSE(dlg->IsShown());
    EXPECT_GT(m_Geometry.m_Width, 0);
    // OK only hides the dialog; the test takes its working copy itself before destroying it, the
    // step the caller of the dialog would take.
    m_Setup.m_Profile = dlg->m_EditProfile;
    dlg->Destroy();

    TTempDir dir;
    ASSERT_TRUE(m_Setup.Store(dir.File("Setup.xml")));
    TSetupFile back;
    // Load is expected to return 0 when the file reads back without error.
    ASSERT_EQ(back.Load(dir.File("Setup.xml")), 0);
    const TProfile& p = back.m_Profile;
    ASSERT_EQ(p.AnzProfile(), 2);
    // The current profile is still index 0, "Solar", as in the order stored, not the sorted order
    // the choice shows.
    EXPECT_EQ(p.m_Aktuell, 0);
    const TProfilData& solar = p.Profil(0);
    EXPECT_EQ(solar.DiagrTitel, wxString::FromUTF8("Kollektorfeld Süd"));
    EXPECT_EQ(solar.YStdMin, 20);
    EXPECT_EQ(solar.YStdMax, 100);
    ASSERT_EQ(solar.GraphsAna.size(), 2u);
    // The graph that was already there keeps its place, colour and scaling; the added value is
    // appended after it.
    EXPECT_EQ(solar.GraphsAna[0], TProfilGraphAna(0, 0, TRgb(255, 0, 0), 3));
    EXPECT_EQ(solar.GraphsAna[1].Dev, 0);
    EXPECT_EQ(solar.GraphsAna[1].Mw, 5);
    ASSERT_EQ(solar.GraphsDig.size(), 2u);
    EXPECT_EQ(solar.GraphsDig[1].Dev, 1);
    EXPECT_EQ(solar.GraphsDig[1].Mw, 0);
    const TProfilData& heizung = p.Profil(1);
    EXPECT_EQ(heizung.YStdMin, 50);
    // Equal bounds 50 and 50 come back as 50 and 55: the expected maximum is 5 above the minimum.
    EXPECT_EQ(heizung.YStdMax, 55);
    EXPECT_EQ(heizung.GraphsAna, (std::vector<TProfilGraphAna>{{1, 4, TRgb(0, 128, 0)}}));
    EXPECT_TRUE(ui.Shown().empty());
}

// Deleting asks first; No keeps the profile, and deleting the last profile leaves a default
// profile whose choice is disabled.
TEST_F(ProfilDlgTest, DeletingProfiles)
{
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    m_Setup.m_Profile.AddProfil(Profil("Warmwasser"));
    CProfilDlg* dlg = Open();
    Choose(dlg, "Warmwasser");

    // Each delete raises one question, so exactly one answer is queued before each tool click.
    ui.QueueAnswer(wxNO);
    Tool(dlg, ID_PROFIL_DELETE);
    EXPECT_EQ(dlg->m_EditProfile.AnzProfile(), 3);
    ui.QueueAnswer(wxYES);
    Tool(dlg, ID_PROFIL_DELETE);
    EXPECT_EQ(ui.Shown().back().number, 68);
    EXPECT_EQ(ui.Shown().back().text, wxString::FromUTF8("Profil \"Warmwasser\" wirklich löschen?"));
    EXPECT_EQ(ChoiceItems(dlg), (std::vector<wxString>{"Heizung", "Solar"}));
    // Sorted, the list was Heizung, Solar, Warmwasser; deleting the last entry selects the entry
    // before it, and that one also becomes the current profile.
    EXPECT_EQ(dlg->GetProfilChoice()->GetStringSelection(), "Solar") << "the one before the last item";
    EXPECT_EQ(dlg->m_EditProfile.AktuellProfil().Name, "Solar");
    EXPECT_EQ(dlg->GetGraphsAna()->GetList()->GetItemCount(), 1);

    ui.QueueAnswer(wxYES);
    Tool(dlg, ID_PROFIL_DELETE);
    ui.QueueAnswer(wxYES);
    Tool(dlg, ID_PROFIL_DELETE);
    // After deleting "Solar" and "Heizung" the working copy falls back to one default profile,
    // whose analog list shows 6 graphs.
    EXPECT_TRUE(dlg->m_EditProfile.m_bDefaultProfil);
    EXPECT_EQ(dlg->m_EditProfile.AnzProfile(), 1);
    EXPECT_FALSE(dlg->GetProfilChoice()->IsEnabled());
    EXPECT_EQ(dlg->GetGraphsAna()->GetList()->GetItemCount(), 6) << "the default graphs";

    ui.QueueAnswer(wxYES);
    m_Setup.m_Profile = dlg->m_EditProfile;
    dlg->Destroy();
    // Reopened on the stored default profile, the choice starts disabled; "delete all" still asks,
    // as box 69.
    dlg = Open();
    EXPECT_FALSE(dlg->GetProfilChoice()->IsEnabled());
    ui.QueueAnswer(wxYES);
    Tool(dlg, ID_PROFIL_DELETE_ALL);
    EXPECT_EQ(ui.Shown().back().number, 69);
    EXPECT_TRUE(dlg->m_EditProfile.m_bDefaultProfil);
    dlg->Destroy();
}

TEST_F(ProfilDlgTest, AddingToTheDefaultProfile)
{
    // Adding while only the default profile exists asks first (box 126): Yes names the present
    // settings and then the new profile in two name dialogs, No discards them and asks for one
    // name, and Cancel adds nothing, leaving the default profile, whose name is empty.
    struct {
        const char* what;
        int answer;
        int nameDialogs;
        std::vector<wxString> profiles;
    } cases[] = {
        {"Yes keeps the present settings", wxYES, 2, {"Alt", "Neu"}},
        {"No drops the default profile", wxNO, 1, {"Neu"}},
        {"Cancel", wxCANCEL, 0, {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        // Each case starts again from a lone default profile, with a title typed so the Yes case
        // can check that the first profile kept it.
        m_Setup.m_Profile.Clear();
        m_Setup.m_Profile.AddDefaultProfil();
        CProfilDlg* dlg = Open();
        dlg->GetTitelField()->SetValue("Titel");
        ui.QueueAnswer(c.answer);
        std::vector<wxString> titles;
        const wxString names[] = {"Alt", "Neu"};
        int step = 0;
        {
            TModalDriver driver([&](wxDialog* d) {
                // With two dialogs, step 0 names the present settings "Alt" and step 1 the new
                // profile "Neu"; with one dialog it is always "Neu".
                const wxString name = c.nameDialogs == 2 ? names[step] : "Neu";
                ++step;
                NameDialog(&titles, name)(d);
            });
            Tool(dlg, ID_PROFIL_ADD);
            RunEvents(200);
            EXPECT_EQ(driver.Count(), c.nameDialogs);
        }
        EXPECT_EQ(ui.ShownNumbers(), std::vector<int>{126});
        std::vector<wxString> got;
        for (const auto& p : dlg->m_EditProfile.m_Profile)
            got.push_back(p.Name);
        EXPECT_EQ(got, c.profiles);
        if (c.nameDialogs == 2) {
            // The first name dialog is titled "Profil erstellen" and the second "Neues Profil
            // hinzufügen".
            EXPECT_EQ(titles, (std::vector<wxString>{"Profil erstellen", wxString::FromUTF8("Neues Profil hinzufügen")}));
            EXPECT_EQ(dlg->m_EditProfile.Profil(0).DiagrTitel, "Titel");
        }
        if (c.nameDialogs > 0) {
            EXPECT_FALSE(dlg->m_EditProfile.m_bDefaultProfil);
            EXPECT_TRUE(dlg->GetProfilChoice()->IsEnabled());
            EXPECT_EQ(dlg->GetProfilChoice()->GetStringSelection(), "Neu");
            // The new profile is selected and starts empty, with a maximum of 130 in its range
            // field.
            EXPECT_EQ(dlg->GetTitelField()->GetValue(), "") << "a new empty profile";
            EXPECT_EQ(dlg->GetYMaxField()->GetValue(), "130");
        }
        dlg->Destroy();
        RunEvents(50);
    }
}

// The name dialog keeps OK disabled until a name is typed, takes at most 20 characters, refuses a
// name that exists (box 70) and stays open, while a name differing only in case is taken.
TEST_F(ProfilDlgTest, NameDialogRules)
{
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    CProfilDlg* dlg = Open();
    int boxes = 0;
    {
        TModalDriver driver([&](wxDialog* d) {
            auto* add = dynamic_cast<CProfilAddDlg*>(d);
            ASSERT_TRUE(add);
            EXPECT_FALSE(add->FindWindow(wxID_OK)->IsEnabled()) << "OK waits for a name";
            // Twenty-one characters are typed and only the first 20 arrive in the field.
            TypeInto(add->GetNameField(), "123456789012345678901");
            EXPECT_EQ(add->GetNameField()->GetValue(), "12345678901234567890") << "20 characters at most";
            add->GetNameField()->SetValue("Heizung");
            ClickWindow(add->FindWindow(wxID_OK));
            // The count of boxes is read while the name dialog is still open, so it proves that
            // the refusal happened before the second OK.
            boxes = int(ui.Shown().size());
            EXPECT_TRUE(add->IsShown()) << "a name that exists keeps the dialog";
            add->GetNameField()->SetValue("heizung");
            // With the copy box ticked, the new profile starts as a copy of the current profile
            // "Solar", one analog graph included.
            add->GetCopyCheck()->SetValue(true);
            ClickWindow(add->FindWindow(wxID_OK));
        });
        Tool(dlg, ID_PROFIL_ADD);
        RunEvents(200);
        EXPECT_EQ(driver.Count(), 1);
    }
    EXPECT_EQ(boxes, 1);
    ASSERT_EQ(ui.ShownNumbers(), std::vector<int>{70});
    EXPECT_EQ(ui.Shown()[0].text, "Das Profil \"Heizung\" existiert bereits.");
    EXPECT_EQ(dlg->m_EditProfile.AnzProfile(), 3);
    EXPECT_EQ(dlg->m_EditProfile.AktuellProfil().Name, "heizung");
    EXPECT_EQ(dlg->m_EditProfile.AktuellProfil().GraphsAna.size(), 1u) << "copied from Solar";
    EXPECT_EQ(ChoiceItems(dlg).size(), 3u);
    EXPECT_EQ(dlg->GetProfilChoice()->GetStringSelection(), "heizung");
    dlg->Destroy();
}

// A device item reads "Gerät<number from 1> (<standard name>) - <label>"; each group holds one
// child per value, 20 analog here, and value items end in " - <label>".
TEST_F(ProfilDlgTest, TreeOfTheDevices)
{
    CProfilDlg* dlg = Open();
    wxTreeCtrl* tree = dlg->GetTree();
    wxTreeItemIdValue cookie;
    wxTreeItemId dev0 = tree->GetFirstChild(tree->GetRootItem(), cookie);
    EXPECT_EQ(tree->GetItemText(dev0), wxString::FromUTF8("Gerät1 (") + m_Devs.Dev(0).GetStdBez() + ") - Haus");
    // With two devices, only the group items start expanded, not the device items above them.
    EXPECT_FALSE(tree->IsExpanded(dev0)) << "several devices: only the groups are marked open";
    wxTreeItemIdValue c2;
    wxTreeItemId ana = tree->GetFirstChild(dev0, c2);
    EXPECT_EQ(tree->GetItemText(ana), "Analog");
    EXPECT_TRUE(tree->IsExpanded(ana));
    EXPECT_EQ(tree->GetChildrenCount(ana), 20u);
    wxTreeItemIdValue c3;
    EXPECT_TRUE(tree->GetItemText(tree->GetFirstChild(ana, c3)).EndsWith(" - Kollektor"));
    dlg->Destroy();

    // One device: the device item itself starts expanded as well.
    SetDevices(1);
    dlg = Open();
    tree = dlg->GetTree();
    EXPECT_TRUE(tree->IsExpanded(tree->GetFirstChild(tree->GetRootItem(), cookie))) << "one device: all open";
    dlg->Destroy();
}

// "Solar" holds 1 analog graph and a list takes 16, so 17 selected values exceed the 15 still
// free; box 125 says so, Cancel adds none, and OK adds the first 15, making 16 rows.
TEST_F(ProfilDlgTest, AddButtonWarnsWhatDoesNotFit)
{
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    CProfilDlg* dlg = Open();
    std::vector<std::tuple<int, bool, int>> many;
    for (int i = 0; i < 17; ++i)
        many.emplace_back(0, true, i);
    SelectInTree(dlg, many);
    ui.QueueAnswer(wxCANCEL);
    ClickWindow(dlg->FindWindow(ID_PROFIL_MESSW_ADD));
    EXPECT_EQ(ui.ShownNumbers(), std::vector<int>{125});
    EXPECT_EQ(ui.Shown()[0].text, wxString::FromUTF8("Es können maximal 15 analoge Messwerte hinzugefügt werden."));
    EXPECT_EQ(dlg->GetGraphsAna()->GetList()->GetItemCount(), 1);
    ui.QueueAnswer(wxOK);
    ClickWindow(dlg->FindWindow(ID_PROFIL_MESSW_ADD));
    EXPECT_EQ(dlg->GetGraphsAna()->GetList()->GetItemCount(), 16);
    dlg->Destroy();
}

TEST_F(ProfilDlgTest, ScreenshotWithBothListsFilled)
{
    std::vector<TProfilGraphAna> ana;
    // Seven analog graphs alternate between devices 0 and 1 via i % 2, with palette colours and
    // scaling equal to the index; the digital ones start at palette colour 3.
    for (int i = 0; i < 7; ++i)
        ana.emplace_back(i % 2, i, GetStdGraphPaletteColor(i), i);
    std::vector<TProfilGraphDig> dig;
    for (int i = 0; i < 5; ++i)
        dig.emplace_back(i % 2, i, GetStdGraphPaletteColor(i + 3));
    m_Setup.m_Profile.Profil(0).GraphsAna = ana;
    m_Setup.m_Profile.Profil(0).GraphsDig = dig;
    m_Setup.m_Profile.Profil(0).DiagrTitel = "Solaranlage";
    CProfilDlg* dlg = Open();
    ASSERT_TRUE(WaitSettled(dlg, {dlg->GetGraphsAna()->GetList()}));

    // The first analog row's colour cell shows the graph's colour (red).
    EXPECT_EQ(AnaColourCell(dlg, 0), *wxRED);
    EXPECT_FALSE(SaveScreenshot("profil-dlg", dlg).empty());
    dlg->Destroy();
}

// On a netbook's screen, smaller than the dialog's default size, the dialog opens whole:
// its tools, fields, lists and buttons on the screen, the lists showing their rows. OK
// is clicked with the mouse; the size it keeps fits, and it opens there again.
TEST_F(ProfilDlgTest, Screen1024x600OpensWholeScreenshot)
{
    // The display size is set by the test server; the test stops here when it runs on a screen of
    // another size.
    ASSERT_EQ(wxGetDisplaySize(), wxSize(1024, 600));
    PlaceDialogsOnDisplays();
    // Round 0 opens at the default size; OK stores the size in m_Geometry, and round 1 reopens the
    // dialog at that stored size.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "default size" : "stored size");
        CProfilDlg* dlg = Open();
        ASSERT_TRUE(WaitSettled(dlg, {dlg->GetTree(), dlg->GetGraphsAna()->GetList(), dlg->GetGraphsDig()->GetList()}));
        if (round == 0)
            EXPECT_GT(dlg->ConvertDialogToPixels(wxSize(0, 345)).y, 600);
        EXPECT_TRUE(InWorkArea(dlg));
        wxWindow* parts[] = {dlg->GetToolBar(), dlg->GetProfilChoice(), dlg->GetTitelField(), dlg->GetYMinField(),
                             dlg->GetYMaxField(), dlg->GetTree(), dlg->GetGraphsAna()->GetList(),
                             dlg->GetGraphsDig()->GetList(), dlg->FindWindow(wxID_OK), dlg->FindWindow(wxID_CANCEL)};
        for (wxWindow* part : parts)
            EXPECT_TRUE(InWorkArea(part));
        EXPECT_EQ(AnaColourCell(dlg, 0), *wxRED);
        if (round == 0)
            EXPECT_FALSE(SaveScreenshot("profil-dlg-small-screen", dlg).empty());
        ClickOn(dlg->FindWindow(wxID_OK));
        EXPECT_TRUE(WaitFor([dlg] { return !dlg->IsShown(); }));
        dlg->Destroy();
        RunEvents(50);
        // The size stored at OK must fit the screen, so that the second round opens inside it too.
        EXPECT_LE(m_Geometry.m_Width, 1024);
        EXPECT_LE(m_Geometry.m_Height, 600);
    }
}

// On the default screen of 800x600 the dialog shrinks; in both lists the name column
// gives way so that the colour and scaling columns stay whole in view, and a name cut
// to it says so.
TEST_F(ProfilDlgTest, Screen800x600KeepsEveryColumnInViewScreenshot)
{
    ASSERT_EQ(wxGetDisplaySize(), wxSize(800, 600));
    PlaceDialogsOnDisplays();
    // A label far longer than the name column, so that the analog list must cut at least one name.
    m_Setup.m_Bezeichnungen.Dev(0).SetBezAnalog(0, wxString::FromUTF8("Kollektor Süddach Westen Vorlauf über dem Wärmetauscher 2024"));
    CProfilDlg* dlg = Open();
    ASSERT_TRUE(WaitSettled(dlg, {dlg->GetGraphsAna()->GetList(), dlg->GetGraphsDig()->GetList()}));
    EXPECT_TRUE(InWorkArea(dlg));
    for (CGraphsList* list : {static_cast<CGraphsList*>(dlg->GetGraphsAna()->GetList()),
                              static_cast<CGraphsList*>(dlg->GetGraphsDig()->GetList())}) {
        const unsigned columns = list->GetColumnCount();
        ASSERT_GE(columns, 3u);
        int right = 0;
        // Every column except the last is summed from the left, and each running right edge must
        // stay within the client width, so no column before the last is pushed out of view.
        for (unsigned col = 0; col + 1 < columns; ++col) {
            right += list->GetColumn(col)->GetWidth();
            EXPECT_LE(right, list->GetClientSize().x) << list->GetColumn(col)->GetTitle() << " goes out of view";
        }
        // The name column may give way, but never below the width its own title needs.
        EXPECT_GE(list->GetColumn(0)->GetWidth(), WidthForText(list, list->GetColumn(0)->GetTitle(), 0));
    }
    EXPECT_GE(CheckNameCells(dlg->GetGraphsAna()->GetList()), 1) << "no name was cut";
    CheckNameCells(dlg->GetGraphsDig()->GetList());
    // The colour cell shows the graph's colour where the list shows it.
    EXPECT_EQ(AnaColourCell(dlg, 0), *wxRED);
    EXPECT_FALSE(SaveScreenshot("profil-dlg-800x600", dlg).empty());
    dlg->Destroy();
}

// With a window manager, on the smallest screen and on the browser view's: with names
// of 60 characters the tree and both lists keep a third of the dialog each and cut the
// names with "…".
class ProfilDlgLongNames : public ProfilDlgTest {
protected:
    // Runs under a real window manager with the main frame maximised, so the dialog is placed as
    // it would be on the user's screen, then fills every label with one of two long names.
    void Check(const wxString& shot)
    {
        TWindowManager wm;
        ASSERT_TRUE(wm.IsRunning());
        PlaceDialogsOnDisplays();
        m_pFrame->Maximize();
        ASSERT_TRUE(WaitUntil([&] { return m_pFrame->IsMaximized(); }, "the main window maximised"));
        ASSERT_TRUE(WaitSettled(m_pFrame));
        // Two long names written as UTF-8 byte escapes, used alternately by value index.
        const char* const names[] = {"Kollektor S\xC3\xBC" "ddach Westen Vorlauf \xC3\xBC" "ber dem W\xC3\xA4rmetauscher 2024",
                                     "Kollektor S\xC3\xBC" "ddach Westen Vorlauf am Speicher Zone 1.25 Nr. 123456789"};
        for (int dev = 0; dev < 2; ++dev)
            for (int mw = 0; mw < 10; ++mw) {
                m_Setup.m_Bezeichnungen.Dev(dev).SetBezAnalog(mw, wxString::FromUTF8(names[mw % 2]));
                m_Setup.m_Bezeichnungen.Dev(dev).SetBezDigital(mw, wxString::FromUTF8(names[mw % 2]));
            }
        // Profile 0 is "Solar"; two rows in each list give both lists names to cut.
        m_Setup.m_Profile.Profil(0).GraphsAna = {{0, 0, TRgb(255, 0, 0), 3}, {0, 1, TRgb(0, 0, 255), 0}};
        m_Setup.m_Profile.Profil(0).GraphsDig = {{1, 0, TRgb(0, 128, 0)}, {1, 1, TRgb(0, 0, 255)}};
        CProfilDlg* dlg = Open();
        const std::vector<wxWindow*> lists{dlg->GetTree(), dlg->GetGraphsAna()->GetList(),
                                           dlg->GetGraphsDig()->GetList()};
        ASSERT_TRUE(WaitSettled(dlg, lists));
        // All branches are expanded and nothing is selected, so every long name is painted in the
        // tree before it is checked.
        dlg->GetTree()->ExpandAll();
        dlg->GetTree()->UnselectAll();
        ASSERT_TRUE(WaitSettled(dlg, lists));
        ASSERT_TRUE(WaitPainted(dlg));
        // Tree, analog list and digital list must each keep about a third of the dialog.
        ExpectAThirdEach(dlg, {dlg->GetTree(), dlg->GetGraphsAna()->GetList(), dlg->GetGraphsDig()->GetList()});
        EXPECT_GE(CheckNameCells(dlg->GetGraphsAna()->GetList()), 2);
        EXPECT_GE(CheckNameCells(dlg->GetGraphsDig()->GetList()), 2);
        EXPECT_GE(CheckTreeNames(dlg->GetTree()), 3);
        EXPECT_FALSE(SaveScreenshot(shot, dlg).empty());
        dlg->Destroy();
    }
};

TEST_F(ProfilDlgLongNames, WindowManagerScreen800x600KeepsEveryListAThirdScreenshot)
{
    ASSERT_EQ(wxGetDisplaySize(), wxSize(800, 600));
    Check("profil-dlg-long-names-wm-800x600");
}

TEST_F(ProfilDlgLongNames, WindowManagerScreen1280x800KeepsEveryListAThirdScreenshot)
{
    ASSERT_EQ(wxGetDisplaySize(), wxSize(1280, 800));
    Check("profil-dlg-long-names-wm-1280x800");
}
