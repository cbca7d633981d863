/*
 * Holds the two logger dialogs in one function-local static that SetSetupLoggerDialogs can
 * replace. By default they open CLoggerInfoDlg and CLoggerSuchenDlg. It also answers the
 * designation-replace question with a three-button message box, once registered with the window
 * interaction.
 */
#include "setupdlglgr.h"

#include "loggerinfodlg.h"
#include "loggersuchendlg.h"
#include "setupdata.h"
#include "setuplogger.h"
#include "wxinteraction.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

namespace {

// The logger information (apply mode) and the logger search.
bool ShowLoggerInfo(wxWindow* parent, const TSetupData& setup, int& type)
{
    // The dialog works on a copy, so the caller's setup is unchanged; only the logger type comes
    // back.
    TSetupData edited = setup;
    CLoggerInfoDlg dlg(parent, &edited, true);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    type = dlg.GetLoggerTyp();
    return true;
}

bool ShowLoggerSuchen(wxWindow* parent, int& port, int& type)
{
    CLoggerSuchenDlg dlg(parent);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    port = dlg.GetSelPort();
    type = dlg.GetPortLgrTyp(port);
    return true;
}

// Created with the defaults on first use; every getter and setter goes through this one instance.
TSetupLoggerDialogs& Dialogs()
{
    static TSetupLoggerDialogs dialogs{ShowLoggerInfo, ShowLoggerSuchen};
    return dialogs;
}

// The question must be a TBezReplaceQuestion. Yes means replace all and No means replace only
// empty names; Cancel or closing returns false with no answer set.
bool AskBezReplace(CQuestion& question, wxWindow* parent)
{
    auto& q = static_cast<TBezReplaceQuestion&>(question);
    wxMessageDialog dlg(parent, _("Welche Messwertbezeichnungen möchten Sie ersetzen?"), MessageTitle(135),
                        wxYES_NO | wxCANCEL | wxNO_DEFAULT | wxICON_QUESTION);
    dlg.SetYesNoCancelLabels(_("Alle ersetzen"), _("Nur leere ersetzen"), _("Abbrechen"));
    switch (dlg.ShowModal()) {
    case wxID_YES:
        q.m_Answer = TBezReplaceQuestion::replaceAll;
        return true;
    case wxID_NO:
        q.m_Answer = TBezReplaceQuestion::replaceEmpty;
        return true;
    default:
        return false;
    }
}

} // namespace

const TSetupLoggerDialogs& GetSetupLoggerDialogs()
{
    return Dialogs();
}

TSetupLoggerDialogs SetSetupLoggerDialogs(const TSetupLoggerDialogs& dialogs)
{
    // The previous dialogs are returned so that a caller can restore them.
    TSetupLoggerDialogs prev = Dialogs();
    Dialogs() = dialogs;
    return prev;
}

void RegisterSetupQuestions()
{
    // With any other interaction, nothing is registered.
    if (auto* wx = dynamic_cast<CWxInteraction*>(&GetInteraction()))
        wx->SetQuestionHandler(TBezReplaceQuestion::KindName, AskBezReplace);
}
