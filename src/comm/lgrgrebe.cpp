/*
 * Implements the byte protocol shared by Grebe and Stork loggers over a CInterface. Most commands
 * run inside LgrAttempt, so a failed exchange is repeated up to GetAnzTries times. Reading the
 * memory goes WaitForHeader, then a record layout from the devices' frame sizes, then checksummed
 * block requests copied into TRawLoggedData, then ReadoutLoggedData converting each frame into
 * logged values. The current-value reads return numeric codes and a wait in seconds instead of
 * retrying. CLgrGrebe forwards to the shared code, and CLgrStork adds its version texts and the
 * CAN-node and Ethernet commands.
 */
#include "lgrgrebe.h"

#include "devlist.h"
#include "lgrexchange.h"
#include "loggeddata.h"
#include "tcpport.h"
#include "yield.h"

#include <wx/debug.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

// Bytes of the reply to a block request are read in portions of at most this many.
constexpr int BlockReadPortion = 10000;
// Wait of a data-line logger that has no current values yet, in seconds.
constexpr int NoValuesWait = 10;

// Steps of the current values after the device's type byte t: its n value bytes and
// the sum over everything before it, from t on.
int ReadDevValues(CInterface& ch, std::uint8_t t, TByteArray& values, const CDevice& dev, int& wait)
{
    // Returns 0 when the values were copied, 2 after a short read, 3 after a bad sum and 4 when
    // another device type answered.
    if (t != dev.GetDevID())
        return 4;
    const int n = dev.GetLoggerMesswSize();
    TLgrBytes reply{t};
    // The n + 1 bytes are the n values and the sum byte. Because reply starts with t, the sum
    // covers t too: for n = 6, reply has 8 bytes and byte 7 must equal the sum of bytes 0 to 6.
    if (!LgrReadAppend(ch, reply, n + 1))
        return 2;
    if (reply.back() != LgrSum(reply.data(), n + 1))
        return 3;
    std::copy(reply.begin() + 1, reply.begin() + 1 + n, values.GetData());
    wait = 0;
    return 0;
}

bool FitsValues(const TByteArray& values, const CDevice& dev)
{
    // Asserts and returns false when the target array is smaller than the device's value count, so
    // the later copies cannot run past it. Callers map false to code 2.
    wxCHECK_MSG(values.GetSize() >= dev.GetLoggerMesswSize(), false, "values smaller than the device's");
    return true;
}

// Reads a block reply of len bytes; false when a portion came short.
bool ReadBlock(CInterface& ch, TLgrBytes& reply, int len)
{
    // Example: len 25001 is read as 10000, 10000 and 5001 bytes. The first short portion stops the
    // read.
    reply.clear();
    for (int left = len; left > 0; left -= BlockReadPortion)
        if (!LgrReadAppend(ch, reply, std::min(left, BlockReadPortion)))
            return false;
    return true;
}

} // namespace

void CLgrBaseGrebeStork::TRawLoggedData::Clear()
{
    // Swapping with an empty vector also releases the capacity, which clear alone would keep.
    std::vector<std::uint8_t>().swap(m_Bytes);
    m_Counters.clear();
}

bool CLgrBaseGrebeStork::ReadVersion(CInterface& ch, int& firmware, int& bootsektor)
{
    std::uint8_t reply[5];
    return LgrAttempt(ch, [&] {
        // Byte 2 of the 5-byte reply holds the boot sector and byte 3 the firmware. The reply
        // buffer is shared by the attempts, and only a fully checked reply is read from it.
        if (!LgrExtCommand(ch, LgrCmd::Version, 0, reply, 5, true))
            return false;
        bootsektor = reply[2];
        firmware = reply[3];
        return true;
    });
}

bool CLgrBaseGrebeStork::GetMode(CInterface& ch, int& mode)
{
    return LgrAttempt(ch, [&] {
        std::uint8_t b = 0;
        if (LgrExchange(ch, {LgrCmd::ReadMode}, &b, 1) != 1)
            return false;
        mode = LgrModeOfByte(b);
        return true;
    });
}

bool CLgrBaseGrebeStork::SetMode(CInterface& ch, int logMode)
{
    const int m = LgrSetModeByte(logMode);
    // An unencodable mode is rejected before any byte is sent. The device must echo the mode byte
    // to confirm it.
    wxCHECK_MSG(m >= 0, false, "CLgrBaseGrebeStork::SetMode");
    const std::uint8_t b = static_cast<std::uint8_t>(m);
    return LgrAttempt(ch, [&] { return LgrEcho(ch, {LgrCmd::WriteMode, b}, b); });
}

bool CLgrBaseGrebeStork::GetAbspKrit(CInterface& ch, int& kind, int& value)
{
    return LgrAttempt(ch, [&] {
        std::uint8_t reply[3];
        // Byte 2 of the 3-byte reply must be the sum of bytes 0 and 1, and byte 1 carries both the
        // kind and the value.
        if (LgrExchange(ch, {LgrCmd::ReadAbsp}, reply, 3) != 3 || reply[2] != LgrSum(reply, 2))
            return false;
        LgrAbspOfByte(reply[1], kind, value);
        return true;
    });
}

bool CLgrBaseGrebeStork::SetAbspKrit(CInterface& ch, int kind, int value)
{
    const int b = LgrAbspByte(kind, value);
    wxCHECK_MSG(b >= 0, false, "CLgrBaseGrebeStork::SetAbspKrit");
    const std::uint8_t byte = static_cast<std::uint8_t>(b);
    return LgrAttempt(ch, [&] { return LgrEcho(ch, {LgrCmd::WriteAbsp, byte}, byte); });
}

bool CLgrBaseGrebeStork::GetCfgCanLog(CInterface& ch, CLogger::TCfgCanLog& cfg)
{
    return LgrAttempt(ch, [&] {
        std::uint8_t reply[18];
        // The count of bytes actually read goes to the decoder together with the reply, so it sees
        // how many came.
        return LgrDecodeCanCfg(reply, LgrExchange(ch, {LgrCmd::ReadCan}, reply, 18), cfg);
    });
}

bool CLgrBaseGrebeStork::SetCfgCanLog(CInterface& ch, const CLogger::TCfgCanLog& cfg)
{
    const TLgrBytes request = LgrCanCfgRequest(cfg);
    // The request is built once. Every attempt resends it and succeeds only when the WriteCan
    // command byte comes back.
    return LgrAttempt(ch, [&] { return LgrEcho(ch, request, LgrCmd::WriteCan); });
}

int CLgrBaseGrebeStork::ReadAktMessw1Dev(CInterface& ch, TByteArray& values, const CDevice& dev, int& wait)
{
    // Codes: 0 with wait set, or values copied; 1 when the request failed; 2 for a too-small array
    // or a short read; 3 for a bad sum; 4 for an unexpected device type.
    if (!FitsValues(values, dev))
        return 2;
    std::uint8_t t = 0;
    if (LgrExchange(ch, {LgrCmd::AktMessw}, &t, 1) != 1)
        return 1;
    // A logger without values yet leaves values untouched and asks the caller to wait 10 seconds.
    if (t == LgrReply::NoValues) {
        wait = NoValuesWait;
        return 0;
    }
    return ReadDevValues(ch, t, values, dev, wait);
}

int CLgrBaseGrebeStork::ReadAktMessw2Dev(CInterface& ch, TByteArray& values1, const CDevice& dev1,
                                         TByteArray& values2, const CDevice& dev2, int& wait)
{
    if (!FitsValues(values1, dev1) || !FitsValues(values2, dev2))
        return 2;
    // The whole reply is kept in one vector because a single sum covers both devices. With n1 = 4
    // and n2 = 2 it holds id1, 4 values, id2, 2 values and the sum: 10 bytes, with byte 9 summing
    // bytes 0 to 8.
    TLgrBytes reply(1);
    if (LgrExchange(ch, {LgrCmd::AktMessw}, reply.data(), 1) != 1)
        return 1;
    if (reply[0] == LgrReply::NoValues) {
        wait = NoValuesWait;
        return 0;
    }
    if (reply[0] != dev1.GetDevID())
        return 4;
    const int n1 = dev1.GetLoggerMesswSize(), n2 = dev2.GetLoggerMesswSize();
    if (!LgrReadAppend(ch, reply, n1 + 1))
        return 2;
    // The byte after dev1's values is dev2's type, read as the last of the n1 + 1 appended bytes.
    if (reply.back() != dev2.GetDevID())
        return 4;
    if (!LgrReadAppend(ch, reply, n2 + 1))
        return 2;
    const int last = static_cast<int>(reply.size()) - 1;
    if (reply[last] != LgrSum(reply.data(), last))
        return 3;
    std::copy(reply.begin() + 1, reply.begin() + 1 + n1, values1.GetData());
    // Device 2's values start after id1, n1 values and id2. With n1 = 4 that is byte 6.
    std::copy(reply.begin() + 2 + n1, reply.begin() + 2 + n1 + n2, values2.GetData());
    wait = 0;
    return 0;
}

int CLgrBaseGrebeStork::ReadAktMesswCanDev(CInterface& ch, int iDev, TByteArray& values, const CDevice& dev,
                                           int& wait)
{
    if (!FitsValues(values, dev))
        return 2;
    std::uint8_t t = 0;
    // The index sent on the wire is one more than iDev.
    if (LgrExchange(ch, {LgrCmd::AktMessw, static_cast<std::uint8_t>(iDev + 1)}, &t, 1) != 1)
        return 1;
    // Instead of a type, a busy CAN device sends CanBusy followed by a wait in seconds and a check
    // byte.
    if (t != LgrReply::CanBusy)
        return ReadDevValues(ch, t, values, dev, wait);
    std::uint8_t ws[2];
    if (LgrRead(ch, ws, 2) != 2)
        return 2;
    // The check byte is CanBusy plus the wait, truncated to 8 bits. With a wait of 5, ws[1] must
    // be (CanBusy + 5) & 0xFF.
    if (ws[1] != static_cast<std::uint8_t>(LgrReply::CanBusy + ws[0]))
        return 3;
    wait = ws[0];
    return 0;
}

bool CLgrBaseGrebeStork::DeleteLoggedData(CInterface& ch)
{
    // Clearing succeeds when the logger echoes the Clear command byte.
    return LgrAttempt(ch, [&] { return LgrEcho(ch, {LgrCmd::Clear}, LgrCmd::Clear); });
}

bool CLgrBaseGrebeStork::ReadHeader(CInterface& ch, CLogger::TLoggingInfo& info, int& counter, int& start,
                                    int& end, int& wait)
{
    // Cleared first, so only a busy reply reports a wait.
    wait = 0;
    TLgrBytes reply(1);
    if (LgrExchange(ch, {LgrCmd::Header}, reply.data(), 1) != 1)
        return false;
    // A busy logger asks for 3 seconds. The call still counts as successful, and no header fields
    // are set.
    if (reply[0] == LgrReply::Busy) {
        wait = 3;
        return true;
    }
    if (reply[0] != LgrReply::HeaderOk || !LgrReadAppend(ch, reply, 4))
        return false;
    // The device count is packed into byte 1 of the header. A negative result means the byte
    // cannot be decoded, and 0 means the count follows in an extra byte.
    int n = LgrHeaderAnzDev(reply[1]);
    if (n < 0)
        return false;
    if (n == 0) {
        if (!LgrReadAppend(ch, reply, 1))
            return false;
        n = reply.back();
    }
    // A header that claims more devices than any setup holds is damaged.
    TLgrHeader header;
    if (n > LgrAnzDevMax || !LgrReadAppend(ch, reply, LgrHeaderTailSize(n)) || !LgrDecodeHeader(reply, header))
        return false;
    info.m_Mode = header.LogMode();
    info.SetAnzDev(header.AnzDev());
    // Only the device types come from the header here, and the remaining device fields are left to
    // GetLoggingInfo.
    for (int j = 0; j < header.AnzDev(); ++j)
        info.m_Devs[j].DevID = LgrDevTypeOfId(header.m_Ids[j]);
    counter = header.m_Counter;
    start = header.m_Start;
    end = header.m_End;
    return true;
}

bool CLgrBaseGrebeStork::WaitForHeader(CInterface& ch, CLogger::TLoggingInfo& info, int& counter, int& start,
                                       int& end, bool readOut)
{
    // Failed reads and busy replies are counted apart: GetAnzTries bounds the failures, and
    // BusyMax bounds the waits.
    int failures = 0;
    int busy = 0;
    for (;;) {
        int wait = 0;
        if (!ReadHeader(ch, info, counter, start, end, wait)) {
            if (++failures >= ch.GetAnzTries())
                return false;
            continue;
        }
        if (wait == 0)
            return true;
        // The channel stays closed for the whole wait. The result of reopening is not checked
        // here, and a channel that did not reopen shows up as a failed ReadHeader.
        ch.Close();
        for (int s = 0; s < wait; ++s) {
            wxMilliSleep(1000);
            // Each waited second runs YieldNow during a read-out and YieldApp otherwise.
            if (readOut)
                YieldNow();
            else
                YieldApp();
        }
        ch.Open();
        if (++busy >= BusyMax)
            return false;
    }
}

bool CLgrBaseGrebeStork::GetLoggingInfo(CInterface& ch, CLogger::TLoggingInfo& info)
{
    int counter = 0, start = 0, end = 0;
    if (!WaitForHeader(ch, info, counter, start, end, false))
        return false;
    // In mode 0 only the header is used. Any other mode also reads the CAN configuration, whose
    // device count must match the header's.
    if (info.m_Mode == 0)
        return true;
    CLogger::TCfgCanLog cfg;
    if (!GetCfgCanLog(ch, cfg) || cfg.m_Anz != info.AnzDev())
        return false;
    for (int j = 0; j < info.AnzDev(); ++j) {
        // In that case each device records source 1 with its CAN node and frame from the
        // configuration.
        info.m_Devs[j].LogQuelle = 1;
        info.m_Devs[j].Knoten = cfg.GetNode(j);
        info.m_Devs[j].Datensatz = cfg.GetFrame(j);
    }
    return true;
}

int CLgrBaseGrebeStork::ReadoutRawLoggedData(CInterface& ch, TRawLoggedData& raw, int& counter,
                                             const CDevList& devs, void* pCbkObj, TLgrCallback pCbkFn)
{
    raw.Clear();
    CLogger::TLoggingInfo info;
    int start = 0, end = 0;
    // The header writes straight into the caller's counter, so it is set even when a later check
    // fails.
    if (!WaitForHeader(ch, info, counter, start, end, true))
        return CLogger::rdKommFehler;
    const int anzDev = devs.GetAnzDev();
    // The logger's device count and types must match the setup's before any record is requested.
    if (info.AnzDev() != anzDev)
        return CLogger::rdAnzDevFalsch;
    for (int k = 0; k < anzDev; ++k)
        if (info.m_Devs[k].DevID != devs[k].GetDevID())
            return CLogger::rdDevTypFalsch;
    // Without devices there are no records (and no record size to divide by).
    if (anzDev == 0 || start >= LgrAddrNone || end >= LgrAddrNone)
        return CLogger::rdKeineDaten;

    std::vector<int> frameSizes;
    for (int k = 0; k < anzDev; ++k)
        frameSizes.push_back(devs[k].GetLoggerFrameSize());
    // The layout is built from the devices' frame sizes in setup order and from whether the mode
    // is 1. It yields the record count, the record size, each frame's offset and the block size.
    const TLgrRecLayout layout(frameSizes, info.m_Mode == 1);
    const int count = layout.RecordCount(start, end);
    LgrProgress(pCbkFn, pCbkObj, 0, count, LgrCallbackRecords);
    const int recBytes = layout.RecBytes();
    raw.m_RecBytes = recBytes;
    raw.m_FrameSize = frameSizes;
    raw.m_FrameAt.clear();
    for (int k = 0; k < anzDev; ++k)
        raw.m_FrameAt.push_back(layout.FrameAt(k));
    raw.m_Bytes.resize(static_cast<std::size_t>(count) * recBytes);
    // Every record gets its slot in advance, so each block is copied to done * recBytes.
    raw.m_Counters.resize(count);

    // TCP is recognised by its class and gets its own block size from the layout, plus the
    // periodic reconnects below.
    const bool tcp = dynamic_cast<CTcpPort*>(&ch) != nullptr;
    int perBlock = layout.BlockRecords(tcp);
    int failures = 0;
    int reconnect = 1;
    // After each further quarter of the memory slots the TCP link is reopened. With 1000 slots the
    // reconnects follow blocks that take done past 250, 500, 750 and so on. With fewer than 4
    // slots the quarter is 0, so every block is followed by a reconnect.
    const int quarter = layout.Slots() / 4;
    TLgrBytes reply;
    for (int done = 0; done < count;) {
        YieldNow();
        int pos = 0, n = 0;
        LgrBlockAt(layout, start, done, count, perBlock, pos, n);
        const int len = n * recBytes;
        // A block reply is n records and one sum byte over all of them.
        if (!LgrSend(ch, LgrBlockRequest(LgrAddrOfPos(pos), n)) || !ReadBlock(ch, reply, len + 1) ||
            reply[len] != LgrSum(reply.data(), len)) {
            // Failed blocks are asked for again, then in halves; the count is not
            // reset by good blocks in between.
            if (failures < 3) {
                ++failures;
            } else if (perBlock > 1) {
                perBlock /= 2;
                failures = 0;
            } else {
                // An aborted read-out leaves raw empty rather than partly filled.
                raw.Clear();
                return CLogger::rdKommFehler;
            }
            continue;
        }
        std::copy(reply.begin(), reply.begin() + len, raw.m_Bytes.begin() + static_cast<std::ptrdiff_t>(done) * recBytes);
        for (int j = 0; j < n; ++j)
            raw.m_Counters[done + j] = LgrU24(reply.data() + j * recBytes + layout.CounterAt());
        done += n;
        LgrProgress(pCbkFn, pCbkObj, done, count, LgrCallbackRecords);
        if (tcp && done > reconnect * quarter) {
            ch.Close();
            wxMilliSleep(LgrReconnectWaitMs);
            if (!ch.Open()) {
                raw.Clear();
                return CLogger::rdKommFehler;
            }
            ++reconnect;
        }
    }
    // The End command is attempted, but its result does not change the rdOk answer.
    LgrAttempt(ch, [&] { return LgrEcho(ch, {LgrCmd::End}, LgrCmd::End); });
    return CLogger::rdOk;
}

int CLgrBaseGrebeStork::ReadoutLoggedData(CInterface& ch, TLoggedData& data, int& counter, const CDevList& devs,
                                          void* pCbkObj, TLgrCallback pCbkFn)
{
    TRawLoggedData raw;
    const int result = ReadoutRawLoggedData(ch, raw, counter, devs, pCbkObj, pCbkFn);
    if (result != CLogger::rdOk)
        return result;

    const int anzDev = devs.GetAnzDev();
    // One device entry per setup device for the new time points. The first device with its own
    // clock supplies the date and time of each time point.
    auto block = std::make_unique<TLoggedDevInfoBlock>();
    int rtcDev = -1;
    for (int k = 0; k < anzDev; ++k) {
        const CDevice& dev = devs[k];
        wxASSERT_MSG(dev.HasAnzMesswFix(), "devList[iDev].HasAnzMesswFix()");
        block->emplace_back(dev.GetDevID(), dev.GetAnzAnalog(), dev.GetAnzDigital());
        if (rtcDev < 0 && dev.HasDevRTC())
            rtcDev = k;
    }
    const int count = raw.AnzZeitp();
    // AddZeitp returns the index of the first of the count new time points.
    const int first = data.AddZeitp(std::move(block), count);
    // One frame and one stored record per device for all records.
    std::vector<TByteArray> frames, stored;
    for (int k = 0; k < anzDev; ++k) {
        frames.emplace_back(raw.m_FrameSize[k]);
        stored.emplace_back(devs[k].GetLogMesswSize());
    }
    for (int i = 0; i < count; ++i) {
        TLoggedZeitp& zp = data.m_ZpArr[first + i];
        zp.m_Counter = raw.m_Counters[i];
        for (int k = 0; k < anzDev; ++k) {
            const CDevice& dev = devs[k];
            frames[k].Assign(raw.Frame(i, k), raw.m_FrameSize[k]);
            // Each frame becomes the device's stored values and then the logged values of this
            // time point. The buffers are reused for every record.
            dev.GetDevMessw(stored[k], frames[k]);
            dev.GetLogMessw(zp.m_Messw[k], stored[k]);
        }
        if (rtcDev >= 0) {
            // Without a clock device, the date and time of the time points are left as AddZeitp
            // made them.
            const TDatumUhrzeit when = devs[rtcDev].GetDevRtcZeit(frames[rtcDev]);
            zp.m_Datum = when.Datum();
            zp.m_Uhrzeit = when.Uhrzeit();
        }
    }
    return CLogger::rdOk;
}

// Each CLgrGrebe command forwards unchanged to the shared implementation.
bool CLgrGrebe::ReadVersion(CInterface& ch, int& firmware, int& bootsektor)
{
    return CLgrBaseGrebeStork::ReadVersion(ch, firmware, bootsektor);
}

wxString CLgrGrebe::GetFirmwareTxt(int version) const
{
    // Grebe firmware uses one decimal place: 23 gives "2.3".
    return wxString::Format("%d.%d", version / 10, version % 10);
}

wxString CLgrGrebe::GetBootsektorTxt(int version) const
{
    // The Grebe boot sector splits into its two hex digits: 0x21 (33) gives "2.1".
    return wxString::Format("%d.%d", version / 16, version % 16);
}

bool CLgrGrebe::GetMode(CInterface& ch, int& mode)
{
    return CLgrBaseGrebeStork::GetMode(ch, mode);
}

bool CLgrGrebe::SetMode(CInterface& ch, int logMode)
{
    return CLgrBaseGrebeStork::SetMode(ch, logMode);
}

bool CLgrGrebe::GetAbspKrit(CInterface& ch, int& kind, int& value)
{
    return CLgrBaseGrebeStork::GetAbspKrit(ch, kind, value);
}

bool CLgrGrebe::SetAbspKrit(CInterface& ch, int kind, int value)
{
    return CLgrBaseGrebeStork::SetAbspKrit(ch, kind, value);
}

bool CLgrGrebe::GetCfgCanLog(CInterface& ch, TCfgCanLog& cfg)
{
    return CLgrBaseGrebeStork::GetCfgCanLog(ch, cfg);
}

bool CLgrGrebe::SetCfgCanLog(CInterface& ch, const TCfgCanLog& cfg)
{
    return CLgrBaseGrebeStork::SetCfgCanLog(ch, cfg);
}

int CLgrGrebe::ReadAktMessw1Dev(CInterface& ch, TByteArray& values, const CDevice& dev, int& wait)
{
    return CLgrBaseGrebeStork::ReadAktMessw1Dev(ch, values, dev, wait);
}

int CLgrGrebe::ReadAktMessw2Dev(CInterface& ch, TByteArray& values1, const CDevice& dev1, TByteArray& values2,
                                const CDevice& dev2, int& wait)
{
    return CLgrBaseGrebeStork::ReadAktMessw2Dev(ch, values1, dev1, values2, dev2, wait);
}

int CLgrGrebe::ReadAktMesswCanDev(CInterface& ch, int iDev, TByteArray& values, const CDevice& dev, int& wait)
{
    return CLgrBaseGrebeStork::ReadAktMesswCanDev(ch, iDev, values, dev, wait);
}

bool CLgrGrebe::GetLoggingInfo(CInterface& ch, TLoggingInfo& info)
{
    return CLgrBaseGrebeStork::GetLoggingInfo(ch, info);
}

int CLgrGrebe::ReadoutLoggedData(CInterface& ch, TLoggedData& data, int& counter, const CDevList& devs,
                                 void* pCbkObj, TLgrCallback pCbkFn)
{
    return CLgrBaseGrebeStork::ReadoutLoggedData(ch, data, counter, devs, pCbkObj, pCbkFn);
}

bool CLgrGrebe::DeleteLoggedData(CInterface& ch)
{
    return CLgrBaseGrebeStork::DeleteLoggedData(ch);
}

wxString CLgrStork::GetFirmwareTxt(int version) const
{
    // Stork versions have two decimal places: 105 gives "1.05".
    return wxString::Format("%d.%02d", version / 100, version % 100);
}

wxString CLgrStork::GetBootsektorTxt(int version) const
{
    return wxString::Format("%d.%02d", version / 100, version % 100);
}

namespace {

// The CAN node commands: a 7-byte reply with the node in byte 2 (which must be
// expect unless that is -1).
bool NodeCommand(CInterface& ch, int cmd, int par, int& node, int expect)
{
    return LgrAttempt(ch, [&] {
        std::uint8_t reply[7];
        // Node replies are not followed by the pause after the acknowledgement. A wrong echoed
        // node counts as a failed attempt and is retried.
        if (!LgrExtCommand(ch, cmd, par, reply, 7, false) || (expect >= 0 && reply[2] != expect))
            return false;
        node = reply[2];
        return true;
    });
}

} // namespace

bool CLgrStork::GetCanKnoten(CInterface& ch, int& node)
{
    return NodeCommand(ch, LgrCmd::ReadNode, 0, node, -1);
}

bool CLgrStork::SetCanKnoten(CInterface& ch, int node)
{
    int echo = -1;
    // Only the low byte of node is echoed, so node 300 expects 44 back.
    return NodeCommand(ch, LgrCmd::WriteNode, node, echo, node & 0xFF);
}

bool CLgrStork::GetCfgEthernet(CInterface& ch, TCfgEthernet& cfg)
{
    return LgrAttempt(ch, [&] {
        std::uint8_t reply[2 + LgrEthernetSize];
        // The settings follow the 2-byte header of the extended reply.
        if (!LgrExtCommand(ch, LgrCmd::ReadEthernet, 0, reply, sizeof reply, false))
            return false;
        LgrDecodeEthernet(reply + 2, cfg);
        return true;
    });
}

bool CLgrStork::SetCfgEthernet(CInterface& ch, const TCfgEthernet& cfg)
{
    const TLgrBytes settings = LgrEthernetBytes(cfg);
    auto acked = [&ch] {
        std::uint8_t ack[2];
        // A confirmation is the two bytes of LgrAck, "!C".
        return LgrRead(ch, ack, 2) == 2 && ack[0] == LgrAck[0] && ack[1] == LgrAck[1];
    };
    return LgrAttempt(ch, [&] {
        // The frame and the settings are each confirmed in turn. Any failure repeats the whole
        // sequence from the frame on.
        return LgrSend(ch, LgrExtFrame(LgrCmd::WriteEthernet)) && acked() && LgrSend(ch, settings) && acked();
    });
}
