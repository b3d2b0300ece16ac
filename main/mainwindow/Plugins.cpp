/*
 * Builds the plug-in list from the lines of MIFList, where each line names a module file and
 * carries macro texts such as "#S(Ctrl+F9)#". LoadFromMIFList reads each module file through
 * LoadFromFile, which adds its entries by way of AddPlugin and IndexAdd in order of their index.
 * The macro values of a line are then put on the last entry read from that file. From then on that
 * entry's setters write changes back into the same line, so MIFList holds the current state.
 */
#include "mainwindow/Plugins.h"

#include "foundation/FileNames.h"
#include "foundation/Language.h"
#include "foundation/Paths.h"
#include "foundation/ProgramState.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"

#include <QFileInfo>

namespace {

// The number before the comma, 0 when it is none.
int NumberOf(const String& AText)
{
    bool Ok = false;
    // The whole trimmed text has to be a number: " 12 " gives 12, while "12a" gives 0.
    const int Value = AText.trimmed().toInt(&Ok);
    return Ok ? Value : 0;
}

// The macro's span from its opening through ")#" and one character more; -1 when it has none.
qsizetype MacroEnd(const String& AOpening, const String& AText, qsizetype& AStart)
{
    // AStart is also set when the terminator is missing and -1 is returned.
    AStart = AText.indexOf(AOpening);
    if (AStart < 0)
        return -1;
    const qsizetype Term = AText.indexOf(QLatin1String(")#"), AStart + AOpening.size());
    // In "#R(1)# #S(F9)#" the opening "#R(" is at 0 and its ")#" at 4, so the end is 7 and the
    // blank belongs to the span. The qMin keeps the end inside the text when the macro comes last.
    return Term < 0 ? -1 : qMin(Term + 3, AText.size());
}

} // namespace

// In "#R(1)# #S(F9)#" the opening "#S(" starts at 7, the value at 10 and the terminator at 12,
// which gives "F9".
String GetMacroValue(const String& AOpening, const String& AText)
{
    const qsizetype Start = AText.indexOf(AOpening);
    if (Start < 0)
        return {};
    const qsizetype From = Start + AOpening.size();
    const qsizetype Term = AText.indexOf(QLatin1String(")#"), From);
    return Term < 0 ? String() : AText.mid(From, Term - From);
}

String SetMacroValue(const String& AOpening, const String& AText, const String& AValue)
{
    String Result = AText;
    qsizetype Start = -1;
    if (AText.contains(AOpening)) {
        const qsizetype End = MacroEnd(AOpening, AText, Start);
        if (End >= 0)
            Result.remove(Start, End - Start);
        if (!AValue.trimmed().isEmpty())
            Result.insert(Start, AOpening + AValue + QStringLiteral(")#"));
    } else if (!AValue.trimmed().isEmpty()) {
        // The blank in front separates the new macro from the text before it; an empty text
        // therefore becomes " #R(1)#".
        Result += u' ' + AOpening + AValue + QStringLiteral(")#");
    }
    return Result;
}

String RemoveMacro(const String& AOpening, const String& AText)
{
    return SetMacroValue(AOpening, AText, String());
}

// TPlugin

TModulType TPlugin::ModulType() const
{
    const String Ext = GetFileNamePart(1, FFileName).toLower();
    if (Ext == u".dll")
        return mt_dll;
    if (Ext == u".exe")
        return mt_exe;
    if (Ext == u".pai")
        return mt_pai;
    return mt_unknown;
}

String TPlugin::ModuleFile() const
{
    // Only the ".dll" type is mapped to another name; the other types keep the file name as the
    // module file gives it.
    const String Name =
        ModulType() == mt_dll ? GetFileNamePart(3, FFileName) + QStringLiteral(".so") : FFileName;
    return FileInFolder(ProgramFolder(), Name);
}

bool TPlugin::PluginExists() const
{
    try {
        return QFileInfo(ModuleFile()).isFile();
    } catch (const Exception&) {
        // A name that leaves the program folder is no module of it.
        return false;
    }
}

bool TPlugin::MenuIs(const String& AMenu) const
{
    return FMenu.compare(AMenu, Qt::CaseInsensitive) == 0;
}

// A page entry depends on the page selection alone. Any other entry shows for a single selection
// when its status has bit 1 and its drawing tool is the current command, or for a multiple
// selection when it has bit 2, whatever the command. With status 3 both ways are open.
bool TPlugin::MenuItemVisible(int ACurCmd, bool ASingleSelect, bool AMultiSelect,
                              bool APageSelect) const
{
    if (FIsPageMenuItem)
        return APageSelect;
    return (ACurCmd == FKvnCmd && SingleSelect() && ASingleSelect) ||
           (MultiSelect() && AMultiSelect);
}

// Needs the owning list and the module's name. FMIFName is set only at the end of
// LoadFromMIFList's work on an entry, so a SetRun call during LoadFromFile changes the field and
// leaves the settings line alone.
void TPlugin::StoreMacro(const char* AOpening, const String& AValue)
{
    if (!FPluginList || FMIFName.isEmpty())
        return;
    TStringList* List = FPluginList->MIFList();
    const int Line = List->IndexOfName(FMIFName);
    if (Line < 0)
        return;
    const String Value =
        SetMacroValue(QString::fromLatin1(AOpening), List->ValueFromIndex(Line), AValue);
    // With no macro left the line is written as the name and the separator, so the module itself
    // stays listed.
    if (Value.trimmed().isEmpty())
        List->SetStrings(Line, FMIFName + List->NameValueSeparator());
    else
        List->SetValueFromIndex(Line, Value);
}

void TPlugin::SetShortCut(const String& AValue)
{
    FShortCut = AValue;
    StoreMacro("#S(", AValue);
}

void TPlugin::SetButton(const String& AValue)
{
    FButton = AValue;
    StoreMacro("#B(", AValue);
}

void TPlugin::SetRun(const String& AValue)
{
    FRun = AValue;
    StoreMacro("#R(", AValue);
}

// TPluginList

TPluginList::TPluginList() : FMIFList(std::make_unique<TStringList>()) {}

TPluginList::~TPluginList() = default;

void TPluginList::Clear()
{
    FItems.clear();
}

void TPluginList::IndexAdd(std::unique_ptr<TPlugin> APlugin)
{
    auto At = FItems.begin();
    // The "<=" steps past equal indexes: a new 20 put into 10, 20, 30 lands between 20 and 30.
    while (At != FItems.end() && (*At)->ItemIndex() <= APlugin->ItemIndex())
        ++At;
    FItems.insert(At, std::move(APlugin));
}

TPlugin* TPluginList::AddPlugin(int AIndex, const String& ACaption, const String& AMenu,
                                const String& ACommandName, const String& AParmStr)
{
    auto P = std::make_unique<TPlugin>();
    P->FCaption = ACaption;
    P->FMenu = AMenu;
    P->FParmStr = AParmStr;
    P->FPluginList = this;
    P->FItemIndex = AIndex;
    // File name, drawing tool, status and flag; a number counts only when its comma follows.
    const QStringList Parts = ACommandName.split(u',');
    // "tool.dll,12,3,P" gives drawing tool 12 and status 3 | 16384 = 16387. "tool.dll,12" has only
    // two parts, so the drawing tool stays 0.
    P->FFileName = Parts.at(0);
    if (Parts.size() > 2)
        P->FKvnCmd = NumberOf(Parts.at(1));
    if (Parts.size() > 3) {
        P->FStatus = NumberOf(Parts.at(2));
        if (Parts.at(3).startsWith(u'P', Qt::CaseInsensitive))
            P->FStatus |= TPlugin::ProjectOnlyBit;
    }
    // The pointer is taken before the move empties P. The list owns the entry, so the pointer is
    // good only until Clear.
    TPlugin* Result = P.get();
    IndexAdd(std::move(P));
    return Result;
}

TPlugin* TPluginList::LoadFromFile(const String& AFileName)
{
    TPlugin* Last = nullptr;
    if (!QFileInfo(AFileName).isFile())
        return nullptr;
    try {
        TIniFile Ini(AFileName);
        const String Section = QStringLiteral("Plugin");
        const String Lang = GetLanguageCode();
        // Entries are numbered without gaps: the first one lacking a menu, name, command or
        // positive index ends the reading, and later numbers are not looked at.
        for (int N = 1; N <= 9; ++N) {
            const String No = QString::number(N);
            const String Menu = Ini.ReadString(Section, QStringLiteral("Menu") + No, String());
            if (Menu.trimmed().isEmpty())
                break;
            String Name = Ini.ReadString(Section, QStringLiteral("Name") + No, String());
            if (Name.trimmed().isEmpty())
                break;
            // A name for the current language takes precedence; the plain name is the default when
            // there is none.
            Name = Ini.ReadString(Section, Lang + QStringLiteral("_Name") + No, Name);
            const String Cmd = Ini.ReadString(Section, QStringLiteral("Cmd") + No, String());
            if (Cmd.trimmed().isEmpty())
                break;
            const String Parm = Ini.ReadString(Section, QStringLiteral("Parm") + No, String());
            const String Run = Ini.ReadString(Section, QStringLiteral("Run") + No, String());
            const int Index = NumberOf(
                Ini.ReadString(Section, QStringLiteral("Index") + No, QStringLiteral("0")));
            const String Page =
                Ini.ReadString(Section, QStringLiteral("PageMenuItem") + No, String());
            if (Index < 1)
                break;
            Last = AddPlugin(Index, Name, Menu, Cmd, Parm);
            if (!Run.trimmed().isEmpty())
                Last->SetRun(Run);
            if (!Page.trimmed().isEmpty())
                Last->SetIsPageMenuItem(true);
        }
    } catch (const Exception&) {
        // An unreadable module file keeps the entries read so far.
    }
    return Last;
}

void TPluginList::LoadFromMIFList()
{
    Clear();
    for (int I = 0; I < FMIFList->Count(); ++I) {
        const String Name = FMIFList->Names(I);
        String File;
        try {
            File = FileInFolder(ProgramFolder(), Name);
        } catch (const Exception&) {
            // A name that leaves the program folder is passed over, but its line remains in
            // MIFList.
            continue;
        }
        if (TPlugin* Last = LoadFromFile(File)) {
            const String Value = FMIFList->ValueFromIndex(I);
            // The fields are set directly, since the values come from the very line the setters
            // would write to.
            Last->FRun = GetMacroValue(QStringLiteral("#R("), Value);
            Last->FShortCut = GetMacroValue(QStringLiteral("#S("), Value);
            Last->FButton = GetMacroValue(QStringLiteral("#B("), Value);
            Last->FMIFName = Name;
        }
    }
    // Clear has destroyed the former entries, so menus built from them no longer count as valid.
    FPopupMenuValid = false;
    FToolsMenuValid = false;
}
