// The device models: one class per controller model behind one interface. A device
// object holds no measured values; it describes a model and decodes its raw bytes.
// Nobody else tests type codes: create a device from the code and ask it.
#pragma once

#include <wx/string.h>

class TByteArray;
struct TDatumUhrzeit;
struct TMesswAnalog;
class TMesswerte;
template <class TAna, class TDig>
struct TMesswSliceOf;
struct TMesswDigital;
using TMesswSlice = TMesswSliceOf<TMesswAnalog, TMesswDigital>;

class CDevice {
public:
    virtual ~CDevice() = default;

    // The device for a type code; null (after an assertion) for a code that is no
    // model. Nova devices start with no values.
    static CDevice* Create(int type);
    // Whether the code names one of the 21 device models.
    static bool IsDevType(int type);
    // Decodes one 16-bit sensor word of a stored record.
    static void GetLogSensorMessw(TMesswAnalog& out, unsigned char low, unsigned char high);

    // A new object of the same model (with the same counts); the caller owns it.
    virtual CDevice* Clone() const = 0;
    virtual int GetDevID() const = 0;
    // The device is addressed by a data-record number as well as by its node.
    virtual bool HasDatensatz() const = 0;
    // The model fixes its numbers of values; otherwise they come from the setup.
    virtual bool HasAnzMesswFix() const = 0;
    virtual int GetAnzAnalog() const = 0;
    // Models with fixed counts assert and change nothing.
    virtual void SetAnzAnalog(int n);
    virtual int GetAnzDigital() const = 0;
    virtual void SetAnzDigital(int n);

    // The model's display name, not translated.
    virtual wxString GetStdBez() const = 0;
    // Default designation of a value (long form, or short for narrow columns);
    // logMode is the device's logging source. "???" for an index the model does
    // not know.
    virtual wxString GetStdBezAna(int iAna, bool bShort, int logMode) const = 0;
    virtual wxString GetStdBezDig(int iDig, bool bShort, int logMode) const = 0;
    // The network logger's files name this device's values themselves.
    virtual bool HasLoggerBez() const = 0;
    // False for energy counters, which make no sense as curves.
    virtual bool IsAnaForDiagr(int iAna) const = 0;
    virtual bool IsAnaForStat(int iAna, int logMode) const = 0;

    // Kind of the old monthly log files: 0 'U', 1 'Y', -1 none.
    virtual int GetLogFileOldType() const = 0;
    // Bytes of one stored device record.
    virtual int GetLogMesswSize() const = 0;
    // Decodes a stored record into messw (given the model's numbers of values).
    virtual void GetLogMessw(TMesswerte& messw, const TByteArray& record) const = 0;
    // The same into values held elsewhere (a read-out's storage): values of other
    // counts assert and get the part of the model's values they hold.
    virtual void GetLogMessw(const TMesswSlice& messw, const TByteArray& record) const = 0;
    // Bytes of the device's values in a reply of current values.
    virtual int GetLoggerMesswSize() const = 0;
    // Bytes of the device's block in a memory frame (values, then the clock if any).
    virtual int GetLoggerFrameSize() const = 0;
    virtual bool HasDevRTC() const = 0;
    // The device clock in a memory block; all zeros for a model without clock.
    virtual TDatumUhrzeit GetDevRtcZeit(const TByteArray& frame) const = 0;
    // Converts the device's block of a logger frame into a stored record.
    virtual void GetDevMessw(TByteArray& record, const TByteArray& frame) const = 0;
    // Valid range of raw temperatures (tenths of a degree).
    virtual int GetTempMin() const = 0;
    virtual int GetTempMax() const = 0;

protected:
    CDevice() = default;
    CDevice(const CDevice&) = default;
    CDevice& operator=(const CDevice&) = default;
};
