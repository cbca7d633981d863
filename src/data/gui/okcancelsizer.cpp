/*
 * Builds the OK/Cancel row in a standard dialog button sizer, which orders the buttons as the
 * platform expects. The focus variant reuses it with OK not set as the default button, then keeps
 * the keyboard focus on OK.
 */
#include "okcancelsizer.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/window.h>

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
    wxWindow* ok = buttons->GetAffirmativeButton();
    ok->SetFocus();
    // Showing the dialog gives the focus to its first control; take it back afterwards.
    parent->Bind(wxEVT_INIT_DIALOG, [ok](wxInitDialogEvent& event) {
        // CallAfter delays the focus change until after the dialog has set its own initial focus.
        ok->CallAfter([ok] { ok->SetFocus(); });
        event.Skip();
    });
    return buttons;
}
