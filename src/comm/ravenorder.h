// The order in which a Raven made its data files, told by their records: the device
// names each file after its first stamp, which a clock set wrong or a glitch makes
// wrong.
#pragma once

#include "datumuhrzeit.h"
#include "wallstamps.h"

#include <cstddef>
#include <vector>

// The indices of files (in the order of their names; per file the stamps of its valid
// records) in the order they were made. rdTime: the computer's time of the read-out.
std::vector<size_t> RavenFileOrder(const TFileStamps& stampsPerFile, const TDatumUhrzeit& rdTime);
