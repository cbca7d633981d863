/*
 * Converts the old log files customer by customer and checks whether a data folder needs the
 * conversion at all. The run object fixes its list of customers when it is built, so a caller
 * steps through indices from zero and reads one report at the end. Each index is converted under
 * that customer's lock, and any errors are added to the shared report. Execute returns true at
 * once when "LogX" exists; otherwise, after the user agrees and the question has been asked, it
 * creates that folder.
 */
#include "logfileoldconvrun.h"

#include "kundelock.h"
#include "kunden.h"
#include "kundenverw.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

wxString FormatFilesText(int done, int total)
{
    return wxString::Format(wxPLURAL("%1$d von %2$d Datei konvertiert", "%1$d von %2$d Dateien konvertiert", total),
                            done, total);
}

CLogFileOldConvertRun::CLogFileOldConvertRun(const wxString& dataDir, const wxString* kunde) : m_DataDir(dataDir)
{
    if (kunde) {
        m_Kunden.Add(*kunde);
        return;
    }
    // Index 0 of a whole-folder run is the own data, shown by the empty name.
    m_Kunden.Add(wxString());
    const TKundenList list(dataDir);
    for (const wxString& name : list.GetNames())
        m_Kunden.Add(name);
}

void CLogFileOldConvertRun::ConvertKunde(size_t m, CLogFileOldConverter::TCallback cb, void* cbObj)
{
    wxCHECK_RET(m < m_Kunden.size(), "m");
    const wxString& name = m_Kunden[m];
    wxArrayString errors;
    {
        // Another program writing the same day files meanwhile would lose one side.
        CKundeLock lock;
        // The lock lives only inside the braces, so it is released before the report is built.
        if (lock.Lock(m_DataDir, name, false)) {
            CLogFileOldConverter converter(m_DataDir, name, errors, cb);
            converter.ConvertKunde(cbObj);
        } else {
            errors.Add(lock.GetLockErrTxt());
        }
    }
    if (errors.empty())
        return;
    // The heading goes in once, before the first customer with errors; each later customer adds
    // only its name and one item per error.
    if (m_Report.empty())
        m_Report = _("Es konnten nicht alle Daten konvertiert werden.");
    m_Report += "\n\n" + KundeDisplayName(name) + ":";
    for (const wxString& error : errors)
        m_Report += "\n- " + error;
}

bool CLogFileOldConvertCheck::Execute()
{
    const wxString logX = GetKundeLogXDir(m_DataDir, wxString());
    if (wxDirExists(logX))
        return true;
    const bool oldData = wxDirExists(GetKundeLogDir(m_DataDir, wxString(), 0)) ||
                         wxDirExists(GetKundeLogDir(m_DataDir, wxString(), 1)) ||
                         wxDirExists(GetKundenRootDir(m_DataDir));
    if (oldData) {
        if (m_bSilent)
            return false;
        const wxString text = _("Dabrel nutzt ein neues Datenformat.") + "\n\n" +
                              _("Um fortfahren zu können, müssen bereits vorhandene Daten in das neue "
                                "Datenformat konvertiert werden.") +
                              "\n" + _("Dieser Vorgang kann einige Minuten dauern.");
        if (GetInteraction().Message(95, text, wxOK | wxCANCEL | wxICON_WARNING, m_pParent) != wxOK)
            return false;
        TLogFileOldConvertQuestion question;
        question.m_DataDir = m_DataDir;
        GetInteraction().Ask(question, m_pParent);
    }
    // Silences the log message that a failing Mkdir would otherwise produce.
    wxLogNull noLog;
    if (!wxDirExists(logX))
        wxFileName::Mkdir(logX, wxS_DIR_DEFAULT);
    return true;
}
