// Writes a demonstration installation into a folder of its own: a configuration
// folder whose settings point at a data folder with the customer "Demo", whose Stork
// logger is the logger simulator on a TCP port of 127.0.0.1. The user's own
// configuration and data are never touched.
//
//   dabrel_demodata <folder> <tcp port>
#include "configdabrel.h"
#include "processinit.h"
#include "setupfile.h"

#include <wx/filename.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>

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
    setup.m_SetupData.SetLogger(TSetupData::lgrStork);
    setup.m_SetupData.SetInterface(TSetupData::ifEthernet);
    setup.m_SetupData.SetIP("127.0.0.1");
    setup.m_SetupData.SetPort(std::atoi(argv[2]));
    setup.m_SetupData.SetAnzDev(1);
    setup.m_SetupData.SetDevID(0, 128);
    if (!cfg.Store(cfgPath) || !setup.Store(kunde + "/Setup.xml")) {
        std::fprintf(stderr, "dabrel_demodata: cannot write into %s\n", argv[1]);
        return 1;
    }
    std::printf("%s\n", static_cast<const char*>((root + "cfg").utf8_str()));
    return 0;
}
