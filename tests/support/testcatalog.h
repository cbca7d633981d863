// A message catalog built in memory for tests: installs translations of the given
// texts for as long as it lives, without any file. Expects no other translations
// object to be active (the test program has none).
#pragma once

#include <wx/arrstr.h>
#include <wx/translation.h>
#include <cstdint>
#include <map>
#include <string>

class TTestCatalog {
public:
    // original -> translation, both UTF-8.
    using TEntries = std::map<std::string, std::string>;

    explicit TTestCatalog(const TEntries& entries, const char* lang = "de")
    {
        wxASSERT_MSG(!wxTranslations::Get(), "another translations object is active");
        auto* translations = new wxTranslations;
        translations->SetLoader(new TLoader(BuildMo(entries), lang));
        translations->SetLanguage(lang);
        translations->AddCatalog(Domain());
        wxTranslations::Set(translations); // owned by wx until reset below
    }
    ~TTestCatalog() { wxTranslations::Set(nullptr); }
    TTestCatalog(const TTestCatalog&) = delete;
    TTestCatalog& operator=(const TTestCatalog&) = delete;

    bool IsLoaded() const { return wxTranslations::Get() && wxTranslations::Get()->IsLoaded(Domain()); }
    static wxString Domain() { return "dabreltest"; }

    // The bytes of a GNU .mo file holding the entries (plus the UTF-8 header entry).
    static std::string BuildMo(TEntries entries)
    {
        entries[""] = "Content-Type: text/plain; charset=UTF-8\n";
        const uint32_t n = uint32_t(entries.size());
        const uint32_t origTab = 28, transTab = origTab + 8 * n;
        uint32_t strOfs = transTab + 8 * n;
        std::string head, tabs, strings;
        auto put = [](std::string& out, uint32_t v) {
            for (int i = 0; i < 4; ++i)
                out += char((v >> (8 * i)) & 0xFF);
        };
        for (uint32_t v : {0x950412deu, 0u, n, origTab, transTab, 0u, strOfs + 0u})
            put(head, v);
        std::string origs, transs;
        auto addStrings = [&](bool original) {
            for (const auto& [orig, trans] : entries) {
                const std::string& s = original ? orig : trans;
                put(tabs, uint32_t(s.size()));
                put(tabs, strOfs + uint32_t(strings.size()));
                strings += s;
                strings += '\0';
            }
        };
        addStrings(true);
        addStrings(false);
        return head + tabs + strings;
    }

private:
    class TLoader : public wxTranslationsLoader {
    public:
        TLoader(std::string mo, const wxString& lang) : m_Mo(std::move(mo)), m_Lang(lang) {}
        wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString& lang) override
        {
            if (domain != Domain() || lang != m_Lang)
                return nullptr;
            return wxMsgCatalog::CreateFromData(wxScopedCharBuffer::CreateNonOwned(m_Mo.data(), m_Mo.size()),
                                                domain);
        }
        wxArrayString GetAvailableTranslations(const wxString& domain) const override
        {
            wxArrayString langs;
            if (domain == Domain())
                langs.Add(m_Lang);
            return langs;
        }

    private:
        std::string m_Mo;
        wxString m_Lang;
    };
};
