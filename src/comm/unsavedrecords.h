// The records a read-out took from the logger and could not store in the day files,
// kept in "Ungespeichert.csv" in the customer's folder so that nothing read is lost.
#pragma once

#include "datumuhrzeit.h"
#include "loggeddata.h"

#include <wx/string.h>

#include <string>
#include <unordered_set>
#include <vector>

class TSetupData;

// The file is UTF-8 with a byte-order mark, ';'-separated, in the CSV export's forms
// of dates, times and numbers: a header line, then one line per record ("Auslesen",
// the record's date and time as the logger gave them, "Meldung", then every value the
// export writes). A new header line precedes the lines of a read-out whose columns
// differ from the header above. Lines already in the file, also damaged or foreign
// ones, are never changed.
class TUnsavedRecords {
public:
    static const wxString FileName;   // "Ungespeichert.csv"
    // kundeDir: the customer's folder (GetKundeDir in src/config/kunden.h); setup: the
    // customer's setup, for the value columns as the CSV export writes them.
    TUnsavedRecords(const wxString& kundeDir, const TSetupData& setup);
    wxString GetPath() const;
    // Whether the file (or this read-out) keeps a record of this stamp, as the logger
    // gave it, and these values already.
    bool Holds(const TLoggedZeitp& zp);
    // One record to append, formatted at once (the caller may free its data); false
    // when it is held already. why: the message number (90, 91, 171, ...).
    bool Add(const TDatumUhrzeit& rdTime, const TLoggedZeitp& zp, int why);
    // A record the day files now hold leaves the file at the next commit (a memory not
    // cleared, read again, may show which clock was right only then); false when the
    // file did not keep it.
    bool Forget(const TLoggedZeitp& zp);
    int GetAnzAdded() const;
    // Appends what was added, and drops the lines forgotten, through a temporary file
    // and a rename; false with the reason in err, the file as it was. Nothing added or
    // forgotten: nothing written.
    bool Commit(wxString& err);

private:
    // The record's stamp and value cells, the decimal separator a point: what tells
    // records apart whatever the read-out and the locale.
    std::string Key(const TLoggedZeitp& zp) const;
    // The key of a record's line; false for a header or a foreign line.
    static bool LineKey(const std::string& line, std::string& key);
    // The keys of a file's lines; header gets its last header line.
    static void Parse(const std::string& bytes, std::unordered_set<std::string>& keys, std::string& header);
    // Reads the keys of the existing file once.
    void Load();

    wxString m_Dir;
    std::string m_Header;                  // UTF-8, without line end
    std::vector<std::pair<int, int>> m_Anz; // analog and digital columns per device
    char m_DecSep = '.';                    // in the cells; a wider one replaces it
    wxString m_WideDecSep;                  // the locale's, when not ASCII
    bool m_bLoaded = false;
    std::unordered_set<std::string> m_Keys; // of the file's and the added lines
    struct TAdded {
        std::string m_Key;
        std::string m_Line;                 // UTF-8, without line end
    };
    std::vector<TAdded> m_Added;            // not yet committed
    std::unordered_set<std::string> m_Forgotten;  // of lines to drop at the commit
    int m_AnzAdded = 0;
};
