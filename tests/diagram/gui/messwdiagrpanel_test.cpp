#include "diagrpagefixture.h"
#include "guitest.h"
#include "pdfprint.h"
#include "messwdiagrcanvas.h"
#include "messwdiagrpanel.h"
#include "messwdiagrprintout.h"
#include "notizendsplpanel.h"
#include "notizenlistctrl.h"
#include "profildlg.h"
#include "shortnames.h"
#include <wx/dcclient.h>
#include <wx/textctrl.h>
#include "scriptedinteraction.h"
#include "damageddayfiles.h"
#include "datumdlg.h"
#include "dlgtesthelpers.h"

#include <gtest/gtest.h>
#include <map>
#include <wx/calctrl.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/ffile.h>
#include <wx/frame.h>
#include <wx/process.h>
#include <wx/prntbase.h>
#include <wx/generic/prntdlgg.h>
#include <wx/splitter.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

namespace {

constexpr int64_t H = 3600000;

// The page in a test frame, refreshed as the main window does after creating it.
struct TPageFix {
    TTimeZoneScope tz{"Europe/Berlin"};  // 31 March 2024 is a daylight-saving change
    TDiagrCustomer kunde;
    TFakeServices services;
    wxFrame* frame;
    CMesswDiagrPanel* page;

    // prepare changes the customer's files before the page first reads them.
    explicit TPageFix(const std::function<void(TDiagrCustomer&)>& prepare = nullptr, wxSize size = wxSize(1100, 750))
        : frame(new wxFrame(nullptr, wxID_ANY, "Diagramm", wxPoint(0, 0), size))
    {
        if (prepare)
            prepare(kunde);
        InitNotizKategorien();
        InitSkalList();  // the scaling choices of the profile dialog, as at start-up
        page = new CMesswDiagrPanel(frame, &kunde.setup, &kunde.notizen, &kunde.cfg, &kunde.cfgWindow);
        frame->Show();
        frame->Raise();
        EXPECT_TRUE(WaitUntil([&] { return page->m_pCanvas->IsShownOnScreen() && page->m_pCanvas->GetClientSize().y > 100; },
                              "the diagram shown with its height"));
        page->m_RefreshFlags = REFRESH_START;
        page->DoRefresh();
        RunEvents(200);
    }
    ~TPageFix()
    {
        frame->Destroy();
        RunEvents(20);
    }
    CDiagrView& View() { return page->m_pCanvas->View(); }
    // What the screen shows of the canvas.
    wxImage Grab()
    {
        EXPECT_TRUE(WaitPainted(page->m_pCanvas));
        return GrabScreen(page->m_pCanvas).ConvertToImage();
    }
    // Client coordinates of the canvas -> the grabbed image (the sunken border).
    wxPoint Img(int x, int y) { return page->m_pCanvas->ClientToScreen(wxPoint(x, y)) - page->m_pCanvas->GetScreenPosition(); }
    wxPoint Screen(int x, int y) { return page->m_pCanvas->ClientToScreen(wxPoint(x, y)); }
    int64_t LastDayX() { return int64_t(View().GetGraphsData()->MesswTage().FindTag(kunde.last)) * MsPerDay; }
};

bool Near(const wxImage& img, wxPoint p, int radius, const std::function<bool(int, int, int)>& match)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const int x = p.x + dx, y = p.y + dy;
            if (x >= 0 && y >= 0 && x < img.GetWidth() && y < img.GetHeight() &&
                match(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y)))
                return true;
        }
    return false;
}

bool IsRed(int r, int g, int b)
{
    return r > 200 && g < 80 && b < 80;
}

} // namespace

TEST(DiagrPage, ShowsTheNewestDayWithCurveCursorAndNoteScreenshot)
{
    TPageFix f;
    CDiagrView& v = f.View();
    // Only "Solar" and "Aaa": sorted by name, chosen by index.
    ASSERT_EQ(f.page->m_pProfilChoice->GetCount(), 2u);
    EXPECT_EQ(f.page->m_pProfilChoice->GetString(0), "Aaa");
    EXPECT_EQ(f.page->m_pProfilChoice->GetStringSelection(), "Solar");
    EXPECT_TRUE(f.page->m_pProfilChoice->IsEnabled());
    EXPECT_TRUE(f.page->m_pSplitter->IsSplit());
    EXPECT_TRUE(f.page->m_pToolBar->GetToolState(CMesswDiagrPanel::ID_NOTIZEN));

    // The cursor on the newest point, the newest day in view.
    ASSERT_TRUE(v.HasCursor());
    EXPECT_EQ(v.GetCursorZeitp(), TDatumUhrzeit(f.kunde.last, TUhrzeit(23, 50, 0)));
    EXPECT_EQ(v.GetDatumXMax(), f.kunde.last);
    ASSERT_EQ(v.GetGraphsData()->AnzAnalog(), 3);
    EXPECT_EQ(v.GetGraphsData()->m_GraphsAttr.Analog(0)->m_Beschreibung, "Kollektor");
    // The visible day's note is listed and marked; the old one is not.
    CNotizenListCtrl* list = f.page->m_pNotizenPanel->m_pNotizenListCtrl;
    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetItemText(0, 2), "Pumpe getauscht");
    ASSERT_EQ(v.m_NotizZeitp.size(), 1u);

    list->Refresh();
    EXPECT_TRUE(WaitSettled(f.frame));
    EXPECT_TRUE(WaitPainted(f.frame));
    SaveScreenshot("diagrpage-standard", f.frame);
    const wxImage img = f.Grab();
    // The red curve (50.0) crosses the column of 06:00 on the newest day at its row.
    const int x6 = int(v.XToCol(double(f.LastDayX() + 6 * H)));
    const int row50 = int(v.ValueToRow(50.0));
    EXPECT_TRUE(Near(img, f.Img(x6, row50), 2, IsRed)) << x6 << "," << row50;
    EXPECT_FALSE(Near(img, f.Img(x6, row50 - 30), 3, IsRed));
    // The cursor line at 23:50: dashed black in the plot.
    const int xc = int(v.XToCol(double(v.GetCursorMs())));
    int black = 0;
    for (int y = v.PlotRect().y + 5; y < v.PlotBottom() - 5; y += 2) {
        const wxPoint p = f.Img(xc, y);
        black += img.GetRed(p.x, p.y) < 40 && img.GetGreen(p.x, p.y) < 40 && img.GetBlue(p.x, p.y) < 40;
    }
    EXPECT_GT(black, 10);
    // The note at 12:00: a yellow triangle on the time axis.
    const int xn = int(v.XToCol(double(f.LastDayX() + 12 * H)));
    const int yn = v.PlotBottom() - v.Metrics().tick / 2 + v.Metrics().noteMarker / 2;
    EXPECT_TRUE(Near(img, f.Img(xn, yn), 2, [](int r, int g, int b) { return r > 200 && g > 200 && b < 80; }));
    // The digital strip: green lightened band during the day.
    {
        const int xs = int(v.XToCol(double(f.LastDayX() + 12 * H)));
        EXPECT_TRUE(Near(img, f.Img(xs, v.BandTop(0) + v.Metrics().row / 2), 1,
                         [](int r, int g, int b) { return g > 150 && r < 200 && b < 200 && g > r + 30; }));
    }

    // Three days: the daylight-saving day has its curve, the day without a file breaks it.
    PickChoice(f.page->m_pStdXRangeChoice, 2);
    ASSERT_EQ(v.GetStdRangeX(), 2);
    v.SetRangeX(f.LastDayX() - 2 * MsPerDay, f.LastDayX() + MsPerDay - 1);
    ASSERT_EQ(v.GetDatumXMin(), TDatum(31, 3, 2024));
    // Drawn by the canvas's own drawing into a bitmap of its size.
    wxBitmap bmp(v.m_ClientW, v.m_ClientH, 24);
    {
        wxMemoryDC dc(bmp);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        f.page->m_pCanvas->DrawDiagr(dc);
    }
    const wxImage img3 = bmp.ConvertToImage();
    const int row50b = int(v.ValueToRow(50.0));
    const auto at = [&](int64_t x) { return wxPoint(int(v.XToCol(double(x))), row50b); };
    EXPECT_TRUE(Near(img3, at(f.LastDayX() - 2 * MsPerDay + 12 * H), 2, IsRed));
    EXPECT_FALSE(Near(img3, at(f.LastDayX() - MsPerDay + 12 * H), 2, IsRed));
    EXPECT_TRUE(Near(img3, at(f.LastDayX() + 12 * H), 2, IsRed));
}

TEST(DiagrPage, RealMouseAndKeysZoomPanAndMoveTheCursorScreenshot)
{
    TPageFix f;
    CDiagrView& v = f.View();
    CMesswDiagrCanvas* canvas = f.page->m_pCanvas;
    wxUIActionSimulator sim;
    const TRect plot = v.PlotRect();

    // Band zoom over the middle of the newest day.
    const double w0 = v.m_XMax - v.m_XMin;
    sim.MouseMove(f.Screen(plot.x + plot.w / 4, plot.y + 20));
    RunEvents(50);
    sim.MouseDown();
    RunEvents(50);
    for (int i = 1; i <= 5; ++i) {
        sim.MouseMove(f.Screen(plot.x + plot.w / 4 + i * plot.w / 10, plot.y + 20 + i * plot.h / 8));
        RunEvents(30);
    }
    EXPECT_EQ(v.GetMouseMode(), CDiagrView::MOUSE_BAND_PLOT);
    sim.MouseUp();
    ASSERT_TRUE(WaitFor([&] { return v.GetMouseMode() == CDiagrView::MOUSE_NONE; }));
    EXPECT_LT(v.m_XMax - v.m_XMin, w0 * 0.6);
    EXPECT_LT(v.m_YMax - v.m_YMin, 140);
    SaveScreenshot("diagrpage-zoomed", f.frame);

    // Keys: S standard value range, Right moves the cursor, Z zooms in.
    canvas->SetFocus();
    RunEvents(50);
    sim.Char('s');
    ASSERT_TRUE(WaitFor([&] { return v.m_YMax - v.m_YMin == 140; }));
    v.SetCursorZp(v.GetGraphsData()->MesswTage().FindTag(f.kunde.last), 60);
    sim.Char(WXK_RIGHT);
    ASSERT_TRUE(WaitFor([&] { return v.m_iCursorTZp == 61; }));
    const double w1 = v.m_XMax - v.m_XMin;
    sim.Char('z');
    ASSERT_TRUE(WaitFor([&] { return v.m_XMax - v.m_XMin < w1; }));

    // Double click puts the cursor on the nearest point.
    const int x = int(v.XToCol(v.m_XMin + (v.m_XMax - v.m_XMin) / 2));
    sim.MouseMove(f.Screen(x, plot.y + 40));
    RunEvents(50);
    sim.MouseDblClick();
    ASSERT_TRUE(WaitFor([&] { return std::abs(double(v.GetCursorMs()) - v.ColToX(x)) <= 5 * 60000; }));

    // Pan with the right button moves the range.
    const double xMin = v.m_XMin;
    sim.MouseDown(wxMOUSE_BTN_RIGHT);
    RunEvents(30);
    sim.MouseMove(f.Screen(x + 100, plot.y + 40));
    RunEvents(50);
    sim.MouseUp(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(WaitFor([&] { return v.GetMouseMode() == CDiagrView::MOUSE_NONE && v.m_XMin < xMin; }));

    // Wheel forward zooms the time axis in. An XTest wheel click does not reach a
    // GTK 3 window under Xvfb, so the toolkit's wheel event is sent to the canvas.
    const double w2 = v.m_XMax - v.m_XMin;
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.SetEventObject(canvas);
    wheel.SetPosition(wxPoint(x, plot.y + 40));
    wheel.m_wheelRotation = 60;
    wheel.m_wheelDelta = 120;
    canvas->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_EQ(v.m_XMax - v.m_XMin, w2);  // half a step: kept as the remainder
    canvas->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_LT(v.m_XMax - v.m_XMin, w2);

    // A drag whose capture is lost ends; keys work again.
    sim.MouseDown();
    RunEvents(50);
    ASSERT_EQ(v.GetMouseMode(), CDiagrView::MOUSE_BAND_PLOT);
    wxMouseCaptureLostEvent lost(canvas->GetId());
    lost.SetEventObject(canvas);
    canvas->ReleaseMouse();
    canvas->GetEventHandler()->ProcessEvent(lost);
    EXPECT_EQ(v.GetMouseMode(), CDiagrView::MOUSE_NONE);
    sim.MouseUp();
    RunEvents(50);
    canvas->SetFocus();
    sim.Char('c');
    EXPECT_TRUE(WaitFor([&] { return !v.m_bCursor; }));
    EXPECT_FALSE(f.page->m_pToolBar->GetToolState(CMesswDiagrPanel::ID_CURSOR));
}

// A day file cut short is told once, naming it, when its day is shown, after the
// load; showing the day again tells nothing more, and the file stays as it was.
TEST(DiagrPage, DamagedDayFileIsToldOnceWhenItsDayIsShown)
{
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    GetDamagedDayFiles().TakeNew();
    wxString damaged;
    std::vector<uint8_t> bytes;
    TPageFix f([&](TDiagrCustomer& k) {
        CLogFileName name;
        name.Set(k.log, k.last);
        damaged = name.GetFullPath();
        bytes = ReadBytes(damaged);
        bytes.resize(bytes.size() - 5);
        WriteBytes(damaged, bytes);
    });
    ASSERT_TRUE(WaitFor([&] { return !ui.Shown().empty(); }));
    ASSERT_EQ(ui.ShownNumbers(), std::vector<int>{169});
    EXPECT_TRUE(ui.Shown()[0].text.Contains("'" + damaged + "'")) << ui.Shown()[0].text;

    f.View().LoadMesswData(true, false);
    RunEvents(200);
    EXPECT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ReadBytes(damaged), bytes);
}

TEST(DiagrPage, ShiftNAddsANoteOnlyWhileTheCommandIsEnabled)
{
    TPageFix f;
    CDiagrView& v = f.View();
    f.page->m_pCanvas->SetFocus();
    RunEvents(50);
    wxUIActionSimulator sim;
    f.services.m_bCanAdd = false;  // a notes manager is open
    sim.Char('n', wxMOD_SHIFT);
    RunEvents(200);
    EXPECT_TRUE(f.services.m_Added.empty());
    f.services.m_bCanAdd = true;
    sim.Char('n', wxMOD_SHIFT);
    ASSERT_TRUE(WaitFor([&] { return !f.services.m_Added.empty(); }));
    EXPECT_EQ(f.services.m_Added[0], v.GetCursorZeitp());
}

TEST(DiagrPage, EveryPendingReasonIsCarriedOut)
{
    TPageFix f;
    CDiagrView& v = f.View();
    CNotizenListCtrl* list = f.page->m_pNotizenPanel->m_pNotizenListCtrl;
    ASSERT_EQ(list->GetItemCount(), 1);
    // While the page is hidden: a setup change, a read-out of a new day and a note
    // deleted in the manager arrive together.
    const TDatum neu(3, 4, 2024);
    f.kunde.WriteDay(neu);
    f.kunde.notizen.Delete(1);  // the visible note (index 1 after the older one)
    f.page->m_RefreshFlags = REFRESH_SETUP | REFRESH_READOUT | REFRESH_NOTIZEN;
    f.page->DoRefresh();
    RunEvents(100);
    EXPECT_EQ(f.page->m_RefreshFlags, 0);
    EXPECT_EQ(v.GetCursorZeitp().Datum(), neu);
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_TRUE(v.m_NotizZeitp.empty());
}

TEST(DiagrPage, NotesPanelHidesAndReturnsToItsSash)
{
    TPageFix f;
    CNotizenListCtrl* list = f.page->m_pNotizenPanel->m_pNotizenListCtrl;
    f.page->m_pSplitter->SetSashPosition(f.page->m_pSplitter->GetSashPosition() - 40);
    RunEvents(50);
    const int sash = f.page->m_pSplitter->GetSashPosition();
    list->SetFocus();
    RunEvents(50);
    f.page->ShowNotizen(false);
    f.page->CopyNotizenToDiagr();
    EXPECT_FALSE(f.page->m_pSplitter->IsSplit());
    EXPECT_TRUE(f.page->m_pCanvas->HasFocus());
    EXPECT_TRUE(f.View().m_NotizZeitp.empty());  // no markers while hidden
    EXPECT_FALSE(f.page->m_pToolBar->GetToolState(CMesswDiagrPanel::ID_NOTIZEN));
    f.page->ShowNotizen(true);
    RunEvents(50);
    EXPECT_EQ(f.page->m_pSplitter->GetSashPosition(), sash);
}

TEST(DiagrPage, OnlyTheDefaultProfileDisablesTheChoice)
{
    TPageFix f;
    f.kunde.setup.m_Profile.Clear();
    f.kunde.setup.m_Profile.AddDefaultProfil();
    f.page->m_RefreshFlags = REFRESH_KUNDE;
    f.page->DoRefresh();
    EXPECT_EQ(f.page->m_pProfilChoice->GetCount(), 1u);
    EXPECT_FALSE(f.page->m_pProfilChoice->IsEnabled());
}

namespace {
// The page's canvas printed into a PostScript file: the file's text.
wxString PrintToPostScript(TPageFix& f)
{
    TTempDir out;
    const wxString path = out.File("diagramm.ps");
    wxPrintData data;
    data.SetPrintMode(wxPRINT_MODE_FILE);
    data.SetFilename(path);
    data.SetOrientation(wxPORTRAIT);
    wxPrintDialogData dialogData(data);
    // Without the dialog the range is the caller's: the one page.
    dialogData.SetFromPage(1);
    dialogData.SetToPage(1);
    wxPostScriptPrinter printer(&dialogData);
    CMesswDiagrPrintout printout("Dabrel - Messwertdiagramm", f.page->m_pCanvas);
    EXPECT_TRUE(printer.Print(f.frame, &printout, false));
    wxFFile file(path, "rb");
    wxString ps;
    EXPECT_TRUE(file.IsOpened() && file.ReadAll(&ps, wxConvISO8859_1));
    return ps;
}
} // namespace

TEST(DiagrPage, PrintsOnePageToAPostScriptFile)
{
    TPageFix f;
    const wxString ps = PrintToPostScript(f);
    EXPECT_TRUE(ps.StartsWith("%!PS"));
    EXPECT_EQ(ps.Freq('\n') > 100, true);
    EXPECT_TRUE(ps.Contains("%%Page: 1"));
    EXPECT_FALSE(ps.Contains("%%Page: 2"));
    size_t pages = 0;
    for (size_t pos = ps.find("showpage"); pos != wxString::npos; pos = ps.find("showpage", pos + 1))
        ++pages;
    EXPECT_EQ(pages, 1u);
    // The title, the red curve and the yellow note marker made it onto the page.
    EXPECT_TRUE(ps.Contains("Anlage M"));
    EXPECT_TRUE(ps.Contains("1.000000 0.000000 0.000000 setrgbcolor"));
    EXPECT_TRUE(ps.Contains("1.000000 1.000000 0.000000 setrgbcolor"));

    // A canvas never laid out prints nothing instead of dividing by zero.
    CDiagrView& v = f.View();
    const int w = v.m_ClientW;
    v.m_ClientW = 0;
    wxBitmap bmp(100, 100);
    {
        wxMemoryDC dc(bmp);
        dc.SetBackground(*wxCYAN_BRUSH);
        dc.Clear();
        f.page->m_pCanvas->PrintDiagr(dc);
    }
    v.m_ClientW = w;
    EXPECT_EQ(CountPixelsNot(bmp.ConvertToImage(), *wxCYAN), 0);
}

TEST(DiagrPage, GridIsDottedBelowTwoPixelsAndSolidHalfAsWideAbove)
{
    TPageFix f;
    CDiagrView& v = f.View();
    const wxColour grid(100, 100, 100);
    for (int length : {1, 4}) {
        v.Metrics().grid = length;
        wxBitmap bmp(v.m_ClientW, v.m_ClientH, 24);
        {
            wxMemoryDC dc(bmp);
            dc.SetBackground(wxBrush(wxColour(235, 235, 235)));
            dc.Clear();
            f.page->m_pCanvas->DrawDiagr(dc);
        }
        const wxImage img = bmp.ConvertToImage();
        const auto ticks = v.GetXTicks([](const wxString&) { return 10; });
        ASSERT_GE(ticks.size(), 3u);
        const int x = ticks[ticks.size() / 2].m_X;
        const int top = v.PlotRect().y + 2, bottom = v.PlotBottom() - 3;
        // Grid pixels per column around the tick: a dotted line covers about half the
        // rows, a solid one nearly all (curves and horizontal grid lines cross it).
        std::map<int, int> count;
        for (int cx = x - 2; cx <= x + 2; ++cx)
            for (int y = top; y < bottom; ++y) {
                const auto isGrid = [&](int yy) {
                    return img.GetRed(cx, yy) == grid.Red() && img.GetGreen(cx, yy) == grid.Green() &&
                           img.GetBlue(cx, yy) == grid.Blue();
                };
                count[cx] += isGrid(y);
            }
        const int rows = bottom - top;
        int solid = 0, dotted = 0;
        for (const auto& [cx, n] : count) {
            solid += n > rows * 9 / 10;
            dotted += n > rows * 4 / 10 && n < rows * 6 / 10;
        }
        wxString seen;
        for (const auto& [cx, n] : count)
            seen += wxString::Format(" %d:%d/%d", cx, n, rows);
        if (length == 1) {
            EXPECT_EQ(dotted, 1) << "one dotted column" << seen;
            EXPECT_EQ(solid, 0);
        } else {
            EXPECT_EQ(solid, 2) << "two solid columns" << seen;
            EXPECT_EQ(dotted, 0);
        }
    }
}

TEST(DiagrPage, PrintScalesTheCanvasToThePageAndShowsTheCursorOnlyWhenShown)
{
    TPageFix f;
    CDiagrView& v = f.View();
    // The cursor's header (its time) is printed only while the cursor is shown.
    EXPECT_TRUE(PrintToPostScript(f).Contains("(23:50:00)"));
    f.page->m_pCanvas->ShowCursor(false);
    EXPECT_FALSE(PrintToPostScript(f).Contains("(23:50:00)"));
    f.page->m_pCanvas->ShowCursor(true);

    // A canvas twice as wide as high on a portrait page: scaled by the width and centred,
    // the upper and lower quarters of the page stay empty.
    v.SetClientSize(800, 400);
    wxBitmap page(600, 900, 24);
    wxMemoryDC dc(page);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    f.page->m_pCanvas->PrintDiagr(dc);
    double sx = 0, sy = 0;
    dc.GetUserScale(&sx, &sy);
    EXPECT_DOUBLE_EQ(sx, 0.75);
    EXPECT_DOUBLE_EQ(sy, 0.75);
    dc.SelectObject(wxNullBitmap);
    const wxImage img = page.ConvertToImage();
    const auto inkRows = [&](int y0, int y1) {
        int rows = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < img.GetWidth(); ++x)
                if (img.GetRed(x, y) != 255 || img.GetGreen(x, y) != 255 || img.GetBlue(x, y) != 255) {
                    ++rows;
                    break;
                }
        return rows;
    };
    EXPECT_GT(inkRows(300, 350), 0) << "the diagram starts a quarter down";
    EXPECT_GT(inkRows(550, 600), 0) << "the diagram reaches down to 3/4 of its height";
    EXPECT_EQ(inkRows(0, 298), 0) << "nothing above the scaled canvas";
    EXPECT_EQ(inkRows(602, 900), 0) << "nothing below the scaled canvas";
    int inkRight = 0;
    for (int y = 300; y < 600; ++y)
        inkRight += img.GetRed(590, y) != 255 || img.GetGreen(590, y) != 255;
    EXPECT_GT(inkRight, 0) << "the full width is used";
}

TEST(DiagrPage, ProfileDialogKeepsTheValueRangeUnlessAnotherProfileIsChosenAndCancelKeepsNothing)
{
    struct {
        const char* name;
        const char* choose;  // the profile chosen in the dialog, null: none
        int button;
        double yMin, yMax;
        const char* shown;
    } cases[] = {
        {"OK with the same profile: reloaded, value range kept", nullptr, wxID_OK, 40, 80, "Solar"},
        {"OK with another profile: its standard value range", "Aaa", wxID_OK, 20, 60, "Aaa"},
        {"Cancel: nothing changes", "Aaa", wxID_CANCEL, 40, 80, "Solar"},
    };
    for (const auto& c : cases) {
        TPageFix f;
        for (TProfilData& p : f.kunde.setup.m_Profile.m_Profile)
            if (p.Name == "Aaa") {
                p.YStdMin = 20;
                p.YStdMax = 60;
            }
        CDiagrView& v = f.View();
        v.SetRangeY(40, 80);
        TModalDriver driver([&](wxDialog* d) {
            auto* dlg = dynamic_cast<CProfilDlg*>(d);
            ASSERT_TRUE(dlg);
            if (c.choose) {
                ASSERT_TRUE(PickChoice(dlg->GetProfilChoice(), c.choose));
                RunEvents(50);
            }
            dlg->GetTitelField()->SetValue("anders");
            ClickWindow(dlg->FindWindow(c.button));
        });
        f.page->OnProfileVerwalten();
        RunEvents(100);
        EXPECT_EQ(driver.Count(), 1) << c.name;
        // The edited title reaches the customer's profiles on OK only.
        int edited = 0;
        for (const TProfilData& p : f.kunde.setup.m_Profile.m_Profile)
            edited += p.DiagrTitel == "anders";
        EXPECT_EQ(edited, c.button == wxID_OK ? 1 : 0) << c.name;
        EXPECT_GT(f.kunde.cfgWindow.ProfilDlg().m_Width, 0) << c.name << ": the geometry is kept either way";
        EXPECT_NEAR(v.m_YMin, c.yMin, 1e-9) << c.name;
        EXPECT_NEAR(v.m_YMax, c.yMax, 1e-9) << c.name;
        EXPECT_EQ(f.page->m_pProfilChoice->GetStringSelection(), c.shown) << c.name;
        EXPECT_EQ(v.GetGraphsData()->AnzAnalog(), wxString(c.shown) == "Aaa" ? 1 : 3) << c.name;
    }
}

TEST(DiagrPage, TagWaehlenShowsTheChosenDayWithTheCursorAtItsPlace)
{
    // 31 March 2024 is the spring daylight-saving change (23 hours).
    const TDatum chosen(31, 3, 2024);
    struct {
        int button;
        TDatum shown;
    } cases[] = {{wxID_OK, chosen}, {wxID_CANCEL, TDatum(2, 4, 2024)}};
    for (const auto& c : cases) {
        TPageFix f;
        CDiagrView& v = f.View();
        ASSERT_EQ(v.GetCursorZeitp(), TDatumUhrzeit(f.kunde.last, TUhrzeit(23, 50, 0)));
        TDatum preset;
        TModalDriver driver([&](wxDialog* d) {
            auto* dlg = dynamic_cast<CDatumDlg*>(d);
            ASSERT_TRUE(dlg);
            preset = dlg->m_Datum;
            dlg->m_pCalendar->SetDate(wxDateTime(31, wxDateTime::Mar, 2024, 12));
            ClickWindow(dlg->FindWindow(c.button));
        });
        ClickTool(f.page->m_pToolBar, CMesswDiagrPanel::ID_TAG_WAEHLEN);
        RunEvents(100);
        EXPECT_EQ(driver.Count(), 1);
        EXPECT_EQ(preset, f.kunde.last) << "the dialog starts at the first visible day";
        EXPECT_EQ(v.GetDatumXMin(), c.shown);
        // The cursor keeps its day within the view and its time of day.
        EXPECT_EQ(v.GetCursorZeitp(), TDatumUhrzeit(c.shown, TUhrzeit(23, 50, 0)));
    }
}

TEST(DiagrPage, ACancelledPrintKeepsThePrintSettingsAndShowsNothing)
{
    TPageFix f;
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    wxPrintDialogData data;
    data.GetPrintData().SetNoCopies(3);
    data.GetPrintData().SetOrientation(wxLANDSCAPE);
    // Escape on the toolkit's print dialog once it is shown (it runs its own loop).
    const long pid = wxExecute("timeout 60 xdotool search --sync --onlyvisible --name \"^(Print|Drucken)$\" "
                               "windowfocus --sync key Escape",
                               wxEXEC_ASYNC);
    ASSERT_GT(pid, 0);
    f.page->Print(&data);
    if (wxProcess::Exists(int(pid)))
        wxProcess::Kill(int(pid));
    EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_CANCELLED);
    EXPECT_EQ(data.GetPrintData().GetNoCopies(), 3);
    EXPECT_EQ(data.GetPrintData().GetOrientation(), wxLANDSCAPE);
    EXPECT_TRUE(ui.Shown().empty());
}

// Ctrl+Right from the last point of a day reaches the newest points of the next day,
// and Right without a cursor takes the newest point when it is in view.
TEST(DiagrPage, RealCursorKeysReachTheNewestPoints)
{
    TPageFix f;
    CDiagrView& v = f.View();
    // A read-out brings a day with two points just after midnight.
    const TDatum neu(3, 4, 2024);
    ASSERT_TRUE(WriteDayFile(f.kunde.log, neu,
                             {{TUhrzeit(0, 0, 0), {FixDevice({500}), FixDevice({300})}},
                              {TUhrzeit(0, 30, 0), {FixDevice({510}), FixDevice({310})}}}));
    f.page->m_RefreshFlags = REFRESH_READOUT;
    f.page->DoRefresh();
    RunEvents(100);
    const TDiagrTage& tage = v.GetGraphsData()->MesswTage();
    ASSERT_EQ(v.GetCursorZeitp(), TDatumUhrzeit(neu, TUhrzeit(0, 30, 0)));
    ASSERT_TRUE(v.SetCursorZp(tage.FindTag(f.kunde.last), tage.Tag(tage.FindTag(f.kunde.last)).AnzZeitp() - 1));
    f.page->m_pCanvas->SetFocus();
    RunEvents(50);
    wxUIActionSimulator sim;
    sim.Char(WXK_RIGHT, wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([&] { return v.GetCursorZeitp() == TDatumUhrzeit(neu, TUhrzeit(0, 30, 0)); }));

    // No cursor; the view's centre lies after the newest point, which is in view.
    v.ClearCursor();
    const int64_t day = int64_t(tage.FindTag(neu)) * MsPerDay;
    v.SetRangeX(day, day + 6 * H);
    f.page->m_pCanvas->Refresh();
    RunEvents(50);
    sim.Char(WXK_RIGHT);
    EXPECT_TRUE(WaitFor([&] { return v.GetCursorZeitp() == TDatumUhrzeit(neu, TUhrzeit(0, 30, 0)); }));
    EXPECT_TRUE(v.IsCursorInView());
}

// After a choice in the toolbar the canvas has the keyboard again: the grid key and
// the cursor keys work without a click into the diagram.
TEST(DiagrPage, KeysWorkAfterAToolbarChoice)
{
    TPageFix f;
    CDiagrView& v = f.View();
    wxUIActionSimulator sim;
    wxChoice* range = f.page->m_pStdXRangeChoice;
    const int old = range->GetSelection();
    // The drop-down opens under the mouse; the keys pick the next entry.
    ClickOn(range);
    sim.Char(WXK_DOWN);
    RunEvents(100);
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return range->GetSelection() == old + 1 && v.GetStdRangeX() == old + 1; }));
    RunEvents(200);
    EXPECT_TRUE(f.page->m_pCanvas->HasFocus());
    const bool grid = v.m_bGrid;
    sim.Char('g');
    EXPECT_TRUE(WaitFor([&] { return v.m_bGrid != grid; }));
    EXPECT_EQ(f.page->m_pToolBar->GetToolState(CMesswDiagrPanel::ID_GRID), v.m_bGrid);

    // The same after a choice of profile.
    wxChoice* profil = f.page->m_pProfilChoice;
    ASSERT_EQ(profil->GetCount(), 2u);
    const int sel = profil->GetSelection();
    ClickOn(profil);
    sim.Char(sel == 0 ? WXK_DOWN : WXK_UP);
    RunEvents(100);
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return profil->GetSelection() == 1 - sel; }));
    RunEvents(200);
    EXPECT_TRUE(f.page->m_pCanvas->HasFocus());
    const int zp = v.m_iCursorTZp;
    sim.Char(WXK_LEFT);
    EXPECT_TRUE(WaitFor([&] { return v.m_iCursorTZp == zp - 1; }));
}

namespace {
wxString PrintToPdf(TPageFix& f, const TTempDir& out)
{
    wxPrintDialogData data;
    data.GetPrintData().SetOrientation(wxLANDSCAPE);
    return PrintThroughDialogToPdf([&] { f.page->Print(&data); }, out);
}
} // namespace

TEST(DiagrPage, PrintedToPdfEveryCursorTextIsWholeDarkAndInsideThePageScreenshot)
{
    TEinheit::InitTexts();  // the digital states' names, as at start-up
    TPageFix f;
    TTempDir out;
    const wxString pdf = PrintToPdf(f, out);
    ASSERT_TRUE(wxFileExists(pdf)) << "nothing printed to " << pdf;
    double pageW = 0, pageH = 0;
    const std::vector<TPdfWord> words = PdfWords(pdf, pageW, pageH);
    ASSERT_GT(pageW, pageH) << "a landscape page";
    // Every text whole on the page, 1 cm (28 pt) inside each edge.
    ExpectWordsInside(words, pageW, pageH, 28);
    // Where the preview shows it.
    wxPrintData landscape;
    landscape.SetOrientation(wxLANDSCAPE);
    const wxImage printed = PdfPageAtPoints(pdf, out);
    ExpectPrintedAsPreviewed(printed,
                             PreviewPageAtPoints(new CMesswDiagrPrintout("Dabrel", f.page->m_pCanvas), landscape,
                                                 printed.GetSize()),
                             2, 28);
    // The cursor column as on the screen: date, time, values, digital states.
    const TDiagrTag& day = f.View().GetGraphsData()->MesswTage().Tag(f.View().m_iCursorTag);
    const wxString dig0 = day.Digital(f.View().m_iCursorTZp, 0).GetText(true);
    ASSERT_FALSE(dig0.empty());
    const wxString datum = f.View().GetCursorZeitp().Datum().StrWochentag();
    wxString all;
    for (const TPdfWord& w : words)
        all += w.text + " ";
    for (const wxString& text : {datum, wxString("23:50:00"), wxString("50.0"), wxString("38.7"), wxString("20.0"), dig0})
        EXPECT_TRUE(all.Contains(text + " ")) << "\"" << text << "\" is not whole on the page: " << all;

    // Rendered: the cursor's texts dark on white (no yellow), as a person sees them.
    const double dpi = 100;
    wxArrayString lines, errors;
    ASSERT_EQ(wxExecute(wxString::Format("pdftoppm -r %g -png -singlefile \"%s\" \"%s\"", dpi, pdf, out.File("page")),
                        lines, errors, wxEXEC_SYNC),
              0);
    wxImage img;
    ASSERT_TRUE(img.LoadFile(out.File("page.png"), wxBITMAP_TYPE_PNG));
    SaveScreenshot("diagram-printed", img);
    for (const TPdfWord& w : words) {
        if (w.text != "23:50:00" && w.text != "50.0" && w.text != dig0)
            continue;
        int darkest = 255 * 3, yellow = 0;
        for (int y = int(w.y0 * dpi / 72); y < int(w.y1 * dpi / 72) && y < img.GetHeight(); ++y)
            for (int x = int(w.x0 * dpi / 72); x < int(w.x1 * dpi / 72) && x < img.GetWidth(); ++x) {
                const int r = img.GetRed(x, y), g = img.GetGreen(x, y), b = img.GetBlue(x, y);
                darkest = std::min(darkest, r + g + b);
                yellow += r > 180 && g > 180 && b < 120;
            }
        EXPECT_LT(darkest, 200) << "\"" << w.text << "\" is not dark on the paper";
        EXPECT_EQ(yellow, 0) << "\"" << w.text << "\" is yellow";
    }
}

// Two values named with 60 characters in the main window of 800x600: the legend cuts
// them with "…" and leaves the plot half the window, on the screen and on the printed
// page; the title and the time axis show whole.
TEST(DiagrPage, Screen800x600LongNamesLeaveThePlotHalfTheWindowScreenshot)
{
    ASSERT_EQ(wxGetDisplaySize(), wxSize(800, 600));
    TEinheit::InitTexts();
    const wxString longA = wxString::FromUTF8("Kollektor S\xC3\xBC" "ddach Westen Vorlauf \xC3\xBC" "ber dem W\xC3\xA4rmetauscher 2024");
    const wxString longB = "Kollektor Nord Vorlauf am Speicher unten Zone 1.25 123456789";
    TPageFix f(
        [&](TDiagrCustomer& k) {
            k.setup.m_Bezeichnungen.Dev(0).SetBezAnalog(0, longA);
            k.setup.m_Bezeichnungen.Dev(1).SetBezAnalog(1, longB);
            k.setup.m_Profile.Profil(0).DiagrTitel = "Solaranlage";
        },
        wxSize(800, 600));
    CDiagrView& v = f.View();
    ASSERT_TRUE(WaitSettled(f.page->m_pCanvas, {f.page->m_pCanvas}));
    const int canvasW = f.page->m_pCanvas->GetClientSize().x;
    const TRect plot = v.PlotRect();
    EXPECT_GE(2 * plot.w, canvasW) << "the plot " << plot.w << " of " << canvasW;
    // The cut labels, a number in them whole or gone.
    wxClientDC dc(f.page->m_pCanvas);
    dc.SetFont(wxFont(wxFontInfo(9).Family(wxFONTFAMILY_SWISS).Bold()));
    const std::vector<wxString> labels =
        v.GetLegendLabels(false, [&](const wxString& t) { return dc.GetTextExtent(t).x; });
    ASSERT_GE(labels.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(labels[i].Contains(NameEllipsis())) << labels[i];
        EXPECT_FALSE(labels[i].Contains("1.2") && !labels[i].Contains("1.25")) << labels[i];
        EXPECT_FALSE(labels[i].Contains("2345678") && !labels[i].Contains("123456789")) << labels[i];
    }
    // On the screen: the plot's right frame line at its middle height, the legend's ink
    // inside the window, the time axis with several labels.
    const wxImage img = f.Grab();
    const wxPoint frameLine = f.Img(v.PlotRight(), plot.y + plot.h / 2);
    EXPECT_TRUE(Near(img, frameLine, 1, [](int r, int g, int b) { return r + g + b < 150; })) << "no plot frame there";
    int labelled = 0;
    for (const TXTick& t : v.GetXTicks([&](const wxString& s) { return dc.GetTextExtent(s).x; }))
        labelled += t.m_bLabel;
    EXPECT_GE(labelled, 4);
    SaveScreenshot("diagram-long-names-800x600", f.frame);

    // Printed: the plot half the page or more, the title and the cut labels whole words.
    TTempDir out;
    const wxString pdf = PrintToPdf(f, out);
    ASSERT_TRUE(wxFileExists(pdf));
    double pageW = 0, pageH = 0;
    const std::vector<TPdfWord> words = PdfWords(pdf, pageW, pageH);
    ExpectWordsInside(words, pageW, pageH, 28);
    wxString all;
    double legendLeft = pageW;
    for (const TPdfWord& w : words) {
        all += w.text + " ";
        if (w.text.Contains(NameEllipsis()))
            legendLeft = std::min(legendLeft, w.x0);
    }
    EXPECT_TRUE(all.Contains("Solaranlage ")) << all;
    EXPECT_FALSE(all.Contains(longA)) << "not cut on the page";
    ASSERT_LT(legendLeft, pageW) << "no cut label on the page: " << all;
    EXPECT_GT(legendLeft, pageW / 2) << "the legend begins left of the page's middle";
    const double dpi = 100;
    wxArrayString lines, errors;
    ASSERT_EQ(wxExecute(wxString::Format("pdftoppm -r %g -png -singlefile \"%s\" \"%s\"", dpi, pdf, out.File("page")),
                        lines, errors, wxEXEC_SYNC),
              0);
    wxImage page;
    ASSERT_TRUE(page.LoadFile(out.File("page.png"), wxBITMAP_TYPE_PNG));
    SaveScreenshot("diagram-long-names-printed", page);
}

TEST(DiagrPage, PrintDialogPreviewShowsThePageInItsOwnWindowScreenshot)
{
    TEinheit::InitTexts();
    TPageFix f;
    wxPrintDialogData data;
    data.GetPrintData().SetOrientation(wxLANDSCAPE);
    wxPreviewFrame* frame = PreviewThroughDialog([&] { f.page->Print(&data); });
    ASSERT_TRUE(frame) << "no preview window";
    EXPECT_EQ(frame->GetTitle(), "Dabrel - Messwertdiagramm");
    ASSERT_TRUE(WaitSettled(frame));
    ASSERT_TRUE(WaitPainted(frame));
    SaveScreenshot("diagram-preview", frame);
    // The page is drawn: the curves' and texts' dark pixels on the white sheet.
    const wxImage img = GrabScreen(frame).ConvertToImage();
    int dark = 0, blue = 0;
    for (int y = img.GetHeight() / 6; y < img.GetHeight() * 5 / 6; ++y)
        for (int x = img.GetWidth() / 6; x < img.GetWidth() * 5 / 6; ++x) {
            const int r = img.GetRed(x, y), g = img.GetGreen(x, y), b = img.GetBlue(x, y);
            dark += r + g + b < 150;
            blue += b > 150 && r < 80 && g < 80;
        }
    EXPECT_GT(dark, 500) << "the preview shows no page";
    EXPECT_GT(blue, 50) << "the preview shows no blue curve";
    EXPECT_EQ(data.GetPrintData().GetOrientation(), wxLANDSCAPE);
    frame->Close();
    RunEvents(200);
}
