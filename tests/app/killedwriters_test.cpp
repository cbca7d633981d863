// Programs killed while storing: every writer's temporary file stays behind, the file
// it was to replace stays whole, and the next start that may remove the leftover
// removes it.
#include "asprotocol.h"
#include "cfgbasestest.h"
#include "cfgdir.h"
#include "kundelock.h"
#include "kunden.h"
#include "logfile.h"
#include "messwerte.h"
#include "startup.h"
#include "tempfilewriter.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <ctime>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

namespace {

// Runs write in a child process. The child calls its argument once part of its file is
// written, then goes on writing; it is killed with SIGKILL right after that call.
void KillMidWrite(const std::function<void(const std::function<void()>& written)>& write)
{
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(pipeFds[0]);
        write([&] {
            const char ready = 'w';
            (void)!::write(pipeFds[1], &ready, 1);
        });
        ::_exit(3);  // the writer ran out of work before the kill: the test fails
    }
    ::close(pipeFds[1]);
    char ready = 0;
    const bool reported = ::read(pipeFds[0], &ready, 1) == 1;
    ::kill(pid, SIGKILL);
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(reported) << "the child did not get to write";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was not killed mid-write";
}

// A writer of the shared kind at work on target: part of it, then more until killed.
void WriteUntilKilled(const wxString& target)
{
    KillMidWrite([&](const std::function<void()>& written) {
        CTempFileWriter out(target);
        const std::string chunk(4096, 'n');
        if (!out.Write(chunk.data(), chunk.size()))
            return;
        written();
        for (int i = 0; i < 100000 && out.Write(chunk.data(), 1); ++i)
            ::usleep(100);
    });
}

std::vector<wxString> TempFilesUnder(const wxString& dir)
{
    wxArrayString found;
    wxDir::GetAllFiles(dir, &found, "*.tmp", wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    std::vector<wxString> names;
    for (const wxString& path : found)
        names.push_back(path.Mid(dir.length() + 1));
    std::sort(names.begin(), names.end());
    return names;
}

void SetAge(const wxString& path, int seconds)
{
    const time_t then = std::time(nullptr) - seconds;
    const utimbuf times{then, then};
    ASSERT_EQ(::utime(path.fn_str(), &times), 0);
}

std::vector<uint8_t> Bytes(const char* text)
{
    return std::vector<uint8_t>(text, text + std::strlen(text));
}

} // namespace

TEST(KilledWriters, NoTemporaryFileSurvivesTheNextStartAndEveryFileStaysWhole)
{
    TTempDir dir;
    TCfgBasesScope bases(TempCfgBases(dir));
    const wxString cfgDir = GetCfgDir();
    const wxString dataDir = GetDefaultDataDir();
    ASSERT_TRUE(wxFileName::Mkdir(GetKundeDir(dataDir, "Meier") + "/stat", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));

    // A day with one time point, as a read-out stored it.
    CLogFileName day;
    day.Set(GetKundeLogXDir(dataDir, "Meier"), 2024, 4, 29);
    {
        CLogFileTmp tmp;
        ASSERT_EQ(tmp.Open(day), CLogFile::OpenOk);
        std::vector<TMesswerte> values(1);
        values[0].m_Analog.emplace_back(TEinheit(TEinheit::Temperatur), 215);
        ASSERT_TRUE(tmp.GetLogFile().WriteDataFrame(TUhrzeit(8, 0, 0), values, nullptr, false));
        ASSERT_TRUE(tmp.Commit());
    }
    const std::vector<uint8_t> dayBytes = ReadBytes(day.GetFullPath());
    const struct {
        wxString path;
        std::vector<uint8_t> bytes;
    } originals[] = {
        {wxFileName(cfgDir, "Window.xml").GetFullPath(), Bytes("<Window/>")},
        {wxFileName(dataDir, "Autostarts.txt").GetFullPath(), Bytes("protocol\r\n")},
        {GetKundeDir(dataDir, "Meier") + "/Setup.xml", Bytes("<Setup/>")},
        {GetKundeDir(dataDir, "Meier") + "/stat/stat2024.lgs", Bytes("cache")},
    };
    for (const auto& o : originals)
        WriteBytes(o.path, o.bytes);

    for (const auto& o : originals)
        WriteUntilKilled(o.path);
    KillMidWrite([&](const std::function<void()>& written) {
        CLogFileTmp tmp;
        if (tmp.Open(day) != CLogFile::OpenOk)
            return;
        std::vector<TMesswerte> values(1);
        values[0].m_Analog.emplace_back(TEinheit(TEinheit::Temperatur), 220);
        for (int s = 0; s < 10 * 3600; ++s) {
            if (!tmp.GetLogFile().WriteDataFrame(TUhrzeit(9 + s / 3600, s / 60 % 60, s % 60), values, nullptr, true))
                return;
            if (s == 1000)
                written();
            ::usleep(10);
        }
    });
    ASSERT_EQ(TempFilesUnder(dir.Path()).size(), 5u);

    // The customer's files are written only by the holder of its lock: its leftovers
    // go as soon as it is opened. Those of the folders several programs write stay
    // while they are young: another program may be writing them.
    {
        CKundeLock lock;
        ASSERT_TRUE(lock.Lock(dataDir, "Meier", false));
    }
    const std::vector<wxString> young = TempFilesUnder(dir.Path());
    ASSERT_EQ(young.size(), 2u);
    for (const wxString& name : young)
        EXPECT_TRUE(name.Contains("Window.xml.") || name.Contains("Autostarts.txt.")) << name;

    // The next start, ten minutes later.
    for (const wxString& name : young)
        SetAge(dir.File(name), CfgTempLeftoverAge + 1);
    TDabrelAppData data;
    wxLocale locale;
    RunStartupSteps(data, locale, dir.File("prog/dabrel"), true);
    EXPECT_EQ(data.m_CfgMain.GetDataDir(), dataDir);

    EXPECT_EQ(TempFilesUnder(dir.Path()), std::vector<wxString>());
    for (const auto& o : originals)
        EXPECT_EQ(ReadBytes(o.path), o.bytes) << o.path;
    EXPECT_EQ(ReadBytes(day.GetFullPath()), dayBytes);
}
