#include "windowgeometry.h"

#include <wx/display.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

namespace {

TScreenRect ToScreenRect(const wxRect& r)
{
    return {r.x, r.y, r.width, r.height};
}

wxRect ToWxRect(const TScreenRect& r)
{
    return wxRect(r.x, r.y, r.width, r.height);
}

int DisplayOfTopLevel(const wxWindow* window)
{
    if (!window)
        return -1;
    const wxWindow* top = wxGetTopLevelParent(const_cast<wxWindow*>(window));
    return wxDisplay::GetFromWindow(top ? top : window);
}

} // namespace

TDisplays GetSystemDisplays()
{
    TDisplays displays;
    const unsigned count = wxDisplay::GetCount();
    for (unsigned i = 0; i < count; ++i) {
        wxDisplay d(i);
        TDisplayInfo info;
        info.m_Area = ToScreenRect(d.GetGeometry());
        info.m_Client = ToScreenRect(d.GetClientArea());
        info.m_Scale = d.GetScaleFactor() > 0 ? d.GetScaleFactor() : 1.0;
        if (d.IsPrimary())
            displays.m_Primary = static_cast<int>(i);
        displays.m_List.push_back(info);
    }
    return displays;
}

void CaptureWindowGeometry(TWindowGeometry& geometry, const wxTopLevelWindow* window)
{
    wxCHECK_RET(window, "window");
    geometry.SetFromWindowState(GetSystemDisplays(), ToScreenRect(window->GetRect()),
                                window->IsMaximized(), window->IsIconized(),
                                wxDisplay::GetFromWindow(window));
}

wxRect GetWindowRect(const TWindowGeometry& geometry)
{
    return ToWxRect(geometry.GetRect(GetSystemDisplays()));
}

wxRect GetWindowRectOnDisplayOf(const TWindowGeometry& geometry, const wxWindow* window)
{
    return ToWxRect(geometry.GetRectOnDisplayOf(GetSystemDisplays(), DisplayOfTopLevel(window)));
}
