// A text field into which at most a number of characters may be typed, while a longer
// text that came from elsewhere (the setup file, the logger) stays whole until the
// user changes it. The field reports each change as the text before and after it.
#pragma once

#include <wx/string.h>

#include <cstddef>

struct TTypedEdit {
    wxString m_Text;     // what the field keeps
    size_t m_Caret = 0;  // where the caret goes in it
};

class TTypedLimit {
public:
    explicit TTypedLimit(size_t most) : m_Most(most) {}

    // The change from before to after: what was taken out stays out, what was put in
    // stays as far as the text keeps within the limit (a paste is cut to the room
    // left); where there is no room at all, the change is refused whole, as a field
    // full up refuses a key. So a text longer than the limit may shrink but never
    // grow, and an unchanged one is kept as it is.
    TTypedEdit Apply(const wxString& before, const wxString& after) const;

    size_t Most() const { return m_Most; }

private:
    size_t m_Most;
};
