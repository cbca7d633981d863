// Dialogs that report their end to the parent by an event instead of a return
// value: shown window-modal (only the parent is disabled) or modeless. The owner
// creates such a dialog on the heap and destroys it in its handler of the event.
#pragma once

#include <wx/dialog.h>

// Posted to the parent of a modeless dialog closed with OK or Cancel: id = the
// dialog's id, event object = the dialog, integer = wxID_OK or wxID_CANCEL.
wxDECLARE_EVENT(EVT_MODELESS_DLG_CLOSED, wxCommandEvent);

// ShowWindowModal disables the parent and returns at once; when the dialog is
// hidden with a button or the close box, the parent gets
// wxEVT_WINDOW_MODAL_DIALOG_CLOSED (queued) and is enabled again.
class CDialogWithOverriddenShowWindowModal : public wxDialog {
public:
    CDialogWithOverriddenShowWindowModal();
    CDialogWithOverriddenShowWindowModal(wxWindow* parent, wxWindowID id, const wxString& title,
                                         const wxPoint& pos = wxDefaultPosition,
                                         const wxSize& size = wxDefaultSize,
                                         long style = wxDEFAULT_DIALOG_STYLE,
                                         const wxString& name = wxDialogNameStr);
    // Enables the parent again when the dialog goes while window-modal.
    ~CDialogWithOverriddenShowWindowModal() override;

    bool Show(bool show = true) override;
    void ShowWindowModal() override;

    bool IsWindowModal() const { return m_bWindowModal; }

protected:
    // Whether buttons and the close box set the return code now.
    virtual bool TracksReturnCode() const { return m_bWindowModal; }

private:
    void BindCloseEvents();
    void OnClose(wxCloseEvent& event);
    void OnButton(wxCommandEvent& event);
    void EnableParent();

    bool m_bWindowModal = false;
};

// The same for a dialog shown modeless with Show: EVT_MODELESS_DLG_CLOSED.
class CDialogWithModelessEventsToParent : public CDialogWithOverriddenShowWindowModal {
public:
    using CDialogWithOverriddenShowWindowModal::CDialogWithOverriddenShowWindowModal;

    bool Show(bool show = true) override;

protected:
    bool TracksReturnCode() const override;

private:
    bool IsModelessUse() const { return !IsModal() && !IsWindowModal(); }
};
