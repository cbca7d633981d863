// The forms in which CSV files of logged values write their cells: lines and
// quoting, numbers, times of day, and the header of the value columns.
#pragma once

#include "datumuhrzeit.h"
#include "einheit.h"

#include <wx/string.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

class CDevList;
class TBezeichnungen;
class TSetupData;

// One line of a CSV file. Every line but the first begins with CR LF, so the file
// ends without a line break.
class TCsvLine {
public:
    TCsvLine(wxChar sep, bool firstLine) : m_Sep(sep), m_bFirstLine(firstLine) {}

    void AddField(const wxString& field) { AddField(field.wc_str(), field.length()); }
    void AddField(const wxChar* field, size_t len);
    // Inner double quotes doubled; enclosed in double quotes when there were some, or
    // when the field holds the separator or a line feed (a lone CR is not quoted).
    wxString Quote(const wxString& field) const;
    void Clear() { m_Line.clear(); }

    wxChar m_Sep;
    bool m_bFirstLine;
    wxString m_Line;
};

// The header fields of the value columns of a log export: one per value of the
// setup's devices, named by the model's short name and the user's name.
void AddCsvValueLabels(TCsvLine& line, const CDevList& devList, const TSetupData& setup, const TBezeichnungen& bez);

// How a number of a unit is written: its decimals (0..9) and limits.
struct TCsvZahlFormat {
    int m_Decimals = 0;
    const TEinheitLimits* m_pLimits = nullptr;

    // A bad code asserts once here and is written like dimlos.
    static TCsvZahlFormat Of(const TEinheit& einheit)
    {
        return {std::clamp(einheit.GetDecimals(), 0, 9), einheit.GetLimits()};
    }
};

// Room for a number's text.
constexpr size_t MaxCsvZahlLen = 24;

namespace csvform_detail {
// "00" to "99".
constexpr std::array<char, 200> MakeDigitPairs()
{
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = char('0' + i / 10);
        pairs[2 * i + 1] = char('0' + i % 10);
    }
    return pairs;
}
inline constexpr std::array<char, 200> DigitPairs = MakeDigitPairs();
} // namespace csvform_detail

// The text of a logged value: its unit's limits and decimals, the decimal separator
// decSep, no thousands separator. Written to out (room for MaxCsvZahlLen characters);
// returns the number of characters. Inline: the export writes it for every value.
inline size_t FormatCsvZahl(int32_t wert, int decimals, const TEinheitLimits* limits, char decSep, char* out)
{
    using csvform_detail::DigitPairs;
    if (limits) {
        if (wert < limits->min)
            wert = limits->belowMin;
        else if (wert > limits->max)
            wert = limits->aboveMax;
    }
    // The length first, then the digits from the last straight into out: nothing
    // written is read back, and no division by a variable power of ten.
    static constexpr uint32_t Pow10[10] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
    uint32_t v = wert < 0 ? 0u - uint32_t(wert) : uint32_t(wert);
    // Decimal digits from the binary length: log10(2) is about 1233 / 4096.
    const int bits = 32 - __builtin_clz(v | 1);
    const int guess = (bits * 1233) >> 12;
    const int anzDigits = std::max(guess + 1 - (guess < 10 && v < Pow10[guess] ? 1 : 0), decimals + 1);
    const size_t len = size_t((wert < 0) + anzDigits + (decimals > 0));
    char* p = out + len;
    int d = decimals;
    for (; d >= 2; d -= 2) {
        const uint32_t r = v % 100;
        v /= 100;
        p -= 2;
        std::memcpy(p, &DigitPairs[2 * r], 2);
    }
    if (d > 0) {
        *--p = char('0' + v % 10);
        v /= 10;
    }
    if (decimals > 0)
        *--p = decSep;
    while (v >= 100) {
        const uint32_t r = v % 100;
        v /= 100;
        p -= 2;
        std::memcpy(p, &DigitPairs[2 * r], 2);
    }
    if (v >= 10) {
        p -= 2;
        std::memcpy(p, &DigitPairs[2 * v], 2);
    } else {
        *--p = char('0' + v);
    }
    if (wert < 0)
        *--p = '-';
    return len;
}

// The text of an analog value as a day file holds it (code and raw value): nothing
// for unit keine, code 10 in the form of its mode, every other code without limits
// (a unit read from a file has none). Room for MaxCsvZahlLen characters.
size_t FormatCsvAnalog(int code, int32_t raw, char decSep, char* out);
// The form of code 10's mode (0..3).
const TCsvZahlFormat& CsvRaumFormat(int mode);

// "hh:mm:ss" into out (room for MaxCsvZeitLen characters); the number of characters.
constexpr size_t MaxCsvZeitLen = 40;
size_t FormatCsvZeit(const TUhrzeit& t, char* out);
