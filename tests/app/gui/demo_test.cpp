// The demonstration of scripts/run.sh --demo: its simulated logger and installation,
// read out through the logger menu of the real main window, fill the statistics page
// with the heat meters' bars and their information box.
#include "mainframe.h"

#include "cfgbasestest.h"
#include "guitest.h"
#include "kunden.h"
#include "lgrgrebe.h"
#include "loggersim.h"
#include "scriptedinteraction.h"
#include "setupfile.h"
#include "startup.h"
#include "statdiagrcanvas.h"
#include "statdiagrpanel.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/notebook.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cstdlib>

#if defined(DABREL_DEMODATA)

namespace {

// Pixels of the image within tol of the colour.
int CountPixels(const wxImage& img, const TRgb& c, int tol = 30)
{
    int n = 0;
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x)
            n += std::abs(img.GetRed(x, y) - c.r) <= tol && std::abs(img.GetGreen(x, y) - c.g) <= tol &&
                 std::abs(img.GetBlue(x, y) - c.b) <= tol;
    return n;
}

} // namespace

TEST(Demonstration, StatisticsShowBarsAfterAReadOutScreenshot)
{
    TTimeZoneScope tz("Europe/Berlin");
    TTempDir dir;
    TCfgBasesScope bases(TempCfgBases(dir));
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    InitTextTables(); // the unit texts, as the start-up fills them

    // The logger and the installation as scripts/run.sh --demo makes them.
    wxString scenario;
    ASSERT_TRUE(wxFFile(wxString(DABREL_SOURCE_DIR) + "/tools/demodata/demo.scenario").ReadAll(&scenario));
    TLoggerSim sim(scenario.utf8_string());
    ASSERT_TRUE(sim.IsReady());
    wxArrayString out, err;
    ASSERT_EQ(wxExecute(wxString::Format("\"%s\" \"%s\" %d", DABREL_DEMODATA, dir.File("demo"), sim.Port()), out, err,
                        wxEXEC_SYNC | wxEXEC_NODISABLE),
              0)
        << wxJoin(err, '\n');
    ASSERT_EQ(out.size(), 1u);
    TDabrelAppData app;
    ASSERT_EQ(app.m_CfgMain.Load(out[0] + "/Quaver Regeltechnik/Dabrel/Dabrel.xml"), 0);
    app.m_LangID.SetLangId(wxLANGUAGE_GERMAN);
    const wxString data = app.m_CfgMain.GetDataDir();

    // The setup stores the storage criterion the logger reports: a record every 10 minutes.
    {
        auto ch = sim.Channel(true);
        ASSERT_TRUE(ch->Open());
        int kind = 0, value = 0;
        ASSERT_TRUE(CLgrBaseGrebeStork::GetAbspKrit(*ch, kind, value));
        ch->Close();
        TSetupFile setup;
        ASSERT_EQ(setup.Load(GetKundeDir(data, "Demo") + "/Setup.xml"), 0);
        EXPECT_EQ(kind, TSetupData::abspZeit);
        EXPECT_EQ(value, 600);
        EXPECT_EQ(setup.m_SetupData.GetAbspKrit(), kind);
        EXPECT_EQ(setup.m_SetupData.GetAbspWert(), value);
    }

    CMainFrame* frame = new CMainFrame(app);
    ASSERT_TRUE(frame->Create());
    frame->SetSize(1000, 700);
    frame->Show();
    RunEvents(300);
    EXPECT_EQ(frame->GetTitle(), "Dabrel - Demo");

    // "Logger > Daten auslesen"; its window is closed once the read-out is over.
    bool done = false;
    wxTimer poll;
    TModalDriver driver([&](wxDialog* shown) { poll.Start(100); });
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxWindow* close = wxWindow::FindWindowById(wxID_CLOSE);
        if (!close || !close->IsEnabled())
            return;
        poll.Stop();
        done = wxWindow::FindWindowByLabel(wxString::FromUTF8("Auslesen des Loggers erfolgreich beendet!")) != nullptr;
        ClickOn(close);
    });
    wxCommandEvent readOut(wxEVT_MENU, ID_LOGGER_AUSLESEN);
    frame->ProcessWindowEvent(readOut);
    EXPECT_TRUE(done);
    EXPECT_TRUE(ui.ShownNumbers().empty());
    // Five and a half days of ten-minute records.
    wxArrayString days;
    wxDir::GetAllFiles(GetKundeLogXDir(data, "Demo"), &days, "D*.log");
    EXPECT_EQ(days.size(), 6u);

    frame->GetNotebook()->SetSelection(1);
    auto* page = dynamic_cast<CStatDiagrPanel*>(frame->GetNotebook()->GetPage(1));
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return page->m_pCanvas->IsShownOnScreen(); }));
    RunEvents(300);
    CStatChart& chart = page->m_pCanvas->Chart();
    ASSERT_TRUE(chart.Graphs());
    ASSERT_EQ(chart.Graphs()->AnzGraphs(), 2);
    // The newest week: Monday 29 April to Friday 3 May carry energy, the weekend none.
    const TStatZeitpArr& zeitp = chart.Graphs()->GetZeitpArr();
    ASSERT_EQ(zeitp.AnzZeitp(), 7);
    EXPECT_GT(zeitp.Zeitp(2)->m_Messw[0].m_Wert, 700); // 0.1 kWh: a full day of meter 1
    EXPECT_GT(zeitp.Zeitp(2)->m_Messw[1].m_Wert, 250);

    // A click into the chart, then the mouse over Wednesday: its information box.
    const wxPoint over =
        page->m_pCanvas->ClientToScreen(wxPoint((chart.m_SkalX.SlotLeft(2) + chart.m_SkalX.SlotRight(2)) / 2,
                                                chart.m_PlotRect.y + chart.m_PlotRect.h * 2 / 3));
    wxUIActionSimulator sim2;
    sim2.MouseMove(over);
    RunEvents(100);
    sim2.MouseClick();
    ASSERT_TRUE(WaitFor([&] { return page->m_pCanvas->HasFocus(); }));
    sim2.MouseMove(over + wxPoint(2, 2));
    RunEvents(300);
    EXPECT_EQ(chart.m_iHover, 2);
    ASSERT_EQ(chart.m_InfoBox.AnzItems(), 2);
    EXPECT_EQ(chart.m_InfoBox.m_Lines[0].m_WertText, "71.5 kWh");
    EXPECT_EQ(chart.m_InfoBox.m_Lines[1].m_WertText, "28.6 kWh");

    // The bars in their profile colours, drawn.
    page->m_pCanvas->Refresh(false);
    page->m_pCanvas->Update();
    RunEvents(100);
    const wxImage img = page->m_pCanvas->GetScreenBuffer().ConvertToImage();
    EXPECT_GT(CountPixels(img, TRgb(220, 60, 40)), 1000);
    EXPECT_GT(CountPixels(img, TRgb(40, 90, 200)), 1000);
    EXPECT_FALSE(SaveScreenshot("demo_statistics", frame).empty());
    frame->Destroy();
    RunEvents(50);
}

#endif
