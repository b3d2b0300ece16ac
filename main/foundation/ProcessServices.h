#pragma once

// Starting other programs. A command line is always split into a program and its arguments by
// the Windows command-line rules (the form stored settings and tool definitions hold) and the
// program is started with that argument list, never through a shell: ";", "$(...)", "|" or
// quotes in an argument reach the program as they stand.

#include "platform/rtl/Types.h"

#include <QStringList>

#include <memory>

class TStringList;

// The items of a command line by the Windows rules: the first item (the program) ends at the
// closing quote or the first blank, with no escapes; in the others blanks inside double quotes
// belong to the item, backslashes are literal except before a quote (2n backslashes and a quote
// give n backslashes and open or close quoting, 2n+1 give n backslashes and a literal quote),
// and "" inside quotes is one literal quote.
QStringList SplitCommandLine(const String& commandLine);
// The inverse for one item: the text as it stands when SplitCommandLine would give it back
// unchanged (unless alwaysQuote), else enclosed in double quotes with quotes and the backslashes
// before them escaped.
String QuoteCommandLineItem(const String& item, bool alwaysQuote = false);
// The first item, enclosed in double quotes, as SplitCommandLine reads a program item.
String QuoteCommandLineProgram(const String& program);

// The first item (enclosing double or single quotes removed) and the rest of the text after it,
// trimmed, as it stands (its own quoting kept).
void SplitCommandAndParams(const String& text, String& program, String& params);

// The start parameters 1..n of this program as a new list the caller owns; nullptr when there
// are none.
std::unique_ptr<TStringList> GetCommandLineParams();

// The program file a command names: a name with a folder is found without regard to case; a bare
// name in the program folder, then on the search path. A name ending in ".EXE" (any case) that
// does not exist as given is looked for without the extension in lower case, the name our
// deliverables carry. Only executable files count; empty when none is found.
String FindProgramFile(const String& name);

// Starts the command line as a new process and returns its process id, 0 when it could not be
// started (empty command line, program not found, not executable). Shows nothing. The process
// runs on its own, outliving this one. There is no "ready for input" state to wait for here:
// when waitIdle is set the call returns once the program has been executed.
Cardinal StartProgram(const String& commandLine, bool waitIdle);

// Starts the command line, records its process id and lets this program's events run until the
// process ends, the application quits or ReleaseProgramWait is called; the started program is
// never killed. While it waits NoProgramWaitedFor() is false. On a start failure the message
// "Error executing : " followed by the command line goes to ShowPlainMessage and the result is
// false. The show mode (a Windows window show command) has no counterpart and is ignored.
bool RunProgramAndWait(const String& commandLine, int showMode, Cardinal& processId);
// Ends every running RunProgramAndWait wait (the user stopped waiting for a tool application).
void ReleaseProgramWait();
// False while RunProgramAndWait waits for a program.
bool NoProgramWaitedFor();

// The command line that opens the file with the program the desktop associates with its type:
// the program and its arguments from the association's desktop entry, the file in place of its
// file or URL field, each item in double quotes. A program file (".EXE", or an executable file)
// is returned unchanged; empty when no associated program is found.
String OpenCommandForFile(const String& fileName);
// The command line that opens the file with the program associated with the given MIME type
// ("text/plain"), whatever the file's own type; empty when none is found.
String OpenCommandForFileAs(const String& fileName, const String& mimeType);
// The same for an address: the program the desktop associates with its scheme.
String OpenCommandForUrl(const String& url);
// The desktop entry file of the default application of a MIME type after the same rules (the
// first associated entry that exists and is not hidden); empty when there is none.
String DefaultDesktopEntryFile(const String& mimeType);
// A string value of a desktop entry's [Desktop Entry] group, escapes resolved; empty when the
// file or the key is missing.
String DesktopEntryValue(const String& entryFile, const String& key);
// Opens an http or https address with the desktop's web browser; false for any other address or
// when no browser can be started.
bool OpenWebPage(const String& url);
