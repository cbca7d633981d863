/*
 * Tests the wxWidgets implementation of the program's user interaction: numbered message boxes,
 * questions answered by registered handlers, the busy cursor, progress reports and yielding to the
 * event loop. For each fixture test, TInteractionScope installs a CWxInteraction as the current
 * interaction, and a shown main frame serves as parent. wxTEST_DIALOG answers message boxes
 * through TExpectMessage, which records what each box showed. The yield tests activate their own
 * event loop so that queued calls can run.
 */
#include "wxinteraction.h"

#include "asserts.h"
#include "busycursor.h"
#include "yield.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/utils.h>

namespace {

// Answers a message box and keeps what it showed.
struct TShownBox {
    wxString title;
    wxString text;
    long style = 0;
};

// Answers the next wxMessageDialog with m_Id and copies its title, message and style into the
// TShownBox it was given, which must outlive the expectation.
class TExpectMessage : public wxExpectModalBase<wxMessageDialog, TExpectMessage> {
public:
    TExpectMessage(int id, TShownBox& shown) : m_Id(id), m_Shown(&shown) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        m_Shown->title = dlg->GetTitle();
        m_Shown->text = dlg->GetMessage();
        m_Shown->style = dlg->GetMessageDialogStyle();
        // The returned id becomes the dialog's modal result, for example wxID_NO in the second
        // message case.
        return m_Id;
    }

private:
    int m_Id;
    TShownBox* m_Shown;
};

class TDateQuestion : public CQuestion {
public:
    // Kind is the key that SetQuestionHandler registers under, so this question reaches the "date"
    // handler.
    wxString Kind() const override { return "date"; }
    int day = 0;
};

class WxInteraction : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Main = new wxFrame(nullptr, wxID_ANY, "Dabrel", wxDefaultPosition, wxDefaultSize,
                             wxDEFAULT_FRAME_STYLE, "main");
        m_Main->Show();
    }
    void TearDown() override
    {
        m_Main->Destroy();
        wxTheApp->ProcessIdle();
    }

    CWxInteraction m_Interaction;
    // Declared after m_Interaction, so the scope is constructed after it and destroyed before it,
    // and the previous interaction is restored while this one still exists.
    TInteractionScope m_Scope{m_Interaction};
    wxFrame* m_Main = nullptr;
};

} // namespace

TEST_F(WxInteraction, MessageBoxTitleIconAndAnswer)
{
    const struct {
        int number;
        long style;
        int dialogAnswer;
        int result;
        long icon; // icon the box shows
    } cases[] = {
        {42, wxOK, wxID_OK, wxOK, wxICON_EXCLAMATION},
        {7, wxYES_NO, wxID_NO, wxNO, wxICON_EXCLAMATION},
        {161, wxYES_NO | wxCANCEL, wxID_CANCEL, wxCANCEL, wxICON_EXCLAMATION},
        {100, wxOK | wxICON_INFORMATION, wxID_OK, wxOK, wxICON_INFORMATION},
        {5, wxYES_NO | wxICON_QUESTION, wxID_YES, wxYES, wxICON_QUESTION},
    };
    // Without an icon flag the box shows the exclamation icon. The dialog's wxID_ answer is mapped
    // to the matching style flag, for example wxID_CANCEL to wxCANCEL.
    for (const auto& c : cases) {
        TShownBox shown;
        int result = 0;
        wxTEST_DIALOG(result = GetInteraction().Message(c.number, "Logger nicht gefunden.", c.style, m_Main),
                      TExpectMessage(c.dialogAnswer, shown));
        EXPECT_EQ(result, c.result) << c.number;
        // The number is padded to three digits, so 7 gives "Dabrel - Message: 1.007".
        EXPECT_EQ(shown.title, wxString::Format("Dabrel - Message: 1.%03d", c.number));
        EXPECT_EQ(shown.text, "Logger nicht gefunden.");
        EXPECT_EQ(shown.style & wxICON_MASK, c.icon) << c.number;
    }
}

TEST_F(WxInteraction, AskUsesTheRegisteredDialog)
{
    wxWindow* seenParent = nullptr;
    // The handler gets the question by its base type together with the parent passed to Ask, and
    // returning true makes Ask report success.
    m_Interaction.SetQuestionHandler("date", [&](CQuestion& q, wxWindow* parent) {
        seenParent = parent;
        static_cast<TDateQuestion&>(q).day = 17;
        return true;
    });
    TDateQuestion question;
    EXPECT_TRUE(GetInteraction().Ask(question, m_Main));
    EXPECT_EQ(question.day, 17);
    EXPECT_EQ(seenParent, m_Main);

    // Once the handler is removed, Ask asserts once, returns false and leaves the question's day
    // at 0.
    m_Interaction.SetQuestionHandler("date", nullptr);
    TDateQuestion unasked;
    TExpectAsserts expect;
    EXPECT_FALSE(GetInteraction().Ask(unasked, m_Main));
    EXPECT_EQ(unasked.day, 0);
    EXPECT_EQ(expect.Count(), 1);
}

TEST_F(WxInteraction, BusyCursorOnAppAndWindow)
{
    EXPECT_FALSE(wxIsBusy());
    {
        TBusyCursor busy(m_Main);
        EXPECT_TRUE(wxIsBusy());
        EXPECT_TRUE(m_Main->GetCursor().IsSameAs(*wxHOURGLASS_CURSOR));
        // End clears the busy state and removes the window's cursor entirely instead of leaving an
        // hourglass.
        busy.End();
        EXPECT_FALSE(wxIsBusy());
        EXPECT_FALSE(m_Main->GetCursor().IsOk());
        // A second Begin while already busy does not count twice, so leaving the scope ends the
        // busy state completely.
        busy.Begin();
        busy.Begin();
        EXPECT_TRUE(wxIsBusy());
    }
    // One begin, one end: the application's busy count is back to zero.
    EXPECT_FALSE(wxIsBusy());
    EXPECT_FALSE(m_Main->GetCursor().IsOk());
}

TEST_F(WxInteraction, ProgressWindowLivesAsLongAsTheReport)
{
    wxWeakRef<wxWindow> frame;
    {
        std::unique_ptr<CProgressReport> report = GetInteraction().BeginProgress("Lade...", 20, m_Main);
        // The progress window is found by its name among all windows.
        frame = wxWindow::FindWindowByName("frame");
        ASSERT_TRUE(frame);
        EXPECT_TRUE(frame->IsShown());
        EXPECT_FALSE(m_Main->IsEnabled());

        auto* gauge = wxDynamicCast(wxWindow::FindWindowByName("gauge", frame), wxGauge);
        ASSERT_TRUE(gauge);
        // Update sets the gauge and, when text is given, the label of the window with ID 5105.
        EXPECT_TRUE(report->Update(7, "Tag 7"));
        EXPECT_EQ(gauge->GetValue(), 7);
        EXPECT_EQ(wxStaticCast(frame->FindWindow(5105), wxStaticText)->GetLabel(), "Tag 7");
        EXPECT_TRUE(report->Update(25)); // beyond the range: held at its end
        EXPECT_EQ(gauge->GetValue(), 20);
        // An Update without text keeps the last label.
        EXPECT_EQ(wxStaticCast(frame->FindWindow(5105), wxStaticText)->GetLabel(), "Tag 7");
    }
    // Destroying the report enables the main window at once and hides the frame, which is deleted
    // at the next idle processing.
    EXPECT_TRUE(m_Main->IsEnabled());
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->IsShown());
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(frame);
}

TEST_F(WxInteraction, YieldRunsPendingEventsWithTheWindowsDisabled)
{
    // Long work runs in an event handler, inside the running event loop.
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    bool ran = false;
    bool mainEnabledMeanwhile = true;
    wxTheApp->CallAfter([&] {
        ran = true;
        mainEnabledMeanwhile = m_Main->IsEnabled();
    });
    // The queued call runs inside the yield and sees the main window disabled, which is enabled
    // again afterwards.
    EXPECT_TRUE(YieldApp());
    EXPECT_TRUE(ran);
    EXPECT_FALSE(mainEnabledMeanwhile);
    EXPECT_TRUE(m_Main->IsEnabled());
}

TEST_F(WxInteraction, YieldInsideAYieldProcessesNothing)
{
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    bool ran = false;
    bool nested = true;
    wxTheApp->CallAfter([&] {
        ran = true;
        // A yield started from within a yield returns false and processes nothing.
        nested = YieldApp();
    });
    YieldApp();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(nested);
}

// A user-interface yield keeps input queued; a full yield then delivers it.
TEST(WxInteractionYield, UserInterfaceYieldKeepsInputQueued)
{
    wxGUIEventLoop loop;
    wxEventLoopActivator activate(&loop);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Yield");
    int commands = 0;
    frame->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++commands; });
    wxCommandEvent command(wxEVT_BUTTON);
    // The button event is only queued, so just a yield can deliver it.
    frame->GetEventHandler()->AddPendingEvent(command);

    CWxInteraction ui;
    // YieldUI leaves the queued command pending, and YieldApp then processes it exactly once.
    ui.YieldUI();
    EXPECT_EQ(commands, 0);
    ui.YieldApp();
    EXPECT_EQ(commands, 1);
    frame->Destroy();
}
