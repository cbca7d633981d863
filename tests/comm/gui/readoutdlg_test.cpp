// The read-out dialog and the Stork settings dialog on real windows, against the
// logger simulator and the Raven simulator; the engine's questions and messages are
// real dialogs above the read-out dialog.
#include "configdabrel.h"
#include "guitest.h"
#include "kunden.h"
#include "lgrcallback.h"
#include "lgrstorkcfgdlg.h"
#include "loggersim.h"
#include "ravensim.h"
#include "readoutdialogs.h"
#include "readout.h"
#include "readoutdlg.h"
#include "readouttest.h"
#include "readoutzeitbasisdlg.h"
#include "scriptedinteraction.h"
#include "setupfile.h"
#include "wxinteraction.h"
#include "xserver.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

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
    // beforeShow gets the dialog before it is shown, atEnd once the read-out is over.
    int Run(const TSetupData& setup, const wxString& screenshot = wxString(),
            const std::function<void(wxDialog&)>& beforeShow = {},
            const std::function<void(wxDialog&)>& atEnd = {})
    {
        m_SetupFile.m_SetupData = setup;
        m_Seen.clear();
        m_Status.clear();
        CReadOutDlg dlg(m_Main, m_Cfg, m_SetupFile);
        if (beforeShow)
            beforeShow(dlg);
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
            if (atEnd)
                atEnd(dlg);
            if (!screenshot.empty())
                SaveScreenshot(screenshot, &dlg);
            if (m_bCloseByEscape) {
                // As a user does: Escape closes as "&Schließen" does.
                // (Not waited for: a nested event loop would take the dialog's end.)
                if (!TakeKeyboard(&dlg) || wxExecute("xdotool key Escape", wxEXEC_ASYNC) <= 0) {
                    ADD_FAILURE() << "no Escape sent";
                    ClickOn(close);
                }
            } else {
                ClickOn(close);
            }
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
    bool m_bCloseByEscape = false;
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

// The first window of class T in window's tree for which match holds.
template <class T>
T* FindChild(wxWindow* window, const std::function<bool(T*)>& match = [](T*) { return true; })
{
    for (wxWindow* child : window->GetChildren()) {
        if (auto* found = dynamic_cast<T*>(child); found && match(found))
            return found;
        if (T* found = FindChild<T>(child, match))
            return found;
    }
    return nullptr;
}

// Pictures taken by the X server while a slow Stork is read: the bar is filled in
// each and grows, the counter's text is black (GTK draws an insensitive window's bar
// empty and its texts grey). The time-base question after the transfer lies over the
// dialog; pictures of that moment show the question and are left out. Escape closes
// it at the end.
TEST_F(ReadOutDlg, TheBarFillsWhileItReadsScreenshot)
{
    TLoggerSim sim(std::string("logger = stork\nmode = dl\ndevices = 48\nrecords = 300\nbaud = 9600\n") +
                   FinchRules());
    const TSetupData setup = WithFinch(sim.Setup(TSetupData::lgrStork, true));
    std::unique_ptr<TScreenSampler> sampler;
    wxRect area, bar, counter, whole;
    m_bCloseByEscape = true;
    std::vector<wxImage> shots;
    size_t coveredShots = 0;
    const auto beforeShow = [&](wxDialog& dlg) {
        // Room around it: the dialog may still change its size when shown.
        area = dlg.GetRect().Inflate(40);
        sampler = std::make_unique<TScreenSampler>(area, 40, dlg.GetTitle());
    };
    const auto atEnd = [&](wxDialog& dlg) {
        const std::vector<wxImage> all = sampler->Stop();
        for (size_t i = 0; i < all.size(); ++i) {
            if (sampler->Covered()[i])
                ++coveredShots;
            else
                shots.push_back(all[i]);
        }
        wxGauge* gauge = FindChild<wxGauge>(&dlg);
        ASSERT_TRUE(gauge);
        bar = gauge->GetScreenRect();
        bar.Offset(-area.GetPosition());
        whole = dlg.GetScreenRect();
        whole.Offset(-area.GetPosition());
        wxStaticText* text = FindChild<wxStaticText>(
            &dlg, [](wxStaticText* t) { return t->GetLabel().Contains("gelesen"); });
        ASSERT_TRUE(text);
        counter = text->GetScreenRect();
        counter.Offset(-area.GetPosition());
    };
    ASSERT_EQ(Run(setup, wxString(), beforeShow, atEnd), wxID_OK);
    ASSERT_FALSE(bar.IsEmpty());
    ASSERT_FALSE(shots.empty());
    const wxImage& last = shots.back();
    // Columns of the bar with its fill (a theme's blue) in any row.
    const auto filled = [&](const wxImage& img) {
        int n = 0;
        for (int x = bar.x; x < bar.GetRight(); ++x) {
            bool blue = false;
            for (int y = bar.y; y <= bar.GetBottom() && !blue; ++y)
                blue = img.GetBlue(x, y) > img.GetRed(x, y) + 60;
            n += blue;
        }
        return n;
    };
    const auto darkest = [&](const wxImage& img) {
        int dark = 255;
        for (int yy = counter.y; yy < std::min(counter.GetBottom(), img.GetHeight()); ++yy)
            for (int x = counter.x; x < counter.GetRight(); ++x)
                dark = std::min<int>(dark, std::max({img.GetRed(x, yy), img.GetGreen(x, yy), img.GetBlue(x, yy)}));
        return dark;
    };
    const int full = filled(last);
    ASSERT_GT(full, bar.width / 2);
    // From the first picture with some fill to the first full one.
    std::vector<int> widths;
    for (const wxImage& img : shots)
        widths.push_back(filled(img));
    const auto first = std::find_if(widths.begin(), widths.end(), [](int w) { return w > 0; });
    const auto done = std::find_if(first, widths.end(), [&](int w) { return w >= full - 2; });
    std::string seen;
    for (int w : widths)
        seen += std::to_string(w) + " ";
    SCOPED_TRACE("fill per picture: " + seen + "(" + std::to_string(coveredShots) + " covered left out)");
    ASSERT_GE(done - first, 3) << "too few pictures while it read";
    for (auto it = first; it != done; ++it) {
        EXPECT_GT(*it, 0) << "blank at picture " << (it - widths.begin());
        if (it != first) {
            EXPECT_GE(*it, *(it - 1) - 2) << "shrank at picture " << (it - widths.begin());
        }
        EXPECT_LT(darkest(shots[size_t(it - widths.begin())]), 100) << "grey text at picture " << (it - widths.begin());
    }
    EXPECT_GT(*(done - 1), *first) << "the bar did not grow";
    // The picture in the middle of the read-out, the dialog alone.
    const wxImage& middle = shots[size_t(first - widths.begin() + (done - first) / 2)];
    EXPECT_FALSE(SaveScreenshot("readout-reading", middle.GetSubImage(whole.Intersect(wxRect(middle.GetSize()))))
                     .empty());
}

// The kept file read whole within another phase: the window says so, with the bytes
// read and the bar, and shows again what it showed when that is over.
TEST_F(ReadOutDlg, AKeptFileReadWholeIsShownAsItsOwnWork)
{
    m_SetupFile.m_SetupData = WithFinch(TSetupData());
    CReadOutDlg dlg(m_Main, m_Cfg, m_SetupFile);
    wxGauge* gauge = FindChild<wxGauge>(&dlg);
    ASSERT_TRUE(gauge);
    const auto shown = [&](const char* label) { return wxWindow::FindWindowByLabel(wxString::FromUTF8(label), &dlg); };
    dlg.RdOutCallback(1, 40, 40, LgrCallbackRecords);
    dlg.RdOutCallback(2, 0, 0, 0);
    ASSERT_TRUE(shown("Daten verarbeiten..."));
    ASSERT_TRUE(shown("40 von 40 Zeitpunkten gelesen"));
    dlg.RdOutCallback(PhaseKeptFileRebuild, 0, 3000000, LgrCallbackBytes);
    dlg.RdOutCallback(PhaseKeptFileRebuild, 1000000, 3000000, LgrCallbackBytes);
    EXPECT_TRUE(shown("Verzeichnis von Ungespeichert.csv neu erstellen..."));
    EXPECT_TRUE(wxWindow::FindWindowByLabel(CReadOut::GetReadStatusTxt(1000000, 3000000, LgrCallbackBytes), &dlg));
    EXPECT_FALSE(shown("Daten verarbeiten..."));
    EXPECT_EQ(gauge->GetRange(), 3000000);
    EXPECT_EQ(gauge->GetValue(), 1000000);
    dlg.RdOutCallback(PhaseKeptFileRebuild, 3000000, 3000000, LgrCallbackBytes);
    EXPECT_TRUE(shown("Daten verarbeiten..."));
    EXPECT_TRUE(shown("40 von 40 Zeitpunkten gelesen"));
    EXPECT_FALSE(shown("Verzeichnis von Ungespeichert.csv neu erstellen..."));
    EXPECT_EQ(gauge->GetRange(), 40);
    EXPECT_EQ(gauge->GetValue(), 40);
}

// The same on the screen, in the window of a real read-out: the status, the bytes and a
// third of the bar, then what it showed before.
TEST_F(ReadOutDlg, AKeptFileReadWholeShowsItsBarScreenshot)
{
    TLoggerSim sim(std::string("logger = grebe\n") + Finch20 + FinchRules());
    const TSetupData setup = WithFinch(sim.Setup(TSetupData::lgrGrebe, false));
    int filled = -1, width = 0;
    wxString during, after;
    const auto atEnd = [&](wxDialog& dialog) {
        auto& dlg = static_cast<CReadOutDlg&>(dialog);
        wxGauge* gauge = FindChild<wxGauge>(&dlg);
        ASSERT_TRUE(gauge);
        dlg.RdOutCallback(PhaseKeptFileRebuild, 0, 3000000, LgrCallbackBytes);
        dlg.RdOutCallback(PhaseKeptFileRebuild, 1000000, 3000000, LgrCallbackBytes);
        ASSERT_TRUE(WaitSettled(&dlg, {gauge}));
        ASSERT_TRUE(WaitPainted(gauge));
        during = wxWindow::FindWindowByLabel("Verzeichnis von Ungespeichert.csv neu erstellen...", &dlg)
                     ? "Verzeichnis von Ungespeichert.csv neu erstellen..."
                     : StatusOf(&dlg);
        const wxImage bar = GrabScreen(gauge).ConvertToImage();
        width = bar.GetWidth();
        filled = 0;  // columns with the bar's fill (a theme's blue) in any row
        for (int x = 0; x < bar.GetWidth(); ++x) {
            bool blue = false;
            for (int y = 0; y < bar.GetHeight() && !blue; ++y)
                blue = bar.GetBlue(x, y) > bar.GetRed(x, y) + 60;
            filled += blue;
        }
        EXPECT_FALSE(SaveScreenshot("readout-keptfile-rebuild", &dlg).empty());
        dlg.RdOutCallback(PhaseKeptFileRebuild, 3000000, 3000000, LgrCallbackBytes);
        after = StatusOf(&dlg);
    };
    EXPECT_EQ(Run(setup, wxString(), {}, atEnd), wxID_OK);
    EXPECT_EQ(during, "Verzeichnis von Ungespeichert.csv neu erstellen...");
    EXPECT_EQ(after, "Auslesen des Loggers erfolgreich beendet!");
    EXPECT_GT(filled, width / 5) << filled << " of " << width;
    EXPECT_LT(filled, width / 2) << filled << " of " << width;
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
    // The second file a day after the read-out: it stays on the logger (1.170).
    const std::string tomorrow = (wxDateTime::Now() + wxTimeSpan::Day()).Format("%Y-%m-%d %H:%M:00").utf8_string();
    const TRavenScenario scenario(
        R"({"devices": [{"type": 128, "values": [{"channel": 0, "size": 2, "base": 7}]}], "files": [
            {"start": "2024-05-01 00:00:00", "count": 3}, {"start": ")" + tomorrow + R"(", "count": 40}]})");
    TRavenDevice device(scenario);
    TSetupData setup = device.Setup();
    setup.SetAnzDev(1);
    setup.SetDevID(0, 128);
    setup.SetLoggerResetMode(TSetupData::resetNiemals);
    EXPECT_EQ(Run(setup, "readout-incomplete"), wxID_OK);
    EXPECT_EQ(m_Status, wxString::FromUTF8("Auslesen des Loggers unvollständig beendet!"));
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_TRUE(m_Boxes[0].title.StartsWith("Dabrel - Message: 1.170: ")) << m_Boxes[0].title;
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
        "Dabrel - Message: 1.170: 10 Zeitpunkte liegen mehr als 4 Stunden nach dem Zeitpunkt des Auslesens")))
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
        EXPECT_TRUE(WaitSettled(shown));
        EXPECT_TRUE(WaitPainted(shown));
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
