#include "exportcsv.h"

#include "bezeichnungen.h"
#include "busycursor.h"
#include "configdabrel.h"
#include "devlist.h"
#include "einheit.h"
#include "interaction.h"
#include "kunden.h"
#include "logfile.h"
#include "logfilename.h"
#include "notizen.h"
#include "setupdata.h"
#include "textconv.h"

#include <wx/debug.h>
#include <wx/numformatter.h>
#include <wx/strconv.h>
#include <wx/translation.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>

// --- TCsvLine ----------------------------------------------------------------------

void TCsvAsciiLine::AddField(const char* field, size_t len)
{
    std::memcpy(BeginField(len), field, len);
    EndField(len);
}

// --- CCsvFile ----------------------------------------------------------------------

CCsvFile::CCsvFile(const wxString& path, wxFontEncoding encoding)
    : m_Encoding(encoding), m_Conv(MakeTextConv(encoding)), m_Writer(path)
{
}

CCsvFile::~CCsvFile() = default;

char* CCsvFile::Reserve(size_t size)
{
    if (m_Used + size > m_Cap) {
        Flush();
        if (size > m_Cap) {
            m_Cap = std::max(size, BlockSize);
            m_Buf.reset(new char[m_Cap]);
        }
    }
    return m_Buf.get() + m_Used;
}

void CCsvFile::Flush()
{
    if (m_Used > 0)
        m_Writer.Write(m_Buf.get(), m_Used);
    m_Used = 0;
}

void CCsvFile::Write(const void* data, size_t size)
{
    std::memcpy(Reserve(size), data, size);
    m_Used += size;
}

void CCsvFile::WriteBom()
{
    switch (m_Encoding) {
    case wxFONTENCODING_UTF8: Write("\xEF\xBB\xBF", 3); break;
    case wxFONTENCODING_UTF16BE: Write("\xFE\xFF", 2); break;
    case wxFONTENCODING_UTF16LE: Write("\xFF\xFE", 2); break;
    case wxFONTENCODING_UTF32BE: Write("\x00\x00\xFE\xFF", 4); break;
    case wxFONTENCODING_UTF32LE: Write("\xFF\xFE\x00\x00", 4); break;
    default: break;
    }
}

bool CCsvFile::WriteConverted(const wxChar* text, size_t len)
{
    if (len == 0)
        return true;
    // Four bytes hold any character in the encodings a CSV file is written in.
    char* out = Reserve(4 * len + 4);
    // Rows of values are plain ASCII: those need no converter.
    size_t i = 0;
    if (m_Encoding == wxFONTENCODING_UTF8) {
        for (; i < len && text[i] < 0x80; ++i)
            out[i] = char(text[i]);
        if (i == len) {
            m_Used += len;
            return true;
        }
    } else if (m_Encoding == wxFONTENCODING_UTF16LE) {
        for (; i < len && text[i] < 0x80; ++i) {
            out[2 * i] = char(text[i]);
            out[2 * i + 1] = 0;
        }
        if (i == len) {
            m_Used += 2 * len;
            return true;
        }
    }
    const size_t n = m_Conv->FromWChar(out, 4 * len + 4, text, len);
    if (n == wxCONV_FAILED)
        return false;
    m_Used += n;
    return true;
}

void CCsvFile::WriteText(const wxString& text)
{
    if (WriteConverted(text.wc_str(), text.length()))
        return;
    const wxString kept = KeepConvertible(text, *m_Conv);
    WriteConverted(kept.wc_str(), kept.length());
}

void CCsvFile::WriteAscii(const char* text, size_t len)
{
    if (m_Encoding == wxFONTENCODING_UTF8) {
        Write(text, len);
    } else if (m_Encoding == wxFONTENCODING_UTF16LE) {
        char* out = Reserve(2 * len);
        for (size_t i = 0; i < len; ++i) {
            out[2 * i] = text[i];
            out[2 * i + 1] = 0;
        }
        m_Used += 2 * len;
    } else {
        WriteText(wxString::FromAscii(text, len));
    }
}

bool CCsvFile::Commit()
{
    Flush();
    return m_Writer.Commit();
}

// --- ExportCsv ---------------------------------------------------------------------

namespace {

// Rows between two looks at the progress.
constexpr int ProgressRows = 64;

// The value cells of the rows, in the columns of the current devices, straight
// from the frames of a day file: where a column's bytes are and how its value is
// written is resolved once per layout. Consecutive time points mostly repeat their
// values, so each analog column keeps the text of its last value.
class TCsvValueCells {
public:
    TCsvValueCells(const CDevList& devList, char decSep) : m_DecSep(decSep)
    {
        for (int iDev = 0; iDev < devList.GetAnzDev(); ++iDev) {
            const int anzAna = devList[iDev].GetAnzAnalog(), anzDig = devList[iDev].GetAnzDigital();
            m_Anz.emplace_back(anzAna, anzDig);
            m_MaxLen += size_t(anzAna) * (1 + ExportCsv::MaxWertLen) + size_t(anzDig) * 2;
            m_Cols.insert(m_Cols.end(), size_t(anzAna), TCol{});
            m_Cols.insert(m_Cols.end(), size_t(anzDig), TCol{});
        }
        m_Last.resize(m_Cols.size());
        // Code 10 is written in the form of its mode, 67..70.
        for (int mode = 0; mode < 4; ++mode)
            m_Raum[mode] = CsvRaumFormat(mode);
    }

    // Before the frames of the next day file.
    void NewFile() { m_Layout = -1; }
    // Takes the log's current layout when it is new.
    void Plan(const CLogFile& log)
    {
        if (log.GetLayoutCount() == m_Layout)
            return;
        m_Layout = log.GetLayoutCount();
        const CLogFile::TDataHeader& header = log.GetHeader();
        // The time bytes come first.
        int at = log.GetFrameSize() - header.GetFrameSize();
        size_t col = 0;
        for (size_t iDev = 0; iDev < m_Anz.size(); ++iDev) {
            const CLogFile::TDataHeader::TDevice* dev =
                iDev < header.m_Devices.size() ? &header.m_Devices[iDev] : nullptr;
            const int anzAna = m_Anz[iDev].first, anzDig = m_Anz[iDev].second;
            int valueAt = at;
            for (int j = 0; j < anzAna; ++j) {
                TCol& c = m_Cols[col++];
                c = TCol{};
                if (!dev || j >= dev->AnzAnalog())
                    continue;
                const int code = dev->m_Analog[j].m_Einheit.GetCode();
                const int size = dev->m_Analog[j].m_DataSize;
                // Sizes the format does not know read as 0.
                c.m_Kind = code == TEinheit::keine            ? TCol::Empty
                           : code == TEinheit::RaumTemperatur ? TCol::Raum
                                                              : TCol::Analog;
                c.m_Size = size == 1 || size == 2 || size == 4 ? size : 0;
                c.m_At = valueAt;
                valueAt += size;
                // A unit read from a file has no limits.
                c.m_Format = TFormat::Of(TEinheit(code, nullptr));
                m_Last[col - 1].m_bSet = false;
            }
            if (dev)
                for (int j = 0; j < dev->AnzAnalog(); ++j)
                    at += dev->m_Analog[j].m_DataSize;
            for (int j = 0; j < anzDig; ++j) {
                TCol& c = m_Cols[col++];
                c = TCol{};
                if (!dev || j >= dev->AnzDigital() || dev->m_Digital[j] == TEinheit::keine)
                    continue;
                c.m_Kind = TCol::Digital;
                c.m_At = at + j / 8;
                c.m_Mask = uint8_t(0x80 >> (j % 8));
            }
            if (dev)
                at += dev->DigitalBytes();
        }
    }

    // The cells follow the row's time: each begins with a separator. Written
    // through a local pointer, since every byte written could otherwise be the
    // vectors' sizes for the compiler.
    void Add(TCsvAsciiLine& line, const uint8_t* frame)
    {
        const char sep = line.GetSep();
        char* p = line.Reserve(m_MaxLen);
        TLast* last = m_Last.data();
        for (const TCol& c : m_Cols) {
            *p++ = sep;
            switch (c.m_Kind) {
            case TCol::Empty: break;
            case TCol::Digital: *p++ = frame[c.m_At] & c.m_Mask ? '1' : '0'; break;
            default: p += AnalogCell(c, Raw(c, frame), *last, p); break;
            }
            ++last;
        }
        line.SetEnd(p);
    }

private:
    using TFormat = TCsvZahlFormat;
    struct TCol {
        enum EKind { Empty, Analog, Raum, Digital } m_Kind = Empty;
        int m_At = 0;      // in the frame
        int m_Size = 0;    // of an analog value
        uint8_t m_Mask = 0;  // of a digital value's bit
        TFormat m_Format;
    };
    static constexpr size_t NotKept = size_t(-1);
    struct TLast {
        bool m_bSet = false;
        int32_t m_Raw = 0;
        size_t m_Len = 0;
        char m_Text[ExportCsv::MaxWertLen] = {};
    };

    static int32_t Raw(const TCol& c, const uint8_t* p)
    {
        p += c.m_At;
        switch (c.m_Size) {
        case 1: return int8_t(p[0]);
        case 2: return int16_t(uint16_t(p[0] | p[1] << 8));
        case 4: return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
        default: return 0;
        }
    }

    size_t FormatCell(const TCol& c, int32_t raw, char* out) const
    {
        if (c.m_Kind == TCol::Raum) {
            const TFormat& f = m_Raum[TMesswAnalog::RaumMode(raw)];
            return FormatCsvZahl(TMesswAnalog::RaumWert(raw), f.m_Decimals, f.m_pLimits, m_DecSep, out);
        }
        return FormatCsvZahl(raw, c.m_Format.m_Decimals, c.m_Format.m_pLimits, m_DecSep, out);
    }

    // A changed value is written straight into the cell; its text is kept only when
    // it repeats (reading back bytes just written stalls the processor).
    size_t AnalogCell(const TCol& c, int32_t raw, TLast& last, char* cell) const
    {
        if (!last.m_bSet || raw != last.m_Raw) {
            last.m_bSet = true;
            last.m_Raw = raw;
            last.m_Len = NotKept;
            return FormatCell(c, raw, cell);
        }
        if (last.m_Len == NotKept)
            last.m_Len = FormatCell(c, raw, last.m_Text);
        // The cell has room for the whole block.
        std::memcpy(cell, last.m_Text, sizeof last.m_Text);
        return last.m_Len;
    }

    char m_DecSep;
    std::vector<std::pair<int, int>> m_Anz;  // analog and digital values per device
    std::vector<TCol> m_Cols;                // every column of a row after the time
    std::vector<TLast> m_Last;               // per column
    TFormat m_Raum[4];
    size_t m_MaxLen = 0;                     // of the cells of a row
    int m_Layout = -1;                       // the layout count of the plan
};

// The progress of an export: callbacks at thresholds step apart.
class TProgress {
public:
    TProgress(void* cbObj, ExportCsv::TCallback cbFunc, int total, int step)
        : m_pObj(cbObj), m_Func(cbFunc), m_Total(total), m_Step(step) {}
    void Report(int pos)
    {
        if (pos < m_Threshold)
            return;
        Call(pos);
        m_Threshold += m_Step;
    }
    void Done() { Call(m_Total); }

private:
    void Call(int pos)
    {
        if (m_Func)
            m_Func(m_pObj, pos, m_Total);
    }

    void* m_pObj;
    ExportCsv::TCallback m_Func;
    int m_Total;
    int m_Step;
    int m_Threshold = 0;
};

} // namespace

ExportCsv::ExportCsv(wxWindow* parent, const wxString& dataDir, bool silent, wxArrayString* msgArr)
    : m_pParent(parent), m_DataDir(dataDir), m_bSilent(silent), m_pMsgArr(msgArr),
      m_SysEncoding(GetFontEncoding(CsvSemikolon))
{
}

wxChar ExportCsv::GetSeparator(int type)
{
    switch (type) {
    case CsvSemikolon: return ';';
    case CsvUnicode: return '\t';
    default: break;
    }
    wxFAIL_MSG("ExportCsv::GetSeparator");
    return '\t';
}

wxFontEncoding ExportCsv::GetFontEncoding(int type)
{
    switch (type) {
    case CsvSemikolon: return GetSystemTextEncoding();
    case CsvUnicode: return wxFONTENCODING_UTF16LE;
    default: break;
    }
    wxFAIL_MSG("ExportCsv::GetFontEncoding");
    return GetSystemTextEncoding();
}

wxFontEncoding ExportCsv::GetEncoding(int type) const
{
    // Any other type has been asserted by GetSeparator.
    return type == CsvUnicode ? GetFontEncoding(type) : m_SysEncoding;
}

size_t ExportCsv::FormatWert(const TEinheit& einheit, int32_t wert, char decSep, char* out)
{
    // Called for every value of a month of data: the table directly, the assertion
    // of GetDecimals only for a bad code.
    const int code = einheit.GetCode();
    const int decimals = std::clamp(TEinheit::IsValidCode(code) ? TEinheit::FormatTab[code].decimals
                                                                : einheit.GetDecimals(), 0, 9);
    return FormatZahl(wert, decimals, einheit.GetLimits(), decSep, out);
}

size_t ExportCsv::FormatZahl(int32_t wert, int decimals, const TEinheitLimits* limits, char decSep, char* out)
{
    return FormatCsvZahl(wert, decimals, limits, decSep, out);
}

bool ExportCsv::Fail(int number, const wxString& text, TBusyCursor* busy)
{
    if (busy)
        busy->End();
    if (!m_bSilent)
        GetInteraction().Message(number, text, wxOK | wxICON_WARNING, m_pParent);
    if (m_pMsgArr)
        m_pMsgArr->Add(text);
    return false;
}

bool ExportCsv::Finish(CCsvFile& file, const wxString& path, int number, TBusyCursor* busy)
{
    if (file.Commit())
        return true;
    return Fail(number, wxString::Format(_("Die Datei %s konnte nicht geschrieben werden."), path), busy);
}

bool ExportCsv::ExportLogs(const std::vector<TDatum>& dates, const TDatumUhrzeit* start, const wxString& kunde,
                           const TSetupData& setup, const TBezeichnungen& bez, const wxString& path, int type,
                           void* cbObj, TCallback cbFunc)
{
    std::optional<TBusyCursor> busy;
    if (!m_bSilent || m_pParent)
        busy.emplace(m_pParent);
    TBusyCursor* pBusy = busy ? &*busy : nullptr;

    const CDevList devList(setup);
    const wxChar sep = GetSeparator(type);
    CCsvFile file(path, GetEncoding(type));
    if (!file.IsOk())
        return Fail(40, wxString::Format(_("Die Datei %s konnte nicht erzeugt werden."), path), pBusy);

    file.WriteBom();
    TCsvLine header(sep, true);
    header.AddField(_("Datum"));
    header.AddField(_("Uhrzeit"));
    AddCsvValueLabels(header, devList, setup, bez);
    file.WriteText(header.m_Line);

    // With a start point the export begins on its day, or the first day after it.
    size_t first = 0;
    bool filter = false;
    if (start) {
        while (first < dates.size() && dates[first] < start->Datum())
            ++first;
        filter = first < dates.size() && dates[first] == start->Datum();
    }
    const wxString logDir = GetKundeLogXDir(m_DataDir, kunde);
    std::vector<CLogFileName> names;
    int total = 0;
    for (size_t i = first; i < dates.size(); ++i) {
        names.emplace_back();
        names.back().Set(logDir, dates[i]);
        total += int(names.back().GetFileSize().value_or(0) / 1000) + 1;
    }
    TProgress progress(cbObj, cbFunc, total, std::clamp(total / 20, 1, 500));

    // The rows are built as ASCII; a decimal separator beyond it replaces the point
    // of a row on its way into the file.
    const wxChar decSep = wxNumberFormatter::GetDecimalSeparator();
    const bool asciiDecSep = decSep < 0x80;
    TCsvAsciiLine line{char(sep)};
    TCsvValueCells cells(devList, asciiDecSep ? char(decSep) : '.');
    TByteArray frame;
    int pos = 0;
    for (const CLogFileName& name : names) {
        CLogFile log;
        const int result = log.Open(name);
        if (result != CLogFile::OpenOk) {
            // The rows of the days before stay in the file.
            if (!Finish(file, path, 167, pBusy))
                return false;
            return Fail(41, wxString::Format(_("Fehler beim Laden der Log-Datei: %s"), name.GetFullPath()) + "\n" +
                                CLogFile::GetOpenErrTxt(result),
                        pBusy);
        }
        const std::string datum = name.GetDatum().StrIso().ToStdString();
        const int base = pos;
        int rows = 0;
        // A frame that cannot be read ends its day quietly.
        cells.NewFile();
        while (log.ReadNextDataFrame(frame, CLogFile::ModeNext) == CLogFile::FrameRead) {
            wxCHECK2_MSG(frame.GetSize() >= log.GetFrameSize(), break, "frame.GetSize() >= GetFrameSize()");
            cells.Plan(log);
            const uint8_t* bytes = frame.GetData();
            const TUhrzeit zeit(bytes[0], bytes[1], bytes[2]);
            if (filter) {
                if (zeit.GetMsOfDay() < start->GetMsOfDay())
                    continue;
                filter = false;
            }
            line.Clear();
            line.AddField(datum.data(), datum.size());
            line.EndField(FormatCsvZeit(zeit, line.BeginField(MaxCsvZeitLen)));
            cells.Add(line, bytes);
            if (asciiDecSep) {
                file.WriteAscii(line.Data(), line.Length());
            } else {
                wxString row = wxString::FromAscii(line.Data(), line.Length());
                row.Replace(".", wxString(decSep));
                file.WriteText(row);
            }
            // Asking for the read position is a system call: not for every row.
            if (++rows % ProgressRows == 0) {
                if (!file.IsOk())
                    break;
                pos = int(log.GetReadPos() / 1000) + base;
                progress.Report(pos);
            }
        }
        // The start day's filter ends with its file.
        filter = false;
        if (!file.IsOk())
            break;
        pos = int(log.GetReadPos() / 1000) + base;
        progress.Report(pos);
    }
    if (!Finish(file, path, 167, pBusy))
        return false;
    progress.Done();
    return true;
}

bool ExportCsv::ExportNotes(const std::vector<int>& indices, const CNotizen& notizen, const wxString& path,
                            int type, void* cbObj, TCallback cbFunc)
{
    std::optional<TBusyCursor> busy;
    if (!m_bSilent || m_pParent)
        busy.emplace(m_pParent);
    TBusyCursor* pBusy = busy ? &*busy : nullptr;

    const wxChar sep = GetSeparator(type);
    CCsvFile file(path, GetEncoding(type));
    if (!file.IsOk())
        return Fail(159, wxString::Format(_("Die Datei %s konnte nicht erzeugt werden."), path), pBusy);

    file.WriteBom();
    TCsvLine header(sep, true);
    for (const wxString& text : {_("Datum"), _("Uhrzeit"), _("Kategorie"), _("CAN-Knoten"), _("Autor"), _("Notiz")})
        header.AddField(text);
    file.WriteText(header.m_Line);

    const int count = int(indices.size());
    TProgress progress(cbObj, cbFunc, count, std::clamp(count / 10, 1, 1000));
    TCsvLine line(sep, false);
    for (int i = 0; i < count && file.IsOk(); ++i) {
        const TNotiz& notiz = notizen[indices[i]];
        line.Clear();
        line.AddField(notiz.m_Datum.StrIso());
        line.AddField(notiz.m_Uhrzeit.Str(2));
        line.AddField(GetNotizKategorieTxt(notiz.m_Kategorie));
        line.AddField(notiz.m_CanKnoten != 0 ? wxString::Format("%d", notiz.m_CanKnoten) : wxString());
        line.AddField(line.Quote(notiz.m_Autor));
        line.AddField(line.Quote(notiz.m_Text));
        file.WriteText(line.m_Line);
        progress.Report(i + 1);
    }
    if (!Finish(file, path, 168, pBusy))
        return false;
    progress.Done();
    return true;
}
