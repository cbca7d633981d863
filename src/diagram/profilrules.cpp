/*
 * Normalises the dialog's standard value range and builds the warning shown before values are
 * added to a profile's analog and digital lists.
 */
#include "profilrules.h"

#include <wx/intl.h>

#include <algorithm>

void NormalizeYStdRange(int& yMin, int& yMax)
{
    int lo = std::min(yMin, yMax);
    int hi = std::max(yMin, yMax);
    // A too narrow span widens upwards, so 10..12 becomes 10..15. Near the top it is pushed down
    // instead, so 278..279 becomes 275..280.
    if (hi < lo + YStdMinSpan) {
        hi = lo + YStdMinSpan;
        if (hi > YStdLimitMax) {
            hi = YStdLimitMax;
            lo = YStdLimitMax - YStdMinSpan;
        }
    }
    yMin = lo;
    yMax = hi;
}

namespace {

wxString LimitLine(bool analog, int n, int f, int max)
{
    if (f <= 0)
        return wxString();
    // A full list refuses any addition. A list with room for only some of the values names how
    // many fit: n 18, f 5, max 20 gives 2.
    if (n >= max)
        return (analog ? _("Es kann kein analoger Messwert hinzugefügt werden.")
                       : _("Es kann kein digitaler Messwert hinzugefügt werden.")) +
               " " + _("Die maximale Anzahl ist bereits erreicht.");
    if (n + f <= max)
        return wxString();
    const int fit = max - n;
    const wxString fmt = analog ? wxPLURAL("Es kann maximal %d analoger Messwert hinzugefügt werden.",
                                           "Es können maximal %d analoge Messwerte hinzugefügt werden.", fit)
                                : wxPLURAL("Es kann maximal %d digitaler Messwert hinzugefügt werden.",
                                           "Es können maximal %d digitale Messwerte hinzugefügt werden.", fit);
    return wxString::Format(fmt, fit);
}

} // namespace

wxString ProfilAddLimitText(int nAna, int fAna, int nDig, int fDig, int max)
{
    const wxString ana = LimitLine(true, nAna, fAna, max);
    const wxString dig = LimitLine(false, nDig, fDig, max);
    // A line feed joins the two lines only when both warn.
    if (!ana.empty() && !dig.empty())
        return ana + "\n" + dig;
    return ana + dig;
}
