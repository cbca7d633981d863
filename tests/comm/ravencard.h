// A Raven's SD card written by the tests without the simulator: the info text with
// the value descriptions and the data files, byte for byte as tools/peers/ravensim.py
// builds them, so that a test can write many cards quickly. The same card as a
// scenario for the simulator (ScenarioJson), for the device on the network.
#pragma once

#include "datumuhrzeit.h"

#include <wx/string.h>

#include <cstdint>
#include <string>
#include <vector>

struct TRavenCardValue {
    int channel = 0;
    int unit = 1;
    int size = 2;   // bytes: 0, 1, 2 or 4
    std::string name;   // UTF-8
};

struct TRavenCardDevice {
    int source = 'C';   // 'C': the CAN bus, else the byte itself
    int set = 1;
    int node = 1;
    int type = 0;
    int extra = 0;
    std::vector<TRavenCardValue> values;
};

// A record as the device wrote it: the stamp of its clock (it need not exist, only
// the first record of a file must: it names the file) and one raw number per value
// description, in description order.
struct TRavenCardRecord {
    TDatumUhrzeit stamp;
    std::vector<int64_t> values;
};
using TRavenCardFile = std::vector<TRavenCardRecord>;

class TRavenCard {
public:
    // kind: the first line of the info text.
    explicit TRavenCard(std::vector<TRavenCardDevice> devices, std::string kind = "SDNova");

    // "LOG/infoh.log".
    std::vector<uint8_t> InfoBytes() const;
    // A data file; it must hold a record.
    std::vector<uint8_t> FileBytes(const TRavenCardFile& file) const;
    // "LOG/<year>/data_YYYY_MM_DD_HH_MM_SS.log" of a file beginning at first.
    static wxString FilePath(const TDatumUhrzeit& first);
    // Writes the info text and the files into folder (a file without records is
    // left out); the data files there before are removed first.
    void Write(const wxString& folder, const std::vector<TRavenCardFile>& files) const;
    // The card as a scenario for the simulator.
    std::string ScenarioJson(const std::vector<TRavenCardFile>& files) const;

private:
    std::vector<uint8_t> BlockBytes() const;

    std::vector<TRavenCardDevice> m_Devices;
    std::string m_Kind;
};

// The data files of a card's folder, their paths below it ("LOG/...") in order.
std::vector<wxString> RavenCardDataFiles(const wxString& folder);
