#pragma once

// What the file layer asks of the user, as callbacks the program registers at start-up. File code
// never opens a window itself; without a callback nobody is asked (questions answer "cancel")
// and messages go to the Qt warning log.

#include "platform/rtl/Types.h"

#include <QStringList>

#include <functional>

class TStrings;

// The list a definition file is picked from.
struct TDefinitionChoice {
    String Caption;
    String OkCaption;
    String CancelCaption;
    QStringList Entries; // "NAME.DEF [description]", sorted
    int ItemIndex = -1;  // the entry selected; the callback leaves the chosen one here
};

struct TIoUserInterface {
    // The program's message box with one OK button; "&&" in the text breaks the line.
    std::function<void(const String& AText)> MessageBox;
    // The same box of the error type (I/O errors).
    std::function<void(const String& AText)> ErrorBox;
    // Asks for one line of text; true on OK with the edited value.
    std::function<bool(const String& ACaption, const String& APrompt, String& AValue)> InputText;
    // Shows the warning list of a read (the caption and all its lines) after a line was added.
    std::function<void(const String& ACaption, const TStrings* ALines)> ShowWarnings;
    // Shows the definition chooser; true when the user confirmed an entry.
    std::function<bool(TDefinitionChoice& AChoice)> SelectDefinitionFile;
    // The Yes/No box; true on Yes.
    std::function<bool(const String& AText)> Question;
    // The one-button box of the information type.
    std::function<void(const String& AText)> Notice;
};

// The questions about the code page of a single-byte project file (the dialogs register them).
// Without them nothing is asked and the code page the settings or the file's keyboard give
// stands, as in silent mode.
struct TCodePageQuestions {
    // The conversion warning naming the code page to be used: false declines (the load is
    // cancelled); AChoose set asks for the choice of a code page; ADontShowAgain set switches the
    // warning and the question off.
    std::function<bool(int ACodePage, bool& AChoose, bool& ADontShowAgain)> Warning;
    // The choice of a code page for a file of the character-set word ACharSet (with its remember
    // box when AWithRemember); false cancels the load, else ACodePage holds the one chosen.
    std::function<bool(const String& ACharSet, int& ACodePage, bool AWithRemember)> Choose;
};
const TCodePageQuestions& CodePageQuestions();
void SetCodePageQuestions(const TCodePageQuestions& AQuestions);
bool HasCodePageQuestions();

// The callbacks in force; a new set replaces the old one as a whole.
const TIoUserInterface& IoUserInterface();
void SetIoUserInterface(const TIoUserInterface& AInterface);
// Every callback is registered.
bool HasIoUserInterface();
