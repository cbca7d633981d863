// What a read-out yields before it is checked and written into the day log files:
// time points with the values of every device, each built on a device-information
// block that names the devices and their values.
#pragma once

#include "datumuhrzeit.h"
#include "loggeddevinfo.h"
#include "messwerte.h"

#include <memory>
#include <vector>

// One time point as read from a logger.
class TLoggedZeitp {
public:
    // Values sized by the block's entries. The block is not owned and must not be
    // null (asserted; the time point then has no values).
    explicit TLoggedZeitp(const TLoggedDevInfoBlock* pInfo);

    const TLoggedDevInfoBlock* m_pInfo;
    std::vector<TMesswerte> m_Messw;   // one per device of the block
    int m_Counter = 0;                  // the logger's time counter (10-second steps)
    TDatum m_Datum;                     // zero until set
    TUhrzeit m_Uhrzeit;
    bool m_bInvalid = false;            // dropped by the read-out's checks
};

// The time points of one read-out, in read order, and the blocks they are built on.
class TLoggedData {
public:
    // Empties a new object and asks the log-file writer to compare every time
    // point's layout.
    void Init();
    // Takes the block over and appends count time points built on it; the index of
    // the first of them.
    int AddZeitp(std::unique_ptr<TLoggedDevInfoBlock> info, int count);
    // Deletes every time point and block; the flag stays.
    void Clear();

    int AnzZeitp() const { return static_cast<int>(m_ZpArr.size()); }

    std::vector<TLoggedZeitp> m_ZpArr;
    std::vector<std::unique_ptr<TLoggedDevInfoBlock>> m_InfoArr;
    bool m_ForceLayoutCheck = false;
};
