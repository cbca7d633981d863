// The program itself, started as a scheduler starts it: "--auto" with no display.
#include "autostarttest.h"

#include "kundelock.h"
#include "kunden.h"
#include "updatelock.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#ifdef DABREL_APP

TEST(AutostartProgram, NoDisplayReadsOutExportsAndWritesTheProtocol)
{
    TTimeZoneScope tz("Europe/Berlin");
    TAutostartData data;
    TAutostartStork stork, later;
    TAutostartRaven raven;
    const TSetupData a = stork.Setup(), b = raven.Setup(), c = later.Setup();
    TSetupData dead = a;
    dead.SetPort(1); // nobody listens there
    data.AddKunde("A", &a);
    data.AddKunde("B", &b);
    data.AddKunde("C", &c);
    data.AddKunde("Tot", &dead);
    data.AddKunde("Gesperrt", &a);
    data.SwitchOnReadOut(true);

    ASSERT_EQ(data.RunProgram(DABREL_APP, {"--auto", "--customers=A,B"}, false), 0);
    EXPECT_EQ(data.ProgramErr(), "");
    EXPECT_EQ(data.StoredZeitp("A"), 20u);
    EXPECT_EQ(data.StoredZeitp("B"), 5u);
    const wxArrayString csvA = data.CsvFiles("A");
    ASSERT_EQ(csvA.size(), 1u);
    EXPECT_EQ(data.CsvFiles("B"), csvA); // one run, one time stamp
    EXPECT_TRUE(csvA[0].StartsWith("AE") && csvA[0].EndsWith(".csv")) << csvA[0];
    const std::string first = data.Protocol();
    EXPECT_EQ(first.rfind("# Autostart [-c] "), 0u) << first;
    EXPECT_NE(first.find(" [erfolgreich]\r\n\r\n"), std::string::npos) << first;
    EXPECT_EQ(first.find("\r\n# "), std::string::npos) << first; // one entry

    // Again, with a logger nobody answers for, an invalid name and a locked customer
    // among them: all fail with their texts, the others still run. A and B have no
    // new data, C has: neither counts as failed in the exit code.
    CKundeLock other;
    ASSERT_TRUE(other.Lock(data.Path(), "Gesperrt", false));
    ASSERT_EQ(data.RunProgram(DABREL_APP, {"--auto", "--customers=A,Tot,..,Gesperrt,B,C"}, false), 1);
    EXPECT_EQ(data.ProgramErr(), "Invalid customer name: \"..\"\n"
                                 "Dabrel: automatic read-out: 3 of 6 customers failed: Tot, .., Gesperrt (details in \"" +
                                     data.Path().utf8_string() + "/Autostarts.txt\").\n");
    const std::string second = data.Protocol();
    EXPECT_EQ(second.substr(second.size() - first.size()), first);
    const std::string entry = second.substr(0, second.size() - first.size());
    for (const char* text : {"  > A\r\n    - Logger hat keine neuen Daten.\r\n", "  > Tot\r\n    - ",
                             "  > ..\r\n    - Der Kundenname '..' ist ungültig.\r\n",
                             "  > Gesperrt\r\n    - Kunde 'Gesperrt' ist zum Bearbeiten durch",
                             "  > B\r\n    - Logger hat keine neuen Daten.\r\n"})
        EXPECT_NE(entry.find(text), std::string::npos) << text << "\n" << entry;
    EXPECT_EQ(entry.find("  > C"), std::string::npos) << entry;
    EXPECT_EQ(data.StoredZeitp("A"), 20u);
    EXPECT_EQ(data.StoredZeitp("C"), 20u);
    EXPECT_FALSE(wxDirExists(GetKundeLogXDir(data.Path(), "Gesperrt")));

    // Only customers without new data: the run did all it could.
    ASSERT_EQ(data.RunProgram(DABREL_APP, {"--auto", "--customers=A,B"}, false), 0);
    EXPECT_EQ(data.ProgramErr(), "");
}

TEST(AutostartProgram, AFileSizeLimitIsAWriteError)
{
    // The program must be the one that keeps the limit from killing it.
    struct sigaction inherited;
    ASSERT_EQ(sigaction(SIGXFSZ, nullptr, &inherited), 0);
    ASSERT_EQ(inherited.sa_handler, SIG_DFL);
    TTimeZoneScope tz("Europe/Berlin");
    struct TCase {
        const char* limit;
        const char* msg;   // the customer's message in the protocol
        size_t stored;     // time points in whole day files after the limited run
        bool exportCsv;
    } cases[] = {
        // The first day file (119 bytes) fits, the second (311) does not. Without the
        // export, whose file would not fit either and whose message would make the
        // protocol too long.
        {"200", "    - Fehler beim Schreiben der Log-Datei: ", 2, false},
        // The day files fit, the CSV file (1.7 kB) does not.
        {"1000", "    - Die Datei ", 20, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.limit);
        TAutostartData data;
        TAutostartStork stork;
        const TSetupData a = stork.Setup();
        data.AddKunde("A", &a);
        data.SwitchOnReadOut(c.exportCsv);

        const std::string limit = std::string("--fsize=") + c.limit;
        ASSERT_EQ(data.RunProgram("/usr/bin/prlimit", {limit, DABREL_APP, "--auto", "--customers=A"}, false), 1);
        EXPECT_EQ(data.ProgramErr(), "Dabrel: automatic read-out: 1 of 1 customers failed: A (details in \"" +
                                         data.Path().utf8_string() + "/Autostarts.txt\").\n");
        EXPECT_NE(data.Protocol().find("  > A\r\n" + std::string(c.msg)), std::string::npos) << data.Protocol();
        wxArrayString left;
        wxDir::GetAllFiles(data.Path(), &left, "*.tmp", wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
        EXPECT_TRUE(left.empty()) << wxJoin(left, ' ');
        EXPECT_TRUE(data.CsvFiles("A").empty());
        EXPECT_EQ(data.StoredZeitp("A"), c.stored);
        {
            CKundeLock lock; // released by the program, as any run's
            EXPECT_TRUE(lock.Lock(data.Path(), "A", false));
        }

        // Nothing was lost: the logger kept what could not be stored.
        ASSERT_EQ(data.RunProgram(DABREL_APP, {"--auto", "--customers=A"}, false), 0);
        EXPECT_EQ(data.StoredZeitp("A"), 20u);
    }
}

TEST(AutostartProgram, RunsAtTheSameTimeKeepEveryEntry)
{
    TTimeZoneScope tz("Europe/Berlin");
    TAutostartData data;
    TAutostartStork stork;
    const TSetupData a = stork.Setup();
    data.AddKunde("A", &a);
    data.SwitchOnReadOut(false);
    const std::string old = "# Autostart 2024-01-01 00:00:00 [erfolgreich]\r\n\r\n";
    WriteBytes(wxFileName(data.Path(), "Autostarts.txt").GetFullPath(), std::vector<uint8_t>(old.begin(), old.end()));

    constexpr int Runs = 8;
    std::vector<pid_t> pids;
    for (int i = 0; i < Runs; ++i)
        pids.push_back(data.StartProgram(DABREL_APP, {"--auto", "--customers=A"}, false, "err" + std::to_string(i)));
    int read = 0;
    for (int i = 0; i < Runs; ++i) {
        const int rc = TAutostartData::WaitProgram(pids[size_t(i)]);
        // A run that finds the customer held by another fails for it; one after it
        // finds nothing new.
        EXPECT_TRUE(rc == 0 || rc == 1) << rc << ": " << data.ProgramErr("err" + std::to_string(i));
        read += rc == 0;
    }
    EXPECT_GE(read, 1);
    const auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size())
            ++n;
        return n;
    };
    const std::string protocol = data.Protocol();
    EXPECT_EQ(count(protocol, "# Autostart [-c] "), size_t(Runs)) << protocol;
    // The entry of the run that read the logger.
    EXPECT_EQ(count(protocol, " [erfolgreich]\r\n"), 2u) << protocol;
    EXPECT_EQ(protocol.substr(protocol.size() - old.size()), old);
    EXPECT_EQ(data.StoredZeitp("A"), 20u);
}

TEST(AutostartProgram, AProtocolLockedTooLongIsAProtocolThatCannotBeWritten)
{
    TTimeZoneScope tz("Europe/Berlin");
    TAutostartData data;
    TAutostartStork stork;
    const TSetupData a = stork.Setup();
    data.AddKunde("A", &a);
    data.SwitchOnReadOut(false);
    const wxString protocol = wxFileName(data.Path(), "Autostarts.txt").GetFullPath();
    const CUpdateLock held(protocol);
    ASSERT_TRUE(held.IsLocked());

    ASSERT_EQ(data.RunProgram(DABREL_APP, {"--auto", "--customers=A"}, false), 6);
    EXPECT_EQ(data.ProgramErr(), "Dabrel: the protocol of the automatic read-out \"" + protocol.utf8_string() +
                                     "\" cannot be written: another program held its lock \"" +
                                     held.GetLockPath().utf8_string() +
                                     "\" for 30 seconds; its entry of this run is lost.\n");
    EXPECT_EQ(data.Protocol(), "");
    EXPECT_EQ(data.StoredZeitp("A"), 20u);
}

// Something else at the name of the protocol's lock would let runs at the same time
// write over each other's entries: each run says that its entry is lost instead.
TEST(AutostartProgram, AProtocolLockThatCannotBeUsedIsAProtocolThatCannotBeWritten)
{
    TTimeZoneScope tz("Europe/Berlin");
    TAutostartData data;
    TAutostartStork stork;
    const TSetupData a = stork.Setup();
    data.AddKunde("A", &a);
    data.SwitchOnReadOut(false);
    const wxString protocol = wxFileName(data.Path(), "Autostarts.txt").GetFullPath();
    const std::string old = "# Autostart 2024-01-01 00:00:00 [erfolgreich]\r\n\r\n";
    WriteBytes(protocol, std::vector<uint8_t>(old.begin(), old.end()));
    const wxString lockPath = CUpdateLock::LockPathOf(protocol);
    const wxString elsewhere = wxFileName(data.Path(), "elsewhere").GetFullPath();
    struct TCase {
        const char* what;
        std::function<bool()> plant;
        const char* why;
    } cases[] = {
        {"a folder", [&] { return wxMkdir(lockPath); }, "it is a folder"},
        {"a link", [&] { return ::symlink(elsewhere.fn_str(), lockPath.fn_str()) == 0; }, "it is a symbolic link"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.plant());
        constexpr int Runs = 4;
        std::vector<pid_t> pids;
        for (int i = 0; i < Runs; ++i)
            pids.push_back(
                data.StartProgram(DABREL_APP, {"--auto", "--customers=A"}, false, "err" + std::to_string(i)));
        for (int i = 0; i < Runs; ++i) {
            const int rc = TAutostartData::WaitProgram(pids[size_t(i)]);
            const std::string err = data.ProgramErr("err" + std::to_string(i));
            EXPECT_EQ(rc, 6) << err;
            const std::string line = "Dabrel: the protocol of the automatic read-out \"" + protocol.utf8_string() +
                                     "\" cannot be written: its lock \"" + lockPath.utf8_string() +
                                     "\" cannot be used: " + c.why + "; its entry of this run is lost.\n";
            EXPECT_EQ(err.substr(0, line.size()), line);
        }
        EXPECT_EQ(data.Protocol(), old);
        EXPECT_FALSE(wxFileExists(elsewhere));
        ASSERT_EQ(::remove(lockPath.fn_str()), 0);
    }
}

#endif
