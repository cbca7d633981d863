/*
 * Writes SD card images in the Raven's format for tests, and the same content as scenario JSON for
 * the simulator. A device list (source, data set, node, type, extra and its values) yields one
 * description block. The block goes into infoh.log after three text lines, and at the start of
 * each data file after the head, followed by CRC-framed records. Write replaces whatever data
 * files a folder already holds. The static assertions tie these layouts to the reader's
 * TRavenDataFile and TRavenLogHeader constants, so a change on either side stops the build.
 */
#include "ravencard.h"

#include "ravenformat.h"
#include "testfiles.h"

#include <wx/dir.h>
#include <wx/filename.h>

#include <zlib.h>

#include <algorithm>
#include <sstream>

namespace {

// The bytes the reader skips: the head of a data file, those behind the descriptions,
// and those around a record's values. The simulator writes the same.
const uint8_t Head[] = {'R', 'V', 'N', 'D', 'A', 'T', 'A', 0x00, 0x01, 0x00};
const uint8_t BlockTail[] = {0xde, 0xad, 0xbe, 0xef};
const uint8_t RecordGap[] = {0x5a, 0xa5};
const uint8_t RecordTail[] = {0xc3, 0x3c};
// From the assertions: values begin at 6 time bytes + 2 gap bytes = 8, and a record's frame is 8 +
// 4 CRC bytes + 2 tail bytes = 14.
static_assert(sizeof Head == TRavenDataFile::HeadSize, "the head the reader skips");
static_assert(6 + sizeof RecordGap == TRavenDataFile::ValuesAt, "the values' place in a record");
static_assert(TRavenDataFile::ValuesAt + 4 + sizeof RecordTail == TRavenDataFile::RecordFrame, "a record's frame");

// A description: source, data set, node, type, channel, extra, unit, size at the
// places the reader takes them; the name in UTF-16 from byte NameAt.
constexpr size_t NameAt = 18;
// The fixed fields take 18 bytes: 4 single bytes, a 2-byte channel and 12 more. So a description
// is 18 + 2 * NameUnits bytes.
static_assert(NameAt + 2 * TRavenLogHeader::NameUnits == TRavenLogHeader::DescSize, "a description's size");

template <size_t N>
void Append(std::vector<uint8_t>& out, const uint8_t (&bytes)[N])
{
    out.insert(out.end(), bytes, bytes + N);
}

// Least significant byte first: 0x1234 with size 2 gives 34 12. Bits above 8 * size are dropped.
void AppendLE(std::vector<uint8_t>& out, uint64_t value, int size)
{
    for (int i = 0; i < size; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

// Each text line ends with CR LF.
void AppendText(std::vector<uint8_t>& out, const std::string& line)
{
    out.insert(out.end(), line.begin(), line.end());
    out.push_back('\r');
    out.push_back('\n');
}

// The name in UTF-16LE, cut (or padded with zeros) to the room a description has.
void AppendName(std::vector<uint8_t>& out, const std::string& utf8)
{
    std::vector<uint8_t> units;
    for (const wxUniChar c : wxString::FromUTF8(utf8)) {
        const uint32_t v = c.GetValue();
        if (v >= 0x10000) {
            // Characters above the BMP become a surrogate pair: U+1F600 gives d83d, then de00.
            AppendLE(units, 0xd800 + ((v - 0x10000) >> 10), 2);
            AppendLE(units, 0xdc00 + ((v - 0x10000) & 0x3ff), 2);
        } else
            AppendLE(units, v, 2);
    }
    // Longer names are cut to NameUnits units, shorter ones padded with zero units, so every
    // description has the same size.
    units.resize(2 * TRavenLogHeader::NameUnits, 0);
    out.insert(out.end(), units.begin(), units.end());
}

std::string JsonText(const std::string& text)
{
    // Escapes only the quote and the backslash.
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string Formatted(const TDatumUhrzeit& t, const char* form)
{
    char buf[64];
    // Fields are passed as year, month, day, hour, minute, second, so each format must use them in
    // that order.
    std::snprintf(buf, sizeof buf, form, t.m_Jahr, t.m_Monat, t.m_Tag, t.m_Std, t.m_Min, t.m_Sek);
    return buf;
}

} // namespace

TRavenCard::TRavenCard(std::vector<TRavenCardDevice> devices, std::string kind)
    : m_Devices(std::move(devices)), m_Kind(std::move(kind))
{
}

// One description per value of every device, in device order. The two leading counts add up to the
// total: for 3 values they are 1 and 2.
std::vector<uint8_t> TRavenCard::BlockBytes() const
{
    size_t n = 0;
    for (const TRavenCardDevice& dev : m_Devices)
        n += dev.values.size();
    std::vector<uint8_t> out;
    AppendLE(out, n / 2, 2);
    AppendLE(out, n - n / 2, 2);
    for (const TRavenCardDevice& dev : m_Devices) {
        for (const TRavenCardValue& v : dev.values) {
            const uint8_t fixed[] = {uint8_t(dev.source), uint8_t(dev.set), uint8_t(dev.node), uint8_t(dev.type)};
            Append(out, fixed);
            AppendLE(out, uint64_t(v.channel), 2);
            // extra, unit and size at their places, separated and followed by filler bytes the
            // reader skips.
            const uint8_t rest[] = {uint8_t(dev.extra), 0x11, uint8_t(v.unit), 0x22, uint8_t(v.size),
                                    0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33};
            Append(out, rest);
            AppendName(out, v.name);
        }
    }
    Append(out, BlockTail);
    return out;
}

std::vector<uint8_t> TRavenCard::InfoBytes() const
{
    std::vector<uint8_t> out;
    AppendText(out, m_Kind);
    // The second line holds the firmware and boot versions and the format mark, which ExpectInfo
    // reads as 2.10 and 1.03.
    AppendText(out, "2.10 1.03 " + std::to_string(TRavenInfo::FormatMark));
    AppendText(out, "storekrit: 60");
    const std::vector<uint8_t> block = BlockBytes();
    out.insert(out.end(), block.begin(), block.end());
    return out;
}

std::vector<uint8_t> TRavenCard::FileBytes(const TRavenCardFile& file) const
{
    std::vector<uint8_t> out;
    Append(out, Head);
    const std::vector<uint8_t> block = BlockBytes();
    out.insert(out.end(), block.begin(), block.end());
    for (const TRavenCardRecord& r : file) {
        const size_t begin = out.size();
        const TDatumUhrzeit& t = r.stamp;
        // The time goes day, month, year - 2000, then second, minute, hour.
        const uint8_t when[] = {uint8_t(t.m_Tag), uint8_t(t.m_Monat), uint8_t(t.m_Jahr - 2000),
                                uint8_t(t.m_Sek), uint8_t(t.m_Min),   uint8_t(t.m_Std)};
        Append(out, when);
        Append(out, RecordGap);
        size_t k = 0;
        for (const TRavenCardDevice& dev : m_Devices)
            for (const TRavenCardValue& v : dev.values) {
                // Values are matched to descriptions by position. A record with too few values
                // gets zeros, and each value keeps only its low size bytes.
                AppendLE(out, k < r.values.size() ? uint64_t(r.values[k]) : 0, v.size);
                ++k;
            }
        // The CRC covers the record from its first time byte to its last value byte and is stored
        // little-endian before the tail.
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), out.data() + begin, uInt(out.size() - begin));
        AppendLE(out, crc, 4);
        Append(out, RecordTail);
    }
    return out;
}

wxString TRavenCard::FilePath(const TDatumUhrzeit& first)
{
    // For a first record at 2024-05-01 00:00:00 this gives LOG/2024/data_2024_05_01_00_00_00.log.
    return wxString::Format("LOG/%04d/", first.m_Jahr) +
           Formatted(first, "data_%04d_%02d_%02d_%02d_%02d_%02d.log");
}

void TRavenCard::Write(const wxString& folder, const std::vector<TRavenCardFile>& files) const
{
    // Earlier data files are removed first, so a folder written twice holds only the new files.
    // Empty files are neither written nor named.
    for (const wxString& path : RavenCardDataFiles(folder))
        wxRemoveFile(folder + "/" + path);
    WriteBytes(folder + "/LOG/infoh.log", InfoBytes());
    for (const TRavenCardFile& file : files)
        if (!file.empty())
            WriteBytes(folder + "/" + FilePath(file.front().stamp), FileBytes(file));
}

std::string TRavenCard::ScenarioJson(const std::vector<TRavenCardFile>& files) const
{
    std::ostringstream s;
    s << R"({"kind": "Raven", "sd_kind": )" << JsonText(m_Kind) << R"(, "devices": [)";
    for (size_t d = 0; d < m_Devices.size(); ++d) {
        const TRavenCardDevice& dev = m_Devices[d];
        // A CAN source is written as the string "C"; any other source stays a number.
        s << (d ? ",\n" : "\n") << R"({"source": )"
          << (dev.source == TRavenLogHeader::SourceCan ? std::string("\"C\"") : std::to_string(dev.source))
          << R"(, "set": )" << dev.set << R"(, "node": )" << dev.node << R"(, "type": )" << dev.type
          << R"(, "extra": )" << dev.extra << R"(, "values": [)";
        for (size_t k = 0; k < dev.values.size(); ++k) {
            const TRavenCardValue& v = dev.values[k];
            s << (k ? ", " : "") << R"({"channel": )" << v.channel << R"(, "unit": )" << v.unit << R"(, "size": )"
              << v.size << R"(, "name": )" << JsonText(v.name) << "}";
        }
        s << "]}";
    }
    s << "],\n" << R"("files": [)";
    bool firstFile = true;
    for (const TRavenCardFile& file : files) {
        if (file.empty())
            continue;
        s << (firstFile ? "\n" : ",\n") << R"({"records": [)";
        firstFile = false;
        for (size_t k = 0; k < file.size(); ++k) {
            const TDatumUhrzeit& t = file[k].stamp;
            // The first names the file: as a time; the others as the clock wrote them.
            if (k == 0)
                s << R"({"time": ")" << Formatted(t, "%04d-%02d-%02d %02d:%02d:%02d") << '"';
            else
                s << R"(, {"stamp": [)" << t.m_Tag << ", " << t.m_Monat << ", " << t.m_Jahr << ", "
                  << t.m_Std << ", " << t.m_Min << ", " << t.m_Sek << ']';
            s << R"(, "values": [)";
            for (size_t i = 0; i < file[k].values.size(); ++i)
                s << (i ? ", " : "") << file[k].values[i];
            s << "]}";
        }
        s << "]}";
    }
    s << "]}";
    return s.str();
}

std::vector<wxString> RavenCardDataFiles(const wxString& folder)
{
    wxArrayString found;
    // Searches LOG and its subfolders for data files; a folder without LOG gives an empty list.
    if (wxDirExists(folder + "/LOG"))
        wxDir::GetAllFiles(folder + "/LOG", &found, "data_*.log", wxDIR_FILES | wxDIR_DIRS);
    std::vector<wxString> paths;
    for (const wxString& f : found) {
        wxFileName name(f);
        name.MakeRelativeTo(folder);
        paths.push_back(name.GetFullPath(wxPATH_UNIX));
    }
    // Paths are relative, with forward slashes. The zero-padded names make the sorted order
    // chronological within each year folder.
    std::sort(paths.begin(), paths.end());
    return paths;
}
