// The program's, configuration, documents and machine folders of a test, made
// inside its temporary folder ("prog", "cfg", "docs", "machine").
#pragma once

#include "cfgdir.h"
#include "testfiles.h"

#include <wx/filename.h>

inline TCfgBases TempCfgBases(const TTempDir& dir)
{
    const TCfgBases bases{dir.File("prog"), dir.File("cfg"), dir.File("docs"), dir.File("machine")};
    for (const wxString& folder : {bases.m_ProgramDir, bases.m_ConfigBase, bases.m_DocumentsBase,
                                   bases.m_MachineConfigBase})
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return bases;
}
