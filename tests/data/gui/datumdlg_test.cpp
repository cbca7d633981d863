#include "asserts.h"
#include "datumdlg.h"
#include "guitest.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/calctrl.h>
#include <wx/generic/calctrlg.h>
#include <wx/uiaction.h>

namespace {

// Centre of the calendar cell that shows date, in screen coordinates. Hit tests are
// slow on a loaded machine: find the date's row down the middle column first, then
// the cell along that row.
wxPoint DayCellOnScreen(wxGenericCalendarCtrl* cal, const wxDateTime& date)
{
    const wxSize size = cal->GetClientSize();
    const auto monday = [](const wxDateTime& d) {
        return d.GetDateOnly() - wxDateSpan::Days((d.GetWeekDay() + 6) % 7);
    };
    long sy = 0, ny = 0;
    for (int y = 0; y < size.y; y += 3) {
        wxDateTime hit;
        if (cal->HitTest(wxPoint(size.x / 2, y), &hit) == wxCAL_HITTEST_DAY && monday(hit).IsSameDate(monday(date))) {
            sy += y;
            ++ny;
        }
    }
    if (ny == 0)
        return wxDefaultPosition;
    const int y = int(sy / ny);
    long sx = 0, nx = 0;
    for (int x = 0; x < size.x; x += 3) {
        wxDateTime hit;
        if (cal->HitTest(wxPoint(x, y), &hit) == wxCAL_HITTEST_DAY && hit.IsSameDate(date)) {
            sx += x;
            ++nx;
        }
    }
    if (nx == 0)
        return wxDefaultPosition;
    return cal->ClientToScreen(wxPoint(int(sx / nx), y));
}

void ClickAt(const wxPoint& screen, bool doubleClick)
{
    wxUIActionSimulator sim;
    sim.MouseMove(screen);
    RunEvents(50);
    if (doubleClick)
        sim.MouseDblClick();
    else
        sim.MouseClick();
}

wxDateTime Day(int d, int m, int y)
{
    return TDatum(d, m, y).GetDateTime();
}

} // namespace

TEST(DatumDlg, LayoutAndPreset)
{
    CDatumDlg dlg(nullptr, TDatum(15, 3, 2024));
    EXPECT_EQ(dlg.GetTitle(), wxString::FromUTF8("Tag wählen"));
    EXPECT_EQ(dlg.GetName(), "dialog");
    ASSERT_NE(dlg.m_pCalendar, nullptr);
    EXPECT_EQ(dlg.m_pCalendar->GetId(), 6139);
    EXPECT_EQ(dlg.m_pCalendar->GetName(), "CalendarCtrl");
    EXPECT_TRUE(dlg.m_pCalendar->HasFlag(wxCAL_MONDAY_FIRST));
    EXPECT_TRUE(dlg.m_pCalendar->GetDate().IsSameDate(Day(15, 3, 2024)));
    auto* ok = wxDynamicCast(dlg.FindWindow(wxID_OK), wxButton);
    auto* cancel = wxDynamicCast(dlg.FindWindow(wxID_CANCEL), wxButton);
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ(ok->GetLabel(), "&OK");
    EXPECT_EQ(cancel->GetLabel(), "&Abbrechen");
    EXPECT_EQ(dlg.GetMinSize(), dlg.GetSize());
}

TEST(DatumDlg, DoubleClickOnADayChoosesIt)
{
    TTimeZoneScope tz("Europe/Berlin");
    CDatumDlg dlg(nullptr, TDatum(15, 3, 2024));
    auto* cal = static_cast<wxGenericCalendarCtrl*>(dlg.m_pCalendar);
    TModalDriver driver([&](wxDialog*) {
        const wxPoint cell = DayCellOnScreen(cal, Day(22, 3, 2024));
        ASSERT_NE(cell, wxDefaultPosition);
        SaveScreenshot("datumdlg", &dlg);
        // On a loaded machine the two clicks can arrive further apart than the
        // double-click time; the first click only selects the day, so try again,
        // but only once the double-click time (3 s under the test display) is over:
        // sooner, the clicks would count on as a triple click.
        for (int attempt = 0; attempt < 5 && dlg.GetReturnCode() != wxID_OK; ++attempt) {
            ClickAt(cell, true);
            WaitFor([&] { return dlg.GetReturnCode() == wxID_OK; }, 3500);
        }
    }, 60000);
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    EXPECT_EQ(driver.Count(), 1);
    EXPECT_EQ(dlg.m_Datum, TDatum(22, 3, 2024));
}

TEST(DatumDlg, OkTakesTheCalendarDateAndCancelKeepsThePreset)
{
    struct {
        int button;
        TDatum expected;
    } cases[] = {{wxID_OK, TDatum(2, 4, 2024)}, {wxID_CANCEL, TDatum(29, 2, 2024)}};
    for (const auto& c : cases) {
        CDatumDlg dlg(nullptr, TDatum(29, 2, 2024));
        TModalDriver driver([&](wxDialog*) {
            // Next month through the calendar, then a real click on the button.
            dlg.m_pCalendar->SetDate(Day(2, 4, 2024));
            wxWindow* button = dlg.FindWindow(c.button);
            ClickAt(button->GetScreenRect().GetPosition() + button->GetSize() / 2, false);
        });
        EXPECT_EQ(dlg.ShowModal(), c.button);
        EXPECT_EQ(dlg.m_Datum, c.expected) << c.button;
    }
}
