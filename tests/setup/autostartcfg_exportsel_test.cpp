// The windowless rules of the autostart settings dialog and the export range dialogs.
#include "autostartcfg.h"
#include "autostarttest.h"
#include "exportcsvsel.h"

#include "logfilename.h"
#include "notizen.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

namespace {

// Day files (empty) of the dates in a log folder, listed.
class TDayFiles {
public:
    explicit TDayFiles(const std::vector<TDatum>& dates)
    {
        MakeDayFiles(m_Dir.Path(), dates);
        m_List.Init(m_Dir.Path());
    }
    const CLogFileList& List() const { return m_List; }

private:
    TTempDir m_Dir;
    CLogFileList m_List;
};

TDatum D(int d, int m) { return TDatum(d, m, 2024); }

} // namespace

TEST(AutostartKundenChoice, OwnDataFirstThenCustomersCaseInsensitiveLookupAndStoredNames)
{
    // "Anna" and "Demo" sort before "eigene Daten"; a folder may carry the own entry's
    // text, and two folders may differ only in case.
    const wxArrayString folders = Names({"meier", "Zenker", "eigene Daten", "Anna", "Demo", "Meier"});
    const wxArrayString entries = Names({"eigene Daten", "Anna", "Demo", "eigene Daten", "Meier", "meier", "Zenker"});
    const wxArrayString stored = Names({"", "Anna", "Demo", "eigene Daten", "Meier", "meier", "Zenker"});
    struct {
        wxArrayString configured;
        std::vector<bool> checked;
    } cases[] = {
        {Names({}), {0, 0, 0, 0, 0, 0, 0}},
        {Names({""}), {1, 0, 0, 0, 0, 0, 0}},
        {Names({"eigene Daten"}), {0, 0, 0, 1, 0, 0, 0}},
        // The exact spelling wins; otherwise a name that differs only in case is
        // found; one without a folder is dropped.
        {Names({"meier", "Weg", "anna", "ZENKER"}), {0, 1, 0, 0, 0, 1, 1}},
        {Names({"Zenker", "", "Demo"}), {1, 0, 1, 0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        const TAutostartKundenChoice choice(folders, c.configured);
        EXPECT_EQ(choice.GetEntries(), entries);
        std::vector<bool> checked;
        for (size_t i = 0; i < entries.size(); ++i)
            checked.push_back(choice.IsChecked(i));
        EXPECT_EQ(checked, c.checked) << wxJoin(c.configured, ',').utf8_string();
    }
    // Stored by place in the list; the own entry as the empty name.
    const TAutostartKundenChoice choice(folders, Names({}));
    EXPECT_EQ(choice.NamesOf({1, 1, 1, 1, 1, 1, 1}), stored);
    EXPECT_EQ(choice.NamesOf({0, 0, 0, 1, 0, 1}), Names({"eigene Daten", "meier"}));
    EXPECT_FALSE(choice.IsChecked(entries.size()));
}

TEST(ExportCsvSelection, DayFilesBetweenTwoDates)
{
    const TDayFiles files({D(5, 3), D(6, 3), D(31, 3), D(1, 4), D(2, 4), D(20, 4)});
    struct {
        TDatum von, bis;
        std::vector<TDatum> expected;
    } cases[] = {
        {D(1, 4), D(20, 4), {D(1, 4), D(2, 4), D(20, 4)}},           // both ends included
        {D(1, 1), D(31, 12), {D(5, 3), D(6, 3), D(31, 3), D(1, 4), D(2, 4), D(20, 4)}},
        {D(6, 3), D(6, 3), {D(6, 3)}},
        {D(7, 3), D(30, 3), {}},                                     // between two files
        {D(21, 4), D(30, 4), {}},                                    // after every file
        {D(1, 1), D(4, 3), {}},                                      // before every file
        {D(2, 4), D(1, 4), {}},                                      // to before from
    };
    for (const auto& c : cases)
        EXPECT_EQ(SelectLogFileDates(files.List(), c.von, c.bis), c.expected)
            << c.von.StrIso() << " " << c.bis.StrIso();
    EXPECT_TRUE(SelectLogFileDates(TDayFiles({}).List(), D(1, 1), D(1, 12)).empty());
}

TEST(ExportCsvSelection, PresetsOfTheRangeDialogs)
{
    TDatum von(9, 9, 1999), bis = von;
    EXPECT_FALSE(GetExportLogsPreset(TDayFiles({}).List(), von, bis));
    EXPECT_EQ(von, TDatum(9, 9, 1999));
    ASSERT_TRUE(GetExportLogsPreset(TDayFiles({D(5, 3), D(20, 4)}).List(), von, bis));
    EXPECT_EQ(von, D(1, 4));
    EXPECT_EQ(bis, D(20, 4));

    CNotizen notizen;
    EXPECT_FALSE(GetExportNotesPreset(notizen, von, bis));
    for (const TDatumUhrzeit& t : {TDatumUhrzeit(D(3, 4), TUhrzeit(0, 0, 0)), TDatumUhrzeit(D(3, 4), TUhrzeit(23, 59, 59)),
                                   TDatumUhrzeit(D(1, 2), TUhrzeit(12, 0, 0)), TDatumUhrzeit(D(4, 4), TUhrzeit(0, 0, 0))})
        notizen.Add(TNotiz(t));
    ASSERT_TRUE(GetExportNotesPreset(notizen, von, bis));
    EXPECT_EQ(von, D(1, 2));
    EXPECT_EQ(bis, D(4, 4));
    // One day is the whole day; to before from is nothing.
    EXPECT_EQ(SelectNotizIndices(notizen, D(3, 4), D(3, 4)), (std::vector<int>{1, 2}));
    EXPECT_TRUE(SelectNotizIndices(notizen, D(4, 4), D(3, 4)).empty());
}
