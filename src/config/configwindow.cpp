/*
 * Converts stored window rectangles between per-display scaled units and screen pixels, and keeps
 * restored windows on the displays present now. TWindowGeometry::SetFromWindowState turns a
 * window's pixel rectangle into units relative to the client area of the display it overlaps most;
 * GetRect goes back through RectFromDip and then FitPixelRectToDisplays, which clamps a rectangle
 * that is not fully visible onto the displays. CConfigWindow stores one geometry per window in the
 * XML file, with the children in a fixed order.
 */
#include "configwindow.h"

#include <wx/math.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

const char* const RootName = "Dabrel_Window";

// Rectangles are computed in 64 bits: a damaged file can hold any int.
struct TRect64 {
    long long x = 0, y = 0, width = 0, height = 0;
    TRect64() = default;
    TRect64(long long x_, long long y_, long long w, long long h) : x(x_), y(y_), width(w), height(h) {}
    TRect64(const TScreenRect& r) : x(r.x), y(r.y), width(r.width), height(r.height) {}
    long long Right() const { return x + width; }
    long long Bottom() const { return y + height; }
};

// Stored values further off every display than this are no window's: nothing stored.
constexpr long long DisplaySlack = 65536;

// Zero for empty or inverted rectangles; 64 bits keep the product of two int sizes from
// overflowing.
long long Area(const TRect64& r)
{
    return r.width > 0 && r.height > 0 ? r.width * r.height : 0;
}

// An empty rectangle when the two only touch or do not meet.
TRect64 Intersection(const TRect64& a, const TRect64& b)
{
    const long long left = std::max(a.x, b.x);
    const long long top = std::max(a.y, b.y);
    const long long right = std::min(a.Right(), b.Right());
    const long long bottom = std::min(a.Bottom(), b.Bottom());
    if (right <= left || bottom <= top)
        return {};
    return {left, top, right - left, bottom - top};
}

// The bounding rectangle, which also covers any gap between a and b.
TRect64 Union(const TRect64& a, const TRect64& b)
{
    const long long left = std::min(a.x, b.x);
    const long long top = std::min(a.y, b.y);
    const long long right = std::max(a.Right(), b.Right());
    const long long bottom = std::max(a.Bottom(), b.Bottom());
    return {left, top, right - left, bottom - top};
}

bool Contains(const TRect64& r, long long x, long long y)
{
    // Half-open: the right and bottom edges lie outside.
    return x >= r.x && x < r.Right() && y >= r.y && y < r.Bottom();
}

int ToInt(long long v)
{
    // Saturates at the int range; 3000000000, for example, becomes 2147483647.
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int ToInt(double v)
{
    // Clamped before llround so that the rounding never sees a value outside int's range.
    return ToInt(std::llround(std::clamp<double>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

// Whether the stored rectangle lies within the displays' areas grown by DisplaySlack.
bool InDisplaysRange(const TDisplays& displays, const TRect64& r)
{
    // Needs a non-empty display list; FitRectToDisplays checks that before calling.
    TRect64 all = displays.m_List.front().m_Area;
    for (const TDisplayInfo& d : displays.m_List)
        all = Union(all, d.m_Area);
    return r.x >= all.x - DisplaySlack && r.y >= all.y - DisplaySlack && r.Right() <= all.Right() + DisplaySlack &&
           r.Bottom() <= all.Bottom() + DisplaySlack;
}

const TDisplayInfo* Primary(const TDisplays& displays)
{
    if (displays.m_List.empty())
        return nullptr;
    const int i = displays.m_Primary;
    // m_Primary when it is a valid index, else the first display.
    return &displays.m_List[i >= 0 && size_t(i) < displays.m_List.size() ? size_t(i) : 0];
}

const TDisplayInfo* DisplayOr(const TDisplays& displays, int i)
{
    // Any index outside the list, including -1 from GetDisplayOfRect, falls back to the primary
    // display; null only when there are no displays.
    return i >= 0 && size_t(i) < displays.m_List.size() ? &displays.m_List[size_t(i)] : Primary(displays);
}

// Moves one axis of the window into [start, start + length).
void Clamp(int& pos, int& size, int start, int length)
{
    // Shrinks to the length first, then moves right and back left. Example: pos 1800 and size 400
    // with start 0 and length 1920 end at pos 1520.
    size = std::min(size, length);
    pos = std::max(pos, start);
    if (pos + size > start + length)
        pos = start + length - size;
}

} // namespace

int GetDisplayOfRect(const TDisplays& displays, const TScreenRect& r)
{
    // -1 when no display shares a positive area with r; on equal overlap the lower index wins,
    // because only a larger area replaces best.
    int best = -1;
    long long bestArea = 0;
    for (size_t i = 0; i < displays.m_List.size(); ++i) {
        const long long area = Area(Intersection(r, TRect64(displays.m_List[i].m_Area)));
        if (area > bestArea) {
            best = static_cast<int>(i);
            bestArea = area;
        }
    }
    return best;
}

TScreenRect RectFromDip(const TDisplays& displays, const TScreenRect& stored)
{
    const int d = GetDisplayOfRect(displays, stored);
    const TDisplayInfo* display = DisplayOr(displays, d);
    if (!display)
        return stored;
    const TScreenRect& client = display->m_Client;
    const double s = display->m_Scale;
    TScreenRect r;
    // Off every display: the rectangle goes to the primary display's client origin, and only its
    // size is scaled.
    if (d < 0) {
        r.x = client.x;
        r.y = client.y;
    } else {
        // Offsets from the display's client origin are scaled, the origin itself is not. Example:
        // client.x 1920, scale 1.5 and stored.x 2020 give 1920 + 100 * 1.5 = 2070.
        r.x = ToInt(client.x + (double(stored.x) - client.x) * s);
        r.y = ToInt(client.y + (double(stored.y) - client.y) * s);
    }
    r.width = ToInt(stored.width * s);
    r.height = ToInt(stored.height * s);
    return r;
}

bool IsRectOnDisplays(const TDisplays& displays, const TScreenRect& r)
{
    if (displays.m_List.empty())
        return false;
    // Tests the four corner pixels (last column and row included) and the centre; each must lie in
    // some display's client area, not necessarily the same one, so a window spanning two adjacent
    // displays counts as on them.
    const TRect64 w(r);
    const long long right = w.Right() - 1;
    const long long bottom = w.Bottom() - 1;
    const long long points[5][2] = {{w.x, w.y}, {right, w.y}, {w.x, bottom}, {right, bottom},
                                    {w.x + w.width / 2, w.y + w.height / 2}};
    for (const auto& p : points) {
        const bool on = std::any_of(displays.m_List.begin(), displays.m_List.end(), [&](const TDisplayInfo& d) {
            return Contains(TRect64(d.m_Client), p[0], p[1]);
        });
        if (!on)
            return false;
    }
    return true;
}

TScreenRect FitRectToDisplays(const TDisplays& displays, const TScreenRect& stored)
{
    // Nothing stored (or a size no window can have): the library's default placement.
    if (stored.width < 1 || stored.height < 1) {
        // The position is kept and the size set to -1.
        TScreenRect r = stored;
        r.width = r.height = -1;
        return r;
    }
    if (displays.m_List.empty())
        return stored;
    // Far off every display: all four values -1, so nothing stored is used.
    if (!InDisplaysRange(displays, stored))
        return {-1, -1, -1, -1};
    return FitPixelRectToDisplays(displays, RectFromDip(displays, stored));
}

TScreenRect FitPixelRectToDisplays(const TDisplays& displays, TScreenRect r)
{
    // A rectangle that is already fully visible is returned unchanged.
    if (displays.m_List.empty() || IsRectOnDisplays(displays, r))
        return r;

    // The list is non-empty here, so the DisplayOr call below never returns null.
    TRect64 all = displays.m_List.front().m_Client;
    long long sum = 0;
    for (const TDisplayInfo& d : displays.m_List) {
        all = Union(all, d.m_Client);
        sum += Area(d.m_Client);
    }
    // Client areas that tile one rectangle act as one; otherwise the window goes to
    // the display it overlaps most.
    const TScreenRect target =
        sum == Area(all) ? TScreenRect{ToInt(all.x), ToInt(all.y), ToInt(all.width), ToInt(all.height)}
                         : DisplayOr(displays, GetDisplayOfRect(displays, r))->m_Client;
    // Tiling example: two 1920 by 1040 client areas side by side sum to the area of their 3840 by
    // 1040 union, so the window is clamped to the union and may span both.
    Clamp(r.x, r.width, target.x, target.width);
    Clamp(r.y, r.height, target.y, target.height);
    return r;
}

TScreenRect PlaceOverMainWindow(const TScreenRect& dialog, const TScreenRect& main, bool mainMaximised,
                                const TScreenRect& mainDisplayClient)
{
    // Centres the dialog's size over a rectangle, keeping that size.
    const auto centred = [&dialog](const TScreenRect& over) {
        return TScreenRect{over.x + (over.width - dialog.width) / 2, over.y + (over.height - dialog.height) / 2,
                           dialog.width, dialog.height};
    };
    const TScreenRect overMain = centred(main);
    // The dialog stays as given unless the main window is maximised, the display's client area is
    // known and the dialog sits within 1 pixel of the centre over the main window; only then is it
    // centred over that client area instead.
    if (!mainMaximised || mainDisplayClient.width <= 0 || mainDisplayClient.height <= 0 ||
        std::abs(dialog.x - overMain.x) > 1 || std::abs(dialog.y - overMain.y) > 1)
        return dialog;
    return centred(mainDisplayClient);
}

void TWindowGeometry::SetFromWindowState(const TDisplays& displays, const TScreenRect& pixels,
                                         bool maximised, bool minimised, int display)
{
    // A minimised window changes only this flag and keeps the stored rectangle.
    m_bMax = maximised;
    if (!maximised && !minimised) {
        const int d = GetDisplayOfRect(displays, pixels);
        const TDisplayInfo* info = DisplayOr(displays, d);
        if (!info)
            return;
        const TScreenRect& client = info->m_Client;
        const double s = info->m_Scale;
        // Off every display: as if at the primary display's client-area origin.
        const int px = d < 0 ? client.x : pixels.x;
        const int py = d < 0 ? client.y : pixels.y;
        // The inverse of RectFromDip: pixels.x 2070 on client.x 1920 with scale 1.5 stores 1920 +
        // round(150 / 1.5) = 2020.
        m_X = client.x + wxRound((px - client.x) / s);
        m_Y = client.y + wxRound((py - client.y) / s);
        m_Width = wxRound(pixels.width / s);
        m_Height = wxRound(pixels.height / s);
    } else if (maximised) {
        // The restore size stays; when the window is maximised on a display other than the one the
        // stored rectangle lies on, the stored origin moves to that display's client origin, so a
        // restore reopens there.
        const int stored = GetDisplayOfRect(displays, GetStored());
        if (display >= 0 && stored >= 0 && display != stored && size_t(display) < displays.m_List.size()) {
            m_X = displays.m_List[size_t(display)].m_Client.x;
            m_Y = displays.m_List[size_t(display)].m_Client.y;
        }
    }
}

TScreenRect TWindowGeometry::GetRect(const TDisplays& displays) const
{
    return FitRectToDisplays(displays, GetStored());
}

TScreenRect TWindowGeometry::GetRectOnDisplayOf(const TDisplays& displays, int display) const
{
    const TDisplayInfo* info = DisplayOr(displays, display);
    // Keeps the stored size and puts the origin at the chosen display's client origin;
    // FitRectToDisplays then scales the size and fits it.
    TScreenRect r = GetStored();
    if (info) {
        r.x = info->m_Client.x;
        r.y = info->m_Client.y;
    }
    return FitRectToDisplays(displays, r);
}

void TWindowGeometry::LoadAttr(TXmlNodeRef element)
{
    element.GetAttrBool("bMax", m_bMax);
    int a = 0, b = 0;
    // Coordinates are taken only in pairs: with x but no y, both stay as they were.
    if (element.GetAttrInt("x", a) && element.GetAttrInt("y", b)) {
        m_X = a;
        m_Y = b;
    }
    if (element.GetAttrInt("width", a) && element.GetAttrInt("height", b)) {
        m_Width = a;
        m_Height = b;
    }
}

void TWindowGeometry::StoreAttr(TXmlNodeRef element) const
{
    element.AddAttrBool("bMax", m_bMax);
    element.AddAttrInt("x", m_X);
    element.AddAttrInt("y", m_Y);
    element.AddAttrInt("width", m_Width);
    element.AddAttrInt("height", m_Height);
}

void TWindowGeometry::Store(const wxString& name, TXmlNodeRef root) const
{
    StoreAttr(root.AddChild(name));
}

void CConfigWindow::Init()
{
    m_MainFrame = m_ProfilDlg = m_StatProfDlg = m_NotizenVerwDlg = TWindowGeometry();
}

int CConfigWindow::Load(const wxString& path)
{
    Init();
    return LoadXmlSettings(path, RootName, Format, [this](const wxXmlNode* root, int format) {
        TXmlChildWalk walk(root);
        m_MainFrame.LoadAttr(walk.Next("MainFrame"));
        // The display-profile dialog came with format 2; the position counts before that too.
        TXmlNodeRef profil = walk.Next("ProfilDlg");
        // The ProfilDlg child is asked for in every format but read only from format 2 on, so
        // older files leave that dialog at its defaults.
        if (format >= 2)
            m_ProfilDlg.LoadAttr(profil);
        m_StatProfDlg.LoadAttr(walk.Next("StatProfDlg"));
        m_NotizenVerwDlg.LoadAttr(walk.Next("NotizenVerwDlg"));
    });
}

bool CConfigWindow::Store(const wxString& path) const
{
    wxXmlDocument doc;
    TXmlNodeRef root = NewXmlSettings(doc, RootName, Format);
    // Written in the order Load walks them.
    m_MainFrame.Store("MainFrame", root);
    m_ProfilDlg.Store("ProfilDlg", root);
    m_StatProfDlg.Store("StatProfDlg", root);
    m_NotizenVerwDlg.Store("NotizenVerwDlg", root);
    return SaveXmlSettings(doc, path);
}
