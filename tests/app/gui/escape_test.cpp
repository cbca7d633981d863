// Escape closes every dialog of the program that has a close or cancel button, pressed
// as a user does (xdotool, the keyboard given to the dialog by the X server).
//
// Not in this table: the read-out dialog (needs a logger; readoutdlg_test presses
// Escape after a read-out), "Logger > Info" and the Stork settings (they read the
// logger before they show), the shutdown countdown (appdialogs_test), the progress
// windows (no button: they end by themselves), the toolkit's own message, file
// and colour dialogs, and the logger search (it probes the machine's own serial
// ports, which may take minutes).
#include "aboutdlg.h"
#include "autostartcfgdlg.h"
#include "configdabrel.h"
#include "configportal.h"
#include "datumdlg.h"
#include "devlist.h"
#include "exportcsvdlg.h"
#include "grundeinstellungendlg.h"
#include "guitest.h"
#include "kundendlg.h"
#include "notizeditdlg.h"
#include "notizen.h"
#include "notizenverwdlg.h"
#include "profildlg.h"
#include "readoutunterbrechungdlg.h"
#include "readoutzeitbasisdlg.h"
#include "readoutzeitraum.h"
#include "readoutzeitraumdlg.h"
#include "setupdlg.h"
#include "startup.h"
#include "setupfile.h"
#include "statprofildlg.h"
#include "testfiles.h"
#include "xserver.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <functional>

namespace {

struct TEscapeCase {
    const char* name;
    std::function<wxDialog*(wxWindow* parent)> make;
    int expected;          // what ShowModal gives; 0: shown modeless, Escape hides it
};

// Presses Escape once dlg has the keyboard. The key is sent by a child that is not
// waited for: a wait here would run a nested event loop, and the dialog's end would
// leave that loop instead of the dialog's own.
bool PressEscape(wxDialog* dlg)
{
    return TakeKeyboard(dlg) && wxExecute("xdotool key Escape", wxEXEC_ASYNC) > 0;
}

class DialogEscape : public ::testing::TestWithParam<TEscapeCase> {
protected:
    TMainWindow m_Window;
    wxFrame* m_Main = m_Window.Get();
};

// What the dialogs are made of; one instance for the whole table.
struct TData {
    TTempDir dir;
    TSetupFile setup;
    TKundenCfgData kunden;
    TAutostartCfgData autostart;
    CNotizen notizen;
    wxArrayString names;
    std::vector<int64_t> sizes;
    CDevList devs{setup.m_SetupData};
    TCustomColors colors;
    TData()
    {
        InitTextTables(); // as the start-up does: the scaling texts of the profile dialog
        names.Add(CReadOutZeitraum::GetLoggedFileName(TDatumUhrzeit(TDatum(1, 5, 2024), TUhrzeit(0, 0, 0))));
        sizes.push_back(1000);
    }
};

TData& Data()
{
    static TData data;
    return data;
}

const TEscapeCase Cases[] = {
    {"KundeOeffnen", [](wxWindow* p) { return new CKundenOpenDlg(p, Data().dir.Path(), ""); }, wxID_CANCEL},
    {"KundeHinzufuegen", [](wxWindow* p) { return new CKundenAddDlg(p, Data().dir.Path(), Data().kunden); },
     wxID_CANCEL},
    {"KundeUmbenennen", [](wxWindow* p) { return new CKundenRenameDlg(p, Data().dir.Path(), "Meier"); },
     wxID_CANCEL},
    {"KundenVerwalten",
     [](wxWindow* p) { return new CKundenAdminDlg(p, Data().dir.Path(), Data().kunden, Data().autostart); },
     wxID_CLOSE},
    {"Grundeinstellungen",
     [](wxWindow* p) { return new CGrundeinstellungenDlg(p, Data().dir.Path(), CConfigPortal(), nullptr, nullptr); },
     wxID_CANCEL},
    {"Info", [](wxWindow* p) { return new CAboutDlg(p); }, wxID_OK},
    {"Datum", [](wxWindow* p) { return new CDatumDlg(p, TDatum(15, 3, 2024)); }, wxID_CANCEL},
    {"Autostart", [](wxWindow* p) { return new CAutostartCfgDlg(p, Data().dir.Path(), Data().autostart); },
     wxID_CANCEL},
    {"Setup",
     [](wxWindow* p) -> wxDialog* {
         return new CSetupDlg(p, Data().setup.m_SetupData, Data().setup.m_Bezeichnungen);
     },
     wxID_CANCEL},
    {"Zeitbasis", [](wxWindow* p) { return new CReadOutZeitbasisDlg(p); }, wxID_CANCEL},
    {"Unterbrechung",
     [](wxWindow* p) {
         return new CReadOutUnterbrechungDlg(p, TDatumUhrzeit(TDatum(1, 5, 2024), TUhrzeit(12, 0, 0)), 3);
     },
     wxID_CANCEL},
    {"Zeitraum", [](wxWindow* p) { return new CReadOutZeitraumDlg(p, &Data().names, &Data().sizes); },
     wxID_CANCEL},
    {"ProfilHinzufuegen", [](wxWindow* p) { return new CProfilAddDlg(p, &Data().setup.m_Profile, 0); },
     wxID_CANCEL},
    {"NotizBearbeiten",
     [](wxWindow* p) { return new CNotizEditDlg(p, wxID_ANY, TNotiz(), true); }, wxID_CANCEL},
    {"ProfileVerwalten",
     [](wxWindow* p) -> wxDialog* {
         return new CProfilDlg(p, Data().setup.m_SetupData, Data().devs, Data().setup.m_Bezeichnungen,
                               Data().setup.m_Profile, Data().colors, nullptr);
     },
     wxID_CANCEL},
    {"StatistikProfileVerwalten",
     [](wxWindow* p) -> wxDialog* {
         return new CStatProfilDlg(p, &Data().setup.m_SetupData, &Data().devs, &Data().setup.m_Bezeichnungen,
                                   Data().setup.m_StatProfile, Data().colors, nullptr);
     },
     wxID_CANCEL},
    {"StatistikProfilHinzufuegen",
     [](wxWindow* p) { return new CStatProfilAddDlg(p, &Data().setup.m_StatProfile, false); }, wxID_CANCEL},
    // Modeless: Escape hides it.
    {"NotizenVerwalten", [](wxWindow* p) { return new CNotizenVerwDlg(p, &Data().notizen, nullptr); }, 0},
};

} // namespace

TEST_P(DialogEscape, Closes)
{
    const TEscapeCase& c = GetParam();
    wxDialog* dlg = c.make(m_Main);
    wxWeakRef<wxDialog> alive(dlg);
    if (c.expected) {
        TModalDriver driver(
            [&](wxDialog* shown) {
                if (shown != dlg)
                    return; // a message of the dialog's own: the test fails by the timeout
                EXPECT_TRUE(PressEscape(dlg));
            },
            30000);
        int result;
        if (auto* wizard = dynamic_cast<CSetupDlg*>(dlg))
            result = wizard->RunWizard(wizard->GetFirstPage()) ? wxID_OK : wxID_CANCEL;
        else
            result = dlg->ShowModal();
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(driver.Count(), 1);
    } else {
        dlg->Show();
        ASSERT_TRUE(WaitFor([&] { return dlg->IsShownOnScreen(); }));
        EXPECT_TRUE(PressEscape(dlg));
        EXPECT_TRUE(WaitFor([&] { return !alive || !alive->IsShown(); }, 30000)) << "still shown";
    }
    if (alive)
        alive->Destroy();
    RunEvents(50);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogEscape, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<TEscapeCase>& info) { return info.param.name; });
