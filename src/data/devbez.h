// Default designations of device values: the translated format texts and the
// tables that map a value index of a model onto a format and its number.
#pragma once

#include <wx/string.h>
#include <climits>
#include <cstddef>

enum class EStdBez {
    Sensor,
    Ausgang,
    Analog,
    Digital,
    LeistungNr,
    EnergieNr,
    Leistung,
    Energie,
    DrehzA,
    ExtDL,
    Extern,
    AnalogausgangNr,
    Analogausgang,
    Vorlauf,
    Ruecklauf,
    Volumenstrom,
};

// The designation in long or short form, looked up in the catalog now so that it
// follows the language; number fills "%d" where the format has one.
wxString FormatStdBez(EStdBez bez, bool bShort, int number);

// Where an analog value is offered: as a curve of the time diagram, as a counter
// of the statistics (energy counters), or both.
enum class EMesswUse { Curve, Counter, Both };

// Indices first, first + step, ... up to last carry the designation bez with the
// number (i + add) / div.
struct TStdBezRange {
    int first;
    int last;
    int step;
    EStdBez bez;
    int add;
    int div;
    EMesswUse use;
};

constexpr TStdBezRange StdBezAt(int first, int last, EStdBez bez, int add,
                                EMesswUse use = EMesswUse::Curve)
{
    return TStdBezRange{first, last, 1, bez, add, 1, use};
}

// Every second index from first to last, numbered (i + add) / 2: meters whose
// power and energy alternate.
constexpr TStdBezRange StdBezPairs(int first, int last, EStdBez bez, int add,
                                   EMesswUse use = EMesswUse::Curve)
{
    return TStdBezRange{first, last, 2, bez, add, 2, use};
}

// Every index, numbered from 1: for models that do not check the index.
constexpr TStdBezRange StdBezAll(EStdBez bez, EMesswUse use = EMesswUse::Curve)
{
    return TStdBezRange{INT_MIN, INT_MAX, 1, bez, 1, 1, use};
}

// The designation ranges of one model's analog or digital values.
class TStdBezTable {
public:
    constexpr TStdBezTable() = default;
    // next, when given, answers the indices that these ranges do not hold.
    template <std::size_t N>
    constexpr TStdBezTable(const TStdBezRange (&ranges)[N], const TStdBezTable* next = nullptr)
        : m_Ranges(ranges), m_Anz(N), m_pNext(next)
    {
    }

    // The first range that holds the index; null when none does.
    const TStdBezRange* Find(int i) const;
    // "???" after an assertion for an index outside the table.
    wxString Get(int i, bool bShort) const;
    // An index outside the table is a curve.
    bool IsForDiagr(int i) const;
    bool IsForStat(int i) const;

private:
    const TStdBezRange* m_Ranges = nullptr;
    std::size_t m_Anz = 0;
    const TStdBezTable* m_pNext = nullptr;
};

// The result for a value index that a model does not know (after an assertion).
wxString StdBezUnknown();
