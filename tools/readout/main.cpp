// Runs one silent read-out of one customer, as the automatic read-out does, and prints
// the engine's result, its texts and the time taken.
//
//   dabrel_readout <data folder> [<customer>] [--com N=DEVICE]... [--ca FILE]
//                  [--resolve HOST:PORT:ADDRESS]... [--portal HOST]
//
// The customer's "Setup.xml" says how to reach the logger; no customer is the own
// data of the data folder. The channel settings ("Verbindungen" of "Dabrel.xml") and
// the portal login ("DabrelWpA.cfg") come from the configuration folder; the options
// override the settings. The customer is locked as by the automatic read-out.
// Exit codes: 0 read out and stored, 1 failed (nothing stored, nothing cleared),
// 2 bad arguments (also a customer that does not exist) or setup file, 3 incomplete
// (not all stored, logger not cleared), 4 the customer is locked by someone else. The
// read-out's texts go to the error output too.
#include "processinit.h"
#include "cfgdir.h"
#include "commsettings.h"
#include "configdabrel.h"
#include "configportal.h"
#include "kundelock.h"
#include "kunden.h"
#include "readout.h"
#include "setupfile.h"
#include "webportal.h"
#include "xmlsettings.h"

#include <wx/init.h>
#include <wx/log.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

using TClock = std::chrono::steady_clock;

// The times of the read-out's steps, from its progress reports.
struct TTransfer {
    TClock::time_point start = TClock::now();
    // The transfer runs from the first to the last progress report: the last one comes
    // with the last block received, before the records are decoded.
    TClock::time_point firstReport{}, lastReport{};
    TClock::time_point phase[6]{};  // when each phase began
    bool reported = false;

    static int Record(void* obj, int phase, int, int, int)
    {
        auto* self = static_cast<TTransfer*>(obj);
        const auto now = TClock::now();
        if (phase == 1) {
            if (!self->reported)
                self->firstReport = now;
            self->reported = true;
            self->lastReport = now;
        } else if (phase >= 0 && phase < 6) {
            self->phase[phase] = now;
        }
        return 0;
    }
    static double Sec(TClock::time_point from, TClock::time_point to)
    {
        return std::chrono::duration<double>(to - from).count();
    }
    void Print(TClock::time_point end) const
    {
        const double total = Sec(start, end);
        if (!reported) {   // files are read and written one after the other: no single transfer to time
            std::printf("time: %.3f s\n", total);
            return;
        }
        const double before = Sec(start, firstReport), transfer = Sec(firstReport, lastReport);
        const double after = Sec(lastReport, end);
        std::printf("time: %.3f s, transfer %.3f s, outside the channel %.3f s (%.1f %%)\n", total, transfer,
                    after, 100.0 * after / total);
        std::printf("  before the transfer (connection, logger type and state, stored days) %.3f s (%.1f %%)\n",
                    before, 100.0 * before / total);
        const TClock::time_point none{};
        if (phase[2] != none && phase[3] != none) {
            const TClock::time_point written = phase[4] != none ? phase[4] : phase[5] != none ? phase[5] : end;
            std::printf("  after it: decoding %.3f s, time stamps and checks %.3f s, day files %.3f s, the rest "
                        "%.3f s\n",
                        Sec(lastReport, phase[2]), Sec(phase[2], phase[3]), Sec(phase[3], written),
                        Sec(written, end));
        }
    }
};

// A text of the read-out as one line of the error output, where scripts and cron look.
void PrintErr(wxString text)
{
    text.Replace("\n", " ");
    std::fprintf(stderr, "dabrel_readout: %s\n", static_cast<const char*>(text.utf8_str()));
}

int Usage()
{
    std::fprintf(stderr, "usage: dabrel_readout <data folder> [<customer>] [--com N=DEVICE]... [--ca FILE]\n"
                         "                      [--resolve HOST:PORT:ADDRESS]... [--portal HOST]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    InitProcessLocale();
    CatchFileSizeLimit();
    wxInitializer init;
    if (!init.IsOk())
        return 1;
    wxLog::EnableLogging(false);
    InstallReleaseAssertHandler();

    // The settings of the configuration folder, as the automatic read-out uses them.
    const wxString cfgDir = GetCfgDir();
    CConfigMain config;
    config.Load(cfgDir + "/Dabrel.xml");   // the defaults without it
    CConfigPortal portal;
    portal.Load(GetPortalLoginFile());
    const CStoredPortalLoginUse portalLogin(portal);

    wxString dataDir, kunde;
    bool haveKunde = false;
    TCommSettings settings = config.GetCommSettings();
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const bool more = i + 1 < argc;
        if (std::strcmp(arg, "--com") == 0 && more) {
            const wxString v = wxString::FromUTF8(argv[++i]);
            long n;
            if (!v.BeforeFirst('=').ToLong(&n) || !v.Contains("="))
                return Usage();
            settings.m_ComPortMap[int(n)] = v.AfterFirst('=');
        } else if (std::strcmp(arg, "--ca") == 0 && more) {
            settings.m_PortalCaFile = wxString::FromUTF8(argv[++i]);
        } else if (std::strcmp(arg, "--resolve") == 0 && more) {
            settings.m_PortalResolve.Add(wxString::FromUTF8(argv[++i]));
        } else if (std::strcmp(arg, "--portal") == 0 && more) {
            settings.m_PortalHost = wxString::FromUTF8(argv[++i]);
        } else if (arg[0] == '-') {
            return Usage();
        } else if (dataDir.empty()) {
            dataDir = wxString::FromUTF8(arg);
        } else if (!haveKunde) {
            kunde = wxString::FromUTF8(arg);
            haveKunde = true;
        } else {
            return Usage();
        }
    }
    if (dataDir.empty())
        return Usage();
    if (!IsValidKundeRef(kunde)) {
        std::fprintf(stderr, "not a customer name: %s\n", static_cast<const char*>(kunde.utf8_str()));
        return 2;
    }
    SetCommSettings(settings);

    // One read-out of a customer at a time: a second one would store every time twice.
    CKundeLock lock;
    if (!lock.Lock(dataDir, kunde, true)) {
        if (lock.IsMissing()) {
            PrintErr(lock.GetLockErrTxt());
            return 2;
        }
        const bool other = lock.GetFileLock() && lock.GetFileLock()->GetLockState() == CFileLock::LockOther;
        std::printf("result: %s\n%s\n", other ? "locked" : "false",
                    static_cast<const char*>(lock.GetLockErrTxt().utf8_str()));
        std::fflush(stdout);
        PrintErr(lock.GetLockErrTxt());
        return other ? 4 : 1;
    }

    TSetupFile setupFile;
    const wxString setupPath = GetKundeDir(dataDir, kunde) + "/Setup.xml";
    const int load = setupFile.Load(setupPath);
    if (load != LoadOk) {
        std::fprintf(stderr, "cannot load %s: %s\n", static_cast<const char*>(setupPath.utf8_str()),
                     load == LoadMissing    ? "no such file"
                     : load == LoadNoAccess ? "no permission to read it"
                     : load == LoadTooNew   ? "written by a newer program"
                                            : "damaged or not a regular file");
        return 2;
    }

    wxArrayString msgs;
    TTransfer transfer;
    CReadOut ro(nullptr, dataDir, true, &msgs);
    const bool ok = ro.ReadOutLoggerToLogFile(kunde, setupFile.m_SetupData, &transfer, TTransfer::Record);
    const TClock::time_point end = TClock::now();

    const bool incomplete = ok && ro.m_bIncomplete;
    std::printf("result: %s\n", incomplete ? "incomplete" : ok ? "true" : "false");
    std::printf("first new time point: %s\n",
                ro.m_bFirstNewZeitp ? static_cast<const char*>((ro.m_FirstNewZeitp.StrIso() + " " +
                                                                ro.m_FirstNewZeitp.Str(2)).utf8_str())
                                    : "none");
    std::printf("days written: %zu", ro.m_WrittenDays.size());
    for (const TDatum& d : ro.m_WrittenDays)
        std::printf(" %s", static_cast<const char*>(d.StrIso().utf8_str()));
    std::printf("\ntexts: %zu\n", msgs.size());
    for (const wxString& m : msgs)
        std::printf("  %s\n", static_cast<const char*>(m.utf8_str()));
    transfer.Print(end);
    std::fflush(stdout);
    for (const wxString& m : msgs)
        PrintErr(m);
    return incomplete ? 3 : ok ? 0 : 1;
}
