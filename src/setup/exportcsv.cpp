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

#include <wx/debug.h>
#include <wx/intl.h>
#include <wx/numformatter.h>
#include <wx/strconv.h>
#include <wx/translation.h>

#include <algorithm>
#include <cstring>
#include <optional>

// --- TCsvLine ----------------------------------------------------------------------

void TCsvLine::AddField(const wxChar* field, size_t len)
{
    if (!m_Line.empty())
        m_Line += m_Sep;
    else if (!m_bFirstLine)
        m_Line = "\r\n";
    m_Line.append(field, len);
}

wxString TCsvLine::Quote(const wxString& field) const
{
    wxString quoted;
    quoted.reserve(field.length() + 2);
    bool enclose = false;
    for (const wxUniChar c : field) {
        if (c == '"') {
            quoted += '"';
            enclose = true;
        } else if (c == m_Sep || c == '\n') {
            enclose = true;
        }
        quoted += c;
    }
    return enclose ? wxString('"') + quoted + '"' : quoted;
}

// --- CCsvFile ----------------------------------------------------------------------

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

bool CCsvFile::WriteConverted(const wxChar* text, size_t len, const wxMBConv& conv)
{
    if (len == 0)
        return true;
    // Four bytes hold any character in the encodings a CSV file is written in.
    const size_t room = 4 * len + 4;
    const size_t n = conv.FromWChar(Reserve(room), room, text, len);
    if (n == wxCONV_FAILED)
        return false;
    m_Used += n;
    return true;
}

bool CCsvFile::Commit()
{
    Flush();
    return m_Writer.Commit();
}

// --- ExportCsv ---------------------------------------------------------------------

namespace {

const wxChar* const EmptyField = L"";

std::unique_ptr<wxMBConv> MakeConv(wxFontEncoding encoding)
{
    if (encoding != wxFONTENCODING_SYSTEM && encoding != wxFONTENCODING_DEFAULT) {
        auto conv = std::make_unique<wxCSConv>(encoding);
        if (conv->IsOk())
            return conv;
    }
    return std::unique_ptr<wxMBConv>(wxConvLibc.Clone());
}

// "hh:mm:ss" into out (8 characters).
void FormatZeit(const TUhrzeit& t, wxChar* out)
{
    const int parts[3] = {t.m_Std, t.m_Min, t.m_Sek};
    for (int i = 0; i < 3; ++i) {
        const int v = std::clamp(parts[i], 0, 99);
        out[3 * i] = wxChar('0' + v / 10);
        out[3 * i + 1] = wxChar('0' + v % 10);
        if (i < 2)
            out[3 * i + 2] = ':';
    }
}

wxString ZeitText(const TUhrzeit& t)
{
    wxChar buf[8];
    FormatZeit(t, buf);
    return wxString(buf, 8);
}

// The value's label: "i/" with several devices, the model's short name, " - " and
// the user's name when one is set.
wxString ValueLabel(const CDevList& devList, int iDev, const wxString& stdBez, const wxString& userBez)
{
    wxString label;
    if (devList.GetAnzDev() > 1)
        label = wxString::Format("%d/", iDev + 1);
    label += stdBez;
    if (!userBez.empty())
        label += wxString::Format(" - %s", userBez);
    return label;
}

// The user's name of a value; designations may hold fewer slots than the devices.
wxString UserBez(const TBezeichnungen& bez, int iDev, int i, bool analog)
{
    if (iDev >= bez.AnzDev())
        return wxString();
    const TBezDev& dev = bez.Dev(iDev);
    if (analog)
        return i < dev.AnzAna() ? dev.GetBezAnalog(i) : wxString();
    return i < dev.AnzDig() ? dev.GetBezDigital(i) : wxString();
}

TCsvLine LogsHeader(wxChar sep, const CDevList& devList, const TSetupData& setup, const TBezeichnungen& bez)
{
    TCsvLine line(sep, true);
    line.AddField(_("Datum"));
    line.AddField(_("Uhrzeit"));
    for (int iDev = 0; iDev < devList.GetAnzDev(); ++iDev) {
        const CDevice& dev = devList[iDev];
        const int logMode = setup.GetDevLogMode(iDev);
        for (int j = 0; j < dev.GetAnzAnalog(); ++j)
            line.AddField(line.Quote(ValueLabel(devList, iDev, dev.GetStdBezAna(j, true, logMode), UserBez(bez, iDev, j, true))));
        for (int j = 0; j < dev.GetAnzDigital(); ++j)
            line.AddField(line.Quote(ValueLabel(devList, iDev, dev.GetStdBezDig(j, true, logMode), UserBez(bez, iDev, j, false))));
    }
    return line;
}

// The cells of one frame, in the columns of the current devices.
void AddValueCells(TCsvLine& line, const CDevList& devList, const std::vector<TMesswerte>& values, wxChar decSep)
{
    wxChar buf[24];
    TMesswAnalog converted;
    for (int iDev = 0; iDev < devList.GetAnzDev(); ++iDev) {
        const CDevice& dev = devList[iDev];
        const TMesswerte* mw = size_t(iDev) < values.size() ? &values[iDev] : nullptr;
        const int anzAna = dev.GetAnzAnalog();
        for (int j = 0; j < anzAna; ++j) {
            size_t len = 0;
            if (mw && j < mw->AnzAnalog()) {
                converted.Set(mw->m_Analog[j]);
                if (converted.m_Einheit.GetCode() != TEinheit::keine)
                    len = ExportCsv::FormatWert(converted.m_Einheit, converted.m_Wert, decSep, buf);
            }
            line.AddField(len ? buf : EmptyField, len);
        }
        const int anzDig = dev.GetAnzDigital();
        for (int j = 0; j < anzDig; ++j) {
            if (mw && j < mw->AnzDigital() && mw->m_Digital[j].m_Einheit != TEinheit::keine)
                line.AddField(mw->m_Digital[j].m_Wert ? L"1" : L"0", 1);
            else
                line.AddField(EmptyField, 0);
        }
    }
}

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
    case CsvSemikolon: return wxLocale::GetSystemEncoding();
    case CsvUnicode: return wxFONTENCODING_UTF16LE;
    default: break;
    }
    wxFAIL_MSG("ExportCsv::GetFontEncoding");
    return wxLocale::GetSystemEncoding();
}

wxFontEncoding ExportCsv::GetEncoding(int type) const
{
    // Any other type has been asserted by GetSeparator.
    return type == CsvUnicode ? GetFontEncoding(type) : m_SysEncoding;
}

void ExportCsv::WriteBom(CCsvFile& file, wxFontEncoding encoding)
{
    switch (encoding) {
    case wxFONTENCODING_UTF8: file.Write("\xEF\xBB\xBF", 3); break;
    case wxFONTENCODING_UTF16BE: file.Write("\xFE\xFF", 2); break;
    case wxFONTENCODING_UTF16LE: file.Write("\xFF\xFE", 2); break;
    case wxFONTENCODING_UTF32BE: file.Write("\x00\x00\xFE\xFF", 4); break;
    case wxFONTENCODING_UTF32LE: file.Write("\xFF\xFE\x00\x00", 4); break;
    default: break;
    }
}

void ExportCsv::WriteText(CCsvFile& file, const wxString& text, const wxMBConv& conv)
{
    if (file.WriteConverted(text.wc_str(), text.length(), conv))
        return;
    wxString kept;
    kept.reserve(text.length());
    for (const wxUniChar c : text) {
        const wchar_t wc = wchar_t(c.GetValue());
        char probe[16];
        if (conv.FromWChar(probe, sizeof probe, &wc, 1) != wxCONV_FAILED)
            kept += c;
    }
    file.WriteConverted(kept.wc_str(), kept.length(), conv);
}

size_t ExportCsv::FormatWert(const TEinheit& einheit, int32_t wert, wxChar decSep, wxChar* out)
{
    if (const TEinheitLimits* limits = einheit.GetLimits()) {
        if (wert < limits->min)
            wert = limits->belowMin;
        else if (wert > limits->max)
            wert = limits->aboveMax;
    }
    const int decimals = std::clamp(einheit.GetDecimals(), 0, 9);
    // Digits from the last: the decimals, the separator, at least one integer digit.
    wxChar digits[24];
    size_t n = 0;
    uint64_t v = wert < 0 ? uint64_t(-int64_t(wert)) : uint64_t(wert);
    for (int d = 0; d < decimals; ++d, v /= 10)
        digits[n++] = wxChar('0' + v % 10);
    if (decimals > 0)
        digits[n++] = decSep;
    do {
        digits[n++] = wxChar('0' + v % 10);
        v /= 10;
    } while (v > 0);
    size_t len = 0;
    if (wert < 0)
        out[len++] = '-';
    while (n > 0)
        out[len++] = digits[--n];
    return len;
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
    CCsvFile file(path);
    if (!file.IsOk())
        return Fail(40, wxString::Format(_("Die Datei %s konnte nicht erzeugt werden."), path), pBusy);

    const wxChar sep = GetSeparator(type);
    const wxFontEncoding encoding = GetEncoding(type);
    const std::unique_ptr<wxMBConv> conv = MakeConv(encoding);
    WriteBom(file, encoding);
    WriteText(file, LogsHeader(sep, devList, setup, bez).m_Line, *conv);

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

    const wxChar decSep = wxNumberFormatter::GetDecimalSeparator();
    TCsvLine line(sep, false);
    TByteArray frame;
    TUhrzeit zeit;
    std::vector<TMesswerte> values;
    int pos = 0;
    for (const CLogFileName& name : names) {
        CLogFile log;
        const int result = log.Open(name);
        if (result != CLogFile::OpenOk) {
            // The rows of the days before stay in the file.
            if (!file.Commit())
                return Fail(40, wxString::Format(_("Die Datei %s konnte nicht geschrieben werden."), path), pBusy);
            return Fail(41, wxString::Format(_("Fehler beim Laden der Log-Datei: %s"), name.GetFullPath()) + "\n" +
                                CLogFile::GetOpenErrTxt(result),
                        pBusy);
        }
        const wxString datum = name.GetDatum().StrIso();
        const int base = pos;
        // A frame that cannot be read ends its day quietly.
        while (log.ReadNextDataFrame(frame, CLogFile::ModeNext) == CLogFile::FrameRead) {
            log.ReadDataFrameBuffer(frame, &zeit, &values);
            if (filter) {
                if (zeit.GetMsOfDay() < start->GetMsOfDay())
                    continue;
                filter = false;
            }
            line.Clear();
            line.AddField(datum);
            wxChar zeitBuf[8];
            FormatZeit(zeit, zeitBuf);
            line.AddField(zeitBuf, 8);
            AddValueCells(line, devList, values, decSep);
            WriteText(file, line.m_Line, *conv);
            if (!file.IsOk())
                break;
            pos = int(log.GetReadPos() / 1000) + base;
            progress.Report(pos);
        }
        // The start day's filter ends with its file.
        filter = false;
        if (!file.IsOk())
            break;
    }
    if (!Finish(file, path, 40, pBusy))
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

    CCsvFile file(path);
    if (!file.IsOk())
        return Fail(159, wxString::Format(_("Die Datei %s konnte nicht erzeugt werden."), path), pBusy);

    const wxChar sep = GetSeparator(type);
    const wxFontEncoding encoding = GetEncoding(type);
    const std::unique_ptr<wxMBConv> conv = MakeConv(encoding);
    WriteBom(file, encoding);
    TCsvLine header(sep, true);
    for (const wxString& text : {_("Datum"), _("Uhrzeit"), _("Kategorie"), _("CAN-Knoten"), _("Autor"), _("Notiz")})
        header.AddField(text);
    WriteText(file, header.m_Line, *conv);

    const int count = int(indices.size());
    TProgress progress(cbObj, cbFunc, count, std::clamp(count / 10, 1, 1000));
    TCsvLine line(sep, false);
    for (int i = 0; i < count && file.IsOk(); ++i) {
        const TNotiz& notiz = notizen[indices[i]];
        line.Clear();
        line.AddField(notiz.m_Datum.StrIso());
        line.AddField(ZeitText(notiz.m_Uhrzeit));
        line.AddField(GetNotizKategorieTxt(notiz.m_Kategorie));
        line.AddField(notiz.m_CanKnoten != 0 ? wxString::Format("%d", notiz.m_CanKnoten) : wxString());
        line.AddField(line.Quote(notiz.m_Autor));
        line.AddField(line.Quote(notiz.m_Text));
        WriteText(file, line.m_Line, *conv);
        progress.Report(i + 1);
    }
    if (!Finish(file, path, 159, pBusy))
        return false;
    progress.Done();
    return true;
}
