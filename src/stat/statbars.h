// The bar sets of the statistics chart: the time points' values in one y unit, their
// range, the bar rectangles of the three chart kinds, overflow marks and the texts of
// the information box.
#pragma once

#include "einheit.h"
#include "messwerte.h"
#include "statlegend.h"

#include <wx/string.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CStatSkalX;
class CStatSkalY;
class TStatGraphsAttribute;
class TStatZeitp;

// The rectangle between two rows; both end rows belong to it, equal rows give
// height 0.
TStatRect StatRectBetween(int x, int w, int a, int b);

// A white box with a black triangle where bars run beyond the plot.
struct TStatOverflowMark {
    TStatRect box;
    bool up = true;
    std::array<int, 6> triangle{};  // three points x, y, absolute
};

struct TStatBar {
    const TMesswAnalog* m_pMessw = nullptr;
    double m_Faktor = 0;   // from the value's unit to the y unit
    int m_Przt = 0;        // share in tenths of a percent (percent kind)
    TStatRect m_Rect;
};

struct TStatBarList {
    const TStatZeitp* m_pZeitp = nullptr;
    std::vector<TStatBar> m_Bars;  // graph order
};

class CStatBars {
public:
    explicit CStatBars(TStatGraphsAttribute* graphs);
    virtual ~CStatBars() = default;
    CStatBars(const CStatBars&) = delete;
    CStatBars& operator=(const CStatBars&) = delete;

    // Units: summable codes, groups from coarse to fine, factors between them.
    static bool IsSummable(int code);
    // b is finer than a in a's group.
    static bool IsEinhFiner(int a, int b);
    // Multiplies a raw value of the source unit into one of the target unit; 1.0
    // across groups.
    static double GetEinhFaktor(int target, int source);
    // The next finer unit of the group, 0 for none.
    static int NextFinerEinh(int code);

    virtual void InitByData();
    virtual void InitByAxis(const TEinheit& einheit);
    virtual TEinheit GetEinhForY() const { return m_EinhY; }
    virtual int GetMinForY() const { return m_Min; }
    virtual int GetMaxForY() const { return m_Max; }
    bool IsDefaultForY() const { return m_bDefault; }
    virtual void SetInfoBoxData(int iZp, TStatInfoBox& box) const = 0;
    virtual void CalcPosSizeBars(const CStatSkalX& x, const CStatSkalY& y) = 0;

    // The overflow marks of time point iZp (-1: all) for a mark size s (3.5 mm).
    std::vector<TStatOverflowMark> GetOverflowMarks(int iZp, int s) const;

    int AnzZeitp() const { return static_cast<int>(m_Lists.size()); }
    int AnzGraphs() const;
    const TStatBarList& List(int iZp) const { return m_Lists[iZp]; }
    const TStatRect& GetPlotRect() const { return m_PlotRect; }
    const TEinheit& GetFinestEinh() const { return m_EinhFinest; }
    // The bar's value in the y unit: raw x factor, truncated and kept in 32 bits.
    static int Value(const TStatBar& bar);
    static bool IsSummable(const TStatBar& bar) { return IsSummable(bar.m_pMessw->m_Einheit.GetCode()); }

protected:
    bool ChooseEinhForY();
    void CalcFaktoren();
    void ScaleDownEinhForY();
    virtual void InitMinMaxValues() = 0;
    // The value texts of a time point, each in its own unit.
    void SetWerte(int iZp, TStatInfoBox& box) const;
    bool CheckInfoBox(int iZp, const TStatInfoBox& box) const;

    TStatGraphsAttribute* m_pGraphs;
    std::vector<TStatBarList> m_Lists;
    TEinheit m_EinhY{TEinheit::Energie01kWh, nullptr};
    TEinheit m_EinhFinest{TEinheit::Energie01kWh, nullptr};
    int m_Min = 0;
    int m_Max = 200;
    bool m_bDefault = true;
    TStatRect m_PlotRect;
};

class CStatBarsGruppiert : public CStatBars {
public:
    using CStatBars::CStatBars;
    void SetInfoBoxData(int iZp, TStatInfoBox& box) const override;
    void CalcPosSizeBars(const CStatSkalX& x, const CStatSkalY& y) override;

protected:
    void InitMinMaxValues() override;
};

class CStatBarsGestapelt : public CStatBars {
public:
    using CStatBars::CStatBars;
    void SetInfoBoxData(int iZp, TStatInfoBox& box) const override;
    void CalcPosSizeBars(const CStatSkalX& x, const CStatSkalY& y) override;
    // The column sum in the finest unit used; empty with fewer than two graphs or
    // outside 32 bits.
    wxString ComputeInfoBoxSumme(int iZp) const;

protected:
    void InitMinMaxValues() override;
    // Stacks per time point the given values (bar value or share) upward and downward.
    template <class TValue>
    void StackBars(const CStatSkalX& x, const CStatSkalY& y, TValue value);
};

class CStatBarsGestapeltPrzt : public CStatBarsGestapelt {
public:
    using CStatBarsGestapelt::CStatBarsGestapelt;
    void InitByData() override;
    void InitByAxis(const TEinheit& einheit) override;
    TEinheit GetEinhForY() const override { return TEinheit(14, nullptr); }
    int GetMinForY() const override { return m_PrztMin; }
    int GetMaxForY() const override { return m_PrztMax; }
    void SetInfoBoxData(int iZp, TStatInfoBox& box) const override;
    void CalcPosSizeBars(const CStatSkalX& x, const CStatSkalY& y) override;

protected:
    void InitMinMaxValues() override;
    void CalcPrzt();
    void InitMinMaxPrzt();

    int m_PrztMin = 0;
    int m_PrztMax = 1000;
};

// The canvas's current bar set. Without one every call does nothing and every
// query gives the default (unit 35, 0 .. 200).
class CStatBarGraphs {
public:
    // 0 grouped, 1 stacked, 2 stacked 100 %; another type asserts and leaves none.
    void Create(int diagrType, TStatGraphsAttribute* graphs);
    void Delete() { m_pBars.reset(); }
    bool HasBars() const { return m_pBars != nullptr; }
    CStatBars* Bars() const { return m_pBars.get(); }

    void InitByData();
    void InitByAxis(const TEinheit& einheit);
    TEinheit GetEinhForY() const;
    bool IsDefaultForY() const;
    int GetMinForY() const;
    int GetMaxForY() const;
    void CalcPosSizeBars(const CStatSkalX& x, const CStatSkalY& y);
    void SetInfoBoxData(int iZp, TStatInfoBox& box) const;

private:
    std::unique_ptr<CStatBars> m_pBars;
};
