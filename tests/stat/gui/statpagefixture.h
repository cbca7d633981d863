// A customer for the statistics page: two devices with counters in kWh and MWh and a
// temperature, day files of a full week in January 2025, the week around New Year
// and single days in earlier years; and the page in a test frame.
#pragma once

#include "configdabrel.h"
#include "configwindow.h"
#include "guitest.h"
#include "kunden.h"
#include "logfile.h"
#include "logfilename.h"
#include "mainpage.h"
#include "notizen.h"
#include "setupfile.h"
#include "statdiagrpanel.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

const TRgb StatRot(255, 0, 0), StatBlau(0, 0, 255), StatGruen(0, 160, 0);

class TStatServices : public CMainWindowServices {
public:
    TStatServices() { m_Prev = SetMainWindowServices(this); }
    ~TStatServices() override { SetMainWindowServices(m_Prev); }
    void ShowNotizAddDlg(const TDatumUhrzeit&) override {}
    void ShowNotizenVerwDlg(int) override {}
    void RefreshControls(int) override {}
    bool IsKundeWriteable() const override { return m_bWriteable; }
    bool m_bWriteable = true;

private:
    CMainWindowServices* m_Prev;
};

struct TStatCustomer {
    TTempDir dir;
    TSetupFile setup;
    CNotizen notizen;
    CConfigMain cfg;
    CConfigWindow cfgWindow;
    wxString log;
    const TDatum newest{19, 1, 2025};  // a Sunday: its week is full

    TStatCustomer()
    {
        cfg.SetDataDir(dir.Path());
        log = GetKundeLogXDir(dir.Path(), wxString());
        TSetupData& s = setup.m_SetupData;
        s.SetAnzDev(2);
        for (int d = 0; d < 2; ++d) {
            s.SetDevID(d, 135);
            s.SetAnzMwAna(d, 3);
            s.SetAnzMwDig(d, 0);
        }
        setup.m_Bezeichnungen.Create(3, 0, 2);
        setup.m_Bezeichnungen.Dev(0).SetBezAnalog(0, "Solar");
        TStatProfilData p;
        p.Name = "Energie";
        p.DiagrTitel = wxString::FromUTF8("Wärmemengen");
        p.Graphs = {{0, 0, StatRot}, {1, 0, StatBlau}, {0, 2, StatGruen}, {5, 0, StatGruen}, {0, -1, StatGruen}};
        setup.m_StatProfile.AddProfil(p);
        TStatProfilData q;
        q.Name = "Leer";
        setup.m_StatProfile.AddProfil(q);
        setup.m_StatProfile.m_Aktuell = 0;

        for (int t = 13; t <= 19; ++t)
            WriteDay({t, 1, 2025}, t);
        for (int t = 30; t <= 31; ++t)
            WriteDay({t, 12, 2024}, t);
        for (int t = 1; t <= 5; ++t)
            WriteDay({t, 1, 2025}, t);
        WriteDay({3, 6, 2024}, 3);
        WriteDay({5, 5, 2016}, 5);
    }

    // Two frames of counters that never run backwards: over the day device 0 counts
    // k x 1.0 kWh (unit 35) and 2 MWh, device 1 5.0 kWh; device 0's third value is a
    // temperature.
    void WriteDay(const TDatum& d, int k)
    {
        const int day = d.GetDiffTage(TDatum(1, 1, 2000));
        CLogFileName name;
        name.Set(log, d);
        CLogFile file;
        ASSERT_EQ(file.Create(name), CLogFile::OpenOk);
        const TLoggedDevInfoBlock info = {TLoggedDevInfo(135, 3, 0), TLoggedDevInfo(135, 3, 0)};
        for (int f = 0; f < 2; ++f) {
            std::vector<TMesswerte> values(2);
            values[0].m_Analog = {{TEinheit(35), 400 * day + f * 10 * k}, {TEinheit(36), 3 * day + 2 * f},
                                  {TEinheit(9), 200}};
            values[1].m_Analog = {{TEinheit(35), 100 * day + f * 50}, {TEinheit(35), 0}, {TEinheit(9), 0}};
            ASSERT_TRUE(file.WriteDataFrame(TUhrzeit(f == 0 ? 0 : 23, f == 0 ? 0 : 59, 0), values, &info, false));
        }
        file.Close();
    }
};

// The page in a frame; refreshed as after the main window's start unless told not to.
struct TStatPageFix {
    TStatCustomer kunde;
    TStatServices services;
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Statistik", wxPoint(0, 0), wxSize(1000, 700));
    CStatDiagrPanel* page;

    explicit TStatPageFix(bool refresh = true)
    {
        TEinheit::InitTexts();
        page = new CStatDiagrPanel(frame, &kunde.setup, &kunde.notizen, &kunde.cfg, &kunde.cfgWindow);
        frame->Show();
        frame->Raise();
        EXPECT_TRUE(WaitUntil([&] { return page->m_pCanvas->IsShownOnScreen() && page->m_pCanvas->GetClientSize().y > 100; },
                              "the chart shown with its height"));
        if (refresh) {
            page->m_RefreshFlags = REFRESH_START;
            page->DoRefresh();
            RunEvents(200);
        }
    }
    ~TStatPageFix()
    {
        frame->Destroy();
        RunEvents(20);
    }
    CStatChart& Chart() { return page->m_pCanvas->Chart(); }
    // What the canvas last painted on the window (a screen grab would freeze the
    // Xvfb display for the later ones: one screenshot a test).
    wxImage Grab()
    {
        EXPECT_TRUE(WaitPainted(page->m_pCanvas));
        return page->m_pCanvas->GetScreenBuffer().ConvertToImage();
    }
    wxPoint Screen(int x, int y) { return page->m_pCanvas->ClientToScreen(wxPoint(x, y)); }
    // The middle of graph g's bar at time point i.
    wxPoint BarMiddle(int i, int g)
    {
        const TStatRect& r = Chart().m_Bars.Bars()->List(i).m_Bars[g].m_Rect;
        return wxPoint(r.x + r.w / 2, r.y + r.h / 2);
    }
};

inline bool StatPixelIs(const wxImage& img, wxPoint p, const TRgb& c, int tol = 40)
{
    if (p.x < 0 || p.y < 0 || p.x >= img.GetWidth() || p.y >= img.GetHeight())
        return false;
    return std::abs(img.GetRed(p.x, p.y) - c.r) <= tol && std::abs(img.GetGreen(p.x, p.y) - c.g) <= tol &&
           std::abs(img.GetBlue(p.x, p.y) - c.b) <= tol;
}
