/*
 * Holds the one process-wide TCommSettings in a function-local static made on first use;
 * GetCommSettings reads it and SetCommSettings replaces it by copy, while DefaultDevicePassword
 * prefers a non-empty DABREL_DEVICE_PASSWORD.
 */
#include "commsettings.h"

#include <wx/utils.h>

namespace {

TCommSettings& Settings()
{
    static TCommSettings settings;
    return settings;
}

} // namespace

const TCommSettings& GetCommSettings()
{
    return Settings();
}

void SetCommSettings(const TCommSettings& settings)
{
    Settings() = settings;
}

wxString DefaultDevicePassword()
{
    wxString value;
    if (wxGetEnv("DABREL_DEVICE_PASSWORD", &value) && !value.empty())
        return value;
    return "dbrl";
}
