/*
 * Collects damaged day files in two containers: m_Noted keeps every path for the session so each
 * is taken once, and m_New holds those not yet shown until TakeNew hands them over. The Note
 * functions are fed from CLogFile results, and ShowDamagedDayFiles empties m_New with one message
 * per path.
 */
#include "damageddayfiles.h"

#include "interaction.h"
#include "logfile.h"
#include "logfilename.h"

#include <wx/intl.h>

#include <sys/stat.h>

bool CDamagedDayFiles::Note(const wxString& path)
{
    if (!m_Noted.insert(path).second)
        return false;
    m_New.push_back(path);
    return true;
}

void CDamagedDayFiles::NoteOpenResult(const CLogFileName& name, int openResult)
{
    if (openResult == CLogFile::OpenOk || openResult == CLogFile::OpenBadName || !name.IsValid())
        return;
    // A file deleted since the list was read is no damage.
    struct stat st;
    // lstat does not follow links, so a dangling link still counts as present and is noted.
    if (::lstat(name.GetFullPath().fn_str(), &st) != 0)
        return;
    Note(name.GetFullPath());
}

void CDamagedDayFiles::NoteReadResult(const CLogFileName& name, int readResult)
{
    if (readResult == CLogFile::FrameError && name.IsValid())
        Note(name.GetFullPath());
}

std::vector<wxString> CDamagedDayFiles::TakeNew()
{
    std::vector<wxString> files;
    files.swap(m_New);
    return files;
}

CDamagedDayFiles& GetDamagedDayFiles()
{
    static CDamagedDayFiles files;
    return files;
}

void ShowDamagedDayFiles(wxWindow* parent)
{
    // TakeNew empties the list first, so a later call shows only files noted after this one.
    for (const wxString& path : GetDamagedDayFiles().TakeNew())
        GetInteraction().Message(169,
                                 wxString::Format(_("Die Tagesdatei '%s' ist beschädigt oder nicht lesbar. Ihre "
                                                    "Messwerte werden nicht oder nur zum Teil angezeigt; die Datei "
                                                    "bleibt unverändert."),
                                                  path),
                                 wxOK | wxICON_WARNING, parent);
}
