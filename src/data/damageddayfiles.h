// Day files that could not be read while their days were shown. The diagram and the
// statistics leave such a day out (or show what could be read of it); the user is told
// of each file once per session, naming it, and the file is left as it is.
#pragma once

#include <wx/string.h>

#include <set>
#include <vector>

class CLogFileName;
class wxWindow;

class CDamagedDayFiles {
public:
    // Notes a day file that could not be read; false when it was noted before.
    bool Note(const wxString& path);
    // Notes the file when the result of CLogFile::Open means that it is damaged or
    // unreadable: not for OpenOk or a bad name, nor for a file gone since it was listed.
    void NoteOpenResult(const CLogFileName& name, int openResult);
    // Notes the file when a read of it ended with CLogFile::FrameError.
    void NoteReadResult(const CLogFileName& name, int readResult);

    // Whether files were noted that the user has not been told of.
    bool HasNew() const { return !m_New.empty(); }
    // The files noted since the last call, in the order they were noted.
    std::vector<wxString> TakeNew();

private:
    std::set<wxString> m_Noted;
    std::vector<wxString> m_New;
};

// The files of this session.
CDamagedDayFiles& GetDamagedDayFiles();

// Tells the user of each file noted since the last call (one message each).
void ShowDamagedDayFiles(wxWindow* parent = nullptr);
