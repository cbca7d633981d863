/*
 * Reads and writes the program's XML settings file through CConfigMain, one child element per
 * section, in the order that Load walks and StoreLocked writes. Load resets to defaults first, so
 * any section that is not read keeps its defaults. Store takes the file's update lock and then
 * calls StoreLocked, which rereads the file under that lock so that serial port numbers written by
 * another run are carried over. AddComPortNumbers follows the same lock, load and StoreLocked
 * path, adding only the numbers the file lacks.
 */
#include "configdabrel.h"

#include "kunden.h"
#include "updatelock.h"

#include <wx/intl.h>
#include <wx/xml/xml.h>

namespace {

const char* const RootName = "Dabrel_Config";

// A customer name from the file, only when it cannot lead outside the customers' folder.
void GetKundeAttr(TXmlNodeRef element, const wxString& name, wxString& kunde)
{
    // kunde is left unchanged when the attribute is missing or fails IsValidKundeRef, so the value
    // from Init stays.
    wxString text;
    if (element.GetAttr(name, text) && IsValidKundeRef(text))
        kunde = text;
}

} // namespace

int CheckedExportCsvType(int type)
{
    // Example: 1 stays 1, while 2 or -1 becomes CsvSemikolon (0).
    return (type == CsvSemikolon || type == CsvUnicode) ? type : CsvSemikolon;
}

void TAutostartCfgData::SetExportCsvType(int type)
{
    m_ExportCsvType = CheckedExportCsvType(type);
}

wxString GetExportCsvTypeTxtSemikolon()
{
    // Goes through the message catalogue (_), so the text follows the current interface language.
    return _("CSV (Semikolon-getrennt)");
}

wxString GetExportCsvTypeTxtUnicode()
{
    return _("CSV Unicode (Tabulator-getrennt)");
}

void CConfigMain::Init()
{
    // Every section is reset, the channel settings included; Load relies on this so that nothing
    // from an earlier Load survives.
    m_DataDir.clear();
    m_KundenCfg = TKundenCfgData();
    m_AutostartCfg = TAutostartCfgData();
    m_UserColors.SetDefault();
    m_CommSettings = TCommSettings();
}

int CConfigMain::Load(const wxString& path)
{
    Init();
    // Children are asked for in the same order StoreLocked writes them.
    const int result = LoadXmlSettings(path, RootName, Format, [this](const wxXmlNode* root, int) {
        TXmlChildWalk walk(root);
        LoadDatenpfad(walk.Next("Datenpfad"));
        LoadKundenverwaltung(walk.Next("Kundenverwaltung"));
        LoadAutostart(walk.Next("Autostart"));
        LoadBenutzerfarben(walk.Next("Benutzerfarben"));
        LoadVerbindungen(walk.Next("Verbindungen"));
    });
    // Numbers given to new serial devices go where the settings came from; never into
    // a file that could not be read as it is.
    if (result == LoadOk || result == LoadMissing)
        m_CommSettings.m_PortNumbersFile = path;
    return result;
}

void CConfigMain::LoadDatenpfad(TXmlNodeRef element)
{
    // A missing attribute leaves the data folder empty, as Init set it.
    element.GetAttr("Basisordner", m_DataDir);
}

bool CConfigMain::LoadKundenverwaltung(TXmlNodeRef element)
{
    if (!element.IsNamed("Kundenverwaltung"))
        return false;
    GetKundeAttr(element, "Aktuell", m_KundenCfg.m_Aktuell);
    element.GetAttrBool("bCopySetup", m_KundenCfg.m_bCopySetup);
    GetKundeAttr(element, "CopyKunde", m_KundenCfg.m_CopyKunde);
    return true;
}

bool CConfigMain::LoadAutostart(TXmlNodeRef element)
{
    if (!element.IsNamed("Autostart"))
        return false;
    TAutostartCfgData& a = m_AutostartCfg;
    element.GetAttrBool("bLoggerAuslesen", a.m_bLoggerAuslesen);
    element.GetAttrBool("bAlleAnderen", a.m_bAlleAnderen);
    wxString kunde;
    // The first missing number ends the list.
    for (int n = 1; element.GetAttr(wxString::Format("K%d", n), kunde); ++n) {
        // A name that fails the check is skipped without ending the list, so valid K1, invalid K2
        // and valid K3 give two entries.
        if (IsValidKundeRef(kunde))
            a.m_Kunden.Add(kunde);
    }
    element.GetAttrBool("bExportCsv", a.m_bExportCsv);
    int type = 0;
    // A missing attribute keeps the default; an out-of-range number such as 5 becomes CsvSemikolon
    // through SetExportCsvType.
    if (element.GetAttrInt("ExportCsvType", type))
        a.SetExportCsvType(type);
    element.GetAttrBool("bPcShutdown", a.m_bPcShutdown);
    element.GetAttrBool("bIgnoreStd", a.m_bIgnoreStd);
    element.GetAttrBool("bBgProcess", a.m_bBgProcess);
    return true;
}

void CConfigMain::LoadBenutzerfarben(TXmlNodeRef element)
{
    if (!element)
        return;
    // The attributes are numbered Farbe1 to Farbe<TAnzCustCol> while i counts from zero; each
    // missing or unreadable colour keeps its default from SetDefault.
    for (int i = 0; i < TAnzCustCol; ++i) {
        TRgb colour;
        if (element.GetAttrColor(wxString::Format("Farbe%d", i + 1), colour))
            m_UserColors.Set(i, colour);
    }
}

bool CConfigMain::Store(const wxString& path, TUpdateLockFailure* lockFailure, const TLockWaitPoll& poll) const
{
    // The lock is held for this object's lifetime, so across the whole of StoreLocked;
    // DefaultWaitMs and poll govern the wait while another program holds it.
    const CUpdateLock lock(path, CUpdateLock::DefaultWaitMs, poll);
    // Written whether or not the lock was had, so the caller can read it after a false result.
    if (lockFailure)
        *lockFailure = lock.GetFailureForUser();
    // Nothing is written when the lock was not had.
    return lock.IsOk() && StoreLocked(path);
}

bool CConfigMain::StoreLocked(const wxString& path) const
{
    wxXmlDocument doc;
    TXmlNodeRef root = NewXmlSettings(doc, RootName, Format);
    root.AddChild("Datenpfad").AddAttr("Basisordner", m_DataDir);
    StoreKundenverwaltung(root);
    StoreAutostart(root);
    StoreBenutzerfarben(root);
    // The file is reread under the caller's lock so that port numbers another run wrote since this
    // object was loaded are kept; a file that does not load as LoadOk (missing or damaged)
    // contributes none.
    CConfigMain onDisk;
    const bool read = onDisk.Load(path) == LoadOk;
    StoreVerbindungen(root, read ? onDisk.m_CommSettings.m_ComPortMap : std::map<int, wxString>());
    return SaveXmlSettings(doc, path);
}

void CConfigMain::StoreKundenverwaltung(TXmlNodeRef root) const
{
    TXmlNodeRef e = root.AddChild("Kundenverwaltung");
    e.AddAttr("Aktuell", m_KundenCfg.m_Aktuell);
    e.AddAttrBool("bCopySetup", m_KundenCfg.m_bCopySetup);
    e.AddAttr("CopyKunde", m_KundenCfg.m_CopyKunde);
}

void CConfigMain::StoreAutostart(TXmlNodeRef root) const
{
    const TAutostartCfgData& a = m_AutostartCfg;
    TXmlNodeRef e = root.AddChild("Autostart");
    e.AddAttrBool("bLoggerAuslesen", a.m_bLoggerAuslesen);
    e.AddAttrBool("bAlleAnderen", a.m_bAlleAnderen);
    // Written as K1, K2, ... without gaps, which LoadAutostart reads back up to the first missing
    // number.
    for (size_t i = 0; i < a.m_Kunden.size(); ++i)
        e.AddAttr(wxString::Format("K%zu", i + 1), a.m_Kunden[i]);
    e.AddAttrBool("bExportCsv", a.m_bExportCsv);
    e.AddAttrInt("ExportCsvType", a.GetExportCsvType());
    e.AddAttrBool("bPcShutdown", a.m_bPcShutdown);
    e.AddAttrBool("bIgnoreStd", a.m_bIgnoreStd);
    e.AddAttrBool("bBgProcess", a.m_bBgProcess);
}

void CConfigMain::StoreBenutzerfarben(TXmlNodeRef root) const
{
    TXmlNodeRef e = root.AddChild("Benutzerfarben");
    // Every colour is written, whether or not it differs from the default.
    for (int i = 0; i < TAnzCustCol; ++i)
        e.AddAttrColor(wxString::Format("Farbe%d", i + 1), m_UserColors.Get(i));
}

void CConfigMain::LoadVerbindungen(TXmlNodeRef element)
{
    if (!element)
        return;
    TCommSettings& c = m_CommSettings;
    element.GetAttr("GeraetBenutzer", c.m_DeviceUser);
    element.GetAttr("PortalHost", c.m_PortalHost);
    element.GetAttr("PortalCaDatei", c.m_PortalCaFile);
    wxString text;
    // Resolve1, Resolve2, ... are read until the first missing number, as with the customers.
    for (int n = 1; element.GetAttr(wxString::Format("Resolve%d", n), text); ++n)
        c.m_PortalResolve.push_back(text);
    // Unlike the lists above, each of Com1 to Com256 is tried, so gaps in the numbering are
    // allowed; empty values are not taken.
    for (int n = 1; n <= MaxComPortNumber; ++n) {
        if (element.GetAttr(wxString::Format("Com%d", n), text) && !text.empty())
            c.m_ComPortMap[n] = text;
    }
}

void CConfigMain::StoreVerbindungen(TXmlNodeRef root, const std::map<int, wxString>& otherPorts) const
{
    const TCommSettings& c = m_CommSettings;
    TXmlNodeRef e = root.AddChild("Verbindungen");
    e.AddAttr("GeraetBenutzer", c.m_DeviceUser);
    e.AddAttr("PortalHost", c.m_PortalHost);
    e.AddAttr("PortalCaDatei", c.m_PortalCaFile);
    for (size_t i = 0; i < c.m_PortalResolve.size(); ++i)
        e.AddAttr(wxString::Format("Resolve%zu", i + 1), c.m_PortalResolve[i]);
    // std::map::insert keeps an existing key, so the own mapping wins: own {3: ttyUSB0} with other
    // {3: ttyUSB1, 5: ttyACM0} writes Com3=ttyUSB0 and Com5=ttyACM0, in ascending number order.
    std::map<int, wxString> ports = c.m_ComPortMap;
    ports.insert(otherPorts.begin(), otherPorts.end());
    for (const auto& [port, device] : ports)
        e.AddAttr(wxString::Format("Com%d", port), device);
}

bool AddComPortNumbers(const wxString& path, const std::map<int, wxString>& numbers, wxString* why)
{
    // Records the reason when the caller asked for one and yields false, so each failure path is a
    // single return.
    const auto failed = [&](const wxString& text) {
        if (why)
            *why = text;
        return false;
    };
    // Another run's numbers added between the load and the store would be lost.
    const CUpdateLock lock(path);
    if (!lock.IsOk())
        return failed(lock.GetFailure());
    CConfigMain cfg;
    const int loaded = cfg.Load(path);
    // LoadMissing passes, so a missing file is created holding the defaults and these numbers.
    if (loaded != LoadOk && loaded != LoadMissing)
        return failed("it cannot be read as it is");
    TCommSettings settings = cfg.GetCommSettings();
    bool added = false;
    // emplace does not replace a number the file already maps, so only unused numbers go in; added
    // becomes true as soon as one does.
    for (const auto& [number, device] : numbers)
        added |= settings.m_ComPortMap.emplace(number, device).second;
    // Nothing new: false with an empty reason, and the file is not rewritten.
    if (!added)
        return failed(wxString());
    cfg.SetCommSettings(settings);
    // StoreLocked rather than Store because the lock above is still held; the || turns a failed
    // write into failed's false.
    return cfg.StoreLocked(path) || failed("it cannot be written");
}
