/*
 * Computes the geometry and labels of the statistics chart's axes. The x axis builds label rows
 * from the kind of the time points, then SetAxis turns the axis width into a slot width and a
 * label step. The y axis picks display decimals, a divisor and possibly a coarser unit from the
 * range's magnitude in SetValRange; CalcStep then chooses a round label step for the plot height.
 * CalcStep reads the divisor and display unit, so SetValRange must run first.
 */
#include "statskal.h"

#include "statzeitp.h"

#include <wx/datetime.h>
#include <wx/debug.h>
#include <wx/numformatter.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Characters of a value written in decimal, the sign included.
int Chars(int64_t v)
{
    return static_cast<int>(wxString::Format("%lld", static_cast<long long>(v)).length());
}

// C++ division truncates toward zero, so one is subtracted when there is a remainder and the signs
// differ: -7/2 truncates to -3 and floors to -4.
int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Ceiling through the floor of the negated dividend: CeilDiv(7, 2) = -FloorDiv(-7, 2) = 4.
int64_t CeilDiv(int64_t a, int64_t b)
{
    return -FloorDiv(-a, b);
}

} // namespace

// --- x axis ---------------------------------------------------------------------------

void CStatSkalX::SetValRange(const TStatZeitpArr& arr)
{
    ClearLabels();
    m_AnzZp = arr.AnzZeitp();
    // The rows were cleared above, so zero points leave the axis without labels.
    wxCHECK_RET(m_AnzZp != 0, "m_AnzZp != 0");
    const TDatum first = arr.Zeitp(0)->m_Datum;
    switch (arr.GetKind()) {
    case TStatZeitpArr::Woche: {
        wxArrayString row;
        for (int i = 0; i < m_AnzZp; ++i)
            row.Add(arr.Zeitp(i)->m_Datum.StrWochentag());
        m_Rows.push_back(row);
        m_LabelWidth = m_LabelWidthWoche;
        m_Spacing = 0.5;
        break;
    }
    case TStatZeitpArr::Monat: {
        wxArrayString tage, wochentage;
        // Weekdays count on from the 1st modulo 7, matching wxDateTime::WeekDay's order with
        // Sunday as 0.
        const int wd0 = first.GetDateTime().GetWeekDay();
        for (int i = 0; i < m_AnzZp; ++i) {
            tage.Add(wxString::Format("%02d", i + 1));
            const auto wd = static_cast<wxDateTime::WeekDay>((wd0 + i) % 7);
            wochentage.Add(wxDateTime::GetWeekDayName(wd, wxDateTime::Name_Abbr));
        }
        m_Rows.push_back(tage);
        m_Rows.push_back(wochentage);
        // A single-entry row, the month and year under the whole axis.
        m_Rows.push_back(wxArrayString(1, first.GetDateTime().Format("%B %Y")));
        m_LabelWidth = m_LabelWidthMonat;
        m_Spacing = 1.0;
        break;
    }
    case TStatZeitpArr::Jahr: {
        wxArrayString monate;
        // Names run from January because SetJahr starts on 1 January; i % 12 keeps the cast in
        // range.
        for (int i = 0; i < m_AnzZp; ++i)
            monate.Add(wxDateTime::GetMonthName(static_cast<wxDateTime::Month>(i % 12), wxDateTime::Name_Abbr));
        m_Rows.push_back(monate);
        m_Rows.push_back(wxArrayString(1, wxString::Format("%04d", first.m_Jahr)));
        m_LabelWidth = m_LabelWidthJahr;
        m_Spacing = 1.0;
        break;
    }
    case TStatZeitpArr::Jahre: {
        wxArrayString jahre;
        for (int i = 0; i < m_AnzZp; ++i)
            jahre.Add(wxString::Format("%04d", arr.Zeitp(i)->m_Datum.m_Jahr));
        m_Rows.push_back(jahre);
        m_LabelWidth = m_LabelWidthJahre;
        m_Spacing = 1.0;
        break;
    }
    default:
        wxFAIL_MSG("Assert failure");
        break;
    }
}

int CStatSkalX::CalcLabelAreaHeight() const
{
    const int rows = AnzRows();
    // Example: three rows of height 12, offset 5, gap 1 give 5 + 36 + 2 = 43.
    return m_LabelOffset + rows * m_LabelHeight + std::max(0, rows - 1) * m_RowGap;
}

void CStatSkalX::SetAxis(int left, int axisY, int axisWidth)
{
    m_Left = left;
    m_AxisY = axisY;
    m_AxisWidth = axisWidth;
    if (m_AnzZp <= 0 || axisWidth <= 0) {
        // Nothing fits: one label at most, no slot width to divide.
        m_SlotWidth = 0;
        m_LabelStep = std::max(1, m_AnzZp);
        return;
    }
    // Integer division leaves up to m_AnzZp-1 pixels unused here; SlotLeft spreads the boundaries
    // over the full width instead.
    m_SlotWidth = axisWidth / m_AnzZp;
    // Slots one label needs with its spacing, plus one. Example: 31 days, label width 20, spacing
    // 1.0, width 620 give 31*20*2/620+1 = 3. The min with INT_MAX keeps the cast defined for huge
    // ratios.
    const double step = double(m_AnzZp) * m_LabelWidth * (m_Spacing + 1) / axisWidth + 1;
    m_LabelStep = std::max(1, static_cast<int>(std::min(step, double(std::numeric_limits<int>::max()))));
}

int CStatSkalX::SlotLeft(int i) const
{
    if (m_AnzZp <= 0)
        return m_Left;
    // Spread over width-1 so that SlotLeft(m_AnzZp) is the axis's last pixel; the 64-bit product
    // cannot overflow. Example: width 701 with 7 points puts slot 1 at m_Left+100.
    return static_cast<int>(m_Left + int64_t(i) * (m_AxisWidth - 1) / m_AnzZp);
}

int CStatSkalX::SlotRight(int i) const
{
    return SlotLeft(i + 1);
}

bool CStatSkalX::GetLabelledRange(int& first, int& last) const
{
    // Labels that fit their slots go on every point; otherwise they start at the step's last slot
    // and end one step before the end, e.g. step 3 with 31 points gives slots 2 to 28.
    if (m_LabelWidth < m_SlotWidth) {
        first = 0;
        last = m_AnzZp - 1;
    } else {
        first = m_LabelStep - 1;
        last = m_AnzZp - m_LabelStep;
    }
    // Also false when the step is so large that first passes last.
    return m_AnzZp > 0 && last >= first;
}

// --- y axis ---------------------------------------------------------------------------

int64_t CStatSkalY::pow10(int n)
{
    // At most 18 factors, so the result fits int64.
    wxCHECK_MSG(n >= 0, 1, "exponent >= 0");
    int64_t p = 1;
    for (int i = 0; i < n && i < 18; ++i)
        p *= 10;
    return p;
}

void CStatSkalY::SetValRange(const TEinheit& einheit, int min, int max, bool isDefault)
{
    m_bDefault = isDefault;
    // An empty range is widened by one raw unit, downward for positive values and upward
    // otherwise: (5, 5) becomes (4, 5), (0, 0) becomes (0, 1).
    if (min == max) {
        if (min > 0)
            min -= 1;
        else
            max += 1;
    }
    m_Einheit = einheit;
    m_Min = min;
    m_Max = max;

    const int n = einheit.GetDecimals();
    // The magnitude is the larger of |min| and max.
    const int64_t m = std::max<int64_t>(std::llabs(int64_t(min)), int64_t(max));
    int i = 0;
    // i is the smallest count with m < 100*10^i; that many decimals are dropped. Example: 1
    // decimal, m = 12345 gives i = 3, no display decimals and divisor 10.
    while (m >= 100 * pow10(i))
        ++i;
    m_DsplDecimals = std::max(0, n - i);
    m_Divisor = static_cast<int>(pow10(n - m_DsplDecimals));

    m_DsplEinheit = TEinheit(einheit.GetCode(), einheit.GetLimits());
    // mm is the magnitude after dropping decimals; each listed code switches to a coarser display
    // unit above its threshold and multiplies the divisor by the given factor.
    const int64_t mm = m / m_Divisor;
    auto coarser = [&](int code, int factor) {
        m_DsplEinheit = TEinheit(code, nullptr);
        m_Divisor *= factor;
    };
    switch (einheit.GetCode()) {
    case 34:
    case 35:
        if (mm >= 10000)
            coarser(36, 1000);
        break;
    case 43:
        if (mm >= 7200)
            coarser(45, 3600);
        else if (mm >= 120)
            coarser(44, 60);
        break;
    case 44:
        if (mm >= 120)
            coarser(45, 60);
        break;
    case 48:
        if (mm >= 10000)
            coarser(49, 1000);
        break;
    case 56:
        if (mm >= 10000)
            coarser(58, 1000);
        break;
    case 57:
        if (mm >= 1000)
            coarser(58, 100);
        break;
    case 59:
        if (mm >= 10000000)
            coarser(61, 1000000);
        else if (mm >= 10000)
            coarser(60, 1000);
        break;
    case 60:
        if (mm >= 10000)
            coarser(61, 1000);
        break;
    default:
        break;
    }
}

void CStatSkalY::CalcStep(int plotHeight)
{
    m_Height = std::max(1, plotHeight);
    // Display units one label height plus spacing takes. Example: range 0..1000, divisor 1,
    // spacing 1.5, label height 12, height 300 give f = 100.
    const double f =
        (double(m_Max) - double(m_Min)) * (m_Spacing + 1) * m_LabelHeight / m_Height / m_Divisor;
    int64_t step;
    const int dc = m_DsplEinheit.GetCode();
    // These two display codes take the first step from a fixed list not below f, past 60 the next
    // multiple of 60 above f.
    if (dc == 43 || dc == 44) {
        step = 0;
        for (int s : {1, 2, 5, 10, 15, 30, 60}) {
            if (s >= f) {
                step = s;
                break;
            }
        }
        if (step == 0)
            step = 60 * (static_cast<int64_t>(f / 60) + 1);
    } else {
        int k = 1;
        // k counts f's integer digits, at most 19; b is the power of ten of that many digits, so q
        // = f/b. With f = 100: k = 3, b = 100, q = 1, step 100.
        for (double ip = std::floor(f); ip >= 10 && k < 19; ip /= 10)
            ++k;
        const double b = double(pow10(k - 1));
        const double q = f / b;
        // Above nine digits any step over b becomes 2000000000, the clamp's upper bound.
        if (k > 9 && q > 1)
            step = 2000000000;
        else if (q <= 1)
            step = int64_t(b);
        else if (q <= 2)
            step = int64_t(2 * b);
        else if (q <= 5)
            step = int64_t(5 * b);
        else
            step = int64_t(10 * b);
    }
    m_Step = static_cast<int>(std::clamp<int64_t>(step, 1, 2000000000));
    // First and last labels are the multiples of the step inside the range: min -130, max 970,
    // step 100 give -100 and 900. The bounds are divided with truncation first.
    m_First = CeilDiv(m_Min / m_Divisor, m_Step) * m_Step;
    m_Last = m_First + m_Step * FloorDiv(m_Max / m_Divisor - m_First, m_Step);
}

int CStatSkalY::GetY(int64_t v) const
{
    const int64_t range = int64_t(m_Max) - m_Min;
    int64_t y = m_Bottom;
    if (range != 0)
        y = m_Bottom - int64_t(m_Height - 1) * (v - m_Min) / range;
    return static_cast<int>(std::clamp<int64_t>(y, -1073741824, 1073741823));
}

wxString CStatSkalY::FormatValue(int64_t v) const
{
    // v carries m_DsplDecimals implied decimals: 12345 with 2 decimals shows 123.45 with locale
    // separators.
    if (m_DsplDecimals == 0)
        return wxNumberFormatter::ToString(static_cast<wxLongLong_t>(v), wxNumberFormatter::Style_WithThousandsSep);
    return wxNumberFormatter::ToString(double(v) / double(pow10(m_DsplDecimals)), m_DsplDecimals,
                                       wxNumberFormatter::Style_WithThousandsSep);
}

wxString CStatSkalY::GetValTxtEh(int64_t v) const
{
    wxString s = FormatValue(v);
    const wxString eh = m_DsplEinheit.GetTextEinheit();
    if (!eh.empty())
        s << " " << eh;
    return s;
}

int64_t CStatSkalY::GetSampleValue() const
{
    const int64_t a = m_Min / m_Divisor, b = m_Max / m_Divisor;
    // Takes the bound with more characters, sign included, and builds 2 followed by zeros with as
    // many digits: -4500 gives -2000.
    const int64_t v = Chars(a) > Chars(b) ? a : b;
    const int k = Chars(std::llabs(v));
    const int64_t sample = 2 * pow10(k - 1);
    return v < 0 ? -sample : sample;
}

void CStatSkalY::CalcLabelAreaWidth(const TStatTextWidth& textWidth)
{
    // Needs only SetValRange's results, not CalcStep's.
    m_LabelAreaWidth = m_TickLen + textWidth(GetValTxtEh(GetSampleValue())) + m_LabelDist;
}

std::vector<int64_t> CStatSkalY::GetLabelValues() const
{
    std::vector<int64_t> values;
    const int64_t top = m_Max / m_Divisor;
    for (int64_t v = m_First; v <= top; v += m_Step)
        values.push_back(v);
    return values;
}
