// The open customer of the main window: its lock, its "Setup.xml" and "Notes.log",
// how they are opened with every message on the way and how they are stored.
// Windowless: the messages go through the interaction, the customer choice that a
// newer-format file offers through a callback.
#pragma once

#include "kundelock.h"
#include "notizen.h"
#include "setupfile.h"

#include <functional>
#include <memory>

class CConfigMain;
class wxWindow;

// Results of the two file loaders.
enum TKundeFileResult { KundeFileGoOn = 0, KundeFileAbort = 1, KundeFileChooseOther = 2 };

// "Setup.xml" (messages 1.008 to 1.012); unreadable is set when the file exists but
// could not be read.
int LoadKundeFileSetup(TSetupFile& setup, const wxString& path, bool allowOther,
                       wxWindow* parent, bool* unreadable = nullptr);
// "Notes.log" (messages 1.152 to 1.156).
int LoadKundeFileNotes(CNotizen& notizen, const wxString& path, bool allowOther,
                       wxWindow* parent, bool* unreadable = nullptr);

class CKundeSession {
public:
    // Given the name that failed; true with another name chosen, false when cancelled.
    using TChooseKunde = std::function<bool(wxString& name)>;

    CKundeSession() = default;
    CKundeSession(const CKundeSession&) = delete;
    CKundeSession& operator=(const CKundeSession&) = delete;

    // Locks the customer; a foreign lock offers read-only (1.138, 1.139). Null when refused.
    static std::unique_ptr<CKundeLock> CreateKundeLock(const wxString& root, const wxString& name,
                                                       wxWindow* parent);
    void SetKundeLock(std::unique_ptr<CKundeLock> lock) { m_pLckKunde = std::move(lock); }
    const CKundeLock* GetKundeLock() const { return m_pLckKunde.get(); }
    bool IsKundeWriteable() const { return m_pLckKunde && m_pLckKunde->IsLocked(); }
    bool IsOpen() const { return m_pLckKunde != nullptr; }

    // All or nothing: on success the name becomes cfg's current customer and setup,
    // notes and lock are replaced; on failure nothing changes.
    bool OpenKunde(CConfigMain& cfg, wxString name, bool allowOther, const TChooseKunde& choose,
                   wxWindow* parent);

    // A new customer with the default settings and no notes: they are written into
    // its folder and it is locked before anything is replaced; on failure the open
    // customer stays as it was. On success the name becomes cfg's current customer.
    bool CreateKunde(CConfigMain& cfg, const wxString& name, wxWindow* parent);

    // Writes "Setup.xml" and modified notes into the folder; false only when the user
    // stopped after a write error (1.013, 1.157).
    bool StoreKundeFiles(const wxString& kundeDir, wxWindow* parent);
    // Stores when the customer is open for writing and its lock still holds (or the
    // user says to overwrite); false: the caller must not go on.
    bool StoreCfgKunde(const CConfigMain& cfg, wxWindow* parent);

    // The pages keep the addresses of these two.
    TSetupFile m_SetupFile;
    CNotizen m_Notizen;

private:
    // A file that exists but could not be read is never replaced without a backup,
    // and the setup only when it was changed since.
    bool PrepareOverwrite(const wxString& path, bool& unread) const;
    // Makes the loaded or created customer the open one.
    void Adopt(CConfigMain& cfg, const wxString& name, TSetupFile& setup, CNotizen& notizen,
               std::unique_ptr<CKundeLock> lock, bool setupUnread, bool notesUnread);

    std::unique_ptr<CKundeLock> m_pLckKunde;
    bool m_bSetupUnread = false;
    bool m_bSetupCorrected = false; // loaded with corrections: keep a copy before the first store
    bool m_bNotesUnread = false;
    TSetupFile m_SetupAsLoaded;
};

// Writes "Dabrel.xml" (1.014 on failure). A file that could not be read at start is
// never written by this run.
struct TDabrelAppData;
bool StoreCfgDabrel(TDabrelAppData& data, const wxString& path, wxWindow* parent);
