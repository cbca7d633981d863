// The logger dialogs that the wizard's connection page opens, reached through one
// replaceable call site each, and the wizard's own question dialog.
#pragma once

#include <functional>

class TSetupData;
class wxWindow;

struct TSetupLoggerDialogs {
    // "Testen": shows the logger information with "Übernehmen"; true after it, with
    // the detected logger type.
    std::function<bool(wxWindow* parent, const TSetupData& setup, int& type)> m_Info;
    // "Logger suchen...": true after a port was chosen, with its index and the type found there.
    std::function<bool(wxWindow* parent, int& port, int& type)> m_Suchen;
};

// The dialogs in use. Until the logger information and search dialogs exist, the
// defaults report that they are not available and change nothing.
const TSetupLoggerDialogs& GetSetupLoggerDialogs();
// Installs others (tests, or the program once they exist); returns the previous ones.
TSetupLoggerDialogs SetSetupLoggerDialogs(const TSetupLoggerDialogs& dialogs);

// Registers the dialog of question 1.135 with the program's interaction, when that is
// the window one.
void RegisterSetupQuestions();
