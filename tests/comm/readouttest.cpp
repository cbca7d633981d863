#include "readouttest.h"

#include "logfile.h"
#include "logfilename.h"

void PrintTo(const TTestZeitp& z, std::ostream* os)
{
    *os << z.datum.StrIso().ToStdString() << ' ' << z.zeit.Str(3).ToStdString() << " = " << z.value;
}

void FillLoggedData(TLoggedData& data, const std::vector<TTestZeitp>& points, int devId)
{
    auto info = std::make_unique<TLoggedDevInfoBlock>();
    info->push_back(TLoggedDevInfo(devId, 2, 1));
    const int first = data.AddZeitp(std::move(info), static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        TLoggedZeitp& zp = data.m_ZpArr[first + i];
        zp.m_Counter = static_cast<int>(i);
        zp.m_Datum = points[i].datum;
        zp.m_Uhrzeit = points[i].zeit;
        TMesswerte& m = zp.m_Messw[0];
        m.m_Analog = {TMesswAnalog(TEinheit(4), points[i].value), TMesswAnalog(TEinheit(4), -points[i].value)};
        m.m_Digital = {TMesswDigital(1, points[i].value % 2 != 0)};
    }
}

std::vector<TTestZeitp> ReadDayFiles(const wxString& logFolder)
{
    std::vector<TTestZeitp> out;
    CLogFileList list;
    list.Init(logFolder);
    for (int f = 0; f < list.GetAnzFiles(); ++f) {
        CLogFile file;
        if (file.Open(list[f]) != CLogFile::OpenOk) {
            out.push_back({list.GetDatum(f), TUhrzeit(), -888888});
            continue;
        }
        TByteArray frame;
        while (file.ReadNextDataFrame(frame, CLogFile::ModeNext) == CLogFile::FrameRead) {
            TTestZeitp z{list.GetDatum(f), TUhrzeit(), -999999};
            std::vector<TMesswerte> values;
            file.ReadDataFrameBuffer(frame, &z.zeit, &values);
            if (values.size() == 1 && values[0].AnzAnalog() == 2 && values[0].AnzDigital() == 1 &&
                values[0].m_Analog[1].m_Wert == -values[0].m_Analog[0].m_Wert &&
                values[0].m_Digital[0].m_Wert == (values[0].m_Analog[0].m_Wert % 2 != 0))
                z.value = values[0].m_Analog[0].m_Wert;
            out.push_back(z);
        }
    }
    return out;
}
