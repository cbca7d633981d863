/*
 * Plays the logger's side of its byte protocol for one or more sessions. Init copies the scenario,
 * builds the device models and the record layout, and Fill writes the scenario's records into an
 * image of the logger memory. Receive collects each session's bytes and cuts them into requests by
 * the length their first byte implies. It passes each request to Handle, which logs it, counts it
 * per command name over all sessions, lets Answer build the reply and then applies a scenario
 * fault. Answer keeps its changes in its own scenario copy and in memory, so writes show in later
 * replies to every session.
 */
#include "simlogger.h"

#include "bytearray.h"
#include "datumuhrzeit.h"
#include "device.h"
#include "frameencoder.h"
#include "messwerte.h"

#include <wx/datetime.h>

#include <algorithm>
#include <cstdio>

namespace {

// Gives upper-case hex pairs separated by single spaces, e.g. "AA 01 FF".
std::string Hex(const TLgrBytes& b)
{
    std::string s;
    char buf[4];
    for (std::uint8_t c : b) {
        std::snprintf(buf, sizeof buf, s.empty() ? "%02X" : " %02X", c);
        s += buf;
    }
    return s;
}

void Append(TLgrBytes& out, const TLgrBytes& b)
{
    out.insert(out.end(), b.begin(), b.end());
}

// Appends the checksum of the bytes from index from to the end; from 0 covers the whole reply.
void AppendSum(TLgrBytes& out, int from)
{
    out.push_back(LgrSum(out.data() + from, static_cast<int>(out.size()) - from));
}

TLgrBytes ToBytes(const TByteArray& a)
{
    return TLgrBytes(a.GetData(), a.GetData() + a.GetSize());
}

} // namespace

CSimLogger::CSimLogger() = default;
CSimLogger::~CSimLogger() = default;

bool CSimLogger::Init(const TSimScenario& scenario, wxString& error)
{
    m_Sc = scenario;
    std::vector<int> frameSizes;
    for (int type : m_Sc.devices) {
        if (!CDevice::IsDevType(type)) {
            error = wxString::Format("no device model %d", type);
            return false;
        }
        m_Devs.emplace_back(CDevice::Create(type));
        frameSizes.push_back(m_Devs.back()->GetLoggerFrameSize());
    }
    // Without devices there is no layout, so no records can be stored and Block requests get no
    // reply.
    if (!frameSizes.empty())
        m_pLayout = std::make_unique<TLgrRecLayout>(frameSizes, m_Sc.can);
    // "records = full" becomes every slot of the layout.
    if (m_Sc.records == -1)
        m_Sc.records = m_pLayout ? m_pLayout->Slots() : 0;
    if (m_Sc.records > 0 && (!m_pLayout || m_Sc.records > m_pLayout->Slots() || m_Sc.oldest >= m_pLayout->Slots())) {
        error = "the records do not fit the memory of these devices";
        return false;
    }
    // Keeps the count loaded at start. A later Clear does not change it, so the default current
    // values still follow the last record logged before the clear.
    m_Logged = std::max(m_Sc.records, 0);

    // CAN settings that are not given default to one entry per device, with nodes 1, 2, ... and
    // frame 1.
    m_CanCfg.m_Anz = m_Sc.canCount >= 0 ? m_Sc.canCount : static_cast<int>(m_Sc.devices.size());
    for (int i = 0; i < TLgrCfgCanLog::AnzMax; ++i) {
        m_CanCfg.m_Node[i] = i < static_cast<int>(m_Sc.canNodes.size()) ? m_Sc.canNodes[i] : i + 1;
        m_CanCfg.m_Frame[i] = i < static_cast<int>(m_Sc.canFrames.size()) ? m_Sc.canFrames[i] : 1;
    }
    std::copy(std::begin(m_Sc.ip), std::end(m_Sc.ip), m_Ethernet.m_IP);
    std::copy(std::begin(m_Sc.mask), std::end(m_Sc.mask), m_Ethernet.m_Mask);
    std::copy(std::begin(m_Sc.gateway), std::end(m_Sc.gateway), m_Ethernet.m_Gateway);
    m_Ethernet.m_StorkNr = m_Sc.storkNr;
    m_Ethernet.m_HttpPort = m_Sc.httpPort;
    m_Ethernet.m_QvPort = m_Sc.qvPort;
    SetAddresses();
    return true;
}

int CSimLogger::CounterAt(int record) const
{
    // With counter.first 1000, step 6 and interruption 40 5, record 39 has 1234, record 40
    // restarts at 5 and record 41 has 11.
    if (m_Sc.interruptAt >= 0 && record >= m_Sc.interruptAt)
        return m_Sc.interruptCounter + (record - m_Sc.interruptAt) * m_Sc.counterStep;
    return m_Sc.counterFirst + record * m_Sc.counterStep;
}

TMesswerte CSimLogger::ValuesAt(int iDev, int record) const
{
    const CDevice& dev = *m_Devs[iDev];
    // What a zeroed frame decodes to stands for the values the scenario leaves out.
    TByteArray frame(dev.GetLoggerFrameSize()), stored(dev.GetLogMesswSize());
    dev.GetDevMessw(stored, frame);
    TMesswerte values(dev.GetAnzAnalog(), dev.GetAnzDigital());
    dev.GetLogMessw(values, stored);

    const auto it = m_Sc.values.find(iDev);
    if (it == m_Sc.values.end())
        return values;
    const TSimDeviceRules& rules = it->second;
    // Only the channels that both the device and the rules have are replaced. With 9:215+1%100,
    // record 150 gets unit 9 and value 265.
    for (int k = 0; k < std::min(values.AnzAnalog(), static_cast<int>(rules.ana.size())); ++k)
        values.m_Analog[k] = TMesswAnalog(TEinheit(rules.ana[k].unit), rules.ana[k].At(record));
    for (int k = 0; k < std::min(values.AnzDigital(), static_cast<int>(rules.dig.size())); ++k)
        values.m_Digital[k] = TMesswDigital(1, rules.dig[k].At(record));
    return values;
}

void CSimLogger::Fill()
{
    // Memory starts erased to 0xFF, and with no records both addresses say none.
    m_Mem.assign(LgrMemSize, 0xFF);
    m_Start = m_End = LgrAddrNone;
    if (m_Sc.records <= 0)
        return;
    wxDateTime clock0;
    // A clock that does not parse falls back to 1 May 2024, 12:00.
    if (!clock0.ParseFormat(m_Sc.clock, "%Y-%m-%d %H:%M:%S"))
        clock0 = wxDateTime(1, wxDateTime::May, 2024, 12);

    const TLgrRecLayout& lay = *m_pLayout;
    const int e = lay.SlotBytes();
    for (int i = 0; i < m_Sc.records; ++i) {
        // Record i lives in slot (oldest + i) mod slots, so with 100 slots, oldest 98 and 5
        // records the slots are 98, 99, 0, 1 and 2.
        const int pos = (m_Sc.oldest + i) % lay.Slots() * e;
        const int counter = CounterAt(i);
        // The three counter bytes are stored low byte first.
        for (int b = 0; b < 3; ++b)
            m_Mem[pos + lay.CounterAt() + b] = static_cast<std::uint8_t>(counter >> (8 * b));
        // Each counter step stands for 10 seconds, so with step 6 the records are one minute
        // apart.
        wxDateTime when = clock0 + wxTimeSpan::Seconds(static_cast<wxLongLong>(i) * m_Sc.counterStep * 10);
        if (m_Sc.interruptAt >= 0 && i >= m_Sc.interruptAt)
            when += wxTimeSpan::Minutes(m_Sc.interruptMinutes);
        if (i == m_Sc.glitchAt && !when.ParseFormat(m_Sc.glitchClock, "%Y-%m-%d %H:%M:%S"))
            when = wxDateTime(1, wxDateTime::Jan, 2099, 0);
        TDatumUhrzeit clock;
        clock.Set(when);
        for (int k = 0; k < lay.AnzDev(); ++k) {
            TByteArray frame;
            EncodeLoggerFrame(*m_Devs[k], ValuesAt(k, i), clock, frame);
            std::copy(frame.GetData(), frame.GetData() + frame.GetSize(), m_Mem.begin() + pos + lay.FrameAt(k));
        }
    }
    // Start is the oldest slot and end the newest: 98 and 2 in the wrapped example above.
    m_Start = LgrAddrOfPos(m_Sc.oldest * e);
    m_End = LgrAddrOfPos((m_Sc.oldest + m_Sc.records - 1) % lay.Slots() * e);
}

void CSimLogger::SetAddresses()
{
    Fill();
    // The header address overrides take effect after Fill; Clear resets them before it calls Fill
    // directly.
    if (m_Sc.startAddr >= 0)
        m_Start = m_Sc.startAddr;
    if (m_Sc.endAddr >= 0)
        m_End = m_Sc.endAddr;
}

void CSimLogger::Log(const std::string& tag, const std::string& text)
{
    if (m_Log)
        m_Log(tag + " " + text);
}

int CSimLogger::RequestLength(const TSimSession& session) const
{
    // After an accepted Ethernet write command, the next request is the settings block, whatever
    // its first byte is.
    if (session.m_AwaitEthernet)
        return LgrEthernetSize;
    switch (session.m_In.front()) {
    case LgrCmd::Ext:
        return 8;
    case LgrAck[0]:
    case LgrCmd::WriteMode:
    case LgrCmd::WriteAbsp:
        return 2;
    case LgrCmd::WriteCan:
        return 19;
    case LgrCmd::AktMessw:
        // In CAN mode a current-values request carries a device byte.
        return m_Sc.can ? 2 : 1;
    case LgrCmd::Block:
        return 6;
    // An unknown byte is taken on its own, so Answer drops it without a reply and the next byte
    // starts a new request.
    default:
        return 1;
    }
}

void CSimLogger::Receive(TSimSession& session, const std::uint8_t* data, int n, TLgrBytes& out, bool& close)
{
    session.m_In.insert(session.m_In.end(), data, data + n);
    close = false;
    // Stops after a request that asked to close; any bytes after it stay in m_In.
    while (!session.m_In.empty() && !close) {
        // The length is worked out again for each request, because an answered request can change
        // it, e.g. an Ethernet write command or a mode change.
        const int len = RequestLength(session);
        // An incomplete request waits for more bytes or for DropPartial.
        if (static_cast<int>(session.m_In.size()) < len)
            return;
        const TLgrBytes req(session.m_In.begin(), session.m_In.begin() + len);
        session.m_In.erase(session.m_In.begin(), session.m_In.begin() + len);
        TLgrBytes reply;
        Handle(session, req, reply, close);
        Append(out, reply);
    }
}

void CSimLogger::DropPartial(TSimSession& session)
{
    if (session.m_In.empty())
        return;
    Log(session.m_Tag, "incomplete " + Hex(session.m_In));
    session.m_In.clear();
    // A timed-out Ethernet payload must not make the next request be read as one.
    session.m_AwaitEthernet = false;
}

std::string CSimLogger::CommandName(const TSimSession& session, const TLgrBytes& req) const
{
    char buf[8];
    // The settings block shares the name of the extended command that announces it, so both count
    // toward one fault counter.
    if (session.m_AwaitEthernet)
        std::snprintf(buf, sizeof buf, "X%02X", LgrCmd::WriteEthernet);
    else if (req[0] == LgrCmd::Ext)
        std::snprintf(buf, sizeof buf, "X%02X", req[2]);
    else
        std::snprintf(buf, sizeof buf, "%02X", req[0]);
    return buf;
}

void CSimLogger::Handle(TSimSession& session, const TLgrBytes& req, TLgrBytes& reply, bool& close)
{
    Log(session.m_Tag, Hex(req));
    const std::string cmd = CommandName(session, req);
    // Counted over all sessions, so "fault = AC badsum 2" hits the second AC request of the whole
    // run.
    const std::string fault = m_Sc.FaultFor(cmd, ++m_Requests[cmd]);
    // "busy" replaces only the header reply and, in CAN mode, the current values. It returns
    // before Answer, so nothing changes; for other commands it has no effect.
    if (fault == "busy" && req[0] == LgrCmd::Header) {
        reply = {LgrReply::Busy};
        return;
    }
    if (fault == "busy" && req[0] == LgrCmd::AktMessw && m_Sc.can) {
        reply = CanBusyReply();
        return;
    }
    // Answer runs even for drop and close, so a write or a clear takes effect although its reply
    // is lost.
    reply = Answer(session, req);
    if (fault == "close") {
        reply.clear();
        close = true;
    } else if (fault == "drop") {
        reply.clear();
    } else if (fault == "badsum" && !reply.empty()) {
        // Raises the last byte by one, wrapping 0xFF to 0x00.
        ++reply.back();
    } else if (fault == "short" && !reply.empty()) {
        reply.pop_back();
    }
}

TLgrBytes CSimLogger::Answer(TSimSession& session, const TLgrBytes& req)
{
    if (session.m_AwaitEthernet) {
        session.m_AwaitEthernet = false;
        // Byte 17 must be the sum of bytes 0 to 16. A bad block gets no reply, but the wait for it
        // has already ended.
        if (req[17] != LgrSum(req.data(), 17))
            return {};
        LgrDecodeEthernet(req.data(), m_Ethernet);
        return {LgrAck[0], LgrAck[1]};
    }
    switch (req[0]) {
    case LgrCmd::Ext: {
        // Extended requests carry their sum in byte 7; a mismatch gets no reply.
        if (req[7] != LgrSum(req.data(), 7))
            return {};
        TLgrBytes reply = ExtAnswer(req);
        // Only an accepted Ethernet write makes the next request the settings block, and only a
        // Stork accepts one.
        session.m_AwaitEthernet = req[2] == LgrCmd::WriteEthernet && !reply.empty();
        return reply;
    }
    case LgrCmd::ReadMode:
        if (m_Sc.modeByte >= 0)
            return {static_cast<std::uint8_t>(m_Sc.modeByte)};
        // Without an override, CAN mode or the device count picks the byte: two devices give DL2,
        // and any other count gives DL1.
        return {m_Sc.can ? LgrReply::ModeCan : m_Sc.devices.size() == 2 ? LgrReply::ModeDL2 : LgrReply::ModeDL1};
    case LgrCmd::WriteMode:
        // Only the two set-mode bytes are accepted and echoed. The new mode also changes the
        // length of current-values requests.
        if (req[1] != LgrReply::SetModeDL && req[1] != LgrReply::SetModeCan)
            return {};
        m_Sc.can = req[1] == LgrReply::SetModeCan;
        m_Sc.modeByte = -1;   // a written mode ends the transfer mode
        return {req[1]};
    case LgrCmd::ReadAbsp: {
        TLgrBytes reply{0x10, static_cast<std::uint8_t>(m_Sc.abspByte)};
        AppendSum(reply, 0);
        return reply;
    }
    case LgrCmd::WriteAbsp:
        m_Sc.abspByte = req[1];
        return {req[1]};
    case LgrCmd::ReadCan:
        return CanCfgReply();
    case LgrCmd::WriteCan:
        // Byte 1 is the entry count, at most AnzMax; bytes 2 and 3, 4 and 5, and so on are node
        // and frame pairs.
        if (req[18] != LgrSum(req.data(), 18) || req[1] > TLgrCfgCanLog::AnzMax)
            return {};
        m_CanCfg.m_Anz = req[1];
        for (int i = 0; i < TLgrCfgCanLog::AnzMax; ++i) {
            m_CanCfg.m_Node[i] = req[2 + 2 * i];
            m_CanCfg.m_Frame[i] = req[3 + 2 * i];
        }
        return {LgrCmd::WriteCan};
    case LgrCmd::Header:
        return HeaderReply();
    case LgrCmd::AktMessw:
        // The CAN device byte is 1-based: 1 asks for device index 0.
        return CurrentValues(m_Sc.can ? req[1] - 1 : -1);
    case LgrCmd::Block:
        return BlockReply(req);
    case LgrCmd::End:
        return {LgrCmd::End};
    case LgrCmd::Clear:
        // Empties memory and drops the address overrides, so the header then reports no addresses
        // and, unless overridden, counter.first.
        m_Sc.records = 0;
        m_Sc.startAddr = m_Sc.endAddr = -1;
        Fill();
        return {LgrCmd::Clear};
    default:
        return {};   // the acknowledgement "!C" and anything unknown
    }
}

TLgrBytes CSimLogger::ExtAnswer(const TLgrBytes& req)
{
    const int cmd = req[2];
    // Extended replies start with 0x10 and the command; the final AppendSum(reply, 2) covers only
    // the bytes after these two.
    TLgrBytes reply{0x10, static_cast<std::uint8_t>(cmd)};
    switch (cmd) {
    case LgrCmd::Type:
        reply.push_back(static_cast<std::uint8_t>(m_Sc.typeByte >= 0 ? m_Sc.typeByte
                                                  : m_Sc.stork           ? LgrReply::TypeStork
                                                                          : LgrReply::TypeGrebe));
        reply.push_back(0x01);
        break;
    case LgrCmd::Version:
        reply.push_back(static_cast<std::uint8_t>(m_Sc.bootsector));
        reply.push_back(static_cast<std::uint8_t>(m_Sc.firmware));
        break;
    case LgrCmd::ReadNode:
    case LgrCmd::WriteNode:
        // Node and Ethernet commands work on a Stork only; a Grebe gives no reply.
        if (!m_Sc.stork)
            return {};
        if (cmd == LgrCmd::WriteNode)
            m_Sc.node = req[3];
        reply.insert(reply.end(), {static_cast<std::uint8_t>(m_Sc.node), 0, 0, 0});
        break;
    case LgrCmd::ReadEthernet:
        if (!m_Sc.stork)
            return {};
        Append(reply, LgrEthernetBytes(m_Ethernet));
        return reply;   // the settings end with their own sum
    case LgrCmd::WriteEthernet:
        if (!m_Sc.stork)
            return {};
        // This acknowledgement has no sum; the settings block follows as the next request.
        return {LgrAck[0], LgrAck[1]};
    default:
        return {};
    }
    AppendSum(reply, 2);
    return reply;
}

TLgrBytes CSimLogger::CanCfgReply() const
{
    TLgrBytes reply = LgrCanCfgBytes(m_CanCfg, false);
    AppendSum(reply, 0);
    return reply;
}

TLgrBytes CSimLogger::HeaderReply() const
{
    std::vector<int> ids = m_Sc.ids;
    if (ids.empty())
        for (int type : m_Sc.devices)
            ids.push_back(LgrIdOfDevType(type));
    int counter = m_Sc.headerCounter;
    if (counter < 0)
        counter = m_Sc.records > 0 ? CounterAt(m_Sc.records - 1) + m_Sc.counterStep : m_Sc.counterFirst;

    // Derived from the number of ids, not from the mode byte or the devices; CAN adds a count byte
    // before the ids.
    const int modeByte = m_Sc.can ? LgrReply::ModeCan : ids.size() == 2 ? LgrReply::ModeDL2 : LgrReply::ModeDL1;
    TLgrBytes reply{LgrReply::HeaderOk, static_cast<std::uint8_t>(modeByte)};
    LgrPutU24(reply, counter);
    if (m_Sc.can)
        reply.push_back(static_cast<std::uint8_t>(ids.size()));
    for (int id : ids)
        reply.push_back(static_cast<std::uint8_t>(id));
    LgrPutU24(reply, m_Start);
    LgrPutU24(reply, m_End);
    AppendSum(reply, 0);
    return reply;
}

TLgrBytes CSimLogger::BlockReply(const TLgrBytes& req) const
{
    // The request holds the command, a 3-byte address, the record count in byte 4 and the sum in
    // byte 5.
    if (req[5] != LgrSum(req.data(), 5) || !m_pLayout)
        return {};
    const int e = m_pLayout->SlotBytes();
    const int m = m_pLayout->RecBytes();
    const int pos = LgrPosOfAddr(LgrU24(&req[1]));
    TLgrBytes reply;
    // Reads count records of RecBytes each from slots SlotBytes apart, wrapping at the end of
    // memory; a count of 0 gives only the sum byte.
    for (int r = 0; r < req[4]; ++r) {
        const int at = (pos + r * e) % LgrMemSize;
        for (int b = 0; b < m; ++b)
            reply.push_back(m_Mem[(at + b) % LgrMemSize]);
    }
    AppendSum(reply, 0);
    return reply;
}

TLgrBytes CSimLogger::CanBusyReply() const
{
    // The wait time defaults to 5; the third byte is the first two added together, cut to a byte.
    const int w = m_Sc.currentBusy > 0 ? m_Sc.currentBusy : 5;
    return {LgrReply::CanBusy, static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(LgrReply::CanBusy + w)};
}

TLgrBytes CSimLogger::CurrentValues(int index) const
{
    // Order: "no values" wins over busy, busy applies only to CAN requests, and the values come
    // last.
    if (m_Sc.currentNone)
        return {LgrReply::NoValues};
    if (m_Sc.currentBusy > 0 && index >= 0)
        return CanBusyReply();
    // The default record is one past the last one loaded; ValuesAt computes it from the rules,
    // since it is not in memory.
    const int record = m_Sc.current >= 0 ? m_Sc.current : m_Logged;
    const int anz = static_cast<int>(m_Devs.size());
    const int first = index >= 0 ? index : 0;
    // A data-line request gets at most the first two devices. A CAN request gets its one device,
    // and an index out of range gets no reply.
    const int last = index >= 0 ? index : std::min(anz, 2) - 1;
    if (first < 0 || last >= anz)
        return {};
    TLgrBytes reply;
    for (int k = first; k <= last; ++k) {
        TByteArray block;
        EncodeLoggerMessw(*m_Devs[k], ValuesAt(k, record), block);
        // Each device block starts with its device id, and one sum covers the whole reply.
        reply.push_back(static_cast<std::uint8_t>(m_Devs[k]->GetDevID()));
        Append(reply, ToBytes(block));
    }
    AppendSum(reply, 0);
    return reply;
}
