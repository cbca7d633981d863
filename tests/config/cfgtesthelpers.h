// Small helpers of the configuration tests.
#pragma once

#include "testfiles.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>

inline void WriteText(const wxString& path, const std::string& text)
{
    WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

inline std::string ReadText(const wxString& path)
{
    const std::vector<uint8_t> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

inline int FileMode(const wxString& path)
{
    struct stat st;
    return ::stat(path.fn_str(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Permission checks do not apply to root.
#define SKIP_IF_ROOT()                                                   \
    do {                                                                 \
        if (::geteuid() == 0)                                            \
            GTEST_SKIP() << "permissions do not restrict root";          \
    } while (0)
