// Every window of the program shows its icon: also a message box that has no window to
// belong to (the lock message of a second instance comes before the main window).
#include "appimages.h"
#include "progressinfoframe.h"
#include "shutdowndlg.h"
#include "wxinteraction.h"

#include "guitest.h"
#include "xserver.h"

#include <gtest/gtest.h>
#include <wx/timer.h>
#include <wx/utils.h>

namespace {

// The icon width a parentless message box gives the window manager. The toolkit's
// own box runs its own loop: a timer looks at it and answers it with Return.
int MessageBoxIconWidth()
{
    const wxString title = "Dabrel - Message: 1.138";
    int width = -1;
    bool answered = false;
    wxTimer look;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (answered)
            return;
        width = WmIconWidthOfTitled(title);
        if (width < 0)
            return;
        answered = true;
        wxExecute("xdotool search --name \"^" + title + "$\" windowfocus --sync key Return", wxEXEC_ASYNC);
    });
    look.Start(300);
    CWxInteraction ui;
    ui.Message(138, "Der Kunde ist gesperrt.", wxOK | wxICON_WARNING, nullptr);
    look.Stop();
    return width;
}

} // namespace

TEST(WindowIcons, WindowsWithoutAParentShowTheProgramsIcon)
{
    // Without the program's default a parentless box has no icon at all.
    EXPECT_EQ(MessageBoxIconWidth(), 0);
    SetDefaultWindowIcon();
    EXPECT_EQ(MessageBoxIconWidth(), 48);

    // A dialog and a progress window of their own.
    int shutdown = 0;
    {
        CShutdownDlg dlg;
        TModalDriver driver([&](wxDialog* d) {
            WaitFor([&] { return WmIconWidth(d) > 0; }, 3000);
            shutdown = WmIconWidth(d);
            d->EndModal(wxID_CANCEL);
        });
        dlg.ShowModal();
    }
    EXPECT_EQ(shutdown, 48);
    CProgressInfoFrame progress("Konvertieren...", 10, nullptr);
    wxFrame* frame = progress.GetFrame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(WaitFor([&] { return WmIconWidth(frame) == 48; }));
}
