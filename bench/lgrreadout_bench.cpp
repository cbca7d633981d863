// Reads a full logger memory out of the logger simulator, over TCP and over a serial
// line paced to 115200 baud, and prints where the time goes next to the time the same
// bytes need on the serial line.
//
//   lgrreadout_bench [--device <type code>] [--no-serial]
//
// The default device is an Osprey: the largest records of any model.
#include "processinit.h"
#include "benchclock.h"
#include "comport.h"
#include "commsettings.h"
#include "devlist.h"
#include "lgrgrebe.h"
#include "loggeddata.h"
#include "setupdata.h"
#include "simprocess.h"
#include "tcpport.h"

#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Each byte takes ten bit times on the serial line, so 115200 baud carries 11520 bytes per second;
// every "line time" below divides a byte count by this.
constexpr double LineBytesPerSec = 115200 / 10.0;

// A channel that measures the time spent in it.
template <class TBase>
class CTimed : public TBase {
public:
    using TBase::TBase;

    bool Open() override { return Timed(m_OpenSec, [&] { return TBase::Open(); }); }
    // Close returns nothing, so the lambda returns 0 only to give Timed a value; the count of
    // closes is what BenchTcp turns into reconnection pauses.
    void Close() override
    {
        ++m_Closes;
        Timed(m_CloseSec, [&] { TBase::Close(); return 0; });
    }
    // Failed writes with a negative result add no bytes but still add their time.
    int Write(const void* data, int n) override
    {
        const int r = Timed(m_WriteSec, [&] { return TBase::Write(data, n); });
        m_BytesOut += r > 0 ? r : 0;
        return r;
    }
    // Every call counts as a read, including those that return nothing or fail.
    int Read(void* buffer, int n) override
    {
        const int r = Timed(m_ReadSec, [&] { return TBase::Read(buffer, n); });
        m_BytesIn += r > 0 ? r : 0;
        ++m_Reads;
        return r;
    }

    double m_OpenSec = 0, m_CloseSec = 0, m_WriteSec = 0, m_ReadSec = 0;
    long m_BytesIn = 0, m_BytesOut = 0, m_Reads = 0;
    int m_Closes = 0;

private:
    template <class F>
    auto Timed(double& sum, F f)
    {
        const auto start = TClock::now();
        auto r = f();
        sum += Seconds(start);
        return r;
    }
};

// result stays -1 unless ReadOut runs; callers treat only 0 as success.
struct TRun {
    int result = -1;
    int records = 0;
    double seconds = 0;
};

// With decode the records are turned into values; without it only the raw records are split off,
// so the difference of the two times is the cost of decoding.
TRun ReadOut(CInterface& ch, const CDevList& devs, bool decode)
{
    TRun run;
    int counter = 0;
    const auto start = TClock::now();
    if (decode) {
        TLoggedData data;
        data.Init();
        run.result = CLgrStork().ReadoutLoggedData(ch, data, counter, devs, nullptr, nullptr);
        run.records = data.AnzZeitp();
    } else {
        CLgrBaseGrebeStork::TRawLoggedData raw;
        run.result = CLgrBaseGrebeStork::ReadoutRawLoggedData(ch, raw, counter, devs, nullptr, nullptr);
        run.records = raw.AnzZeitp();
    }
    run.seconds = Seconds(start);
    return run;
}

void Line(const char* what, double sec, double total)
{
    // A total of zero prints 0 % instead of dividing by zero.
    std::printf("  %-44s %8.3f s  %5.1f %%\n", what, sec, total > 0 ? 100 * sec / total : 0.0);
}

int BenchTcp(const std::string& scenario, const CDevList& devs)
{
    TSimProcess sim(scenario);
    if (!sim.Ok())
        return std::fprintf(stderr, "the simulator did not start\n"), 1;
    // Two connections to the same simulator: the raw read-out runs first, then the decoding one,
    // and only the second one's channel figures are printed.
    CTimed<CTcpPort> raw("127.0.0.1", sim.Port());
    CTimed<CTcpPort> full("127.0.0.1", sim.Port());
    if (!raw.Open() || !full.Open())
        return std::fprintf(stderr, "no connection\n"), 1;
    const TRun r = ReadOut(raw, devs, false);
    const TRun f = ReadOut(full, devs, true);
    if (r.result != 0 || f.result != 0)
        return std::fprintf(stderr, "read-out failed: %d %d\n", r.result, f.result), 1;

    // Both directions share the line: for example 1,000,000 bytes in and 152,000 out take
    // 1,152,000 / 11520 = 100 s.
    const double lineSec = (full.m_BytesIn + full.m_BytesOut) / LineBytesPerSec;
    std::printf("TCP on 127.0.0.1: %d records, %ld bytes in, %ld bytes out\n", f.records, full.m_BytesIn,
                full.m_BytesOut);
    std::printf("  read-out with decoding: %.3f s = %.0f bytes/s (the serial line: %.1f s at %.0f bytes/s, %.0f times "
                "longer)\n",
                f.seconds, full.m_BytesIn / f.seconds, lineSec, LineBytesPerSec, lineSec / f.seconds);
    // The pauses are not measured but estimated: one reconnect wait per close.
    const double pauses = full.m_Closes * LgrReconnectWaitMs / 1000.0;
    const double channel = full.m_ReadSec + full.m_WriteSec + full.m_OpenSec + full.m_CloseSec;
    std::printf("  where the time goes:\n");
    Line("waiting for the replies (Read)", full.m_ReadSec, f.seconds);
    Line("sending the requests (Write)", full.m_WriteSec, f.seconds);
    std::printf("  reconnections: %d\n", full.m_Closes);
    Line("reconnecting: close and open", full.m_OpenSec + full.m_CloseSec, f.seconds);
    Line("reconnecting: pauses of 50 ms", pauses, f.seconds);
    Line("decoding into values", f.seconds - r.seconds, f.seconds);
    // Whatever of the raw run is neither channel time nor pause is put down to splitting records
    // and yields.
    Line("the rest (splitting records, yields)", r.seconds - channel - pauses, f.seconds);
    return 0;
}

int BenchSerial(const std::string& scenario, const CDevList& devs)
{
    // The extra scenario line makes the simulator pace its pseudo-terminal to the line's speed.
    TSimProcess sim(scenario + "baud = 115200\n");
    if (!sim.Ok())
        return std::fprintf(stderr, "the simulator did not start\n"), 1;
    TCommSettings settings = GetCommSettings();
    // Entry 1 of the port map points at the simulator's pseudo-terminal; the scope object keeps
    // these settings until the function returns.
    settings.m_ComPortMap[1] = wxString::FromUTF8(sim.Pty());
    TCommSettingsScope scope(settings);
    CTimed<CComPort> port(0);
    if (!port.Open())
        return std::fprintf(stderr, "cannot open %s\n", sim.Pty().c_str()), 1;
    const TRun f = ReadOut(port, devs, true);
    if (f.result != 0)
        return std::fprintf(stderr, "read-out failed: %d\n", f.result), 1;
    const double lineSec = (port.m_BytesIn + port.m_BytesOut) / LineBytesPerSec;
    std::printf("Serial line paced to 115200 baud: %d records, %ld bytes in, %ld bytes out\n", f.records,
                port.m_BytesIn, port.m_BytesOut);
    // The last figure is how far the read-out is off the line time: 12 s against a line time of 10
    // s gives +20 %.
    std::printf("  read-out with decoding: %.2f s = %.0f bytes/s; the line needs %.2f s: %+.2f %%\n", f.seconds,
                port.m_BytesIn / f.seconds, lineSec, 100 * (f.seconds - lineSec) / lineSec);
    Line("waiting for the replies (Read)", port.m_ReadSec, f.seconds);
    Line("sending the requests (Write, input drain)", port.m_WriteSec, f.seconds);
    // Only Read and Write are timed here, so everything else, splitting and decoding included,
    // falls into the rest.
    Line("the rest (splitting, decoding)", f.seconds - port.m_ReadSec - port.m_WriteSec, f.seconds);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    InitProcessLocale();
    wxInitializer init;
    if (!init.IsOk())
        return 2;
    wxLog::EnableLogging(false);
    int type = 128;
    bool serial = true;
    // A --device with no value after it is ignored and the default type stays; a value that is not
    // a number gives type 0.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--device") == 0 && i + 1 < argc)
            type = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--no-serial") == 0)
            serial = false;
    }
    TSetupData setup;
    setup.SetAnzDev(1);
    setup.SetDevID(0, type);
    // The device list has the single device of the chosen type that the simulator also serves.
    CDevList devs(setup);
    const std::string scenario = "logger = stork\nmode = dl\ndevices = " + std::to_string(type) +
                                 "\nrecords = full\noldest = 100\ncounter.first = 0\ncounter.step = 1\n"
                                 "dev1.ana = 9:215+1%500\nidle = 120\n";
    std::printf("Full memory of one %s (type %d)\n", static_cast<const char*>(devs[0].GetStdBez().utf8_str()), type);
    int rc = BenchTcp(scenario, devs);
    // The serial run only follows a successful TCP run, and its result becomes the exit code.
    if (rc == 0 && serial)
        rc = BenchSerial(scenario, devs);
    return rc;
}
