// The Raven's data files as a list and their clearing: from the device or the web
// portal, which publish one list per year, or from a copy of the SD card in a folder.
// Years and file paths become request and local paths only in their exact forms:
// "YYYY" and "/LOG/YYYY/data_YYYY_MM_DD_hh_mm_ss.log".
#pragma once

#include "httpbuffer.h"
#include "ravenformat.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

class CHttpPortBase;
class CHttpPortSdCard;
struct TDatum;

inline TRavenBytes RavenBytes(const THttpBuffer& buffer)
{
    return TRavenBytes(buffer.GetData(), buffer.GetSize());
}

bool RavenIsYear(const wxString& text);
bool RavenIsDataFileName(const wxString& text);
bool RavenIsDataFilePath(const wxString& text);

// The year of from as "%04d", "1900" for an invalid date.
wxString RavenYearText(const TDatum& from);
// The name of a file that begins at 00:00:00 on the from day; for an invalid date
// one below every data file.
wxString RavenFirstFileName(const TDatum& from);
// "/LOG/" + year text + "/" + that name.
wxString RavenFirstFilePath(const TDatum& from);

// One line "path size" of a year list: the first two runs of non-blank characters
// (more behind them is ignored). False unless the path has the data-file form and the
// size is a number from 0 to INT_MAX.
bool RavenParseFileLine(const wxString& line, wxString& path, int& size);
// Info text, value descriptions, then text lines up to the end or an empty line.
bool RavenReadListText(const TRavenBytes& buf, wxArrayString& lines);

// The data files from the from day on, ascending, with their sizes in bytes at the same
// positions (also when names sorts itself). Beside those, the last file that began
// before that day is listed too: it may run on past it. Both lists are emptied first;
// false on any failure (they may then hold part of the entries).
bool RavenListDeviceFiles(CHttpPortBase& channel, const TDatum& from, wxArrayString& names,
                          std::vector<int64_t>& sizes);
bool RavenListSdCardFiles(const CHttpPortSdCard& channel, const TDatum& from, wxArrayString& names,
                          std::vector<int64_t>& sizes);

// The device's clear request; true when it answered "OK".
bool RavenClearDevice(CHttpPortBase& channel);
// Deletes the "*.log" files (not hidden ones) in the year folders of the SD-card copy
// and removes the year folders so emptied. True when nothing failed; a missing "/LOG"
// has nothing to clear.
bool RavenClearSdCard(const CHttpPortSdCard& channel);
