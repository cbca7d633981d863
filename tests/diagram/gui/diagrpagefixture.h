// A customer for the diagram page: two large devices, days with a daylight-saving
// change and a day without a file, notes on visible and invisible days.
#pragma once

#include "configdabrel.h"
#include "configwindow.h"
#include "diagrfixture.h"
#include "kunden.h"
#include "mainpage.h"
#include "notizen.h"
#include "setupfile.h"

#include <cmath>

class TFakeServices : public CMainWindowServices {
public:
    TFakeServices() { m_Prev = SetMainWindowServices(this); }
    ~TFakeServices() override { SetMainWindowServices(m_Prev); }
    void ShowNotizAddDlg(const TDatumUhrzeit& z) override { m_Added.push_back(z); }
    void ShowNotizenVerwDlg(int index) override { m_Verw.push_back(index); }
    void RefreshControls(int flags) override {}
    bool CanAddNotiz() const override { return m_bCanAdd; }

    bool m_bCanAdd = true;
    std::vector<TDatumUhrzeit> m_Added;
    std::vector<int> m_Verw;

private:
    CMainWindowServices* m_Prev;
};

// Curve colours the pixel checks look for.
const TRgb Rot(255, 0, 0), Blau(0, 0, 255), Gruen(0, 160, 0), Lila(160, 0, 160);

struct TDiagrCustomer {
    TTempDir dir;
    TSetupFile setup;
    CNotizen notizen;
    CConfigMain cfg;
    CConfigWindow cfgWindow;
    wxString log;
    // The newest day; 31 March 2024 is the spring daylight-saving change in Europe,
    // 1 April has no file.
    const TDatum last{2, 4, 2024};

    TDiagrCustomer()
    {
        cfg.SetDataDir(dir.Path());
        log = GetKundeLogXDir(dir.Path(), wxString());
        TSetupData& s = setup.m_SetupData;
        s.SetAnzDev(2);
        s.SetDevID(0, 128);
        s.SetDevID(1, 128);
        setup.m_Bezeichnungen.Create(24, 13, 2);
        setup.m_Bezeichnungen.Dev(0).SetBezAnalog(0, "Kollektor");
        TProfilData p;
        p.Name = "Solar";
        p.DiagrTitel = wxString::FromUTF8("Anlage Müller");
        p.GraphsAna = {{0, 0, Rot}, {1, 1, Blau}, {0, 22, Lila}};
        p.GraphsDig = {{0, 0, Gruen}, {1, 2, TRgb(200, 120, 0)}};
        setup.m_Profile.AddProfil(p);
        TProfilData q = p;
        q.Name = "Aaa";
        q.GraphsAna.resize(1);
        setup.m_Profile.AddProfil(q);
        setup.m_Profile.m_Aktuell = 0;

        for (int d : {28, 29, 30, 31})
            WriteDay(TDatum(d, 3, 2024));
        WriteDay(last);
        TNotiz n1(TDatumUhrzeit(last, TUhrzeit(12, 0, 0)));
        n1.m_Text = "Pumpe getauscht";
        n1.m_CanKnoten = 3;
        notizen.Add(n1);
        TNotiz n2(TDatumUhrzeit(TDatum(20, 3, 2024), TUhrzeit(8, 0, 0)));
        n2.m_Text = "Alt";
        notizen.Add(n2);
    }

    // Every 10 minutes: device 0 value 0 at 50.0 (°C), device 1 value 1 a wave,
    // digital 0 on from 8 to 18 h. The daylight-saving night has no 02:xx.
    void WriteDay(const TDatum& d)
    {
        std::vector<TFixZp> zps;
        for (int m = 0; m < 24 * 60; m += 10) {
            const int h = m / 60;
            if (d == TDatum(31, 3, 2024) && h == 2)
                continue;
            std::vector<int> t0(23, 200), t1(23, 300);
            t0[0] = 500;
            t1[1] = 400 + int(300 * std::sin(m / 1440.0 * 2 * M_PI));
            std::vector<bool> dig(13, false);
            dig[0] = h >= 8 && h < 18;
            std::vector<bool> dig1(13, false);
            dig1[2] = (m / 60) % 3 == 0;
            zps.push_back({TUhrzeit(h, m % 60, 0), {FixDevice(t0, 0, dig), FixDevice(t1, 1, dig1)}});
        }
        WriteDayFile(log, d, zps);
    }
};
