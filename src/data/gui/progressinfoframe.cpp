/*
 * Owns a small tool frame with an optional label, a gauge and an optional cancel button, together
 * with a window disabler and a yield exception for the frame. Create builds all of this and shows
 * the frame; Close undoes it, enabling the other windows before destroying the frame. The
 * destructor calls Close, so leaving the owner's scope always removes the window. The frame and
 * gauge are held by weak references, so they read null once wx destroys those windows.
 */
#include "progressinfoframe.h"

#include "yield.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

CProgressInfoFrame::CProgressInfoFrame() = default;

CProgressInfoFrame::CProgressInfoFrame(const wxString& text, int range, wxWindow* parent, bool cancellable)
{
    Create(text, range, parent, cancellable);
}

CProgressInfoFrame::~CProgressInfoFrame()
{
    Close();
}

void CProgressInfoFrame::Create(const wxString& text, int range, wxWindow* parent, bool cancellable)
{
    // Create runs only once per object; a second call returns without changing anything.
    wxCHECK_RET(!m_pFrame, "progress window already created");

    long style = wxBORDER_SIMPLE | wxFRAME_TOOL_WINDOW;
    // Floating on the parent keeps the progress window above it.
    if (parent)
        style |= wxFRAME_FLOAT_ON_PARENT;
    wxFrame* frame = new wxFrame(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                 style, "frame");
    m_pFrame = frame;
    wxPanel* panel = new wxPanel(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");
    CreateControls(panel, text, range, cancellable);
    if (cancellable)
        panel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_bCancelled = true; }, ID_CANCEL);

    frame->SetClientSize(panel->GetBestSize());
    frame->Layout();
    frame->Centre(wxBOTH);

    // The frame is not shown yet, so the disabler leaves it enabled.
    m_pDisabler = std::make_unique<wxWindowDisabler>();
    m_pKeepEnabled = std::make_unique<TYieldKeepsEnabled>(frame);

    // Painted before the owner's work starts.
    frame->Show();
    frame->Refresh();
    // Update after Refresh paints the frame at once instead of waiting for the event loop, which
    // the caller's work may not run for a while.
    frame->Update();
}

void CProgressInfoFrame::CreateControls(wxPanel* panel, const wxString& text, int range, bool cancellable)
{
    const int border = panel->FromDIP(5);
    wxBoxSizer* outer = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(outer);
    wxBoxSizer* inner = new wxBoxSizer(wxVERTICAL);
    outer->Add(inner, 0, wxALL | wxEXPAND, border);

    if (!text.empty()) {
        wxStaticText* label = new wxStaticText(panel, ID_TEXT, text, wxDefaultPosition,
                                               wxDefaultSize, 0, "staticText");
        inner->Add(label, 0, wxLEFT | wxRIGHT | wxTOP, border);
    }
    // The gauge's fixed size of 200×18 DIPs sets the window's width when there is no longer text.
    wxGauge* gauge = new wxGauge(panel, wxID_ANY, range, wxDefaultPosition,
                                 panel->FromDIP(wxSize(200, 18)), wxGA_HORIZONTAL,
                                 wxDefaultValidator, "gauge");
    inner->Add(gauge, 0, wxALL | wxEXPAND, border);
    m_pGauge = gauge;
    if (cancellable)
        inner->Add(new wxButton(panel, ID_CANCEL, _("Abbrechen"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "button"),
                   0, wxALL | wxALIGN_RIGHT, border);
}

void CProgressInfoFrame::Close()
{
    // The other windows come back first, so the focus does not get lost with the frame.
    m_pDisabler.reset();
    m_pKeepEnabled.reset();
    if (wxFrame* frame = m_pFrame) {
        frame->Hide();
        // Destroy only schedules the deletion; hiding the frame first takes it off the screen
        // right away.
        frame->Destroy();
    }
    // Clearing both references makes GetGauge return null at once, before the scheduled deletion
    // runs.
    m_pFrame = nullptr;
    m_pGauge = nullptr;
}

wxGauge* CProgressInfoFrame::GetGauge() const
{
    return m_pGauge;
}

wxFrame* CProgressInfoFrame::GetFrame() const
{
    return m_pFrame;
}
