// The number of device entries of a customer: no logger records more devices.
#pragma once

constexpr int TAnzDevMax = 8;
