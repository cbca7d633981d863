/*
 * Turns the scenario text into TSimScenario fields. Load reads the whole file as UTF-8 and hands
 * it to Parse, which takes one "key = value" line at a time after cutting off a '#' comment and
 * trimming blanks. A "fault" key goes to AddFault, keys such as "dev1.ana" go to AddDeviceRules,
 * and any other key goes to its setter in a table. The first line that fails stops the load, and
 * the error names its line number. Plain settings keep the last value given, while fault and
 * device-rule lines add up. FaultFor is the lookup used while serving.
 */
#include "scenario.h"

#include <wx/ffile.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <sstream>

bool TSimFault::Hits(int n) const
{
    // "all" wins over the list; otherwise n must be one of the expanded request numbers.
    return all || std::find(hits.begin(), hits.end(), n) != hits.end();
}

namespace {

std::string Trim(const std::string& s)
{
    // Carriage returns count as blanks, so files with CRLF line ends parse the same way.
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::vector<std::string> Words(const std::string& s)
{
    std::istringstream in(s);
    std::vector<std::string> w;
    for (std::string t; in >> t;)
        w.push_back(t);
    return w;
}

// The whole word must be a number in the base: "12x" fails and an empty word fails, while strtol's
// sign and, in base 16, a "0x" prefix are accepted.
bool ToInt(const std::string& s, int base, int& v)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    const long l = std::strtol(s.c_str(), &end, base);
    if (*end != '\0')
        return false;
    v = static_cast<int>(l);
    return true;
}

// An empty or blank value gives an empty list and succeeds.
bool Ints(const std::string& s, int base, std::vector<int>& out)
{
    out.clear();
    for (const std::string& w : Words(s)) {
        int v = 0;
        if (!ToInt(w, base, v))
            return false;
        out.push_back(v);
    }
    return true;
}

bool Octets(const std::string& s, int (&out)[4])
{
    std::vector<int> v;
    std::string spaced = s;
    std::replace(spaced.begin(), spaced.end(), '.', ' ');
    if (!Ints(spaced, 10, v) || v.size() != 4)
        return false;
    std::copy(v.begin(), v.end(), out);
    return true;
}

// unit:base[+step[%period]]
bool ValueRule(const std::string& w, TSimValueRule& r)
{
    // "9:215+1%100": unit 9 comes before the colon. The period 100 is split off first, then the
    // step 1, which leaves the base 215. Parts that are missing keep their defaults of 0.
    const auto colon = w.find(':');
    if (colon == std::string::npos || !ToInt(w.substr(0, colon), 10, r.unit))
        return false;
    std::string rest = w.substr(colon + 1);
    const auto pct = rest.find('%');
    if (pct != std::string::npos) {
        if (!ToInt(rest.substr(pct + 1), 10, r.period))
            return false;
        rest.resize(pct);
    }
    // The search starts at index 1, so a sign in front of the base, as in "-3+1", is not taken for
    // the step separator.
    const auto plus = rest.find('+', 1);
    if (plus != std::string::npos) {
        if (!ToInt(rest.substr(plus + 1), 10, r.step))
            return false;
        rest.resize(plus);
    }
    return ToInt(rest, 10, r.base);
}

bool Hits(const std::vector<std::string>& words, TSimFault& f)
{
    // words[0] is the command and words[1] the kind, so hits start at index 2. "1-4" adds 1, 2, 3
    // and 4, and a reversed range such as "4-1" adds nothing.
    for (std::size_t i = 2; i < words.size(); ++i) {
        if (words[i] == "all") {
            f.all = true;
            continue;
        }
        const auto dash = words[i].find('-');
        int from = 0, to = 0;
        if (dash == std::string::npos) {
            if (!ToInt(words[i], 10, from))
                return false;
            to = from;
        } else if (!ToInt(words[i].substr(0, dash), 10, from) || !ToInt(words[i].substr(dash + 1), 10, to)) {
            return false;
        }
        for (int n = from; n <= to; ++n)
            f.hits.push_back(n);
    }
    return true;
}

} // namespace

bool TSimScenario::Load(const wxString& path, wxString& error)
{
    wxFFile file(path, "rb");
    wxString text;
    if (!file.IsOpened() || !file.ReadAll(&text, wxConvUTF8)) {
        error = "cannot read " + path;
        return false;
    }
    return Parse(text.utf8_string(), error);
}

bool TSimScenario::Parse(const std::string& text, wxString& error)
{
    using TSetter = std::function<bool(const std::string&)>;
    // Each helper returns a setter that holds a reference to its member, so calling the setter
    // writes that field of this scenario.
    auto integer = [](int& field) { return TSetter([&field](const std::string& v) { return ToInt(v, 10, field); }); };
    auto hex = [](int& field) { return TSetter([&field](const std::string& v) { return ToInt(v, 16, field); }); };
    auto flag = [](bool& field) {
        return TSetter([&field](const std::string& v) {
            int i = 0;
            // Any nonzero number turns the flag on, but only "0" or "1" let the line pass; "2"
            // sets the flag and still fails the load.
            field = ToInt(v, 10, i) && i != 0;
            return v == "0" || v == "1";
        });
    };
    auto octets = [](int (&field)[4]) { return TSetter([&field](const std::string& v) { return Octets(v, field); }); };
    const std::map<std::string, TSetter> setters = {
        {"logger", [this](const std::string& v) { stork = v == "stork"; return v == "stork" || v == "grebe"; }},
        {"typebyte", hex(typeByte)},
        {"firmware", integer(firmware)},
        {"bootsector", integer(bootsector)},
        {"mode", [this](const std::string& v) { can = v == "can"; return v == "can" || v == "dl"; }},
        {"modebyte", hex(modeByte)},
        {"devices", [this](const std::string& v) { return Ints(v, 10, devices); }},
        {"ids", [this](const std::string& v) { return Ints(v, 16, ids); }},
        {"can.nodes", [this](const std::string& v) { return Ints(v, 10, canNodes); }},
        {"can.frames", [this](const std::string& v) { return Ints(v, 10, canFrames); }},
        {"can.count", integer(canCount)},
        {"abspkrit", hex(abspByte)},
        {"node", integer(node)},
        {"ip", octets(ip)},
        {"mask", octets(mask)},
        {"gateway", octets(gateway)},
        {"storknr", integer(storkNr)},
        {"httpport", integer(httpPort)},
        {"qvport", integer(qvPort)},
        {"records", [this](const std::string& v) { return v == "full" ? (records = -1, true) : ToInt(v, 10, records); }},
        {"oldest", integer(oldest)},
        {"start", hex(startAddr)},
        {"end", hex(endAddr)},
        {"counter.first", integer(counterFirst)},
        {"counter.step", integer(counterStep)},
        {"interruption",
         [this](const std::string& v) {
             std::vector<int> n;
             // Two or three numbers: the record, the restart counter and the optional extra
             // minutes (default 0). "40 5 30" gives 40, 5 and 30.
             if (!Ints(v, 10, n) || n.size() < 2 || n.size() > 3)
                 return false;
             interruptAt = n[0];
             interruptCounter = n[1];
             interruptMinutes = n.size() > 2 ? n[2] : 0;
             return true;
         }},
        {"glitch",
         [this](const std::string& v) {
             const auto space = v.find(' ');
             if (space == std::string::npos || !ToInt(v.substr(0, space), 10, glitchAt))
                 return false;
             // The clock text is only stored here; Fill parses it and uses a fixed time if it does
             // not parse.
             glitchClock = wxString::FromUTF8(Trim(v.substr(space + 1)));
             return true;
         }},
        {"counter", integer(headerCounter)},
        {"clock", [this](const std::string& v) { clock = wxString::FromUTF8(v); return true; }},
        {"current", integer(current)},
        {"current.none", flag(currentNone)},
        {"current.busy", integer(currentBusy)},
        {"baud", integer(baud)},
        {"tcp", flag(tcp)},
        {"port", integer(port)},
        {"idle", integer(idleSeconds)},
    };

    std::istringstream in(text);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        // Everything from the first '#' on is a comment, even inside a value.
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty())
            continue;
        const auto eq = line.find('=');
        const std::string key = eq == std::string::npos ? line : Trim(line.substr(0, eq));
        const std::string value = eq == std::string::npos ? std::string() : Trim(line.substr(eq + 1));
        bool ok = false;
        // A line without '=' is an error, and so is a key that matches nothing, because ok stays
        // false.
        if (eq == std::string::npos)
            ok = false;
        else if (key == "fault")
            ok = AddFault(value);
        else if (key.rfind("dev", 0) == 0 && key.size() > 3 && std::isdigit(static_cast<unsigned char>(key[3])))
            ok = AddDeviceRules(key, value);
        else if (const auto it = setters.find(key); it != setters.end())
            ok = it->second(value);
        if (!ok) {
            error = wxString::Format("scenario line %d: %s", lineNo, wxString::FromUTF8(line));
            return false;
        }
    }
    return true;
}

bool TSimScenario::AddFault(const std::string& value)
{
    // "AC badsum 1-4" gives command AC, kind badsum and hits 1 to 4. At least one hit word is
    // required, and the kind is not checked here.
    const std::vector<std::string> w = Words(value);
    TSimFault f;
    if (w.size() < 3 || !Hits(w, f))
        return false;
    f.kind = w[1];
    // Several faults for one command are kept in file order.
    faults[w[0]].push_back(f);
    return true;
}

bool TSimScenario::AddDeviceRules(const std::string& key, const std::string& value)
{
    const auto dot = key.find('.');
    int dev = 0;
    // "dev2.ana" gives dev 2, which is stored at index 1. A missing dot, a non-numeric number part
    // or dev 0 fails.
    if (dot == std::string::npos || !ToInt(key.substr(3, dot - 3), 10, dev) || dev < 1)
        return false;
    const std::string what = key.substr(dot + 1);
    TSimDeviceRules& rules = values[dev - 1];
    // Repeated lines for the same key add more channels instead of replacing the earlier ones.
    for (const std::string& w : Words(value)) {
        if (what == "ana") {
            TSimValueRule r;
            if (!ValueRule(w, r))
                return false;
            rules.ana.push_back(r);
        } else if (what == "dig" && w.size() == 1 && std::string("01tT").find(w[0]) != std::string::npos) {
            rules.dig.push_back(TSimDigRule{w[0]});
        } else {
            return false;
        }
    }
    return true;
}

std::string TSimScenario::FaultFor(const std::string& cmd, int n) const
{
    // The first fault in file order whose hits include n decides; with none, the result is empty.
    const auto it = faults.find(cmd);
    if (it != faults.end())
        for (const TSimFault& f : it->second)
            if (f.Hits(n))
                return f.kind;
    return {};
}
