// A channel opened from a customer's setup and the logger kind that answers on it,
// for the short exchanges of the logger commands and dialogs. Each caller has its own
// message numbers for the same failures.
#pragma once

#include "interface.h"
#include "logger.h"

#include <memory>

class TBusyCursor;
class TSetupData;
class wxWindow;

// Message numbers of the steps of TLgrLink::Open; 0 leaves a step out.
struct TLgrLinkMsgs {
    int open = 0;       // the channel does not open (its own text)
    int detect = 0;     // no logger answers the type query
    int unknown = 0;    // the answer names a kind the program does not know (-1)
    int mismatch = 0;   // the kind differs from the setup's (also -1 when unknown is 0)
};

class TLgrLink {
public:
    // Creates and opens the channel, then asks which logger answers (unless
    // msgs.detect is 0). False after the failure was reported: the busy cursor ends,
    // the box has parent as its parent.
    bool Open(const TSetupData& setup, const TLgrLinkMsgs& msgs, wxWindow* parent, TBusyCursor& busy);

    CInterface& Ch() { return *m_pCh; }
    // The detected logger type code; -1 before detection.
    int GetTyp() const { return m_Typ; }
    // A logger object of the detected kind (null for an unknown kind).
    std::unique_ptr<CLogger> CreateLogger() const;

private:
    std::unique_ptr<CInterface> m_pCh;
    int m_Typ = -1;
};

// Ends the busy cursor and shows message number with an OK button and the warning icon.
void ReportLgrMessage(int number, const wxString& text, wxWindow* parent, TBusyCursor& busy);
