// The automatic read-out in a modal progress dialog.
#pragma once

#include "autostart.h"

#include <wx/dialog.h>

class CAutostartWithinDialog : public wxDialog, public CAutostart {
public:
    CAutostartWithinDialog(const CConfigMain* cfgMain, const wxArrayString* cmdLineKunden);
    // Shows the dialog modally; the run starts once it is shown and closes it.
    void Run() override;

protected:
    void SetAnzKunden(int) override {}
    void SetKunde(int, const wxString&) override {}
    void SetProgressRange(int, const wxString&) override {}
    void SetStatusTxt(const wxString&) override {}
    void SetProgressPos(int, const wxString&) override {}
};
