// The two axes of the statistics bar chart: the x axis with one slot per time point
// and its label rows, the y axis with its range, display unit, label step and rows.
// Lengths are pixels of the device drawn on; the canvas sets them.
#pragma once

#include "einheit.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <vector>

class TStatZeitpArr;

// Text width in pixels in the font the axis is drawn with.
using TStatTextWidth = std::function<int(const wxString&)>;

class CStatSkalX {
public:
    // Label rows of the time points' kind; zero points assert and leave no rows.
    void SetValRange(const TStatZeitpArr& zeitpArr);
    void ClearLabels() { m_Rows.clear(); }
    int AnzRows() const { return static_cast<int>(m_Rows.size()); }

    // Label offset + rows x label height + gaps.
    int CalcLabelAreaHeight() const;
    // Position and width of the axis; gives the slot width and the label step.
    void SetAxis(int left, int axisY, int axisWidth);

    // Boundaries of slot i; both belong to it (a neighbour shares one).
    int SlotLeft(int i) const;
    int SlotRight(int i) const;
    // The range of labelled slots; false when none is labelled.
    bool GetLabelledRange(int& first, int& last) const;

    int m_LabelOffset = 5;
    int m_RowGap = 1;
    int m_TickLen = 7;
    int m_LabelHeight = 0;
    int m_LabelWidthWoche = 0;   // 17 characters
    int m_LabelWidthMonat = 0;   // 3 characters
    int m_LabelWidthJahr = 0;    // 4 characters
    int m_LabelWidthJahre = 0;   // "0000"
    int m_LabelWidth = 0;
    double m_Spacing = 1.0;
    int m_AnzZp = 0;
    std::vector<wxArrayString> m_Rows;  // top row first; one entry: centred under the axis
    int m_LabelAreaHeight = 0;
    int m_AxisWidth = 0;
    int m_Left = 0;
    int m_AxisY = 0;
    int m_SlotWidth = 0;
    int m_LabelStep = 1;
};

class CStatSkalY {
public:
    // Range in raw values of the unit; chooses display decimals, divisor and unit.
    void SetValRange(const TEinheit& einheit, int min, int max, bool isDefault);
    // Stores the plot height (at least 1) and chooses step, first and last label.
    void CalcStep(int plotHeight);
    // Pixel row of a raw value, clamped to 30 bits.
    int GetY(int64_t v) const;
    // Number text of a value in display units (locale separators).
    wxString FormatValue(int64_t v) const;
    // The number text and the display unit's text.
    wxString GetValTxtEh(int64_t v) const;
    // 10^n; a negative n asserts and gives 1.
    static int64_t pow10(int n);

    // The value, in display units, whose text is as wide as the widest label.
    int64_t GetSampleValue() const;
    // Tick length + widest sample label + label distance.
    void CalcLabelAreaWidth(const TStatTextWidth& textWidth);
    // The label values in display units, first to last; 64-bit so that a step of
    // 2000000000 near the top of the range ends.
    std::vector<int64_t> GetLabelValues() const;

    int GetMin() const { return m_Min; }
    int GetMax() const { return m_Max; }
    int GetDivisor() const { return m_Divisor; }
    int GetStep() const { return m_Step; }
    int GetDsplDecimals() const { return m_DsplDecimals; }
    const TEinheit& GetEinheit() const { return m_Einheit; }
    const TEinheit& GetDsplEinheit() const { return m_DsplEinheit; }
    bool IsDefault() const { return m_bDefault; }
    int64_t GetFirstLabel() const { return m_First; }
    int64_t GetLastLabel() const { return m_Last; }

    int m_LabelDist = 5;
    double m_Spacing = 1.5;
    int m_TickLen = 7;
    int m_OverhangBelow = 0;
    int m_OverhangAbove = 0;
    int m_LabelHeight = 0;
    int m_LabelAreaWidth = 0;
    int m_Height = 1;
    int m_Left = 0;
    int m_Bottom = 0;

private:
    TEinheit m_Einheit{TEinheit::Energie01kWh, nullptr};
    TEinheit m_DsplEinheit{TEinheit::Energie01kWh, nullptr};
    int m_Min = 0;
    int m_Max = 200;
    bool m_bDefault = true;
    int m_Step = 1;
    int64_t m_First = 0;
    int64_t m_Last = 0;
    int m_DsplDecimals = 0;
    int m_Divisor = 1;
};
