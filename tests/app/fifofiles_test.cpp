// A FIFO (or a folder) where the program expects one of its files: every reader
// must come back at once with a clear message or an empty result. A blocking open
// would wait for a writer for good; the watchdog then plays that writer, so that a
// hang fails the test instead of stopping the whole run.
#include "asprotocol.h"
#include "configdabrel.h"
#include "configlang.h"
#include "configportal.h"
#include "configwindow.h"
#include "kundesession.h"
#include "notizen.h"
#include "oldlogfile.h"
#include "scriptedinteraction.h"
#include "setupfile.h"
#include "startup.h"
#include "statdatacache.h"
#include "tempfilewriter.h"
#include "fifowatchdog.h"
#include "testfiles.h"
#include "xmlsettings.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Only the folder's own files count, hidden ones included; without wxDIR_DIRS there is no
// recursion into subfolders, so a backup written elsewhere would not be counted.
size_t CountFiles(const wxString& dir, const wxString& pattern)
{
    wxArrayString found;
    wxDir::GetAllFiles(dir, &found, pattern, wxDIR_FILES | wxDIR_HIDDEN);
    return found.size();
}

// Joins the numbers of the messages the scripted interaction recorded, space-separated; for
// messages 2 and 9 the text is "2 9", and it is empty when nothing was shown.
wxString Numbers(const CScriptedInteraction& ui)
{
    wxString text;
    for (int n : ui.ShownNumbers())
        text << (text.empty() ? "" : " ") << n;
    return text;
}

// A data folder with the customer "Meier" and a configuration folder beside it.
struct TFolders {
    TTempDir m_Dir;
    CScriptedInteraction m_Ui;

    // Every case needs the customer folder before its FIFO or folder goes in, so it is made with
    // all its parents.
    TFolders() { wxFileName::Mkdir(Kunde(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL); }
    wxString Kunde() const { return m_Dir.File("Merikon/Meier"); }
    wxString InKunde(const char* name) const { return wxFileName(Kunde(), name).GetFullPath(); }

    // Opens the customer as the main window does; the messages shown and how many
    // backups were made of the file.
    wxString OpenKunde(const char* file)
    {
        // While the scope lives, the messages the session shows go to m_Ui, which Numbers reads
        // below.
        TInteractionScope scope(m_Ui);
        CConfigMain cfg;
        cfg.SetDataDir(m_Dir.Path());
        CKundeSession s;
        const bool opened = s.OpenKunde(cfg, "Meier", false, nullptr, nullptr);
        // For a FIFO Setup.xml the expected text is "opened; messages 9; backups 0": the customer
        // still opens, one message is shown and no "Setup.xml_*.bak" is left beside it.
        return wxString::Format("%s; messages %s; backups %zu", opened ? "opened" : "not opened", Numbers(m_Ui),
                                CountFiles(Kunde(), wxString(file) + "_*.bak"));
    }
};

struct TFifoCase {
    const char* m_What;
    const char* m_Path;     // relative to the test folder
    bool m_Folder;          // a folder instead of a FIFO
    // Gets the case's folders and the full path of the FIFO or folder, and returns the text
    // compared with m_Expected.
    std::function<wxString(TFolders&, const wxString& path)> m_Read;
    const char* m_Expected;
};

// Return codes become text, so every case is compared as a string in the same way.
wxString Result(int result)
{
    return wxString::Format("%d", result);
}

// Each case gets fresh folders, and its expected text must match the reader's result exactly,
// including the message numbers and counts.
const TFifoCase FifoCases[] = {
    {"Setup.xml when the customer opens", "Merikon/Meier/Setup.xml", false,
     [](TFolders& f, const wxString&) { return f.OpenKunde("Setup.xml"); }, "opened; messages 9; backups 0"},
    {"Setup.xml a folder when the customer opens", "Merikon/Meier/Setup.xml", true,
     [](TFolders& f, const wxString&) { return f.OpenKunde("Setup.xml"); }, "opened; messages 9; backups 0"},
    {"Setup.xml loaded", "Merikon/Meier/Setup.xml", false,
     [](TFolders&, const wxString& path) { return Result(TSetupFile().Load(path)); }, "3"},
    {"Setup.xml backup copy", "Merikon/Meier/Setup.xml", false,
     [](TFolders& f, const wxString& path) {
         // The quotes show the name MakeBackupCopy returned; "'' 0" means an empty name and no
         // .bak file in the customer folder.
         return "'" + MakeBackupCopy(path) + wxString::Format("' %zu", CountFiles(f.Kunde(), "*.bak"));
     },
     "'' 0"},
    {"Setup.xml backup copy of a folder", "Merikon/Meier/Setup.xml", true,
     [](TFolders& f, const wxString& path) {
         return "'" + MakeBackupCopy(path) + wxString::Format("' %zu", CountFiles(f.Kunde(), "*.bak"));
     },
     "'' 0"},
    {"Setup.xml copied to a new customer", "Merikon/Meier/Setup.xml", false,
     [](TFolders& f, const wxString& path) {
         const wxString to = f.m_Dir.File("Setup.xml");
         // wxFILE_EXISTS_ANY counts anything at the target, so "0 0" means the copy returned 0 and
         // nothing at all was made.
         return wxString::Format("%d %d", CopyRegularFile(path, to), wxFileName::Exists(to, wxFILE_EXISTS_ANY));
     },
     "0 0"},
    {"Setup.ini imported", "Merikon/Meier/Setup.ini", false,
     [](TFolders& f, const wxString&) { return Result(TSetupFile().Load(f.InKunde("Setup.xml"))); }, "1"},
    {"Notes.log when the customer opens", "Merikon/Meier/Notes.log", false,
     [](TFolders& f, const wxString&) { return f.OpenKunde("Notes.log"); }, "opened; messages 152; backups 0"},
    {"Notes.log loaded", "Merikon/Meier/Notes.log", false,
     [](TFolders&, const wxString& path) { return Result(CNotizen().Load(path)); }, "2"},
    {"statistics cache", "Merikon/Meier/stat/stat2024.lgs", false,
     [](TFolders& f, const wxString&) {
         // The cache folder is the one holding the FIFO stat2024.lgs.
         CStatCacheData cache(f.Kunde() + "/stat");
         cache.Load(2024);
         // Nothing read: the bytes of an empty cache.
         return wxString::Format("%zu", cache.Encode().size());
     },
     "35"},
    {"old log file", "Merikon/Meier/Log/U201001.log", false,
     [](TFolders& f, const wxString&) {
         CLogFileOldName name;
         // Year 2010 and month 1 in the Log folder match the FIFO's name U201001.log.
         name.Set(f.Kunde() + "/Log", 0, 2010, 1);
         return Result(CLogFileOld().ReadHeader(name));
     },
     "2"},
    {"Dabrel.xml at start", "cfg/Dabrel.xml", false,
     [](TFolders& f, const wxString& path) {
         TInteractionScope scope(f.m_Ui);
         TDabrelAppData data;
         const bool goOn = LoadCfgDabrel(data, path, false);
         return wxString::Format("%d; messages %s; backups %zu", goOn, Numbers(f.m_Ui),
                                 CountFiles(f.m_Dir.File("cfg"), "*.bak"));
     },
     "1; messages 2; backups 0"},
    {"Window.xml", "cfg/Window.xml", false,
     [](TFolders&, const wxString& path) { return Result(CConfigWindow().Load(path)); }, "3"},
    {"Lang.xml", "cfg/Lang.xml", false,
     [](TFolders&, const wxString& path) { return Result(CConfigLang().Load(path)); }, "3"},
    {"portal login", "cfg/DabrelWpA.cfg", false,
     [](TFolders&, const wxString& path) { return Result(CConfigPortal().Load(path)); }, "3"},
    {"Autostarts.txt gets its entry", "Autostarts.txt", false,
     [](TFolders& f, const wxString& path) {
         // Here the FIFO stands where the entry is written; "1 1" expects the write to report
         // success and a file to be at the path afterwards.
         const bool written = WriteAsProtocolEntry(f.m_Dir.Path(), TAsProtocolEntry(TDatumUhrzeit(), "x"),
                                                   wxFONTENCODING_UTF8);
         return wxString::Format("%d %d", written, wxFileName::FileExists(path));
     },
     "1 1"},
};

} // namespace

TEST(FifoFiles, EveryReaderComesBackAtOnce)
{
    for (const TFifoCase& c : FifoCases) {
        SCOPED_TRACE(c.m_What);
        // Fresh folders per case, so no FIFO or backup from an earlier case is seen by a later
        // one.
        TFolders f;
        const wxString path = f.m_Dir.File(c.m_Path);
        // Neither mkfifo nor wxMkdir creates missing parents, so the path's folder is made first.
        wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        if (c.m_Folder)
            ASSERT_TRUE(wxMkdir(path));
        else
            ASSERT_EQ(::mkfifo(path.fn_str(), 0600), 0);
        wxString result;
        bool hung;
        {
            TFifoWatchdog watchdog(path);
            result = c.m_Read(f, path);
            // Fired is read inside the block, before the watchdog is destroyed.
            hung = watchdog.Fired();
        }
        EXPECT_FALSE(hung) << "blocked until the watchdog opened the other end";
        EXPECT_EQ(result.utf8_string(), c.m_Expected);
    }
}
