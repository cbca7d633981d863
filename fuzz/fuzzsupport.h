// Shared by the fuzz targets and the replay main: one-time set-up, a scratch folder of
// the process, and helpers to turn one input into files or parts.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

using TFuzzBytes = std::vector<uint8_t>;

// The scratch folder of this process (removed at exit).
const wxString& FuzzDir();
// A fresh, empty sub-folder of FuzzDir() for one input.
wxString FuzzFreshDir(const wxString& name);
// Writes the bytes to path (folders made), returns path.
wxString FuzzWriteFile(const wxString& path, const uint8_t* data, size_t size);
inline wxString FuzzWriteFile(const wxString& path, const TFuzzBytes& bytes)
{
    return FuzzWriteFile(path, bytes.data(), bytes.size());
}
TFuzzBytes FuzzReadFile(const wxString& path);
// The input cut at every separator line "#--" (with its LF), so one input can carry
// several files or replies.
std::vector<TFuzzBytes> FuzzSplit(const uint8_t* data, size_t size);

// The device type code that byte b picks among every model the program knows.
int FuzzPickDevType(uint8_t b);

// A property of the code under test that must hold for every input; aborts with the
// message so that the fuzzer keeps the input.
#define FUZZ_CHECK(cond) ((cond) ? (void)0 : FuzzFail(#cond, __FILE__, __LINE__))
[[noreturn]] void FuzzFail(const char* what, const char* file, int line);
