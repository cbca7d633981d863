// The automatic read-out: reads out a list of customers one after the other without
// questions, exports new data as CSV when set, and writes one protocol entry.
// The application start-up picks the runner and whether the computer is switched off.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class CConfigMain;
class wxWindow;

class CAutostart {
public:
    // cmdLineKunden: the customers named on the command line, null when none were.
    CAutostart(wxWindow* parent, const CConfigMain* cfgMain, const wxArrayString* cmdLineKunden);
    virtual ~CAutostart() = default;

    // The whole run.
    virtual void Run();
    // The customers of the run in their order; the empty name is the own customer.
    wxArrayString GetKundenList() const;

protected:
    virtual void SetAnzKunden(int anz) = 0;
    virtual void SetKunde(int nr, const wxString& txt) = 0;
    virtual void SetProgressRange(int total, const wxString& txt) = 0;
    virtual void SetStatusTxt(const wxString& txt) = 0;
    virtual void SetProgressPos(int pos, const wxString& txt) = 0;

    wxWindow* m_pParent;
    const CConfigMain* m_pCfgMain;
    const wxArrayString* m_pCmdLineKunden;
};

// Shows nothing; the runner of "Im Hintergrund ausführen" and of runs without a display.
class CAutostartInBackground : public CAutostart {
public:
    CAutostartInBackground(const CConfigMain* cfgMain, const wxArrayString* cmdLineKunden)
        : CAutostart(nullptr, cfgMain, cmdLineKunden) {}

protected:
    void SetAnzKunden(int) override {}
    void SetKunde(int, const wxString&) override {}
    void SetProgressRange(int, const wxString&) override {}
    void SetStatusTxt(const wxString&) override {}
    void SetProgressPos(int, const wxString&) override {}
};
