// Drawing of the statistics chart's legend and information box on a device context.
#pragma once

#include "../statlegend.h"

#include <wx/bitmap.h>

class wxDC;
class wxFont;

// The metrics of the font selected on dc.
TTextMeasure DcTextMeasure(const wxDC& dc);

// The legend with its layout done; dc has the legend font selected.
void DrawLegend(wxDC& dc, const TStatLegend& legend);

// The box bitmap of a filled box: measures it in font on a small bitmap of the
// window's DPI scale, sets its size (CalcSize) and draws it on a bitmap of that size.
wxBitmap CreateInfoBoxBitmap(TStatInfoBox& box, const wxFont& font, double dpiScale);
