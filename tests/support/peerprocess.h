// A test peer (tools/peers/*.py, or a program of ours under tools/) run as a child
// process: started with its arguments, its report lines collected, stopped by its
// process id when the test ends.
#pragma once

#include <wx/string.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

class TPeerProcess {
public:
    // Runs python3 tools/peers/<script> with args.
    TPeerProcess(const std::string& script, const std::vector<std::string>& args);
    // Runs the program at path with args.
    static std::unique_ptr<TPeerProcess> Program(const std::string& path, const std::vector<std::string>& args);
    ~TPeerProcess();
    TPeerProcess(const TPeerProcess&) = delete;
    TPeerProcess& operator=(const TPeerProcess&) = delete;

    // Waits for the first report line "READY <address>" and gives the address;
    // empty when the peer did not get ready within timeoutMs.
    std::string WaitReady(int timeoutMs = 30000);
    // Waits for the next report line (after those taken before) that begins with
    // prefix + " " or equals prefix; gives the rest of it. False after timeoutMs.
    bool WaitLine(const std::string& prefix, std::string* rest = nullptr, int timeoutMs = 10000);
    // Every report line so far.
    std::vector<std::string> Lines();
    // Report lines that begin with prefix + " ", without the prefix: those so far, after
    // waiting up to timeoutMs for there to be at least atLeast of them (a peer reports
    // a request before it answers, but its report may come in after the answer).
    std::vector<std::string> LinesWith(const std::string& prefix, size_t atLeast = 0,
                                       int timeoutMs = 5000);
    // Stops the peer and takes the rest of its output: afterwards the lines are all it
    // ever reported (a report written before an answer may still be in the pipe when
    // the answer has arrived).
    void Stop();

private:
    TPeerProcess() = default;
    // Starts the command words[0] with the rest as its arguments.
    void Spawn(std::vector<std::string> words);
    void ReadOutput(int fd);

    pid_t m_Pid = -1;
    std::thread m_Reader;
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::vector<std::string> m_Lines;
    size_t m_Taken = 0;
    bool m_Ended = false;
};

// Path of a file under tools/peers (or the copy DABREL_PEER_DIR names).
wxString PeerPath(const wxString& name);

// Runs job(i) for i = 0 .. count-1, each in a child process of its own, all released
// at the same moment (programs that change one file at once); how many returned true.
int RunInChildrenAtOnce(int count, const std::function<bool(int)>& job);
