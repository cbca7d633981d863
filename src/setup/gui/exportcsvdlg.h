// The dialogs of the interactive CSV export: the range of day files or notes, and the
// progress dialog that runs one export and closes itself.
#pragma once

#include "datumuhrzeit.h"

#include <wx/dialog.h>
#include <wx/timer.h>

#include <vector>

class CConfigMain;
class CLogFileList;
class CNotizen;
class TSetupFile;
class wxDatePickerCtrl;
class wxGauge;

enum { IdExportDateVon = 6210, IdExportDateBis = 6211, IdExportCsvTimer = 6212 };

// What both range dialogs share: a text, the from- and to-date, OK and Cancel. OK
// reads the range and lets the dialog select (Select), then ends with wxID_OK.
class ExportCsvRangeDlg : public wxDialog {
public:
    TDatum m_Von;
    TDatum m_Bis;
    wxDatePickerCtrl* m_pDateVon = nullptr;
    wxDatePickerCtrl* m_pDateBis = nullptr;

protected:
    explicit ExportCsvRangeDlg(wxWindow* parent);
    // Builds the controls; von and bis are the dates shown at first.
    void Build(const wxString& text, const TDatum& von, const TDatum& bis);
    virtual void Select() = 0;

private:
    void OnOK(wxCommandEvent& event);
};

// Log data: after wxID_OK, m_SelDates holds the dates of the chosen day files
// (possibly none).
class ExportCsvLogsSelDlg : public ExportCsvRangeDlg {
public:
    ExportCsvLogsSelDlg(wxWindow* parent, const CLogFileList* logFileList);

    const CLogFileList* m_pLogFileList;
    std::vector<TDatum> m_SelDates;

private:
    void Select() override;
};

// Notes: after wxID_OK, m_SelNotizIdx holds the indices of the chosen notes.
class ExportCsvNotesSelDlg : public ExportCsvRangeDlg {
public:
    ExportCsvNotesSelDlg(wxWindow* parent, const CNotizen* notizen);

    const CNotizen* m_pNotizen;
    std::vector<int> m_SelNotizIdx;

private:
    void Select() override;
};

// Runs one export once it is shown; ends with wxID_OK after success, wxID_CANCEL
// after a failure (the exporter has shown its message over this dialog).
class ExportCsvDlg : public wxDialog {
public:
    // Log data of the day files of dates.
    ExportCsvDlg(wxWindow* parent, const std::vector<TDatum>* dates, const wxString& path,
                 const CConfigMain* cfgMain, const TSetupFile* setupFile);
    // The notes of the indices.
    ExportCsvDlg(wxWindow* parent, const std::vector<int>* notizIdx, const CNotizen* notizen,
                 const wxString& path, const CConfigMain* cfgMain, const TSetupFile* setupFile);

    static void WrapperToObjExportCsvCallback(void* pCbkObj, int pos, int total);

    const CConfigMain* m_pCfgMain;
    const TSetupFile* m_pSetupFile;
    const std::vector<TDatum>* m_pDates = nullptr;
    const TDatumUhrzeit* m_pStart = nullptr;
    const std::vector<int>* m_pNotizIdx = nullptr;
    const CNotizen* m_pNotizen = nullptr;
    wxString m_FilePath;
    bool m_bFirstCallback = true;
    wxTimer m_Timer;
    wxGauge* m_pGauge = nullptr;

private:
    void CreateControls();
    void OnInitDialog(wxInitDialogEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnProgress(int pos, int total);
};
