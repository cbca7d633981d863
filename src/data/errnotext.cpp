/*
 * Looks the error text up in a freshly made C locale, and falls back to strerror when that locale
 * cannot be made.
 */
#include "errnotext.h"

#include <clocale>
#include <cstring>
#include <locale.h>

wxString ErrnoText(int err)
{
    const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const wxString text = wxString::FromUTF8(c ? strerror_l(err, c) : std::strerror(err));
    if (c)
        freelocale(c);
    return text;
}
