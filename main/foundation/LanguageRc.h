#pragma once

// Language script files: the texts of one language by 16-bit number, in resource-script form.
// The main program, the plug-ins and the tool programs all read them, so nothing here touches
// process-wide state.
//
//   #include "texts.h"          definitions file in the script's folder: NAME = number,
//   STRINGTABLE
//   {
//     NAME, "text"              "" inside the text stands for one "
//     1234, "text"              a plain number is its own number unless the definitions name it
//   }
//
// The script counts as read only when its last block was closed by "}".

#include "platform/rtl/Types.h"

#include <QHash>

#include <vector>

// Texts by number. A number without a text gives the empty text.
class TLanguageTexts {
public:
    String Text(Word id) const { return FTexts.value(id); }
    bool Contains(Word id) const { return FTexts.contains(id); }
    int Count() const { return int(FTexts.size()); }
    // The first text given a number keeps it; false when the number already had one.
    bool Add(Word id, const String& text);
    // Every number that has a text, ascending.
    std::vector<Word> Numbers() const;

private:
    QHash<Word, String> FTexts;
};

// Reads a language script. True when it was read: texts then holds exactly its numbered texts.
// False leaves texts as it was and sets error to a message naming the file, the line and the fault.
bool LoadLanguageRcFile(const String& fileName, TLanguageTexts& texts, String& error);
// The same, raising EReadError with that message.
TLanguageTexts LoadLanguageRcFile(const String& fileName);
