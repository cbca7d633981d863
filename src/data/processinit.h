// What every executable of the program does first, before any text is made.
#pragma once

#include <map>
#include <optional>
#include <string>

// Gives the process a UTF-8 character type. The program's narrow literals (German
// texts) are UTF-8 and wxString decodes them with the C library's character set, which
// is plain ASCII in the "C" locale: every text with an umlaut would come out empty. The
// environment's character type is kept when it is UTF-8 already. True when the
// character type is UTF-8 afterwards.
bool InitProcessLocale();

// The same for a character type that a later locale change (the window library's
// locale set-up) has put back to a non-UTF-8 one: the first of the UTF-8 fallbacks that is
// installed. True when the character type is UTF-8 afterwards.
bool KeepUtf8CharType();

// Sets category to the first installed of the UTF-8 locales that exist on nearly every
// system (C.UTF-8 and its spellings, en_US.UTF-8); its name, or null when none is.
const char* UseUtf8FallbackLocale(int category);

// A scheduler's environment ("C", or no locale at all) names a character type without
// UTF-8, and every later setlocale(..., "") would take it back: the toolkit's start,
// the window library's locale and its system encoding (for the command line, file
// names, the protocol). Names the UTF-8 fallback in the environment (LC_CTYPE, or LC_ALL
// where that names the C locale), then does what InitProcessLocale does. For the
// program's main, before any thread starts: tests keep the environment they were given
// for the programs they start.
bool InitProgramProcessLocale();

// Sets an environment variable, remembering the value the program was started with.
// Only before threads start.
void SetEnvRemembered(const char* name, const char* value);
// The variables changed so, each with the value the program was started with (nullopt:
// it was not set): the programs the program starts get these back.
using TStartEnv = std::map<std::string, std::optional<std::string>>;
const TStartEnv& GetStartEnvChanges();

// A file-size limit (ulimit -f) would kill the process mid-write, its temporary file
// cut and its locks left behind. Caught, the write fails with EFBIG and goes the way of a
// full disk. A handler, not SIG_IGN: the programs it starts get the default again.
void CatchFileSizeLimit();

// In a release build wx assertions (such as a setup value out of range, which is then
// repaired) are given to the trace log (mask "assert") instead of printing a call stack on the
// terminal or opening a box. Debug builds keep wx's own handler. Tests install theirs.
void InstallReleaseAssertHandler();
