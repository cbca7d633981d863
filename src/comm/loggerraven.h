// The Raven network interface and the copy of its SD card: no byte protocol, only
// files that an HTTP-style channel fetches by path (the device on the network, the
// web portal, or an SD-card folder). The formats are ravenformat.h, the lists and
// the clearing ravenfiles.h.
#pragma once

#include "logger.h"
#include "ravenformat.h"

class CHttpPortBase;

class CLgrRaven : public CLogger {
public:
    using TInfo = TRavenInfo;
    using TLogHeader = TRavenLogHeader;

    bool ReadVersion(CInterface& ch, int& firmware, int& bootsektor) override;
    wxString GetFirmwareTxt(int version) const override;
    wxString GetBootsektorTxt(int version) const override;
    // Always the CAN bus.
    bool GetMode(CInterface& ch, int& mode) override;
    bool SetMode(CInterface& ch, int logMode) override { return false; }
    // Kind 1 (interval) with the info text's storage value.
    bool GetAbspKrit(CInterface& ch, int& kind, int& value) override;
    bool SetAbspKrit(CInterface& ch, int kind, int value) override { return false; }
    bool GetCfgCanLog(CInterface& ch, TCfgCanLog& cfg) override { return false; }
    bool SetCfgCanLog(CInterface& ch, const TCfgCanLog& cfg) override { return false; }
    // A Raven has no current values: result 1, no reply.
    int ReadAktMessw1Dev(CInterface& ch, TByteArray& values, const CDevice& dev, int& wait) override;
    int ReadAktMessw2Dev(CInterface& ch, TByteArray& values1, const CDevice& dev1, TByteArray& values2,
                         const CDevice& dev2, int& wait) override;
    int ReadAktMesswCanDev(CInterface& ch, int iDev, TByteArray& values, const CDevice& dev, int& wait) override;
    bool HasDevLogQuelle() const override { return true; }
    bool GetLoggingInfo(CInterface& ch, TLoggingInfo& info) override;
    bool HasLoggedFiles() const override { return true; }
    bool GetLoggedFilesList(CInterface& ch, wxArrayString& names, std::vector<int64_t>& sizes, const TDatum& from) override;
    // Results 0 success, 2 no HTTP-style channel or the fetch failed, 3 the file is
    // empty, damaged or describes no device, 6 a device type the program does not know.
    int ReadoutLoggedFile(CInterface& ch, TLoggedData& data, const wxString& name, int64_t* pFileSize, int bytesBefore,
                          int bytesAll, void* pCbkObj, TLgrCallback pCbkFn) override;
    int FetchLoggedFile(CInterface& ch, const wxString& name, int64_t* pFileSize, int bytesBefore, int bytesAll,
                        void* pCbkObj, TLgrCallback pCbkFn, THttpBuffer& bytes) override;
    int StampsOfLoggedFile(const THttpBuffer& bytes, std::vector<TDatumUhrzeit>& stamps) const override;
    int DecodeLoggedFile(const THttpBuffer& bytes, TLoggedData& data) const override;
    bool HasLgrRTC() const override { return true; }
    int GetZeitTickMs() const override { return 10000; }
    // The device's clear request, or the data files deleted from the SD-card copy.
    bool DeleteLoggedData(CInterface& ch) override;

    static wxString ReadTxtLine(const TRavenBytes& buf, size_t& pos) { return RavenReadTxtLine(buf, pos); }
    static int GetEinheitOld(int ravenUnit) { return RavenGetEinheitOld(ravenUnit); }
    static int GetEinheit(int ravenUnit) { return RavenGetEinheit(ravenUnit); }

    // A listed size above this is not reserved ahead: the buffer grows as bytes come.
    static constexpr int ReserveMax = 64 * 1024 * 1024;

private:
    // The info text of the channel parsed again from its start; with the value
    // descriptions behind it unless versionsOnly.
    static bool ReadInfo(CHttpPortBase& http, TInfo& info, TLogHeader* pHeader);
};
