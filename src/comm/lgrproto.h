// The byte protocol of the Grebe and Stork loggers as pure functions over byte
// buffers: request bytes, the checks and decoding of replies, the logging header and
// the layout of the logger's ring memory. Nothing here talks to a channel.
#pragma once

#include <cstdint>
#include <vector>

using TLgrBytes = std::vector<std::uint8_t>;

// Command bytes. The extended commands travel in an 8-byte frame (LgrExtFrame).
namespace LgrCmd {
constexpr std::uint8_t Ext = 0x20;
constexpr std::uint8_t ExtSub = 0x10;   // second byte of every extended frame
constexpr std::uint8_t ReadMode = 0x81;
constexpr std::uint8_t WriteMode = 0x22;
constexpr std::uint8_t ReadAbsp = 0x95;
constexpr std::uint8_t WriteAbsp = 0x96;
constexpr std::uint8_t ReadCan = 0x97;
constexpr std::uint8_t WriteCan = 0x98;
constexpr std::uint8_t Header = 0xAA;
constexpr std::uint8_t AktMessw = 0xAB;
constexpr std::uint8_t Block = 0xAC;
constexpr std::uint8_t End = 0xAD;
constexpr std::uint8_t Clear = 0xAF;
// Extended commands.
constexpr std::uint8_t Type = 0x18;
constexpr std::uint8_t Version = 0x29;
constexpr std::uint8_t ReadNode = 0x31;
constexpr std::uint8_t WriteNode = 0x32;
constexpr std::uint8_t ReadEthernet = 0x33;
constexpr std::uint8_t WriteEthernet = 0x34;
} // namespace LgrCmd

// Reply bytes with a meaning of their own.
namespace LgrReply {
constexpr std::uint8_t HeaderOk = 0x0F;
constexpr std::uint8_t Busy = 0xAA;         // first byte of a header reply: ask again later
constexpr std::uint8_t NoValues = 0xAB;     // current values not there yet
constexpr std::uint8_t CanBusy = 0xBA;      // CAN current values: busy, wait given
constexpr std::uint8_t ModeDL1 = 0xA8;
constexpr std::uint8_t ModeDL2 = 0xD1;
constexpr std::uint8_t ModeCan = 0xDC;
constexpr std::uint8_t ModeTransfer = 0xA2;
constexpr std::uint8_t SetModeDL = 0x80;
constexpr std::uint8_t SetModeCan = 0x8C;
constexpr std::uint8_t TypeGrebe = 0xA8;    // also 0xA2 and 0xD1
constexpr std::uint8_t TypeStork = 0xA3;
} // namespace LgrReply

// The acknowledgement "!C" of a reply longer than 2 bytes.
constexpr std::uint8_t LgrAck[2] = {0x21, 0x43};
constexpr int LgrAckWaitMs = 50;
// Wait before the read-out reconnects a TCP channel.
constexpr int LgrReconnectWaitMs = 50;

// Sum modulo 256 of n bytes.
std::uint8_t LgrSum(const std::uint8_t* data, int n);

// 20 10 command parameter 00 00 00 sum(0..6).
TLgrBytes LgrExtFrame(int cmd, int par = 0);
// Replies of the extended commands carry the sum of bytes 2..n-2 in their last byte;
// valid when exactly n bytes came.
bool LgrExtReplyOk(const std::uint8_t* reply, int got, int n);

// Logger type code of the type byte of a type reply: 168 Grebe, 163 Stork, -1 other.
int LgrTypeOfByte(int b);
// Logging mode of the reply to 81: 0 data line with one device, 1 with two, 2 CAN,
// 3 transfer mode, -1 unknown.
int LgrModeOfByte(int b);
// Byte of the write-mode command for a setup log mode (0 data line, 1 CAN); -1 for
// any other value.
int LgrSetModeByte(int logMode);

// Storage criterion: kind 1 (interval, seconds) or 2 (temperature difference) and its
// byte. -1 for another kind.
int LgrAbspByte(int kind, int value);
void LgrAbspOfByte(int b, int& kind, int& value);

// Logged CAN devices: node and data record of each of up to 8 entries.
struct TLgrCfgCanLog {
    static constexpr int AnzMax = 8;
    int m_Anz = 0;
    int m_Node[AnzMax] = {};
    int m_Frame[AnzMax] = {};

    // An index of 8 or more asserts; the getters then give 0, the setters do nothing.
    int GetNode(int iDev) const;
    void SetNode(int iDev, int node);
    int GetFrame(int iDev) const;
    void SetFrame(int iDev, int frame);
};
// Count and the 8 node/record pairs (17 bytes); pairs beyond the count are 0 when
// zeroRest is set.
TLgrBytes LgrCanCfgBytes(const TLgrCfgCanLog& cfg, bool zeroRest);
// The write-CAN-configuration request: 98, the 17 bytes, sum(0..17).
TLgrBytes LgrCanCfgRequest(const TLgrCfgCanLog& cfg);
// Reply to 97: 18 bytes with sum(0..16) last. A count above 8 is a damaged reply.
bool LgrDecodeCanCfg(const std::uint8_t* reply, int got, TLgrCfgCanLog& cfg);

// The Stork's network settings; addresses in writing order (192.168.0.10 -> 192, 168, 0, 10).
struct TLgrCfgEthernet {
    int m_IP[4] = {};
    int m_Mask[4] = {};
    int m_Gateway[4] = {};
    int m_StorkNr = 0;
    int m_HttpPort = 0;
    int m_QvPort = 0;
};
constexpr int LgrEthernetSize = 18;
// Addresses last octet first, number, ports little-endian, then the sum of the 17 bytes.
TLgrBytes LgrEthernetBytes(const TLgrCfgEthernet& cfg);
// The 18 bytes back (the sum is not checked here).
void LgrDecodeEthernet(const std::uint8_t* bytes, TLgrCfgEthernet& cfg);

// ---- Logging header and memory ----

constexpr int LgrMemSize = 0x80000;
constexpr int LgrAddrNone = 0xFFFFFF;
constexpr int LgrAnzDevMax = 8;

// Addresses skip bit 8: linear position <-> 24-bit address.
int LgrAddrOfPos(int pos);
int LgrPosOfAddr(int addr);
// Little-endian 24-bit number at p.
int LgrU24(const std::uint8_t* p);
void LgrPutU24(TLgrBytes& out, int v);

// Device type code of a header identification byte, -1 for none known; and back
// (-1 for a type no logger names).
int LgrDevTypeOfId(int id);
int LgrIdOfDevType(int type);

// What the header reply says.
struct TLgrHeader {
    int m_ModeByte = 0;           // A8, D1 or DC
    int m_Counter = 0;            // time counter at the time of asking
    std::vector<int> m_Ids;       // identification bytes in logging order
    int m_Start = LgrAddrNone;    // address of the oldest record
    int m_End = LgrAddrNone;      // address of the newest record

    // 0 data line, 1 CAN bus (the setup's LogMode).
    int LogMode() const { return m_ModeByte == LgrReply::ModeCan ? 1 : 0; }
    int AnzDev() const { return static_cast<int>(m_Ids.size()); }
    bool IsEmpty() const { return m_Start >= LgrAddrNone || m_End >= LgrAddrNone; }
};
// Devices of a header with this mode byte: 1 or 2, 0 when a count byte follows (CAN),
// -1 for a byte that is no mode.
int LgrHeaderAnzDev(int modeByte);
// Bytes behind the device count: the identification bytes, start, end and the sum.
inline int LgrHeaderTailSize(int anzDev) { return anzDev + 7; }
// Decodes a whole header reply, beginning with 0F; false for a wrong length, mode or
// sum, and for more than 8 devices.
bool LgrDecodeHeader(const TLgrBytes& reply, TLgrHeader& header);

// Where the parts of a record lie: in memory (slots) and in a block reply.
class TLgrRecLayout {
public:
    // frameSizes: the devices' frame sizes in logging order (at least one device);
    // can: CAN-bus logging (counter first), else the counter follows the first frame.
    TLgrRecLayout(const std::vector<int>& frameSizes, bool can);

    int SlotUnit() const { return m_SlotUnit; }        // s
    int SlotBytes() const { return m_SlotBytes; }      // E
    int RecBytes() const { return m_RecBytes; }        // M
    int Slots() const { return LgrMemSize / m_SlotBytes; }
    int AnzDev() const { return static_cast<int>(m_FrameAt.size()); }
    int CounterAt() const { return m_CounterAt; }
    int FrameAt(int iDev) const;
    int FrameSize(int iDev) const;

    // Records of a memory from start to end (addresses, neither empty).
    int RecordCount(int start, int end) const;
    // Records per block request.
    int BlockRecords(bool tcp) const;

private:
    int m_SlotUnit = 16;
    int m_SlotBytes = 16;
    int m_RecBytes = 3;
    int m_CounterAt = 0;
    std::vector<int> m_FrameAt;
    std::vector<int> m_FrameSizes;
};

// The block at records done F of C: its linear position and its number of records
// (at most max; never across the end of the memory).
void LgrBlockAt(const TLgrRecLayout& layout, int start, int done, int count, int max, int& pos, int& n);
// AC, the address, n and the sum of these five.
TLgrBytes LgrBlockRequest(int addr, int n);
