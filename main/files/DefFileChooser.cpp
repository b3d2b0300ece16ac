/*
 * Lists the definition files of a folder, has a registered chooser show them and turns the picked
 * entry back into a file name. SelectDefinitionFile drives the other two functions: the sorted
 * entries come first, then the preselected index into them, and the index left in the choice by
 * the chooser selects the result.
 */
#include "files/DefFileChooser.h"

#include "files/IoUserInterface.h"
#include "foundation/FileNames.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "platform/rtl/SysUtils.h"

#include <QDir>

#include <algorithm>

QStringList DefinitionFileEntries(const String& AFolder, bool AExcludeSymbols)
{
    static const char* const excluded[] = {"D2W", "DXF", "TXT", "TYP", "IPS"};
    QStringList entries;
    const QDir folder(AFolder);
    for (const QFileInfo& file : folder.entryInfoList(QDir::Files | QDir::Readable)) {
        const String name = file.fileName();
        const String upper = name.toUpper();
        if (!upper.endsWith(QLatin1String(".DEF")))
            continue;
        // The parts match anywhere in the name: MYDXF2.DEF is left out because it contains DXF.
        if (std::any_of(std::begin(excluded), std::end(excluded),
                        [&](const char* part) { return upper.contains(QLatin1String(part)); }))
            continue;
        if (AExcludeSymbols && upper.contains(QLatin1String("SYM")))
            continue;
        const String title = ReadFileTitleLine(file.filePath());
        entries.append(IsBlank(title) ? name : name + QLatin1String(" [") + title + u']');
    }
    std::sort(entries.begin(), entries.end(),
              [](const String& A, const String& B) { return AnsiCompareText(A, B) < 0; });
    return entries;
}

int PreselectedDefinitionEntry(const QStringList& AEntries, const String& AFileName)
{
    if (AEntries.isEmpty())
        return -1;
    // The first entry stands when no name is given or none matches.
    int selected = 0;
    if (!AFileName.isEmpty())
        for (int i = 0; i < AEntries.size(); ++i)
            if (AEntries[i].contains(AFileName, Qt::CaseInsensitive))
                selected = i;
    return selected;
}

bool SelectDefinitionFile(Word AKindTextNo, String& AFileName, bool AExcludeSymbols)
{
    const auto& choose = IoUserInterface().SelectDefinitionFile;
    if (!choose)
        return false;
    String kind = GetLanguageTextNoHotkey(AKindTextNo);
    // Cuts the menu dots off before the text goes into the caption: "Netlist..." becomes
    // "Netlist".
    const qsizetype dots = kind.indexOf(QLatin1String(".."));
    if (dots >= 0)
        kind.truncate(dots);
    TDefinitionChoice choice;
    choice.Caption = Format(GetLanguageText(1988), {kind});
    choice.OkCaption = GetLanguageText(119);
    choice.CancelCaption = GetLanguageText(56);
    choice.Entries = DefinitionFileEntries(ProgramFolder(), AExcludeSymbols);
    choice.ItemIndex = PreselectedDefinitionEntry(choice.Entries, AFileName);
    // With no entries the index starts at -1, and the range test refuses it even if the chooser
    // confirms. AFileName changes only after this test.
    if (!choose(choice) || choice.ItemIndex < 0 || choice.ItemIndex >= choice.Entries.size())
        return false;
    const String entry = choice.Entries[choice.ItemIndex];
    // The entry is display text: "IMPORT.DEF [Board import]" is cut to "IMPORT.DEF " and trimmed
    // to "IMPORT.DEF".
    const qsizetype bracket = entry.indexOf(u'[');
    AFileName = Trim(bracket < 0 ? entry : entry.left(bracket));
    return true;
}
