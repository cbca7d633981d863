// The dialogs that answer the questions of the read-out.
#pragma once

#include "wxinteraction.h"

// Registers the time-base, interruption and time-range dialogs for their kinds of
// question: each shows its dialog with the question's values and copies the answer
// back on OK.
void RegisterReadOutDialogs(CWxInteraction& ui);
