#include "autostart.h"

CAutostart::CAutostart(wxWindow* parent, const CConfigMain* cfgMain,
                       const wxArrayString* cmdLineKunden)
    : m_pParent(parent), m_pCfgMain(cfgMain), m_pCmdLineKunden(cmdLineKunden)
{
}

// Placeholder until the run is built: reads nothing.
void CAutostart::Run()
{
}

wxArrayString CAutostart::GetKundenList() const
{
    return m_pCmdLineKunden ? *m_pCmdLineKunden : wxArrayString();
}
