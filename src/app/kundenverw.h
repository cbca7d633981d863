// What the customer dialogs decide without windows: the checks of a typed name, the
// folder operations (each under the customer's lock, so a customer that another
// program has open is never moved or removed under it), the updates of the two
// settings records that name customers, and the take-over of the setup wizard's result.
#pragma once

#include "configdabrel.h"

#include <wx/arrstr.h>
#include <wx/string.h>

class TBezeichnungen;
class TSetupData;
class TSetupFile;

enum TKundenNameCheck { KundenNameOk = 0, KundenNameInvalid = 1, KundenNameTaken = 2 };
// A typed name against the name rule and the customers of the data folder, compared
// without regard to case; for a rename the old name counts as taken too.
int CheckKundenName(const wxString& dataDir, const wxString& name, const wxString& oldName = wxString());
// The rename dialog's OK: a new name that is not the old one in other letter case.
bool CanConfirmRename(const wxString& oldName, const wxString& newName);

// How the conversion's texts name a customer: " eigene Daten" (translated, one blank
// in front) for the empty name, else the name. Lists use TKundenEntries.
wxString KundeDisplayName(const wxString& name);
// Index of name in names without regard to case, -1 when absent.
int FindKundeNoCase(const wxArrayString& names, const wxString& name);
// The selection after deleting entry index from a list that holds count entries now:
// the same index, the new last one, or none (-1).
int SelectionAfterDelete(int index, int count);

// The records after a customer was renamed or deleted (exact comparisons): the copy
// source follows, the first equal autostart entry moves to the end under the new name
// or goes; later equal entries stay.
void ApplyKundeRenamed(TKundenCfgData& kunden, TAutostartCfgData& autostart, const wxString& oldName,
                       const wxString& newName);
void ApplyKundeDeleted(TKundenCfgData& kunden, TAutostartCfgData& autostart, const wxString& name);

enum TKundeFolderResult { KundeFolderOk = 0, KundeFolderLocked = 1, KundeFolderFailed = 2 };
// "Merikon" when missing, then the customer's folder (one level). False with the text
// of message 1.045.
bool CreateKundeFolder(const wxString& dataDir, const wxString& name, wxString& errText);
// One rename of the folder; lockErr holds why when the customer is locked elsewhere.
int RenameKundeFolder(const wxString& dataDir, const wxString& oldName, const wxString& newName,
                      wxString& lockErr);
// Removes the folder with everything in it (symbolic links are removed, not followed).
int DeleteKundeFolder(const wxString& dataDir, const wxString& name, wxString& lockErr);

// The wizard's finished result into the customer's setup: the device entries the
// file holds are raised to the new device count, never lowered.
void TakeOverSetup(TSetupFile& file, const TSetupData& setup, const TBezeichnungen& bez);
