/*
 * Holds the window-free parts of the options commands. A menu id is looked up in the language
 * table, and its entry is then stored with a message in that language. The manual is searched for
 * in the catalog folders. Portal logins are compared and taken over. A move to another data folder
 * either opens the customer in the new folder or puts the old settings back. ApplyDataDirChange
 * runs the check step and then the change step, and sums them up in one of three results.
 */
#include "optionen.h"

#include "configdabrel.h"
#include "configlang.h"
#include "configportal.h"
#include "interaction.h"
#include "kunden.h"
#include "startup.h"
#include "webportal.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>

// The array size in the declaration fixes eight entries: fewer initializers would leave zeroed
// entries with null texts.
const TLanguageEntry LanguageTable[8] = {
    {6012, wxLANGUAGE_GERMAN, "de",
     "Beenden und starten Sie das Programm erneut, um es in der gewählten Sprache auszuführen.",
     "Fehler beim Ändern der Sprache. Die Konfigurationsdatei \"%s\" konnte nicht geschrieben werden."},
    {6013, wxLANGUAGE_ENGLISH, "en",
     "Exit the program and restart it to continue execution in the selected language.",
     "Error when changing the language. The configuration file \"%s\" could not be written."},
    {6014, wxLANGUAGE_FRENCH, "fr",
     "Quittez puis redémarrez le programme afin de l'exécuter dans la langue sélectionnée.",
     "Erreur lors de la modification de la langue. Le fichier de configuration \"%s\" n'a pas pu être écrit."},
    {6015, wxLANGUAGE_ITALIAN, "it",
     "Chiudere e riavviare il programma per eseguirlo nella lingua desiderata.",
     "Errore durante la modifica della lingua. Impossibile scrivere il file di configurazione \"%s\"."},
    {6016, wxLANGUAGE_SPANISH, "es",
     "Finalice e inicie de nuevo el programa para ejecutarlo en el idioma seleccionado.",
     "Error al cambiar el idioma. No se ha podido registrar el archivo de configuración \"%s\"."},
    {6017, wxLANGUAGE_DANISH, "da",
     "Luk og genstart programmet for at køre det i det valgte sprog.",
     "Fejl ved ændring af sprog. Der kunne ikke skrives til konfigurationsfilen \"%s\"."},
    {6018, wxLANGUAGE_DUTCH, "nl",
     "Beëindig en start het programma opnieuw om het in de geweste taal uit te voeren.",
     "Fout bij het wijzigen van de taal. Het configuratiebestand \"%s\" kon niet worden geschreven."},
    {6019, wxLANGUAGE_CZECH, "cs",
     "Ukončete a restartujte programy pro spuštění zvolené řeči.",
     "Chyba při změně jazyka. Konfigurační soubor \"%s\" nelze zapsat."},
};

const TLanguageEntry* FindLanguageByMenuId(int menuId)
{
    // Linear search in which the first match wins, so a repeated menu id would hide the later
    // entry. For example, 6014 gives the French entry and 6020 gives null.
    for (const TLanguageEntry& entry : LanguageTable)
        if (entry.m_MenuId == menuId)
            return &entry;
    return nullptr;
}

bool StoreLanguageChoice(CConfigLang& lang, const TLanguageEntry& entry, const wxString& path,
                         wxWindow* parent)
{
    lang.SetLangId(entry.m_LangId);
    if (lang.Store(path)) {
        GetInteraction().Message(26, wxString::FromUTF8(entry.m_Restart), wxOK | wxICON_EXCLAMATION, parent);
        return true;
    }
    // The narrow texts hold accented letters, so they are decoded as UTF-8 first, and then path
    // fills the single %s.
    const wxString text = wxString::Format(wxString::FromUTF8(entry.m_Error), path);
    GetInteraction().Message(25, text, wxOK | wxICON_EXCLAMATION, parent);
    return false;
}

wxString GetManualPath(const wxString& programDir, const wxString& langCode)
{
    // The executable's name does not matter to the folders, only its place.
    const wxArrayString prefixes = GetCatalogPrefixes(wxFileName(programDir, "dabrel").GetFullPath());
    // Prefixes are tried in order, and the first that holds "<langCode>/Dabrel.pdf" wins.
    for (const wxString& prefix : prefixes) {
        wxFileName name(prefix, "Dabrel.pdf");
        name.AppendDir(langCode);
        if (name.FileExists())
            return name.GetFullPath();
    }
    // Needs GetCatalogPrefixes to return at least one prefix, because the first one names the path
    // even though the file is not there.
    wxFileName name(prefixes[0], "Dabrel.pdf");
    name.AppendDir(langCode);
    return name.GetFullPath();
}

bool PortalLoginDiffers(const CConfigPortal& cfg, const wxString& user, const wxString& password)
{
    // A plain string comparison, so a change of case alone counts as a difference.
    return cfg.GetUser() != user || cfg.GetPassword() != password;
}

void TakePortalLogin(CConfigPortal& cfg, const wxString& user, const wxString& password,
                     const wxString& path, wxWindow* parent)
{
    // Logs out before the credentials change, so the session that ends is the one of the old
    // login.
    CHttpPortWebPortal::PortalLogout();
    cfg.SetUser(user);
    cfg.SetPassword(password);
    if (!cfg.Store(path))
        GetInteraction().Message(118, _("Fehler beim Speichern der Webportal-Zugangsdaten."),
                                 wxOK | wxICON_EXCLAMATION, parent);
}

bool ChangeDataPath(CKundeSession& kunde, CConfigMain& cfg, const wxString& newDataDir,
                    const CKundeSession::TChooseKunde& choose, wxWindow* parent)
{
    // If storing fails, cfg is still untouched.
    if (!kunde.StoreCfgKunde(cfg, parent))
        return false;
    const wxString oldDataDir = cfg.GetDataDir();
    // Copies are taken before any change so that a failed open can restore both values.
    const TKundenCfgData oldKunden = cfg.GetKundenCfg();
    cfg.SetDataDir(newDataDir);
    wxString name = oldKunden.m_Aktuell;
    // For example, a current customer "Meier" with no folder under the new data folder turns into
    // the empty name, and the stored customer settings are updated to match.
    if (!wxDirExists(GetKundeDir(newDataDir, name))) {
        name.clear();
        TKundenCfgData kunden = oldKunden;
        kunden.m_Aktuell = name;
        cfg.SetKundenCfg(kunden);
    }
    if (kunde.OpenKunde(cfg, name, false, choose, parent))
        return true;
    // Both the folder and the customer settings go back, so cfg looks exactly as before the call.
    cfg.SetDataDir(oldDataDir);
    cfg.SetKundenCfg(oldKunden);
    return false;
}

int ApplyDataDirChange(const wxString& current, const wxString& entered, const TDataDirStep& check,
                       const TDataDirStep& change)
{
    if (entered == current)
        return DataDirKept;
    // change runs only when check returned true, and a false from either one gives DataDirRefused.
    if (!check(entered) || !change(entered))
        return DataDirRefused;
    return DataDirChanged;
}
