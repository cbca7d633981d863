// The current values of the devices a Grebe or Stork logger records: one request to
// the logger, and the timer logic of the page that repeats it.
#pragma once

#include "messwerte.h"

#include <wx/string.h>

#include <vector>

class CDevList;
class TSetupData;
class wxWindow;

// What one request brought.
struct TAktMessw {
    // > 0: the logger has no values now and asks to be asked again after so many seconds.
    int m_Wait = 0;
    // The devices read (their indices) and their values in display form.
    std::vector<int> m_Devs;
    std::vector<TMesswerte> m_Messw;
};

// The logger mode the setup expects: 2 CAN bus, 0 data line with one device, 1 with
// two; -2 for a combination no logger gives.
int ExpectedLoggerMode(const TSetupData& setup, int anzDev);

// Asks the logger for the current values: all devices on the data line, the device
// selDev on the CAN bus. False after one of the messages 1.029 to 1.038 (parent:
// parent), and without a word when there is no device to ask for.
bool ReadAktMessw(const TSetupData& setup, const CDevList& devs, int selDev, TAktMessw& result,
                  wxWindow* parent);

// The timer logic of the current-values page: a countdown of ticks to the next
// request, the waits the logger asks for, and the stop after an error.
class TAktMesswTimer {
public:
    enum { StateCountdown = 0, StateWait = 1, StateStopped = 2 };
    static constexpr int FirstTickMs = 150;
    static constexpr int TickMs = 1000;
    static constexpr int IntervalTicks = 30;
    // Waits are given up once their sum has reached this.
    static constexpr int WaitSumMax = 50;

    // State 0, no waits, a request at the next tick.
    void Init();
    // One tick: counts down; true when the countdown has run out (the timer is
    // stopped then, and a request follows unless the state is stopped).
    bool Tick();
    bool IsStopped() const { return m_State == StateStopped; }
    // Takes the outcome of a request (ok false: it failed, already reported). The
    // next timer period in ms, or 0 when the refresh stops; a wait answer once the
    // waits have reached their sum shows message 1.039.
    int Done(bool ok, int wait, wxWindow* parent);
    // The status line.
    wxString StatusTxt() const;

    int m_State = StateCountdown;
    int m_Countdown = 1;
    int m_WaitSum = 0;
};
