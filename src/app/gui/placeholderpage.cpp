/*
 * Shows its title centred between two stretch spacers; on DoRefresh it appends any nonzero pending
 * refresh flags to m_Applied and clears them, so each set of flags is applied only once.
 */
#include "placeholderpage.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

CPlaceholderPage::CPlaceholderPage(wxWindow* parent, const wxString& title, bool canPrint)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel"),
      m_bCanPrint(canPrint)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->AddStretchSpacer();
    sizer->Add(new wxStaticText(this, wxID_ANY, title), 0, wxALIGN_CENTER_HORIZONTAL);
    sizer->AddStretchSpacer();
    SetSizer(sizer);
}

void CPlaceholderPage::DoRefresh()
{
    if (!m_RefreshFlags)
        return;
    m_Applied.push_back(m_RefreshFlags);
    m_RefreshFlags = 0;
}
