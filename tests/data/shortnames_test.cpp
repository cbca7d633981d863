#include "shortnames.h"

#include "device.h"
#include "realcatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Six pixels a letter, the ellipsis one letter too.
int Width(const wxString& text)
{
    return 6 * static_cast<int>(text.length());
}

std::vector<wxString> Shorten(const std::vector<TNameCell>& cells)
{
    return ShortenNames(cells, Width);
}

// The numbers written in a text, a decimal point or comma between digits inside one.
std::vector<wxString> Numbers(const wxString& text)
{
    std::vector<wxString> numbers;
    wxString number;
    const wxString padded = text + " ";
    for (size_t i = 0; i < padded.length(); ++i) {
        const wxUniChar c = padded[i];
        const bool separator = (c == '.' || c == ',') && !number.empty() && wxIsdigit(padded[i + 1]);
        if (wxIsdigit(c) || separator) {
            number += c;
        } else if (!number.empty()) {
            numbers.push_back(number);
            number.clear();
        }
    }
    return numbers;
}

wxString E(const char* utf8)
{
    wxString text = wxString::FromUTF8(utf8);
    text.Replace("~", NameEllipsis());
    return text;
}

} // namespace

TEST(ShortNames, ACutNameKeepsItsNumberAndAsMuchOfItsBeginningAsFits)
{
    struct {
        const char* name;
        int most;
        const char* shown; // ~ the ellipsis
    } const cases[] = {
        {"Sensore 10", 60, "Sensore 10"}, // fits exactly
        {"Sensore 10", 59, "Sensor~10"},
        {"Sensore 10", 42, "Sens~10"},    // cut inside the word, the number whole
        {"Sensore 10", 24, "S~10"},
        {"Sensore 10", 18, "~10"},        // the number before the first letter
        {"Sensore 10", 12, "S~"},         // not even the number fits: cut before it
        {"Sensor 123", 30, "S~123"},
        {"Sensor 123", 24, "~123"},
        {"Sensor 123", 18, "S~"},         // never "~23": that reads as another sensor
        {"Sensor 12 Nord", 60, "Sensor 12~"},
        {"Sensor 12 Nord", 54, "Sensor~"}, // never "Sensor 1~"
        {"1/Sensor 12 - Kollektor", 96, "1/Sensor 12 - K~"},
        {"1/Sensor 12 - Kollektor", 60, "1/Sens~12~"}, // the designation's number stays
        {"12/Sensor 3", 12, "~3"},
        {"12/Sensor", 18, "12~"},         // the first letter is a number: all of it
        {"12/Sensor", 12, "~"},           // or none of it
        {"Potenza", 12, "P~"},
        {"Potenza", 6, "~"},              // the ellipsis alone where no letter fits beside it
        {"Potenza", 5, ""},               // nothing where not even that fits
        {"Usc.vel.12", 42, "Usc.~12"},
        {"Potenza", 30, "Pote~"},         // no number: cut at the end
        {"Temperatura di mandata", 66, "Temperatur~"},
        {"Sensor 10", 54, "Sensor 10"},
        {"Sensor 10", 53, "Senso~10"},    // the blank before the number shows no more
        {"Energía 1", 42, "Energ~1"},
        {"", 40, ""},
        {"", -8, ""},                     // an empty cell of a column without room
        // A decimal number is one number, with a point or a comma.
        {"Zone 1.25", 54, "Zone 1.25"},
        {"Zone 1.25", 48, "Zon~1.25"},
        {"Zone 1.25", 30, "~1.25"},
        {"Zone 1.25", 24, "Z~"},          // never "Zo~25"
        {"Zone 1,25", 30, "~1,25"},
        {"Zone 1,25", 24, "Z~"},
        {"Zone 1.25 Nord", 60, "Zone 1.25~"},
        {"Zone 1.25 Nord", 54, "Zone~"},  // never "Zone 1.2~" or "Zone 1~"
        {"Stufe 2. Etage", 48, "Stufe 2~"}, // a dot after a number ends it
        // A name of digits only: whole, else the ellipsis alone.
        {"123456789", 54, "123456789"},
        {"123456789", 53, "~"},
        {"1.25", 12, "~"},
        {"1.25", 5, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shorten({{wxString::FromUTF8(c.name), c.most}}).front(), E(c.shown)) << c.name << " " << c.most;
}

TEST(ShortNames, DifferentNamesThatWouldReadAlikeKeepTheWordsThatTellThemApart)
{
    struct {
        std::vector<TNameCell> cells;
        std::vector<const char*> shown;
    } const cases[] = {
        // Ending alike: the last words.
        {{{"Temperatura di mandata", 66}, {"Temperatura di ritorno", 66}, {"Temperatura esterna", 66}},
         {"Tem~mandata", "Tem~ritorno", "Tem~esterna"}},
        // The number alone tells them apart.
        {{{"Sensore 1", 42}, {"Sensore 10", 42}, {"Sensore 11", 42}}, {"Senso~1", "Sens~10", "Sens~11"}},
        // Each in its column's room; only the names alike change.
        {{{"Uscita 10", 36}, {"Uscita 11", 36}, {"Uscita analogica 1", 54}, {"Uscita analogica 2", 54}},
         {"Usc~10", "Usc~11", "Uscita~1", "Uscita~2"}},
        // The number in the middle: the words from it on.
        {{{"Heizkreis 1 Vorlauf", 78}, {"Heizkreis 2 Vorlauf", 78}}, {"Heizkreis 1~", "Heizkreis 2~"}},
        {{{"Heizkreis 1 Vorlauf", 66}, {"Heizkreis 2 Vorlauf", 66}}, {"H~1 Vorlauf", "H~2 Vorlauf"}},
        // Ending in words: what fits of them, a number in them whole or not at all.
        {{{"Heizkreis 12 Vorlauf", 60}, {"Heizkreis 12 Ruecklauf", 60}}, {"He~Vorlauf", "~Ruecklauf"}},
        {{{"Heizkreis 12 Vorlauf", 36}, {"Heizkreis 12 Ruecklauf", 36}}, {"~rlauf", "~klauf"}},
        {{{"Heizkreis 12 Vorlauf", 78}, {"Heizkreis 13 Vorlauf", 78}}, {"Heizkreis 12~", "Heizkreis 13~"}},
        {{{"Heizkreis 12 Vorlauf", 72}, {"Heizkreis 13 Vorlauf", 72}}, {"H~12 Vorlauf", "H~13 Vorlauf"}},
        // The same name twice reads alike, rightly.
        {{{"Kollektor Nord", 48}, {"Kollektor Nord", 48}}, {"Kollekt~", "Kollekt~"}},
        // A whole name stays whole beside cut ones.
        {{{"Energia", 48}, {"Energia solare", 48}, {"Energia solare 2", 48}}, {"Energia", "Energia~", "Energi~2"}},
    };
    for (const auto& c : cases) {
        std::vector<wxString> expected;
        for (const char* s : c.shown)
            expected.push_back(E(s));
        EXPECT_EQ(Shorten(c.cells), expected) << c.cells.front().name;
    }
}

// Every model's default names in every language, cut to any room from the page's least
// on: each fits, keeps its number, and no two different names of a list read alike.
TEST(ShortNames, EveryDefaultNameOfEveryLanguageStaysApart)
{
    for (const char* code : {"de", "en", "fr", "it", "es", "da", "nl", "cs"}) {
        TRealCatalog catalog(code);
        ASSERT_TRUE(catalog.IsLoaded()) << code;
        for (int type = 0; type < 256; ++type) {
            if (!CDevice::IsDevType(type))
                continue;
            std::unique_ptr<CDevice> dev(CDevice::Create(type));
            for (bool digital : {false, true}) {
                std::vector<wxString> names;
                const int anz = digital ? dev->GetAnzDigital() : dev->GetAnzAnalog();
                for (int i = 0; i < anz; ++i)
                    names.push_back(digital ? dev->GetStdBezDig(i, false, 0) : dev->GetStdBezAna(i, false, 0));
                for (int most = 42; most <= 130; most += 4) {
                    std::vector<TNameCell> cells;
                    for (const wxString& name : names)
                        cells.push_back({name, most});
                    const std::vector<wxString> shown = Shorten(cells);
                    for (size_t i = 0; i < names.size(); ++i) {
                        SCOPED_TRACE(std::string(code) + " " + names[i].utf8_string() + " in " + std::to_string(most));
                        EXPECT_LE(Width(shown[i]), most) << shown[i];
                        size_t digits = names[i].length();
                        while (digits > 0 && wxIsdigit(names[i][digits - 1]))
                            --digits;
                        if (digits > 0 && digits < names[i].length()) {
                            EXPECT_TRUE(shown[i].EndsWith(names[i].Mid(digits))) << shown[i];
                        }
                        // No number shows in part.
                        const std::vector<wxString> whole = Numbers(names[i]);
                        for (const wxString& number : Numbers(shown[i]))
                            EXPECT_NE(std::find(whole.begin(), whole.end(), number), whole.end()) << shown[i];
                        for (size_t j = 0; j < i; ++j) {
                            if (names[j] != names[i]) {
                                EXPECT_NE(shown[j], shown[i]) << names[j];
                            }
                        }
                    }
                }
            }
        }
    }
}

// Any name in any room: it fits, a cut one shows the ellipsis, and every number it
// shows is one of the name's numbers whole.
TEST(ShortNames, EveryCutFitsAndKeepsItsNumbersWhole)
{
    const char* const names[] = {
        "Zone 1.25", "Zone 1,25", "123456789", "1.25", "Gesamtz\xC3\xA4hler W\xC3\xA4rmemenge 2024 kWh 123456789",
        "12/Sensor 3.5 Nord", "Kollektor 1.000,5 kWh",
        "Ausgang 2 - Gesamtz\xC3\xA4hler 123456789", "1/Sensor 12 - Zone 1.25 - 7", "Z\xC3\xA4hler 2024-123456789", "a 1.2.3", "x"};
    for (const char* utf8 : names) {
        const wxString name = wxString::FromUTF8(utf8);
        const std::vector<wxString> whole = Numbers(name);
        for (int most = -1; most <= Width(name) + 6; ++most) {
            const wxString shown = Shorten({{name, most}}).front();
            SCOPED_TRACE(name.utf8_string() + " in " + std::to_string(most) + ": " + shown.utf8_string());
            EXPECT_LE(Width(shown), std::max(most, 0));
            if (shown != name) {
                EXPECT_TRUE(shown.empty() || shown.Contains(NameEllipsis()));
            }
            for (const wxString& number : Numbers(shown))
                EXPECT_NE(std::find(whole.begin(), whole.end(), number), whole.end());
        }
    }
}

// A label "designation - description" cut keeps the number of the model's designation,
// which says which value it is: with the description's number where both fit, else
// with the description's beginning, else the designation cut on its own.
TEST(ShortNames, ALabelKeepsTheNumberOfItsDesignation)
{
    const char* const label = "Ausgang 2 - Gesamtz\xC3\xA4hler 123456789";
    struct {
        const char* name;
        int most;
        const char* shown;
    } const cases[] = {
        {label, 114, "Ausgang 2~123456789"},
        {label, 102, "Ausgang 2 - Gesa~"},   // never "Ausgang~123456789"
        {label, 72, "Ausgang 2~"},           // never "Ausgang 2 -~"
        {label, 54, "Ausgan~2~"},
        {label, 18, "~2~"},
        {label, 12, "A~"},                   // not even the number fits
        {"2/Ausgang 12 - Pumpe 3", 78, "2/Ausgang 12~"},
        {"2/Ausgang 12 - Pumpe 3", 72, "2/Ausgan~12~"},
        {"2/Ausgang 12 - Pumpe 3", 60, "2/Ausg~12~"},
        // No number in the designation: cut as any name.
        {"Kollektor - Vorlauf 2", 60, "Kollekto~2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shorten({{wxString::FromUTF8(c.name), c.most}}).front(), E(c.shown)) << c.name << " " << c.most;

    // Two outputs with the same description stay apart by their numbers.
    EXPECT_EQ(Shorten({{"Ausgang 2 - Pumpe Heizkreis 12", 60}, {"Ausgang 3 - Pumpe Heizkreis 12", 60}}),
              (std::vector<wxString>{E("Ausgang 2~"), E("Ausgang 3~")}));

    // In any room from three letters on, the designation's number shows whole.
    const wxString name = wxString::FromUTF8(label);
    for (int most = 18; most <= Width(name); ++most) {
        const std::vector<wxString> numbers = Numbers(Shorten({{name, most}}).front());
        EXPECT_NE(std::find(numbers.begin(), numbers.end(), "2"), numbers.end()) << most;
    }
}
