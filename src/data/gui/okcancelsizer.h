// The "&OK" / "&Abbrechen" row at the foot of the program's dialogs.
#pragma once

class wxStdDialogButtonSizer;
class wxWindow;

// okDefault: OK is the default button (Enter ends the dialog with it).
wxStdDialogButtonSizer* CreateOkCancelSizer(wxWindow* parent, bool okDefault = true);
// "&Übernehmen" (wxID_OK, the default button) and "&Abbrechen".
wxStdDialogButtonSizer* CreateApplyCancelSizer(wxWindow* parent);
// The same row with the keyboard focus on OK, which is not the default button.
wxStdDialogButtonSizer* CreateOkCancelSizerFocusOk(wxWindow* parent);
