// Values held elsewhere: one device's values in a TMesswerte or in storage that many
// time points share, and the values of every device of one time point. A read-out
// decodes tens of thousands of time points; they all live in a few blocks of storage
// instead of three heap arrays each.
#pragma once

#include "messwerte.h"

#include <cstddef>
#include <type_traits>
#include <vector>

// A run of values; owns nothing.
template <class T>
class TMesswSpan {
public:
    TMesswSpan() = default;
    TMesswSpan(T* p, int n) : m_p(n > 0 ? p : nullptr), m_n(n > 0 ? n : 0) {}

    std::size_t size() const { return static_cast<std::size_t>(m_n); }
    bool empty() const { return m_n == 0; }
    T& operator[](std::size_t i) const { return m_p[i]; }
    T* begin() const { return m_p; }
    T* end() const { return m_p + m_n; }

private:
    T* m_p = nullptr;
    int m_n = 0;
};

// One device's values, writable (TMesswSlice) or read-only (TConstMesswSlice). A
// writable slice converts to a read-only one, TMesswerte to either.
template <class TAna, class TDig>
struct TMesswSliceOf {
    using TValues = std::conditional_t<std::is_const_v<TAna>, const TMesswerte, TMesswerte>;

    TMesswSpan<TAna> m_Analog;
    TMesswSpan<TDig> m_Digital;

    TMesswSliceOf() = default;
    TMesswSliceOf(TMesswSpan<TAna> ana, TMesswSpan<TDig> dig) : m_Analog(ana), m_Digital(dig) {}
    TMesswSliceOf(TValues& mw)
        : m_Analog(mw.m_Analog.data(), mw.AnzAnalog()), m_Digital(mw.m_Digital.data(), mw.AnzDigital())
    {
    }
    template <class A, class D,
              class = std::enable_if_t<std::is_convertible_v<A*, TAna*> && std::is_convertible_v<D*, TDig*>>>
    TMesswSliceOf(const TMesswSliceOf<A, D>& o)
        : m_Analog(o.m_Analog.begin(), o.AnzAnalog()), m_Digital(o.m_Digital.begin(), o.AnzDigital())
    {
    }

    int AnzAnalog() const { return static_cast<int>(m_Analog.size()); }
    int AnzDigital() const { return static_cast<int>(m_Digital.size()); }

    // A copy that owns its values.
    operator TMesswerte() const
    {
        TMesswerte mw;
        mw.m_Analog.assign(m_Analog.begin(), m_Analog.end());
        mw.m_Digital.assign(m_Digital.begin(), m_Digital.end());
        return mw;
    }
};
using TMesswSlice = TMesswSliceOf<TMesswAnalog, TMesswDigital>;
using TConstMesswSlice = TMesswSliceOf<const TMesswAnalog, const TMesswDigital>;

// Where one device's values lie in the storage of a time point.
struct TMesswSlot {
    int m_AnaAt = 0;
    int m_AnzAna = 0;
    int m_DigAt = 0;
    int m_AnzDig = 0;
};

// The values of every device of one time point, in storage owned elsewhere: the
// analog and digital values of all devices in a row, divided by slots that time
// points of the same layout share. Copies refer to the same values.
class TMesswDevs {
public:
    TMesswDevs() = default;
    TMesswDevs(TMesswAnalog* ana, TMesswDigital* dig, const TMesswSlot* slots, int anzDev)
        : m_pAnalog(ana), m_pDigital(dig), m_pSlots(slots), m_AnzDev(slots && anzDev > 0 ? anzDev : 0)
    {
    }

    std::size_t size() const { return static_cast<std::size_t>(m_AnzDev); }
    bool empty() const { return m_AnzDev == 0; }
    TMesswSlice operator[](std::size_t k)
    {
        const TMesswSlot& s = m_pSlots[k];
        return {{m_pAnalog + s.m_AnaAt, s.m_AnzAna}, {m_pDigital + s.m_DigAt, s.m_AnzDig}};
    }
    TConstMesswSlice operator[](std::size_t k) const
    {
        const TMesswSlot& s = m_pSlots[k];
        return {{m_pAnalog + s.m_AnaAt, s.m_AnzAna}, {m_pDigital + s.m_DigAt, s.m_AnzDig}};
    }

private:
    TMesswAnalog* m_pAnalog = nullptr;
    TMesswDigital* m_pDigital = nullptr;
    const TMesswSlot* m_pSlots = nullptr;
    int m_AnzDev = 0;
};

// Read access to the values of every device of one time point, as a list of
// TMesswerte or as a time point's storage. Refers to its source, which must outlive it.
class TMesswDevsView {
public:
    TMesswDevsView(const std::vector<TMesswerte>& list) : m_pList(&list) {}
    TMesswDevsView(const TMesswDevs& devs) : m_pDevs(&devs) {}

    std::size_t size() const { return m_pList ? m_pList->size() : m_pDevs->size(); }
    TConstMesswSlice operator[](std::size_t k) const
    {
        return m_pList ? TConstMesswSlice((*m_pList)[k]) : (*m_pDevs)[k];
    }

private:
    const std::vector<TMesswerte>* m_pList = nullptr;
    const TMesswDevs* m_pDevs = nullptr;
};
