/*
 * Checks a graph's device and analog value against a device list, and keeps a statistics profile's
 * chart type within its three kinds.
 */
#include "statprofile.h"

#include "profile.h"

#include <wx/debug.h>

bool TStatProfilGraph::IsInDevList(const CDevList& devs) const
{
    return IsDevAnaInDevList(devs, Dev, Mw);
}

void TStatProfilData::SetDiagrType(int type)
{
    if (type >= DiagrGruppiert && type <= DiagrGestapelt100) {
        m_DiagrType = type;
        return;
    }
    wxFAIL_MSG("TStatProfilData::SetDiagrType");
    m_DiagrType = DiagrGruppiert;
}
