// Writes a demonstration installation into a folder of its own: a configuration
// folder whose settings point at a data folder with the customer "Demo", whose Stork
// logger is the logger simulator on a TCP port of 127.0.0.1 (tools/demodata/
// demo.scenario: an Osprey with temperatures, outputs and two heat meters). The
// customer gets display and statistics profiles over those values, so every page shows
// something after "Daten auslesen". The user's own configuration and data are never
// touched; what the user changed in an earlier demonstration is kept. The profiles and
// values are named in the language of the folder's "Lang.xml" (German without one, as
// the program); names the demonstration gave in another language follow a change.
//
//   dabrel_demodata <folder> <tcp port> [<data folder>]
//
// The data folder defaults to <folder>/data.
#include "configdabrel.h"
#include "configlang.h"
#include "processinit.h"
#include "setupfile.h"

#include <wx/filename.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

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

// The demonstration's names: demo data, not program texts, so here rather than in the
// catalogs.
enum {
    NmTemperaturen,
    NmSolaranlage,
    NmWaermezaehler,
    NmLeistung,
    NmWaermemengen,
    NmKollektor,
    NmSpeicher,
    NmAussen,
    NmSolarertrag,
    NmHeizkreis,
    NmCount
};

struct TDemoNames {
    const char* code;
    const char* names[NmCount];
};

const TDemoNames DemoNames[] = {
    {"de",
     {"Temperaturen", "Solaranlage", "Wärmezähler", "Leistung", "Wärmemengen", "Kollektor", "Speicher", "Außen",
      "Solarertrag", "Heizkreis"}},
    {"en",
     {"Temperatures", "Solar system", "Heat meters", "Power", "Heat quantities", "Collector", "Storage tank",
      "Outside", "Solar yield", "Heating circuit"}},
    {"fr",
     {"Températures", "Installation solaire", "Compteurs de chaleur", "Puissance", "Quantités de chaleur", "Capteur",
      "Ballon", "Extérieur", "Production solaire", "Circuit de chauffage"}},
    {"it",
     {"Temperature", "Impianto solare", "Contatori di calore", "Potenza", "Quantità di calore", "Collettore",
      "Accumulo", "Esterno", "Produzione solare", "Circuito di riscaldamento"}},
    {"es",
     {"Temperaturas", "Instalación solar", "Contadores de calor", "Potencia", "Cantidades de calor", "Colector",
      "Acumulador", "Exterior", "Producción solar", "Circuito de calefacción"}},
    {"da",
     {"Temperaturer", "Solvarmeanlæg", "Varmemålere", "Effekt", "Varmemængder", "Solfanger", "Lagertank", "Udendørs",
      "Soludbytte", "Varmekreds"}},
    {"nl",
     {"Temperaturen", "Zonne-installatie", "Warmtemeters", "Vermogen", "Warmtehoeveelheden", "Collector",
      "Voorraadvat", "Buiten", "Zonne-opbrengst", "Verwarmingscircuit"}},
    {"cs",
     {"Teploty", "Solární systém", "Měřiče tepla", "Výkon", "Množství tepla", "Kolektor", "Zásobník", "Venkovní",
      "Solární zisk", "Topný okruh"}},
};

class CDemoNames {
public:
    explicit CDemoNames(const wxString& code) : m_Lang(&DemoNames[0])
    {
        for (const TDemoNames& l : DemoNames)
            if (code == l.code)
                m_Lang = &l;
    }
    wxString operator[](int nm) const { return wxString::FromUTF8(m_Lang->names[nm]); }
    // An empty name, or one the demonstration gave in any language for one of the
    // slots, gets this language's word; anything else the user chose stays.
    void Relabel(wxString& name, std::initializer_list<int> slots) const
    {
        for (int nm : slots)
            for (const TDemoNames& l : DemoNames)
                if (name.empty() || name == wxString::FromUTF8(l.names[nm])) {
                    name = (*this)[nm];
                    return;
                }
    }

private:
    const TDemoNames* m_Lang;
};

void SetDemoProfiles(TSetupFile& setup, const CDemoNames& nm)
{
    // A user's own profiles stay.
    if (setup.m_Profile.AnzProfile() == 0 || setup.m_Profile.m_bDefaultProfil) {
        setup.m_Profile.Clear();
        TProfilData temp;
        temp.Name = nm[NmTemperaturen];
        temp.DiagrTitel = nm[NmSolaranlage];
        temp.YStdMin = 0;
        temp.YStdMax = 70;
        for (int mw : {MwKollektor, MwSpeicher, MwAussen})
            temp.GraphsAna.emplace_back(0, mw, GetStdGraphColorAna(temp.GraphsAna, int(temp.GraphsAna.size())));
        for (int mw : {0, 1, 2})
            temp.GraphsDig.emplace_back(0, mw, GetStdGraphColorDig(temp.GraphsDig, mw));
        setup.m_Profile.AddProfil(temp);
        TProfilData meters;
        meters.Name = nm[NmWaermezaehler];
        meters.DiagrTitel = nm[NmLeistung];
        meters.YStdMin = 0;
        meters.YStdMax = 5;
        for (int mw : {MwLeistung1, MwLeistung2})
            meters.GraphsAna.emplace_back(0, mw, GetStdGraphColorAna(meters.GraphsAna, int(meters.GraphsAna.size())));
        setup.m_Profile.AddProfil(meters);
        setup.m_Profile.m_Aktuell = 0;
    } else {
        for (int i = 0; i < setup.m_Profile.AnzProfile(); ++i) {
            TProfilData& p = setup.m_Profile.Profil(i);
            if (!p.Name.empty())
                nm.Relabel(p.Name, {NmTemperaturen, NmWaermezaehler});
            if (!p.DiagrTitel.empty())
                nm.Relabel(p.DiagrTitel, {NmSolaranlage, NmLeistung});
        }
    }
    if (setup.m_StatProfile.AnzProfile() == 0 || setup.m_StatProfile.m_bDefaultProfil ||
        setup.m_StatProfile.AktuellProfil().Graphs.empty()) {
        setup.m_StatProfile.Clear();
        TStatProfilData energy;
        energy.Name = nm[NmWaermemengen];
        energy.DiagrTitel = nm[NmWaermemengen];
        energy.Graphs.emplace_back(0, MwEnergie1, TRgb(220, 60, 40));
        energy.Graphs.emplace_back(0, MwEnergie2, TRgb(40, 90, 200));
        setup.m_StatProfile.AddProfil(energy);
        setup.m_StatProfile.m_Aktuell = 0;
    } else {
        for (int i = 0; i < setup.m_StatProfile.AnzProfile(); ++i) {
            TStatProfilData& p = setup.m_StatProfile.Profil(i);
            if (!p.Name.empty())
                nm.Relabel(p.Name, {NmWaermemengen});
            if (!p.DiagrTitel.empty())
                nm.Relabel(p.DiagrTitel, {NmWaermemengen});
        }
    }
    TBezeichnungen& bez = setup.m_Bezeichnungen;
    const struct {
        int mw;
        int name;
    } names[] = {{MwKollektor, NmKollektor}, {MwSpeicher, NmSpeicher}, {MwAussen, NmAussen},
                 {MwEnergie1, NmSolarertrag}, {MwEnergie2, NmHeizkreis}};
    for (const auto& n : names) {
        wxString name = bez.Dev(0).GetBezAnalog(n.mw);
        nm.Relabel(name, {n.name});
        bez.Dev(0).SetBezAnalog(n.mw, name);
    }
}

} // namespace

int main(int argc, char** argv)
{
    InitProcessLocale();
    wxInitializer init;
    if ((argc != 3 && argc != 4) || std::atoi(argv[2]) <= 0) {
        std::fprintf(stderr, "usage: dabrel_demodata <folder> <tcp port> [<data folder>]\n");
        return 2;
    }
    const wxString root = wxFileName::DirName(wxString::FromUTF8(argv[1])).GetAbsolutePath();
    const wxString cfgDir = root + "cfg/Quaver Regeltechnik/Dabrel";
    wxFileName dataName = wxFileName::DirName(argc == 4 ? wxString::FromUTF8(argv[3]) : root + "data");
    dataName.MakeAbsolute();
    const wxString data = dataName.GetPath();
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
    CConfigLang lang;
    lang.Load(cfgDir + "/Lang.xml");
    SetDemoProfiles(setup, CDemoNames(lang.GetLangId() == wxLANGUAGE_UNKNOWN ? wxString("de") : lang.GetLangCode()));
    if (!cfg.Store(cfgPath) || !setup.Store(kunde + "/Setup.xml")) {
        std::fprintf(stderr, "dabrel_demodata: cannot write into %s\n", argv[1]);
        return 1;
    }
    std::printf("%s\n", static_cast<const char*>((root + "cfg").utf8_str()));
    return 0;
}
