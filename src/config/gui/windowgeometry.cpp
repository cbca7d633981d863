#include "windowgeometry.h"

#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/toplevel.h>
#include <wx/time.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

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

wxRect FittedOntoDisplays(const wxRect& r)
{
    return ToWxRect(FitPixelRectToDisplays(GetSystemDisplays(), ToScreenRect(r)));
}

// Whether a dialog lies off the work area or is larger than it.
bool NeedsFitting(wxDialog* dialog)
{
    const wxRect now = dialog->GetRect();
    return !dialog->IsMaximized() && !dialog->IsIconized() && !now.IsEmpty() && FittedOntoDisplays(now) != now;
}

void FitOntoDisplays(wxDialog* dialog)
{
    const wxRect fitted = FittedOntoDisplays(dialog->GetRect());
    // The minimum its sizer set would keep it as large as before; its lists scroll.
    wxSize least = dialog->GetMinSize();
    least.x = std::min(least.x, fitted.width);
    least.y = std::min(least.y, fitted.height);
    dialog->SetMinSize(least);
    dialog->SetSize(fitted);
    dialog->Layout();
}

// Where a dialog asked to be when it was shown; once it is on the screen, a dialog the
// window manager put elsewhere is moved there. (The toolkit's first showing of a
// window waits for the manager's frame sizes, and its position can get lost.)
class CPlaceOnShow {
public:
    static void Ask(wxDialog* dialog)
    {
        const wxPoint wanted = Wanted(dialog);
        if (!dialog->IsShown() && wanted != dialog->GetPosition())
            dialog->Move(wanted);
        auto found = Asked().find(dialog);
        if (found == Asked().end()) {
            found = Asked().emplace(dialog, TAsked()).first;
            dialog->Bind(wxEVT_SHOW, &CPlaceOnShow::OnShow);
            dialog->Bind(wxEVT_MOVE, &CPlaceOnShow::OnMove);
            dialog->Bind(wxEVT_SIZE, &CPlaceOnShow::OnSize);
            dialog->Bind(wxEVT_DESTROY, [dialog](wxWindowDestroyEvent& e) {
                if (e.GetEventObject() == dialog)
                    Asked().erase(dialog);
                e.Skip();
            });
        }
        found->second.m_Wanted = wanted;
        found->second.m_bCentred |= IsCentredOverMainWindow(dialog);
    }

private:
    // How long after its showing a dialog that turns up elsewhere than it asked is
    // moved back: the window manager places it at once, the user is slower.
    static constexpr long PlacingMs = 2000;

    struct TAsked {
        wxPoint m_Wanted = wxDefaultPosition;
        // Set while the window manager may still put it elsewhere.
        wxPoint m_Placing = wxDefaultPosition;
        wxLongLong m_ShownAt = 0;
        // It asked to stand centred over its main window; where it was put then.
        bool m_bCentred = false;
        wxRect m_Placed;
    };

    static bool IsCentredOverMainWindow(wxDialog* dialog)
    {
        wxWindow* main = dialog->GetParent() ? wxGetTopLevelParent(dialog->GetParent()) : nullptr;
        if (!main || !main->IsShownOnScreen())
            return false;
        // Over the main window, or over the work area its maximised window fills.
        const int display = wxDisplay::GetFromWindow(main);
        const wxRect own = dialog->GetRect();
        for (const wxRect& over : {main->GetScreenRect(),
                                   wxDisplay(display == wxNOT_FOUND ? 0 : unsigned(display)).GetClientArea()})
            if (std::abs(own.x + own.width / 2 - (over.x + over.width / 2)) <= 1 &&
                std::abs(own.y + own.height / 2 - (over.y + over.height / 2)) <= 1)
                return true;
        return false;
    }

    static wxPoint Wanted(wxDialog* dialog)
    {
        auto* main = dialog->GetParent()
                         ? wxDynamicCast(wxGetTopLevelParent(dialog->GetParent()), wxTopLevelWindow)
                         : nullptr;
        if (!main || !main->IsShownOnScreen())
            return dialog->GetPosition();
        const int display = wxDisplay::GetFromWindow(main);
        const wxRect client = wxDisplay(display == wxNOT_FOUND ? 0 : unsigned(display)).GetClientArea();
        const TScreenRect placed = PlaceOverMainWindow(ToScreenRect(dialog->GetRect()),
                                                       ToScreenRect(main->GetScreenRect()), main->IsMaximized(),
                                                       ToScreenRect(client));
        return wxPoint(placed.x, placed.y);
    }

    static std::map<wxDialog*, TAsked>& Asked()
    {
        static std::map<wxDialog*, TAsked> asked;
        return asked;
    }
    static void OnShow(wxShowEvent& e)
    {
        e.Skip();
        auto* dialog = wxDynamicCast(e.GetEventObject(), wxDialog);
        if (e.IsShown() && dialog) {
            // The frame the window manager drew around it is known only now: with it,
            // the dialog may reach off the work area.
            wxWeakRef<wxDialog> ref(dialog);
            dialog->CallAfter([ref] {
                if (ref && ref->IsShown() && NeedsFitting(ref))
                    FitOntoDisplays(ref);
            });
        }
        const auto found = Asked().find(dialog);
        if (e.IsShown() && found != Asked().end())
            found->second.m_ShownAt = wxGetUTCTimeMillis();
        // A dialog that never asked for a place (a wizard: at 0,0) is left where the
        // toolkit or the window manager put it.
        if (!e.IsShown() || found == Asked().end() || found->second.m_Wanted == wxDefaultPosition ||
            found->second.m_Wanted == wxPoint(0, 0))
            return;
        TAsked& asked = found->second;
        const wxPoint wanted = asked.m_Wanted;
        asked.m_Wanted = wxDefaultPosition;
        asked.m_Placing = wanted;
        asked.m_Placed = wxRect(wanted, dialog->GetSize());
        if (!dialog->IsMaximized() && !dialog->IsIconized() && dialog->GetPosition() != wanted)
            dialog->Move(wanted);
    }
    // The toolkit learns the size of the window manager's frame only after a dialog's
    // showing, and the dialog's size grows by what it had guessed too little (seen: 4
    // pixels, a fitted dialog then reaching off the screen).
    static void OnSize(wxSizeEvent& e)
    {
        e.Skip();
        auto* dialog = wxDynamicCast(e.GetEventObject(), wxDialog);
        const auto found = Asked().find(dialog);
        if (found == Asked().end() || found->second.m_ShownAt == 0 || !dialog->IsShown() ||
            wxGetUTCTimeMillis() - found->second.m_ShownAt > PlacingMs)
            return;
        wxWeakRef<wxDialog> ref(dialog);
        KeepCentre(dialog, found->second);
        dialog->CallAfter([ref] {
            if (ref && ref->IsShown() && NeedsFitting(ref))
                FitOntoDisplays(ref);
        });
    }
    // A centred dialog whose size changes right after its showing (the frame the window
    // manager drew, a text the toolkit measured anew) keeps its centre: it grew to the
    // right and down otherwise, as much as half of that off the middle.
    static void KeepCentre(wxDialog* dialog, TAsked& asked)
    {
        const wxSize size = dialog->GetSize();
        if (!asked.m_bCentred || asked.m_Placed.IsEmpty() || size == asked.m_Placed.GetSize() ||
            dialog->IsMaximized() || dialog->IsIconized())
            return;
        const wxRect& was = asked.m_Placed;
        const wxRect there(was.x + (was.width - size.x) / 2, was.y + (was.height - size.y) / 2, size.x, size.y);
        asked.m_Placed = there;
        if (FittedOntoDisplays(there) != there)
            return;
        asked.m_Placing = there.GetPosition();
        dialog->CallAfter([ref = wxWeakRef<wxDialog>(dialog), to = there.GetPosition()] {
            if (ref && ref->GetPosition() != to)
                ref->Move(to);
        });
    }
    // The toolkit learns where the window manager put a dialog only after its showing
    // (seen under load: at 0,0); once, it goes back where it asked to be.
    static void OnMove(wxMoveEvent& e)
    {
        e.Skip();
        auto* dialog = wxDynamicCast(e.GetEventObject(), wxDialog);
        const auto found = Asked().find(dialog);
        if (found == Asked().end() || found->second.m_Placing == wxDefaultPosition)
            return;
        TAsked& asked = found->second;
        const wxPoint wanted = asked.m_Placing;
        if (dialog->GetPosition() == wanted)
            return;
        asked.m_Placing = wxDefaultPosition;
        // Nor where it would reach off the work area (it was fitted onto it meanwhile).
        const wxRect there(wanted, dialog->GetSize());
        if (wxGetUTCTimeMillis() - asked.m_ShownAt <= PlacingMs && !dialog->IsMaximized() && !dialog->IsIconized() &&
            FittedOntoDisplays(there) == there)
            dialog->CallAfter([ref = wxWeakRef<wxDialog>(dialog), wanted] {
                if (ref)
                    ref->Move(wanted);
            });
    }
};

// wxDialog asks its layout adapter before each Show (ShowModal too): the one place
// every dialog goes through. Only a dialog that lies off the work area or is larger
// than it is touched (a wizard then makes its pages scroll itself instead).
class CDialogPlacement : public wxDialogLayoutAdapter {
public:
    bool CanDoLayoutAdaptation(wxDialog* dialog) override
    {
        CPlaceOnShow::Ask(dialog);
        return NeedsFitting(dialog);
    }
    bool DoLayoutAdaptation(wxDialog* dialog) override
    {
        FitOntoDisplays(dialog);
        CPlaceOnShow::Ask(dialog);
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

void CentreOverMainWindow(wxTopLevelWindow* window)
{
    wxCHECK_RET(window, "window");
    wxWindow* main = window->GetParent() ? wxGetTopLevelParent(window->GetParent()) : nullptr;
    if (!main || !main->IsShownOnScreen()) {
        window->CentreOnScreen();
        return;
    }
    window->Move(window->GetRect().CentreIn(main->GetScreenRect()).GetPosition());
}
