/*
 * Looks up GTK 3 functions at run time to switch a scrolled window's overlay scrolling off, or to
 * report whether it is off. On other toolkits both calls return true and do nothing.
 */
#include "steadyscrollbars.h"

#include <wx/window.h>

#ifdef __WXGTK3__
#include <dlfcn.h>
#endif

namespace {

#ifdef __WXGTK3__
// The toolkit is loaded with wx; its headers are not needed for these calls.
template <typename F>
F Gtk(const char* name)
{
    // Gives null when the process has no such symbol; every caller checks for that before calling.
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

// window's toolkit widget when it is a scrolled window, else null.
void* ScrolledWidget(const wxWindow* window)
{
    using TType = unsigned long;
    static const auto isA = Gtk<int (*)(void*, TType)>("g_type_check_instance_is_a");
    static const auto scrolledType = Gtk<TType (*)()>("gtk_scrolled_window_get_type");
    void* widget = window ? window->GetHandle() : nullptr;
    // The type check keeps the scrolled-window calls away from widgets of any other GTK type, and
    // from windows without a handle.
    if (!widget || !isA || !scrolledType || !isA(widget, scrolledType()))
        return nullptr;
    return widget;
}
#endif

} // namespace

bool UseSteadyScrollbars(wxWindow* window)
{
#ifdef __WXGTK3__
    static const auto setOverlay = Gtk<void (*)(void*, int)>("gtk_scrolled_window_set_overlay_scrolling");
    void* widget = ScrolledWidget(window);
    if (!widget || !setOverlay)
        return false;
    // 0 switches overlay scrolling off, which gives the classic bars beside the content.
    setOverlay(widget, 0);
    return true;
#else
    (void)window;
    return true;
#endif
}

bool HasSteadyScrollbars(const wxWindow* window)
{
#ifdef __WXGTK3__
    static const auto getOverlay = Gtk<int (*)(void*)>("gtk_scrolled_window_get_overlay_scrolling");
    void* widget = ScrolledWidget(window);
    return widget && getOverlay && !getOverlay(widget);
#else
    (void)window;
    return true;
#endif
}
