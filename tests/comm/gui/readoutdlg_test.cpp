// The read-out dialog and the Stork settings dialog on real windows, against the
// logger simulator and the Raven simulator; the engine's questions and messages are
// real dialogs above the read-out dialog.
#include "configdabrel.h"
#include "guitest.h"
#include "kunden.h"
#include "lgrstorkcfgdlg.h"
#include "loggersim.h"
#include "ravensim.h"
#include "readoutdialogs.h"
#include "readoutdlg.h"
#include "readouttest.h"
#include "readoutzeitbasisdlg.h"
#include "scriptedinteraction.h"
#include "setupfile.h"
#include "wxinteraction.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace {

// Answers every message box with OK without showing it (a native box cannot be
// ended from outside) and records its title, text and parent.
class TMessageRecorder : public wxModalDialogHook {
public:
    struct TBox {
        wxString title;
        wxWindow* parent;
    };
    TMessageRecorder() { Register(); }
    ~TMessageRecorder() override { Unregister(); }
    std::vector<TBox> m_Boxes;

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* msg = dynamic_cast<wxMessageDialog*>(dialog);
        if (!msg)
            return wxID_NONE;
        m_Boxes.push_back({msg->GetTitle() + ": " + msg->GetMessage(), msg->GetParent()});
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

const char Finch20[] = "mode = dl\ndevices = 48\nrecords = 20\n";

class ReadOutDlg : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterReadOutDialogs(m_Ui);
        m_Cfg.SetDataDir(m_Dir.Path());
        m_Main = new wxFrame(nullptr, wxID_ANY, "Dabrel", wxDefaultPosition, wxSize(800, 600));
        m_Main->Show();
    }
    void TearDown() override
    {
        m_Main->Destroy();
        wxTheApp->ProcessIdle();
    }

    // Runs the dialog. Questions and messages are answered with OK; each dialog's
    // class name, parent and title are recorded. When the read-out is over, the
    // status is taken and, with a screenshot name, the screen saved; then
    // "&Schließen" is clicked.
    int Run(const TSetupData& setup, const wxString& screenshot = wxString())
    {
        m_SetupFile.m_SetupData = setup;
        m_Seen.clear();
        m_Status.clear();
        CReadOutDlg dlg(m_Main, m_Cfg, m_SetupFile);
        wxTimer poll;
        bool settled = false;
        poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            auto* close = dlg.FindWindow(wxID_CLOSE);
            if (!close || !close->IsEnabled())
                return;
            // One tick more, so that the screen shows what the end of the read-out changed.
            if (!settled) {
                settled = true;
                return;
            }
            poll.Stop();
            m_Status = StatusOf(&dlg);
            if (!screenshot.empty())
                SaveScreenshot(screenshot, &dlg);
            ClickOn(close);
        });
        TModalDriver driver([&](wxDialog* shown) {
            m_Seen.push_back({dynamic_cast<CReadOutZeitbasisDlg*>(shown) != nullptr, shown->GetParent() == &dlg,
                              shown->GetTitle()});
            if (shown == &dlg) {
                EXPECT_FALSE(shown->HasFlag(wxCLOSE_BOX));
                poll.Start(100);
            } else {
                ClickOn(shown->FindWindow(wxID_OK));
            }
        }, 30000);
        TMessageRecorder boxes;
        const int result = dlg.ShowModal();
        m_Boxes = boxes.m_Boxes;
        return result;
    }

    static wxString StatusOf(wxWindow* dlg)
    {
        for (const char* text : {"Auslesen des Loggers erfolgreich beendet!",
                                 "Auslesen des Loggers unvollständig beendet!"})
            if (wxWindow::FindWindowByLabel(wxString::FromUTF8(text), dlg))
                return wxString::FromUTF8(text);
        return "?";
    }

    struct TSeen {
        bool zeitbasis;
        bool aboveReadOut;   // its parent is the read-out dialog
        wxString title;
    };

    TTimeZoneScope m_Tz{"Europe/Berlin"};
    TTempDir m_Dir;
    CWxInteraction m_Ui;
    TInteractionScope m_Scope{m_Ui};
    CConfigMain m_Cfg;
    TSetupFile m_SetupFile;
    wxFrame* m_Main = nullptr;
    std::vector<TSeen> m_Seen;
    std::vector<TMessageRecorder::TBox> m_Boxes;
    wxString m_Status;
};

TSetupData WithFinch(TSetupData setup)
{
    setup.SetLogMode(TSetupData::logDL);
    setup.SetAnzDev(1);
    setup.SetDevID(0, 48);
    setup.SetLoggerResetMode(TSetupData::resetNiemals);
    return setup;
}

} // namespace

TEST_F(ReadOutDlg, ReadsAStorkOverTcpAndAGrebeOverAPtyScreenshot)
{
    for (bool grebe : {false, true}) {
        SCOPED_TRACE(grebe ? "Grebe" : "Stork");
        TLoggerSim sim(std::string(grebe ? "logger = grebe\n" : "logger = stork\n") + Finch20 + FinchRules());
        const TSetupData setup =
            WithFinch(sim.Setup(grebe ? TSetupData::lgrGrebe : TSetupData::lgrStork, !grebe));
        EXPECT_EQ(Run(setup, grebe ? "readout-success" : ""), wxID_OK);
        EXPECT_EQ(m_Status, "Auslesen des Loggers erfolgreich beendet!");
        // The time-base question comes above the read-out dialog.
        ASSERT_EQ(m_Seen.size(), 2u);
        const int zb = m_Seen[0].zeitbasis ? 0 : 1;
        EXPECT_TRUE(m_Seen[zb].zeitbasis);
        EXPECT_EQ(m_Seen[1 - zb].title, "Logger auslesen");
        EXPECT_TRUE(m_Seen[zb].aboveReadOut);
        EXPECT_EQ(ReadDayFiles(GetKundeLogXDir(m_Dir.Path(), "")).size(), 20u);
        wxFileName::Rmdir(GetKundeLogXDir(m_Dir.Path(), ""), wxPATH_RMDIR_RECURSIVE);
    }
}

TEST_F(ReadOutDlg, AFailedReadOutEndsWithCancelAfterItsMessage)
{
    TSetupData setup = WithFinch(TSetupData());
    setup.SetLogger(TSetupData::lgrGrebe);
    setup.SetInterface(TSetupData::ifSeriell);
    setup.SetUsbCom(200);
    EXPECT_EQ(Run(setup), wxID_CANCEL);
    EXPECT_EQ(m_Seen.size(), 1u);
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_TRUE(m_Boxes[0].title.StartsWith("Dabrel - Message: 1.071: ")) << m_Boxes[0].title;
}

TEST_F(ReadOutDlg, AnIncompleteRavenReadOutStillEndsWithOkScreenshot)
{
    const TRavenScenario scenario(
        R"({"devices": [{"type": 128, "values": [{"channel": 0, "size": 2, "base": 7}]}], "files": [
            {"start": "2024-05-01 00:00:00", "count": 3}, {"start": "2024-05-02 00:00:00", "count": 40}],
            "faults": {"cut": [{"file": 1, "keep": 20}]}})");
    TRavenDevice device(scenario);
    TSetupData setup = device.Setup();
    setup.SetAnzDev(1);
    setup.SetDevID(0, 128);
    setup.SetLoggerResetMode(TSetupData::resetNiemals);
    EXPECT_EQ(Run(setup, "readout-incomplete"), wxID_OK);
    EXPECT_EQ(m_Status, wxString::FromUTF8("Auslesen des Loggers unvollständig beendet!"));
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_TRUE(m_Boxes[0].title.StartsWith("Dabrel - Message: 1.079: ")) << m_Boxes[0].title;
}

// An Osprey whose clock runs a day and some minutes ahead for its newer records: the
// dialog says so in 1.170 and ends as incomplete; the logger is not cleared.
TEST_F(ReadOutDlg, RecordsAfterTheReadOutEndItAsIncomplete)
{
    const wxDateTime clock0 = wxDateTime::Now() - wxTimeSpan::Minutes(20);
    TLoggerSim sim("logger = stork\nmode = dl\ndevices = 128\nrecords = 20\ncounter.first = 500\n"
                   "counter.step = 6\ndev1.ana = 9:215+1\ninterruption = 10 560 1470\nclock = " +
                   clock0.Format("%Y-%m-%d %H:%M:%S").utf8_string() + "\n");
    TSetupData setup = sim.Setup(TSetupData::lgrStork, true);
    setup.SetLogMode(TSetupData::logDL);
    setup.SetAnzDev(1);
    setup.SetDevID(0, 128);
    setup.SetLoggerResetMode(TSetupData::resetAuto);
    EXPECT_EQ(Run(setup), wxID_OK);
    EXPECT_EQ(m_Status, wxString::FromUTF8("Auslesen des Loggers unvollständig beendet!"));
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_TRUE(m_Boxes[0].title.StartsWith(wxString::FromUTF8(
        "Dabrel - Message: 1.170: 10 Zeitpunkte liegen mehr als einen Tag nach dem Zeitpunkt des Auslesens")))
        << m_Boxes[0].title;
    EXPECT_EQ(ReadDayFiles(GetKundeLogXDir(m_Dir.Path(), "")).size(), 10u);
    EXPECT_TRUE(sim.Requests("AF").empty());
}

TEST_F(ReadOutDlg, StorkSettingsReadOnceRefuseBadInputAndWriteScreenshot)
{
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    TLoggerSim sim("logger = stork\nnode = 7\nip = 192.168.1.20\nstorknr = 3\nhttpport = 8080\nqvport = 4001\n");
    TSetupData setup = sim.Setup(TSetupData::lgrStork, true);
    CLgrStorkCfgDlg dlg(m_Main, &setup);
    ASSERT_TRUE(dlg.ReadLgrCfg());
    const size_t readRequests = sim.Requests("20 10").size();
    EXPECT_EQ(readRequests, 3u);   // type, node, network settings

    TModalDriver driver([&](wxDialog* shown) {
        EXPECT_EQ(shown->GetTitle(), "Logger-Einstellungen");
        std::vector<wxTextCtrl*> fields;
        for (wxWindow* box : shown->GetChildren())
            for (wxWindow* child : box->GetChildren())
                if (auto* text = dynamic_cast<wxTextCtrl*>(child))
                    fields.push_back(text);
        ASSERT_EQ(fields.size(), 5u);
        EXPECT_EQ(fields[0]->GetValue(), "7");
        EXPECT_EQ(fields[1]->GetValue(), "192.168.1.20");
        EXPECT_EQ(fields[4]->GetValue(), "4001");
        RunEvents(100);
        SaveScreenshot("stork-settings", shown);

        // Bad input: a message, nothing sent, the dialog stays.
        fields[1]->SetFocus();
        fields[1]->SelectAll();
        wxUIActionSimulator keys;
        keys.Text("10.0.0.300");
        RunEvents(100);
        EXPECT_EQ(fields[1]->GetValue(), "10.0.0.300");
        ClickOn(shown->FindWindow(wxID_OK));
        ASSERT_EQ(ui.ShownNumbers(), std::vector<int>{63});
        EXPECT_EQ(ui.Shown()[0].text, wxString::FromUTF8("Ungültige IP-Adresse."));
        EXPECT_EQ(sim.Requests("20 10").size(), readRequests);
        EXPECT_TRUE(shown->IsShown());

        fields[1]->ChangeValue("10.0.0.30");
        fields[0]->ChangeValue("12");
        ClickOn(shown->FindWindow(wxID_OK));
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    // No second read; node and network settings written.
    EXPECT_EQ(sim.Requests("20 10 31").size() + sim.Requests("20 10 33").size(), 2u);
    EXPECT_EQ(sim.Requests("20 10 32 0C").size(), 1u);
    EXPECT_EQ(sim.Requests("20 10 34").size(), 1u);
    CStorkCfg back;
    ASSERT_TRUE(back.Read(setup, nullptr, nullptr));
    EXPECT_EQ(back.m_Knoten, 12);
    EXPECT_EQ(back.GetInput().m_IP, "10.0.0.30");
}
