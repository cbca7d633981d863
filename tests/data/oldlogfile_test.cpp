/*
 * Tests monthly log files of the old format. CLogFileOldName builds and parses names made of a
 * type letter, a year and a month, and CLogFileOldList lists one type's files in month order.
 * CLogFileOld reads a head and then frames of four time bytes plus data. The files are written to
 * a temporary folder, with record k filled with byte k, so counts, times and data can be checked.
 */
#include "asserts.h"
#include "device.h"
#include "messwerte.h"
#include "oldlogfile.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

std::vector<wxString> Names(const CLogFileOldList& list)
{
    std::vector<wxString> out;
    for (int i = 0; i < list.m_ListSize; ++i)
        out.push_back(list[i].GetFileName().GetName());
    return out;
}

// A monthly file of records of size bytes each; record k is filled with k.
CLogFileOldName OldFile(const TTempDir& dir, int type, int records, int size, int extra = 0)
{
    // Every file is December 2019, so a second call for the same type overwrites the first.
    CLogFileOldName name;
    name.Set(dir.Path(), type, 2019, 12);
    std::vector<uint8_t> bytes;
    for (int k = 0; k < records; ++k)
        bytes.insert(bytes.end(), size, static_cast<uint8_t>(k));
    bytes.insert(bytes.end(), extra, 0xEE);
    WriteBytes(name.GetFullPath(), bytes);
    return name;
}

}  // namespace

TEST(LogFileOldName, ParseAndValidity)
{
    struct Case {
        const char* name;
        int type, year, month;
        bool valid;
    } cases[] = {
        {"Y201912", 1, 2019, 12, true}, {"U202401", 0, 2024, 1, true}, {"U20241", -1, 0, 0, false},
        {"X202401", -1, 2024, 1, false}, {"U2024AB", 0, 2024, 0, false}, {"U202413", 0, 2024, 13, false},
        {"U000001", 0, 0, 1, false},     {"U+02401", 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        // Starting at 9 shows which outputs ParseName writes: an unknown letter still gives a year
        // and month, while a name that is too short gives zeros.
        int type = 9, year = 9, month = 9;
        CLogFileOldName::ParseName(c.name, type, year, month);
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(year, c.year) << c.name;
        EXPECT_EQ(month, c.month) << c.name;
        CLogFileOldName name;
        if (type != -1)
            name.Set("/old/Log", type, year, month);
        EXPECT_EQ(name.IsValid(), c.valid) << c.name;
    }

    CLogFileOldName name;
    EXPECT_FALSE(name.IsValid());
    name.Set("/old/Log1", 1, 2019, 3);
    EXPECT_EQ(name.GetFullPath(), "/old/Log1/Y201903.log");
    name.Set("/old/Log1", 0, 12345, 3);  // a name of 8 characters
    EXPECT_FALSE(name.IsValid());
    name.Set("/old/Log1", -1, 2019, 3);
    EXPECT_TRUE(name.GetFullPath().empty());
    EXPECT_EQ(name.GetYear(), 2019);

    TExpectAsserts expect;
    // Type 2 has no letter, which raises an assertion and returns '/'.
    EXPECT_EQ(CLogFileOldName::GetFileTypeChar(2), '/');
    EXPECT_EQ(expect.Count(), 1);
}

TEST(LogFileOldList, ListsOneTypeByMonth)
{
    TTempDir dir;
    // Apart from the three matching names, these files have another letter, a date too short or
    // too long, a sign, month 13, a lowercase letter or another extension.
    for (const char* f : {"U202402.log", "U202312.log", "Y202401.log", "U2024.log", "u202403.log", "U202404.LOG",
                          "U2024011.log", "U+02405.log", "U202413.log", "U202406.tmp"})
        WriteBytes(dir.File(f), {1});

    CLogFileOldList list;
    list.m_Folder = dir.Path();
    list.m_Type = 0;
    list.Update();
    // U202312 comes before U202402, sorted by year and then month.
    EXPECT_EQ(Names(list), (std::vector<wxString>{"U202312", "U202402"}));
    EXPECT_EQ(list[1].GetYear(), 2024);
    EXPECT_EQ(list[1].GetMonth(), 2);

    list.m_Type = 1;
    list.Update();
    EXPECT_EQ(Names(list), (std::vector<wxString>{"Y202401"}));

    list.m_Type = -1;
    list.Update();
    EXPECT_EQ(list.m_ListSize, 0);

    list.m_Type = 0;
    // A missing folder gives an empty list, and indexing that list still returns an invalid name.
    list.m_Folder = dir.File("missing");
    list.Update();
    EXPECT_EQ(list.m_ListSize, 0);
    TExpectAsserts expect;
    EXPECT_FALSE(list[0].IsValid());
}

TEST(LogFileOld, FramesOfAFile)
{
    TTempDir dir;
    CLogFileOld file;
    // Record counts: the head does not count, a broken last record neither.
    const struct {
        int records, extra, frames;
    } cases[] = {{1, 0, 0}, {3, 0, 2}, {3, 6, 2}};
    for (const auto& c : cases) {
        ASSERT_EQ(file.ReadHeader(OldFile(dir, 0, c.records, 18, c.extra)), CLogFileOld::OpenOk);
        EXPECT_EQ(file.GetAnzFrames(), c.frames) << c.records * 18 + c.extra;
        EXPECT_EQ(file.GetDevType(), -1);
    }

    // Frames in file order; the last, short one ends the data.
    ASSERT_EQ(file.ReadHeader(OldFile(dir, 1, 3, 59, 20)), CLogFileOld::OpenOk);
    EXPECT_EQ(file.GetFileFrameSize(), 59);
    EXPECT_EQ(file.GetYear(), 2019);
    EXPECT_EQ(file.GetMonth(), 12);
    // A 59-byte frame less its four time bytes leaves 55 data bytes; record k is all k, so frame k
    // has day k, second k and data[54] equal to k.
    TByteArray data(55);
    int day, hour, minute, second;
    for (int k = 1; k <= 2; ++k) {
        ASSERT_TRUE(file.ReadFrame(day, hour, minute, second, data));
        EXPECT_EQ(day, k);
        EXPECT_EQ(second, k);
        EXPECT_EQ(data[54], k);
    }
    // The 20 trailing bytes are too short for a frame, so the third read fails.
    EXPECT_FALSE(file.ReadFrame(day, hour, minute, second, data));

    // A buffer of another size takes what fits, with an assertion.
    ASSERT_EQ(file.ReadHeader(OldFile(dir, 0, 2, 18)), CLogFileOld::OpenOk);
    // The first frame is record 1, so the bytes copied into the 4-byte buffer are all 1.
    TByteArray small(4);
    TExpectAsserts expect;
    ASSERT_TRUE(file.ReadFrame(day, hour, minute, second, small));
    EXPECT_EQ(small[3], 1);
    EXPECT_EQ(expect.Count(), 1);
}

// A record whose time cannot exist ends the file: the records before it are read.
TEST(LogFileOld, ADayOrTimeThatCannotExistEndsTheFile)
{
    TTempDir dir;
    const struct {
        size_t at;   // byte of the third record's time: 0 day (of December), 1 hour, 2 minute, 3 second
        uint8_t value;
        int frames;  // read before the file ends
    } cases[] = {{1, 24, 1}, {2, 60, 1}, {3, 60, 1}, {1, 0xFF, 1}, {1, 23, 3}, {2, 59, 3}, {3, 59, 3},
                 {0, 0, 1},  {0, 32, 1}, {0, 0xFF, 1}, {0, 31, 3}, {0, 1, 3}};
    for (const auto& c : cases) {
        // The file OldFile wrote is written again with the same bytes except one, in record 2, the
        // second frame after the head.
        const CLogFileOldName name = OldFile(dir, 0, 4, 18);
        std::vector<uint8_t> bytes(4 * 18);
        for (size_t k = 0; k < bytes.size(); ++k)
            bytes[k] = static_cast<uint8_t>(k / 18);
        // Record 2 holds 2 in every byte; for example, hour 24 at byte 1 cannot exist, so only
        // frame 1 is read, while 23 lets all three through.
        bytes[2 * 18 + c.at] = c.value;
        WriteBytes(name.GetFullPath(), bytes);
        CLogFileOld file;
        ASSERT_EQ(file.ReadHeader(name), CLogFileOld::OpenOk);
        TByteArray data(14);
        int day, hour, minute, second, frames = 0;
        while (file.ReadFrame(day, hour, minute, second, data)) {
            ++frames;
            EXPECT_TRUE(day >= 1 && day <= 31 && hour < 24 && minute < 60 && second < 60);
        }
        EXPECT_EQ(frames, c.frames) << c.at << " " << int(c.value);
    }
}

TEST(LogFileOld, HeadAndDeviceModel)
{
    TTempDir dir;
    CLogFileOld file;
    // Pairs of head byte 7 and the GetDevType expected from it, with -1 where no model matches.
    const std::pair<int, int> models[] = {{6, 144}, {7, 128}, {8, 112}, {9, 133}, {10, 132}, {11, -1}, {0, -1}};
    for (const auto& m : models) {
        CLogFileOldName name;
        name.Set(dir.Path(), 1, 2020, 5);
        std::vector<uint8_t> head(59, 0);
        head[7] = static_cast<uint8_t>(m.first);
        WriteBytes(name.GetFullPath(), head);
        ASSERT_EQ(file.ReadHeader(name), CLogFileOld::OpenOk);
        EXPECT_EQ(file.GetDevType(), m.second) << m.first;
    }

    // Shorter than its head: closed.
    ASSERT_EQ(file.ReadHeader(OldFile(dir, 1, 0, 59, 58)), CLogFileOld::OpenBadHead);
    EXPECT_EQ(file.GetFileFrameSize(), 0);
    {
        TExpectAsserts expect;
        EXPECT_EQ(file.GetAnzFrames(), 0);
    }

    CLogFileOldName missing;
    missing.Set(dir.Path(), 0, 2001, 1);
    // A valid name without a file gives OpenCannotOpen, and a default name gives OpenBadName.
    EXPECT_EQ(file.ReadHeader(missing), CLogFileOld::OpenCannotOpen);
    EXPECT_EQ(file.ReadHeader(CLogFileOldName()), CLogFileOld::OpenBadName);

    EXPECT_EQ(CLogFileOld::GetOpenErrTxt(3), "Ungültiger Dateikopf.");
    EXPECT_EQ(CLogFileOld::GetOpenErrTxt(4), "Das Dateiformat wird nicht unterstützt.");
    TExpectAsserts expect;
    EXPECT_EQ(CLogFileOld::GetOpenErrTxt(5), "Unbekannter Fehler.");
}

TEST(LogFileOld, RecordsFitTheirDeviceModels)
{
    // Every model with old files takes a record's data whole (no size assertion).
    TTempDir dir;
    CLogFileOld file;
    for (int type : {48, 16, 32, 96, 80, 64, 144, 128, 112, 133, 132}) {
        std::unique_ptr<CDevice> dev(CDevice::Create(type));
        ASSERT_TRUE(dev);
        // The device picks the old type, and that type's frame size sets the record length written
        // below.
        const int oldType = dev->GetLogFileOldType();
        ASSERT_TRUE(oldType == 0 || oldType == 1) << type;
        CLogFileOldName name;
        name.Set(dir.Path(), oldType, 2010, 4);
        const int size = oldType == 0 ? CLogFileOld::FrameSizeU : CLogFileOld::FrameSizeY;
        std::vector<uint8_t> bytes(2 * size, 0);
        bytes[size_t(size)] = 1;  // 1 April 00:00:00
        WriteBytes(name.GetFullPath(), bytes);
        ASSERT_EQ(file.ReadHeader(name), CLogFileOld::OpenOk);
        TByteArray data(dev->GetLogMesswSize());
        int day, hour, minute, second;
        ASSERT_TRUE(file.ReadFrame(day, hour, minute, second, data)) << type;
        TMesswerte mw(dev->GetAnzAnalog(), dev->GetAnzDigital());
        dev->GetLogMessw(mw, data);
        EXPECT_EQ(mw.AnzAnalog(), dev->GetAnzAnalog()) << type;
    }
}
