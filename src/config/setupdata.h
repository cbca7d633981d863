// The per-customer setup: which logger, reached how, recording which devices,
// and what a read-out does with the logger's memory. The checks repair any
// combination of values into one the rest of the program can use.
#pragma once

#include "anzdevmax.h"

#include <wx/string.h>

class TSetupData {
public:
    // Connections (Interface).
    enum { ifSeriell = 0, ifEthernet = 1, ifWebportal = 2, ifSdCard = 3 };
    // Logger type codes (Logger).
    enum { lgrRavenSd = 135, lgrStork = 163, lgrRaven = 164, lgrGrebe = 168 };
    // What a read-out does with the logger's memory (LoggerResetMode).
    enum { resetAuto = 0, resetManuell = 1, resetNiemals = 2 };
    // Logging source (LogMode, LogQuelle).
    enum { logDL = 0, logCAN = 1 };
    // Storage criterion (AbspKrit).
    enum { abspZeit = 1, abspTempDiff = 2 };

    TSetupData() { Init(); }
    void Init();

    bool operator==(const TSetupData& other) const;
    bool operator!=(const TSetupData& other) const { return !(*this == other); }

    int GetInterface() const { return m_Interface; }
    void SetInterface(int v);
    int GetUsbCom() const { return m_UsbCom; }
    void SetUsbCom(int v) { m_UsbCom = v; }
    const wxString& GetIP() const { return m_IP; }
    void SetIP(const wxString& v) { m_IP = v; }
    int GetPort() const { return m_Port; }
    void SetPort(int v) { m_Port = v; }
    int GetHttpPort() const { return m_HttpPort; }
    void SetHttpPort(int v) { m_HttpPort = v; }
    const wxString& GetLgrSerNo() const { return m_LgrSerNo; }
    void SetLgrSerNo(const wxString& v) { m_LgrSerNo = v; }
    const wxString& GetSdCardPath() const { return m_SdCardPath; }
    void SetSdCardPath(const wxString& v) { m_SdCardPath = v; }
    int GetLoggerResetMode() const { return m_LoggerResetMode; }
    void SetLoggerResetMode(int v);
    int GetLogger() const { return m_Logger; }
    void SetLogger(int v);
    int GetLogMode() const { return m_LogMode; }
    void SetLogMode(int v);
    int GetAnzDev() const { return m_AnzDev; }
    void SetAnzDev(int v) { m_AnzDev = v; }

    // Per-device entries. An index outside 0..7 asserts; getters then give 0,
    // setters change nothing.
    int GetDevID(int iDev) const { return Get(iDev, &TDevEntry::DevID); }
    void SetDevID(int iDev, int v);
    int GetLogQuelle(int iDev) const { return Get(iDev, &TDevEntry::LogQuelle); }
    void SetLogQuelle(int iDev, int v);
    int GetKnoten(int iDev) const { return Get(iDev, &TDevEntry::Knoten); }
    void SetKnoten(int iDev, int v) { Set(iDev, &TDevEntry::Knoten, v); }
    int GetDatensatz(int iDev) const { return Get(iDev, &TDevEntry::Datensatz); }
    void SetDatensatz(int iDev, int v) { Set(iDev, &TDevEntry::Datensatz, v); }
    int GetAnzMwAna(int iDev) const { return Get(iDev, &TDevEntry::AnzMwAna); }
    void SetAnzMwAna(int iDev, int v) { Set(iDev, &TDevEntry::AnzMwAna, v); }
    int GetAnzMwDig(int iDev) const { return Get(iDev, &TDevEntry::AnzMwDig); }
    void SetAnzMwDig(int iDev, int v) { Set(iDev, &TDevEntry::AnzMwDig, v); }

    int GetAbspKrit() const { return m_AbspKrit; }
    void SetAbspKrit(int v);
    int GetAbspWert() const { return m_AbspWert; }
    void SetAbspWert(int v) { m_AbspWert = v; }

    // The logging source that decides how device iDev's values are named.
    int GetDevLogMode(int iDev) const;

    // True for the Raven and its SD-card copy, whose devices have their own source.
    bool IsRavenLogger() const { return m_Logger == lgrRaven || m_Logger == lgrRavenSd; }

    // The three checks below, in this order.
    void Verify();
    void Verify_InterfaceConfig();
    void Verify_LoggerResetMode();
    void Verify_LoggingConfig();

private:
    struct TDevEntry {
        int DevID;
        int LogQuelle;
        int Knoten;
        int Datensatz;
        int AnzMwAna;
        int AnzMwDig;
        bool operator==(const TDevEntry& o) const
        {
            return DevID == o.DevID && LogQuelle == o.LogQuelle && Knoten == o.Knoten &&
                   Datensatz == o.Datensatz && AnzMwAna == o.AnzMwAna && AnzMwDig == o.AnzMwDig;
        }
    };
    static bool IsDevIndex(int iDev);
    int Get(int iDev, int TDevEntry::*field) const;
    void Set(int iDev, int TDevEntry::*field, int v);
    void VerifyAbspZeit();

    int m_Interface;
    int m_UsbCom;
    wxString m_IP;
    int m_Port;
    int m_HttpPort;
    wxString m_LgrSerNo;
    wxString m_SdCardPath;
    int m_LoggerResetMode;
    int m_Logger;
    int m_LogMode;
    int m_AnzDev;
    TDevEntry m_Dev[TAnzDevMax];
    int m_AbspKrit;
    int m_AbspWert;
};
