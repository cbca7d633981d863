// Each message number names one situation: the sources are scanned for every call
// that shows a message under a number written out, and the texts given there.
#include "testfiles.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/ffile.h>

#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

// The program's own messages start after the last one of the original set and the
// two the read-out added.
constexpr int FirstOwnNumber = 162;
constexpr int UnusedNumber = 120;

struct TUse {
    std::string file;
    std::string text; // the first translated text of the call; empty when it comes from elsewhere
};

std::string ReadFile(const wxString& path)
{
    wxFFile file(path, "rb");
    wxString text;
    EXPECT_TRUE(file.IsOpened() && file.ReadAll(&text, wxConvUTF8)) << path;
    return std::string(text.utf8_str());
}

// The call's first text literal inside _() or wxPLURAL(), up to the end of the statement.
std::string FirstText(const std::string& source, size_t from)
{
    const size_t end = source.find(';', from);
    static const std::regex literal(R"re((?:_|wxPLURAL)\(\s*"((?:[^"\\]|\\.)*)")re");
    std::smatch m;
    const std::string call = source.substr(from, end == std::string::npos ? std::string::npos : end - from);
    return std::regex_search(call, m, literal) ? m[1].str() : std::string();
}

std::map<int, std::vector<TUse>> ScanSources()
{
    wxArrayString files;
    wxDir::GetAllFiles(wxString(DABREL_SOURCE_DIR) + "/src", &files, wxEmptyString, wxDIR_FILES | wxDIR_DIRS);
    // Message(n, text ...), Report(n, ...), Fail(n, ...), ReportLgrMessage(n, ...);
    // Finish(file, path, n, ...) reports its own text: that a file could not be written.
    static const std::regex call(R"re(\b(?:Message|Report|Fail|ReportLgrMessage)\(\s*(\d+)\s*,)re");
    static const std::regex finish(R"re(\bFinish\(\s*\w+\s*,\s*\w+\s*,\s*(\d+)\s*,)re");
    // the read-out's ReportMsg(silent, msgs, parent, busy, n, text)
    static const std::regex reportMsg(R"re(\bReportMsg\((?:\s*\w+\s*,){4}\s*(\d+)\s*,)re");
    std::map<int, std::vector<TUse>> uses;
    for (const wxString& path : files) {
        if (!path.EndsWith(".cpp") && !path.EndsWith(".h"))
            continue;
        const std::string source = ReadFile(path);
        const std::string file(path.AfterLast('/').utf8_str());
        for (auto it = std::sregex_iterator(source.begin(), source.end(), call); it != std::sregex_iterator(); ++it)
            uses[std::stoi((*it)[1].str())].push_back(
                {file, FirstText(source, size_t(it->position(0) + it->length(0)))});
        for (auto it = std::sregex_iterator(source.begin(), source.end(), reportMsg); it != std::sregex_iterator();
             ++it)
            uses[std::stoi((*it)[1].str())].push_back(
                {file, FirstText(source, size_t(it->position(0) + it->length(0)))});
        for (auto it = std::sregex_iterator(source.begin(), source.end(), finish); it != std::sregex_iterator(); ++it)
            uses[std::stoi((*it)[1].str())].push_back({file, "Die Datei %s konnte nicht geschrieben werden."});
    }
    return uses;
}

} // namespace

TEST(MessageNumbers, OneNumberOneSituation)
{
    const std::map<int, std::vector<TUse>> uses = ScanSources();
    ASSERT_GT(uses.size(), 90u) << "the scan found too few calls to be trusted";
    // The one number with two texts: the customer named on the command line or the
    // one opened last cannot be loaded.
    const std::set<int> twoTexts = {7};
    for (const auto& [number, list] : uses) {
        SCOPED_TRACE(wxString::Format("message 1.%03d", number).ToStdString());
        EXPECT_NE(number, UnusedNumber);
        std::set<std::string> texts, files;
        for (const TUse& use : list) {
            if (!use.text.empty())
                texts.insert(use.text);
            files.insert(use.file);
        }
        if (!twoTexts.count(number)) {
            EXPECT_LE(texts.size(), 1u) << "texts: " << testing::PrintToString(texts);
        }
        if (number >= FirstOwnNumber) {
            EXPECT_EQ(files.size(), 1u) << "an own message is shown from one place";
        }
    }
    // The program's own numbers follow one another without gaps.
    for (int n = FirstOwnNumber; n <= uses.rbegin()->first; ++n)
        EXPECT_TRUE(uses.count(n)) << n << " is missing in the own numbers";
}

TEST(MessageNumbers, ScanReadsTheTextOfEachCall)
{
    // The browser and the invalid address it cannot be started with: two situations.
    const std::map<int, std::vector<TUse>> uses = ScanSources();
    ASSERT_TRUE(uses.count(113));
    ASSERT_TRUE(uses.count(164));
    EXPECT_EQ(uses.at(113).front().text, "Der Standard-Webbrowser des Computers konnte nicht gestartet werden.");
    EXPECT_EQ(uses.at(164).front().text.substr(0, 24), "Die Adresse der Web-Ober");
}
