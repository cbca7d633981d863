// The scenario of the logger simulator: which logger it plays, what its memory holds
// and which faults it shows. A text file of "key = value" lines; '#' starts a comment.
//
//   logger = grebe | stork          type byte A8 or A3 (typebyte = XX overrides)
//   firmware = 215, bootsector = 3  version numbers (0..255)
//   mode = dl | can                 data line (one or two devices) or CAN bus
//   modebyte = A2                   mode reply byte (A2: transfer mode) until a mode is written
//   devices = 128 48                device type codes in logging order
//   ids = 76 48                     header identification bytes (hex), instead of
//                                   those of the devices (any number, for damaged headers)
//   can.nodes = 1 2, can.frames = 1 1, can.count = 2
//   abspkrit = 83                   storage-criterion byte (hex)
//   node = 62                       Stork CAN node
//   ip = 192.168.0.10, mask = ..., gateway = ..., storknr = 1, httpport = 80, qvport = 1234
//   records = 100 | full            records in memory
//   oldest = 0                      slot of the oldest record (the ring wraps behind it)
//   start = 000000, end = FFFFFF    header addresses (hex) instead of those of the records
//   counter.first = 1000, counter.step = 6   time counter of record 0 and its steps
//   interruption = 40 5 30          at record 40 the counter restarts at 5; the device
//                                   clock jumps by 30 minutes more than the counter says
//   glitch = 25 2099-01-01 00:00:00 the device clock stamps record 25 with this time
//                                   (one record, the counter goes on as usual)
//   counter = 2000                  counter of the header (default: one step after the last)
//   clock = 2024-05-01 12:00:00     device clock of record 0 (models with a clock)
//   dev1.ana = 9:215+1%100 9:300    analog values of device 1: unit:value, optionally
//                                   +step per record and %period of the steps;
//                                   values not given are those of a zeroed frame
//   dev1.dig = 1 0 t                digital values: 0, 1, t (toggles per record), T
//   current = 100                   record index whose values the current values show
//                                   (default: the one after the last logged, cleared or not)
//   current.none = 1                current values: "no values yet"
//   current.busy = 5                CAN current values: busy, wait 5 s
//   baud = 115200                   paces the replies like a serial line (0: no pacing)
//   tcp = 1                         serve TCP on 127.0.0.1 (Stork only; default on)
//   port = 0                        TCP port (0: any free port)
//   idle = 30                       seconds without a request after which it ends
//   fault = AC badsum 1-4           faults: command (AA, AC, 81, X18 for the extended
//                                   command 18, ...), kind (badsum, short, drop, busy,
//                                   close) and the numbers of the requests it hits
//                                   (counted over the whole run; "all" for every one)
#pragma once

#include <wx/string.h>

#include <map>
#include <string>
#include <vector>

struct TSimValueRule {
    int unit = 0;
    int base = 0;
    int step = 0;
    int period = 0;   // 0: no period

    int At(int record) const { return base + step * (period > 0 ? record % period : record); }
};

struct TSimDigRule {
    char kind = '0';  // '0', '1', 't', 'T'
    bool At(int record) const
    {
        return kind == '1' || (kind == 't' && record % 2 == 1) || (kind == 'T' && record % 2 == 0);
    }
};

struct TSimDeviceRules {
    std::vector<TSimValueRule> ana;
    std::vector<TSimDigRule> dig;
};

struct TSimFault {
    std::string kind;           // badsum, short, drop, busy, close
    std::vector<int> hits;      // request numbers, 1-based; empty with all
    bool all = false;
    bool Hits(int n) const;
};

struct TSimScenario {
    bool stork = false;
    int typeByte = -1;              // -1: by the logger kind
    int firmware = 0;
    int bootsector = 0;
    bool can = false;
    int modeByte = -1;              // -1: by mode and devices
    std::vector<int> devices;
    std::vector<int> ids;           // empty: by the devices
    std::vector<int> canNodes, canFrames;
    int canCount = -1;              // -1: the number of devices
    int abspByte = 0x83;
    int node = 1;
    int ip[4] = {192, 168, 0, 10}, mask[4] = {255, 255, 255, 0}, gateway[4] = {192, 168, 0, 1};
    int storkNr = 1, httpPort = 80, qvPort = 4000;

    int records = 0;                // -1: full
    int oldest = 0;
    int startAddr = -1;             // -1: by the records
    int endAddr = -1;
    int counterFirst = 1000;
    int counterStep = 6;
    int interruptAt = -1;
    int interruptCounter = 0;
    int interruptMinutes = 0;
    int glitchAt = -1;
    wxString glitchClock;
    int headerCounter = -1;         // -1: one step after the last record
    wxString clock = "2024-05-01 12:00:00";
    std::map<int, TSimDeviceRules> values;   // by 0-based device index
    int current = -1;               // -1: the record after the last logged
    bool currentNone = false;
    int currentBusy = 0;

    int baud = 0;
    bool tcp = true;
    int port = 0;
    int idleSeconds = 30;
    std::map<std::string, std::vector<TSimFault>> faults;   // by command name

    // Reads the file; false with a text for the first line it cannot take.
    bool Load(const wxString& path, wxString& error);
    bool Parse(const std::string& text, wxString& error);

    // The fault kind for request number n of the command, or empty.
    std::string FaultFor(const std::string& cmd, int n) const;

private:
    bool AddFault(const std::string& value);
    bool AddDeviceRules(const std::string& key, const std::string& value);
};
