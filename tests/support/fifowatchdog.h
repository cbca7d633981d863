// A FIFO where the program expects a regular file: a blocking open() would wait for
// the other end for good. The watchdog plays that other end when the case is not done
// in time, so that a hang fails the test instead of stopping the whole run.
#pragma once

#include <wx/string.h>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

class TFifoWatchdog {
public:
    // What the watchdog does with the FIFO once the time is up (may be called again
    // after each further period while the case still runs).
    using TAction = std::function<void(const std::string& fifo)>;

    // Opens both ends once and closes them: a reader or writer blocked in open() goes on.
    static void OpenBothEnds(const std::string& fifo)
    {
        for (int mode : {O_WRONLY, O_RDONLY}) {
            const int fd = ::open(fifo.c_str(), mode | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        }
    }

    // Reads until the writer has been quiet for five seconds: a reader gone early
    // would kill the writer with SIGPIPE.
    static void DrainAsReader(const std::string& fifo)
    {
        const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return;
        char buf[4096];
        for (int idle = 0; idle < 50;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            idle = n > 0 ? 0 : idle + 1;
            if (n <= 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ::close(fd);
    }

    explicit TFifoWatchdog(const wxString& fifo, std::chrono::milliseconds time = std::chrono::seconds(5),
                           TAction action = OpenBothEnds)
        : m_Fifo(fifo.fn_str()), m_Time(time), m_Action(std::move(action)), m_Thread([this] { Watch(); })
    {
    }
    ~TFifoWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Done = true;
        }
        m_Cond.notify_all();
        m_Thread.join();
    }
    TFifoWatchdog(const TFifoWatchdog&) = delete;
    TFifoWatchdog& operator=(const TFifoWatchdog&) = delete;

    // Whether the case had to be set free.
    bool Fired()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Fired;
    }

private:
    void Watch()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        while (!m_Cond.wait_for(lock, m_Time, [this] { return m_Done; })) {
            m_Fired = true;
            lock.unlock();
            m_Action(m_Fifo);
            lock.lock();
        }
    }

    std::string m_Fifo;
    std::chrono::milliseconds m_Time;
    TAction m_Action;
    std::mutex m_Mutex;
    std::condition_variable m_Cond;
    bool m_Done = false;
    bool m_Fired = false;
    std::thread m_Thread; // last: started once everything it uses is set
};
