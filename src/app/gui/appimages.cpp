/*
 * Draws the program's icon and toolbar images in code. TPicture gives a white square bitmap to
 * draw on, and Finish turns it into a bitmap whose white pixels are masked out. MakeAppBitmap and
 * MakeToolBitmap draw their shapes between TPicture's construction and Finish. MakeAppIcon and
 * SetDefaultWindowIcon reuse the drawn program bitmap.
 */
#include "appimages.h"

#include "mainframe.h"

#include <wx/dcmemory.h>
#include <wx/image.h>

#include <array>
#include <dlfcn.h>

namespace {

// Starts a transparent picture; draw on dc, then Finish.
class TPicture {
public:
    // Every pixel left white, and every white fill drawn later, becomes transparent in Finish.
    explicit TPicture(int size) : m_Bmp(size, size, 24)
    {
        m_Dc.SelectObject(m_Bmp);
        m_Dc.SetBackground(*wxWHITE_BRUSH);
        m_Dc.Clear();
    }
    wxDC& Dc() { return m_Dc; }
    wxBitmap Finish()
    {
        // Deselecting first releases the bitmap from the DC before it is read and copied.
        m_Dc.SelectObject(wxNullBitmap);
        wxImage img = m_Bmp.ConvertToImage();
        img.SetMaskColour(255, 255, 255);
        return wxBitmap(img);
    }
private:
    wxBitmap m_Bmp;
    wxMemoryDC m_Dc;
};

// Draws a rectangle filled with fill and a near-black outline; it leaves that pen and brush set
// for the next drawing.
void Box(wxDC& dc, const wxColour& fill, int x, int y, int w, int h)
{
    dc.SetPen(wxPen(wxColour(40, 40, 40)));
    dc.SetBrush(wxBrush(fill));
    dc.DrawRectangle(x, y, w, h);
}

} // namespace

wxBitmap MakeAppBitmap(int size)
{
    TPicture pic(size);
    wxDC& dc = pic.Dc();
    // Coordinates are laid out on a 32 pixel grid and scaled by k. At size 48, k is 1.5, so the
    // curve pen is int(4.5) = 4 wide and the last curve point lands at (42, 18).
    const double k = size / 32.0;
    // std::max keeps each pen at least one pixel wide below size 16, where int(2 * k) would be 0.
    dc.SetPen(wxPen(wxColour(20, 60, 120), std::max(1, int(2 * k))));
    dc.SetBrush(wxBrush(wxColour(230, 240, 255)));
    dc.DrawRoundedRectangle(int(1 * k), int(1 * k), size - int(2 * k), size - int(2 * k), 4 * k);
    // A measured curve over a grid line.
    dc.SetPen(wxPen(wxColour(200, 40, 30), std::max(1, int(3 * k))));
    const wxPoint curve[] = {{int(5 * k), int(24 * k)}, {int(11 * k), int(14 * k)},
                             {int(17 * k), int(19 * k)}, {int(23 * k), int(8 * k)},
                             {int(28 * k), int(12 * k)}};
    dc.DrawLines(5, curve);
    dc.SetPen(wxPen(wxColour(20, 60, 120), std::max(1, int(2 * k))));
    dc.DrawLine(int(5 * k), int(27 * k), int(28 * k), int(27 * k));
    return pic.Finish();
}

wxIcon MakeAppIcon(int size)
{
    wxIcon icon;
    icon.CopyFromBitmap(MakeAppBitmap(size));
    return icon;
}

void SetDefaultWindowIcon()
{
    // The toolkit's default icon; it comes with the window library, which has no call for it.
    using TSetDefaultIcon = void (*)(GdkPixbuf*);
    // The symbol is looked up at run time, so when the process has no such symbol the call is
    // skipped and nothing fails.
    const auto setDefault = reinterpret_cast<TSetDefaultIcon>(dlsym(RTLD_DEFAULT, "gtk_window_set_default_icon"));
    const wxBitmap icon = MakeAppBitmap(48);
    // The toolkit keeps its own reference to the picture.
    if (setDefault && icon.IsOk() && icon.GetPixbuf())
        setDefault(icon.GetPixbuf());
}

wxBitmap MakeToolBitmap(int id, bool disabled)
{
    // Every tool but the print one gets its disabled look from its enabled image converted to
    // grey; the print tool draws its own greyed body below.
    if (disabled && id != ID_DRUCKEN)
        return wxBitmap(MakeToolBitmap(id).ConvertToImage().ConvertToGreyscale().ConvertToDisabled());
    TPicture pic(16);
    wxDC& dc = pic.Dc();
    const wxColour blue(60, 110, 190), yellow(240, 200, 60), green(60, 160, 80),
        red(200, 50, 40), grey(150, 150, 150);
    switch (id) {
    case ID_KUNDE_NEW: // a person with a plus
        Box(dc, blue, 3, 2, 6, 6);
        Box(dc, blue, 1, 9, 10, 6);
        dc.SetPen(wxPen(green, 2));
        dc.DrawLine(12, 4, 12, 11);
        dc.DrawLine(9, 7, 16, 7);
        break;
    case ID_KUNDE_OPEN: // a folder
        Box(dc, yellow, 1, 4, 14, 10);
        Box(dc, yellow, 1, 2, 6, 3);
        break;
    case ID_DRUCKEN: { // a printer
        const wxColour body = disabled ? grey : wxColour(90, 90, 90);
        Box(dc, *wxWHITE, 4, 1, 8, 6);
        Box(dc, body, 1, 6, 14, 6);
        Box(dc, *wxWHITE, 4, 10, 8, 5);
        break;
    }
    case ID_SETUP: { // a wrench: an orange handle, a blue head with its jaw open
        const wxColour outline(40, 40, 40);
        dc.SetPen(wxPen(outline, 5));
        dc.DrawLine(3, 13, 9, 7);
        dc.SetPen(wxPen(wxColour(235, 140, 40), 3));
        dc.DrawLine(3, 13, 9, 7);
        dc.SetPen(wxPen(outline));
        dc.SetBrush(wxBrush(blue));
        dc.DrawCircle(10, 6, 5);
        // The white wedge over the head becomes transparent in Finish, which leaves the jaw open;
        // its corner at y = -1 lies outside the picture and is clipped.
        dc.SetPen(*wxWHITE_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawPolygon(4, std::array<wxPoint, 4>{wxPoint(8, 5), wxPoint(11, 8), wxPoint(17, 2), wxPoint(14, -1)}.data());
        break;
    }
    case ID_NOTIZ_ADD: // a note with a plus
        Box(dc, wxColour(255, 250, 170), 1, 1, 11, 14);
        dc.SetPen(wxPen(green, 2));
        dc.DrawLine(12, 8, 12, 15);
        dc.DrawLine(9, 11, 16, 11);
        break;
    case ID_NOTIZEN_VERW: // two notes
        Box(dc, wxColour(255, 250, 170), 4, 1, 11, 12);
        Box(dc, wxColour(255, 250, 170), 1, 4, 11, 12);
        break;
    case ID_LOGGER_AUSLESEN: // a logger with an arrow out
        Box(dc, blue, 1, 3, 8, 11);
        dc.SetPen(wxPen(green, 2));
        dc.DrawLine(9, 8, 15, 8);
        dc.DrawLine(12, 5, 15, 8);
        dc.DrawLine(12, 11, 15, 8);
        break;
    case ID_LOGGER_LOESCHEN: // a logger with a cross
        Box(dc, blue, 1, 3, 8, 11);
        dc.SetPen(wxPen(red, 2));
        dc.DrawLine(10, 4, 15, 12);
        dc.DrawLine(15, 4, 10, 12);
        break;
    // Ids without a picture of their own get a plain grey square.
    default:
        Box(dc, grey, 2, 2, 12, 12);
        break;
    }
    return pic.Finish();
}
