/*
 * Helpers for the read-out tests put logged data into a fixed test layout, read it back from the
 * day files and from the kept-records CSV, and build setups and a fate for fresh read-outs.
 * FillLoggedData stores each point's value v as analog v, analog -v and a digital flag for "v is
 * odd". ReadDayFiles walks every stored frame through ForEachStoredFrame and gets v back only when
 * all three still agree. KeptKey builds the same "date;time;value" string from a logged point as
 * ReadKeptMessages builds from a CSV line, so the two can be compared directly. TMemoryDir uses a
 * folder under /dev/shm when it can create one, and a disk TTempDir otherwise.
 */
#include "readouttest.h"

#include "logfile.h"
#include "logfilename.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <cstdio>
#include <sstream>
#include <stdlib.h>

void PrintTo(const TTestZeitp& z, std::ostream* os)
{
    *os << z.datum.StrIso().ToStdString() << ' ' << z.zeit.Str(3).ToStdString() << " = " << z.value;
}

void FillLoggedData(TLoggedData& data, const std::vector<TTestZeitp>& points, int devId)
{
    auto info = std::make_unique<TLoggedDevInfoBlock>();
    info->push_back(TLoggedDevInfo(devId, 2, 1));
    // AddZeitp hands back the index of the first new slot, and the points fill consecutive slots
    // from there in the given order.
    const int first = data.AddZeitp(std::move(info), static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        TLoggedZeitp& zp = data.m_ZpArr[first + i];
        // The counter is the point's position in this call, so it starts at 0 again on every call.
        zp.m_Counter = static_cast<int>(i);
        zp.m_Datum = points[i].datum;
        zp.m_Uhrzeit = points[i].zeit;
        const TMesswSlice m = zp.m_Messw[0];
        // The same value appears three times so a reader can check the layout: value 3 gives 3, -3
        // and digital true, and value 4 gives 4, -4 and false.
        m.m_Analog[0] = TMesswAnalog(TEinheit(4), points[i].value);
        m.m_Analog[1] = TMesswAnalog(TEinheit(4), -points[i].value);
        m.m_Digital[0] = TMesswDigital(1, points[i].value % 2 != 0);
    }
}

int TPhases::Record(void* obj, int phase, int, int, int)
{
    auto* self = static_cast<TPhases*>(obj);
    // Consecutive repeats are dropped, so reported phases 1, 1, 2, 1 are recorded as 1, 2, 1; the
    // return value is always 0.
    if (self->phases.empty() || self->phases.back() != phase)
        self->phases.push_back(phase);
    return 0;
}

void ForEachStoredFrame(const wxString& logFolder,
                        const std::function<void(const TDatumUhrzeit&, const std::vector<TMesswerte>&)>& fn)
{
    CLogFileList list;
    list.Init(logFolder);
    for (int f = 0; f < list.GetAnzFiles(); ++f) {
        CLogFile file;
        // A file that fails to open is only an EXPECT failure, so the read loop below still runs
        // for that file.
        EXPECT_EQ(file.Open(list[f]), CLogFile::OpenOk) << list[f].GetFullPath();
        TByteArray frame;
        int read;
        // The date comes from the file list for each file, and ReadDataFrameBuffer fills in the
        // time of day.
        while ((read = file.ReadNextDataFrame(frame, CLogFile::ModeNext)) == CLogFile::FrameRead) {
            TDatumUhrzeit zeitp;
            zeitp.Datum() = list.GetDatum(f);
            std::vector<TMesswerte> values;
            file.ReadDataFrameBuffer(frame, &zeitp.Uhrzeit(), &values);
            fn(zeitp, values);
        }
        // The loop stops on anything other than FrameRead, and only FrameEnd counts as a clean end
        // of the file.
        EXPECT_EQ(read, CLogFile::FrameEnd) << list[f].GetFullPath();
    }
}

std::vector<TTestZeitp> ReadDayFiles(const wxString& logFolder)
{
    std::vector<TTestZeitp> out;
    ForEachStoredFrame(logFolder, [&](const TDatumUhrzeit& t, const std::vector<TMesswerte>& values) {
        TTestZeitp z{t.Datum(), t.Uhrzeit(), -999999};
        // -999999 marks a frame that is not in the test layout: more or fewer devices or values,
        // or a second analog or digital value that does not match the first.
        if (values.size() == 1 && values[0].AnzAnalog() == 2 && values[0].AnzDigital() == 1 &&
            values[0].m_Analog[1].m_Wert == -values[0].m_Analog[0].m_Wert &&
            values[0].m_Digital[0].m_Wert == (values[0].m_Analog[0].m_Wert % 2 != 0))
            z.value = values[0].m_Analog[0].m_Wert;
        out.push_back(z);
    });
    return out;
}

std::string KeptKey(const TLoggedZeitp& zp)
{
    // A point without exactly one device, or without analog values, gets the key value 0.
    const int value = zp.m_Messw.size() == 1 && zp.m_Messw[0].AnzAnalog() > 0 ? zp.m_Messw[0].m_Analog[0].m_Wert : 0;
    return KeptKey(TDatumUhrzeit(zp.m_Datum, zp.m_Uhrzeit), value);
}

std::string KeptKey(const TDatumUhrzeit& stamp, int value)
{
    char zeit[16];
    // Seconds only, with no milliseconds, so two points in the same second with the same value
    // share one key.
    std::snprintf(zeit, sizeof zeit, "%02d:%02d:%02d", stamp.m_Std, stamp.m_Min, stamp.m_Sek);
    return stamp.Datum().StrIso().ToStdString() + ";" + zeit + ";" + std::to_string(value);
}

std::map<std::string, int> ReadKeptMessages(const wxString& kundeDir)
{
    std::map<std::string, int> kept;
    // Logging is silenced for this read because the CSV may not exist.
    wxLogNull noFile;
    const std::vector<uint8_t> bytes = ReadBytes(kundeDir + "/Ungespeichert.csv");
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ';');)
            fields.push_back(cell);
        // Lines with fewer than five fields, or whose second field does not start with a digit
        // (such as a header), are skipped.
        if (fields.size() < 5 || fields[1].empty() || fields[1][0] < '0' || fields[1][0] > '9')
            continue;
        // The value as the logger gave it: its digits without the decimal separator.
        std::string digits;
        // Only digits and '-' are kept, so "12,3" becomes "123".
        for (const char c : fields[4])
            if ((c >= '0' && c <= '9') || c == '-')
                digits += c;
        const size_t dot = fields[3].find('.');
        // stoi normalises the digits to match to_string in KeptKey, so "007" becomes 7; an empty
        // value or a bare "-" is skipped because stoi would throw on it.
        if (!digits.empty() && digits != "-")
            kept[fields[1] + ";" + fields[2] + ";" + std::to_string(std::stoi(digits))] =
                dot == std::string::npos ? 0 : atoi(fields[3].c_str() + dot + 1);
    }
    return kept;
}

std::set<std::string> ReadKeptRecords(const wxString& kundeDir)
{
    std::set<std::string> kept;
    for (const auto& record : ReadKeptMessages(kundeDir))
        kept.insert(record.first);
    return kept;
}

TSetupData StorkOnComPort(int comIndex)
{
    TSetupData setup;
    setup.SetLogger(TSetupData::lgrStork);
    setup.SetInterface(TSetupData::ifSeriell);
    setup.SetUsbCom(comIndex);
    setup.SetAnzDev(1);
    setup.SetDevID(0, 48);
    return setup;
}

TRecordFate FreshFate(const wxString& dataDir, const wxString& kunde)
{
    TSetupData setup;
    setup.SetAnzDev(1);
    setup.SetDevID(0, 16);
    TDatumUhrzeit now;
    now.Set(wxDateTime::Now());
    // TDatum(1, 1, 0) with an empty time is the stored stamp that means nothing is stored, so
    // every record counts as new.
    return TRecordFate(GetKundeDir(dataDir, kunde), GetKundeLogXDir(dataDir, kunde), setup,
                       TDatumUhrzeit(TDatum(1, 1, 0), TUhrzeit()), now);
}

TMemoryDir::TMemoryDir()
{
    std::string buf = wxDirExists("/dev/shm") ? "/dev/shm/dabrel-test-XXXXXX" : std::string();
    // mkdtemp replaces the XXXXXX in place and returns null on failure; then the disk folder is
    // used.
    if (!buf.empty() && mkdtemp(buf.data()))
        m_Path = wxString::FromUTF8(buf);
    else
        m_Disk = std::make_unique<TTempDir>();
}

TMemoryDir::~TMemoryDir()
{
    // Only the memory folder is removed here; when m_Disk is set, this destructor leaves the
    // folder to it.
    if (!m_Disk)
        wxFileName::Rmdir(m_Path, wxPATH_RMDIR_RECURSIVE);
}
