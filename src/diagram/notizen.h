// A customer's notes (short dated texts about the installation) and their file
// "Notes.log" in the customer's folder.
#pragma once

#include "datumuhrzeit.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <vector>

class wxDataOutputStream;
class wxInputStream;

// The names of the note categories, indexed by a note's category; filled with their
// translations by InitNotizKategorien at start-up.
constexpr int AnzNotizKategorien = 5;
extern wxArrayString NotizKategorien;
void InitNotizKategorien();
// The category name, empty for an index outside the list.
wxString GetNotizKategorieTxt(int kategorie);

struct TNotiz {
    TDatum m_Datum;
    TUhrzeit m_Uhrzeit;      // the file keeps seconds: milliseconds are 0 after a load
    int m_Kategorie = 0;     // 0 .. AnzNotizKategorien - 1
    int m_CanKnoten = 0;     // 0 .. 62; 0: no node
    wxString m_Autor;
    wxString m_Text;         // several lines; the first is the title in lists

    TNotiz() = default;
    explicit TNotiz(const TDatumUhrzeit& zeitp) : m_Datum(zeitp.Datum()), m_Uhrzeit(zeitp.Uhrzeit()) {}

    TDatumUhrzeit GetDatumUhrzeit() const { return TDatumUhrzeit(m_Datum, m_Uhrzeit); }

    // One record's body (behind its marker). False on a short read or a text length
    // beyond the end of the stream; the note is then incomplete.
    bool Read(wxInputStream& in);
    // Writes the record's body as Read expects it.
    void Write(wxDataOutputStream& out) const;
};

// A range of whole days; an invalid date leaves that end open.
struct TNotizenFilter {
    TDatum m_Von;
    TDatum m_Bis;

    // Taken only when von is not after bis; otherwise the old range stays (asserted).
    void SetZeitraum(const TDatum& von, const TDatum& bis);
};

// The notes in ascending date and time; notes of equal time keep the order in which
// they were added.
class CNotizen {
public:
    static const char Magic[18];
    static constexpr uint16_t Version = 1;

    CNotizen() = default;
    CNotizen(const CNotizen&) = delete;
    CNotizen& operator=(const CNotizen&) = delete;

    // Replaces the notes by those of the file; a TLoadResult. A damaged file keeps the notes read
    // before the damage and counts as modified (so that the next store rewrites it);
    // so does a file of a newer format, which loads nothing.
    int Load(const wxString& path);
    // Writes a temporary file and renames it over path. On failure the old file and
    // the modified flag stay as they were.
    bool Save(const wxString& path);

    int GetAnzNotizen() const { return int(m_NotizPtrArr.size()); }
    // A bad index asserts and gives an empty note that is not part of the collection.
    const TNotiz& operator[](int index) const;

    // Inserts a copy in time order; its index.
    int Add(const TNotiz& notiz);
    int Insert(std::unique_ptr<TNotiz> notiz);
    // Nothing for an index outside the notes.
    void Delete(int index);
    // Replaces the note at index; its new index (the same unless the time changed).
    int SetNotiz(int index, const TNotiz& notiz);
    void Clear();

    // First note later than zeitp, -1 when there is none.
    int FindFirstLater(const TDatumUhrzeit& zeitp) const;
    // The notes from the filter's first day 00:00:00 to its last day 23:59:59, ascending.
    std::vector<int> GetNotizIndices(const TNotizenFilter& filter) const;

    bool IsModified() const { return m_Modified; }
    void SetModified(bool modified = true) { m_Modified = modified; }
    // Exchanges the notes and the modified flags of both collections.
    void Swap(CNotizen& other) noexcept;

private:
    // First note not earlier than zeitp.
    int FindFirstNotEarlier(const TDatumUhrzeit& zeitp) const;
    bool ReadRecords(wxInputStream& in);

    std::vector<std::unique_ptr<TNotiz>> m_NotizPtrArr;
    bool m_Modified = false;
};
