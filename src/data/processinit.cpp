/*
 * Sets up the process before any text is made. It gives the process a UTF-8 character type,
 * remembers environment changes for the programs it starts, installs a quiet assertion handler in
 * release builds and catches the file-size signal. The locale functions share
 * UseUtf8FallbackLocale, which tries the fallback names in order. SetEnvRemembered records each
 * variable's start value in one process-wide map, which GetStartEnvChanges returns.
 */
#include "processinit.h"

#include <wx/debug.h>
#include <wx/log.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>

namespace {

bool IsUtf8CharType()
{
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

#ifdef NDEBUG
void QuietAssertHandler(const wxString& file, int line, const wxString& func, const wxString& cond,
                        const wxString& msg)
{
    // Shown only when asked for (WXTRACE=assert).
    wxLogTrace("assert", "%s:%d %s: assertion \"%s\" failed%s", file, line, func, cond,
               msg.empty() ? wxString() : ": " + msg);
}
#endif

} // namespace

const char* UseUtf8FallbackLocale(int category)
{
    // For LC_CTYPE a locale counts only if its code set then reads as UTF-8; other categories take
    // the first name setlocale accepts.
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
        if (std::setlocale(category, name) && (category != LC_CTYPE || IsUtf8CharType()))
            return name;
    return nullptr;
}

bool KeepUtf8CharType()
{
    return IsUtf8CharType() || UseUtf8FallbackLocale(LC_CTYPE);
}

bool InitProcessLocale()
{
    if (std::setlocale(LC_CTYPE, "") && IsUtf8CharType())
        return true;
    return UseUtf8FallbackLocale(LC_CTYPE) != nullptr;
}

bool InitProgramProcessLocale()
{
    if (std::setlocale(LC_CTYPE, "") && IsUtf8CharType())
        return true;
    const char* name = UseUtf8FallbackLocale(LC_CTYPE);
    if (!name)
        return false;
    const char* all = std::getenv("LC_ALL");
    // When LC_ALL is unset or empty, LC_CTYPE decides, so naming it is enough. An LC_ALL that
    // names another locale is left alone.
    if (!all || !*all) {
        SetEnvRemembered("LC_CTYPE", name);
    } else if (!std::strcmp(all, "C") || !std::strcmp(all, "POSIX")) {
        // LC_ALL stands for every category: only the C locale's UTF-8 form keeps its
        // numbers and dates.
        if (!std::strncmp(name, "C.", 2))
            SetEnvRemembered("LC_ALL", name);
    }
    // setlocale(LC_CTYPE, "") now reads the changed environment.
    return InitProcessLocale();
}

namespace {
TStartEnv& StartEnv()
{
    static TStartEnv changes;
    return changes;
}
} // namespace

void SetEnvRemembered(const char* name, const char* value)
{
    TStartEnv& changes = StartEnv();
    // Only the first change records the start value, so a later call cannot overwrite it with the
    // program's own value.
    if (!changes.count(name)) {
        const char* old = std::getenv(name);
        changes[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    setenv(name, value, 1);
}

const TStartEnv& GetStartEnvChanges()
{
    return StartEnv();
}

void InstallReleaseAssertHandler()
{
#ifdef NDEBUG
    wxSetAssertHandler(QuietAssertHandler);
#endif
}

namespace {
// Does nothing; it only keeps the signal from ending the process.
void OnFileSizeLimit(int) {}
} // namespace

void CatchFileSizeLimit()
{
    struct sigaction action = {};
    action.sa_handler = OnFileSizeLimit;
    sigemptyset(&action.sa_mask);
    sigaction(SIGXFSZ, &action, nullptr);
}
