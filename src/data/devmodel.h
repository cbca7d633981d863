// What every device class answers from its type code alone.
#pragma once

#include "device.h"

// The display name of a device type code; empty for a code that is no model.
wxString DevTypeName(int type);

// A concrete device model: TBase with the type code Code.
template <class TDerived, class TBase, int Code>
class CDevModel : public TBase {
public:
    CDevice* Clone() const override { return new TDerived(static_cast<const TDerived&>(*this)); }
    int GetDevID() const override { return Code; }
    wxString GetStdBez() const override { return DevTypeName(Code); }
};
