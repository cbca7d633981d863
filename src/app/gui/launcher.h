// A replaceable way of handing one address or file to the desktop (browser, document
// viewer): tests put their own in place to record the calls.
#pragma once

#include <wx/string.h>

#include <functional>

using TLauncher = std::function<bool(const wxString& arg)>;

// Hands arg to the desktop's opener (xdg-open in PATH) with the environment the program
// was started with (ChildEnvironment): the viewer or browser it starts comes up in the
// desktop's language, not the program's. Without an opener, fallback (the library's).
bool LaunchWithStartEnvironment(const wxString& arg, bool (*fallback)(const wxString&));

class TLauncherSlot {
public:
    explicit TLauncherSlot(bool (*standard)(const wxString&)) : m_Standard(standard), m_Current(standard) {}

    // Puts launcher in place (null: the standard one); returns the previous one.
    TLauncher Replace(TLauncher launcher)
    {
        TLauncher prev = m_Current;
        m_Current = launcher ? std::move(launcher) : TLauncher(m_Standard);
        return prev;
    }
    bool operator()(const wxString& arg) const { return m_Current(arg); }

private:
    bool (*m_Standard)(const wxString&);
    TLauncher m_Current;
};
