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
// first) and syncs the folder so that the new name survives a crash. False only when
// the rename failed (to is then untouched): a folder that cannot be synced (one the
// user may not read, a file system without it) leaves the new file in place all the
// same, which is what the caller asked for.
bool ReplaceFileDurably(const wxString& from, const wxString& to);

// The file that writing path changes: path itself, or where its symbolic link (a
// chain of them) ends, relative targets taken from the folder of their link; also a
// target that does not exist yet. False (errno ELOOP or readlink's reason) when the
// chain does not end.
bool ResolveLinkTarget(const wxString& path, wxString& target);
