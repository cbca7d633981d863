#include "mainpage.h"

#include "clientdata.h"
#include "interaction.h"

#include <wx/choice.h>
#include <wx/print.h>
#include <wx/splitter.h>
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
