// Between the byte-level device codecs and the program's buffer, value and
// date types.
#pragma once

#include "devcodec.h"
#include "devrecords.h"

class TByteArray;
struct TDatumUhrzeit;
struct TMesswAnalog;
class TMesswerte;
template <class TAna, class TDig>
struct TMesswSliceOf;
struct TMesswDigital;
using TMesswSlice = TMesswSliceOf<TMesswAnalog, TMesswDigital>;

TBytesIn BytesIn(const TByteArray& a);
TBytesOut BytesOut(TByteArray& a);
// Makes a exactly size bytes long; an array of another size asserts first.
void RequireSize(TByteArray& a, int size, const char* what);

void StoreAna(TMesswAnalog& out, const TRawAna& raw);
// Values of other counts than nAna and nDig assert and are resized to them, so a
// decoder never writes outside them.
void FitMessw(TMesswerte& messw, int nAna, int nDig);
// Values of the model's counts into messw; messw of other counts asserts and gets
// the part it holds.
void StoreMessw(const TMesswSlice& messw, const TRawMessw& raw);
TRawMessw TakeMessw(const TMesswerte& messw);

TDatumUhrzeit ToDatumUhrzeit(const TRawClock& c);
TRawClock ToRawClock(const TDatumUhrzeit& zeit);
