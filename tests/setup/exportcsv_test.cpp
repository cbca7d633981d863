/*
 * Tests the CSV export of day log files and notes by comparing the written bytes with expected
 * text encoded by Utf8 or Utf16, each with its byte-order mark. The fixture writes two day files
 * through WriteDay, exports through its Export helper with the own customer, and records each
 * progress callback in TCalls, whose last call shows whether the export ran to its end. Tests that
 * expect messages install a CScriptedInteraction to see message boxes and busy indicators. Free
 * tests check the pieces the exporter is built from: TCsvLine quoting, FormatWert's number texts,
 * separators and encodings per type, and ExportNotes.
 */
#include "asserts.h"
#include "bezeichnungen.h"
#include "configdabrel.h"
#include "exportcsv.h"
#include "kunden.h"
#include "localescope.h"
#include "logfile.h"
#include "notizen.h"
#include "scriptedinteraction.h"
#include "setupdata.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/strconv.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

using TAna = std::pair<int, int>;  // unit code, raw value
using TDig = std::pair<int, bool>; // unit, state

// Builds one device's values; TEinheit with nullptr has no limits, as for values read from a file.
TMesswerte Mw(std::initializer_list<TAna> ana, std::initializer_list<TDig> dig)
{
    TMesswerte mw;
    for (const TAna& a : ana)
        mw.m_Analog.emplace_back(TEinheit(a.first, nullptr), a.second);
    for (const TDig& d : dig)
        mw.m_Digital.emplace_back(d.first, d.second);
    return mw;
}

struct TFrame {
    TUhrzeit zeit;
    std::vector<TMesswerte> values;
};

// Creates the day file of datum and appends each frame, with an info entry per device giving its
// analog and digital counts.
void WriteDay(const wxString& logDir, const TDatum& datum, const std::vector<TFrame>& frames)
{
    CLogFileName name;
    name.Set(logDir, datum);
    CLogFile file;
    // ASSERT inside this helper ends only the helper; the calling test continues with whatever was
    // written.
    ASSERT_EQ(file.Create(name), CLogFile::OpenOk);
    for (const TFrame& f : frames) {
        TLoggedDevInfoBlock info;
        for (const TMesswerte& mw : f.values)
            info.emplace_back(-1, mw.AnzAnalog(), mw.AnzDigital());
        ASSERT_TRUE(file.WriteDataFrame(f.zeit, f.values, &info, false));
    }
}

struct TCalls {
    std::vector<std::pair<int, int>> calls;
    // A plain function callback for the exporter: obj carries the TCalls, and each call appends
    // its position and total.
    static void Cb(void* obj, int pos, int total) { static_cast<TCalls*>(obj)->calls.emplace_back(pos, total); }
};

// The bytes of text in the encoding, behind the byte-order mark.
std::vector<uint8_t> Encoded(const char* bom, const wxString& text, const wxMBConv& conv)
{
    std::vector<uint8_t> bytes = HexBytes(bom);
    // The first call, with no buffer, returns the length needed; passing the text's length instead
    // of wxNO_LEN keeps a terminating null out of the bytes.
    const size_t n = conv.FromWChar(nullptr, 0, text.wc_str(), text.length());
    std::vector<char> buf(n);
    conv.FromWChar(buf.data(), n, text.wc_str(), text.length());
    bytes.insert(bytes.end(), buf.begin(), buf.end());
    return bytes;
}

std::vector<uint8_t> Utf8(const wxString& text)
{
    return Encoded("EF BB BF", text, wxMBConvUTF8());
}

std::vector<uint8_t> Utf16(const wxString& text)
{
    return Encoded("FF FE", text, wxMBConvUTF16LE());
}

// Full paths, sorted; used to check that an export leaves no other file beside out.csv.
std::vector<wxString> FilesIn(const wxString& folder)
{
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES);
    files.Sort();
    return std::vector<wxString>(files.begin(), files.end());
}

// Two devices (3 + 1 and 4 + 2 values), with day files of 1 and 2 March 2024 in the
// own customer's log folder.
class ExportCsvTest : public ::testing::Test {
protected:
    // Under de_DE the decimal separator is a comma, which every expected row in the fixture's
    // tests assumes.
    void SetUp() override
    {
        ASSERT_TRUE(m_Locale.IsOk()) << "locale de_DE.UTF-8 missing: run scripts/setup.sh";
        m_Setup.SetAnzDev(2);
        m_Setup.SetDevID(0, 48);
        m_Setup.SetDevID(1, 16);
        m_Bez.Create(64, 64, 8);
        // The labels hold a separator, quotes, a non-ASCII letter and a lone CR, each a case for
        // the header's quoting.
        m_Bez.Dev(0).SetBezAnalog(0, "Vor;lauf \"oben\"");
        m_Bez.Dev(0).SetBezAnalog(1, "a;b");
        m_Bez.Dev(0).SetBezAnalog(2, wxString::FromUTF8("K\xC3\xBC" "che"));
        m_Bez.Dev(1).SetBezDigital(0, "x\ry");

        // In the expected rows, 215 of unit 9 prints as "21,5", while the analog value of unit 0
        // and the digital of unit 0 print as empty fields.
        const std::vector<TMesswerte> both = {
            Mw({{9, 215}, {9, -5}, {0, 7}}, {{1, true}}),
            Mw({{9, 100}, {9, 101}, {9, 102}, {9, 103}}, {{1, false}, {0, true}})};
        // Two frames on 1 March, ten seconds apart, so a start of 12:00:00 keeps only the second.
        WriteDay(LogDir(), TDatum(1, 3, 2024), {{TUhrzeit(11, 59, 50), both}, {TUhrzeit(12, 0, 0), both}});
        // A frame of the first device alone, with fewer values than the model has.
        WriteDay(LogDir(), TDatum(2, 3, 2024), {{TUhrzeit(0, 0, 5), {Mw({{9, 0}, {13, 55}}, {{0, true}})}}});
    }

    wxString LogDir() const { return GetKundeLogXDir(m_Dir.Path(), ""); }
    wxString Csv() const { return m_Dir.File("out.csv"); }

    // Without an exporter given, a silent one with no message list is used; the customer "" is the
    // own customer.
    bool Export(int type, const std::vector<TDatum>& dates, const TDatumUhrzeit* start, ExportCsv* exporter = nullptr)
    {
        ExportCsv silent(nullptr, m_Dir.Path(), true, nullptr);
        return (exporter ? *exporter : silent)
            .ExportLogs(dates, start, "", m_Setup, m_Bez, Csv(), type, &m_Calls, &TCalls::Cb);
    }

    TLocaleScope m_Locale{"de_DE.UTF-8"};
    TTempDir m_Dir;
    TSetupData m_Setup;
    TBezeichnungen m_Bez;
    TCalls m_Calls;
    const std::vector<TDatum> m_Dates = {TDatum(1, 3, 2024), TDatum(2, 3, 2024)};
};

// Labelled columns read "device/column - label"; a label with ';' or '"' is quoted with quotes
// doubled, while "x\ry" stays bare because a lone CR does not force quoting.
const wchar_t* const HeaderType0 =
    L"Datum;Uhrzeit;\"1/S1 - Vor;lauf \"\"oben\"\"\";\"1/S2 - a;b\";1/S3 - K\u00FCche;1/A1;"
    L"2/S1;2/S2;2/S3;2/S4;2/A1 - x\ry;2/A2";
// The second row fills only the first device's columns: its frame has two analog values, so S3 and
// A1 are empty, then all of device 2's columns.
const wchar_t* const Rows1200Type0 =
    L"\r\n2024-03-01;12:00:00;21,5;-0,5;;1;10,0;10,1;10,2;10,3;0;"
    L"\r\n2024-03-02;00:00:05;0,0;55;;;;;;;;";

} // namespace

TEST_F(ExportCsvTest, LogsType0)
{
    const TDatumUhrzeit start(TDatum(1, 3, 2024), TUhrzeit(12, 0, 0));
    // The start drops the 11:59:50 frame, leaving the rows of Rows1200Type0.
    ASSERT_TRUE(Export(CsvSemikolon, m_Dates, &start));
    EXPECT_EQ(ReadBytes(Csv()), Utf8(wxString(HeaderType0) + Rows1200Type0));
    ASSERT_FALSE(m_Calls.calls.empty());
    // The final progress call reports the position equal to the total.
    EXPECT_EQ(m_Calls.calls.back().first, m_Calls.calls.back().second);
    // Only out.csv is in the folder, so no helper file is left behind.
    EXPECT_EQ(FilesIn(m_Dir.Path()), std::vector<wxString>{Csv()});
}

TEST_F(ExportCsvTest, LogsType1)
{
    // CsvUnicode writes UTF-16LE with its byte-order mark and tab separators, and without a start
    // every frame is exported.
    ASSERT_TRUE(Export(CsvUnicode, m_Dates, nullptr));
    // The separator is TAB: a ';' alone no longer makes a label quoted.
    const wxString expected =
        L"Datum\tUhrzeit\t\"1/S1 - Vor;lauf \"\"oben\"\"\"\t1/S2 - a;b\t1/S3 - K\u00FCche\t1/A1\t"
        L"2/S1\t2/S2\t2/S3\t2/S4\t2/A1 - x\ry\t2/A2"
        L"\r\n2024-03-01\t11:59:50\t21,5\t-0,5\t\t1\t10,0\t10,1\t10,2\t10,3\t0\t"
        L"\r\n2024-03-01\t12:00:00\t21,5\t-0,5\t\t1\t10,0\t10,1\t10,2\t10,3\t0\t"
        L"\r\n2024-03-02\t00:00:05\t0,0\t55\t\t\t\t\t\t\t\t";
    EXPECT_EQ(ReadBytes(Csv()), Utf16(expected));
}

TEST_F(ExportCsvTest, OneDeviceHasNoNumbersAndTheLocaleGivesTheDecimalPoint)
{
    TLocaleScope english("en_US.UTF-8");
    ASSERT_TRUE(english.IsOk());
    // With one device the column names carry no device number, and the second device's values in
    // the file are not exported.
    m_Setup.SetAnzDev(1);
    ASSERT_TRUE(Export(CsvSemikolon, {TDatum(1, 3, 2024)}, nullptr));
    EXPECT_EQ(ReadBytes(Csv()), Utf8(L"Datum;Uhrzeit;\"S1 - Vor;lauf \"\"oben\"\"\";\"S2 - a;b\";S3 - K\u00FCche;A1"
                                     L"\r\n2024-03-01;11:59:50;21.5;-0.5;;1"
                                     L"\r\n2024-03-01;12:00:00;21.5;-0.5;;1"));
}

TEST_F(ExportCsvTest, StartPoints)
{
    struct TCase {
        const char* name;
        std::vector<TDatum> dates;
        TDatumUhrzeit start;
        const wchar_t* rows;
    };
    const std::vector<TCase> cases = {
        // The filter acts on the start day only: 00:00:05 of the next day stays.
        {"start at 12:00:00", m_Dates, TDatumUhrzeit(TDatum(1, 3, 2024), TUhrzeit(12, 0, 0)), Rows1200Type0},
        {"start after the first day's frames", m_Dates, TDatumUhrzeit(TDatum(1, 3, 2024), TUhrzeit(12, 0, 1)),
         L"\r\n2024-03-02;00:00:05;0,0;55;;;;;;;;"},
        // A start day without a file: the next day is exported from its first frame.
        {"start on a day without file", {TDatum(29, 2, 2024), TDatum(2, 3, 2024)},
         TDatumUhrzeit(TDatum(1, 3, 2024), TUhrzeit(23, 0, 0)), L"\r\n2024-03-02;00:00:05;0,0;55;;;;;;;;"},
        {"start after every day", m_Dates, TDatumUhrzeit(TDatum(3, 3, 2024), TUhrzeit(0, 0, 0)), L""},
    };
    // Calls are cleared per case, so the check after the loop sees only the last case, which
    // starts after every day.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Calls.calls.clear();
        ASSERT_TRUE(Export(CsvSemikolon, c.dates, &c.start));
        EXPECT_EQ(ReadBytes(Csv()), Utf8(wxString(HeaderType0) + c.rows));
    }
    // Nothing to export: one call with the empty total.
    EXPECT_EQ(m_Calls.calls, (std::vector<std::pair<int, int>>{{0, 0}}));

    m_Calls.calls.clear();
    // No dates at all still writes the header line.
    ASSERT_TRUE(Export(CsvSemikolon, {}, nullptr));
    EXPECT_EQ(ReadBytes(Csv()), Utf8(HeaderType0));
    EXPECT_EQ(m_Calls.calls, (std::vector<std::pair<int, int>>{{0, 0}}));
}

TEST_F(ExportCsvTest, MissingDayFileEndsTheExportWithTheRowsBefore)
{
    CScriptedInteraction shown;
    TInteractionScope scope(shown);
    // 5 March has no day file, so the export stops there and 2 March, listed after it, is never
    // read.
    const std::vector<TDatum> dates = {TDatum(1, 3, 2024), TDatum(5, 3, 2024), TDatum(2, 3, 2024)};
    ExportCsv exporter(nullptr, m_Dir.Path(), false, nullptr);
    EXPECT_FALSE(Export(CsvSemikolon, dates, nullptr, &exporter));

    CLogFileName missing;
    missing.Set(LogDir(), TDatum(5, 3, 2024));
    ASSERT_EQ(shown.Shown().size(), 1u);
    // Message 41 names the day file that failed to open, followed by the open error text.
    EXPECT_EQ(shown.Shown()[0].number, 41);
    EXPECT_EQ(shown.Shown()[0].text, "Fehler beim Laden der Log-Datei: " + missing.GetFullPath() + "\n" +
                                         CLogFile::GetOpenErrTxt(CLogFile::OpenCannotOpen));
    EXPECT_EQ(shown.BusyBegins(), 1);
    // The busy indicator was begun once and ended again, even though the export failed.
    EXPECT_EQ(shown.BusyDepth(), 0);
    EXPECT_EQ(ReadBytes(Csv()), Utf8(wxString(HeaderType0) +
                                     L"\r\n2024-03-01;11:59:50;21,5;-0,5;;1;10,0;10,1;10,2;10,3;0;"
                                     L"\r\n2024-03-01;12:00:00;21,5;-0,5;;1;10,0;10,1;10,2;10,3;0;"));

    // Silent with a list: the same text, no box.
    wxArrayString msgs;
    // A silent exporter with a list puts the same text in the list, shows no box and begins no
    // busy indicator.
    ExportCsv silent(nullptr, m_Dir.Path(), true, &msgs);
    EXPECT_FALSE(Export(CsvSemikolon, dates, nullptr, &silent));
    EXPECT_EQ(shown.Shown().size(), 1u);
    EXPECT_EQ(shown.BusyBegins(), 1);
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0], shown.Shown()[0].text);
}

// A frame whose time cannot exist ends its day quietly, as any frame that cannot be
// read: the rows before it and the later days are exported.
TEST_F(ExportCsvTest, FrameOfAnImpossibleTimeEndsItsDayQuietly)
{
    CScriptedInteraction shown;
    TInteractionScope scope(shown);
    CLogFileName day;
    day.Set(LogDir(), TDatum(1, 3, 2024));
    // The intact file is kept so each case starts from the same bytes.
    const std::vector<uint8_t> good = ReadBytes(day.GetFullPath());
    int frameSize = 0;
    {
        CLogFile file;
        TByteArray frame;
        ASSERT_EQ(file.Open(day), CLogFile::OpenOk);
        ASSERT_EQ(file.ReadNextDataFrame(frame, CLogFile::ModeNext), CLogFile::FrameRead);
        // The frame size of the first frame is taken as the size of every frame, for the byte
        // offsets of the cases.
        frameSize = file.GetFrameSize();
    }
    const struct {
        const char* what;
        size_t from;  // from the end of the file
        size_t length;
        const wchar_t* rows;
    } cases[] = {
        {"0xFF after the last frame's tag", size_t(frameSize), size_t(frameSize),
         L"\r\n2024-03-01;11:59:50;21,5;-0,5;;1;10,0;10,1;10,2;10,3;0;"},
        // Two records of a tag and frameSize bytes back, past the tag and the hour.
        {"the first frame's minute", size_t(2 * frameSize), 1, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = good;
        // from counts back from the end of the file; length bytes are set to 0xFF.
        std::fill_n(bytes.end() - long(c.from), c.length, 0xFF);
        WriteBytes(day.GetFullPath(), bytes);
        ExportCsv exporter(nullptr, m_Dir.Path(), false, nullptr);
        // The export still succeeds, and no message is shown for the damaged day.
        ASSERT_TRUE(Export(CsvSemikolon, m_Dates, nullptr, &exporter));
        EXPECT_EQ(ReadBytes(Csv()), Utf8(wxString(HeaderType0) + c.rows + L"\r\n2024-03-02;00:00:05;0,0;55;;;;;;;;"));
        EXPECT_TRUE(shown.Shown().empty());
        // The exporter only reads the day file; its bytes stay as the case wrote them.
        EXPECT_EQ(ReadBytes(day.GetFullPath()), bytes);
    }
}

TEST_F(ExportCsvTest, FileThatCannotBeCreated)
{
    CScriptedInteraction shown;
    TInteractionScope scope(shown);
    wxArrayString msgs;
    ExportCsv exporter(nullptr, m_Dir.Path(), false, &msgs);
    // The folder "missing" does not exist, so the output file cannot be created.
    const wxString path = m_Dir.File("missing/out.csv");
    EXPECT_FALSE(exporter.ExportLogs(m_Dates, nullptr, "", m_Setup, m_Bez, path, CsvSemikolon, nullptr, nullptr));
    CNotizen notizen;
    EXPECT_FALSE(exporter.ExportNotes({}, notizen, path, CsvSemikolon, nullptr, nullptr));
    // The two exports report through different message numbers, 40 and 159, with the same text.
    EXPECT_EQ(shown.ShownNumbers(), (std::vector<int>{40, 159}));
    const wxString text = "Die Datei " + path + " konnte nicht erzeugt werden.";
    EXPECT_EQ(shown.Shown()[0].text, text);
    // A non-silent exporter with a list shows each message and also adds it to the list.
    EXPECT_EQ(msgs, wxArrayString(2, std::vector<wxString>{text, text}.data()));
    EXPECT_FALSE(wxFileExists(path));
}

TEST_F(ExportCsvTest, FullDiskIsAFailureAndKeepsTheOldFile)
{
    WriteBytes(Csv(), {'o', 'l', 'd'});
    // Enough days to fill more than the limit.
    std::vector<TDatum> dates;
    // 18 days of 600 frames each produce far more than the 20000-byte limit.
    for (int tag = 3; tag <= 20; ++tag) {
        std::vector<TFrame> frames;
        for (int s = 0; s < 600; ++s)
            frames.push_back({TUhrzeit(s / 60, s % 60, 0), {Mw({{9, s}, {9, -s}, {9, 1}}, {{1, true}})}});
        WriteDay(LogDir(), TDatum(tag, 3, 2024), frames);
        dates.push_back(TDatum(tag, 3, 2024));
    }
    wxArrayString msgs;
    ExportCsv exporter(nullptr, m_Dir.Path(), true, &msgs);
    {
        // The limit holds only inside this block, so the checks below can read files normally.
        TFileSizeLimit limit(20000);
        EXPECT_FALSE(Export(CsvSemikolon, dates, nullptr, &exporter));
    }
    EXPECT_EQ(msgs, wxArrayString(1, std::vector<wxString>{"Die Datei " + Csv() + " konnte nicht geschrieben werden."}.data()));
    // The failed export leaves "old" as the file's content and no other file in the folder.
    EXPECT_EQ(ReadBytes(Csv()), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(FilesIn(m_Dir.Path()), std::vector<wxString>{Csv()});
    // No final progress call after a failure.
    for (const auto& call : m_Calls.calls)
        EXPECT_LT(call.first, call.second);
}

TEST_F(ExportCsvTest, ProgressComesInAboutTwentySteps)
{
    std::vector<TDatum> dates;
    // 10 days of 2000 frames, each day file large enough for many progress units.
    for (int tag = 3; tag <= 12; ++tag) {
        std::vector<TFrame> frames;
        for (int s = 0; s < 2000; ++s)
            frames.push_back({TUhrzeit(s / 3600, s / 60 % 60, s % 60), {Mw({{9, s}}, {})}});
        WriteDay(LogDir(), TDatum(tag, 3, 2024), frames);
        dates.push_back(TDatum(tag, 3, 2024));
    }
    ASSERT_TRUE(Export(CsvUnicode, dates, nullptr));
    const auto& calls = m_Calls.calls;
    // Between 15 and 22 calls, so progress is reported in about 20 steps rather than per frame.
    ASSERT_GE(calls.size(), 15u);
    EXPECT_LE(calls.size(), 22u);
    const int total = calls.back().second;
    EXPECT_EQ(calls.back().first, total);
    // Each file counts its size in units of 1000 bytes, plus one.
    int expectedTotal = 0;
    for (const TDatum& d : dates) {
        CLogFileName name;
        name.Set(LogDir(), d);
        // A file of 45678 bytes, for example, counts 45 + 1 = 46 units.
        expectedTotal += int(*name.GetFileSize() / 1000) + 1;
    }
    EXPECT_EQ(total, expectedTotal);
    // Positions never go backwards.
    for (size_t i = 1; i < calls.size(); ++i)
        EXPECT_LE(calls[i - 1].first, calls[i].first);
}

TEST_F(ExportCsvTest, CharactersOutsideTheSystemEncodingAreLeftOut)
{
    m_Setup.SetAnzDev(1);
    m_Bez.Dev(0).SetBezAnalog(2, wxString::FromUTF8("K\xC3\xBC" "che \xE2\x82\xAC"));
    ExportCsv exporter(nullptr, m_Dir.Path(), true, nullptr);
    // An ISO-8859-1 system encoding replaces the locale's UTF-8: no byte-order mark is written,
    // "ü" becomes the single byte 0xFC and the euro sign, which the encoding lacks, is dropped.
    exporter.m_SysEncoding = wxFONTENCODING_ISO8859_1;
    ASSERT_TRUE(Export(CsvSemikolon, {TDatum(2, 3, 2024)}, nullptr, &exporter));
    // No byte-order mark; the euro sign is gone, the rest of the line is there.
    const std::string expected = "Datum;Uhrzeit;\"S1 - Vor;lauf \"\"oben\"\"\";\"S2 - a;b\";S3 - K\xFC" "che ;A1"
                                 "\r\n2024-03-02;00:00:05;0,0;55;;";
    EXPECT_EQ(ReadBytes(Csv()), std::vector<uint8_t>(expected.begin(), expected.end()));
}

TEST_F(ExportCsvTest, RoomTemperaturesInDisplayForm)
{
    // Code 10 carries a mode in bits 9 and 10; its display form has limits.
    m_Setup.SetAnzDev(1);
    // 48 is the first device's ID from SetUp, set again here alongside the device count.
    m_Setup.SetDevID(0, 48);
    WriteDay(LogDir(), TDatum(4, 3, 2024),
             {{TUhrzeit(1, 0, 0), {Mw({{10, 0x200 | 215}, {10, 0x400 | 510}, {10, -5}}, {{1, false}})}},
              {TUhrzeit(1, 0, 10), {Mw({{10, 0x200 | 215}, {9, 0x400 | 510}, {10, -5}}, {{1, false}})}}});
    ASSERT_TRUE(Export(CsvSemikolon, {TDatum(4, 3, 2024)}, nullptr));
    const std::vector<uint8_t> bytes = ReadBytes(Csv());
    const std::string text(bytes.begin(), bytes.end());
    // The text from the first CRLF on skips the header.
    EXPECT_EQ(text.substr(text.find("\r\n")), "\r\n2024-03-04;01:00:00;21,5;9999,9;-0,5;0"
                                               "\r\n2024-03-04;01:00:10;21,5;153,4;-0,5;0");
}

TEST(CsvLine, QuoteAndAddField)
{
    struct TCase {
        const wchar_t* field;
        wxChar sep;
        const wchar_t* quoted;
    };
    const TCase cases[] = {
        {L"plain", ';', L"plain"},
        {L"a;b", ';', L"\"a;b\""},
        {L"a;b", '\t', L"a;b"},
        {L"a\tb", '\t', L"\"a\tb\""},
        {L"say \"hi\"", '\t', L"\"say \"\"hi\"\"\""},
        {L"two\r\nlines", ';', L"\"two\r\nlines\""},
        {L"lone\rcr", ';', L"lone\rcr"},
        {L"", ';', L""},
    };
    // A field is quoted when it holds the separator, a quote or CRLF; quotes inside are doubled,
    // and a lone CR or an empty field stays bare.
    for (const TCase& c : cases)
        EXPECT_EQ(TCsvLine(c.sep, false).Quote(c.field), c.quoted) << c.field;

    // A first line adds no line break; a later row begins with CRLF before its first field.
    TCsvLine first(';', true);
    first.AddField("a");
    first.AddField("");
    first.AddField("b");
    // An empty field adds only its separator, so two separators meet.
    EXPECT_EQ(first.m_Line, "a;;b");
    TCsvLine row(';', false);
    row.AddField("");
    row.AddField("x");
    EXPECT_EQ(row.m_Line, "\r\n;x");
}

TEST(CsvFormat, ValueTexts)
{
    struct TCase {
        TEinheit einheit;
        int32_t wert;
        const char* text;
    };
    // The unit decides the decimals: one for 9, two for 6, five for 7, none for 13, 4 and 1.
    const TCase cases[] = {
        {TEinheit(9, nullptr), 215, "21,5"},
        {TEinheit(9, nullptr), -5, "-0,5"},
        {TEinheit(9, nullptr), 0, "0,0"},
        {TEinheit(9, nullptr), 32767, "3276,7"},   // no limits when read from a file
        {TEinheit(9), 32767, "9999,9"},            // above the maximum
        {TEinheit(9), -3000, "-999,9"},            // below the minimum
        {TEinheit(7, nullptr), -1, "-0,00001"},
        {TEinheit(6, nullptr), 100, "1,00"},
        {TEinheit(13, nullptr), 1234567, "1234567"},
        {TEinheit(4, nullptr), INT_MIN, "-2147483648"},
        {TEinheit(1, nullptr), 1, "1"},
    };
    for (const TCase& c : cases) {
        // 24 bytes hold the longest text, INT_MIN with its sign, as "-2147483648" shows.
        char buf[24];
        const size_t n = ExportCsv::FormatWert(c.einheit, c.wert, ',', buf);
        EXPECT_EQ(std::string(buf, n), c.text) << c.einheit.GetCode() << " " << c.wert;
    }
}

TEST(CsvFormat, ValueTextsAgreeWithFixedPointPrinting)
{
    std::vector<int32_t> values = {0, INT_MAX, INT_MIN, -INT_MAX};
    // p is 64-bit so that 5 * p and the last p *= 10 do not overflow; values above INT_MAX, such
    // as 5000000000, are skipped.
    for (int64_t p = 1; p <= 1000000000; p *= 10) {
        for (int64_t v : {p - 1, p, p + 1, 5 * p})
            if (v <= INT_MAX) {
                values.push_back(int32_t(v));
                values.push_back(int32_t(-v));
            }
    }
    for (const int code : {4, 5, 6, 7}) { // 0, 1, 2 and 5 decimals
        const TEinheit einheit(code, nullptr);
        for (const int32_t v : values) {
            char buf[24];
            const std::string got(buf, ExportCsv::FormatWert(einheit, v, '.', buf));
            char expected[40];
            const int d = einheit.GetDecimals();
            // The reference divides by a power of ten in floating point and prints with d
            // decimals, e.g. code 7 and -1 give "-0.00001".
            std::snprintf(expected, sizeof expected, "%.*f", d, v / std::pow(10.0, d));
            EXPECT_EQ(got, expected) << code << " " << v;
        }
    }
}

TEST(CsvFormat, SeparatorsAndEncodings)
{
    EXPECT_EQ(ExportCsv::GetSeparator(CsvSemikolon), ';');
    EXPECT_EQ(ExportCsv::GetSeparator(CsvUnicode), '\t');
    EXPECT_EQ(ExportCsv::GetFontEncoding(CsvUnicode), wxFONTENCODING_UTF16LE);
    {
        TLocaleScope german("de_DE.UTF-8");
        ASSERT_TRUE(german.IsOk());
        EXPECT_EQ(ExportCsv::GetFontEncoding(CsvSemikolon), wxFONTENCODING_UTF8);
    }
    TExpectAsserts expect;
    // Type 2 is unknown: the separator falls back to tab and one assertion is raised, which
    // TExpectAsserts counts.
    EXPECT_EQ(ExportCsv::GetSeparator(2), '\t');
    EXPECT_EQ(expect.Count(), 1);
}

TEST(CsvNotes, BothTypes)
{
    TLocaleScope german("de_DE.UTF-8");
    ASSERT_TRUE(german.IsOk());
    // The category names, such as "Kommentar" and "Programmierung", come from this initialisation.
    InitNotizKategorien();
    TTempDir dir;
    CNotizen notizen;
    TNotiz a(TDatumUhrzeit(TDatum(1, 5, 2024), TUhrzeit(8, 5, 9)));
    a.m_Kategorie = 3;
    a.m_CanKnoten = 12;
    a.m_Autor = wxString::FromUTF8("J\xC3\xB6rg");
    a.m_Text = "Pumpe\r\ngetauscht; \"neu\"";
    TNotiz b(TDatumUhrzeit(TDatum(2, 5, 2024), TUhrzeit(23, 0, 0)));
    b.m_Text = "Kontrolle";
    notizen.Add(a);
    notizen.Add(b);
    // The third note is never listed in the indices below, so it is not exported.
    notizen.Add(TNotiz(TDatumUhrzeit(TDatum(3, 5, 2024), TUhrzeit(0, 0, 0))));

    ExportCsv exporter(nullptr, dir.Path(), true, nullptr);
    TCalls calls;
    const wxString path = dir.File("notes.csv");
    // The indices' order is kept.
    ASSERT_TRUE(exporter.ExportNotes({1, 0}, notizen, path, CsvSemikolon, &calls, &TCalls::Cb));
    // Note b, with no category, node or author set, shows "Kommentar" and two empty fields; a's
    // text is quoted for its CRLF, ';' and quotes.
    EXPECT_EQ(ReadBytes(path), Utf8(L"Datum;Uhrzeit;Kategorie;CAN-Knoten;Autor;Notiz"
                                    L"\r\n2024-05-02;23:00:00;Kommentar;;;Kontrolle"
                                    L"\r\n2024-05-01;08:05:09;Programmierung;12;J\u00F6rg;"
                                    L"\"Pumpe\r\ngetauscht; \"\"neu\"\"\""));
    // One call per note, then a final call with the position equal to the total.
    EXPECT_EQ(calls.calls, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}, {2, 2}}));

    // A null callback and object are allowed; the Unicode type gives tabs and UTF-16LE.
    ASSERT_TRUE(exporter.ExportNotes({0}, notizen, path, CsvUnicode, nullptr, nullptr));
    EXPECT_EQ(ReadBytes(path), Utf16(L"Datum\tUhrzeit\tKategorie\tCAN-Knoten\tAutor\tNotiz"
                                     L"\r\n2024-05-01\t08:05:09\tProgrammierung\t12\tJ\u00F6rg\t"
                                     L"\"Pumpe\r\ngetauscht; \"\"neu\"\"\""));
}
