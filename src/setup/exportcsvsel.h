// What the range dialogs of the CSV export select: day files or notes between two
// dates, and the dates the dialogs open with.
#pragma once

#include "datumuhrzeit.h"

#include <vector>

class CLogFileList;
class CNotizen;

// The dates of the day files from von to bis, both included, ascending; empty when
// bis is earlier than von.
std::vector<TDatum> SelectLogFileDates(const CLogFileList& list, const TDatum& von, const TDatum& bis);
// The notes from von 00:00:00 to bis 23:59:59; empty when bis is earlier than von.
std::vector<int> SelectNotizIndices(const CNotizen& notizen, const TDatum& von, const TDatum& bis);

// The range the log dialog opens with: the first of the newest file's month to the
// newest file. False (von and bis untouched) without files.
bool GetExportLogsPreset(const CLogFileList& list, TDatum& von, TDatum& bis);
// The range the notes dialog opens with: the first note's date to the last one's.
// False (untouched) without notes.
bool GetExportNotesPreset(const CNotizen& notizen, TDatum& von, TDatum& bis);
