// The autostart settings dialog under Xvfb with real input.
#include "autostartcfgdlg.h"
#include "setupguitest.h"

#include "autostarttest.h"

#include "configdabrel.h"
#include "kunden.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

// Gives each test a temporary data folder holding the customer folders "meier" and "Anna", so the
// dialog's list has real entries. Entries and Checked read the check list back by its row texts.
class AutostartCfgDlg : public ::testing::Test {
protected:
    TTempDir m_Dir;
    void SetUp() override
    {
        // The lower-case "meier" on disk is what the first test's "Meier" has to be matched to.
        for (const char* name : {"meier", "Anna"})
            wxFileName::Mkdir(GetKundeDir(m_Dir.Path(), name), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }

    // Returns every row in list order, ticked or not; Checked returns only the ticked ones, in the
    // same order.
    static wxArrayString Entries(wxCheckListBox* list)
    {
        wxArrayString a;
        for (unsigned i = 0; i < list->GetCount(); ++i)
            a.Add(list->GetString(i));
        return a;
    }
    static wxArrayString Checked(wxCheckListBox* list)
    {
        wxArrayString a;
        for (unsigned i = 0; i < list->GetCount(); ++i)
            if (list->IsChecked(i))
                a.Add(list->GetString(i));
        return a;
    }
};

} // namespace

TEST_F(AutostartCfgDlg, ScreenshotFillEditByHandAndStoreIntoDabrelXml)
{
    TAutostartCfgData cfg;
    cfg.m_bLoggerAuslesen = true;
    // The empty name stands for the user's own data: it shows up as the ticked "eigene Daten" row.
    // "Weg" has no folder and so gets no row.
    cfg.m_Kunden = Names({"Meier", "Weg", ""}); // case differs; "Weg" has no folder
    cfg.SetExportCsvType(1);
    cfg.m_bBgProcess = true;
    CAutostartCfgDlg dlg(nullptr, m_Dir.Path(), cfg);
    EXPECT_EQ(dlg.GetTitle(), "Autostart konfigurieren");
    EXPECT_TRUE(dlg.HasFlag(wxRESIZE_BORDER));
    // Own data first, though "Anna" sorts before it and the toolkit would sort.
    EXPECT_EQ(Entries(dlg.m_pKunden), Names({"eigene Daten", "Anna", "meier"}));
    EXPECT_FALSE(dlg.m_pKunden->HasFlag(wxLB_SORT));
    EXPECT_EQ(Checked(dlg.m_pKunden), Names({"eigene Daten", "meier"}));
    EXPECT_TRUE(dlg.m_pNurAusgewaehlte->GetValue());
    EXPECT_EQ(dlg.m_pCsvType->GetSelection(), 1);
    EXPECT_TRUE(dlg.m_pExportCsv->IsEnabled());
    // The type keeps its stored value 1 but stays greyed, because it follows the export tick box,
    // not the stored type.
    EXPECT_FALSE(dlg.m_pCsvType->IsEnabled()); // export not ticked
    EXPECT_TRUE(dlg.m_pBgProcess->GetValue());

    // The clicks run inside the driver because ShowModal below blocks the test until the dialog
    // ends.
    TModalDriver driver([&](wxDialog*) {
        EXPECT_TRUE(WaitSettled(&dlg));
        EXPECT_TRUE(WaitPainted(&dlg));
        SaveScreenshot("autostartcfgdlg", &dlg);
        ClickOn(dlg.m_pExportCsv, 0.1);
        // Real clicks come back through the X server, so the state is polled rather than read at
        // once.
        WaitFor([&] { return dlg.m_pCsvType->IsEnabled(); }, 3000);
        EXPECT_TRUE(dlg.m_pExportCsv->GetValue());
        EXPECT_TRUE(dlg.m_pCsvTypeLabel->IsEnabled());
        // The same list becomes the excluded customers; the marks stay.
        ClickOn(dlg.m_pAlleAnderen, 0.1);
        WaitFor([&] { return dlg.m_pAlleAnderen->GetValue(); }, 3000);
        EXPECT_EQ(Checked(dlg.m_pKunden), Names({"eigene Daten", "meier"}));
        // A double click on "Anna" ticks it. Two clicks that arrive too far apart
        // select only, so try again once the double-click time is over.
        const wxPoint anna = ListEntryOnScreen(dlg.m_pKunden, 1);
        ASSERT_NE(anna, wxDefaultPosition);
        // At most four double-click tries, stopping as soon as row 1 ("Anna") is ticked; each wait
        // is longer than a double-click time.
        for (int attempt = 0; attempt < 4 && !dlg.m_pKunden->IsChecked(1); ++attempt) {
            ClickAtScreen(anna, true);
            WaitFor([&] { return dlg.m_pKunden->IsChecked(1); }, 3500);
        }
        EXPECT_TRUE(dlg.m_pKunden->IsChecked(1));
        ClickOn(DialogButton(&dlg, wxID_OK));
    }, 60000);
    ASSERT_EQ(dlg.ShowModal(), wxID_OK);

    const TAutostartCfgData& out = dlg.m_CfgData;
    EXPECT_TRUE(out.m_bLoggerAuslesen);
    EXPECT_TRUE(out.m_bAlleAnderen);
    // The names come out in list order, with own data as "" again.
    EXPECT_EQ(out.m_Kunden, Names({"", "Anna", "meier"})); // the folder's spelling; "Weg" gone
    EXPECT_TRUE(out.m_bExportCsv);
    EXPECT_EQ(out.GetExportCsvType(), 1);
    EXPECT_TRUE(out.m_bBgProcess);
    EXPECT_FALSE(out.m_bPcShutdown);

    // What the main window does after OK: into the settings, and so into "Dabrel.xml".
    CConfigMain main;
    main.SetAutostartCfg(out);
    const wxString file = m_Dir.File("Dabrel.xml");
    ASSERT_TRUE(main.Store(file));
    CConfigMain loaded;
    // Load returns 0 on success; the stored file must give back every field checked below.
    ASSERT_EQ(loaded.Load(file), 0);
    const TAutostartCfgData& back = loaded.GetAutostartCfg();
    EXPECT_EQ(back.m_Kunden, out.m_Kunden);
    EXPECT_EQ(back.m_bAlleAnderen, true);
    EXPECT_EQ(back.m_bExportCsv, true);
    EXPECT_EQ(back.GetExportCsvType(), 1);
    EXPECT_EQ(back.m_bBgProcess, true);
}

// With read-out off, all twelve controls below are disabled, yet OK stays usable and the hidden
// values survive.
TEST_F(AutostartCfgDlg, ReadOutOffDisablesTheRestButItsValuesAreKept)
{
    TAutostartCfgData cfg;
    cfg.m_bLoggerAuslesen = false;
    cfg.m_bExportCsv = true;
    cfg.m_bPcShutdown = true;
    cfg.m_bIgnoreStd = true;
    cfg.m_Kunden = Names({"Anna"});
    CAutostartCfgDlg dlg(nullptr, m_Dir.Path(), cfg);
    const std::vector<wxWindow*> rest{dlg.m_pNurAusgewaehlte, dlg.m_pAlleAnderen, dlg.m_pKunden,
                                      dlg.m_pAuswahlAufheben, dlg.m_pAlleAuswaehlen, dlg.m_pExportCsv,
                                      dlg.m_pCsvTypeLabel, dlg.m_pCsvType, dlg.m_pPcShutdown,
                                      dlg.m_pOptionen, dlg.m_pIgnoreStd, dlg.m_pBgProcess};
    // Counts the enabled controls: 0 means all are off, rest.size() means all are on.
    const auto enabled = [&] {
        int n = 0;
        for (wxWindow* w : rest)
            n += w->IsEnabled();
        return n;
    };
    EXPECT_EQ(enabled(), 0);
    EXPECT_TRUE(DialogButton(&dlg, wxID_OK)->IsEnabled());

    TModalDriver driver([&](wxDialog*) {
        RunEvents(200);
        ClickOn(dlg.m_pLoggerAuslesen, 0.1);
        EXPECT_TRUE(WaitFor([&] { return enabled() == int(rest.size()); }, 3000));
        // The buttons below the list tick all and none.
        ClickOn(dlg.m_pAlleAuswaehlen);
        // Three ticks: "eigene Daten", "Anna" and "meier".
        EXPECT_TRUE(WaitFor([&] { return Checked(dlg.m_pKunden).size() == 3; }, 3000));
        ClickOn(dlg.m_pAuswahlAufheben);
        EXPECT_TRUE(WaitFor([&] { return Checked(dlg.m_pKunden).empty(); }, 3000));
        // Ticking or clearing marks does not touch the include/exclude choice.
        EXPECT_TRUE(dlg.m_pNurAusgewaehlte->GetValue());
        ClickOn(dlg.m_pLoggerAuslesen, 0.1);
        EXPECT_TRUE(WaitFor([&] { return enabled() == 0; }, 3000));
        ClickOn(DialogButton(&dlg, wxID_OK));
    }, 60000);
    ASSERT_EQ(dlg.ShowModal(), wxID_OK);
    const TAutostartCfgData& out = dlg.m_CfgData;
    EXPECT_FALSE(out.m_bLoggerAuslesen);
    // The list is empty because every mark was cleared before read-out was switched off again. The
    // export, shutdown and ignore flags keep their given true values.
    EXPECT_TRUE(out.m_Kunden.empty());
    EXPECT_TRUE(out.m_bExportCsv);
    EXPECT_TRUE(out.m_bPcShutdown);
    EXPECT_TRUE(out.m_bIgnoreStd);
}

TEST_F(AutostartCfgDlg, CancelLeavesTheCopyAlone)
{
    TAutostartCfgData cfg;
    cfg.m_bLoggerAuslesen = true;
    cfg.m_Kunden = Names({"Anna"});
    CAutostartCfgDlg dlg(nullptr, m_Dir.Path(), cfg);
    TModalDriver driver([&](wxDialog*) {
        RunEvents(100);
        // "Alle auswählen" ticks every row, but Cancel must leave m_CfgData as it was passed in.
        ClickOn(dlg.m_pAlleAuswaehlen);
        ClickOn(DialogButton(&dlg, wxID_CANCEL));
    }, 30000);
    EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(dlg.m_CfgData.m_Kunden, Names({"Anna"}));
}
