// The Tools menu: the plug-in entries of the module files and the user's tools, and running them.

#include "mainwindow/ToolsMenu.h"

#include "commandcontrol/CmdCtrl.h"
#include "commandcontrol/DispatchedHandlers.h"
#include "commandcontrol/DocumentWindow.h"
#include "commandcontrol/MainActions.h"
#include "database/library/client/KvnDBDlg.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/Paths.h"
#include "foundation/ProcessServices.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "foundation/gui/UiHelpers.h"
#include "mainwindow/FileDialogs.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/Plugins.h"
#include "mainwindow/bars/SpeedBars.h"
#include "mainwindow/dialogs/ModulesDialog.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/system/SharedLibrary.h"
#include "uicore/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QToolButton>
#include <QUrl>

namespace {

// The document window's handlers this file calls by name.
const TDispatchedDocHandler ShowFileListDialogHandler("ShowFileListDialog");
// The tool entries' markers.
const TDispatchedDocHandler ListsLoadPartListClickHandler("ListsLoadPartListClick");
const TDispatchedDocHandler ListsLDCompListFileClickHandler("ListsLDCompListFileClick");
const TDispatchedDocHandler LpOrderExportHandler("LpOrderExport");
const TDispatchedDocHandler SolarOrderExportHandler("SolarOrderExport");
const TDispatchedDocHandler CalculationExportHandler("CalculationExport");
const TDispatchedDocHandler MarkersOnOffHandler("MarkersOnOff");

} // namespace

namespace {

// Holds the registered runner, built at the first call so that registration does not depend on the
// order of static initialisation. While it is empty, ExecutePlugin shows a message instead of
// loading anything.
TPluginRunner& Runner()
{
    static TPluginRunner Value;
    return Value;
}

TToolApplications& Applications()
{
    static TToolApplications Value;
    return Value;
}

std::function<void*()>& ApplicationProvider()
{
    static std::function<void*()> Value;
    return Value;
}

TShellOpener& Opener()
{
    static TShellOpener Value;
    return Value;
}

// Replaces the first occurrence of the macro, matched without case.
void ReplaceFirst(String& AText, const char* AMacro, const String& AValue)
{
    // Nothing happens when the macro is absent, and a second occurrence of the same macro stays in
    // the text.
    const qsizetype At = AText.indexOf(QLatin1String(AMacro), 0, Qt::CaseInsensitive);
    if (At >= 0)
        AText.replace(At, qsizetype(qstrlen(AMacro)), AValue);
}

// Removes a marker from its opening through ")#" and one character more, when ")#" follows.
bool RemoveMarker(String& AText, const char* AOpening)
{
    const qsizetype At = AText.indexOf(QLatin1String(AOpening), 0, Qt::CaseInsensitive);
    if (At < 0)
        return false;
    // Each opening passed in has three characters, so the search for the end starts right behind
    // it.
    const qsizetype Term = AText.indexOf(QLatin1String(")#"), At + 3);
    if (Term < 0)
        return false;
    // The extra character is meant for the blank behind a marker: "#R(1)# calc.exe" has ")#" at 4,
    // loses 7 characters and leaves "calc.exe". qMin covers a marker that ends the text.
    AText.remove(At, qMin(Term + 3, AText.size()) - At);
    return true;
}

// The database editor's arguments for a command line: the component database in use.
String DatabaseEditorParams()
{
    QStringList Items;
    // Each argument is quoted by itself, so that a path with blanks remains one argument after the
    // join.
    for (const String& Argument : kvndbdlg::BuildDatabaseEditorArguments())
        Items << QuoteCommandLineItem(Argument, false);
    return Items.join(u' ');
}

// Empty while the home folder does not differ. Otherwise the quotes enclose the switch and the
// folder together, which keeps a folder with blanks in one argument.
String NetSwitch()
{
    return HomeDiffers() ? u'"' + QStringLiteral("/N") + HomeFolder() + u'"' : String();
}

QMenu* ToolMenuOf(const QWidget* AForm)
{
    return FindMainMenu(AForm, QStringLiteral("ToolMenu"));
}

// The item at a position of the menu, made when the menu is shorter.
QAction* ItemAt(QMenu* AMenu, int AIndex)
{
    // Asking for index 5 in a menu of three items adds three empty ones.
    while (AMenu->actions().size() <= AIndex)
        AMenu->addAction(String());
    return AMenu->actions().at(AIndex);
}

// Each extension is paired with the number that ToolExecute passes to the ShowFileListDialog
// handler as its first argument.
constexpr const char* ListExtensions[][2] = {{".PFF", "0"}, {".CFF", "1"}, {".TFF", "2"},
                                             {".CBF", "3"}, {".PLC", "4"}, {".CNF", "5"},
                                             {".COF", "6"}};

} // namespace

void SetPluginLibraryRunner(TPluginRunner ARunner)
{
    Runner() = std::move(ARunner);
}

const TPluginRunner& PluginLibraryRunner()
{
    return Runner();
}

void SetToolApplications(TToolApplications AApplications)
{
    Applications() = std::move(AApplications);
}

const TToolApplications& ToolApplications()
{
    return Applications();
}

// The provider is kept, not its result: ExecuteScriptFile asks it again for every script it runs.
void SetScriptApplication(std::function<void*()> AProvider)
{
    ApplicationProvider() = std::move(AProvider);
}

const std::function<void*()>& ScriptApplication()
{
    return ApplicationProvider();
}

void SetShellOpener(TShellOpener AOpener)
{
    Opener() = std::move(AOpener);
}

bool ShellOpen(const String& ATarget)
{
    // A registered opener takes every target and its answer is final; the checks below apply only
    // without one.
    if (Opener())
        return Opener()(ATarget);
    if (ATarget.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        ATarget.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return OpenWebPage(ATarget);
    // Only a file that exists goes to the desktop, never a command.
    return QFileInfo(ATarget).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(ATarget));
}

// Each macro is replaced once. "%SYSDIR%" does not match inside "%SYSDIR8%", because the percent
// sign closes it, so the order of the two does not matter. All the values are worked out even for
// a command that contains no macro.
String ExpandToolMacros(const String& ACommand)
{
    String Text = ACommand;
    ReplaceFirst(Text, "%SYSDIR%", ProgramFolder());
    ReplaceFirst(Text, "%SYSDIR8%", GetShortPath(ProgramFolder()));
    ReplaceFirst(Text, "%HOMEDIR%", HomeFolder());
    ReplaceFirst(Text, "%HOMEDIR8%", GetShortPath(HomeFolder()));
    ReplaceFirst(Text, "%DATABASE%", DatabaseEditorParams());
    ReplaceFirst(Text, "%NET%", NetSwitch());
    ReplaceFirst(Text, "%PROGTYPE%", QString::number(ProgramType()));
    return Text;
}

// Leaves the bare command. "$#B(x.bmp)# #R(1)# calc.exe #P#" loses the dollar sign, then the two
// bracketed markers with their blanks, then "#P#", and is trimmed to "calc.exe". ASwitchable
// becomes true only for an "#R(" that is closed by ")#".
String StripToolMarkers(const String& ACommand, bool& ASwitchable)
{
    String Text = ACommand;
    if (Text.startsWith(u'$'))
        Text.remove(0, 1);
    RemoveMarker(Text, "#B(");
    ASwitchable = RemoveMarker(Text, "#R(");
    RemoveMarker(Text, "#S(");
    const qsizetype P = Text.indexOf(QLatin1String("#P#"), 0, Qt::CaseInsensitive);
    if (P >= 0)
        Text.remove(P, 3);
    return Text.trimmed();
}

// The main window's side

TPluginList* TMainForm::Plugins() const
{
    return FPlugins.get();
}

// Reads the list of module files from the settings and loads the plug-ins from it. It can run
// again after a change; InitToolsMenu has to follow, since the menu items carry pointers to the
// plug-ins loaded here.
void TMainForm::InitPlugins()
{
    if (!FPlugins)
        FPlugins = std::make_unique<TPluginList>();
    if (Defs())
        Defs()->ReadPluginsSection(FPlugins->MIFList());
    FPlugins->LoadFromMIFList();
    InvalidatePopupPlugins();
    // The pop-up menu binds its five plug-in items from this list.
    SetPopupPluginProvider([this] {
        std::vector<TPopupPlugin> Result;
        // Runs whenever the pop-up menu asks, so it sees the list as it is then. The entries hold
        // bare TPlugin pointers, which PluginClick compares with the list in use before running
        // one.
        for (int I = 0; FPlugins && I < FPlugins->Count(); ++I) {
            TPlugin* P = FPlugins->Items(I);
            TPopupPlugin Entry;
            Entry.Caption = P->Caption();
            Entry.IsPopup = P->MenuIs(QStringLiteral("Popup"));
            Entry.ModuleExists = P->PluginExists();
            Entry.MenuItemVisible = [P](TKvnCommand ACmd, bool ASingle, bool AMulti, bool APage) {
                return P->MenuItemVisible(int(ACmd), ASingle, AMulti, APage);
            };
            Entry.Run = [this, P] {
                // PluginClick finds the plug-in through its sender, so a temporary object carries
                // the pointer in the same property a tool button uses.
                QObject Sender;
                Sender.setProperty("Plugin", QVariant::fromValue(static_cast<void*>(P)));
                PluginClick(&Sender);
            };
            Result.push_back(std::move(Entry));
        }
        return Result;
    });
}

// Fills the menu from the top with plug-ins, a separator and the user's tools, using the existing
// items again. AFirst marks the program's start: entries that need a project stay hidden, and
// entries stored as running are started. Later rebuilds only show their state.
void TMainForm::InitToolsMenu(bool AFirst)
{
    QMenu* Menu = ToolMenuOf(this);
    if (!Menu)
        return;
    if (FBars)
        FBars->ClearToolsBtns();
    for (QAction* Item : Menu->actions()) {
        Item->setVisible(false);
        // A slot this build leaves unused keeps no caption and no pointer to a freed plug-in.
        Item->setSeparator(false);
        Item->setText(String());
        Item->setData(QVariant());
        if (!Item->shortcut().isEmpty()) {
            Item->setShortcut({});
            if (CmdCtrl())
                CmdCtrl()->SingleShortCuts().CheckAddRemove(Item);
        }
        // Items are used again, so without this an old click handler would stay beside the new one
        // and one click would run two entries.
        Item->disconnect(this);
    }
    // An empty text gives an empty key sequence, which leaves the item without a shortcut and is
    // not registered with the command control.
    const auto SetShortCut = [this](QAction* AItem, const String& AText) {
        const QKeySequence Key(AText, QKeySequence::PortableText);
        AItem->setShortcut(Key);
        if (CmdCtrl() && !Key.isEmpty()) {
            CmdCtrl()->SingleShortCuts().CheckAdd(AItem);
            FToolsHasShortCuts = true;
        }
    };
    int J = 0;
    if (FPlugins && !FPlugins->ToolsMenuValid()) {
        for (int I = 0; I < FPlugins->Count(); ++I) {
            TPlugin* P = FPlugins->Items(I);
            if (!P->MenuIs(QStringLiteral("Tools")) || !P->PluginExists())
                continue;
            QAction* Item = ItemAt(Menu, J);
            Item->setSeparator(false);
            Item->setText(P->Caption());
            // PluginClick reads the plug-in back from here.
            Item->setData(QVariant::fromValue(static_cast<void*>(P)));
            Item->setVisible(!(AFirst && P->ProjectOnly()));
            // Only switchable entries show a check.
            Item->setCheckable(!P->Run().isEmpty());
            Item->setChecked(false);
            Item->setEnabled(true);
            connect(Item, &QAction::triggered, this, [this, Item] { PluginClick(Item); });
            SetShortCut(Item, P->ShortCut());
            if (!P->Button().trimmed().isEmpty() && FBars)
                if (QToolButton* Btn = FBars->AddToolButton(P->Button(), true)) {
                    Btn->setProperty("Plugin", QVariant::fromValue(static_cast<void*>(P)));
                    Btn->setToolTip(P->Caption());
                    Btn->disconnect(this);
                    connect(Btn, &QToolButton::clicked, this, [this, Btn] { PluginClick(Btn); });
                }
            if (P->Run() == u"1") {
                // PluginClick switches an entry off when its state is "1", so the state goes to
                // "0" first. The click then starts the plug-in and sets "1" again.
                if (AFirst) {
                    P->SetRun(QStringLiteral("0"));
                    PluginClick(Item);
                }
                Item->setChecked(true);
            }
            ++J;
        }
    }
    // The separator takes a slot of its own. With two plug-ins it stands at 2 and the tools begin
    // at 3; without plug-ins there is none and they begin at 0.
    if (J > 0) {
        QAction* Separator = ItemAt(Menu, J);
        Separator->setSeparator(true);
        Separator->setVisible(true);
        ++J;
    }
    // ToolExecute and CommandProgramEnded add a tool's index to this number to find its menu item.
    Menu->setProperty("FirstTool", J);
    const int Tools = FTools.MenuNames ? FTools.MenuNames->Count() : 0;
    for (int I = 0; I < Tools; ++I) {
        const String Name = FTools.MenuNames->Strings(I);
        const String Cmd = FTools.ProgNames->Strings(I);
        QAction* Item = ItemAt(Menu, I + J);
        Item->setSeparator(false);
        Item->setText(Name);
        Item->setCheckable(Cmd.contains(QLatin1String("#R("), Qt::CaseInsensitive));
        Item->setChecked(false);
        // An entry marked "#P#" gets 1 and stays hidden at the program's start.
        const int Tag = Cmd.contains(QLatin1String("#P#"), Qt::CaseInsensitive) ? 1 : 0;
        Item->setData(Tag);
        Item->setVisible(AFirst ? Tag == 0 : !Name.trimmed().isEmpty());
        connect(Item, &QAction::triggered, this, [this, Item] { ToolsToolClick(Item); });
        // A tool that names a program is offered only while the program exists.
        const String Upper = Cmd.toUpper();
        // Three spellings are tried: followed by a blank, by a closing quote, or at the end of the
        // command. For "tools/calc.exe" in quotes with parameters behind it, the text up to the
        // extension is taken and the opening quote dropped, leaving tools/calc.exe.
        qsizetype M = Upper.indexOf(QLatin1String(".EXE "));
        if (M < 0)
            M = Upper.indexOf(QLatin1String(".EXE\""));
        if (M < 0 && Upper.endsWith(QLatin1String(".EXE")))
            M = Upper.size() - 4;
        if (M > 0) {
            String Program = Cmd.left(M + 4);
            if (Program.startsWith(u'"'))
                Program.remove(0, 1);
            Program = Defs() ? Defs()->GetSysDir(Program) : Program;
            Item->setEnabled(QFileInfo(FindProgramFile(Program)).isFile());
        }
        const String ShortCut = GetMacroValue(QStringLiteral("#S("), Cmd);
        if (!ShortCut.trimmed().isEmpty())
            SetShortCut(Item, ShortCut);
        const qsizetype B = Cmd.indexOf(QLatin1String("#B("), 0, Qt::CaseInsensitive);
        // A tool whose item is disabled gets no button either.
        if (B >= 0 && Item->isEnabled() && FBars) {
            String Rest = Cmd.mid(B + 3);
            ReplaceFirst(Rest, "%SYSDIR%", ProgramFolder());
            ReplaceFirst(Rest, "%SYSDIR8%", GetShortPath(ProgramFolder()));
            ReplaceFirst(Rest, "%HOMEDIR%", HomeFolder());
            ReplaceFirst(Rest, "%HOMEDIR8%", GetShortPath(HomeFolder()));
            // The picture's name ends at ")#". Without that end it stays empty and no button is
            // made.
            const qsizetype End = Rest.indexOf(QLatin1String(")#"));
            const String Picture = End >= 0 ? Rest.left(End) : String();
            if (!Picture.trimmed().isEmpty())
                if (QToolButton* Btn = FBars->AddToolButton(Picture, false)) {
                    // The index is stored as -(I + 1), so that 0, the value of a button without
                    // the property, names no tool. Tool 2 is stored as -3, and ToolsToolClick
                    // turns that back into 2.
                    Btn->setProperty("ToolTag", -(I + 1));
                    Btn->setToolTip(
                        String(Name).remove(Name.indexOf(u'&'), Name.contains(u'&') ? 1 : 0));
                    Btn->disconnect(this);
                    connect(Btn, &QToolButton::clicked, this, [this, Btn] { ToolsToolClick(Btn); });
                }
        }
        // At the start a tool stored as running is started again; the true tells ToolExecute to
        // start it rather than switch it off. A rebuild only sets the check.
        if (Cmd.contains(QLatin1String("#R(1)#"), Qt::CaseInsensitive)) {
            if (AFirst)
                ToolExecute(I, true);
            else
                Item->setChecked(true);
        }
    }
    if (FBars)
        FBars->RemoveUnusedToolButtons();
    // A rebuild follows the open documents as the menu state does.
    if (!AFirst)
        Updatemenus(false);
}

// Runs or switches a plug-in for a menu item, a tool button or the pop-up menu's temporary sender.
// An entry with state "1" is switched off; any other state runs the module, and only "0" becomes
// "1". An entry with an empty state therefore runs at each click and is never written back.
void TMainForm::PluginClick(QObject* ASender)
{
    // While a tool application holds the program, a click only brings that application to the
    // front.
    if (FInIdle) {
        if (ToolApplicationWait().BringToFront)
            ToolApplicationWait().BringToFront();
        return;
    }
    TPlugin* P = nullptr;
    if (auto* Item = qobject_cast<QAction*>(ASender))
        P = static_cast<TPlugin*>(Item->data().value<void*>());
    else if (ASender)
        P = static_cast<TPlugin*>(ASender->property("Plugin").value<void*>());
    // Only entries of the list in use count.
    bool Known = false;
    // Only the pointer is compared here; P is not read until it is known to belong to the list.
    for (int I = 0; P && FPlugins && I < FPlugins->Count(); ++I)
        Known = Known || FPlugins->Items(I) == P;
    auto* Item = qobject_cast<QAction*>(ASender);
    if (P && Known) {
        // This one program is also tracked by the command control: it is announced after the start
        // and asked to close when switched off.
        const bool Mcs =
            P->FileName().compare(QLatin1String("MrlMCS.exe"), Qt::CaseInsensitive) == 0;
        // Writes one line of the plug-in section, found by the module file's name. A plug-in
        // without such a name, or one no longer listed, is not written.
        const auto WriteBack = [this, P] {
            if (!Defs() || P->MIFName().isEmpty())
                return;
            const int Line = FPlugins->MIFList()->IndexOfName(P->MIFName());
            if (Line >= 0)
                Defs()->WritePlugin(Line, FPlugins->MIFList());
        };
        if (P->Run() != u"1") {
            String File;
            // Finding the module's file can throw. The message is then shown and neither program
            // nor state changes.
            try {
                File = P->ModuleFile();
            } catch (const Exception& E) {
                ErrorMessageBox(E.Message());
                return;
            }
            switch (P->ModulType()) {
            case mt_dll:
                // The module is kept because its windows may outlive this call; a null result
                // leaves nothing to keep.
                if (std::shared_ptr<void> Open = ExecutePlugin(File, P->ParmStr()))
                    KeepPlugin(std::move(Open));
                break;
            case mt_exe: {
                String Cmd = QuoteCommandLineProgram(File);
                String Parm = P->ParmStr();
                if (!Parm.trimmed().isEmpty()) {
                    ReplaceFirst(Parm, "%DATABASE%", DatabaseEditorParams());
                    ReplaceFirst(Parm, "%NET%", NetSwitch());
                    // Tested a second time, as the macros may leave nothing: "%NET%" alone becomes
                    // empty while the home folder does not differ. The command then gets no
                    // trailing blank.
                    if (!Parm.trimmed().isEmpty())
                        Cmd += u' ' + Parm;
                }
                if (StartProgram(Cmd, true) == 0)
                    ErrorMessageBox(Format(GetLanguageText(1), {Cmd}));
                break;
            }
            case mt_pai:
                RunToolApplication(P->FileName());
                break;
            case mt_unknown:
                break;
            }
            if (P->Run() == u"0") {
                P->SetRun(QStringLiteral("1"));
                if (Item)
                    Item->setChecked(true);
                if (Mcs && CmdCtrl())
                    CmdCtrl()->McsRunning(TWindowHandle(winId()));
                WriteBack();
            }
        } else {
            // For entries other than the tracked program only the stored state changes here.
            P->SetRun(QStringLiteral("0"));
            if (Mcs && CmdCtrl() && CmdCtrl()->McsWindow() != 0) {
                CmdCtrl()->PostCloseToMcs();
                if (Item)
                    Item->setChecked(false);
                CmdCtrl()->ClearMcs();
            }
            WriteBack();
        }
    }
}

// Exceptions from the runner go through to the caller, and RunStartupLibrary depends on that to
// log them. Null means that no module remains open.
std::shared_ptr<void> TMainForm::ExecutePlugin(const String& AFileName, const String& AParams)
{
    if (!Runner()) {
        ErrorMessageBox(QStringLiteral("The plug-in %1 cannot run: the plug-in loader is missing")
                            .arg(AFileName));
        return nullptr;
    }
    return Runner()(AFileName, AParams);
}

// Takes over the caller's share of the module, which keeps it loaded until ReleaseKeptPlugins
// runs.
void TMainForm::KeepPlugin(std::shared_ptr<void> AModule)
{
    if (AModule)
        FBackgroundPlugins.push_back(std::move(AModule));
}

void TMainForm::ReleaseKeptPlugins()
{
    // Each module frees its windows before its library goes; the newest goes first.
    while (!FBackgroundPlugins.empty())
        FBackgroundPlugins.pop_back();
}

// Lets a key pressed in another window work as a shortcut of the main window. The first enabled
// action with that key is triggered, and the result tells the caller whether the key was used.
bool TMainForm::ForwardKey(int AKey, Qt::KeyboardModifiers AModifiers, const String& AText)
{
    Q_UNUSED(AText);
    // Other modifier bits, such as the keypad's, are dropped, as they would keep the key from
    // matching a shortcut.
    const Qt::KeyboardModifiers Mods =
        AModifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const QKeySequence Key(QKeyCombination(Mods, Qt::Key(AKey)));
    // Shortcuts rest while a tool application runs or a modal dialog is open.
    if (Key.isEmpty() || FInIdle || QApplication::activeModalWidget())
        return false;
    for (QAction* Item : findChildren<QAction*>()) {
        if (!Item->isEnabled() || !Item->shortcuts().contains(Key))
            continue;
        Item->trigger();
        return true;
    }
    return false;
}

void TMainForm::RunToolApplication(const String& ADefinition)
{
    // With Ctrl held the definition is edited instead of run, and no document is needed for that.
    // The dialog may change the name, so it gets a copy, and the new name goes no further.
    if (IsCtrlDown()) {
        if (Applications().DefinitionDialog) {
            String Definition = ADefinition;
            Applications().DefinitionDialog(Definition);
        }
        return;
    }
    TDocWindow* Doc = ActiveTDocWindow();
    if (!Doc)
        return;
    if (!Applications().Execute) {
        ErrorMessageBox(QStringLiteral("Tool applications cannot run: the interface library is "
                                       "missing"));
        return;
    }
    ApplicationIdle();
    // The lock goes however the tool ends: a tool that dies must not leave the window locked.
    struct TRelease {
        TMainForm& Form;
        ~TRelease()
        {
            // Tested first, because the lock may already have been taken off while the tool was
            // running.
            if (Form.InIdle())
                Form.ApplicationIdleOff();
        }
    } Release{*this};
    Applications().Execute(*Doc, ADefinition);
}

void TMainForm::ToolsToolClick(QObject* ASender)
{
    int Index = -1;
    if (auto* Item = qobject_cast<QAction*>(ASender)) {
        // The menu gives its items hot keys of its own, so the names are compared without them.
        if (FTools.MenuNames) {
            const String Caption = StripHotkey(Item->text());
            // The first tool with the clicked caption wins, so tools are told apart by their names
            // without the hot key.
            for (int I = 0; I < FTools.MenuNames->Count() && Index < 0; ++I)
                if (StripHotkey(FTools.MenuNames->Strings(I)) == Caption)
                    Index = I;
        }
    } else if (ASender) {
        // A sender without the property gives 0 and so the index -1, which runs nothing.
        Index = qAbs(ASender->property("ToolTag").toInt()) - 1;
    }
    if (Index >= 0)
        ToolExecute(Index, false);
}

// Runs one tool of the list. The cases are tried in a fixed order and the first match ends the
// call: definition file, database, document markers, file to open, script, list file, switchable
// program, library, plain program. AStartup matters only for switchable tools.
void TMainForm::ToolExecute(int ATool, bool AStartup)
{
    if (FInIdle || !FTools.ProgNames || ATool < 0 || ATool >= FTools.ProgNames->Count())
        return;
    const String Stored = FTools.ProgNames->Strings(ATool);
    bool Switchable = false;
    String Cmd = StripToolMarkers(Stored, Switchable);
    // Taken before the macros are expanded, so a folder name that comes from a macro cannot pass
    // for one of the extensions searched for here and in the list file test below.
    const String Upper = Cmd.toUpper();
    if (Upper.indexOf(QLatin1String(".PAI")) >= 1) {
        // A definition file is never expanded.
        RunToolApplication(Cmd);
        return;
    }
    Cmd = ExpandToolMacros(Cmd);
    TDocWindow* Doc = ActiveTDocWindow();
    const auto Has = [&Cmd](const char* AMarker) {
        return Cmd.contains(QLatin1String(AMarker), Qt::CaseInsensitive);
    };
    // Without an open document this entry does nothing, and the same holds for the markers after
    // it.
    if (Has("#DATABASE#")) {
        if (Doc) {
            Doc->ChangeCommand(c_Symbol, false);
            OpenSymbolMenu(true);
        }
        return;
    }
    for (const char* Marker : {"#READPARTLIST#", "#READCOMPLIST#", "#LPORDER#", "#SOLARORDER#",
                               "#GDRKALK#", "#MARKERS#"})
        if (Has(Marker)) {
            // Built once, at the first use. Each marker of the loop needs an entry here, or an
            // empty handler name would be called.
            static const QHash<QString, QString> Handlers = {
                {QStringLiteral("#READPARTLIST#"), ListsLoadPartListClickHandler},
                {QStringLiteral("#READCOMPLIST#"), ListsLDCompListFileClickHandler},
                {QStringLiteral("#LPORDER#"), LpOrderExportHandler},
                {QStringLiteral("#SOLARORDER#"), SolarOrderExportHandler},
                {QStringLiteral("#GDRKALK#"), CalculationExportHandler},
                {QStringLiteral("#MARKERS#"), MarkersOnOffHandler}};
            if (Doc)
                CallDocHandler(Doc, Handlers.value(QString::fromLatin1(Marker)), this);
            return;
        }
    if (Has("#OPENFILE#")) {
        String Rest = Cmd;
        // 10 is the length of the marker, which may stand anywhere in the command.
        Rest.remove(Rest.indexOf(QLatin1String("#OPENFILE#"), 0, Qt::CaseInsensitive), 10);
        Rest = Rest.trimmed();
        if (Rest.isEmpty())
            Rest = QStringLiteral("*.*");
        if (Rest.contains(u'*')) {
            TFileDialogSetup Dialog;
            Dialog.InitialDir = GetFileNamePart(4, Rest);
            Dialog.Filter = QStringLiteral("*.*|*.*");
            Dialog.FileName = u'*' + GetFileNamePart(1, Rest);
            if (!RunFileDialog(Dialog, this) || Dialog.Files.isEmpty())
                return;
            Rest = Dialog.Files.first();
        }
        if (!ShellOpen(Rest))
            ErrorMessageBox(Format(GetLanguageText(1), {Rest}));
        return;
    }
    if (Has("#RUNSCRIPT#")) {
        String Rest = Cmd;
        Rest.remove(Rest.indexOf(QLatin1String("#RUNSCRIPT#"), 0, Qt::CaseInsensitive), 11);
        String Script, Params;
        SplitCommandAndParams(Rest.trimmed(), Script, Params);
        RunScriptTool(Script, Params);
        return;
    }
    // A list file is shown by the document window, with the path made from the drawing's name.
    // ".PLC" at the second character or later passes 4 as the first argument. Without a document
    // the command goes on to the cases below.
    if (Doc)
        for (const auto& Ext : ListExtensions)
            if (Upper.indexOf(QLatin1String(Ext[0])) >= 1) {
                CallDocHandler(
                    Doc, ShowFileListDialogHandler, this,
                    QVariantList{QString::fromLatin1(Ext[1]).toInt(),
                                 ListDirectory + GetFileNamePart(0, Doc->Drawing()->FileName),
                                 Cmd});
                return;
            }
    if (Switchable) {
        // The stored text with its markers is used here, not the stripped command, since the digit
        // behind "#R(" is changed in place and saved. It stands at R + 3.
        String Text = Stored;
        const qsizetype R = Text.indexOf(QLatin1String("#R("), 0, Qt::CaseInsensitive);
        const QChar State = R >= 0 && R + 3 < Text.size() ? Text.at(R + 3) : u'0';
        QMenu* Menu = ToolMenuOf(this);
        QAction* Item = nullptr;
        if (Menu) {
            // With FirstTool at 3, tool 1 is the menu's item 4. The bound is checked because the
            // menu may be shorter.
            const int At = Menu->property("FirstTool").toInt() + ATool;
            if (At < Menu->actions().size())
                Item = Menu->actions().at(At);
        }
        // At the start a stored "1" means that the tool has to be started again, so only a later
        // click can switch it off.
        if (!AStartup && State != u'0') {
            if (CmdCtrl() && CmdCtrl()->McsWindow() != 0) {
                CmdCtrl()->PostCloseToMcs();
                Text[R + 3] = u'0';
                if (Item)
                    Item->setChecked(false);
                CmdCtrl()->ClearMcs();
            }
        } else if (StartProgram(Cmd, true) != 0) {
            if (R >= 0)
                Text[R + 3] = u'1';
            // Item is set only when the menu was found, so Menu cannot be null here.
            if (Item && Menu->isVisible())
                Item->setChecked(true);
            if (CmdCtrl())
                CmdCtrl()->McsRunning(TWindowHandle(winId()));
        } else {
            // A tool that did not start stays off.
            if (R >= 0)
                Text[R + 3] = u'0';
            ErrorMessageBox(Format(GetLanguageText(1), {Stored}));
        }
        // The text is stored and written back whichever branch was taken.
        FTools.ProgNames->SetStrings(ATool, Text);
        if (Defs())
            Defs()->WriteTool(ATool, FTools);
        return;
    }
    String Program, Params;
    SplitCommandAndParams(Cmd, Program, Params);
    // A library is loaded into this process through the plug-in runner, not started as a program.
    if (GetFileNamePart(1, Program).compare(QLatin1String(".DLL"), Qt::CaseInsensitive) == 0 ||
        GetFileNamePart(1, Program).compare(QLatin1String(".so"), Qt::CaseInsensitive) == 0) {
        // ".dll" names the library of the same name beside the program.
        String Library = GetFileNamePart(3, Program) + QStringLiteral(".so");
        try {
            // Only the file name is used, so a folder given in the tool's entry has no effect and
            // the library comes from the program folder. An exception from this step is shown and
            // ends the call.
            Library = FileInFolder(ProgramFolder(), GetFileNamePart(2, Library));
        } catch (const Exception& E) {
            ErrorMessageBox(E.Message());
            return;
        }
        if (std::shared_ptr<void> Open = ExecutePlugin(Library, Params))
            KeepPlugin(std::move(Open));
        return;
    }
    if (StartProgram(Cmd, true) == 0)
        ErrorMessageBox(Format(GetLanguageText(1), {Cmd}));
}

// Runs a script through the script library. Each failure is thrown, not shown, so a caller has to
// be ready for EInOutError and Exception. The library is loaded anew for every call.
void TMainForm::ExecuteScriptFile(const String& AScript, const String& AParams)
{
    TSharedLibrary Library;
    const String Path = ProgramFolder() + QStringLiteral("Sprenk.so");
    if (!Library.Load(Path))
        throw EInOutError(QStringLiteral("Error loading ") + Path + u' ' + Library.ErrorText());
    using TRun = bool(void* AApplication, const char16_t* AScript, const char16_t* AParams);
    // The compiler cannot check this cast: TRun has to agree with the function the library
    // exports, in its parameters and its result.
    auto* Run = reinterpret_cast<TRun*>(Library.Procedure("RunScriptFile"));
    if (!Run)
        throw Exception(QStringLiteral("DLL error (%1)").arg(QStringLiteral("RunScriptFile")));
    String Script = AScript;
    // A script named without a folder is taken from the scripts folder of the settings.
    if (GetFileNamePart(4, Script).isEmpty() && Defs())
        Script = IncludeTrailingBackslashIfNotBlank(Defs()->GetLibraries(lt_Scripts)) + Script;
    if (!QFileInfo(Script).isFile())
        throw EInOutError(QStringLiteral("File not found ") + Script);
    void* Application = ScriptApplication() ? ScriptApplication()() : nullptr;
    // The text pointers belong to Script and AParams and hold only as long as those strings do,
    // which covers this call. The application pointer is null when no provider was set.
    if (!Run(Application, reinterpret_cast<const char16_t*>(Script.utf16()),
             reinterpret_cast<const char16_t*>(AParams.utf16())))
        throw Exception(QStringLiteral("Error calling script engine"));
}

void TMainForm::RunScriptTool(const String& AScript, const String& AParams)
{
    // A missing file is reported here with a message. What fails later leaves this method as an
    // exception of ExecuteScriptFile.
    if (!QFileInfo(AScript).isFile()) {
        ErrorMessageBox(Format(GetLanguageText(192), {AScript}));
        return;
    }
    ExecuteScriptFile(AScript, AParams);
}

// Gives the index of the first tool whose command contains the text, without regard to case, or -1
// when there is none or no tools are loaded.
int TMainForm::FindTool(const String& AText) const
{
    if (!FTools.ProgNames)
        return -1;
    const String Upper = AText.toUpper();
    for (int I = 0; I < FTools.ProgNames->Count(); ++I)
        if (FTools.ProgNames->Strings(I).toUpper().contains(Upper))
            return I;
    return -1;
}

// Brings the list and the menu up to date after the command program has ended: the digit in the
// tool's "#R(1)" becomes 0, the check goes and the line is saved. Nothing happens while no window
// of that program is recorded or the tool is not marked as running.
void TMainForm::CommandProgramEnded()
{
    if (!CmdCtrl() || CmdCtrl()->McsWindow() == 0)
        return;
    const int Index = FindTool(QStringLiteral("MRLMCS.EXE"));
    if (Index < 0)
        return;
    String Cmd = FTools.ProgNames->Strings(Index);
    const qsizetype At = Cmd.indexOf(QLatin1String("#R(1)"), 0, Qt::CaseInsensitive);
    if (At < 9)
        return;
    // "#R(" takes three characters, so the digit stands at At + 3.
    Cmd[At + 3] = u'0';
    if (QMenu* Menu = FindMainMenu(this, QStringLiteral("ToolMenu"))) {
        const QList<QAction*> Items = Menu->actions();
        const int Item = Menu->property("FirstTool").toInt() + Index;
        if (Item >= 0 && Item < Items.size()) {
            Items.at(Item)->setChecked(false);
            Items.at(Item)->setData(0);
        }
    }
    CmdCtrl()->ClearMcs();
    FTools.ProgNames->SetStrings(Index, Cmd);
    if (Defs())
        Defs()->WriteTool(Index, FTools);
}

void TMainForm::FileModulesClick(QObject* ASender)
{
    if (!DoStandardOnClick(ci_FileModules, ASender))
        return;
    bool ToolsChanged = false;
    bool PluginsChanged = false;
    // The dialog gets the tool list and the module file list themselves, and the two flags tell
    // which section has to be written.
    ShowModulesDialog(FTools, Plugins() ? Plugins()->MIFList() : nullptr, ToolsChanged,
                      PluginsChanged);
    if (ToolsChanged && Defs())
        Defs()->WriteToolsSection(FTools);
    if (PluginsChanged && Defs() && Plugins())
        Defs()->WritePluginsSection(Plugins()->MIFList());
    // The plug-in list reads [Plugins] again, so it is written first.
    if (ToolsChanged || PluginsChanged) {
        // The plug-ins are loaded before the menu is rebuilt, because its items take pointers to
        // them.
        InitPlugins();
        InitToolsMenu(false);
    }
}

// Installs each module found in the program folder once and leaves a mark under its file name in
// the settings.
void TMainForm::InstallShippedModules()
{
    TDefsObject* D = Defs();
    if (!D)
        return;
    // The modules installed once are remembered by file name, so an uninstall holds.
    const String Section = QStringLiteral("ShippedModules");
    // The section is read into a list of its own, so this does not need InitPlugins to have run.
    TStringList Plugins;
    D->ReadPluginsSection(&Plugins);
    TModuleList List(FTools, &Plugins);
    List.Fill(ProgramFolder());
    for (int I = 0; I < List.Count(); ++I) {
        const String Name = QFileInfo(List.FileName(I)).fileName();
        if (!D->ReadValue(Section, Name, String()).isEmpty())
            continue;
        if (!List.Installed(I))
            List.Install(I);
        // A module that was installed already is marked as well. If the user removes it later, the
        // mark keeps the next start from installing it again.
        D->WriteValue(Section, Name, QStringLiteral("1"));
    }
    // Each section is written only when something was added to it.
    if (List.ToolsInstalled())
        D->WriteToolsSection(FTools);
    if (List.PlugInsInstalled())
        D->WritePluginsSection(&Plugins);
}

void TMainForm::RunStartupLibrary()
{
    // The name is matched without case. Most of the time there may be no such library, and the
    // start goes on without a message.
    const String File = FindFileNoCase(ProgramFolder(), QStringLiteral("oemstartup.so"));
    if (File.isEmpty())
        return;
    // A failing start-up library must not stop the start: it is named in the log.
    try {
        if (std::shared_ptr<void> Open = ExecutePlugin(File, String()))
            KeepPlugin(std::move(Open));
    } catch (const Exception& E) {
        LogMessage(QStringLiteral("The start-up library %1 failed: %2").arg(File, E.Message()));
    }
}
