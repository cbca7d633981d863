#include "yield.h"

#include "interaction.h"
#include "scriptedinteraction.h"

#include <chrono>
#include <gtest/gtest.h>
#include <wx/app.h>

namespace {

// A clock the test moves by hand.
struct TFakeClock {
    std::int64_t now = 1'000'000;
    TMilliClock Fn() { return [this] { return now; }; }
};

// Takes the application object away for as long as it lives.
class TNoAppScope {
public:
    TNoAppScope() : m_App(wxAppConsole::GetInstance()) { wxAppConsole::SetInstance(nullptr); }
    ~TNoAppScope() { wxAppConsole::SetInstance(m_App); }
    TNoAppScope(const TNoAppScope&) = delete;
    TNoAppScope& operator=(const TNoAppScope&) = delete;
private:
    wxAppConsole* m_App;
};

enum class ECall { Throttled, Now };

struct TStep {
    std::int64_t advance; // ms the clock moves before the call
    ECall call;
    bool yields;
};

void RunSteps(const std::vector<TStep>& steps, std::int64_t start = 1'000'000)
{
    CScriptedInteraction scripted;
    TInteractionScope scope(scripted);
    TFakeClock clock{start};
    TYieldThrottle throttle(clock.Fn());
    int expectedYields = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        const TStep& s = steps[i];
        clock.now += s.advance;
        bool result = s.call == ECall::Throttled ? throttle.Throttled() : throttle.Now();
        expectedYields += s.yields;
        EXPECT_EQ(result, s.yields) << "step " << i;
        EXPECT_EQ(scripted.Yields(), expectedYields) << "step " << i;
    }
}

} // namespace

TEST(YieldThrottle, YieldsAtMostOncePerPeriod)
{
    RunSteps({
        {0, ECall::Throttled, true},     // first call: never yielded before
        {0, ECall::Throttled, false},    // same moment
        {2999, ECall::Throttled, false}, // just inside the period
        {1, ECall::Throttled, true},     // 3000 ms after the last yield
        {10, ECall::Throttled, false},   // the period restarted with that yield
        {60000, ECall::Throttled, true}, // long after
    });
    // A monotonic clock may read less than a period after its start.
    RunSteps({{0, ECall::Throttled, true}, {100, ECall::Throttled, false}}, 10);
}

TEST(YieldThrottle, YieldNowRestartsThePeriod)
{
    RunSteps({
        {0, ECall::Throttled, true},
        {2500, ECall::Now, true},        // yields although the period is not over
        {1000, ECall::Throttled, false}, // 3500 ms after the first yield, 1000 after YieldNow
        {1999, ECall::Throttled, false},
        {1, ECall::Throttled, true},
    });
}

TEST(YieldThrottle, ClockGoingBackDoesNotHoldYieldsBack)
{
    RunSteps({
        {0, ECall::Throttled, true},
        {-3'600'000, ECall::Throttled, true}, // an hour back
        {1000, ECall::Throttled, false},      // the period runs from there
        {2000, ECall::Throttled, true},
    });
}

TEST(YieldThrottle, DefaultClockIsMonotonicNotWallClock)
{
    using namespace std::chrono;
    const auto ms = [](auto tp) {
        return duration_cast<milliseconds>(tp.time_since_epoch()).count();
    };
    const std::int64_t before = ms(steady_clock::now());
    const std::int64_t reading = MonotonicMs();
    const std::int64_t after = ms(steady_clock::now());
    EXPECT_LE(before, reading);
    EXPECT_LE(reading, after);
    // The wall clock counts from 1970; the steady clock does not share its epoch.
    EXPECT_GT(std::llabs(ms(system_clock::now()) - reading), 1000);
}

TEST(YieldApp, WithoutApplicationObjectNothingYields)
{
    CScriptedInteraction scripted;
    TInteractionScope scope(scripted);
    TFakeClock clock;
    TYieldThrottle throttle(clock.Fn());
    {
        TNoAppScope noApp;
        EXPECT_FALSE(YieldApp());
        EXPECT_FALSE(YieldNow());
        EXPECT_FALSE(YieldThrottled());
        EXPECT_FALSE(throttle.Throttled());
    }
    EXPECT_EQ(scripted.Yields(), 0);
    // With the application object back the interaction yields.
    EXPECT_TRUE(YieldApp());
    EXPECT_EQ(scripted.Yields(), 1);
}

TEST(YieldApp, ProgramThrottleWaitsAfterYieldNow)
{
    CScriptedInteraction scripted;
    TInteractionScope scope(scripted);
    EXPECT_TRUE(YieldNow());
    EXPECT_FALSE(YieldThrottled());
    EXPECT_EQ(scripted.Yields(), 1);
}
