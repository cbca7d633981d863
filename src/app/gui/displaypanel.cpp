/*
 * Shows the current measured values of every device in the setup, one choicebook page per device,
 * each with an analog and a digital value list. CDisplayPanel rebuilds the pages from the setup
 * file and lays them out for its width. On timer ticks paced by m_Refresh it reads values and
 * hands them to the pages. Each page keeps every value's full texts (default designation, own
 * designation, value) and maps value and text column to a list cell through CellOf. When widths
 * change, ValueListsLayout picks columns and widths, the lists are refilled, and names too wide
 * are shortened, with the full text shown on hover.
 */
#include "displaypanel.h"

#include "device.h"
#include "einheit.h"
#include "messwerte.h"
#include "setupfile.h"
#include "shortnames.h"
#include "steadyscrollbars.h"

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

// A report list without header; Fill gives it its columns, FitColumns their widths.
wxListCtrl* CreateValueList(wxWindow* parent)
{
    auto* list = new wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxLC_REPORT | wxLC_NO_HEADER | wxBORDER_THEME);
    UseSteadyScrollbars(list);
    return list;
}

// The widest of texts in list's font.
int WidestText(const wxListCtrl* list, const wxArrayString& texts)
{
    int widest = 0;
    for (const wxString& text : texts)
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
    // A digital value's text is one of the states in these lists, so each of them is measured.
    for (const wxArrayString* states : {&TEinheit::TxtAusEin, &TEinheit::TxtNeinJa, &TEinheit::TxtGeschlossenOffen})
        for (const wxString& state : *states)
            texts.push_back(state);
    return texts;
}

// The list's columns for one value: default designation, own designation, value; the
// columns of the values beside are set off by a blank one.
constexpr int CellsPerColumn = 4;

} // namespace

// Only stores the device, its designations (possibly null) and the log mode. CreateControls and
// SetDsplBez must follow before the page is used, as ReCreateDevPages does.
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
    // Each group is a static box holding one list. Item 0 of m_pSizer is the analog group, item 1
    // the spacer and item 2 the digital group, the order ApplyLayout relies on.
    auto addGroup = [&](TValueList& list) {
        auto* group = new wxStaticBoxSizer(wxHORIZONTAL, this, wxString());
        list.ctrl = CreateValueList(group->GetStaticBox());
        group->Add(list.ctrl, 0, wxALL | wxEXPAND, b);
        m_pSizer->Add(group, 0, wxALL | wxEXPAND, b);
        // The rows are drawn in a window of the list's own, which gets the pointer.
        for (wxWindow* lines : list.ctrl->GetChildren())
            lines->Bind(wxEVT_MOTION, [this, &list, lines](wxMouseEvent& e) {
                e.Skip();
                ShowCutText(list, lines, e.GetPosition());
            });
    };
    addGroup(m_Ana);
    m_pSizer->Add(4 * b, 4 * b);
    addGroup(m_Dig);
    SetSizer(m_pSizer);
    Fill(m_Ana);
    Fill(m_Dig);
    ApplyLayout();
}

std::pair<int, int> CDisplayDevPage::CellOf(const TValueList& list, int i, int col)
{
    // Values run down one column, then into the next. With 5 rows per column, the value text (col
    // 2) of value 7 goes to row 7 % 5 = 2 and cell (7 / 5) * 4 + 2 = 6. max(1, …) avoids dividing
    // by zero when RowsPerColumn gives 0.
    const int rows = std::max(1, RowsPerColumn(static_cast<int>(list.texts.size()), list.columns));
    return {i % rows, (i / rows) * CellsPerColumn + col};
}

void CDisplayDevPage::Fill(TValueList& list)
{
    wxListCtrl* ctrl = list.ctrl;
    ctrl->Freeze();
    ctrl->DeleteAllItems();
    ctrl->DeleteAllColumns();
    // Column groups are separated by a gap column, with none after the last: 2 columns give 2 * 4
    // - 1 = 7 list columns.
    for (int col = 0; col < list.columns * CellsPerColumn - 1; ++col)
        ctrl->AppendColumn(wxString(), wxLIST_FORMAT_LEFT, FromDIP(60));
    const int anz = static_cast<int>(list.texts.size());
    for (int row = 0; row < RowsPerColumn(anz, list.columns); ++row) {
        ctrl->InsertItem(row, wxString());
        // Every second row is shaded so the eye can follow a row across its cells.
        if (row % 2 == 1)
            ctrl->SetItemBackgroundColour(row, wxColour(235, 235, 235));
    }
    for (int i = 0; i < anz; ++i)
        for (int col = 0; col < 3; ++col) {
            const auto [row, cell] = CellOf(list, i, col);
            ctrl->SetItem(row, cell, list.texts[i][col]);
        }
    ctrl->Thaw();
}

namespace {

// The list ends a text with an ellipsis of its own that leaves it less than this free.
constexpr int CellMargin = 8;

} // namespace

bool CDisplayDevPage::IsCut(bool digital, int i, int col) const
{
    const TValueList& list = List(digital);
    const auto [row, cell] = CellOf(list, i, col);
    const wxString shown = list.ctrl->GetItemText(row, cell);
    // A cell counts as cut when ShortenNames put a shorter text there. It also counts as cut when
    // its text plus CellMargin does not fit the column, where the list adds its own ellipsis.
    return shown != list.texts[i][col] ||
           (!shown.empty() && list.ctrl->GetTextExtent(shown).x + CellMargin > list.ctrl->GetColumnWidth(cell));
}

void CDisplayDevPage::ShowCutText(const TValueList& list, wxWindow* lines, const wxPoint& at)
{
    wxString cut;
    const bool digital = &list == &m_Dig;
    // Stops at the first value with a cut cell under the pointer; when none is found, cut stays
    // empty and the tooltip is removed.
    for (int i = 0; i < GetAnz(digital) && cut.empty(); ++i)
        for (int col = 0; col < 3; ++col) {
            wxRect rect;
            if (GetCellRect(digital, i, col, rect) && rect.Contains(at) && IsCut(digital, i, col))
                cut = list.texts[i][col];
        }
    // Leaves an unchanged tooltip alone, since this runs on every pointer motion.
    if (cut == lines->GetToolTipText())
        return;
    if (cut.empty())
        lines->UnsetToolTip();
    else
        lines->SetToolTip(cut);
}

wxString CDisplayDevPage::GetText(bool digital, int i, int col) const
{
    const TValueList& list = List(digital);
    const auto [row, cell] = CellOf(list, i, col);
    return list.ctrl->GetItemText(row, cell);
}

bool CDisplayDevPage::GetCellRect(bool digital, int i, int col, wxRect& rect) const
{
    const TValueList& list = List(digital);
    const auto [row, cell] = CellOf(list, i, col);
    return list.ctrl->GetSubItemRect(row, cell, rect);
}

void CDisplayDevPage::ApplyLayout()
{
    const bool stacked = m_Layout.groups == TGroupsLayout::Stacked;
    const int b = FromDIP(5);
    m_pSizer->SetOrientation(stacked ? wxVERTICAL : wxHORIZONTAL);
    // Stacked, the groups share the height and stand closer.
    for (size_t i : {0, 2}) {
        // Items 0 and 2 are the two groups; item 1 is the spacer between them.
        wxSizerItem* group = m_pSizer->GetItem(i);
        group->SetProportion(stacked ? 1 : 0);
        group->SetFlag(stacked ? wxALL : wxALL | wxEXPAND);
        // The toolkit measures a box by what it holds now, so it would never get
        // narrower; its label is empty, its sizer gives it its size.
        static_cast<wxStaticBoxSizer*>(group->GetSizer())->GetStaticBox()->CacheBestSize(wxSize(1, 1));
    }
    m_pSizer->GetItem(size_t(1))->AssignSpacer(stacked ? wxSize(b, b) : wxSize(4 * b, 4 * b));
    // Clearing the least size first lets Fit shrink the page. The fitted size then becomes the new
    // least size, which ArrangeDevPages collects for the book.
    SetMinSize(wxDefaultSize);
    m_pSizer->Fit(this);
    SetMinSize(GetSize());
}

int CDisplayDevPage::ScrollBarWidth(const wxListCtrl* list) const
{
    // A negative metric, when the system reports none, counts as no bar.
    return std::max(0, wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list));
}

TValueListShape CDisplayDevPage::Shape(const TValueList& list) const
{
    // Before its first value a row keeps room for the widest it may show.
    const int sample = WidestText(list.ctrl, SampleValues(&list == &m_Dig));
    TValueListShape shape{{}, 0};
    for (size_t i = 0; i < list.texts.size(); ++i) {
        const auto& row = list.texts[i];
        // A row without a measured value yet (width 0 or no entry) takes the sample width, so the
        // column does not grow when the first values arrive. An empty own designation takes no
        // width.
        const int value = i < list.valueWidths.size() && list.valueWidths[i] > 0 ? list.valueWidths[i] : sample;
        shape.rows.push_back(
            {list.ctrl->GetTextExtent(row[0]).x, row[1].empty() ? 0 : list.ctrl->GetTextExtent(row[1]).x, value});
    }
    return shape;
}

void CDisplayDevPage::ShortenNames(TValueList& list, int col)
{
    std::vector<TNameCell> cells;
    for (size_t i = 0; i < list.texts.size(); ++i) {
        const auto [row, cell] = CellOf(list, int(i), col);
        // The room for a name is its column width less CellMargin, the same margin IsCut tests
        // against.
        cells.push_back({list.texts[i][col], list.ctrl->GetColumnWidth(cell) - CellMargin});
    }
    const std::vector<wxString> shown =
        ::ShortenNames(cells, [&list](const wxString& text) { return list.ctrl->GetTextExtent(text).x; });
    for (size_t i = 0; i < shown.size(); ++i) {
        const auto [row, cell] = CellOf(list, int(i), col);
        // Cells that already show the right text are not set again.
        if (list.ctrl->GetItemText(row, cell) != shown[i])
            list.ctrl->SetItem(row, cell, shown[i]);
    }
}

void CDisplayDevPage::FitColumns()
{
    // All lists get the same least height of 50 dialog units, whatever their row count.
    const int height = ConvertDialogToPixels(wxSize(0, 50)).y;
    const TValueListsFrame frame = Frame();
    for (TValueList* list : {&m_Ana, &m_Dig}) {
        wxListCtrl* ctrl = list->ctrl;
        const TValueListShape shape = Shape(*list);
        // The width starts with the gap columns between the parts; each part then adds its three
        // text column widths.
        int lines = (list->columns - 1) * ColumnGap();
        for (int part = 0; part < list->columns; ++part) {
            const TValueColumns cols = ValueColumns(shape, list->columns, part, m_Layout, frame);
            ctrl->SetColumnWidth(part * CellsPerColumn, cols.stdBez);
            ctrl->SetColumnWidth(part * CellsPerColumn + 1, cols.ownBez);
            ctrl->SetColumnWidth(part * CellsPerColumn + 2, cols.value);
            if (part + 1 < list->columns)
                ctrl->SetColumnWidth(part * CellsPerColumn + 3, ColumnGap());
            lines += cols.Sum();
        }
        // A list that scrolls gets room for its bar beside the columns, so that no
        // horizontal one comes with it.
        const int frame = 2 * ctrl->GetWindowBorderSize().x + FromDIP(2) + (m_Layout.scroll ? ScrollBarWidth(ctrl) : 0);
        ctrl->SetMinSize(wxSize(lines + frame, height));
        // Names are shortened only after the widths are set, since the room for each name comes
        // from its column width.
        ShortenNames(*list, 0);
        ShortenNames(*list, 1);
    }
    // The new least list sizes reach the page's own least size only through ApplyLayout.
    ApplyLayout();
}

TValueListsFrame CDisplayDevPage::Frame() const
{
    const int b = FromDIP(5);
    TValueListsFrame f{};
    // The distance of two rows, as the list draws them.
    f.rowHeight = GetCharHeight() + FromDIP(6);
    for (const TValueList* list : {&m_Ana, &m_Dig}) {
        wxRect first, second;
        if (list->ctrl->GetItemCount() > 1 && list->ctrl->GetItemRect(0, first) && list->ctrl->GetItemRect(1, second)) {
            f.rowHeight = second.y - first.y;
            break;
        }
    }
    // Both lists share the same border and scroll bar metrics, so the analog list stands for both.
    f.listWidth = 2 * m_Ana.ctrl->GetWindowBorderSize().x + FromDIP(2);
    f.padding = ConvertDialogToPixels(wxSize(6, 0)).x;
    f.listHeight = 2 * m_Ana.ctrl->GetWindowBorderSize().y + FromDIP(2);
    f.scrollBar = ScrollBarWidth(m_Ana.ctrl);
    f.columnGap = ColumnGap();
    // The box with the list's margin in it, and the box's margin in the page.
    int boxTop = 0, boxOther = 0;
    // The list's parent is its group's static box, as CreateControls made it.
    static_cast<wxStaticBox*>(m_Ana.ctrl->GetParent())->GetBordersForSizer(&boxTop, &boxOther);
    // 4 * b is the list's margin b on both sides plus the group's margin b on both sides; the
    // box's own borders come on top.
    f.groupWidth = 4 * b + 2 * boxOther;
    f.groupHeight = 4 * b + boxTop + boxOther;
    // These gaps match the spacer sizes ApplyLayout uses: 4 * b side by side and b stacked.
    f.gapSideBySide = 4 * b;
    f.gapStacked = b;
    // Below this a designation says too little even with the rest on hover; a default
    // one keeps room for a letter or two, the ellipsis and its number.
    f.stdLeast = FromDIP(48);
    f.ownLeast = FromDIP(40);
    return f;
}

bool CDisplayDevPage::Arrange(int available, int height)
{
    // The page's own border is taken off the width before the layout is chosen.
    const TValueListsLayout layout =
        ValueListsLayout(available - 2 * GetWindowBorderSize().x, height, Shape(m_Ana), Shape(m_Dig), Frame());
    // An unchanged layout leaves the lists as they are, so repeated size events do not refill
    // them. The return tells whether anything changed.
    if (layout == m_Layout)
        return false;
    m_Layout = layout;
    m_Ana.columns = layout.columnsAna;
    m_Dig.columns = layout.columnsDig;
    Fill(m_Ana);
    Fill(m_Dig);
    FitColumns();
    return true;
}

void CDisplayDevPage::SetDsplBez()
{
    // Designations the user's set does not hold stay empty.
    auto texts = [](int anz, const std::function<wxString(int)>& stdBez, const std::function<wxString(int)>& userBez) {
        std::vector<std::array<wxString, 3>> rows;
        for (int i = 0; i < anz; ++i)
            rows.push_back({stdBez(i), userBez(i), wxString()});
        return rows;
    };
    m_Ana.texts = texts(
        m_pDev->GetAnzAnalog(), [&](int i) { return m_pDev->GetStdBezAna(i, false, m_DevLogMode); },
        [&](int i) { return m_pBezDev && i < m_pBezDev->AnzAna() ? m_pBezDev->GetBezAnalog(i) : wxString(); });
    m_Dig.texts = texts(
        m_pDev->GetAnzDigital(), [&](int i) { return m_pDev->GetStdBezDig(i, false, m_DevLogMode); },
        [&](int i) { return m_pBezDev && i < m_pBezDev->AnzDig() ? m_pBezDev->GetBezDigital(i) : wxString(); });
    // Zero widths make Shape use the sample width until values come in.
    m_Ana.valueWidths.assign(m_Ana.texts.size(), 0);
    m_Dig.valueWidths.assign(m_Dig.texts.size(), 0);
    Fill(m_Ana);
    Fill(m_Dig);
    FitColumns();
}

void CDisplayDevPage::ClearDsplMessw()
{
    for (TValueList* list : {&m_Ana, &m_Dig})
        for (int i = 0; i < static_cast<int>(list->texts.size()); ++i) {
            list->texts[i][2].clear();
            // Clears the kept text too, so Shape and IsCut see the value as gone; valueWidths
            // stay, so the columns keep their width.
            const auto [row, cell] = CellOf(*list, i, 2);
            list->ctrl->SetItem(row, cell, wxString());
        }
}

bool CDisplayDevPage::SetDsplMessw(const TMesswerte& messw)
{
    // When the device's counts differ from the values' counts, nothing is shown and false is
    // returned, with a debug message.
    wxCHECK_MSG(m_pDev->GetAnzAnalog() == messw.AnzAnalog(), false, "m_Dev.GetAnzAnalog() == messw.AnzAnalog()");
    wxCHECK_MSG(m_pDev->GetAnzDigital() == messw.AnzDigital(), false, "m_Dev.GetAnzDigital() == messw.AnzDigital()");
    // The first values take the room kept for them; a value wider than any before in
    // its row (a large meter reading) widens its column.
    bool changed = false;
    auto set = [&changed](TValueList& list, int i, const wxString& text) {
        // Values beyond the page's list are skipped.
        if (i >= static_cast<int>(list.texts.size()))
            return;
        list.texts[i][2] = text;
        const auto [row, cell] = CellOf(list, i, 2);
        list.ctrl->SetItem(row, cell, text);
        // The width is at least 1, so even an empty first value marks the row as measured and
        // Shape stops using the sample width for it.
        const int width = std::max(1, list.ctrl->GetTextExtent(text).x);
        if (width > list.valueWidths[i]) {
            list.valueWidths[i] = width;
            changed = true;
        }
    };
    for (int i = 0; i < messw.AnzAnalog(); ++i)
        set(m_Ana, i, messw.m_Analog[i].GetText());
    for (int i = 0; i < messw.AnzDigital(); ++i)
        set(m_Dig, i, messw.m_Digital[i].GetText(true));
    // The return tells the panel that a column grew, so it rearranges all pages.
    if (!changed)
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
    // One pixel per scroll unit, so the scrolled area follows the pages' least size exactly.
    SetScrollRate(1, 1);
    UseSteadyScrollbars(this);
    CreateControls();
    Bind(wxEVT_CHOICEBOOK_PAGE_CHANGED, &CDisplayPanel::OnBookPageChanged, this, ID_BOOK);
    Bind(wxEVT_TIMER, &CDisplayPanel::OnTimer, this, ID_TIMER);
    Bind(wxEVT_SIZE, &CDisplayPanel::OnSize, this);
}

CDisplayPanel::~CDisplayPanel()
{
    // Stops the timer so no further tick is delivered to a panel being destroyed.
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
    // Any index outside the book gives null, including wxNOT_FOUND (-1) when no page is selected.
    if (i < 0 || i >= static_cast<int>(m_pBook->GetPageCount()))
        return nullptr;
    return static_cast<CDisplayDevPage*>(m_pBook->GetPage(i));
}

void CDisplayPanel::DoRefresh()
{
    wxASSERT_MSG((m_RefreshFlags & ~(REFRESH_START | REFRESH_KUNDE | REFRESH_SETUP | REFRESH_READOUT |
                                     REFRESH_NOTIZEN)) == 0,
                 "CDisplayPanel::DoRefresh: unknown flag");
    // Only start, customer and setup changes rebuild the device list and the pages; the other
    // flags are cleared here without effect.
    if (m_RefreshFlags & (REFRESH_START | REFRESH_KUNDE | REFRESH_SETUP)) {
        m_DevList.Create(m_pSetupFile->m_SetupData);
        ReCreateDevPages();
        // The new pages' values start over the next time auto refresh is enabled or the panel is
        // activated.
        m_bReInitPending = true;
    }
    m_RefreshFlags = 0;
}

void CDisplayPanel::ReCreateDevPages()
{
    const int anz = m_DevList.GetAnzDev();
    // The former selection is kept within the new page count. Selection 3 with 2 devices becomes
    // 1; no selection (-1) or no device gives 0.
    const int sel = std::max(0, std::min(m_pBook->GetSelection(), anz - 1));
    m_pBook->Freeze();
    m_pBook->DeleteAllPages();
    TBezeichnungen& bez = m_pSetupFile->m_Bezeichnungen;
    for (int i = 0; i < anz; ++i) {
        CDevice& dev = m_DevList[i];
        // Devices without an entry in the designation set get a null pointer, which the page
        // checks.
        TBezDev* bezDev = i < bez.AnzDev() ? &bez.Dev(i) : nullptr;
        // Gives the device number and default designation, with " - " and the own name appended
        // when the set has one.
        wxString title = wxString::Format(_("Gerät%d (%s)"), i + 1, dev.GetStdBez());
        if (bezDev && !bezDev->m_Bez.empty())
            title += wxString::Format(" - %s", bezDev->m_Bez);
        auto* page = new CDisplayDevPage(m_pBook, &dev, bezDev, m_pSetupFile->m_SetupData.GetDevLogMode(i));
        page->CreateControls();
        page->SetDsplBez();
        // Pages are inserted without being selected, so the selection is set once at the end.
        m_pBook->InsertPage(i, page, title, false);
    }
    m_pBook->Thaw();
    ArrangeDevPages();
    if (anz > 0 && m_pBook->GetSelection() != sel)
        m_pBook->SetSelection(sel);
}

void CDisplayPanel::ArrangeDevPages()
{
    m_bArrangePending = false;
    // The pages get the height there is (their least height is small), the width comes
    // from the panel: a page wider than that would keep itself so.
    Layout();
    // The width left inside the panel after the book's margin b on both sides.
    const int available = GetClientSize().x - 2 * FromDIP(5);
    const CDisplayDevPage* shown = DevPage(m_pBook->GetSelection());
    // All pages get the height of the page shown, since they share the book's area.
    const int height = shown ? shown->GetClientSize().y : 0;
    wxSize minSize(0, 0);
    for (size_t i = 0; i < m_pBook->GetPageCount(); ++i) {
        CDisplayDevPage* page = DevPage(int(i));
        // Each page chooses its own layout; the book's least size is the largest of all pages'
        // least sizes.
        page->Arrange(available, height);
        minSize.IncTo(page->GetMinSize());
    }
    m_pBook->SetMinSize(minSize);
    Layout();
    // FitInside updates the scrolled area to the new least size, so the panel scrolls when the
    // pages need more than it shows.
    FitInside();
}

void CDisplayPanel::OnSize(wxSizeEvent& event)
{
    event.Skip();
    // Once the new size is laid out.
    if (!m_bArrangePending && m_pBook->GetPageCount() > 0) {
        // The flag keeps several size events from queuing more than one arrangement;
        // ArrangeDevPages clears it.
        m_bArrangePending = true;
        CallAfter([this] { ArrangeDevPages(); });
    }
}

void CDisplayPanel::InitAutoRefresh()
{
    m_bReInitPending = false;
    // On the CAN bus only the shown page is read, so only its values are cleared.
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
    // When deactivated, only the timer stops; the shown values stay.
    if (!active) {
        m_Timer.Stop();
        return;
    }
    // Pending refresh flags are applied first, so the refresh starts on the current pages.
    DoRefresh();
    InitAutoRefresh();
    m_Timer.Start(TAktMesswTimer::FirstTickMs);
}

void CDisplayPanel::EnableAutoRefresh(bool enable)
{
    if (!enable) {
        m_Timer.Stop();
        // A stopped refresh keeps its status text; otherwise the status line is cleared.
        if (!m_Refresh.IsStopped())
            m_pTxtStatus->SetLabel(wxString());
        return;
    }
    // After a rebuild the refresh starts over with a first tick. Otherwise a running refresh
    // resumes at the normal tick, and a stopped one stays stopped.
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
    // A running timer keeps its rhythm; a stopped one is started with a first tick for the new
    // page.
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
    // Tick reports when a read is due. The timer is stopped during the read and restarted only
    // with a positive period from UpdateMessw.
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
        // The read blocks; all windows are disabled meanwhile so no input reaches them, and
        // enabled again when the disabler leaves this scope.
        wxWindowDisabler disabler;
        ok = ReadAktMessw(m_pSetupFile->m_SetupData, m_DevList, m_pBook->GetSelection(), result, this);
    }
    // Values are shown only when the read succeeded and asked for no wait.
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
    // Done gives the period for the next read; a period of 0 or less leaves the timer stopped in
    // OnTimer.
    return m_Refresh.Done(ok, result.m_Wait, this);
}
