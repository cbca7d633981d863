/*
 * Wraps OpenSSL 3 for a CRC-style checksum, a Whirlpool digest, in-place AES-256-CBC without
 * padding, random bytes and wiping. Every library call goes through one lazily created private
 * library context holding the legacy and default providers. Each function fetches its algorithm
 * from that context per call and frees everything through unique_ptr deleters. Failures come back
 * as false rather than as exceptions.
 */
#include "portalcrypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>

namespace {

// A library context of our own: Whirlpool lives in the legacy provider, which we do
// not want to switch on for everything else in the process (libcurl's TLS).
class TCryptoContext {
public:
    // If the context cannot be created, no provider is loaded and Get returns null; every caller
    // of CryptoContext checks for that.
    TCryptoContext()
    {
        m_Ctx = OSSL_LIB_CTX_new();
        if (!m_Ctx)
            return;
        m_Legacy = OSSL_PROVIDER_load(m_Ctx, "legacy");
        // Default is loaded as well because explicitly loading a provider into a fresh context
        // stops the default one from loading on its own; AES would otherwise be missing there.
        m_Default = OSSL_PROVIDER_load(m_Ctx, "default");
    }
    ~TCryptoContext()
    {
        if (m_Legacy)
            OSSL_PROVIDER_unload(m_Legacy);
        if (m_Default)
            OSSL_PROVIDER_unload(m_Default);
        OSSL_LIB_CTX_free(m_Ctx);
    }
    TCryptoContext(const TCryptoContext&) = delete;
    TCryptoContext& operator=(const TCryptoContext&) = delete;
    OSSL_LIB_CTX* Get() const { return m_Ctx; }

private:
    OSSL_LIB_CTX* m_Ctx = nullptr;
    OSSL_PROVIDER* m_Legacy = nullptr;
    OSSL_PROVIDER* m_Default = nullptr;
};

OSSL_LIB_CTX* CryptoContext()
{
    // A function-local static: built on first use, with initialisation that is thread-safe since
    // C++11, and destroyed at program exit.
    static TCryptoContext ctx;
    return ctx.Get();
}

struct TMdFree { void operator()(EVP_MD* p) const { EVP_MD_free(p); } };
struct TMdCtxFree { void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); } };
struct TCipherFree { void operator()(EVP_CIPHER* p) const { EVP_CIPHER_free(p); } };
struct TCipherCtxFree { void operator()(EVP_CIPHER_CTX* p) const { EVP_CIPHER_CTX_free(p); } };

bool AesCbc(bool encrypt, const uint8_t key[AesKeySize], const uint8_t iv[AesBlockSize], uint8_t* data,
            size_t length)
{
    // Without padding the length must be whole blocks: with 16-byte blocks, 32 bytes pass and 33
    // fail. INT_MAX bounds it because EVP_CipherUpdate takes an int length.
    if (length % AesBlockSize != 0 || length > size_t(INT_MAX))
        return false;
    if (!CryptoContext())
        return false;
    std::unique_ptr<EVP_CIPHER, TCipherFree> cipher(EVP_CIPHER_fetch(CryptoContext(), "AES-256-CBC", nullptr));
    std::unique_ptr<EVP_CIPHER_CTX, TCipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!cipher || !ctx || !EVP_CipherInit_ex2(ctx.get(), cipher.get(), key, iv, encrypt ? 1 : 0, nullptr) ||
        !EVP_CIPHER_CTX_set_padding(ctx.get(), 0))
        return false;
    int outLen = 0;
    int finalLen = 0;
    // In place: the blocks are processed in order, each read before it is written.
    return EVP_CipherUpdate(ctx.get(), data, &outLen, data, static_cast<int>(length)) &&
           EVP_CipherFinal_ex(ctx.get(), data + outLen, &finalLen) && size_t(outLen + finalLen) == length;
}

} // namespace

uint32_t CalcCrc32(const uint8_t* data, size_t length)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    // Returned as the loop leaves it, with no final inversion; for length 0 the result is
    // 0xFFFFFFFF.
    return crc;
}

bool CalcWhirlpool(const uint8_t* data, size_t length, uint8_t digest[WhirlpoolSize])
{
    if (!CryptoContext())
        return false;
    std::unique_ptr<EVP_MD, TMdFree> md(EVP_MD_fetch(CryptoContext(), "WHIRLPOOL", nullptr));
    std::unique_ptr<EVP_MD_CTX, TMdCtxFree> ctx(EVP_MD_CTX_new());
    unsigned int size = 0;
    // The size check runs before anything is written, so digest receives exactly WhirlpoolSize
    // bytes.
    return md && ctx && EVP_MD_get_size(md.get()) == int(WhirlpoolSize) &&
           EVP_DigestInit_ex2(ctx.get(), md.get(), nullptr) && EVP_DigestUpdate(ctx.get(), data, length) &&
           EVP_DigestFinal_ex(ctx.get(), digest, &size) && size == WhirlpoolSize;
}

bool AesCbcEncrypt(const uint8_t key[AesKeySize], const uint8_t iv[AesBlockSize], uint8_t* data, size_t length)
{
    return AesCbc(true, key, iv, data, length);
}

bool AesCbcDecrypt(const uint8_t key[AesKeySize], const uint8_t iv[AesBlockSize], uint8_t* data, size_t length)
{
    return AesCbc(false, key, iv, data, length);
}

bool GetRandomBytes(uint8_t* out, size_t length)
{
    // Returns false, leaving out untouched, when the length exceeds INT_MAX or there is no library
    // context.
    return length <= size_t(INT_MAX) && CryptoContext() &&
           RAND_bytes_ex(CryptoContext(), out, length, 0) == 1;
}

void WipeSecret(void* data, size_t length)
{
    // OPENSSL_cleanse overwrites the memory in a way the compiler may not remove, unlike a plain
    // memset on memory that is about to be freed.
    OPENSSL_cleanse(data, length);
}
