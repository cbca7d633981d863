// Page 3 of the setup wizard: the designations of the devices and their values,
// optionally read from a network logger.
#pragma once

#include "setupdlg.h"
#include "setuprules.h"

#include <vector>

class wxButton;
class wxPGProperty;
class wxPropertyGrid;

class CSetupPage_MesswBez : public CSetupWizardPage {
public:
    enum { ID_READ = 6187 };

    CSetupPage_MesswBez(wxWizard* parent, TBezeichnungen& bez, const CDevList& devs, const TSetupData& setup);

    void UpdatePage() override;
    void StorePageData() override { UpdatePageData(true); }
    // store: grid to designations; otherwise designations to grid.
    void UpdatePageData(bool store);
    bool CanReadBezFromLogger(int iDev) const;
    bool IsAnyMesswBezSet() const;

    wxButton* GetReadButton() const { return m_pRead; }
    wxPropertyGrid* GetGrid() const { return m_pGrid; }

private:
    struct TDevProps {
        wxPGProperty* category = nullptr;
        wxPGProperty* bez = nullptr;
        std::vector<wxPGProperty*> ana;
        std::vector<wxPGProperty*> dig;
    };

    void FitLabels();
    void OnReadBezFromLogger(wxCommandEvent& event);

    TBezeichnungen& m_Bez;
    const CDevList& m_DevList;
    const TSetupData& m_SetupData;
    TBezGridSignature m_Signature;
    wxButton* m_pRead = nullptr;
    wxPropertyGrid* m_pGrid = nullptr;
    std::vector<TDevProps> m_Props;
    bool m_FitLabels = false;

    wxDECLARE_EVENT_TABLE();
};
