// A child process of a benchmark (a test server, a simulator) whose standard output
// the benchmark reads line by line; ended at the end.
#pragma once

#include "benchclock.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

// A child process with its standard output on a pipe.
class TChild {
public:
    TChild(std::vector<std::string> args, const std::vector<std::string>& env = {})
    {
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0)
            return;
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> envText(env);
        std::vector<char*> envp;
        for (char** e = environ; *e; ++e)
            envp.push_back(*e);
        for (std::string& e : envText)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        if (posix_spawnp(&m_Pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            m_Pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        m_Fd = out[0];
    }
    ~TChild()
    {
        if (m_Pid > 0) {
            kill(m_Pid, SIGTERM);
            waitpid(m_Pid, nullptr, 0);
        }
        if (m_Drainer.joinable())
            m_Drainer.join();
        if (m_Fd >= 0)
            close(m_Fd);
    }
    // The next line that begins with word, within timeoutMs; empty when none came.
    std::string LineWith(const std::string& word, int timeoutMs = 30000)
    {
        const auto start = TClock::now();
        for (;;) {
            const size_t nl = m_Buf.find('\n');
            if (nl != std::string::npos) {
                std::string line = m_Buf.substr(0, nl);
                m_Buf.erase(0, nl + 1);
                if (line.compare(0, word.size(), word) == 0)
                    return line;
                continue;
            }
            const int left = timeoutMs - int(Seconds(start) * 1000);
            pollfd p{m_Fd, POLLIN, 0};
            if (left <= 0 || poll(&p, 1, left) <= 0)
                return std::string();
            char buf[4096];
            const ssize_t n = read(m_Fd, buf, sizeof buf);
            if (n <= 0)
                return std::string();
            m_Buf.append(buf, size_t(n));
        }
    }
    // Throws away what came, until nothing comes for a while.
    void Drain()
    {
        m_Buf.clear();
        LineWith("\n", 500);
        m_Buf.clear();
    }
    // Reads and throws away all that comes from now on, so that a talkative child never
    // blocks on a full pipe while the bench waits for something else.
    void DrainInBackground()
    {
        m_Drainer = std::thread([fd = m_Fd] {
            char buf[4096];
            while (read(fd, buf, sizeof buf) > 0) {
            }
        });
    }
    bool Ok() const { return m_Pid > 0; }
    int Wait()
    {
        int status = 1;
        if (m_Pid > 0 && waitpid(m_Pid, &status, 0) == m_Pid)
            m_Pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    }

private:
    pid_t m_Pid = -1;
    int m_Fd = -1;
    std::string m_Buf;
    std::thread m_Drainer;
};
