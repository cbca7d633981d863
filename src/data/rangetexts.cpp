/*
 * Translated labels for the from- and to-dates.
 */
#include "rangetexts.h"

#include <wx/intl.h>

wxString GetVonTxt()
{
    return _("von:");
}

wxString GetBisTxt()
{
    return _("bis:");
}
