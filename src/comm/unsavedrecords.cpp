#include "unsavedrecords.h"

#include "csvform.h"
#include "devlist.h"
#include "filedesc.h"
#include "interaction.h"
#include "setupdata.h"
#include "setupfile.h"
#include "replacingwriter.h"
#include "tempfilewriter.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/numformatter.h>
#include <wx/translation.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

const wxString TUnsavedRecords::FileName = "Ungespeichert.csv";
const wxString TUnsavedRecords::IndexName = ".Ungespeichert.csv.idx";

namespace {

constexpr char Sep = ';';
const std::string Bom = "\xEF\xBB\xBF";
const std::string LineEnd = "\r\n";
// The bytes at the file's begin and at the committed end that tell an edited file.
constexpr uint64_t CheckLen = 4096;
// Never follow a link at the file's name: what it leads to is not the customer's.
constexpr int OpenFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

// Date and time as the export writes them, between them sep.
std::string DateTimeText(const TDatum& datum, const TUhrzeit& zeit, char sep)
{
    char buf[MaxCsvZeitLen];
    return datum.StrIso().ToStdString() + sep + std::string(buf, FormatCsvZeit(zeit, buf));
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The cells of a line, quoted as CSV quotes them: a cell in double quotes may hold the
// separator, and "" in it is one ". A spreadsheet program may save any cell quoted.
class TCsvCells {
public:
    explicit TCsvCells(std::string_view line) : m_Line(line) {}
    // The next cell's text, valid up to the next call; false behind the last cell.
    bool Next(std::string_view& cell)
    {
        if (m_At > m_Line.size())
            return false;
        if (m_At == m_Line.size() || m_Line[m_At] != '"') {
            const size_t end = std::min(m_Line.find(Sep, m_At), m_Line.size());
            cell = m_Line.substr(m_At, end - m_At);
            m_At = end + 1;
            return true;
        }
        m_Cell.clear();
        size_t i = m_At + 1;
        for (;;) {
            const size_t quote = m_Line.find('"', i);
            if (quote == std::string_view::npos) {  // never closed: the rest of the line
                m_Cell.append(m_Line.substr(i));
                i = m_Line.size();
                break;
            }
            m_Cell.append(m_Line.substr(i, quote - i));
            i = quote + 1;
            if (i >= m_Line.size() || m_Line[i] != '"')
                break;
            m_Cell += '"';
            ++i;
        }
        // Anything between the closing quote and the separator belongs to the cell.
        const size_t end = std::min(m_Line.find(Sep, i), m_Line.size());
        m_Cell.append(m_Line.substr(i, end - i));
        m_At = end + 1;
        cell = m_Cell;
        return true;
    }

private:
    std::string_view m_Line;
    size_t m_At = 0;
    std::string m_Cell;
};

// A header line's hash, its cells quoted as our header quotes them (only where they
// need it), so that a header saved with every cell quoted is the same header.
uint64_t HeaderHashOf(std::string_view line)
{
    if (line.find('"') == std::string_view::npos)
        return TUnsavedIndex::Hash(line.data(), line.size());
    std::string canonical;
    TCsvCells cells(line);
    std::string_view cell;
    for (bool first = true; cells.Next(cell); first = false) {
        if (!first)
            canonical += Sep;
        if (cell.find_first_of("\";\n") == std::string_view::npos) {
            canonical += cell;
            continue;
        }
        canonical += '"';
        for (const char c : cell)
            canonical.append(c == '"' ? 2 : 1, c);
        canonical += '"';
    }
    return TUnsavedIndex::Hash(canonical);
}

// The hash of a record's key: its stamp and its values as numbers, whatever form a
// line gives them ("45,0", "45.0" and "45"; "2000-01-01" and "01.01.2000"), so that a
// file saved by a spreadsheet program still tells the records it keeps. Empty cells
// at the end count for nothing.
class TKeyHash {
public:
    void Stamp(int64_t y, int64_t mo, int64_t d, int64_t h, int64_t mi, int64_t s)
    {
        Word(uint64_t(y) << 32 ^ (uint64_t(mo) & 0xFFFF) << 16 ^ (uint64_t(d) & 0xFFFF));
        Word((uint64_t(h) & 0xFFFF) << 32 ^ (uint64_t(mi) & 0xFFFF) << 16 ^ (uint64_t(s) & 0xFFFF));
    }
    // A stamp's date and time as a line writes them; false when they are no stamp.
    bool StampText(std::string_view date, std::string_view time)
    {
        int64_t dp[3], tp[3] = {0, 0, 0};
        size_t dLen[3], tLen[3];
        char dSep = 0, tSep = 0;
        const int nd = Groups(date, dp, dLen, dSep), nt = Groups(time, tp, tLen, tSep);
        if (nd != 3 || nt < 2)
            return false;
        if (dLen[0] >= 3)
            Stamp(dp[0], dp[1], dp[2], tp[0], tp[1], tp[2]);
        else if (dSep == '/')  // month/day/year
            Stamp(dp[2] < 100 ? dp[2] + 2000 : dp[2], dp[0], dp[1], tp[0], tp[1], tp[2]);
        else
            Stamp(dp[2] < 100 ? dp[2] + 2000 : dp[2], dp[1], dp[0], tp[0], tp[1], tp[2]);
        return true;
    }
    void Cell(std::string_view cell)
    {
        while (!cell.empty() && (cell.front() == '"' || cell.front() == ' '))
            cell.remove_prefix(1);
        while (!cell.empty() && (cell.back() == '"' || cell.back() == ' '))
            cell.remove_suffix(1);
        if (cell.empty()) {
            ++m_Empty;
            return;
        }
        int64_t mantissa;
        int64_t decimals;
        if (Number(cell, mantissa, decimals)) {
            Value(mantissa, decimals);
        } else {
            Filled();
            Word(TUnsavedIndex::Hash(cell.data(), cell.size()));
            Word(0x54000000u);
        }
    }
    void Empty(int n = 1) { m_Empty += n; }
    // A number cell: mantissa / 10^decimals.
    void Value(int64_t mantissa, int64_t decimals)
    {
        Filled();
        for (; decimals > 0 && mantissa % 10 == 0; --decimals)
            mantissa /= 10;
        Word(uint64_t(mantissa));
        Word(0x4E000000u + uint64_t(decimals));
    }
    uint64_t Done() const { return TUnsavedIndex::Mix(m_H); }

private:
    void Filled()
    {
        if (m_Empty > 0) {
            Word(0xE0000000u + uint64_t(m_Empty));
            m_Empty = 0;
        }
    }
    void Word(uint64_t v)
    {
        m_H = (m_H ^ v) * 0x9E3779B97F4A7C15ull;
        m_H ^= m_H >> 29;
    }
    // Up to three groups of digits apart by single other characters.
    static int Groups(std::string_view text, int64_t* v, size_t* len, char& sep)
    {
        int n = 0;
        size_t i = 0;
        while (i < text.size() && n < 3) {
            const size_t from = i;
            int64_t x = 0;
            while (i < text.size() && IsDigit(text[i]) && i - from < 9)
                x = x * 10 + (text[i++] - '0');
            if (i == from)
                return 0;
            v[n] = x;
            len[n++] = i - from;
            if (i == text.size())
                break;
            if (IsDigit(text[i]))
                return 0;
            if (n == 1)
                sep = text[i];
            if (n == 3 && text[i] != '.' && text[i] != ',')  // seconds' fraction: ignored
                return 0;
            ++i;
        }
        return n;
    }
    // [-]digits[separator digits], the separator ',', '.' or one wider UTF-8 character;
    // the number as mantissa and decimals.
    static bool Number(std::string_view cell, int64_t& mantissa, int64_t& decimals)
    {
        size_t i = 0;
        const bool negative = cell[0] == '-';
        if (negative)
            ++i;
        int64_t m = 0;
        int digits = 0, d = 0;
        bool sep = false;
        while (i < cell.size()) {
            const unsigned char c = static_cast<unsigned char>(cell[i]);
            if (IsDigit(char(c))) {
                if (++digits > 18)
                    return false;
                m = m * 10 + (c - '0');
                d += sep;
                ++i;
            } else if (!sep && digits > 0 && (c == ',' || c == '.' || c >= 0xC0)) {
                sep = true;
                ++i;
                while (c >= 0xC0 && i < cell.size() && (static_cast<unsigned char>(cell[i]) & 0xC0) == 0x80)
                    ++i;
                if (i == cell.size() || !IsDigit(cell[i]))
                    return false;
            } else {
                return false;
            }
        }
        if (digits == 0)
            return false;
        mantissa = negative ? -m : m;
        decimals = d;
        return true;
    }

    uint64_t m_H = TUnsavedIndex::FnvStart;
    int m_Empty = 0;  // empty cells not yet counted: those at the end never are
};

// The number FormatCsvAnalog writes of an analog value, as mantissa and decimals;
// false for none (unit keine).
bool AnalogNumber(int code, int32_t raw, int64_t& mantissa, int64_t& decimals)
{
    if (code == TEinheit::keine)
        return false;
    const bool raum = code == TEinheit::RaumTemperatur;
    // A valid unit's form from a table made once: a read-out of years asks millions of times.
    static const std::vector<TCsvZahlFormat> forms = [] {
        std::vector<TCsvZahlFormat> all;
        for (int c = 0; c < TEinheit::AnzEinheiten; ++c)
            all.push_back(TCsvZahlFormat::Of(TEinheit(c, nullptr)));
        return all;
    }();
    const TCsvZahlFormat f = raum                          ? CsvRaumFormat(TMesswAnalog::RaumMode(raw))
                             : TEinheit::IsValidCode(code) ? forms[size_t(code)]
                                                           : TCsvZahlFormat::Of(TEinheit(code, nullptr));
    int32_t wert = raum ? TMesswAnalog::RaumWert(raw) : raw;
    if (f.m_pLimits) {
        if (wert < f.m_pLimits->min)
            wert = f.m_pLimits->belowMin;
        else if (wert > f.m_pLimits->max)
            wert = f.m_pLimits->aboveMax;
    }
    mantissa = wert;
    decimals = f.m_Decimals;
    return true;
}

// The lines of a part of a file, read in chunks; each one's text without its end (CR
// LF, LF or CR), and its bytes with it.
class TLineReader {
public:
    TLineReader(int fd, uint64_t from, uint64_t to) : m_Fd(fd), m_Pos(from), m_End(to), m_BufStart(from) {}
    bool Next(std::string_view& text, std::string_view& raw, uint64_t& start)
    {
        for (;;) {
            const size_t i = m_Buf.find_first_of("\r\n", m_At);
            if (i != std::string::npos && (m_Buf[i] == '\n' || i + 1 < m_Buf.size() || m_Pos >= m_End)) {
                const size_t endLen = m_Buf[i] == '\r' && i + 1 < m_Buf.size() && m_Buf[i + 1] == '\n' ? 2 : 1;
                Take(i - m_At, i + endLen - m_At, text, raw, start);
                return true;
            }
            if (m_Pos < m_End) {
                Fill();
                continue;
            }
            if (m_At >= m_Buf.size())
                return false;
            Take(m_Buf.size() - m_At, m_Buf.size() - m_At, text, raw, start);
            return true;
        }
    }
    bool Failed() const { return m_Failed; }
    // Where the lines read end: the part's end, or less when the file was shorter.
    uint64_t End() const { return m_End; }

private:
    void Take(size_t textLen, size_t rawLen, std::string_view& text, std::string_view& raw, uint64_t& start)
    {
        text = std::string_view(m_Buf).substr(m_At, textLen);
        raw = std::string_view(m_Buf).substr(m_At, rawLen);
        start = m_BufStart + m_At;
        m_At += rawLen;
    }
    void Fill()
    {
        m_Buf.erase(0, m_At);
        m_BufStart += m_At;
        m_At = 0;
        const size_t want = size_t(std::min<uint64_t>(64 * 1024, m_End - m_Pos));
        const size_t had = m_Buf.size();
        m_Buf.resize(had + want);
        const ssize_t n = ::pread(m_Fd, &m_Buf[had], want, off_t(m_Pos));
        if (n <= 0) {
            m_Failed = n < 0;
            m_End = m_Pos;  // shorter than it was: what was read counts
            m_Buf.resize(had);
            return;
        }
        m_Buf.resize(had + size_t(n));
        m_Pos += uint64_t(n);
    }

    int m_Fd;
    uint64_t m_Pos, m_End, m_BufStart;
    std::string m_Buf;
    size_t m_At = 0;
    bool m_Failed = false;
};

// The decimal separator in the value cells of a record's line (those behind the
// fourth cell): ',', '.' or a wider one; empty when its values show none.
std::string FormOfLine(std::string_view line)
{
    TCsvCells cells(line);
    std::string_view cell;
    for (int i = 0; i < 4; ++i)
        if (!cells.Next(cell))
            return std::string();
    while (cells.Next(cell)) {
        for (size_t i = 0; i < cell.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(cell[i]);
            if (c == '-' || (c >= '0' && c <= '9'))
                continue;
            if (c != ',' && c != '.' && c < 0x80)
                return std::string();  // no number: a damaged or foreign line tells nothing
            size_t len = 1;  // a wider separator: its whole UTF-8 sequence
            while (c >= 0x80 && i + len < cell.size() && (static_cast<unsigned char>(cell[i + len]) & 0xC0) == 0x80 &&
                   len < 4)
                ++len;
            return std::string(cell.substr(i, len));
        }
    }
    return std::string();
}

// The hash of bytes [from, to) of the file; 0 when they cannot be read.
uint64_t HashOfPart(int fd, uint64_t from, uint64_t to)
{
    std::string bytes(size_t(to - from), '\0');
    return bytes.empty() || ::pread(fd, bytes.data(), bytes.size(), off_t(from)) == ssize_t(bytes.size())
               ? TUnsavedIndex::Hash(bytes)
               : 0;
}

// Fills the checks of a file committed to length.
void SetChecks(int fd, uint64_t length, TUnsavedIndexHead& head)
{
    head.m_Length = head.m_Pending = length;
    head.m_BeginCheck = HashOfPart(fd, 0, std::min(length, CheckLen));
    head.m_EndCheck = HashOfPart(fd, length - std::min(length, CheckLen), length);
}

void SetForm(TUnsavedIndexHead& head, const std::string& form)
{
    if (head.m_Form[0] == '\0' && !form.empty() && form.size() < sizeof head.m_Form)
        std::memcpy(head.m_Form, form.data(), form.size() + 1);
}

bool IsRecordLine(std::string_view line)
{
    // A record's line begins with the read-out's date, quoted or not; anything else is
    // a header.
    const size_t at = !line.empty() && line[0] == '"' ? 1 : 0;
    return line.size() > at && IsDigit(line[at]);
}

// Syncs a folder, so that a name made in it survives a crash.
void SyncFolder(const wxString& dir)
{
    const int fd = ::open(dir.empty() ? "." : static_cast<const char*>(dir.fn_str()), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

TUnsavedRecords::TUnsavedRecords(const wxString& kundeDir, const TSetupData& setup)
    : m_Dir(kundeDir), m_Index(wxFileName(kundeDir, IndexName).GetFullPath())
{
    // The user's names of the values, as the export's header has them.
    TSetupFile setupFile;
    const bool named = setupFile.Load(wxFileName(kundeDir, "Setup.xml").GetFullPath()) == LoadOk;
    const TBezeichnungen bez = named ? setupFile.m_Bezeichnungen : TBezeichnungen();

    const CDevList devList(setup);
    for (int iDev = 0; iDev < devList.GetAnzDev(); ++iDev)
        m_Anz.emplace_back(devList[iDev].GetAnzAnalog(), devList[iDev].GetAnzDigital());
    TCsvLine header(Sep, true);
    header.AddField(_("Auslesen"));
    header.AddField(_("Datum"));
    header.AddField(_("Uhrzeit"));
    header.AddField(_("Meldung"));
    AddCsvValueLabels(header, devList, setup, bez);
    m_Header = header.m_Line.utf8_string();

    m_HeaderHash = HeaderHashOf(m_Header);
    m_LocaleSep = wxString(wxNumberFormatter::GetDecimalSeparator()).utf8_string();
}

wxString TUnsavedRecords::GetPath() const
{
    return wxFileName(m_Dir, FileName).GetFullPath();
}

template <typename TFn>
void TUnsavedRecords::ForValueCells(const TLoggedZeitp& zp, char decSep, TFn cell) const
{
    char buf[MaxCsvZahlLen];
    for (size_t iDev = 0; iDev < m_Anz.size(); ++iDev) {
        const bool has = iDev < zp.m_Messw.size();
        const TConstMesswSlice mw = has ? zp.m_Messw[iDev] : TConstMesswSlice();
        for (int j = 0; j < m_Anz[iDev].first; ++j)
            cell(j < mw.AnzAnalog() ? std::string_view(buf, FormatCsvAnalog(mw.m_Analog[size_t(j)].m_Einheit.GetCode(),
                                                                            mw.m_Analog[size_t(j)].m_Wert, decSep, buf))
                                    : std::string_view());
        for (int j = 0; j < m_Anz[iDev].second; ++j)
            cell(j < mw.AnzDigital() && mw.m_Digital[size_t(j)].m_Einheit != TEinheit::keine
                     ? std::string_view(mw.m_Digital[size_t(j)].m_Wert ? "1" : "0")
                     : std::string_view());
    }
}

uint64_t TUnsavedRecords::KeyHash(const TLoggedZeitp& zp, std::string_view note) const
{
    TKeyHash key;
    key.Stamp(zp.m_Datum.m_Jahr, zp.m_Datum.m_Monat, zp.m_Datum.m_Tag, zp.m_Uhrzeit.m_Std, zp.m_Uhrzeit.m_Min,
              zp.m_Uhrzeit.m_Sek);
    // The numbers the line's cells give, without writing them. A run of columns the
    // record does not fill, or fills with values without a unit, counts as empty cells
    // in one go: most of a device's columns are such.
    for (size_t iDev = 0; iDev < m_Anz.size(); ++iDev) {
        const bool has = iDev < zp.m_Messw.size();
        const TConstMesswSlice mw = has ? zp.m_Messw[iDev] : TConstMesswSlice();
        const int analog = std::min(m_Anz[iDev].first, int(mw.AnzAnalog()));
        for (const TMesswAnalog *a = mw.m_Analog.begin(), *end = a + analog; a != end; ++a) {
            const TMesswAnalog* from = a;
            while (a != end && a->m_Einheit.GetCode() == TEinheit::keine)
                ++a;
            key.Empty(int(a - from));
            if (a == end)
                break;
            int64_t mantissa, decimals;
            if (AnalogNumber(a->m_Einheit.GetCode(), a->m_Wert, mantissa, decimals))
                key.Value(mantissa, decimals);
        }
        key.Empty(std::max(m_Anz[iDev].first - analog, 0));
        const int digital = std::min(m_Anz[iDev].second, int(mw.AnzDigital()));
        for (const TMesswDigital *d = mw.m_Digital.begin(), *end = d + digital; d != end; ++d) {
            const TMesswDigital* from = d;
            while (d != end && d->m_Einheit == TEinheit::keine)
                ++d;
            key.Empty(int(d - from));
            if (d == end)
                break;
            key.Value(d->m_Wert ? 1 : 0, 0);
        }
        key.Empty(std::max(m_Anz[iDev].second - digital, 0));
    }
    // The note cell behind the values, read back as a line's last cell.
    if (!note.empty())
        key.Cell(note);
    return key.Done();
}

bool TUnsavedRecords::LineKeyHash(std::string_view line, uint64_t& hash)
{
    if (!IsRecordLine(line))
        return false;
    // Every cell but the read-out's time and the message number.
    TCsvCells cells(line);
    std::string_view cell;
    std::string date, time;
    if (!cells.Next(cell) || !cells.Next(cell))
        return false;
    date = cell;
    if (!cells.Next(cell))
        return false;
    time = cell;
    if (!cells.Next(cell))
        return false;
    TKeyHash key;
    if (!key.StampText(date, time)) {
        // No stamp that can be read: the line as it stands.
        key.Cell(date);
        key.Cell(time);
    }
    while (cells.Next(cell))
        key.Cell(cell);
    hash = key.Done();
    return true;
}

std::string TUnsavedRecords::LineOf(const TDatumUhrzeit& rdTime, const TLoggedZeitp& zp, int why,
                                    std::string_view note) const
{
    // The file's own form of numbers once it has one, the locale's for a new file.
    const std::string decSep = m_Index.Head().m_Form[0] != '\0' && m_File == EFile::Present
                                   ? std::string(m_Index.Head().m_Form)
                                   : m_LocaleSep;
    const bool narrow = decSep.size() == 1;
    std::string line = DateTimeText(rdTime, rdTime, ' ') + Sep + DateTimeText(zp.m_Datum, zp.m_Uhrzeit, Sep) + Sep +
                       MessageNumberText(why).ToStdString();
    ForValueCells(zp, narrow ? decSep[0] : '.', [&](std::string_view cell) {
        line += Sep;
        for (const char c : cell)
            if (c == '.' && !narrow)
                line += decSep;
            else
                line += c;
    });
    if (!note.empty())
        (line += Sep) += note;
    return line;
}

namespace {

// What a look through lines of the file finds.
struct TScan {
    // A key of the line that begins at byte at of the lines [from, to). The room for
    // the keys grows by what the lines so far say is still to come, not by doubling:
    // a large file's keys are not held twice over while they grow.
    void Keep(uint64_t hash, uint64_t at, uint64_t from, uint64_t to)
    {
        if (m_Keys.size() == m_Keys.capacity()) {
            const uint64_t n = m_Keys.size();
            const uint64_t more = n < 1024 || at <= from ? std::max<uint64_t>(n, 1024) : (to - at) * n / (at - from);
            m_Keys.reserve(size_t(n + more + more / 16 + 1024));
        }
        m_Keys.push_back(hash);
    }
    std::vector<uint64_t> m_Keys;
    uint64_t m_LastEnd = 0;       // behind the last line that has its end
    bool m_LastKeyed = false;     // the last line read gave the last key
    bool m_Failed = false;
};

} // namespace

void TUnsavedRecords::Sync(bool rebuild)
{
    m_File = EFile::Missing;
    m_OpenErr = 0;
    const wxString path = GetPath();
    TFd fd(::open(path.fn_str(), O_RDONLY | OpenFlags));
    struct stat st {};
    if (!fd.Ok()) {
        m_OpenErr = errno;
        if (m_OpenErr != ENOENT)
            m_File = EFile::Blocked;
        return;
    }
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        m_File = EFile::Blocked;
        m_OpenErr = EINVAL;
        return;
    }
    m_File = EFile::Present;
    const auto seen = [&](const struct stat& s) {
        m_Seen = {uint64_t(s.st_dev), uint64_t(s.st_ino), uint64_t(s.st_size), s.st_mtim.tv_sec, s.st_mtim.tv_nsec};
    };
    seen(st);
    const uint64_t size = m_Seen.m_Size;
    const bool loaded = !rebuild && m_Index.Load();
    TUnsavedIndexHead head = m_Index.Head();
    const bool same = loaded && head.m_Dev == m_Seen.m_Dev && head.m_Ino == m_Seen.m_Ino &&
                      size >= head.m_Length &&
                      head.m_BeginCheck == HashOfPart(fd.Get(), 0, std::min(head.m_Length, CheckLen)) &&
                      head.m_EndCheck == HashOfPart(fd.Get(), head.m_Length - std::min(head.m_Length, CheckLen),
                                                    head.m_Length);
    if (same && size == head.m_Length && head.m_MtimeSec == m_Seen.m_MtimeSec &&
        head.m_MtimeNsec == m_Seen.m_MtimeNsec)
        return;
    // Lines behind the committed length (an append cut short, or added by another
    // program) are read alone; any other change reads the whole file once.
    const bool tail = same && size > head.m_Length;
    const uint64_t from = tail ? head.m_Length : 0;
    if (!tail)
        head = TUnsavedIndexHead();
    TScan scan;
    scan.m_LastEnd = from;
    // The whole file read is work a user waits for: said as it goes.
    const uint64_t step = std::max<uint64_t>(size / 100, 1 << 20);
    uint64_t told = 0;
    const auto tell = [&](uint64_t done) {
        if (!tail && m_Progress)
            m_Progress(done, size);
        told = done;
    };
    tell(0);
    {
        TLineReader reader(fd.Get(), from, size);
        std::string_view text, raw;
        uint64_t start;
        while (reader.Next(text, raw, start)) {
            if (start >= told + step)
                tell(start);
            // Our lines end in CR LF: a CR at the very end may be one whose LF is missing.
            const uint64_t end = start + raw.size();
            if (raw.size() > text.size() && (raw.back() == '\n' || end < reader.End()))
                scan.m_LastEnd = end;
            if (start == 0 && text.substr(0, Bom.size()) == Bom)
                text.remove_prefix(Bom.size());
            uint64_t hash;
            scan.m_LastKeyed = LineKeyHash(text, hash);
            if (scan.m_LastKeyed) {
                scan.Keep(hash, start, from, size);
                if (head.m_Form[0] == '\0')
                    SetForm(head, FormOfLine(text));
            } else if (!IsRecordLine(text)) {
                head.m_HeaderHash = HeaderHashOf(text);
            }
        }
        scan.m_Failed = reader.Failed();
    }
    tell(size);
    if (scan.m_Failed) {
        // Unreadable: the commit says so, the index stays for a later read-out.
        m_File = EFile::Blocked;
        m_OpenErr = EIO;
        return;
    }
    // A half line that an append of ours left (it had begun, up to this length): cut,
    // and its record is not held.
    uint64_t length = size;
    if (tail && scan.m_LastEnd < size && head.m_Pending >= size) {
        TFd rw(::open(path.fn_str(), O_WRONLY | OpenFlags));
        if (rw.Ok() && ::ftruncate(rw.Get(), off_t(scan.m_LastEnd)) == 0 && ::fstat(rw.Get(), &st) == 0) {
            length = scan.m_LastEnd;
            seen(st);
            if (scan.m_LastKeyed)
                scan.m_Keys.pop_back();
        }
    }
    head.m_Dev = m_Seen.m_Dev;
    head.m_Ino = m_Seen.m_Ino;
    head.m_MtimeSec = m_Seen.m_MtimeSec;
    head.m_MtimeNsec = m_Seen.m_MtimeNsec;
    SetChecks(fd.Get(), length, head);
    if (tail && m_Index.Add(scan.m_Keys, head))
        return;
    if (tail && m_Index.Damaged())
        return Sync(true);
    if (!tail)
        m_Index.Store(std::move(scan.m_Keys), head);
}

void TUnsavedRecords::Open()
{
    if (m_bOpened)
        return;
    m_bOpened = true;
    // Temporary files of a writer killed before its rename.
    RemoveLeftoversBeside(GetPath());
    RemoveLeftoversBeside(wxFileName(m_Dir, IndexName).GetFullPath());
    Sync();
}

bool TUnsavedRecords::FileHolds(uint64_t hash)
{
    if (m_File != EFile::Present)
        return false;
    const bool holds = m_Index.Holds(hash);
    if (!m_Index.Damaged())
        return holds;
    // Built again from the file: the file is what counts.
    Sync(true);
    return m_File == EFile::Present && m_Index.Holds(hash);
}

bool TUnsavedRecords::Add(const TDatumUhrzeit& rdTime, const TLoggedZeitp& zp, int why, const std::string& note)
{
    Open();
    const uint64_t hash = KeyHash(zp, note);
    if ((FileHolds(hash) && !m_Forgotten.count(hash)) || !m_AddedHashes.insert(hash).second)
        return false;
    m_Added.push_back({hash, LineOf(rdTime, zp, why, note)});
    return true;
}

bool TUnsavedRecords::Forget(const TLoggedZeitp& zp)
{
    Open();
    if (m_File != EFile::Present)
        return false;
    const uint64_t hash = KeyHash(zp);
    return FileHolds(hash) && m_Forgotten.insert(hash).second;
}

bool TUnsavedRecords::Holds(const TLoggedZeitp& zp)
{
    return HasFile() && FileHolds(KeyHash(zp));
}

bool TUnsavedRecords::HasFile()
{
    Open();
    return m_File == EFile::Present;
}

wxString TUnsavedRecords::ObstacleText(const wxString& name)
{
    struct stat st;
    const std::string path(name.fn_str());
    if (::lstat(path.c_str(), &st) != 0)
        return wxString();
    if (S_ISLNK(st.st_mode)) {
        struct stat target;
        return ::stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode)
                   ? _("Dort liegt eine Verknüpfung auf einen Ordner.")
                   : _("Dort liegt eine Verknüpfung.");
    }
    if (S_ISDIR(st.st_mode))
        return _("Dort liegt ein Ordner.");
    return S_ISREG(st.st_mode) ? wxString() : _("Dort liegt keine gewöhnliche Datei.");
}

bool TUnsavedRecords::WriteFailure(wxString& err, int errNo, const wxString& name) const
{
    const wxString path = name.empty() ? GetPath() : name;
    const wxString obstacle = ObstacleText(path);
    err = wxString::Format(_("Die Datei %s konnte nicht geschrieben werden."), path) + " (" +
          (obstacle.empty() ? wxSysErrorMsgStr(errNo) : obstacle) + ")";
    return false;
}

bool TUnsavedRecords::Commit(wxString& err)
{
    if (m_Added.empty() && m_Forgotten.empty())
        return true;
    Open();
    // Changed since it was opened (another program kept records meanwhile): what it
    // holds now is not kept twice.
    if (m_File != EFile::Blocked) {
        struct stat st;
        const bool exists = ::lstat(GetPath().fn_str(), &st) == 0;
        const TSeen now = exists ? TSeen{uint64_t(st.st_dev), uint64_t(st.st_ino), uint64_t(st.st_size),
                                         st.st_mtim.tv_sec, st.st_mtim.tv_nsec}
                                 : TSeen();
        if (exists != (m_File == EFile::Present) || (exists && !(now == m_Seen))) {
            Sync();
            std::vector<TAdded> left;
            for (TAdded& added : m_Added)
                if (!FileHolds(added.m_Hash))
                    left.push_back(std::move(added));
            m_Added = std::move(left);
            for (auto it = m_Forgotten.begin(); it != m_Forgotten.end();)
                it = FileHolds(*it) ? std::next(it) : m_Forgotten.erase(it);
        }
    }
    if (m_File == EFile::Blocked)
        return WriteFailure(err, m_OpenErr);
    const bool ok = m_Forgotten.empty() ? Append(err) : Rewrite(err);
    if (ok) {
        m_Added.clear();
        m_AddedHashes.clear();
        m_Forgotten.clear();
    }
    return ok;
}

namespace {

// The lines to append behind a file of length bytes, the last line ending or not, the
// last header hash given; hashes gets the records' hashes.
template <typename TAddedList>
std::string Appended(const TAddedList& added, uint64_t length, bool endsAtLineEnd, uint64_t lastHeader,
                     const std::string& header, uint64_t headerHash, std::vector<uint64_t>& hashes,
                     TUnsavedIndexHead& head)
{
    std::string out;
    if (length == 0)
        out = Bom;
    else if (!endsAtLineEnd)
        out = LineEnd;  // a line without its end stays whole and apart
    if (lastHeader != headerHash) {
        out += header + LineEnd;
        head.m_HeaderHash = headerHash;
    }
    for (const auto& a : added) {
        out += a.m_Line + LineEnd;
        hashes.push_back(a.m_Hash);
        SetForm(head, FormOfLine(a.m_Line));
    }
    return out;
}

bool WriteAllTo(int fd, const std::string& bytes)
{
    size_t at = 0;
    while (at < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        at += size_t(n);
    }
    return true;
}

} // namespace

bool TUnsavedRecords::Append(wxString& err)
{
    if (m_Added.empty())
        return true;
    const wxString path = GetPath();
    const bool fresh = m_File == EFile::Missing;
    // Read too: the checks are taken of what was written.
    TFd fd(fresh ? ::open(path.fn_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666)
                 : ::open(path.fn_str(), O_RDWR | O_APPEND | OpenFlags));
    if (!fd.Ok())
        return WriteFailure(err, errno);
    struct stat st;
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return WriteFailure(err, EINVAL);
    const uint64_t length = fresh ? 0 : m_Seen.m_Size;
    if (!fresh && (uint64_t(st.st_ino) != m_Seen.m_Ino || uint64_t(st.st_size) != length))
        return WriteFailure(err, EBUSY);
    char last = '\n';
    if (length > 0 && ::pread(fd.Get(), &last, 1, off_t(length - 1)) != 1)
        return WriteFailure(err, errno);
    TUnsavedIndexHead head = fresh ? TUnsavedIndexHead() : m_Index.Head();
    // The index says first how far the append may go, with the checks of what is
    // there: a kill part way leaves a half line that the next read-out cuts. Its header
    // and form stay those of the lines there.
    head.m_Dev = uint64_t(st.st_dev);
    head.m_Ino = uint64_t(st.st_ino);
    head.m_MtimeSec = st.st_mtim.tv_sec;
    head.m_MtimeNsec = st.st_mtim.tv_nsec;
    SetChecks(fd.Get(), length, head);
    TUnsavedIndexHead pending = head;
    std::vector<uint64_t> hashes;
    const std::string out = Appended(m_Added, length, last == '\n' || last == '\r',
                                     length == 0 ? 0 : head.m_HeaderHash, m_Header, m_HeaderHash, hashes, head);
    pending.m_Pending = length + out.size();
    // Without that mark a kill part way would leave a half line no read-out may cut:
    // nothing is appended then.
    const TUnsavedIndexHead was = m_Index.Head();
    bool marked;
    if (fresh) {
        marked = m_Index.Store(std::vector<uint64_t>(), pending);
    } else {
        m_Index.Head() = pending;
        marked = m_Index.StoreHead();
    }
    if (!marked) {
        const int markErr = errno;
        if (fresh)
            ::unlink(path.fn_str());
        else
            m_Index.Head() = was;
        return WriteFailure(err, markErr, m_Index.GetPath());
    }
    if (!WriteAllTo(fd.Get(), out) || ::fdatasync(fd.Get()) != 0) {
        // Back to what it was; a file made for this append goes again.
        const int writeErr = errno;
        if (fresh) {
            ::unlink(path.fn_str());
            m_Index.Remove();
        } else if (::ftruncate(fd.Get(), off_t(length)) == 0 && ::fstat(fd.Get(), &st) == 0) {
            m_Index.Head().m_Pending = length;
            m_Index.Head().m_MtimeSec = st.st_mtim.tv_sec;
            m_Index.Head().m_MtimeNsec = st.st_mtim.tv_nsec;
            m_Index.StoreHead();
            m_Seen.m_MtimeSec = st.st_mtim.tv_sec;
            m_Seen.m_MtimeNsec = st.st_mtim.tv_nsec;
        }
        return WriteFailure(err, writeErr);
    }
    if (fresh)
        SyncFolder(m_Dir);
    if (::fstat(fd.Get(), &st) == 0) {
        m_Seen = {uint64_t(st.st_dev), uint64_t(st.st_ino), uint64_t(st.st_size), st.st_mtim.tv_sec,
                  st.st_mtim.tv_nsec};
        head.m_MtimeSec = st.st_mtim.tv_sec;
        head.m_MtimeNsec = st.st_mtim.tv_nsec;
    }
    SetChecks(fd.Get(), length + out.size(), head);
    m_File = EFile::Present;
    if (!m_Index.Add(hashes, head) && m_Index.Damaged())
        Sync(true);
    return true;
}

bool TUnsavedRecords::Rewrite(wxString& err)
{
    const wxString path = GetPath();
    TFd fd(::open(path.fn_str(), O_RDONLY | OpenFlags));
    struct stat st;
    if (!fd.Ok())
        return WriteFailure(err, errno);
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return WriteFailure(err, EINVAL);
    if (uint64_t(st.st_ino) != m_Seen.m_Ino || uint64_t(st.st_size) != m_Seen.m_Size)
        return WriteFailure(err, EBUSY);
    TReplacingWriter writer(path, int(st.st_mode & 07777));
    if (!writer.IsOk())
        return WriteFailure(err, errno);
    // Every line but those forgotten, byte for byte; the index of what stays.
    TUnsavedIndexHead head;
    std::vector<uint64_t> keys;
    uint64_t written = 0;
    bool dropped = false, endsAtLineEnd = true;
    {
        TLineReader reader(fd.Get(), 0, m_Seen.m_Size);
        std::string_view text, raw;
        uint64_t start;
        while (reader.Next(text, raw, start)) {
            const bool hasEnd = raw.size() > text.size();
            if (start == 0 && text.substr(0, Bom.size()) == Bom)
                text.remove_prefix(Bom.size());
            uint64_t hash = 0;
            const bool isKey = LineKeyHash(text, hash);
            if (isKey && m_Forgotten.count(hash)) {
                dropped = true;
                continue;
            }
            if (!writer.Write(raw.data(), raw.size()))
                return WriteFailure(err, errno);
            written += raw.size();
            endsAtLineEnd = hasEnd;
            if (isKey) {
                keys.push_back(hash);
                SetForm(head, FormOfLine(text));
            } else if (!IsRecordLine(text)) {
                head.m_HeaderHash = HeaderHashOf(text);
            }
        }
        if (reader.Failed())
            return WriteFailure(err, EIO);
    }
    const std::string out =
        Appended(m_Added, written, endsAtLineEnd, head.m_HeaderHash, m_Header, m_HeaderHash, keys, head);
    if (!dropped && m_Added.empty())
        return true;
    if (!m_Added.empty() && !writer.Write(out.data(), out.size()))
        return WriteFailure(err, errno);
    if (!writer.Commit())
        return WriteFailure(err, errno);
    TFd now(::open(path.fn_str(), O_RDONLY | OpenFlags));
    if (now.Ok() && ::fstat(now.Get(), &st) == 0) {
        m_Seen = {uint64_t(st.st_dev), uint64_t(st.st_ino), uint64_t(st.st_size), st.st_mtim.tv_sec,
                  st.st_mtim.tv_nsec};
        head.m_Dev = m_Seen.m_Dev;
        head.m_Ino = m_Seen.m_Ino;
        head.m_MtimeSec = m_Seen.m_MtimeSec;
        head.m_MtimeNsec = m_Seen.m_MtimeNsec;
        SetChecks(now.Get(), m_Seen.m_Size, head);
        m_Index.Store(std::move(keys), head);
    } else {
        m_Index.Remove();
    }
    return true;
}
