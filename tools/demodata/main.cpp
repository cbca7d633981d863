// Writes a demonstration installation into a folder of its own: a configuration
// folder whose settings point at a data folder with the customer "Demo", whose Stork
// logger is the logger simulator on a TCP port of 127.0.0.1 (tools/demodata/
// demo.scenario: an Osprey with temperatures, outputs and two heat meters). The
// customer gets display and statistics profiles over those values, so every page shows
// something after "Daten auslesen". The user's own configuration and data are never
// touched; what the user changed in an earlier demonstration is kept.
//
//   dabrel_demodata <folder> <tcp port>
#include "configdabrel.h"
#include "processinit.h"
#include "setupfile.h"

#include <wx/filename.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The Osprey's values the demonstration logger fills (see demo.scenario).
enum {
    MwKollektor = 0,
    MwSpeicher = 1,
    MwAussen = 2,
    MwLeistung1 = 20,
    MwEnergie1 = 21,
    MwLeistung2 = 22,
    MwEnergie2 = 23
};

void SetDemoProfiles(TSetupFile& setup)
{
    // A user's own profiles stay.
    if (setup.m_Profile.AnzProfile() == 0 || setup.m_Profile.m_bDefaultProfil) {
        setup.m_Profile.Clear();
        TProfilData temp;
        temp.Name = "Temperaturen";
        temp.DiagrTitel = "Solaranlage";
        temp.YStdMin = 0;
        temp.YStdMax = 70;
        for (int mw : {MwKollektor, MwSpeicher, MwAussen})
            temp.GraphsAna.emplace_back(0, mw, GetStdGraphColorAna(temp.GraphsAna, int(temp.GraphsAna.size())));
        for (int mw : {0, 1, 2})
            temp.GraphsDig.emplace_back(0, mw, GetStdGraphColorDig(temp.GraphsDig, mw));
        setup.m_Profile.AddProfil(temp);
        TProfilData meters;
        meters.Name = "Wärmezähler";
        meters.DiagrTitel = "Leistung";
        meters.YStdMin = 0;
        meters.YStdMax = 5;
        for (int mw : {MwLeistung1, MwLeistung2})
            meters.GraphsAna.emplace_back(0, mw, GetStdGraphColorAna(meters.GraphsAna, int(meters.GraphsAna.size())));
        setup.m_Profile.AddProfil(meters);
        setup.m_Profile.m_Aktuell = 0;
    }
    if (setup.m_StatProfile.AnzProfile() == 0 || setup.m_StatProfile.m_bDefaultProfil ||
        setup.m_StatProfile.AktuellProfil().Graphs.empty()) {
        setup.m_StatProfile.Clear();
        TStatProfilData energy;
        energy.Name = "Wärmemengen";
        energy.DiagrTitel = "Wärmemengen";
        energy.Graphs.emplace_back(0, MwEnergie1, TRgb(220, 60, 40));
        energy.Graphs.emplace_back(0, MwEnergie2, TRgb(40, 90, 200));
        setup.m_StatProfile.AddProfil(energy);
        setup.m_StatProfile.m_Aktuell = 0;
    }
    TBezeichnungen& bez = setup.m_Bezeichnungen;
    const struct {
        int mw;
        const char* name;
    } names[] = {{MwKollektor, "Kollektor"}, {MwSpeicher, "Speicher"}, {MwAussen, "Außen"},
                 {MwEnergie1, "Solarertrag"}, {MwEnergie2, "Heizkreis"}};
    for (const auto& n : names)
        if (bez.Dev(0).GetBezAnalog(n.mw).empty())
            bez.Dev(0).SetBezAnalog(n.mw, wxString::FromUTF8(n.name));
}

} // namespace

int main(int argc, char** argv)
{
    InitProcessLocale();
    wxInitializer init;
    if (argc != 3 || std::atoi(argv[2]) <= 0) {
        std::fprintf(stderr, "usage: dabrel_demodata <folder> <tcp port>\n");
        return 2;
    }
    const wxString root = wxFileName::DirName(wxString::FromUTF8(argv[1])).GetAbsolutePath();
    const wxString cfgDir = root + "cfg/Quaver Regeltechnik/Dabrel";
    const wxString data = root + "data";
    const wxString kunde = data + "/Merikon/Demo";
    for (const wxString& dir : {cfgDir, data + "/LogX", kunde + "/LogX"})
        wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);

    CConfigMain cfg;
    const wxString cfgPath = cfgDir + "/Dabrel.xml";
    cfg.Load(cfgPath); // keeps what the user changed in an earlier demonstration
    cfg.SetDataDir(data);
    TKundenCfgData k = cfg.GetKundenCfg();
    k.m_Aktuell = "Demo";
    cfg.SetKundenCfg(k);

    TSetupFile setup;
    setup.Load(kunde + "/Setup.xml");
    TSetupData& s = setup.m_SetupData;
    s.SetLogger(TSetupData::lgrStork);
    s.SetInterface(TSetupData::ifEthernet);
    s.SetIP("127.0.0.1");
    s.SetPort(std::atoi(argv[2]));
    s.SetLogMode(TSetupData::logDL);
    s.SetAnzDev(1);
    s.SetDevID(0, 128);
    // What the simulated logger reports: a record every 10 minutes.
    s.SetAbspKrit(TSetupData::abspZeit);
    s.SetAbspWert(600);
    SetDemoProfiles(setup);
    if (!cfg.Store(cfgPath) || !setup.Store(kunde + "/Setup.xml")) {
        std::fprintf(stderr, "dabrel_demodata: cannot write into %s\n", argv[1]);
        return 1;
    }
    std::printf("%s\n", static_cast<const char*>((root + "cfg").utf8_str()));
    return 0;
}
