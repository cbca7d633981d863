#include "unsavedrecords.h"

#include "csvform.h"
#include "devlist.h"
#include "filedesc.h"
#include "interaction.h"
#include "setupdata.h"
#include "setupfile.h"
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

// Date and time as the export writes them, between them sep.
std::string DateTimeText(const TDatum& datum, const TUhrzeit& zeit, char sep)
{
    char buf[MaxCsvZeitLen];
    return datum.StrIso().ToStdString() + sep + std::string(buf, FormatCsvZeit(zeit, buf));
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
// fourth field): ',', '.' or a wider one; empty when its values show none.
std::string FormOfLine(std::string_view line)
{
    size_t at = 0;
    for (int i = 0; i < 4 && at != std::string_view::npos; ++i)
        at = line.find(Sep, at == 0 && i == 0 ? 0 : at + 1);
    if (at == std::string_view::npos)
        return std::string();
    for (size_t i = at; i < line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c == Sep || c == '-' || (c >= '0' && c <= '9'))
            continue;
        if (c != ',' && c != '.' && c < 0x80)
            return std::string();  // no number: a damaged or foreign line tells nothing
        size_t len = 1;  // a wider separator: its whole UTF-8 sequence
        while (c >= 0x80 && i + len < line.size() && (static_cast<unsigned char>(line[i + len]) & 0xC0) == 0x80 &&
               len < 4)
            ++len;
        return std::string(line.substr(i, len));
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

    m_HeaderHash = TUnsavedIndex::Hash(m_Header);
    m_LocaleSep = wxString(wxNumberFormatter::GetDecimalSeparator()).utf8_string();
}

wxString TUnsavedRecords::GetPath() const
{
    return wxFileName(m_Dir, FileName).GetFullPath();
}

std::string TUnsavedRecords::Key(const TLoggedZeitp& zp) const
{
    std::string key = DateTimeText(zp.m_Datum, zp.m_Uhrzeit, Sep);
    char buf[MaxCsvZahlLen];
    for (size_t iDev = 0; iDev < m_Anz.size(); ++iDev) {
        const bool has = iDev < zp.m_Messw.size();
        const TConstMesswSlice mw = has ? zp.m_Messw[iDev] : TConstMesswSlice();
        for (int j = 0; j < m_Anz[iDev].first; ++j) {
            key += Sep;
            if (j < mw.AnzAnalog())
                key.append(buf, FormatCsvAnalog(mw.m_Analog[size_t(j)].m_Einheit.GetCode(),
                                                mw.m_Analog[size_t(j)].m_Wert, '.', buf));
        }
        for (int j = 0; j < m_Anz[iDev].second; ++j) {
            key += Sep;
            if (j < mw.AnzDigital() && mw.m_Digital[size_t(j)].m_Einheit != TEinheit::keine)
                key += mw.m_Digital[size_t(j)].m_Wert ? '1' : '0';
        }
    }
    return key;
}

bool TUnsavedRecords::LineKey(const std::string& line, std::string& key)
{
    // A record's line begins with the read-out's date; anything else is a header.
    if (line.empty() || line[0] < '0' || line[0] > '9')
        return false;
    // Its key: every field but the read-out's time and the message number, the
    // decimal separator of any locale a point.
    size_t cut1 = line.find(Sep);
    size_t cut3 = cut1 == std::string::npos ? cut1 : line.find(Sep, cut1 + 1);
    cut3 = cut3 == std::string::npos ? cut3 : line.find(Sep, cut3 + 1);
    const size_t cut4 = cut3 == std::string::npos ? cut3 : line.find(Sep, cut3 + 1);
    if (cut3 == std::string::npos)
        return false;
    key = line.substr(cut1 + 1, cut3 - cut1 - 1);
    if (cut4 != std::string::npos)
        key += line.substr(cut4);
    for (char& c : key)
        if (c == ',')
            c = '.';
    return true;
}

namespace {

// What a look through lines of the file finds.
struct TScan {
    std::vector<uint64_t> m_Keys;
    uint64_t m_LastEnd = 0;       // behind the last line that has its end
    bool m_Failed = false;
};

} // namespace

void TUnsavedRecords::Sync()
{
    m_File = EFile::Missing;
    m_OpenErr = 0;
    const wxString path = GetPath();
    TFd fd(::open(path.fn_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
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
    const bool loaded = m_Index.Load();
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
    {
        TLineReader reader(fd.Get(), from, size);
        std::string_view text, raw;
        uint64_t start;
        std::string key;
        while (reader.Next(text, raw, start)) {
            if (raw.size() > text.size())
                scan.m_LastEnd = start + raw.size();
            if (start == 0 && text.substr(0, Bom.size()) == Bom)
                text.remove_prefix(Bom.size());
            const std::string line(text);
            if (LineKey(line, key)) {
                scan.m_Keys.push_back(TUnsavedIndex::Hash(key));
                SetForm(head, FormOfLine(text));
            } else if (line.empty() || line[0] < '0' || line[0] > '9') {
                head.m_HeaderHash = TUnsavedIndex::Hash(line);
            }
        }
        scan.m_Failed = reader.Failed();
    }
    if (scan.m_Failed) {
        // Unreadable: the commit says so, the index stays for a later read-out.
        m_File = EFile::Blocked;
        m_OpenErr = EIO;
        return;
    }
    // A half line that an append of ours left (it had begun, up to this length): cut.
    uint64_t length = size;
    const bool endsHalf = size > 0 && scan.m_LastEnd < size;
    if (tail && endsHalf && head.m_Pending >= size) {
        TFd rw(::open(path.fn_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        if (rw.Ok() && ::ftruncate(rw.Get(), off_t(scan.m_LastEnd)) == 0 && ::fstat(rw.Get(), &st) == 0) {
            length = scan.m_LastEnd;
            seen(st);
        }
    }
    head.m_Dev = m_Seen.m_Dev;
    head.m_Ino = m_Seen.m_Ino;
    head.m_MtimeSec = m_Seen.m_MtimeSec;
    head.m_MtimeNsec = m_Seen.m_MtimeNsec;
    SetChecks(fd.Get(), length, head);
    if (tail)
        m_Index.Add(scan.m_Keys, head);
    else
        m_Index.Store(std::move(scan.m_Keys), head);
}

void TUnsavedRecords::Open()
{
    if (m_bOpened)
        return;
    m_bOpened = true;
    Sync();
}

bool TUnsavedRecords::FileHolds(uint64_t hash) const
{
    return m_File == EFile::Present && m_Index.Holds(hash);
}

bool TUnsavedRecords::Add(const TDatumUhrzeit& rdTime, const TLoggedZeitp& zp, int why)
{
    Open();
    const std::string key = Key(zp);
    const uint64_t hash = TUnsavedIndex::Hash(key);
    if ((FileHolds(hash) && !m_Forgotten.count(hash)) || !m_AddedHashes.insert(hash).second)
        return false;
    const size_t stampEnd = key.find(Sep, key.find(Sep) + 1);
    std::string values = stampEnd == std::string::npos ? std::string() : key.substr(stampEnd);
    // The file's own form of numbers once it has one, the locale's for a new file.
    const std::string decSep = m_Index.Head().m_Form[0] != '\0' && m_File == EFile::Present
                                   ? std::string(m_Index.Head().m_Form)
                                   : m_LocaleSep;
    if (decSep != ".") {
        std::string replaced;
        for (const char c : values)
            replaced += c == '.' ? decSep : std::string(1, c);
        values = std::move(replaced);
    }
    std::string line = DateTimeText(rdTime, rdTime, ' ') + Sep + key.substr(0, stampEnd) + Sep +
                       MessageNumberText(why).ToStdString() + values;
    m_Added.push_back({hash, std::move(line)});
    ++m_AnzAdded;
    return true;
}

bool TUnsavedRecords::Forget(const TLoggedZeitp& zp)
{
    Open();
    if (m_File != EFile::Present)
        return false;
    const uint64_t hash = TUnsavedIndex::Hash(Key(zp));
    return FileHolds(hash) && m_Forgotten.insert(hash).second;
}

bool TUnsavedRecords::Holds(const TLoggedZeitp& zp)
{
    Open();
    return FileHolds(TUnsavedIndex::Hash(Key(zp)));
}

int TUnsavedRecords::GetAnzAdded() const
{
    return m_AnzAdded;
}

wxString TUnsavedRecords::ObstacleText() const
{
    struct stat st;
    const std::string path(GetPath().fn_str());
    if (::lstat(path.c_str(), &st) != 0)
        return wxString();
    if (S_ISLNK(st.st_mode)) {
        struct stat target;
        return ::stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode)
                   ? _("Dort liegt eine Verknüpfung auf einen Ordner.")
                   : wxString();
    }
    if (S_ISDIR(st.st_mode))
        return _("Dort liegt ein Ordner.");
    return S_ISREG(st.st_mode) ? wxString() : _("Dort liegt keine gewöhnliche Datei.");
}

bool TUnsavedRecords::WriteFailure(wxString& err, int errNo) const
{
    const wxString obstacle = ObstacleText();
    err = wxString::Format(_("Die Datei %s konnte nicht geschrieben werden."), GetPath()) + " (" +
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
        const bool exists = ::stat(GetPath().fn_str(), &st) == 0;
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
    TFd fd(fresh ? ::open(path.fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666)
                 : ::open(path.fn_str(), O_RDWR | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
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
    std::vector<uint64_t> hashes;
    const std::string out = Appended(m_Added, length, last == '\n' || last == '\r', fresh ? 0 : head.m_HeaderHash,
                                     m_Header, m_HeaderHash, hashes, head);
    // The index says first how far the append may go: a kill part way leaves a half
    // line that the next read-out cuts.
    head.m_Dev = uint64_t(st.st_dev);
    head.m_Ino = uint64_t(st.st_ino);
    head.m_Pending = length + out.size();
    if (fresh) {
        head.m_Length = 0;
        head.m_MtimeSec = st.st_mtim.tv_sec;
        head.m_MtimeNsec = st.st_mtim.tv_nsec;
        m_Index.Store(std::vector<uint64_t>(), head);
    } else {
        m_Index.Head() = head;
        m_Index.Head().m_Length = length;
        m_Index.StoreHead();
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
    if (::fstat(fd.Get(), &st) == 0) {
        m_Seen = {uint64_t(st.st_dev), uint64_t(st.st_ino), uint64_t(st.st_size), st.st_mtim.tv_sec,
                  st.st_mtim.tv_nsec};
        head.m_MtimeSec = st.st_mtim.tv_sec;
        head.m_MtimeNsec = st.st_mtim.tv_nsec;
    }
    SetChecks(fd.Get(), length + out.size(), head);
    m_File = EFile::Present;
    m_Index.Add(hashes, head);
    return true;
}

bool TUnsavedRecords::Rewrite(wxString& err)
{
    const wxString path = GetPath();
    TFd fd(::open(path.fn_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.Ok())
        return WriteFailure(err, errno);
    CTempFileWriter writer(path);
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
        std::string key;
        while (reader.Next(text, raw, start)) {
            const bool hasEnd = raw.size() > text.size();
            if (start == 0 && text.substr(0, Bom.size()) == Bom)
                text.remove_prefix(Bom.size());
            const std::string line(text);
            const bool isKey = LineKey(line, key);
            const uint64_t hash = isKey ? TUnsavedIndex::Hash(key) : 0;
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
            } else if (line.empty() || line[0] < '0' || line[0] > '9') {
                head.m_HeaderHash = TUnsavedIndex::Hash(line);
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
    TFd now(::open(path.fn_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st;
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
