/*
 * Builds the diagram's graphs from a display profile and fills their days from the day log files.
 * CreateGraphsData keeps each profile graph whose device and value exist. TFramePicker turns each
 * graph's (device, value) into a byte offset within a frame of the current file layout, then
 * decodes frames into a day's points. CDiagrDataSource keeps the folder's list of day files, loads
 * a window of days while keeping those already loaded, and reads one point from the nearest files
 * before and after. The picker needs SetGraphs first and a new SetLayout whenever a file's layout
 * changes, because its slots hold offsets for one layout only.
 */
#include "diagrdata.h"

#include "bezeichnungen.h"
#include "byteorder.h"
#include "damageddayfiles.h"
#include "devlist.h"
#include "profile.h"
#include "setupdata.h"

#include <wx/log.h>

TDatum AddDays(const TDatum& d, int days)
{
    // An invalid date gives the zero date, not a shifted one.
    if (!d.IsValid())
        return TDatum();
    // Noon keeps daylight-saving changes away from the date.
    wxDateTime dt(wxDateTime::wxDateTime_t(d.m_Tag), d.GetMonthEnum(), d.m_Jahr, 12);
    // wxDateSpan adds calendar days, so the sum rolls over month and year ends: 31 January plus 1
    // is 1 February.
    dt += wxDateSpan::Days(days);
    TDatum out;
    out.Set(dt);
    return out;
}

// Only the first TAnzProfilGraphsMax entries of each list are looked at, and entries whose device
// or value is not in devs are skipped. The graphs that remain are numbered k from 0 without gaps,
// so a graph's index can differ from its profile entry. For example, if entry 1 of 0, 1, 2 is
// missing, graphs 0 and 1 come from entries 0 and 2.
std::unique_ptr<TGraphsData> CreateGraphsData(const TProfilData& profil, const CDevList& devs,
                                              const TSetupData& setup, const TBezeichnungen& bez)
{
    std::vector<const TProfilGraphAna*> ana;
    std::vector<const TProfilGraphDig*> dig;
    for (size_t i = 0; i < profil.GraphsAna.size() && i < size_t(TAnzProfilGraphsMax); ++i)
        if (profil.GraphsAna[i].IsInDevList(devs))
            ana.push_back(&profil.GraphsAna[i]);
    for (size_t i = 0; i < profil.GraphsDig.size() && i < size_t(TAnzProfilGraphsMax); ++i)
        if (profil.GraphsDig[i].IsInDevList(devs))
            dig.push_back(&profil.GraphsDig[i]);

    auto g = std::make_unique<TGraphsData>(int(ana.size()), int(dig.size()));
    // The device prefix appears only when several devices are listed: device index 1 gives "2/",
    // and a single device gives no prefix.
    const bool mehrere = devs.GetAnzDev() > 1;
    const auto prefix = [&](int dev) { return mehrere ? wxString::Format("%d/", dev + 1) : wxString(); };
    // The labels table may cover fewer devices or values than the list; the description is then
    // left as it is.
    const auto bezDev = [&](int dev) -> const TBezDev* { return dev < bez.AnzDev() ? &bez.Dev(dev) : nullptr; };
    for (size_t k = 0; k < ana.size(); ++k) {
        const TProfilGraphAna& p = *ana[k];
        TGraphAttrAna& a = *g->m_GraphsAttr.Analog(unsigned(k));
        const CDevice& dev = devs.Dev(p.Dev);
        a.m_Dev = p.Dev;
        a.m_Mw = p.Mw;
        a.m_Name = prefix(p.Dev) + dev.GetStdBezAna(p.Mw, false, setup.GetDevLogMode(p.Dev));
        if (const TBezDev* b = bezDev(p.Dev); b && p.Mw < b->AnzAna())
            a.m_Beschreibung = b->GetBezAnalog(p.Mw);
        a.m_Colour = p.Col;
        a.m_bColourSet = true;
        a.m_Skal = p.Skal;
        // Only the analog graph's visibility comes from the device; digital graphs keep their
        // default.
        a.m_bShown = dev.IsAnaForDiagr(p.Mw);
    }
    for (size_t k = 0; k < dig.size(); ++k) {
        const TProfilGraphDig& p = *dig[k];
        TGraphAttrDig& a = *g->m_GraphsAttr.Digital(unsigned(k));
        a.m_Dev = p.Dev;
        a.m_Mw = p.Mw;
        a.m_Name = prefix(p.Dev) + devs.Dev(p.Dev).GetStdBezDig(p.Mw, false, setup.GetDevLogMode(p.Dev));
        if (const TBezDev* b = bezDev(p.Dev); b && p.Mw < b->AnzDig())
            a.m_Beschreibung = b->GetBezDigital(p.Mw);
        a.m_Colour = p.Col;
        a.m_bColourSet = true;
    }
    return g;
}

// --- frames ------------------------------------------------------------------------

void TFramePicker::SetGraphs(const TGraphsAttribute& attr)
{
    // An empty header gives every graph an out-of-range device, so every slot list ends empty.
    // Pick then sets nothing until ReadDay or readNeighbour passes a real layout.
    m_Ana.clear();
    m_Dig.clear();
    for (int i = 0; i < attr.AnzAnalog(); ++i)
        m_Ana.push_back({attr.Analog(unsigned(i))->m_Dev, attr.Analog(unsigned(i))->m_Mw});
    for (int i = 0; i < attr.AnzDigital(); ++i)
        m_Dig.push_back({attr.Digital(unsigned(i))->m_Dev, attr.Digital(unsigned(i))->m_Mw});
    SetLayout(CLogFile::TDataHeader());
}

void TFramePicker::SetLayout(const CLogFile::TDataHeader& header)
{
    // Byte offsets of each device's analog block and digital block (behind the time).
    std::vector<int> anaStart, digStart;
    // The first three bytes of a frame are hour, minute and second (see MsOfFrame). For example, a
    // first device with analog sizes 2 and 4 and one digital byte gives anaStart 3 and digStart 9,
    // and the next device starts at 10.
    int pos = 3;
    for (const auto& dev : header.m_Devices) {
        anaStart.push_back(pos);
        for (const auto& a : dev.m_Analog)
            pos += a.m_DataSize;
        digStart.push_back(pos);
        pos += dev.DigitalBytes();
    }
    for (auto& bySize : m_AnaSlots)
        for (auto& slots : bySize)
            slots.clear();
    m_DigSlots.clear();
    for (size_t k = 0; k < m_Ana.size(); ++k) {
        const TGraph& a = m_Ana[k];
        // A graph whose device or value this layout lacks gets no slot, so Pick leaves its entries
        // in each point untouched.
        if (a.dev < 0 || a.dev >= header.AnzDev() || a.mw < 0 || a.mw >= header.m_Devices[size_t(a.dev)].AnzAnalog())
            continue;
        const auto& dev = header.m_Devices[size_t(a.dev)];
        int off = anaStart[size_t(a.dev)];
        for (int i = 0; i < a.mw; ++i)
            off += dev.m_Analog[size_t(i)].m_DataSize;
        // Sizes the format does not know read as 0.
        const int size = dev.m_Analog[size_t(a.mw)].m_DataSize;
        // The slot group is chosen by data size; any size other than 1, 2 or 4 goes to Size0,
        // whose raw value stays 0.
        const int bySize = size == 1 ? Size1 : size == 2 ? Size2 : size == 4 ? Size4 : Size0;
        const int code = dev.m_Analog[size_t(a.mw)].m_Einheit.GetCode();
        // Room temperatures go to the second group index, because their raw value carries a mode
        // as well as the value and is split at pick time.
        m_AnaSlots[bySize][code == TEinheit::RaumTemperatur].push_back({off, int(k), uint8_t(code)});
    }
    // The unit and limits for each of the four modes are worked out once per layout, so PickAna
    // only looks them up by index.
    for (int mode = 0; mode < 4; ++mode)
        m_Raum[mode] = TDiagrTag::LoggedRaum(mode << 9);
    for (size_t k = 0; k < m_Dig.size(); ++k) {
        const TGraph& d = m_Dig[k];
        if (d.dev < 0 || d.dev >= header.AnzDev() || d.mw < 0 || d.mw >= header.m_Devices[size_t(d.dev)].AnzDigital())
            continue;
        // Digital values are packed eight to a byte, most significant bit first. Value 10 lies in
        // byte 1 of the device's block under mask 0x80 >> 2 = 0x20. The unit comes from the
        // header's entry for that value.
        m_DigSlots.push_back({digStart[size_t(d.dev)] + d.mw / 8, int(k), uint8_t(0x80 >> (d.mw % 8)),
                              uint8_t(header.m_Devices[size_t(d.dev)].m_Digital[size_t(d.mw)])});
    }
    size_t anaSlots = 0;
    for (const auto& bySize : m_AnaSlots)
        for (const auto& slots : bySize)
            anaSlots += slots.size();
    // PicksAll is true only if every analog and every digital graph found a slot in this layout.
    m_PicksAll = anaSlots == m_Ana.size() && m_DigSlots.size() == m_Dig.size();
}

// Size and conversion are template arguments, so the loop over one group has no branch per value.
// Multi-byte values are read as little-endian and sign-extended.
template <int Size, bool Raum>
void TFramePicker::PickAna(const std::vector<TAnaSlot>& slots, const uint8_t* p, TDiagrTag& day, int i) const
{
    // ana points at graph 0 of point i, and each slot's k selects its graph there.
    TDiagrTag::TAna* ana = day.m_Ana.data() + day.Ana(i, 0);
    for (const TAnaSlot& s : slots) {
        int32_t raw = 0;
        if constexpr (Size == 1)
            raw = int8_t(p[s.offset]);
        else if constexpr (Size == 2)
            raw = int16_t(GetLE16(p + s.offset));
        else if constexpr (Size == 4)
            raw = int32_t(GetLE32(p + s.offset));
        if constexpr (Raum) {
            const TDiagrTag::TAna& unit = m_Raum[TMesswAnalog::RaumMode(raw)];
            TDiagrTag::TAna& a = ana[s.k];
            // A room value keeps its own number but takes its unit code and limits from the m_Raum
            // entry of its mode.
            a.wert = TMesswAnalog::RaumWert(raw);
            a.code = unit.code;
            a.limits = unit.limits;
        } else
            ana[s.k] = {raw, s.code, false};
    }
}

// Each slot writes only its own graph's entry, so the order of the groups does not change the
// result.
void TFramePicker::Pick(const uint8_t* p, TDiagrTag& day, int i) const
{
    PickAna<2, true>(m_AnaSlots[Size2][1], p, day, i);
    PickAna<2, false>(m_AnaSlots[Size2][0], p, day, i);
    PickAna<4, false>(m_AnaSlots[Size4][0], p, day, i);
    PickAna<1, false>(m_AnaSlots[Size1][0], p, day, i);
    PickAna<4, true>(m_AnaSlots[Size4][1], p, day, i);
    PickAna<1, true>(m_AnaSlots[Size1][1], p, day, i);
    PickAna<0, true>(m_AnaSlots[Size0][1], p, day, i);
    PickAna<0, false>(m_AnaSlots[Size0][0], p, day, i);
    TDiagrTag::TDig* dig = day.m_Dig.data() + day.Dig(i, 0);
    for (const TDigSlot& d : m_DigSlots)
        dig[d.k] = {d.unit, (p[d.offset] & d.bit) != 0};
}

// --- days --------------------------------------------------------------------------

void CDiagrDataSource::Init(const wxString& logFolder)
{
    m_LogFileList.Init(logFolder);
}

void CDiagrDataSource::ReadDay(TDiagrTag& day, TFramePicker& picker, int minIntervalMs) const
{
    // wxLogNull silences wx log messages until the method returns, so a damaged or missing file
    // gives no message box here.
    CLogFileName name;
    name.Set(m_LogFileList.GetFolder(), day.m_Datum);
    CLogFile file;
    wxLogNull noLog;
    if (!name.IsValid())
        return;
    const int opened = file.Open(name);
    if (opened != CLogFile::OpenOk) {
        // Open failures are reported to the damaged-day-file record, and the day stays without
        // points.
        GetDamagedDayFiles().NoteOpenResult(name, opened);
        return;
    }
    // When the file size cannot be read it counts as 0, and the reservation below then covers a
    // single frame.
    const long long fileSize = static_cast<long long>(name.GetFileSize().value_or(0));
    const uint8_t* frame = nullptr;
    int layout = -1;
    // Starting one interval before midnight lets a frame at 0 ms pass the spacing test: 0 -
    // (-5000) = 5000 is not below 5000.
    int last = -minIntervalMs;
    int read;
    while ((read = file.ReadNextDataFrame(frame, CLogFile::ModeNext)) == CLogFile::FrameRead) {
        // A changed layout count means the frame layout changed inside the file, so the offsets
        // are recomputed before the frame is decoded.
        if (layout != file.GetLayoutCount()) {
            if (layout == -1) {
                // Room for every frame of the file at the first layout's size.
                const long long frames = fileSize / (static_cast<long long>(file.GetFrameSize()) + 1) + 1;
                day.Reserve(int(std::min<long long>(frames, 24 * 3600)));
            }
            layout = file.GetLayoutCount();
            picker.SetLayout(file.GetHeader());
        }
        const int t = TFramePicker::MsOfFrame(frame);
        // With minIntervalMs 5000, frames at 0, 2000, 5000 and 7000 ms keep only 0 and 5000.
        if (t - last < minIntervalMs)
            continue;
        last = t;
        // AddZeitp is told whether Pick will leave some graph's values unset; the point index it
        // returns is the one Pick fills.
        picker.Pick(frame, day, day.AddZeitp(t, !picker.PicksAll()));
    }
    // What was read before the damage is shown.
    GetDamagedDayFiles().NoteReadResult(name, read);
}

void CDiagrDataSource::LoadMesswTage(TGraphsData& g, const TDatum& first, int n, int minIntervalMs,
                                     bool dropAll) const
{
    // A count below 1 still loads the first day.
    if (n < 1)
        n = 1;
    TDiagrTage& tage = g.MesswTage();
    const TDatum last = AddDays(first, n - 1);
    if (tage.AnzTage() > 0) {
        // If dropAll is set or the old days do not overlap the new window, all of them go.
        // Otherwise only the days outside first to last are cut off at both ends.
        if (dropAll || last < tage.Tag(0).m_Datum || tage.Tag(tage.AnzTage() - 1).m_Datum < first) {
            tage.DeleteTage(0, tage.AnzTage());
        } else {
            while (tage.AnzTage() > 0 && tage.Tag(0).m_Datum < first)
                tage.DeleteTage(0, 1);
            while (tage.AnzTage() > 0 && tage.Tag(tage.AnzTage() - 1).m_Datum > last)
                tage.DeleteTage(tage.AnzTage() - 1, 1);
        }
    }
    // The kept days are taken as consecutive dates from tage.Tag(0) on. For example, first on the
    // 10th with kept days 12th to 14th gives from 2 and marks slots 2 to 4.
    std::vector<bool> loaded(size_t(n), false);
    if (tage.AnzTage() > 0) {
        const int from = tage.Tag(0).m_Datum.GetDiffTage(first);
        for (int i = 0; i < tage.AnzTage(); ++i)
            if (from + i >= 0 && from + i < n)
                loaded[size_t(from + i)] = true;
    }

    TFramePicker picker;
    picker.SetGraphs(g.m_GraphsAttr);
    for (int i = 0; i < n; ++i) {
        if (loaded[size_t(i)])
            continue;
        // Inserting at i keeps the days in date order, because the kept days already occupy their
        // own slots. A date without a day file still gets an empty day.
        TDiagrTag& day = tage.InsertTag(i);
        day.m_Datum = AddDays(first, i);
        if (m_LogFileList.Find(day.m_Datum) >= 0)
            ReadDay(day, picker, minIntervalMs);
    }

    // Reads a single point from the day file at index: its last frame for the day before the
    // window, or its first frame for the day after. An index of -1 means no such file and gives
    // false. The picker is switched to that file's layout before decoding.
    const auto readNeighbour = [&](int index, bool lastFrame, TDiagrTag& out) {
        if (index < 0)
            return false;
        CLogFile file;
        wxLogNull noLog;
        if (file.Open(m_LogFileList[index]) != CLogFile::OpenOk)
            return false;
        const uint8_t* frame = nullptr;
        if (file.ReadNextDataFrame(frame, lastFrame ? CLogFile::ModeLastOfFile : CLogFile::ModeNext) !=
            CLogFile::FrameRead)
            return false;
        picker.SetLayout(file.GetHeader());
        // The neighbour is built fresh with the table's graph counts, so it holds exactly the one
        // point read.
        out = TDiagrTag(tage.AnzAnalog(), tage.AnzDigital());
        out.m_Datum = m_LogFileList.GetDatum(index);
        picker.Pick(frame, out, out.AddZeitp(TFramePicker::MsOfFrame(frame)));
        return true;
    };
    g.m_bTagVor = readNeighbour(m_LogFileList.FindLastBefore(first), true, g.m_TagVor);
    g.m_bTagNach = readNeighbour(m_LogFileList.FindFirstAfter(last), false, g.m_TagNach);
}

namespace {
TDatum DateAt(const CLogFileList& list, int index)
{
    // An index out of range, including the -1 the Find methods return, gives the zero date; so
    // does any index into an empty list.
    return index >= 0 && index < list.GetAnzFiles() ? list.GetDatum(index) : TDatum();
}
} // namespace

TDatum CDiagrDataSource::GetLastLogDay() const
{
    return DateAt(m_LogFileList, m_LogFileList.GetAnzFiles() - 1);
}

TDatum CDiagrDataSource::GetFirstLogDay() const
{
    return DateAt(m_LogFileList, 0);
}

TDatum CDiagrDataSource::GetPrevLogDay(const TDatum& d) const
{
    return DateAt(m_LogFileList, m_LogFileList.FindLastBefore(d));
}

TDatum CDiagrDataSource::GetNextLogDay(const TDatum& d) const
{
    return DateAt(m_LogFileList, m_LogFileList.FindFirstAfter(d));
}

TDatum CDiagrDataSource::GetLogDayOnOrAfter(const TDatum& d) const
{
    const int i = m_LogFileList.Find(d);
    // If d has its own day file, d itself is returned; otherwise the next day that has a file.
    return i >= 0 ? d : GetNextLogDay(d);
}

TDatum CDiagrDataSource::GetLogDayOnOrBefore(const TDatum& d) const
{
    const int i = m_LogFileList.Find(d);
    // If d has its own day file, d itself is returned; otherwise the closest earlier day that has
    // a file.
    return i >= 0 ? d : GetPrevLogDay(d);
}
