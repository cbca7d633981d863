// The published algorithms of the portal login file: CRC-32/JAMCRC, Whirlpool and
// AES-256-CBC without padding (the last two from OpenSSL's libcrypto).
#pragma once

#include <cstddef>
#include <cstdint>

// CRC-32 with the reflected polynomial 0xEDB88320, initial value 0xFFFFFFFF and no
// final inversion.
uint32_t CalcCrc32(const uint8_t* data, size_t length);

constexpr size_t WhirlpoolSize = 64;
// False when the library offers no Whirlpool.
bool CalcWhirlpool(const uint8_t* data, size_t length, uint8_t digest[WhirlpoolSize]);

constexpr size_t AesKeySize = 32;
constexpr size_t AesBlockSize = 16;
// Encrypts or decrypts in place; length must be a multiple of the block size.
bool AesCbcEncrypt(const uint8_t key[AesKeySize], const uint8_t iv[AesBlockSize], uint8_t* data, size_t length);
bool AesCbcDecrypt(const uint8_t key[AesKeySize], const uint8_t iv[AesBlockSize], uint8_t* data, size_t length);

// Bytes from the system's cryptographic random source.
bool GetRandomBytes(uint8_t* out, size_t length);

// Overwrites a secret so that it does not linger in memory.
void WipeSecret(void* data, size_t length);
