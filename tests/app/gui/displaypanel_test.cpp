// The current-values page on a real window against the logger simulator.
#include "displaypanel.h"

#include "einheit.h"
#include "guitest.h"
#include "loggersim.h"
#include "scriptedinteraction.h"
#include "setupfile.h"
#include "steadyscrollbars.h"
#include "wxinteraction.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choicebk.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/uiaction.h>

namespace {

class DisplayPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        TEinheit::InitTexts();
        m_Main = new wxFrame(nullptr, wxID_ANY, "Dabrel", wxDefaultPosition, wxSize(1200, 500));
    }
    void TearDown() override
    {
        m_Main->Destroy();
        wxTheApp->ProcessIdle();
    }

    // The page for the simulator's logger with these devices, shown and activated.
    CDisplayPanel* Show(const TLoggerSim& sim, const std::vector<int>& devices, bool can)
    {
        TSetupData& setup = m_SetupFile.m_SetupData;
        setup = sim.Setup(TSetupData::lgrStork, true);
        setup.SetLogMode(can ? TSetupData::logCAN : TSetupData::logDL);
        setup.SetAnzDev(static_cast<int>(devices.size()));
        for (size_t i = 0; i < devices.size(); ++i)
            setup.SetDevID(static_cast<int>(i), devices[i]);
        m_SetupFile.m_Bezeichnungen.Create(64, 64, 8);
        auto* panel = new CDisplayPanel(m_Main, &m_SetupFile);
        m_Main->Show();
        panel->m_RefreshFlags = REFRESH_START;
        panel->Activate(true);
        return panel;
    }

    // One tick of the page's timer, as the running timer sends it; false once it stopped.
    static bool Tick(CDisplayPanel* panel)
    {
        if (!panel->IsTimerRunning())
            return false;
        panel->GetTimer().Notify();
        return true;
    }

    // The colour the screen shows at the middle of value i's cell col, near its right end.
    static wxColour CellPixel(const CDisplayDevPage* page, bool digital, int i, int col)
    {
        wxRect cell;
        if (!page->GetCellRect(digital, i, col, cell))
            return wxNullColour;
        wxListCtrl* list = digital ? page->GetListDig() : page->GetListAna();
        const wxPoint at = list->ClientToScreen(wxPoint(cell.GetRight() - 3, cell.GetTop() + cell.GetHeight() / 2));
        EXPECT_TRUE(WaitPainted(list));
        return ScreenColourAt(at);
    }

    CScriptedInteraction m_Ui;
    TInteractionScope m_Scope{m_Ui};
    TSetupFile m_SetupFile;
    wxFrame* m_Main = nullptr;
};

} // namespace

TEST_F(DisplayPanel, ShowsTheValuesOfTheLoggersRecordScreenshot)
{
    TLoggerSim sim("logger = stork\nmode = dl\ndevices = 48\ncurrent = 7\n"
                   "dev1.ana = 9:215 9:-50 9:3000\ndev1.dig = 1\n");
    m_SetupFile.m_Bezeichnungen.Create(64, 64, 8);
    CDisplayPanel* panel = Show(sim, {48}, false);
    m_SetupFile.m_Bezeichnungen.Dev(0).m_Bez = "Kessel";
    m_SetupFile.m_Bezeichnungen.Dev(0).SetBezAnalog(0, "Vorlauf");
    panel->m_RefreshFlags = REFRESH_SETUP;
    panel->DoRefresh();
    panel->EnableAutoRefresh(true);
    ASSERT_TRUE(WaitFor([&] { return !panel->GetLastUpdateTxt().empty(); }, 15000));
    EXPECT_TRUE(panel->GetLastUpdateTxt().StartsWith("Letzte Aktualisierung um "));
    EXPECT_TRUE(panel->GetStatusTxt().StartsWith("Aktualisierung in ")) << panel->GetStatusTxt();
    EXPECT_TRUE(m_Ui.Shown().empty());

    wxChoicebook* book = panel->GetBook();
    ASSERT_EQ(book->GetPageCount(), 1u);
    std::unique_ptr<CDevice> finch(CDevice::Create(48));
    EXPECT_EQ(book->GetPageText(0), wxString::Format("Gerät1 (%s) - Kessel", finch->GetStdBez()));
    auto* page = static_cast<CDisplayDevPage*>(book->GetPage(0));
    wxListCtrl* ana = page->GetListAna();
    ASSERT_EQ(page->GetAnz(false), finch->GetAnzAnalog());
    EXPECT_EQ(page->GetText(false, 0, 0), finch->GetStdBezAna(0, false, 0));
    EXPECT_EQ(page->GetText(false, 0, 1), "Vorlauf");
    // The values as the device model writes them, up to the highest temperature a
    // Finch measures (beyond it see the Osprey below).
    TMesswerte logged(finch->GetAnzAnalog(), finch->GetAnzDigital());
    logged.m_Analog[0] = TMesswAnalog(TEinheit(9), 215);
    logged.m_Analog[1] = TMesswAnalog(TEinheit(9), -50);
    logged.m_Analog[2] = TMesswAnalog(TEinheit(9), 3000);
    logged.m_Digital[0] = TMesswDigital(1, true);
    const TMesswerte shown = TMesswerte::FromLogged(logged);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(page->GetText(false, i, 2), shown.m_Analog[i].GetText()) << i;
    EXPECT_EQ(page->GetText(true, 0, 2), shown.m_Digital[0].GetText(true));

    ASSERT_TRUE(WaitSettled(m_Main, {ana}));
    ASSERT_TRUE(WaitPainted(m_Main));
    SaveScreenshot("current-values", m_Main);
    // Odd rows are tinted: a pixel right of the value text in row 1.
    wxRect row;
    ASSERT_TRUE(ana->GetItemRect(1, row));
    const wxPoint at = ana->ClientToScreen(wxPoint(row.GetRight() - 3, row.GetTop() + row.GetHeight() / 2));
    ASSERT_TRUE(WaitPainted(ana));
    EXPECT_EQ(ScreenColourAt(at), wxColour(235, 235, 235));

    // Leaving the page stops the refresh.
    panel->Activate(false);
    EXPECT_FALSE(panel->IsTimerRunning());
}

TEST_F(DisplayPanel, ShowsTheTextsOfTheDeviceModelScreenshot)
{
    // An Osprey's record: a temperature, one above and one below what its sensors
    // measure, an empty sensor input, and of its two meters the first inactive (its
    // numbers are still sent) and the second active.
    std::string rules = "9:215 9:5000 9:-1200 0:0";
    for (int i = 4; i < 16; ++i)
        rules += " 0:0";
    rules += " 3:30 3:0 3:0 0:0 0:55 0:22345 32:1250 35:22345";
    TLoggerSim sim("logger = stork\nmode = dl\ndevices = 128\ndev1.ana = " + rules + "\ndev1.dig = 1 0 1\n");
    m_Main->SetSize(1200, 760);
    CDisplayPanel* panel = Show(sim, {128}, false);
    ASSERT_TRUE(WaitFor([&] { return !panel->GetLastUpdateTxt().empty(); }, 15000)) << panel->GetStatusTxt();
    EXPECT_TRUE(m_Ui.Shown().empty());

    auto* page = static_cast<CDisplayDevPage*>(panel->GetBook()->GetPage(0));
    ASSERT_EQ(page->GetAnz(false), 24);
    const std::pair<int, const char*> rows[] = {
        {0, "21.5 °C"},      {1, "9999.9 °C"}, {2, "-999.9 °C"},        {3, "- - -"},
        {15, "- - -"},       {16, "30"},      {19, "- - -"},           {20, "- - -"},
        {21, "- - -"},       {22, "12.50 kW"},  {23, "2234.5 kWh"},
    };
    for (const auto& [row, text] : rows)
        EXPECT_EQ(page->GetText(false, row, 2), wxString::FromUTF8(text)) << row;
    EXPECT_EQ(page->GetText(false, 0, 0), "Sensor 1");
    EXPECT_EQ(page->GetText(false, 20, 0), "Leistung 1");
    EXPECT_EQ(page->GetText(false, 23, 0), "Energie 2");
    ASSERT_EQ(page->GetAnz(true), 13);
    EXPECT_EQ(page->GetText(true, 0, 2), "Ein");
    EXPECT_EQ(page->GetText(true, 1, 2), "Aus");

    ASSERT_TRUE(WaitSettled(m_Main, {page->GetListAna(), page->GetListDig()}));
    ASSERT_TRUE(WaitPainted(m_Main));
    SaveScreenshot("current-values-osprey", m_Main);
    // Even rows on white, odd ones tinted, in both lists.
    for (bool digital : {false, true}) {
        EXPECT_EQ(CellPixel(page, digital, 0, 2), *wxWHITE);
        EXPECT_EQ(CellPixel(page, digital, 1, 2), wxColour(235, 235, 235));
        EXPECT_EQ(CellPixel(page, digital, 1, 0), wxColour(235, 235, 235));
    }
}

TEST_F(DisplayPanel, ALongOwnNameIsCutShortAndALargeValueWidensItsColumnScreenshot)
{
    std::string rules = "9:215";
    for (int i = 1; i < 20; ++i)
        rules += " 0:0";
    // Meter 1: its power (that marks it as present) and its energy.
    rules += " 32:250 35:99999999 0:0 0:0";
    TLoggerSim sim("logger = stork\nmode = dl\ndevices = 128\ndev1.ana = " + rules + "\ndev1.dig = 1\n");
    m_Main->SetSize(800, 600);
    CDisplayPanel* panel = Show(sim, {128}, false);
    const wxString longName = "Kollektor auf dem Dach der Garage, Südseite, über dem Heizraum neben dem Kamin";
    m_SetupFile.m_Bezeichnungen.Dev(0).SetBezAnalog(0, longName);
    panel->m_RefreshFlags = REFRESH_SETUP;
    panel->DoRefresh();
    panel->EnableAutoRefresh(true);
    ASSERT_TRUE(WaitFor([&] { return !panel->GetLastUpdateTxt().empty(); }, 15000)) << panel->GetStatusTxt();
    ASSERT_TRUE(WaitSettled(m_Main, {panel}));

    auto* page = static_cast<CDisplayDevPage*>(panel->GetBook()->GetPage(0));
    wxListCtrl* ana = page->GetListAna();
    ASSERT_EQ(page->GetWholeText(false, 0, 1), longName);
    EXPECT_LT(ana->GetColumnWidth(1), ana->GetTextExtent(longName).x);
    // Shortened to its cell, the beginning kept.
    const wxString shown = page->GetText(false, 0, 1);
    EXPECT_TRUE(page->IsCut(false, 0, 1));
    EXPECT_TRUE(shown.StartsWith("Kollektor")) << shown;
    EXPECT_LE(ana->GetTextExtent(shown).x + 8, ana->GetColumnWidth(1)) << shown;
    // The meter's reading came wider than the column was made for; it is whole.
    const wxString reading = page->GetText(false, 21, 2);
    EXPECT_GT(ana->GetTextExtent(reading).x, ana->GetTextExtent(wxString::FromUTF8("-9999.9 °C")).x) << reading;
    wxRect cell;
    ASSERT_TRUE(page->GetCellRect(false, 21, 2, cell));
    EXPECT_LT(ana->GetTextExtent(reading).x, cell.width) << reading;
    // Both groups side by side, the values within the window.
    EXPECT_EQ(page->GetLayout(), TGroupsLayout::SideBySide);
    const wxRect inside(m_Main->ClientToScreen(wxPoint(0, 0)), m_Main->GetClientSize());
    for (wxListCtrl* list : {ana, page->GetListDig()}) {
        EXPECT_TRUE(inside.Contains(list->GetScreenRect()));
        int columns = 0;
        for (int col = 0; col < list->GetColumnCount(); ++col)
            columns += list->GetColumnWidth(col);
        EXPECT_LE(columns, list->GetClientSize().x);
    }
    SaveScreenshot("current-values-long-name", m_Main);
}

TEST_F(DisplayPanel, AWindowTooLowForTheRowsScrollsItsListsWithBarsAlwaysShownScreenshot)
{
    TLoggerSim sim("logger = stork\nmode = dl\ndevices = 128\n");
    m_Main->SetSize(800, 260);
    CDisplayPanel* panel = Show(sim, {128}, false);
    auto* page = static_cast<CDisplayDevPage*>(panel->GetBook()->GetPage(0));
    ASSERT_TRUE(WaitFor([&] { return page->GetListsLayout().scroll; })) << page->GetListsLayout().columnsAna;
    ASSERT_TRUE(WaitSettled(m_Main, {page->GetListAna(), page->GetListDig()}));
    EXPECT_EQ(page->GetListsLayout().columnsAna, 1);
    // The bars stand beside the rows, not over them: the lists' insides are narrower.
    for (wxListCtrl* list : {page->GetListAna(), page->GetListDig()}) {
        EXPECT_TRUE(HasSteadyScrollbars(list));
        EXPECT_LT(list->GetClientSize().x, list->GetSize().x - 8);
    }
    EXPECT_TRUE(HasSteadyScrollbars(panel));
    SaveScreenshot("current-values-scrolled", m_Main);

    // High enough for every row of one column: no bar, one column each.
    m_Main->SetSize(1200, 800);
    ASSERT_TRUE(WaitFor([&] { return !page->GetListsLayout().scroll; }));
    ASSERT_TRUE(WaitSettled(m_Main, {page->GetListAna(), page->GetListDig()}));
    EXPECT_EQ(page->GetListsLayout().columnsAna, 1);
    EXPECT_EQ(page->GetListAna()->GetClientSize().x, page->GetListAna()->GetSize().x -
                                                        2 * page->GetListAna()->GetWindowBorderSize().x);
}

TEST_F(DisplayPanel, CountsDownTheWaitsAndStopsAtTheSixth)
{
    TLoggerSim sim("logger = stork\nmode = dl\ndevices = 48\ncurrent.none = 1\n");
    CDisplayPanel* panel = Show(sim, {48}, false);
    const TAktMesswTimer& refresh = panel->GetRefresh();
    ASSERT_TRUE(WaitFor([&] { return refresh.m_State == TAktMesswTimer::StateWait; }));
    ASSERT_EQ(sim.Requests("AB").size(), 1u);
    // The logger asked for 10 seconds; a real tick may have passed meanwhile.
    while (refresh.m_Countdown > 1)
        ASSERT_TRUE(Tick(panel));
    EXPECT_EQ(panel->GetStatusTxt(), "Messwerte anfordern... (Aktualisierung in 1 Sekunde)");
    EXPECT_EQ(sim.Requests("AB").size(), 1u);
    // Each wait is followed by a request when it ran out; the sixth wait in a row stops.
    for (size_t request = 2; request <= 6; ++request) {
        SCOPED_TRACE(request);
        ASSERT_TRUE(Tick(panel));
        EXPECT_EQ(sim.Requests("AB").size(), request);
        if (request == 6)
            break;
        EXPECT_EQ(refresh.m_WaitSum, 10 * static_cast<int>(request));
        EXPECT_EQ(panel->GetStatusTxt(), "Messwerte anfordern... (Aktualisierung in 10 Sekunden)");
        EXPECT_TRUE(m_Ui.Shown().empty());
        for (int i = 0; i < 9; ++i)
            ASSERT_TRUE(Tick(panel));
        EXPECT_EQ(sim.Requests("AB").size(), request);
    }
    EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{39});
    EXPECT_EQ(panel->GetStatusTxt(), "Aktualisierung wegen Fehler gestoppt!");
    EXPECT_FALSE(panel->IsTimerRunning());
    EXPECT_TRUE(panel->GetLastUpdateTxt().empty());
    RunEvents(1200);
    EXPECT_EQ(sim.Requests("AB").size(), 6u);
}

TEST_F(DisplayPanel, FollowsAWaitAnswerWithItsCountdown)
{
    TLoggerSim sim("logger = stork\nmode = dl\ndevices = 48\ncurrent.none = 1\n");
    CDisplayPanel* panel = Show(sim, {48}, false);
    ASSERT_TRUE(WaitFor([&] { return panel->GetRefresh().m_State == TAktMesswTimer::StateWait; }));
    RunEvents(100);
    EXPECT_TRUE(panel->GetStatusTxt() == "Messwerte anfordern... (Aktualisierung in 10 Sekunden)" ||
                panel->GetStatusTxt() == "Messwerte anfordern... (Aktualisierung in 9 Sekunden)")
        << panel->GetStatusTxt();
    EXPECT_TRUE(panel->IsTimerRunning());
    EXPECT_TRUE(panel->GetLastUpdateTxt().empty());
    // A modal action of the main window pauses the refresh, and it goes on after.
    panel->EnableAutoRefresh(false);
    EXPECT_FALSE(panel->IsTimerRunning());
    EXPECT_TRUE(panel->GetStatusTxt().empty());
    panel->EnableAutoRefresh(true);
    EXPECT_TRUE(panel->IsTimerRunning());
    EXPECT_FALSE(panel->GetStatusTxt().empty());
}

TEST_F(DisplayPanel, CanModeAsksOnlyForTheSelectedPage)
{
    TLoggerSim sim("logger = stork\nmode = can\ndevices = 48 16\ndev2.ana = 9:100 9:101 9:102 9:103\n");
    CDisplayPanel* panel = Show(sim, {48, 16}, true);
    ASSERT_TRUE(WaitFor([&] { return !panel->GetLastUpdateTxt().empty(); }, 15000));
    EXPECT_EQ(sim.Requests("AB"), std::vector<std::string>{"AB 01"});
    auto* second = static_cast<CDisplayDevPage*>(panel->GetBook()->GetPage(1));
    EXPECT_EQ(second->GetListAna()->GetItemText(0, 2), "");

    panel->GetBook()->SetSelection(1);
    EXPECT_TRUE(panel->GetLastUpdateTxt().empty());
    ASSERT_TRUE(WaitFor([&] { return !panel->GetLastUpdateTxt().empty(); }, 15000));
    EXPECT_EQ(sim.Requests("AB"), (std::vector<std::string>{"AB 01", "AB 02"}));
    EXPECT_FALSE(second->GetListAna()->GetItemText(0, 2).empty());
    EXPECT_TRUE(m_Ui.Shown().empty());
}

TEST_F(DisplayPanel, CanPageSwitchStartsTheWaitsAnew)
{
    TLoggerSim sim("logger = stork\nmode = can\ndevices = 48 16\ncurrent.busy = 3\n");
    CDisplayPanel* panel = Show(sim, {48, 16}, true);
    const TAktMesswTimer& refresh = panel->GetRefresh();
    ASSERT_TRUE(WaitFor([&] { return refresh.m_State == TAktMesswTimer::StateWait; }));
    EXPECT_EQ(refresh.m_WaitSum, 3);
    EXPECT_EQ(sim.Requests("AB"), std::vector<std::string>{"AB 01"});

    // The busy logger is asked for the other device at the next tick, its waits
    // counted from 0.
    panel->GetBook()->SetSelection(1);
    EXPECT_EQ(refresh.m_WaitSum, 0);
    EXPECT_EQ(panel->GetStatusTxt(), "Aktualisierung in 1 Sekunde...");
    ASSERT_TRUE(Tick(panel));
    EXPECT_EQ(sim.Requests("AB"), (std::vector<std::string>{"AB 01", "AB 02"}));
    EXPECT_EQ(refresh.m_WaitSum, 3);
    EXPECT_EQ(panel->GetStatusTxt(), "Messwerte anfordern... (Aktualisierung in 3 Sekunden)");
    EXPECT_TRUE(m_Ui.Shown().empty());
}

TEST_F(DisplayPanel, AFailureStopsAndKeepsTheValues)
{
    TLoggerSim sim("logger = stork\nmode = dl\ndevices = 48\nfault = AB short 2\n");
    CDisplayPanel* panel = Show(sim, {48}, false);
    ASSERT_TRUE(WaitFor([&] { return !panel->GetLastUpdateTxt().empty(); }, 15000));
    const wxString last = panel->GetLastUpdateTxt();
    auto* page = static_cast<CDisplayDevPage*>(panel->GetBook()->GetPage(0));
    const wxString value = page->GetListAna()->GetItemText(0, 2);
    EXPECT_FALSE(value.empty());
    // Make the next request due now instead of in 30 seconds.
    panel->Activate(false);
    panel->EnableAutoRefresh(true);
    const_cast<TAktMesswTimer&>(panel->GetRefresh()).m_Countdown = 1;
    ASSERT_TRUE(WaitFor([&] { return panel->GetRefresh().IsStopped(); }));
    EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{36});
    EXPECT_EQ(panel->GetStatusTxt(), "Aktualisierung wegen Fehler gestoppt!");
    EXPECT_EQ(panel->GetLastUpdateTxt(), last);
    EXPECT_EQ(page->GetListAna()->GetItemText(0, 2), value);
    EXPECT_FALSE(panel->IsTimerRunning());
    // Coming back to the page starts over.
    panel->Activate(true);
    EXPECT_FALSE(panel->GetRefresh().IsStopped());
    EXPECT_TRUE(panel->IsTimerRunning());
}

namespace {

// Notes each modal dialog and lets it be shown.
class TDialogsSeen : public wxModalDialogHook {
public:
    TDialogsSeen() { Register(); }
    ~TDialogsSeen() override { Unregister(); }

    struct TSeen {
        wxString title;
        wxWindow* parent;
        bool mainEnabled;
    };
    std::vector<TSeen> m_Seen;

protected:
    int Enter(wxDialog* dialog) override
    {
        wxWindow* parent = dialog->GetParent();
        m_Seen.push_back({dialog->GetTitle(), parent, parent && wxGetTopLevelParent(parent)->IsEnabled()});
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

} // namespace

TEST_F(DisplayPanel, TheRealMessageBoxOfAFailureIsAnsweredWhileTheWindowsAreDisabled)
{
    CWxInteraction boxes;
    TInteractionScope scope(boxes);
    TDialogsSeen seen;
    TLoggerSim sim("logger = stork\nmode = dl\ndevices = 48\nfault = AB short all\n");
    // Once the box is up, Return with the pointer over the window, as a user would
    // (a press that comes before the box is mapped goes elsewhere; the next one counts).
    wxTimer keys;
    int presses = 0;
    keys.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (seen.m_Seen.empty() || ++presses > 10)
            return;
        wxUIActionSimulator user;
        user.MouseMove(m_Main->GetScreenRect().GetPosition() + wxPoint(600, 250));
        user.Char(WXK_RETURN);
    });
    keys.Start(500);
    CDisplayPanel* panel = Show(sim, {48}, false);
    ASSERT_TRUE(WaitFor([&] { return panel->GetRefresh().IsStopped(); }, 15000));
    keys.Stop();
    ASSERT_EQ(seen.m_Seen.size(), 1u);
    EXPECT_EQ(seen.m_Seen[0].title, "Dabrel - Message: 1.036");
    // The page is the box's parent; the library hangs modal boxes on its window.
    ASSERT_TRUE(seen.m_Seen[0].parent);
    EXPECT_EQ(wxGetTopLevelParent(seen.m_Seen[0].parent), m_Main);
    // The request keeps every window disabled, the box comes up above them all the same.
    EXPECT_FALSE(seen.m_Seen[0].mainEnabled);
    EXPECT_LE(presses, 10);
    EXPECT_TRUE(m_Main->IsEnabled());
    EXPECT_EQ(panel->GetStatusTxt(), "Aktualisierung wegen Fehler gestoppt!");
}

TEST_F(DisplayPanel, NoDevicesNoRequest)
{
    TLoggerSim sim("logger = stork\nmode = can\ndevices = 48\n");
    CDisplayPanel* panel = Show(sim, {}, true);
    RunEvents(500);
    EXPECT_EQ(panel->GetBook()->GetPageCount(), 0u);
    EXPECT_TRUE(sim.Log().empty());
    EXPECT_TRUE(m_Ui.Shown().empty());
    EXPECT_TRUE(panel->GetStatusTxt().empty());
    EXPECT_FALSE(panel->IsTimerRunning());
}
