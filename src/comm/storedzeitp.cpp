/*
 * Answers whether a customer's day file holds a time point, reading each day file once and caching
 * its frames by date. Day flattens each data frame's values per device into counts, stored sizes
 * and kept values, then sorts frames by second of day; Holds finds the frames of a second by
 * binary search and compares values in that same flattened order. HasDay lists the folder at its
 * first call and answers from that listing afterwards.
 */
#include "storedzeitp.h"

#include "logfile.h"
#include "logfilename.h"
#include "messwslice.h"

#include <wx/filefn.h>
#include <wx/log.h>

#include <algorithm>

namespace {

// The bytes of v a day file keeps in size bytes: none of a value of no size (a
// channel not in use) or of a size the format does not know.
int64_t Kept(int32_t v, int size)
{
    // Unsigned, so masking keeps exactly the low bytes a file stores: -1 kept in 2 bytes gives
    // 65535 on both the stored and the compared side.
    const uint32_t u = static_cast<uint32_t>(v);
    if (size == 4)
        return int64_t(u);
    return size == 1 || size == 2 ? int64_t(u & ((uint32_t(1) << (8 * size)) - 1)) : 0;
}

int SecondOfDay(const TUhrzeit& t)
{
    return (t.m_Std * 60 + t.m_Min) * 60 + t.m_Sek;
}

} // namespace

const std::vector<TStoredZeitp::TFrame>& TStoredZeitp::Day(const TDatum& date)
{
    // One number per date, e.g. year 5, month 3, day 7 gives 50307; distinct because month and day
    // stay below 100.
    const int key = (date.m_Jahr * 100 + date.m_Monat) * 100 + date.m_Tag;
    const auto found = m_Days.find(key);
    if (found != m_Days.end())
        return found->second;
    // The entry exists before the file is read, so a missing or unreadable day file is cached as
    // empty and not opened again.
    std::vector<TFrame>& frames = m_Days[key];
    CLogFileName name;
    name.Set(m_Folder, date);
    if (!wxFileExists(name.GetFullPath()))
        return frames;
    wxLogNull quiet; // a damaged day file holds nothing here; writing it says so
    CLogFile file;
    if (file.Open(name) != CLogFile::OpenOk)
        return frames;
    TByteArray bytes;
    while (file.ReadNextDataFrame(bytes, CLogFile::ModeNext) == CLogFile::FrameRead) {
        TUhrzeit time;
        std::vector<TMesswerte> values;
        file.ReadDataFrameBuffer(bytes, &time, &values);
        const CLogFile::TDataHeader& layout = file.GetHeader();
        TFrame frame{SecondOfDay(time), {}};
        for (size_t d = 0; d < values.size() && d < layout.m_Devices.size(); ++d) {
            const TMesswerte& mw = values[d];
            frame.m_Values.push_back(mw.AnzAnalog());
            frame.m_Values.push_back(mw.AnzDigital());
            for (size_t i = 0; i < mw.m_Analog.size(); ++i) {
                // An analog value the header does not describe is taken as 4 bytes, kept whole.
                const int size = i < layout.m_Devices[d].m_Analog.size() ? layout.m_Devices[d].m_Analog[i].m_DataSize : 4;
                frame.m_Values.push_back(size);
                frame.m_Values.push_back(Kept(mw.m_Analog[i].m_Wert, size));
            }
            for (const TMesswDigital& dig : mw.m_Digital)
                frame.m_Values.push_back(dig.m_Wert ? 1 : 0);
        }
        frames.push_back(std::move(frame));
    }
    // Stable, so frames of the same second stay in file order; equal_range in Holds needs this
    // order by second.
    std::stable_sort(frames.begin(), frames.end());
    return frames;
}

bool TStoredZeitp::HasDay(const TDatum& date)
{
    if (!date.IsValid())
        return false;
    if (!m_DayFiles) {
        m_DayFiles.emplace();
        m_DayFiles->Init(m_Folder);
    }
    return m_DayFiles->Find(date) >= 0;
}

bool TStoredZeitp::Holds(const TDatumUhrzeit& t, const TMesswDevsView* values)
{
    if (!t.IsValid())
        return false;
    const std::vector<TFrame>& frames = Day(t.Datum());
    const TFrame probe{SecondOfDay(t), {}};
    const auto range = std::equal_range(frames.begin(), frames.end(), probe);
    for (auto it = range.first; it != range.second; ++it) {
        if (!values)
            return true;
        const std::vector<int64_t>& v = it->m_Values;
        size_t at = 0;
        bool same = true;
        for (size_t d = 0; same && d < values->size(); ++d) {
            const TConstMesswSlice mw = (*values)[d];
            // Each device begins with its two counts; a different count or a list too short makes
            // the frame differ.
            same = at + 2 <= v.size() && v[at] == mw.AnzAnalog() && v[at + 1] == mw.AnzDigital();
            at += 2;
            for (int i = 0; same && i < mw.AnzAnalog(); ++i, at += 2)
                same = at + 2 <= v.size() && v[at + 1] == Kept(mw.m_Analog[i].m_Wert, int(v[at]));
            for (int i = 0; same && i < mw.AnzDigital(); ++i, ++at)
                same = at < v.size() && v[at] == (mw.m_Digital[i].m_Wert ? 1 : 0);
        }
        // The stored frame must hold no devices beyond those compared.
        if (same && at == v.size())
            return true;
    }
    return false;
}
