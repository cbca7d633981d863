// A file descriptor that closes itself.
#pragma once

#include <unistd.h>

class TFd {
public:
    explicit TFd(int fd = -1) : m_Fd(fd) {}
    ~TFd()
    {
        if (m_Fd >= 0)
            ::close(m_Fd);
    }
    // Copying is deleted, so one descriptor never has two owners that would both close it.
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return m_Fd; }
    bool Ok() const { return m_Fd >= 0; }

private:
    int m_Fd;
};
