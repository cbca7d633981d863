// The CSV export commands' rules without windows: the file name proposed for an
// export and where the save dialog starts and what it leaves in the customer's setup.
#pragma once

#include "datumuhrzeit.h"

#include <wx/string.h>

class TExportCsvCfgData;

// "E<from>" for one day, else "E<from>_<to>" (dates as YYYY-MM-DD).
wxString ExportLogsFileName(const TDatum& von, const TDatum& bis);
// The translated "Notizen" followed by "_<from>" or "_<from>_<to>".
wxString ExportNotesFileName(const TDatum& von, const TDatum& bis);

// The folder the save dialog starts in: the customer's target folder, else its
// default "csv" folder.
wxString CsvStartDir(const TExportCsvCfgData& cfg, const wxString& defaultDir);
// After OK in the save dialog: the chosen kind, and the chosen folder unless it is
// the default one (then empty, so the default follows the customer's folder).
void TakeCsvChoice(TExportCsvCfgData& cfg, int filterIndex, const wxString& chosenDir,
                   const wxString& defaultDir);
// The two entries of the save dialog's filter, kinds 0 and 1.
wxString CsvFileFilter();
