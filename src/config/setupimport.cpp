/*
 * Imports the older program's setup: the first 18 lines of "Setup.ini" are read by line index into
 * a TOldSetup, ApplyOldSetup turns them into TSetupData settings and runs the setup checks, and
 * then one names file per device is read and its names go to the slots that the device's checked
 * model uses. TConvCp1252 is the conversion the old text files are opened with. It turns each byte
 * into one character and back, and it refuses characters the code page cannot hold.
 */
#include "setupimport.h"

#include "bezeichnungen.h"
#include "safetextfile.h"
#include "setupdata.h"
#include "xmlsettings.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/textfile.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Bytes 0x80 to 0x9F; the others are the code points of the same number.
constexpr wchar_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

wchar_t DecodeCp1252(unsigned char c)
{
    // A byte from 0x80 to 0x9F is looked up by its offset from 0x80. Every other byte keeps its
    // own value as its code point.
    return c >= 0x80 && c <= 0x9F ? Cp1252High[c - 0x80] : wchar_t(c);
}

bool EncodeCp1252(wchar_t w, char& c)
{
    // A code point below 0x80 or from 0xA0 to 0xFF becomes the byte of the same value. Any other
    // code point must be in the table, where index k gives byte 0x80 + k. A code point in neither
    // place fails, and so does one from 0x80 to 0x9F that the table does not list.
    if (w < 0x80 || (w >= 0xA0 && w <= 0xFF)) {
        c = char(w);
        return true;
    }
    const wchar_t* hit = std::find(std::begin(Cp1252High), std::end(Cp1252High), w);
    if (hit == std::end(Cp1252High))
        return false;
    c = char(0x80 + (hit - Cp1252High));
    return true;
}

// Old device numbers 1 to 10 and their type codes.
constexpr int DevIDOfOldDevNr[] = {16, 32, 96, 80, 64, 144, 128, 112, 133, 132};
constexpr int DevIDOldUnknown = 48;

// The lines of "Setup.ini" that hold old device numbers, device by device.
constexpr int DevNrLines[TAnzDevMax] = {0, 7, 12, 13, 14, 15, 16, 17};

// What a names file holds, by list.
constexpr int AnzNamesAna = 16;
constexpr int AnzNamesDig = 16;
constexpr int AnzNamesExtra = 3;
const char* const NamesSeparator = "------------";

struct TOldNames {
    wxString Ana[AnzNamesAna];
    wxString Dig[AnzNamesDig];
    wxString Extra[AnzNamesExtra];
};

// How many entries of each list a model takes; extra entry k names the two analog
// values from ExtraAna + 2 k on (numbers counted from 1).
struct TOldNamesUse {
    int DevID;
    int Ana;
    int Dig;
    int Extra;
    int ExtraAna;
};

constexpr TOldNamesUse OldNamesUse[] = {
    {16, 4, 2, 0, 0},    {32, 6, 4, 0, 0},     {48, 3, 1, 0, 0},    {64, 6, 4, 0, 0},
    {80, 5, 0, 0, 0},    {96, 6, 5, 0, 0},     {112, 9, 1, 1, 12},  {128, 16, 13, 2, 21},
    {132, 9, 0, 3, 10},  {133, 12, 16, 3, 13}, {144, 6, 3, 1, 19},
};

bool ReadOldTextFile(CSafeTextFile& file, const wxString& path)
{
    wxLogNull noLog;
    // Because the existence check comes first, Open is never tried on a missing path. wxLogNull
    // stops a failing open from showing a log message.
    return wxFileName::FileExists(path) && file.Open(path, TConvCp1252());
}

// A decimal number with either separator: the old files carry the one of the locale
// they were written in, which need not be ours.
bool ParseOldDecimal(const wxString& text, double& value)
{
    if (text.ToDouble(&value))
        return true;
    wxString c = text;
    c.Replace(",", ".");
    return c.ToCDouble(&value);
}

// Tenths of a kelvin, truncated toward zero; 0 for nothing positive.
int TempDiffTenths(double kelvin)
{
    const double tenths = kelvin * 10;
    // The negated test also sends NaN and anything below 0.1 kelvin to 0. For example, 0.25 gives
    // 2.5 tenths, which truncates to 2.
    if (!(tenths >= 1))
        return 0;
    return tenths >= INT_MAX ? INT_MAX : int(tenths);
}

// The values of "Setup.ini" that the import uses, with their defaults.
struct TOldSetup {
    int DevNr[TAnzDevMax] = {};
    int Com = 0;           // serial port; 6 stands for the network
    int AnzDevDL = 1;      // devices on the data line
    bool bCan = false;
    double TempDiff = 0;   // kelvin
    int Minuten = 0;
    int Sekunden = 0;
    wxString IP = "192.168.0.1";
    int Port = 40000;
    int AnzDevCan = 1;

    void ReadLine(int index, const wxString& line);
};

void TOldSetup::ReadLine(int index, const wxString& line)
{
    // Line indices 0, 7 and 12 to 17 each hold one device's old number, in the order DevNrLines
    // gives.
    for (int k = 0; k < TAnzDevMax; ++k)
        if (DevNrLines[k] == index)
            ParseInt32(line, DevNr[k]);
    int kind = 0;
    switch (index) {
    case 1:
        ParseInt32(line, Com);
        break;
    case 2:
        // Kinds 0 and 1 mean one device on the data line, 2 and 3 mean two, and 4 means the CAN
        // bus. Any other kind, or a line that does not parse, keeps the defaults.
        if (!ParseInt32(line, kind))
            break;
        if (kind == 0 || kind == 1 || kind == 2 || kind == 3) {
            AnzDevDL = kind < 2 ? 1 : 2;
            bCan = false;
        } else if (kind == 4) {
            bCan = true;
        }
        break;
    case 3:
        ParseOldDecimal(line, TempDiff);
        break;
    case 4:
        ParseInt32(line, Minuten);
        break;
    case 5:
        ParseInt32(line, Sekunden);
        break;
    case 8:
        IP = line;
        break;
    case 9:
        ParseInt32(line, Port);
        break;
    case 10:
        ParseInt32(line, AnzDevCan);
        break;
    default:
        break;
    }
}

void ApplyOldSetup(const TOldSetup& old, TSetupData& setup, int& anzFileDev)
{
    const bool bNetwork = old.Com == 6;
    setup.SetInterface(bNetwork ? TSetupData::ifEthernet : TSetupData::ifSeriell);
    if (!bNetwork)
        setup.SetUsbCom(old.Com);
    setup.SetIP(old.IP);
    setup.SetPort(old.Port);
    // A CAN or network setup gets one logger kind, and a serial data-line setup gets the other.
    setup.SetLogger(old.bCan || bNetwork ? TSetupData::lgrStork : TSetupData::lgrGrebe);
    setup.SetLogMode(old.bCan ? TSetupData::logCAN : TSetupData::logDL);
    // The count comes from the file and walks the device arrays below.
    const int anzDev = std::clamp(old.bCan ? old.AnzDevCan : old.AnzDevDL, 0, TAnzDevMax);
    setup.SetAnzDev(anzDev);
    anzFileDev = anzDev;
    for (int k = 0; k < anzDev; ++k)
        setup.SetDevID(k, GetDevIDOfOldDevNr(old.DevNr[k]));

    // The 60LL keeps large minute counts from overflowing int. For example, 2 minutes and 30
    // seconds give 150.
    const long long interval = 60LL * old.Minuten + old.Sekunden;
    // A positive temperature difference wins over the interval: 0.5 K stores the temperature
    // criterion with 5, even when an interval is set. If neither value is positive, the criterion
    // stays as it was.
    if (const int tenths = TempDiffTenths(old.TempDiff); tenths > 0) {
        setup.SetAbspKrit(TSetupData::abspTempDiff);
        setup.SetAbspWert(tenths);
    } else if (interval > 0) {
        setup.SetAbspKrit(TSetupData::abspZeit);
        setup.SetAbspWert(int(std::min<long long>(interval, INT_MAX)));
    }
    setup.Verify();
}

void StoreLine(const wxString& line, wxString& entry)
{
    // A separator line keeps the entry's earlier value, which is empty in a fresh TOldNames.
    if (line != NamesSeparator)
        entry = line;
}

bool ReadOldNames(const wxString& path, TOldNames& names)
{
    CSafeTextFile file;
    if (!ReadOldTextFile(file, path))
        return false;
    const size_t n = std::min<size_t>(file.GetLineCount(), 35);
    for (size_t i = 0; i < n; ++i) {
        if (i < 16)
            StoreLine(file[i], names.Ana[i]);
        else if (i < 29)
            StoreLine(file[i], names.Dig[i - 16]);
        else if (i < 32)
            StoreLine(file[i], names.Extra[i - 29]);
        else
            StoreLine(file[i], names.Dig[13 + i - 32]);
    }
    return true;
}

void ApplyOldNames(const TOldNames& names, int devID, TBezDev& bez)
{
    const TOldNamesUse* use = std::find_if(std::begin(OldNamesUse), std::end(OldNamesUse),
                                           [devID](const TOldNamesUse& u) { return u.DevID == devID; });
    // A model that is not in OldNamesUse keeps its names unchanged.
    if (use == std::end(OldNamesUse))
        return;
    for (int n = 0; n < use->Ana; ++n)
        bez.SetBezAnalog(n, names.Ana[n]);
    for (int n = 0; n < use->Dig; ++n)
        bez.SetBezDigital(n, names.Dig[n]);
    for (int k = 0; k < use->Extra; ++k) {
        // ExtraAna counts from 1, hence the minus one. For type 128 with ExtraAna 21, extra entry
        // 0 names analog slots 20 and 21, and entry 1 names slots 22 and 23.
        const int first = use->ExtraAna - 1 + 2 * k;
        bez.SetBezAnalog(first, names.Extra[k]);
        bez.SetBezAnalog(first + 1, names.Extra[k]);
    }
}

wxString OldNamesFileName(int iDev)
{
    // Index 0 gives "Names.ini", index 1 gives "Names_2.ini", and index 7 gives "Names_8.ini".
    return iDev == 0 ? wxString("Names.ini") : wxString::Format("Names_%d.ini", iDev + 1);
}

} // namespace

size_t TConvCp1252::ToWChar(wchar_t* dst, size_t dstLen, const char* src, size_t srcLen) const
{
    // Without a length, the terminating NUL is counted and converted too. A null dst only asks for
    // the length.
    const size_t n = srcLen == wxNO_LEN ? std::strlen(src) + 1 : srcLen;
    if (!dst)
        return n;
    if (dstLen < n)
        return wxCONV_FAILED;
    for (size_t i = 0; i < n; ++i)
        dst[i] = DecodeCp1252(static_cast<unsigned char>(src[i]));
    return n;
}

size_t TConvCp1252::FromWChar(char* dst, size_t dstLen, const wchar_t* src, size_t srcLen) const
{
    // With a null dst the loop still runs, so a length query already fails for text the code page
    // cannot hold.
    const size_t n = srcLen == wxNO_LEN ? std::wcslen(src) + 1 : srcLen;
    if (dst && dstLen < n)
        return wxCONV_FAILED;
    for (size_t i = 0; i < n; ++i) {
        char c = 0;
        if (!EncodeCp1252(src[i], c))
            return wxCONV_FAILED;
        if (dst)
            dst[i] = c;
    }
    return n;
}

int GetDevIDOfOldDevNr(int nr)
{
    const int count = int(std::size(DevIDOfOldDevNr));
    // Numbers 1 to 10 index the table from its start, so number 3 gives the third entry. Zero,
    // negative numbers and numbers above 10 give DevIDOldUnknown.
    return nr >= 1 && nr <= count ? DevIDOfOldDevNr[nr - 1] : DevIDOldUnknown;
}

bool ImportOldSetupFiles(const wxString& folder, TSetupData& setup, TBezeichnungen& bez, int& anzFileDev)
{
    CSafeTextFile file;
    if (!ReadOldTextFile(file, wxFileName(folder, "Setup.ini").GetFullPath()))
        return false;
    TOldSetup old;
    // Only the first 18 lines are read. In a shorter file, the missing lines leave TOldSetup's
    // defaults in place.
    const size_t n = std::min<size_t>(file.GetLineCount(), 18);
    for (size_t i = 0; i < n; ++i)
        old.ReadLine(int(i), file[i]);
    ApplyOldSetup(old, setup, anzFileDev);

    // The checks may have changed the count and the models; the names follow them.
    const int anzDev = std::min(setup.GetAnzDev(), bez.AnzDev());
    for (int k = 0; k < anzDev; ++k) {
        TOldNames names;
        // Each device's names follow its model as the checks left it. A missing or unreadable
        // names file is skipped, and that device keeps its names.
        if (ReadOldNames(wxFileName(folder, OldNamesFileName(k)).GetFullPath(), names))
            ApplyOldNames(names, setup.GetDevID(k), bez.Dev(k));
    }
    return true;
}
