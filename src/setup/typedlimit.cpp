/*
 * Finds the span one edit changed and cuts the typed part to the character limit, refusing the
 * edit when no room is left.
 */
#include "typedlimit.h"

#include <algorithm>

TTypedEdit TTypedLimit::Apply(const wxString& before, const wxString& after) const
{
    // The change is what lies between the parts both texts share at their ends.
    const size_t shorter = std::min(before.length(), after.length());
    size_t prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    size_t suffix = 0;
    while (suffix < shorter - prefix &&
           before[before.length() - 1 - suffix] == after[after.length() - 1 - suffix])
        ++suffix;
    const size_t removed = before.length() - prefix - suffix;
    const wxString inserted = after.Mid(prefix, after.length() - prefix - suffix);
    // Example, limit 3: "abc" to "abXc" gives prefix 2, suffix 1, inserted "X"; the length 4
    // exceeds 3, kept is 3, room 0, so "abc" stays with the caret at 2.
    if (inserted.empty() || after.length() <= m_Most)
        return {after, prefix + inserted.length()};
    const size_t kept = prefix + suffix;
    const size_t room = m_Most > kept ? m_Most - kept : 0;
    if (room == 0)
        return {before, prefix + removed};
    return {after.Left(prefix) + inserted.Left(room) + after.Right(suffix), prefix + room};
}
