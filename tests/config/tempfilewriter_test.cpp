#include "cfgtesthelpers.h"
#include "tempfilewriter.h"

#include <gtest/gtest.h>
#include <wx/dir.h>

namespace {

size_t CountFiles(const wxString& dir)
{
    wxArrayString files;
    wxDir::GetAllFiles(dir, &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    return files.size();
}

} // namespace

TEST(TempFileWriter, ReplacesOnlyOnCommit)
{
    TTempDir dir;
    const wxString path = dir.File("data.bin");
    WriteText(path, "old");
    {
        CTempFileWriter out(path);
        ASSERT_TRUE(out.IsOk());
        EXPECT_TRUE(out.Write("new", 3));
        out.GetStream().Write("er", 2);
        EXPECT_EQ(ReadText(path), "old");
        EXPECT_EQ(CountFiles(dir.Path()), 2u);
        EXPECT_TRUE(out.Commit());
    }
    EXPECT_EQ(ReadText(path), "newer");
    EXPECT_EQ(CountFiles(dir.Path()), 1u);

    {
        CTempFileWriter out(path);
        out.Write("abandoned", 9);
    }
    EXPECT_EQ(ReadText(path), "newer");
    EXPECT_EQ(CountFiles(dir.Path()), 1u);
}

TEST(TempFileWriter, Permissions)
{
    TTempDir dir;
    const wxString secret = dir.File("secret");
    {
        CTempFileWriter out(secret, 0600);
        out.Write("x", 1);
        ASSERT_TRUE(out.Commit());
    }
    EXPECT_EQ(FileMode(secret), 0600);

    // Without a mode the replaced file keeps its own.
    const wxString shared = dir.File("shared");
    WriteText(shared, "a");
    ASSERT_EQ(::chmod(shared.fn_str(), 0640), 0);
    {
        CTempFileWriter out(shared);
        out.Write("b", 1);
        ASSERT_TRUE(out.Commit());
    }
    EXPECT_EQ(FileMode(shared), 0640);
}

TEST(TempFileWriter, MissingFolderFailsCleanly)
{
    TTempDir dir;
    CTempFileWriter out(dir.File("no/such/file"));
    EXPECT_FALSE(out.IsOk());
    EXPECT_FALSE(out.Write("x", 1));
    EXPECT_FALSE(out.Commit());
}
