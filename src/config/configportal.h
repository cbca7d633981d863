// The web-portal login, kept between runs in the encrypted file "DabrelWpA.cfg":
// a 16-byte IV, then AES-256-CBC over a JAMCRC checksum, the version and the two
// texts in UTF-16LE, zero-filled to whole blocks.
#pragma once

#include "xmlsettings.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

// The passphrase from which the file key is derived: the environment variable
// DABREL_PORTAL_PASSPHRASE when it is set, else the program's default. Only files
// written with the same passphrase can be read.
wxString GetPortalPassphrase();

// "DabrelWpA.cfg" in the configuration folder.
wxString GetPortalLoginFile();

class CConfigPortal {
public:
    static constexpr int Version = 1;

    CConfigPortal();
    void Init();
    // TLoadResult; both texts are empty after any failure, which is remembered with
    // the path (GetLoadResult, GetPath, GetUnreadWhy).
    int Load(const wxString& path);
    // Through a temporary file, owner-only; false leaves the old file as it was.
    bool Store(const wxString& path) const;

    const wxString& GetUser() const { return m_User; }
    const wxString& GetPassword() const { return m_Password; }
    // A login set is the one held: the file that could not be read no longer matters.
    void SetUser(const wxString& user)
    {
        m_User = user;
        ForgetUnread();
    }
    void SetPassword(const wxString& password)
    {
        m_Password = password;
        ForgetUnread();
    }
    // Why the texts are empty: the last Load's result (LoadMissing: none stored yet),
    // LoadOk once a file was read or a login set since.
    int GetLoadResult() const { return m_LoadResult; }
    // The file the last Load looked at; empty before any.
    const wxString& GetPath() const { return m_Path; }
    // Why the file could not be opened ("Permission denied") after LoadNoAccess.
    const wxString& GetUnreadWhy() const { return m_UnreadWhy; }
    // Replaces the passphrase taken at construction.
    void SetPassphrase(const wxString& passphrase) { m_Passphrase = passphrase; }

    // The text in UTF-16LE and a 16-bit zero at the cursor; the cursor moves past them.
    static void WriteString(const wxString& text, std::vector<uint8_t>& buffer, size_t& cursor);
    // A zero-terminated UTF-16LE text at the cursor; false (text and cursor untouched)
    // when no terminator comes before the end of the buffer or the text is not UTF-16.
    static bool ReadString(wxString& text, const std::vector<uint8_t>& buffer, size_t& cursor);

    // Bytes 0 to 15 get a fresh IV, the rest is encrypted in place.
    bool Encrypt(std::vector<uint8_t>& buffer) const;
    // Decrypts from byte 16 on with the IV in bytes 0 to 15.
    bool Decrypt(std::vector<uint8_t>& buffer) const;

private:
    bool DeriveKey(uint8_t key[32]) const;
    void ForgetUnread()
    {
        m_LoadResult = LoadOk;
        m_UnreadWhy.clear();
    }
    int DoLoad(const wxString& path);

    wxString m_User;
    wxString m_Password;
    wxString m_Passphrase;
    int m_LoadResult = LoadOk;
    wxString m_Path;
    wxString m_UnreadWhy;
};
