// The logger interface: one class per logger kind, created from the logger type code.
// Logger objects hold no state; every operation that talks to the logger is handed
// the open channel.
#pragma once

#include "lgrcallback.h"
#include "lgrproto.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

class THttpBuffer;
struct TDatumUhrzeit;

class CDevice;
class CDevList;
class CInterface;
class TByteArray;
struct TDatum;
class TLoggedData;

class CLogger {
public:
    // Logger type codes.
    enum { lgrNone = -1, lgrRavenSd = 135, lgrStork = 163, lgrRaven = 164, lgrGrebe = 168 };
    // Results of the read-outs (texts by GetRdOutErrTxt).
    enum {
        rdOk = 0,
        rdKeineDaten = 1,
        rdKommFehler = 2,
        rdDateiFehler = 3,
        rdAnzDevFalsch = 4,
        rdDevTypFalsch = 5,
        rdDevTypUnbekannt = 6
    };

    using TCfgCanLog = TLgrCfgCanLog;

    // What a logger records.
    class TLoggingInfo {
    public:
        struct TDevInfo {
            int DevID = -1;        // device type code; -1 for one the program does not know
            int LogQuelle = 1;     // logging source (loggers where HasDevLogQuelle)
            int Knoten = 1;        // CAN node
            int Datensatz = 1;     // data record
            wxArrayString m_BezAnalog;   // their number is the number of analog values
            wxArrayString m_BezDigital;
        };

        // Replaces the entries by n default ones.
        void SetAnzDev(int n);
        int AnzDev() const { return static_cast<int>(m_Devs.size()); }

        int m_Mode = 0;            // 0 data line, 1 CAN bus (as the setup's LogMode)
        std::vector<TDevInfo> m_Devs;
    };

    virtual ~CLogger() = default;

    virtual bool ReadVersion(CInterface& ch, int& firmware, int& bootsektor) = 0;
    virtual wxString GetFirmwareTxt(int version) const = 0;
    virtual wxString GetBootsektorTxt(int version) const = 0;
    // 0 data line with one device, 1 with two, 2 CAN bus, 3 transfer mode, -1 unknown.
    virtual bool GetMode(CInterface& ch, int& mode) = 0;
    // logMode as the setup's LogMode: 0 data line, 1 CAN bus.
    virtual bool SetMode(CInterface& ch, int logMode) = 0;
    virtual bool GetAbspKrit(CInterface& ch, int& kind, int& value) = 0;
    virtual bool SetAbspKrit(CInterface& ch, int kind, int value) = 0;
    virtual bool GetCfgCanLog(CInterface& ch, TCfgCanLog& cfg) = 0;
    virtual bool SetCfgCanLog(CInterface& ch, const TCfgCanLog& cfg) = 0;
    // Current values; 0 success (wait > 0: none now, ask again after wait seconds),
    // 1 no reply, 2 reply too short, 3 sum wrong, 4 another device type.
    virtual int ReadAktMessw1Dev(CInterface& ch, TByteArray& values, const CDevice& dev, int& wait) = 0;
    virtual int ReadAktMessw2Dev(CInterface& ch, TByteArray& values1, const CDevice& dev1, TByteArray& values2,
                                 const CDevice& dev2, int& wait) = 0;
    virtual int ReadAktMesswCanDev(CInterface& ch, int iDev, TByteArray& values, const CDevice& dev, int& wait) = 0;
    virtual bool HasDevLogQuelle() const = 0;
    virtual bool GetLoggingInfo(CInterface& ch, TLoggingInfo& info) = 0;
    virtual bool HasLoggedFiles() const { return false; }
    virtual bool GetLoggedFilesList(CInterface& ch, wxArrayString& names, std::vector<int64_t>& sizes, const TDatum& from);
    // Reads the whole memory; counter receives the logger's counter at the time of
    // reading. Result codes as GetRdOutErrTxt.
    virtual int ReadoutLoggedData(CInterface& ch, TLoggedData& data, int& counter, const CDevList& devs,
                                  void* pCbkObj, TLgrCallback pCbkFn);
    virtual int ReadoutLoggedFile(CInterface& ch, TLoggedData& data, const wxString& name, int64_t* pFileSize,
                                  int bytesBefore, int bytesAll, void* pCbkObj, TLgrCallback pCbkFn);
    // ReadoutLoggedFile in steps, for a read-out that judges the stamps of all files
    // before it decodes them one at a time: the file's bytes, checked as there; the
    // stamps of its records in file order (a damaged record has the zero stamp); its
    // records decoded. Result codes as ReadoutLoggedFile.
    virtual int FetchLoggedFile(CInterface& ch, const wxString& name, int64_t* pFileSize, int bytesBefore, int bytesAll,
                                void* pCbkObj, TLgrCallback pCbkFn, THttpBuffer& bytes);
    virtual int StampsOfLoggedFile(const THttpBuffer& bytes, std::vector<TDatumUhrzeit>& stamps) const;
    virtual int DecodeLoggedFile(const THttpBuffer& bytes, TLoggedData& data) const;
    virtual bool HasLgrRTC() const = 0;
    virtual int GetZeitTickMs() const = 0;
    virtual bool DeleteLoggedData(CInterface& ch) = 0;

    // The logger of a type code, owned by the caller; null (asserted) for other codes.
    static CLogger* Create(int type);
    // Display name of a type code.
    static wxString GetStdBez(int type);
    static wxString GetRdOutErrTxt(int result);
    // Which logger answers on the open channel. True when an answer was recognised
    // (type -1 for a kind the program does not know); false without a valid answer.
    static bool DetectType(CInterface& ch, int& type);
};
