/*
 * Shows one collapsible category per device of the device list, each holding the device's
 * designation and its analog and digital value names as text properties, labelled with the default
 * names. UpdatePage rebuilds the grid only when the setup and device-list signature or the device
 * count changed. UpdatePageData copies between the properties and TBezeichnungen in either
 * direction. A custom renderer shortens long names when drawing, and a custom editor limits
 * typing. The read button merges names from the logger into the designations.
 */
#include "setupdlgmesswbez.h"

#include "setuplogger.h"
#include "shortnames.h"
#include "typedlimit.h"

#include <wx/button.h>
#include <wx/dc.h>
#include <wx/intl.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/editors.h>
#include <wx/propgrid/props.h>
#include <wx/textctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <memory>

wxBEGIN_EVENT_TABLE(CSetupPage_MesswBez, CSetupWizardPage)
    EVT_BUTTON(ID_READ, CSetupPage_MesswBez::OnReadBezFromLogger)
wxEND_EVENT_TABLE()

namespace {

// At most this many characters are typed into a name; longer names from the setup
// file or the logger are shown and kept whole.
constexpr size_t BezMaxLen = 32;

// Draws a name (the default one or the user's) cut to its cell as the lists cut names:
// with an ellipsis, its numbers whole or not at all.
class TNameCellRenderer : public wxPGDefaultRenderer {
public:
    // Draws the label and value columns. The value column uses the raw value string instead of the
    // display text. The room left is the cell width minus the text offset and a 2 DIP margin.
    // Returns whether there was text to draw.
    bool Render(wxDC& dc, const wxRect& rect, const wxPropertyGrid* grid, wxPGProperty* property, int column,
                int item, int flags) const override
    {
        // The editor's own drawing and further columns as the grid has them.
        if (column > 1 || (flags & (Control | ChoicePopup)))
            return wxPGDefaultRenderer::Render(dc, rect, grid, property, column, item, flags);
        wxString text;
        wxPGCell cell;
        property->GetDisplayInfo(column, item, flags, &text, &cell);
        if (column == 1)
            text = property->GetValueAsString();
        PreDrawCell(dc, rect, grid, cell, flags);
        const int room = rect.width - wxPG_XBEFORETEXT - grid->FromDIP(2);
        DrawText(dc, rect, 0,
                 ShortenNames({{text, room}}, [&dc](const wxString& s) { return dc.GetTextExtent(s).x; }).front());
        PostDrawCell(dc, grid, cell, flags);
        return !text.empty();
    }
};

// The text editor with the typing limit kept by hand: the toolkit's own limit cuts a
// longer text as soon as the editor opens on it.
class TNameEditor : public wxPGTextCtrlEditor {
public:
    // The key the editor is registered under.
    wxString GetName() const override { return "DabrelNameEditor"; }

    wxPGWindowList CreateControls(wxPropertyGrid* grid, wxPGProperty* property, const wxPoint& pos,
                                  const wxSize& size) const override
    {
        // before holds the last accepted text and is shared between the bound handler's copies. A
        // text equal to the selected property's value, such as a long name put there by the
        // program, is accepted whole; any other text goes through TTypedLimit measured against
        // before. ChangeValue sends no new text event, so the correction does not recurse.
        wxPGWindowList windows = wxPGTextCtrlEditor::CreateControls(grid, property, pos, size);
        if (auto* text = wxDynamicCast(windows.GetPrimary(), wxTextCtrl)) {
            auto before = std::make_shared<wxString>(text->GetValue());
            text->Bind(wxEVT_TEXT, [grid, text, before](wxCommandEvent& event) {
                // The grid showing a name set by the program (the logger's) is no typing.
                const wxPGProperty* shown = grid->GetSelection();
                const wxString now = text->GetValue();
                const TTypedEdit edit = shown && now == shown->GetValueAsString()
                                            ? TTypedEdit{now, now.length()}
                                            : TTypedLimit(BezMaxLen).Apply(*before, now);
                if (edit.m_Text != now) {
                    text->ChangeValue(edit.m_Text);
                    text->SetInsertionPoint(static_cast<long>(edit.m_Caret));
                }
                *before = edit.m_Text;
                event.Skip();
            });
        }
        return windows;
    }

    // Registered on the first call only; every later call returns the same registered editor.
    static wxPGEditor* Get()
    {
        static wxPGEditor* editor = wxPropertyGrid::RegisterEditorClass(new TNameEditor());
        return editor;
    }
};

class TNameProperty : public wxStringProperty {
public:
    using wxStringProperty::wxStringProperty;
    // One static renderer serves the label and value columns of all properties.
    wxPGCellRenderer* GetCellRenderer(int column) const override
    {
        static TNameCellRenderer renderer;
        return column <= 1 ? &renderer : wxStringProperty::GetCellRenderer(column);
    }
    const wxPGEditor* DoGetEditorClass() const override { return TNameEditor::Get(); }
};

wxPGProperty* AppendText(wxPropertyGrid* grid, wxPGProperty* parent, const wxString& label, const wxString& name)
{
    return grid->AppendIn(parent, new TNameProperty(label, name));
}

} // namespace

CSetupPage_MesswBez::CSetupPage_MesswBez(wxWizard* parent, TBezeichnungen& bez, const CDevList& devs,
                                         const TSetupData& setup)
    : CSetupWizardPage(parent), m_Bez(bez), m_DevList(devs), m_SetupData(setup)
{
    const int b = FromDIP(5);
    auto* top = new wxBoxSizer(wxVERTICAL);
    AddTitle(top, _("Messwertbezeichnungen:"));
    m_pRead = new wxButton(this, ID_READ, _("<- Messwertbezeichnungen vom Logger auslesen"));
    top->Add(m_pRead, 0, wxALIGN_RIGHT | wxALL, b);
    m_pGrid = new wxPropertyGrid(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(180, 80)), 0);
    m_pGrid->SetMinSize(FromDIP(wxSize(180, 80)));
    m_pGrid->SetCellTextColour(*wxBLACK);
    m_pGrid->SetCaptionTextColour(*wxBLACK);
    // Enter takes the typed text and moves on to the next row.
    m_pGrid->AddActionTrigger(wxPG_ACTION_EDIT, WXK_RETURN);
    m_pGrid->AddActionTrigger(wxPG_ACTION_NEXT_PROPERTY, WXK_RETURN);
    m_pGrid->AddActionTrigger(wxPG_ACTION_EDIT, WXK_NUMPAD_ENTER);
    m_pGrid->AddActionTrigger(wxPG_ACTION_NEXT_PROPERTY, WXK_NUMPAD_ENTER);
    m_pGrid->DedicateKey(WXK_RETURN);
    m_pGrid->DedicateKey(WXK_NUMPAD_ENTER);
    m_pGrid->DedicateKey(WXK_UP);
    m_pGrid->DedicateKey(WXK_DOWN);
    top->Add(m_pGrid, 1, wxEXPAND | wxALL, b);
    // Escape while a name is typed ends that typing only: the wizard would take the key
    // first and cancel everything.
    m_pGrid->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() != WXK_ESCAPE || !m_pGrid->IsEditorFocused()) {
            event.Skip();
            return;
        }
        // The name goes back to what it was, and the editor closes.
        wxPGProperty* property = m_pGrid->GetSelection();
        if (auto* text = wxDynamicCast(m_pGrid->GetEditorControl(), wxTextCtrl); text && property)
            text->ChangeValue(property->GetValueAsString());
        m_pGrid->UnfocusEditor();
    });
    // FitLabels is deferred until after the resize has been handled, when the new client width is
    // in effect.
    m_pGrid->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        CallAfter([this] { FitLabels(); });
    });
    SetSizer(top);
}

bool CSetupPage_MesswBez::CanReadBezFromLogger(int iDev) const
{
    return ::CanReadBezFromLogger(m_SetupData, m_DevList, iDev);
}

// Looks at the analog and digital names only, not the device designations, and stops at the first
// non-empty one.
bool CSetupPage_MesswBez::IsAnyMesswBezSet() const
{
    for (const TDevProps& d : m_Props) {
        for (const auto* list : {&d.ana, &d.dig})
            for (wxPGProperty* p : *list)
                if (!p->GetValueAsString().empty())
                    return true;
    }
    return false;
}

void CSetupPage_MesswBez::UpdatePage()
{
    // Layout is redone only when the button's visibility actually changes.
    const bool show = CanReadBezFromLogger(-1);
    if (m_pRead->IsShown() != show) {
        m_pRead->Show(show);
        Layout();
    }
    wxASSERT(m_Bez.AnzDev() >= m_SetupData.GetAnzDev());

    const TBezGridSignature sig = TBezGridSignature::Of(m_SetupData, m_DevList);
    // With the same signature and device count, the grid and its current values are kept as they
    // are.
    if (sig == m_Signature && m_Props.size() == static_cast<size_t>(m_DevList.GetAnzDev()))
        return;
    m_pGrid->Clear();
    m_Props.clear();
    m_Signature = sig;

    for (int i = 0; i < m_DevList.GetAnzDev(); ++i) {
        const CDevice& dev = m_DevList[i];
        // Property names count devices from 1 and values from 0: the first analog value of the
        // second device is "BezAna0/2".
        const int n = i + 1;
        TDevProps d;
        d.category = m_pGrid->Append(
            new wxPropertyCategory(BezCategoryLabel(m_SetupData, m_DevList, i), wxString::Format("Dev%d", n)));
        d.bez = AppendText(m_pGrid, d.category, _("Gerätebezeichnung"), wxString::Format("DevBez%d", n));
        const int logMode = m_SetupData.GetDevLogMode(i);
        if (dev.GetAnzAnalog() > 0) {
            wxPGProperty* sub =
                m_pGrid->AppendIn(d.category, new wxPropertyCategory(_("Analog"), wxString::Format("BezAnaDev%d", n)));
            for (int j = 0; j < dev.GetAnzAnalog(); ++j)
                d.ana.push_back(AppendText(m_pGrid, sub, dev.GetStdBezAna(j, false, logMode),
                                           wxString::Format("BezAna%d/%d", j, n)));
        }
        if (dev.GetAnzDigital() > 0) {
            wxPGProperty* sub =
                m_pGrid->AppendIn(d.category, new wxPropertyCategory(_("Digital"), wxString::Format("BezDigDev%d", n)));
            for (int j = 0; j < dev.GetAnzDigital(); ++j)
                d.dig.push_back(AppendText(m_pGrid, sub, dev.GetStdBezDig(j, false, logMode),
                                           wxString::Format("BezDig%d/%d", j, n)));
        }
        m_Props.push_back(d);
    }
    m_pGrid->FitColumns();
    m_FitLabels = true;
    FitLabels();
    // With more than one device, every category starts collapsed.
    if (m_Props.size() > 1)
        for (const TDevProps& d : m_Props)
            m_pGrid->Collapse(d.category);
    UpdatePageData(false);
}

// store = true moves the properties into the designations, and false moves them back. Only entries
// present on both sides are copied, so surplus devices or values on either side are left
// untouched.
void CSetupPage_MesswBez::UpdatePageData(bool store)
{
    wxASSERT(m_Props.size() == static_cast<size_t>(m_DevList.GetAnzDev()));
    if (store)
        m_pGrid->CommitChangesFromEditor();
    for (size_t i = 0; i < m_Props.size() && static_cast<int>(i) < m_Bez.AnzDev(); ++i) {
        TBezDev& dev = m_Bez.Dev(static_cast<int>(i));
        const TDevProps& d = m_Props[i];
        if (store) {
            dev.m_Bez = d.bez->GetValueAsString();
            for (size_t j = 0; j < d.ana.size() && static_cast<int>(j) < dev.AnzAna(); ++j)
                dev.SetBezAnalog(static_cast<int>(j), d.ana[j]->GetValueAsString());
            for (size_t j = 0; j < d.dig.size() && static_cast<int>(j) < dev.AnzDig(); ++j)
                dev.SetBezDigital(static_cast<int>(j), d.dig[j]->GetValueAsString());
        } else {
            m_pGrid->SetPropertyValue(d.bez, dev.m_Bez);
            for (size_t j = 0; j < d.ana.size() && static_cast<int>(j) < dev.AnzAna(); ++j)
                m_pGrid->SetPropertyValue(d.ana[j], dev.GetBezAnalog(static_cast<int>(j)));
            for (size_t j = 0; j < d.dig.size() && static_cast<int>(j) < dev.AnzDig(); ++j)
                m_pGrid->SetPropertyValue(d.dig[j], dev.GetBezDigital(static_cast<int>(j)));
        }
    }
    if (!store)
        m_pGrid->Refresh();
}

// Runs once per rebuild, because m_FitLabels is set by UpdatePage and cleared here. The 180 DIP
// threshold is the grid's minimum size.
void CSetupPage_MesswBez::FitLabels()
{
    // Only once the grid has its width: before, the labels column cannot be fitted.
    if (!m_FitLabels || m_pGrid->GetClientSize().x < FromDIP(180))
        return;
    m_FitLabels = false;
    m_pGrid->SetSplitterLeft(true);
    // The grid does not draw itself anew for the moved splitter: the labels would stay
    // cut to the column the long names left them.
    m_pGrid->Refresh();
}

// Typed names are stored before the merge, so the merge works on them; the merged result is shown
// afterwards. If ReadLoggerBez returns false, nothing changes.
void CSetupPage_MesswBez::OnReadBezFromLogger(wxCommandEvent&)
{
    CLogger::TLoggingInfo info;
    bool replaceAll = false;
    if (!ReadLoggerBez(m_SetupData, IsAnyMesswBezSet(), this, info, replaceAll))
        return;
    UpdatePageData(true);
    MergeLoggerBez(m_Bez, m_SetupData, m_DevList, info, replaceAll);
    UpdatePageData(false);
}
