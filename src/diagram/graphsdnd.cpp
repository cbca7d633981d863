/*
 * Packs dragged measured values and dragged rows into little-endian byte forms tagged with the
 * process id, and decodes them strictly by length. It also hands out list ids and turns a row drop
 * into neighbour swaps. It decides through the interaction's message boxes how many dropped values
 * a list with a limit takes.
 */
#include "graphsdnd.h"

#include "byteorder.h"
#include "interaction.h"

#include <wx/intl.h>
#include <wx/utils.h>

#include <algorithm>
#include <atomic>

uint32_t GetDndProcessId()
{
    return static_cast<uint32_t>(wxGetProcessId());
}

size_t TMesswDndForm::GetSize() const
{
    // For example, groups of 3 and 0 pairs need 4 + (4 + 24) + 4 = 36 bytes, the layout Encode
    // writes.
    size_t size = 4;
    for (const TMesswPairs& g : m_Groups)
        size += 4 + 8 * g.size();
    return size;
}

std::vector<uint8_t> TMesswDndForm::Encode() const
{
    std::vector<uint8_t> out(GetSize());
    uint8_t* p = out.data();
    PutLE32(p, m_ProcessId);
    p += 4;
    for (const TMesswPairs& g : m_Groups) {
        PutLE32(p, static_cast<uint32_t>(g.size()));
        p += 4;
        for (const TMesswPair& v : g) {
            PutLE32(p, static_cast<uint32_t>(v.first));
            PutLE32(p + 4, static_cast<uint32_t>(v.second));
            p += 8;
        }
    }
    return out;
}

bool TMesswDndForm::Decode(const void* buf, size_t len, size_t nGroups)
{
    const uint8_t* p = static_cast<const uint8_t*>(buf);
    size_t pos = 0;
    if (len < 4)
        return false;
    const uint32_t pid = GetLE32(p);
    pos = 4;
    // Decodes into a local copy that is committed only at the end, so any failure leaves the form
    // unchanged. pos is always at most len, so len - pos cannot wrap. Dividing the rest by 8,
    // instead of multiplying n, keeps the count check from overflowing.
    std::vector<TMesswPairs> groups(nGroups);
    for (TMesswPairs& g : groups) {
        if (len - pos < 4)
            return false;
        const uint32_t n = GetLE32(p + pos);
        pos += 4;
        // The count comes from outside: check it against what is left first.
        if (n > (len - pos) / 8)
            return false;
        for (uint32_t i = 0; i < n; ++i, pos += 8)
            g.emplace_back(static_cast<int32_t>(GetLE32(p + pos)), static_cast<int32_t>(GetLE32(p + pos + 4)));
    }
    // Trailing bytes fail as well.
    if (pos != len)
        return false;
    m_ProcessId = pid;
    m_Groups = std::move(groups);
    return true;
}

std::vector<uint8_t> TRearrangeDndForm::Encode() const
{
    std::vector<uint8_t> out(Size);
    PutLE32(out.data(), m_ProcessId);
    PutLE32(out.data() + 4, m_ListId);
    PutLE32(out.data() + 8, m_Row);
    return out;
}

bool TRearrangeDndForm::Decode(const void* buf, size_t len)
{
    if (len != Size)
        return false;
    const uint8_t* p = static_cast<const uint8_t*>(buf);
    m_ProcessId = GetLE32(p);
    m_ListId = GetLE32(p + 4);
    m_Row = GetLE32(p + 8);
    return true;
}

uint32_t NewGraphsListId()
{
    static std::atomic<uint32_t> next{1};
    // Starts at 1, and the atomic increment gives each call its own value.
    return next++;
}

std::vector<std::pair<int, int>> RearrangeSwaps(int from, int to)
{
    std::vector<std::pair<int, int>> swaps;
    // Only one of the two loops runs: 1 to 3 gives (1,2),(2,3), and 3 to 1 gives (3,2),(2,1).
    for (int k = from; k < to; ++k)
        swaps.emplace_back(k, k + 1);
    for (int k = from; k > to; --k)
        swaps.emplace_back(k, k - 1);
    return swaps;
}

int DecideMesswDrop(const TMesswDropRule& rule, int rows, int own, int other)
{
    CInteraction& ui = GetInteraction();
    // A full list refuses every drop, own or other kind, and the message's plural follows their
    // total.
    if (rows >= rule.m_Max) {
        const int all = own + other;
        ui.Message(rule.m_MsgFull,
                   wxPLURAL("Der Messwert kann nicht hinzugefügt werden.",
                            "Die Messwerte können nicht hinzugefügt werden.", all) +
                       " " + _("Die maximale Anzahl ist bereits erreicht."),
                   wxOK | wxICON_EXCLAMATION);
        return 0;
    }
    // Values of the other kind count only for this confirmation; cancelling adds nothing.
    if (other > 0 && ui.Message(rule.m_MsgOtherKind, rule.m_OtherKindText, wxOK | wxCANCEL | wxICON_EXCLAMATION) != wxOK)
        return 0;
    if (own <= 0)
        return 0;
    // For example, max 16 with 14 rows and 5 own values gives fit 2: confirmed, 2 are added,
    // otherwise none.
    const int fit = rule.m_Max - rows;
    if (own > fit) {
        const wxString text = wxString::Format(wxPLURAL("Es kann maximal %d Messwert hinzugefügt werden.",
                                                        "Es können maximal %d Messwerte hinzugefügt werden.", fit),
                                               fit);
        if (ui.Message(rule.m_MsgTooMany, text, wxOK | wxCANCEL | wxICON_EXCLAMATION) != wxOK)
            return 0;
        return fit;
    }
    return own;
}
