// Opening files that come from outside without hanging or writing through a link: a
// FIFO or device where a data file is expected would block a read for ever, and a
// link planted at a temporary name would redirect a write.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

// Opens path for binary reading without blocking; null (errno set, EINVAL for what
// is not a regular file) unless it is a regular file, also one reached through a link.
FILE* OpenRegularFileForReading(const wxString& path);

// Reads the whole of a regular file (also one reached through a link) without
// blocking; false (errno set as for OpenRegularFileForReading, EFBIG above maxSize)
// when it cannot be opened, is no regular file or a read fails.
bool ReadRegularFile(const wxString& path, std::string& bytes, size_t maxSize = size_t(-1));

// Reads fp to its end in chunks, handing each to take: the one copy loop of the
// program's files. False (errno EIO) on a read error, or when take returned false.
bool ReadChunks(FILE* fp, const std::function<bool(const char* data, size_t size)>& take);

// Whether path is a regular file (links followed).
bool IsRegularFile(const wxString& path);

// Creates a new file named "<stem>.XXXXXX<suffix>" (six random letters or digits)
// exclusively: never through a link, never an existing file. The open descriptor, or
// -1; tmpPath gets the name.
int CreateUniqueFile(const wxString& stem, const wxString& suffix, wxString& tmpPath);
