// The Raven simulator (tools/peers/ravensim.py) in the tests: a scenario in a
// temporary folder, built into a copy of the SD card or served as the device on the
// network or behind the web portal.
#pragma once

#include "commtest.h"
#include "interfacehttp.h"
#include "setupdata.h"

#include <memory>
#include <string>
#include <vector>

class TRavenScenario {
public:
    // json: the scenario, as the simulator describes it.
    explicit TRavenScenario(const std::string& json);

    const wxString& ScenarioFile() const { return m_ScenarioFile; }
    // Builds the SD-card copy into the folder name of the temporary folder; its path.
    wxString BuildSdCard(const wxString& name = "sd") const;
    wxString File(const wxString& name) const { return m_Dir.File(name); }

private:
    TTempDir m_Dir;
    wxString m_ScenarioFile;
};

// The device on 127.0.0.1 over HTTP with the device account of the settings.
class TRavenDevice {
public:
    explicit TRavenDevice(const TRavenScenario& scenario, std::vector<std::string> more = {});

    THttpPeer& Peer() { return *m_pPeer; }
    // A new channel to it, not opened.
    std::unique_ptr<CHttpPortLocal> Channel() const;
    // The paths of the requests so far, once there are at least atLeast.
    std::vector<std::string> Paths(size_t atLeast = 0);
    // A Raven setup that reaches it over the local network.
    TSetupData Setup() const;
    // The device's files as it serves them.
    wxString Root() const { return m_Root; }

private:
    wxString m_Root;
    std::unique_ptr<THttpPeer> m_pPeer;
};

// The simulator behind the web portal; the logger is "ABC123".
class TRavenPortal : public TPortalPeer {
public:
    explicit TRavenPortal(const TRavenScenario& scenario, std::vector<std::string> more = {});
};

// The path of each request line of a peer ("GET host path ...").
std::vector<std::string> RequestPaths(const std::vector<std::string>& requests);
