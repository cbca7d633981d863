// The demonstration of scripts/run.sh --demo: its simulated logger and installation,
// read out through the logger menu of the real main window, fill the statistics page
// with the heat meters' bars and their information box.
#include "mainframe.h"

#include "cfgbasestest.h"
#include "configdabrel.h"
#include "configlang.h"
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
    TLoggerSim sim(DemoScenario());
    ASSERT_TRUE(sim.IsReady());
    const wxString cfg = MakeDemoInstallation(DABREL_DEMODATA, dir.File("demo"), sim.Port());
    ASSERT_FALSE(cfg.empty());
    TDabrelAppData app;
    ASSERT_EQ(app.m_CfgMain.Load(cfg), 0);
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

namespace {

// dabrel_demodata in the language of its folder's "Lang.xml"; the customer's settings.
TSetupFile RunDemoData(const TTempDir& dir, const char* lang, const wxString& dataArg = wxString())
{
    CConfigLang l;
    l.SetLangId(lang == wxString("fr") ? wxLANGUAGE_FRENCH : wxLANGUAGE_ENGLISH);
    const wxString cfgDir = dir.File("demo/cfg/Quaver Regeltechnik/Dabrel");
    wxFileName::Mkdir(cfgDir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    EXPECT_TRUE(l.Store(cfgDir + "/Lang.xml"));
    wxArrayString out, err;
    EXPECT_EQ(wxExecute(wxString::Format("\"%s\" \"%s\" 4711 %s", DABREL_DEMODATA, dir.File("demo"), dataArg), out, err,
                        wxEXEC_SYNC | wxEXEC_NODISABLE),
              0)
        << wxJoin(err, '\n');
    CConfigMain cfg;
    EXPECT_EQ(cfg.Load(cfgDir + "/Dabrel.xml"), 0);
    TSetupFile setup;
    EXPECT_EQ(setup.Load(GetKundeDir(cfg.GetDataDir(), "Demo") + "/Setup.xml"), 0);
    return setup;
}

} // namespace

// The demonstration names its profiles and values in the chosen language (the manual's
// pictures of each language come from it); after a change of language its own names
// follow, what the user named stays.
TEST(Demonstration, NamesFollowTheLanguageAndTheUsersOwnStay)
{
    TTempDir dir;
    TSetupFile fr = RunDemoData(dir, "fr");
    ASSERT_EQ(fr.m_Profile.AnzProfile(), 2);
    EXPECT_EQ(fr.m_Profile.Profil(0).Name, wxString::FromUTF8("Températures"));
    EXPECT_EQ(fr.m_Profile.Profil(0).DiagrTitel, "Installation solaire");
    EXPECT_EQ(fr.m_Profile.Profil(1).Name, "Compteurs de chaleur");
    EXPECT_EQ(fr.m_StatProfile.AktuellProfil().Name, wxString::FromUTF8("Quantités de chaleur"));
    EXPECT_EQ(fr.m_Bezeichnungen.Dev(0).GetBezAnalog(0), "Capteur");
    EXPECT_EQ(fr.m_Bezeichnungen.Dev(0).GetBezAnalog(23), "Circuit de chauffage");

    // The user renames a profile and a value.
    fr.m_Profile.Profil(1).Name = "Mes compteurs";
    fr.m_Bezeichnungen.Dev(0).SetBezAnalog(1, "Tampon");
    CConfigMain cfg;
    ASSERT_EQ(cfg.Load(dir.File("demo/cfg/Quaver Regeltechnik/Dabrel/Dabrel.xml")), 0);
    ASSERT_TRUE(fr.Store(GetKundeDir(cfg.GetDataDir(), "Demo") + "/Setup.xml"));

    const TSetupFile en = RunDemoData(dir, "en");
    ASSERT_EQ(en.m_Profile.AnzProfile(), 2);
    EXPECT_EQ(en.m_Profile.Profil(0).Name, "Temperatures");
    EXPECT_EQ(en.m_Profile.Profil(0).DiagrTitel, "Solar system");
    EXPECT_EQ(en.m_Profile.Profil(1).Name, "Mes compteurs");
    EXPECT_EQ(en.m_Profile.Profil(1).DiagrTitel, "Power");
    EXPECT_EQ(en.m_StatProfile.AktuellProfil().DiagrTitel, "Heat quantities");
    EXPECT_EQ(en.m_Bezeichnungen.Dev(0).GetBezAnalog(0), "Collector");
    EXPECT_EQ(en.m_Bezeichnungen.Dev(0).GetBezAnalog(1), "Tampon");

    // A data folder of its own: where the manual's pictures want it.
    const wxString data = dir.File("home/Documents/Dabrel");
    RunDemoData(dir, "en", "\"" + data + "\"");
    ASSERT_EQ(cfg.Load(dir.File("demo/cfg/Quaver Regeltechnik/Dabrel/Dabrel.xml")), 0);
    EXPECT_EQ(cfg.GetDataDir(), data);
    EXPECT_TRUE(wxFileExists(GetKundeDir(data, "Demo") + "/Setup.xml"));
}

#endif
