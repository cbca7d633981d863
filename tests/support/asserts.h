// wxWidgets assertions in tests: recorded instead of a modal dialog. An assertion
// fails the running test unless a TExpectAsserts is alive.
#pragma once

#include <wx/string.h>
#include <vector>

void InstallTestAssertHandler();

class TExpectAsserts {
public:
    TExpectAsserts();
    ~TExpectAsserts();
    TExpectAsserts(const TExpectAsserts&) = delete;
    TExpectAsserts& operator=(const TExpectAsserts&) = delete;
    // Conditions and messages of the assertions seen while alive.
    int Count() const { return static_cast<int>(m_Seen.size()); }
    const std::vector<wxString>& Seen() const { return m_Seen; }
    void Record(const wxString& text) { m_Seen.push_back(text); }
private:
    std::vector<wxString> m_Seen;
    TExpectAsserts* m_Prev;
};
