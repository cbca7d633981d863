/*
 * Reads and writes the customer setup file as XML with the children File, Setup (holding Devs),
 * Bezeichnungen, Profile, StatProfile and ExportCsv, in that order. Load resets everything through
 * Init and then hands the root's children in document order to one loader each. Each loader checks
 * the element's name and leaves the defaults when the name differs. Tables of attribute names with
 * pointers to TSetupData accessors drive both reading and writing of the setup. Values read are
 * compared with what the checks leave of them to set m_bCorrected, and AnzFileDevEntries decides
 * how many device entries are read and written.
 */
#include "setupfile.h"

#include "messwerte.h"
#include "setupimport.h"

#include <wx/filename.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <vector>

namespace {

// The same root name is required on load and written on store.
const char* const RootName = "Dabrel_Setup";

// Names of each kind per device, in the file and in memory.
constexpr int AnzBezFile = 64;
// The first layout names fewer values, directly on the device's element.
constexpr int AnzBezAnaFormat1 = 24;
constexpr int AnzBezDigFormat1 = 16;

// The first layout keeps devices and graphs in numbered attributes.
bool IsFirstLayout(int format)
{
    return format <= 1;
}

// Calls f for every child node in document order; comments count like elements.
template <class F>
void ForEachChild(TXmlNodeRef element, F f)
{
    // A null element yields no calls.
    for (wxXmlNode* n = element.Node() ? element.Node()->GetChildren() : nullptr; n; n = n->GetNext())
        f(TXmlNodeRef(n));
}

wxString Numbered(const char* pattern, int n)
{
    // The pattern holds one %d; for example, Numbered("Dev%d", 3) gives "Dev3".
    return wxString::Format(pattern, n);
}

// The attributes of "Setup", in the order written.
struct TSetupAttr {
    // Each entry sets either the two int accessors or the two text accessors and leaves the other
    // pair null; LoadSetup and StoreSetup test which pair is set.
    const char* Name;
    int (TSetupData::*GetInt)() const;
    void (TSetupData::*SetInt)(int);
    const wxString& (TSetupData::*GetText)() const;
    void (TSetupData::*SetText)(const wxString&);
};

// The checked setters among these assert on a value from the file that they do not admit and store
// their fallback instead.
constexpr TSetupAttr SetupAttrs[] = {
    {"Schnittstelle", &TSetupData::GetInterface, &TSetupData::SetInterface, nullptr, nullptr},
    {"UsbCom", &TSetupData::GetUsbCom, &TSetupData::SetUsbCom, nullptr, nullptr},
    {"IP", nullptr, nullptr, &TSetupData::GetIP, &TSetupData::SetIP},
    {"Port", &TSetupData::GetPort, &TSetupData::SetPort, nullptr, nullptr},
    {"HttpPort", &TSetupData::GetHttpPort, &TSetupData::SetHttpPort, nullptr, nullptr},
    {"LgrSerNo", nullptr, nullptr, &TSetupData::GetLgrSerNo, &TSetupData::SetLgrSerNo},
    {"SdCardPath", nullptr, nullptr, &TSetupData::GetSdCardPath, &TSetupData::SetSdCardPath},
    {"Logger", &TSetupData::GetLogger, &TSetupData::SetLogger, nullptr, nullptr},
    {"LogReset", &TSetupData::GetLoggerResetMode, &TSetupData::SetLoggerResetMode, nullptr, nullptr},
    {"LogMode", &TSetupData::GetLogMode, &TSetupData::SetLogMode, nullptr, nullptr},
    {"AnzDev", &TSetupData::GetAnzDev, &TSetupData::SetAnzDev, nullptr, nullptr},
    {"AbspKrit", &TSetupData::GetAbspKrit, &TSetupData::SetAbspKrit, nullptr, nullptr},
    {"AbspWert", &TSetupData::GetAbspWert, &TSetupData::SetAbspWert, nullptr, nullptr},
};

// The attributes of a device entry of "Devs", in the order written.
struct TDevAttr {
    const char* Name;
    int (TSetupData::*Get)(int) const;
    void (TSetupData::*Set)(int, int);
};

// Typ and LgQ go through the checked setters; Knt, Ds, Ana and Dig are stored as read and repaired
// by Verify.
constexpr TDevAttr DevAttrs[] = {
    {"Typ", &TSetupData::GetDevID, &TSetupData::SetDevID},
    {"LgQ", &TSetupData::GetLogQuelle, &TSetupData::SetLogQuelle},
    {"Knt", &TSetupData::GetKnoten, &TSetupData::SetKnoten},
    {"Ds", &TSetupData::GetDatensatz, &TSetupData::SetDatensatz},
    {"Ana", &TSetupData::GetAnzMwAna, &TSetupData::SetAnzMwAna},
    {"Dig", &TSetupData::GetAnzMwDig, &TSetupData::SetAnzMwDig},
};

// The first layout's numbered device attributes of "Setup".
constexpr TDevAttr DevAttrsFormat1[] = {
    {"Dev%d", &TSetupData::GetDevID, &TSetupData::SetDevID},
    {"CanNode%d", &TSetupData::GetKnoten, &TSetupData::SetKnoten},
    {"CanFrame%d", &TSetupData::GetDatensatz, &TSetupData::SetDatensatz},
};

// A number as the file gave it, to be compared with what the checks leave of it.
struct TValueRead {
    // Exactly one of GetInt and GetDev is set; iDev is used only with GetDev and is -1 otherwise.
    int (TSetupData::*GetInt)() const;
    int (TSetupData::*GetDev)(int) const;
    int iDev;
    int Value;

    bool Kept(const TSetupData& s) const
    {
        // For example, Port 70000 in the file is reset to 40000 by Verify, so Kept returns false
        // and the load counts as corrected.
        return (GetInt ? (s.*GetInt)() : (s.*GetDev)(iDev)) == Value;
    }
};

// An attribute that is missing or not a number leaves the entry's field untouched and is not
// recorded.
void LoadDevEntry(TXmlNodeRef e, TSetupData& setup, int iDev, std::vector<TValueRead>& read)
{
    for (const TDevAttr& a : DevAttrs) {
        int v = 0;
        if (e.GetAttrInt(a.Name, v)) {
            (setup.*a.Set)(iDev, v);
            read.push_back({nullptr, a.Get, iDev, v});
        }
    }
}

// Names of one kind of one device: attribute n (from 1) of the pattern names value n - 1.
void LoadNames(TXmlNodeRef e, const char* pattern, int count, TBezDev& bez, int (TBezDev::*anz)() const,
               void (TBezDev::*set)(int, const wxString&))
{
    // Attributes past n are ignored: in the first layout, Ana24 names value 23 and Ana25 is never
    // read.
    const int n = std::min(count, (bez.*anz)());
    for (int i = 0; i < n; ++i) {
        wxString text;
        if (e.GetAttr(Numbered(pattern, i + 1), text))
            (bez.*set)(i, text);
    }
}

void StoreNames(TXmlNodeRef e, const char* pattern, const TBezDev& bez, int (TBezDev::*anz)() const,
                wxString (TBezDev::*get)(int) const)
{
    // An empty name writes no attribute, so loading leaves that name as Init created it.
    const int n = std::min(AnzBezFile, (bez.*anz)());
    for (int i = 0; i < n; ++i) {
        const wxString text = (bez.*get)(i);
        if (!text.empty())
            e.AddAttr(Numbered(pattern, i + 1), text);
    }
}

// The graphs "g" of every child named listName of a profile, while the list has room.
// A graph needs its device and value; its colour is black unless given.
template <class TGraph, class TMake>
void LoadGraphs(TXmlNodeRef profil, const char* listName, std::vector<TGraph>& graphs, size_t maxGraphs, TMake make)
{
    // Several lists of the same name all add to one vector, up to maxGraphs. A graph lacking Dev
    // or Mw is skipped; the indices are not checked against the devices here.
    ForEachChild(profil, [&](TXmlNodeRef list) {
        if (!list.IsNamed(listName))
            return;
        ForEachChild(list, [&](TXmlNodeRef g) {
            int dev = 0;
            int mw = 0;
            if (graphs.size() >= maxGraphs || !g.GetAttrInt("Dev", dev) || !g.GetAttrInt("Mw", mw))
                return;
            TRgb col;
            g.GetAttrColor("Col", col);
            graphs.push_back(make(g, dev, mw, col));
        });
    });
}

// Skal outside 0 to AnzSkalFaktoren (both inclusive) becomes 0, no scaling; a missing Skal also
// leaves 0.
TProfilGraphAna MakeGraphAna(TXmlNodeRef g, int dev, int mw, const TRgb& col)
{
    int skal = 0;
    if (g.GetAttrInt("Skal", skal) && (skal < 0 || skal > AnzSkalFaktoren))
        skal = 0;
    return TProfilGraphAna(dev, mw, col, skal);
}

// For graph kinds without extra attributes; the signature matches MakeGraphAna so LoadGraphs takes
// either.
template <class TGraph>
TGraph MakeGraph(TXmlNodeRef, int dev, int mw, const TRgb& col)
{
    return TGraph(dev, mw, col);
}

// The first layout: one child per device entry; a selected value n of a kind becomes a
// graph of value n - 1, coloured when a colour is given.
template <class TGraph>
void LoadGraphsFormat1(TXmlNodeRef dev, int iDev, const char* selPattern, const char* colPattern, int count,
                       std::vector<TGraph>& graphs)
{
    // The size test spans all devices, because every device's call appends to the same vector.
    for (int n = 1; n <= count && graphs.size() < size_t(TAnzProfilGraphsMax); ++n) {
        bool sel = false;
        // A missing or false selection skips value n.
        if (!dev.GetAttrBool(Numbered(selPattern, n), sel) || !sel)
            continue;
        TRgb col;
        dev.GetAttrColor(Numbered(colPattern, n), col);
        graphs.emplace_back(iDev, n - 1, col);
    }
}

// Every child is one profile. Only an unnamed lone profile counts as the automatic
// default one; a current number off the list makes the first profile current.
template <class TList, class TRead>
void LoadProfileList(TXmlNodeRef element, TList& list, TRead read)
{
    // After Init the list holds only the default profile, so the first AddProfil removes it. With
    // no children that profile stays and the flag is set again, because it is alone and unnamed.
    // The file counts from 1: Aktuell 3 with two profiles falls off the list and gives index 0.
    int aktuell = 0;
    const bool hasAktuell = element.GetAttrInt("Aktuell", aktuell);
    ForEachChild(element, [&](TXmlNodeRef profil) { list.AddProfil(read(profil)); });
    list.m_bDefaultProfil = list.AnzProfile() == 1 && list.m_Profile.front().Name.empty();
    list.m_Aktuell = hasAktuell && aktuell >= 1 && aktuell <= list.AnzProfile() ? aktuell - 1 : 0;
}

template <class TData>
void LoadProfilTexts(TXmlNodeRef profil, TData& data)
{
    profil.GetAttr("Name", data.Name);
    profil.GetAttr("DiagrTitel", data.DiagrTitel);
}

template <class TGraph>
TXmlNodeRef StoreGraph(TXmlNodeRef list, const TGraph& graph)
{
    // The node is returned so that callers can add attributes of their own kind, such as Skal.
    TXmlNodeRef g = list.AddChild("g");
    g.AddAttrInt("Dev", graph.Dev);
    g.AddAttrInt("Mw", graph.Mw);
    g.AddAttrColor("Col", graph.Col);
    return g;
}

template <class TList>
TXmlNodeRef StoreProfileList(TXmlNodeRef root, const char* name, const TList& list)
{
    TXmlNodeRef e = root.AddChild(name);
    // Written counting from 1, as LoadProfileList reads it.
    e.AddAttrInt("Aktuell", list.m_Aktuell + 1);
    return e;
}

TXmlNodeRef StoreProfilTexts(TXmlNodeRef list, const wxString& name, const wxString& titel)
{
    TXmlNodeRef p = list.AddChild("Profil");
    p.AddAttr("Name", name);
    p.AddAttr("DiagrTitel", titel);
    return p;
}

} // namespace

TSetupFile::TSetupFile()
{
    Init();
}

// The profile lists are cleared before their defaults are added because AddDefault asserts on a
// non-empty list. m_AnzFileDev starts at the default device count.
void TSetupFile::Init()
{
    m_SetupData.Init();
    m_AnzFileDev = m_SetupData.GetAnzDev();
    // Made anew rather than emptied, so that a set of other sizes assigned meanwhile
    // cannot leave devices without their names.
    m_Bezeichnungen.Create(AnzBezFile, AnzBezFile, TAnzDevMax);
    m_Profile.Clear();
    m_Profile.AddDefaultProfil();
    m_StatProfile.Clear();
    m_StatProfile.AddDefaultProfil();
    m_ExportCsv = TExportCsvCfgData();
}

bool TSetupFile::operator==(const TSetupFile& o) const
{
    return m_AnzFileDev == o.m_AnzFileDev && m_SetupData == o.m_SetupData && m_Bezeichnungen == o.m_Bezeichnungen &&
           m_Profile == o.m_Profile && m_StatProfile == o.m_StatProfile && m_ExportCsv == o.m_ExportCsv;
}

// For example, a file count of 2 with 5 configured devices gives 5, and a file count of -3 with
// one device gives 1.
int TSetupFile::AnzFileDevEntries() const
{
    // Never fewer entries than configured devices: a raised device count must survive a store.
    return std::clamp(std::max(m_AnzFileDev, m_SetupData.GetAnzDev()), 0, TAnzDevMax);
}

void TSetupFile::FitAnzFileDev()
{
    m_AnzFileDev = AnzFileDevEntries();
}

// The loaders run in the order Store writes the elements.
int TSetupFile::Load(const wxString& path)
{
    m_FilePath = path;
    Init();
    m_bCorrected = false;
    int result = LoadXmlSettings(path, RootName, Format, [this](const wxXmlNode* root, int format) {
        TXmlChildWalk walk(root);
        LoadFile(walk.Next("File"));
        LoadSetup(walk.Next("Setup"), format);
        LoadBezeichnungen(walk.Next("Bezeichnungen"), format);
        if (IsFirstLayout(format))
            walk.Skip(); // an element of the first layout that nothing reads
        LoadProfile(walk.Next("Profile"), format);
        // Only files of the current format have StatProfile; older ones keep the default
        // statistics profile from Init.
        if (format >= Format)
            LoadStatProfile(walk.Next("StatProfile"), format);
        LoadExportCsv(walk.Next("ExportCsv"), format);
    });
    // Without an XML file, the older setup files in the same folder are imported, and a successful
    // import counts as a good load.
    if (result == LoadMissing && ImportSetupIni(wxFileName(path).GetPath()))
        result = LoadOk;
    // Raising the file count to the configured devices also counts as a correction; other results
    // clear the flag.
    if (result == LoadOk) {
        const int anzFileDev = m_AnzFileDev;
        FitAnzFileDev();
        m_bCorrected = m_bCorrected || m_AnzFileDev != anzFileDev;
    } else {
        m_bCorrected = false;
    }
    return result;
}

void TSetupFile::LoadFile(TXmlNodeRef element)
{
    int n = 0;
    // A count above TAnzDevMax is capped and counted as a correction; a low count is raised later
    // by FitAnzFileDev.
    if (element.IsNamed("File") && element.GetAttrInt("AnzFileDev", n)) {
        m_AnzFileDev = std::min(n, TAnzDevMax);
        m_bCorrected = m_bCorrected || m_AnzFileDev != n;
    }
}

// The first Verify settles logger, mode and device count so that AnzFileDevEntries uses the
// checked count before any entries are read. The second Verify checks the entries, and only then
// are all recorded values compared.
bool TSetupFile::LoadSetup(TXmlNodeRef element, int format)
{
    if (!element.IsNamed("Setup"))
        return false;
    TSetupData& s = m_SetupData;
    std::vector<TValueRead> read;
    for (const TSetupAttr& a : SetupAttrs) {
        int v = 0;
        wxString text;
        // An attribute that fails to read as a number on an int entry is skipped, since such
        // entries have no text setter.
        if (a.SetInt && element.GetAttrInt(a.Name, v)) {
            (s.*a.SetInt)(v);
            read.push_back({a.GetInt, nullptr, -1, v});
        } else if (a.SetText && element.GetAttr(a.Name, text))
            (s.*a.SetText)(text);
    }
    // Only the device entries a store writes back are read: the file's count, at
    // least the devices of the checked setup. The entries are checked again below.
    s.Verify();
    const int anzEntries = AnzFileDevEntries();
    if (IsFirstLayout(format)) {
        for (int i = 0; i < anzEntries; ++i) {
            for (const TDevAttr& a : DevAttrsFormat1) {
                int v = 0;
                if (element.GetAttrInt(Numbered(a.Name, i + 1), v)) {
                    (s.*a.Set)(i, v);
                    read.push_back({nullptr, a.Get, i, v});
                }
            }
        }
    } else {
        // The children of a Devs element fill entries 0, 1 and so on; extra children are ignored.
        // A further Devs element starts again at entry 0.
        ForEachChild(element, [&s, &read, anzEntries](TXmlNodeRef devs) {
            if (!devs.IsNamed("Devs"))
                return;
            int i = 0;
            ForEachChild(devs, [&s, &read, &i, anzEntries](TXmlNodeRef dev) {
                if (i < anzEntries)
                    LoadDevEntry(dev, s, i++, read);
            });
        });
    }
    s.Verify();
    // A single changed value is enough to mark the load as corrected.
    for (const TValueRead& r : read)
        m_bCorrected = m_bCorrected || !r.Kept(s);
    return true;
}

bool TSetupFile::LoadBezeichnungen(TXmlNodeRef element, int format)
{
    if (!element.IsNamed("Bezeichnungen"))
        return false;
    // Bounded by both the entry count and the size of the name set.
    const int anzDev = std::min(AnzFileDevEntries(), m_Bezeichnungen.AnzDev());
    int i = 0;
    ForEachChild(element, [&](TXmlNodeRef dev) {
        if (i >= anzDev)
            return;
        TBezDev& bez = m_Bezeichnungen.Dev(i++);
        dev.GetAttr("DevBez", bez.m_Bez);
        // The first layout keeps names directly on the device element as Ana1 to Ana24 and Dig1 to
        // Dig16; later layouts keep them in Ana and Dig children as a1 and d1 onward.
        if (IsFirstLayout(format)) {
            LoadNames(dev, "Ana%d", AnzBezAnaFormat1, bez, &TBezDev::AnzAna, &TBezDev::SetBezAnalog);
            LoadNames(dev, "Dig%d", AnzBezDigFormat1, bez, &TBezDev::AnzDig, &TBezDev::SetBezDigital);
            return;
        }
        ForEachChild(dev, [&bez](TXmlNodeRef names) {
            if (names.IsNamed("Ana"))
                LoadNames(names, "a%d", AnzBezFile, bez, &TBezDev::AnzAna, &TBezDev::SetBezAnalog);
            else if (names.IsNamed("Dig"))
                LoadNames(names, "d%d", AnzBezFile, bez, &TBezDev::AnzDig, &TBezDev::SetBezDigital);
        });
    });
    return true;
}

bool TSetupFile::LoadProfile(TXmlNodeRef element, int format)
{
    if (!element.IsNamed("Profile"))
        return false;
    // In the first layout, device children beyond this count have no graphs read.
    const int anzDev = AnzFileDevEntries();
    LoadProfileList(element, m_Profile, [format, anzDev](TXmlNodeRef profil) {
        TProfilData data;
        LoadProfilTexts(profil, data);
        profil.GetAttrInt("YStdMin", data.YStdMin);
        profil.GetAttrInt("YStdMax", data.YStdMax);
        if (IsFirstLayout(format)) {
            int i = 0;
            // In the first layout, child i of a profile holds the selections for device i; later
            // layouts name the device on each graph.
            ForEachChild(profil, [&](TXmlNodeRef dev) {
                if (i >= anzDev)
                    return;
                LoadGraphsFormat1(dev, i, "bSelAna%d", "ColAna%d", AnzBezAnaFormat1, data.GraphsAna);
                LoadGraphsFormat1(dev, i, "bSelDig%d", "ColDig%d", AnzBezDigFormat1, data.GraphsDig);
                ++i;
            });
        } else {
            LoadGraphs(profil, "GraphsAna", data.GraphsAna, TAnzProfilGraphsMax, MakeGraphAna);
            LoadGraphs(profil, "GraphsDig", data.GraphsDig, TAnzProfilGraphsMax, MakeGraph<TProfilGraphDig>);
        }
        return data;
    });
    return true;
}

bool TSetupFile::LoadStatProfile(TXmlNodeRef element, int format)
{
    if (!element.IsNamed("StatProfile"))
        return false;
    LoadProfileList(element, m_StatProfile, [](TXmlNodeRef profil) {
        TStatProfilData data;
        LoadProfilTexts(profil, data);
        int type = 0;
        // The type goes through SetDiagrType; the list's own checks apply.
        if (profil.GetAttrInt("DiagrType", type))
            data.SetDiagrType(type);
        LoadGraphs(profil, "Graphs", data.Graphs, TAnzStatProfilGraphsMax, MakeGraph<TStatProfilGraph>);
        return data;
    });
    return true;
}

bool TSetupFile::LoadExportCsv(TXmlNodeRef element, int format)
{
    if (!element.IsNamed("ExportCsv"))
        return false;
    int type = 0;
    if (element.GetAttrInt("Type", type))
        m_ExportCsv.SetExportCsvType(type);
    element.GetAttr("Zielpfad", m_ExportCsv.m_Zielpfad);
    return true;
}

// Always writes the current Format, so a file of the first layout is rewritten in the later
// layout. The element order matches the walk in Load.
bool TSetupFile::Store(const wxString& path)
{
    m_FilePath = path;
    wxXmlDocument doc;
    TXmlNodeRef root = NewXmlSettings(doc, RootName, Format);
    root.AddChild("File").AddAttrInt("AnzFileDev", AnzFileDevEntries());
    StoreSetup(root);
    StoreBezeichnungen(root);
    StoreProfile(root);
    StoreStatProfile(root);
    StoreExportCsv(root);
    return SaveXmlSettings(doc, path);
}

void TSetupFile::StoreSetup(TXmlNodeRef root) const
{
    const TSetupData& s = m_SetupData;
    TXmlNodeRef e = root.AddChild("Setup");
    // An entry without an int getter has a text getter.
    for (const TSetupAttr& a : SetupAttrs) {
        if (a.GetInt)
            e.AddAttrInt(a.Name, (s.*a.GetInt)());
        else
            e.AddAttr(a.Name, (s.*a.GetText)());
    }
    TXmlNodeRef devs = e.AddChild("Devs");
    // AnzFileDevEntries entries are written, which can be more than the configured devices, so
    // those extra entries survive a load and store.
    for (int i = 0; i < AnzFileDevEntries(); ++i) {
        TXmlNodeRef dev = devs.AddChild("Dev");
        for (const TDevAttr& a : DevAttrs)
            dev.AddAttrInt(a.Name, (s.*a.Get)(i));
    }
}

void TSetupFile::StoreBezeichnungen(TXmlNodeRef root) const
{
    // Entries beyond the name set still get an empty Dev element, so the positional numbering on
    // load stays aligned with the device entries.
    static const TBezDev NoBez;
    TXmlNodeRef e = root.AddChild("Bezeichnungen");
    for (int i = 0; i < AnzFileDevEntries(); ++i) {
        const TBezDev& bez = i < m_Bezeichnungen.AnzDev() ? m_Bezeichnungen.Dev(i) : NoBez;
        TXmlNodeRef dev = e.AddChild("Dev");
        dev.AddAttr("DevBez", bez.m_Bez);
        StoreNames(dev.AddChild("Ana"), "a%d", bez, &TBezDev::AnzAna, &TBezDev::GetBezAnalog);
        StoreNames(dev.AddChild("Dig"), "d%d", bez, &TBezDev::AnzDig, &TBezDev::GetBezDigital);
    }
}

void TSetupFile::StoreProfile(TXmlNodeRef root) const
{
    TXmlNodeRef e = StoreProfileList(root, "Profile", m_Profile);
    for (const TProfilData& p : m_Profile.m_Profile) {
        TXmlNodeRef profil = StoreProfilTexts(e, p.Name, p.DiagrTitel);
        profil.AddAttrInt("YStdMin", p.YStdMin);
        profil.AddAttrInt("YStdMax", p.YStdMax);
        TXmlNodeRef ana = profil.AddChild("GraphsAna");
        for (const TProfilGraphAna& g : p.GraphsAna) {
            TXmlNodeRef node = StoreGraph(ana, g);
            // A Skal of 0 is left out, and loading gives 0 when it is missing.
            if (g.Skal != 0)
                node.AddAttrInt("Skal", g.Skal);
        }
        TXmlNodeRef dig = profil.AddChild("GraphsDig");
        for (const TProfilGraphDig& g : p.GraphsDig)
            StoreGraph(dig, g);
    }
}

void TSetupFile::StoreStatProfile(TXmlNodeRef root) const
{
    TXmlNodeRef e = StoreProfileList(root, "StatProfile", m_StatProfile);
    for (const TStatProfilData& p : m_StatProfile.m_Profile) {
        TXmlNodeRef profil = StoreProfilTexts(e, p.Name, p.DiagrTitel);
        profil.AddAttrInt("DiagrType", p.GetDiagrType());
        TXmlNodeRef graphs = profil.AddChild("Graphs");
        for (const TStatProfilGraph& g : p.Graphs)
            StoreGraph(graphs, g);
    }
}

void TSetupFile::StoreExportCsv(TXmlNodeRef root) const
{
    TXmlNodeRef e = root.AddChild("ExportCsv");
    e.AddAttrInt("Type", m_ExportCsv.GetExportCsvType());
    e.AddAttr("Zielpfad", m_ExportCsv.m_Zielpfad);
}

bool TSetupFile::ImportSetupIni(const wxString& folder)
{
    return ImportOldSetupFiles(folder, m_SetupData, m_Bezeichnungen, m_AnzFileDev);
}
