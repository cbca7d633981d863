/*
 * Connects the read-out's questions to modal dialogs. Each handler casts the generic question to
 * its own kind and presets the dialog from it. On OK it writes the answer back and returns true;
 * on cancel it returns false and leaves the question unchanged.
 */
#include "readoutdialogs.h"

#include "readout.h"
#include "readoutunterbrechungdlg.h"
#include "readoutzeitbasisdlg.h"
#include "readoutzeitraumdlg.h"

namespace {

bool AskZeitbasis(CQuestion& question, wxWindow* parent)
{
    // The static cast holds because RegisterReadOutDialogs binds this handler to the time-base
    // kind only, and the same pairing holds for the other two handlers.
    auto& q = static_cast<CZeitbasisQuestion&>(question);
    CReadOutZeitbasisDlg dlg(parent);
    dlg.m_bVerbunden = q.m_bVerbunden;
    dlg.m_Zeitp = q.m_Zeitp;
    if (dlg.ShowModal() != wxID_OK)
        return false;
    q.m_bVerbunden = dlg.m_bVerbunden;
    q.m_Zeitp = dlg.m_Zeitp;
    return true;
}

bool AskUnterbrechung(CQuestion& question, wxWindow* parent)
{
    auto& q = static_cast<CUnterbrechungQuestion&>(question);
    CReadOutUnterbrechungDlg dlg(parent, q.m_Zeitp, q.m_AnzZeitp);
    dlg.m_bVerwerfen = q.m_bVerwerfen;
    dlg.m_Minuten = q.m_Minuten;
    if (dlg.ShowModal() != wxID_OK)
        return false;
    q.m_bVerwerfen = dlg.m_bVerwerfen;
    q.m_Minuten = dlg.m_Minuten;
    return true;
}

bool AskZeitraum(CQuestion& question, wxWindow* parent)
{
    auto& q = static_cast<CZeitraumQuestion&>(question);
    // The dialog cuts the lists itself when it ends with OK.
    CReadOutZeitraumDlg dlg(parent, &q.m_Names, &q.m_Sizes);
    // The names and sizes go in by pointer, so the caller's lists change only through the dialog's
    // own OK handling.
    return dlg.ShowModal() == wxID_OK;
}

} // namespace

void RegisterReadOutDialogs(CWxInteraction& ui)
{
    ui.SetQuestionHandler(CZeitbasisQuestion::KindName, AskZeitbasis);
    ui.SetQuestionHandler(CUnterbrechungQuestion::KindName, AskUnterbrechung);
    ui.SetQuestionHandler(CZeitraumQuestion::KindName, AskZeitraum);
}
