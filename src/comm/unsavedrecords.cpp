#include "unsavedrecords.h"

#include "csvform.h"
#include "devlist.h"
#include "interaction.h"
#include "safeopen.h"
#include "setupdata.h"
#include "setupfile.h"
#include "tempfilewriter.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/numformatter.h>
#include <wx/translation.h>

#include <cerrno>

const wxString TUnsavedRecords::FileName = "Ungespeichert.csv";

namespace {

constexpr char Sep = ';';
const std::string Bom = "\xEF\xBB\xBF";
const std::string LineEnd = "\r\n";

// Date and time as the export writes them, between them sep.
std::string DateTimeText(const TDatum& datum, const TUhrzeit& zeit, char sep)
{
    char buf[MaxCsvZeitLen];
    return datum.StrIso().ToStdString() + sep + std::string(buf, FormatCsvZeit(zeit, buf));
}

// The lines of a file's text, without their ends.
std::vector<std::string> SplitLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t at = bytes.compare(0, Bom.size(), Bom) == 0 ? Bom.size() : 0;
    while (at < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = bytes.size();
        lines.push_back(bytes.substr(at, end - at));
        at = end;
        if (at < bytes.size() && bytes[at] == '\r')
            ++at;
        if (at < bytes.size() && bytes[at] == '\n')
            ++at;
    }
    return lines;
}

} // namespace

TUnsavedRecords::TUnsavedRecords(const wxString& kundeDir, const TSetupData& setup) : m_Dir(kundeDir)
{
    // The user's names of the values, as the export's header has them.
    TSetupFile setupFile;
    const bool named = setupFile.Load(wxFileName(kundeDir, "Setup.xml").GetFullPath()) == LoadOk;
    const TBezeichnungen bez = named ? setupFile.m_Bezeichnungen : TBezeichnungen();

    const CDevList devList(setup);
    for (int iDev = 0; iDev < devList.GetAnzDev(); ++iDev)
        m_Anz.emplace_back(devList[iDev].GetAnzAnalog(), devList[iDev].GetAnzDigital());
    TCsvLine header(Sep, true);
    header.AddField(_("Auslesen"));
    header.AddField(_("Datum"));
    header.AddField(_("Uhrzeit"));
    header.AddField(_("Meldung"));
    AddCsvValueLabels(header, devList, setup, bez);
    m_Header = header.m_Line.utf8_string();

    const wxChar decSep = wxNumberFormatter::GetDecimalSeparator();
    if (decSep < 0x80)
        m_DecSep = char(decSep);
    else
        m_WideDecSep = wxString(decSep);
}

wxString TUnsavedRecords::GetPath() const
{
    return wxFileName(m_Dir, FileName).GetFullPath();
}

std::string TUnsavedRecords::Key(const TLoggedZeitp& zp) const
{
    std::string key = DateTimeText(zp.m_Datum, zp.m_Uhrzeit, Sep);
    char buf[MaxCsvZahlLen];
    for (size_t iDev = 0; iDev < m_Anz.size(); ++iDev) {
        const bool has = iDev < zp.m_Messw.size();
        const TConstMesswSlice mw = has ? zp.m_Messw[iDev] : TConstMesswSlice();
        for (int j = 0; j < m_Anz[iDev].first; ++j) {
            key += Sep;
            if (j < mw.AnzAnalog())
                key.append(buf, FormatCsvAnalog(mw.m_Analog[size_t(j)].m_Einheit.GetCode(),
                                                mw.m_Analog[size_t(j)].m_Wert, '.', buf));
        }
        for (int j = 0; j < m_Anz[iDev].second; ++j) {
            key += Sep;
            if (j < mw.AnzDigital() && mw.m_Digital[size_t(j)].m_Einheit != TEinheit::keine)
                key += mw.m_Digital[size_t(j)].m_Wert ? '1' : '0';
        }
    }
    return key;
}

bool TUnsavedRecords::LineKey(const std::string& line, std::string& key)
{
    // A record's line begins with the read-out's date; anything else is a header.
    if (line.empty() || line[0] < '0' || line[0] > '9')
        return false;
    // Its key: every field but the read-out's time and the message number, the
    // decimal separator of any locale a point.
    size_t cut1 = line.find(Sep);
    size_t cut3 = cut1 == std::string::npos ? cut1 : line.find(Sep, cut1 + 1);
    cut3 = cut3 == std::string::npos ? cut3 : line.find(Sep, cut3 + 1);
    const size_t cut4 = cut3 == std::string::npos ? cut3 : line.find(Sep, cut3 + 1);
    if (cut3 == std::string::npos)
        return false;
    key = line.substr(cut1 + 1, cut3 - cut1 - 1);
    if (cut4 != std::string::npos)
        key += line.substr(cut4);
    for (char& c : key)
        if (c == ',')
            c = '.';
    return true;
}

void TUnsavedRecords::Parse(const std::string& bytes, std::unordered_set<std::string>& keys, std::string& header)
{
    for (std::string& line : SplitLines(bytes)) {
        std::string key;
        if (LineKey(line, key))
            keys.insert(std::move(key));
        else if (line.empty() || line[0] < '0' || line[0] > '9')
            header = line;
    }
}

void TUnsavedRecords::Load()
{
    if (m_bLoaded)
        return;
    m_bLoaded = true;
    // A file that cannot be read holds nothing known: its records are added, and the
    // commit reports the failure.
    std::string bytes, header;
    if (ReadRegularFile(GetPath(), bytes))
        Parse(bytes, m_Keys, header);
}

bool TUnsavedRecords::Holds(const TLoggedZeitp& zp)
{
    Load();
    return m_Keys.count(Key(zp)) != 0;
}

bool TUnsavedRecords::Add(const TDatumUhrzeit& rdTime, const TLoggedZeitp& zp, int why)
{
    Load();
    std::string key = Key(zp);
    if (!m_Keys.insert(key).second)
        return false;
    const size_t stampEnd = key.find(Sep, key.find(Sep) + 1);
    std::string values = stampEnd == std::string::npos ? std::string() : key.substr(stampEnd);
    if (m_DecSep != '.' || !m_WideDecSep.empty()) {
        const std::string decSep = m_WideDecSep.empty() ? std::string(1, m_DecSep) : m_WideDecSep.utf8_string();
        std::string replaced;
        for (const char c : values)
            replaced += c == '.' ? decSep : std::string(1, c);
        values = std::move(replaced);
    }
    std::string line = DateTimeText(rdTime, rdTime, ' ') + Sep + key.substr(0, stampEnd) + Sep +
                       MessageNumberText(why).ToStdString() + values;
    m_Added.push_back({std::move(key), std::move(line)});
    ++m_AnzAdded;
    return true;
}

bool TUnsavedRecords::Forget(const TLoggedZeitp& zp)
{
    Load();
    if (m_Keys.empty())
        return false;
    std::string key = Key(zp);
    if (m_Keys.erase(key) == 0)
        return false;
    m_Forgotten.insert(std::move(key));
    return true;
}

int TUnsavedRecords::GetAnzAdded() const
{
    return m_AnzAdded;
}

bool TUnsavedRecords::Commit(wxString& err)
{
    if (m_Added.empty() && m_Forgotten.empty())
        return true;
    const wxString path = GetPath();
    const auto fail = [&](int errNo) {
        err = wxString::Format(_("Die Datei %s konnte nicht geschrieben werden."), path) + " (" +
              wxSysErrorMsgStr(errNo) + ")";
        return false;
    };
    // The file as it is now: what another read-out kept since it was read stays, and
    // is not kept twice.
    std::string bytes;
    if (!ReadRegularFile(path, bytes)) {
        if (errno != ENOENT)
            return fail(errno);
        bytes.clear();
    }
    // Records stored since they were kept leave the file, with their line ends.
    bool dropped = false;
    if (!m_Forgotten.empty()) {
        std::string kept;
        size_t at = 0;
        while (at < bytes.size()) {
            size_t end = bytes.find('\n', at);
            end = end == std::string::npos ? bytes.size() : end + 1;
            std::string line = bytes.substr(at, end - at);
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
            if (at == 0 && line.compare(0, Bom.size(), Bom) == 0)
                line.erase(0, Bom.size());
            std::string key;
            if (LineKey(line, key) && m_Forgotten.count(key))
                dropped = true;
            else
                kept.append(bytes, at, end - at);
            at = end;
        }
        bytes = std::move(kept);
    }
    std::unordered_set<std::string> keys;
    std::string header;
    Parse(bytes, keys, header);

    std::string out;
    if (bytes.empty())
        out = Bom;
    else if (bytes.back() != '\n' && bytes.back() != '\r')
        out = LineEnd;  // a line without its end stays whole and apart
    if (header != m_Header)
        out += m_Header + LineEnd;
    bool any = false;
    for (const TAdded& added : m_Added) {
        if (keys.count(added.m_Key))
            continue;
        out += added.m_Line + LineEnd;
        any = true;
    }
    if (!any && !dropped) {
        m_Forgotten.clear();
        return true;
    }
    if (!any)
        out.clear();

    CTempFileWriter writer(path);
    if (!writer.IsOk())
        return fail(errno);
    if (!writer.Write(bytes.data(), bytes.size()) || !writer.Write(out.data(), out.size()) || !writer.Commit())
        return fail(errno);
    m_Added.clear();
    m_Forgotten.clear();
    return true;
}
