// The stamps kept for the records of a logger without clock: the marks of a run, and
// the file beside the day files.
#include "counterstamps.h"

#include "loggeddata.h"
#include "readouttest.h"
#include "testfiles.h"

#include <wx/ffile.h>
#include <wx/filename.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using TRun = TCounterStamps::TRun;
using TMark = TCounterStamps::TMark;
constexpr int64_t Tick = 10000;

TEST(CounterStamps, AMarkOnlyWhereTheStampsLeftTheCountersPace)
{
    TRun run;
    run.Extend(10, 1, 100000, 0, Tick);
    // Going on at the counter's pace: one mark still.
    run.Extend(16, 2, 160000, 0, Tick);
    EXPECT_EQ(run.m_Marks, (std::vector<TMark>{{16, 160000}}));
    EXPECT_EQ(run.At(10, Tick), 100000);
    // A read-out at another phase: 3 s later from counter 17 on.
    run.Extend(20, 3, 203000, 0, Tick);
    EXPECT_EQ(run.m_Marks, (std::vector<TMark>{{16, 160000}, {20, 203000}}));
    EXPECT_EQ(run.At(16, Tick), 160000);
    EXPECT_EQ(run.At(17, Tick), 173000);
    EXPECT_EQ(run.After(22, Tick), 223000);
    EXPECT_EQ(run.m_AnchorCounter, 20);
    EXPECT_EQ(run.m_AnchorHash, 3u);
    // The records up to counter 16 left the memory: their mark goes.
    run.Extend(20, 3, 203000, 17, Tick);
    EXPECT_EQ(run.m_Marks, (std::vector<TMark>{{20, 203000}}));
    EXPECT_EQ(run.At(17, Tick), 173000);
}

class CounterStampsFile : public ::testing::Test {
protected:
    TTempDir m_Dir;
    wxString Path() const { return m_Dir.Path() + "/" + TCounterStamps::FileName; }
    std::vector<TRun> Some() const
    {
        TRun a, b;
        a.Extend(16, 0xFEDCBA9876543210ULL, 1714550400000, 0, Tick);
        b.Extend(7, 5, -20000, 0, Tick);
        b.Extend(30, 6, 300000, 0, Tick);
        return {a, b};
    }
    static bool Same(const std::vector<TRun>& x, const std::vector<TRun>& y)
    {
        if (x.size() != y.size())
            return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (x[i].m_AnchorCounter != y[i].m_AnchorCounter || x[i].m_AnchorHash != y[i].m_AnchorHash ||
                !(x[i].m_Marks == y[i].m_Marks))
                return false;
        return true;
    }
    static void Write(const wxString& path, const std::string& text)
    {
        wxFFile f(path, "wb");
        ASSERT_TRUE(f.IsOpened());
        f.Write(text.data(), text.size());
    }
};

TEST_F(CounterStampsFile, WhatIsSavedIsLoaded)
{
    TCounterStamps s(m_Dir.Path(), Tick);
    s.Load();
    EXPECT_TRUE(s.Runs().empty());
    ASSERT_TRUE(s.Save(Some()));
    TCounterStamps again(m_Dir.Path(), Tick);
    again.Load();
    EXPECT_TRUE(Same(again.Runs(), Some()));
    // Another tick: the counter is another's.
    TCounterStamps other(m_Dir.Path(), 5000);
    other.Load();
    EXPECT_TRUE(other.Runs().empty());
    // Nothing kept without a customer's folder.
    EXPECT_FALSE(TCounterStamps(wxString(), Tick).Save(Some()));
}

TEST_F(CounterStampsFile, ADamagedFileKnowsNothing)
{
    const std::string head = "Dabrel Zeitbasis 1\ntick 10000\n";
    const std::string cases[] = {
        "",
        "Dabrel Zeitbasis 2\ntick 10000\nrun 1 1\nmark 1 0\n",
        head + "run 1 1\n",                          // no mark
        head + "run 1 1\nmark 2 0\n",                // the last mark not the anchor's
        head + "mark 1 0\n",                         // a mark before any run
        head + "run 5 1\nmark 5 0\nmark 3 0\n",     // marks not ascending
        head + "run 1 1\nmark 1 0\nwhatever\n",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        Write(Path(), text);
        TCounterStamps s(m_Dir.Path(), Tick);
        s.Load();
        EXPECT_TRUE(s.Runs().empty());
    }
}

TEST_F(CounterStampsFile, ALinkAtItsNameIsNeitherReadNorWrittenThrough)
{
    const wxString other = m_Dir.Path() + "/other.txt";
    Write(other, "Dabrel Zeitbasis 1\ntick 10000\nrun 1 1\nmark 1 0\n");
    ASSERT_EQ(::symlink(other.fn_str(), Path().fn_str()), 0);
    TCounterStamps s(m_Dir.Path(), Tick);
    s.Load();
    EXPECT_TRUE(s.Runs().empty());
    // Saving replaces the link by a file; the file it led to stays as it was.
    ASSERT_TRUE(s.Save(Some()));
    struct stat st;
    ASSERT_EQ(::lstat(Path().fn_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    wxString text;
    wxFFile(other).ReadAll(&text);
    EXPECT_EQ(text, "Dabrel Zeitbasis 1\ntick 10000\nrun 1 1\nmark 1 0\n");
    // A link at the temporary name is not written through either.
    ASSERT_EQ(::symlink(other.fn_str(), (Path() + ".tmp").fn_str()), 0);
    ASSERT_TRUE(s.Save(Some()));
    wxFFile(other).ReadAll(&text);
    EXPECT_EQ(text, "Dabrel Zeitbasis 1\ntick 10000\nrun 1 1\nmark 1 0\n");
    TCounterStamps again(m_Dir.Path(), Tick);
    again.Load();
    EXPECT_TRUE(Same(again.Runs(), Some()));
    // A folder in the way: not kept, nothing else lost.
    wxRemoveFile(Path());
    ASSERT_TRUE(wxFileName::Mkdir(Path()));
    EXPECT_FALSE(s.Save(Some()));
}

} // namespace
