#include "okcancelsizer.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>

namespace {

wxStdDialogButtonSizer* CreateButtonRow(wxWindow* parent, const wxString& okLabel, bool okDefault)
{
    auto* ok = new wxButton(parent, wxID_OK, okLabel);
    if (okDefault)
        ok->SetDefault();
    auto* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(parent, wxID_CANCEL, _("&Abbrechen")));
    buttons->Realize();
    return buttons;
}

} // namespace

wxStdDialogButtonSizer* CreateOkCancelSizer(wxWindow* parent, bool okDefault)
{
    return CreateButtonRow(parent, _("&OK"), okDefault);
}

wxStdDialogButtonSizer* CreateApplyCancelSizer(wxWindow* parent)
{
    return CreateButtonRow(parent, _("&Übernehmen"), true);
}

wxStdDialogButtonSizer* CreateOkCancelSizerFocusOk(wxWindow* parent)
{
    wxStdDialogButtonSizer* buttons = CreateOkCancelSizer(parent, false);
    if (wxWindow* ok = parent->FindWindow(wxID_OK))
        ok->SetFocus();
    return buttons;
}
