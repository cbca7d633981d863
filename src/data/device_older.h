// The eleven older device models. Everything they answer is a constant of the
// model; they turn logger blocks into stored records and those into values.
#pragma once

#include "devmodel.h"

struct TOldModel;

// Stores nothing: each answer is read from the table row found by GetDevID, so a model class
// supplies only its type code.
class CDevOlder : public CDevice {
public:
    bool HasDatensatz() const override;
    // True because the counts are the row's constants, with no setters to change them.
    bool HasAnzMesswFix() const override { return true; }
    int GetAnzAnalog() const override;
    int GetAnzDigital() const override;
    wxString GetStdBezAna(int iAna, bool bShort, int logMode) const override;
    wxString GetStdBezDig(int iDig, bool bShort, int logMode) const override;
    bool HasLoggerBez() const override;
    bool IsAnaForDiagr(int iAna) const override;
    bool IsAnaForStat(int iAna, int logMode) const override;
    // 0 or 1 from the row: 0 for the five small models and the Avocet, 1 for the five large ones.
    int GetLogFileOldType() const override;
    int GetLogMesswSize() const override;
    // The TMesswerte overload resizes the container to the model's counts before decoding; the
    // slice overload writes into the storage it is given.
    void GetLogMessw(TMesswerte& messw, const TByteArray& record) const override;
    void GetLogMessw(const TMesswSlice& messw, const TByteArray& record) const override;
    int GetLoggerMesswSize() const override;
    int GetLoggerFrameSize() const override;
    bool HasDevRTC() const override;
    // Returns a default time for a model whose row has no clock.
    TDatumUhrzeit GetDevRtcZeit(const TByteArray& frame) const override;
    void GetDevMessw(TByteArray& record, const TByteArray& frame) const override;
    int GetTempMin() const override;
    int GetTempMax() const override;

    // The model's constants and layouts.
    const TOldModel& Model() const;
};

// Each of these eleven codes has its row in the older-model table, which Model needs for its
// lookup to succeed.
class CDevWren final : public CDevModel<CDevWren, CDevOlder, 16> {};
class CDevHeron final : public CDevModel<CDevHeron, CDevOlder, 32> {};
class CDevFinch final : public CDevModel<CDevFinch, CDevOlder, 48> {};
class CDevGannet final : public CDevModel<CDevGannet, CDevOlder, 64> {};
class CDevAvocet final : public CDevModel<CDevAvocet, CDevOlder, 80> {};
class CDevDunlin final : public CDevModel<CDevDunlin, CDevOlder, 96> {};
class CDevPetrel final : public CDevModel<CDevPetrel, CDevOlder, 112> {};
class CDevOsprey final : public CDevModel<CDevOsprey, CDevOlder, 128> {};
class CDevCurlew final : public CDevModel<CDevCurlew, CDevOlder, 132> {};
class CDevEgret final : public CDevModel<CDevEgret, CDevOlder, 133> {};
class CDevPlover final : public CDevModel<CDevPlover, CDevOlder, 144> {};
