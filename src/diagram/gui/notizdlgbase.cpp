/*
 * Implements dialogs that report their end to the parent through a queued event instead of a
 * return value. The button and close handlers record wxID_OK or wxID_CANCEL only while
 * TracksReturnCode is true. Show(false) then enables the parent again and posts
 * wxEVT_WINDOW_MODAL_DIALOG_CLOSED if a code was recorded. The modeless subclass posts
 * EVT_MODELESS_DLG_CLOSED with that code before handing on to the base Show.
 */
#include "notizdlgbase.h"

wxDEFINE_EVENT(EVT_MODELESS_DLG_CLOSED, wxCommandEvent);

CDialogWithOverriddenShowWindowModal::CDialogWithOverriddenShowWindowModal()
{
    // Both constructors bind the handlers, so they also work with two-step creation.
    BindCloseEvents();
}

CDialogWithOverriddenShowWindowModal::CDialogWithOverriddenShowWindowModal(wxWindow* parent, wxWindowID id,
                                                                           const wxString& title, const wxPoint& pos,
                                                                           const wxSize& size, long style,
                                                                           const wxString& name)
    : wxDialog(parent, id, title, pos, size, style, name)
{
    BindCloseEvents();
}

CDialogWithOverriddenShowWindowModal::~CDialogWithOverriddenShowWindowModal()
{
    // Destroying does not always hide first: the parent must not stay disabled.
    if (m_bWindowModal)
        EnableParent();
}

void CDialogWithOverriddenShowWindowModal::BindCloseEvents()
{
    Bind(wxEVT_CLOSE_WINDOW, &CDialogWithOverriddenShowWindowModal::OnClose, this);
    Bind(wxEVT_BUTTON, &CDialogWithOverriddenShowWindowModal::OnButton, this);
}

void CDialogWithOverriddenShowWindowModal::EnableParent()
{
    wxWindow* parent = GetParent();
    // A parent being destroyed is left alone.
    if (parent && !parent->IsBeingDeleted())
        parent->Enable();
}

void CDialogWithOverriddenShowWindowModal::ShowWindowModal()
{
    if (GetParent())
        GetParent()->Disable();
    m_bWindowModal = true;
    // Reset, so that hiding the dialog without a button or the close box posts no event.
    SetReturnCode(wxID_NONE);
    Show(true);
}

bool CDialogWithOverriddenShowWindowModal::Show(bool show)
{
    if (!show && IsShown() && m_bWindowModal) {
        // The parent is enabled before the event is posted, so the handler finds it usable.
        EnableParent();
        m_bWindowModal = false;
        // Code that hides the dialog itself leaves wxID_NONE, and no event is posted.
        if (GetReturnCode() != wxID_NONE && GetParent()) {
            wxWindowModalDialogEvent event(wxEVT_WINDOW_MODAL_DIALOG_CLOSED, GetId());
            event.SetEventObject(this);
            wxPostEvent(GetParent()->GetEventHandler(), event);
        }
    }
    return wxDialog::Show(show);
}

void CDialogWithOverriddenShowWindowModal::OnClose(wxCloseEvent& event)
{
    if (TracksReturnCode())
        SetReturnCode(wxID_CANCEL);
    // The close is skipped on, so wxDialog's own handling still runs after the code is recorded.
    event.Skip();
}

void CDialogWithOverriddenShowWindowModal::OnButton(wxCommandEvent& event)
{
    if (TracksReturnCode()) {
        const int id = event.GetId();
        // Other button ids leave the return code as it was.
        if (id == GetAffirmativeId())
            SetReturnCode(wxID_OK);
        else if (id == GetEscapeId() || (id == wxID_CANCEL && GetEscapeId() == wxID_ANY))
            SetReturnCode(wxID_CANCEL);
    }
    event.Skip();
}

bool CDialogWithModelessEventsToParent::TracksReturnCode() const
{
    // Modal use through ShowModal is left to wxDialog's own return value.
    return IsWindowModal() || IsModelessUse();
}

bool CDialogWithModelessEventsToParent::Show(bool show)
{
    // Reacts only to real changes: a second Show(true) keeps the code, and a second hide posts
    // nothing.
    if (show != IsShown() && IsModelessUse()) {
        if (show) {
            SetReturnCode(wxID_NONE);
        } else if (GetReturnCode() != wxID_NONE && GetParent()) {
            wxCommandEvent event(EVT_MODELESS_DLG_CLOSED, GetId());
            event.SetEventObject(this);
            // The event carries the code the buttons or close box set, wxID_OK or wxID_CANCEL.
            event.SetInt(GetReturnCode());
            wxPostEvent(GetParent()->GetEventHandler(), event);
        }
    }
    return CDialogWithOverriddenShowWindowModal::Show(show);
}
