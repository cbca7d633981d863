// Switches the process to a named system locale (such as "de_DE.UTF-8") for as long
// as it lives. In wx 3.2 wxNumberFormatter takes both separators from the current
// wxUILocale: a bare setlocale() changes only the decimal point, and wxLocale would
// also install a translations object of its own. So the locale is chosen through the
// environment and wxUILocale::UseDefault().
#pragma once

#include "datumuhrzeit.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/uilocale.h>
#include <clocale>
#include <cstdlib>
#include <string>

class TLocaleScope {
public:
    explicit TLocaleScope(const char* name)
    {
        const char* env = std::getenv("LC_ALL");
        m_HadEnv = env != nullptr;
        if (env)
            m_OldEnv = env;
        const char* old = std::setlocale(LC_ALL, nullptr); // may list each category
        m_OldCLocale = old ? old : "C";
        m_OldUiLocale = wxUILocale::GetCurrent().GetName().utf8_string();
        m_Ok = Use(name);
    }
    ~TLocaleScope()
    {
        Use(m_OldUiLocale.c_str());
        std::setlocale(LC_ALL, m_OldCLocale.c_str());
        if (m_HadEnv)
            setenv("LC_ALL", m_OldEnv.c_str(), 1);
        else
            unsetenv("LC_ALL");
    }
    TLocaleScope(const TLocaleScope&) = delete;
    TLocaleScope& operator=(const TLocaleScope&) = delete;
    // False when the locale is not installed (scripts/setup.sh generates the ones
    // the tests use).
    bool IsOk() const { return m_Ok; }

private:
    static bool Use(const char* name)
    {
        wxLogNull noLog;
        setenv("LC_ALL", name, 1);
        return wxUILocale::UseDefault() && wxUILocale::GetCurrent().GetName() == name;
    }

    std::string m_OldEnv;
    std::string m_OldCLocale;
    std::string m_OldUiLocale;
    bool m_HadEnv = false;
    bool m_Ok = false;
};

// A date as the program's messages give it: the locale's short form, the year in
// four digits.
inline wxString ShortDate(const TDatum& d)
{
    wxString fmt = wxLocale::GetInfo(wxLOCALE_SHORT_DATE_FMT);
    fmt.Replace("%y", "%Y");
    return d.GetDateTime().Format(fmt);
}
