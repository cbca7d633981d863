/*
 * Runs the simulator script for tests. A scenario is written to a temporary folder and is then
 * either built into an SD-card folder or served by a device or portal peer, each started with the
 * scenario path followed by the caller's extra arguments. RequestPaths takes the path from each
 * logged request line.
 */
#include "ravensim.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Takes a by value and appends b to that copy, so b's items follow a's in order.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TRavenScenario::TRavenScenario(const std::string& json) : m_ScenarioFile(m_Dir.File("scenario.json"))
{
    WriteBytes(m_ScenarioFile, std::vector<uint8_t>(json.begin(), json.end()));
}

wxString TRavenScenario::BuildSdCard(const wxString& name) const
{
    const wxString folder = m_Dir.File(name);
    TPeerProcess build("ravensim.py", {"build", "--scenario", m_ScenarioFile.utf8_string(), "--sd",
                                       folder.utf8_string()});
    // A failed wait is only a non-fatal expectation, so the folder path is still returned.
    EXPECT_TRUE(build.WaitLine("BUILT", nullptr, 30000)) << "the simulator did not build the SD-card copy";
    return folder;
}

TSetupData TRavenDevice::Setup() const
{
    TSetupData setup;
    setup.SetLogger(TSetupData::lgrRaven);
    setup.SetInterface(TSetupData::ifEthernet);
    setup.SetIP("127.0.0.1");
    setup.SetHttpPort(m_pPeer->Port());
    return setup;
}

TRavenDevice::TRavenDevice(const TRavenScenario& scenario, std::vector<std::string> more)
    : m_Root(scenario.File("device"))
{
    const TCommSettings& settings = GetCommSettings();
    const std::vector<std::string> args{
        "--scenario", scenario.ScenarioFile().utf8_string(), "--root", m_Root.utf8_string(),
        "--auth", (settings.m_DeviceUser + ":" + settings.m_DevicePassword).utf8_string()};
    m_pPeer = std::make_unique<THttpPeer>(Concat(args, more), "ravensim.py");
}

std::unique_ptr<CHttpPortLocal> TRavenDevice::Channel() const
{
    return std::make_unique<CHttpPortLocal>("127.0.0.1", m_pPeer->Port());
}

std::vector<std::string> TRavenDevice::Paths(size_t atLeast)
{
    return RequestPaths(m_pPeer->Requests(atLeast));
}

TRavenPortal::TRavenPortal(const TRavenScenario& scenario, std::vector<std::string> more)
    : TPortalPeer(Concat({"--scenario", scenario.ScenarioFile().utf8_string()}, more), "ravensim.py")
{
}

std::vector<std::string> RequestPaths(const std::vector<std::string>& requests)
{
    std::vector<std::string> paths;
    for (const std::string& line : requests) {
        std::istringstream words(line);
        std::string method, host, path;
        // Only the third word is kept. A shorter line yields an empty path, so there is still one
        // entry per request.
        words >> method >> host >> path;
        paths.push_back(path);
    }
    return paths;
}
