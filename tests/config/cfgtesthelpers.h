// Small helpers of the configuration tests.
#pragma once

#include "bezeichnungen.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

// The bytes are written exactly as given, with no encoding or line-ending change.
inline void WriteText(const wxString& path, const std::string& text)
{
    WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Returns the file's bytes unchanged as a std::string.
inline std::string ReadText(const wxString& path)
{
    const std::vector<uint8_t> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Masked with 07777, so setuid, setgid and sticky bits are kept; stat follows links, and -1 means
// the path could not be examined.
inline int FileMode(const wxString& path)
{
    struct stat st;
    return ::stat(path.fn_str(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Names of one device expected at value indices; a failure lists every name that differs.
using TNamesAt = std::vector<std::pair<int, const char*>>;

// Compares every listed index and collects each mismatch, separated by "; ", for example: analog
// 3: "X", expected "Y". One failure therefore reports all the wrong names at once.
inline ::testing::AssertionResult NamesAre(const TBezDev& bez, const TNamesAt& ana, const TNamesAt& dig)
{
    std::string wrong;
    const auto check = [&wrong](const char* kind, int i, const wxString& actual, const char* expected) {
        if (actual != expected)
            wrong += std::string(wrong.empty() ? "" : "; ") + kind + " " + std::to_string(i) + ": \"" +
                     actual.utf8_string() + "\", expected \"" + expected + "\"";
    };
    for (const auto& [i, name] : ana)
        check("analog", i, bez.GetBezAnalog(i), name);
    for (const auto& [i, name] : dig)
        check("digital", i, bez.GetBezDigital(i), name);
    if (wrong.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong;
}

// Permission checks do not apply to root.
#define SKIP_IF_ROOT()                                                   \
    do {                                                                 \
        if (::geteuid() == 0)                                            \
            GTEST_SKIP() << "permissions do not restrict root";          \
    } while (0)
