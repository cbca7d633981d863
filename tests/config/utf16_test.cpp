/*
 * Checks that FromUtf16Le accepts little-endian UTF-16 only when every surrogate is correctly
 * paired, high before low. It also checks that failure leaves the output string untouched, and
 * that ToUtf16Le turns each accepted text back into the very same bytes.
 */
#include "utf16.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Utf16, DecodesOnlyWellFormedText)
{
    const struct {
        std::vector<uint8_t> bytes;
        bool ok;
        std::u32string text;
    } cases[] = {
        {{}, true, U""},
        {{'A', 0, 0xDC, 0x00}, true, U"A\u00DC"},
        {{0xFF, 0xFF}, true, U"\uFFFF"},
        {{0x3D, 0xD8, 0x00, 0xDE}, true, U"\U0001F600"},
        {{0xFF, 0xDB, 0xFF, 0xDF}, true, U"\U0010FFFF"},
        {{'A'}, false, U""},                               // odd size
        {{0x00, 0xDC, 0x00, 0xDC}, false, U""},            // two low surrogates
        {{0x00, 0xDC, 0x00, 0xD8}, false, U""},            // low before high
        {{0x00, 0xD8}, false, U""},                        // high at the end
        {{0x00, 0xD8, 'A', 0}, false, U""},                // high, then no low
        {{0x00, 0xD8, 0x00, 0xD8, 0x00, 0xDC}, false, U""}, // high, high, low
        {{'A', 0, 0x00, 0xDC}, false, U""},                // lone low after text
    };
    for (const auto& c : cases) {
        // The sentinel shows that a rejected input never leaves partial text behind.
        wxString text = "unchanged";
        const bool ok = FromUtf16Le(c.bytes.data(), c.bytes.size(), text);
        EXPECT_EQ(ok, c.ok) << "case of " << c.bytes.size() << " bytes";
        if (!c.ok) {
            EXPECT_EQ(text, "unchanged");
            continue;
        }
        std::u32string got;
        for (wxUniChar ch : text)
            got += char32_t(ch.GetValue());
        EXPECT_EQ(got, c.text);
        // The round trip also checks that characters above U+FFFF are written back as surrogate
        // pairs.
        EXPECT_EQ(ToUtf16Le(text), c.bytes);
    }
}
