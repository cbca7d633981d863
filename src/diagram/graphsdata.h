// The graphs of a diagram and its loaded days.
#pragma once

#include "bigarray.h"
#include "emptyobject.h"
#include "graphattr.h"
#include "messwerte.h"

#include <wx/debug.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

// One loaded day: its time points in ascending time, each with a value per graph. The
// values of all points lie in one block per kind, a few allocations per day instead
// of two per point: a week of 10-second data is read many times a session.
class TDiagrTag {
public:
    // Date 0.0.0 and nZeitp time points at 00:00:00,000 without values.
    explicit TDiagrTag(int nAna = 0, int nDig = 0, int nZeitp = 0);

    int AnzAnalog() const { return m_AnzAna; }
    int AnzDigital() const { return m_AnzDig; }
    int AnzZeitp() const { return int(m_Ms.size()); }
    // Time of point i in milliseconds since midnight.
    int GetMsOfDay(int i) const { return m_Ms[size_t(i)]; }
    TUhrzeit GetUhrzeit(int i) const;
    // Value of graph k at point i; a point without a value of the graph has unit 0.
    TMesswAnalog Analog(int i, int k) const
    {
        const TAna& a = m_Ana[Ana(i, k)];
        return TMesswAnalog(a.limits ? TEinheit(a.code) : TEinheit(a.code, nullptr), a.wert);
    }
    TMesswDigital Digital(int i, int k) const
    {
        const TDig& d = m_Dig[Dig(i, k)];
        return TMesswDigital(d.code, d.on);
    }
    // Unit code and raw value of an analog value without building a TMesswAnalog.
    int AnalogCode(int i, int k) const { return m_Ana[Ana(i, k)].code; }
    int32_t AnalogWert(int i, int k) const { return m_Ana[Ana(i, k)].wert; }
    bool DigitalOn(int i, int k) const { return m_Dig[Dig(i, k)].on; }
    bool HasDigital(int i, int k) const { return m_Dig[Dig(i, k)].code != 0; }
    // Stores a logged value in display form (TMesswAnalog::Set). Unit codes are bytes
    // in the day files.
    void SetAnalog(int i, int k, const TMesswAnalog& logged)
    {
        const int code = logged.m_Einheit.GetCode();
        m_Ana[Ana(i, k)] = code == TEinheit::RaumTemperatur
                               ? LoggedRaum(logged.m_Wert)
                               : TAna{logged.m_Wert, uint8_t(code), logged.m_Einheit.GetLimits() != nullptr};
    }
    void SetDigital(int i, int k, const TMesswDigital& v)
    {
        TDig& d = m_Dig[Dig(i, k)];
        d.code = uint8_t(v.m_Einheit);
        d.on = v.m_Wert;
    }

    // Appends a point at that time without values; returns its index. Without clear
    // the point keeps what its row held before: for a caller that sets every value.
    int AddZeitp(int msOfDay, bool clear = true)
    {
        const size_t i = m_Ms.size();
        m_Ms.push_back(msOfDay);
        // Rows beyond the points stay allocated: a reused day grows without new
        // allocations, and only the new row is cleared.
        const size_t ana = (i + 1) * size_t(m_AnzAna), dig = (i + 1) * size_t(m_AnzDig);
        if (m_Ana.size() < ana || m_Dig.size() < dig)
            Grow(i + 1);
        if (clear) {
            std::fill_n(m_Ana.data() + ana - size_t(m_AnzAna), m_AnzAna, TAna());
            std::fill_n(m_Dig.data() + dig - size_t(m_AnzDig), m_AnzDig, TDig());
        }
        return int(i);
    }
    // Room for n points, so a day read point by point is allocated once.
    void Reserve(int n);
    // No points and the zero date; the room stays.
    void Clear();

    TDatum m_Datum{};

private:
    friend class TFramePicker;
    struct TAna {
        int32_t wert = 0;
        uint8_t code = 0;
        bool limits = false;  // the unit's table limits (display form of code 10)
    };
    struct TDig {
        uint8_t code = 0;
        bool on = false;
    };
    // A logged room temperature in display form, as TMesswAnalog::Set gives it.
    static TAna LoggedRaum(int32_t raw)
    {
        const int display = TEinheit::RaumTemperaturMode0 + TMesswAnalog::RaumMode(raw);
        return {TMesswAnalog::RaumWert(raw), uint8_t(display), TEinheit::FormatTab[display].limits != nullptr};
    }
    // Room for n points' values.
    void Grow(size_t n);
    size_t Ana(int i, int k) const { return size_t(i) * size_t(m_AnzAna) + size_t(k); }
    size_t Dig(int i, int k) const { return size_t(i) * size_t(m_AnzDig) + size_t(k); }

    int m_AnzAna;
    int m_AnzDig;
    std::vector<int32_t> m_Ms;
    // Big enough for huge pages: a day of 10-second values fills a MiB and more.
    TBigArray<TAna> m_Ana;
    TBigArray<TDig> m_Dig;
};

// The loaded days in strictly ascending date order, each made for the list's numbers
// of analog and digital values.
class TDiagrTage {
public:
    explicit TDiagrTage(int nAna = 0, int nDig = 0) : m_AnzAna(nAna), m_AnzDig(nDig) {}

    int AnzAnalog() const { return m_AnzAna; }
    int AnzDigital() const { return m_AnzDig; }
    int AnzTage() const { return int(m_Tage.size()); }
    // A bad index asserts and gives an empty day that is not part of the list.
    TDiagrTag& Tag(int i)
    {
        wxCHECK_MSG(i >= 0 && i < AnzTage(), EmptyObject<TDiagrTag>(), "i < AnzTage()");
        return *m_Tage[size_t(i)];
    }
    const TDiagrTag& Tag(int i) const
    {
        wxCHECK_MSG(i >= 0 && i < AnzTage(), EmptyObject<TDiagrTag>(), "i < AnzTage()");
        return *m_Tage[size_t(i)];
    }
    // Index of the day with that date (binary search), -1 when not loaded.
    int FindTag(const TDatum& d) const;
    // Inserts an empty day at position pos (0..AnzTage); the caller keeps the order.
    TDiagrTag& InsertTag(int pos);
    // Deletes the days start..start + count - 1 (cut to the list).
    void DeleteTage(int start, int count);

private:
    int m_AnzAna;
    int m_AnzDig;
    std::vector<std::unique_ptr<TDiagrTag>> m_Tage;
    // Deleted days whose room the next inserted days take over: scrolling reads a day
    // into memory already in use instead of fresh pages.
    std::vector<std::unique_ptr<TDiagrTag>> m_Frei;
};

struct TGraphsData {
    TGraphsData(int nAna, int nDig)
        : m_GraphsAttr(nAna, nDig), m_MesswTage(nAna, nDig), m_TagVor(nAna, nDig, 1), m_TagNach(nAna, nDig, 1)
    {
    }
    int AnzAnalog() const { return m_GraphsAttr.AnzAnalog(); }
    int AnzDigital() const { return m_GraphsAttr.AnzDigital(); }
    TDiagrTage& MesswTage() { return m_MesswTage; }
    const TDiagrTage& MesswTage() const { return m_MesswTage; }

    TGraphsAttribute m_GraphsAttr;
    TDiagrTage m_MesswTage;
    // The last time point of the newest log day before the first loaded day, and the
    // first of the oldest after the last: curves run on to the plot's edges.
    TDiagrTag m_TagVor;
    bool m_bTagVor = false;
    TDiagrTag m_TagNach;
    bool m_bTagNach = false;
};
