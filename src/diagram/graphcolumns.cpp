/*
 * Subtracts the other columns from the inside and keeps the name width between min(least, wanted)
 * and wanted.
 */
#include "graphcolumns.h"

#include <algorithm>
#include <numeric>

int NameColumnWidth(int inside, int wanted, int least, const std::vector<int>& others)
{
    if (inside <= 0)
        return wanted;
    const int rest = inside - std::accumulate(others.begin(), others.end(), 0);
    return std::max(std::min(least, wanted), std::min(wanted, rest));
}
