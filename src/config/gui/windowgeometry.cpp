#include "windowgeometry.h"

#include <wx/dialog.h>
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

// wxDialog asks its layout adapter before each Show (ShowModal too): the one place
// every dialog goes through.
class CDialogPlacement : public wxDialogLayoutAdapter {
public:
    bool CanDoLayoutAdaptation(wxDialog* dialog) override
    {
        return !dialog->IsMaximized() && !dialog->IsIconized() && dialog->GetSize().x > 0 &&
               dialog->GetSize().y > 0;
    }
    bool DoLayoutAdaptation(wxDialog* dialog) override
    {
        const wxRect now = dialog->GetRect();
        const wxRect fitted = ToWxRect(FitPixelRectToDisplays(GetSystemDisplays(), ToScreenRect(now)));
        if (fitted == now)
            return true;
        // The minimum its sizer asked for would keep it as large as before.
        wxSize least = dialog->GetMinSize();
        if (least.x > fitted.width)
            least.x = fitted.width;
        if (least.y > fitted.height)
            least.y = fitted.height;
        dialog->SetMinSize(least);
        dialog->SetSize(fitted);
        dialog->Layout();
        return true;
    }
};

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

void PlaceDialogsOnDisplays()
{
    wxDialog::EnableLayoutAdaptation(true);
    // The library's module deletes the adapter that is set when the program ends.
    delete wxDialog::SetLayoutAdapter(new CDialogPlacement);
}
