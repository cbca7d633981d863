// The options commands' rules without windows: the language table and the change of
// language, the manual's file, the portal login taken over from the basic settings
// and the move to another data folder.
#pragma once

#include "kundesession.h"

#include <wx/string.h>

#include <functional>

class CConfigLang;
class CConfigMain;
class CConfigPortal;
class wxWindow;

// One entry of the language menu. The two texts are UTF-8, in the language itself,
// and never go through the catalog: they are shown in the language just chosen.
struct TLanguageEntry {
    int m_MenuId;
    int m_LangId;          // the library's language, stored in "Lang.xml" by its code
    const char* m_Code;    // names the manual's folder
    const char* m_Restart; // "restart to use the language"
    const char* m_Error;   // "could not be written"; %s: full path of "Lang.xml"
};
extern const TLanguageEntry LanguageTable[8];
// Null for an id outside the language menu.
const TLanguageEntry* FindLanguageByMenuId(int menuId);

// Sets the language at once (it takes effect at the next start) and writes "Lang.xml"
// at path: message 1.026 with the restart notice, or 1.025 with the error text. The
// new language stays set in memory either way. True when written.
bool StoreLanguageChoice(CConfigLang& lang, const TLanguageEntry& entry, const wxString& path,
                         wxWindow* parent);

// "<langCode>/Dabrel.pdf" in the first of the catalog folders (GetCatalogPrefixes) that
// holds it, so an installed program finds it under share/dabrel/res; when none does,
// the one beside the program: "<programDir>/res/<langCode>/Dabrel.pdf".
wxString GetManualPath(const wxString& programDir, const wxString& langCode);

// True when user or password differ (exactly) from the login held.
bool PortalLoginDiffers(const CConfigPortal& cfg, const wxString& user, const wxString& password);
// Ends the portal session of the old login, takes the new one and writes it to path;
// message 1.118 when it cannot be written (the new login stays in memory).
void TakePortalLogin(CConfigPortal& cfg, const wxString& user, const wxString& password,
                     const wxString& path, wxWindow* parent);

// Moves the program to newDataDir: stores the open customer, opens the current
// customer under the new folder (the own data when it has no folder there). False
// when storing or opening failed; the old data folder and customer setting are then
// in effect again. The caller refreshes.
bool ChangeDataPath(CKundeSession& kunde, CConfigMain& cfg, const wxString& newDataDir,
                    const CKundeSession::TChooseKunde& choose, wxWindow* parent);

// The data-folder part of OK in the basic settings. check: the old-data conversion
// check of the new folder; change: the move itself.
enum TDataDirResult { DataDirKept = 0, DataDirChanged = 1, DataDirRefused = 2 };
using TDataDirStep = std::function<bool(const wxString& dir)>;
int ApplyDataDirChange(const wxString& current, const wxString& entered, const TDataDirStep& check,
                       const TDataDirStep& change);
