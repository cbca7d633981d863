/*
 * Tests the autostart protocol, a text file Autostarts.txt in the data folder that gets one entry
 * per run: a header, then the failed customers and their messages. WriteAsProtocolEntry reads the
 * old file, puts the new entry on top with CRLF line ends and trims old entries at entry
 * boundaries. It then puts a temporary file in the old file's place, holding a lock file beside
 * it, so that runs at the same time or by different users keep every entry. Failures are reported
 * through TAsProtocolError, and RemoveAsProtocolTempLeftovers clears old temporary files of killed
 * runs. The fixture runs each test under a German locale in a fresh folder.
 */
#include "asprotocol.h"
#include "asserts.h"
#include "cfgdir.h"
#include "localescope.h"
#include "peerprocess.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

// The 450 ms never show, because headers give the time to the second.
const TDatumUhrzeit RunStart(TDatum(1, 5, 2024), TUhrzeit(6, 0, 7, 450));

std::string Text(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

wxArrayString Msgs(std::initializer_list<const char*> msgs)
{
    wxArrayString a;
    for (const char* m : msgs)
        a.Add(wxString::FromUTF8(m));
    return a;
}

// n lines "line k", with entry headers at the given line numbers.
std::string Lines(size_t n, std::initializer_list<size_t> headers)
{
    std::string text;
    for (size_t k = 0; k < n; ++k) {
        // Lines listed in headers read "# entry k", which the cut treats as the start of an entry,
        // as the CutAtEntryBoundaries cases expect.
        const bool header = std::find(headers.begin(), headers.end(), k) != headers.end();
        text += (header ? "# entry " : "line ") + std::to_string(k) + "\r\n";
    }
    return text;
}

class AsProtocolTest : public ::testing::Test {
protected:
    // The German locale is needed so the tests can show that the error reasons stay English.
    void SetUp() override { ASSERT_TRUE(m_Locale.IsOk()) << "locale de_DE.UTF-8 missing: run scripts/setup.sh"; }
    wxString Path() const { return m_Dir.File("Autostarts.txt"); }

    TLocaleScope m_Locale{"de_DE.UTF-8"};
    TTempDir m_Dir;
};

} // namespace

TEST_F(AsProtocolTest, EntryLines)
{
    TAsProtocolEntry ok(RunStart, "");
    // A run with no failures: the header with the status in brackets, then an empty line closing
    // the entry.
    EXPECT_EQ(ok.GetLines(), Msgs({"# Autostart 2024-05-01 06:00:07 [erfolgreich]", ""}));

    TAsProtocolEntry failed(RunStart, "[-c]");
    failed.AddFailed("Meier", Msgs({"Fehler beim Laden der Setupdatei."}));
    // The header loses its status but keeps a trailing space. Each message starts a "- " line and
    // its further lines are indented to match. An empty line inside a message keeps only the
    // indent, and a final line break adds no line. Names are kept as given, leading space
    // included.
    failed.AddFailed(" eigene Daten", Msgs({"erste\nzweite\n", "a\n\nb", "ohne Zeilenende"}));
    EXPECT_EQ(failed.GetLines(), Msgs({"# Autostart [-c] 2024-05-01 06:00:07 ",
                                       "  > Meier",
                                       "    - Fehler beim Laden der Setupdatei.",
                                       "  >  eigene Daten",
                                       "    - erste",
                                       "      zweite",
                                       "    - a",
                                       "      ",
                                       "      b",
                                       "    - ohne Zeilenende",
                                       ""}));
    EXPECT_EQ(failed.GetAnzFailed(), 2u);

    // A run that stopped before its customers: no status, the message under the header.
    TAsProtocolEntry stopped(RunStart, "");
    stopped.AddRunMsg("eins\nzwei");
    EXPECT_EQ(stopped.GetLines(), Msgs({"# Autostart 2024-05-01 06:00:07 ", "    - eins", "      zwei", ""}));
    EXPECT_EQ(failed.GetFailed(1).m_Name, " eigene Daten");
    // Index 2 is past the two failures: one assertion, then an entry with an empty name.
    TExpectAsserts expect;
    EXPECT_TRUE(failed.GetFailed(2).m_Name.empty());
    EXPECT_EQ(expect.Count(), 1);
}

TEST_F(AsProtocolTest, NewEntryGoesOnTopWithCrLf)
{
    WriteBytes(Path(), Bytes("# Autostart 2024-04-30 06:00:00 [erfolgreich]\r\n\r\n"));
    TAsProtocolEntry entry(RunStart, "[-c]");
    entry.AddFailed("M\xC3\xBCller", Msgs({"Logger hat keine neuen Daten."}));
    // It takes the folder, not the file.
    ASSERT_TRUE(WriteAsProtocolEntry(m_Dir.Path(), entry));
    EXPECT_EQ(Text(ReadBytes(Path())), "# Autostart [-c] 2024-05-01 06:00:07 \r\n"
                                       "  > M\xC3\xBCller\r\n"
                                       "    - Logger hat keine neuen Daten.\r\n"
                                       "\r\n"
                                       "# Autostart 2024-04-30 06:00:00 [erfolgreich]\r\n"
                                       "\r\n");
    // Only the file: the temporary one has taken its place.
    wxArrayString files;
    wxDir::GetAllFiles(m_Dir.Path(), &files);
    EXPECT_EQ(files.size(), 1u);
}

TEST_F(AsProtocolTest, MissingFileIsCreated)
{
    ASSERT_TRUE(WriteAsProtocolEntry(m_Dir.Path(), TAsProtocolEntry(RunStart, "")));
    EXPECT_EQ(Text(ReadBytes(Path())), "# Autostart 2024-05-01 06:00:07 [erfolgreich]\r\n\r\n");
}

TEST_F(AsProtocolTest, OldFileInAnotherEncodingKeepsItsEntries)
{
    // Latin-1 "ä" is no UTF-8; the entry stays, now in the file's encoding.
    WriteBytes(Path(), Bytes("# Autostart 2024-04-30 06:00:00 \r\n  > J\xE4ger\n"));
    // The old line with the Latin-1 byte comes back as UTF-8, and its LF becomes CRLF.
    ASSERT_TRUE(WriteAsProtocolEntry(m_Dir.Path(), TAsProtocolEntry(RunStart, "")));
    EXPECT_EQ(Text(ReadBytes(Path())), "# Autostart 2024-05-01 06:00:07 [erfolgreich]\r\n\r\n"
                                       "# Autostart 2024-04-30 06:00:00 \r\n"
                                       "  > J\xC3\xA4ger\r\n");
    // Written in Latin-1, a character it lacks is left out.
    TAsProtocolEntry entry(RunStart, "");
    entry.AddFailed("J\xC3\xA4ger \xE2\x82\xAC", Msgs({"x"}));
    // The last argument chooses the encoding written; Latin-1 has no euro sign, so only the space
    // before it remains.
    ASSERT_TRUE(WriteAsProtocolEntry(m_Dir.Path(), entry, wxFONTENCODING_ISO8859_1));
    const std::string expected = "# Autostart 2024-05-01 06:00:07 \r\n  > J\xE4ger \r\n    - x\r\n\r\n# Autostart";
    EXPECT_EQ(Text(ReadBytes(Path())).substr(0, expected.size()), expected);
}

TEST_F(AsProtocolTest, CutAtEntryBoundaries)
{
    struct TCase {
        const char* name;
        std::string before;
        size_t kept; // old lines left below the new entry
    };
    const TCase cases[] = {
        {"exactly 1000 lines", Lines(1000, {0, 999}), 1000},
        {"1001 lines, header at line 1000", Lines(1001, {0, 1000}), 1000},
        {"header at line 500", Lines(1500, {0, 500, 1200}), 500},
        {"one huge entry", Lines(1500, {0, 1001}), 0},
        {"header at line 0 only", Lines(1001, {0}), 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Path(), Bytes(c.before));
        ASSERT_TRUE(WriteAsProtocolEntry(m_Dir.Path(), TAsProtocolEntry(RunStart, "")));
        const std::string after = Text(ReadBytes(Path()));
        const std::string entry = "# Autostart 2024-05-01 06:00:07 [erfolgreich]\r\n\r\n";
        ASSERT_EQ(after.substr(0, entry.size()), entry);
        // The old lines kept are the first ones, unchanged.
        std::string kept;
        size_t at = 0;
        for (size_t k = 0; k < c.kept; ++k)
            at = c.before.find("\r\n", at) + 2;
        kept = c.before.substr(0, at);
        EXPECT_EQ(after.substr(entry.size()), kept);
    }
}

TEST_F(AsProtocolTest, SaysWhyItCannotBeWritten)
{
    // 600 bytes of old content, larger than the 100-byte limit of the second case, checked to be
    // untouched after each failure.
    const std::string old(600, 'x');
    struct TCase {
        const char* what;
        std::function<void()> make;
        std::function<void()> undo; // what the next case must not find
        size_t limit;               // largest file the process may write, 0: none
        bool rootToo;               // permissions do not restrict root
        const char* text;
    } cases[] = {
        {"a folder in its place", [&] { ASSERT_TRUE(wxFileName::Mkdir(Path())); }, [&] { wxFileName::Rmdir(Path()); },
         0, true, "cannot be written: Is a directory"},
        {"a file-size limit", [&] { WriteBytes(Path(), Bytes(old)); }, [] {}, 100, true,
         "cannot be written: File too large"},
        {"a data folder without write permission", [&] { ::chmod(m_Dir.Path().fn_str(), 0555); },
         [&] { ::chmod(m_Dir.Path().fn_str(), 0755); }, 0, false, "cannot be written: Permission denied"},
        {"a file without read permission",
         [&] {
             WriteBytes(Path(), Bytes(old));
             ::chmod(Path().fn_str(), 0200);
         },
         [&] { ::chmod(Path().fn_str(), 0600); }, 0, false, "cannot be read: Permission denied"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Permission bits do not hold root back, so those cases cannot fail for root and are
        // skipped.
        if (!c.rootToo && geteuid() == 0)
            continue;
        c.make();
        TAsProtocolError error;
        bool written;
        {
            // The size limit covers only the write, so the undo and the checks after it are not
            // limited.
            std::unique_ptr<TFileSizeLimit> limit(c.limit ? new TFileSizeLimit(c.limit) : nullptr);
            written = WriteAsProtocolEntry(m_Dir.Path(), TAsProtocolEntry(RunStart, ""), wxFONTENCODING_UTF8, &error);
        }
        c.undo();
        EXPECT_FALSE(written);
        EXPECT_EQ(error.Text().utf8_string(), c.text);
        // Where a file remains, it still holds the old content.
        if (wxFileName::FileExists(Path())) {
            EXPECT_EQ(Text(ReadBytes(Path())), old);
        }
        wxArrayString left;
        // No temporary file of the failed write may stay behind.
        wxDir::GetAllFiles(m_Dir.Path(), &left, "*.tmp");
        EXPECT_TRUE(left.empty()) << wxJoin(left, ' ');
        // Removes whichever of file or folder the case left, so the next case starts clean.
        wxRemoveFile(Path());
        wxFileName::Rmdir(Path());
    }
    // In the program's language the reason stays English, as the line it ends.
    TAsProtocolError error;
    // Under the German locale, the errno text stays English.
    error.m_Errno = ENOSPC;
    EXPECT_EQ(error.Text().utf8_string(), "cannot be written: No space left on device");
    // A default error has no reason after the verb.
    EXPECT_EQ(TAsProtocolError().Text().utf8_string(), "cannot be written");
}

TEST_F(AsProtocolTest, UnreadableFileIsLeftAlone)
{
    // A folder where the file should be: nothing can be read or replaced.
    ASSERT_TRUE(wxFileName::Mkdir(Path()));
    // The write fails, and the folder is neither removed nor replaced.
    EXPECT_FALSE(WriteAsProtocolEntry(m_Dir.Path(), TAsProtocolEntry(RunStart, "")));
    EXPECT_TRUE(wxDirExists(Path()));
}

namespace {

// Entries of runs that named their customers on the command line.
size_t CountRunEntries(const std::string& text)
{
    size_t entries = 0;
    // at moves one past each match so that the search goes on after it; "[-c]" marks this test's
    // runs, since the old entry has none.
    for (size_t at = 0; (at = text.find("# Autostart [-c] ", at)) != std::string::npos; ++at)
        ++entries;
    return entries;
}

} // namespace

TEST_F(AsProtocolTest, RunsAtTheSameTimeKeepEveryEntry)
{
    const std::string old = "# Autostart 2024-01-01 00:00:00 [erfolgreich]\r\n\r\n";
    WriteBytes(Path(), Bytes(old));
    constexpr int Runs = 12;
    // Twelve child processes write at the same moment, and each is expected to succeed.
    EXPECT_EQ(RunInChildrenAtOnce(Runs,
                                  [&](int) {
                                      return WriteAsProtocolEntry(m_Dir.Path(), TAsProtocolEntry(RunStart, "[-c]"),
                                                                  wxFONTENCODING_UTF8);
                                  }),
              Runs);
    const std::string text = Text(ReadBytes(Path()));
    // Every run's entry is present and the old entry is still last, so no writer lost another's
    // entry when replacing the file.
    EXPECT_EQ(CountRunEntries(text), size_t(Runs)) << text;
    EXPECT_EQ(text.substr(text.size() - old.size()), old);
}

TEST_F(AsProtocolTest, ALockHeldTooLongLeavesTheProtocolAsItWas)
{
    const std::string old = "# Autostart 2024-01-01 00:00:00 [erfolgreich]\r\n\r\n";
    WriteBytes(Path(), Bytes(old));
    // Another holder of the update lock for the same file keeps it for the whole write.
    const CUpdateLock other(Path());
    ASSERT_TRUE(other.IsLocked());
    TAsProtocolError error;
    // The last argument, 200, is how long the write waits for the lock, in milliseconds, and the
    // error text repeats it.
    EXPECT_FALSE(WriteAsProtocolEntry(m_Dir.Path(), TAsProtocolEntry(RunStart, ""), wxFONTENCODING_UTF8, &error, 200));
    // The lock is a hidden file named after the protocol, in the same folder.
    EXPECT_EQ(error.m_LockPath, m_Dir.File(".Autostarts.txt.lock"));
    EXPECT_EQ(error.Text().utf8_string(),
              "cannot be written: another program held its lock \"" + error.m_LockPath.utf8_string() +
                  "\" for 200 ms");
    // Giving up leaves the file as it was.
    EXPECT_EQ(Text(ReadBytes(Path())), old);
}

TEST_F(AsProtocolTest, TwoUsersSharingTheDataFolderKeepEveryEntry)
{
    // Switching to other users needs root.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run the writers as two other users";
    // The folder and the file are opened to everyone, so only files the writers create themselves
    // could keep the other user out.
    ASSERT_EQ(::chmod(m_Dir.Path().fn_str(), 0777), 0);
    WriteBytes(Path(), Bytes("# Autostart 2024-01-01 00:00:00 [erfolgreich]\r\n\r\n"));
    ASSERT_EQ(::chmod(Path().fn_str(), 0666), 0);
    constexpr int Runs = 12;
    EXPECT_EQ(RunInChildrenAtOnce(Runs,
                                  [&](int i) {
                                      // Umasks that keep the other user out of new files.
                                      ::umask(077);
                                      // Odd runs use one id and even runs the other. The group is
                                      // set first, because after setuid the process could no
                                      // longer change it.
                                      const uid_t user = i % 2 ? 65534 : 65533;
                                      if (::setgid(user) != 0 || ::setuid(user) != 0)
                                          return false;
                                      return WriteAsProtocolEntry(m_Dir.Path(), TAsProtocolEntry(RunStart, "[-c]"),
                                                                  wxFONTENCODING_UTF8);
                                  }),
              Runs);
    const std::string text = Text(ReadBytes(Path()));
    // All twelve entries arrive, so nothing one user creates under umask 077 blocks the other
    // user's writes.
    EXPECT_EQ(CountRunEntries(text), size_t(Runs)) << text;
}

TEST_F(AsProtocolTest, StartRemovesOldLeftoversOfTheProtocolAndItsLock)
{
    // A run killed while writing, or while making the lock file, leaves them unnamed.
    const char* old[] = {"Autostarts.txt.Ab12Cd.tmp", ".Autostarts.txt.lock.Ab12Cd.tmp"};
    for (const char* name : old) {
        WriteBytes(m_Dir.File(name), Bytes("half"));
        // Modified one second longer ago than CfgTempLeftoverAge, so the files count as old.
        const time_t then = time(nullptr) - CfgTempLeftoverAge - 1;
        const utimbuf times{then, then};
        ASSERT_EQ(::utime(m_Dir.File(name).fn_str(), &times), 0);
    }
    // A fresh lock leftover may still be in use and must stay.
    WriteBytes(m_Dir.File(".Autostarts.txt.lock.New123.tmp"), Bytes("being made"));
    // The return is the number of files removed.
    EXPECT_EQ(RemoveAsProtocolTempLeftovers(m_Dir.Path()), 2);
    for (const char* name : old)
        EXPECT_FALSE(wxFileName::FileExists(m_Dir.File(name))) << name;
    EXPECT_TRUE(wxFileName::FileExists(m_Dir.File(".Autostarts.txt.lock.New123.tmp")));
}

// The lock's leftovers lie beside its name: a link planted there leads nowhere.
TEST_F(AsProtocolTest, ALinkAtTheLocksNameLeadsTheStartNowhere)
{
    // A symlink at the lock's name points to a file in another folder, beside which an old
    // leftover lies. Only the leftover in the data folder goes, so the removal does not follow the
    // link to the target's folder.
    TTempDir outside;
    const wxString target = outside.File("report.odt");
    WriteBytes(target, Bytes("report"));
    for (const wxString& name : {outside.File("report.odt.Ab12Cd.tmp"), m_Dir.File(".Autostarts.txt.lock.Xy34Zw.tmp")}) {
        WriteBytes(name, Bytes("half"));
        const time_t then = time(nullptr) - CfgTempLeftoverAge - 1;
        const utimbuf times{then, then};
        ASSERT_EQ(::utime(name.fn_str(), &times), 0);
    }
    ASSERT_EQ(::symlink(target.fn_str(), m_Dir.File(".Autostarts.txt.lock").fn_str()), 0);
    EXPECT_EQ(RemoveAsProtocolTempLeftovers(m_Dir.Path()), 1);
    EXPECT_TRUE(wxFileName::FileExists(outside.File("report.odt.Ab12Cd.tmp")));
    EXPECT_FALSE(wxFileName::FileExists(m_Dir.File(".Autostarts.txt.lock.Xy34Zw.tmp")));
}
