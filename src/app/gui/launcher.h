// A replaceable way of handing one address or file to the desktop (browser, document
// viewer): tests put their own in place to record the calls.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <functional>

// Called on the user-interface thread when the opener, already started, ended without
// opening what it was given.
using TLaunchFailed = std::function<void()>;

// An opener that still runs after this has started a viewer that stays open (xdg-open
// waits for it); an exit with an error later is the viewer's, closed by the user.
constexpr std::int64_t OpenerVerdictMs = 10000;

// Whether an opener that ended with exitCode after ranMs opened nothing: xdg-open
// ends with 3 where no application takes the file, 4 where the one it started failed.
bool OpenerFailed(int exitCode, std::int64_t ranMs);

// Hands arg to the desktop's opener (xdg-open in PATH) with the environment the program
// was started with (ChildEnvironment): the viewer or browser it starts comes up in the
// desktop's language, not the program's. Without an opener, fallback (the library's).
// False when nothing could be started; failedLater (may be empty) when the opener
// ended with a failure (OpenerFailed).
bool LaunchWithStartEnvironment(const wxString& arg, bool (*fallback)(const wxString&),
                                const TLaunchFailed& failedLater = {});

template <typename... TArgs>
class TLauncherSlot {
public:
    using TLauncher = std::function<bool(TArgs...)>;

    explicit TLauncherSlot(bool (*standard)(TArgs...)) : m_Standard(standard), m_Current(standard) {}

    // Puts launcher in place (null: the standard one); returns the previous one.
    TLauncher Replace(TLauncher launcher)
    {
        TLauncher prev = m_Current;
        m_Current = launcher ? std::move(launcher) : TLauncher(m_Standard);
        return prev;
    }
    bool operator()(TArgs... args) const { return m_Current(args...); }

private:
    bool (*m_Standard)(TArgs...);
    TLauncher m_Current;
};
