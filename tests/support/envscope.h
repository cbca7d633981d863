// Environment variables set or removed for as long as it lives (for a program the
// test starts, or for the locale the test process takes from the environment).
#pragma once

#include <wx/string.h>

#include <cstdlib>
#include <map>
#include <string>

class TEnvScope {
public:
    void Set(const char* name, const wxString& value)
    {
        Remember(name);
        setenv(name, value.utf8_str(), 1);
    }
    void Unset(const char* name)
    {
        Remember(name);
        unsetenv(name);
    }
    ~TEnvScope()
    {
        for (const auto& [name, value] : m_Old) {
            if (value.first)
                setenv(name.c_str(), value.second.c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    void Remember(const char* name)
    {
        if (m_Old.count(name))
            return;
        const char* v = std::getenv(name);
        m_Old[name] = {v != nullptr, v ? v : ""};
    }
    std::map<std::string, std::pair<bool, std::string>> m_Old;
};

