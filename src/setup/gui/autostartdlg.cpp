#include "autostartdlg.h"

CAutostartWithinDialog::CAutostartWithinDialog(const CConfigMain* cfgMain,
                                               const wxArrayString* cmdLineKunden)
    : wxDialog(nullptr, wxID_ANY, "Dabrel"), CAutostart(this, cfgMain, cmdLineKunden)
{
}

// Placeholder until the dialog is built: runs without showing anything.
void CAutostartWithinDialog::Run()
{
    CAutostart::Run();
}
