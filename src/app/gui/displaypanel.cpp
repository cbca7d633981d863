#include "displaypanel.h"

#include "device.h"
#include "einheit.h"
#include "messwerte.h"
#include "setupfile.h"

#include <wx/choicebk.h>
#include <wx/datetime.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>
#include <functional>

namespace {

// A report list without header whose three columns are the default designation,
// the user's designation and the value; FitColumns gives them their widths.
wxListCtrl* CreateValueList(wxWindow* parent)
{
    auto* list = new wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_NO_HEADER);
    for (int col = 0; col < 3; ++col)
        list->AppendColumn(wxString(), wxLIST_FORMAT_LEFT, parent->FromDIP(60));
    return list;
}

// The widest of column col's texts and extra in list's font.
int WidestText(const wxListCtrl* list, int col, const wxArrayString& extra = wxArrayString())
{
    int widest = 0;
    for (int i = 0; i < list->GetItemCount(); ++i)
        widest = std::max(widest, list->GetTextExtent(list->GetItemText(i, col)).x);
    for (const wxString& text : extra)
        widest = std::max(widest, list->GetTextExtent(text).x);
    return widest;
}

// The widest values a list shows before the first values arrive: a temperature out of
// range, and the states of an output, so that the columns keep their widths then.
wxArrayString SampleValues(bool digital)
{
    wxArrayString texts;
    if (!digital) {
        texts.push_back(TMesswAnalog(TEinheit(TEinheit::Temperatur, nullptr), -99999).GetText());
        return texts;
    }
    for (const wxArrayString* states : {&TEinheit::TxtAusEin, &TEinheit::TxtNeinJa, &TEinheit::TxtGeschlossenOffen})
        for (const wxString& state : *states)
            texts.push_back(state);
    return texts;
}

void FillRows(wxListCtrl* list, int anz, const std::function<wxString(int)>& stdBez,
              const std::function<wxString(int)>& userBez)
{
    list->DeleteAllItems();
    for (int i = 0; i < anz; ++i) {
        list->InsertItem(i, stdBez(i));
        list->SetItem(i, 1, userBez(i));
        list->SetItem(i, 2, wxString());
        if (i % 2 == 1)
            list->SetItemBackgroundColour(i, wxColour(235, 235, 235));
    }
}

} // namespace

CDisplayDevPage::CDisplayDevPage(wxWindow* parent, CDevice* dev, TBezDev* bez, int devLogMode)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER | wxTAB_TRAVERSAL),
      m_pDev(dev),
      m_pBezDev(bez),
      m_DevLogMode(devLogMode)
{
}

void CDisplayDevPage::CreateControls()
{
    const int b = FromDIP(5);
    m_pSizer = new wxBoxSizer(wxHORIZONTAL);
    auto addGroup = [&](wxListCtrl*& list) {
        auto* box = new wxStaticBoxSizer(wxHORIZONTAL, this, wxString());
        list = CreateValueList(box->GetStaticBox());
        box->Add(list, 0, wxALL | wxEXPAND, b);
        m_pSizer->Add(box, 0, wxALL | wxEXPAND, b);
    };
    addGroup(m_pListAna);
    m_pSizer->Add(4 * b, 4 * b);
    addGroup(m_pListDig);
    SetSizer(m_pSizer);
    ApplyLayout();
}

void CDisplayDevPage::ApplyLayout()
{
    const bool stacked = m_Layout == TGroupsLayout::Stacked;
    const int b = FromDIP(5);
    m_pSizer->SetOrientation(stacked ? wxVERTICAL : wxHORIZONTAL);
    // Stacked, the groups share the height and stand closer.
    for (size_t i : {0, 2}) {
        wxSizerItem* group = m_pSizer->GetItem(i);
        group->SetProportion(stacked ? 1 : 0);
        group->SetFlag(stacked ? wxALL : wxALL | wxEXPAND);
    }
    m_pSizer->GetItem(size_t(1))->AssignSpacer(stacked ? wxSize(b, b) : wxSize(4 * b, 4 * b));
    SetMinSize(wxDefaultSize);
    m_pSizer->Fit(this);
    SetMinSize(GetSize());
}

void CDisplayDevPage::FitColumns()
{
    const int padding = ConvertDialogToPixels(wxSize(8, 0)).x;
    const int ownLeast = FromDIP(40);
    const int ownMost = ConvertDialogToPixels(wxSize(70, 0)).x;
    const int height = ConvertDialogToPixels(wxSize(0, 50)).y;
    for (wxListCtrl* list : {m_pListAna, m_pListDig}) {
        int& values = list == m_pListAna ? m_ValueTextAna : m_ValueTextDig;
        values = std::max(values, WidestText(list, 2, SampleValues(list == m_pListDig)));
        const TValueColumns cols = ValueColumns(WidestText(list, 0), WidestText(list, 1), values, padding,
                                                ownLeast, ownMost);
        list->SetColumnWidth(0, cols.stdBez);
        list->SetColumnWidth(1, cols.ownBez);
        list->SetColumnWidth(2, cols.value);
        // Room for the vertical scroll bar, so that no horizontal one comes with it.
        const int extra = 2 * list->GetWindowBorderSize().x + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list) +
                          FromDIP(2);
        list->SetMinSize(wxSize(cols.Sum() + std::max(extra, 0), height));
    }
    ApplyLayout();
}

bool CDisplayDevPage::Arrange(int available)
{
    const int b = FromDIP(5);
    auto groupWidth = [&](size_t i) { return m_pSizer->GetItem(i)->GetSizer()->GetMinSize().x + 2 * b; };
    const int border = GetWindowBorderSize().x;
    const TGroupsLayout layout = GroupsLayout(available - border, groupWidth(0), 4 * b, groupWidth(2));
    if (layout == m_Layout)
        return false;
    m_Layout = layout;
    ApplyLayout();
    return true;
}

void CDisplayDevPage::SetDsplBez()
{
    // Designations the user's set does not hold stay empty.
    FillRows(
        m_pListAna, m_pDev->GetAnzAnalog(), [&](int i) { return m_pDev->GetStdBezAna(i, false, m_DevLogMode); },
        [&](int i) { return m_pBezDev && i < m_pBezDev->AnzAna() ? m_pBezDev->GetBezAnalog(i) : wxString(); });
    FillRows(
        m_pListDig, m_pDev->GetAnzDigital(), [&](int i) { return m_pDev->GetStdBezDig(i, false, m_DevLogMode); },
        [&](int i) { return m_pBezDev && i < m_pBezDev->AnzDig() ? m_pBezDev->GetBezDigital(i) : wxString(); });
    FitColumns();
}

void CDisplayDevPage::ClearDsplMessw()
{
    for (wxListCtrl* list : {m_pListAna, m_pListDig})
        for (int i = 0; i < list->GetItemCount(); ++i)
            list->SetItem(i, 2, wxString());
}

bool CDisplayDevPage::SetDsplMessw(const TMesswerte& messw)
{
    wxCHECK_MSG(m_pDev->GetAnzAnalog() == messw.AnzAnalog(), false, "m_Dev.GetAnzAnalog() == messw.AnzAnalog()");
    wxCHECK_MSG(m_pDev->GetAnzDigital() == messw.AnzDigital(), false, "m_Dev.GetAnzDigital() == messw.AnzDigital()");
    for (int i = 0; i < messw.AnzAnalog() && i < m_pListAna->GetItemCount(); ++i)
        m_pListAna->SetItem(i, 2, messw.m_Analog[i].GetText());
    for (int i = 0; i < messw.AnzDigital() && i < m_pListDig->GetItemCount(); ++i)
        m_pListDig->SetItem(i, 2, messw.m_Digital[i].GetText(true));
    // A value wider than any before (a large meter reading) widens its column.
    if (WidestText(m_pListAna, 2) <= m_ValueTextAna && WidestText(m_pListDig, 2) <= m_ValueTextDig)
        return false;
    FitColumns();
    return true;
}

CDisplayPanel::CDisplayPanel(wxWindow* parent, TSetupFile* setupFile)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxHSCROLL | wxVSCROLL | wxSUNKEN_BORDER | wxTAB_TRAVERSAL),
      m_pSetupFile(setupFile),
      m_Timer(this, ID_TIMER)
{
    SetScrollRate(1, 1);
    CreateControls();
    Bind(wxEVT_CHOICEBOOK_PAGE_CHANGED, &CDisplayPanel::OnBookPageChanged, this, ID_BOOK);
    Bind(wxEVT_TIMER, &CDisplayPanel::OnTimer, this, ID_TIMER);
    Bind(wxEVT_SIZE, &CDisplayPanel::OnSize, this);
}

CDisplayPanel::~CDisplayPanel()
{
    m_Timer.Stop();
}

void CDisplayPanel::CreateControls()
{
    const int b = FromDIP(5);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_pBook = new wxChoicebook(this, ID_BOOK);
    m_pTxtLastUpdate = new wxStaticText(this, wxID_STATIC, wxString());
    m_pTxtStatus = new wxStaticText(this, wxID_STATIC, wxString());
    sizer->Add(m_pBook, 1, wxALL | wxEXPAND, b);
    sizer->Add(m_pTxtLastUpdate, 0, wxALL | wxEXPAND, b);
    sizer->Add(m_pTxtStatus, 0, wxALL | wxEXPAND, b);
    SetSizer(sizer);
}

wxString CDisplayPanel::GetStatusTxt() const
{
    return m_pTxtStatus->GetLabel();
}

wxString CDisplayPanel::GetLastUpdateTxt() const
{
    return m_pTxtLastUpdate->GetLabel();
}

CDisplayDevPage* CDisplayPanel::DevPage(int i) const
{
    if (i < 0 || i >= static_cast<int>(m_pBook->GetPageCount()))
        return nullptr;
    return static_cast<CDisplayDevPage*>(m_pBook->GetPage(i));
}

void CDisplayPanel::DoRefresh()
{
    wxASSERT_MSG((m_RefreshFlags & ~(REFRESH_START | REFRESH_KUNDE | REFRESH_SETUP | REFRESH_READOUT |
                                     REFRESH_NOTIZEN)) == 0,
                 "CDisplayPanel::DoRefresh: unknown flag");
    if (m_RefreshFlags & (REFRESH_START | REFRESH_KUNDE | REFRESH_SETUP)) {
        m_DevList.Create(m_pSetupFile->m_SetupData);
        ReCreateDevPages();
        m_bReInitPending = true;
    }
    m_RefreshFlags = 0;
}

void CDisplayPanel::ReCreateDevPages()
{
    const int anz = m_DevList.GetAnzDev();
    const int sel = std::max(0, std::min(m_pBook->GetSelection(), anz - 1));
    m_pBook->Freeze();
    m_pBook->DeleteAllPages();
    TBezeichnungen& bez = m_pSetupFile->m_Bezeichnungen;
    for (int i = 0; i < anz; ++i) {
        CDevice& dev = m_DevList[i];
        TBezDev* bezDev = i < bez.AnzDev() ? &bez.Dev(i) : nullptr;
        wxString title = wxString::Format(_("Gerät%d (%s)"), i + 1, dev.GetStdBez());
        if (bezDev && !bezDev->m_Bez.empty())
            title += wxString::Format(" - %s", bezDev->m_Bez);
        auto* page = new CDisplayDevPage(m_pBook, &dev, bezDev, m_pSetupFile->m_SetupData.GetDevLogMode(i));
        page->CreateControls();
        page->SetDsplBez();
        m_pBook->InsertPage(i, page, title, false);
    }
    m_pBook->Thaw();
    ArrangeDevPages();
    if (anz > 0 && m_pBook->GetSelection() != sel)
        m_pBook->SetSelection(sel);
}

void CDisplayPanel::ArrangeDevPages()
{
    // The book stands within the border b on both sides.
    const int available = GetClientSize().x - 2 * FromDIP(5);
    wxSize minSize(0, 0);
    for (size_t i = 0; i < m_pBook->GetPageCount(); ++i) {
        CDisplayDevPage* page = DevPage(int(i));
        page->Arrange(available);
        minSize.IncTo(page->GetMinSize());
    }
    m_pBook->SetMinSize(minSize);
    Layout();
    FitInside();
}

void CDisplayPanel::OnSize(wxSizeEvent& event)
{
    event.Skip();
    bool changed = false;
    const int available = GetClientSize().x - 2 * FromDIP(5);
    for (size_t i = 0; i < m_pBook->GetPageCount(); ++i)
        changed = DevPage(int(i))->Arrange(available) || changed;
    if (changed)
        CallAfter([this] { ArrangeDevPages(); });
}

void CDisplayPanel::InitAutoRefresh()
{
    m_bReInitPending = false;
    if (m_pSetupFile->m_SetupData.GetLogMode() == TSetupData::logCAN) {
        if (CDisplayDevPage* page = DevPage(m_pBook->GetSelection()))
            page->ClearDsplMessw();
    } else {
        for (size_t i = 0; i < m_pBook->GetPageCount(); ++i)
            DevPage(static_cast<int>(i))->ClearDsplMessw();
    }
    m_pTxtLastUpdate->SetLabel(wxString());
    m_Refresh.Init();
    m_pTxtStatus->SetLabel(wxString());
}

void CDisplayPanel::Activate(bool active)
{
    if (!active) {
        m_Timer.Stop();
        return;
    }
    DoRefresh();
    InitAutoRefresh();
    m_Timer.Start(TAktMesswTimer::FirstTickMs);
}

void CDisplayPanel::EnableAutoRefresh(bool enable)
{
    if (!enable) {
        m_Timer.Stop();
        if (!m_Refresh.IsStopped())
            m_pTxtStatus->SetLabel(wxString());
        return;
    }
    if (m_bReInitPending) {
        InitAutoRefresh();
        m_Timer.Start(TAktMesswTimer::FirstTickMs);
    } else if (!m_Refresh.IsStopped()) {
        UpdateStatusTxt();
        m_Timer.Start(TAktMesswTimer::TickMs);
    }
}

void CDisplayPanel::OnBookPageChanged(wxBookCtrlEvent&)
{
    // On the data line every request reads all devices; on the CAN bus only the
    // device of the page shown.
    if (m_pSetupFile->m_SetupData.GetLogMode() != TSetupData::logCAN)
        return;
    InitAutoRefresh();
    if (m_Timer.IsRunning())
        UpdateStatusTxt();
    else
        m_Timer.Start(TAktMesswTimer::FirstTickMs);
}

void CDisplayPanel::OnTimer(wxTimerEvent&)
{
    // A tick that was already queued when the timer stopped.
    if (!m_Timer.IsRunning())
        return;
    // Without a device there is nothing to ask for; a page the main window took out
    // of its notebook asks no more.
    if (m_pBook->GetPageCount() == 0 || !IsShown()) {
        m_Timer.Stop();
        return;
    }
    if (m_Refresh.Tick()) {
        m_Timer.Stop();
        if (!m_Refresh.IsStopped()) {
            m_pTxtStatus->SetLabel(wxString());
            const int period = UpdateMessw();
            if (period > 0)
                m_Timer.Start(period);
        }
    }
    UpdateStatusTxt();
}

void CDisplayPanel::UpdateStatusTxt()
{
    m_pTxtStatus->SetLabel(m_Refresh.StatusTxt());
}

int CDisplayPanel::UpdateMessw()
{
    TAktMessw result;
    bool ok;
    {
        wxWindowDisabler disabler;
        ok = ReadAktMessw(m_pSetupFile->m_SetupData, m_DevList, m_pBook->GetSelection(), result, this);
    }
    if (ok && result.m_Wait == 0) {
        bool wider = false;
        for (size_t k = 0; k < result.m_Devs.size(); ++k)
            if (CDisplayDevPage* page = DevPage(result.m_Devs[k]))
                wider = page->SetDsplMessw(result.m_Messw[k]) || wider;
        if (wider)
            ArrangeDevPages();
        const wxDateTime now = wxDateTime::Now();
        m_pTxtLastUpdate->SetLabel(wxString::Format(
            _("Letzte Aktualisierung um %s Uhr"),
            wxString::Format("%02d:%02d:%02d", now.GetHour(), now.GetMinute(), now.GetSecond())));
    }
    return m_Refresh.Done(ok, result.m_Wait, this);
}
