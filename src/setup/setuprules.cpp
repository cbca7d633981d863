/*
 * Holds the rules the setup wizard's pages share: which connection pages and reset modes a logger
 * type offers, how port, host and serial-number text is checked, the index-to-value maps and texts
 * of the storage criterion, the device name table, the text form of a source, and how logger data
 * enters the setup and the designations. The functions either compute a result or change only the
 * setup or designations passed in. Logger data comes in through TakeLoggerCfg for the
 * configuration and MergeLoggerBez for names, the latter limited to devices that
 * CanReadBezFromLogger accepts.
 */
#include "setuprules.h"

#include "bezeichnungen.h"
#include "device.h"
#include "devlist.h"
#include "setupdata.h"
#include "webportal.h"

#include <wx/intl.h>
#include <wx/numformatter.h>

#include <algorithm>

namespace {

struct TDevNameEntry {
    int code;
    const char* name;
    bool dl;
    bool can;
};

// Each entry gives a device code, its name, and whether it is listed for DL and for CAN;
// GetDevName, GetDevId and GetDevNames all search this table.
constexpr TDevNameEntry DevNames[] = {
    {16, "Wren", true, false},     {32, "Heron", true, false},    {48, "Finch", true, false},
    {64, "Gannet", true, false},   {80, "Avocet", true, false},   {96, "Dunlin", true, false},
    {112, "Petrel", true, false},  {128, "Osprey", true, true},   {132, "Curlew", false, true},
    {133, "Egret", false, true},   {135, "Kestrel", false, false}, {136, "Bunting", false, false},
    {137, "Shrike", false, false}, {139, "Ibis", false, false},   {140, "Pipit", false, false},
    {141, "Tern", false, false},   {142, "Linnet", false, false}, {143, "Crake", false, false},
    {144, "Plover", true, false},  {145, "Merlin", false, false}, {146, "Siskin", false, false},
};

bool IsAsciiAlnum(wxUniChar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsHostLabel(const wxString& label)
{
    // A label has 1 to 63 characters, only ASCII letters, digits and hyphens, and no hyphen at
    // either end; the empty label between the dots of "a..b" fails.
    if (label.empty() || label.length() > 63 || label[0] == '-' || label.Last() == '-')
        return false;
    return std::all_of(label.begin(), label.end(), [](wxUniChar c) { return IsAsciiAlnum(c) || c == '-'; });
}

} // namespace

std::vector<int> SetupConnectionPages(int logger)
{
    // The list's order is the order of the book's pages; an unknown type gets none.
    switch (logger) {
    case TSetupData::lgrGrebe:
        return {TSetupData::ifSeriell};
    case TSetupData::lgrStork:
        return {TSetupData::ifSeriell, TSetupData::ifEthernet};
    case TSetupData::lgrRaven:
        return {TSetupData::ifEthernet, TSetupData::ifWebportal, TSetupData::ifSdCard};
    case TSetupData::lgrRavenSd:
        return {TSetupData::ifSdCard};
    default:
        return {};
    }
}

int SetupResetModeCount(int logger, bool all)
{
    // Only a Grebe loses the third mode, and only when all is false; all asks for the longest
    // list.
    return all || logger != TSetupData::lgrGrebe ? 3 : 2;
}

int SetupShownLogger(int logger)
{
    if (!SetupConnectionPages(logger).empty())
        return logger;
    // A type with no connection pages is replaced by a default-constructed setup's logger.
    return TSetupData().GetLogger();
}

int SetupPortFieldValue(const TSetupData& setup)
{
    // A Raven's field holds its HTTP port, every other logger's the plain port;
    // SetupStorePortField must get the same type to write back to the same value.
    return setup.GetLogger() == TSetupData::lgrRaven ? setup.GetHttpPort() : setup.GetPort();
}

void SetupStorePortField(TSetupData& setup, int oldLogger, int value)
{
    if (oldLogger == TSetupData::lgrRaven)
        setup.SetHttpPort(value);
    else
        setup.SetPort(value);
}

bool SetupParsePort(const wxString& text, int& port)
{
    // "80" gives 80 and "0" is accepted; "70000" passes the digit test but fails the 65535 limit.
    // On failure port is left unchanged.
    if (text.empty() || text.length() > 5 ||
        !std::all_of(text.begin(), text.end(), [](wxUniChar c) { return c >= '0' && c <= '9'; }))
        return false;
    long v = 0;
    if (!text.ToLong(&v) || v > 65535)
        return false;
    port = static_cast<int>(v);
    return true;
}

bool IsSetupHostChar(wxUniChar c)
{
    return IsAsciiAlnum(c) || c == '-' || c == '.' || c == ':' || c == '/';
}

bool IsValidSetupHost(const wxString& text)
{
    // An empty host passes, so the page can be left without an address.
    if (text.empty())
        return true;
    wxString host = text;
    host.StartsWith("https://", &host);
    if (host.empty() || host.length() > 253)
        return false;
    if (host.Last() == '.')
        host.RemoveLast();
    wxArrayString labels = wxSplit(host, '.', '\0');
    return std::all_of(labels.begin(), labels.end(), IsHostLabel);
}

bool IsSetupSerNoChar(wxUniChar c)
{
    return IsAsciiAlnum(c) || c == '-';
}

bool IsValidSetupSerNo(const wxString& text)
{
    // Empty passes; any other text has to meet the web portal's serial-number rule.
    return text.empty() || CHttpPortWebPortal::IsValidSerNo(text);
}

bool TSetupVerbindungRules::KeepsPage(TField field, int shownInterface, const wxString& text)
{
    int port = 0;
    // True keeps the page. Host and serial number block only while their own panel is shown, so a
    // half-typed host does not block a serial connection; the port blocks whatever is shown.
    switch (field) {
    case fldHost:
        return shownInterface == TSetupData::ifEthernet && !IsValidSetupHost(text);
    case fldSerNo:
        return shownInterface == TSetupData::ifWebportal && !IsValidSetupSerNo(text);
    case fldPort:
        return !SetupParsePort(text, port);
    }
    return false;
}

int AbspZeitValue(int index)
{
    // Indexes 0 and 1 give 20 and 40 seconds, later ones whole minutes: 2 gives 60, 3 gives 120.
    // AbspZeitIndex inverts this, 120/60+1 = 3, and a value below 60 rounds down: 30 gives 0.
    return index <= 1 ? 20 * (index + 1) : 60 * (index - 1);
}

int AbspZeitIndex(int value)
{
    return value < 60 ? value / 20 - 1 : value / 60 + 1;
}

int AbspTempValue(int index)
{
    // Values are tenths of a kelvin: index 0 gives 5, which AbspTempTexts shows as 0.5 K.
    return 5 * (index + 1);
}

int AbspTempIndex(int value)
{
    return value / 5 - 1;
}

int AbspDefault(int kind)
{
    // 30 is index 5 on the temperature scale; any other kind gets 60, which is index 2 on the time
    // scale.
    return kind == TSetupData::abspTempDiff ? 30 : 60;
}

wxArrayString AbspZeitTexts()
{
    wxArrayString texts;
    for (int k = 0; k < AbspZeitAnz; ++k) {
        const int v = AbspZeitValue(k);
        if (v < 60)
            texts.Add(wxString::Format(wxPLURAL("%d Sekunde", "%d Sekunden", v), v));
        else
            texts.Add(wxString::Format(wxPLURAL("%d Minute", "%d Minuten", v / 60), v / 60));
    }
    return texts;
}

wxArrayString AbspTempTexts()
{
    // Whole and tenth apart: a printf "%f" would follow LC_NUMERIC, not the user's locale.
    const wxString sep = wxNumberFormatter::GetDecimalSeparator();
    wxArrayString texts;
    for (int k = 0; k < AbspTempAnz; ++k) {
        const int v = AbspTempValue(k);
        // For v = 15 this prints "1", the separator, then "5 K".
        texts.Add(wxString::Format("%d%s%d K", v / 10, sep, v % 10));
    }
    return texts;
}

wxString GetDevName(int code)
{
    for (const TDevNameEntry& e : DevNames)
        if (e.code == code)
            return e.name;
    // An unknown code asserts and gives an empty name.
    wxFAIL_MSG("GetDevName: unknown device type");
    return wxString();
}

int GetDevId(const wxString& name)
{
    for (const TDevNameEntry& e : DevNames)
        if (name == e.name)
            return e.code;
    wxFAIL_MSG("GetDevId: unknown device name");
    // An unknown name asserts and returns 48, a code that the table holds.
    return 48;
}

wxArrayString GetDevNames(TDevNameList list)
{
    wxArrayString names;
    for (const TDevNameEntry& e : DevNames)
        if (list == devListAll || (list == devListDL && e.dl) || (list == devListCAN && e.can))
            names.Add(e.name);
    // Sorted by name, so the list does not follow the table's code order.
    names.Sort();
    return names;
}

bool SetupHasCanSource(int logger)
{
    return logger != TSetupData::lgrGrebe;
}

int SetupAnzDevMax(int logger, int logMode)
{
    // Raven loggers allow the full device count in any mode; other loggers allow 2 in DL mode and
    // the full count in CAN mode.
    if (logger == TSetupData::lgrRaven || logger == TSetupData::lgrRavenSd)
        return TAnzDevMax;
    if (logMode == TSetupData::logDL)
        return 2;
    if (logMode == TSetupData::logCAN)
        return TAnzDevMax;
    wxFAIL_MSG("SetupAnzDevMax: unknown log mode");
    return 0;
}

wxString FormatQuelle(int logQuelle, int knoten)
{
    if (logQuelle == TSetupData::logDL)
        return wxString::Format("DL %d", knoten);
    if (logQuelle == TSetupData::logCAN)
        return wxString::Format("CAN %d", knoten);
    wxFAIL_MSG("FormatQuelle: unknown source");
    return wxString();
}

bool ParseQuelle(const wxString& text, int& logQuelle, int& knoten)
{
    // "CAN 12" gives logCAN and node 12. The node is not range-checked, and on failure both
    // outputs keep their values.
    wxString rest;
    int q;
    if (text.StartsWith("DL ", &rest))
        q = TSetupData::logDL;
    else if (text.StartsWith("CAN ", &rest))
        q = TSetupData::logCAN;
    else
        return false;
    long n = 0;
    if (!rest.ToLong(&n))
        return false;
    logQuelle = q;
    knoten = static_cast<int>(n);
    return true;
}

wxArrayString QuelleTexts()
{
    wxArrayString texts;
    texts.Add("DL 1");
    texts.Add("DL 2");
    // The list holds 64 texts, DL 1, DL 2, then CAN 1 to CAN 62, each of which ParseQuelle reads
    // back.
    for (int n = 1; n <= 62; ++n)
        texts.Add(wxString::Format("CAN %d", n));
    return texts;
}

void TakeLoggerCfg(TSetupData& setup, const CLogger::TLoggingInfo& info, int abspKind, int abspValue)
{
    setup.SetLogMode(info.m_Mode);
    setup.SetAnzDev(info.AnzDev());
    // The device count is stored as the logger reports it, but at most TAnzDevMax devices are
    // copied; the value counts are the lengths of the logger's name lists.
    for (int i = 0; i < std::min(info.AnzDev(), TAnzDevMax); ++i) {
        const CLogger::TLoggingInfo::TDevInfo& d = info.m_Devs[i];
        // A model the program does not know becomes the checks' stand-in, not an assertion.
        setup.SetDevID(i, CDevice::IsDevType(d.DevID) ? d.DevID : 48);
        setup.SetLogQuelle(i, d.LogQuelle);
        setup.SetKnoten(i, d.Knoten);
        setup.SetDatensatz(i, d.Datensatz);
        setup.SetAnzMwAna(i, static_cast<int>(d.m_BezAnalog.size()));
        setup.SetAnzMwDig(i, static_cast<int>(d.m_BezDigital.size()));
    }
    // A Raven keeps its own storage criterion, so the criterion passed in is not applied; Verify
    // runs last over the whole result.
    if (!setup.IsRavenLogger()) {
        setup.SetAbspKrit(abspKind);
        setup.SetAbspWert(abspValue);
    }
    setup.Verify();
}

CLogger::TCfgCanLog SetupCfgCanLog(const TSetupData& setup)
{
    CLogger::TCfgCanLog cfg;
    // m_Anz keeps the full count, while nodes and frames are set for at most TAnzDevMax devices.
    cfg.m_Anz = setup.GetAnzDev();
    for (int i = 0; i < std::min(setup.GetAnzDev(), TAnzDevMax); ++i) {
        cfg.SetNode(i, setup.GetKnoten(i));
        cfg.SetFrame(i, setup.GetDatensatz(i));
    }
    return cfg;
}

wxString BezCategorySuffix(const TSetupData& setup, int iDev, bool hasDatensatz)
{
    const int knoten = setup.GetKnoten(iDev);
    const int datensatz = setup.GetDatensatz(iDev);
    // A Raven device on DL with node 1 and data set 2 gives ", DL 1/2", or ", DL 1" without data
    // sets; any source other than DL prints as CAN. Other loggers add ", CAN node/set" in CAN mode
    // and nothing otherwise.
    if (setup.IsRavenLogger()) {
        const char* src = setup.GetLogQuelle(iDev) == TSetupData::logDL ? "DL" : "CAN";
        return hasDatensatz ? wxString::Format(", %s %d/%d", src, knoten, datensatz)
                            : wxString::Format(", %s %d", src, knoten);
    }
    if (setup.GetLogMode() == TSetupData::logCAN)
        return wxString::Format(", CAN %d/%d", knoten, datensatz);
    return wxString();
}

wxString BezCategoryLabel(const TSetupData& setup, const CDevList& devs, int iDev)
{
    const CDevice& dev = devs[iDev];
    // The device number counts from one, followed by the device's standard name and the suffix in
    // parentheses.
    return wxString::Format(_("Gerät%d (%s)"), iDev + 1,
                            dev.GetStdBez() + BezCategorySuffix(setup, iDev, dev.HasDatensatz()));
}

TBezGridSignature TBezGridSignature::Of(const TSetupData& setup, const CDevList& devs)
{
    TBezGridSignature s;
    // valid is set true here; the signature records the logger, the mode and, per device, the
    // setup's values and the device list's value counts.
    s.valid = true;
    s.logger = setup.GetLogger();
    s.logMode = setup.GetLogMode();
    for (int i = 0; i < devs.GetAnzDev(); ++i) {
        TDev d;
        d.type = setup.GetDevID(i);
        d.quelle = setup.GetLogQuelle(i);
        d.knoten = setup.GetKnoten(i);
        d.datensatz = setup.GetDatensatz(i);
        d.anzAna = devs[i].GetAnzAnalog();
        d.anzDig = devs[i].GetAnzDigital();
        s.devs.push_back(d);
    }
    return s;
}

bool CanReadBezFromLogger(const TSetupData& setup, const CDevList& devs, int iDev)
{
    if (!setup.IsRavenLogger())
        return false;
    // A negative iDev asks whether any device qualifies, otherwise only that device, and an index
    // at or past the count gives false. Only a Raven logger with a device on CAN source that has
    // logger names qualifies.
    const int from = iDev < 0 ? 0 : iDev;
    const int to = iDev < 0 ? devs.GetAnzDev() : std::min(iDev + 1, devs.GetAnzDev());
    for (int i = from; i < to; ++i)
        if (setup.GetLogQuelle(i) == TSetupData::logCAN && devs[i].HasLoggerBez())
            return true;
    return false;
}

namespace {

template <class TGet, class TSet>
void MergeNames(int slots, const wxArrayString& names, bool replaceAll, TGet get, TSet set)
{
    // With 3 slots, names {"A", ""} and current {"", "x", "y"}: without replaceAll slot 0 gets "A"
    // and the rest stay, giving {"A", "x", "y"}; with replaceAll slot 1 still keeps "x" because an
    // empty name never overwrites, and slot 2, past the names, is cleared, giving {"A", "x", ""}.
    for (int j = 0; j < slots; ++j) {
        if (j < static_cast<int>(names.size())) {
            if ((replaceAll || get(j).empty()) && !names[j].empty())
                set(j, names[j]);
        } else if (replaceAll) {
            set(j, wxString());
        }
    }
}

} // namespace

void MergeLoggerBez(TBezDev& dev, const wxArrayString& ana, const wxArrayString& dig, bool replaceAll)
{
    MergeNames(
        dev.AnzAna(), ana, replaceAll, [&](int j) { return dev.GetBezAnalog(j); },
        [&](int j, const wxString& t) { dev.SetBezAnalog(j, t); });
    MergeNames(
        dev.AnzDig(), dig, replaceAll, [&](int j) { return dev.GetBezDigital(j); },
        [&](int j, const wxString& t) { dev.SetBezDigital(j, t); });
}

void MergeLoggerBez(TBezeichnungen& bez, const TSetupData& setup, const CDevList& devs,
                    const CLogger::TLoggingInfo& info, bool replaceAll)
{
    // Only devices present in all three sources are merged, and of those only the ones that
    // CanReadBezFromLogger accepts.
    const int n = std::min({info.AnzDev(), devs.GetAnzDev(), bez.AnzDev()});
    for (int i = 0; i < n; ++i)
        if (CanReadBezFromLogger(setup, devs, i))
            MergeLoggerBez(bez.Dev(i), info.m_Devs[i].m_BezAnalog, info.m_Devs[i].m_BezDigital, replaceAll);
}
