// The device objects of one customer's setup, in setup order.
#pragma once

#include "device.h"

#include <memory>
#include <vector>

class TSetupData;

class CDevList {
public:
    CDevList() = default;
    explicit CDevList(const TSetupData& setup) { Create(setup); }
    CDevList(const CDevList&) = delete;
    CDevList& operator=(const CDevList&) = delete;

    // Replaces the devices by those of the setup, with the setup's value counts for
    // models that do not fix theirs. False at the first type code that names no
    // model; the devices before it stay in the list.
    bool Create(const TSetupData& setup);

    int GetAnzDev() const { return static_cast<int>(m_DevPtrArr.size()); }
    // An index outside the list asserts and gives a device with no values.
    CDevice& Dev(int iDev) const;
    CDevice& operator[](int iDev) const { return Dev(iDev); }

private:
    std::vector<std::unique_ptr<CDevice>> m_DevPtrArr;
};
