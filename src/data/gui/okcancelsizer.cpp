#include "okcancelsizer.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>

wxStdDialogButtonSizer* CreateOkCancelSizer(wxWindow* parent, bool okDefault)
{
    auto* ok = new wxButton(parent, wxID_OK, _("&OK"));
    if (okDefault)
        ok->SetDefault();
    auto* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(parent, wxID_CANCEL, _("&Abbrechen")));
    buttons->Realize();
    return buttons;
}

wxStdDialogButtonSizer* CreateOkCancelSizerFocusOk(wxWindow* parent)
{
    wxStdDialogButtonSizer* buttons = CreateOkCancelSizer(parent, false);
    if (wxWindow* ok = parent->FindWindow(wxID_OK))
        ok->SetFocus();
    return buttons;
}
