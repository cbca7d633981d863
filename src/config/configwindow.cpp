#include "configwindow.h"

#include <wx/math.h>
#include <wx/xml/xml.h>

#include <algorithm>

namespace {

const char* const RootName = "Dabrel_Window";

long long Area(const TScreenRect& r)
{
    return r.width > 0 && r.height > 0 ? static_cast<long long>(r.width) * r.height : 0;
}

TScreenRect Intersection(const TScreenRect& a, const TScreenRect& b)
{
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    if (right <= left || bottom <= top)
        return {};
    return {left, top, right - left, bottom - top};
}

TScreenRect Union(const TScreenRect& a, const TScreenRect& b)
{
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width);
    const int bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

bool Contains(const TScreenRect& r, int x, int y)
{
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

const TDisplayInfo* Primary(const TDisplays& displays)
{
    if (displays.m_List.empty())
        return nullptr;
    const int i = displays.m_Primary;
    return &displays.m_List[i >= 0 && size_t(i) < displays.m_List.size() ? size_t(i) : 0];
}

const TDisplayInfo* DisplayOr(const TDisplays& displays, int i)
{
    return i >= 0 && size_t(i) < displays.m_List.size() ? &displays.m_List[size_t(i)] : Primary(displays);
}

// Moves one axis of the window into [start, start + length).
void Clamp(int& pos, int& size, int start, int length)
{
    size = std::min(size, length);
    pos = std::max(pos, start);
    if (pos + size > start + length)
        pos = start + length - size;
}

} // namespace

int GetDisplayOfRect(const TDisplays& displays, const TScreenRect& r)
{
    int best = -1;
    long long bestArea = 0;
    for (size_t i = 0; i < displays.m_List.size(); ++i) {
        const long long area = Area(Intersection(r, displays.m_List[i].m_Area));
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
    if (d < 0) {
        r.x = client.x;
        r.y = client.y;
    } else {
        r.x = client.x + wxRound((stored.x - client.x) * s);
        r.y = client.y + wxRound((stored.y - client.y) * s);
    }
    r.width = wxRound(stored.width * s);
    r.height = wxRound(stored.height * s);
    return r;
}

bool IsRectOnDisplays(const TDisplays& displays, const TScreenRect& r)
{
    if (displays.m_List.empty())
        return false;
    const int right = r.x + r.width - 1;
    const int bottom = r.y + r.height - 1;
    const int points[5][2] = {{r.x, r.y}, {right, r.y}, {r.x, bottom}, {right, bottom},
                              {r.x + r.width / 2, r.y + r.height / 2}};
    for (const auto& p : points) {
        const bool on = std::any_of(displays.m_List.begin(), displays.m_List.end(),
                                    [&](const TDisplayInfo& d) { return Contains(d.m_Client, p[0], p[1]); });
        if (!on)
            return false;
    }
    return true;
}

TScreenRect FitRectToDisplays(const TDisplays& displays, const TScreenRect& stored)
{
    // Nothing stored (or a size no window can have): the library's default placement.
    if (stored.width < 1 || stored.height < 1) {
        TScreenRect r = stored;
        r.width = r.height = -1;
        return r;
    }
    if (displays.m_List.empty())
        return stored;
    TScreenRect r = RectFromDip(displays, stored);
    if (IsRectOnDisplays(displays, r))
        return r;

    TScreenRect all = displays.m_List.front().m_Client;
    long long sum = 0;
    for (const TDisplayInfo& d : displays.m_List) {
        all = Union(all, d.m_Client);
        sum += Area(d.m_Client);
    }
    // Client areas that tile one rectangle act as one; otherwise the window goes to
    // the display it overlaps most.
    const TScreenRect target = sum == Area(all) ? all : DisplayOr(displays, GetDisplayOfRect(displays, r))->m_Client;
    Clamp(r.x, r.width, target.x, target.width);
    Clamp(r.y, r.height, target.y, target.height);
    return r;
}

void TWindowGeometry::SetFromWindowState(const TDisplays& displays, const TScreenRect& pixels,
                                         bool maximised, bool minimised, int display)
{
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
        m_X = client.x + wxRound((px - client.x) / s);
        m_Y = client.y + wxRound((py - client.y) / s);
        m_Width = wxRound(pixels.width / s);
        m_Height = wxRound(pixels.height / s);
    } else if (maximised) {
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
    m_MainFrame.Store("MainFrame", root);
    m_ProfilDlg.Store("ProfilDlg", root);
    m_StatProfDlg.Store("StatProfDlg", root);
    m_NotizenVerwDlg.Store("NotizenVerwDlg", root);
    return SaveXmlSettings(doc, path);
}
