/*
 * Draws each tool picture at run time with a wxGraphicsContext onto a 16 x 16 image whose alpha
 * starts fully transparent, then turns the image into a bitmap. Draw sets one ink colour for pen
 * and brush and chooses the shapes per TToolPicture; the arrow, cursor and zoom pictures share
 * small helpers for triangles and a magnifier.
 */
#include "toolpictures.h"

#include <wx/brush.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/pen.h>

#include <cstring>
#include <memory>

namespace {

const int Size = 16;

// A filled triangle spanning rows 3 to 13 with its point at tipX on row 8; a tipX left of baseX
// points left, e.g. (4, 11) for Previous.
void Triangle(wxGraphicsContext& gc, double tipX, double baseX)
{
    wxGraphicsPath p = gc.CreatePath();
    p.MoveToPoint(baseX, 3);
    p.AddLineToPoint(tipX, 8);
    p.AddLineToPoint(baseX, 13);
    p.CloseSubpath();
    gc.FillPath(p);
}

// A triangle on the middle column, tip at tipY and base at baseY, and its mirror
// image below the picture's middle row.
void MirroredTriangles(wxGraphicsContext& gc, double tipY, double baseY, double halfWidth)
{
    wxGraphicsPath p = gc.CreatePath();
    // flip 0 draws the triangle as given and flip 16 mirrors it at y = 8, e.g. tipY 5 and baseY 1
    // become 11 and 15; both go into one path with one fill.
    for (const double flip : {0.0, double(Size)}) {
        const auto y = [flip](double v) { return flip == 0 ? v : flip - v; };
        p.MoveToPoint(8, y(tipY));
        p.AddLineToPoint(8 - halfWidth, y(baseY));
        p.AddLineToPoint(8 + halfWidth, y(baseY));
        p.CloseSubpath();
    }
    gc.FillPath(p);
}

void Magnifier(wxGraphicsContext& gc, bool plus)
{
    // The handle is stroked before the lens, so the white-filled circle covers its inner end.
    gc.StrokeLine(9.5, 9.5, 14.5, 14.5);
    gc.SetBrush(*wxWHITE_BRUSH);
    gc.DrawEllipse(1.5, 1.5, 9, 9);
    gc.StrokeLine(3.5, 6, 8.5, 6);
    if (plus)
        gc.StrokeLine(6, 3.5, 6, 8.5);
}

void Draw(wxGraphicsContext& gc, TToolPicture which)
{
    const wxColour ink(30, 60, 120);
    gc.SetPen(wxPen(ink, 1));
    gc.SetBrush(wxBrush(ink));
    switch (which) {
    case TToolPicture::Curves: {
        // Half-pixel coordinates centre 1-pixel lines on a pixel so they stay sharp instead of
        // smearing over two.
        gc.StrokeLine(1.5, 1, 1.5, 14.5);
        gc.StrokeLine(1, 14.5, 15, 14.5);
        gc.SetPen(wxPen(wxColour(200, 40, 40), 2));
        const wxPoint2DDouble red[] = {{3, 11}, {6, 6}, {9, 9}, {14, 3}};
        gc.StrokeLines(4, red);
        break;
    }
    case TToolPicture::Bars:
        gc.DrawRectangle(2, 8, 3, 7);
        gc.DrawRectangle(7, 3, 3, 12);
        gc.DrawRectangle(12, 10, 3, 5);
        break;
    case TToolPicture::Cursor:
        gc.StrokeLine(8, 3, 8, 13);
        MirroredTriangles(gc, 5, 1, 4);
        break;
    case TToolPicture::Grid:
        // Lines at 1.5, 6, 10.5 and 15 in both directions; the next step, 19.5, is outside the
        // picture.
        for (double v = 1.5; v < Size; v += 4.5) {
            gc.StrokeLine(0, v, Size, v);
            gc.StrokeLine(v, 0, v, Size);
        }
        break;
    case TToolPicture::Notes:
        gc.SetBrush(wxBrush(wxColour(255, 240, 160)));
        gc.DrawRectangle(2.5, 1.5, 11, 13);
        // Three text lines at 4.5, 7.5 and 10.5.
        for (double y = 4.5; y < 13; y += 3)
            gc.StrokeLine(4.5, y, 11.5, y);
        break;
    case TToolPicture::Calendar:
        gc.SetBrush(*wxWHITE_BRUSH);
        gc.DrawRectangle(1.5, 2.5, 13, 12);
        // The header strip and one day square are filled with ink after the white sheet.
        gc.SetBrush(wxBrush(ink));
        gc.DrawRectangle(1.5, 2.5, 13, 3);
        gc.DrawRectangle(9, 9, 3, 3);
        break;
    case TToolPicture::Previous:
        Triangle(gc, 4, 11);
        break;
    case TToolPicture::Next:
        Triangle(gc, 12, 5);
        break;
    case TToolPicture::PreviousFar:
        // Two triangles side by side: tips at 1 and 8, bases at 8 and 15.
        Triangle(gc, 1, 8);
        Triangle(gc, 8, 15);
        break;
    case TToolPicture::NextFar:
        Triangle(gc, 8, 1);
        Triangle(gc, 15, 8);
        break;
    case TToolPicture::ZoomIn:
        Magnifier(gc, true);
        break;
    case TToolPicture::ZoomOut:
        Magnifier(gc, false);
        break;
    case TToolPicture::AutoScale:
        gc.StrokeLine(8, 3, 8, 13);
        // Tips at the outer edges, 0.5 and 15.5, bases toward the middle at 5.5 and 10.5.
        MirroredTriangles(gc, 0.5, 5.5, 4.5);
        break;
    case TToolPicture::StdScale:
        // An axis with its ticks.
        gc.StrokeLine(6.5, 1, 6.5, 15);
        // Four ticks, at 2.5, 6, 9.5 and 13.
        for (double y = 2.5; y < Size; y += 3.5)
            gc.StrokeLine(3, y, 6.5, y);
        gc.StrokeLine(9, 4.5, 15, 4.5);
        gc.StrokeLine(9, 11.5, 15, 11.5);
        break;
    }
}

} // namespace

wxBitmap ToolPicture(TToolPicture which)
{
    wxImage image(Size, Size);
    image.InitAlpha();
    // InitAlpha makes the pixels opaque; clearing all 256 alpha bytes leaves every undrawn pixel
    // transparent.
    std::memset(image.GetAlpha(), 0, Size * Size);
    {
        // The context writes its drawing into the image when it is destroyed at the end of this
        // block, before the bitmap is made; if Create fails, the picture stays empty and
        // transparent.
        const std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
        if (gc)
            Draw(*gc, which);
    }
    return wxBitmap(image);
}
