#include "damageddayfiles.h"

#include "logfile.h"
#include "logfilename.h"
#include "scriptedinteraction.h"
#include "testfiles.h"

#include <gtest/gtest.h>

namespace {

CLogFileName Day(const TTempDir& dir, int day)
{
    CLogFileName name;
    name.Set(dir.File("LogX"), 2024, 4, day);
    return name;
}

} // namespace

// Which results of opening and reading a day file tell the user of it, and that each
// file is told once per session, naming it.
TEST(DamagedDayFiles, EachFileIsToldOnceNamingIt)
{
    TTempDir dir;
    CScriptedInteraction ui;
    TInteractionScope scope(ui);
    CDamagedDayFiles& files = GetDamagedDayFiles();
    files.TakeNew();
    for (int d : {1, 2, 3, 4})
        WriteBytes(Day(dir, d).GetFullPath(), {1, 2, 3});

    files.NoteOpenResult(Day(dir, 1), CLogFile::OpenOk);
    files.NoteOpenResult(Day(dir, 2), CLogFile::OpenBadHead);
    files.NoteOpenResult(Day(dir, 3), CLogFile::OpenCannotOpen);
    files.NoteReadResult(Day(dir, 4), CLogFile::FrameEnd);
    files.NoteReadResult(Day(dir, 4), CLogFile::FrameError);
    files.NoteReadResult(Day(dir, 2), CLogFile::FrameError);          // known already
    files.NoteOpenResult(Day(dir, 9), CLogFile::OpenCannotOpen);      // gone since it was listed
    files.NoteOpenResult(Day(dir, 31), CLogFile::OpenBadName);        // 31 April
    ASSERT_TRUE(files.HasNew());

    ShowDamagedDayFiles();
    ASSERT_EQ(ui.ShownNumbers(), (std::vector<int>{169, 169, 169}));
    int i = 0;
    for (int d : {2, 3, 4}) {
        const CScriptedInteraction::TShown& shown = ui.Shown()[size_t(i++)];
        EXPECT_EQ(shown.text, "Die Tagesdatei '" + Day(dir, d).GetFullPath() +
                                  "' ist beschädigt oder nicht lesbar. Ihre Messwerte werden nicht oder nur "
                                  "zum Teil angezeigt; die Datei bleibt unverändert.");
        EXPECT_TRUE(shown.style & wxICON_WARNING);
    }

    // Met again in this session: not told again.
    EXPECT_FALSE(files.Note(Day(dir, 3).GetFullPath()));
    files.NoteOpenResult(Day(dir, 2), CLogFile::OpenBadHead);
    EXPECT_FALSE(files.HasNew());
    ShowDamagedDayFiles();
    EXPECT_EQ(ui.Shown().size(), 3u);
    EXPECT_EQ(ReadBytes(Day(dir, 2).GetFullPath()), (std::vector<uint8_t>{1, 2, 3}));
}
