// Builds the bytes of an older-model device from its values: the inverse of the
// device's decoding. The logger simulator stores its memory with it; tests make
// their frames and records with it.
#pragma once

class CDevice;
class TByteArray;
struct TDatumUhrzeit;
class TMesswerte;

// The device's block of a logger memory frame: its values, then its clock where the
// model has one. values must have the model's numbers. False (after an assertion)
// for a model whose frames are not decoded here, or values of other numbers.
bool EncodeLoggerFrame(const CDevice& dev, const TMesswerte& values, const TDatumUhrzeit& clock,
                       TByteArray& frame);
// The device's values in a logger's reply of current values.
bool EncodeLoggerMessw(const CDevice& dev, const TMesswerte& values, TByteArray& block);
// The device's stored record (the layout of the old monthly log files).
bool EncodeLogMessw(const CDevice& dev, const TMesswerte& values, TByteArray& record);
