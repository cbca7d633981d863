// The program started with "--auto" on a display: the read-out runs in its progress
// dialog, which closes itself, and the program ends.
#include "autostarttest.h"

#include "commsettings.h"
#include "commtest.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#ifdef DABREL_APP

TEST(AutostartProgram, WithADisplayRunsInItsDialogAndEnds)
{
    TTimeZoneScope tz("Europe/Berlin");
    TAutostartData data;
    TAutostartStork stork;
    const TSetupData a = stork.Setup();
    data.AddKunde("A", &a);
    data.SwitchOnReadOut(false, {"A"});

    ASSERT_EQ(data.RunProgram(DABREL_APP, {"--auto"}, true), 0);
    EXPECT_EQ(data.StoredZeitp("A"), 20u);
    const std::string protocol = data.Protocol();
    EXPECT_EQ(protocol.rfind("# Autostart 2"), 0u) << protocol;
    EXPECT_NE(protocol.find(" [erfolgreich]\r\n\r\n"), std::string::npos) << protocol;

    // A customer whose logger nobody answers for: the dialog run ends with the same code
    // and line as a run without display.
    TSetupData dead = a;
    dead.SetPort(1);
    data.AddKunde("Tot", &dead);
    ASSERT_EQ(data.RunProgram(DABREL_APP, {"--auto", "-c", "A,Tot"}, true), 1);
    EXPECT_EQ(data.ProgramErr(), "Dabrel: automatic read-out: 1 of 2 customers failed: Tot (details in \"" +
                                     data.Path().utf8_string() + "/Autostarts.txt\").\n");
}

// Wherever no login the user gave is stored, the run with a display sends none to the
// portal either: the portal customer fails with the reason, exit code 1.
TEST(AutostartProgram, WithADisplayNoLoginIsSentThatTheUserNeverGave)
{
    const TRavenScenario scenario(R"({"kind": "Raven", "devices": [
      {"source": "C", "node": 1, "set": 1, "type": 128, "values": [
        {"channel": 0, "unit": 1, "size": 2, "name": "T1"}]}],
      "files": [{"start": "2024-05-01 23:58:00", "count": 3}], "faults": {}})");
    for (const TNoLoginFile& file : NoLoginFiles()) {
        const std::string name = file.name;
        if (name != "absent" && name != "random bytes" && name != "newer version")
            continue;
        SCOPED_TRACE(name);
        TRavenPortal portal(scenario);
        TAutostartData data;
        TSetupData setup;
        setup.SetLogger(TSetupData::lgrRaven);
        setup.SetInterface(TSetupData::ifWebportal);
        setup.SetLgrSerNo("ABC123");
        setup.SetAnzDev(1);
        setup.SetDevID(0, 128);
        data.AddKunde("Portal", &setup);
        data.SwitchOnReadOut(false, {"Portal"});
        data.Cfg().SetCommSettings(GetCommSettings()); // the portal peer's
        ASSERT_TRUE(wxFileName::Mkdir(data.CfgDir(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        const wxString path = data.CfgDir() + "/DabrelWpA.cfg";
        ASSERT_TRUE(file.make(path));
        ASSERT_EQ(data.RunProgram(DABREL_APP, {"--auto"}, true), 1) << data.ProgramErr();
        // The error output names the file as a run without a display does.
        EXPECT_NE(data.ProgramErr().find("\"" + path.utf8_string() + "\""), std::string::npos) << data.ProgramErr();
        const std::string protocol = data.Protocol();
        EXPECT_NE(protocol.find(("  > Portal\r\n    - " + NoLoginText(file, path) + "\r\n").utf8_string()),
                  std::string::npos)
            << protocol;
        portal.Peer().Process().Stop();
        EXPECT_TRUE(portal.Peer().Process().LinesWith("FORM").empty());
    }
}

#endif
