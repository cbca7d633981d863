#include "setupdlglgr.h"

#include "setuplogger.h"
#include "wxinteraction.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

namespace {

// Call sites of the logger information and search dialogs of the logger windows;
// they answer "not done" until those dialogs are wired in here.
bool InfoNotAvailable(wxWindow*, const TSetupData&, int&)
{
    return false;
}

bool SuchenNotAvailable(wxWindow*, int&, int&)
{
    return false;
}

TSetupLoggerDialogs& Dialogs()
{
    static TSetupLoggerDialogs dialogs{InfoNotAvailable, SuchenNotAvailable};
    return dialogs;
}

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
    TSetupLoggerDialogs prev = Dialogs();
    Dialogs() = dialogs;
    return prev;
}

void RegisterSetupQuestions()
{
    if (auto* wx = dynamic_cast<CWxInteraction*>(&GetInteraction()))
        wx->SetQuestionHandler(TBezReplaceQuestion::KindName, AskBezReplace);
}
