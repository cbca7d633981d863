// The program's entry: a start without a display runs without the window library
// (an automatic read-out, or the message that windows need a display); everything
// else is the windowed application.
#include "autorun.h"
#include "dabrel.h"
#include "processinit.h"

wxIMPLEMENT_APP_NO_MAIN(CDabrelApp);

int main(int argc, char** argv)
{
    // Narrow German literals are UTF-8; the character type must say so before any
    // text is translated or converted, also after the libraries set their locales.
    InitProgramProcessLocale();
    CatchFileSizeLimit();
    InstallReleaseAssertHandler();
    if (!HasDisplay())
        return RunWithoutDisplay(argc, argv);
    int wxArgc = argc;
    const int rc = wxEntry(wxArgc, argv);
    // A display was named but cannot be opened.
    if (CDabrelApp::NoDisplay())
        return RunWithoutDisplay(argc, argv);
    const int initRc = CDabrelApp::GetInitExitCode();
    return initRc >= 0 ? initRc : rc;
}
