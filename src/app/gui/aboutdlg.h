// The about box: name, version and maker of the program.
#pragma once

#include <wx/dialog.h>

class CAboutDlg : public wxDialog {
public:
    explicit CAboutDlg(wxWindow* parent);

private:
    void CreateControls();
};

// "Version 2.15" in the program's language.
wxString AboutVersionText();
