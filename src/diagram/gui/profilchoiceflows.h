// The profile choice of a profile dialog and its commands: choose, delete the current
// profile, delete all, add one. The display-profile and the statistics-profile dialog
// share them; the dialog keeps its controls and says how to move a profile between
// them and how to ask for a name.
#pragma once

#include "clientdata.h"
#include "interaction.h"

#include <wx/choice.h>
#include <wx/intl.h>

#include <functional>

struct TProfilChoiceMsgs {
    int m_Delete = 0;       // "Profil \"%s\" wirklich löschen?"
    int m_DeleteAll = 0;    // "Wirklich alle Profile löschen?"
    int m_KeepDefault = 0;  // "Bisherige Einstellungen als Profil hinterlegen? ..."
};

// TList: a TProfileList with AddDefaultProfil().
template <class TList>
class TProfilChoiceFlows {
public:
    using TData = typename std::decay<decltype(std::declval<TList&>().AktuellProfil())>::type;
    // true: controls into the current profile; false: the current profile into the controls.
    using TTransfer = std::function<void(bool)>;
    // Asks for a new name (naming: for the present settings); false on cancel.
    // copy tells whether the new profile starts as a copy of the current one.
    using TAskName = std::function<bool(bool naming, wxString& name, bool& copy)>;

    TProfilChoiceFlows(wxWindow* owner, TList& list, const TProfilChoiceMsgs& msgs)
        : m_pOwner(owner), m_List(list), m_Msgs(msgs)
    {
    }
    void Init(wxChoice* choice, TTransfer transfer, TAskName askName)
    {
        m_pChoice = choice;
        m_Transfer = std::move(transfer);
        m_AskName = std::move(askName);
    }

    // The names sorted by the choice, each carrying its profile index; enabled only
    // when more than the lone default profile exists.
    void Refresh()
    {
        m_pChoice->Clear();
        TChoicesWithIndexClientData choices(m_pChoice);
        wxArrayString names;
        for (const TData& p : m_List.m_Profile)
            names.Add(p.Name);
        choices.AppendItems(names);
        if (m_List.AnzProfile() > 0)
            m_pChoice->SetSelection(choices.Position(m_List.m_Aktuell));
        m_pChoice->Enable(!m_List.m_bDefaultProfil);
    }

    void Chosen()
    {
        const int sel = m_pChoice->GetSelection();
        if (sel == wxNOT_FOUND)
            return;
        m_Transfer(true);
        m_List.m_Aktuell = TChoicesWithIndexClientData(m_pChoice).GetIndex(sel);
        m_Transfer(false);
    }

    // Deletes the current profile after asking; the item now at its place (or the
    // last) becomes current; a fresh default profile when none is left.
    void Delete()
    {
        const wxString name = m_List.AktuellProfil().Name;
        if (GetInteraction().Message(m_Msgs.m_Delete, wxString::Format(_("Profil \"%s\" wirklich löschen?"), name),
                                     wxYES_NO | wxICON_EXCLAMATION, m_pOwner) != wxYES)
            return;
        m_List.Erase(m_List.m_Aktuell);
        if (m_List.AnzProfile() == 0)
            m_List.AddDefaultProfil();
        if (m_List.m_bDefaultProfil) {
            m_List.m_Aktuell = 0;
            Refresh();
        } else {
            TChoicesWithIndexClientData choices(m_pChoice);
            int pos = choices.Delete(m_List.m_Aktuell);
            const int count = int(m_pChoice->GetCount());
            if (pos < 0 || pos >= count)
                pos = count - 1;
            m_pChoice->SetSelection(pos);
            m_List.m_Aktuell = choices.GetIndex(pos);
        }
        m_Transfer(false);
    }

    void DeleteAll()
    {
        if (GetInteraction().Message(m_Msgs.m_DeleteAll, _("Wirklich alle Profile löschen?"),
                                     wxYES_NO | wxICON_EXCLAMATION, m_pOwner) != wxYES)
            return;
        m_List.Clear();
        m_List.AddDefaultProfil();
        Refresh();
        m_Transfer(false);
    }

    // Adds a named profile; while only the default profile exists, its settings may
    // first be kept under a name of their own. True when a profile was added last.
    bool Add()
    {
        m_Transfer(true);
        wxString name;
        bool copy = false;
        if (m_List.m_bDefaultProfil) {
            const int answer = GetInteraction().Message(
                m_Msgs.m_KeepDefault, _("Bisherige Einstellungen als Profil hinterlegen? Andernfalls werden sie verworfen."),
                wxYES_NO | wxCANCEL | wxICON_EXCLAMATION, m_pOwner);
            if (answer == wxCANCEL)
                return false;
            if (answer == wxYES) {
                if (!m_AskName(true, name, copy))
                    return false;
                TData profil = m_List.AktuellProfil();
                profil.Name = name;
                AddAndSelect(profil);
            }
        }
        if (!m_AskName(false, name, copy))
            return false;
        TData profil = copy ? m_List.AktuellProfil() : TData();
        profil.Name = name;
        AddAndSelect(profil);
        m_Transfer(false);
        return true;
    }

private:
    void AddAndSelect(const TData& profil)
    {
        const bool wasDefault = m_List.m_bDefaultProfil;
        m_List.m_Aktuell = m_List.AddProfil(profil);
        if (wasDefault)
            Refresh();
        else
            m_pChoice->SetSelection(TChoicesWithIndexClientData(m_pChoice).Append(profil.Name));
    }

    wxWindow* m_pOwner;
    TList& m_List;
    TProfilChoiceMsgs m_Msgs;
    wxChoice* m_pChoice = nullptr;
    TTransfer m_Transfer;
    TAskName m_AskName;
};
