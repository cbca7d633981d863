// Narrow string literals with umlauts become wxStrings through the C library's
// conversion, which needs a UTF-8 character type (the program sets its locale
// at start-up).
#include <clocale>

namespace {
const bool g_Utf8 = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
}
