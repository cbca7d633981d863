// The main window at its default size, 800 x 600, on the demonstration installation
// in German, French and Czech (the longest texts): every tool of the diagram page can
// be reached, every current value is seen, and the profile dialogs' add buttons are
// there to be clicked.
#include "mainframe.h"

#include "cfgbasestest.h"
#include "displaypanel.h"
#include "guitest.h"
#include "loggersim.h"
#include "messwdiagrpanel.h"
#include "profildlg.h"
#include "profilgraphslist.h"
#include "realcatalog.h"
#include "scriptedinteraction.h"
#include "startup.h"
#include "statdiagrpanel.h"
#include "statprofildlg.h"
#include "statprofilgraphslist.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/choicebk.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <dlfcn.h>
#include <functional>
#include <iostream>

#if defined(DABREL_DEMODATA)

namespace {

// The toolkit's functions the test looks through, from the running process (the
// toolkit comes with the window library; the build has no headers of it).
template <typename F>
F Gtk(const char* name)
{
    auto* f = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
    EXPECT_TRUE(f) << name;
    return f;
}

struct TGtkRect {
    int x, y, width, height;
};

// Where a toolkit widget is on the screen.
wxRect GtkScreenRect(void* widget)
{
    TGtkRect alloc{};
    Gtk<void (*)(void*, TGtkRect*)>("gtk_widget_get_allocation")(widget, &alloc);
    int x = 0, y = 0;
    void* window = Gtk<void* (*)(void*)>("gtk_widget_get_window")(widget);
    Gtk<int (*)(void*, int*, int*)>("gdk_window_get_origin")(window, &x, &y);
    return wxRect(x + alloc.x, y + alloc.y, alloc.width, alloc.height);
}

// Pixels of a part of img darker than text's grey.
int DarkPixels(const wxImage& img, const wxRect& part)
{
    int n = 0;
    for (int y = std::max(0, part.y); y < std::min(img.GetHeight(), part.GetBottom() + 1); ++y)
        for (int x = std::max(0, part.x); x < std::min(img.GetWidth(), part.GetRight() + 1); ++x)
            n += img.GetRed(x, y) + img.GetGreen(x, y) + img.GetBlue(x, y) < 3 * 110;
    return n;
}

// The entries (not the separators) of the menu that is open; none when none is.
std::vector<void*> OpenMenuEntries()
{
    struct TList {
        void* data;
        TList* next;
        TList* prev;
    };
    using TType = unsigned long;
    auto isA = Gtk<int (*)(void*, TType)>("g_type_check_instance_is_a");
    const TType menuType = Gtk<TType (*)()>("gtk_menu_get_type")();
    const TType itemType = Gtk<TType (*)()>("gtk_menu_item_get_type")();
    const TType separatorType = Gtk<TType (*)()>("gtk_separator_menu_item_get_type")();
    auto mapped = Gtk<int (*)(void*)>("gtk_widget_get_mapped");
    auto childOf = Gtk<void* (*)(void*)>("gtk_bin_get_child");
    auto children = Gtk<TList* (*)(void*)>("gtk_container_get_children");
    auto freeList = Gtk<void (*)(TList*)>("g_list_free");
    std::vector<void*> entries;
    TList* all = Gtk<TList* (*)()>("gtk_window_list_toplevels")();
    for (TList* w = all; w && entries.empty(); w = w->next) {
        void* menu = mapped(w->data) ? childOf(w->data) : nullptr;
        if (!menu || !isA(menu, menuType))
            continue;
        TList* items = children(menu);
        for (TList* i = items; i; i = i->next)
            if (isA(i->data, itemType) && !isA(i->data, separatorType) && mapped(i->data))
                entries.push_back(i->data);
        freeList(items);
    }
    freeList(all);
    return entries;
}

// Where the tooltip shown now is on the screen; empty when none is.
wxRect ShownToolTip()
{
    struct TList {
        void* data;
        TList* next;
        TList* prev;
    };
    using TType = unsigned long;
    const TType tipType = Gtk<TType (*)(const char*)>("g_type_from_name")("GtkTooltipWindow");
    if (!tipType)
        return wxRect();
    auto isA = Gtk<int (*)(void*, TType)>("g_type_check_instance_is_a");
    auto mapped = Gtk<int (*)(void*)>("gtk_widget_get_mapped");
    wxRect tip;
    TList* all = Gtk<TList* (*)()>("gtk_window_list_toplevels")();
    for (TList* w = all; w; w = w->next)
        if (isA(w->data, tipType) && mapped(w->data))
            tip = GtkScreenRect(w->data);
    Gtk<void (*)(TList*)>("g_list_free")(all);
    return tip;
}

// The value pane's top row: its label whole, then the add button whole, within the
// pane.
void ExpectPaneRowWhole(wxWindow* button)
{
    wxWindow* pane = button->GetParent();
    wxStaticText* label = nullptr;
    for (wxWindow* child : pane->GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            label = text;
    ASSERT_TRUE(label);
    EXPECT_GE(label->GetSize().x, label->GetBestSize().x);
    EXPECT_LT(label->GetRect().GetRight(), button->GetRect().GetLeft());
    EXPECT_LE(button->GetRect().GetRight(), pane->GetClientSize().x);
    EXPECT_GE(button->GetSize().x, button->GetBestSize().x);
}

class DefaultSize : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Catalog.IsLoaded());
        InitTextTables();
        m_Sim = std::make_unique<TLoggerSim>(DemoScenario());
        ASSERT_TRUE(m_Sim->IsReady());
        // The demonstration names its profiles and values in the language it finds.
        if (DemoInLanguage()) {
            const wxString cfg = m_Dir.File("demo") + "/cfg/Quaver Regeltechnik/Dabrel";
            ASSERT_TRUE(wxFileName::Mkdir(cfg, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
            ASSERT_TRUE(wxFFile(cfg + "/Lang.xml", "w").Write(wxString::Format(
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Dabrel_Lang format=\"1\"><Sprache LangID=\"%s\"/></Dabrel_Lang>\n",
                GetParam())));
        }
        const wxString cfg = MakeDemoInstallation(DABREL_DEMODATA, m_Dir.File("demo"), m_Sim->Port());
        ASSERT_FALSE(cfg.empty());
        ASSERT_EQ(m_App.m_CfgMain.Load(cfg), 0);
        m_pFrame = new CMainFrame(m_App);
        ASSERT_TRUE(m_pFrame->Create());
        m_pFrame->SetSize(800, 600);
        m_pFrame->Show();
        ASSERT_TRUE(WaitSettled(m_pFrame));
        ASSERT_EQ(m_pFrame->GetTitle(), "Dabrel - Demo");
    }
    void TearDown() override
    {
        if (m_pFrame)
            m_pFrame->Destroy();
        // Gone from the screen before the next window is looked at.
        WaitFor([] { return wxTopLevelWindows.empty(); });
        RunEvents(100);
    }
    virtual bool DemoInLanguage() const { return false; }
    wxString Shot(const char* what) const { return wxString(what) + "-" + GetParam(); }
    // The frame's inside on the screen.
    wxRect Inside() const
    {
        return wxRect(m_pFrame->ClientToScreen(wxPoint(0, 0)), m_pFrame->GetClientSize());
    }

    TRealCatalog m_Catalog{GetParam()};
    TTimeZoneScope m_Tz{"Europe/Berlin"};
    TTempDir m_Dir;
    TCfgBasesScope m_Bases{TempCfgBases(m_Dir)};
    CScriptedInteraction m_Ui;
    TInteractionScope m_Scope{m_Ui};
    std::unique_ptr<TLoggerSim> m_Sim;
    TDabrelAppData m_App;
    CMainFrame* m_pFrame = nullptr;
};

} // namespace

TEST_P(DefaultSize, EveryDiagramToolShownOrNamedInTheOverflowMenuScreenshot)
{
    auto* page = dynamic_cast<CMesswDiagrPanel*>(m_pFrame->GetNotebook()->GetPage(0));
    ASSERT_TRUE(page);
    wxToolBar* toolBar = page->m_pToolBar;
    void* gtkBar = toolBar->GTKGetToolbar();
    auto nthItem = Gtk<void* (*)(void*, int)>("gtk_toolbar_get_nth_item");
    auto shown = Gtk<int (*)(void*)>("gtk_widget_get_child_visible");
    auto proxyOf = Gtk<void* (*)(void*)>("gtk_tool_item_retrieve_proxy_menu_item");
    auto labelOf = Gtk<const char* (*)(void*)>("gtk_menu_item_get_label");
    ASSERT_EQ(Gtk<int (*)(void*)>("gtk_toolbar_get_n_items")(gtkBar), int(toolBar->GetToolsCount()));

    // A tool the toolbar has no room for is in the overflow menu under its name; the
    // choices stay on the toolbar (the menu could not hold them).
    std::vector<std::pair<int, void*>> overflow;  // the tool's id, its toolkit item
    for (size_t i = 0; i < toolBar->GetToolsCount(); ++i) {
        const wxToolBarToolBase* tool = toolBar->GetToolByPos(int(i));
        void* item = nthItem(gtkBar, int(i));
        if (tool->IsSeparator())
            continue;
        if (tool->IsControl()) {
            EXPECT_TRUE(shown(item)) << tool->GetControl()->GetName();
            continue;
        }
        if (shown(item))
            continue;
        void* proxy = proxyOf(item);
        ASSERT_TRUE(proxy) << tool->GetShortHelp();
        const char* label = labelOf(proxy);
        EXPECT_EQ(std::string(label ? label : ""), tool->GetShortHelp().utf8_string());
        overflow.emplace_back(tool->GetId(), item);
    }
    // French leaves the last tools to the menu.
    if (std::string(GetParam()) == "fr") {
        EXPECT_GE(overflow.size(), 3u);
    }
    if (overflow.empty()) {
        EXPECT_FALSE(SaveScreenshot(Shot("diagram-toolbar"), m_pFrame).empty());
        return;
    }

    // A click on the toolbar's arrow opens the menu; it lists those tools by their
    // names, which it shows, and a click on the last one runs that tool.
    std::vector<int> tools;
    toolBar->Bind(wxEVT_TOOL, [&](wxCommandEvent& e) {
        tools.push_back(e.GetId());
        e.Skip();
    });
    wxUIActionSimulator sim;
    sim.MouseMove(toolBar->ClientToScreen(wxPoint(toolBar->GetClientSize().x - 12, toolBar->GetClientSize().y / 2)));
    RunEvents(100);
    sim.MouseClick();
    std::vector<void*> entries;
    ASSERT_TRUE(WaitFor([&] { return !(entries = OpenMenuEntries()).empty(); })) << "the overflow menu did not open";
    ASSERT_EQ(entries.size(), overflow.size());
    // The menu is the toolkit's own window: its entries drawn once each shows ink.
    EXPECT_TRUE(WaitUntil(
        [&] {
            const wxImage shown = GrabScreen().ConvertToImage();
            return std::all_of(entries.begin(), entries.end(),
                               [&](void* entry) { return DarkPixels(shown, GtkScreenRect(entry)) > 30; });
        },
        "the overflow menu's entries drawn"));
    const wxImage screen = GrabScreen().ConvertToImage();
    for (size_t i = 0; i < entries.size(); ++i) {
        const char* label = labelOf(entries[i]);
        EXPECT_EQ(std::string(label ? label : ""), toolBar->FindById(overflow[i].first)->GetShortHelp().utf8_string());
        const wxRect r = GtkScreenRect(entries[i]);
        EXPECT_GT(DarkPixels(screen, r), 30) << label << " shows no text at " << r.x << "," << r.y;
    }
    EXPECT_FALSE(SaveScreenshot(Shot("diagram-overflow")).empty());
    const wxRect r = GtkScreenRect(entries.back());
    sim.MouseMove(r.GetLeft() + r.width / 2, r.GetTop() + r.height / 2);
    RunEvents(200);
    sim.MouseClick();
    EXPECT_TRUE(WaitFor([&] { return !tools.empty(); }));
    EXPECT_EQ(tools, std::vector<int>{overflow.back().first});
}

// The current values in every language, the demonstration named in it.
class DefaultSizeValues : public DefaultSize {
protected:
    bool DemoInLanguage() const override { return true; }
};

TEST_P(DefaultSizeValues, EveryCurrentValueInViewScreenshot)
{
    m_pFrame->GetNotebook()->SetSelection(2);
    auto* panel = dynamic_cast<CDisplayPanel*>(m_pFrame->GetNotebook()->GetPage(2));
    ASSERT_TRUE(panel);
    wxChoicebook* book = panel->GetBook();
    ASSERT_EQ(book->GetPageCount(), 1u);
    auto* page = static_cast<CDisplayDevPage*>(book->GetPage(0));
    // The simulator's values arrive.
    ASSERT_TRUE(WaitFor([&] { return !page->GetText(true, 0, 2).empty(); }, 15000));
    ASSERT_TRUE(WaitSettled(m_pFrame, {book}));
    ASSERT_TRUE(WaitPainted(m_pFrame));
    // The inputs go on in a second column beside the first, in the width the outputs
    // leave; nothing scrolls, and the own names are whole.
    const TValueListsLayout layout = page->GetListsLayout();
    EXPECT_EQ(layout.groups, TGroupsLayout::SideBySide);
    EXPECT_FALSE(layout.scroll) << layout.columnsAna << " " << layout.columnsDig;
    EXPECT_EQ(layout.ownMost, 0) << layout.stdMost;

    // The device choice and both lists lie in the window, and every text of every row
    // whole in the list's inside.
    const wxRect inside = Inside();
    EXPECT_TRUE(inside.Contains(book->GetChoiceCtrl()->GetScreenRect()));
    const wxImage screen = GrabScreen().ConvertToImage();
    std::vector<wxRect> groups;
    int shortened = 0;
    for (bool digital : {false, true}) {
        wxListCtrl* list = digital ? page->GetListDig() : page->GetListAna();
        const wxRect rect = list->GetScreenRect();
        EXPECT_TRUE(inside.Contains(rect)) << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
        // Each list in its group box.
        auto* group = dynamic_cast<wxStaticBox*>(list->GetParent());
        ASSERT_TRUE(group);
        groups.push_back(group->GetScreenRect());
        EXPECT_TRUE(inside.Contains(groups.back()));
        EXPECT_TRUE(groups.back().Contains(rect));
        const wxRect client(list->GetClientSize());
        const int anz = page->GetAnz(digital);
        ASSERT_GT(anz, 0);
        for (int i = 0; i < anz; ++i)
            for (int col = 0; col < 3; ++col) {
                wxRect cell;
                ASSERT_TRUE(page->GetCellRect(digital, i, col, cell)) << i;
                EXPECT_TRUE(client.Contains(cell)) << i << " " << page->GetText(digital, i, col) << " at " << cell.y;
                // What a cell shows fits into it (the list leaves 8 pixels of a cell
                // free and would end a longer text with an ellipsis of its own); only
                // default names are shortened, where the columns would not fit else,
                // and no narrower than the layout says.
                const wxString shown = page->GetText(digital, i, col), whole = page->GetWholeText(digital, i, col);
                if (shown.empty())
                    continue;
                const int text = list->GetTextExtent(shown).x;
                EXPECT_LE(text + 8, cell.width) << shown;
                EXPECT_EQ(page->IsCut(digital, i, col), shown != whole) << shown;
                if (col != 0 || layout.stdMost == 0)
                    EXPECT_EQ(shown, whole);
                else
                    EXPECT_GE(cell.width, std::min(list->GetTextExtent(whole).x + 8, layout.stdMost)) << shown;
            }
        // A shortened default name keeps its number, drawn at its end, and reads
        // unlike every other name of its list.
        for (int i = 0; i < anz; ++i) {
            const wxString shown = page->GetText(digital, i, 0), whole = page->GetWholeText(digital, i, 0);
            for (int j = 0; j < i; ++j) {
                if (page->GetWholeText(digital, j, 0) != whole) {
                    EXPECT_NE(page->GetText(digital, j, 0), shown) << whole << " and " << page->GetWholeText(digital, j, 0);
                }
            }
            size_t digits = whole.length();
            while (digits > 0 && wxIsdigit(whole[digits - 1]))
                --digits;
            if (shown == whole || digits == 0 || digits == whole.length())
                continue;
            const wxString number = whole.Mid(digits);
            EXPECT_TRUE(shown.EndsWith(number)) << shown;
            wxRect cell;
            ASSERT_TRUE(page->GetCellRect(digital, i, 0, cell));
            const int end = list->GetTextExtent(shown).x;
            const wxRect drawn(list->ClientToScreen(cell.GetPosition()) +
                                   wxPoint(end - list->GetTextExtent(number).x, 0),
                               wxSize(list->GetTextExtent(number).x + 8, cell.height));
            EXPECT_GT(DarkPixels(screen, drawn), 6) << shown << " shows no number at " << drawn.x << "," << drawn.y;
            ++shortened;
        }
        // The first and the last value's texts are drawn (the demonstration's meters
        // are the inputs' last rows).
        for (int i : {0, anz - 1}) {
            wxRect cell;
            ASSERT_TRUE(page->GetCellRect(digital, i, 2, cell));
            EXPECT_GT(DarkPixels(screen, wxRect(list->ClientToScreen(cell.GetPosition()), cell.GetSize())), 15)
                << page->GetText(digital, i, 2);
        }
    }
    // The analog values' box, then the digital ones' beside it.
    EXPECT_LT(groups[0].GetRight(), groups[1].GetLeft());
    EXPECT_FALSE(SaveScreenshot(Shot("currentvalues"), m_pFrame).empty());
    std::cout << "[ INFO     ] " << shortened << " default names shortened" << std::endl;

    // A window too narrow for both stacks them, a wide one puts them side by side again.
    m_pFrame->SetSize(400, 600);
    EXPECT_TRUE(WaitFor([&] { return page->GetLayout() == TGroupsLayout::Stacked; }));
    ASSERT_TRUE(WaitSettled(m_pFrame, {page->GetListAna(), page->GetListDig()}));
    EXPECT_LT(page->GetListAna()->GetScreenRect().GetBottom(), page->GetListDig()->GetScreenRect().GetTop());
    m_pFrame->SetSize(800, 600);
    EXPECT_TRUE(WaitFor([&] { return page->GetListsLayout() == layout; }));
}

// A window narrower than the default, the demonstration in Italian (its longest names):
// a name cut short shows whole on hover, a whole one shows nothing.
class NarrowValues : public DefaultSizeValues {
protected:
    static constexpr int NarrowWidth = 640;
};

TEST_P(NarrowValues, ACutNameIsWholeOnHoverScreenshot)
{
    m_pFrame->SetSize(NarrowWidth, 600);
    m_pFrame->GetNotebook()->SetSelection(2);
    auto* panel = dynamic_cast<CDisplayPanel*>(m_pFrame->GetNotebook()->GetPage(2));
    ASSERT_TRUE(panel);
    auto* page = static_cast<CDisplayDevPage*>(panel->GetBook()->GetPage(0));
    ASSERT_TRUE(WaitFor([&] { return !page->GetText(true, 0, 2).empty(); }, 15000));
    ASSERT_TRUE(WaitSettled(m_pFrame, {panel->GetBook()}));
    ASSERT_TRUE(WaitPainted(m_pFrame));
    EXPECT_GT(page->GetListsLayout().ownMost, 0);
    // The first own name cut, and a value beside it.
    int cut = -1;
    for (int i = 0; i < page->GetAnz(false) && cut < 0; ++i)
        if (page->IsCut(false, i, 1))
            cut = i;
    ASSERT_GE(cut, 0);
    EXPECT_FALSE(page->IsCut(false, cut, 2));
    wxListCtrl* list = page->GetListAna();
    wxWindow* lines = list->GetChildren().front();
    auto centre = [&](int col) {
        wxRect cell;
        EXPECT_TRUE(page->GetCellRect(false, cut, col, cell));
        return lines->ClientToScreen(cell.GetPosition() + cell.GetSize() / 2);
    };
    wxUIActionSimulator sim;
    sim.MouseMove(centre(2));
    RunEvents(1500);
    EXPECT_TRUE(ShownToolTip().IsEmpty());
    EXPECT_TRUE(lines->GetToolTipText().empty()) << lines->GetToolTipText();

    sim.MouseMove(centre(1));
    RunEvents(100);
    sim.MouseMove(centre(1) + wxPoint(2, 0));
    ASSERT_TRUE(WaitFor([] { return !ShownToolTip().IsEmpty(); })) << "no tooltip";
    const wxString name = page->GetWholeText(false, cut, 1);
    // The tooltip is the toolkit's own window: drawn once it shows the name's ink.
    EXPECT_TRUE(WaitUntil(
        [&] {
            const wxRect r = ShownToolTip();
            const wxImage shown = GrabScreen().ConvertToImage();
            const wxRect in = r.Intersect(wxRect(0, 0, shown.GetWidth(), shown.GetHeight()));
            if (in.width < 3 || in.height < 1)
                return false;
            const int y = r.y + r.height / 2;
            const wxColour back(shown.GetRed(r.x + 2, y), shown.GetGreen(r.x + 2, y), shown.GetBlue(r.x + 2, y));
            return CountPixelsNot(shown.GetSubImage(in), back) > 4 * static_cast<int>(name.length());
        },
        "the tooltip drawn"));
    EXPECT_EQ(lines->GetToolTipText(), name);
    // The tooltip is as wide as the whole name and shows it: pixels other than its own
    // background.
    const wxRect tip = ShownToolTip();
    EXPECT_GT(tip.width, list->GetTextExtent(name).x) << name;
    const wxImage screen = GrabScreen().ConvertToImage();
    const wxColour back(screen.GetRed(tip.x + 2, tip.y + tip.height / 2), screen.GetGreen(tip.x + 2, tip.y + tip.height / 2),
                        screen.GetBlue(tip.x + 2, tip.y + tip.height / 2));
    EXPECT_GT(CountPixelsNot(screen.GetSubImage(tip.Intersect(wxRect(0, 0, screen.GetWidth(), screen.GetHeight()))), back),
              4 * static_cast<int>(name.length()));
    EXPECT_FALSE(SaveScreenshot(Shot("currentvalues-hover"), screen).empty());
}

TEST_P(DefaultSizeValues, StatisticsProfileValueNamesWholeScreenshot)
{
    m_pFrame->GetNotebook()->SetSelection(1);
    auto* stat = dynamic_cast<CStatDiagrPanel*>(m_pFrame->GetNotebook()->GetPage(1));
    ASSERT_TRUE(stat);
    ASSERT_TRUE(WaitSettled(m_pFrame, {stat}));
    int entries = 0;
    TModalDriver driver([&](wxDialog* d) {
        auto* dlg = dynamic_cast<CStatProfilDlg*>(d);
        ASSERT_TRUE(dlg);
        ASSERT_TRUE(WaitSettled(dlg, {dlg->GetTree()}));
        // The demonstration's meters with their names in the language, each whole in
        // the tree's inside.
        wxTreeCtrl* tree = dlg->GetTree();
        const int inside = tree->GetClientSize().x;
        std::function<void(wxTreeItemId)> walk = [&](wxTreeItemId parent) {
            wxTreeItemIdValue cookie;
            for (wxTreeItemId id = tree->GetFirstChild(parent, cookie); id.IsOk(); id = tree->GetNextChild(parent, cookie)) {
                wxRect rect;
                ASSERT_TRUE(tree->GetBoundingRect(id, rect, true));
                EXPECT_LE(rect.GetRight(), inside) << tree->GetItemText(id);
                ++entries;
                walk(id);
            }
        };
        walk(tree->GetRootItem());
        EXPECT_FALSE(SaveScreenshot(Shot("statprofile-names"), dlg).empty());
        dlg->EndModal(wxID_CANCEL);
    });
    ClickTool(stat->m_pToolBar, CStatDiagrPanel::ID_PROFILE_VERWALTEN);
    EXPECT_EQ(driver.Count(), 1);
    EXPECT_GE(entries, 3);
}

TEST_P(DefaultSize, StatisticsProfileAddButtonScreenshot)
{
    m_pFrame->GetNotebook()->SetSelection(1);
    auto* stat = dynamic_cast<CStatDiagrPanel*>(m_pFrame->GetNotebook()->GetPage(1));
    ASSERT_TRUE(stat);
    RunEvents(300);
    int added = -1;
    TModalDriver driver([&](wxDialog* d) {
        auto* dlg = dynamic_cast<CStatProfilDlg*>(d);
        ASSERT_TRUE(dlg);
        wxWindow* button = dlg->FindWindow(ID_STATPROFIL_MESSW_ADD);
        ASSERT_TRUE(button);
        ASSERT_TRUE(WaitSettled(dlg, {button}));
        ExpectPaneRowWhole(button);
        // The profile choice shows the demonstration's profile names whole.
        auto* choice = dynamic_cast<wxChoice*>(dlg->FindWindow(ID_STATPROFIL_CHOICE));
        ASSERT_TRUE(choice);
        EXPECT_GE(choice->GetCount(), 1u);
        EXPECT_GE(choice->GetSize().x, choice->GetBestSize().x) << choice->GetStringSelection();

        // A counter chosen in the tree, the button clicked: one more bar.
        wxTreeCtrl* tree = dlg->GetTree();
        wxTreeItemIdValue cookie;
        const wxTreeItemId dev = tree->GetFirstChild(tree->GetRootItem(), cookie);
        wxTreeItemIdValue cookie2;
        tree->SelectItem(tree->GetFirstChild(dev, cookie2));
        ASSERT_TRUE(WaitUntil([&] { return button->IsEnabled(); }, "the add button enabled"));
        ASSERT_TRUE(WaitSettled(dlg, {button}));
        ASSERT_TRUE(WaitPainted(button));
        // The arrow is drawn on it.
        const wxImage img = GrabScreen(button).ConvertToImage();
        EXPECT_GT(CountPixelsNot(img, wxColour(img.GetRed(2, 2), img.GetGreen(2, 2), img.GetBlue(2, 2))), 40);
        EXPECT_FALSE(SaveScreenshot(Shot("statprofile"), dlg).empty());
        CStatProfilGraphsList* list = dlg->GetGraphsCtrl()->GetList();
        const int before = list->GetItemCount();
        ClickOn(button);
        added = list->GetItemCount() - before;
        dlg->EndModal(wxID_CANCEL);
    });
    ClickTool(stat->m_pToolBar, CStatDiagrPanel::ID_PROFILE_VERWALTEN);
    EXPECT_EQ(driver.Count(), 1);
    EXPECT_EQ(added, 1);
    EXPECT_TRUE(m_Ui.Shown().empty());
}

TEST_P(DefaultSize, DisplayProfileAddButtonScreenshot)
{
    auto* diagram = dynamic_cast<CMesswDiagrPanel*>(m_pFrame->GetNotebook()->GetPage(0));
    ASSERT_TRUE(diagram);
    int added = -1;
    TModalDriver driver([&](wxDialog* d) {
        auto* dlg = dynamic_cast<CProfilDlg*>(d);
        ASSERT_TRUE(dlg);
        wxWindow* button = dlg->FindWindow(ID_PROFIL_MESSW_ADD);
        ASSERT_TRUE(button);
        ASSERT_TRUE(WaitSettled(dlg, {button}));
        ExpectPaneRowWhole(button);
        // The device's last value chosen in the tree: the button shows its arrow and
        // adds that value.
        wxTreeCtrl* tree = dlg->GetTree();
        wxTreeItemId last;
        std::function<void(wxTreeItemId)> walk = [&](wxTreeItemId parent) {
            wxTreeItemIdValue cookie;
            for (wxTreeItemId id = tree->GetFirstChild(parent, cookie); id.IsOk(); id = tree->GetNextChild(parent, cookie)) {
                if (dynamic_cast<TProfilMesswTreeItemData*>(tree->GetItemData(id)))
                    last = id;
                walk(id);
            }
        };
        walk(tree->GetRootItem());
        ASSERT_TRUE(last.IsOk());
        tree->SelectItem(last);
        ASSERT_TRUE(WaitUntil([&] { return button->IsEnabled(); }, "the add button enabled"));
        ASSERT_TRUE(WaitSettled(dlg, {button}));
        ASSERT_TRUE(WaitPainted(button));
        const wxImage img = GrabScreen(button).ConvertToImage();
        EXPECT_GT(CountPixelsNot(img, wxColour(img.GetRed(2, 2), img.GetGreen(2, 2), img.GetBlue(2, 2))), 40);
        EXPECT_FALSE(SaveScreenshot(Shot("displayprofile"), dlg).empty());
        auto count = [&] {
            return dlg->GetGraphsAna()->GetList()->GetItemCount() + dlg->GetGraphsDig()->GetList()->GetItemCount();
        };
        const int before = count();
        ClickOn(button);
        added = count() - before;
        dlg->EndModal(wxID_CANCEL);
    });
    ClickTool(diagram->m_pToolBar, CMesswDiagrPanel::ID_PROFILE_VERWALTEN);
    EXPECT_EQ(driver.Count(), 1);
    EXPECT_EQ(added, 1);
    EXPECT_TRUE(m_Ui.Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, DefaultSize, ::testing::Values("de", "fr", "cs"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
INSTANTIATE_TEST_SUITE_P(Languages, NarrowValues, ::testing::Values("it"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
INSTANTIATE_TEST_SUITE_P(Languages, DefaultSizeValues, ::testing::Values("de", "en", "fr", "it", "es", "da", "nl", "cs"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

#endif
