// libcurl is set up once for the whole test program, as the application does it for
// the program's run. The peers are on 127.0.0.1 and are reached without a proxy.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class TCurlEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        setenv("no_proxy", "*", 1);
        setenv("NO_PROXY", "*", 1);
        ASSERT_EQ(curl_global_init(CURL_GLOBAL_ALL), CURLE_OK);
    }
    void TearDown() override { curl_global_cleanup(); }
};

[[maybe_unused]] ::testing::Environment* const g_CurlEnv =
    ::testing::AddGlobalTestEnvironment(new TCurlEnvironment);

} // namespace
