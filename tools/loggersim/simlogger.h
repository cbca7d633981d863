// The simulated Grebe or Stork logger: its settings, its ring memory filled from the
// scenario, and its answers to the requests of one or more connections.
#pragma once

#include "lgrproto.h"
#include "scenario.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CDevice;
class TMesswerte;

// What the logger keeps per connection: the bytes of a request not complete yet.
struct TSimSession {
    std::string m_Tag;              // "pty", "tcp1", ...
    TLgrBytes m_In;
    bool m_AwaitEthernet = false;   // the 18 bytes of a network-settings write come next
};

class CSimLogger {
public:
    CSimLogger();
    ~CSimLogger();

    // Takes the scenario and fills the memory; false with a text when it cannot.
    bool Init(const TSimScenario& scenario, wxString& error);

    // Takes the bytes that came on a session and handles every complete request:
    // the replies are appended to out; close is set when the connection is to be
    // closed instead of answered.
    void Receive(TSimSession& session, const std::uint8_t* data, int n, TLgrBytes& out, bool& close);
    // Forgets an incomplete request (the line was quiet too long).
    void DropPartial(TSimSession& session);

    // Every request and event as one line: "<tag> <bytes in hex>".
    std::function<void(const std::string&)> m_Log;

private:
    int RequestLength(const TSimSession& session) const;
    void Handle(TSimSession& session, const TLgrBytes& req, TLgrBytes& reply, bool& close);
    std::string CommandName(const TSimSession& session, const TLgrBytes& req) const;
    TLgrBytes Answer(TSimSession& session, const TLgrBytes& req);
    TLgrBytes ExtAnswer(const TLgrBytes& req);
    TLgrBytes HeaderReply() const;
    TLgrBytes BlockReply(const TLgrBytes& req) const;
    TLgrBytes CurrentValues(int index) const;
    TLgrBytes CanCfgReply() const;
    TLgrBytes CanBusyReply() const;
    void Fill();
    // Fills the memory and takes the scenario's own start and end addresses.
    void SetAddresses();
    int CounterAt(int record) const;
    TMesswerte ValuesAt(int iDev, int record) const;
    void Log(const std::string& tag, const std::string& text);

    TSimScenario m_Sc;
    // Records logged since the scenario began: a clear empties the memory, but the
    // plant's meters and temperatures go on from the last of them.
    int m_Logged = 0;
    std::vector<std::unique_ptr<CDevice>> m_Devs;
    std::unique_ptr<TLgrRecLayout> m_pLayout;
    TLgrBytes m_Mem;
    int m_Start = LgrAddrNone;
    int m_End = LgrAddrNone;
    TLgrCfgCanLog m_CanCfg;
    TLgrCfgEthernet m_Ethernet;
    std::map<std::string, int> m_Requests;   // requests so far by command name
};
