// Export and print commands of the main window.
#include "mainframe.h"

#include "busycursor.h"
#include "exportcsvdlg.h"
#include "exportnames.h"
#include "interaction.h"
#include "kunden.h"
#include "logfilename.h"
#include "startup.h"

#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>

namespace {

// Asks for the CSV file of an export; empty when cancelled. OK takes the chosen kind
// and folder into the customer's setup, which keeps them with its files.
wxString AskCsvFileName(CMainFrame& frame, const wxString& defaultName)
{
    // The default folder is the open customer's CSV folder under the data folder; CsvStartDir
    // derives the dialog's start folder from the stored choice and this default.
    const CConfigMain& cfg = frame.GetApp().m_CfgMain;
    TExportCsvCfgData& csv = frame.m_SetupFile.m_ExportCsv;
    const wxString defaultDir = GetKundeCsvDir(cfg.GetDataDir(), cfg.GetKundenCfg().m_Aktuell);
    const wxString startDir = CsvStartDir(csv, defaultDir);
    // The default folder is created only when no target path is stored and it does not exist yet,
    // so the dialog has a folder to open in.
    if (csv.m_Zielpfad.empty() && !wxDirExists(defaultDir))
        wxMkdir(defaultDir);
    // The desktop's dialog adds no extension of its own: the proposal carries it.
    wxFileDialog dlg(&frame, _("Speichern unter"), startDir, defaultName + ".csv", CsvFileFilter(),
                     wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, "filedlg");
    // The filter index preselects the stored export kind, so the order of CsvFileFilter's entries
    // lines up with the kind numbers that GetExportCsvType returns.
    dlg.SetFilterIndex(csv.GetExportCsvType());
    if (dlg.ShowModal() != wxID_OK)
        return wxString();
    const wxString path = dlg.GetPath();
    // Only an OK reaches this: the filter index and the chosen file's folder go into the setup. A
    // cancel leaves the stored kind and folder as they were.
    TakeCsvChoice(csv, dlg.GetFilterIndex(), wxFileName(path).GetPath(), defaultDir);
    return path;
}

void ExportCsvLogs(CMainFrame& frame)
{
    const CConfigMain& cfg = frame.GetApp().m_CfgMain;
    CLogFileList list;
    {
        // The busy cursor lasts only while the customer's log folder is scanned, so it is gone
        // before any message or dialog appears.
        TBusyCursor busy(&frame);
        list.Init(GetKundeLogXDir(cfg.GetDataDir(), cfg.GetKundenCfg().m_Aktuell));
    }
    if (list.GetAnzFiles() == 0) {
        GetInteraction().Message(42, _("Keine Daten zum Exportieren vorhanden."), wxOK | wxICON_EXCLAMATION,
                                 &frame);
        return;
    }
    ExportCsvLogsSelDlg sel(&frame, &list);
    if (sel.ShowModal() != wxID_OK)
        return;
    // The selection dialog can end with OK and still select no date; that case gets its own
    // message instead of an empty file.
    if (sel.m_SelDates.empty()) {
        GetInteraction().Message(103, _("Keine Daten im ausgewählten Zeitraum vorhanden."),
                                 wxOK | wxICON_EXCLAMATION, &frame);
        return;
    }
    // The proposed file name is built from the chosen range m_Von to m_Bis.
    const wxString path = AskCsvFileName(frame, ExportLogsFileName(sel.m_Von, sel.m_Bis));
    if (path.empty())
        return;
    ExportCsvDlg dlg(&frame, &sel.m_SelDates, path, &cfg, &frame.m_SetupFile);
    dlg.ShowModal();
}

void ExportCsvNotizen(CMainFrame& frame)
{
    // The note export checks the notes already in memory, so unlike the log export it scans no
    // folder and shows no busy cursor.
    if (frame.m_Notizen.GetAnzNotizen() == 0) {
        GetInteraction().Message(160, _("Keine Notizen vorhanden."), wxOK | wxICON_EXCLAMATION, &frame);
        return;
    }
    ExportCsvNotesSelDlg sel(&frame, &frame.m_Notizen);
    if (sel.ShowModal() != wxID_OK)
        return;
    if (sel.m_SelNotizIdx.empty()) {
        GetInteraction().Message(161, _("Keine Notizen im ausgewählten Zeitraum vorhanden."),
                                 wxOK | wxICON_EXCLAMATION, &frame);
        return;
    }
    const wxString path = AskCsvFileName(frame, ExportNotesFileName(sel.m_Von, sel.m_Bis));
    if (path.empty())
        return;
    ExportCsvDlg dlg(&frame, &sel.m_SelNotizIdx, &frame.m_Notizen, path, &frame.GetApp().m_CfgMain,
                     &frame.m_SetupFile);
    dlg.ShowModal();
}

} // namespace

void CMainFrame::OnExportCsv(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
    // The pause covers both exports. Any other id only records m_LastCommand.
    TAutoRefreshPause pause(GetCurrentMainPage());
    if (event.GetId() == ID_EXPORT_DATEN)
        ExportCsvLogs(*this);
    else if (event.GetId() == ID_EXPORT_NOTIZEN)
        ExportCsvNotizen(*this);
}

void CMainFrame::OnPrint(wxCommandEvent& event)
{
    m_LastCommand = event.GetId();
    CMainPage* page = GetCurrentMainPage();
    // Without a page, or on a page that cannot print, the command ends before the pause.
    // m_PrintDlgData lives in the frame, so printer choices carry over from one print to the next.
    if (!page || !page->CanPrint())
        return;
    TAutoRefreshPause pause(page);
    page->Print(&m_PrintDlgData);
}
