// The logger factory, its texts, detection on the file channels, and the records that
// carry a read-out.
#include "asserts.h"
#include "interfacehttp.h"
#include "lgrgrebe.h"
#include "loggeddata.h"
#include "testfiles.h"

#include <wx/arrstr.h> // testcatalog.h needs it
#include "testcatalog.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <memory>

TEST(Logger, FactoryAndKinds)
{
    // Type 168 must give a Grebe that is not a Stork, and 163 a Stork. Both report no device log
    // source, no logged files, no RTC and a 10000 ms tick.
    std::unique_ptr<CLogger> grebe(CLogger::Create(168)), stork(CLogger::Create(163));
    ASSERT_TRUE(grebe && stork);
    EXPECT_TRUE(dynamic_cast<CLgrGrebe*>(grebe.get()) && !dynamic_cast<CLgrStork*>(grebe.get()));
    EXPECT_TRUE(dynamic_cast<CLgrStork*>(stork.get()));
    for (CLogger* lgr : {grebe.get(), stork.get()}) {
        EXPECT_FALSE(lgr->HasDevLogQuelle());
        EXPECT_FALSE(lgr->HasLoggedFiles());
        EXPECT_FALSE(lgr->HasLgrRTC());
        EXPECT_EQ(lgr->GetZeitTickMs(), 10000);
    }
    // Three assertions are expected: the unknown type 99, and the two file calls a Stork does not
    // support.
    TExpectAsserts expect;
    EXPECT_EQ(CLogger::Create(99), nullptr);
    wxArrayString names;
    std::vector<int64_t> sizes;
    TLoggedData data;
    int64_t size = 0;
    CHttpPortSdCard ch(".");
    EXPECT_FALSE(stork->GetLoggedFilesList(ch, names, sizes, TDatum()));
    // Result 2 is the readout error whose text, in the Texts test, is the communication error.
    EXPECT_EQ(stork->ReadoutLoggedFile(ch, data, "x", &size, 0, 0, nullptr, nullptr), 2);
    EXPECT_EQ(expect.Count(), 3);
}

TEST(Logger, Texts)
{
    // The catalog translates the SD card name, but the Stork entry must not change the model name.
    TTestCatalog catalog({{"SD-Karte", "SD card"}, {"Stork", "Storch"}});
    EXPECT_EQ(CLogger::GetStdBez(135), "SD card");
    EXPECT_EQ(CLogger::GetStdBez(163), "Stork");   // model names stay as they are
    EXPECT_EQ(CLogger::GetStdBez(164), "Raven");
    EXPECT_EQ(CLogger::GetStdBez(168), "Grebe");

    const char* texts[] = {"Logger hat keine neuen Daten.",
                           "Fehler bei Kommunikation mit Datenlogger.",
                           "Fehler bei Kommunikation mit Datenlogger wegen fehlerhafter Datei vom Logger.",
                           "Anzahl der geloggten Geräte stimmt nicht mit Setupeinstellung überein.",
                           "Typ der geloggten Geräte stimmt nicht mit Setupeinstellung überein.",
                           "Typ der geloggten Geräte wird nicht unterstützt."};
    // Results 1 to 6 map one to one onto these texts.
    for (int result = 1; result <= 6; ++result)
        EXPECT_EQ(CLogger::GetRdOutErrTxt(result), wxString::FromUTF8(texts[result - 1])) << result;

    // An unknown result and an unknown type each give a fallback text and one assertion.
    TExpectAsserts expect;
    EXPECT_EQ(CLogger::GetRdOutErrTxt(7), "Unbekannter Fehler.");
    EXPECT_EQ(CLogger::GetStdBez(1), "???");
    EXPECT_EQ(expect.Count(), 2);
}

// The type is read from the first line of LOG/infoh.log. That line may end in CRLF, LF or nothing,
// but must match exactly and with case. A trailing space or lower case still returns true, with
// type -1.
TEST(Logger, DetectsTheKindOnAFileChannelByTheInfoTextsFirstLine)
{
    const struct {
        const char* info;
        int type;
    } cases[] = {
        {"Raven\r\n210 103 200\r\n", 164},
        {"SDNova\n210 103 200\n", 135},
        {"Raven", 164},
        {"Raven \r\n", -1},
        {"raven\r\n", -1},
    };
    for (const auto& c : cases) {
        TTempDir dir;
        wxFileName::Mkdir(dir.File("LOG"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        const std::string info = c.info;
        WriteBytes(dir.File("LOG/infoh.log"), std::vector<uint8_t>(info.begin(), info.end()));
        CHttpPortSdCard ch(dir.Path());
        ASSERT_TRUE(ch.Open());
        int type = 0;
        EXPECT_TRUE(CLogger::DetectType(ch, type)) << c.info;
        EXPECT_EQ(type, c.type) << c.info;
    }
}

TEST(LoggingInfo, SetAnzDevGivesDefaultEntries)
{
    CLogger::TLoggingInfo info;
    // Shrinking after filling must not keep old data: both remaining entries come back with DevID
    // -1, the three numbers at 1 and empty name lists.
    info.SetAnzDev(4);
    for (auto& dev : info.m_Devs) {
        dev.DevID = 128;
        dev.LogQuelle = dev.Knoten = dev.Datensatz = 3;
        dev.m_BezAnalog.Add("a");
        dev.m_BezDigital.Add("d");
    }
    info.SetAnzDev(2);
    ASSERT_EQ(info.AnzDev(), 2);
    for (const auto& dev : info.m_Devs) {
        EXPECT_EQ(dev.DevID, -1);
        EXPECT_EQ(dev.LogQuelle, 1);
        EXPECT_EQ(dev.Knoten, 1);
        EXPECT_EQ(dev.Datensatz, 1);
        EXPECT_TRUE(dev.m_BezAnalog.empty() && dev.m_BezDigital.empty());
    }
}
