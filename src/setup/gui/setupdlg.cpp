/*
 * A three-page setup wizard working on copies of the setup data and the labels. The pages are
 * created in order, chained and added to the page area. On each page change, the page being left
 * stores its data and the page being entered refreshes itself from the shared copies. The forward
 * button reads Weiter > while a next page exists and OK on the last page.
 */
#include "setupdlg.h"

#include "setupdlgdatenlogging.h"
#include "setupdlglgr.h"
#include "setupdlgmesswbez.h"
#include "setupdlgverbindung.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>

wxBEGIN_EVENT_TABLE(CSetupDlg, wxWizard)
    EVT_WIZARD_PAGE_CHANGING(wxID_ANY, CSetupDlg::OnPageChanging)
    EVT_WIZARD_PAGE_CHANGED(wxID_ANY, CSetupDlg::OnPageChanged)
wxEND_EVENT_TABLE()

CSetupDlg::CSetupDlg(wxWindow* parent, const TSetupData& setup, const TBezeichnungen& bez)
    : wxWizard(parent, wxID_ANY, _("Setup"), wxNullBitmap, wxDefaultPosition,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_SetupData(setup),
      m_Bez(bez.AnzAna(), bez.AnzDig(), bez.AnzDev())
{
    // The label copy is sized from bez's counts first, then CopyFrom fills it.
    m_Bez.CopyFrom(bez);
    // The device list is built from the copied setup data and shared by pages 2 and 3.
    m_DevList.Create(m_SetupData);
    RegisterSetupQuestions();
    CreatePages();
}

void CSetupDlg::CreatePages()
{
    wxSizer* area = GetPageAreaSizer();
    m_pPage1 = new CSetupPage_LoggerVerbindung(this, m_SetupData);
    // Adding each page to the page area sizer lets the wizard size itself for the largest page.
    area->Add(m_pPage1);
    m_pPage2 = new CSetupPage_Datenlogging(this, m_SetupData, m_DevList);
    m_pPage2->InitControls();
    m_pPage2->UpdateControls();
    area->Add(m_pPage2);
    m_pPage3 = new CSetupPage_MesswBez(this, m_Bez, m_DevList, m_SetupData);
    m_pPage3->UpdatePage();
    area->Add(m_pPage3);
    wxWizardPageSimple::Chain(m_pPage1, m_pPage2);
    wxWizardPageSimple::Chain(m_pPage2, m_pPage3);

    if (wxButton* back = wxDynamicCast(FindWindow(wxID_BACKWARD), wxButton))
        back->SetLabel(_("< Zurück"));
    if (wxButton* cancel = wxDynamicCast(FindWindow(wxID_CANCEL), wxButton))
        cancel->SetLabel(_("Abbrechen"));
}

wxWizardPage* CSetupDlg::GetFirstPage() const
{
    return m_pPage1;
}

void CSetupDlg::OnPageChanging(wxWizardEvent& event)
{
    CSetupWizardPage* page = dynamic_cast<CSetupWizardPage*>(event.GetPage());
    wxCHECK_RET(page, "CSetupDlg::OnPageChanging: not a setup page");
    page->StorePageData();
    // GetDirection() is true when moving forward, so the target is the next page, otherwise the
    // previous one.
    wxWizardPage* next = event.GetDirection() ? page->GetNext() : page->GetPrev();
    if (CSetupWizardPage* target = dynamic_cast<CSetupWizardPage*>(next))
        target->UpdatePage();
}

void CSetupDlg::OnPageChanged(wxWizardEvent& event)
{
    // Set at once as well, so the label is right before the deferred call runs.
    UpdateForwardLabel(event.GetPage());
    // The wizard labels its buttons itself after this event; ours must come last.
    wxWizardPage* page = event.GetPage();
    CallAfter([this, page] { UpdateForwardLabel(page); });
}

void CSetupDlg::UpdateForwardLabel(wxWizardPage* page)
{
    // A deferred call whose page is no longer current does nothing.
    if (GetCurrentPage() != page)
        return;
    if (wxButton* forward = wxDynamicCast(FindWindow(wxID_FORWARD), wxButton))
        forward->SetLabel(page && page->GetNext() ? _("Weiter >") : _("OK"));
}
