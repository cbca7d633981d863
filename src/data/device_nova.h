// The newer generation ("Nova"): the numbers of values come from the setup or the
// logger's files, which also carry the values themselves; a Nova model gives its
// names and which values are energy counters.
#pragma once

#include "devmodel.h"

class TStdBezTable;

// Keeps the analog and digital counts per object, starting at 0 until the setters run;
// CDevModel::Clone copy-constructs the model, so a clone carries them along.
class CDevReglerNova : public CDevice {
public:
    bool HasDatensatz() const override { return false; }
    // False because the counts are stored per object through the setters below instead of being
    // constants of the model.
    bool HasAnzMesswFix() const override { return false; }
    int GetAnzAnalog() const override { return m_AnzAnalog; }
    void SetAnzAnalog(int n) override { m_AnzAnalog = n; }
    int GetAnzDigital() const override { return m_AnzDigital; }
    void SetAnzDigital(int n) override { m_AnzDigital = n; }
    wxString GetStdBezAna(int iAna, bool bShort, int logMode) const override;
    wxString GetStdBezDig(int iDig, bool bShort, int logMode) const override;
    bool HasLoggerBez() const override { return true; }
    bool IsAnaForDiagr(int iAna) const override;
    bool IsAnaForStat(int iAna, int logMode) const override;
    // -1 here, where every older model returns 0 or 1 from its table row.
    int GetLogFileOldType() const override { return -1; }
    // Fixed limits for every Nova model, where each older model reads its own from its table row.
    int GetTempMin() const override { return -2732; }
    int GetTempMax() const override { return 16000; }

    // The logger frames of these models are never decoded: each asserts.
    int GetLogMesswSize() const override;
    void GetLogMessw(TMesswerte& messw, const TByteArray& record) const override;
    void GetLogMessw(const TMesswSlice& messw, const TByteArray& record) const override;
    int GetLoggerMesswSize() const override;
    int GetLoggerFrameSize() const override;
    bool HasDevRTC() const override;
    TDatumUhrzeit GetDevRtcZeit(const TByteArray& frame) const override;
    void GetDevMessw(TByteArray& record, const TByteArray& frame) const override;

protected:
    // Protected and virtual: every name and use query above reads its table through these, so a
    // model overrides only them.
    virtual const TStdBezTable& BezAna() const;
    virtual const TStdBezTable& BezDig() const;

private:
    int m_AnzAnalog = 0;
    int m_AnzDigital = 0;
};

// These eight models add only their type code and keep the catch-all tables of the base.
class CDevKestrel final : public CDevModel<CDevKestrel, CDevReglerNova, 135> {};
class CDevBunting final : public CDevModel<CDevBunting, CDevReglerNova, 136> {};
class CDevShrike final : public CDevModel<CDevShrike, CDevReglerNova, 137> {};
class CDevIbis final : public CDevModel<CDevIbis, CDevReglerNova, 139> {};
class CDevPipit final : public CDevModel<CDevPipit, CDevReglerNova, 140> {};
class CDevTern final : public CDevModel<CDevTern, CDevReglerNova, 141> {};
class CDevCrake final : public CDevModel<CDevCrake, CDevReglerNova, 143> {};
class CDevMerlin final : public CDevModel<CDevMerlin, CDevReglerNova, 145> {};

// Linnet and Siskin differ from the other Nova models only in the tables these two getters return.
class CDevLinnet final : public CDevModel<CDevLinnet, CDevReglerNova, 142> {
protected:
    const TStdBezTable& BezAna() const override;
    const TStdBezTable& BezDig() const override;
};

class CDevSiskin final : public CDevModel<CDevSiskin, CDevReglerNova, 146> {
protected:
    const TStdBezTable& BezAna() const override;
    const TStdBezTable& BezDig() const override;
};
