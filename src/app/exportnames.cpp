/*
 * Builds the file names proposed for log and note exports. Also picks the save dialog's starting
 * folder and CSV filter, and stores the user's choice back into the CSV export settings.
 */
#include "exportnames.h"

#include "configdabrel.h"
#include "setupfile.h"

#include <wx/intl.h>

wxString ExportLogsFileName(const TDatum& von, const TDatum& bis)
{
    if (von == bis)
        return "E" + von.StrIso();
    return wxString::Format("E%s_%s", von.StrIso(), bis.StrIso());
}

wxString ExportNotesFileName(const TDatum& von, const TDatum& bis)
{
    wxString name = _("Notizen");
    if (von == bis)
        name += wxString::Format("_%s", von.StrIso());
    else
        name += wxString::Format("_%s_%s", von.StrIso(), bis.StrIso());
    return name;
}

wxString CsvStartDir(const TExportCsvCfgData& cfg, const wxString& defaultDir)
{
    return cfg.m_Zielpfad.empty() ? defaultDir : cfg.m_Zielpfad;
}

void TakeCsvChoice(TExportCsvCfgData& cfg, int filterIndex, const wxString& chosenDir,
                   const wxString& defaultDir)
{
    cfg.SetExportCsvType(filterIndex);
    // Picking the default folder stores an empty path, so CsvStartDir falls back to whatever
    // default it is given next time.
    cfg.m_Zielpfad = chosenDir == defaultDir ? wxString() : chosenDir;
}

wxString CsvFileFilter()
{
    return wxString::Format("%s (*.csv)|*.csv", GetExportCsvTypeTxtSemikolon()) +
           wxString::Format("|%s (*.csv)|*.csv", GetExportCsvTypeTxtUnicode());
}
