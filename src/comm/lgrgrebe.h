// The Grebe and Stork loggers: one byte protocol over a serial port or TCP.
#pragma once

#include "bytearray.h"
#include "logger.h"

#include <cstdint>
#include <vector>

// The protocol both loggers speak. Stateless: every operation works on the open
// channel it is given.
class CLgrBaseGrebeStork {
public:
    // The records of the memory as read, back to back in one buffer: record i's
    // bytes from i * m_RecBytes, device k's frame at m_FrameAt[k] within them.
    struct TRawLoggedData {
        std::vector<std::uint8_t> m_Bytes;
        std::vector<int> m_Counters;   // the time counter of each record
        std::vector<int> m_FrameAt;    // per device
        std::vector<int> m_FrameSize;  // per device
        int m_RecBytes = 0;

        int AnzZeitp() const { return static_cast<int>(m_Counters.size()); }
        const std::uint8_t* Frame(int iZeitp, int iDev) const
        {
            return m_Bytes.data() + static_cast<std::size_t>(iZeitp) * m_RecBytes + m_FrameAt[iDev];
        }
        void Clear();
    };

    static bool ReadVersion(CInterface& ch, int& firmware, int& bootsektor);
    static bool GetMode(CInterface& ch, int& mode);
    static bool SetMode(CInterface& ch, int logMode);
    static bool GetAbspKrit(CInterface& ch, int& kind, int& value);
    static bool SetAbspKrit(CInterface& ch, int kind, int value);
    static bool GetCfgCanLog(CInterface& ch, CLogger::TCfgCanLog& cfg);
    static bool SetCfgCanLog(CInterface& ch, const CLogger::TCfgCanLog& cfg);
    static int ReadAktMessw1Dev(CInterface& ch, TByteArray& values, const CDevice& dev, int& wait);
    static int ReadAktMessw2Dev(CInterface& ch, TByteArray& values1, const CDevice& dev1, TByteArray& values2,
                                const CDevice& dev2, int& wait);
    static int ReadAktMesswCanDev(CInterface& ch, int iDev, TByteArray& values, const CDevice& dev, int& wait);
    static bool DeleteLoggedData(CInterface& ch);

    // One exchange of the logging header. True with wait > 0 when the logger is busy
    // (no header then); true with wait 0 and the header's devices in info.
    static bool ReadHeader(CInterface& ch, CLogger::TLoggingInfo& info, int& counter, int& start, int& end,
                           int& wait);
    static bool GetLoggingInfo(CInterface& ch, CLogger::TLoggingInfo& info);
    static int ReadoutLoggedData(CInterface& ch, TLoggedData& data, int& counter, const CDevList& devs,
                                 void* pCbkObj, TLgrCallback pCbkFn);
    // The records of the memory, undecoded; result codes as ReadoutLoggedData.
    static int ReadoutRawLoggedData(CInterface& ch, TRawLoggedData& raw, int& counter, const CDevList& devs,
                                    void* pCbkObj, TLgrCallback pCbkFn);

    // Header exchanges until a header comes; a busy logger is given its wait (the
    // channel closed meanwhile), a busy read-out yields at once between the seconds.
    static bool WaitForHeader(CInterface& ch, CLogger::TLoggingInfo& info, int& counter, int& start, int& end,
                              bool readOut);
    // Number of busy answers after which the header is given up.
    static constexpr int BusyMax = 3;
};

class CLgrGrebe : public CLogger {
public:
    bool ReadVersion(CInterface& ch, int& firmware, int& bootsektor) override;
    wxString GetFirmwareTxt(int version) const override;
    wxString GetBootsektorTxt(int version) const override;
    bool GetMode(CInterface& ch, int& mode) override;
    bool SetMode(CInterface& ch, int logMode) override;
    bool GetAbspKrit(CInterface& ch, int& kind, int& value) override;
    bool SetAbspKrit(CInterface& ch, int kind, int value) override;
    bool GetCfgCanLog(CInterface& ch, TCfgCanLog& cfg) override;
    bool SetCfgCanLog(CInterface& ch, const TCfgCanLog& cfg) override;
    int ReadAktMessw1Dev(CInterface& ch, TByteArray& values, const CDevice& dev, int& wait) override;
    int ReadAktMessw2Dev(CInterface& ch, TByteArray& values1, const CDevice& dev1, TByteArray& values2,
                         const CDevice& dev2, int& wait) override;
    int ReadAktMesswCanDev(CInterface& ch, int iDev, TByteArray& values, const CDevice& dev, int& wait) override;
    bool HasDevLogQuelle() const override { return false; }
    bool GetLoggingInfo(CInterface& ch, TLoggingInfo& info) override;
    int ReadoutLoggedData(CInterface& ch, TLoggedData& data, int& counter, const CDevList& devs, void* pCbkObj,
                          TLgrCallback pCbkFn) override;
    bool HasLgrRTC() const override { return false; }
    int GetZeitTickMs() const override { return 10000; }
    bool DeleteLoggedData(CInterface& ch) override;
};

class CLgrStork : public CLgrGrebe {
public:
    using TCfgEthernet = TLgrCfgEthernet;

    wxString GetFirmwareTxt(int version) const override;
    wxString GetBootsektorTxt(int version) const override;

    // The Stork's CAN node and network settings.
    static bool GetCanKnoten(CInterface& ch, int& node);
    static bool SetCanKnoten(CInterface& ch, int node);
    static bool GetCfgEthernet(CInterface& ch, TCfgEthernet& cfg);
    static bool SetCfgEthernet(CInterface& ch, const TCfgEthernet& cfg);
};
