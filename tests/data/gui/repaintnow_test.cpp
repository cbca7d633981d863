#include "repaintnow.h"

#include "guitest.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <ostream>

namespace {

struct TGaugeCase {
    int before, value;
};

void PrintTo(const TGaugeCase& c, std::ostream* os)
{
    *os << c.before << " to " << c.value;
}

// One window and one picture per run: on one display, pictures after the first did
// not show what was painted later.
class RepaintNowGauge : public ::testing::TestWithParam<TGaugeCase> {
protected:
    void SetUp() override
    {
        // A gauge laid out by a sizer, as the progress windows have it.
        m_Frame = new wxFrame(nullptr, wxID_ANY, "Dabrel");
        auto* panel = new wxPanel(m_Frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        m_Gauge = new wxGauge(panel, wxID_ANY, 100, wxDefaultPosition, wxSize(-1, panel->FromDIP(18)));
        sizer->Add(m_Gauge, 0, wxEXPAND | wxALL, 10);
        panel->SetSizer(sizer);
        m_Frame->SetClientSize(400, 60);
        m_Frame->Show();
        ASSERT_TRUE(WaitFor([&] { return m_Frame->IsShownOnScreen(); }));
        m_Gauge->SetValue(GetParam().before);
        RunEvents(300);
    }
    void TearDown() override
    {
        m_Frame->Destroy();
        wxTheApp->ProcessIdle();
    }

    // Where the screen shows the gauge's fill (blue, the empty trough is grey) along
    // its bar, which lies at the gauge's foot, at the fractions of its width.
    std::vector<bool> FilledAt(const std::vector<double>& fractions) const
    {
        const wxBitmap grab = GrabScreen(m_Frame);
        const wxImage shot = grab.IsOk() ? grab.ConvertToImage() : wxImage();
        wxRect r = m_Gauge->GetScreenRect();
        r.Offset(-m_Frame->GetScreenRect().GetPosition());
        std::vector<bool> filled;
        for (double f : fractions) {
            const int x = r.x + 3 + int(f * (r.width - 6));
            const int y = r.GetBottom() - 2;
            filled.push_back(shot.IsOk() && shot.GetBlue(x, y) > shot.GetRed(x, y) + 60);
        }
        return filled;
    }

    wxFrame* m_Frame = nullptr;
    wxGauge* m_Gauge = nullptr;
};

}  // namespace

TEST_P(RepaintNowGauge, PaintsAGaugesNewValueWithoutTheEventLoop)
{
    // Long work sets a value and paints it; no event loop runs before the picture.
    const TGaugeCase c = GetParam();
    m_Gauge->SetValue(c.value);
    RepaintNow(m_Frame);
    RepaintNow(nullptr);  // nothing to paint
    const double edge = c.value / 100.0;
    EXPECT_EQ(FilledAt({edge - 0.05, std::min(edge + 0.05, 0.99)}), (std::vector<bool>{true, c.value == 100}));
}

INSTANTIATE_TEST_SUITE_P(Values, RepaintNowGauge,
                         ::testing::Values(TGaugeCase{0, 30}, TGaugeCase{30, 70}, TGaugeCase{70, 100},
                                           TGaugeCase{100, 10}));
