// The setup wizard under Xvfb: page switching, button texts, the pages' rules on
// their controls, and new customers set up end to end against the simulators, each
// ending in a "Setup.xml" that a silent read-out accepts.
#include "asserts.h"
#include "guitest.h"
#include "kunden.h"
#include "loggersim.h"
#include "ravensim.h"
#include "readout.h"
#include "scriptedinteraction.h"
#include "setupdlg.h"
#include "setupdlgdatenlogging.h"
#include "setupdlglgr.h"
#include "setupdlgmesswbez.h"
#include "setupdlgverbindung.h"
#include "setupfile.h"
#include "setuplogger.h"
#include "testfiles.h"
#include "xserver.h"
#include "shortnames.h"

#include "logger.h"
#include "loggersuchendlg.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/choicebk.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/propgrid/propgrid.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/process.h>
#include <wx/utils.h>

#include <functional>

namespace {

constexpr int Grebe = TSetupData::lgrGrebe, Stork = TSetupData::lgrStork, Raven = TSetupData::lgrRaven;

void Click(wxWindow* window)
{
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->IsShownOnScreen());
    ClickOn(window);
}

// Replaces a text field's text by typing.
void TypeInto(wxTextCtrl* field, const wxString& text)
{
    Click(field);
    field->SelectAll();
    wxUIActionSimulator sim;
    sim.Char(WXK_DELETE);
    sim.Text(text.utf8_str());
    RunEvents(100);
}

// A choice as the user picks it: the control changes and tells its page.
void Pick(wxChoice* choice, const wxString& text)
{
    ASSERT_TRUE(PickChoice(choice, text)) << text;
}

void PickRadio(wxRadioButton* radio)
{
    radio->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetId());
    event.SetInt(1);
    event.SetEventObject(radio);
    radio->GetEventHandler()->ProcessEvent(event);
}

// A grid cell as its choice editor leaves it: the value, then the grid's change event.
void SetCell(wxGrid* grid, int row, int col, const wxString& value)
{
    grid->SetCellValue(row, col, value);
    wxGridEvent event(grid->GetId(), wxEVT_GRID_CELL_CHANGED, grid, row, col);
    grid->GetEventHandler()->ProcessEvent(event);
}

wxString ForwardLabel(wxDialog* dlg)
{
    return dlg->FindWindow(wxID_FORWARD)->GetLabel();
}

void Forward(CSetupDlg* dlg, wxWizardPage* expected)
{
    Click(dlg->FindWindow(wxID_FORWARD));
    if (expected) {
        EXPECT_TRUE(WaitFor([&] { return dlg->GetCurrentPage() == expected; }));
    }
    RunEvents(100);
}

void Back(CSetupDlg* dlg, wxWizardPage* expected)
{
    Click(dlg->FindWindow(wxID_BACKWARD));
    EXPECT_TRUE(WaitFor([&] { return dlg->GetCurrentPage() == expected; }));
    RunEvents(100);
}

int ShownGridRows(wxGrid* grid)
{
    int n = 0;
    for (int r = 0; r < grid->GetNumberRows(); ++r)
        n += grid->IsRowShown(r) ? 1 : 0;
    return n;
}

TSetupData StorkSetup()
{
    TSetupData s;
    s.SetLogger(Stork);
    s.SetInterface(TSetupData::ifSeriell);
    s.SetLogMode(TSetupData::logDL);
    s.SetAnzDev(1);
    s.SetDevID(0, 48);
    s.SetAbspKrit(TSetupData::abspZeit);
    s.SetAbspWert(60);
    s.Verify();
    return s;
}

int NoProgress(void*, int, int, int, int)
{
    return 0;
}

class SetupWizard : public ::testing::Test {
protected:
    CScriptedInteraction m_Ui;
    TInteractionScope m_Scope{m_Ui};
    TTempDir m_Dir;
    TSetupFile m_File;   // the new customer's settings, as the main window holds them
    std::function<void(wxDialog*)> m_Inner;   // drives the dialogs the wizard opens

    // Runs the wizard on the customer's settings with drive, takes the copies back on
    // success (as the setup command does) and stores "Setup.xml".
    bool RunWizard(const std::function<void(CSetupDlg*)>& drive)
    {
        CSetupDlg dlg(nullptr, m_File.m_SetupData, m_File.m_Bezeichnungen);
        TModalDriver driver(
            [&](wxDialog* d) {
                if (d == &dlg)
                    drive(&dlg);
                else if (m_Inner)
                    m_Inner(d);
                else
                    d->EndModal(wxID_CANCEL);
            },
            90000);
        if (!dlg.RunWizard(dlg.GetFirstPage()))
            return false;
        m_File.m_SetupData = dlg.GetSetupData();
        m_File.m_Bezeichnungen.CopyFrom(dlg.GetBezeichnungen());
        m_File.m_AnzFileDev = std::max(m_File.m_AnzFileDev, m_File.m_SetupData.GetAnzDev());
        const wxString folder = GetKundeDir(m_Dir.Path(), "Kunde");
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        return m_File.Store(folder + "/Setup.xml");
    }

    // Loads the stored "Setup.xml" and reads the logger out silently with it.
    void ExpectReadOutAccepts()
    {
        TSetupFile stored;
        ASSERT_EQ(stored.Load(GetKundeDir(m_Dir.Path(), "Kunde") + "/Setup.xml"), 0);
        EXPECT_EQ(stored.m_SetupData, m_File.m_SetupData);
        wxArrayString msgs;
        CReadOut ro(nullptr, m_Dir.Path(), true, &msgs);
        EXPECT_TRUE(ro.ReadOutLoggerToLogFile("Kunde", stored.m_SetupData, nullptr, NoProgress))
            << (msgs.empty() ? wxString() : msgs[0]);
        EXPECT_TRUE(msgs.empty()) << (msgs.empty() ? wxString() : msgs[0]);
    }
};

} // namespace

TEST_F(SetupWizard, PageSwitchingButtonTextsAndCancel)
{
    m_File.m_SetupData = StorkSetup();
    const TSetupFile before = m_File;
    bool driven = false;
    EXPECT_FALSE(RunWizard([&](CSetupDlg* dlg) {
        auto* p1 = dlg->GetPageVerbindung();
        auto* p2 = dlg->GetPageDatenlogging();
        auto* p3 = dlg->GetPageMesswBez();
        EXPECT_EQ(ForwardLabel(dlg), "Weiter >");
        EXPECT_EQ(dlg->FindWindow(wxID_BACKWARD)->GetLabel(), wxString::FromUTF8("< Zurück"));
        EXPECT_EQ(dlg->FindWindow(wxID_CANCEL)->GetLabel(), "Abbrechen");

        // An empty port field keeps the wizard on page 1, without a message.
        p1->GetBook()->SetSelection(1);
        TypeInto(p1->GetPortField(), "");
        Click(dlg->FindWindow(wxID_FORWARD));
        RunEvents(200);
        EXPECT_EQ(dlg->GetCurrentPage(), p1);
        EXPECT_TRUE(m_Ui.Shown().empty());
        TypeInto(p1->GetPortField(), "4711");

        Forward(dlg, p2);
        EXPECT_EQ(ForwardLabel(dlg), "Weiter >");
        EXPECT_EQ(dlg->GetSetupData().GetPort(), 4711);
        Pick(p2->GetAnzahlChoice(), "2");
        Forward(dlg, p3);
        EXPECT_EQ(ForwardLabel(dlg), "OK");
        EXPECT_EQ(dlg->GetSetupData().GetAnzDev(), 2);
        EXPECT_EQ(p3->GetGrid()->GetRoot()->GetChildCount(), 2u);
        EXPECT_FALSE(p3->GetGrid()->GetRoot()->Item(0)->IsExpanded());   // two devices: collapsed

        // Back to page 2 and on to page 1: page 2's values are in the copy and still shown.
        Back(dlg, p2);
        EXPECT_EQ(ForwardLabel(dlg), "Weiter >");
        Pick(p2->GetZeitChoice(), "5 Minuten");
        Back(dlg, p1);
        EXPECT_EQ(dlg->GetSetupData().GetAbspWert(), 300);
        Forward(dlg, p2);
        EXPECT_EQ(p2->GetZeitChoice()->GetStringSelection(), "5 Minuten");
        EXPECT_EQ(p2->GetAnzahlChoice()->GetStringSelection(), "2");
        driven = true;
        Click(dlg->FindWindow(wxID_CANCEL));
    }));
    EXPECT_TRUE(driven);
    EXPECT_EQ(m_File, before);
}

// Escape while a value is being named ends that naming only; a second Escape cancels
// the wizard. The keys come from the X server, as a user's do: the dialog's own
// handling of Escape sees them before the grid's editor.
TEST_F(SetupWizard, EscapeInTheNamesGridEndsTheEditingOnly)
{
    m_File.m_SetupData = StorkSetup();
    const TSetupFile before = m_File;
    bool edited = false, stayed = false;
    EXPECT_FALSE(RunWizard([&](CSetupDlg* dlg) {
        Forward(dlg, dlg->GetPageDatenlogging());
        auto* p3 = dlg->GetPageMesswBez();
        Forward(dlg, p3);
        wxPropertyGrid* grid = p3->GetGrid();
        ASSERT_TRUE(TakeKeyboard(dlg));
        grid->SelectProperty("BezAna0/1", true);
        ASSERT_TRUE(WaitFor([&] { return grid->IsEditorFocused(); }));
        wxUIActionSimulator sim;
        sim.Text("Kessel");
        RunEvents(200);
        // Not waited for: a wait would run a loop that the wizard's end would leave.
        ASSERT_GT(wxExecute("xdotool key Escape", wxEXEC_ASYNC), 0);
        edited = WaitFor([&] { return !grid->IsEditorFocused(); }, 20000);
        RunEvents(500);
        stayed = dlg->IsModal() && dlg->GetCurrentPage() == p3;
        EXPECT_NE(grid->GetPropertyValueAsString("BezAna0/1"), "Kessel");
        if (!stayed)
            return;
        ASSERT_TRUE(TakeKeyboard(dlg));
        ASSERT_GT(wxExecute("xdotool key Escape", wxEXEC_ASYNC), 0);
        EXPECT_TRUE(WaitFor([&] { return !dlg->IsModal(); }, 20000));
    }));
    EXPECT_TRUE(edited);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(m_File, before);
}

TEST_F(SetupWizard, LoggerChoiceRulesOnPage1)
{
    TSetupData s = StorkSetup();
    s.SetInterface(TSetupData::ifEthernet);
    s.SetPort(40000);
    s.SetHttpPort(80);
    s.SetLoggerResetMode(TSetupData::resetNiemals);
    CSetupDlg dlg(nullptr, s, TBezeichnungen(64, 64, 8));
    auto* p1 = dlg.GetPageVerbindung();
    const TSetupData& copy = dlg.GetSetupData();

    // The entries are sorted by text and keep their codes.
    wxChoice* loggers = p1->GetLoggerChoice();
    ASSERT_EQ(loggers->GetCount(), 4u);
    EXPECT_EQ(loggers->GetString(0), "Grebe");
    EXPECT_EQ(loggers->GetString(3), "Stork");
    EXPECT_EQ(p1->GetComPortChoice()->GetCount(), 256u);
    EXPECT_TRUE(p1->GetComPortChoice()->GetString(4).StartsWith("COM5"));

    // Raven after Stork on Ethernet: the field switches to the HTTP port, the Stork keeps its port.
    EXPECT_EQ(p1->GetPortField()->GetValue(), "40000");
    p1->GetPortField()->ChangeValue("4711");
    p1->ChooseLogger(Raven);
    EXPECT_EQ(copy.GetInterface(), TSetupData::ifEthernet);
    EXPECT_EQ(p1->GetBook()->GetCurrentPage(), p1->GetPanel(TSetupData::ifEthernet));
    EXPECT_EQ(p1->GetPortField()->GetValue(), "80");
    EXPECT_EQ(copy.GetPort(), 4711);
    EXPECT_EQ(p1->GetBook()->GetPageCount(), 3u);

    // Stork while the Raven's web-portal page is selected: serial.
    p1->GetBook()->SetSelection(1);
    p1->ChooseLogger(Stork);
    EXPECT_EQ(copy.GetInterface(), TSetupData::ifSeriell);
    EXPECT_EQ(p1->GetBook()->GetCurrentPage(), p1->GetPanel(TSetupData::ifSeriell));

    // Grebe: only the serial page, and "niemals" goes.
    EXPECT_EQ(p1->GetResetModeChoice()->GetCount(), 3u);
    p1->ChooseLogger(Grebe);
    EXPECT_EQ(p1->GetBook()->GetPageCount(), 1u);
    EXPECT_EQ(p1->GetResetModeChoice()->GetCount(), 2u);
    EXPECT_EQ(copy.GetLoggerResetMode(), TSetupData::resetAuto);
    EXPECT_EQ(p1->GetResetModeChoice()->GetSelection(), 0);

    // The SD card: only its page.
    p1->ChooseLogger(TSetupData::lgrRavenSd);
    EXPECT_EQ(p1->GetBook()->GetPageCount(), 1u);
    EXPECT_EQ(copy.GetInterface(), TSetupData::ifSdCard);
    EXPECT_FALSE(p1->GetPathField()->IsEditable());
}

TEST_F(SetupWizard, AHandEditedLoggerTypeSelectsAValidEntry)
{
    TSetupData s = StorkSetup();
    {
        TExpectAsserts expect;   // the setup takes a type of its own for it
        s.SetLogger(99);
    }
    CSetupDlg dlg(nullptr, s, TBezeichnungen(64, 64, 8));
    auto* p1 = dlg.GetPageVerbindung();
    EXPECT_NE(p1->GetLoggerChoice()->GetSelection(), wxNOT_FOUND);
    p1->StorePageData();
    EXPECT_EQ(dlg.GetSetupData().GetLogger(), s.GetLogger());
}

TEST_F(SetupWizard, SearchAndTestAdoptWhatTheDialogsFound)
{
    TSetupLoggerDialogs stand{
        [](wxWindow*, TSetupData&, int& type) {
            type = Grebe;
            return true;
        },
        [](wxWindow*, int& port, int& type) {
            port = 4;
            type = Grebe;
            return true;
        }};
    const TSetupLoggerDialogs prev = SetSetupLoggerDialogs(stand);
    TSetupData s = StorkSetup();
    s.SetInterface(TSetupData::ifEthernet);
    CSetupDlg dlg(nullptr, s, TBezeichnungen(64, 64, 8));
    auto* p1 = dlg.GetPageVerbindung();
    wxCommandEvent search(wxEVT_BUTTON, CSetupPage_LoggerVerbindung::ID_SUCHEN);
    p1->GetEventHandler()->ProcessEvent(search);
    EXPECT_EQ(dlg.GetSetupData().GetUsbCom(), 4);
    EXPECT_EQ(dlg.GetSetupData().GetLogger(), Grebe);
    EXPECT_EQ(dlg.GetSetupData().GetInterface(), TSetupData::ifSeriell);
    EXPECT_TRUE(p1->GetComPortChoice()->GetStringSelection().StartsWith("COM5"));
    EXPECT_EQ(p1->GetLoggerChoice()->GetStringSelection(), "Grebe");
    SetSetupLoggerDialogs(prev);
}

TEST_F(SetupWizard, HostAndSerialNumberAreCheckedWhereTyped)
{
    m_File.m_SetupData = StorkSetup();
    m_File.m_SetupData.SetInterface(TSetupData::ifEthernet);
    EXPECT_FALSE(RunWizard([&](CSetupDlg* dlg) {
        auto* p1 = dlg->GetPageVerbindung();
        // Characters that could add a user, a query or a blank to the address are not taken.
        TypeInto(p1->GetIPField(), "my host@x?.lan");
        EXPECT_EQ(p1->GetIPField()->GetValue(), "myhostx.lan");
        // A text of host characters that is no host name keeps the page, marked.
        TypeInto(p1->GetIPField(), "a..b");
        Click(dlg->FindWindow(wxID_FORWARD));
        RunEvents(300);
        EXPECT_EQ(dlg->GetCurrentPage(), p1);
        EXPECT_TRUE(m_Ui.Shown().empty());
        const wxColour bg = p1->GetIPField()->GetBackgroundColour();
        EXPECT_GT(bg.Red(), bg.Green() + 30);
        Click(dlg->FindWindow(wxID_CANCEL));
    }));
}

// Old setup files hold host and serial-number texts that today's fields would not take;
// where their panel is hidden they neither keep the wizard on page 1 nor get changed.
TEST_F(SetupWizard, OddTextsOfHiddenConnectionsDoNotKeepPage1)
{
    const struct {
        int logger, iface;
        const char *host, *serNo;
    } setups[] = {
        {Grebe, TSetupData::ifSeriell, "192.168.0.5:80", ""},
        {Stork, TSetupData::ifSeriell, "http://192.168.0.5", "AB_12"},
        {Raven, TSetupData::ifWebportal, "192.168.0.5 ", "RVN-00042"},
    };
    for (const auto& c : setups) {
        SCOPED_TRACE(c.host);
        m_File.m_SetupData = StorkSetup();
        m_File.m_SetupData.SetLogger(c.logger);
        m_File.m_SetupData.SetInterface(c.iface);
        m_File.m_SetupData.Verify();
        m_File.m_SetupData.SetIP(c.host);
        m_File.m_SetupData.SetLgrSerNo(c.serNo);
        EXPECT_FALSE(RunWizard([&](CSetupDlg* dlg) {
            auto* p1 = dlg->GetPageVerbindung();
            ASSERT_EQ(p1->GetBook()->GetCurrentPage(), p1->GetPanel(c.iface));
            Forward(dlg, dlg->GetPageDatenlogging());
            EXPECT_EQ(dlg->GetSetupData().GetIP(), c.host);
            EXPECT_EQ(dlg->GetSetupData().GetLgrSerNo(), c.serNo);
            Click(dlg->FindWindow(wxID_CANCEL));
        }));
    }
}

TEST_F(SetupWizard, DataLoggingPageFollowsSourceAndCriterion)
{
    TSetupData s = StorkSetup();
    s.SetAnzDev(2);
    s.SetDevID(0, 48);
    s.SetDevID(1, 16);
    s.SetAbspKrit(TSetupData::abspTempDiff);
    s.SetAbspWert(50);
    CSetupDlg dlg(nullptr, s, TBezeichnungen(64, 64, 8));
    auto* p2 = dlg.GetPageDatenlogging();
    const TSetupData& copy = dlg.GetSetupData();

    ASSERT_EQ(p2->GetQuelleChoice()->GetCount(), 2u);
    EXPECT_EQ(p2->GetQuelleChoice()->GetString(0), "CAN");   // sorted
    EXPECT_EQ(p2->GetAnzahlChoice()->GetCount(), 2u);
    EXPECT_EQ(p2->GetShownGrid()->GetId(), CSetupPage_Datenlogging::ID_GRID_DL);
    EXPECT_EQ(ShownGridRows(p2->GetShownGrid()), 2);
    EXPECT_EQ(p2->GetTempChoice()->GetStringSelection(), "5.0 K");

    // DL -> CAN: the DL grid is stored first, models outside the CAN list become
    // Osprey, the temperature criterion a one-minute interval.
    SetCell(p2->GetShownGrid(), 1, 0, "Heron");
    Pick(p2->GetQuelleChoice(), "CAN");
    EXPECT_EQ(copy.GetLogMode(), TSetupData::logCAN);
    EXPECT_EQ(copy.GetDevID(0), 128);
    EXPECT_EQ(copy.GetDevID(1), 128);
    EXPECT_EQ(p2->GetAnzahlChoice()->GetCount(), 8u);
    EXPECT_EQ(p2->GetShownGrid()->GetId(), CSetupPage_Datenlogging::ID_GRID_CAN);
    EXPECT_EQ(p2->GetShownGrid()->GetCellValue(0, 0), "Osprey");
    EXPECT_TRUE(p2->GetRadioZeit()->GetValue());
    EXPECT_EQ(p2->GetZeitChoice()->GetStringSelection(), "1 Minute");
    EXPECT_FALSE(p2->GetRadioTemp()->IsEnabled());

    // CAN with 5 devices -> DL: one device, Finch.
    Pick(p2->GetAnzahlChoice(), "5");
    EXPECT_EQ(ShownGridRows(p2->GetShownGrid()), 5);
    SetCell(p2->GetShownGrid(), 0, 0, "Curlew");
    Pick(p2->GetQuelleChoice(), "DL");
    EXPECT_EQ(copy.GetAnzDev(), 1);
    EXPECT_EQ(copy.GetDevID(0), 48);
    EXPECT_EQ(ShownGridRows(p2->GetShownGrid()), 1);

    // Switching the criterion selects 3.0 K, and back one minute.
    PickRadio(p2->GetRadioTemp());
    EXPECT_EQ(p2->GetTempChoice()->GetStringSelection(), "3.0 K");
    EXPECT_FALSE(p2->GetZeitChoice()->IsEnabled());
    PickRadio(p2->GetRadioZeit());
    EXPECT_EQ(p2->GetZeitChoice()->GetStringSelection(), "1 Minute");
}

TEST_F(SetupWizard, RavenGridFollowsTheChosenModel)
{
    TSetupData s;
    s.SetLogger(Raven);
    s.SetAnzDev(2);
    s.SetDevID(0, 48);
    s.SetDevID(1, 48);
    s.Verify();
    CSetupDlg dlg(nullptr, s, TBezeichnungen(64, 64, 8));
    auto* p2 = dlg.GetPageDatenlogging();
    wxGrid* grid = p2->GetShownGrid();
    ASSERT_EQ(grid->GetId(), CSetupPage_Datenlogging::ID_GRID_RAVEN);
    EXPECT_FALSE(p2->GetQuelleChoice()->IsShown());
    EXPECT_FALSE(p2->GetWriteButton()->IsShown());
    EXPECT_EQ(p2->GetAnzahlChoice()->GetCount(), 8u);
    using C = CSetupPage_Datenlogging;
    EXPECT_FALSE(grid->IsColShown(C::colAnzAna));

    // A model of the newer generation: its count cells are editable and shown.
    SetCell(grid, 0, C::colGeraet, "Siskin");
    EXPECT_TRUE(grid->IsColShown(C::colAnzAna));
    EXPECT_FALSE(grid->IsReadOnly(0, C::colAnzAna));
    EXPECT_TRUE(grid->IsReadOnly(1, C::colAnzAna));
    // An older model with data records, then one without: the column goes with the last.
    SetCell(grid, 1, C::colGeraet, "Osprey");
    EXPECT_TRUE(grid->IsColShown(C::colDatensatz));
    EXPECT_FALSE(grid->IsReadOnly(1, C::colDatensatz));
    SetCell(grid, 1, C::colGeraet, "Finch");
    EXPECT_TRUE(grid->IsReadOnly(1, C::colDatensatz));
    EXPECT_EQ(grid->GetCellValue(1, C::colDatensatz), "");
    EXPECT_FALSE(grid->IsColShown(C::colDatensatz));

    // "CAN 17" is stored as source 1, node 17.
    grid->SetCellValue(1, C::colQuelle, "CAN 17");
    p2->StorePageData();
    EXPECT_EQ(dlg.GetSetupData().GetLogQuelle(1), 1);
    EXPECT_EQ(dlg.GetSetupData().GetKnoten(1), 17);
}

TEST_F(SetupWizard, DesignationGridIsRebuiltOnlyWhenTheDevicesChange)
{
    TSetupData s = StorkSetup();
    CSetupDlg dlg(nullptr, s, TBezeichnungen(64, 64, 8));
    auto* p3 = dlg.GetPageMesswBez();
    wxPropertyGrid* grid = p3->GetGrid();
    EXPECT_FALSE(p3->GetReadButton()->IsShown());
    ASSERT_EQ(grid->GetRoot()->GetChildCount(), 1u);
    EXPECT_TRUE(grid->GetRoot()->Item(0)->IsExpanded());   // one device: expanded
    EXPECT_EQ(grid->GetRoot()->Item(0)->GetLabel(), wxString::FromUTF8("Gerät1 (Finch)"));
    wxPGProperty* ana0 = grid->GetProperty("BezAna0/1");
    ASSERT_TRUE(ana0);
    grid->SetPropertyValue(ana0, "typed");
    p3->UpdatePage();   // nothing changed: the grid and its text stay
    EXPECT_EQ(grid->GetProperty("BezAna0/1"), ana0);
    EXPECT_EQ(ana0->GetValueAsString(), "typed");
    EXPECT_TRUE(p3->IsAnyMesswBezSet());
    p3->StorePageData();
    EXPECT_EQ(dlg.GetBezeichnungen().Dev(0).GetBezAnalog(0), "typed");
    EXPECT_TRUE(grid->GetProperty("BezDigDev1"));

    // A model without digital values gets no "Digital" category.
    s.SetDevID(0, 80);
    CSetupDlg avocet(nullptr, s, TBezeichnungen(64, 64, 8));
    EXPECT_TRUE(avocet.GetPageMesswBez()->GetGrid()->GetProperty("BezAnaDev1"));
    EXPECT_FALSE(avocet.GetPageMesswBez()->GetGrid()->GetProperty("BezDigDev1"));
}

TEST_F(SetupWizard, NewStorkOverTcpWithTwoDevicesOnTheDataLine)
{
    TLoggerSim sim("logger = stork\nmode = dl\ndevices = 48 16\nrecords = 30\n" + FinchRules(1));
    ASSERT_TRUE(sim.IsReady());
    ASSERT_TRUE(RunWizard([&](CSetupDlg* dlg) {
        auto* p1 = dlg->GetPageVerbindung();
        p1->ChooseLogger(Stork);
        p1->GetBook()->SetSelection(p1->GetBook()->FindPage(p1->GetPanel(TSetupData::ifEthernet)));
        TypeInto(p1->GetIPField(), "127.0.0.1");
        TypeInto(p1->GetPortField(), wxString::Format("%d", sim.Port()));
        // "Testen" shows the logger's information; "Übernehmen" takes its kind.
        int infos = 0;
        m_Inner = [&](wxDialog* d) {
            ++infos;
            EXPECT_TRUE(wxWindow::FindWindowByLabel("Stork", d));
            Click(d->FindWindow(wxID_OK));
        };
        Click(p1->FindWindow(CSetupPage_LoggerVerbindung::ID_TESTEN_ETH));
        EXPECT_TRUE(WaitFor([&] { return infos == 1; }));
        EXPECT_EQ(dlg->GetSetupData().GetLogger(), Stork);
        Forward(dlg, dlg->GetPageDatenlogging());
        auto* p2 = dlg->GetPageDatenlogging();
        Click(p2->GetFetchButton());
        EXPECT_TRUE(WaitFor([&] { return dlg->GetSetupData().GetAnzDev() == 2; }));
        EXPECT_EQ(p2->GetShownGrid()->GetCellValue(1, 0), "Wren");
        Pick(p2->GetZeitChoice(), "2 Minuten");
        Click(p2->GetWriteButton());
        Forward(dlg, dlg->GetPageMesswBez());
        Forward(dlg, nullptr);
    }));
    EXPECT_TRUE(m_Ui.Shown().empty());
    EXPECT_EQ(sim.Requests("96"), std::vector<std::string>{"96 86"});
    const TSetupData& s = m_File.m_SetupData;
    EXPECT_EQ(s.GetLogger(), Stork);
    EXPECT_EQ(s.GetInterface(), TSetupData::ifEthernet);
    EXPECT_EQ(s.GetIP(), "127.0.0.1");
    EXPECT_EQ(s.GetPort(), sim.Port());
    EXPECT_EQ(s.GetAnzDev(), 2);
    ExpectReadOutAccepts();
}

TEST_F(SetupWizard, NewStorkSwitchedToCanMode)
{
    TLoggerSim sim("logger = stork\nmode = can\nmodebyte = A2\ndevices = 128 132\ncan.nodes = 9 9\n"
                   "records = 30\n");
    ASSERT_TRUE(sim.IsReady());
    m_Ui.AnswerFor(109, wxYES);
    ASSERT_TRUE(RunWizard([&](CSetupDlg* dlg) {
        auto* p1 = dlg->GetPageVerbindung();
        p1->ChooseLogger(Stork);
        // From the Raven's Ethernet page the Stork keeps Ethernet; the user picks the serial page.
        EXPECT_EQ(p1->GetBook()->GetCurrentPage(), p1->GetPanel(TSetupData::ifEthernet));
        p1->GetBook()->SetSelection(p1->GetBook()->FindPage(p1->GetPanel(TSetupData::ifSeriell)));
        EXPECT_EQ(p1->GetComPortChoice()->GetSelection(), TLoggerSim::ComIndex);
        Forward(dlg, dlg->GetPageDatenlogging());
        auto* p2 = dlg->GetPageDatenlogging();
        // Reading from a logger in its transfer mode changes nothing.
        Click(p2->GetFetchButton());
        EXPECT_TRUE(WaitFor([&] { return m_Ui.Shown().size() == 1; }));
        Pick(p2->GetQuelleChoice(), "CAN");
        Pick(p2->GetAnzahlChoice(), "2");
        wxGrid* grid = p2->GetShownGrid();
        SetCell(grid, 0, 0, "Osprey");
        SetCell(grid, 0, 1, "3");
        SetCell(grid, 1, 0, "Curlew");
        SetCell(grid, 1, 1, "4");
        SetCell(grid, 1, 2, "2");
        Click(p2->GetWriteButton());
        EXPECT_TRUE(WaitFor([&] { return m_Ui.Shown().size() == 2; }));
        // The read's and the write's messages belong to the page; their busy cursors
        // (the write's begun again after the question) to the wizard.
        for (const auto& shown : m_Ui.Shown())
            EXPECT_EQ(shown.parent, p2) << shown.number;
        EXPECT_EQ(m_Ui.BusyWindows(), (std::vector<wxWindow*>{dlg, dlg, dlg}));
        Forward(dlg, dlg->GetPageMesswBez());
        EXPECT_EQ(dlg->GetPageMesswBez()->GetGrid()->GetRoot()->Item(1)->GetLabel(),
                  wxString::FromUTF8("Gerät2 (Curlew, CAN 4/2)"));
        Forward(dlg, nullptr);
    }));
    EXPECT_EQ(m_Ui.ShownNumbers(), (std::vector<int>{101, 109}));
    EXPECT_EQ(sim.Requests("22"), std::vector<std::string>{"22 8C"});
    ASSERT_EQ(sim.Requests("98").size(), 1u);
    EXPECT_EQ(sim.Requests("98")[0].substr(0, 17), "98 02 03 01 04 02");
    EXPECT_EQ(m_File.m_SetupData.GetLogMode(), TSetupData::logCAN);
    ExpectReadOutAccepts();
}

TEST_F(SetupWizard, NewGrebeFoundByTheSearch)
{
    TLoggerSim sim("logger = grebe\nmode = dl\ndevices = 48\nrecords = 30\n" + FinchRules(1));
    ASSERT_TRUE(sim.IsReady());
    // The search dialog lists the simulator's port; its row is taken over.
    m_Inner = [](wxDialog* d) {
        auto* search = dynamic_cast<CLoggerSuchenDlg*>(d);
        ASSERT_TRUE(search);
        ASSERT_TRUE(WaitFor([&] { return !search->IsSearching(); }, 30000));
        Click(d->FindWindow(wxID_OK));
    };
    m_File.m_SetupData.SetUsbCom(3);
    ASSERT_TRUE(RunWizard([&](CSetupDlg* dlg) {
        auto* p1 = dlg->GetPageVerbindung();
        p1->ChooseLogger(Stork);
        p1->GetBook()->SetSelection(p1->GetBook()->FindPage(p1->GetPanel(TSetupData::ifSeriell)));
        RunEvents(100);
        Click(p1->FindWindow(CSetupPage_LoggerVerbindung::ID_SUCHEN));
        EXPECT_TRUE(WaitFor([&] { return p1->GetLoggerChoice()->GetStringSelection() == "Grebe"; }));
        EXPECT_EQ(p1->GetComPortChoice()->GetSelection(), TLoggerSim::ComIndex);
        Forward(dlg, dlg->GetPageDatenlogging());
        auto* p2 = dlg->GetPageDatenlogging();
        EXPECT_EQ(p2->GetQuelleChoice()->GetCount(), 1u);
        Click(p2->GetFetchButton());
        Forward(dlg, dlg->GetPageMesswBez());
        Forward(dlg, nullptr);
    }));
    EXPECT_TRUE(m_Ui.Shown().empty());
    EXPECT_EQ(m_File.m_SetupData.GetLogger(), Grebe);
    EXPECT_EQ(m_File.m_SetupData.GetUsbCom(), TLoggerSim::ComIndex);
    ExpectReadOutAccepts();
}

TEST_F(SetupWizard, NewRavenWithDesignationsFromTheLogger)
{
    TRavenScenario scenario(R"({
      "kind": "Raven", "firmware": "2.10", "version2": "1.03", "mark": 200, "storekrit": 60,
      "devices": [
        {"source": "C", "node": 1, "set": 1, "type": 146, "values": [
          {"channel": 0, "unit": 1, "size": 2, "name": "Vorlauf", "base": 250, "step": 1},
          {"channel": 1, "unit": 1, "size": 2, "name": "Rücklauf", "base": 200, "step": 1},
          {"channel": 256, "unit": 78, "size": 1, "name": "Pumpe", "base": 1, "step": 0}]}],
      "files": [{"start": "2024-05-01 00:00:00", "interval": 60, "count": 3}]
    })");
    TRavenDevice device(scenario);
    m_Ui.OnQuestion(TBezReplaceQuestion::KindName, [](CQuestion&) { return true; });   // "Nur leere ersetzen"
    ASSERT_TRUE(RunWizard([&](CSetupDlg* dlg) {
        auto* p1 = dlg->GetPageVerbindung();
        p1->ChooseLogger(Raven);
        EXPECT_EQ(p1->GetBook()->GetCurrentPage(), p1->GetPanel(TSetupData::ifEthernet));
        TypeInto(p1->GetIPField(), "127.0.0.1");
        TypeInto(p1->GetPortField(), wxString::Format("%d", device.Peer().Port()));
        Forward(dlg, dlg->GetPageDatenlogging());
        Click(dlg->GetPageDatenlogging()->GetFetchButton());
        EXPECT_TRUE(WaitFor([&] { return dlg->GetSetupData().GetDevID(0) == 146; }));
        Forward(dlg, dlg->GetPageMesswBez());
        auto* p3 = dlg->GetPageMesswBez();
        EXPECT_TRUE(p3->GetReadButton()->IsShown());
        // The user names the first value by typing, Enter moves on.
        wxPropertyGrid* grid = p3->GetGrid();
        grid->SelectProperty("BezAna0/1", true);
        RunEvents(200);
        wxUIActionSimulator sim;
        sim.Text("Kessel");
        sim.Char(WXK_RETURN);
        RunEvents(200);
        EXPECT_EQ(grid->GetPropertyValueAsString("BezAna0/1"), "Kessel");
        Click(p3->GetReadButton());
        EXPECT_TRUE(WaitFor([&] { return m_Ui.Asked().size() == 1; }));
        EXPECT_EQ(grid->GetPropertyValueAsString("BezAna1/1"), wxString::FromUTF8("Rücklauf"));
        Forward(dlg, nullptr);
    }));
    EXPECT_TRUE(m_Ui.Shown().empty());
    const TBezDev& bez = m_File.m_Bezeichnungen.Dev(0);
    EXPECT_EQ(bez.GetBezAnalog(0), "Kessel");
    EXPECT_EQ(bez.GetBezAnalog(1), wxString::FromUTF8("Rücklauf"));
    EXPECT_EQ(bez.GetBezDigital(0), "Pumpe");
    EXPECT_EQ(m_File.m_SetupData.GetHttpPort(), device.Peer().Port());
    ExpectReadOutAccepts();
}

namespace {

// Dark pixels (text) inside a window's part of a screenshot of dlg.
int DarkPixels(const wxString& png, wxWindow* dlg, wxWindow* part)
{
    wxImage img(png, wxBITMAP_TYPE_PNG);
    if (!img.IsOk())
        return -1;
    wxRect r = part->GetScreenRect();
    r.Offset(-dlg->GetScreenPosition());
    r.Intersect(wxRect(0, 0, img.GetWidth(), img.GetHeight()));
    int n = 0;
    for (int y = r.y; y < r.GetBottom(); ++y)
        for (int x = r.x; x < r.GetRight(); ++x)
            n += img.GetRed(x, y) + img.GetGreen(x, y) + img.GetBlue(x, y) < 200 ? 1 : 0;
    return n;
}

wxWindow* Title(wxWindow* page)
{
    for (wxWindow* child : page->GetChildren())
        if (child->GetId() == wxID_STATIC)
            return child;
    return nullptr;
}


// One screenshot per test: after a screen capture the display of this process no
// longer shows later changes.
struct TShot {
    const char* name;
    // Brings the wizard into the variant; returns the page shown.
    std::function<wxWindow*(CSetupDlg*)> go;
};

void Book(CSetupPage_LoggerVerbindung* p1, int iface)
{
    p1->GetBook()->SetSelection(p1->GetBook()->FindPage(p1->GetPanel(iface)));
}

const std::vector<TShot>& Shots()
{
    static const std::vector<TShot> shots = {
        {"setup_p1_stork_serial", [](CSetupDlg* d) -> wxWindow* { return d->GetPageVerbindung(); }},
        {"setup_p1_stork_ethernet",
         [](CSetupDlg* d) -> wxWindow* {
             Book(d->GetPageVerbindung(), TSetupData::ifEthernet);
             return d->GetPageVerbindung();
         }},
        {"setup_p1_grebe",
         [](CSetupDlg* d) -> wxWindow* {
             d->GetPageVerbindung()->ChooseLogger(Grebe);
             return d->GetPageVerbindung();
         }},
        {"setup_p1_raven_ethernet",
         [](CSetupDlg* d) -> wxWindow* {
             Book(d->GetPageVerbindung(), TSetupData::ifEthernet);
             d->GetPageVerbindung()->ChooseLogger(Raven);
             return d->GetPageVerbindung();
         }},
        {"setup_p1_raven_webportal",
         [](CSetupDlg* d) -> wxWindow* {
             d->GetPageVerbindung()->ChooseLogger(Raven);
             Book(d->GetPageVerbindung(), TSetupData::ifWebportal);
             return d->GetPageVerbindung();
         }},
        {"setup_p1_raven_sdcard",
         [](CSetupDlg* d) -> wxWindow* {
             d->GetPageVerbindung()->ChooseLogger(Raven);
             Book(d->GetPageVerbindung(), TSetupData::ifSdCard);
             return d->GetPageVerbindung();
         }},
        {"setup_p2_stork_dl",
         [](CSetupDlg* d) -> wxWindow* {
             Forward(d, d->GetPageDatenlogging());
             return d->GetPageDatenlogging();
         }},
        {"setup_p2_stork_can",
         [](CSetupDlg* d) -> wxWindow* {
             Forward(d, d->GetPageDatenlogging());
             Pick(d->GetPageDatenlogging()->GetQuelleChoice(), "CAN");
             Pick(d->GetPageDatenlogging()->GetAnzahlChoice(), "3");
             return d->GetPageDatenlogging();
         }},
        {"setup_p2_raven",
         [](CSetupDlg* d) -> wxWindow* {
             d->GetPageVerbindung()->ChooseLogger(Raven);
             Forward(d, d->GetPageDatenlogging());
             wxGrid* grid = d->GetPageDatenlogging()->GetShownGrid();
             SetCell(grid, 0, 0, "Siskin");
             SetCell(grid, 1, 0, "Osprey");
             grid->SetCellValue(0, 1, "CAN 1");
             return d->GetPageDatenlogging();
         }},
        {"setup_p3_stork_dl",
         [](CSetupDlg* d) -> wxWindow* {
             Forward(d, d->GetPageDatenlogging());
             Forward(d, d->GetPageMesswBez());
             wxPropertyGrid* grid = d->GetPageMesswBez()->GetGrid();
             grid->Expand(grid->GetRoot()->Item(0));
             return d->GetPageMesswBez();
         }},
        {"setup_p3_raven",
         [](CSetupDlg* d) -> wxWindow* {
             d->GetPageVerbindung()->ChooseLogger(Raven);
             Forward(d, d->GetPageDatenlogging());
             wxGrid* grid = d->GetPageDatenlogging()->GetShownGrid();
             SetCell(grid, 0, 0, "Siskin");
             grid->SetCellValue(0, 1, "CAN 1");
             Forward(d, d->GetPageMesswBez());
             EXPECT_TRUE(d->GetPageMesswBez()->GetReadButton()->IsShown());
             return d->GetPageMesswBez();
         }},
    };
    return shots;
}

class SetupWizardScreenshot : public SetupWizard, public ::testing::WithParamInterface<int> {};

} // namespace

TEST_P(SetupWizardScreenshot, Page)
{
    const TShot& shot = Shots()[GetParam()];
    TSetupData s = StorkSetup();
    s.SetAnzDev(2);
    s.SetDevID(1, 16);
    m_File.m_SetupData = s;
    m_File.m_Bezeichnungen.Dev(0).m_Bez = "Solaranlage";
    m_File.m_Bezeichnungen.Dev(0).SetBezAnalog(0, "Kollektor");
    EXPECT_FALSE(RunWizard([&](CSetupDlg* dlg) {
        wxWindow* page = shot.go(dlg);
        RunEvents(500);
        const wxString png = SaveScreenshot(shot.name, dlg);
        EXPECT_FALSE(png.empty());
        EXPECT_GT(DarkPixels(png, dlg, Title(page)), 20);   // the bold page title is drawn
        EXPECT_GT(DarkPixels(png, dlg, dlg->FindWindow(wxID_FORWARD)), 5);
        Click(dlg->FindWindow(wxID_CANCEL));
    }));
}

INSTANTIATE_TEST_SUITE_P(Variants, SetupWizardScreenshot, ::testing::Range(0, 11),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(Shots()[info.param].name);
                         });

// On the smallest screen the names grid cuts names too long for their column with "…":
// no text of a named value reaches its cell's right edge.
TEST_F(SetupWizard, Screen800x600NamesGridCutsLongNamesScreenshot)
{
    ASSERT_EQ(wxGetDisplaySize(), wxSize(800, 600));
    m_File.m_SetupData = StorkSetup();
    const wxString names[] = {wxString::FromUTF8("Kollektor Süddach Westen Vorlauf über dem Wärmetauscher 2024"),
                              "Kollektor Nord Vorlauf am Speicher unten Zone 1.25 123456789"};
    for (int mw = 0; mw < 6; ++mw)
        m_File.m_Bezeichnungen.Dev(0).SetBezAnalog(mw, names[mw % 2]);
    EXPECT_FALSE(RunWizard([&](CSetupDlg* dlg) {
        Forward(dlg, dlg->GetPageDatenlogging());
        auto* p3 = dlg->GetPageMesswBez();
        Forward(dlg, p3);
        wxPropertyGrid* grid = p3->GetGrid();
        grid->ExpandAll();
        // The value column narrower than the names (a 32-character name fits the
        // wizard's default width).
        grid->SetSplitterPosition(grid->GetClientSize().x - grid->FromDIP(150));
        ASSERT_TRUE(WaitSettled(dlg, {grid}));
        ASSERT_TRUE(WaitPainted(grid));
        const wxImage screen = GrabScreen().ConvertToImage();
        const int right = grid->GetClientSize().x, splitter = grid->GetSplitterPosition();
        int checked = 0;
        for (int mw = 0; mw < 6; ++mw) {
            wxPGProperty* p = grid->GetProperty(wxString::Format("BezAna%d/1", mw));
            const wxRect row = p ? grid->GetPropertyRect(p, p) : wxRect();
            if (!p || row.IsEmpty() || row.GetBottom() >= grid->GetClientSize().y)
                continue;
            // The whole name does not fit.
            EXPECT_GT(grid->GetTextExtent(p->GetValueAsString()).x, right - splitter) << "nothing to check";
            // The last pixels of both cells of the row: no ink (the value's and the
            // label's edges).
            for (int edge : {splitter - 1, right - 1}) {
                const wxPoint at = grid->ClientToScreen(wxPoint(edge - 4, row.y));
                for (int y = at.y + 2; y < at.y + row.height - 2; ++y)
                    for (int x = at.x; x < at.x + 3; ++x)
                        EXPECT_GT(screen.GetRed(x, y) + screen.GetGreen(x, y) + screen.GetBlue(x, y), 300)
                            << p->GetLabel() << " reaches its cell's edge at " << x << "," << y;
            }
            ++checked;
        }
        EXPECT_GE(checked, 3);
        SaveScreenshot("setup_p3_long_names_800x600", dlg);
        Click(dlg->FindWindow(wxID_CANCEL));
    }));
}

namespace {

// Runs an xdotool command (keys and clicks from the X server, as a user's) and waits
// for its end.
void Xdotool(const wxString& args)
{
    bool ended = false;
    auto* process = new wxProcess();
    process->Bind(wxEVT_END_PROCESS, [&ended](wxProcessEvent&) { ended = true; });
    ASSERT_NE(wxExecute("xdotool " + args, wxEXEC_ASYNC, process), 0) << args;
    EXPECT_TRUE(WaitFor([&] { return ended; }, 20000)) << args;
    RunEvents(300);
}

// The middle of a property's value cell on the screen.
wxPoint ValueCellOnScreen(wxPropertyGrid* grid, wxPGProperty* p)
{
    const wxRect row = grid->GetPropertyRect(p, p);
    const int splitter = grid->GetSplitterPosition();
    return grid->ClientToScreen(wxPoint((splitter + grid->GetClientSize().x) / 2, row.y + row.height / 2));
}

wxString EditorText(wxPropertyGrid* grid)
{
    auto* text = wxDynamicCast(grid->GetEditorControl(), wxTextCtrl);
    return text ? text->GetValue() : wxString("<no editor>");
}

} // namespace

// Names longer than the 32 characters that may be typed, from the setup file: the grid
// shows them whole or cut with "…" (never cut silently), OK keeps them byte for byte;
// typing still ends at 32 characters, and a long name never grows.
TEST_F(SetupWizard, NamesLongerThanTheTypingLimitAreKeptWholeScreenshot)
{
    m_File.m_SetupData = StorkSetup();
    const wxString longName = wxString::FromUTF8("Gesamtzählerstand Wärmemenge Solaranlage Nord");   // 45
    const wxString longDev = wxString::FromUTF8("Solaranlage Süddach mit Pufferspeicher 2000 Liter");
    ASSERT_EQ(longName.length(), 45u);
    TBezDev& dev = m_File.m_Bezeichnungen.Dev(0);
    dev.m_Bez = longDev;
    dev.SetBezAnalog(0, longName);
    dev.SetBezAnalog(2, "Kessel");
    const wxString typed = "Vorlauf Kessel oben links Nord 123456789";   // 40, typed into value 2
    EXPECT_TRUE(RunWizard([&](CSetupDlg* dlg) {
        Forward(dlg, dlg->GetPageDatenlogging());
        auto* p3 = dlg->GetPageMesswBez();
        Forward(dlg, p3);
        wxPropertyGrid* grid = p3->GetGrid();
        EXPECT_EQ(grid->GetPropertyValueAsString("BezAna0/1"), longName);
        EXPECT_EQ(grid->GetPropertyValueAsString("DevBez1"), longDev);
        ASSERT_TRUE(WaitSettled(dlg, {grid}));
        ASSERT_TRUE(WaitPainted(grid));

        // On the screen: the long name drawn up to the width of what the cell shows
        // of it, which ends in "…", and no ink at the cell's right edge; the short
        // name only at the cell's left.
        const wxImage screen = GrabScreen().ConvertToImage();
        const int right = grid->GetClientSize().x, splitter = grid->GetSplitterPosition();
        const auto inkRight = [&](const char* name) {
            wxPGProperty* p = grid->GetProperty(name);
            const wxRect row = grid->GetPropertyRect(p, p);
            const wxPoint at = grid->ClientToScreen(wxPoint(splitter, row.y));
            int last = -1;
            for (int y = at.y + 2; y < at.y + row.height - 2; ++y)
                for (int x = at.x + 1; x < at.x + right - splitter; ++x)
                    if (screen.GetRed(x, y) + screen.GetGreen(x, y) + screen.GetBlue(x, y) < 300)
                        last = std::max(last, x - at.x);
            return last;
        };
        const int room = right - splitter - wxPG_XBEFORETEXT - grid->FromDIP(2);
        const wxString shown =
            ShortenNames({{longName, room}}, [grid](const wxString& t) { return grid->GetTextExtent(t).x; }).front();
        EXPECT_TRUE(shown.Contains(NameEllipsis())) << shown.utf8_string();
        const int longInk = inkRight("BezAna0/1");
        EXPECT_LT(longInk, right - splitter - 3) << "the long name reaches its cell's edge";
        EXPECT_GE(longInk, wxPG_XBEFORETEXT + grid->GetTextExtent(shown).x - grid->FromDIP(4))
            << "less of the long name shown than " << shown.utf8_string();
        const int shortInk = inkRight("BezAna2/1");
        EXPECT_GT(shortInk, 0);
        EXPECT_LT(shortInk, wxPG_XBEFORETEXT + grid->GetTextExtent("Kessel").x + grid->FromDIP(4));
        SaveScreenshot("setup_p3_names_over_32", dlg);

        // The user clicks into the long name: the editor holds all of it; a key at its
        // end is refused.
        ASSERT_TRUE(TakeKeyboard(dlg));
        wxPoint at = ValueCellOnScreen(grid, grid->GetProperty("BezAna0/1"));
        Xdotool(wxString::Format("mousemove %d %d click 1", at.x, at.y));
        EXPECT_TRUE(WaitFor([&] { return grid->IsEditorFocused(); }));
        EXPECT_EQ(EditorText(grid), longName);
        Xdotool("key End type --delay 30 XYZ");
        EXPECT_EQ(EditorText(grid), longName);

        // A name typed into another value ends at 32 characters; Enter takes it.
        at = ValueCellOnScreen(grid, grid->GetProperty("BezAna1/1"));
        Xdotool(wxString::Format("mousemove %d %d click 1", at.x, at.y));
        EXPECT_TRUE(WaitFor([&] { return grid->IsEditorFocused(); }));
        Xdotool("type --delay 30 '" + typed + "'");
        EXPECT_EQ(EditorText(grid), typed.Left(32));
        Xdotool("key Return");
        EXPECT_EQ(grid->GetPropertyValueAsString("BezAna1/1"), typed.Left(32));
        EXPECT_EQ(grid->GetPropertyValueAsString("BezAna0/1"), longName);
        // A long name set while its editor is open (as the logger's names are) is
        // the editor's too.
        ASSERT_EQ(grid->GetSelection(), grid->GetProperty("BezAna2/1"));
        grid->SetPropertyValue("BezAna2/1", longDev);
        RunEvents(200);
        EXPECT_EQ(EditorText(grid), longDev);
        Forward(dlg, nullptr);
    }));

    TSetupFile stored;
    const wxString path = GetKundeDir(m_Dir.Path(), "Kunde") + "/Setup.xml";
    ASSERT_EQ(stored.Load(path), 0);
    const TBezDev& bez = stored.m_Bezeichnungen.Dev(0);
    EXPECT_EQ(bez.GetBezAnalog(0).utf8_string(), longName.utf8_string());
    EXPECT_EQ(bez.m_Bez.utf8_string(), longDev.utf8_string());
    EXPECT_EQ(bez.GetBezAnalog(1), typed.Left(32));
    EXPECT_EQ(bez.GetBezAnalog(2), longDev);
    wxString xml;
    wxFFile(path, "rb").ReadAll(&xml, wxConvUTF8);
    EXPECT_TRUE(xml.Contains(longName));
}
