/*
 * Runs the notes manager: a toolbar, a list above a read-only text pane, and a Close button,
 * placed from stored geometry or centred at a default size. Add, edit and delete each go through
 * one window-modal step at a time (edit dialog, add dialog or delete question), guarded by
 * m_bWindowModalDlgShown. OnSubDialogClosed writes the result into the notes, refills or redraws
 * the list and tells the main window through NotifyMainWindow. A selection requested while hidden
 * waits in m_PendingSelection until UpdateNotizenList runs at dialog init. Read-only mode disables
 * the tools and discards an open sub-dialog.
 */
#include "notizenverwdlg.h"

#include "interaction.h"
#include "mainpage.h"
#include "notizeditdlg.h"
#include "notizen.h"
#include "notizenlistctrl.h"
#include "windowgeometry.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

namespace {

// Compares date/time, category, CAN node, author and text, so an edited note can be found again by
// content after its index has shifted; of several notes equal in all five, the first one found
// counts.
bool SameNotiz(const TNotiz& a, const TNotiz& b)
{
    return a.GetDatumUhrzeit() == b.GetDatumUhrzeit() && a.m_Kategorie == b.m_Kategorie &&
           a.m_CanKnoten == b.m_CanKnoten && a.m_Autor == b.m_Autor && a.m_Text == b.m_Text;
}

} // namespace

CNotizenVerwDlg::CNotizenVerwDlg(wxWindow* mainWindow, CNotizen* notizen, TWindowGeometry* geometry)
    : CDialogWithModelessEventsToParent(mainWindow, ID_NOTIZENVERW_DLG, _("Notizen verwalten"), wxDefaultPosition,
                                        wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "dialog"),
      m_pNotizen(notizen), m_pGeometry(geometry)
{
    CreateControls();
    // Stored geometry counts only when both width and height are positive; otherwise the dialog
    // gets 450x250 dialog units and is centred.
    const bool stored = m_pGeometry && m_pGeometry->m_Width > 0 && m_pGeometry->m_Height > 0;
    if (stored) {
        SetSize(GetWindowRect(*m_pGeometry));
        if (m_pGeometry->m_bMax)
            Maximize();
    } else {
        SetSize(ConvertDialogToPixels(wxSize(450, 250)));
        Centre();
    }
    // The flag is set before the size event is sent, so that event widens the list's last column;
    // no event is sent here for a maximized dialog.
    m_pList->m_bAdjustLastCol = true;
    if (!IsMaximized())
        m_pList->SendSizeEvent();

    // The list is filled at dialog init rather than in the constructor, so a selection requested
    // before showing (m_PendingSelection) is applied then; Skip keeps the default init handling.
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& e) {
        UpdateNotizenList();
        e.Skip();
    });
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { OnAdd(); }, ID_NOTIZENVERW_ADD);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { OnDelete(); }, ID_NOTIZENVERW_DELETE);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { OnEdit(); }, ID_NOTIZENVERW_EDIT);
    // Add needs only write access; delete and edit also need a selected note.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(!m_bReadOnly); }, ID_NOTIZENVERW_ADD);
    auto withSelection = [this](wxUpdateUIEvent& e) { e.Enable(!m_bReadOnly && m_pList->GetSelectedNotiz() >= 0); };
    Bind(wxEVT_UPDATE_UI, withSelection, ID_NOTIZENVERW_DELETE);
    Bind(wxEVT_UPDATE_UI, withSelection, ID_NOTIZENVERW_EDIT);
    // Both the add and the edit dialog report their closing here, told apart by the event object.
    Bind(wxEVT_WINDOW_MODAL_DIALOG_CLOSED, &CNotizenVerwDlg::OnSubDialogClosed, this);
    m_pList->Bind(wxEVT_LIST_ITEM_SELECTED, &CNotizenVerwDlg::OnItemSelected, this);
    // Activating a row opens the edit dialog, but only when not read-only.
    m_pList->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) {
        if (!m_bReadOnly)
            OnEdit();
    });
    m_pList->Bind(wxEVT_LIST_KEY_DOWN, &CNotizenVerwDlg::OnListKeyDown, this);
    // Geometry is captured both on the Close button and on closing the window; Skip lets the usual
    // close handling go on.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        CaptureGeometry();
        e.Skip();
    }, wxID_CLOSE);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        CaptureGeometry();
        e.Skip();
    });
}

void CNotizenVerwDlg::CreateControls()
{
    const int b = FromDIP(5);
    auto* top = new wxBoxSizer(wxVERTICAL);

    m_pToolBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER, "toolbar");
    const wxSize toolSize(16, 16);
    m_pToolBar->AddTool(ID_NOTIZENVERW_ADD, wxString(), wxArtProvider::GetBitmapBundle(wxART_NEW, wxART_TOOLBAR, toolSize),
                        _("Neue Notiz hinzufügen"));
    m_pToolBar->AddTool(ID_NOTIZENVERW_DELETE, wxString(),
                        wxArtProvider::GetBitmapBundle(wxART_DELETE, wxART_TOOLBAR, toolSize), _("Notiz löschen"));
    m_pToolBar->AddTool(ID_NOTIZENVERW_EDIT, wxString(),
                        wxArtProvider::GetBitmapBundle(wxART_EDIT, wxART_TOOLBAR, toolSize), _("Notiz bearbeiten"));
    m_pToolBar->Realize();
    top->Add(m_pToolBar, 0, wxEXPAND);

    auto* panel = new wxPanel(this);
    auto* splitter = new wxSplitterWindow(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                          wxSP_3D | wxSP_LIVE_UPDATE, "splitter");
    m_pList = new CNotizenListCtrl(splitter, ID_NOTIZENVERW_LIST, m_pNotizen, false);
    m_pText = new wxTextCtrl(splitter, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                             wxTE_MULTILINE | wxTE_READONLY);
    // Gravity 1.0 gives all height gained or lost on resizing to the list, so the text pane keeps
    // its height.
    splitter->SetSashGravity(1.0);
    splitter->SetMinimumPaneSize(ConvertDialogToPixels(wxSize(0, 16)).y);
    // A negative sash position counts from the bottom: the text pane starts 75 dialog units tall.
    splitter->SplitHorizontally(m_pList, m_pText, -ConvertDialogToPixels(wxSize(0, 75)).y);
    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    panelSizer->Add(splitter, 1, wxEXPAND);
    panel->SetSizer(panelSizer);
    top->Add(panel, 1, wxEXPAND | wxLEFT | wxRIGHT, b);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_CLOSE, _("&Schließen")));
    top->Add(buttons, 0, wxEXPAND | wxALL, b);
    SetAffirmativeId(wxID_CLOSE);
    SetSizer(top);
}

void CNotizenVerwDlg::CaptureGeometry()
{
    if (m_pGeometry)
        CaptureWindowGeometry(*m_pGeometry, this);
}

void CNotizenVerwDlg::NotifyMainWindow()
{
    if (CMainWindowServices* main = GetMainWindowServices())
        main->RefreshControls(REFRESH_NOTIZEN);
}

void CNotizenVerwDlg::UpdateNotizenList()
{
    m_pList->UpdateNotizen();
    m_pText->Clear();
    // With no pending note the first row is selected, which is the newest note; a pending note
    // that is no longer listed leaves nothing selected.
    if (m_PendingSelection < 0) {
        if (m_pList->GetItemCount() > 0) {
            m_pList->Focus(0);
            m_pList->Select(0);
        }
    } else {
        m_pList->SelectNotiz(m_PendingSelection);
    }
    // The pending selection is used once and then dropped.
    m_PendingSelection = -1;
}

void CNotizenVerwDlg::NotizenChanged()
{
    // Keeps the selected note across the refill; -1 when none was selected, so the newest gets
    // selected.
    m_PendingSelection = m_pList->GetSelectedNotiz();
    UpdateNotizenList();
}

void CNotizenVerwDlg::SetReadOnly(bool readOnly)
{
    m_bReadOnly = readOnly;
    // Only while shown: the open add or edit dialog is destroyed without its result, and the
    // dialog is enabled again.
    if (IsShown()) {
        if (m_pNotizAddDlg) {
            m_pNotizAddDlg->Destroy();
            m_pNotizAddDlg = nullptr;
        } else if (m_pNotizEditDlg) {
            m_pNotizEditDlg->Destroy();
            m_pNotizEditDlg = nullptr;
        }
        m_bWindowModalDlgShown = false;
        Enable();
    }
    m_PendingSelection = -1;
    UpdateNotizenList();
}

void CNotizenVerwDlg::SelectNotiz(int notizIndex)
{
    // While hidden the note waits for UpdateNotizenList; while a sub-dialog is open the request is
    // dropped.
    if (!IsShown())
        m_PendingSelection = notizIndex;
    else if (!m_bWindowModalDlgShown)
        m_pList->SelectNotiz(notizIndex);
}

void CNotizenVerwDlg::OnAdd()
{
    if (m_bReadOnly || m_bWindowModalDlgShown)
        return;
    TDatumUhrzeit now;
    now.Set(wxDateTime::Now());
    // The new note starts at the current time with milliseconds set to zero.
    now.m_MSek = 0;
    m_pNotizAddDlg = new CNotizEditDlg(this, ID_NOTIZENVERW_ADD_DLG, TNotiz(now), true);
    m_bWindowModalDlgShown = true;
    m_pNotizAddDlg->ShowWindowModal();
}

void CNotizenVerwDlg::OnEdit()
{
    const int index = m_pList->GetSelectedNotiz();
    if (m_bReadOnly || m_bWindowModalDlgShown || index < 0)
        return;
    m_EditIndex = index;
    // A copy of the note is kept so FindEditedNotiz can find it again if the notes change
    // elsewhere while the dialog is open.
    m_pEditOriginal = std::make_unique<TNotiz>((*m_pNotizen)[index]);
    m_pNotizEditDlg = new CNotizEditDlg(this, ID_NOTIZENVERW_EDIT_DLG, *m_pEditOriginal, false);
    m_bWindowModalDlgShown = true;
    m_pNotizEditDlg->ShowWindowModal();
}

int CNotizenVerwDlg::FindEditedNotiz() const
{
    if (!m_pEditOriginal)
        return -1;
    // First the index the edit began with, then a full search by content; e.g. a note at index 5
    // that moved to 4 because an earlier note was deleted fails the first check and is found by
    // the loop.
    if (m_EditIndex >= 0 && m_EditIndex < m_pNotizen->GetAnzNotizen() &&
        SameNotiz((*m_pNotizen)[m_EditIndex], *m_pEditOriginal))
        return m_EditIndex;
    for (int i = 0; i < m_pNotizen->GetAnzNotizen(); ++i)
        if (SameNotiz((*m_pNotizen)[i], *m_pEditOriginal))
            return i;
    return -1;
}

void CNotizenVerwDlg::OnSubDialogClosed(wxWindowModalDialogEvent& event)
{
    // Compared before use: a dialog thrown away in the meantime may be gone.
    const wxObject* from = event.GetEventObject();
    CNotizEditDlg* dlg = nullptr;
    if (m_pNotizAddDlg && from == static_cast<wxObject*>(m_pNotizAddDlg))
        dlg = m_pNotizAddDlg;
    else if (m_pNotizEditDlg && from == static_cast<wxObject*>(m_pNotizEditDlg))
        dlg = m_pNotizEditDlg;
    if (!dlg)
        return;
    // Only OK applies a change; a cancelled dialog still clears its pointers and is destroyed
    // below.
    const bool ok = dlg->GetReturnCode() == wxID_OK;
    if (dlg == m_pNotizAddDlg) {
        if (ok) {
            // Add returns the new note's index; the list is refilled because rows after it move.
            const int index = m_pNotizen->Add(dlg->GetNotiz());
            m_pList->UpdateNotizen();
            m_pList->SelectNotiz(index);
            NotifyMainWindow();
        }
        m_pNotizAddDlg = nullptr;
    } else {
        if (ok) {
            const int old = FindEditedNotiz();
            // A note deleted elsewhere meanwhile: the edit becomes a new note instead of being lost.
            const int index = old >= 0 ? m_pNotizen->SetNotiz(old, dlg->GetNotiz()) : m_pNotizen->Add(dlg->GetNotiz());
            // A different index (SetNotiz placed the note elsewhere, or it was added anew) needs a
            // refill and reselection; the same index needs only the row redrawn and, if selected,
            // its text.
            if (index != old) {
                m_pList->UpdateNotizen();
                m_pList->SelectNotiz(index);
            } else {
                m_pList->RefreshNotiz(index);
                if (m_pList->GetSelectedNotiz() == index)
                    m_pText->SetValue((*m_pNotizen)[index].m_Text);
            }
            NotifyMainWindow();
        }
        m_pNotizEditDlg = nullptr;
        m_pEditOriginal.reset();
        m_EditIndex = -1;
    }
    // Destroyed only after the pointers are cleared, so no member still refers to it.
    dlg->Destroy();
    m_bWindowModalDlgShown = false;
}

void CNotizenVerwDlg::OnDelete()
{
    if (m_bReadOnly || m_bWindowModalDlgShown || m_pList->GetSelectedNotiz() < 0)
        return;
    // The flag is raised during the question so no add or edit dialog can open meanwhile.
    m_bWindowModalDlgShown = true;
    const int answer = GetInteraction().Message(158, _("Notiz wirklich löschen?"), wxYES_NO | wxICON_EXCLAMATION, this);
    m_bWindowModalDlgShown = false;
    if (answer != wxYES)
        return;
    // The selection is read again after the answer, so the note deleted is the one selected when
    // the question ends.
    const int index = m_pList->GetSelectedNotiz();
    // The row is removed first and the note deleted only when it was listed.
    if (index >= 0 && m_pList->DeleteNotiz(index)) {
        m_pNotizen->Delete(index);
        m_pText->Clear();
        NotifyMainWindow();
    }
}

void CNotizenVerwDlg::OnListKeyDown(wxListEvent& event)
{
    // Keys other than Delete go on to default handling; Delete deletes the selected note after the
    // question, only when writable.
    if (event.GetKeyCode() != WXK_DELETE) {
        event.Skip();
        return;
    }
    if (m_pList->GetSelectedNotiz() >= 0 && !m_bReadOnly)
        OnDelete();
}

void CNotizenVerwDlg::OnItemSelected(wxListEvent& event)
{
    // A row without a current note shows empty text.
    const int index = m_pList->NoteIndexOfItemPos(event.GetIndex());
    m_pText->SetValue(index >= 0 ? (*m_pNotizen)[index].m_Text : wxString());
    event.Skip();
}
