/*
 * Keeps the per-customer setup: defaults in Init, setters that assert on an inadmissible value and
 * store a fallback instead, and per-device accessors that reach one entry field through a pointer
 * to member. Verify repairs a whole setup, and each of its checks branches on m_Logger. The plain
 * setters store anything, so only Verify brings ports, node numbers, value counts and the storage
 * value into range. Within Verify_LoggingConfig the log mode is settled first, because the device
 * models and the storage criterion depend on it.
 */
#include "setupdata.h"

#include "device.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <wx/debug.h>

namespace {

// std::begin and std::end let the same search serve C arrays such as DevIdsDL and initializer
// lists.
template <class TSet>
bool OneOf(int v, const TSet& set)
{
    return std::find(std::begin(set), std::end(set), v) != std::end(set);
}

// A braced list cannot be deduced as TSet, so this overload lets calls write OneOf(v, {a, b}).
bool OneOf(int v, std::initializer_list<int> set)
{
    return OneOf<std::initializer_list<int>>(v, set);
}

// Both bounds are inclusive.
bool InRange(int v, int lo, int hi)
{
    return v >= lo && v <= hi;
}

// Stores v, or after an assertion the fallback when v is not admitted.
void StoreChecked(int& field, int v, bool admitted, int fallback, const char* what)
{
    if (admitted) {
        field = v;
        return;
    }
    // The assertion only reports; the fallback is stored in every case.
    wxFAIL_MSG(what);
    field = fallback;
}

// Device models a Grebe or Stork reaches on its data line, and on the CAN bus.
constexpr int DevIdsDL[] = {16, 32, 48, 64, 80, 96, 112, 128, 144};
constexpr int DevIdsCAN[] = {128, 132, 133};

} // namespace

// A Raven over Ethernet that logs from its data line and stores by temperature difference of 30,
// with one device configured.
void TSetupData::Init()
{
    m_Interface = ifEthernet;
    m_UsbCom = 0;
    m_IP = "raven";
    m_Port = 40000;
    m_HttpPort = 80;
    m_LgrSerNo = "RVN000000";
#ifdef __WINDOWS__
    m_SdCardPath = "C:\\";
#else
    m_SdCardPath = "/";
#endif
    m_LoggerResetMode = resetAuto;
    m_Logger = lgrRaven;
    m_LogMode = logDL;
    m_AnzDev = 1;
    // Every entry, not only the first m_AnzDev, gets model 128 on CAN, node 1, data set 1 and no
    // value counts, so entries beyond the device count also hold usable values.
    for (auto& d : m_Dev)
        d = TDevEntry{128, logCAN, 1, 1, 0, 0};
    m_AbspKrit = abspTempDiff;
    m_AbspWert = 30;
}

// All device entries are compared, including those beyond m_AnzDev.
bool TSetupData::operator==(const TSetupData& o) const
{
    return m_Interface == o.m_Interface && m_UsbCom == o.m_UsbCom && m_IP == o.m_IP &&
           m_Port == o.m_Port && m_HttpPort == o.m_HttpPort && m_LgrSerNo == o.m_LgrSerNo &&
           m_SdCardPath == o.m_SdCardPath && m_LoggerResetMode == o.m_LoggerResetMode &&
           m_Logger == o.m_Logger && m_LogMode == o.m_LogMode && m_AnzDev == o.m_AnzDev &&
           std::equal(std::begin(m_Dev), std::end(m_Dev), std::begin(o.m_Dev)) &&
           m_AbspKrit == o.m_AbspKrit && m_AbspWert == o.m_AbspWert;
}

void TSetupData::SetInterface(int v)
{
    // The range is inclusive, so ifWebportal is admitted here as well.
    StoreChecked(m_Interface, v, InRange(v, ifSeriell, ifSdCard), ifSeriell, "TSetupData::SetInterface");
}

void TSetupData::SetLoggerResetMode(int v)
{
    StoreChecked(m_LoggerResetMode, v, InRange(v, resetAuto, resetNiemals), resetAuto,
                 "TSetupData::SetLoggerResetMode");
}

void TSetupData::SetLogger(int v)
{
    StoreChecked(m_Logger, v, OneOf(v, {lgrRavenSd, lgrStork, lgrRaven, lgrGrebe}), lgrGrebe,
                 "TSetupData::SetLogger");
}

void TSetupData::SetLogMode(int v)
{
    StoreChecked(m_LogMode, v, OneOf(v, {logDL, logCAN}), logDL, "TSetupData::SetLogMode");
}

void TSetupData::SetAbspKrit(int v)
{
    StoreChecked(m_AbspKrit, v, OneOf(v, {abspZeit, abspTempDiff}), abspZeit, "TSetupData::SetAbspKrit");
}

// Valid indices are 0 to TAnzDevMax - 1; any other index asserts and returns false, which Get and
// Set turn into 0 and no change.
bool TSetupData::IsDevIndex(int iDev)
{
    wxCHECK_MSG(iDev >= 0 && iDev < TAnzDevMax, false, "iDev < TAnzDevMax");
    return true;
}

// The pointer to member picks one of the six fields, so a single index check serves all getters.
int TSetupData::Get(int iDev, int TDevEntry::*field) const
{
    return IsDevIndex(iDev) ? m_Dev[iDev].*field : 0;
}

// No range check here; Verify_LoggingConfig repairs node, data set and value counts later.
void TSetupData::Set(int iDev, int TDevEntry::*field, int v)
{
    if (IsDevIndex(iDev))
        m_Dev[iDev].*field = v;
}

void TSetupData::SetDevID(int iDev, int v)
{
    if (IsDevIndex(iDev))
        StoreChecked(m_Dev[iDev].DevID, v, CDevice::IsDevType(v), 48, "TSetupData::SetDevID");
}

void TSetupData::SetLogQuelle(int iDev, int v)
{
    if (IsDevIndex(iDev))
        StoreChecked(m_Dev[iDev].LogQuelle, v, OneOf(v, {logDL, logCAN}), logCAN, "TSetupData::SetLogQuelle");
}

// Only Raven loggers give each device its own source; the others use the global mode. A bad index
// makes GetLogQuelle return 0, which equals logDL, so that case returns logDL after the index
// assertion.
int TSetupData::GetDevLogMode(int iDev) const
{
    if (!IsRavenLogger())
        return m_LogMode;
    const int q = GetLogQuelle(iDev);
    if (q == logDL)
        return logDL;
    wxASSERT_MSG(q == logCAN, "TSetupData::GetDevLogMode");
    return logCAN;
}

// The interface and reset checks depend only on m_Logger; the logging check then settles mode,
// devices and storage.
void TSetupData::Verify()
{
    Verify_InterfaceConfig();
    Verify_LoggerResetMode();
    Verify_LoggingConfig();
}

// Per logger: the SD-card Raven is always on the SD card, a Stork on serial or Ethernet, a Raven
// on Ethernet, web portal or SD card, and a Grebe always serial. An unknown logger asserts and
// keeps its interface, but the port checks below still run.
void TSetupData::Verify_InterfaceConfig()
{
    switch (m_Logger) {
    case lgrRavenSd:
        m_Interface = ifSdCard;
        break;
    case lgrStork:
        if (!InRange(m_Interface, ifSeriell, ifEthernet))
            m_Interface = ifSeriell;
        break;
    case lgrRaven:
        if (!InRange(m_Interface, ifEthernet, ifSdCard))
            m_Interface = ifEthernet;
        break;
    case lgrGrebe:
        m_Interface = ifSeriell;
        break;
    default:
        wxFAIL_MSG("TSetupData::Verify_InterfaceConfig");
        break;
    }
    // An out-of-range value becomes the Init default: COM 0, port 40000, HTTP port 80.
    if (!InRange(m_UsbCom, 0, 255))
        m_UsbCom = 0;
    if (!InRange(m_Port, 0, 65535))
        m_Port = 40000;
    if (!InRange(m_HttpPort, 0, 65535))
        m_HttpPort = 80;
}

// A Grebe set to resetNiemals (2) falls outside resetAuto to resetManuell and becomes resetAuto;
// the other loggers admit all three modes.
void TSetupData::Verify_LoggerResetMode()
{
    switch (m_Logger) {
    case lgrRavenSd:
    case lgrStork:
    case lgrRaven:
        if (!InRange(m_LoggerResetMode, resetAuto, resetNiemals))
            m_LoggerResetMode = resetAuto;
        break;
    case lgrGrebe: // has no "never"
        if (!InRange(m_LoggerResetMode, resetAuto, resetManuell))
            m_LoggerResetMode = resetAuto;
        break;
    default:
        wxFAIL_MSG("TSetupData::Verify_LoggerResetMode");
        break;
    }
}

// A value outside 20 to 2400 becomes 60; then it is rounded down to a multiple of 20 up to 60 and
// of 60 above it, so 50 becomes 40, 130 becomes 120, and 2400 stays.
void TSetupData::VerifyAbspZeit()
{
    if (!InRange(m_AbspWert, 20, 2400))
        m_AbspWert = 60;
    m_AbspWert -= m_AbspWert % (m_AbspWert <= 60 ? 20 : 60);
}

// The log mode is fixed first because the device models, node ranges and storage criterion below
// all branch on it. An unknown logger asserts and leaves the log mode as it is.
void TSetupData::Verify_LoggingConfig()
{
    switch (m_Logger) {
    case lgrRavenSd:
    case lgrStork:
    case lgrRaven:
        if (!OneOf(m_LogMode, {logDL, logCAN}))
            m_LogMode = logDL;
        break;
    case lgrGrebe:
        // A Grebe logs only from its data line.
        if (m_LogMode != logDL)
            m_LogMode = logDL;
        break;
    default:
        wxFAIL_MSG("TSetupData::Verify_LoggingConfig");
        break;
    }

    // Raven loggers admit any known device type; other loggers on the data line admit at most two
    // devices with models from DevIdsDL, and on CAN only models from DevIdsCAN. Every entry is
    // checked, not only the configured ones.
    if (IsRavenLogger()) {
        // A count above the maximum becomes 1, not TAnzDevMax.
        if (m_AnzDev > TAnzDevMax)
            m_AnzDev = 1;
        for (auto& d : m_Dev)
            if (!CDevice::IsDevType(d.DevID))
                d.DevID = 48;
    } else if (m_LogMode == logDL) {
        if (m_AnzDev > 2)
            m_AnzDev = 1;
        for (auto& d : m_Dev)
            if (!OneOf(d.DevID, DevIdsDL))
                d.DevID = 48;
    } else if (m_LogMode == logCAN) {
        if (m_AnzDev > TAnzDevMax)
            m_AnzDev = 1;
        for (auto& d : m_Dev)
            if (!OneOf(d.DevID, DevIdsCAN))
                d.DevID = 128;
    } else {
        wxFAIL_MSG("TSetupData::Verify_LoggingConfig");
    }

    for (auto& d : m_Dev) {
        // The source is repaired before the node check, since the node range depends on it.
        if (!InRange(d.LogQuelle, logDL, logCAN))
            d.LogQuelle = logCAN;
        // A Raven's data line has the inputs 1 and 2; a CAN bus the nodes 1 to 62.
        const int maxKnoten = IsRavenLogger() && d.LogQuelle == logDL ? 2 : 62;
        if (!InRange(d.Knoten, 1, maxKnoten))
            d.Knoten = 1;
        if (!InRange(d.Datensatz, 1, 2))
            d.Datensatz = 1;
        // Value counts run from 0 to 64.
        if (!InRange(d.AnzMwAna, 0, 64))
            d.AnzMwAna = 0;
        if (!InRange(d.AnzMwDig, 0, 64))
            d.AnzMwDig = 0;
    }

    // Data-line logging admits both criteria: time through VerifyAbspZeit, or a temperature
    // difference from 5 to 120 in steps of 5, so 37 becomes 35. An unknown criterion becomes a
    // temperature difference of 30.
    if (m_LogMode == logDL) {
        if (m_AbspKrit == abspZeit) {
            VerifyAbspZeit();
        } else if (m_AbspKrit == abspTempDiff) {
            if (!InRange(m_AbspWert, 5, 120))
                m_AbspWert = 30;
            m_AbspWert -= m_AbspWert % 5;
        } else {
            m_AbspKrit = abspTempDiff;
            m_AbspWert = 30;
        }
    } else if (m_LogMode == logCAN) {
        // CAN logging stores only by time. Switching to time also sets 60, which VerifyAbspZeit
        // would leave unchanged anyway.
        if (m_AbspKrit != abspZeit) {
            m_AbspKrit = abspZeit;
            m_AbspWert = 60;
        } else {
            VerifyAbspZeit();
        }
    } else {
        wxFAIL_MSG("TSetupData::Verify_LoggingConfig");
    }
}
