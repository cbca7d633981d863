// Shared pieces of the read-out tests: time points with one value that tells them
// apart, and the day files read back.
#pragma once

#include "datumuhrzeit.h"
#include "loggeddata.h"
#include "loggersim.h"

#include <wx/arrstr.h>
#include <functional>
#include <wx/string.h>
#include <ostream>
#include <vector>

struct TTestZeitp {
    TDatum datum;
    TUhrzeit zeit;
    int value = 0;   // first analog value; the second is -value, the digital value odd

    bool operator==(const TTestZeitp& o) const
    {
        return datum == o.datum && zeit.GetMsOfDay() == o.zeit.GetMsOfDay() && value == o.value;
    }
};
void PrintTo(const TTestZeitp& z, std::ostream* os);

// A list of one text.
inline wxArrayString One(const wxString& text)
{
    wxArrayString a;
    a.Add(text);
    return a;
}

// One block of one device (two analog values of unit 4, one digital value); the
// counters are the indices.
void FillLoggedData(TLoggedData& data, const std::vector<TTestZeitp>& points, int devId);
// Every frame of every day file of the log folder, in order; a frame whose values do
// not have the test layout gives value -999999.
std::vector<TTestZeitp> ReadDayFiles(const wxString& logFolder);

// The phases a read-out reported, without repeats.
struct TPhases {
    std::vector<int> phases;
    static int Record(void* obj, int phase, int, int, int);
};

// Calls fn for every frame of every day file of the log folder, in order, with its
// date and time and its values per device. A day file that does not open, or ends
// in a damaged frame, fails the test.
void ForEachStoredFrame(const wxString& logFolder,
                        const std::function<void(const TDatumUhrzeit&, const std::vector<TMesswerte>&)>& fn);
