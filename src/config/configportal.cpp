/*
 * Keeps the portal login in an encrypted binary file. Store lays out the version and both texts in
 * a zero-filled buffer, puts a CRC over them, encrypts with a key derived from the passphrase and
 * writes through a temporary file; Load reads the whole file, decrypts it, checks the CRC and the
 * version and only then reads the texts. Buffers holding the login in the clear and the key
 * material are wiped before they go. Load's result, path and error text stay in the object until a
 * login is set.
 */
#include "configportal.h"

#include "byteorder.h"
#include "cfgdir.h"
#include "errnotext.h"
#include "portalcrypto.h"
#include "safeopen.h"
#include "tempfilewriter.h"
#include "utf16.h"
#include "xmlsettings.h"

#include <wx/ffile.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <cerrno>

namespace {

// The default passphrase; kept here only.
const char* const DefaultPortalPassphrase = "kT7#vQ2m!Lx9pR4&wZ8";

// Byte layout: 0 to 15 IV, 16 to 19 CRC, 20 and 21 version, texts from 22; everything from byte 16
// on is encrypted, and the CRC covers byte 20 to the end, padding included.
constexpr size_t IvSize = AesBlockSize;
constexpr size_t CrcOffset = 16;
constexpr size_t VersionOffset = 20;
constexpr size_t TextOffset = 22;
// Two AES blocks, the least any stored file has: 22 header bytes plus two terminators already
// exceed one block.
constexpr size_t MinSize = 32;
// Far beyond any login; a larger file is not ours.
constexpr size_t MaxSize = 64 * 1024;

// Clears a buffer that held the login in the clear when it goes.
class TWipeOnExit {
public:
    explicit TWipeOnExit(std::vector<uint8_t>& buffer) : m_Buffer(buffer) {}
    ~TWipeOnExit() { WipeSecret(m_Buffer.data(), m_Buffer.size()); }
private:
    std::vector<uint8_t>& m_Buffer;
};

} // namespace

wxString GetPortalPassphrase()
{
    wxString value;
    // An empty variable counts as unset, so only a non-empty value replaces the default.
    if (wxGetEnv("DABREL_PORTAL_PASSPHRASE", &value) && !value.empty())
        return value;
    return DefaultPortalPassphrase;
}

wxString GetPortalLoginFile()
{
    // GetCfgDir may create the configuration folder when it is missing.
    return wxFileName(GetCfgDir(), "DabrelWpA.cfg").GetFullPath();
}

CConfigPortal::CConfigPortal()
    : m_Passphrase(GetPortalPassphrase())
{
}

void CConfigPortal::Init()
{
    m_User.clear();
    m_Password.clear();
    // Also sets the load result back to LoadOk and clears the reason; Load overwrites the result
    // right after.
    ForgetUnread();
}

void CConfigPortal::WriteString(const wxString& text, std::vector<uint8_t>& buffer, size_t& cursor)
{
    // The two zero bytes are the terminator ReadString looks for.
    std::vector<uint8_t> bytes = ToUtf16Le(text);
    bytes.push_back(0);
    bytes.push_back(0);
    // When the text does not fit, nothing is copied and the cursor stays; Store sizes the buffer
    // so that both texts and terminators fit.
    wxCHECK_RET(cursor + bytes.size() <= buffer.size(), "text beyond the buffer");
    std::copy(bytes.begin(), bytes.end(), buffer.begin() + cursor);
    cursor += bytes.size();
}

bool CConfigPortal::ReadString(wxString& text, const std::vector<uint8_t>& buffer, size_t& cursor)
{
    // Steps in 2-byte units from the cursor to the first 16-bit zero; end + 1 < size keeps both
    // bytes inside the buffer. Example: from cursor 22 with bytes 'a', 0, 0, 0 it finds the
    // terminator at 24 and moves the cursor to 26.
    for (size_t end = cursor; end + 1 < buffer.size(); end += 2) {
        if (buffer[end] != 0 || buffer[end + 1] != 0)
            continue;
        wxString read;
        if (!FromUtf16Le(buffer.data() + cursor, end - cursor, read))
            return false;
        text = read;
        cursor = end + 2;
        return true;
    }
    return false;
}

bool CConfigPortal::DeriveKey(uint8_t key[AesKeySize]) const
{
    // The key is the first AesKeySize bytes of the Whirlpool digest of the passphrase in UTF-16LE;
    // the digest and the encoded phrase are wiped afterwards, and the result says whether hashing
    // succeeded.
    std::vector<uint8_t> phrase = ToUtf16Le(m_Passphrase);
    uint8_t digest[WhirlpoolSize];
    const bool ok = CalcWhirlpool(phrase.data(), phrase.size(), digest);
    std::copy(digest, digest + AesKeySize, key);
    WipeSecret(digest, sizeof(digest));
    WipeSecret(phrase.data(), phrase.size());
    return ok;
}

bool CConfigPortal::Encrypt(std::vector<uint8_t>& buffer) const
{
    // Requires the IV plus whole blocks, which Store's rounding always gives.
    if (buffer.size() < IvSize || (buffer.size() - IvSize) % AesBlockSize != 0)
        return false;
    uint8_t key[AesKeySize];
    // A fresh random IV for each Store; evaluation stops at the first step that fails, and the key
    // is wiped on every path.
    const bool ok = DeriveKey(key) && GetRandomBytes(buffer.data(), IvSize) &&
                    AesCbcEncrypt(key, buffer.data(), buffer.data() + IvSize, buffer.size() - IvSize);
    WipeSecret(key, sizeof(key));
    return ok;
}

bool CConfigPortal::Decrypt(std::vector<uint8_t>& buffer) const
{
    // No padding is removed, since Store zero-fills to whole blocks; DoLoad's CRC comparison is
    // what tells a wrong passphrase or damaged file from a good one.
    if (buffer.size() < IvSize || (buffer.size() - IvSize) % AesBlockSize != 0)
        return false;
    uint8_t key[AesKeySize];
    const bool ok = DeriveKey(key) &&
                    AesCbcDecrypt(key, buffer.data(), buffer.data() + IvSize, buffer.size() - IvSize);
    WipeSecret(key, sizeof(key));
    return ok;
}

bool CConfigPortal::Store(const wxString& path) const
{
    const std::vector<uint8_t> user = ToUtf16Le(m_User);
    const std::vector<uint8_t> password = ToUtf16Le(m_Password);
    // Header plus both texts and their 2-byte terminators, rounded up to whole AES blocks.
    // Example: a user of 2 characters (4 bytes) and a password of 3 (6 bytes) give 22 + 6 + 8 =
    // 36, rounded up to 48.
    size_t size = TextOffset + user.size() + 2 + password.size() + 2;
    size = (size + AesBlockSize - 1) / AesBlockSize * AesBlockSize;

    std::vector<uint8_t> buffer(size, 0);
    TWipeOnExit wipe(buffer);
    PutLE16(buffer.data() + VersionOffset, Version);
    size_t cursor = TextOffset;
    WriteString(m_User, buffer, cursor);
    WriteString(m_Password, buffer, cursor);
    // Computed once both texts are in place and before encryption, so it covers the version, the
    // texts and the padding.
    PutLE32(buffer.data() + CrcOffset, CalcCrc32(buffer.data() + VersionOffset, size - VersionOffset));
    if (!Encrypt(buffer))
        return false;

    CTempFileWriter out(path, 0600);
    return out.Write(buffer.data(), buffer.size()) && out.Commit();
}

int CConfigPortal::Load(const wxString& path)
{
    Init();
    // The path is kept even when loading fails, for GetPath.
    m_Path = path;
    m_LoadResult = DoLoad(path);
    return m_LoadResult;
}

int CConfigPortal::DoLoad(const wxString& path)
{
    // Suppresses wxWidgets log messages while loading; failures are reported only through the
    // result.
    wxLogNull noLog;
    // Not blocking and regular files only: a FIFO in the file's place must not hang the start.
    FILE* fp = OpenRegularFileForReading(path);
    if (!fp) {
        // Only "does not exist" is no login yet; a folder that may not be searched is no access.
        if (errno == ENOENT)
            return LoadMissing;
        if (errno == EINVAL)
            return LoadDamaged;
        m_UnreadWhy = ErrnoText(errno);
        return LoadNoAccess;
    }
    wxFFile file(fp);
    // Files outside MinSize to MaxSize are rejected before any buffer is allocated.
    const wxFileOffset length = file.Length();
    if (length < wxFileOffset(MinSize) || length > wxFileOffset(MaxSize))
        return LoadDamaged;
    std::vector<uint8_t> buffer(static_cast<size_t>(length));
    TWipeOnExit wipe(buffer);
    // A short read or a failing close counts as damage.
    if (file.Read(buffer.data(), buffer.size()) != buffer.size() || !file.Close())
        return LoadDamaged;
    if (!Decrypt(buffer))
        return LoadDamaged;
    // A wrong passphrase decrypts to noise, which this comparison rejects as damage.
    if (CalcCrc32(buffer.data() + VersionOffset, buffer.size() - VersionOffset) != GetLE32(buffer.data() + CrcOffset))
        return LoadDamaged;
    // Checked only after the CRC matched, so a damaged file is not mistaken for a newer one;
    // version 2 and above is too new.
    if (GetLE16(buffer.data() + VersionOffset) >= 2)
        return LoadTooNew;
    // Both texts must end within the file.
    wxString user, password;
    size_t cursor = TextOffset;
    // The user text starts at byte 22 and the password right after its terminator; the members
    // change only when both were read.
    if (!ReadString(user, buffer, cursor) || !ReadString(password, buffer, cursor))
        return LoadDamaged;
    m_User = user;
    m_Password = password;
    return LoadOk;
}
