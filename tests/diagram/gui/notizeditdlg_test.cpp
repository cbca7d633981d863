// The note dialog and the closed-event protocol of the dialogs that report their end
// to their parent, on real windows.
#include "notizeditdlg.h"

#include "asserts.h"
#include "dlgtesthelpers.h"
#include "testfiles.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/timectrl.h>

#include <memory>

namespace {

// One record per closed event that reaches the parent. It is filled from either event kind, so
// both kinds compare alike: the type, the window id, the result code (the command int for
// modeless, the return code for window-modal) and the dialog that ended.
struct TClosed {
    wxEventType type;
    int id;
    int code;
    wxObject* object;
};

// The dialogs' parent; records the closed events it gets.
class NotizEditDlgTest : public ::testing::Test {
protected:
    // Both handlers only record, and neither destroys the dialog, so each test must end its own
    // dialogs. The frame is shown before any dialog opens because the window-modal cases check
    // that the parent is disabled and then enabled again.
    void SetUp() override
    {
        InitNotizKategorien();
        m_pParent = new wxFrame(nullptr, wxID_ANY, "parent", wxDefaultPosition, wxSize(700, 500));
        m_pParent->Bind(EVT_MODELESS_DLG_CLOSED, [this](wxCommandEvent& e) {
            m_Closed.push_back({e.GetEventType(), e.GetId(), e.GetInt(), e.GetEventObject()});
        });
        m_pParent->Bind(wxEVT_WINDOW_MODAL_DIALOG_CLOSED, [this](wxWindowModalDialogEvent& e) {
            m_Closed.push_back({e.GetEventType(), e.GetId(), e.GetReturnCode(), e.GetDialog()});
        });
        ShowAndWait(m_pParent);
    }
    // Destroy defers the frame's deletion, and any child dialog still open goes with it.
    void TearDown() override { m_pParent->Destroy(); }

    // A note with a set category, a non-ASCII author and a two-line text, so each field can be
    // checked after a round trip through the dialog's controls. Its time of day is what the minute
    // and milliseconds-of-day checks compare against.
    static TNotiz Notiz()
    {
        TNotiz n(TDatumUhrzeit(TDatum(14, 5, 2024), TUhrzeit(10, 20, 30)));
        n.m_Kategorie = 3;
        n.m_Autor = wxString::FromUTF8("Jörg");
        n.m_Text = "Pumpe getauscht\nDruck 1,5 bar";
        return n;
    }

    wxFrame* m_pParent = nullptr;
    // Kept in arrival order for the whole test; the table test clears it before each case.
    std::vector<TClosed> m_Closed;
};

} // namespace

TEST_F(NotizEditDlgTest, ClosedEventOnceWithTheCodeAndTheParentEnabled)
{
    // Each case gives how the dialog ends, how many closed events the parent must get and with
    // which code. The close box reports Cancel, and Destroy reports nothing at all.
    enum How { ByOK, ByCancel, ByCloseBox, ByDestroy };
    struct {
        const char* what;
        bool windowModal;
        How how;
        int events;
        int code;
    } cases[] = {
        {"window-modal OK", true, ByOK, 1, wxID_OK},
        {"window-modal Cancel", true, ByCancel, 1, wxID_CANCEL},
        {"window-modal close box", true, ByCloseBox, 1, wxID_CANCEL},
        {"window-modal destroyed", true, ByDestroy, 0, 0},
        {"modeless OK", false, ByOK, 1, wxID_OK},
        {"modeless Cancel", false, ByCancel, 1, wxID_CANCEL},
        {"modeless close box", false, ByCloseBox, 1, wxID_CANCEL},
        {"modeless destroyed", false, ByDestroy, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_Closed.clear();
        // The id is only echoed back in the event; the check on m_Closed[0].id shows it arrives
        // unchanged for both kinds.
        const int id = c.windowModal ? ID_NOTIZENVERW_EDIT_DLG : ID_NOTIZ_ADD_DLG;
        auto* dlg = new CNotizEditDlg(m_pParent, id, Notiz(), !c.windowModal);
        if (c.windowModal)
            dlg->ShowWindowModal();
        else
            dlg->Show();
        // The parent is disabled only while a window-modal dialog is up; a modeless one leaves it
        // usable.
        WaitFor([dlg] { return dlg->IsShownOnScreen(); });
        RunEvents(100);
        EXPECT_EQ(m_pParent->IsEnabled(), !c.windowModal);

        switch (c.how) {
        case ByOK: ClickWindow(dlg->FindWindow(wxID_OK)); break;
        case ByCancel: ClickWindow(dlg->FindWindow(wxID_CANCEL)); break;
        case ByCloseBox: dlg->Close(); break;
        // Nulling the pointer keeps the destroyed dialog from being touched, since this case
        // expects no event and so skips the block that uses it.
        case ByDestroy: dlg->Destroy(); dlg = nullptr; break;
        }
        RunEvents(200);
        EXPECT_TRUE(m_pParent->IsEnabled());
        // ASSERT ends this case before m_Closed[0] is read when the event is missing.
        ASSERT_EQ(int(m_Closed.size()), c.events);
        if (c.events) {
            // When the event arrives the dialog is only hidden: it is still alive and equal to the
            // event's object.
            EXPECT_FALSE(dlg->IsShown());
            EXPECT_EQ(m_Closed[0].type, c.windowModal ? wxEVT_WINDOW_MODAL_DIALOG_CLOSED : EVT_MODELESS_DLG_CLOSED);
            EXPECT_EQ(m_Closed[0].id, id);
            EXPECT_EQ(m_Closed[0].code, c.code);
            EXPECT_EQ(m_Closed[0].object, dlg);
            // The owner destroys it in its handler.
            dlg->Destroy();
            RunEvents(50);
        }
        // This must hold in every case, the destroyed ones included.
        EXPECT_TRUE(m_pParent->IsEnabled());
    }
}

TEST_F(NotizEditDlgTest, WindowModalDialogDestroyedWhileShownEnablesTheParent)
{
    // Straight delete, as an owner that throws a sub-dialog away does.
    auto* dlg = new CNotizEditDlg(m_pParent, ID_NOTIZENVERW_ADD_DLG, Notiz(), true);
    dlg->ShowWindowModal();
    RunEvents(100);
    ASSERT_FALSE(m_pParent->IsEnabled());
    // A plain delete with no event loop in between. The destructor itself must enable the parent,
    // which is checked at once, and it must send no closed event even after the queue has run.
    delete dlg;
    EXPECT_TRUE(m_pParent->IsEnabled());
    RunEvents(100);
    EXPECT_TRUE(m_Closed.empty());
}

TEST_F(NotizEditDlgTest, FieldsShowTheNoteAndOKTakesTheEdits)
{
    // The title is already set at construction, before Show.
    auto* dlg = new CNotizEditDlg(m_pParent, ID_NOTIZ_ADD_DLG, Notiz(), true);
    EXPECT_EQ(dlg->GetTitle(), wxString::FromUTF8("Notiz hinzufügen"));
    dlg->Show();
    WaitFor([dlg] { return dlg->IsShownOnScreen(); });
    RunEvents(100);

    EXPECT_EQ(dlg->GetKategorieChoice()->GetStringSelection(), "Programmierung");
    EXPECT_EQ(dlg->GetCanKnotenField()->GetValue(), "") << "node 0 shows empty";
    EXPECT_EQ(dlg->GetAutorField()->GetValue(), wxString::FromUTF8("Jörg"));
    EXPECT_EQ(dlg->GetTextField()->GetValue(), "Pumpe getauscht\nDruck 1,5 bar");
    const wxDateTime shown = dlg->GetDatePicker()->GetValue();
    EXPECT_EQ(shown.GetDay(), 14);
    EXPECT_EQ(dlg->GetTimePicker()->GetValue().GetMinute(), 20);

    // The node is typed key by key, while the others are set directly. The time picker is left
    // alone, so the note must keep its original time.
    TypeInto(dlg->GetCanKnotenField(), "17");
    dlg->GetKategorieChoice()->SetSelection(4);
    dlg->GetAutorField()->SetValue("Ute");
    dlg->GetTextField()->SetValue("Zeile 1\nZeile 2");
    dlg->GetDatePicker()->SetValue(TDatum(2, 6, 2024).GetDateTime());
    ClickWindow(dlg->FindWindow(wxID_OK));
    ASSERT_TRUE(WaitFor([this] { return !m_Closed.empty(); }));
    EXPECT_EQ(m_Closed[0].code, wxID_OK);
    // GetNotiz is read after the closed event; the dialog is still alive because the fixture's
    // handler does not destroy it.
    const TNotiz& n = dlg->GetNotiz();
    EXPECT_EQ(n.m_CanKnoten, 17);
    EXPECT_EQ(n.m_Kategorie, 4);
    EXPECT_EQ(n.m_Autor, "Ute");
    EXPECT_EQ(n.m_Text, "Zeile 1\nZeile 2");
    EXPECT_EQ(n.m_Datum, TDatum(2, 6, 2024));
    // Compared as milliseconds of day, so the whole time, seconds included, must survive the
    // dialog.
    EXPECT_EQ(n.m_Uhrzeit.GetMsOfDay(), TUhrzeit(10, 20, 30).GetMsOfDay());
    dlg->Destroy();
}

TEST_F(NotizEditDlgTest, CanKnotenEmptiedIsZeroAndOutOfRangeKeepsTheDialogOpen)
{
    TNotiz notiz = Notiz();
    notiz.m_CanKnoten = 5;
    auto* dlg = new CNotizEditDlg(m_pParent, ID_NOTIZENVERW_EDIT_DLG, notiz, false);
    EXPECT_EQ(dlg->GetTitle(), "Notiz bearbeiten");
    dlg->ShowWindowModal();
    WaitFor([dlg] { return dlg->IsShownOnScreen(); });
    RunEvents(100);
    EXPECT_EQ(dlg->GetCanKnotenField()->GetValue(), "5");

    // 63 does not transfer: the dialog stays.
    dlg->GetCanKnotenField()->ChangeValue("63");
    // The refused OK sends no event, leaves the dialog shown and keeps the parent disabled.
    // ChangeValue sets the text without sending a text-changed event.
    ClickWindow(dlg->FindWindow(wxID_OK));
    RunEvents(200);
    EXPECT_TRUE(dlg->IsShown());
    EXPECT_TRUE(m_Closed.empty());
    EXPECT_FALSE(m_pParent->IsEnabled());

    // An emptied field is taken as node 0. It closes the dialog with OK, giving the only event of
    // both clicks.
    dlg->GetCanKnotenField()->ChangeValue("");
    ClickWindow(dlg->FindWindow(wxID_OK));
    ASSERT_TRUE(WaitFor([this] { return !m_Closed.empty(); }));
    EXPECT_EQ(m_Closed.size(), 1u);
    EXPECT_EQ(m_Closed[0].code, wxID_OK);
    EXPECT_EQ(dlg->GetNotiz().m_CanKnoten, 0);
    EXPECT_TRUE(m_pParent->IsEnabled());
    dlg->Destroy();
}

TEST_F(NotizEditDlgTest, Screenshot)
{
    TNotiz notiz = Notiz();
    notiz.m_CanKnoten = 12;
    auto* dlg = new CNotizEditDlg(m_pParent, ID_NOTIZENVERW_EDIT_DLG, notiz, false);
    dlg->Show();
    WaitFor([dlg] { return dlg->IsShownOnScreen(); });
    // Layout and painting are waited for before grabbing, so the picture shows the drawn controls;
    // the saved result must be non-empty.
    EXPECT_TRUE(WaitSettled(dlg));
    EXPECT_TRUE(WaitPainted(dlg));
    EXPECT_FALSE(SaveScreenshot("notiz-edit-dlg", dlg).empty());
    dlg->Destroy();
}

TEST_F(NotizEditDlgTest, ModelessAddDialogOfTheMainWindowEndsInNotesLog)
{
    // The main window's part: on OK add the note, in any case destroy the dialog.
    CNotizen notizen;
    notizen.Add(Notiz());
    // This handler is bound after the fixture's, so wx runs it first. e.Skip() then lets the
    // fixture's handler record the event too, and the count of two below depends on that. Destroy
    // is deferred for top-level windows, and the recording handler only stores the pointer.
    m_pParent->Bind(EVT_MODELESS_DLG_CLOSED, [&notizen](wxCommandEvent& e) {
        auto* dlg = static_cast<CNotizEditDlg*>(e.GetEventObject());
        if (e.GetId() == ID_NOTIZ_ADD_DLG && e.GetInt() == wxID_OK)
            notizen.Add(dlg->GetNotiz());
        dlg->Destroy();
        e.Skip();
    });
    for (const wxWindowID button : {wxID_OK, wxID_CANCEL}) {
        // Each dialog gets a fresh note with the same time as Notiz(), so the reload shows how
        // notes with equal times are ordered.
        auto* dlg = new CNotizEditDlg(m_pParent, ID_NOTIZ_ADD_DLG,
                                      TNotiz(TDatumUhrzeit(TDatum(14, 5, 2024), TUhrzeit(10, 20, 30))), true);
        dlg->Show();
        WaitFor([dlg] { return dlg->IsShownOnScreen(); });
        TypeInto(dlg->GetAutorField(), "Ute");
        dlg->GetTextField()->SetValue(button == wxID_OK ? "neu" : "verworfen");
        ClickWindow(dlg->FindWindow(button));
        RunEvents(200);
    }
    // One event per button: OK adds the "neu" note and Cancel adds nothing, which leaves two
    // notes.
    ASSERT_EQ(m_Closed.size(), 2u);

    TTempDir dir;
    ASSERT_TRUE(notizen.Save(dir.File("Notes.log")));
    CNotizen reloaded;
    // Load must return 0, and the saved order must come back: the fixture's note first, then the
    // added one with the same time.
    ASSERT_EQ(reloaded.Load(dir.File("Notes.log")), 0);
    ASSERT_EQ(reloaded.GetAnzNotizen(), 2);
    EXPECT_EQ(reloaded[0].m_Text, Notiz().m_Text);
    EXPECT_EQ(reloaded[1].m_Text, "neu") << "same time: the later added comes after";
    EXPECT_EQ(reloaded[1].m_Autor, "Ute");
}
