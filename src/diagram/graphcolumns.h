// How a graph list of a profile dialog shares its width between its columns.
#pragma once

#include <vector>

// The width of the name column of a list whose inside is inside wide: as wide as
// wanted, but giving way so that the columns after it (others: colour, scaling) stay
// whole in view, down to least. An inside not known yet (0) leaves it as wanted.
int NameColumnWidth(int inside, int wanted, int least, const std::vector<int>& others);
