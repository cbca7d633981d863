/*
 * Checks on the real display that a frame's geometry survives capture and placement, and that a
 * geometry never stored gives default sizes.
 */
#include "guitest.h"
#include "windowgeometry.h"

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/frame.h>

// A frame captured and placed again comes back at the same pixels on the real display.
TEST(WindowGeometry, CaptureAndPlaceRoundTripOnTheRealDisplay)
{
    const TDisplays displays = GetSystemDisplays();
    ASSERT_FALSE(displays.m_List.empty());
    const wxRect client = wxDisplay(0u).GetClientArea();

    auto* frame = new wxFrame(nullptr, wxID_ANY, "Geometry", wxPoint(client.x + 120, client.y + 80),
                              wxSize(400, 300));
    frame->Show();
    ASSERT_TRUE(WaitSettled(frame));
    TWindowGeometry g;
    CaptureWindowGeometry(g, frame);
    const wxRect was = frame->GetRect();
    frame->Destroy();

    EXPECT_FALSE(g.m_bMax);
    // The captured geometry gives back the frame's rectangle exactly.
    EXPECT_EQ(GetWindowRect(g), was);

    auto* parent = new wxFrame(nullptr, wxID_ANY, "Parent", client.GetPosition(), wxSize(200, 200));
    parent->Show();
    ASSERT_TRUE(WaitSettled(parent));
    const wxRect onParent = GetWindowRectOnDisplayOf(g, parent);
    parent->Destroy();
    // Placed on the parent's display, the stored size is kept, while the position comes out at the
    // client area's top-left corner.
    EXPECT_EQ(onParent.GetPosition(), client.GetPosition());
    EXPECT_EQ(onParent.GetSize(), was.GetSize());
}

// A geometry never stored gives the library's defaults.
TEST(WindowGeometry, DefaultsStayDefaults)
{
    TWindowGeometry g;
    const wxRect r = GetWindowRect(g);
    EXPECT_EQ(r.GetSize(), wxDefaultSize);
}
