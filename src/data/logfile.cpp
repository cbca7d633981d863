/*
 * Reads and writes a binary log of timed measurement frames: a 20-byte head (the magic bytes, then
 * a little-endian 16-bit version), followed by records that each start with a tag byte. A header
 * record gives the layout (devices, their analog units and byte sizes, their digital units), and a
 * data record holds one frame in the current layout: three time bytes, the analog values, then the
 * packed digital bits. Reading fills a growing, compacting buffer straight from the descriptor;
 * ReadRecords walks the records in one of four modes, and SetHeader turns each layout into decode
 * plans that ReadDataFrameBuffer uses. Writing adds a header record only when the layout changes,
 * and CLogFileTmp appends through a locked temporary copy that Commit puts over the day file.
 */
#include "logfile.h"

#include "byteorder.h"
#include "filesync.h"
#include "safeopen.h"
#include "tempfilewriter.h"

#include <wx/debug.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

// The first 18 bytes of every log file; OpenPath compares them and WriteHead writes them, each
// followed by the version to make up HeadSize.
const char CLogFile::Magic[18] = {'Q', 'V', '_', 'D', 'A', 'B', 'R', 'E', 'L', '_',
                                  'L', 'O', 'G', '_', 'F', 'I', 'L', 'E'};

// Stored byte size of an analog value, indexed by unit code; Matches and GetMwDataSize take the
// size from here, and size 0 makes the value take no bytes in a frame and read back as 0.
const int8_t CLogFile::MwDataSizeTab[AnzLogEinheiten] = {
    0,                             // 0
    1, 1, 1,                       // 1..3
    4, 4, 4, 4,                    // 4..7
    2, 2, 2,                       // 8..10
    1,                             // 11
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2,  // 12..21
    4,                             // 22
    2, 2, 2, 2, 2, 2, 2, 2, 2,     // 23..31
    4, 4, 4, 4, 4,                 // 32..36
    2, 2, 2, 2, 2,                 // 37..41
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4,  // 42..51
    1, 1,                          // 52, 53
    2,                             // 54
    4, 4, 4, 4, 4, 4, 4,           // 55..61
    2,                             // 62
    4, 4, 4,                       // 63..65
    1,                             // 66
};

namespace {

// 18 magic bytes plus the 2-byte version.
constexpr int HeadSize = 20;
// Hours, minutes and seconds, one byte each, at the start of every frame; m_FrameSize counts them.
constexpr int TimeBytes = 3;
// Size of the stdio buffer SetFileBuffer installs, used for writing.
constexpr size_t FileBufSize = 64 * 1024;
// Smallest capacity Refill gives the read buffer, so small requests still read large pieces of the
// file.
constexpr size_t ReadChunk = 256 * 1024;
// The brackets around a header body: Decode checks both, and FrameEndsIntact uses them to tell a
// header that follows a damaged tag byte.
const uint8_t HeaderOpen[4] = {'<', '<', '<', '<'};
const uint8_t HeaderClose[4] = {'>', '>', '>', '>'};

// The only analog sizes a frame decodes; a header with another size is reported but kept as given.
bool IsValidDataSize(int size) { return size == 0 || size == 1 || size == 2 || size == 4; }
bool IsValidDigitalUnit(int unit) { return unit == 0 || unit == 1 || unit == 2 || unit == 66; }

// Sign-extends a little-endian value of Size bytes, e.g. FF with Size 1 or FF FF with Size 2 both
// give -1.
template <int Size>
int32_t DecodeRaw(const uint8_t* p)
{
    if constexpr (Size == 1)
        return static_cast<int8_t>(p[0]);
    else if constexpr (Size == 2)
        return static_cast<int16_t>(GetLE16(p));
    else
        return static_cast<int32_t>(GetLE32(p));
}

// Writes the low size bytes of value little-endian, so a value too wide is cut: 300 (0x12C) in one
// byte is stored as 0x2C and reads back as 44. An unknown size is zero-filled so the frame keeps
// its length.
void EncodeRaw(uint8_t* p, int size, int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    if (!IsValidDataSize(size)) {
        std::memset(p, 0, size);
        return;
    }
    for (int i = 0; i < size; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

// Returns 0, after the debug check, for a code outside the table, as Matches does for unknown
// codes.
int CLogFile::MwDataSize(int code)
{
    wxCHECK_MSG(code >= 0 && code < AnzLogEinheiten, 0,
                wxString::Format("No log data size for unit %d", code));
    return MwDataSizeTab[code];
}

// --- header -----------------------------------------------------------------------

size_t CLogFile::TDataHeader::GetBodySize(const uint8_t* p, size_t n)
{
    // Each count lies in front of what it counts: the size grows as the bytes tell more.
    size_t need = 5;
    // Each early return reports the bytes needed so far; callers fill the buffer to that and ask
    // again until the result fits in what they hold.
    if (n < need)
        return need;
    const int anzDev = p[4];
    for (int iDev = 0; iDev < anzDev; ++iDev) {
        need += 3;
        if (n < need)
            return need;
        need += 2 * size_t(p[need - 1]) + 1;
        if (n < need)
            return need;
        need += p[need - 1];
    }
    // One device with 2 analog and 3 digital values: 5 (open bracket, device count) + 3 (id,
    // analog count) + 5 (2 pairs, digital count) + 3 (units) + 4 (close bracket) = 20.
    return need + 4;
}

// Fails when n is not exactly the body size or either bracket is missing. An unknown analog unit
// becomes dimlos and an invalid digital unit AusEin, but an invalid data size is kept so the frame
// size still counts its bytes.
bool CLogFile::TDataHeader::Decode(const uint8_t* p, size_t n)
{
    m_Devices.clear();
    // n equal to GetBodySize means every count was checked against n, so the walk below stays
    // inside the n bytes.
    if (n != GetBodySize(p, n) || std::memcmp(p, HeaderOpen, 4) != 0)
        return false;
    const int anzDev = p[4];
    p += 5;
    m_Devices.resize(anzDev);
    for (int iDev = 0; iDev < anzDev; ++iDev) {
        TDevice& dev = m_Devices[iDev];
        // Read as signed 16 bits, so FF FF gives -1, the id DevIdOf gives when there is no info,
        // and Encode writes -1 back as FF FF.
        dev.m_DevID = DecodeRaw<2>(p);
        const int anzAna = p[2];
        p += 3;
        dev.m_Analog.resize(anzAna);
        for (int i = 0; i < anzAna; ++i, p += 2) {
            int unit = p[0];
            if (unit >= AnzLogEinheiten) {
                wxFAIL_MSG(wxString::Format("Ungültige Einheit '%d' des Messwertes Analog%d von Gerät%d in der "
                                            "Log-Datei. Es wird stattdessen 'dimlos' verwendet.",
                                            unit, i + 1, iDev + 1));
                unit = TEinheit::dimlos;
            }
            if (!IsValidDataSize(p[1]))
                wxFAIL_MSG(wxString::Format("Ungültige Datengröße '%d Byte' des Messwertes Analog%d von Gerät%d "
                                            "in der Log-Datei.",
                                            p[1], i + 1, iDev + 1));
            dev.m_Analog[i].m_Einheit = TEinheit(unit, nullptr);
            dev.m_Analog[i].m_DataSize = p[1];
        }
        const int anzDig = *p++;
        dev.m_Digital.resize(anzDig);
        for (int i = 0; i < anzDig; ++i) {
            int unit = *p++;
            if (!IsValidDigitalUnit(unit)) {
                wxFAIL_MSG(wxString::Format("Ungültige Einheit '%d' des Messwertes Digital%d von Gerät%d in der "
                                            "Log-Datei. Es wird stattdessen 'AusEin' verwendet.",
                                            unit, i + 1, iDev + 1));
                unit = TEinheit::AusEin;
            }
            dev.m_Digital[i] = unit;
        }
    }
    return std::memcmp(p, HeaderClose, 4) == 0;
}

// Appends to out without clearing it; when a count check fails, false is returned with the bytes
// appended so far still in out.
bool CLogFile::TDataHeader::Encode(std::vector<uint8_t>& out) const
{
    // Counts are single bytes in the file: more would corrupt every later record.
    wxCHECK_MSG(AnzDev() <= 255, false, "AnzDev() <= 255");
    out.insert(out.end(), HeaderOpen, HeaderOpen + 4);
    out.push_back(static_cast<uint8_t>(AnzDev()));
    for (int iDev = 0; iDev < AnzDev(); ++iDev) {
        const TDevice& dev = m_Devices[iDev];
        wxCHECK_MSG(dev.AnzAnalog() <= 255 && dev.AnzDigital() <= 255, false, "AnzAnalog/AnzDigital <= 255");
        const uint16_t type = static_cast<uint16_t>(dev.m_DevID);
        out.push_back(static_cast<uint8_t>(type));
        out.push_back(static_cast<uint8_t>(type >> 8));
        out.push_back(static_cast<uint8_t>(dev.AnzAnalog()));
        for (int i = 0; i < dev.AnzAnalog(); ++i) {
            const TAnalog& ana = dev.m_Analog[i];
            if (!IsValidDataSize(ana.m_DataSize))
                wxFAIL_MSG(wxString::Format("Ungültige Datengröße '%d Byte' des Messwertes Analog%d von Gerät%d.",
                                            ana.m_DataSize, i + 1, iDev + 1));
            out.push_back(static_cast<uint8_t>(ana.m_Einheit.GetCode()));
            out.push_back(static_cast<uint8_t>(ana.m_DataSize));
        }
        out.push_back(static_cast<uint8_t>(dev.AnzDigital()));
        for (int unit : dev.m_Digital)
            out.push_back(static_cast<uint8_t>(unit));
    }
    out.insert(out.end(), HeaderClose, HeaderClose + 4);
    return true;
}

// The body goes out in a single write; false when encoding fails or fewer bytes were written.
bool CLogFile::TDataHeader::Write(wxFFile& file) const
{
    std::vector<uint8_t> body;
    return Encode(body) && file.Write(body.data(), body.size()) == body.size();
}

// Bytes of one frame after the time bytes: every analog size plus each device's digital bytes;
// SetHeader and WriteDataFrame add TimeBytes.
int CLogFile::TDataHeader::GetFrameSize() const
{
    int size = 0;
    for (const TDevice& dev : m_Devices) {
        for (const TAnalog& ana : dev.m_Analog)
            size += ana.m_DataSize;
        size += dev.DigitalBytes();
    }
    return size;
}

namespace {

// -1 when there is no info or it has fewer entries than iDev.
int DevIdOf(const TLoggedDevInfoBlock* info, size_t iDev)
{
    return info && iDev < info->size() ? (*info)[iDev].m_DevID : -1;
}

}  // namespace

// True when this header equals the one GetMwDataSize would build from values and info: same device
// count and ids, same analog units with their table sizes (0 for unknown codes), same digital
// units. WriteDataFrame then writes no header.
bool CLogFile::TDataHeader::Matches(const TMesswDevsView& values, const TLoggedDevInfoBlock* info) const
{
    if (values.size() != m_Devices.size())
        return false;
    for (size_t iDev = 0; iDev < values.size(); ++iDev) {
        const TDevice& dev = m_Devices[iDev];
        const TConstMesswSlice mw = values[iDev];
        if (dev.m_DevID != DevIdOf(info, iDev) || dev.m_Analog.size() != mw.m_Analog.size()
            || dev.m_Digital.size() != mw.m_Digital.size())
            return false;
        for (size_t i = 0; i < dev.m_Analog.size(); ++i) {
            const int code = mw.m_Analog[i].m_Einheit.GetCode();
            const bool known = code >= 0 && code < AnzLogEinheiten;
            if (dev.m_Analog[i].m_Einheit.GetCode() != code
                || dev.m_Analog[i].m_DataSize != (known ? MwDataSizeTab[code] : 0))
                return false;
        }
        for (size_t i = 0; i < dev.m_Digital.size(); ++i)
            if (dev.m_Digital[i] != mw.m_Digital[i].m_Einheit)
                return false;
    }
    return true;
}

// Builds the layout that fits values: ids from info (or -1), analog sizes from the table, digital
// units as given.
CLogFile::TDataHeader CLogFile::GetMwDataSize(const TMesswDevsView& values, const TLoggedDevInfoBlock* info)
{
    wxASSERT_MSG(!info || info->size() == values.size(), "info->size() == values.size()");
    TDataHeader header;
    header.m_Devices.resize(values.size());
    for (size_t iDev = 0; iDev < values.size(); ++iDev) {
        TDataHeader::TDevice& dev = header.m_Devices[iDev];
        const TConstMesswSlice mw = values[iDev];
        dev.m_DevID = DevIdOf(info, iDev);
        dev.m_Analog.resize(mw.m_Analog.size());
        for (size_t i = 0; i < mw.m_Analog.size(); ++i) {
            dev.m_Analog[i].m_Einheit = mw.m_Analog[i].m_Einheit;
            dev.m_Analog[i].m_DataSize = MwDataSize(mw.m_Analog[i].m_Einheit.GetCode());
        }
        dev.m_Digital.resize(mw.m_Digital.size());
        for (size_t i = 0; i < mw.m_Digital.size(); ++i)
            dev.m_Digital[i] = mw.m_Digital[i].m_Einheit;
    }
    return header;
}

// --- opening ----------------------------------------------------------------------

long CLogFile::s_AnzOpened = 0;

int CLogFile::Open(const CLogFileName& name)
{
    // Every call is counted, including those that fail on a bad name; Create does not count.
    ++s_AnzOpened;
    if (!name.IsValid()) {
        Close();
        return OpenBadName;
    }
    return OpenPath(name.GetFullPath(), name.GetDatum());
}

int CLogFile::Create(const CLogFileName& name)
{
    if (!name.IsValid()) {
        Close();
        return OpenBadName;
    }
    return CreatePath(name.GetFullPath(), name.GetDatum());
}

// Reading goes through OpenRegularFileForReading and other modes through wxFFile::Open; either way
// the stream then gets the large buffer. wxLogNull keeps wx from logging the failures, which show
// only in the return value.
bool CLogFile::OpenFile(const wxString& path, const char* mode)
{
    wxLogNull noLog;
    if (std::strcmp(mode, "rb") == 0) {
        // A FIFO in the log folder must not hang the program.
        FILE* fp = OpenRegularFileForReading(path);
        if (!fp)
            return false;
        m_File.Attach(fp, mode);
    } else if (!m_File.Open(path, mode)) {
        return false;
    }
    return SetFileBuffer();
}

// The buffer is allocated once and reused on every reopening; setvbuf must come before any I/O on
// the stream, so this runs right after each open.
bool CLogFile::SetFileBuffer()
{
    if (!m_FileBuf)
        m_FileBuf.reset(new char[FileBufSize]);
    std::setvbuf(m_File.fp(), m_FileBuf.get(), _IOFBF, FileBufSize);
    return true;
}

// The head is read through the record buffer, so afterwards m_ReadAt skips its 20 bytes and the
// records begin there; versions 2 and up are refused.
int CLogFile::OpenPath(const wxString& path, const TDatum& date)
{
    Close();
    if (!OpenFile(path, "rb"))
        return OpenCannotOpen;
    m_Path = path;
    m_Datum = date;
    m_Reading = true;
    if (!Fill(HeadSize) || std::memcmp(m_ReadBuf.get(), Magic, sizeof(Magic)) != 0) {
        Close();
        return OpenBadHead;
    }
    // The version is the little-endian pair right after the magic bytes.
    m_Version = GetLE16(m_ReadBuf.get() + sizeof(Magic));
    m_ReadAt = HeadSize;
    if (m_Version >= 2) {
        Close();
        return OpenBadVersion;
    }
    return OpenOk;
}

namespace {

// Creates the file's folder and the one above it, one level each; failures are ignored here and
// show when the file is opened.
void MakeYearFolder(const wxString& path)
{
    wxLogNull noLog;
    const wxString yearFolder = wxFileName(path).GetPath();
    if (!wxDirExists(yearFolder)) {
        const wxString logFolder = wxFileName(yearFolder).GetPath();
        if (!logFolder.empty() && !wxDirExists(logFolder))
            wxMkdir(logFolder, 0777);
        wxMkdir(yearFolder, 0777);
    }
}

}  // namespace

int CLogFile::CreatePath(const wxString& path, const TDatum& date)
{
    Close();
    MakeYearFolder(path);
    if (!OpenFile(path, "wb"))
        return OpenCannotOpen;
    return WriteHead(path, date);
}

// Sets path, date and the current version, then writes the 20-byte head; a short write closes the
// file and gives OpenBadHead.
int CLogFile::WriteHead(const wxString& path, const TDatum& date)
{
    wxLogNull noLog;
    m_Path = path;
    m_Datum = date;
    m_Version = Version;
    uint8_t head[HeadSize];
    std::memcpy(head, Magic, sizeof(Magic));
    PutLE16(head + 18, Version);
    if (m_File.Write(head, sizeof(head)) != sizeof(head)) {
        Close();
        return OpenBadHead;
    }
    return OpenOk;
}

// Resets reading, layout and plans as well as the file, so the next file starts with no header and
// the first frame written gets one.
void CLogFile::Close()
{
    if (m_File.IsOpened()) {
        wxLogNull noLog;
        m_File.Close();
    }
    ResetRead();
    m_Path.clear();
    m_Datum = TDatum();
    m_Version = 0;
    m_Header = TDataHeader();
    m_Plans.clear();
    m_FrameSize = 0;
}

// Opens m_Path again write-only for appending, keeping m_Header: the next WriteDataFrame then
// compares with the last layout it read or wrote.
bool CLogFile::ReopenForAppend()
{
    wxLogNull noLog;
    m_File.Close();
    ResetRead();
    // The temporary file this program created: never another file through a link.
    const int fd = ::open(m_Path.fn_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    FILE* fp = ::fdopen(fd, "ab");
    // fdopen failed, so no stream owns the descriptor and it is closed here.
    if (!fp) {
        ::close(fd);
        return false;
    }
    m_File.Attach(fp, "ab");
    return SetFileBuffer();
}

bool CLogFile::SyncAndClose()
{
    wxLogNull noLog;
    const bool ok = SyncAndCloseFile(m_File);
    Close();
    return ok;
}

// Maps the Open* results to user texts; OpenOk and any other value fail the debug check.
wxString CLogFile::GetOpenErrTxt(int result)
{
    switch (result) {
    case OpenBadName: return _("Ungültiger Dateiname.");
    case OpenCannotOpen: return _("Die Datei konnte nicht geöffnet werden.");
    case OpenBadHead: return _("Ungültiger Dateikopf.");
    case OpenBadVersion: return _("Das Dateiformat wird nicht unterstützt.");
    case OpenDamaged: return _("Fehlerhafte Datei.");
    default: break;
    }
    wxFAIL_MSG("CLogFile::GetOpenErrTxt");
    return _("Unbekannter Fehler.");
}

// --- reading ----------------------------------------------------------------------

void CLogFile::SetHeader(TDataHeader header)
{
    // Each layout installed bumps m_LayoutCount; m_FrameSize includes the time bytes.
    m_Header = std::move(header);
    ++m_LayoutCount;
    m_FrameSize = TimeBytes + m_Header.GetFrameSize();
    m_Plans.assign(m_Header.m_Devices.size(), TDecodePlan());
    for (size_t iDev = 0; iDev < m_Header.m_Devices.size(); ++iDev) {
        const TDataHeader::TDevice& dev = m_Header.m_Devices[iDev];
        TDecodePlan& plan = m_Plans[iDev];
        // Adjacent analog values of one size form a run: sizes 2,2,4,2 give the runs (2, first 0,
        // count 2), (4, 2, 1), (2, 3, 1), so decoding switches size only at run edges.
        for (int i = 0; i < dev.AnzAnalog(); ++i) {
            const int size = dev.m_Analog[i].m_DataSize;
            if (plan.m_Runs.empty() || plan.m_Runs.back().m_Size != size)
                plan.m_Runs.push_back({size, i, 0});
            ++plan.m_Runs.back().m_Count;
            // m_Analog and m_Digital are templates with the units and zero values, copied into
            // every decoded frame.
            plan.m_Analog.emplace_back(dev.m_Analog[i].m_Einheit, 0);
        }
        for (int unit : dev.m_Digital)
            plan.m_Digital.emplace_back(unit, false);
    }
}

// Also clears the sticky read error and the kept frame positions.
void CLogFile::ResetRead()
{
    m_Reading = false;
    m_ReadError = false;
    m_ReadAt = m_ReadEnd = 0;
    m_KeepAt = NoKeep;
    m_KeepBefore = NoKeep;
    m_ReadBufPos = 0;
}

// Makes sure n unread bytes lie at m_ReadAt. False at end of file with fewer bytes (error flag
// left clear) or on a read error, which stays set until ResetRead.
bool CLogFile::Refill(size_t n)
{
    if (m_ReadError || !m_File.IsOpened())
        return false;
    // Unread bytes, and the frames still to be returned, move to the front.
    const size_t from = std::min({m_ReadAt, m_KeepAt, m_KeepBefore});
    // E.g. m_ReadAt 300, m_ReadEnd 310, m_KeepAt 250: from is 250, the 60 bytes move to the front,
    // and m_ReadAt becomes 50, m_KeepAt 0, m_ReadEnd 60.
    const size_t rest = m_ReadEnd - from;
    // The capacity only grows: enough for n bytes past m_ReadAt after the move, and never below
    // ReadChunk.
    const size_t cap = std::max({ReadChunk, n + (m_ReadAt - from), m_ReadCap});
    if (cap > m_ReadCap) {
        std::unique_ptr<uint8_t[]> buf(new uint8_t[cap]);
        if (rest > 0)
            std::memcpy(buf.get(), m_ReadBuf.get() + from, rest);
        m_ReadBuf = std::move(buf);
        m_ReadCap = cap;
    } else if (from > 0 && rest > 0) {
        std::memmove(m_ReadBuf.get(), m_ReadBuf.get() + from, rest);
    }
    // Pointers into the buffer handed out before this call no longer point at the same bytes after
    // the move.
    m_ReadBufPos += wxFileOffset(from);
    m_ReadAt -= from;
    if (m_KeepAt != NoKeep)
        m_KeepAt -= from;
    if (m_KeepBefore != NoKeep)
        m_KeepBefore -= from;
    m_ReadEnd = rest;
    // Straight from the descriptor: the stream's buffer would copy the bytes twice.
    const int fd = fileno(m_File.fp());
    while (m_ReadEnd - m_ReadAt < n) {
        const ssize_t got = ::read(fd, m_ReadBuf.get() + m_ReadEnd, m_ReadCap - m_ReadEnd);
        // A read interrupted by a signal is simply retried.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            m_ReadError = true;
            return false;
        }
        // End of file: the caller tells it from an error by m_ReadError.
        if (got == 0)
            return false;
        m_ReadEnd += size_t(got);
    }
    return true;
}

// Copies the m_FrameSize bytes at p into frame, so the frame outlives later reads that move the
// buffer; FrameError when frame cannot be sized.
int CLogFile::ReadNextDataFrame(TByteArray& frame, int mode)
{
    const uint8_t* p = nullptr;
    const int result = ReadNextDataFrame(p, mode);
    if (result == FrameRead) {
        frame.Create(m_FrameSize);
        if (frame.GetSize() != m_FrameSize)
            return FrameError;
        std::memcpy(frame.GetData(), p, size_t(m_FrameSize));
    }
    return result;
}

// Modes: ModeNext returns each next frame; ModeFirstOfLayout returns the first frame that follows
// a header read in this call; ModeLastOfLayout returns the last frame before a header, the end or
// damage; ModeLastOfFile returns the file's last frame with its own layout restored. Headers met
// on the way become the current layout.
int CLogFile::ReadRecords(const uint8_t*& frame, int mode)
{
    wxCHECK_MSG(m_File.IsOpened() && m_Reading, FrameError, "m_File.IsOpened()");
    wxCHECK_MSG(mode >= ModeNext && mode <= ModeLastOfFile, FrameError, "invalid mode");
    bool headerRead = false;
    // m_KeepBefore holds, in mode 2 only, the frame kept before the current one.
    m_KeepBefore = NoKeep;
    // The last modes return a frame passed over: it stays in the buffer at m_KeepAt.
    // Mode 3: the layout of that frame, when later headers replaced it.
    bool frameLayoutSaved = false;
    TDataHeader frameLayout;
    const auto kept = [&] {
        frame = m_ReadBuf.get() + m_KeepAt;
        return FrameRead;
    };
    // Mode 2 reads damage as the end of its layout: the frame passed over comes first,
    // as from the file cut before the damage, and the next call meets the damage.
    const auto damaged = [&] {
        return mode == ModeLastOfLayout && m_KeepAt != NoKeep && !m_ReadError ? kept() : FrameError;
    };

    // At end of file a kept frame, if any, is the answer for the last modes; the others report
    // FrameEnd.
    for (;;) {
        if (!Fill(1)) {
            if (m_ReadError)
                return FrameError;
            if (m_KeepAt == NoKeep)
                return FrameEnd;
            // Later headers replaced the layout of the kept frame, so the saved layout comes back
            // to decode it.
            if (mode == ModeLastOfFile) {
                if (frameLayoutSaved)
                    SetHeader(std::move(frameLayout));
                return kept();
            }
            return mode == ModeLastOfLayout ? kept() : FrameEnd;
        }
        const uint8_t tag = m_ReadBuf[m_ReadAt];
        if (tag == TagHeader) {
            // Mode 2 leaves the header for the next call.
            if (mode == ModeLastOfLayout && m_KeepAt != NoKeep)
                return kept();
            if (mode == ModeLastOfFile && m_KeepAt != NoKeep && !frameLayoutSaved) {
                frameLayout = m_Header;
                frameLayoutSaved = true;
            }
            ++m_ReadAt;
            size_t size = 0;
            // Grows the header body until GetBodySize fits what is buffered; a file ending inside
            // a header is an error.
            while ((size = TDataHeader::GetBodySize(m_ReadBuf.get() + m_ReadAt, m_ReadEnd - m_ReadAt)) >
                   m_ReadEnd - m_ReadAt)
                if (!Fill(size))
                    return FrameError;
            TDataHeader header;
            if (!header.Decode(m_ReadBuf.get() + m_ReadAt, size))
                return FrameError;
            m_ReadAt += size;
            SetHeader(std::move(header));
            headerRead = true;
            continue;
        }
        if (tag != TagData || !HasHeader()) {
            // An unknown record or data without a layout. The frame mode 2 gives is a
            // reading of the statistics: the one before it when the damage may have
            // reached it.
            if (mode == ModeLastOfLayout && m_KeepAt != NoKeep && !FrameEndsIntact())
                m_KeepAt = m_KeepBefore;
            return damaged();
        }
        // A frame whose time bytes are no time of day counts as damage, like a frame cut by the
        // end of the file.
        if (!Fill(1 + size_t(m_FrameSize)) || !IsTimeOfDay(m_ReadBuf.get() + m_ReadAt + 1))
            return damaged();
        const size_t at = m_ReadAt + 1;
        m_ReadAt = at + size_t(m_FrameSize);
        if (mode == ModeNext) {
            m_KeepAt = NoKeep;
            frame = m_ReadBuf.get() + at;
            return FrameRead;
        }
        if (mode == ModeFirstOfLayout && headerRead) {
            // A reading of the statistics too: when the damage may have reached it, as
            // the file cut before it, no frame of this layout.
            m_KeepAt = at;
            if (!FrameEndsIntact())
                return FrameError;
            frame = m_ReadBuf.get() + m_KeepAt;
            m_KeepAt = NoKeep;
            return FrameRead;
        }
        // Remember the frame before, the fallback when damage may have reached the newer one.
        m_KeepBefore = mode == ModeLastOfLayout ? m_KeepAt : NoKeep;
        m_KeepAt = at;
        // The newly kept frame has the current layout, so nothing needs restoring for it.
        frameLayoutSaved = false;
    }
}

// Looks at the record after the frame just passed: true at a clean end of file or a known tag.
// Otherwise the byte is taken for a damaged tag and the result is true only when a whole frame
// with a valid time, or a bracketed header, follows it and is itself followed by a known tag or
// the end.
bool CLogFile::FrameEndsIntact()
{
    if (!Fill(1))
        return !m_ReadError;
    if (m_ReadBuf[m_ReadAt] == TagData || m_ReadBuf[m_ReadAt] == TagHeader)
        return true;
    if (!Fill(2))
        return !m_ReadError;  // one damaged byte at the end
    // The record's bytes after its tag: a frame of the current layout or a header.
    size_t size = size_t(m_FrameSize);
    if (!Fill(1 + size) || !IsTimeOfDay(m_ReadBuf.get() + m_ReadAt + 1)) {
        if (!Fill(1 + sizeof(HeaderOpen))
            || std::memcmp(m_ReadBuf.get() + m_ReadAt + 1, HeaderOpen, sizeof(HeaderOpen)) != 0)
            return false;
        while ((size = TDataHeader::GetBodySize(m_ReadBuf.get() + m_ReadAt + 1, m_ReadEnd - m_ReadAt - 1)) >
               m_ReadEnd - m_ReadAt - 1)
            if (!Fill(1 + size))
                return false;
        if (std::memcmp(m_ReadBuf.get() + m_ReadAt + 1 + size - sizeof(HeaderClose), HeaderClose,
                        sizeof(HeaderClose)) != 0)
            return false;
    }
    // A following record that reaches the end of the file counts as intact unless reading failed.
    if (!Fill(2 + size))
        return !m_ReadError;
    const uint8_t next = m_ReadBuf[m_ReadAt + 1 + size];
    return next == TagData || next == TagHeader;
}

// Decodes with the current layout's plans, so frame must belong to that layout; time or values may
// be null to skip them.
void CLogFile::ReadDataFrameBuffer(const TByteArray& frame, TUhrzeit* time, std::vector<TMesswerte>* values) const
{
    wxCHECK_RET(HasHeader() && frame.GetSize() >= m_FrameSize, "frame.GetSize() >= m_FrameSize");
    const uint8_t* p = frame.GetData();
    if (time)
        *time = TUhrzeit(p[0], p[1], p[2], 0);
    if (!values)
        return;
    p += TimeBytes;
    // One entry per device, each first set to the plan's templates, then filled.
    values->resize(m_Plans.size());
    for (size_t iDev = 0; iDev < m_Plans.size(); ++iDev) {
        const TDecodePlan& plan = m_Plans[iDev];
        TMesswerte& mw = (*values)[iDev];
        mw.m_Analog = plan.m_Analog;
        mw.m_Digital = plan.m_Digital;
        for (const TDecodePlan::TRun& run : plan.m_Runs) {
            TMesswAnalog* out = mw.m_Analog.data() + run.m_First;
            switch (run.m_Size) {
            case 1:
                for (int k = 0; k < run.m_Count; ++k)
                    out[k].m_Wert = DecodeRaw<1>(p + k);
                break;
            case 2:
                for (int k = 0; k < run.m_Count; ++k)
                    out[k].m_Wert = DecodeRaw<2>(p + 2 * k);
                break;
            case 4:
                for (int k = 0; k < run.m_Count; ++k)
                    out[k].m_Wert = DecodeRaw<4>(p + 4 * k);
                break;
            default:
                // Size 0 reads as 0; so do sizes the format does not know, but their
                // bytes are passed over so that the values after them stay in place.
                break;
            }
            p += run.m_Size * run.m_Count;
        }
        TMesswDigital* out = mw.m_Digital.data();
        const int anzDig = static_cast<int>(mw.m_Digital.size());
        // Most significant bit first; whole bytes unrolled.
        int i = 0;
        for (; i + 8 <= anzDig; i += 8, ++p) {
            const unsigned bits = *p;
            out[i].m_Wert = bits >> 7 & 1;
            out[i + 1].m_Wert = bits >> 6 & 1;
            out[i + 2].m_Wert = bits >> 5 & 1;
            out[i + 3].m_Wert = bits >> 4 & 1;
            out[i + 4].m_Wert = bits >> 3 & 1;
            out[i + 5].m_Wert = bits >> 2 & 1;
            out[i + 6].m_Wert = bits >> 1 & 1;
            out[i + 7].m_Wert = bits & 1;
        }
        if (i < anzDig) {
            const unsigned bits = *p++;
            for (int b = 7; i < anzDig; --b, ++i)
                out[i].m_Wert = bits >> b & 1;
        }
    }
}

// Decodes the file's last frame; false at end of file or on damage.
bool CLogFile::ReadDataFrame(TUhrzeit* time, std::vector<TMesswerte>* values)
{
    TByteArray frame;
    if (ReadNextDataFrame(frame, ModeLastOfFile) != FrameRead)
        return false;
    ReadDataFrameBuffer(frame, time, values);
    return true;
}

// --- writing ----------------------------------------------------------------------

bool CLogFile::EncodeFrame(uint8_t* out, const TDataHeader& layout, const TUhrzeit& time,
                           const TMesswDevsView& values)
{
    // out must hold TimeBytes plus layout.GetFrameSize() bytes; each time field is cut to one
    // byte.
    wxCHECK_MSG(static_cast<int>(values.size()) == layout.AnzDev(), false, "AnzDev == ZpData.AnzDev()");
    out[0] = static_cast<uint8_t>(time.m_Std);
    out[1] = static_cast<uint8_t>(time.m_Min);
    out[2] = static_cast<uint8_t>(time.m_Sek);
    uint8_t* p = out + TimeBytes;
    for (size_t iDev = 0; iDev < values.size(); ++iDev) {
        const TDataHeader::TDevice& dev = layout.m_Devices[iDev];
        const TConstMesswSlice mw = values[iDev];
        wxCHECK_MSG(dev.m_Analog.size() == mw.m_Analog.size(), false, "AnzAna == devMw.AnzAnalog()");
        wxCHECK_MSG(dev.m_Digital.size() == mw.m_Digital.size(), false, "AnzDig == devMw.AnzDigital()");
        for (size_t i = 0; i < dev.m_Analog.size(); ++i) {
            const int size = dev.m_Analog[i].m_DataSize;
            EncodeRaw(p, size, mw.m_Analog[i].m_Wert);
            p += size;
        }
        const int digBytes = dev.DigitalBytes();
        // Digital bytes are cleared first because bits are only ever set: value 9 sets mask 0x40
        // in byte 1.
        std::memset(p, 0, digBytes);
        for (size_t i = 0; i < mw.m_Digital.size(); ++i)
            if (mw.m_Digital[i].m_Wert)
                p[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
        p += digBytes;
    }
    return true;
}

bool CLogFile::WriteDataFrameBuffer(TByteArray& frame, const TUhrzeit& time,
                                    const std::vector<TMesswerte>& values) const
{
    wxCHECK_MSG(HasHeader(), false, "no layout");
    frame.Create(m_FrameSize);
    return frame.GetSize() == m_FrameSize && EncodeFrame(frame.GetData(), m_Header, time, values);
}

// Views the vector as TMesswDevsView and writes through the overload below.
bool CLogFile::WriteDataFrame(const TUhrzeit& time, const std::vector<TMesswerte>& values,
                              const TLoggedDevInfoBlock* info, bool sameLayout)
{
    return WriteDataFrame(time, TMesswDevsView(values), info, sameLayout);
}

bool CLogFile::WriteDataFrame(const TUhrzeit& time, const TMesswDevsView& values, const TLoggedDevInfoBlock* info,
                              bool sameLayout)
{
    wxCHECK_MSG(m_File.IsOpened(), false, "m_File.IsOpened()");
    // The write buffer is a member reused across calls and holds one header and frame at most.
    m_WriteBuf.clear();
    // A header is written when the caller does not vouch for the layout (or none exists yet) and
    // the current header does not already match: sameLayout true with a header never writes one,
    // while sameLayout false with matching values writes none.
    const bool newLayout = (!sameLayout || !HasHeader()) && !(HasHeader() && m_Header.Matches(values, info));
    TDataHeader header;
    if (newLayout) {
        header = GetMwDataSize(values, info);
        m_WriteBuf.push_back(TagHeader);
        if (!header.Encode(m_WriteBuf))
            return false;
    }
    // The file's layout changes only with a header that was written.
    const TDataHeader& layout = newLayout ? header : m_Header;
    const int frameSize = newLayout ? TimeBytes + header.GetFrameSize() : m_FrameSize;
    const size_t framePos = m_WriteBuf.size();
    m_WriteBuf.resize(framePos + 1 + frameSize);
    m_WriteBuf[framePos] = TagData;
    if (!EncodeFrame(m_WriteBuf.data() + framePos + 1, layout, time, values))
        return false;
    wxLogNull noLog;
    // Header and frame go out in one write; on a short write m_Header stays the old layout.
    if (m_File.Write(m_WriteBuf.data(), m_WriteBuf.size()) != m_WriteBuf.size())
        return false;
    if (newLayout)
        SetHeader(std::move(header));
    return true;
}

// --- writing through a temporary file ----------------------------------------------

CLogFileTmp::CLogFileTmp() = default;

// Drops the temporary writer without committing it.
CLogFileTmp::~CLogFileTmp()
{
    Discard();
}

void CLogFileTmp::SetFileName(const CLogFileName& name)
{
    Discard();
    m_DayPath = name.GetFullPath();
    m_Datum = name.GetDatum();
}

// Empty when no temporary file exists; the static lets the reference outlive the call.
const wxString& CLogFileTmp::GetTmpPath() const
{
    static const wxString none;
    return m_pWriter ? m_pWriter->GetTempPath() : none;
}

void CLogFileTmp::Discard()
{
    if (m_LogFile.IsOpened())
        m_LogFile.Close();
    m_pWriter.reset();
}

// Without a day file the temporary file gets a fresh head; with one, the day file is copied into
// it, read through and reopened for appending. Any failure discards the temporary file.
int CLogFileTmp::Open(const CLogFileName& name)
{
    Discard();
    m_HasLastTime = false;
    if (!name.IsValid())
        return CLogFile::OpenBadName;
    SetFileName(name);
    MakeYearFolder(m_DayPath);

    // A locked name of its own, created new: a file or link someone left at a
    // temporary name is never written through, two writers never share one, and the
    // start after a crash tells the leftover from a file being written.
    m_pWriter = std::make_unique<CTempFileWriter>(m_DayPath);
    if (!m_pWriter->IsOk()) {
        Discard();
        return CLogFile::OpenCannotOpen;
    }
    const wxString tmpPath = m_pWriter->GetTempPath();
    bool exists;
    {
        wxLogNull noLog;
        // Counts an entry of any kind; only one that OpenRegularFileForReading opens is then
        // copied.
        exists = wxFileName::Exists(m_DayPath, wxFILE_EXISTS_ANY);
    }
    if (!exists) {
        // Close clears m_Path, so the temporary path is set after it for ReopenForAppend.
        m_LogFile.Close();
        m_LogFile.m_Path = tmpPath;
        const int result = m_LogFile.ReopenForAppend() ? m_LogFile.WriteHead(tmpPath, m_Datum)
                                                       : CLogFile::OpenCannotOpen;
        if (result != CLogFile::OpenOk)
            Discard();
        return result;
    }
    FILE* day = OpenRegularFileForReading(m_DayPath);
    const bool copied = day && m_pWriter->CopyFrom(day);
    if (day)
        std::fclose(day);
    if (!copied) {
        Discard();
        return CLogFile::OpenCannotOpen;
    }
    int result = m_LogFile.OpenPath(tmpPath, m_Datum);
    if (result == CLogFile::OpenOk) {
        // Read it through: a damaged file is never appended to, and the last layout
        // decides whether the next frame needs a header.
        TByteArray frame;
        int read;
        while ((read = m_LogFile.ReadNextDataFrame(frame, CLogFile::ModeNext)) == CLogFile::FrameRead) {
            // Only the time is decoded; the last one read bounds which frames IsNewerThanStored
            // lets through.
            m_LogFile.ReadDataFrameBuffer(frame, &m_LastTime, nullptr);
            m_HasLastTime = true;
        }
        if (read == CLogFile::FrameError)
            result = CLogFile::OpenDamaged;
        else if (!m_LogFile.ReopenForAppend())
            result = CLogFile::OpenCannotOpen;
    }
    if (result != CLogFile::OpenOk)
        Discard();
    return result;
}

// Compares seconds since midnight: 10:00:05 is 36005, newer than a stored 10:00:04 (36004); an
// equal time is not newer, and with nothing stored every time is.
bool CLogFileTmp::IsNewerThanStored(const TUhrzeit& time) const
{
    return !m_HasLastTime || time.m_Std * 3600 + time.m_Min * 60 + time.m_Sek >
                                 m_LastTime.m_Std * 3600 + m_LastTime.m_Min * 60 + m_LastTime.m_Sek;
}

bool CLogFileTmp::Commit()
{
    wxCHECK_MSG(m_LogFile.IsOpened() && m_pWriter, false, "no open temporary file");
    // The day file is replaced only by a complete copy that has reached the disk; it
    // is never deleted first, so a failure keeps the old day.
    const bool ok = m_LogFile.SyncAndClose() && m_pWriter->Commit();
    Discard();
    return ok;
}

// Scans only four-digit subfolders of logFolder and removes the temporary files whose target name
// parses as a day file; returns how many were removed, 0 when the folder cannot be opened.
int RemoveDayFileTempLeftovers(const wxString& logFolder)
{
    wxLogNull noLog;
    wxDir dir;
    if (!wxDir::Exists(logFolder) || !dir.Open(logFolder))
        return 0;
    std::vector<wxString> years;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_DIRS); more; more = dir.GetNext(&name)) {
        int year;
        if (name.length() == 4 && ParseDecimalDigits(name, 0, 4, year))
            years.push_back(wxFileName(logFolder, name).GetFullPath());
    }
    const auto isDayTemp = [](const wxString& file) {
        wxString target;
        TDatum date;
        if (!IsTempFileName(file, &target))
            return false;
        // "D2024-03-31.log.a1B2c3.tmp", or "D2024-03-31.a1B2c3.tmp" of the earlier naming.
        target.EndsWith(".log", &target);
        return CLogFileName::ParseName(target, date);
    };
    int removed = 0;
    for (const wxString& year : years)
        removed += RemoveLeftoversNamed(year, isDayTemp);
    return removed;
}
