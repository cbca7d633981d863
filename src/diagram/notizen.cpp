/*
 * Keeps a collection of dated notes in time order and reads and writes it as a binary file. The
 * file holds a magic byte sequence, a 16-bit little-endian version, then records, each a mark, a
 * fixed nine-byte body and two length-prefixed UTF-8 texts. Load checks these parts in that order
 * and reports the first that fails; Save builds the whole file in memory and hands it to
 * CTempFileWriter. Insert keeps the vector sorted by date and time through FindFirstLater, and
 * GetNotizIndices depends on that order for its binary searches. m_Modified tells whether the
 * collection still matches the file last loaded or saved.
 */
#include "notizen.h"

#include "byteorder.h"
#include "components.h"
#include "emptyobject.h"
#include "safeopen.h"
#include "tempfilewriter.h"
#include "xmlsettings.h"

#include <wx/datstrm.h>
#include <wx/debug.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/translation.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

// Filled by InitNotizKategorien; until then GetNotizKategorieTxt gives empty text for every
// category.
wxArrayString NotizKategorien;

namespace {

// wxTRANSLATE only marks the texts for the translation catalogue; it does not translate them here.
const char* const NotizKategorienTab[AnzNotizKategorien] = {
    wxTRANSLATE("Kommentar"), wxTRANSLATE("Anlage"), wxTRANSLATE("Wartung"),
    wxTRANSLATE("Programmierung"), wxTRANSLATE("Parameter")};

// Precedes every record; ReadRecords fails on any other four bytes.
const uint8_t RecordMark[4] = {'N', '>', '>', '>'};

// Bytes of a record body before its two texts: year (2), month, day, hour, minute,
// second, category, node.
constexpr size_t FixedBodySize = 9;

bool ReadExactly(wxInputStream& in, void* buf, size_t size)
{
    // A zero-length read succeeds without touching the stream, as an empty text needs.
    if (size == 0)
        return true;
    in.Read(buf, size);
    return in.LastRead() == size;
}

// A text as count and UTF-8 bytes. A count beyond the end of the stream is damage,
// not a reason to allocate it.
bool ReadText(wxInputStream& in, wxString& text)
{
    uint8_t len[4];
    if (!ReadExactly(in, len, sizeof len))
        return false;
    const uint32_t n = GetLE32(len);
    const wxFileOffset length = in.GetLength();
    const wxFileOffset pos = in.TellI();
    // A stream that cannot report its length or position fails here too. Example: with 100 bytes
    // left, a count of 1000 fails before anything is allocated.
    if (length == wxInvalidOffset || pos == wxInvalidOffset || wxFileOffset(n) > length - pos)
        return false;
    std::vector<char> bytes(n);
    if (!ReadExactly(in, bytes.data(), n))
        return false;
    text = wxString::FromUTF8(bytes.data(), n);
    return true;
}

} // namespace

void InitNotizKategorien()
{
    std::vector<wxString> texts;
    for (const char* t : NotizKategorienTab)
        texts.push_back(wxString::FromUTF8(t));
    NotizKategorien = QVArrayString(AnzNotizKategorien, texts.data(), QVArrayString::ModePlain);
}

wxString GetNotizKategorieTxt(int kategorie)
{
    return kategorie >= 0 && size_t(kategorie) < NotizKategorien.size() ? NotizKategorien[kategorie] : wxString();
}

bool TNotiz::Read(wxInputStream& in)
{
    uint8_t b[FixedBodySize];
    if (!ReadExactly(in, b, sizeof b))
        return false;
    // Bytes 0 and 1 hold the year little-endian, 2 the month, 3 the day; TDatum takes day, month,
    // year.
    m_Datum = TDatum(b[3], b[2], GetLE16(b));
    m_Uhrzeit = TUhrzeit(b[4], b[5], b[6], 0);
    // An unknown category byte, AnzNotizKategorien or more, falls back to category 0.
    m_Kategorie = b[7] < AnzNotizKategorien ? b[7] : 0;
    m_CanKnoten = b[8];
    // Author before text, the order Write uses.
    return ReadText(in, m_Autor) && ReadText(in, m_Text);
}

void TNotiz::Write(wxDataOutputStream& out) const
{
    // Fields go out in the order TNotiz::Read expects; the byte order is set on the stream by the
    // caller, little-endian in Save.
    out.Write16(wxUint16(m_Datum.m_Jahr));
    out.Write8(wxUint8(m_Datum.m_Monat));
    out.Write8(wxUint8(m_Datum.m_Tag));
    out.Write8(wxUint8(m_Uhrzeit.m_Std));
    out.Write8(wxUint8(m_Uhrzeit.m_Min));
    out.Write8(wxUint8(m_Uhrzeit.m_Sek));
    out.Write8(wxUint8(m_Kategorie));
    out.Write8(wxUint8(m_CanKnoten));
    out.WriteString(m_Autor);
    out.WriteString(m_Text);
}

void TNotizenFilter::SetZeitraum(const TDatum& von, const TDatum& bis)
{
    // A reversed range is refused and the old range stays.
    wxCHECK_RET(von <= bis, "von <= bis");
    m_Von = von;
    m_Bis = bis;
}

const char CNotizen::Magic[18] = {'Q', 'V', '_', 'D', 'A', 'B', 'R', 'E', 'L',
                                  '_', 'N', 'O', 'T', 'E', 'P', 'A', 'D', '_'};

int CNotizen::Load(const wxString& path)
{
    // Cleared first, so every failed load leaves an empty collection.
    m_NotizPtrArr.clear();
    m_Modified = false;

    wxLogNull noLog;
    // Not blocking and regular files only: a FIFO must not hang the program, a folder
    // opens on some systems but reads nothing.
    FILE* fp = OpenRegularFileForReading(path);
    if (!fp)
        return errno == ENOENT || errno == ENOTDIR ? LoadMissing : LoadNoAccess;
    // wxFFile takes over the FILE* and closes it when it goes out of scope.
    wxFFile file(fp);

    // Whatever goes wrong from here leaves the collection different from the file.
    m_Modified = true;
    wxFFileInputStream in(file);
    char magic[sizeof Magic];
    if (!ReadExactly(in, magic, sizeof magic) || std::memcmp(magic, Magic, sizeof Magic) != 0)
        return LoadDamaged;
    uint8_t version[2];
    if (!ReadExactly(in, version, sizeof version))
        return LoadDamaged;
    // Any version up to Version is read with the one record layout below.
    if (GetLE16(version) > Version)
        return LoadTooNew;
    // Records read before a damaged one stay in the collection.
    if (!ReadRecords(in))
        return LoadDamaged;
    m_Modified = false;
    return LoadOk;
}

bool CNotizen::ReadRecords(wxInputStream& in)
{
    for (;;) {
        uint8_t mark[sizeof RecordMark];
        in.Read(mark, sizeof mark);
        // A few stray bytes at the very end are no record.
        if (in.LastRead() < sizeof mark)
            return in.GetLastError() == wxSTREAM_EOF;
        if (std::memcmp(mark, RecordMark, sizeof mark) != 0)
            return false;
        auto notiz = std::make_unique<TNotiz>();
        if (!notiz->Read(in))
            return false;
        // The file's order is the order the notes were kept in; equal times stay as they are.
        m_NotizPtrArr.push_back(std::move(notiz));
    }
}

bool CNotizen::Save(const wxString& path)
{
    // The file is built in memory first, so a failed encoding leaves the file on disk as it was.
    wxMemoryOutputStream mem;
    {
        wxDataOutputStream out(mem, wxConvUTF8);
        // Little-endian, matching GetLE16 and GetLE32 when reading.
        out.BigEndianOrdered(false);
        out.Write8(reinterpret_cast<const wxUint8*>(Magic), sizeof Magic);
        // The current Version is written whatever version was loaded.
        out.Write16(Version);
        for (const auto& notiz : m_NotizPtrArr) {
            out.Write8(RecordMark, sizeof RecordMark);
            notiz->Write(out);
        }
    }
    if (mem.GetLastError() != wxSTREAM_NO_ERROR)
        return false;

    const wxStreamBuffer* buf = mem.GetOutputStreamBuffer();
    CTempFileWriter writer(path);
    // m_Modified stays true when writing or committing fails.
    if (!writer.Write(buf->GetBufferStart(), size_t(mem.GetSize())) || !writer.Commit())
        return false;
    m_Modified = false;
    return true;
}

const TNotiz& CNotizen::operator[](int index) const
{
    // Out of range, an assertion fires and the result of EmptyObject<TNotiz>() is returned.
    wxCHECK_MSG(index >= 0 && index < GetAnzNotizen(), EmptyObject<TNotiz>(), "index < GetAnzNotizen()");
    return *m_NotizPtrArr[index];
}

int CNotizen::Add(const TNotiz& notiz)
{
    return Insert(std::make_unique<TNotiz>(notiz));
}

int CNotizen::Insert(std::unique_ptr<TNotiz> notiz)
{
    wxCHECK_MSG(notiz, -1, "notiz");
    // Inserted after every note with the same time, so equal times keep their order of insertion;
    // -1 means no later note, so the new one goes last. Example: 8:00, 9:00, 9:00, 10:00 and a new
    // 9:00 gives index 3.
    int index = FindFirstLater(notiz->GetDatumUhrzeit());
    if (index < 0)
        index = GetAnzNotizen();
    m_NotizPtrArr.insert(m_NotizPtrArr.begin() + index, std::move(notiz));
    m_Modified = true;
    return index;
}

void CNotizen::Delete(int index)
{
    if (index < 0 || index >= GetAnzNotizen())
        return;
    m_NotizPtrArr.erase(m_NotizPtrArr.begin() + index);
    m_Modified = true;
}

int CNotizen::SetNotiz(int index, const TNotiz& notiz)
{
    wxCHECK_MSG(index >= 0 && index < GetAnzNotizen(), -1, "index < GetAnzNotizen()");
    // With the same time the note keeps its slot; otherwise it is deleted and added again to keep
    // the order, so the returned index may differ from the given one.
    if (m_NotizPtrArr[index]->GetDatumUhrzeit() == notiz.GetDatumUhrzeit()) {
        *m_NotizPtrArr[index] = notiz;
        m_Modified = true;
        return index;
    }
    Delete(index);
    return Add(notiz);
}

void CNotizen::Clear()
{
    m_NotizPtrArr.clear();
    m_Modified = true;
}

int CNotizen::FindFirstLater(const TDatumUhrzeit& zeitp) const
{
    const auto it = std::upper_bound(m_NotizPtrArr.begin(), m_NotizPtrArr.end(), zeitp,
                                     [](const TDatumUhrzeit& z, const std::unique_ptr<TNotiz>& n) {
                                         return z < n->GetDatumUhrzeit();
                                     });
    // -1 instead of the count when no note is later; Insert and GetNotizIndices treat it as the
    // end.
    return it == m_NotizPtrArr.end() ? -1 : int(it - m_NotizPtrArr.begin());
}

int CNotizen::FindFirstNotEarlier(const TDatumUhrzeit& zeitp) const
{
    const auto it = std::lower_bound(m_NotizPtrArr.begin(), m_NotizPtrArr.end(), zeitp,
                                     [](const std::unique_ptr<TNotiz>& n, const TDatumUhrzeit& z) {
                                         return n->GetDatumUhrzeit() < z;
                                     });
    // Returns the count when every note is earlier.
    return int(it - m_NotizPtrArr.begin());
}

std::vector<int> CNotizen::GetNotizIndices(const TNotizenFilter& filter) const
{
    std::vector<int> indices;
    if (m_NotizPtrArr.empty())
        return indices;
    // An invalid date leaves that side of the range open.
    const int first = filter.m_Von.IsValid() ? FindFirstNotEarlier(TDatumUhrzeit(filter.m_Von, TUhrzeit(0, 0, 0))) : 0;
    int last = GetAnzNotizen() - 1;
    if (filter.m_Bis.IsValid()) {
        // The end day counts through 23:59:59. Example: notes on days 1, 2, 2, 3 with Von and Bis
        // both day 2 give first 1 and later 3, so the indices 1 and 2.
        const int later = FindFirstLater(TDatumUhrzeit(filter.m_Bis, TUhrzeit(23, 59, 59)));
        last = later < 0 ? GetAnzNotizen() - 1 : later - 1;
    }
    // When no note falls in the range, first is last + 1 and the list stays empty.
    for (int i = first; i <= last; ++i)
        indices.push_back(i);
    return indices;
}

void CNotizen::Swap(CNotizen& other) noexcept
{
    // Swaps the notes and the modified flag together, so each collection keeps its own match with
    // its file.
    m_NotizPtrArr.swap(other.m_NotizPtrArr);
    std::swap(m_Modified, other.m_Modified);
}
