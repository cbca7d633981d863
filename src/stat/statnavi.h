// The statistics page's rules without its windows: which steps a set of refresh
// reasons needs, which profile graphs the chart shows, and how the periods move over
// the customer's day files.
#pragma once

#include "datumuhrzeit.h"

#include <vector>

class CDevList;
class CLogFileList;
class TBezeichnungen;
class TSetupData;
class TStatGraphsAttribute;
class TStatProfilData;
class TStatZeitpArr;
struct TStatProfilGraph;

// The steps of one refresh. Every pending group of reasons is carried out; the
// canvas is refreshed once, in the mode that covers them all.
struct TStatRefreshPlan {
    bool createDevList = false;
    bool refreshProfilChoice = false;  // and apply the profile
    bool updateLogFileList = false;    // and take the newest day as current date
    bool createGraphs = false;
    bool load = false;
    int mode = -1;                     // canvas refresh mode, -1 none
    bool refreshNotizen = false;       // the notes panel on its own
};
TStatRefreshPlan StatRefreshPlan(int refreshFlags);

// The x-range index of a choice selection; outside 0..3 asserts and gives 0.
int StatXRangeEnum(int selection);
// Week and month count days, a year months, ten years years.
bool IsXRangeZtAuflEqual(int xRange1, int xRange2);

// Whole years later (negative: earlier); 29 February becomes 28 February.
TDatum StatAddYears(const TDatum& datum, int years);

// The current date that shows the next (previous) period with day files; false when
// there is none or the list is empty. zeitpArr holds the points shown now.
bool StatNextZeitraum(const CLogFileList& logFiles, const TStatZeitpArr& zeitpArr, TDatum& datum);
bool StatPrevZeitraum(const CLogFileList& logFiles, const TStatZeitpArr& zeitpArr, TDatum& datum);
// The newest (oldest) day with a file, the oldest moved so that the ten-year range
// starts with its year; false without day files.
bool StatNewestDatum(const CLogFileList& logFiles, TDatum& datum);
bool StatOldestDatum(const CLogFileList& logFiles, const TStatZeitpArr& zeitpArr, TDatum& datum);

// The profile's graphs the chart shows, in profile order: devices and values the
// setup has, counter values only, eight at most.
std::vector<TStatProfilGraph> StatShownGraphs(const TStatProfilData& profil, const CDevList& devs,
                                              const TSetupData& setup);
// Names, descriptions and colours of the shown graphs into graph attributes made for
// as many graphs.
void StatFillGraphsAttribute(TStatGraphsAttribute& graphs, const std::vector<TStatProfilGraph>& shown,
                             const CDevList& devs, const TSetupData& setup, const TBezeichnungen& bez);
