// The time points of a statistics x range: days, months or years, each with the
// calendar period it stands for and one value per graph (the counter increase over
// the period, filled by the loader).
#pragma once

#include "datumuhrzeit.h"
#include "messwerte.h"

#include <wx/string.h>
#include <memory>
#include <vector>

class TStatZeitp {
public:
    virtual ~TStatZeitp() = default;
    // Sets the date and the period from the given date.
    virtual void Init(const TDatum& datum) = 0;
    // Label of the point (locale texts).
    virtual wxString GetTxt() const = 0;

    TDatum m_Datum;         // the day; the 1st of the month; 1 January
    TDatum m_ZeitraumBeg;   // first day of the period
    TDatum m_ZeitraumEnd;   // last day of the period, included
    std::vector<TMesswAnalog> m_Messw;  // one per graph, in graph order

protected:
    TStatZeitp() = default;
};

class TStatZpTag : public TStatZeitp {
public:
    void Init(const TDatum& datum) override;
    wxString GetTxt() const override;
};

class TStatZpMonat : public TStatZeitp {
public:
    void Init(const TDatum& datum) override;
    wxString GetTxt() const override;
};

class TStatZpJahr : public TStatZeitp {
public:
    void Init(const TDatum& datum) override;
    wxString GetTxt() const override;
};

// The time points of one x range in calendar order.
class TStatZeitpArr {
public:
    // The x-range kinds, as the page's choice lists them.
    enum { Woche = 0, Monat = 1, Jahr = 2, Jahre = 3 };

    explicit TStatZeitpArr(int anzGraphs = 0) : m_AnzGraphs(anzGraphs) {}
    TStatZeitpArr(const TStatZeitpArr&) = delete;
    TStatZeitpArr& operator=(const TStatZeitpArr&) = delete;

    int GetAnzGraphs() const { return m_AnzGraphs; }
    void SetAnzGraphs(int n) { m_AnzGraphs = n; }
    int GetKind() const { return m_Kind; }
    void SetKind(int kind) { m_Kind = kind; }

    // The points of the kind's range around the date; another kind asserts and
    // keeps the points as they are.
    void CreateNewStatZeitp(const TDatum& datum);
    // Monday to Sunday of the date's week.
    void SetWoche(const TDatum& datum);
    // Every day of the date's month.
    void SetMonat(const TDatum& datum);
    // January to December of the date's year.
    void SetJahr(const TDatum& datum);
    // The date's year and the nine before it.
    void SetJahre(const TDatum& datum);
    void Clear();

    int AnzZeitp() const { return static_cast<int>(m_Zeitp.size()); }
    // An index outside the array asserts and gives null.
    TStatZeitp* Zeitp(int i) const;
    TStatZeitp* operator[](int i) const { return Zeitp(i); }

private:
    template <class TPoint>
    void Build(const TDatum& first, int anz, const wxDateSpan& step);

    int m_AnzGraphs;
    int m_Kind = Woche;
    std::vector<std::unique_ptr<TStatZeitp>> m_Zeitp;
};
