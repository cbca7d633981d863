// The setup wizard: logger and connection, data logging, value designations. It
// works on copies; after RunWizard(GetFirstPage()) returned true the caller takes
// GetSetupData() and GetBezeichnungen() back, after false nothing.
#pragma once

#include "bezeichnungen.h"
#include "devlist.h"
#include "setupdata.h"

#include <wx/wizard.h>

class CSetupPage_LoggerVerbindung;
class CSetupPage_Datenlogging;
class CSetupPage_MesswBez;

// A page of the wizard: filled when entered, stored (and checked) when left.
class CSetupWizardPage : public wxWizardPageSimple {
public:
    explicit CSetupWizardPage(wxWizard* parent) : wxWizardPageSimple(parent) {}
    // Data to controls; called just before the page is shown by a page change.
    virtual void UpdatePage() = 0;
    // Controls to data, then the data's checks; called whenever the page is left.
    virtual void StorePageData() = 0;
};

class CSetupDlg : public wxWizard {
public:
    CSetupDlg(wxWindow* parent, const TSetupData& setup, const TBezeichnungen& bez);

    wxWizardPage* GetFirstPage() const;
    const TSetupData& GetSetupData() const { return m_SetupData; }
    const TBezeichnungen& GetBezeichnungen() const { return m_Bez; }

    CSetupPage_LoggerVerbindung* GetPageVerbindung() const { return m_pPage1; }
    CSetupPage_Datenlogging* GetPageDatenlogging() const { return m_pPage2; }
    CSetupPage_MesswBez* GetPageMesswBez() const { return m_pPage3; }

private:
    void CreatePages();
    void OnPageChanging(wxWizardEvent& event);
    void OnPageChanged(wxWizardEvent& event);
    void UpdateForwardLabel(wxWizardPage* page);

    TSetupData m_SetupData;
    TBezeichnungen m_Bez;
    CDevList m_DevList;
    CSetupPage_LoggerVerbindung* m_pPage1 = nullptr;
    CSetupPage_Datenlogging* m_pPage2 = nullptr;
    CSetupPage_MesswBez* m_pPage3 = nullptr;

    wxDECLARE_EVENT_TABLE();
};
