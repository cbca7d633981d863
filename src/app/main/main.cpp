// The program's entry: an automatic read-out without a display runs without the
// window library; everything else is the windowed application.
#include "autorun.h"
#include "dabrel.h"

#include <clocale>

wxIMPLEMENT_APP_NO_MAIN(CDabrelApp);

int main(int argc, char** argv)
{
    // Narrow German literals are UTF-8; the character type must say so before any
    // text is translated or converted.
    if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
        std::setlocale(LC_CTYPE, "C.utf8");
    if (WantsAutomaticStart(argc, argv) && !HasDisplay())
        return RunAutostartWithoutDisplay(argc, argv);
    const int rc = wxEntry(argc, argv);
    return CDabrelApp::EndedAutomatically() ? 0 : rc;
}
