/*
 * Turns the command line into switches, lays those over the loaded settings, and edits the mask,
 * list and title texts of the main window. ParseGlimmarSwitches fills a TGlimmarSwitches, and
 * ApplySwitches then changes the TConfigGlimmar that ConfigWindowLines describes, so the lines
 * show the switched values only when asked for afterwards. The text functions work on copies, keep
 * no state between calls and return the new text or list; only InsertDatafieldCode also moves a
 * caret of the caller.
 */
#include "tools/symboldoc/core/GlimmarStartup.h"

#include "foundation/Paths.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace symboldoc {

namespace {

bool IsSeparator(QChar AChar)
{
    return AChar == u'\\' || AChar == u'/';
}

// The argument without its "/" or "-", when it has one.
std::optional<String> SwitchBody(const String& AArgument)
{
    const String A = AArgument.trimmed();
    // A lone "/" or "-" is no switch: at least one character must follow the sign.
    if (A.size() < 2 || (A[0] != u'/' && A[0] != u'-'))
        return std::nullopt;
    return A.mid(1);
}

bool HasSwitch(const QStringList& AArguments, const char* AName)
{
    // The whole body has to match, so "/PROJECTDIR:x" does not count as "/P", nor "/SYMBOLDIR" as
    // some shorter switch.
    for (const String& A : AArguments)
        if (const std::optional<String> Body = SwitchBody(A))
            if (Body->compare(QLatin1String(AName), Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

// The first argument with the prefix decides, even when its value is empty; an empty result
// therefore stands for both "not given" and "given without a value". "/SYMBOLDIR:/lib" gives
// "/lib".
String SwitchValue(const QStringList& AArguments, const char* AName)
{
    const QLatin1String Name(AName);
    for (const String& A : AArguments) {
        const std::optional<String> Body = SwitchBody(A);
        if (!Body || !Body->startsWith(Name, Qt::CaseInsensitive))
            continue;
        // The cut to 1000 comes before the colon is dropped, so a value typed after ":" keeps at
        // most 999 characters.
        String Value = Body->mid(Name.size()).left(1000);
        if (Value.startsWith(u':'))
            Value.remove(0, 1);
        return Value;
    }
    return {};
}

// What an item needs to stay one item in the comma list.
bool NeedsQuotes(const String& AItem)
{
    for (const QChar C : AItem)
        if (C == u' ' || C == u',' || C == u'"' || C == u'\t')
            return true;
    // An empty item is written as a pair of double quotes, which keeps its place between the
    // commas; DecodeItemList still drops it.
    return AItem.isEmpty();
}

// The file-name part of a mask: after its last separator.
String FileNamePart(const String& AText)
{
    for (qsizetype I = AText.size() - 1; I >= 0; --I)
        if (IsSeparator(AText[I]))
            return AText.mid(I + 1);
    return AText;
}

bool IsMaskSeparator(QChar AChar)
{
    return AChar == u'|' || AChar == u';';
}

} // namespace

TGlimmarSwitches ParseGlimmarSwitches(const QStringList& AArguments)
{
    TGlimmarSwitches S;
    S.Batch = HasSwitch(AArguments, "B");
    S.ShowConfig = HasSwitch(AArguments, "C");
    S.Help = HasSwitch(AArguments, "H") || HasSwitch(AArguments, "?");
    S.Project = HasSwitch(AArguments, "P");
    S.SymbolDir = SwitchValue(AArguments, "SYMBOLDIR");
    S.ProjectDir = SwitchValue(AArguments, "PROJECTDIR");
    S.IniFile = SwitchValue(AArguments, "INIFILE");
    return S;
}

String ApplicationIniPath(const String& AHomeDir, const String& AIniFile)
{
    String Name =
        AIniFile.isEmpty() ? QStringLiteral("GLIMMAR.INI") : QStringLiteral("GLIMMAR_") + AIniFile;
    // The test is for an extension, not for ".INI": "test" becomes "GLIMMAR_test.INI", while
    // "test.cfg" stays "GLIMMAR_test.cfg".
    if (QFileInfo(Name).suffix().isEmpty())
        Name += QStringLiteral(".INI");
    return FileInFolder(AHomeDir, Name);
}

bool LibraryFolderExists(const String& ALibrary)
{
    // The first entry's folder: a library text may hold several entries and file masks.
    String Folder = ALibrary.section(u'|', 0, 0).section(u';', 0, 0).trimmed();
    if (Folder.startsWith(u'['))
        Folder.remove(0, 1);
    if (Folder.endsWith(u']'))
        Folder.chop(1);
    Folder.replace(u'\\', u'/');
    if (FileNamePart(Folder).contains(u'*') || FileNamePart(Folder).contains(u'?'))
        Folder = Folder.left(Folder.lastIndexOf(u'/'));
    return !Folder.isEmpty() && QFileInfo(Folder).isDir();
}

void ApplySwitches(TConfigGlimmar& AConfig, const TGlimmarSwitches& ASwitches,
                   const String& AProgramSymbolDir)
{
    if (ASwitches.Project)
        AConfig.SymbolsInProject = true;
    // In batch the switch replaces the library unconditionally. Interactively a configured library
    // that exists wins over it.
    if (!ASwitches.SymbolDir.isEmpty() &&
        (ASwitches.Batch || !LibraryFolderExists(AConfig.SymbolLibrary)))
        AConfig.SymbolLibrary = ASwitches.SymbolDir;
    if (!ASwitches.ProjectDir.isEmpty()) {
        const String Name = FileNamePart(ASwitches.ProjectDir);
        // A path whose last part is no existing folder is taken as the project file itself.
        // "/out/" has an empty last part and becomes "/out/GLIMMAR", whether or not the folder
        // exists.
        if (!Name.isEmpty() && !QFileInfo(ASwitches.ProjectDir).isDir())
            AConfig.ProjectFilename = ASwitches.ProjectDir;
        else
            AConfig.ProjectFilename =
                QDir(ASwitches.ProjectDir).filePath(QStringLiteral("GLIMMAR"));
    }
    // Has to come after the /SYMBOLDIR step, because it tests the library which that step may just
    // have set. A batch run keeps a missing library instead of quietly documenting another one.
    if (!ASwitches.Batch && !LibraryFolderExists(AConfig.SymbolLibrary))
        AConfig.SymbolLibrary = AProgramSymbolDir;
}

QStringList ConfigWindowLines(const TConfigGlimmar& AConfig, bool ABatch)
{
    QStringList Lines;
    if (ABatch)
        Lines << QStringLiteral("Automatic batch execution");
    if (AConfig.SymbolsInProject) {
        Lines << QStringLiteral("Documentation of symbols in current project");
    } else {
        Lines << QStringLiteral("Documentation of symbol library");
        Lines << QStringLiteral("Symbol library: ") + AConfig.SymbolLibrary;
    }
    Lines << QStringLiteral("Page header: ") + AConfig.HeaderFilename;
    if (AConfig.MakeList)
        Lines << QStringLiteral("Make symbol list with page header ") + AConfig.ListPageheader;
    Lines << QStringLiteral("New glimmar-projects title: ") + AConfig.ProjectFilename;
    return Lines;
}

// The items a b and c become '"a b",c', and an item x"y is written as "x""y".
String EncodeItemList(const QStringList& AItems)
{
    QStringList Parts;
    for (const String& Item : AItems) {
        if (NeedsQuotes(Item)) {
            String Inner = Item;
            Inner.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            Parts << u'"' + Inner + u'"';
        } else {
            Parts << Item;
        }
    }
    return u'\'' + Parts.join(u',') + u'\'';
}

QStringList DecodeItemList(const String& AText)
{
    String Text = AText;
    // The settings file gives the text back without its single quotes; a copy from elsewhere
    // may still carry them.
    if (Text.size() >= 2 && Text.startsWith(u'\'') && Text.endsWith(u'\''))
        Text = Text.mid(1, Text.size() - 2);
    QStringList Items;
    String Item;
    bool Quoted = false;
    // Trims the collected item, so blanks at its ends are lost even when they stood inside the
    // quotes.
    const auto Flush = [&] {
        if (!Item.trimmed().isEmpty())
            Items << Item.trimmed();
        Item.clear();
    };
    for (qsizetype I = 0; I < Text.size(); ++I) {
        const QChar C = Text[I];
        if (Quoted) {
            if (C == u'"' && I + 1 < Text.size() && Text[I + 1] == u'"') {
                Item += u'"';
                ++I;
            } else if (C == u'"') {
                Quoted = false;
            } else {
                Item += C;
            }
        } else if (C == u'"') {
            Quoted = true;
        } else if (C == u',') {
            Flush();
        } else {
            Item += C;
        }
    }
    // No comma follows the last item, so it is stored here.
    Flush();
    return Items;
}

String NormaliseMaskText(const String& AText)
{
    String Text = AText;
    if (Text.isEmpty())
        return Text;
    if (!Text.endsWith(u']') && !IsSeparator(Text.back()) && !Text.contains(u'*') &&
        !Text.contains(u'?'))
        Text += u'/';
    if (!Text.trimmed().isEmpty() && FileNamePart(Text).isEmpty())
        Text += u'*';
    return Text;
}

String MergeMaskText(const String& AText, int ACaret, const String& AEntry)
{
    if (ACaret <= 0 || AText.trimmed() == QStringLiteral("*"))
        return AEntry;
    if (ACaret >= AText.size()) {
        if (AText.endsWith(u';') || AText.endsWith(u'|'))
            return AText + AEntry;
        return AText + u'|' + AEntry;
    }
    // Inside the text: after the entry the caret stands in, so no entry is cut.
    qsizetype End = ACaret;
    // With the caret at 1 in "a;b", the entry c gives "a|c;b": the old separator stays in front of
    // the following entry.
    while (End < AText.size() && !IsMaskSeparator(AText[End]))
        ++End;
    if (End >= AText.size())
        return AText + u'|' + AEntry;
    return AText.left(End) + u'|' + AEntry + AText.mid(End);
}

QStringList AddRecentMask(const QStringList& AItems, const String& AMask)
{
    QStringList Items = AItems;
    // A mask already listed keeps its place and is not moved to the front; the comparison minds
    // the case.
    if (AMask.isEmpty() || Items.contains(AMask))
        return Items;
    Items.prepend(AMask);
    while (Items.size() > 10)
        Items.removeLast();
    return Items;
}

const QStringList& DatafieldCodes()
{
    // The order is the item number InsertDatafieldCode takes, so a code moved here changes what an
    // item inserts.
    static const QStringList Codes = {QStringLiteral("[SYMBOLLIBRARY]"),
                                      QStringLiteral("[SYMBOLLIBRARYPATH]"),
                                      QStringLiteral("[SYMBOLSMODIFIEDDATE]"),
                                      QStringLiteral("[PROJECTTITLE]"),
                                      QStringLiteral("[PROJECTFILENAME]"),
                                      QStringLiteral("[PROJECTFULLPATH]"),
                                      QStringLiteral("[DATE]")};
    return Codes;
}

String InsertDatafieldCode(const String& AText, int& ACaret, int AItem)
{
    if (AItem < 0 || AItem >= DatafieldCodes().size())
        return AText;
    // A caret outside the text is pulled to its nearest end. Item 6 at caret 1 of "ab" gives
    // "a[DATE] b" and leaves the caret at 8.
    const int At = qBound(0, ACaret, int(AText.size()));
    const String Code = DatafieldCodes()[AItem] + u' ';
    ACaret = At + int(Code.size());
    return AText.left(At) + Code + AText.mid(At);
}

} // namespace symboldoc
