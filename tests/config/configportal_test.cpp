/*
 * Tests the encrypted portal login file of CConfigPortal and the checksum, hash and cipher helpers
 * it builds on. Files are made with Store or sealed by hand with WriteSealed, read back with Load,
 * and opened with Plain to check their layout. In the plaintext the tests place a CRC-32 of bytes
 * 20 on in bytes 16 to 19 and a version in byte 20. A flipped bit, a cut length, another
 * passphrase, unterminated text or a newer version each give a result other than LoadOk and leave
 * no old login behind.
 */
#include "cfgtesthelpers.h"
#include "configportal.h"
#include "portalcrypto.h"
#include "xmlsettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <wx/utils.h>

namespace {

// The bytes of a C string without its terminating zero.
std::vector<uint8_t> Ascii(const char* text)
{
    return std::vector<uint8_t>(text, text + std::strlen(text));
}

// Stores one login with a fresh CConfigPortal to DabrelWpA.cfg in dir and returns the path; each
// call overwrites the same file.
wxString Store(const TTempDir& dir, const wxString& user, const wxString& password)
{
    CConfigPortal portal;
    portal.SetUser(user);
    portal.SetPassword(password);
    const wxString path = dir.File("DabrelWpA.cfg");
    EXPECT_TRUE(portal.Store(path));
    return path;
}

// Decrypts a stored file as the program would, for a look at its content.
std::vector<uint8_t> Plain(const wxString& path)
{
    std::vector<uint8_t> bytes = ReadBytes(path);
    // Decrypt works in place, so the vector then holds the plaintext, checksum included.
    EXPECT_TRUE(CConfigPortal().Decrypt(bytes));
    return bytes;
}

// Writes a hand-made file content (bytes 20 on) with a correct checksum, encrypted.
void WriteSealed(const wxString& path, std::vector<uint8_t> plain)
{
    // The CRC covers byte 20 to the end and goes into bytes 16 to 19, lowest byte first; plain
    // must already have a size Encrypt accepts, as 32 does.
    const uint32_t crc = CalcCrc32(plain.data() + 20, plain.size() - 20);
    for (int i = 0; i < 4; ++i)
        plain[16 + i] = uint8_t(crc >> (8 * i));
    ASSERT_TRUE(CConfigPortal().Encrypt(plain));
    WriteBytes(path, plain);
}

} // namespace

TEST(PortalCrypto, PublishedTestVectors)
{
    const std::vector<uint8_t> check = Ascii("123456789");
    EXPECT_EQ(CalcCrc32(check.data(), check.size()), 0x340BC6D9u);

    const std::vector<uint8_t> abc = Ascii("abc");
    uint8_t digest[WhirlpoolSize];
    ASSERT_TRUE(CalcWhirlpool(abc.data(), abc.size(), digest));
    EXPECT_EQ(std::vector<uint8_t>(digest, digest + WhirlpoolSize),
              HexBytes("4E2448A4C6F486BB16B6562C73B4020BF3043E3A731BCE721AE1B303D97E6D4C"
                       "7181EEBDB6C57E277D0E34957114CBD6C797FC9D95D8B582D225292076D4EEF5"));

    // FIPS-197 C.3: one block with a zero IV is the bare cipher.
    std::vector<uint8_t> key = HexBytes("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    std::vector<uint8_t> zeroIv(16, 0);
    std::vector<uint8_t> block = HexBytes("00112233445566778899aabbccddeeff");
    ASSERT_TRUE(AesCbcEncrypt(key.data(), zeroIv.data(), block.data(), block.size()));
    EXPECT_EQ(block, HexBytes("8ea2b7ca516745bfeafc49904b496089"));

    // SP 800-38A F.2.5 and F.2.6.
    key = HexBytes("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const std::vector<uint8_t> iv = HexBytes("000102030405060708090a0b0c0d0e0f");
    const std::vector<uint8_t> plain = HexBytes(
        "6bc1bee22e409f96e93d7e117393172a ae2d8a571e03ac9c9eb76fac45af8e51"
        "30c81c46a35ce411e5fbc1191a0a52ef f69f2445df4f9b17ad2b417be66c3710");
    const std::vector<uint8_t> cipher = HexBytes(
        "f58c4c04d6e5f1ba779eabfb5f7bfbd6 9cfc4e967edb808d679f777bc6702c7d"
        "39f23369a9d9bacfa530e26304231461 b2eb05e2c39be9fcda6c19078c6a9d1b");
    std::vector<uint8_t> data = plain;
    ASSERT_TRUE(AesCbcEncrypt(key.data(), iv.data(), data.data(), data.size()));
    EXPECT_EQ(data, cipher);
    ASSERT_TRUE(AesCbcDecrypt(key.data(), iv.data(), data.data(), data.size()));
    EXPECT_EQ(data, plain);
    // 17 bytes is no whole number of 16-byte blocks, and the call refuses it.
    EXPECT_FALSE(AesCbcEncrypt(key.data(), iv.data(), data.data(), 17));
}

TEST(ConfigPortal, SizesAndLayout)
{
    TTempDir dir;
    wxString path = Store(dir, "", "");
    std::vector<uint8_t> plain = Plain(path);
    // An empty login still gives 32 bytes: the 20 bytes up to the content plus 12 bytes of
    // content.
    ASSERT_EQ(plain.size(), 32u);
    EXPECT_EQ(std::vector<uint8_t>(plain.begin() + 20, plain.end()), HexBytes("0100 0000 0000 000000000000"));

    path = Store(dir, "Bob", "geheim12");
    plain = Plain(path);
    // With Bob and geheim12 the content takes 28 bytes, so 20 + 28 = 48 fills three whole blocks.
    ASSERT_EQ(plain.size(), 48u);
    EXPECT_EQ(std::vector<uint8_t>(plain.begin() + 20, plain.end()),
              HexBytes("0100 42006f006200 0000 670065006800650069006d0031003200 0000"));
    // Only the owner may read or write the file.
    EXPECT_EQ(FileMode(path), 0600);

    CConfigPortal in;
    ASSERT_EQ(in.Load(path), LoadOk);
    EXPECT_EQ(in.GetUser(), "Bob");
    EXPECT_EQ(in.GetPassword(), "geheim12");
}

TEST(ConfigPortal, ReadsAFileMadeWithoutTheProgram)
{
    // Made by data/make-portal-fixture.sh with the default passphrase.
    CConfigPortal portal;
    // A file made outside the program must decode the same way, with non-ASCII letters in the user
    // and a four-byte UTF-8 character in the password.
    ASSERT_EQ(portal.Load(TestDataPath("config/data/portal-fixture.cfg")), LoadOk);
    EXPECT_EQ(portal.GetUser(), wxString::FromUTF8("Anna Müller"));
    EXPECT_EQ(portal.GetPassword(), wxString::FromUTF8("Pässwort\xF0\x9F\x98\x80" "1"));

    // The program writes the same layout: 26 + 2 * 11 + 2 * 11 bytes, in 80.
    TTempDir dir;
    const wxString path = Store(dir, portal.GetUser(), portal.GetPassword());
    EXPECT_EQ(ReadBytes(path).size(), 80u);
}

TEST(ConfigPortal, DamagedOtherPassphraseAndNewerVersion)
{
    TTempDir dir;
    const wxString path = Store(dir, "Bob", "geheim12");
    const std::vector<uint8_t> good = ReadBytes(path);

    // One flipped bit at each of three offsets, the last being byte 47, must make the load fail as
    // damaged and leave the user empty.
    for (size_t at : {size_t(16), size_t(20), size_t(47)}) {
        std::vector<uint8_t> bad = good;
        bad[at] ^= 0x01;
        WriteBytes(path, bad);
        CConfigPortal p;
        EXPECT_EQ(p.Load(path), LoadDamaged) << at;
        EXPECT_TRUE(p.GetUser().empty());
    }
    WriteBytes(path, good);
    CConfigPortal other;
    other.SetPassphrase("another passphrase!");
    // A file sealed under another passphrase is reported as damaged, not as a case of its own.
    EXPECT_EQ(other.Load(path), LoadDamaged);

    // Files cut to 31 bytes, to 40 bytes or to nothing are damaged too; an empty file is not taken
    // as a missing one.
    for (size_t size : {size_t(31), size_t(40), size_t(0)}) {
        WriteBytes(path, std::vector<uint8_t>(good.begin(), good.begin() + std::min(size, good.size())));
        EXPECT_EQ(CConfigPortal().Load(path), LoadDamaged) << size;
    }

    // Version 2 with a correct checksum.
    std::vector<uint8_t> plain(32, 0);
    // Version byte 2 under a valid checksum gives LoadTooNew, and the user set before the load is
    // cleared.
    plain[20] = 2;
    WriteSealed(path, plain);
    CConfigPortal portal;
    portal.SetUser("kept?");
    EXPECT_EQ(portal.Load(path), LoadTooNew);
    EXPECT_TRUE(portal.GetUser().empty());

    EXPECT_EQ(portal.Load(dir.File("none.cfg")), LoadMissing);
}

TEST(ConfigPortal, TextRunningPastTheEndIsDamaged)
{
    TTempDir dir;
    const wxString path = dir.File("DabrelWpA.cfg");
    std::vector<uint8_t> plain(32, 0);
    // Version 1 with bytes 22 to the end all nonzero, so the reader finds no end of the text
    // before the end of the data.
    plain[20] = 1;
    for (size_t i = 22; i < 32; ++i)
        plain[i] = 'A';  // the user name, never terminated
    WriteSealed(path, plain);
    EXPECT_EQ(CConfigPortal().Load(path), LoadDamaged);
}

TEST(ConfigPortal, FreshIvForEveryStore)
{
    TTempDir dir;
    const std::vector<uint8_t> first = ReadBytes(Store(dir, "Bob", "geheim12"));
    const std::vector<uint8_t> second = ReadBytes(Store(dir, "Bob", "geheim12"));
    ASSERT_EQ(first.size(), second.size());
    // Two stores of the same login differ in their first 16 bytes and so in the whole file.
    EXPECT_NE(std::vector<uint8_t>(first.begin(), first.begin() + 16),
              std::vector<uint8_t>(second.begin(), second.begin() + 16));
    EXPECT_NE(first, second);
}

TEST(ConfigPortal, UnreadableFileIsNoAccess)
{
    SKIP_IF_ROOT();
    TTempDir dir;
    const wxString path = Store(dir, "Bob", "x");
    // Mode 0 makes the file unreadable; SKIP_IF_ROOT is needed because root can read it
    // regardless.
    ASSERT_EQ(::chmod(path.fn_str(), 0), 0);
    CConfigPortal cfg;
    EXPECT_EQ(cfg.Load(path), LoadNoAccess);
    // Remembered for the portal channel to say why it cannot log in.
    EXPECT_EQ(cfg.GetLoadResult(), LoadNoAccess);
    EXPECT_EQ(cfg.GetPath(), path);
    // The reason is the system's error text for the refused open.
    EXPECT_EQ(cfg.GetUnreadWhy(), "Permission denied");
    // A login entered since is the one held; so is a file that can be read.
    cfg.SetPassword("neu");
    EXPECT_EQ(cfg.GetLoadResult(), LoadOk);
    EXPECT_EQ(cfg.GetUnreadWhy(), "");
    // A new load of the still unreadable file records the failure again.
    EXPECT_EQ(cfg.Load(path), LoadNoAccess);
    ASSERT_EQ(::chmod(path.fn_str(), 0600), 0);
    EXPECT_EQ(cfg.Load(path), LoadOk);
    EXPECT_EQ(cfg.GetLoadResult(), LoadOk);
    EXPECT_EQ(cfg.GetUnreadWhy(), "");
    // None stored.
    EXPECT_EQ(cfg.Load(dir.File("none.cfg")), LoadMissing);
    EXPECT_EQ(cfg.GetLoadResult(), LoadMissing);
    EXPECT_EQ(cfg.GetPath(), dir.File("none.cfg"));
}

TEST(ConfigPortal, PassphraseFromTheEnvironment)
{
    // Without the environment variable the built-in passphrase of 19 characters is used.
    EXPECT_EQ(GetPortalPassphrase().length(), 19u);
    wxSetEnv("DABREL_PORTAL_PASSPHRASE", "set at run time");
    EXPECT_EQ(GetPortalPassphrase(), "set at run time");
    // Unset again, so that later tests get the built-in passphrase.
    wxUnsetEnv("DABREL_PORTAL_PASSPHRASE");
}
