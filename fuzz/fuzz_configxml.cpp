// The program's XML settings: "Dabrel.xml", "Window.xml" and "Lang.xml", chosen by the
// first byte. Each is loaded, stored and loaded again; window geometries are placed on
// two displays side by side (scaled 1 and 2) and captured back.
#include "fuzzsupport.h"

#include "configdabrel.h"
#include "configlang.h"
#include "configwindow.h"

namespace {

TDisplays TwoDisplays()
{
    TDisplays displays;
    TDisplayInfo left;
    left.m_Area = {0, 0, 1920, 1080};
    left.m_Client = {0, 0, 1920, 1040};
    TDisplayInfo right;
    right.m_Area = {1920, 0, 3840, 2160};
    right.m_Client = {1920, 0, 3840, 2120};
    right.m_Scale = 2.0;
    displays.m_List = {left, right};
    return displays;
}

void PlaceWindow(const TWindowGeometry& stored)
{
    // Built once and shared by every input; the second display starts where the first ends, at
    // twice the scale, and each client area is 40 pixels shorter than its display.
    static const TDisplays displays = TwoDisplays();
    // Indices -1 and 2 lie outside the two listed displays, so out-of-range display numbers are
    // placed as well; the results are dropped, and only a crash or sanitizer report counts.
    for (int display = -1; display < 3; ++display)
        stored.GetRectOnDisplayOf(displays, display);
    const TScreenRect r = stored.GetRect(displays);
    GetDisplayOfRect(displays, stored.GetStored());
    IsRectOnDisplays(displays, stored.GetStored());
    RectFromDip(displays, stored.GetStored());
    TWindowGeometry back = stored;
    // Feeds the placed rect back as if the window reported it, so the capture path runs on every
    // stored geometry; nothing checks its result.
    back.SetFromWindowState(displays, r, stored.m_bMax, false, GetDisplayOfRect(displays, r));
}

bool SameGeometry(const TWindowGeometry& a, const TWindowGeometry& b)
{
    // Compares only the stored rect and the maximised flag.
    return a.GetStored() == b.GetStored() && a.m_bMax == b.m_bMax;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the file kind; the remaining bytes are the file's content.
    const int kind = data[0] % 3;
    const wxString dir = FuzzFreshDir("configxml");
    const wxString path = FuzzWriteFile(dir + "/In.xml", data + 1, size - 1);
    const wxString again = dir + "/Again.xml";
    if (kind == 0) {
        CConfigMain config;
        if (config.Load(path) != LoadOk)
            return 0;
        FUZZ_CHECK(config.Store(again));
        CConfigMain back;
        FUZZ_CHECK(back.Load(again) == LoadOk);
    } else if (kind == 1) {
        CConfigWindow config;
        const int result = config.Load(path);
        // Placing happens before the load result is checked, so geometries left by a rejected or
        // partly read file are placed too.
        PlaceWindow(config.MainFrame());
        PlaceWindow(config.ProfilDlg());
        PlaceWindow(config.StatProfDlg());
        PlaceWindow(config.NotizenVerwDlg());
        // Only a file that loaded fully must store and load back.
        if (result != LoadOk)
            return 0;
        FUZZ_CHECK(config.Store(again));
        CConfigWindow back;
        FUZZ_CHECK(back.Load(again) == LoadOk);
        FUZZ_CHECK(SameGeometry(back.MainFrame(), config.MainFrame()));
        FUZZ_CHECK(SameGeometry(back.ProfilDlg(), config.ProfilDlg()));
        FUZZ_CHECK(SameGeometry(back.StatProfDlg(), config.StatProfDlg()));
        FUZZ_CHECK(SameGeometry(back.NotizenVerwDlg(), config.NotizenVerwDlg()));
    } else {
        CConfigLang config;
        if (config.Load(path) != LoadOk)
            return 0;
        FUZZ_CHECK(config.Store(again));
        CConfigLang back;
        // A reloaded language file must give the same language id, not just load.
        FUZZ_CHECK(back.Load(again) == LoadOk && back.GetLangId() == config.GetLangId());
    }
    return 0;
}
