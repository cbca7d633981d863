// What the setup wizard's pages do with the logger: read its logging configuration,
// write one to it, read the names of its values. Every failure is reported through
// the interaction with its message number and parent; the busy cursor (on busyWindow
// where one is given) runs until a message.
#pragma once

#include "interaction.h"
#include "logger.h"

class TSetupData;
class wxWindow;

// Reads mode, devices and storage criterion into setup (checked afterwards). False,
// with setup unchanged, after a message 1.097 to 1.104.
bool FetchLoggerCfg(TSetupData& setup, wxWindow* parent, wxWindow* busyWindow);

// Writes mode, CAN configuration (CAN only) and storage criterion. A logger in its
// transfer mode is changed only when the user says Yes to 1.109. False after a
// message 1.105 to 1.112 or No; the logger may then be partly written.
bool WriteLoggerCfg(const TSetupData& setup, wxWindow* parent, wxWindow* busyWindow);

// Question 1.135: which designations to replace with the logger's names.
class TBezReplaceQuestion : public CQuestion {
public:
    static constexpr const char* KindName = "BezReplace";
    wxString Kind() const override { return KindName; }
    enum { replaceEmpty = 0, replaceAll = 1 };
    int m_Answer = replaceEmpty;   // the default button: only the empty ones
};

// Reads the logger's logging information for the designations after checking it
// against the setup (messages 1.127 to 1.134); with anySet it asks 1.135 first.
// False when a check failed or the question was cancelled.
bool ReadLoggerBez(const TSetupData& setup, bool anySet, wxWindow* parent, CLogger::TLoggingInfo& info,
                   bool& replaceAll);
