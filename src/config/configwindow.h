// Where the main window and three dialogs were and how large ("Window.xml"), and the
// arithmetic that places them again on displays of different scale. The display
// arithmetic works on plain numbers; the window code hands in what wxDisplay says.
#pragma once

#include "xmlsettings.h"

#include <vector>

struct TScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const TScreenRect& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

// What the window code knows of one display (wxDisplay::GetGeometry, GetClientArea,
// GetScaleFactor).
struct TDisplayInfo {
    TScreenRect m_Area;
    TScreenRect m_Client;
    double m_Scale = 1.0;
};

struct TDisplays {
    std::vector<TDisplayInfo> m_List;
    int m_Primary = 0;
};

// Index of the display whose area overlaps r most (the first on a tie); -1 when none does.
int GetDisplayOfRect(const TDisplays& displays, const TScreenRect& r);
// A stored rectangle (device-independent offsets from a display's client area) in pixels.
TScreenRect RectFromDip(const TDisplays& displays, const TScreenRect& stored);
// Whether the corners and the centre of r (pixels) all lie in client areas.
bool IsRectOnDisplays(const TDisplays& displays, const TScreenRect& r);
// A stored rectangle in pixels, moved and shrunk onto the displays.
TScreenRect FitRectToDisplays(const TDisplays& displays, const TScreenRect& stored);
// A window's rectangle in pixels, moved and shrunk onto the displays: one whose corners
// and centre lie in client areas stays; any other goes into the union of the client
// areas where they tile one rectangle, else into the client area of the display it
// overlaps most (the primary one when it overlaps none), at most as large as that.
TScreenRect FitPixelRectToDisplays(const TDisplays& displays, TScreenRect r);

// Where a dialog that is about to be shown at dialog.x, dialog.y stands: one that asked to
// be centred over its main window (to within a pixel, by the toolkit's idea of that
// window's place, main) stands centred in the client area of the main window's display
// when the main window is maximised, for it fills that area; the toolkit's idea of the
// place of a window lags behind the window manager's while it learns the size of the
// frames. Any other stays where it asked to be.
TScreenRect PlaceOverMainWindow(const TScreenRect& dialog, const TScreenRect& main, bool mainMaximised,
                                const TScreenRect& mainDisplayClient);

// The geometry of one window; -1 means the library's default position or size.
struct TWindowGeometry {
    int m_X = -1;
    int m_Y = -1;
    int m_Width = -1;
    int m_Height = -1;
    bool m_bMax = false;

    TScreenRect GetStored() const { return {m_X, m_Y, m_Width, m_Height}; }

    // Captures a window: pixels is its position and size, display the index of the
    // display that shows it (wxDisplay::GetFromWindow).
    void SetFromWindowState(const TDisplays& displays, const TScreenRect& pixels, bool maximised,
                            bool minimised, int display);
    // Where the window goes, in pixels.
    TScreenRect GetRect(const TDisplays& displays) const;
    // The stored size at the client-area origin of that display (the primary one for -1).
    TScreenRect GetRectOnDisplayOf(const TDisplays& displays, int display) const;

    void LoadAttr(TXmlNodeRef element);
    void StoreAttr(TXmlNodeRef element) const;
    void Store(const wxString& name, TXmlNodeRef root) const;
};

class CConfigWindow {
public:
    static constexpr int Format = 3;

    CConfigWindow() { Init(); }
    void Init();
    int Load(const wxString& path);   // TLoadResult; defaults stay where nothing was read
    bool Store(const wxString& path) const;

    TWindowGeometry& MainFrame() { return m_MainFrame; }
    TWindowGeometry& ProfilDlg() { return m_ProfilDlg; }
    TWindowGeometry& StatProfDlg() { return m_StatProfDlg; }
    TWindowGeometry& NotizenVerwDlg() { return m_NotizenVerwDlg; }
    const TWindowGeometry& MainFrame() const { return m_MainFrame; }
    const TWindowGeometry& ProfilDlg() const { return m_ProfilDlg; }
    const TWindowGeometry& StatProfDlg() const { return m_StatProfDlg; }
    const TWindowGeometry& NotizenVerwDlg() const { return m_NotizenVerwDlg; }

private:
    TWindowGeometry m_MainFrame;
    TWindowGeometry m_ProfilDlg;
    TWindowGeometry m_StatProfDlg;
    TWindowGeometry m_NotizenVerwDlg;
};
