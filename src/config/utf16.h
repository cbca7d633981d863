// UTF-16LE as the program's binary files store texts (counted in UTF-16 units).
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// Empty for a text that has no UTF-16 form.
std::vector<uint8_t> ToUtf16Le(const wxString& text);
// size bytes (an even number); false when they are not valid UTF-16.
bool FromUtf16Le(const uint8_t* data, size_t size, wxString& text);
