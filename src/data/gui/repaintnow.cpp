#include "repaintnow.h"

#include <wx/toplevel.h>
#include <wx/window.h>

#ifdef __WXGTK3__
#include <dlfcn.h>
#endif

void RepaintNow(wxWindow* window)
{
    if (!window)
        return;
#ifdef __WXGTK3__
    // Runs the window's pending GTK layout now instead of at the next frame. The
    // toolkit is loaded with wx; its headers are not needed for one call.
    using TCheckResize = void (*)(void*);
    static const auto checkResize =
        reinterpret_cast<TCheckResize>(dlsym(RTLD_DEFAULT, "gtk_container_check_resize"));
    wxWindow* top = wxGetTopLevelParent(window);
    if (checkResize && top && top->GetHandle() && top->IsShownOnScreen())
        checkResize(top->GetHandle());
#endif
    window->Update();
}
