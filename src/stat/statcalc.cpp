// Computing a cache entry from the day log files: the end reading from the newest
// file that has the value, the start reading from the oldest frame with the end
// reading's unit.
#include "statcachezeitp.h"

#include "damageddayfiles.h"
#include "logfile.h"
#include "logfilename.h"
#include "statdataloader.h"

#include <wx/debug.h>

// Start and end readings of every record of the entry being computed, with the
// flags of what is found. Records are numbered device by device.
struct TStatCacheZeitp::TCalcTables {
    explicit TCalcTables(const TStatCacheZeitp& entry)
    {
        for (size_t d = 0; d < entry.m_Messw.size(); ++d) {
            for (const TStatCacheMessw& messw : entry.m_Messw[d])
                m_Rec.push_back({static_cast<int>(d), messw.m_Index});
        }
        const size_t n = m_Rec.size();
        m_Start.resize(n);
        m_Ende.resize(n);
        m_StartFound.assign(n, false);
        m_EndFound.assign(n, false);
        m_SeenInFile.assign(n, false);
        m_StartInFile.assign(n, false);
    }

    int Size() const { return static_cast<int>(m_Rec.size()); }
    bool AllEnds() const { return m_AnzEndFound == Size(); }
    bool AllStarts() const { return m_AnzStartFound == Size(); }

    void SetEnd(int i, const TMesswAnalog& wert)
    {
        m_Ende[i] = wert;
        if (!m_EndFound[i]) {
            m_EndFound[i] = true;
            ++m_AnzEndFound;
        }
    }
    void SetStart(int i, const TMesswAnalog& wert)
    {
        m_Start[i] = wert;
        if (!m_StartFound[i]) {
            m_StartFound[i] = true;
            ++m_AnzStartFound;
        }
    }

    // Reading of record i in a decoded frame, in display form; false when the frame
    // has no valid reading of it.
    bool Reading(const std::vector<TMesswerte>& frame, int i, TMesswAnalog& r) const
    {
        const TRec& rec = m_Rec[i];
        if (rec.dev >= static_cast<int>(frame.size()) || rec.index >= frame[rec.dev].AnzAnalog())
            return false;
        const TMesswAnalog& logged = frame[rec.dev].m_Analog[rec.index];
        if (logged.m_Einheit.GetCode() == TEinheit::keine)
            return false;
        r.Set(logged);
        return true;
    }

    void BeginFile()
    {
        m_SeenInFile.assign(m_SeenInFile.size(), false);
        m_StartInFile.assign(m_StartInFile.size(), false);
    }

    // A frame of the backward pass (files newest first, frames in file order): the
    // end is the latest reading of the newest file with the value; the start the
    // first reading of the last stretch in the end's unit.
    void TakeBackward(const std::vector<TMesswerte>& frame)
    {
        TMesswAnalog r;
        for (int i = 0; i < Size(); ++i) {
            if (!Reading(frame, i, r))
                continue;
            if (!m_EndFound[i]) {
                m_Ende[i] = r;
                m_SeenInFile[i] = true;
                if (!(m_StartInFile[i] && r.m_Einheit.GetCode() == m_Start[i].m_Einheit.GetCode())) {
                    m_Start[i] = r;
                    m_StartInFile[i] = true;
                }
            } else if (!m_StartInFile[i] && r.m_Einheit.GetCode() == m_Ende[i].m_Einheit.GetCode()) {
                m_Start[i] = r;
                m_StartInFile[i] = true;
            }
        }
    }

    // The ends seen in a file are final: older files only move the starts.
    void EndFile()
    {
        for (int i = 0; i < Size(); ++i) {
            if (m_SeenInFile[i] && !m_EndFound[i])
                SetEnd(i, m_Ende[i]);
        }
    }

    // A block's first frame of the forward pass (files oldest first).
    void TakeForward(const std::vector<TMesswerte>& frame)
    {
        TMesswAnalog r;
        for (int i = 0; i < Size(); ++i) {
            if (!m_StartFound[i] && Reading(frame, i, r)
                && r.m_Einheit.GetCode() == m_Ende[i].m_Einheit.GetCode())
                SetStart(i, r);
        }
    }

    struct TRec {
        int dev;
        int index;
    };
    std::vector<TRec> m_Rec;
    std::vector<TMesswAnalog> m_Start;
    std::vector<TMesswAnalog> m_Ende;
    std::vector<bool> m_StartFound;
    std::vector<bool> m_EndFound;
    std::vector<bool> m_SeenInFile;
    std::vector<bool> m_StartInFile;
    int m_AnzStartFound = 0;
    int m_AnzEndFound = 0;
};

TDatumUhrzeit StatLogFileTime(const CLogFileName& name)
{
    TDatumUhrzeit zeit;
    const wxDateTime dt = name.GetModificationTime();
    if (dt.IsValid())
        zeit.Set(dt);
    return zeit;
}

void TStatCacheZeitp::TakeFromPrevious(const TStatCacheZeitp& older, TCalcTables& t) const
{
    for (int i = 0; i < t.Size(); ++i) {
        const TCalcTables::TRec& rec = t.m_Rec[i];
        const TStatCacheMessw* prev = older.FindMessw(rec.dev, rec.index);
        if (!prev)
            continue;
        if (!t.m_EndFound[i])
            t.SetEnd(i, TMesswAnalog(prev->m_Einheit, prev->m_Ende));
        if (prev->m_Einheit.GetCode() == t.m_Ende[i].m_Einheit.GetCode())
            t.SetStart(i, TMesswAnalog(prev->m_Einheit, prev->m_Start));
    }
}

void TStatCacheZeitp::CalcFromLogFiles(int iLogBeg, int iLogEnd, const CLogFileList& logFiles,
                                       const TStatCacheZeitp* older, CStatDataLoadProgressInfo& progress)
{
    wxCHECK_RET(iLogBeg >= 0 && iLogEnd >= iLogBeg && iLogEnd < logFiles.GetAnzFiles(), "iLogEnd >= iLogBeg");
    const int span = iLogEnd - iLogBeg;
    // The older entry helps only when it was computed from the first files of the
    // same period and its newest file is still in place.
    if (older
        && !(older->m_FileSpan >= 0 && older->m_FileSpan <= span
             && logFiles.GetDatum(iLogBeg + older->m_FileSpan) == older->m_NewestDatum))
        older = nullptr;
    m_NewestDatum = logFiles.GetDatum(iLogEnd);
    m_NewestZeit = StatLogFileTime(logFiles[iLogEnd]);
    m_FileSpan = span;

    TCalcTables t(*this);
    if (t.Size() == 0)
        return;
    CLogFile file;
    TByteArray frame;
    std::vector<TMesswerte> values;

    // Backward: newest file first, the first and last frame of every header block,
    // until every end is found.
    int stop = iLogBeg - 1;
    for (int pos = iLogEnd; pos >= iLogBeg; --pos) {
        progress.Step(pos - iLogBeg);
        if (older && logFiles.GetDatum(pos) < older->m_NewestDatum) {
            TakeFromPrevious(*older, t);
            older = nullptr;
            if (t.AllEnds()) {
                stop = pos;
                break;
            }
        }
        const int opened = file.Open(logFiles[pos]);
        if (opened == CLogFile::OpenOk) {
            t.BeginFile();
            int mode = CLogFile::ModeFirstOfLayout;
            int read;
            while ((read = file.ReadNextDataFrame(frame, mode)) == CLogFile::FrameRead) {
                file.ReadDataFrameBuffer(frame, nullptr, &values);
                t.TakeBackward(values);
                mode = mode == CLogFile::ModeFirstOfLayout ? CLogFile::ModeLastOfLayout : CLogFile::ModeFirstOfLayout;
            }
            file.Close();
            t.EndFile();
            GetDamagedDayFiles().NoteReadResult(logFiles[pos], read);
        } else {
            GetDamagedDayFiles().NoteOpenResult(logFiles[pos], opened);
        }
        if (t.AllEnds()) {
            stop = pos;
            break;
        }
    }

    // Forward: oldest file first, the first frame of every header block, until every
    // start with its end's unit is found.
    for (int g = iLogBeg; g < stop && !t.AllStarts(); ++g) {
        progress.Step(stop - g);
        if (older) {
            TakeFromPrevious(*older, t);
            older = nullptr;
            if (t.AllStarts())
                break;
        }
        const int opened = file.Open(logFiles[g]);
        if (opened != CLogFile::OpenOk) {
            GetDamagedDayFiles().NoteOpenResult(logFiles[g], opened);
            continue;
        }
        int read = CLogFile::FrameRead;
        while (!t.AllStarts() && (read = file.ReadNextDataFrame(frame, CLogFile::ModeFirstOfLayout)) == CLogFile::FrameRead) {
            file.ReadDataFrameBuffer(frame, nullptr, &values);
            t.TakeForward(values);
        }
        file.Close();
        GetDamagedDayFiles().NoteReadResult(logFiles[g], read);
    }

    int i = 0;
    for (std::vector<TStatCacheMessw>& records : m_Messw) {
        for (TStatCacheMessw& messw : records) {
            const TMesswAnalog& s = t.m_Start[i];
            const TMesswAnalog& e = t.m_Ende[i];
            ++i;
            messw.m_Einheit = TEinheit();
            messw.m_Start = messw.m_Ende = 0;
            if (e.m_Einheit.GetCode() != TEinheit::keine && s.m_Einheit.GetCode() == e.m_Einheit.GetCode()) {
                messw.m_Einheit = e.m_Einheit;
                messw.m_Start = s.m_Wert;
                messw.m_Ende = e.m_Wert;
            }
        }
    }
}
