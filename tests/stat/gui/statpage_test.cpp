#include "damageddayfiles.h"
#include "pdfprint.h"
#include "notizendsplpanel.h"
#include "scriptedinteraction.h"
#include "statdiagrprintout.h"
#include "statprofildlg.h"
#include "statpagefixture.h"

#include <wx/choice.h>
#include <wx/ffile.h>
#include <wx/generic/prntdlgg.h>
#include <wx/prntbase.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <atomic>
#include <thread>

namespace {

void SelectXRange(CStatDiagrPanel* page, int sel)
{
    PickChoice(page->m_pXRangeChoice, sel);
    RunEvents(100);
}

// Moves the real mouse over time point i of the plot, a little above the zero row.
void HoverOver(TStatPageFix& f, int i)
{
    const CStatSkalX& x = f.Chart().m_SkalX;
    const TStatRect& p = f.Chart().m_PlotRect;
    wxUIActionSimulator sim;
    sim.MouseMove(f.Screen((x.SlotLeft(i) + x.SlotRight(i)) / 2, p.y + p.h / 3));
    RunEvents(200);
}

void Key(int key, int modifiers = wxMOD_NONE)
{
    wxUIActionSimulator sim;
    sim.Char(key, modifiers);
    RunEvents(150);
}

} // namespace

TEST(StatPage, ShowsTheNewestWeekWithGraphsOfTheProfileScreenshot)
{
    TStatPageFix f;
    CStatDiagrPanel* page = f.page;
    ASSERT_EQ(page->m_pProfilChoice->GetCount(), 2u);
    EXPECT_EQ(page->m_pProfilChoice->GetStringSelection(), "Energie");
    EXPECT_EQ(page->GetXRange(), 0);
    EXPECT_EQ(page->GetDatum(), f.kunde.newest);
    EXPECT_TRUE(page->m_pSplitter->IsSplit());
    EXPECT_TRUE(page->m_pToolBar->GetToolState(CStatDiagrPanel::ID_GRID));

    // The unknown device and the negative value index are left out; two devices give
    // the "1/" prefixes.
    const TStatGraphsAttribute* g = f.Chart().Graphs();
    ASSERT_EQ(g->AnzGraphs(), 3);
    EXPECT_TRUE(g->Graph(0)->m_Name.StartsWith("1/"));
    EXPECT_EQ(g->Graph(0)->m_Beschreibung, "Solar");
    EXPECT_TRUE(g->Graph(1)->m_Name.StartsWith("2/"));
    ASSERT_EQ(g->GetZeitpArr().AnzZeitp(), 7);
    // Day 19: 19.0 kWh; the y axis in 0.1 kWh.
    EXPECT_EQ(g->GetZeitpArr().Zeitp(6)->m_Messw[0].m_Wert, 190);
    EXPECT_EQ(f.Chart().m_SkalY.GetMax(), 190);

    const wxImage img = f.Grab();
    EXPECT_TRUE(StatPixelIs(img, f.BarMiddle(6, 0), StatRot));
    EXPECT_TRUE(StatPixelIs(img, f.BarMiddle(6, 1), StatBlau));
    // The background left of the plot.
    EXPECT_TRUE(StatPixelIs(img, wxPoint(2, f.Chart().m_PlotRect.y + 20), TRgb(235, 235, 235), 4));

    // Hovering changes nothing without the focus; a click focuses and highlights.
    HoverOver(f, 3);
    const wxPoint above(f.BarMiddle(3, 0).x, f.Chart().m_PlotRect.y + 3);
    EXPECT_FALSE(StatPixelIs(f.Grab(), above, TRgb(255, 255, 255), 2));
    wxUIActionSimulator sim;
    sim.MouseClick();
    ASSERT_TRUE(WaitFor([&] { return f.page->m_pCanvas->HasFocus(); }));
    RunEvents(200);
    EXPECT_EQ(f.Chart().m_iHover, 3);
    EXPECT_TRUE(StatPixelIs(f.Grab(), above, TRgb(255, 255, 255), 2));
    SaveScreenshot("statpage-woche", f.frame);
}

// One screenshot a test: the range and kind with the information box over the
// newest point with data.
class StatPageRange : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(StatPageRange, InfoBoxOverTheNewestDataScreenshot)
{
    const int range = std::get<0>(GetParam()), kind = std::get<1>(GetParam());
    const char* ranges[] = {"woche", "monat", "jahr", "zehnjahre"};
    const char* kinds[] = {"gruppiert", "gestapelt", "prozent"};
    const int anzZeitp[] = {7, 31, 12, 10};
    TStatPageFix f;
    f.kunde.setup.m_StatProfile.Profil(0).SetDiagrType(kind);
    f.page->SelectProfil(false);
    SelectXRange(f.page, range);
    const int anz = f.Chart().Graphs()->GetZeitpArr().AnzZeitp();
    ASSERT_EQ(anz, anzZeitp[range]);
    const int i = range == 0 ? 6 : range == 1 ? 18 : range == 2 ? 0 : anz - 1;
    HoverOver(f, i);
    wxUIActionSimulator sim;
    sim.MouseClick();
    ASSERT_TRUE(WaitFor([&] { return f.page->m_pCanvas->HasFocus(); }));
    RunEvents(150);
    EXPECT_EQ(f.Chart().m_iHover, i);
    const wxImage img = f.Grab();
    // The bar of the first graph in its colour, the slot's margin in the highlight's white.
    if (kind == 0) {
        EXPECT_TRUE(StatPixelIs(img, wxPoint(f.BarMiddle(i, 0).x, f.Chart().m_PlotRect.y + f.Chart().m_PlotRect.h - 3),
                                StatRot));
    }
    const wxPoint margin(f.Chart().m_SkalX.SlotLeft(i) + 2, f.Chart().m_PlotRect.y + f.Chart().m_PlotRect.h - 3);
    EXPECT_TRUE(StatPixelIs(img, margin, TRgb(255, 255, 255), 2));
    // The information box: stacked kinds list the last graph first, only the stacked
    // sums have a sum line; its frame is black, it lies inside the plot.
    const TStatInfoBox& box = f.Chart().m_InfoBox;
    EXPECT_EQ(f.Chart().m_iBoxed, i);
    ASSERT_EQ(box.AnzItems(), 3);
    EXPECT_EQ(box.m_bSum, kind != 0);
    EXPECT_EQ(box.m_SumText.empty(), kind != 1);
    const CStatSkalX& x = f.Chart().m_SkalX;
    const TStatPoint pos =
        PlaceInfoBox(x.SlotLeft(i), x.m_SlotWidth, f.Chart().m_MouseY, box.m_Width, box.m_Height, f.Chart().m_PlotRect);
    EXPECT_TRUE(StatPixelIs(img, wxPoint(pos.x, pos.y + box.m_Height / 2), TRgb(0, 0, 0), 30));
    EXPECT_TRUE(StatPixelIs(img, wxPoint(pos.x + box.m_Width - 2, pos.y + box.m_Height - 2), TRgb(255, 255, 255), 2));
    EXPECT_GE(pos.x, f.Chart().m_PlotRect.x);
    EXPECT_LE(pos.x + box.m_Width, f.Chart().m_PlotRect.x + f.Chart().m_PlotRect.w);
    if (kind == 2) {
        // 19 and 5 kWh on 19 January: 79.2 % and 20.8 %.
        if (range <= 1) {
            EXPECT_EQ(f.Chart().m_Bars.Bars()->List(i).m_Bars[0].m_Przt, 792);
        }
        EXPECT_EQ(f.Chart().m_SkalY.GetMax(), 1000);
    }
    SaveScreenshot(wxString::Format("statpage-%s-%s", ranges[range], kinds[kind]), f.frame);
}

INSTANTIATE_TEST_SUITE_P(StatPage, StatPageRange, testing::Combine(testing::Range(0, 4), testing::Range(0, 3)));

TEST(StatPage, KeysAndToolsMoveThroughThePeriods)
{
    TStatPageFix f;
    CStatDiagrPanel* page = f.page;
    page->m_pCanvas->SetFocus();
    HoverOver(f, 0);
    ASSERT_TRUE(WaitFor([&] { return page->m_pCanvas->HasFocus(); }));

    Key(WXK_DOWN);  // previous: the week of the last file before 13 January
    EXPECT_EQ(page->GetDatum(), TDatum(5, 1, 2025));
    EXPECT_EQ(f.Chart().Graphs()->GetZeitpArr().Zeitp(0)->m_Datum, TDatum(30, 12, 2024));
    // The y axis stays: 5.0 kWh bars under the 19.0 kWh range; A fits it.
    EXPECT_EQ(f.Chart().m_SkalY.GetMax(), 190);
    Key('A');
    EXPECT_EQ(f.Chart().m_SkalY.GetMax(), 310);  // 31 December: 31.0 kWh
    Key(WXK_DOWN);
    EXPECT_EQ(page->GetDatum(), TDatum(3, 6, 2024));
    Key(WXK_UP);
    EXPECT_EQ(page->GetDatum(), TDatum(30, 12, 2024));
    Key(WXK_END, wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_EQ(page->GetDatum(), f.kunde.newest);
    Key(WXK_HOME, wxMOD_CONTROL);
    EXPECT_EQ(page->GetDatum(), TDatum(5, 5, 2016));
    Key(WXK_END);  // without Ctrl: nothing
    EXPECT_EQ(page->GetDatum(), TDatum(5, 5, 2016));

    // G switches the grid and the tool with it.
    Key('G');
    EXPECT_FALSE(f.Chart().m_bGrid);
    EXPECT_FALSE(page->m_pToolBar->GetToolState(CStatDiagrPanel::ID_GRID));
    Key('L');
    EXPECT_FALSE(f.Chart().m_bLongNames);

    // Ten years from the newest day: 2016-2025; Ctrl+Home shows 2016 first.
    SelectXRange(page, 3);
    EXPECT_EQ(f.Chart().Graphs()->GetZeitpArr().Zeitp(0)->m_Datum.m_Jahr, 2007);
    page->m_pCanvas->SetFocus();
    Key(WXK_HOME, wxMOD_CONTROL);
    EXPECT_EQ(f.Chart().Graphs()->GetZeitpArr().Zeitp(0)->m_Datum.m_Jahr, 2016);
    Key(WXK_UP);  // the range ends after the newest file: nothing moves
    EXPECT_EQ(f.Chart().Graphs()->GetZeitpArr().Zeitp(0)->m_Datum.m_Jahr, 2016);
}

TEST(StatPage, ProfileToolOpensTheProfileDialog)
{
    TStatPageFix f;
    TModalDriver driver([](wxDialog* dlg) {
        auto* d = dynamic_cast<CStatProfilDlg*>(dlg);
        ASSERT_NE(d, nullptr);
        d->GetTitelField()->SetValue("Neu");
        d->GetTypeChoice()->SetSelection(1);
        wxWindow* ok = d->FindWindow(wxID_OK);
        ASSERT_NE(ok, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        click.SetEventObject(ok);
        ok->ProcessWindowEvent(click);
    });
    ClickTool(f.page->m_pToolBar, CStatDiagrPanel::ID_PROFILE_VERWALTEN);
    RunEvents(100);
    EXPECT_EQ(driver.Count(), 1);
    EXPECT_EQ(f.kunde.setup.m_StatProfile.Profil(0).DiagrTitel, "Neu");
    EXPECT_EQ(f.Chart().m_Titel, "Neu");
    EXPECT_EQ(f.Chart().m_DiagrType, 1);
}

TEST(StatPage, WeekToMonthKeepsTheYAxisMonthToYearRefits)
{
    TStatPageFix f;
    f.page->PrevZeitraum();  // week of New Year: a 5.0 kWh day under the kept 19.0 kWh
    EXPECT_EQ(f.Chart().m_SkalY.GetMax(), 190);
    SelectXRange(f.page, 1);  // January 2025: same resolution, axis kept
    EXPECT_EQ(f.Chart().m_SkalY.GetMax(), 190);
    SelectXRange(f.page, 2);  // a year: refitted to the month sums
    EXPECT_GT(f.Chart().m_SkalY.GetMax(), 190);
}

TEST(StatPage, KeysBeforeTheFirstRefreshDoNothing)
{
    TStatPageFix f(false);
    f.page->m_pCanvas->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return f.page->m_pCanvas->HasFocus(); }));
    for (int key : {int('A'), int('G'), int(WXK_UP), int(WXK_DOWN)})
        Key(key);
    Key(WXK_END, wxMOD_CONTROL);
    EXPECT_TRUE(f.Chart().m_bGrid);
    EXPECT_FALSE(f.Chart().HasRefreshed());
    EXPECT_EQ(f.page->GetDatum(), TDatum());
    SelectXRange(f.page, 2);
    EXPECT_EQ(f.page->GetXRange(), 2);
    EXPECT_EQ(f.Chart().Graphs(), nullptr);
}

TEST(StatPage, SetupAndReadOutTogetherRescanTheDayFiles)
{
    TStatPageFix f;
    f.kunde.WriteDay({22, 1, 2025}, 22);
    f.kunde.setup.m_StatProfile.Profil(0).Graphs.resize(1);
    f.page->m_RefreshFlags = REFRESH_SETUP | REFRESH_READOUT;
    f.page->DoRefresh();
    EXPECT_EQ(f.page->GetDatum(), TDatum(22, 1, 2025));
    EXPECT_EQ(f.Chart().Graphs()->AnzGraphs(), 1);
    EXPECT_EQ(f.Chart().Graphs()->GetZeitpArr().Zeitp(2)->m_Messw[0].m_Wert, 220);
    EXPECT_EQ(f.Chart().m_SkalY.GetMax(), 220);
    EXPECT_EQ(f.page->m_RefreshFlags, 0);
}

// A day file found damaged when the statistics read it is told once, naming it, and
// stays as it is.
TEST(StatPage, DamagedDayFileIsToldOnce)
{
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    TStatPageFix f;
    GetDamagedDayFiles().TakeNew();
    CLogFileName name;
    name.Set(f.kunde.log, TDatum(17, 1, 2025));
    const std::vector<uint8_t> random(150, 0x3C);
    WriteBytes(name.GetFullPath(), random);
    for (int i = 0; i < 2; ++i) {
        f.page->m_RefreshFlags = REFRESH_READOUT;
        f.page->DoRefresh();
        RunEvents(200);
    }
    ASSERT_EQ(ui.ShownNumbers(), std::vector<int>{169});
    EXPECT_TRUE(ui.Shown()[0].text.Contains("'" + name.GetFullPath() + "'")) << ui.Shown()[0].text;
    EXPECT_EQ(ReadBytes(name.GetFullPath()), random);
}

TEST(StatPage, ProfileChoiceSwitchesTheCurrentProfile)
{
    TStatPageFix f;
    CStatDiagrPanel* page = f.page;
    ASSERT_TRUE(PickChoice(page->m_pProfilChoice, "Leer"));
    RunEvents(100);
    EXPECT_EQ(f.kunde.setup.m_StatProfile.m_Aktuell, 1);
    // No graphs: title, axes 0 .. 20.0 kWh.
    EXPECT_EQ(f.Chart().Graphs()->AnzGraphs(), 0);
    EXPECT_EQ(f.Chart().m_SkalY.GetMax(), 200);
    EXPECT_GT(f.Chart().m_PlotRect.w, 100);
}

// After a choice in the toolbar the keys reach the chart without a click into it.
TEST(StatPage, KeysWorkAfterAToolbarChoice)
{
    TStatPageFix f;
    CStatDiagrPanel* page = f.page;
    wxUIActionSimulator sim;
    // The drop-down opens under the mouse; the keys pick the month.
    ClickOn(page->m_pXRangeChoice);
    sim.Char(WXK_DOWN);
    RunEvents(100);
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return page->m_pXRangeChoice->GetSelection() == 1; }));
    EXPECT_TRUE(WaitFor([&] { return page->m_pCanvas->HasFocus(); }));
    Key('G');
    EXPECT_FALSE(f.Chart().m_bGrid);

    ClickOn(page->m_pProfilChoice);
    sim.Char(page->m_pProfilChoice->GetStringSelection() == "Energie" ? WXK_DOWN : WXK_UP);
    RunEvents(100);
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return f.kunde.setup.m_StatProfile.m_Aktuell == 1; }));
    EXPECT_TRUE(WaitFor([&] { return page->m_pCanvas->HasFocus(); }));
    Key('G');
    EXPECT_TRUE(f.Chart().m_bGrid);
}

// The loader lets size and paint events in between the day files; a size event
// that reached the old bar set would read freed memory (the sanitizer build).
TEST(StatPage, ResizeDuringALongLoad)
{
    TStatPageFix f;
    for (int y = 2017; y <= 2024; ++y)
        for (int m = 1; m <= 12; ++m)
            f.kunde.WriteDay({1, m, y}, m);
    f.page->UpdateLogFileList();

    std::atomic<bool> loading{true};
    std::atomic<int> handled{0};
    int sizesDuringLoad = 0;
    bool inLoad = false;
    f.page->m_pCanvas->Bind(wxEVT_SIZE, [&](wxSizeEvent& e) {
        if (inLoad)
            ++sizesDuringLoad;
        ++handled;
        e.Skip();
    });
    wxWindow* canvas = f.page->m_pCanvas;
    // One size event at a time, the next once the last was handled: the load yields
    // to them between its day files.
    std::thread resizer([&] {
        int w = 500;
        while (loading) {
            const int before = handled;
            wxSizeEvent* ev = new wxSizeEvent(wxSize(w, 300));
            ev->SetEventObject(canvas);
            wxQueueEvent(canvas, ev);
            w = w == 500 ? 700 : 500;
            while (loading && handled == before)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    inLoad = true;
    SelectXRange(f.page, 3);  // ten years: the progress window and its yields
    inLoad = false;
    loading = false;
    resizer.join();
    RunEvents(100);
    EXPECT_GT(sizesDuringLoad, 0);
    EXPECT_FALSE(f.Chart().m_bDataNotReady);
    EXPECT_TRUE(f.Chart().m_Bars.HasBars());
    EXPECT_GT(f.Chart().m_PlotRect.w, 100);
}

TEST(StatPage, PrintsOnePageToAPostScriptFile)
{
    TStatPageFix f;
    TTempDir out;
    const wxString path = out.File("statistik.ps");
    wxPrintData data;
    data.SetPrintMode(wxPRINT_MODE_FILE);
    data.SetFilename(path);
    wxPrintDialogData dialogData(data);
    dialogData.SetFromPage(1);
    dialogData.SetToPage(1);
    wxPostScriptPrinter printer(&dialogData);
    CStatDiagrPrintout printout("Dabrel - Statistik", f.page->m_pCanvas);
    ASSERT_TRUE(printer.Print(f.frame, &printout, false));
    wxFFile file(path, "rb");
    ASSERT_TRUE(file.IsOpened());
    wxString ps;
    ASSERT_TRUE(file.ReadAll(&ps, wxConvISO8859_1));
    EXPECT_TRUE(ps.StartsWith("%!PS"));
    EXPECT_TRUE(ps.Contains("%%Page: 1"));
    EXPECT_FALSE(ps.Contains("%%Page: 2"));
    EXPECT_TRUE(ps.Contains("1.000000 0.000000 0.000000 setrgbcolor"));  // the red bars
    EXPECT_TRUE(ps.Contains("rmemengen"));                               // the title

    // A canvas never laid out prints nothing instead of dividing by zero.
    TStatPageFix g(false);
    wxBitmap bmp(100, 100);
    {
        wxMemoryDC dc(bmp);
        dc.SetBackground(*wxCYAN_BRUSH);
        dc.Clear();
        g.page->m_pCanvas->PrintDiagr(dc);
    }
    EXPECT_EQ(CountPixelsNot(bmp.ConvertToImage(), *wxCYAN), 0);
}


TEST(StatPage, PrintedToPdfEveryTextIsInsideThePageScreenshot)
{
    TStatPageFix f;
    TTempDir out;
    wxPrintDialogData data;
    data.GetPrintData().SetOrientation(wxLANDSCAPE);
    const wxString pdf = PrintThroughDialogToPdf([&] { f.page->Print(&data); }, out);
    ASSERT_TRUE(wxFileExists(pdf)) << "nothing printed to " << pdf;
    double pageW = 0, pageH = 0;
    const std::vector<TPdfWord> words = PdfWords(pdf, pageW, pageH);
    ASSERT_GT(words.size(), 5u);
    wxString all;
    for (const TPdfWord& w : words)
        all += w.text + " ";
    EXPECT_TRUE(all.Contains("rmemengen")) << all;
    // Every text whole on the page, 1 cm (28 pt) inside each edge.
    ASSERT_GT(pageW, pageH) << "a landscape page";
    ExpectWordsInside(words, pageW, pageH, 28);
    // Where the preview shows it.
    const wxImage printed = PdfPageAtPoints(pdf, out);
    ExpectPrintedAsPreviewed(
        printed,
        PreviewPageAtPoints(new CStatDiagrPrintout("Dabrel", f.page->m_pCanvas), data.GetPrintData(), printed.GetSize()),
        2, 28);
    wxArrayString lines, errors;
    ASSERT_EQ(wxExecute(wxString::Format("pdftoppm -r 100 -png -singlefile \"%s\" \"%s\"", pdf, out.File("page")),
                        lines, errors, wxEXEC_SYNC),
              0);
    wxImage img;
    ASSERT_TRUE(img.LoadFile(out.File("page.png"), wxBITMAP_TYPE_PNG));
    SaveScreenshot("stat-printed", img);
}

TEST(StatPage, PrintDialogPreviewShowsTheChartScreenshot)
{
    TStatPageFix f;
    wxPrintDialogData data;
    wxPreviewFrame* frame = PreviewThroughDialog([&] { f.page->Print(&data); });
    ASSERT_TRUE(frame) << "no preview window";
    EXPECT_EQ(frame->GetTitle(), "Dabrel - Statistik");
    ASSERT_TRUE(WaitSettled(frame));
    ASSERT_TRUE(WaitPainted(frame));
    SaveScreenshot("stat-preview", frame);
    // The red bars on the white sheet.
    const wxImage img = GrabScreen(frame).ConvertToImage();
    int red = 0;
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x)
            red += img.GetRed(x, y) > 200 && img.GetGreen(x, y) < 60 && img.GetBlue(x, y) < 60;
    EXPECT_GT(red, 200) << "the preview shows no bars";
    frame->Close();
    RunEvents(200);
}
