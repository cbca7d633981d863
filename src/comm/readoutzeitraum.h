// Choosing a range of days among the data files of a file-based logger. The file
// names carry the moment each file begins; the range keeps the files that begin
// between the from day 00:00:00 and the to day 23:59:59. The dialog sits on top of
// this in the GUI library.
#pragma once

#include "datumuhrzeit.h"
#include "interaction.h"

#include <wx/arrstr.h>
#include <wx/string.h>
#include <cstdint>
#include <vector>

class CReadOutZeitraum {
public:
    // Date and time from a data-file name; all fields 0 when it is not one.
    static TDatumUhrzeit GetLoggedFileZeitp(const wxString& name);
    // The data-file name of a moment.
    static wxString GetLoggedFileName(const TDatumUhrzeit& zeitp);
    // The listed files span more than seven whole days.
    static bool HasLongZeitraum(const wxArrayString& names);
    // "(12 kB)", "(1.5 MB)", "(2.00 GB)" in the locale's number format.
    static wxString GetSizeTxt(int64_t bytes);

    // The files between from (00:00:00) and to (23:59:59) of the sorted names:
    // first and last index, both -1 when none; from after to gives none.
    static void FindRange(const wxArrayString& names, const TDatum& from, const TDatum& to, int& first, int& last);
    // Sum of the sizes first..last, 0 without a range.
    static int64_t SumSizes(const std::vector<int64_t>& sizes, int first, int last);
    // Cuts both lists to first..last; with first -1 both become empty.
    static void CutLists(wxArrayString& names, std::vector<int64_t>& sizes, int first, int last);
};

// The question of the read-out when the listed files span more than a week: the
// answer shortens both lists in place (to nothing when the range holds no file).
class CZeitraumQuestion : public CQuestion {
public:
    static const wxString KindName;
    wxString Kind() const override { return KindName; }

    CZeitraumQuestion(wxArrayString& names, std::vector<int64_t>& sizes) : m_Names(names), m_Sizes(sizes) {}

    wxArrayString& m_Names;
    std::vector<int64_t>& m_Sizes;
};
