// The CSV export dialogs under Xvfb with real input: the two range dialogs and the
// progress dialog, which must write what the exporter writes.
#include "exportcsvdlg.h"
#include "setupguitest.h"

#include "autostarttest.h"
#include "configdabrel.h"
#include "exportcsv.h"
#include "kunden.h"
#include "logfilename.h"
#include "notizen.h"
#include "readout.h"
#include "scriptedinteraction.h"
#include "setupfile.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <wx/datectrl.h>
#include <wx/filename.h>
#include <wx/gauge.h>

namespace {

// Every date in these tests lies in 2024.
TDatum D(int d, int m) { return TDatum(d, m, 2024); }

// Reads a date picker back as a TDatum so it compares with D().
TDatum DateOf(wxDatePickerCtrl* picker)
{
    TDatum d;
    d.Set(picker->GetValue());
    return d;
}

// Notes on three days, one with a text of two lines and a quote.
void FillNotizen(CNotizen& notizen)
{
    // Four notes on three days. 3 April holds two of them, at 00:00:00 and 23:59:59, so a one-day
    // range must take in both ends of the day.
    const TDatumUhrzeit at[] = {{D(1, 4), TUhrzeit(8, 0, 0)}, {D(3, 4), TUhrzeit(0, 0, 0)},
                                {D(3, 4), TUhrzeit(23, 59, 59)}, {D(9, 4), TUhrzeit(12, 0, 0)}};
    int n = 0;
    for (const TDatumUhrzeit& t : at) {
        TNotiz notiz(t);
        notiz.m_Autor = "Technik";
        // Numbers the notes 1 to 4. The CR LF and the quotes in each text make the CSV writer
        // quote and escape the field.
        notiz.m_Text = wxString::Format("Notiz %d\r\n\"zweite\" Zeile", ++n);
        notizen.Add(notiz);
    }
}

} // namespace

TEST(ExportCsvSelDlg, ScreenshotLogRangeOpensOnTheNewestMonthAndOkSelects)
{
    TTempDir dir;
    CLogFileList list;
    // Files lie in March and April. The dialog opens from 1 April, the first day of the newest
    // month, to 20 April, the newest file.
    MakeDayFiles(dir.Path(), {D(5, 3), D(31, 3), D(1, 4), D(2, 4), D(20, 4)});
    list.Init(dir.Path());
    ExportCsvLogsSelDlg dlg(nullptr, &list);
    EXPECT_EQ(dlg.GetTitle(), "Export CSV");
    ASSERT_EQ(dlg.m_pDateVon->GetId(), IdExportDateVon);
    ASSERT_EQ(dlg.m_pDateBis->GetId(), IdExportDateBis);
    EXPECT_EQ(DateOf(dlg.m_pDateVon), D(1, 4));
    EXPECT_EQ(DateOf(dlg.m_pDateBis), D(20, 4));
    {
        TModalDriver driver([&](wxDialog*) {
            RunEvents(200);
            // Focus on OK lets Enter confirm the range at once.
            EXPECT_EQ(wxWindow::FindFocus(), DialogButton(&dlg, wxID_OK));
            SaveScreenshot("exportcsvlogsseldlg", &dlg);
            ClickOn(DialogButton(&dlg, wxID_OK));
        }, 30000);
        ASSERT_EQ(dlg.ShowModal(), wxID_OK);
    }
    // Only days that have a file count: 1, 2 and 20 April out of the April range.
    EXPECT_EQ(dlg.m_SelDates, (std::vector<TDatum>{D(1, 4), D(2, 4), D(20, 4)}));

    // A to-date before the from-date still ends with OK, selecting nothing.
    ExportCsvLogsSelDlg reversed(nullptr, &list);
    // 1 March is before the from-date of 1 April, so no day falls inside the range.
    reversed.m_pDateBis->SetValue(D(1, 3).GetDateTime());
    TModalDriver driver([&](wxDialog*) { ClickOn(DialogButton(&reversed, wxID_OK)); }, 30000);
    ASSERT_EQ(reversed.ShowModal(), wxID_OK);
    EXPECT_TRUE(reversed.m_SelDates.empty());
}

TEST(ExportCsvSelDlg, ScreenshotNotesRangeOfOneDaySelectsThatWholeDay)
{
    CNotizen notizen;
    FillNotizen(notizen);
    ExportCsvNotesSelDlg dlg(nullptr, &notizen);
    // Opens on the span of the notes, from the first (1 April) to the last (9 April).
    EXPECT_EQ(DateOf(dlg.m_pDateVon), D(1, 4));
    EXPECT_EQ(DateOf(dlg.m_pDateBis), D(9, 4));
    TModalDriver driver([&](wxDialog*) {
        EXPECT_TRUE(WaitSettled(&dlg));
        EXPECT_TRUE(WaitPainted(&dlg));
        SaveScreenshot("exportcsvnotesseldlg", &dlg);
        dlg.m_pDateVon->SetValue(D(3, 4).GetDateTime());
        dlg.m_pDateBis->SetValue(D(3, 4).GetDateTime());
        ClickOn(DialogButton(&dlg, wxID_OK));
    }, 30000);
    ASSERT_EQ(dlg.ShowModal(), wxID_OK);
    // Positions 1 and 2 are the two notes of 3 April, in the order they were added.
    EXPECT_EQ(dlg.m_SelNotizIdx, (std::vector<int>{1, 2}));
}

class ExportCsvProgressDlg : public ::testing::Test {
protected:
    TTimeZoneScope m_Tz{"Europe/Berlin"};
    CScriptedInteraction m_Ui;
    TInteractionScope m_Scope{m_Ui};
    TAutostartData m_Data;
    TSetupFile m_Setup;
    std::vector<TDatum> m_Dates;

    // The Stork's two days read out into customer "Kunde", the one open.
    void SetUp() override
    {
        TAutostartStork stork;
        m_Setup.m_SetupData = stork.Setup();
        // The semicolon and quotes in this name exercise the CSV escaping of the header.
        m_Setup.m_Bezeichnungen.Dev(0).SetBezAnalog(0, "Kessel; \"alt\"");
        // Type 1 here matches the 1 passed to the direct exporter below, so both write the same
        // format.
        m_Setup.m_ExportCsv.SetExportCsvType(1);
        m_Data.AddKunde("Kunde", &m_Setup.m_SetupData);
        wxArrayString msgs;
        CReadOut ro(nullptr, m_Data.Path(), true, &msgs);
        // Reads the simulated Stork into day log files; m_WrittenDays lists the two days written,
        // which become the export's dates.
        ASSERT_TRUE(ro.ReadOutLoggerToLogFile("Kunde", m_Setup.m_SetupData, nullptr, nullptr));
        m_Dates = ro.m_WrittenDays;
        ASSERT_EQ(m_Dates.size(), 2u);
        TKundenCfgData kunden;
        kunden.m_Aktuell = "Kunde";
        m_Data.Cfg().SetKundenCfg(kunden);
    }

    // Shows the dialog, which closes itself.
    static int Show(ExportCsvDlg& dlg)
    {
        // The callback does nothing, since the dialog runs its export and closes itself.
        TModalDriver driver([&](wxDialog*) {}, 30000);
        return dlg.ShowModal();
    }
};

TEST_F(ExportCsvProgressDlg, ScreenshotGaugeShowsTheExportersPosition)
{
    TTempDir out;
    ExportCsvDlg dlg(nullptr, &m_Dates, out.File("logs.csv"), &m_Data.Cfg(), &m_Setup);
    // Shown without its run: the test plays the exporter's progress reports.
    dlg.Show();
    // Stopping m_Timer keeps the export from starting, so the gauge holds only the values fed
    // below.
    dlg.m_Timer.Stop();
    // Feeds (position, total) as the exporter would: 400 of 1000, so the gauge is 40 % full.
    ExportCsvDlg::WrapperToObjExportCsvCallback(&dlg, 0, 1000);
    ExportCsvDlg::WrapperToObjExportCsvCallback(&dlg, 400, 1000);
    EXPECT_EQ(dlg.m_pGauge->GetRange(), 1000);
    EXPECT_EQ(dlg.m_pGauge->GetValue(), 400);
    ASSERT_TRUE(WaitSettled(&dlg, {dlg.m_pGauge}));
    ASSERT_TRUE(WaitPainted(&dlg));
    SaveScreenshotNow("exportcsvdlg", &dlg);
    const wxImage gauge = Grab(dlg.m_pGauge);
    // At 20 % of its width the gauge is filled, at 60 % it is not; 60 % and 90 % are both empty
    // and so look alike.
    EXPECT_FALSE(ColumnsAlike(gauge, 0.2, gauge, 0.6));
    EXPECT_TRUE(ColumnsAlike(gauge, 0.6, gauge, 0.9));
    dlg.Hide();
}

TEST_F(ExportCsvProgressDlg, LogsAndNotesWriteTheExportersBytes)
{
    TTempDir out;
    ExportCsv direct(nullptr, m_Data.Path(), true, nullptr);
    // Ignores progress, since the direct export is only the reference output.
    const auto none = [](void*, int, int) {};

    ExportCsvDlg logs(nullptr, &m_Dates, out.File("logs.csv"), &m_Data.Cfg(), &m_Setup);
    EXPECT_EQ(logs.GetTitle(), "Export CSV");
    EXPECT_FALSE(logs.HasFlag(wxCLOSE_BOX));
    EXPECT_EQ(Show(logs), wxID_OK);
    ASSERT_TRUE(direct.ExportLogs(m_Dates, nullptr, "Kunde", m_Setup.m_SetupData, m_Setup.m_Bezeichnungen,
                                  out.File("direct.csv"), 1, nullptr, none));
    // Compared byte for byte, so line ends, quoting and encoding must match too.
    EXPECT_EQ(ReadBytes(out.File("logs.csv")), ReadBytes(out.File("direct.csv")));
    // The gauge took the exporter's total and ended on it.
    EXPECT_GT(logs.m_pGauge->GetRange(), 0);
    EXPECT_EQ(logs.m_pGauge->GetValue(), logs.m_pGauge->GetRange());

    CNotizen notizen;
    FillNotizen(notizen);
    // Leaves out note 2 (index 1) to check that only the chosen notes are written.
    const std::vector<int> idx{0, 2, 3};
    ExportCsvDlg notes(nullptr, &idx, &notizen, out.File("notes.csv"), &m_Data.Cfg(), &m_Setup);
    EXPECT_EQ(Show(notes), wxID_OK);
    ASSERT_TRUE(direct.ExportNotes(idx, notizen, out.File("direct-notes.csv"), 1, nullptr, none));
    EXPECT_EQ(ReadBytes(out.File("notes.csv")), ReadBytes(out.File("direct-notes.csv")));
    EXPECT_TRUE(m_Ui.Shown().empty());
}

TEST_F(ExportCsvProgressDlg, NothingToExportEndsAtOnceAndAFailureEndsWithCancel)
{
    TTempDir out;
    const std::vector<TDatum> none;
    ExportCsvDlg empty(nullptr, &none, out.File("empty.csv"), &m_Data.Cfg(), &m_Setup);
    EXPECT_EQ(Show(empty), wxID_OK);
    // With no dates the gauge never gets a total, and the dialog still ends with OK.
    EXPECT_EQ(empty.m_pGauge->GetRange(), 0);

    // The exporter's message comes first; then the dialog ends with Cancel.
    ExportCsvDlg failing(nullptr, &m_Dates, out.File("missing/x.csv"), &m_Data.Cfg(), &m_Setup);
    EXPECT_EQ(Show(failing), wxID_CANCEL);
    // Exactly one message, number 40, is shown before the dialog ends with Cancel.
    EXPECT_EQ(m_Ui.ShownNumbers(), std::vector<int>{40});
}
