/*
 * Builds one CDevice per setup entry, owned by the list, and looks devices up by index with a
 * fallback for bad indexes.
 */
#include "devlist.h"

#include "device_nova.h"
#include "emptyobject.h"
#include "setupdata.h"

#include <wx/debug.h>

bool CDevList::Create(const TSetupData& setup)
{
    // The old devices go first, so a failed Create leaves only the devices built before the
    // failure.
    m_DevPtrArr.clear();
    for (int i = 0; i < setup.GetAnzDev(); ++i) {
        std::unique_ptr<CDevice> dev(CDevice::Create(setup.GetDevID(i)));
        if (!dev)
            return false;
        // Setup value counts apply only to models that do not fix their own.
        if (!dev->HasAnzMesswFix()) {
            dev->SetAnzAnalog(setup.GetAnzMwAna(i));
            dev->SetAnzDigital(setup.GetAnzMwDig(i));
        }
        m_DevPtrArr.push_back(std::move(dev));
    }
    return true;
}

CDevice& CDevList::Dev(int iDev) const
{
    if (iDev >= 0 && iDev < GetAnzDev())
        return *m_DevPtrArr[iDev];
    wxFAIL_MSG("iDev < m_DevPtrArr.size()");
    // What a caller gets after a bad index: a device without values.
    return EmptyObject<CDevKestrel>();
}
