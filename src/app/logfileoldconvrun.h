// The conversion of old monthly log files for one customer or a whole data folder,
// one customer after another, each under its lock, and the report of what was left;
// and the check whether a data folder must be converted before it can be used.
// Windowless: the progress dialog drives the run, the check asks through the
// interaction and shows the dialog as a question of its own kind.
#pragma once

#include "interaction.h"
#include "logfileoldconv.h"

#include <wx/arrstr.h>
#include <wx/string.h>

// "%1$d von %2$d Datei(en) konvertiert", the plural form chosen by total.
wxString FormatFilesText(int done, int total);

class CLogFileOldConvertRun {
public:
    // kunde: the one customer to convert; null: the own customer and all named ones.
    CLogFileOldConvertRun(const wxString& dataDir, const wxString* kunde);

    const wxArrayString& GetKunden() const { return m_Kunden; }
    // Converts customer m (the callback gets cbObj). A customer that another program
    // has open is left alone and reported.
    void ConvertKunde(size_t m, CLogFileOldConverter::TCallback cb, void* cbObj);
    // Empty when everything was converted; else the text of message 1.094.
    const wxString& GetReport() const { return m_Report; }

private:
    wxString m_DataDir;
    wxArrayString m_Kunden;
    wxString m_Report;
};

// Shows the conversion dialog for a data folder (the own customer and all named ones
// when m_bAll, else m_Kunde alone). Answered once the dialog has run.
class TLogFileOldConvertQuestion : public CQuestion {
public:
    static constexpr const char* KindName = "LogFileOldConvert";
    wxString Kind() const override { return KindName; }
    wxString m_DataDir;
    bool m_bAll = true;
    wxString m_Kunde;
};

// Whether the caller may go on with a data folder: its "LogX" folder marks it as
// converted. Old data ("Log", "Log1" or "Merikon") are converted after the user agreed
// (message 1.095); a silent start stops instead.
class CLogFileOldConvertCheck {
public:
    wxWindow* m_pParent = nullptr;
    wxString m_DataDir;
    bool m_bSilent = false;

    bool Execute();
};
