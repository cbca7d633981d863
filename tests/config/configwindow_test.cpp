/*
 * Tests the window and language settings and the screen geometry helpers. CConfigWindow keeps one
 * TWindowGeometry for the main frame and each of three dialogs and reads or writes them as a
 * Dabrel_Window file, built here with Window and Geo. A TWindowGeometry stores its rectangle
 * relative to a display and divided by that display's scale, and converts it back against a
 * TDisplays list of areas, work areas and scales. FitRectToDisplays, FitPixelRectToDisplays and
 * PlaceOverMainWindow move and shrink rectangles so that windows land on a display. CConfigLang
 * maps a two-letter code in Lang.xml to a wx language id.
 */
#include "asserts.h"
#include "cfgtesthelpers.h"
#include "configlang.h"
#include "configwindow.h"

#include <gtest/gtest.h>

namespace {

const char* const Decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

std::string Window(const std::string& format, const std::string& children)
{
    return std::string(Decl) + "<Dabrel_Window format=\"" + format + "\">" + children + "</Dabrel_Window>\n";
}

std::string Geo(const char* name, int v)
{
    // One maximised geometry element with x = v, y = v + 1, width = v + 2 and height = v + 3, so
    // each value shows which element it came from; Geo("NotizenVerwDlg", 40) has a height of 43.
    return wxString::Format("<%s bMax=\"1\" x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\"/>", name, v, v + 1, v + 2,
                            v + 3)
        .utf8_string();
}

TDisplayInfo Display(int x, int y, int w, int h, int clientH, double scale)
{
    // A display whose work area shares the area's origin and width but is only clientH high.
    TDisplayInfo d;
    d.m_Area = {x, y, w, h};
    d.m_Client = {x, y, w, clientH};
    d.m_Scale = scale;
    return d;
}

} // namespace

TEST(ConfigWindow, RoundTripAndLoadResults)
{
    TTempDir dir;
    const wxString path = dir.File("Window.xml");
    CConfigWindow out;
    out.MainFrame() = {10, 20, 800, 600, true};
    // Negative positions must survive the round trip.
    out.ProfilDlg() = {-5, -6, 300, 200, false};
    out.StatProfDlg() = {1, 2, 3, 4, true};
    out.NotizenVerwDlg() = {7, 8, 9, 10, false};
    ASSERT_TRUE(out.Store(path));
    CConfigWindow in;
    ASSERT_EQ(in.Load(path), LoadOk);
    const TWindowGeometry* written[] = {&out.MainFrame(), &out.ProfilDlg(), &out.StatProfDlg(),
                                        &out.NotizenVerwDlg()};
    const TWindowGeometry* read[] = {&in.MainFrame(), &in.ProfilDlg(), &in.StatProfDlg(), &in.NotizenVerwDlg()};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(written[i]->GetStored() == read[i]->GetStored()) << i;
        EXPECT_EQ(written[i]->m_bMax, read[i]->m_bMax) << i;
    }

    // Format 4 is newer than the reader knows: LoadTooNew, and the main frame's width is reset to
    // -1, the mark for nothing stored.
    WriteText(path, Window("4", Geo("MainFrame", 1)));
    EXPECT_EQ(in.Load(path), LoadTooNew);
    EXPECT_EQ(in.MainFrame().m_Width, -1);
    // An unclosed root element is damaged XML.
    WriteText(path, "<Dabrel_Window format=\"3\">");
    EXPECT_EQ(in.Load(path), LoadDamaged);
    EXPECT_EQ(in.Load(dir.File("none.xml")), LoadMissing);
}

TEST(ConfigWindow, FormatOneSkipsTheProfileDialog)
{
    TTempDir dir;
    const wxString path = dir.File("Window.xml");
    const std::string children = Geo("MainFrame", 10) + Geo("ProfilDlg", 20) + Geo("StatProfDlg", 30) +
                                 Geo("NotizenVerwDlg", 40);
    // Format 1 skips ProfilDlg, so it keeps -1 and no maximised flag while the children after it
    // are still read; format 2 reads it.
    WriteText(path, Window("1", children));
    CConfigWindow c;
    ASSERT_EQ(c.Load(path), LoadOk);
    EXPECT_EQ(c.MainFrame().m_X, 10);
    EXPECT_EQ(c.ProfilDlg().m_X, -1);
    EXPECT_FALSE(c.ProfilDlg().m_bMax);
    EXPECT_EQ(c.StatProfDlg().m_X, 30);
    EXPECT_EQ(c.NotizenVerwDlg().m_Height, 43);

    WriteText(path, Window("2", children));
    ASSERT_EQ(c.Load(path), LoadOk);
    EXPECT_EQ(c.ProfilDlg().m_X, 20);
}

TEST(ConfigWindow, PositionAndSizeOnlyInPairs)
{
    TTempDir dir;
    const wxString path = dir.File("Window.xml");
    // MainFrame has x without y, and ProfilDlg a width that is no number: a position or a size is
    // taken only when both of its values read, otherwise both stay -1.
    WriteText(path, Window("3", "<MainFrame x=\"5\" width=\"640\" height=\"480\"/>"
                                "<ProfilDlg x=\"5\" y=\"6\" width=\"x\" height=\"480\"/>"));
    CConfigWindow c;
    ASSERT_EQ(c.Load(path), LoadOk);
    EXPECT_TRUE(c.MainFrame().GetStored() == TScreenRect({-1, -1, 640, 480}));
    EXPECT_TRUE(c.ProfilDlg().GetStored() == TScreenRect({5, 6, -1, -1}));
}

TEST(WindowGeometry, CapturedOnAScaledDisplayAndPlacedBack)
{
    TDisplays displays;
    displays.m_List = {Display(0, 0, 1920, 1080, 1040, 1.0), Display(1920, 0, 2880, 1620, 1580, 1.5)};
    TWindowGeometry g;
    // On the second display, at scale 1.5, the offset of 300 from its left edge becomes 200, 90
    // becomes 60 and 1200 by 600 becomes 800 by 400; GetRect gives the same pixels back.
    const TScreenRect pixels{1920 + 300, 90, 1200, 600};
    g.SetFromWindowState(displays, pixels, false, false, 1);
    EXPECT_TRUE(g.GetStored() == TScreenRect({1920 + 200, 60, 800, 400}));
    EXPECT_TRUE(g.GetRect(displays) == pixels);

    // Minimised: only the flag changes.
    g.SetFromWindowState(displays, {0, 0, 10, 10}, false, true, 0);
    EXPECT_TRUE(g.GetStored() == TScreenRect({1920 + 200, 60, 800, 400}));
}

TEST(WindowGeometry, MaximisedOnAnotherDisplayKeepsItsSize)
{
    TDisplays displays;
    displays.m_List = {Display(0, 0, 1920, 1080, 1040, 1.0), Display(1920, 0, 1920, 1080, 1040, 1.0)};
    TWindowGeometry g{100, 100, 800, 600, false};
    // Maximised on the second display, the position moves to that display's origin, but the stored
    // size stays the earlier 800 by 600, not the maximised 1920 by 1040.
    g.SetFromWindowState(displays, {1920, 0, 1920, 1040}, true, false, 1);
    EXPECT_TRUE(g.m_bMax);
    EXPECT_TRUE(g.GetStored() == TScreenRect({1920, 0, 800, 600}));
}

TEST(WindowGeometry, FitToDisplays)
{
    const TDisplayInfo left = Display(0, 0, 1920, 1080, 1080, 1.0);
    const TDisplayInfo right = Display(1920, 0, 1920, 1080, 1080, 1.0);
    TDisplays tiled, gapped, one;
    tiled.m_List = {left, right};
    gapped.m_List = {Display(0, 0, 1920, 1080, 1040, 1.0), right};
    one.m_List = {Display(0, 0, 1920, 1080, 1040, 2.0)};

    struct Case { const char* what; const TDisplays& displays; TScreenRect stored, expected; };
    // Worked cases: with tiled displays a bottom of 900 + 300 = 1200 lies past 1080, so y goes to
    // 780. With the gap, the rectangle overlaps the right display 230 pixels wide against 70 on
    // the left and is moved into it, at x 1920. At scale 2 a stored 400 by 300 becomes 800 by 600,
    // and 1500 by 900 is cut to the 1920 by 1040 work area.
    const Case cases[] = {
        {"straddling, all points on", tiled, {1800, 100, 300, 300}, {1800, 100, 300, 300}},
        {"corner off, tiled: into the union", tiled, {1800, 900, 300, 300}, {1800, 780, 300, 300}},
        {"corner off, gaps: into the display overlapped most", gapped, {1850, 900, 300, 300}, {1920, 780, 300, 300}},
        {"display gone: primary's origin, scaled", one, {5000, 100, 400, 300}, {0, 0, 800, 600}},
        {"display gone and too large: shrunk", one, {5000, 100, 1500, 900}, {0, 0, 1920, 1040}},
        {"nothing stored", one, {-1, -1, -1, -1}, {-1, -1, -1, -1}},
        {"half a size stored", one, {10, 10, 500, -1}, {10, 10, -1, -1}},
        // Values no display comes near (a damaged file): nothing stored.
        {"edge beyond the int range", tiled, {2147483000, 20, 1000, 600}, {-1, -1, -1, -1}},
        {"huge size", one, {10, 10, 2147483647, 2147483647}, {-1, -1, -1, -1}},
        {"far before the displays", tiled, {-2147483647 - 1, -2147483647 - 1, 300, 200}, {-1, -1, -1, -1}},
        {"far off, but in the displays' reach", one, {60000, 100, 400, 300}, {0, 0, 800, 600}},
    };
    for (const Case& c : cases) {
        // Values near the int limits give the unset rectangle rather than overflowing, while 60000
        // is still placed on the primary display.
        const TScreenRect r = FitRectToDisplays(c.displays, c.stored);
        EXPECT_TRUE(r == c.expected) << c.what << ": " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }
    EXPECT_EQ(GetDisplayOfRect(tiled, {5000, 0, 10, 10}), -1);
    EXPECT_EQ(GetDisplayOfRect(tiled, {1910, 0, 20, 10}), 0);  // a tie goes to the first
    // A right edge past the int maximum is on no display.
    EXPECT_EQ(GetDisplayOfRect(tiled, {2147483000, 0, 1000, 10}), -1);
    EXPECT_FALSE(IsRectOnDisplays(tiled, {2147483000, 0, 1000, 10}));
    // At scale 2 the width 2147483647 cannot double and stays at the int maximum, while the other
    // values double.
    EXPECT_TRUE(RectFromDip(one, {10, 10, 2147483647, 100}) == TScreenRect({20, 20, 2147483647, 200}));
    EXPECT_FALSE(IsRectOnDisplays(TDisplays(), {0, 0, 10, 10}));

    TWindowGeometry dlg{500, 500, 400, 300, false};
    // On display 1 the dialog takes that display's origin and keeps its 400 by 300 size.
    EXPECT_TRUE(dlg.GetRectOnDisplayOf(tiled, 1) == TScreenRect({1920, 0, 400, 300}));
}

// A dialog as its code placed it (centred, or where it was stored) against the work
// areas: it ends up at most as large as the work area and within it.
TEST(WindowGeometry, DialogOntoTheWorkArea)
{
    TDisplays small, netbook, tiled, gapped;
    small.m_List = {Display(0, 0, 800, 600, 600, 1.0)};
    // A panel of 24 pixels at the top.
    netbook.m_List = {Display(0, 0, 1024, 600, 600, 1.0)};
    netbook.m_List[0].m_Client = {0, 24, 1024, 576};
    tiled.m_List = {Display(0, 0, 1280, 720, 720, 1.0), Display(1280, 0, 1280, 720, 720, 1.0)};
    gapped.m_List = {Display(0, 0, 1920, 1080, 1040, 1.0), Display(1920, 0, 1024, 600, 600, 1.0)};

    struct Case { const char* what; const TDisplays& displays; TScreenRect dialog, expected; };
    // Worked cases on the netbook: 1100 wide is cut to 1024 with x 0, a right edge of 400 + 900 =
    // 1300 moves back by 276 to x 124, and a height of 733 is cut to the 576 below the 24-pixel
    // panel. Over the gap the second display ends at 600, so a bottom of 500 + 300 moves y up to
    // 300.
    const Case cases[] = {
        {"larger both ways, centred", small, {-110, -66, 1020, 733}, {0, 0, 800, 600}},
        {"inside: stays", small, {100, 50, 600, 500}, {100, 50, 600, 500}},
        {"as large as the screen: stays", small, {0, 0, 800, 600}, {0, 0, 800, 600}},
        {"one pixel too wide", small, {0, 0, 801, 600}, {0, 0, 800, 600}},
        {"wider only: keeps its row", netbook, {-38, 100, 1100, 400}, {0, 100, 1024, 400}},
        {"higher than the work area: below the panel", netbook, {2, -66, 1020, 733}, {2, 24, 1020, 576}},
        {"reaching over the right edge: moved back", netbook, {400, 100, 900, 400}, {124, 100, 900, 400}},
        {"under the panel: moved down", netbook, {10, 5, 300, 200}, {10, 24, 300, 200}},
        {"off every display: onto the primary one", small, {3000, 3000, 1020, 733}, {0, 0, 800, 600}},
        {"straddling tiled displays, all points on: stays", tiled, {1000, 100, 600, 400}, {1000, 100, 600, 400}},
        {"higher than tiled displays", tiled, {1000, -50, 600, 900}, {1000, 0, 600, 720}},
        {"larger than the small second display", gapped, {1972, -66, 920, 733}, {1972, 0, 920, 600}},
        {"over the gap below the second display", gapped, {2000, 500, 400, 300}, {2000, 300, 400, 300}},
        {"no display known: as it is", TDisplays(), {-110, -66, 1020, 733}, {-110, -66, 1020, 733}},
    };
    for (const Case& c : cases) {
        const TScreenRect r = FitPixelRectToDisplays(c.displays, c.dialog);
        EXPECT_TRUE(r == c.expected) << c.what << ": " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }
}

// A dialog centred over the maximised main window by a stale idea of that window's
// place (the frame not yet known: 38 or 19 pixels too low) stands in the middle of the
// work area; any other dialog stays where it asked to be.
TEST(PlaceOverMainWindow, CentredOverAMaximisedMainWindowMeansCentredInItsWorkArea)
{
    // The work area of these cases: 800 by 600 at the origin.
    const TScreenRect client{0, 0, 800, 600};
    struct Case {
        const char* what;
        TScreenRect dialog, main;
        bool maximised;
        TScreenRect expected;
    } const cases[] = {
        {"already right", {251, 240, 297, 119}, {0, 0, 800, 600}, true, {251, 240, 297, 119}},
        {"main window thought 38 lower", {251, 278, 297, 119}, {0, 38, 800, 600}, true, {251, 240, 297, 119}},
        {"main window thought 19 lower", {148, 128, 503, 382}, {0, 19, 800, 600}, true, {148, 109, 503, 382}},
        {"a pixel off its centring", {252, 279, 297, 119}, {0, 38, 800, 600}, true, {251, 240, 297, 119}},
        {"not centred: stays", {10, 20, 297, 119}, {0, 38, 800, 600}, true, {10, 20, 297, 119}},
        {"main window not maximised: stays", {252, 279, 297, 119}, {0, 38, 800, 600}, false, {252, 279, 297, 119}},
    };
    // Worked: a main window thought at y 38 gives a centred 119-high dialog y 38 + (600 - 119) / 2
    // = 278, so it moves up by 38 to 240. A dialog one pixel off on each side still counts as
    // centred.
    for (const Case& c : cases) {
        const TScreenRect r = PlaceOverMainWindow(c.dialog, c.main, c.maximised, client);
        EXPECT_TRUE(r == c.expected) << c.what << ": " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }
    // On a second display, the work area of the main window's.
    const TScreenRect r = PlaceOverMainWindow({1952, 279, 297, 119}, {1700, 38, 800, 600}, true, {1700, 24, 800, 576});
    // The result is centred in the work area given: x 1700 + (800 - 297) / 2 = 1951 and y 24 +
    // (576 - 119) / 2 = 252.
    EXPECT_TRUE(r == (TScreenRect{1951, 252, 297, 119})) << r.x << "," << r.y;
}

TEST(ConfigLang, CodesAndRoundTrip)
{
    TTempDir dir;
    const wxString path = dir.File("Lang.xml");
    struct Case { const char* code; int id; };
    // Codes are matched with case: DE is unknown, and pt gives English.
    const Case cases[] = {{"de", wxLANGUAGE_GERMAN}, {"cs", wxLANGUAGE_CZECH}, {"pt", wxLANGUAGE_ENGLISH},
                          {"DE", wxLANGUAGE_UNKNOWN}, {"xx", wxLANGUAGE_UNKNOWN}};
    for (const Case& c : cases) {
        WriteText(path, std::string("<?xml version=\"1.0\"?><Dabrel_Lang format=\"1\"><Sprache LangID=\"") + c.code +
                            "\"/></Dabrel_Lang>");
        CConfigLang lang;
        EXPECT_EQ(lang.Load(path), LoadOk) << c.code;
        EXPECT_EQ(lang.GetLangId(), c.id) << c.code;
    }

    CConfigLang out;
    out.SetLangId(wxLANGUAGE_DUTCH);
    ASSERT_TRUE(out.Store(path));
    // Dutch is written as the code nl.
    EXPECT_NE(ReadText(path).find("<Sprache LangID=\"nl\"/>"), std::string::npos);
    CConfigLang in;
    ASSERT_EQ(in.Load(path), LoadOk);
    EXPECT_EQ(in.GetLangId(), wxLANGUAGE_DUTCH);

    WriteText(path, "<?xml version=\"1.0\"?><Dabrel_Lang format=\"2\"><Sprache LangID=\"de\"/></Dabrel_Lang>");
    EXPECT_EQ(in.Load(path), LoadTooNew);
    // A too-new file leaves the id unknown rather than taking the German in it.
    EXPECT_EQ(in.GetLangId(), wxLANGUAGE_UNKNOWN);
    // Only the first child counts.
    WriteText(path, "<?xml version=\"1.0\"?><Dabrel_Lang format=\"1\"><!--x--><Sprache LangID=\"de\"/></Dabrel_Lang>");
    EXPECT_EQ(in.Load(path), LoadOk);
    EXPECT_EQ(in.GetLangId(), wxLANGUAGE_UNKNOWN);

    TExpectAsserts expect;
    EXPECT_EQ(in.GetLangCode(), "??");
    EXPECT_EQ(expect.Count(), 1);
}
