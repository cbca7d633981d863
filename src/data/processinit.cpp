#include "processinit.h"

#include <wx/debug.h>
#include <wx/log.h>

#include <clocale>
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

bool InitProcessLocale()
{
    if (std::setlocale(LC_CTYPE, "") && IsUtf8CharType())
        return true;
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
        if (std::setlocale(LC_CTYPE, name) && IsUtf8CharType())
            return true;
    return false;
}

void InstallReleaseAssertHandler()
{
#ifdef NDEBUG
    wxSetAssertHandler(QuietAssertHandler);
#endif
}
