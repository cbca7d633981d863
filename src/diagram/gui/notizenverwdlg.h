// The notes manager "Notizen verwalten": the notes in a full list with the text of
// the selected one, and tools to add, delete and edit notes. The main window creates
// it modeless and destroys it when it reports that it was closed.
#pragma once

#include "notizdlgbase.h"

#include <memory>

class CNotizEditDlg;
class CNotizen;
class CNotizenListCtrl;
class wxListEvent;
class wxTextCtrl;
class wxToolBar;
struct TNotiz;
struct TWindowGeometry;

enum {
    ID_NOTIZENVERW_DLG = 6102,
    ID_NOTIZENVERW_ADD = 6203,
    ID_NOTIZENVERW_DELETE = 6204,
    ID_NOTIZENVERW_EDIT = 6205,
    ID_NOTIZENVERW_LIST = 6206
};

class CNotizenVerwDlg : public CDialogWithModelessEventsToParent {
public:
    // geometry (may be null) gives the place and takes it on closing.
    CNotizenVerwDlg(wxWindow* mainWindow, CNotizen* notizen, TWindowGeometry* geometry);

    // No changes while set; an open sub-dialog is thrown away without changes.
    void SetReadOnly(bool readOnly);
    // Selects the note now (ignored while a sub-dialog is open) or, while hidden, when shown.
    void SelectNotiz(int notizIndex);
    // Refills the list, clears the text, selects the pending or the newest note.
    void UpdateNotizenList();
    // The notes were changed elsewhere (the main window's add dialog, a read-out, a
    // customer switch): refill, keeping the selected note when it is still there.
    void NotizenChanged();

    bool IsReadOnly() const { return m_bReadOnly; }
    bool IsSubDialogShown() const { return m_bWindowModalDlgShown; }
    CNotizenListCtrl* GetList() const { return m_pList; }
    wxTextCtrl* GetTextCtrl() const { return m_pText; }
    wxToolBar* GetToolBar() const { return m_pToolBar; }
    CNotizEditDlg* GetAddDlg() const { return m_pNotizAddDlg; }
    CNotizEditDlg* GetEditDlg() const { return m_pNotizEditDlg; }

private:
    void CreateControls();
    void OnAdd();
    void OnDelete();
    void OnEdit();
    void OnSubDialogClosed(wxWindowModalDialogEvent& event);
    void OnListKeyDown(wxListEvent& event);
    void OnItemSelected(wxListEvent& event);
    void CaptureGeometry();
    void NotifyMainWindow();
    // Where the note that the edit dialog started from is now; -1 when gone.
    int FindEditedNotiz() const;

    CNotizen* m_pNotizen;
    TWindowGeometry* m_pGeometry;
    bool m_bReadOnly = false;
    int m_PendingSelection = -1;
    bool m_bWindowModalDlgShown = false;
    CNotizenListCtrl* m_pList = nullptr;
    wxTextCtrl* m_pText = nullptr;
    wxToolBar* m_pToolBar = nullptr;
    CNotizEditDlg* m_pNotizAddDlg = nullptr;
    CNotizEditDlg* m_pNotizEditDlg = nullptr;
    // The note being edited and its index when the edit dialog opened.
    int m_EditIndex = -1;
    std::unique_ptr<TNotiz> m_pEditOriginal;
};
