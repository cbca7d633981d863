/*
 * Dialog for the program's data folder and the web-portal login. CreateControls builds a read-only
 * folder field with a change button, then a user/password grid with a test button and a check-mark
 * icon that starts hidden. Picking another folder only updates the field. The check and change
 * steps run in OnOK through ApplyDataDirChange, and a refusal keeps the dialog open. A successful
 * test login shows the icon, and any edit of user or password hides it again. OnOK copies the
 * fields into the public members and skips the event so wxDialog's default handling ends the
 * dialog.
 */
#include "grundeinstellungendlg.h"

#include "busycursor.h"
#include "configportal.h"
#include "fittext.h"
#include "interaction.h"
#include "okcancelsizer.h"
#include "startup.h"
#include "webportal.h"

#include <wx/button.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>

namespace {

// Distance of (x, y) from the segment a-b.
double SegmentDistance(double x, double y, double ax, double ay, double bx, double by)
{
    // Projects (x, y) onto the line through a and b; clamping t to 0..1 measures points beyond an
    // end to that end. Example: a (0,0), b (10,0), point (15,3) gives t 1.5, clamped to 1,
    // distance hypot(5,3) ≈ 5.83.
    const double dx = bx - ax, dy = by - ay;
    const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

} // namespace

// Two segments form the mark: (3,10.5) to (8,15.5), then up to (17,4.5); each pixel is coloured by
// its distance from the nearer one.
wxBitmap MakeLoginOkBitmap()
{
    const int size = 20;
    wxImage img(size, size);
    img.InitAlpha();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples at the pixel centre so the stroke is symmetric on the pixel grid.
            const double px = x + 0.5, py = y + 0.5;
            const double d = std::min(SegmentDistance(px, py, 3, 10.5, 8, 15.5),
                                      SegmentDistance(px, py, 8, 15.5, 17, 4.5));
            // A stroke 3.4 pixels wide with a soft edge.
            const double cover = std::clamp(2.2 - d, 0.0, 1.0);
            // Every pixel is the same green; the mark's shape comes only from the alpha. For
            // example, d 1.7 gives cover 0.5 and alpha 127.
            img.SetRGB(x, y, 0, 160, 0);
            img.SetAlpha(x, y, static_cast<unsigned char>(cover * 255));
        }
    return wxBitmap(img);
}

// clang-format off
wxBEGIN_EVENT_TABLE(CGrundeinstellungenDlg, wxDialog)
    EVT_BUTTON(CGrundeinstellungenDlg::IdChangeDataDir, CGrundeinstellungenDlg::OnChangeDataDir)
    EVT_BUTTON(CGrundeinstellungenDlg::IdTestLogin, CGrundeinstellungenDlg::OnTestLogin)
    EVT_TEXT(CGrundeinstellungenDlg::IdUser, CGrundeinstellungenDlg::OnZugangChanged)
    EVT_TEXT(CGrundeinstellungenDlg::IdPassword, CGrundeinstellungenDlg::OnZugangChanged)
    EVT_BUTTON(wxID_OK, CGrundeinstellungenDlg::OnOK)
wxEND_EVENT_TABLE()
// clang-format on

CGrundeinstellungenDlg::CGrundeinstellungenDlg(wxWindow* parent, const wxString& dataDir,
                                               const CConfigPortal& portal, TDataDirStep check,
                                               TDataDirStep change)
    : wxDialog(parent, wxID_ANY, _("Grundeinstellungen"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE, "dialog"),
      m_DataDir(dataDir), m_User(portal.GetUser()), m_Password(portal.GetPassword()),
      m_Check(std::move(check)), m_Change(std::move(change))
{
    // Controls must exist before the fields below are filled.
    CreateControls();
    // Filling the fields is no edit by the user.
    ShowDataDir(m_DataDir);
    m_pUser->ChangeValue(m_User);
    m_pPassword->ChangeValue(m_Password);
    // The icon's grid cell reserves space even while hidden, so showing it later does not resize
    // the dialog.
    m_pLoginOk->Hide();
    // Fits after ShowDataDir, so the dialog takes on the folder field's new minimum width.
    GetSizer()->Fit(this);
    Centre();
}

CGrundeinstellungenDlg::~CGrundeinstellungenDlg() = default;

void CGrundeinstellungenDlg::CreateControls()
{
    const int b = FromDIP(5);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->AddSpacer(b);
    top->Add(new wxStaticText(this, wxID_STATIC, _("Datenpfad von Dabrel:")), 0, wxALL, b);
    auto* dirRow = new wxBoxSizer(wxHORIZONTAL);
    m_pDataDir = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(FromDIP(180), -1),
                                wxTE_READONLY);
    dirRow->Add(m_pDataDir, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, b);
    dirRow->Add(new wxButton(this, IdChangeDataDir, _("Ändern...")), 0, wxALIGN_CENTER_VERTICAL);
    top->Add(dirRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, b);
    top->AddSpacer(b);

    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, _("Webportal - Zugangsdaten"));
    wxWindow* boxParent = box->GetStaticBox();
    auto* grid = new wxFlexGridSizer(3);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(boxParent, wxID_STATIC, _("Benutzername:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, b);
    m_pUser = new wxTextCtrl(boxParent, IdUser);
    grid->Add(m_pUser, 0, wxEXPAND | wxALL, b);
    auto* test = new wxButton(boxParent, IdTestLogin, _("Testen"));
    grid->Add(test, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT, b);
    grid->Add(new wxStaticText(boxParent, wxID_STATIC, _("Passwort:")), 0,
              wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM, b);
    m_pPassword = new wxTextCtrl(boxParent, IdPassword, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PASSWORD);
    grid->Add(m_pPassword, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, b);
    m_pLoginOk = new wxStaticBitmap(boxParent, wxID_STATIC, MakeLoginOkBitmap());
    grid->Add(m_pLoginOk, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxRESERVE_SPACE_EVEN_IF_HIDDEN, b);
    box->Add(grid, 1, wxEXPAND);
    top->Add(box, 0, wxEXPAND | wxALL, b);
    top->AddSpacer(b);
    // The password field comes before "Testen" when tabbing.
    m_pPassword->MoveBeforeInTabOrder(test);

    top->Add(CreateOkCancelSizer(this), 0, wxEXPAND | wxALL, b);
    SetSizer(top);
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->SetFocus();
}

void CGrundeinstellungenDlg::ShowDataDir(const wxString& dir)
{
    m_pDataDir->ChangeValue(dir);
    // The whole path shows, up to two thirds of the screen.
    const int most = wxGetDisplaySize().x * 2 / 3;
    // On a 1920-pixel-wide display the field is at most 1280 pixels wide.
    const int width = std::min(most, WidthForText(m_pDataDir, dir, FromDIP(180)));
    m_pDataDir->SetMinSize(wxSize(width, -1));
    // The caret at the end keeps the end of a path in view when the field is narrower than the
    // text.
    m_pDataDir->SetInsertionPointEnd();
}

void CGrundeinstellungenDlg::ShowLoginOk(bool show)
{
    // Returns early when nothing changes, avoiding a needless relayout on every keystroke.
    if (m_pLoginOk->IsShown() == show)
        return;
    m_pLoginOk->Show(show);
    // The hidden icon keeps its place in the grid, so nothing moves.
    Layout();
}

void CGrundeinstellungenDlg::OnChangeDataDir(wxCommandEvent&)
{
    TDataDirQuestion question;
    question.m_Title = _("Hauptverzeichnis für die Daten von Dabrel wählen:");
    question.m_Dir = m_pDataDir->GetValue();
    // Only the field changes here; the folder is checked and taken into use at OK.
    if (GetInteraction().Ask(question, this)) {
        ShowDataDir(question.m_Dir);
        // Refits so the dialog grows or shrinks with the new field width.
        GetSizer()->Fit(this);
    }
}

void CGrundeinstellungenDlg::OnTestLogin(wxCommandEvent&)
{
    wxString errTxt;
    bool ok;
    {
        // The busy cursor is scoped so it ends before any message box appears.
        TBusyCursor busy(this);
        ok = CHttpPortWebPortal::PortalLogin(m_pUser->GetValue(), m_pPassword->GetValue(), false, &errTxt);
    }
    ShowLoginOk(ok);
    if (!ok)
        GetInteraction().Message(119, errTxt, wxOK | wxICON_EXCLAMATION, this);
}

void CGrundeinstellungenDlg::OnZugangChanged(wxCommandEvent&)
{
    ShowLoginOk(false);
}

void CGrundeinstellungenDlg::OnOK(wxCommandEvent& event)
{
    const wxString entered = m_pDataDir->GetValue();
    // A refused change returns without skipping the event, so the dialog stays open; any other
    // result except a change keeps the old folder.
    switch (ApplyDataDirChange(m_DataDir, entered, m_Check, m_Change)) {
    case DataDirRefused:
        return;
    case DataDirChanged:
        m_DataDir = entered;
        m_bDataDirChanged = true;
        break;
    default:
        break;
    }
    // The login is taken from the fields whether or not it was tested.
    m_User = m_pUser->GetValue();
    m_Password = m_pPassword->GetValue();
    event.Skip();
}
