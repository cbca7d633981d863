// What a read-out yields before it is checked and written into the day log files:
// time points with the values of every device, each built on a device-information
// block that names the devices and their values.
#pragma once

#include "bigarray.h"
#include "datumuhrzeit.h"
#include "loggeddevinfo.h"
#include "messwslice.h"

#include <deque>
#include <memory>
#include <vector>

// One time point as read from a logger. Its values live in the storage of the
// TLoggedData that made it; copies refer to the same values.
class TLoggedZeitp {
public:
    // The block is not owned and must not be null (asserted; the time point then has
    // no values). messw has one slice per entry of the block.
    TLoggedZeitp(const TLoggedDevInfoBlock* pInfo, const TMesswDevs& messw);

    const TLoggedDevInfoBlock* m_pInfo;
    TMesswDevs m_Messw;                 // one per device of the block
    int m_Counter = 0;                  // the logger's time counter (10-second steps)
    TDatum m_Datum;                     // zero until set
    TUhrzeit m_Uhrzeit;
    bool m_bInvalid = false;            // dropped by the read-out's checks
};

// The time points of one read-out, in read order, the blocks they are built on and
// their values. Not copyable: the time points refer to this object's storage.
class TLoggedData {
public:
    TLoggedData() = default;
    TLoggedData(const TLoggedData&) = delete;
    TLoggedData& operator=(const TLoggedData&) = delete;

    // Empties a new object and asks the log-file writer to compare every time
    // point's layout.
    void Init();
    // Takes the block over and appends count time points built on it, their values
    // (sized by the block's entries, all default) in one piece of storage; the index
    // of the first of them.
    int AddZeitp(std::unique_ptr<TLoggedDevInfoBlock> info, int count);
    // Deletes every time point, block and value; the flag stays.
    void Clear();

    int AnzZeitp() const { return static_cast<int>(m_ZpArr.size()); }

    TBigArray<TLoggedZeitp> m_ZpArr;
    std::vector<std::unique_ptr<TLoggedDevInfoBlock>> m_InfoArr;
    bool m_ForceLayoutCheck = false;

private:
    // The values of the time points added together: theirs in a row, one after the
    // other. A deque, so that storage added later moves none of it.
    struct TStore {
        std::vector<TMesswSlot> m_Slots;
        TBigArray<TMesswAnalog> m_Analog;
        TBigArray<TMesswDigital> m_Digital;
    };
    std::deque<TStore> m_Stores;
};
