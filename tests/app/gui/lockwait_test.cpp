// Closing while another program holds the settings' lock: the window keeps repainting,
// a small window says that the program waits, and its "Abbrechen" ends the wait.
#include "kundesession.h"

#include "guitest.h"
#include "progressinfoframe.h"
#include "startup.h"
#include "testfiles.h"
#include "updatelock.h"
#include "wxinteraction.h"
#include "yield.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/colour.h>
#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/timer.h>

TEST(LockWait, TheWaitShowsAndCanBeGivenUpScreenshot)
{
    TTempDir dir;
    const wxString path = dir.File("Dabrel.xml");
    const CUpdateLock held(path);
    ASSERT_TRUE(held.IsLocked());
    TMainWindow main;
    auto* panel = new wxPanel(main.Get());
    panel->SetBackgroundColour(*wxWHITE);
    int paints = 0;
    panel->Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
        wxPaintDC dc(panel);
        ++paints;
    });
    main.Get()->Layout();
    RunEvents(300);
    CWxInteraction ui;
    TInteractionScope scope(ui);

    // Looks at the screen from inside the wait.
    wxButton* cancel = nullptr;
    int paintsBefore = -1;
    bool repainted = false, clicked = false;
    wxString shot;
    wxTimer look;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (clicked)
            return;
        if (!cancel) {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* b = wxDynamicCast(w->FindWindow(CProgressInfoFrame::ID_CANCEL), wxButton))
                    cancel = b;
            if (!cancel)
                return;
            paintsBefore = paints;
            panel->Refresh();
            return;
        }
        repainted = paints > paintsBefore;
        shot = SaveScreenshot("lock-wait");
        // The report stands painted over the white window.
        const wxRect r = cancel->GetScreenRect();
        EXPECT_NE(ScreenColourAt(wxPoint(r.x + r.width / 2, r.y + 2)), *wxBLACK);
        clicked = true;
        ClickOn(cancel);
    });
    look.Start(400);
    TDabrelAppData data;
    const std::int64_t start = MonotonicMs();
    // From inside the event loop, as the window's close runs.
    bool stored = true;
    wxGUIEventLoop loop;
    main.Get()->CallAfter([&] {
        stored = StoreCfgDabrel(data, path, main.Get());
        loop.Exit();
    });
    loop.Run();
    EXPECT_FALSE(stored);
    look.Stop();
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(repainted) << "the window did not repaint while the program waited";
    EXPECT_FALSE(shot.empty());
    // Given up, long before the wait's end; the report is gone, no message follows.
    EXPECT_LT(MonotonicMs() - start, CUpdateLock::DefaultWaitMs * 2 / 3);
    RunEvents(200);
    for (wxWindow* w : wxTopLevelWindows)
        EXPECT_FALSE(w->IsShown() && w->FindWindow(CProgressInfoFrame::ID_CANCEL));
    EXPECT_FALSE(wxFileExists(path));
}
