/*
 * Answers each CDevice query of the older models by finding the model's table row from the type
 * code and returning one of its constants, and hands the byte conversions to the record functions.
 * Model repeats the linear lookup on every call and asserts that a row exists. GetDevMessw turns a
 * logger block into a stored record, GetLogMessw turns a stored record into values, and
 * GetDevRtcZeit decodes the clock from a frame.
 */
#include "device_older.h"

#include "bytearray.h"
#include "datumuhrzeit.h"
#include "devadapt.h"
#include "messwslice.h"

#include <wx/debug.h>

const TOldModel& CDevOlder::Model() const
{
    const TOldModel* m = FindOldModel(GetDevID());
    wxASSERT(m);
    return *m;
}

bool CDevOlder::HasDatensatz() const
{
    return Model().datensatz;
}

int CDevOlder::GetAnzAnalog() const
{
    return Model().anzAna;
}

int CDevOlder::GetAnzDigital() const
{
    return Model().anzDig;
}

wxString CDevOlder::GetStdBezAna(int iAna, bool bShort, int logMode) const
{
    return Model().Ana(logMode).Get(iAna, bShort);
}

wxString CDevOlder::GetStdBezDig(int iDig, bool bShort, int logMode) const
{
    return Model().Dig(logMode).Get(iDig, bShort);
}

bool CDevOlder::HasLoggerBez() const
{
    return Model().loggerBez;
}

bool CDevOlder::IsAnaForDiagr(int iAna) const
{
    // Always asks the set of logging source 0, since the diagram query has no logMode.
    return Model().Ana(0).IsForDiagr(iAna);
}

bool CDevOlder::IsAnaForStat(int iAna, int logMode) const
{
    return Model().Ana(logMode).IsForStat(iAna);
}

int CDevOlder::GetLogFileOldType() const
{
    return Model().oldType;
}

int CDevOlder::GetLogMesswSize() const
{
    return Model().logSize;
}

int CDevOlder::GetLoggerMesswSize() const
{
    return Model().loggerSize;
}

int CDevOlder::GetLoggerFrameSize() const
{
    return Model().frameSize;
}

bool CDevOlder::HasDevRTC() const
{
    return Model().rtc;
}

int CDevOlder::GetTempMin() const
{
    return Model().tempMin;
}

int CDevOlder::GetTempMax() const
{
    return Model().tempMax;
}

void CDevOlder::GetLogMessw(TMesswerte& messw, const TByteArray& record) const
{
    const TOldModel& m = Model();
    // Sizes messw to the model's counts first, so the slice overload can write every value.
    FitMessw(messw, m.anzAna, m.anzDig);
    GetLogMessw(TMesswSlice(messw), record);
}

void CDevOlder::GetLogMessw(const TMesswSlice& messw, const TByteArray& record) const
{
    const TOldModel& m = Model();
    wxASSERT_MSG(record.GetSize() >= m.logSize, "index < m_Size");
    // Decoded for every record of a read-out: the scratch values keep their storage.
    thread_local TRawMessw raw;
    OldRecordToValues(m, BytesIn(record), raw);
    StoreMessw(messw, raw);
}

void CDevOlder::GetDevMessw(TByteArray& record, const TByteArray& frame) const
{
    const TOldModel& m = Model();
    wxASSERT_MSG(frame.GetSize() >= m.loggerSize, "index < m_Size");
    RequireSize(record, m.logSize, "record.GetSize() == GetLogMesswSize()");
    TBytesOut out = BytesOut(record);
    OldBlockToRecord(m, BytesIn(frame), out);
}

TDatumUhrzeit CDevOlder::GetDevRtcZeit(const TByteArray& frame) const
{
    const TOldModel& m = Model();
    // A model without clock or a frame shorter than frameSize gets a default time; otherwise the
    // clock starts six bytes before the frame's end, at byte 55 for a 61-byte frame.
    wxCHECK_MSG(m.rtc, TDatumUhrzeit(), "CDevice::GetDevRtcZeit");
    wxCHECK_MSG(frame.GetSize() >= m.frameSize, TDatumUhrzeit(), "index < m_Size");
    return ToDatumUhrzeit(DecodeClock(BytesIn(frame), m.ClockAt()));
}
