// The program's version, shown in the about box and sent in the web portal's user agent.
#pragma once

constexpr int DabrelVersionMajor = 2;
constexpr int DabrelVersionMinor = 15;
// Appended to the version where a build needs telling apart; empty in the release.
constexpr const char* DabrelBuildSuffix = "";
