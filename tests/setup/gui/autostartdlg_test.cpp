// The automatic read-out in its progress dialog under Xvfb, against the simulators.
#include "autostartdlg.h"
#include "setupguitest.h"

#include "autostarttest.h"
#include "kunden.h"
#include "scriptedinteraction.h"

#include <gtest/gtest.h>
#include <wx/gauge.h>
#include <wx/stattext.h>

namespace {

// The dialog runner, watched: the customer gauge at each customer, its pixels at the
// first customer and at the end, one screenshot while the first logger is read.
class TWatchedDialogRunner : public CAutostartWithinDialog {
public:
    using CAutostartWithinDialog::CAutostartWithinDialog;

    std::vector<std::pair<int, int>> m_KundeGauge; // value, range after each customer start
    std::vector<wxString> m_KundeTxt;
    wxImage m_GaugeFirst, m_GaugeEnd;
    bool m_bShot = false;

protected:
    void SetKunde(int nr, const wxString& txt) override
    {
        CAutostartWithinDialog::SetKunde(nr, txt);
        m_KundeGauge.emplace_back(m_pKundeGauge->GetValue(), m_pKundeGauge->GetRange());
        m_KundeTxt.push_back(m_pKundeTxt->GetLabel());
        // The toolkit paints on its own clock: a repaint that reached the server first.
        EXPECT_TRUE(WaitPainted(m_pKundeGauge));
        if (nr == 1 && !txt.empty())
            m_GaugeFirst = Grab(m_pKundeGauge);
        if (txt.empty())
            m_GaugeEnd = Grab(m_pKundeGauge);
    }
    void SetProgressPos(int pos, const wxString& txt) override
    {
        CAutostartWithinDialog::SetProgressPos(pos, txt);
        if (!m_bShot && pos > 0 && !txt.empty()) {
            EXPECT_TRUE(WaitSettled(this));
            EXPECT_TRUE(WaitPainted(this));
            SaveScreenshotNow("autostartdlg", this);
            m_bShot = true;
        }
    }
};

} // namespace

TEST(AutostartWithinDialog, ScreenshotRunsShowsEachCustomerAndClosesItself)
{
    TTimeZoneScope tz("Europe/Berlin");
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    TAutostartData data;
    TAutostartStork stork;
    TAutostartRaven raven;
    const TSetupData a = stork.Setup(), b = raven.Setup();
    data.AddKunde("A", &a);
    data.AddKunde("B", &b);
    data.SetExport(true);
    TAutostartCfgData cfg = data.Cfg().GetAutostartCfg();
    cfg.m_bLoggerAuslesen = true;
    cfg.m_Kunden = Names({"A", "B"});
    data.Cfg().SetAutostartCfg(cfg);

    TWatchedDialogRunner runner(&data.Cfg(), nullptr);
    EXPECT_EQ(runner.GetTitle(), "Dabrel - Autostart");
    EXPECT_FALSE(runner.HasFlag(wxCLOSE_BOX));
    EXPECT_FALSE(runner.HasFlag(wxSYSTEM_MENU));
    EXPECT_EQ(runner.GetParent(), nullptr);
    runner.Run(); // returns once the dialog has closed itself
    EXPECT_FALSE(runner.IsShown());
    EXPECT_EQ(runner.GetReturnCode(), wxID_OK);

    EXPECT_EQ(runner.m_KundeGauge, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}, {2, 2}}));
    EXPECT_EQ(runner.m_KundeTxt[0], "Kunde (1 von 2): A");
    EXPECT_EQ(runner.m_KundeTxt[1], "Kunde (2 von 2): B");
    EXPECT_TRUE(runner.m_bShot);
    ASSERT_TRUE(runner.m_GaugeFirst.IsOk() && runner.m_GaugeEnd.IsOk());
    // Half the gauge filled at the first customer, all of it at the end.
    const wxImage &first = runner.m_GaugeFirst, &end = runner.m_GaugeEnd;
    EXPECT_FALSE(ColumnsAlike(first, 0.1, first, 0.9));
    EXPECT_TRUE(ColumnsAlike(first, 0.1, end, 0.1));
    EXPECT_TRUE(ColumnsAlike(first, 0.1, end, 0.9));

    // The run itself: both read out and exported, one successful entry.
    EXPECT_EQ(data.StoredZeitp("A"), 20u);
    EXPECT_EQ(data.StoredZeitp("B"), 5u);
    EXPECT_EQ(data.CsvFiles("A").size(), 1u);
    EXPECT_EQ(data.CsvFiles("B").size(), 1u);
    const std::string protocol = data.Protocol();
    EXPECT_EQ(protocol.rfind("# Autostart 2"), 0u) << protocol;
    EXPECT_NE(protocol.find(" [erfolgreich]\r\n\r\n"), std::string::npos) << protocol;
    EXPECT_TRUE(ui.Shown().empty());
}
