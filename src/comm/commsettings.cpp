/*
 * Holds one process-wide TCommSettings, built on first use; SetCommSettings overwrites it.
 */
#include "commsettings.h"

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
