// Durable replacement of a file by a freshly written one: the new contents reach the
// disk before they take the old file's name, and the name change is one step, so a
// crash or a failure leaves either the old or the new file, never neither.
#pragma once

#include <wx/ffile.h>
#include <wx/string.h>

// Flushes the file's buffers, syncs it to the disk and closes it; false when any
// step failed (the file is closed in every case).
bool SyncAndCloseFile(wxFFile& file);

// Renames from over to in one step (an existing file to is replaced, not deleted
// first) and syncs the folder so that the new name survives a crash. false when the
// rename failed (to is then untouched) or the folder could not be synced (the new
// file is then in place but may not survive a crash).
bool ReplaceFileDurably(const wxString& from, const wxString& to);
