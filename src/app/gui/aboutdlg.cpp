/*
 * Shows the about dialog: the program icon on both sides of a large bold name, the version line,
 * an owner line linking to the maker's web address, and an OK button. The constructor builds the
 * controls, sizes the dialog to them and centres it.
 */
#include "aboutdlg.h"

#include "appimages.h"
#include "version.h"

#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#ifndef DABREL_MAKER_URL
// Used only when the build does not define a maker address of its own.
#define DABREL_MAKER_URL "https://www.quaver-regeltechnik.example"
#endif

wxString AboutVersionText()
{
    return wxString::Format(_("Version %d.%02d%s"), DabrelVersionMajor, DabrelVersionMinor,
                            DabrelBuildSuffix);
}

CAboutDlg::CAboutDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString::Format(_("Info über %s"), "Dabrel"), wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "dialog")
{
    CreateControls();
    // Needs the sizer that CreateControls sets at its end; fitting makes the dialog exactly as
    // large as its controls need.
    GetSizer()->Fit(this);
    Centre();
}

void CAboutDlg::CreateControls()
{
    const int b = FromDIP(5);
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* head = new wxBoxSizer(wxHORIZONTAL);
    head->Add(new wxStaticBitmap(this, wxID_ANY, MakeAppBitmap(32)), 0,
              wxALIGN_CENTER_VERTICAL | wxRIGHT, b);
    auto* nameBox = new wxBoxSizer(wxVERTICAL);
    auto* name = new wxStaticText(this, wxID_ANY, "Dabrel");
    wxFont big = GetFont().Bold();
    // Sets the name's height to 28 pixels, a size not scaled by FromDIP, unlike the margins.
    big.SetPixelSize(wxSize(0, 28));
    name->SetFont(big);
    nameBox->Add(name, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT, 2 * b);
    head->Add(nameBox, 1, wxALIGN_CENTER_VERTICAL);
    head->Add(new wxStaticBitmap(this, wxID_ANY, MakeAppBitmap(32)), 0,
              wxALIGN_CENTER_VERTICAL | wxLEFT, b);
    top->Add(head, 0, wxEXPAND | wxALL, b);

    auto* version = new wxStaticText(this, wxID_ANY, AboutVersionText());
    version->SetFont(GetFont().Bold());
    top->Add(version, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, b);

    // The owner line with the maker's web address (a setting of the build).
    auto* maker = new wxBoxSizer(wxHORIZONTAL);
    maker->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("© ")), 0, wxALIGN_CENTER_VERTICAL);
    maker->Add(new wxHyperlinkCtrl(this, wxID_ANY, "Quaver Regeltechnik", DABREL_MAKER_URL), 0,
               wxALIGN_CENTER_VERTICAL);
    top->Add(maker, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, b);

    top->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxALL, b);
    auto* ok = new wxButton(this, wxID_OK, _("&OK"));
    // As the default button holding the focus, it lets Enter close the dialog with wxID_OK.
    ok->SetDefault();
    ok->SetFocus();
    top->Add(ok, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, b);
    SetSizer(top);
}
