// Shared pieces of the automatic read-out's tests: a data folder with customers whose
// loggers the simulators play (a Stork over TCP, a Raven over HTTP), and the run's
// results read back.
#pragma once

#include "configdabrel.h"
#include "datumuhrzeit.h"
#include "loggersim.h"
#include "ravensim.h"
#include "setupdata.h"
#include "testfiles.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

// A Stork whose Osprey dates its records itself: 20 records a minute apart from
// 2024-03-30 23:58 (two days).
class TAutostartStork {
public:
    TAutostartStork();
    // Another scenario of the simulator (its lines).
    explicit TAutostartStork(const std::string& scenario);
    TSetupData Setup() const;
    TLoggerSim& Sim() { return m_Sim; }

private:
    TLoggerSim m_Sim;
};

// A Raven on the network with an Osprey and a Siskin on its bus: 5 records a
// minute apart from 2024-05-01 23:58 (two days).
class TAutostartRaven {
public:
    TAutostartRaven();
    TSetupData Setup() const;

private:
    TRavenScenario m_Scenario;
    TRavenDevice m_Device;
};

// A data folder, its settings and its customers.
class TAutostartData {
public:
    TAutostartData();

    const wxString& Path() const { return m_Dir.Path(); }
    // The program's configuration folder (made when it runs).
    wxString CfgDir() const { return m_Home.File("config/Quaver Regeltechnik/Dabrel"); }
    CConfigMain& Cfg() { return m_Cfg; }
    // A customer folder with "Setup.xml" holding setup (or no setup file).
    void AddKunde(const wxString& name, const TSetupData* setup);
    // The program's language ("Lang.xml" of the configuration folder), e.g. "fr".
    void SetLanguage(const char* code);
    // Export after the read-out, as type.
    void SetExport(bool on, int type = 0);
    // Switches the automatic read-out on, for the customers named (none: the ones the
    // command line names), with or without the export; other autostart settings reset.
    void SwitchOnReadOut(bool exportCsv, std::initializer_list<const char*> kunden = {});

    // "Autostarts.txt" as text, empty when missing.
    std::string Protocol() const;
    // The time points stored in the customer's day files.
    size_t StoredZeitp(const wxString& kunde) const;
    // The names of the files of the customer's "csv" folder, sorted.
    wxArrayString CsvFiles(const wxString& kunde) const;
    // What the exporter writes of every day file of the customer.
    std::vector<uint8_t> ExportAll(const wxString& kunde, int type) const;

    // Runs the program (path) with args, its settings being Cfg() stored as
    // "Dabrel.xml" of a configuration folder of the test's own; without display, the
    // program gets no DISPLAY. Its exit code, -1 when it did not end within timeoutMs
    // (it is killed then).
    int RunProgram(const std::string& path, const std::vector<std::string>& args, bool display,
                   int timeoutMs = 90000);
    // RunProgram in two steps, for runs at the same time: each its own error output
    // (errName in the test's home folder). The process, -1 when it could not start.
    pid_t StartProgram(const std::string& path, const std::vector<std::string>& args, bool display,
                       const std::string& errName = "stderr.txt");
    static int WaitProgram(pid_t pid, int timeoutMs = 90000);
    // What the last program with that error output wrote there.
    std::string ProgramErr(const std::string& errName = "stderr.txt") const;

private:
    TTempDir m_Dir;
    TTempDir m_Home;
    CConfigMain m_Cfg;
};

wxArrayString Names(std::initializer_list<const char*> names);
// Empty day files of the dates in a log folder.
void MakeDayFiles(const wxString& logFolder, const std::vector<TDatum>& dates);
// "YYYY-MM-DD HH:MM:SS" of a run start.
std::string Stamp(const TDatumUhrzeit& t);
