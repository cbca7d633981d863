#include "shortnames.h"

#include <wx/crt.h>

#include <algorithm>

wxString NameEllipsis()
{
    return wxString::FromUTF8("\xE2\x80\xA6");
}

namespace {

bool IsDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}

// s[i] belongs to a number: a digit, or a decimal point or comma between two digits
// ("1.25" and "1,25" are one number each).
bool InNumber(const wxString& s, size_t i)
{
    if (i >= s.length())
        return false;
    const wxUniChar c = s[i];
    if (IsDigit(c))
        return true;
    return (c == '.' || c == ',') && i > 0 && i + 1 < s.length() && IsDigit(s[i - 1]) && IsDigit(s[i + 1]);
}

// A cut at i would split a number: what is left of it would read as another one.
bool SplitsNumber(const wxString& s, size_t i)
{
    return i > 0 && i < s.length() && InNumber(s, i - 1) && InNumber(s, i);
}

// A word or a number begins at i (after a blank or a dot, or where a number begins).
bool StartsWord(const wxString& s, size_t i)
{
    if (InNumber(s, i))
        return !InNumber(s, i - 1);
    const wxUniChar c = s[i], before = s[i - 1];
    return !wxIsspace(c) && (wxIsspace(before) || before == '.' || before == '-' || before == '/');
}

// Where the ends that a shortened name may keep begin, shortest first: the number it
// ends with (or nothing), then ever more of its last words, none before lead.
std::vector<size_t> Ends(const wxString& s, size_t lead = 0)
{
    const size_t n = s.length();
    size_t number = n;
    while (number > 0 && InNumber(s, number - 1))
        --number;
    std::vector<size_t> ends{number > 0 ? number : n};
    for (size_t i = ends.front(); i-- > std::max<size_t>(lead, 1);)
        if (StartsWord(s, i))
            ends.push_back(i);
    return ends;
}

// A label "designation - description" whose designation ends in a number (the
// model's default name, "2/Ausgang 3"): the length of that designation, else 0. That
// number says which value the label is of.
size_t Lead(const wxString& s)
{
    const size_t dash = s.find(" - ");
    if (dash == wxString::npos || dash == 0 || !InNumber(s, dash - 1))
        return 0;
    return dash;
}

class TShortener {
public:
    explicit TShortener(const std::function<int(const wxString&)>& width) : m_Width(width) {}

    // name in most pixels, keeping its end from index end on and its first lead
    // letters (Lead) whole.
    wxString Shorten(const wxString& name, int most, size_t end, size_t lead = 0) const
    {
        if (name.empty() || m_Width(name) <= most)
            return name;
        const wxString tail = name.Mid(end);
        const size_t fits = Longest(name, most, 0, end, tail);
        if (lead == 0 || lead >= end || fits >= lead)
            return Shown(name, most, fits, tail);
        // The designation's number does not fit beside the end: the designation and
        // what fits after it; else the designation cut as a name of its own.
        if (m_Width(Join(name, lead, wxString())) <= most)
            return Join(name, Longest(name, most, lead, end, wxString()), wxString());
        const wxString designation = name.Left(lead);
        const wxString shown = Shorten(designation, most - m_Width(NameEllipsis()), Ends(designation).front());
        const wxString number = designation.Mid(Ends(designation).front());
        if (!shown.empty() && shown != NameEllipsis() && shown.EndsWith(number))
            return shown + NameEllipsis();
        return Shown(name, most, fits, tail);
    }

private:
    // The longest beginning of name, from least letters on, that fits in most before
    // the ellipsis and tail, without splitting a number; least where none fits.
    size_t Longest(const wxString& name, int most, size_t least, size_t end, const wxString& tail) const
    {
        size_t fits = least, fails = std::min(end, name.length() - 1) + 1;
        while (fails - fits > 1) {
            const size_t mid = (fits + fails) / 2;
            (m_Width(Join(name, mid, tail)) <= most ? fits : fails) = mid;
        }
        while (fits > least && SplitsNumber(name, fits))
            --fits;
        return fits;
    }

    // What name shows with its first fits letters before the ellipsis and tail.
    wxString Shown(const wxString& name, int most, size_t fits, const wxString& tail) const
    {
        if (fits > 0)
            return Join(name, fits, tail);
        // Not even the first letter fits beside the end: the end alone, else what fits of
        // its last words (a number whole or not at all), else the name's first letter.
        for (size_t cut = 0; cut < tail.length(); ++cut)
            if (!SplitsNumber(tail, cut) && !wxIsspace(tail[cut]) && m_Width(NameEllipsis() + tail.Mid(cut)) <= most)
                return NameEllipsis() + tail.Mid(cut);
        // Else the first letter (its number whole), else the ellipsis alone, else
        // nothing: what is shown never runs past its cell.
        size_t first = 1;
        while (SplitsNumber(name, first))
            ++first;
        const wxString head = Join(name, first, wxString());
        if (m_Width(head) <= most)
            return head;
        return m_Width(NameEllipsis()) <= most ? NameEllipsis() : wxString();
    }

    // The first head letters of name, without the blanks a cut leaves, the ellipsis and tail.
    static wxString Join(const wxString& name, size_t head, const wxString& tail)
    {
        wxString begin = name.Left(head);
        begin.Trim(true);
        // Nor the dash before a description ("Ausgang 2 -").
        if (begin.EndsWith(" -"))
            begin.RemoveLast().Trim(true);
        if (begin.empty())
            begin = name.Left(1);
        return begin + NameEllipsis() + tail;
    }

    const std::function<int(const wxString&)>& m_Width;
};

} // namespace

std::vector<wxString> ShortenNames(const std::vector<TNameCell>& cells,
                                   const std::function<int(const wxString&)>& width)
{
    const TShortener shortener(width);
    const size_t anz = cells.size();
    std::vector<std::vector<size_t>> ends;
    std::vector<size_t> level(anz, 0), leads;
    std::vector<wxString> shown;
    for (const TNameCell& cell : cells) {
        leads.push_back(Lead(cell.name));
        ends.push_back(Ends(cell.name, leads.back()));
        shown.push_back(shortener.Shorten(cell.name, cell.most, ends.back().front(), leads.back()));
    }
    // Two different names that read alike keep more of their ends, until they differ
    // or there is no more to keep.
    for (bool changed = true; changed;) {
        changed = false;
        std::vector<bool> alike(anz, false);
        for (size_t i = 0; i < anz; ++i)
            for (size_t j = i + 1; j < anz; ++j)
                if (shown[i] == shown[j] && cells[i].name != cells[j].name)
                    alike[i] = alike[j] = true;
        for (size_t i = 0; i < anz; ++i)
            if (alike[i] && level[i] + 1 < ends[i].size()) {
                shown[i] = shortener.Shorten(cells[i].name, cells[i].most, ends[i][++level[i]], leads[i]);
                changed = true;
            }
    }
    return shown;
}
