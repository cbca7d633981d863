// The program's, configuration, documents and machine folders of a test, made
// inside its temporary folder ("prog", "cfg", "docs", "machine"); the demonstration's
// installation.
#pragma once

#include "cfgdir.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <wx/arrstr.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <string>

inline TCfgBases TempCfgBases(const TTempDir& dir)
{
    const TCfgBases bases{dir.File("prog"), dir.File("cfg"), dir.File("docs"), dir.File("machine")};
    for (const wxString& folder : {bases.m_ProgramDir, bases.m_ConfigBase, bases.m_DocumentsBase,
                                   bases.m_MachineConfigBase})
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return bases;
}

// The logger simulator's scenario of the demonstration (scripts/run.sh --demo).
inline std::string DemoScenario()
{
    wxString scenario;
    EXPECT_TRUE(wxFFile(wxString(DABREL_SOURCE_DIR) + "/tools/demodata/demo.scenario").ReadAll(&scenario));
    return scenario.utf8_string();
}

// The demonstration's installation as scripts/run.sh --demo makes it: demodata (the built
// dabrel_demodata) writes it into folder for the logger simulator at port. Returns its
// main settings file; empty, with the failure reported, when none was made.
inline wxString MakeDemoInstallation(const wxString& demodata, const wxString& folder, int port)
{
    wxArrayString out, err;
    const long rc = wxExecute(wxString::Format("\"%s\" \"%s\" %d", demodata, folder, port), out, err,
                              wxEXEC_SYNC | wxEXEC_NODISABLE);
    if (rc != 0 || out.size() != 1) {
        ADD_FAILURE() << "dabrel_demodata ended with " << rc << ", said:\n"
                      << wxJoin(out, '\n') << "\n" << wxJoin(err, '\n');
        return wxString();
    }
    return out[0] + "/Quaver Regeltechnik/Dabrel/Dabrel.xml";
}
