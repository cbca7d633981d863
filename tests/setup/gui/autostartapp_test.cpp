// The program started with "--auto" on a display: the read-out runs in its progress
// dialog, which closes itself, and the program ends.
#include "autostarttest.h"

#include <gtest/gtest.h>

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

#endif
