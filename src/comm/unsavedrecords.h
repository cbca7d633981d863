// The records a read-out took from the logger and could not store in the day files,
// kept in "Ungespeichert.csv" in the customer's folder so that nothing read is lost.
#pragma once

#include "datumuhrzeit.h"
#include "loggeddata.h"
#include "unsavedindex.h"

#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class TSetupData;

// The file is UTF-8 with a byte-order mark, ';'-separated, in the CSV export's forms
// of dates, times and numbers: a header line, then one line per record ("Auslesen",
// the record's date and time as the logger gave them, "Meldung", then every value the
// export writes). A new header line precedes the lines of a read-out whose columns
// differ from the header above. Numbers keep the file's form (its decimal separator)
// once it has one, whatever the locale. Lines already in the file, also damaged or
// foreign ones, are never changed: a commit appends, and only a record forgotten
// rewrites the file. What the file holds is looked up in its index (unsavedindex.h),
// so a read-out costs the same however long the file has grown. A link, a folder or
// anything but a plain file at the file's name is neither followed nor replaced: the
// commit fails and says what is in the way. An append begins only once the index says
// how far it goes, so that the half line of a killed one is cut: an index that cannot
// be written fails the commit too. Cells may be quoted, as a spreadsheet program saves
// them: a quoted cell is read as the bare one.
class TUnsavedRecords {
public:
    static const wxString FileName;   // "Ungespeichert.csv"
    static const wxString IndexName;  // ".Ungespeichert.csv.idx"
    // kundeDir: the customer's folder (GetKundeDir in src/config/kunden.h); setup: the
    // customer's setup, for the value columns as the CSV export writes them.
    TUnsavedRecords(const wxString& kundeDir, const TSetupData& setup);
    wxString GetPath() const;
    // One record to append, formatted at once (the caller may free its data); false
    // when the file (or this read-out) keeps a record of this stamp, as the logger gave
    // it, and these values already. why: the message number (90, 91, 171, ...). note:
    // what else tells the record apart (its place on the logger, without ';' or ','),
    // a cell of its own behind the values and part of what the file holds.
    bool Add(const TDatumUhrzeit& rdTime, const TLoggedZeitp& zp, int why, const std::string& note = std::string());
    // A record the day files now hold leaves the file at the next commit (a memory not
    // cleared, read again, may show which clock was right only then); false when the
    // file did not keep it.
    bool Forget(const TLoggedZeitp& zp);
    // Whether the file kept this record (its stamp and values) before this read-out.
    bool Holds(const TLoggedZeitp& zp);
    // Whether there is a file that keeps records: without one, no record is held and
    // none needs its key.
    bool HasFile();
    // Appends what was added in one write (a failure cuts the file back to where it
    // was); what was forgotten drops its lines through a temporary file and a rename.
    // False with the reason in err, the file as it was. Nothing added or forgotten:
    // nothing written.
    bool Commit(wxString& err);
    // Told while the whole file is read to build its index anew (an index of an older
    // form, lost or not matching an edited file): the bytes read of the file's size,
    // from 0 to all of them.
    using TProgress = std::function<void(uint64_t done, uint64_t total)>;
    void SetRebuildProgress(TProgress progress) { m_Progress = std::move(progress); }

private:
    // The file's identity and state as last seen.
    struct TSeen {
        uint64_t m_Dev = 0, m_Ino = 0, m_Size = 0;
        int64_t m_MtimeSec = 0, m_MtimeNsec = 0;
        bool operator==(const TSeen& o) const
        {
            return m_Dev == o.m_Dev && m_Ino == o.m_Ino && m_Size == o.m_Size && m_MtimeSec == o.m_MtimeSec &&
                   m_MtimeNsec == o.m_MtimeNsec;
        }
    };
    enum class EFile { Missing, Present, Blocked };

    // A record is told by its stamp and values: the hash of a record's key, and
    // of a line's (false for a header or a foreign line), whatever the written form.
    uint64_t KeyHash(const TLoggedZeitp& zp, std::string_view note = {}) const;
    static bool LineKeyHash(std::string_view line, uint64_t& hash);
    // The record's value cells as the export writes them, the decimal separator given.
    template <typename TFn>
    void ForValueCells(const TLoggedZeitp& zp, char decSep, TFn cell) const;
    // The record's line, in the file's form of numbers.
    std::string LineOf(const TDatumUhrzeit& rdTime, const TLoggedZeitp& zp, int why, std::string_view note = {}) const;
    // Brings the index up to the file (once per read-out, and again at the commit when
    // the file changed meanwhile); rebuild: from the whole file, whatever the index says.
    void Open();
    void Sync(bool rebuild = false);
    // Whether the file holds a record of this hash; a damaged index is built again.
    bool FileHolds(uint64_t hash);
    // What lies at the name instead of a plain file; empty for a plain file.
    static wxString ObstacleText(const wxString& name);
    bool Append(wxString& err);
    bool Rewrite(wxString& err);
    // Sets err of the file at name (empty: the kept file), false.
    bool WriteFailure(wxString& err, int errNo, const wxString& name = wxString()) const;

    wxString m_Dir;
    std::string m_Header;                  // UTF-8, without line end
    uint64_t m_HeaderHash = 0;
    std::vector<std::pair<int, int>> m_Anz; // analog and digital columns per device
    std::string m_LocaleSep;                // the locale's decimal separator, UTF-8
    bool m_bOpened = false;
    EFile m_File = EFile::Missing;
    int m_OpenErr = 0;
    TSeen m_Seen;
    TUnsavedIndex m_Index;
    struct TAdded {
        uint64_t m_Hash;
        std::string m_Line;                 // UTF-8, without line end
    };
    std::vector<TAdded> m_Added;            // not yet committed
    std::unordered_set<uint64_t> m_AddedHashes;
    std::unordered_set<uint64_t> m_Forgotten;  // of lines to drop at the commit
    TProgress m_Progress;
};
