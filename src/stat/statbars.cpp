/*
 * Lays out the bars of the statistics chart in three kinds: grouped side by side, stacked, and
 * stacked to 100 per cent measured in per mille. CStatBars builds one bar list per time point,
 * each bar pointing at one counter value. InitByData then picks a common Y unit from the summable
 * values, gives every bar the factor into that unit and sets the value range; InitByAxis takes the
 * unit from a given axis instead. CalcPosSizeBars must follow one of these, since it places bars
 * from the factored values and the scales; overflow marks and info boxes then read the placed
 * rectangles and the values. CStatBarGraphs owns one kind chosen by number and forwards to it,
 * falling back to the default range when it holds none.
 */
#include "statbars.h"

#include "statgraphsattr.h"
#include "statskal.h"

#include <wx/debug.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr int64_t Int32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t Int32Max = std::numeric_limits<int32_t>::max();

int Clamp32(int64_t v)
{
    // Saturates at the 32-bit limits instead of wrapping.
    return static_cast<int>(std::clamp(v, Int32Min, Int32Max));
}

int Clamp32(double v)
{
    // NaN is the only value unequal to itself; it maps to 0, since clamping NaN gives no defined
    // result.
    if (!(v == v))
        return 0;
    return static_cast<int>(std::clamp(v, double(Int32Min), double(Int32Max)));
}

// One group of units of a kind, coarse to fine, with the size of each unit in the
// group's smallest one.
struct TEinhGroup {
    // Unit codes, coarsest first; only the first anz entries count.
    int codes[3];
    // Size of each unit in the group's finest unit, e.g. 3600, 60, 1 in the third group.
    double sizes[3];
    int anz;
};

const TEinhGroup Groups[] = {
    {{4, 5, 6}, {1, 1, 1}, 3},
    {{36, 35, 34}, {1000, 1, 1}, 3},
    {{45, 44, 43}, {3600, 60, 1}, 3},
    {{49, 48, 0}, {1000, 1, 0}, 2},
    {{58, 57, 56}, {1000, 10, 1}, 3},
    {{61, 60, 59}, {1000000, 1000, 1}, 3},
};

// The group of the code and the code's place in it; null for none.
const TEinhGroup* FindGroup(int code, int& pos)
{
    // The first group holding the code wins, and pos is set only on a hit.
    for (const TEinhGroup& g : Groups)
        for (int i = 0; i < g.anz; ++i)
            if (g.codes[i] == code) {
                pos = i;
                return &g;
            }
    return nullptr;
}

} // namespace

// Rows a and b are both inside the rectangle, so a=10, b=14 gives y 10 and height 5; equal rows
// give height 0 rather than 1.
TStatRect StatRectBetween(int x, int w, int a, int b)
{
    if (a == b)
        return {x, a, w, 0};
    if (a < b)
        return {x, a, w, b - a + 1};
    return {x, b, w, a - b + 1};
}

// --- units ------------------------------------------------------------------------------

bool CStatBars::IsSummable(int code)
{
    switch (code) {
    // Only values with these unit codes are summed, scaled and drawn with a height; all others get
    // zero-height bars.
    case 4: case 6: case 34: case 35: case 36: case 43: case 44: case 45: case 47: case 48: case 49:
    case 50: case 51: case 56: case 57: case 58: case 59: case 60: case 61:
        return true;
    default:
        return false;
    }
}

bool CStatBars::IsEinhFiner(int a, int b)
{
    // True only if b is later, and so finer, than a in the same group; codes in different groups
    // are never finer than each other.
    int pa = 0, pb = 0;
    const TEinhGroup* ga = FindGroup(a, pa);
    // Example: with the third group, IsEinhFiner(45, 43) is true and IsEinhFiner(43, 45) is false.
    return ga && FindGroup(b, pb) == ga && pb > pa;
}

double CStatBars::GetEinhFaktor(int target, int source)
{
    int pt = 0, ps = 0;
    const TEinhGroup* g = FindGroup(target, pt);
    // Codes from different groups, or the same place, are not converted (factor 1).
    if (!g || FindGroup(source, ps) != g || pt == ps)
        return 1.0;
    const int dt = TEinheit(target, nullptr).GetDecimals(), ds = TEinheit(source, nullptr).GetDecimals();
    // Example: target 45 from source 43 with equal decimals gives 1 / 3600; the reverse gives
    // 3600.
    return g->sizes[ps] / g->sizes[pt] * std::pow(10.0, dt - ds);
}

int CStatBars::NextFinerEinh(int code)
{
    int p = 0;
    const TEinhGroup* g = FindGroup(code, p);
    // 0 at the finest place of a group or for an unknown code, which ends ScaleDownEinhForY's
    // walk.
    return g && p + 1 < g->anz ? g->codes[p + 1] : 0;
}

// --- base ---------------------------------------------------------------------------------

CStatBars::CStatBars(TStatGraphsAttribute* graphs) : m_pGraphs(graphs)
{
    // Without graphs there are no time points, and every count is 0.
    if (!graphs)
        return;
    // The bars point into the time points' values, so those must stay unchanged and alive while
    // the bars are used.
    const TStatZeitpArr& arr = graphs->GetZeitpArr();
    m_Lists.resize(arr.AnzZeitp());
    for (int i = 0; i < arr.AnzZeitp(); ++i) {
        const TStatZeitp* zp = arr.Zeitp(i);
        m_Lists[i].m_pZeitp = zp;
        for (const TMesswAnalog& mw : zp->m_Messw) {
            TStatBar bar;
            bar.m_pMessw = &mw;
            m_Lists[i].m_Bars.push_back(bar);
        }
    }
}

int CStatBars::AnzGraphs() const
{
    return m_pGraphs ? m_pGraphs->AnzGraphs() : 0;
}

int CStatBars::Value(const TStatBar& bar)
{
    // Truncated toward zero, so 12.9 gives 12 and -12.9 gives -12, then saturated to 32 bits.
    return Clamp32(std::trunc(double(bar.m_pMessw->m_Wert) * bar.m_Faktor));
}

bool CStatBars::ChooseEinhForY()
{
    bool found = false;
    // The graph count is taken from the first time point; later time points with fewer bars are
    // skipped per graph.
    const int anzGraphs = m_Lists.empty() ? 0 : int(m_Lists.front().m_Bars.size());
    // Walks graph by graph over all time points, so the first summable value of the first such
    // graph sets both units.
    for (int g = 0; g < anzGraphs; ++g) {
        for (const TStatBarList& list : m_Lists) {
            if (g >= int(list.m_Bars.size()))
                continue;
            const TEinheit& e = list.m_Bars[g].m_pMessw->m_Einheit;
            const int code = e.GetCode();
            if (!IsSummable(code))
                continue;
            if (!found) {
                m_EinhY = m_EinhFinest = TEinheit(code, e.GetLimits());
                found = true;
            } else if (IsEinhFiner(code, m_EinhY.GetCode())) {
                m_EinhY = TEinheit(code, e.GetLimits());
            } else if (IsEinhFiner(m_EinhFinest.GetCode(), code)) {
                m_EinhFinest = TEinheit(code, e.GetLimits());
            }
        }
    }
    // With no summable value a fixed default unit is used; InitMinMaxValues then gives the default
    // range.
    if (!found)
        m_EinhY = m_EinhFinest = TEinheit(TEinheit::Energie01kWh, nullptr);
    return found;
}

void CStatBars::CalcFaktoren()
{
    for (TStatBarList& list : m_Lists)
        for (TStatBar& bar : list.m_Bars)
            bar.m_Faktor = GetEinhFaktor(m_EinhY.GetCode(), bar.m_pMessw->m_Einheit.GetCode());
}

void CStatBars::ScaleDownEinhForY()
{
    const int u = m_EinhY.GetCode();
    int cur = u;
    // Walks from the chosen (coarsest) unit toward the finest one and stops before a step would
    // let the range leave 32 bits.
    while (cur != m_EinhFinest.GetCode()) {
        const int finer = NextFinerEinh(cur);
        if (finer == 0)
            break;
        // The factor is always relative to the starting unit u, so the range, which is still in u,
        // can be tested directly.
        const double f = GetEinhFaktor(u, finer);
        wxCHECK_RET(f < 1.0, "faktor < 1.0");
        // Values in the finer unit are m_Min / f and m_Max / f; multiplying the limits by f avoids
        // dividing.
        if (f * double(Int32Min) > m_Min || m_Max > f * double(Int32Max))
            break;
        cur = finer;
    }
    // Only a change of unit needs new factors and a new range, and InitMinMaxValues is virtual, so
    // each kind rebuilds its own range.
    if (cur != u) {
        m_EinhY = TEinheit(cur, nullptr);
        CalcFaktoren();
        InitMinMaxValues();
    }
}

void CStatBars::InitByData()
{
    // m_bDefault must be set before InitMinMaxValues, which gives the default range from it.
    m_bDefault = !ChooseEinhForY();
    CalcFaktoren();
    InitMinMaxValues();
    if (m_bDefault)
        return;
    ScaleDownEinhForY();
}

void CStatBars::InitByAxis(const TEinheit& einheit)
{
    // Unlike InitByData, the range is not recomputed; only the factors follow the axis's unit.
    m_EinhY = einheit;
    CalcFaktoren();
}

bool CStatBars::CheckInfoBox(int iZp, const TStatInfoBox& box) const
{
    // One info box item per graph is required, and the time point must exist.
    wxCHECK_MSG(iZp >= 0 && iZp < AnzZeitp(), false, "iZp < AnzZeitp()");
    wxCHECK_MSG(box.AnzItems() == AnzGraphs(), false, "pInfoBox->AnzItems() == AnzGraphs()");
    return true;
}

void CStatBars::SetWerte(int iZp, TStatInfoBox& box) const
{
    const TStatBarList& list = m_Lists[iZp];
    box.m_Title = list.m_pZeitp->GetTxt();
    for (size_t j = 0; j < list.m_Bars.size() && j < box.m_Lines.size(); ++j)
        box.m_Lines[j].m_WertText = list.m_Bars[j].m_pMessw->GetText();
    // Kinds with a sum fill this afterwards.
    box.m_SumText.clear();
}

std::vector<TStatOverflowMark> CStatBars::GetOverflowMarks(int iZp, int s) const
{
    std::vector<TStatOverflowMark> marks;
    if (m_Lists.empty() || s <= 0)
        return marks;
    // The group width of the first time point: its first bar to the end of its last
    // visible one.
    int groupW = 0;
    const std::vector<TStatBar>& first = m_Lists.front().m_Bars;
    // Searches from the last bar for one that has a width, since bars that did not fit get width
    // 0.
    for (auto it = first.rbegin(); it != first.rend(); ++it)
        if (it->m_Rect.w > 0) {
            groupW = it->m_Rect.x + it->m_Rect.w - first.front().m_Rect.x;
            break;
        }
    // The triangle height c is about two thirds of the mark size and is forced odd so the apex
    // sits on a middle pixel; e.g. s=12 gives c=7 and a top gap a=2.
    int c = 2 * s / 3;
    if (c % 2 == 0)
        c -= 1;
    const int a = (s - c) / 2;
    // The base is at most 2c-1 wide and centred in the group by d.
    const int base = std::min(groupW, 2 * c - 1);
    const int d = (groupW - base) / 2;
    const int plotTop = m_PlotRect.y, plotBottom = m_PlotRect.y + m_PlotRect.h - 1;

    // A negative iZp means every time point; otherwise only that one, if it exists.
    const int from = iZp < 0 ? 0 : iZp, to = iZp < 0 ? AnzZeitp() - 1 : std::min(iZp, AnzZeitp() - 1);
    for (int i = from; i <= to; ++i) {
        const std::vector<TStatBar>& bars = m_Lists[i].m_Bars;
        if (bars.empty())
            continue;
        const int x0 = bars.front().m_Rect.x;
        bool top = false, bottom = false;
        // At most one upper and one lower mark per time point, and only summable bars count.
        for (const TStatBar& bar : bars) {
            if (!IsSummable(bar))
                continue;
            if (!top && bar.m_Rect.y < plotTop) {
                top = true;
                TStatOverflowMark m;
                // Every mark uses the first time point's group width, from this time point's first
                // bar.
                m.box = {x0, plotTop, groupW, s};
                m.up = true;
                m.triangle = {x0 + d, plotTop + a + c - 1, x0 + d + base / 2, plotTop + a,
                              x0 + d + base - 1, plotTop + a + c - 1};
                marks.push_back(m);
            }
            if (!bottom && bar.m_Rect.y + bar.m_Rect.h - 1 > plotBottom) {
                bottom = true;
                // The lower mark's box ends on the plot's last row.
                const int y = plotBottom - s + 1;
                TStatOverflowMark m;
                m.box = {x0, y, groupW, s};
                m.up = false;
                m.triangle = {x0 + d, y + a, x0 + d + base / 2, y + a + c - 1, x0 + d + base - 1, y + a};
                marks.push_back(m);
            }
        }
    }
    return marks;
}

// --- grouped ------------------------------------------------------------------------------

namespace {

// The plot and the free margin of a slot; false without graphs.
bool StartPosSize(const CStatSkalX& x, const CStatSkalY& y, int anzGraphs, TStatRect& plot, int& m, int& y0)
{
    // The plot rectangle is set even when false is returned, so callers keep a valid plot area.
    plot = {x.m_Left, x.m_AxisY - y.m_Height + 1, x.m_AxisWidth, y.m_Height};
    if (anzGraphs <= 0)
        return false;
    // 15 per cent of the slot is left free on each side, e.g. a slot of 100 gives a margin of 15.
    m = static_cast<int>(x.m_SlotWidth * 0.3 * 0.5);
    y0 = y.GetY(0);
    return true;
}

} // namespace

void CStatBarsGruppiert::InitMinMaxValues()
{
    m_Min = 0;
    // The default range is 0 to 200 in the default unit; otherwise the range always includes 0.
    m_Max = m_bDefault ? 200 : 0;
    if (m_bDefault) {
        wxASSERT_MSG(m_EinhY.GetCode() == TEinheit::Energie01kWh,
                     "CStatBarsGruppiert::GetEinhForY() == TEinheit::Energie01kWh");
        return;
    }
    for (const TStatBarList& list : m_Lists)
        for (const TStatBar& bar : list.m_Bars) {
            if (!IsSummable(bar))
                continue;
            const int v = Value(bar);
            m_Max = std::max(m_Max, v);
            m_Min = std::min(m_Min, v);
        }
}

void CStatBarsGruppiert::CalcPosSizeBars(const CStatSkalX& x, const CStatSkalY& y)
{
    const int n = AnzGraphs();
    int m = 0, y0 = 0;
    if (!StartPosSize(x, y, n, m_PlotRect, m, y0))
        return;
    const int slot = x.m_SlotWidth;
    // Gaps are 20 per cent of each bar's share: with slot 100, margin 15 and three graphs, (70 /
    // 3) = 23 gives g = 4, w = 20 and a centring offset o of 1.
    const int g = static_cast<int>(((slot - 2 * m) / n) * 0.2);
    const int w = std::max(1, (slot - 2 * m - (n - 1) * g) / n);
    const int o = (slot + 1 - 2 * m - (n - 1) * g - n * w) / 2;
    for (int i = 0; i < AnzZeitp(); ++i) {
        const int left = x.SlotLeft(i);
        int bx = left + m + o;
        const int limit = left + slot - m;
        for (TStatBar& bar : m_Lists[i].m_Bars) {
            // Non-summable bars end at the zero line, which gives them height 0.
            const int row = IsSummable(bar) ? y.GetY(Value(bar)) : y0;
            // A bar that would cross the slot's right margin gets an empty rectangle at the
            // margin.
            if (bx + w - 1 > limit)
                bar.m_Rect = {limit, y0, 0, 0};
            else
                bar.m_Rect = StatRectBetween(bx, w, y0, row);
            bx += w + g;
        }
    }
}

void CStatBarsGruppiert::SetInfoBoxData(int iZp, TStatInfoBox& box) const
{
    if (!CheckInfoBox(iZp, box))
        return;
    SetWerte(iZp, box);
    box.m_bSum = false;
}

// --- stacked ------------------------------------------------------------------------------

void CStatBarsGestapelt::InitMinMaxValues()
{
    m_Min = 0;
    // The range is built from the per-time-point sums of positive and of negative values, not from
    // single values.
    m_Max = m_bDefault ? 200 : 0;
    if (m_bDefault) {
        wxASSERT_MSG(m_EinhY.GetCode() == TEinheit::Energie01kWh,
                     "CStatBarsGestapelt::GetEinhForY() == TEinheit::Energie01kWh");
        return;
    }
    // 64-bit sums: eight values near the 32-bit limit must not overflow.
    for (const TStatBarList& list : m_Lists) {
        int64_t pos = 0, neg = 0;
        for (const TStatBar& bar : list.m_Bars) {
            if (!IsSummable(bar))
                continue;
            const int v = Value(bar);
            (v >= 0 ? pos : neg) += v;
        }
        m_Max = std::max(m_Max, Clamp32(pos));
        m_Min = std::min(m_Min, Clamp32(neg));
    }
}

template <class TValue>
void CStatBarsGestapelt::StackBars(const CStatSkalX& x, const CStatSkalY& y, TValue value)
{
    int m = 0, y0 = 0;
    if (!StartPosSize(x, y, AnzGraphs(), m_PlotRect, m, y0))
        return;
    const int w = std::max(1, x.m_SlotWidth - 2 * m);
    for (int i = 0; i < AnzZeitp(); ++i) {
        const int bx = x.SlotLeft(i) + m;
        int64_t pos = 0, neg = 0;
        // top and bottom are the current ends of the positive and negative stacks; each bar starts
        // where the previous one of its sign ended.
        int top = y0, bottom = y0;
        for (TStatBar& bar : m_Lists[i].m_Bars) {
            if (!IsSummable(bar)) {
                // Non-summable bars get zero height at the current top.
                bar.m_Rect = {bx, top, w, 0};
                continue;
            }
            const int v = value(bar);
            if (v < 0) {
                neg += v;
                // The running sum, not the bar's own value, gives the end row, e.g. values 30 and
                // 20 end at the rows of 30 and 50.
                const int row = y.GetY(neg);
                bar.m_Rect = StatRectBetween(bx, w, bottom, row);
                bottom = row;
            } else {
                pos += v;
                const int row = y.GetY(pos);
                bar.m_Rect = StatRectBetween(bx, w, top, row);
                top = row;
            }
        }
    }
}

void CStatBarsGestapelt::CalcPosSizeBars(const CStatSkalX& x, const CStatSkalY& y)
{
    StackBars(x, y, [](const TStatBar& bar) { return Value(bar); });
}

wxString CStatBarsGestapelt::ComputeInfoBoxSumme(int iZp) const
{
    wxCHECK_MSG(iZp >= 0 && iZp < AnzZeitp(), wxString(), "iZp < AnzZeitp()");
    // A sum of a single graph would repeat its value, so none is shown.
    if (AnzGraphs() < 2)
        return wxString();
    const std::vector<TStatBar>& bars = m_Lists[iZp].m_Bars;
    // The sum uses the finest unit among the summable bars, starting from the Y unit, so no value
    // is truncated by the conversion.
    int u = m_EinhY.GetCode();
    bool any = false;
    for (const TStatBar& bar : bars) {
        if (!IsSummable(bar))
            continue;
        any = true;
        const int code = bar.m_pMessw->m_Einheit.GetCode();
        if (IsEinhFiner(u, code))
            u = code;
    }
    if (!any)
        return wxString();
    int64_t sum = 0;
    for (const TStatBar& bar : bars) {
        if (!IsSummable(bar))
            continue;
        const double s = double(sum) + GetEinhFaktor(u, bar.m_pMessw->m_Einheit.GetCode()) * bar.m_pMessw->m_Wert;
        // Stops before the running sum gets close to the 64-bit range; no sum is shown then.
        if (std::fabs(s) > 9.0e18)
            return wxString();
        sum = static_cast<int64_t>(s);
    }
    // A sum outside 32 bits cannot be held by a value object, so none is shown.
    if (sum < Int32Min || sum > Int32Max)
        return wxString();
    return TMesswAnalog(TEinheit(u, nullptr), static_cast<int32_t>(sum)).GetText();
}

void CStatBarsGestapelt::SetInfoBoxData(int iZp, TStatInfoBox& box) const
{
    if (!CheckInfoBox(iZp, box))
        return;
    SetWerte(iZp, box);
    box.m_bSum = true;
    box.m_SumText = ComputeInfoBoxSumme(iZp);
}

// --- stacked 100 % -------------------------------------------------------------------------

void CStatBarsGestapeltPrzt::InitByData()
{
    // The base sets the unit and the value range; the shares need the factors it sets, and the
    // per-mille range needs the shares.
    CStatBars::InitByData();
    CalcPrzt();
    InitMinMaxPrzt();
}

void CStatBarsGestapeltPrzt::InitByAxis(const TEinheit&)
{
    // The axis unit is ignored: shares do not depend on it, so everything is rebuilt from the
    // data.
    InitByData();
}

void CStatBarsGestapeltPrzt::InitMinMaxValues()
{
    CStatBarsGestapelt::InitMinMaxValues();
    // Also runs when ScaleDownEinhForY changes the unit, which keeps the per-mille range current.
    InitMinMaxPrzt();
}

void CStatBarsGestapeltPrzt::CalcPrzt()
{
    for (TStatBarList& list : m_Lists) {
        int64_t total = 0;
        // Shares are of the sum of absolute values, so positive and negative parts together make
        // 1000.
        for (const TStatBar& bar : list.m_Bars)
            if (IsSummable(bar))
                total += std::llabs(int64_t(Value(bar)));
        for (TStatBar& bar : list.m_Bars) {
            // All bars of a time point whose values add up to zero get share 0.
            if (!IsSummable(bar) || total <= 0)
                bar.m_Przt = 0;
            else
                bar.m_Przt = Clamp32(double(std::llround(double(bar.m_pMessw->m_Wert) * bar.m_Faktor * 1000.0 /
                                                          double(total))));
        }
    }
}

void CStatBarsGestapeltPrzt::InitMinMaxPrzt()
{
    m_PrztMin = 0;
    m_PrztMax = 0;
    if (m_bDefault) {
        // The default range is 0 to 1000, which is the whole of one time point.
        m_PrztMax = 1000;
        return;
    }
    for (const TStatBarList& list : m_Lists) {
        int64_t pos = 0, neg = 0;
        for (const TStatBar& bar : list.m_Bars)
            (bar.m_Przt >= 0 ? pos : neg) += bar.m_Przt;
        m_PrztMax = std::max(m_PrztMax, Clamp32(pos));
        m_PrztMin = std::min(m_PrztMin, Clamp32(neg));
    }
}

void CStatBarsGestapeltPrzt::CalcPosSizeBars(const CStatSkalX& x, const CStatSkalY& y)
{
    // Stacks by shares, so the bars of a time point that has summable values span 1000 per mille
    // together.
    StackBars(x, y, [](const TStatBar& bar) { return bar.m_Przt; });
}

void CStatBarsGestapeltPrzt::SetInfoBoxData(int iZp, TStatInfoBox& box) const
{
    if (!CheckInfoBox(iZp, box))
        return;
    SetWerte(iZp, box);
    box.m_bSum = true;
    const std::vector<TStatBar>& bars = m_Lists[iZp].m_Bars;
    // Each value line shows the bar's share instead of its value; bars with unit keine get the
    // text of an empty value.
    for (size_t j = 0; j < bars.size() && j < box.m_Lines.size(); ++j) {
        const bool none = bars[j].m_pMessw->m_Einheit.GetCode() == TEinheit::keine;
        box.m_Lines[j].m_WertText = none ? TMesswAnalog().GetText() : TMesswAnalog(TEinheit(14, nullptr), bars[j].m_Przt).GetText();
    }
}

// --- holder -------------------------------------------------------------------------------

void CStatBarGraphs::Create(int diagrType, TStatGraphsAttribute* graphs)
{
    // Any earlier kind is dropped first, so an unknown number leaves no kind at all.
    m_pBars.reset();
    switch (diagrType) {
    case 0:
        m_pBars = std::make_unique<CStatBarsGruppiert>(graphs);
        break;
    case 1:
        m_pBars = std::make_unique<CStatBarsGestapelt>(graphs);
        break;
    case 2:
        m_pBars = std::make_unique<CStatBarsGestapeltPrzt>(graphs);
        break;
    default:
        wxFAIL_MSG("Assert failure");
        break;
    }
}

void CStatBarGraphs::InitByData()
{
    if (m_pBars)
        m_pBars->InitByData();
}

void CStatBarGraphs::InitByAxis(const TEinheit& einheit)
{
    if (m_pBars)
        m_pBars->InitByAxis(einheit);
}

TEinheit CStatBarGraphs::GetEinhForY() const
{
    // Without a kind, the holder gives the same defaults InitMinMaxValues uses: the default unit
    // and 0 to 200.
    return m_pBars ? m_pBars->GetEinhForY() : TEinheit(TEinheit::Energie01kWh, nullptr);
}

bool CStatBarGraphs::IsDefaultForY() const
{
    return m_pBars ? m_pBars->IsDefaultForY() : true;
}

int CStatBarGraphs::GetMinForY() const
{
    return m_pBars ? m_pBars->GetMinForY() : 0;
}

int CStatBarGraphs::GetMaxForY() const
{
    return m_pBars ? m_pBars->GetMaxForY() : 200;
}

void CStatBarGraphs::CalcPosSizeBars(const CStatSkalX& x, const CStatSkalY& y)
{
    if (m_pBars)
        m_pBars->CalcPosSizeBars(x, y);
}

void CStatBarGraphs::SetInfoBoxData(int iZp, TStatInfoBox& box) const
{
    if (m_pBars)
        m_pBars->SetInfoBoxData(iZp, box);
}
