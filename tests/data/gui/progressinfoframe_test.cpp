/*
 * Checks a progress window that, while its owner object lives, shows an optional text above a
 * gauge over the parent and disables the program's other top-level windows. The fixture opens one
 * enabled frame and one frame that is already disabled. ExpectClosed then asserts that only the
 * window the progress window disabled is enabled again, and that the progress frame is hidden and
 * gone after idle processing. The tests end the window by leaving scope, by an exception, by
 * Close, and by destroying its frame from outside.
 */
#include "progressinfoframe.h"

#include "guitest.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace {

// Two top-level windows of the program: one enabled, one already disabled.
class ProgressInfoFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Main = new wxFrame(nullptr, wxID_ANY, "Dabrel");
        m_Main->Show();
        m_Disabled = new wxFrame(nullptr, wxID_ANY, "Other");
        m_Disabled->Show();
        // This frame is disabled before any progress window opens, so the tests can see that
        // closing one does not enable it too.
        m_Disabled->Disable();
    }
    void TearDown() override
    {
        m_Main->Destroy();
        m_Disabled->Destroy();
        // Destroy only schedules deletion, and processing idle time deletes the frames before the
        // next test.
        wxTheApp->ProcessIdle();
    }

    // After the progress window was closed: the windows are as before, and it is gone.
    void ExpectClosed(const wxWeakRef<wxFrame>& frame)
    {
        EXPECT_TRUE(m_Main->IsEnabled());
        EXPECT_FALSE(m_Disabled->IsEnabled());
        // The frame may already be deleted; then the weak reference is null and only the
        // destruction check applies.
        if (frame) {
            EXPECT_FALSE(frame->IsShown());
        }
        wxTheApp->ProcessIdle();
        // wxWeakRef clears itself when the frame is deleted, which happens only during the idle
        // processing just before.
        EXPECT_FALSE(frame) << "progress window not destroyed";
    }

    wxFrame* m_Main = nullptr;
    wxFrame* m_Disabled = nullptr;
};

void SaveScreenshot(wxWindow* window, const wxString& path)
{
    EXPECT_TRUE(GrabScreen(window).ConvertToImage().SaveFile(path, wxBITMAP_TYPE_PNG));
}

} // namespace

TEST_F(ProgressInfoFrame, ShowsTextAndGaugeOverParentAndDisablesTheOthers)
{
    wxWeakRef<wxFrame> frame;
    {
        CProgressInfoFrame progress("Statistik wird berechnet...", 40, m_Main);
        frame = progress.GetFrame();
        ASSERT_TRUE(frame);
        EXPECT_TRUE(frame->IsShown());
        EXPECT_TRUE(frame->IsEnabled());
        // The parent is disabled while the progress frame itself stays enabled.
        EXPECT_FALSE(m_Main->IsEnabled());
        EXPECT_FALSE(m_Disabled->IsEnabled());

        EXPECT_EQ(frame->GetName(), "frame");
        EXPECT_EQ(frame->GetTitle(), "");
        EXPECT_EQ(frame->GetParent(), m_Main);
        const long style = frame->GetWindowStyleFlag();
        // A tool window floating on its parent, with a simple border and no caption, so there is
        // no title bar, which matches the empty title.
        EXPECT_TRUE(style & wxFRAME_TOOL_WINDOW);
        EXPECT_TRUE(style & wxFRAME_FLOAT_ON_PARENT);
        EXPECT_TRUE(style & wxBORDER_SIMPLE);
        EXPECT_FALSE(style & wxCAPTION);

        ASSERT_TRUE(wxWindow::FindWindowByName("panel", frame));
        auto* text = wxDynamicCast(frame->FindWindow(CProgressInfoFrame::ID_TEXT), wxStaticText);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->GetName(), "staticText");
        EXPECT_EQ(text->GetLabel(), "Statistik wird berechnet...");
        wxGauge* gauge = progress.GetGauge();
        ASSERT_TRUE(gauge);
        EXPECT_EQ(gauge, wxWindow::FindWindowByName("gauge", frame));
        EXPECT_EQ(gauge->GetRange(), 40);
        // The gauge is at least 200 DIP wide even for a short text.
        EXPECT_GE(gauge->GetSize().x, frame->FromDIP(200));
        // The text stands above the gauge, both inside the frame.
        EXPECT_LT(text->GetPosition().y, gauge->GetPosition().y);
        EXPECT_TRUE(wxRect(frame->GetClientSize()).Contains(gauge->GetRect()));

        // Centred over its parent.
        const wxPoint centre = frame->GetScreenRect().GetPosition() + frame->GetSize() / 2;
        const wxPoint parentCentre = m_Main->GetScreenRect().GetPosition() + m_Main->GetSize() / 2;
        // Two pixels of tolerance allow for rounding when odd sizes are halved.
        EXPECT_NEAR(centre.x, parentCentre.x, 2);
        EXPECT_NEAR(centre.y, parentCentre.y, 2);

        gauge->SetValue(25);
        // The picture is taken only after the gauge has settled at 25 and the frame has painted,
        // so it shows the set value.
        EXPECT_TRUE(WaitSettled(frame, {gauge}));
        EXPECT_TRUE(WaitPainted(frame));
        SaveScreenshot(frame, DABREL_BINARY_DIR "/progressinfoframe.png");
    }
    ExpectClosed(frame);
}

TEST_F(ProgressInfoFrame, EmptyTextGivesTheGaugeAlone)
{
    wxWeakRef<wxFrame> frame;
    {
        CProgressInfoFrame progress;
        // Default construction followed by Create with no parent: the frame then floats on
        // nothing, yet the main window is still disabled.
        progress.Create(wxString(), 366, nullptr);
        frame = progress.GetFrame();
        ASSERT_TRUE(frame);
        EXPECT_FALSE(frame->GetWindowStyleFlag() & wxFRAME_FLOAT_ON_PARENT);
        EXPECT_FALSE(wxWindow::FindWindowByName("staticText", frame));
        EXPECT_FALSE(frame->FindWindow(CProgressInfoFrame::ID_TEXT));
        ASSERT_TRUE(wxWindow::FindWindowByName("gauge", frame));
        EXPECT_EQ(progress.GetGauge()->GetRange(), 366);
        EXPECT_FALSE(m_Main->IsEnabled());
    }
    ExpectClosed(frame);
}

TEST_F(ProgressInfoFrame, ExceptionClosesIt)
{
    wxWeakRef<wxFrame> frame;
    auto work = [&] {
        CProgressInfoFrame progress("", 32, m_Main);
        frame = progress.GetFrame();
        // Leaving the lambda through the exception runs the destructor, which hides the frame and
        // leaves its deletion to idle time.
        throw std::runtime_error("file damaged");
    };
    EXPECT_THROW(work(), std::runtime_error);
    ASSERT_TRUE(frame) << "the window is destroyed only when the events are next processed";
    ExpectClosed(frame);
}

TEST_F(ProgressInfoFrame, CloseBeforeTheEndAndAWindowDestroyedElsewhere)
{
    CProgressInfoFrame progress("x", 10, nullptr);
    wxWeakRef<wxFrame> frame = progress.GetFrame();
    // Close ends the window early, and afterwards GetGauge returns null.
    progress.Close();
    EXPECT_FALSE(progress.GetGauge());
    ExpectClosed(frame);

    // A second window whose frame goes away before its owner: the owner still
    // gives the windows back and does not touch the frame.
    CProgressInfoFrame second("y", 10, m_Main);
    // The frame is destroyed behind the owner's back. After idle deletion the owner reports no
    // gauge, and Close still enables the main window again.
    second.GetFrame()->Destroy();
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(second.GetGauge());
    second.Close();
    EXPECT_TRUE(m_Main->IsEnabled());
}
