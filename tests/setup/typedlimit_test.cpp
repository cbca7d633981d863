// The names grid's limit on typed text: long names from a file stay whole until
// edited; typing never makes a name longer than the limit, nor a longer one longer.
#include "typedlimit.h"

#include <gtest/gtest.h>

namespace {

wxString Repeat(const char* part, int times)
{
    wxString s;
    for (int i = 0; i < times; ++i)
        s += wxString::FromUTF8(part);
    return s;
}

} // namespace

TEST(TypedLimit, TypingKeepsWithinTheLimitAndLongerTextsNeverGrow)
{
    const TTypedLimit limit(8);
    const wxString long12 = "Kollektor 12";   // from the setup file
    struct {
        const char* what;
        wxString before, after;
        wxString kept;
        size_t caret;
    } const cases[] = {
        {"unchanged long text", long12, long12, long12, 12},
        {"a key within the limit", "Kessel", "Kessel1", "Kessel1", 7},
        {"the key that reaches the limit", "Kessel1", "Kessel12", "Kessel12", 8},
        {"a key past the limit", "Kessel12", "Kessel123", "Kessel12", 8},
        {"a key in the middle past the limit", "Kessel12", "KesXsel12", "Kessel12", 3},
        {"a paste cut to the room left", "Kes", "KesVorlauf", "KesVorla", 8},
        {"a paste into the middle", "Kes12", "KesVorlauf12", "KesVor12", 6},
        {"a key at the end of a long text", long12, long12 + "3", long12, 12},
        {"a key inside a long text", long12, "Kollektor X12", long12, 10},
        {"a letter of a long text deleted", long12, "Kollektor 2", "Kollektor 2", 10},
        {"a long text selected and typed over", long12, "S", "S", 1},
        {"a selection typed over, still too long", long12, "KollektX 12", long12, 9},
        {"a selection typed over within the limit", "Kollektor", "Kolle 1", "Kolle 1", 7},
        {"everything deleted", long12, "", "", 0},
        {"umlauts count as one character each", Repeat("ä", 7), Repeat("ä", 9), Repeat("ä", 8), 8},
    };
    for (const auto& c : cases) {
        const TTypedEdit edit = limit.Apply(c.before, c.after);
        EXPECT_EQ(edit.m_Text, c.kept) << c.what;
        EXPECT_EQ(edit.m_Caret, c.caret) << c.what;
    }
}

// Typed key by key, a name ends at the limit; typed over a long one, it does too.
TEST(TypedLimit, KeyByKey)
{
    const TTypedLimit limit(32);
    const wxString typed = wxString::FromUTF8("Gesamtzählerstand Wärmemenge Solar Nord");
    const wxString fromFile = wxString::FromUTF8("Gesamtzählerstand Wärmemenge Solaranlage");
    // Into an empty field, and over the whole of a long name selected.
    for (wxString text : {wxString(), limit.Apply(fromFile, typed.Left(1)).m_Text}) {
        for (size_t i = text.length(); i < typed.length(); ++i)
            text = limit.Apply(text, text + typed[i]).m_Text;
        EXPECT_EQ(text, typed.Left(32));
    }
}
