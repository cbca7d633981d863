// The customer lock's message boxes as the user sees them.
#include "kundelock.h"
#include "messagequestion.h"
#include "wxinteraction.h"

#include "guitest.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

namespace {

// Holds what the dialog showed, copied while it was open, for checks after the modal call returns.
struct TShownBox {
    wxString title;
    wxString text;
    long style = 0;
    wxString okLabel;
};

// Answers the next wxMessageDialog under wxTEST_DIALOG: records its title, text, style and OK
// label, and reports the button id given to the constructor as the one pressed.
class TExpectBox : public wxExpectModalBase<wxMessageDialog, TExpectBox> {
public:
    TExpectBox(int id, TShownBox& shown) : m_Id(id), m_Shown(&shown) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        m_Shown->title = dlg->GetTitle();
        m_Shown->text = dlg->GetMessage();
        m_Shown->style = dlg->GetMessageDialogStyle();
        m_Shown->okLabel = dlg->GetOKLabel();
        return m_Id;
    }

private:
    int m_Id;
    // A pointer lets the const OnInvoked write into the test's record.
    TShownBox* m_Shown;
};


class KundeLockBoxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Creates the folder of customer "Nord" under the temporary root so that it can be locked.
        wxFileName::Mkdir(m_Dir.File("Merikon/Nord"), 0777, wxPATH_MKDIR_FULL);
        m_Main = new wxFrame(nullptr, wxID_ANY, "Dabrel");
        m_Main->Show();
    }
    // Gone, their paints with them, while what they show still lives.
    void TearDown() override { CloseAllWindows(); }

    TTempDir m_Dir;
    CWxInteraction m_Interaction;
    TInteractionScope m_Scope{m_Interaction};
    wxFrame* m_Main = nullptr;
};

} // namespace

TEST_F(KundeLockBoxes, HeldElsewhereOffersReadOnly)
{
    CKundeLock holder, second;
    ASSERT_TRUE(holder.Lock(m_Dir.Path(), "Nord", false));
    ASSERT_FALSE(second.Lock(m_Dir.Path(), "Nord", false));
    TShownBox shown;
    bool readOnly = false;
    // OK, labelled for read-only opening, makes ShowMessageLockErr return true.
    wxTEST_DIALOG(readOnly = second.ShowMessageLockErr(m_Main), TExpectBox(wxID_OK, shown));
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(shown.title, "Dabrel - Message: 1.138");
    EXPECT_TRUE(shown.text.StartsWith("Kunde 'Nord' ist zum Bearbeiten durch '"));
    EXPECT_EQ(shown.okLabel, "Schreibgeschützt");
    // The box for a lock held elsewhere carries no icon, unlike the warning for a missing
    // customer.
    EXPECT_EQ(shown.style & wxICON_MASK, 0);
}

TEST_F(KundeLockBoxes, NoAccessAndChangedFromOutside)
{
    CKundeLock missing;
    ASSERT_FALSE(missing.Lock(m_Dir.Path(), "Gibt es nicht", false));
    TShownBox shown;
    bool readOnly = true;
    // For a missing customer, read-only opening is not possible, so even OK returns false.
    wxTEST_DIALOG(readOnly = missing.ShowMessageLockErr(m_Main), TExpectBox(wxID_OK, shown));
    EXPECT_FALSE(readOnly);
    EXPECT_EQ(shown.title, "Dabrel - Message: 1.139");
    EXPECT_EQ(shown.text, "Der Kunde \"Gibt es nicht\" existiert nicht.");
    EXPECT_EQ(shown.style & wxICON_MASK, wxICON_WARNING);

    CKundeLock lock;
    ASSERT_TRUE(lock.Lock(m_Dir.Path(), "Nord", false));
    const wxString setup = m_Dir.File("Merikon/Nord/Setup.xml");
    // Overwriting Setup.xml after locking makes Validate fail; the change question offers Cancel
    // as its default button and passes the pressed Yes on as wxYES.
    WriteBytes(setup, {'x'});
    ASSERT_FALSE(lock.Validate());
    int answer = 0;
    wxTEST_DIALOG(answer = lock.ShowMessageValidErr(m_Main), TExpectBox(wxID_YES, shown));
    EXPECT_EQ(answer, wxYES);
    EXPECT_EQ(shown.title, "Dabrel - Message: 1.141");
    EXPECT_TRUE(shown.style & wxCANCEL);
    EXPECT_TRUE(shown.style & wxCANCEL_DEFAULT);
}

