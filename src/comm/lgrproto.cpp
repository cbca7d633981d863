/*
 * Builds request frames and checks and decodes reply bytes of the logger protocol, without
 * touching a channel; each checksum is LgrSum. The decoded header gives the device identification
 * bytes and the start and end addresses. TLgrRecLayout turns the devices' frame sizes into slot
 * and record sizes, from which RecordCount, BlockRecords and LgrBlockAt split the ring memory into
 * block requests.
 */
#include "lgrproto.h"

#include <wx/debug.h>

#include <algorithm>

std::uint8_t LgrSum(const std::uint8_t* data, int n)
{
    // Summed unsigned and truncated once at the end, so carries drop out: bytes 0xFF and 0x02 give
    // 0x01.
    unsigned sum = 0;
    for (int i = 0; i < n; ++i)
        sum += data[i];
    return static_cast<std::uint8_t>(sum);
}

TLgrBytes LgrExtFrame(int cmd, int par)
{
    // The three zero bytes pad the frame to seven bytes before the sum, which becomes the eighth.
    TLgrBytes f = {LgrCmd::Ext, LgrCmd::ExtSub, static_cast<std::uint8_t>(cmd), static_cast<std::uint8_t>(par), 0, 0, 0};
    f.push_back(LgrSum(f.data(), 7));
    return f;
}

bool LgrExtReplyOk(const std::uint8_t* reply, int got, int n)
{
    // The first two reply bytes are left out of the sum; n >= 3 keeps the count n - 3 from going
    // negative.
    return got == n && n >= 3 && reply[n - 1] == LgrSum(reply + 2, n - 3);
}

int LgrTypeOfByte(int b)
{
    switch (b) {
    case 0xA2:
    case 0xA8:
    case 0xD1:
        return 168;
    case LgrReply::TypeStork:
        return 163;
    default:
        return -1;
    }
}

int LgrModeOfByte(int b)
{
    switch (b) {
    case LgrReply::ModeDL1:
        return 0;
    case LgrReply::ModeDL2:
        return 1;
    case LgrReply::ModeCan:
        return 2;
    case LgrReply::ModeTransfer:
        return 3;
    default:
        return -1;
    }
}

int LgrSetModeByte(int logMode)
{
    switch (logMode) {
    case 0:
        return LgrReply::SetModeDL;
    case 1:
        return LgrReply::SetModeCan;
    default:
        return -1;
    }
}

int LgrAbspByte(int kind, int value)
{
    switch (kind) {
    case 1:
        // Kind 1 stores the interval in steps of 20 above 128: 60 gives 60 / 20 + 128 = 131.
        return (value / 20 + 128) & 0xFF;
    case 2:
        return value & 0xFF;
    default:
        return -1;
    }
}

void LgrAbspOfByte(int b, int& kind, int& value)
{
    // The reverse of LgrAbspByte: 131 gives kind 1 with (131 - 128) * 20 = 60; bytes of 128 and
    // below are read as kind 2 with the byte as value.
    if (b > 128) {
        kind = 1;
        value = (b - 128) * 20;
    } else {
        kind = 2;
        value = b;
    }
}

int TLgrCfgCanLog::GetNode(int iDev) const
{
    wxCHECK_MSG(iDev >= 0 && iDev < AnzMax, 0, "iDev < TAnzDevMax");
    return m_Node[iDev];
}

void TLgrCfgCanLog::SetNode(int iDev, int node)
{
    wxCHECK_RET(iDev >= 0 && iDev < AnzMax, "iDev < TAnzDevMax");
    m_Node[iDev] = node;
}

int TLgrCfgCanLog::GetFrame(int iDev) const
{
    wxCHECK_MSG(iDev >= 0 && iDev < AnzMax, 0, "iDev < TAnzDevMax");
    return m_Frame[iDev];
}

void TLgrCfgCanLog::SetFrame(int iDev, int frame)
{
    wxCHECK_RET(iDev >= 0 && iDev < AnzMax, "iDev < TAnzDevMax");
    m_Frame[iDev] = frame;
}

TLgrBytes LgrCanCfgBytes(const TLgrCfgCanLog& cfg, bool zeroRest)
{
    TLgrBytes b{static_cast<std::uint8_t>(cfg.m_Anz)};
    for (int i = 0; i < TLgrCfgCanLog::AnzMax; ++i) {
        const bool used = !zeroRest || i < cfg.m_Anz;
        b.push_back(static_cast<std::uint8_t>(used ? cfg.m_Node[i] : 0));
        b.push_back(static_cast<std::uint8_t>(used ? cfg.m_Frame[i] : 0));
    }
    return b;
}

TLgrBytes LgrCanCfgRequest(const TLgrCfgCanLog& cfg)
{
    TLgrBytes r{LgrCmd::WriteCan};
    const TLgrBytes body = LgrCanCfgBytes(cfg, true);
    r.insert(r.end(), body.begin(), body.end());
    // The sum covers the command byte too: 18 bytes are summed into a 19th.
    r.push_back(LgrSum(r.data(), static_cast<int>(r.size())));
    return r;
}

bool LgrDecodeCanCfg(const std::uint8_t* reply, int got, TLgrCfgCanLog& cfg)
{
    // All three checks come before any store, so cfg only changes on a valid reply; all 8 pairs
    // are then copied even when the count is smaller.
    if (got != 18 || reply[17] != LgrSum(reply, 17) || reply[0] > TLgrCfgCanLog::AnzMax)
        return false;
    cfg.m_Anz = reply[0];
    for (int i = 0; i < TLgrCfgCanLog::AnzMax; ++i) {
        cfg.m_Node[i] = reply[1 + 2 * i];
        cfg.m_Frame[i] = reply[2 + 2 * i];
    }
    return true;
}

namespace {

void PutReversed(TLgrBytes& out, const int (&octets)[4])
{
    for (int i = 3; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(octets[i]));
}

void GetReversed(const std::uint8_t* in, int (&octets)[4])
{
    for (int i = 0; i < 4; ++i)
        octets[i] = in[3 - i];
}

void PutU16(TLgrBytes& out, int v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8 & 0xFF));
}

} // namespace

TLgrBytes LgrEthernetBytes(const TLgrCfgEthernet& cfg)
{
    TLgrBytes b;
    PutReversed(b, cfg.m_IP);
    PutReversed(b, cfg.m_Mask);
    PutReversed(b, cfg.m_Gateway);
    b.push_back(static_cast<std::uint8_t>(cfg.m_StorkNr));
    PutU16(b, cfg.m_HttpPort);
    PutU16(b, cfg.m_QvPort);
    b.push_back(LgrSum(b.data(), static_cast<int>(b.size())));
    return b;
}

void LgrDecodeEthernet(const std::uint8_t* bytes, TLgrCfgEthernet& cfg)
{
    GetReversed(bytes, cfg.m_IP);
    GetReversed(bytes + 4, cfg.m_Mask);
    GetReversed(bytes + 8, cfg.m_Gateway);
    cfg.m_StorkNr = bytes[12];
    cfg.m_HttpPort = bytes[13] | bytes[14] << 8;
    cfg.m_QvPort = bytes[15] | bytes[16] << 8;
}

int LgrAddrOfPos(int pos)
{
    // Each 256-byte page of the linear position takes 512 addresses, so bit 8 stays clear:
    // position 0x1234 gives 0x12 * 512 + 0x34 = 0x2434.
    return (pos >> 8) * 512 + (pos & 0xFF);
}

int LgrPosOfAddr(int addr)
{
    // Drops bit 8 and keeps 11 page bits: 0x2434 gives 0x12 * 256 + 0x34 = 0x1234 again.
    return ((addr >> 9) & 0x7FF) * 256 + (addr & 0xFF);
}

int LgrU24(const std::uint8_t* p)
{
    return p[0] | p[1] << 8 | p[2] << 16;
}

void LgrPutU24(TLgrBytes& out, int v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8 & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 16 & 0xFF));
}

namespace {

struct TIdType {
    int id;
    int type;
};
// Pairs of header identification byte and device type code; both lookups scan linearly and return
// the first match.
const TIdType IdTypes[] = {{0x48, 48},  {0x4A, 16},  {0x4B, 96},  {0x4C, 80},  {0x4D, 64},  {0x4E, 32},
                           {0x53, 112}, {0x5A, 144}, {0x76, 128}, {0x77, 133}, {0x78, 132}};

} // namespace

int LgrDevTypeOfId(int id)
{
    for (const TIdType& e : IdTypes)
        if (e.id == id)
            return e.type;
    return -1;
}

int LgrIdOfDevType(int type)
{
    for (const TIdType& e : IdTypes)
        if (e.type == type)
            return e.id;
    return -1;
}

int LgrHeaderAnzDev(int modeByte)
{
    switch (modeByte) {
    case LgrReply::ModeDL1:
        return 1;
    case LgrReply::ModeDL2:
        return 2;
    case LgrReply::ModeCan:
        return 0;
    default:
        return -1;
    }
}

bool LgrDecodeHeader(const TLgrBytes& reply, TLgrHeader& header)
{
    const int size = static_cast<int>(reply.size());
    if (size < 5 || reply[0] != LgrReply::HeaderOk)
        return false;
    // n is the device count the mode byte gives; the identification bytes begin at 5, after 0F,
    // the mode byte and the 3-byte counter.
    int n = LgrHeaderAnzDev(reply[1]);
    int at = 5;
    if (n < 0)
        return false;
    // A CAN header carries its count in byte 5, which moves the identification bytes one on.
    if (n == 0) {
        if (size < 6)
            return false;
        n = reply[at++];
    }
    // More devices than any setup holds is a damaged header, not a bigger logger.
    if (n > LgrAnzDevMax || size != at + LgrHeaderTailSize(n))
        return false;
    if (reply[size - 1] != LgrSum(reply.data(), size - 1))
        return false;
    header.m_ModeByte = reply[1];
    header.m_Counter = LgrU24(&reply[2]);
    header.m_Ids.assign(reply.begin() + at, reply.begin() + at + n);
    header.m_Start = LgrU24(&reply[at + n]);
    header.m_End = LgrU24(&reply[at + n + 3]);
    return true;
}

TLgrRecLayout::TLgrRecLayout(const std::vector<int>& frameSizes, bool can) : m_FrameSizes(frameSizes)
{
    wxCHECK_RET(!frameSizes.empty(), "a record layout needs a device");
    const int largest = *std::max_element(frameSizes.begin(), frameSizes.end());
    const int n = static_cast<int>(frameSizes.size());
    // The unit is the smallest power of two from 8, capped at 128, that holds the largest frame
    // plus 3 counter bytes: a 20-byte frame needs 23, giving 32.
    m_SlotUnit = 8;
    while (m_SlotUnit < largest + 3 && m_SlotUnit < 128)
        m_SlotUnit *= 2;
    if (largest > 125) {
        wxFAIL_MSG("CLgrBaseGrebeStork::ReadoutRawLoggedData");
        m_SlotBytes = 16;
    } else {
        // One unit per device: two devices with 32-byte units make 64-byte slots.
        m_SlotBytes = n * m_SlotUnit;
    }

    // On the data line the 3-byte counter follows the first frame: frames of 20 and 10 bytes lie
    // at 0 and 23, the counter at 20, and a record takes 33 bytes.
    int at = 0;
    if (can) {
        m_CounterAt = 0;
        at = 3;
    }
    for (int i = 0; i < n; ++i) {
        m_FrameAt.push_back(at);
        at += frameSizes[i];
        if (!can && i == 0) {
            m_CounterAt = at;
            at += 3;
        }
    }
    m_RecBytes = at;
}

int TLgrRecLayout::FrameAt(int iDev) const
{
    wxCHECK_MSG(iDev >= 0 && iDev < AnzDev(), 0, "iDev < m_DataDevs.size()");
    return m_FrameAt[iDev];
}

int TLgrRecLayout::FrameSize(int iDev) const
{
    wxCHECK_MSG(iDev >= 0 && iDev < AnzDev(), 0, "iDev < m_DataDevs.size()");
    return m_FrameSizes[iDev];
}

int TLgrRecLayout::RecordCount(int start, int end) const
{
    // A start past the end means the ring has wrapped, and every slot is counted.
    if (start > end)
        return Slots();
    const int q = LgrPosOfAddr(end) / m_SlotBytes;
    // A slot reaching past LgrMemSize is not counted: with 48-byte slots, slot 10922 would end at
    // 524304, beyond 524288.
    const int upToEnd = (q + 1) * m_SlotBytes > LgrMemSize ? q : q + 1;
    // Not wrapped: the records lie from the start slot on (slots before it hold none).
    return std::max(upToEnd - LgrPosOfAddr(start) / m_SlotBytes, 0);
}

int TLgrRecLayout::BlockRecords(bool tcp) const
{
    // At least one record, whatever the slot size: a block of none would never end.
    return std::clamp((tcp ? 0x200 : 0x2000) / m_SlotBytes, 1, 255);
}

void LgrBlockAt(const TLgrRecLayout& layout, int start, int done, int count, int max, int& pos, int& n)
{
    const int e = layout.SlotBytes();
    n = std::min(max, count - done);
    const int startPos = LgrPosOfAddr(start);
    // Slots from the start slot to the last one come first and blocks there stop at the memory's
    // end; later records continue from position 0. With 100 slots, start in slot 90 and 12 done,
    // the block begins at slot 2.
    const int toEnd = layout.Slots() - startPos / e;
    if (done < toEnd) {
        pos = startPos + done * e;
        n = std::min(n, toEnd - done);
    } else {
        pos = (done - toEnd) * e;
    }
}

TLgrBytes LgrBlockRequest(int addr, int n)
{
    TLgrBytes r{LgrCmd::Block, static_cast<std::uint8_t>(addr & 0xFF), static_cast<std::uint8_t>(addr >> 8 & 0xFF),
                static_cast<std::uint8_t>(addr >> 16 & 0xFF), static_cast<std::uint8_t>(n)};
    r.push_back(LgrSum(r.data(), 5));
    return r;
}
