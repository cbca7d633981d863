// The portal login file. The input is the decrypted content behind the checksum
// (version and texts); the harness adds checksum and encryption, so the fuzzer reaches
// the text decoding. A login read is written back whole.
#include "fuzzsupport.h"

#include "byteorder.h"
#include "configportal.h"
#include "portalcrypto.h"
#include "utf16.h"
#include "xmlsettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The decoder on the raw bytes too (value names, lock-file owners).
    wxString text;
    // (A text with U+0000 has no way back: the encoder stops there.)
    if (FromUtf16Le(data, size, text) && text.find(wxUniChar(0)) == wxString::npos)
        FUZZ_CHECK(ToUtf16Le(text) == std::vector<uint8_t>(data, data + size - size % 2));

    constexpr size_t IvSize = 16, CrcOffset = 16, VersionOffset = 20;
    if (size > 64 * 1024 - VersionOffset)
        return 0;
    std::vector<uint8_t> buffer(VersionOffset, 0);
    buffer.insert(buffer.end(), data, data + size);
    buffer.resize((buffer.size() + 15) / 16 * 16);
    if (buffer.size() < 32)
        buffer.resize(32);
    PutLE32(buffer.data() + CrcOffset, CalcCrc32(buffer.data() + VersionOffset, buffer.size() - VersionOffset));
    CConfigPortal portal;
    FUZZ_CHECK(portal.Encrypt(buffer) && buffer.size() > IvSize);

    const wxString dir = FuzzFreshDir("portal");
    const wxString path = FuzzWriteFile(dir + "/DabrelWpA.cfg", buffer);
    if (portal.Load(path) != LoadOk)
        return 0;
    const wxString again = dir + "/Again.cfg";
    FUZZ_CHECK(portal.Store(again));
    CConfigPortal back;
    FUZZ_CHECK(back.Load(again) == LoadOk);
    FUZZ_CHECK(back.GetUser() == portal.GetUser() && back.GetPassword() == portal.GetPassword());
    return 0;
}
