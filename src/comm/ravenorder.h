// The order in which a Raven made its data files, told by their records: the device
// names each file after its first stamp, which a clock set wrong or a glitch makes
// wrong.
#pragma once

#include <cstddef>
#include <vector>

class TLoggedData;

// The indices of files (in the order of their names) in the order they were made.
std::vector<size_t> RavenFileOrder(const std::vector<TLoggedData*>& files);
