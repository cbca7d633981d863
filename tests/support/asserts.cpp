/*
 * Routes wxWidgets assertions to the innermost live TExpectAsserts, which records them; otherwise
 * the running test fails with file, line, function and condition.
 */
#include "asserts.h"

#include <gtest/gtest.h>
#include <wx/debug.h>

namespace {
TExpectAsserts* g_Expect = nullptr;

void TestAssertHandler(const wxString& file, int line, const wxString& func,
                       const wxString& cond, const wxString& msg)
{
    wxString text = cond + (msg.empty() ? wxString() : " (" + msg + ")");
    if (g_Expect) {
        g_Expect->Record(text);
        return;
    }
    ADD_FAILURE() << "unexpected assertion at " << file.utf8_string() << ":" << line << " in "
                  << func.utf8_string() << ": " << text.utf8_string();
}
} // namespace

void InstallTestAssertHandler()
{
    wxSetAssertHandler(TestAssertHandler);
}

// Scopes nest: each one saves the scope it replaces, and its destructor restores it.
TExpectAsserts::TExpectAsserts() : m_Prev(g_Expect)
{
    g_Expect = this;
}

TExpectAsserts::~TExpectAsserts()
{
    g_Expect = m_Prev;
}
