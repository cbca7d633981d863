// What every executable of the program does first, before any text is made.
#pragma once

// Gives the process a UTF-8 character type. The program's narrow literals (German
// texts) are UTF-8 and wxString decodes them with the C library's character set, which
// is plain ASCII in the "C" locale: every text with an umlaut would come out empty. The
// environment's character type is kept when it is UTF-8 already. True when the
// character type is UTF-8 afterwards.
bool InitProcessLocale();

// In a release build wx assertions (such as a setup value out of range, which is then
// repaired) are given to the trace log (mask "assert") instead of printing a call stack on the
// terminal or opening a box. Debug builds keep wx's own handler. Tests install theirs.
void InstallReleaseAssertHandler();
