// What a graph list needs of drag and drop apart from its window: the transfer
// forms of dragged measured values and of a dragged row, the moves of a row drop,
// and the rules (with their messages) for values dropped on a list with a limit.
// The display-profile lists and the statistics-profile list share it.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// A measured value of the customer: device index, value index.
using TMesswPair = std::pair<int, int>;
using TMesswPairs = std::vector<TMesswPair>;

// This process, as the transfer forms carry it: drops of other processes are refused.
uint32_t GetDndProcessId();

// Dragged measured values: u32 process id, then per group u32 n and n pairs of
// u32 device index and u32 value index, little-endian.
class TMesswDndForm {
public:
    TMesswDndForm() = default;
    TMesswDndForm(uint32_t processId, std::vector<TMesswPairs> groups)
        : m_ProcessId(processId), m_Groups(std::move(groups)) {}

    size_t GetSize() const;
    std::vector<uint8_t> Encode() const;
    // Reads exactly nGroups groups; false (the form unchanged) unless the data is
    // exactly that long.
    bool Decode(const void* buf, size_t len, size_t nGroups);

    uint32_t m_ProcessId = 0;
    std::vector<TMesswPairs> m_Groups;
};

// A row dragged inside a list: u32 process id, u32 list identity, u32 row.
struct TRearrangeDndForm {
    static constexpr size_t Size = 12;
    uint32_t m_ProcessId = 0;
    uint32_t m_ListId = 0;
    uint32_t m_Row = 0;

    std::vector<uint8_t> Encode() const;
    // False unless exactly 12 bytes.
    bool Decode(const void* buf, size_t len);
};

// A number of its own for each list of the process (never 0), in place of its
// address, which does not fit 32 bits.
uint32_t NewGraphsListId();

// The neighbour swaps that move row from onto row to (the rows between move by one);
// none for from == to.
std::vector<std::pair<int, int>> RearrangeSwaps(int from, int to);

// The rules of one kind of list for values dropped on it.
struct TMesswDropRule {
    int m_Max = 16;             // rows at most
    int m_MsgFull = 0;          // message numbers
    int m_MsgOtherKind = 0;
    int m_MsgTooMany = 0;
    wxString m_OtherKindText;   // text of m_MsgOtherKind
};

// Asks what the rule asks through the interaction and gives how many of the list's
// own values to add: 0 for nothing, else own or what still fits.
int DecideMesswDrop(const TMesswDropRule& rule, int rows, int own, int other);
