/*
 * Starts a test peer as a child process whose standard output feeds a pipe, and collects that
 * output line by line on a reader thread. Spawn wires the pipe and starts m_Reader. ReadOutput
 * appends each complete line to m_Lines under m_Mutex, signals m_Changed, and sets m_Ended when
 * the pipe closes. WaitLine consumes lines through the cursor m_Taken, while LinesWith and Lines
 * scan every line without consuming. Stop terminates and reaps the child, then joins the reader.
 * RunInChildrenAtOnce forks workers held at a pipe gate and counts those that succeed.
 */
#include "peerprocess.h"

#include <wx/filefn.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

wxString PeerPath(const wxString& name)
{
    // A run as another user gets a copy it can enter (scripts/run-unprivileged.sh): the
    // clone may lie where only its owner may go.
    const char* dir = std::getenv("DABREL_PEER_DIR");
    // An empty DABREL_PEER_DIR counts as unset, so the source tree's tools/peers is used.
    return (dir && *dir ? wxString::FromUTF8(dir) : wxString(DABREL_SOURCE_DIR) + "/tools/peers") + "/" + name;
}

TPeerProcess::TPeerProcess(const std::string& script, const std::vector<std::string>& args)
{
    // The system's interpreter starts fastest; a shim in PATH can take a second per start.
    const char* python = wxFileExists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    // -u makes the interpreter's output unbuffered, so each report line reaches the pipe when
    // printed rather than at exit.
    std::vector<std::string> words{python, "-u", PeerPath(script).utf8_string()};
    words.insert(words.end(), args.begin(), args.end());
    Spawn(std::move(words));
}

std::unique_ptr<TPeerProcess> TPeerProcess::Program(const std::string& path, const std::vector<std::string>& args)
{
    std::unique_ptr<TPeerProcess> process(new TPeerProcess);
    std::vector<std::string> words{path};
    words.insert(words.end(), args.begin(), args.end());
    process->Spawn(std::move(words));
    return process;
}

void TPeerProcess::Spawn(std::vector<std::string> words)
{
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return;
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both pipe ends carry O_CLOEXEC, so on exec the child keeps only this dup2 copy as stdout.
    // That lets read see end of file once the child exits.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    if (posix_spawnp(&m_Pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        m_Pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end; otherwise read never returns 0 and the reader never
    // ends. If the spawn failed, this close alone ends the reader, so waits finish promptly
    // through m_Ended.
    close(out[1]);
    m_Reader = std::thread(&TPeerProcess::ReadOutput, this, out[0]);
}

TPeerProcess::~TPeerProcess()
{
    Stop();
}

void TPeerProcess::Stop()
{
    if (m_Pid > 0) {
        // waitpid blocks until the child is gone, so no writer remains; the reader then drains the
        // pipe to end of file, and join returns with every line.
        kill(m_Pid, SIGTERM);
        waitpid(m_Pid, nullptr, 0);
        m_Pid = -1;
    }
    if (m_Reader.joinable())
        m_Reader.join();
}

void TPeerProcess::ReadOutput(int fd)
{
    std::string pending;
    char chunk[4096];
    for (;;) {
        // Lines may straddle reads, so bytes collect in pending: "A 1\nB" yields "A 1" and keeps
        // "B". A final fragment without a newline is never stored.
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0)
            break;
        pending.append(chunk, static_cast<size_t>(n));
        size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Lines.push_back(pending.substr(0, end));
            pending.erase(0, end + 1);
            m_Changed.notify_all();
        }
    }
    close(fd);
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Ended = true;
    m_Changed.notify_all();
}

std::string TPeerProcess::WaitReady(int timeoutMs)
{
    std::string address;
    return WaitLine("READY", &address, timeoutMs) ? address : std::string();
}

bool TPeerProcess::WaitLine(const std::string& prefix, std::string* rest, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        while (m_Taken < m_Lines.size()) {
            const std::string& line = m_Lines[m_Taken++];
            // Matches the bare prefix or the prefix plus a space: "READY" matches "READY abc" but
            // not "READYX". rest then gets "abc", or empty for a bare match.
            if (line == prefix || line.rfind(prefix + " ", 0) == 0) {
                if (rest)
                    *rest = line.size() > prefix.size() ? line.substr(prefix.size() + 1) : "";
                return true;
            }
        }
        // After end of output or a timeout, it only loops again if lines arrived during the wait.
        if (m_Ended || m_Changed.wait_until(lock, deadline) == std::cv_status::timeout) {
            if (m_Taken == m_Lines.size())
                return false;
        }
    }
}

std::vector<std::string> TPeerProcess::Lines()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Lines;
}

std::vector<std::string> TPeerProcess::LinesWith(const std::string& prefix, size_t atLeast,
                                                 int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;) {
        std::vector<std::string> result;
        for (const std::string& line : m_Lines) {
            if (line.rfind(prefix + " ", 0) == 0)
                result.push_back(line.substr(prefix.size() + 1));
        }
        if (result.size() >= atLeast || m_Ended ||
            m_Changed.wait_until(lock, deadline) == std::cv_status::timeout)
            return result;
    }
}

int RunInChildrenAtOnce(int count, const std::function<bool(int)>& job)
{
    int gate[2];
    // Each child closes its inherited write end, so read returns 0 only when the parent closes
    // gate[1] after forking them all.
    if (::pipe(gate) != 0)
        return 0;
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(gate[1]);
            char c;
            // The gate opens when the parent closes its end: read returns 0.
            while (::read(gate[0], &c, 1) < 0 && errno == EINTR) {
            }
            ::_exit(job(i) ? 0 : 1);
        }
        if (pid > 0)
            children.push_back(pid);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    int ok = 0;
    for (const pid_t pid : children) {
        int status = 0;
        // A child counts only on a normal exit with status 0, meaning job returned true. A failed
        // fork or a crash counts as failure.
        if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            ++ok;
    }
    return ok;
}
