/*
 * Builds and parses data-file names of the form /LOG/YYYY/data_YYYY_MM_DD_hh_mm_ss.log, and works
 * on a name list kept sorted, together with a size list in the same order. Zero padding makes the
 * string order of the names the time order of their moments, so FindRange can search a range with
 * plain string comparison. SumSizes and CutLists then use the indices it returns.
 */
#include "readoutzeitraum.h"

#include <wx/intl.h>
#include <wx/regex.h>

#include <algorithm>

const wxString CZeitraumQuestion::KindName = "Zeitraum";

TDatumUhrzeit CReadOutZeitraum::GetLoggedFileZeitp(const wxString& name)
{
    static const wxRegEx ExtractFileNameInfo(
        ".*data_([0-9]{4})_([0-9]{2})_([0-9]{2})_([0-9]{2})_([0-9]{2})_([0-9]{2}).log", wxRE_ADVANCED);
    // A regex that fails to compile gives the all-zero moment, the same as a name that does not
    // match.
    wxCHECK_MSG(ExtractFileNameInfo.IsValid(), TDatumUhrzeit(), "REGEX ExtractFileNameInfo Error");
    TDatumUhrzeit t;
    if (!ExtractFileNameInfo.Matches(name))
        return t;
    int v[6];
    for (int i = 0; i < 6; ++i) {
        long n = 0;
        v[i] = ExtractFileNameInfo.GetMatch(name, i + 1).ToLong(&n) ? int(n) : 0;
    }
    t.m_Jahr = v[0];
    t.m_Monat = v[1];
    t.m_Tag = v[2];
    t.m_Std = v[3];
    t.m_Min = v[4];
    t.m_Sek = v[5];
    t.m_MSek = 0;
    return t;
}

wxString CReadOutZeitraum::GetLoggedFileName(const TDatumUhrzeit& t)
{
    // The year appears twice, once as the folder and once in the name, so names built here compare
    // correctly against listed names.
    return wxString::Format("/LOG/%04d/data_%04d_%02d_%02d_%02d_%02d_%02d.log", t.m_Jahr, t.m_Jahr, t.m_Monat, t.m_Tag,
                            t.m_Std, t.m_Min, t.m_Sek);
}

bool CReadOutZeitraum::HasLongZeitraum(const wxArrayString& names)
{
    if (names.IsEmpty())
        return false;
    const TDatumUhrzeit first = GetLoggedFileZeitp(names[0]);
    const TDatumUhrzeit last = GetLoggedFileZeitp(names.Last());
    if (!first.IsValid() || !last.IsValid())
        return false;
    // Integer division counts only whole days. A span of 8 days gives true; a span of 7 days 23
    // hours gives 7, so false.
    const wxLongLong minutes = (last.GetDateTime() - first.GetDateTime()).GetMinutes();
    return minutes / 1440 > 7;
}

wxString CReadOutZeitraum::GetSizeTxt(int64_t bytes)
{
    // Rounds up, and gives 0 for zero or negative sizes. 999000 bytes gives 999 kB; 999001 gives
    // ceilDiv 10, so "1.0 MB"; 999900001 gives 100, so "1.00 GB".
    const auto ceilDiv = [](int64_t n, int64_t d) { return n <= 0 ? int64_t(0) : (n + d - 1) / d; };
    wxString s;
    if (bytes < 999001)
        s = wxString::Format(_("%s kB"), wxString::Format("%d", int(ceilDiv(bytes, 1000))));
    else if (bytes <= 999900000)
        s = wxString::Format(_("%s MB"), wxString::Format("%02.01f", double(ceilDiv(bytes, 100000)) / 10.0));
    else
        s = wxString::Format(_("%s GB"), wxString::Format("%03.02f", double(ceilDiv(bytes, 10000000)) / 100.0));
    return wxString::Format("(%s)", s);
}

void CReadOutZeitraum::FindRange(const wxArrayString& names, const TDatum& from, const TDatum& to, int& first,
                                 int& last)
{
    first = last = -1;
    if (from > to)
        return;
    const wxString low = GetLoggedFileName(TDatumUhrzeit(from, TUhrzeit(0, 0, 0, 0)));
    const wxString high = GetLoggedFileName(TDatumUhrzeit(to, TUhrzeit(23, 59, 59, 0)));
    const auto begin = names.begin();
    const auto end = names.end();
    // lower_bound finds the first name at or after from 00:00:00, and upper_bound finds the first
    // name after to 23:59:59. Both need the names in ascending order.
    const auto lo = std::lower_bound(begin, end, low, [](const wxString& a, const wxString& b) { return a < b; });
    const auto hi = std::upper_bound(begin, end, high, [](const wxString& a, const wxString& b) { return a < b; });
    if (lo != end)
        first = int(lo - begin);
    if (hi != begin)
        last = int(hi - begin) - 1;
}

int64_t CReadOutZeitraum::SumSizes(const std::vector<int64_t>& sizes, int first, int last)
{
    int64_t sum = 0;
    if (first < 0 || last < first)
        return 0;
    // Also stops at the end of sizes, so a sizes list shorter than the range only adds up what it
    // holds.
    for (int i = first; i <= last && i < int(sizes.size()); ++i)
        sum += sizes[i];
    return sum;
}

void CReadOutZeitraum::CutLists(wxArrayString& names, std::vector<int64_t>& sizes, int first, int last)
{
    if (first < 0 || last < first) {
        names.Clear();
        sizes.clear();
        return;
    }
    // The tail is cut first, so that the index first still points at the same element when the
    // head is removed.
    if (last + 1 < int(names.GetCount()))
        names.RemoveAt(last + 1, names.GetCount() - last - 1);
    if (last + 1 < int(sizes.size()))
        sizes.resize(last + 1);
    names.RemoveAt(0, std::min<size_t>(first, names.GetCount()));
    sizes.erase(sizes.begin(), sizes.begin() + std::min<size_t>(first, sizes.size()));
}
