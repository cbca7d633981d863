// A computer whose time lies more than an hour before the newest records of a Raven's
// card (a computer on UTC, a logger on local time): the read-out says once what to
// check, whether it shows its texts or only collects them; within an hour it does not.
#include "ravencard.h"
#include "readouttest.h"

#include "localescope.h"
#include "scriptedinteraction.h"
#include "setupdata.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <wx/log.h>

namespace {

class ReadOutClockNote : public TReadOutFixture {
protected:
    // A card of two files of 48 records each, a record every 15 minutes, the newest at
    // newest, copied to a folder; the setup that reads it.
    TSetupData Card(const TDatumUhrzeit& newest)
    {
        constexpr int Dimensionless = 255, Switch = 1;
        const TRavenCard card({{'C', 1, 1, 146, 0, {{0, Dimensionless, 2, "A"}, {1, Dimensionless, 2, "B"},
                                                    {256, Switch, 1, "D"}}}});
        std::vector<TRavenCardFile> files(2);
        for (int i = 0; i < 96; ++i) {
            TDatumUhrzeit stamp;
            stamp.Set(newest.GetDateTime() - wxTimeSpan::Minutes(15 * (95 - i)));
            files[size_t(i / 48)].push_back({stamp, {i, -i, i % 2}});
        }
        card.Write(m_Dir.File("sd"), files);
        TSetupData setup;
        setup.SetLogger(TSetupData::lgrRavenSd);
        setup.SetInterface(TSetupData::ifSdCard);
        setup.SetSdCardPath(m_Dir.File("sd"));
        setup.SetAnzDev(1);
        setup.SetDevID(0, 146);
        setup.SetAnzMwAna(0, 2);
        setup.SetAnzMwDig(0, 1);
        setup.SetLoggerResetMode(TSetupData::resetAuto);
        return setup;
    }
};

TEST_F(ReadOutClockNote, SaidOnceWhenTheNewestRecordLiesMoreThanAnHourAfterTheReadOut)
{
    // Read at 20:25 by a computer on UTC, the logger on Berlin's summer time.
    const TDatumUhrzeit newest(TDatum(14, 7, 2026), TUhrzeit(22, 25, 0));
    const wxString note = wxString::FromUTF8("Der neueste Zeitstempel des Datenloggers (") + ShortDate(newest) +
                          wxString::FromUTF8(" um 22:25:00 Uhr) liegt mehr als eine Stunde nach der Zeit des "
                                             "Computers beim Auslesen (") +
                          ShortDate(newest) +
                          wxString::FromUTF8(" um 20:25:00 Uhr).\nBitte prüfen Sie die Zeitzone des Computers und "
                                             "die Uhr des Datenloggers.");
    struct TCase {
        int behindMinutes;
        bool silent;
        bool said;
    } cases[] = {{120, true, true}, {120, false, true}, {50, true, false}, {50, false, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.behindMinutes << " min, silent " << c.silent);
        CScriptedInteraction ui;
        TInteractionScope scope(ui);
        const TSetupData setup = Card(newest);
        m_RdTime.emplace();
        m_RdTime->Set(newest.GetDateTime() - wxTimeSpan::Minutes(c.behindMinutes));
        ASSERT_TRUE(Run(setup, c.silent)) << wxJoin(m_Msgs, '\n');
        // Only a word: every record is stored and the card cleared.
        EXPECT_FALSE(m_Ro->m_bIncomplete);
        EXPECT_EQ(ReadDayFiles(LogX()).size(), 96u);
        EXPECT_TRUE(RavenCardDataFiles(m_Dir.File("sd")).empty());
        if (!c.said) {
            EXPECT_TRUE(m_Msgs.empty()) << m_Msgs[0];
        } else if (c.silent) {
            EXPECT_EQ(m_Msgs, One(note));
        } else {
            ASSERT_EQ(ui.ShownNumbers(), std::vector<int>{176});
            EXPECT_EQ(ui.Shown()[0].text, note);
        }
        if (!c.silent) {
            EXPECT_EQ(ui.ShownNumbers().empty(), !c.said);
        }
        wxLogNull quiet;  // nothing kept to forget
        ForgetRecords();
    }
}

} // namespace
