#include "mainpage.h"

#include "clientdata.h"
#include "interaction.h"
#include "notizendsplpanel.h"

#include <wx/choice.h>
#include <wx/dcgraph.h>
#include <wx/dcprint.h>
#include <wx/print.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/translation.h>

void CMainPage::Activate(bool show)
{
    if (show)
        DoRefresh();
}

namespace {
CMainWindowServices* g_MainWindowServices = nullptr;
}

CMainWindowServices* GetMainWindowServices()
{
    return g_MainWindowServices;
}

CMainWindowServices* SetMainWindowServices(CMainWindowServices* services)
{
    CMainWindowServices* prev = g_MainWindowServices;
    g_MainWindowServices = services;
    return prev;
}

wxToolBar* CreatePageToolBar(wxWindow* page, int profilChoiceId, wxChoice*& profilChoice)
{
    auto* toolBar = new wxToolBar(page, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER, "toolbar");
    toolBar->SetToolBitmapSize(wxSize(16, 16));
    toolBar->AddControl(new wxStaticText(toolBar, wxID_STATIC, " " + _("Anzeigeprofil:")));
    profilChoice = new wxChoice(toolBar, profilChoiceId, wxDefaultPosition,
                                wxSize(toolBar->ConvertDialogToPixels(wxSize(95, 0)).x, -1), 0, nullptr, wxCB_SORT);
    toolBar->AddControl(profilChoice);
    return toolBar;
}

void BindChartChoice(wxChoice* choice, wxWindow* chart, std::function<void()> handler)
{
    choice->Bind(wxEVT_CHOICE, [chart, handler = std::move(handler)](wxCommandEvent&) {
        handler();
        // After the event: the toolkit's drop-down hands the focus back to the choice
        // while it closes.
        chart->CallAfter([chart] {
            if (chart->IsShownOnScreen())
                chart->SetFocus();
        });
    });
}

void NameToolsByTips(wxToolBar* toolBar)
{
    for (size_t i = 0; i < toolBar->GetToolsCount(); ++i) {
        wxToolBarToolBase* tool = toolBar->GetToolByPos(int(i));
        if (tool->IsButton() && tool->GetLabel().empty())
            tool->SetLabel(tool->GetShortHelp());
    }
}

void SetToolState(wxToolBar* toolBar, int id, bool on)
{
    if (toolBar->GetToolState(id) != on)
        toolBar->ToggleTool(id, on);
}

wxSplitterWindow* CreateCanvasNotesSplitter(wxWindow* page, const std::function<wxWindow*(wxSplitterWindow*)>& makeCanvas,
                                            CNotizen* notizen, CNotizenDsplPanel*& notesPanel, int& sashPos)
{
    const int h = page->ConvertDialogToPixels(wxSize(0, 15)).y;
    sashPos = int(-2.5 * h);
    auto* splitter = new wxSplitterWindow(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D, "splitter");
    splitter->SetMinimumPaneSize(h);
    splitter->SetSashGravity(1.0);
    wxWindow* canvas = makeCanvas(splitter);
    notesPanel = new CNotizenDsplPanel(splitter, notizen);
    notesPanel->Hide();
    splitter->Initialize(canvas);
    splitter->SplitHorizontally(canvas, notesPanel, sashPos);
    return splitter;
}

bool ShowNotizenPane(wxSplitterWindow* splitter, wxWindow* top, wxWindow* notes, int& sashPos, bool show)
{
    if (show == splitter->IsSplit())
        return false;
    if (show) {
        splitter->SplitHorizontally(top, notes, sashPos);
    } else {
        sashPos = splitter->GetSashPosition();
        wxWindow* focus = wxWindow::FindFocus();
        const bool focusInside = focus && (focus == notes || notes->IsDescendant(focus));
        splitter->Unsplit(notes);
        if (focusInside)
            top->SetFocus();
    }
    return true;
}

void PrintMainPage(wxWindow* parent, wxPrintout& printout, wxPrintDialogData* data, int msgNumber)
{
    // One page: the dialog offers no other range.
    wxPrintDialogData dialogData = data ? *data : wxPrintDialogData();
    dialogData.SetMinPage(1);
    dialogData.SetMaxPage(1);
    dialogData.SetFromPage(1);
    dialogData.SetToPage(1);
    wxPrinter printer(&dialogData);
    if (printer.Print(parent, &printout, true)) {
        if (data)
            *data = printer.GetPrintDialogData();
    } else if (wxPrinter::GetLastError() == wxPRINTER_ERROR) {
        GetInteraction().Message(msgNumber, _("Fehler beim Drucken."), wxOK | wxICON_WARNING, parent);
    }
}

void DrawPrintPage(wxDC& dc, const std::function<void(wxDC&)>& draw)
{
    if (auto* printer = wxDynamicCast(&dc, wxPrinterDC)) {
        wxGCDC gc(*printer);
        if (gc.IsOk()) {
            draw(gc);
            return;
        }
    }
    draw(dc);
}

void FillProfilChoice(wxChoice* choice, const wxArrayString& names, int current, bool defaultOnly)
{
    choice->Clear();
    TChoicesWithIndexClientData choices(choice);
    choices.AppendItems(names);
    if (!names.empty()) {
        const int pos = choices.Position(current);
        if (pos >= 0)
            choice->SetSelection(pos);
    }
    choice->Enable(!defaultOnly);
}
