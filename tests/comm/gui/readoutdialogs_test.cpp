// The dialogs of the read-out on real windows, asked through the interaction as the
// engine asks them.
#include "readoutdialogs.h"

#include "asserts.h"
#include "guitest.h"
#include "readout.h"
#include "readoutunterbrechungdlg.h"
#include "readoutzeitbasisdlg.h"
#include "readoutzeitraumdlg.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timectrl.h>
#include <wx/uiaction.h>

namespace {

// Arguments run day, month, year and then the time, which defaults to midnight.
TDatumUhrzeit At(int d, int mo, int y, int h = 0, int mi = 0, int s = 0)
{
    return TDatumUhrzeit(TDatum(d, mo, y), TUhrzeit(h, mi, s));
}

// The ASSERT returns only from this helper, so the calling test carries on after a missing window
// and its failure is still recorded.
void Click(wxWindow* window)
{
    ASSERT_TRUE(window);
    ClickOn(window);
}

template <class T> T* Find(wxWindow* dlg, int id)
{
    // wxDynamicCast returns null both for a missing id and for a control of another type, which is
    // why the tests assert that every lookup is non-null.
    return wxDynamicCast(dlg->FindWindow(id), T);
}

// The static text whose (unwrapped) label starts with start; empty when none.
wxString TextStartingWith(wxWindow* dlg, const wxString& start)
{
    // Children are scanned in creation order and the first match is returned; the returned label
    // has its line breaks turned into spaces, so it can be compared with a question's unwrapped
    // text.
    for (wxWindow* child : dlg->GetChildren()) {
        if (auto* text = wxDynamicCast(child, wxStaticText)) {
            wxString label = text->GetLabel();
            label.Replace("\n", " ");
            if (label.StartsWith(start))
                return label;
        }
    }
    return wxString();
}

// A date as the user picks it: the picker changes and tells its dialog.
void PickDate(wxDatePickerCtrl* picker, const TDatum& date)
{
    // SetValue alone sends no date-changed event, so the event is sent by hand to run the dialog's
    // handlers, which for example recompute the shown size in the Zeitraum dialog.
    picker->SetValue(date.GetDateTime());
    wxDateEvent event(picker, date.GetDateTime(), wxEVT_DATE_CHANGED);
    picker->GetEventHandler()->ProcessEvent(event);
}

class ReadOutDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // After registration, GetInteraction().Ask opens the real dialogs; the visible main frame
        // serves as their parent.
        RegisterReadOutDialogs(m_Ui);
        m_Main = new wxFrame(nullptr, wxID_ANY, "Dabrel", wxDefaultPosition, wxSize(800, 600),
                             wxDEFAULT_FRAME_STYLE, "main");
        m_Main->Show();
    }
    void TearDown() override
    {
        m_Main->Destroy();
        // Destroy only schedules deletion, and processing idle events carries it out before the
        // next test starts.
        wxTheApp->ProcessIdle();
    }

    // Members are built in declaration order, so the time zone is fixed before any dialog converts
    // dates, and m_Ui exists before the scope that installs it.
    TTimeZoneScope m_Tz{"Europe/Berlin"};
    CWxInteraction m_Ui;
    TInteractionScope m_Scope{m_Ui};
    wxFrame* m_Main = nullptr;
};

} // namespace

TEST_F(ReadOutDialogs, ZeitbasisDisconnectedAtAChosenMoment)
{
    CZeitbasisQuestion q;
    q.m_Zeitp = At(10, 5, 2024, 9, 15, 30);
    TModalDriver driver([&](wxDialog* dlg) {
        ASSERT_TRUE(dynamic_cast<CReadOutZeitbasisDlg*>(dlg));
        EXPECT_EQ(dlg->GetParent(), m_Main);
        EXPECT_EQ(dlg->GetTitle(), "Zeitbasis festlegen");
        EXPECT_EQ(dlg->GetName(), "dialog");
        auto* verbunden = Find<wxRadioButton>(dlg, 6191);
        auto* getrennt = Find<wxRadioButton>(dlg, 6192);
        auto* datum = Find<wxDatePickerCtrl>(dlg, 6193);
        auto* zeit = Find<wxTimePickerCtrl>(dlg, 6194);
        ASSERT_TRUE(verbunden && getrennt && datum && zeit);
        EXPECT_EQ(datum->GetName(), "datectrl");
        EXPECT_EQ(zeit->GetName(), "timectrl");
        EXPECT_FALSE(TextStartingWith(dlg, "Um den aufgezeichneten Daten").empty());

        // The question's preset, the pickers locked while the logger counts as connected.
        EXPECT_TRUE(verbunden->GetValue());
        EXPECT_TRUE(datum->GetValue().IsSameDate(TDatum(10, 5, 2024).GetDateTime()));
        EXPECT_EQ(zeit->GetValue().Format("%H:%M:%S"), "09:15:30");
        EXPECT_FALSE(datum->IsEnabled());
        EXPECT_FALSE(zeit->IsEnabled());

        // The pickers are enabled only while the disconnected option is chosen, and toggling back
        // and forth keeps that in step.
        Click(getrennt);
        EXPECT_TRUE(getrennt->GetValue());
        EXPECT_TRUE(datum->IsEnabled() && zeit->IsEnabled());
        Click(verbunden);
        EXPECT_FALSE(datum->IsEnabled() || zeit->IsEnabled());
        Click(getrennt);
        ASSERT_TRUE(datum->IsEnabled());

        datum->SetValue(TDatum(14, 3, 2024).GetDateTime());
        // Only the time of day is taken from the time picker: today at noon combines with the
        // picked date into 14.3.2024 12:00:00, with zero milliseconds.
        wxDateTime noon = wxDateTime::Today();
        noon.SetHour(12);
        zeit->SetValue(noon);
        EXPECT_TRUE(WaitSettled(dlg));
        EXPECT_TRUE(WaitPainted(dlg));
        SaveScreenshot("readoutzeitbasisdlg", dlg);
        Click(dlg->FindWindow(wxID_OK));
    });
    EXPECT_TRUE(GetInteraction().Ask(q, m_Main));
    EXPECT_EQ(driver.Count(), 1);
    EXPECT_FALSE(q.m_bVerbunden);
    EXPECT_EQ(q.m_Zeitp, At(14, 3, 2024, 12, 0, 0));
    EXPECT_EQ(q.m_Zeitp.m_MSek, 0);
}

TEST_F(ReadOutDialogs, ZeitbasisConnectedOrCancelled)
{
    const struct {
        int button;
        bool answered;
    } cases[] = {{wxID_OK, true}, {wxID_CANCEL, false}};
    for (const auto& c : cases) {
        CZeitbasisQuestion q;
        const TDatumUhrzeit preset = q.m_Zeitp;
        // Picking a moment and then going back to connected leaves connected as the answer under
        // both buttons; a cancel also leaves the preset moment unchanged.
        TModalDriver driver([&](wxDialog* dlg) {
            // A moment picked, then back to connected: connected is the answer.
            Click(dlg->FindWindow(6192));
            Find<wxDatePickerCtrl>(dlg, 6193)->SetValue(TDatum(1, 1, 2020).GetDateTime());
            Click(dlg->FindWindow(6191));
            Click(dlg->FindWindow(c.button));
        });
        EXPECT_EQ(GetInteraction().Ask(q, m_Main), c.answered) << c.button;
        EXPECT_TRUE(q.m_bVerbunden);
        if (!c.answered) {
            EXPECT_EQ(q.m_Zeitp, preset);
        }
    }
}

TEST_F(ReadOutDialogs, UnterbrechungTakesMinutesInsideTheRangeOnly)
{
    // The second argument is the number of moments that appear in the question's text.
    CUnterbrechungQuestion q(At(10, 5, 2024, 11, 59, 50), 3);
    TModalDriver driver([&](wxDialog* dlg) {
        ASSERT_TRUE(dynamic_cast<CReadOutUnterbrechungDlg*>(dlg));
        EXPECT_EQ(dlg->GetTitle(), "Unterbrechung der Datenaufzeichnung");
        EXPECT_EQ(dlg->GetName(), "dialog");
        EXPECT_EQ(TextStartingWith(dlg, "Wegen einer Unterbrechung"), q.GetText());
        EXPECT_TRUE(q.GetText().EndsWith("von 3 Zeitpunkten nicht möglich."));
        auto* verwerfen = Find<wxRadioButton>(dlg, 6195);
        auto* dauer = Find<wxRadioButton>(dlg, 6196);
        auto* text = Find<wxTextCtrl>(dlg, 6197);
        ASSERT_TRUE(verwerfen && dauer && text);
        EXPECT_EQ(text->GetName(), "text");
        EXPECT_EQ(text->GetSize().x, dlg->ConvertDialogToPixels(wxSize(30, 0)).x);
        EXPECT_TRUE(verwerfen->GetValue());
        // The minute field starts at 10 and stays disabled while dropping is chosen.
        EXPECT_EQ(text->GetValue(), "10");
        EXPECT_FALSE(text->IsEnabled());

        Click(dauer);
        EXPECT_TRUE(text->IsEnabled());
        // Back to dropping: a number that does not pass gives way to the last good one.
        text->ChangeValue("0");
        Click(verwerfen);
        EXPECT_EQ(text->GetValue(), "10");
        EXPECT_FALSE(text->IsEnabled());
        Click(dauer);

        for (const char* refused : {"0", "100000", ""}) {
            text->ChangeValue(refused);
            Click(dlg->FindWindow(wxID_OK));
            // Running events for 200 ms gives any EndModal time to take effect before the dialog
            // is checked for still being modal.
            RunEvents(200);
            EXPECT_TRUE(dlg->IsModal()) << refused;
        }
        // 99999 is only typed for the screenshot; the answer is confirmed with 25.
        text->ChangeValue("99999");
        EXPECT_TRUE(WaitSettled(dlg));
        EXPECT_TRUE(WaitPainted(dlg));
        SaveScreenshot("readoutunterbrechungdlg", dlg);
        text->ChangeValue("25");
        Click(dlg->FindWindow(wxID_OK));
    });
    EXPECT_TRUE(GetInteraction().Ask(q, m_Main));
    EXPECT_EQ(driver.Count(), 1);
    EXPECT_FALSE(q.m_bVerwerfen);
    EXPECT_EQ(q.m_Minuten, 25);
}

TEST_F(ReadOutDialogs, UnterbrechungDropOrCancel)
{
    const struct {
        int button;
        bool answered;
    } cases[] = {{wxID_OK, true}, {wxID_CANCEL, false}};
    for (const auto& c : cases) {
        CUnterbrechungQuestion q(At(10, 5, 2024, 12, 0, 0), 1);
        TModalDriver driver([&](wxDialog* dlg) {
            // A count of 1 uses the singular noun in the message.
            EXPECT_TRUE(TextStartingWith(dlg, "Wegen").EndsWith("von 1 Zeitpunkt nicht möglich."));
            Click(dlg->FindWindow(6196));
            Find<wxTextCtrl>(dlg, 6197)->ChangeValue("30");
            if (c.button == wxID_OK)
                Click(dlg->FindWindow(6195));
            Click(dlg->FindWindow(c.button));
        });
        EXPECT_EQ(GetInteraction().Ask(q, m_Main), c.answered) << c.button;
        EXPECT_TRUE(q.m_bVerwerfen) << c.button;
        // When dropping is confirmed the typed 30 is kept, but a cancel leaves the preset 10.
        EXPECT_EQ(q.m_Minuten, c.answered ? 30 : 10) << c.button;
    }
}

namespace {

// Five data files over twelve days of March 2024, 1.5 MB in all.
struct TFiles {
    wxArrayString names;
    // The sizes add up to 1.5 MB, which is the figure the "all data" option shows.
    std::vector<int64_t> sizes{100000, 200000, 300000, 400000, 500000};
    TFiles()
    {
        for (const auto& t : {At(1, 3, 2024), At(2, 3, 2024, 12), At(5, 3, 2024, 6), At(9, 3, 2024),
                              At(12, 3, 2024, 18)})
            names.Add(CReadOutZeitraum::GetLoggedFileName(t));
    }
};

} // namespace

TEST_F(ReadOutDialogs, ZeitraumReadsOnlyTheChosenDays)
{
    TFiles files;
    // Ask trims the lists of files in place, so a second, untouched copy serves as the reference.
    const TFiles all;
    ASSERT_TRUE(CReadOutZeitraumDlg::HasLongZeitraum(files.names));
    CZeitraumQuestion q(files.names, files.sizes);
    TModalDriver driver([&](wxDialog* base) {
        auto* dlg = dynamic_cast<CReadOutZeitraumDlg*>(base);
        ASSERT_TRUE(dlg);
        EXPECT_EQ(dlg->GetTitle(), "Zeitraum festlegen");
        EXPECT_EQ(dlg->GetName(), "dialog");
        EXPECT_FALSE(TextStartingWith(dlg, "Es sind geloggte Daten aus dem Zeitraum " + TDatum(1, 3, 2024).StrLocale() +
                                               " bis " + TDatum(12, 3, 2024).StrLocale() + " am Datenlogger")
                         .empty());
        auto* alle = Find<wxRadioButton>(dlg, 6198);
        auto* zeitraum = Find<wxRadioButton>(dlg, 6199);
        auto* von = Find<wxDatePickerCtrl>(dlg, 6200);
        auto* bis = Find<wxDatePickerCtrl>(dlg, 6201);
        ASSERT_TRUE(alle && zeitraum && von && bis);
        EXPECT_EQ(von->GetName(), "datectrl");
        EXPECT_EQ(bis->GetName(), "datectrl");
        EXPECT_EQ(alle->GetLabel(), "Alle verfügbaren Daten auslesen. (1.5 MB)");
        EXPECT_TRUE(alle->GetValue());
        EXPECT_TRUE(von->GetValue().IsSameDate(wxDateTime::Today() - wxDateSpan::Days(7)));
        EXPECT_TRUE(bis->GetValue().IsSameDate(wxDateTime::Today()));
        EXPECT_EQ(dlg->GetShownSize(), "(0 kB)"); // the last week holds none of the files
        EXPECT_FALSE(von->IsEnabled() || bis->IsEnabled());

        Click(zeitraum);
        EXPECT_TRUE(von->IsEnabled() && bis->IsEnabled());
        PickDate(von, TDatum(2, 3, 2024));
        // A to-date before the from-date selects nothing, which shows 0 kB.
        PickDate(bis, TDatum(1, 3, 2024));
        EXPECT_EQ(dlg->GetShownSize(), "(0 kB)");
        PickDate(bis, TDatum(9, 3, 2024));
        // From 2 to 9 March the range takes the files of 2, 5 and 9 March, indexes 1 to 3, which
        // is 200000 + 300000 + 400000 bytes, shown as 900 kB.
        EXPECT_EQ(dlg->GetShownSize(), "(900 kB)");
        EXPECT_EQ(dlg->m_FirstIdx, 1);
        EXPECT_EQ(dlg->m_LastIdx, 3);
        EXPECT_TRUE(WaitSettled(dlg));
        EXPECT_TRUE(WaitPainted(dlg));
        SaveScreenshot("readoutzeitraumdlg", dlg);
        Click(dlg->FindWindow(wxID_OK));
    });
    EXPECT_TRUE(GetInteraction().Ask(q, m_Main));
    EXPECT_EQ(driver.Count(), 1);
    // This builds an array of the three names starting at index 1 of the reference list.
    const wxArrayString kept(3, &all.names[1]);
    EXPECT_EQ(files.names, kept);
    EXPECT_EQ(files.sizes, (std::vector<int64_t>{200000, 300000, 400000}));
}

TEST_F(ReadOutDialogs, ZeitraumAllDataOrCancelKeepsTheLists)
{
    const struct {
        const char* what;
        int radio;
        int button;
        TDatum von, bis; // a range holding no file, which would empty the lists
        bool answered;
    } cases[] = {
        {"all data", 6198, wxID_OK, TDatum(3, 3, 2024), TDatum(4, 3, 2024), true},
        {"cancelled range", 6199, wxID_CANCEL, TDatum(3, 3, 2024), TDatum(4, 3, 2024), false},
    };
    for (const auto& c : cases) {
        TFiles files;
        const TFiles all;
        CZeitraumQuestion q(files.names, files.sizes);
        TModalDriver driver([&](wxDialog* dlg) {
            Click(dlg->FindWindow(6199));
            PickDate(Find<wxDatePickerCtrl>(dlg, 6200), c.von);
            PickDate(Find<wxDatePickerCtrl>(dlg, 6201), c.bis);
            // The empty range is picked first and then overridden by the final radio choice or by
            // the cancel, so neither may trim the lists.
            Click(dlg->FindWindow(c.radio));
            Click(dlg->FindWindow(c.button));
        });
        EXPECT_EQ(GetInteraction().Ask(q, m_Main), c.answered) << c.what;
        EXPECT_EQ(files.names, all.names) << c.what;
        EXPECT_EQ(files.sizes, all.sizes) << c.what;
    }
}

TEST_F(ReadOutDialogs, ZeitraumWithoutFilesEmptiesTheLists)
{
    TFiles files;
    CZeitraumQuestion q(files.names, files.sizes);
    TModalDriver driver([&](wxDialog* dlg) {
        // Confirming the inverted range from 20 March to 10 March still counts as an answer and
        // leaves both lists empty.
        Click(dlg->FindWindow(6199));
        PickDate(Find<wxDatePickerCtrl>(dlg, 6200), TDatum(20, 3, 2024));
        PickDate(Find<wxDatePickerCtrl>(dlg, 6201), TDatum(10, 3, 2024));
        Click(dlg->FindWindow(wxID_OK));
    });
    EXPECT_TRUE(GetInteraction().Ask(q, m_Main));
    EXPECT_TRUE(files.names.IsEmpty());
    EXPECT_TRUE(files.sizes.empty());
}
