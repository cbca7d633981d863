/*
 * Builds the first wizard page, where the user picks a logger type, how it is reached and the
 * reset mode, and moves those values between TSetupData and the controls. The logger choice drives
 * the rest: changing it stores the page, rebuilds the choicebook from SetupConnectionPages so that
 * only that logger's connection panels appear, rebuilds the reset-mode list and reloads the
 * fields. The four panels are created once and are only detached from and reattached to the book.
 * The host, serial-number and port fields carry CRuleTextValidator, which filters keystrokes and
 * asks TSetupVerbindungRules whether the text keeps the wizard on the page; the port validator
 * also carries the number through m_PortValue.
 */
#include "setupdlgverbindung.h"

#include "comport.h"
#include "logger.h"
#include "serialport.h"
#include "setupdlglgr.h"
#include "setuprules.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/choicebk.h>
#include <wx/dirdlg.h>
#include <wx/gbsizer.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/validate.h>

#include <functional>

namespace {

// A text field whose typed characters and final text follow a rule of its field. A
// text that breaks the rule keeps the wizard on the page, marked, without a message,
// while the field is checked at all (shown() tells the connection page shown). With a
// port variable the field is bound to it as a port number.
class CRuleTextValidator : public wxValidator {
public:
    using TField = TSetupVerbindungRules::TField;
    // Only the port pointer is kept, so the variable it points to must outlive the validator.
    CRuleTextValidator(std::function<bool(wxUniChar)> isChar, TField field, std::function<int()> shown,
                       int* port = nullptr)
        : m_IsChar(std::move(isChar)), m_Field(field), m_Shown(std::move(shown)), m_pPort(port)
    {
        Bind(wxEVT_CHAR, &CRuleTextValidator::OnChar, this);
    }
    // SetValidator stores a clone, so the copy goes through the main constructor to get a key
    // binding of its own.
    CRuleTextValidator(const CRuleTextValidator& o) : CRuleTextValidator(o.m_IsChar, o.m_Field, o.m_Shown, o.m_pPort) {}
    wxObject* Clone() const override { return new CRuleTextValidator(*this); }

    // Only the port field is filled from its variable; the page writes the other fields itself
    // with ChangeValue, which sends no text event.
    bool TransferToWindow() override
    {
        if (m_pPort && Text())
            Text()->ChangeValue(wxString::Format("%d", *m_pPort));
        return true;
    }
    // Fields without a port variable always succeed. The port field fails when its text is not 1
    // to 5 digits up to 65535, and the variable then keeps its old value.
    bool TransferFromWindow() override { return !m_pPort || (Text() && SetupParsePort(Text()->GetValue(), *m_pPort)); }

    // Returning true lets the wizard leave the page. A passing text clears a background left by an
    // earlier failure; a failing one is painted light red.
    bool Validate(wxWindow*) override
    {
        wxTextCtrl* text = Text();
        // A missing text control never blocks. KeepsPage gets the book's current page on each
        // call, so a bad host or serial number blocks only while its own panel is shown, while a
        // bad port blocks on any page.
        if (!text || !TSetupVerbindungRules::KeepsPage(m_Field, m_Shown(), text->GetValue())) {
            if (text && text->UseBgCol()) {
                text->SetBackgroundColour(wxNullColour);
                text->Refresh();
            }
            return true;
        }
        text->SetBackgroundColour(wxColour(255, 200, 200));
        text->Refresh();
        wxBell();
        return false;
    }

private:
    // Null when the validator is attached to a window that is not a text control; the callers then
    // check and transfer nothing.
    wxTextCtrl* Text() const { return wxDynamicCast(GetWindow(), wxTextCtrl); }
    void OnChar(wxKeyEvent& event)
    {
        const int key = event.GetKeyCode();
        const wxUniChar c = event.GetUnicodeKey();
        // Keys below space, Delete, the special keys from WXK_START on and events without a
        // Unicode character pass, so editing and navigation keep working; a printable character
        // passes only if isChar accepts it, and is otherwise swallowed with a bell. Pasted text
        // raises no char event, so Validate checks the whole text again.
        if (key < WXK_SPACE || key == WXK_DELETE || key >= WXK_START || c == WXK_NONE || m_IsChar(c))
            event.Skip();
        else
            wxBell();
    }

    std::function<bool(wxUniChar)> m_IsChar;
    TField m_Field;
    std::function<int()> m_Shown;
    int* m_pPort;
};

// Only ASCII digits, so the port field takes no sign and no spaces.
bool IsDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}

wxString ComPortText(const TSerialPortTable& table, int index)
{
    // Choice index 0 reads table entry 1: the table counts from one, the choice from zero. Without
    // a device name the entry is just the port designation.
    const wxString device = table.Device(index + 1);
    const wxString name = CComPort::GetComBez(index);
    return device.empty() ? name : name + " (" + device + ")";
}

} // namespace

// All three test buttons share one handler, since each test first stores the whole page into the
// setup.
wxBEGIN_EVENT_TABLE(CSetupPage_LoggerVerbindung, CSetupWizardPage)
    EVT_CHOICE(ID_LOGGER, CSetupPage_LoggerVerbindung::OnLoggerChoice)
    EVT_BUTTON(ID_TESTEN_SER, CSetupPage_LoggerVerbindung::OnTesten)
    EVT_BUTTON(ID_TESTEN_ETH, CSetupPage_LoggerVerbindung::OnTesten)
    EVT_BUTTON(ID_TESTEN_WEB, CSetupPage_LoggerVerbindung::OnTesten)
    EVT_BUTTON(ID_SUCHEN, CSetupPage_LoggerVerbindung::OnLoggerSuchen)
    EVT_BUTTON(ID_DURCHSUCHEN, CSetupPage_LoggerVerbindung::OnDurchsuchen)
wxEND_EVENT_TABLE()

CSetupPage_LoggerVerbindung::CSetupPage_LoggerVerbindung(wxWizard* parent, TSetupData& setup)
    : CSetupWizardPage(parent), m_Setup(setup), m_PortValue(setup.GetPort())
{
    // The port field sits in a panel of the book: the wizard's transfer must reach it.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    CreateControls();
}

void CSetupPage_LoggerVerbindung::CreateControls()
{
    const int b = FromDIP(5);
    // Validators call this when they validate, so they see the page the book shows at that moment.
    const auto shown = [this] { return ShownInterface(); };
    auto* top = new wxBoxSizer(wxVERTICAL);
    AddTitle(top, _("Datenlogger / Verbindung:"));

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_STATIC, _("Datenlogger:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, b);
    // wxCB_SORT orders the entries by their text, so positions do not follow the order of Append;
    // lookups go through each entry's TLoggerClientData instead.
    m_pLogger = new wxChoice(this, ID_LOGGER, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_SORT);
    row->Add(m_pLogger, 0, wxALIGN_CENTER_VERTICAL | wxALL, b);
    top->Add(row, 0, wxALIGN_CENTER_HORIZONTAL);

    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, _("Verbindung zum Datenlogger"));
    m_pBook = new wxChoicebook(box->GetStaticBox(), ID_BOOK);
    box->Add(m_pBook, 1, wxEXPAND | wxALL, b);
    top->Add(box, 0, wxEXPAND | wxALL, b);

    // Serial port.
    wxPanel* p = m_pPanels[TSetupData::ifSeriell] = new wxPanel(m_pBook);
    auto* ser = new wxBoxSizer(wxVERTICAL);
    row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(p, wxID_STATIC, _("Anschluss:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, b);
    m_pComPort = new wxChoice(p, ID_COMPORT);
    row->Add(m_pComPort, 1, wxALIGN_CENTER_VERTICAL | wxALL, b);
    row->Add(new wxButton(p, ID_TESTEN_SER, _("Testen")), 0, wxALIGN_CENTER_VERTICAL | wxALL, b);
    ser->Add(row, 0, wxEXPAND);
    ser->Add(new wxButton(p, ID_SUCHEN, _("Logger suchen...")), 0, wxALIGN_RIGHT | wxALL, b);
    p->SetSizer(ser);

    // Ethernet.
    p = m_pPanels[TSetupData::ifEthernet] = new wxPanel(m_pBook);
    auto* grid = new wxGridBagSizer();
    grid->SetEmptyCellSize(wxSize(10, 20));
    grid->Add(new wxStaticText(p, wxID_STATIC, _("IP / Domain:")), wxGBPosition(0, 0), wxDefaultSpan,
              wxALIGN_CENTER_VERTICAL | wxALL, b);
    m_pIP = new wxTextCtrl(p, ID_IP);
    m_pIP->SetValidator(CRuleTextValidator(IsSetupHostChar, TSetupVerbindungRules::fldHost, shown));
    grid->Add(m_pIP, wxGBPosition(0, 1), wxGBSpan(1, 4), wxEXPAND | wxALL, b);
    grid->Add(new wxStaticText(p, wxID_STATIC, _("Port:")), wxGBPosition(1, 0), wxDefaultSpan,
              wxALIGN_CENTER_VERTICAL | wxALL, b);
    m_pPort = new wxTextCtrl(p, ID_PORT);
    // The port field writes into m_PortValue rather than into the setup, because the same field
    // shows either the port or the HTTP port depending on the logger.
    m_pPort->SetValidator(CRuleTextValidator(IsDigit, TSetupVerbindungRules::fldPort, shown, &m_PortValue));
    grid->Add(m_pPort, wxGBPosition(1, 1), wxDefaultSpan, wxEXPAND | wxALL, b);
    grid->Add(new wxButton(p, ID_TESTEN_ETH, _("Testen")), wxGBPosition(1, 4), wxDefaultSpan, wxALIGN_CENTER | wxALL, b);
    grid->AddGrowableCol(1);
    p->SetSizer(grid);

    // Web portal.
    p = m_pPanels[TSetupData::ifWebportal] = new wxPanel(m_pBook);
    row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(p, wxID_STATIC, _("Seriennummer:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, b);
    m_pSerNo = new wxTextCtrl(p, ID_SERNO);
    m_pSerNo->SetValidator(CRuleTextValidator(IsSetupSerNoChar, TSetupVerbindungRules::fldSerNo, shown));
    row->Add(m_pSerNo, 1, wxALIGN_CENTER_VERTICAL | wxALL, b);
    row->Add(new wxButton(p, ID_TESTEN_WEB, _("Testen")), 0, wxALIGN_CENTER_VERTICAL | wxALL, b);
    p->SetSizer(row);

    // SD card.
    p = m_pPanels[TSetupData::ifSdCard] = new wxPanel(m_pBook);
    row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(p, wxID_STATIC, _("Pfad:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, b);
    // Read-only: the path changes only through the directory dialog.
    m_pPath = new wxTextCtrl(p, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    row->Add(m_pPath, 1, wxALIGN_CENTER_VERTICAL | wxALL, b);
    row->Add(new wxButton(p, ID_DURCHSUCHEN, _("Durchsuchen...")), 0, wxALIGN_CENTER_VERTICAL | wxALL, b);
    p->SetSizer(row);

    top->AddSpacer(2 * b);
    row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_STATIC, _("Datenspeicher beim Auslesen löschen:")), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, b);
    m_pResetMode = new wxChoice(this, ID_RESETMODE);
    row->Add(m_pResetMode, 0, wxALIGN_CENTER_VERTICAL | wxALL, b);
    top->Add(row, 0, wxALIGN_CENTER_HORIZONTAL);

    SetSizer(top);
    // The choices must be filled before UpdatePage selects entries in them, and Fit comes last so
    // the page's size covers the finished layout.
    InitLoggerChoice();
    UpdatePage();
    top->Fit(this);
}

void CSetupPage_LoggerVerbindung::InitLoggerChoice()
{
    const int types[] = {CLogger::lgrStork, CLogger::lgrRaven, CLogger::lgrGrebe, CLogger::lgrRavenSd};
    for (int type : types)
        m_pLogger->Append(CLogger::GetStdBez(type), new TLoggerClientData(type));

    const wxString titles[4] = {_("Serielle Schnittstelle (USB, RS232)"), _("Ethernet (LAN, Internet)"),
                                _("Webportal"), _("Lokaler Datenträger (SD-Karte)")};
    // All four pages are added once so that the book's best size covers every panel; fixing that
    // as the minimum keeps the box from shrinking when UpdateConnectionBook later leaves fewer
    // pages.
    for (int i = 0; i < 4; ++i)
        m_pBook->AddPage(m_pPanels[i], titles[i]);
    m_pBook->SetMinSize(m_pBook->GetBestSize());
    UpdateConnectionBook();

    wxArrayString ports;
    const TSerialPortTable table;
    // All 256 ports are listed, so a choice index equals the port number that SetUsbCom stores.
    for (int i = 0; i < 256; ++i)
        ports.Add(ComPortText(table, i));
    m_pComPort->Append(ports);

    // Measured while the third entry is present, so the choice keeps the width of three entries
    // even for a logger that offers two.
    InitResetModeChoice(true);
    m_pResetMode->SetMinSize(m_pResetMode->GetBestSize());
    InitResetModeChoice(false);
}

void CSetupPage_LoggerVerbindung::InitResetModeChoice(bool all)
{
    m_pResetMode->Clear();
    m_pResetMode->Append(_("automatisch"));
    m_pResetMode->Append(_("manuell"));
    if (SetupResetModeCount(m_Setup.GetLogger(), all) > 2)
        m_pResetMode->Append(_("niemals"));
}

void CSetupPage_LoggerVerbindung::UpdateConnectionBook()
{
    const wxString titles[4] = {_("Serielle Schnittstelle (USB, RS232)"), _("Ethernet (LAN, Internet)"),
                                _("Webportal"), _("Lokaler Datenträger (SD-Karte)")};
    // RemovePage detaches without destroying, so the panels in m_pPanels stay valid for re-adding;
    // hiding them all keeps a detached panel from staying visible in the box.
    while (m_pBook->GetPageCount() > 0)
        m_pBook->RemovePage(0);
    for (wxPanel* p : m_pPanels)
        p->Hide();
    // A Raven, for example, gets the Ethernet, web portal and SD card pages; an unknown type is
    // first replaced by the default setup's logger.
    for (int iface : SetupConnectionPages(SetupShownLogger(m_Setup.GetLogger()))) {
        m_pPanels[iface]->Show();
        // Pages are added without selecting them, so that UpdatePage picks the page from the
        // setup's interface afterwards.
        m_pBook->AddPage(m_pPanels[iface], titles[iface], false);
    }
}

int CSetupPage_LoggerVerbindung::ShownInterface() const
{
    const wxWindow* shown = m_pBook->GetCurrentPage();
    for (int i = 0; i < 4; ++i)
        if (shown && shown == m_pPanels[i])
            return i;
    return -1;
}

int CSetupPage_LoggerVerbindung::SelectedLogger() const
{
    const int sel = m_pLogger->GetSelection();
    if (sel == wxNOT_FOUND)
        return SetupShownLogger(m_Setup.GetLogger());
    return static_cast<TLoggerClientData*>(m_pLogger->GetClientObject(sel))->m_Type;
}

void CSetupPage_LoggerVerbindung::UpdatePage()
{
    // The setup's type goes through SetupShownLogger first, so an unknown type selects the default
    // logger's entry.
    const int logger = SetupShownLogger(m_Setup.GetLogger());
    for (unsigned i = 0; i < m_pLogger->GetCount(); ++i) {
        if (static_cast<TLoggerClientData*>(m_pLogger->GetClientObject(i))->m_Type == logger) {
            m_pLogger->SetSelection(i);
            break;
        }
    }
    const int iface = m_Setup.GetInterface();
    // An interface outside 0 to 3, or one whose panel is not in the book for this logger, leaves
    // the current page as it is.
    const int page = iface >= 0 && iface < 4 ? m_pBook->FindPage(m_pPanels[iface]) : wxNOT_FOUND;
    if (page != wxNOT_FOUND)
        m_pBook->SetSelection(page);
    if (m_Setup.GetUsbCom() >= 0 && m_Setup.GetUsbCom() < 256)
        m_pComPort->SetSelection(m_Setup.GetUsbCom());
    m_pIP->ChangeValue(m_Setup.GetIP());
    // The value is picked by logger type and pushed through the validator, so that the field and
    // m_PortValue agree.
    m_PortValue = SetupPortFieldValue(m_Setup);
    m_pPort->GetValidator()->TransferToWindow();
    m_pSerNo->ChangeValue(m_Setup.GetLgrSerNo());
    m_pPath->ChangeValue(m_Setup.GetSdCardPath());
    const int reset = m_Setup.GetLoggerResetMode();
    // A mode is selected only if the list has that entry, so mode 2 is skipped while the list
    // holds just two entries.
    if (reset >= 0 && reset < static_cast<int>(m_pResetMode->GetCount()))
        m_pResetMode->SetSelection(reset);
}

void CSetupPage_LoggerVerbindung::UpdatePageData(bool quick)
{
    // The type from before this store decides where the port value goes, since the field was
    // filled for that type; with the new type a Stork's port would be written into a Raven's HTTP
    // port.
    const int oldType = m_Setup.GetLogger();
    m_Setup.SetLogger(SelectedLogger());
    if (ShownInterface() >= 0)
        m_Setup.SetInterface(ShownInterface());
    if (m_pComPort->GetSelection() != wxNOT_FOUND)
        m_Setup.SetUsbCom(m_pComPort->GetSelection());
    m_Setup.SetIP(m_pIP->GetValue());
    // Text that does not parse leaves m_PortValue unchanged, so the last valid number is stored.
    SetupParsePort(m_pPort->GetValue(), m_PortValue);
    SetupStorePortField(m_Setup, oldType, m_PortValue);
    m_Setup.SetLgrSerNo(m_pSerNo->GetValue());
    m_Setup.SetSdCardPath(m_pPath->GetValue());
    const int reset = m_pResetMode->GetSelection();
    // Only selections 1 and 2 are kept as they are; no selection (-1) and 0 both become resetAuto.
    m_Setup.SetLoggerResetMode(reset == 1 || reset == 2 ? reset : TSetupData::resetAuto);
    // The checks run once every field is set, so that they see the whole new configuration; a
    // quick store skips the logging check.
    m_Setup.Verify_InterfaceConfig();
    m_Setup.Verify_LoggerResetMode();
    if (!quick)
        m_Setup.Verify_LoggingConfig();
}

void CSetupPage_LoggerVerbindung::ChooseLogger(int type)
{
    for (unsigned i = 0; i < m_pLogger->GetCount(); ++i) {
        if (static_cast<TLoggerClientData*>(m_pLogger->GetClientObject(i))->m_Type == type) {
            m_pLogger->SetSelection(i);
            // SetSelection sends no event, so a choice event is built and processed to run
            // OnLoggerChoice as if the user had picked the entry. A type with no entry changes
            // nothing.
            wxCommandEvent event(wxEVT_CHOICE, ID_LOGGER);
            event.SetInt(i);
            event.SetEventObject(m_pLogger);
            m_pLogger->GetEventHandler()->ProcessEvent(event);
            return;
        }
    }
}

void CSetupPage_LoggerVerbindung::OnLoggerChoice(wxCommandEvent&)
{
    // Storing first puts the new type into the setup and saves the port under the old type; the
    // book, the reset list and the fields are then rebuilt from the setup.
    UpdatePageData(true);
    UpdateConnectionBook();
    InitResetModeChoice(false);
    UpdatePage();
}

void CSetupPage_LoggerVerbindung::AfterLoggerFound()
{
    // The dialog's result was written straight into the setup, so the setup is checked before the
    // controls are rebuilt from it.
    m_Setup.Verify_InterfaceConfig();
    m_Setup.Verify_LoggerResetMode();
    UpdateConnectionBook();
    InitResetModeChoice(false);
    UpdatePage();
}

void CSetupPage_LoggerVerbindung::OnTesten(wxCommandEvent&)
{
    // The test uses what is typed now, so the page is stored quickly first; the type the dialog
    // finds replaces the chosen one only on success.
    UpdatePageData(true);
    int type = CLogger::lgrNone;
    if (!GetSetupLoggerDialogs().m_Info(GetParent(), m_Setup, type))
        return;
    m_Setup.SetLogger(type);
    AfterLoggerFound();
}

void CSetupPage_LoggerVerbindung::OnLoggerSuchen(wxCommandEvent&)
{
    UpdatePageData(true);
    int port = 0, type = CLogger::lgrNone;
    // On success the found port and type replace the setup's; a cancel or a failure leaves the
    // setup as stored above.
    if (!GetSetupLoggerDialogs().m_Suchen(this, port, type))
        return;
    m_Setup.SetUsbCom(port);
    m_Setup.SetLogger(type);
    AfterLoggerFound();
}

void CSetupPage_LoggerVerbindung::OnDurchsuchen(wxCommandEvent&)
{
    // The dialog starts at the current path, and Cancel leaves the field unchanged.
    wxDirDialog dlg(this, _("Pfad zu den Daten der SD-Karte wählen:"), m_pPath->GetValue());
    if (dlg.ShowModal() == wxID_OK)
        m_pPath->ChangeValue(dlg.GetPath());
}
