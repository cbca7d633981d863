#include "storedzeitp.h"

#include "logfile.h"
#include "logfilename.h"

#include <wx/filefn.h>
#include <wx/log.h>

#include <algorithm>

const std::vector<int>& TStoredZeitp::Day(const TDatum& date)
{
    const int key = (date.m_Jahr * 100 + date.m_Monat) * 100 + date.m_Tag;
    const auto found = m_Days.find(key);
    if (found != m_Days.end())
        return found->second;
    std::vector<int>& seconds = m_Days[key];
    CLogFileName name;
    name.Set(m_Folder, date);
    if (!wxFileExists(name.GetFullPath()))
        return seconds;
    wxLogNull quiet; // a damaged day file holds nothing here; it is reported when written
    CLogFile file;
    if (file.Open(name) != CLogFile::OpenOk)
        return seconds;
    TByteArray frame;
    while (file.ReadNextDataFrame(frame, CLogFile::ModeNext) == CLogFile::FrameRead) {
        TUhrzeit time;
        file.ReadDataFrameBuffer(frame, &time, nullptr);
        seconds.push_back((time.m_Std * 60 + time.m_Min) * 60 + time.m_Sek);
    }
    std::sort(seconds.begin(), seconds.end());
    return seconds;
}

bool TStoredZeitp::Holds(const TDatumUhrzeit& t)
{
    if (!t.IsValid())
        return false;
    const std::vector<int>& seconds = Day(t.Datum());
    return std::binary_search(seconds.begin(), seconds.end(), (t.m_Std * 60 + t.m_Min) * 60 + t.m_Sek);
}
