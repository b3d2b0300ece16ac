/*
 * Carries out the calls of automation clients: it hands out wrapper objects for documents and
 * pages, drives the main window, and starts modules and programs. Application objects enter a
 * shared list when made and leave it when destroyed; the quit listener, the old App factory and
 * the plug-in runner are hooks shared by the whole process. ExecuteByName takes commands as text
 * and passes many of them to the automation services. A missing service is usually raised as an
 * error, while a missing main window or document mostly leaves a call without effect.
 */
#include "automation/Application.h"

#include "automation/AutomationServices.h"
#include "automation/Preferences.h"
#include "automation/Services.h"
#include "automation/WaitReady.h"
#include "commandcontrol/DocumentWindow.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "foundation/CodePage.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/Paths.h"
#include "foundation/PenColors.h"
#include "foundation/ProcessServices.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "mainwindow/MainForm.h"
#include "platform/automation/OleErrors.h"
#include "platform/rtl/IniFiles.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QProcess>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace kvn {

namespace {

// Never destroyed: an Application object held by a static elsewhere may go after it.
std::vector<TApplication*>& Live()
{
    static auto* List = new std::vector<TApplication*>;
    return *List;
}

std::function<void(TApplication*)>& QuitListener()
{
    static std::function<void(TApplication*)> Listener;
    return Listener;
}

TOldAppFactory& OldAppFactory()
{
    static TOldAppFactory Factory;
    return Factory;
}

TPluginRunner& PluginRunner()
{
    static TPluginRunner Runner;
    return Runner;
}

// The current window, not the active one: while a tool's window has the focus the area has no
// active window, and the tool's calls still mean the project the user left.
TDocWindow* ActiveDocumentWindow()
{
    TMainForm* Form = TheMainForm();
    return Form && Form->MdiArea() ? Form->ActiveTDocWindow() : nullptr;
}

bool SameText(const String& A, const char* B)
{
    return A.compare(QLatin1String(B), Qt::CaseInsensitive) == 0;
}

int IndexParam(const QVariant& AParams)
{
    return KvnVariantToNumber<int>(AParams);
}

// Takes a plain variant list or one wrapped in a KvnArrayValue. Callers index up to ACount - 1
// without a test of their own, so a shorter list must be refused; surplus items stay unused.
QVariantList ArrayParam(const QVariant& AParams, int ACount)
{
    QVariantList Items = AParams.toList();
    if (AParams.metaType() == QMetaType::fromType<KvnArrayValue>())
        Items = AParams.value<KvnArrayValue>().Items;
    if (Items.size() < ACount)
        RaiseInvalidArgument(QStringLiteral("An array of %1 items expected").arg(ACount));
    return Items;
}

const TToolsListService& Tools()
{
    const auto& Service = AutomationServices().Tools;
    if (!Service)
        RaiseServiceMissing(QStringLiteral("The Tools list"));
    return *Service;
}

} // namespace

// This is the list itself, not a copy: an Application made or destroyed during a loop over it
// invalidates the iterators, so a loop that calls out to clients needs a copy.
const std::vector<TApplication*>& LiveApplications()
{
    return Live();
}

void SetQuitEventListener(std::function<void(TApplication*)> AListener)
{
    QuitListener() = std::move(AListener);
}

void SetOldAppFactory(TOldAppFactory AFactory)
{
    OldAppFactory() = std::move(AFactory);
}

void SetPluginRunner(TPluginRunner ARunner)
{
    PluginRunner() = std::move(ARunner);
}

TApplication::TApplication() : TKvnWrapper(nullptr, nullptr, nullptr, {})
{
    Live().push_back(this);
}

TApplication::~TApplication()
{
    auto& List = Live();
    List.erase(std::remove(List.begin(), List.end(), this), List.end());
    delete FOleStatusBar.data();
}

// Answers IApp with another object, so that a client reaches the old interface from this one. The
// caller gets the pointer without a reference of its own; the object lives on through FOldApp.
// Null means that no factory is set or that the old object refused.
void* TApplication::FindInterface(const KvnGuid& AIid)
{
    if (AIid == kvn::IApp::IID) {
        // The old App object this object aggregates, made on the first request.
        if (!FOldApp && OldAppFactory())
            FOldApp = OldAppFactory()(this);
        void* Result = nullptr;
        if (!FOldApp || Failed(FOldApp->QueryInterface(AIid, &Result)))
            return nullptr;
        // QueryInterface adds the caller's reference; the one QueryInterface took goes.
        static_cast<IUnknownK*>(Result)->Release();
        return Result;
    }
    return TKvnWrapper::FindInterface(AIid);
}

// Both sides are compared as TKvnAutoObject pointers, because one object can have different
// addresses for its several interfaces.
bool TApplication::IsSameObject(const KvnPtr<IDispatchK>& AOther)
{
    return FromInterface(AOther.Get()) == static_cast<TKvnAutoObject*>(this);
}

KvnPtr<kvn::IKvnDocuments> TApplication::S_Get_Documents()
{
    return MakeWrapper(QStringLiteral("TKvnDocuments"), nullptr, nullptr,
                       KvnPtr<IKvnApplication>(static_cast<kvn::IKvnApplication*>(this)))
        .Query<kvn::IKvnDocuments>();
}

// Entries may have the form name=value: "F1=Arial" gives Arial, while a plain "Arial" has no value
// and is taken whole. Without settings, a font list or entries the client gets a null variant, not
// an empty array.
QVariant TApplication::S_Get_AvailableFonts()
{
    QStringList Names;
    if (TDefsObject* D = Defs())
        if (TStringList* Fonts = D->TextFonts())
            for (int I = 0; I < Fonts->Count(); ++I)
                Names.append(Fonts->ValueFromIndex(I).isEmpty() ? Fonts->Strings(I)
                                                                : Fonts->ValueFromIndex(I));
    if (Names.isEmpty())
        return KvnNullVariant();
    return Names;
}

std::uint32_t TApplication::S_Get_PenColors(std::int32_t PenColor)
{
    // The index is checked before the cast to size_t, which would turn -1 into a huge offset.
    if (PenColor < 0 || PenColor >= PenColorCount)
        RaiseOleError(QStringLiteral("Pen color %1 out of range").arg(PenColor), this,
                      E_INVALIDARG);
    const TColor Color = PenColors()[std::size_t(PenColor)];
    // A colour with the top bit set, such as 0x80000005, is negative as a 32-bit number and is
    // refused; 0x00FFFFFF passes.
    if (static_cast<std::int32_t>(Color) < 0)
        throw ERangeError(QStringLiteral("Range check error"));
    return std::uint32_t(Color);
}

KvnPtr<kvn::IKvnApplicationPreferences> TApplication::S_Get_Preferences()
{
    return MakeAutomationObject<kvn::IKvnApplicationPreferences, TKvnApplicationPreferences>();
}

KvnPtr<kvn::IKvnSymbolMenu> TApplication::S_Get_SymbolLibraryMenu()
{
    return MakeAutomationObject<kvn::IKvnSymbolMenu, TKvnSymbolMenu>(
        KvnPtr<IKvnApplication>(static_cast<kvn::IKvnApplication*>(this)));
}

// The third panel of the main window's status bar carries the automation's text.
QString TApplication::S_Get_StatusBar()
{
    if (!AutomationServices().StatusPanelText)
        RaiseServiceMissing(QStringLiteral("The main window's status bar"));
    return AutomationServices().StatusPanelText(2);
}

void TApplication::S_Set_StatusBar(const QString& Value)
{
    if (!AutomationServices().SetStatusPanelText)
        RaiseServiceMissing(QStringLiteral("The main window's status bar"));
    AutomationServices().SetStatusPanelText(2, Value);
}

// What the main window shows: a client that hid it reads false, and without a main window
// there is nothing to see.
bool TApplication::S_Get_Visible()
{
    const TMainForm* Form = TheMainForm();
    return Form && Form->isVisible();
}

void TApplication::S_Set_Visible(bool Value)
{
    if (TMainForm* Form = TheMainForm())
        Form->setVisible(Value);
}

// The zero timer runs close only once control is back in the event loop. Form is also the timer's
// context, so if the window is destroyed first, the captured pointer is never used.
void TApplication::S_Quit()
{
    // After the reply, through the ordinary close: save questions and recovery run as for the
    // close command, and a refusal keeps the program.
    if (TMainForm* Form = TheMainForm())
        QTimer::singleShot(0, Form, [Form] { Form->close(); });
}

KvnPtr<kvn::IKvnPage> TApplication::S_CreateVirtualPage()
{
    return MakeWrapper(QStringLiteral("TKvnVirtualPage"), nullptr, nullptr,
                       KvnPtr<IKvnApplication>(static_cast<kvn::IKvnApplication*>(this)))
        .Query<kvn::IKvnPage>();
}

KvnPtr<kvn::IKvnComponentDatabase> TApplication::S_Get_ActiveComponentDatabase()
{
    return MakeAutomationObject<kvn::IKvnComponentDatabase, TKvnComponentDatabase>(
        KvnPtr<IKvnApplication>(static_cast<kvn::IKvnApplication*>(this)));
}

// The OLE branch comes first so that such an error keeps its own code; what else derives from
// std::exception is turned into an OLE error. RaiseOleErrorFromException has to throw, since no
// return value follows it.
bool TApplication::S_ExecuteModule(const QString& Filename, const QString& ParameterString)
{
    try {
        return kvn::ExecuteModule(Filename, ParameterString);
    } catch (const EOleException&) {
        throw;
    } catch (const std::exception& E) {
        RaiseOleErrorFromException(E, this);
    }
}

void TApplication::S_Redraw()
{
    TDocWindow* Window = ActiveDocumentWindow();
    if (!Window)
        return;
    Window->Redraw();
    // Changes made through the object model (a visibility) leave the page's time as it was, so
    // the overview window would keep its picture: it draws the page anew.
    if (IDocWindowHost* Host = DocWindowHost())
        Host->ViewWindowRepaint(*Window);
}

KvnPtr<kvn::IKvnDocument> TApplication::S_Get_ActiveDocument()
{
    TDocWindow* Window = ActiveDocumentWindow();
    if (!Window)
        return {};
    return MakeWrapper(QStringLiteral("TKvnDocument"), Window, Window,
                       KvnPtr<IKvnApplication>(static_cast<kvn::IKvnApplication*>(this)))
        .Query<kvn::IKvnDocument>();
}

// Only a wrapper that belongs to a document window changes anything; otherwise, or without a main
// window and its MDI area, the current window stays and no error is raised here.
void TApplication::S_Set_ActiveDocument(const KvnPtr<kvn::IKvnDocument>& Value)
{
    TKvnAutoObject* Wrapper = FromInterface(Value.Get());
    TDocWindow* Window = Wrapper ? Wrapper->OwnerDocumentRef() : nullptr;
    TMainForm* Form = TheMainForm();
    if (Window && Form && Form->MdiArea())
        Form->MakeDocWindowCurrent(*Window);
}

void TApplication::S_ZoomAll()
{
    if (TDocWindow* Window = ActiveDocumentWindow())
        Window->ViewHomeClick(nullptr);
}

// Texts are numbered with 16 bits. Without the range test the cast would wrap, and 65537 would
// fetch text 1; a number out of range gives an empty string.
QString TApplication::S_LoadString(std::int32_t Identifier)
{
    if (Identifier < 0 || Identifier > 0xFFFF)
        return QString();
    return GetLanguageText(Word(Identifier));
}

// Writes one panel of an extra status bar, made on demand inside the main window's own. Missing
// panels are added up to the index: index 2 on a new bar makes three labels, with 0 and 1 left
// empty. Index -1 removes the bar with its panels and returns 0 instead of a window token.
std::uint32_t TApplication::S_SetOleStatusbarText(std::int32_t PanelIndex, const QString& Text,
                                                  std::int32_t Width, std::int16_t Alignment)
{
    TMainForm* Form = TheMainForm();
    if (!FOleStatusBar) {
        FOleStatusBar = new QStatusBar(Form);
        FOleStatusBar->setObjectName(QStringLiteral("OleStatusBar"));
        FOleStatusBar->setSizeGripEnabled(false);
        if (Form)
            Form->statusBar()->insertWidget(0, FOleStatusBar, 1);
    }
    if (PanelIndex == -1) {
        delete FOleStatusBar.data();
        return 0;
    }
    if (PanelIndex < 0)
        RaiseOleError(QStringLiteral("List index out of bounds (%1)").arg(PanelIndex), this,
                      E_FAIL);
    QList<QLabel*> Panels = FOleStatusBar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    while (Panels.size() <= PanelIndex) {
        auto* Panel = new QLabel(FOleStatusBar);
        Panel->setFrameShape(QFrame::Panel);
        Panel->setFrameShadow(QFrame::Sunken);
        FOleStatusBar->addWidget(Panel);
        Panels.append(Panel);
    }
    QLabel* Panel = Panels[PanelIndex];
    Panel->setText(Text);
    Panel->setFixedWidth(std::max(0, Width));
    Panel->setAlignment(Alignment == 1   ? Qt::AlignRight | Qt::AlignVCenter
                        : Alignment == 2 ? Qt::AlignHCenter | Qt::AlignVCenter
                                         : Qt::AlignLeft | Qt::AlignVCenter);
    // The bar's window stands as a token: a non-zero id of this run.
    return Handles().HandOut(FOleStatusBar.data(), THandleKind::Window);
}

KvnPtr<kvn::IKvnDialog> TApplication::S_Get_Dialogs(std::int32_t Kind)
{
    if (Kind != 0)
        RaiseOleError(String(), this, E_INVALIDARG);
    return MakeAutomationObject<kvn::IKvnDialog, TKvnFileDialog>();
}

void TApplication::S_Activate()
{
    if (TMainForm* Form = TheMainForm()) {
        Form->show();
        Form->raise();
        Form->activateWindow();
    }
}

KvnPtr<kvn::IKvnExplorerWindow> TApplication::S_Get_ExplorerWindow()
{
    return MakeAutomationObject<kvn::IKvnExplorerWindow, TKvnExplorerWindow>(
        KvnPtr<IKvnApplication>(static_cast<kvn::IKvnApplication*>(this)));
}

KvnPtr<kvn::IKvnLibType> TApplication::S_CreateNewLibType()
{
    return MakeWrapper(QStringLiteral("TKvnNewLibType"), nullptr, nullptr,
                       KvnPtr<IKvnApplication>(static_cast<kvn::IKvnApplication*>(this)))
        .Query<kvn::IKvnLibType>();
}

// Negative numbers are refused before the cast, where -1 would become 4294967295. The lookup asks
// for the kind DocWindow, which is what permits the cast from the untyped pointer; a number
// without such a window gives an empty pointer.
KvnPtr<kvn::IKvnDocument> TApplication::S_DocumentByHandle(std::int32_t AHandle)
{
    if (AHandle < 0)
        return {};
    auto* Window =
        static_cast<TDocWindow*>(Handles().Lookup(std::uint32_t(AHandle), THandleKind::DocWindow));
    if (!Window)
        return {};
    return MakeWrapper(QStringLiteral("TKvnDocument"), Window, Window,
                       KvnPtr<IKvnApplication>(static_cast<kvn::IKvnApplication*>(this)))
        .Query<kvn::IKvnDocument>();
}

std::int32_t TApplication::S_Get_SystemCodePage()
{
    return SystemAnsiCodePage();
}

// Goes through the old IApp interface, which FindInterface can give only when an old App factory
// is set. The flag travels as -1 or 0, the form of an OLE boolean.
void TApplication::S_LockUserInterface(std::int32_t Happ, bool Lock)
{
    KvnPtr<kvn::IApp> App = KvnPtr<IUnknownK>(DefaultInterface()).Query<kvn::IApp>();
    if (!App)
        RaiseServiceMissing(QStringLiteral("IApp.LockUserInterface"));
    KvnCheck(App->LockUserInterface(Happ, Lock ? -1 : 0), App.Get());
}

KvnPtr<IUnknownK> TApplication::S_Get_WaitCursor()
{
    return NewWaitCursorHolder();
}

// Keeps one sink at a time; a second Advise fails until Unadvise. The cookie grows with each
// success, so after a reconnection the old cookie no longer matches and cannot cut off the new
// sink.
std::uint32_t TApplication::S_Advise(const KvnPtr<IDispatchK>& Sink)
{
    if (!Sink)
        RaiseOleError(QStringLiteral("Argument cannot be NIL"), nullptr, E_INVALIDARG);
    if (FEvents)
        RaiseOleError(QStringLiteral("The connection point takes one sink"), this,
                      int32_t(0x80040201u));
    FEvents = Sink;
    return ++FCookie;
}

void TApplication::S_Unadvise(std::uint32_t Cookie)
{
    if (!FEvents || Cookie != FCookie)
        RaiseOleError(QStringLiteral("Unknown connection"), this, int32_t(0x80040200u));
    FEvents.Reset();
}

void TApplication::FireQuitEvent()
{
    if (FEvents) {
        // The local pointer keeps the sink alive if its handler calls Unadvise, which clears
        // FEvents during Invoke. The result is ignored, so a sink that returns a failure does not
        // keep the listener below from being told.
        KvnPtr<IDispatchK> Sink = FEvents;
        Sink->Invoke(201, 1, nullptr, 0, nullptr);
    }
    if (QuitListener())
        QuitListener()(this);
}

// Runs a command given by name, in any letter case. True means that the name was handled, even
// where the command has no result; names not listed here go to the base class. Parameters come as
// a single value or an array, depending on the command.
bool TApplication::ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult)
{
    AResult = QVariant();
    if (SameText(AName, "Tools.Get_MenuNames")) {
        AResult = Tools().MenuName(IndexParam(AParams));
    } else if (SameText(AName, "Tools.Get_CmdLines")) {
        AResult = Tools().CmdLine(IndexParam(AParams));
    } else if (SameText(AName, "Tools.Set_MenuNames")) {
        const QVariantList Items = ArrayParam(AParams, 2);
        Tools().SetMenuName(KvnVariantToNumber<int>(Items[0]), KvnVariantToString(Items[1]));
    } else if (SameText(AName, "Tools.Set_CmdLines")) {
        const QVariantList Items = ArrayParam(AParams, 2);
        Tools().SetCmdLine(KvnVariantToNumber<int>(Items[0]), KvnVariantToString(Items[1]));
    } else if (SameText(AName, "Tools.Delete")) {
        Tools().Delete(IndexParam(AParams));
    } else if (SameText(AName, "Tools.Get_Count")) {
        AResult = Tools().Count();
    } else if (SameText(AName, "Tools.Add")) {
        const QVariantList Items = ArrayParam(AParams, 2);
        AResult = Tools().Add(KvnVariantToString(Items[0]), KvnVariantToString(Items[1]));
    } else if (SameText(AName, "CreateTermListEx")) {
        if (!AutomationServices().CreateTermListEx)
            RaiseServiceMissing(QStringLiteral("IApp.CreateTermList"));
        AResult = AutomationServices().CreateTermListEx(
            KvnVariantToNumber<int>(ArrayParam(AParams, 1)[0]));
    } else if (SameText(AName, "ExecuteDatabaseMenu")) {
        if (!AutomationServices().LookupDialog)
            RaiseServiceMissing(QStringLiteral("The component lookup dialog"));
        const auto Chosen = AutomationServices().LookupDialog(KvnVariantToString(AParams));
        // No choice still gives two strings, both empty, so the client can read both items without
        // a test.
        AResult = Chosen ? QVariant(*Chosen) : QVariant(QStringList{QString(), QString()});
    } else if (SameText(AName, "GetAutomationMode")) {
        String Number =
            AutomationServices().ProductNumber ? AutomationServices().ProductNumber() : String();
        if (Number.isEmpty())
            Number = QStringLiteral("0");
        AResult = Number + u':' + ProgramTitle();
    } else if (SameText(AName, "IsReady")) {
        AResult = HasAutomationApplication();
    } else if (SameText(AName, "GetDBFieldName")) {
        if (!AutomationServices().DatabaseFieldName)
            RaiseServiceMissing(QStringLiteral("The component database access"));
        AResult = AutomationServices().DatabaseFieldName(KvnVariantToNumber<int>(AParams));
    } else if (SameText(AName, "GetUsedString")) {
        // Numbers 1 to 4 map to the texts 63 to 66. A missing parameter counts as 0 and so, like
        // 5, makes the command report false with an empty result.
        const int Which = AParams.isValid() ? KvnVariantToNumber<int>(AParams) : 0;
        if (Which < 1 || Which > 4)
            return false;
        AResult = GetLanguageText(Word(62 + Which));
    } else if (SameText(AName, "IsDRAVO")) {
        AResult = OemType() == 1;
    } else if (SameText(AName, "SetDialogHandle")) {
        // Qt routes the keys of a modeless dialog itself: nothing to set.
    } else if (SameText(AName, "GetMeasurementLength")) {
        String Unit = Defs() ? Defs()->MeasureUnit() : String();
        if (Unit.startsWith(QLatin1String("in"), Qt::CaseInsensitive) || Unit == u"\"")
            Unit = QStringLiteral("\"");
        AResult = Unit;
    } else if (SameText(AName, "GetMeasurementWeight") ||
               SameText(AName, "GetMeasurementTemperature")) {
    } else if (SameText(AName, "ShowColorDialog")) {
        if (!AutomationServices().ColorPicker)
            RaiseServiceMissing(QStringLiteral("The colour picker"));
        AResult =
            QString::number(AutomationServices().ColorPicker(KvnVariantToNumber<int>(AParams)));
    } else {
        return TKvnAutoObject::ExecuteByName(AName, AParams, AResult);
    }
    return true;
}

namespace {

// The module name and the rest of Filename: the first item, unquoted and trimmed.
void SplitModule(const String& AFilename, String& AModule, String& ARemainder)
{
    const String Text = AFilename.trimmed();
    qsizetype Blank = -1;
    // Blanks inside quotes do not separate: "my tools/a.mif" -x 1 gives the module my tools/a.mif
    // and the remainder -x 1. Without a closing quote the whole text is the module.
    if (Text.startsWith(u'"')) {
        const qsizetype Close = Text.indexOf(u'"', 1);
        Blank = Close < 0 ? -1 : Text.indexOf(u' ', Close);
    } else {
        Blank = Text.indexOf(u' ');
    }
    AModule = (Blank < 0 ? Text : Text.left(Blank)).trimmed();
    ARemainder = Blank < 0 ? String() : Text.mid(Blank + 1).trimmed();
    if (AModule.size() >= 2 && AModule.startsWith(u'"') && AModule.endsWith(u'"'))
        AModule = AModule.mid(1, AModule.size() - 2).trimmed();
}

String WithSeparator(String AFolder)
{
    if (!AFolder.isEmpty() && !AFolder.endsWith(u'/'))
        AFolder += u'/';
    return AFolder;
}

} // namespace

// Resolves a name in steps, then starts what it stands for. For example, tools -v splits into
// tools and -v, and the module becomes tools.MIF in the program folder; if that file's Cmd entry
// names a DLL, the plug-in runner gets the matching shared library and the path of the MIF file.
// False comes from a server that is not ready or from the plug-in runner; a failed start or
// opening throws EOSError.
bool ExecuteModule(const String& AFilename, const String& AParameterString)
{
    String Module, Remainder;
    SplitModule(AFilename, Module, Remainder);
    Module.replace(u'\\', u'/');
    if (!WaitForServerReady(false, false))
        return false;
    QFileInfo Info(Module);
    if (Info.suffix().isEmpty())
        Module += QStringLiteral(".MIF");
    // A name that starts with % holds a folder macro, expanded further down; the program folder in
    // front would spoil it.
    if (!Module.contains(u'/') && !Module.startsWith(QLatin1String("%")))
        Module = WithSeparator(ProgramFolder()) + Module;
    String MifFile;
    if (QFileInfo(Module).suffix().compare(QLatin1String("MIF"), Qt::CaseInsensitive) == 0) {
        String Found = Module;
        if (!QFileInfo::exists(Found)) {
            const QFileInfo MifInfo(Module);
            // The name filter of entryList ignores case by default, so tools.MIF also finds a file
            // stored as Tools.mif on a file system that tells the two apart. With several matches
            // the first in name order is taken.
            const QStringList Matches =
                QDir(MifInfo.absolutePath()).entryList({MifInfo.fileName()}, QDir::Files);
            if (!Matches.isEmpty())
                Found = MifInfo.absolutePath() + u'/' + Matches.first();
        }
        MifFile = Found;
        TIniFile Mif(Found);
        // Only the first item of Cmd replaces the module; the arguments still come from the
        // caller's Remainder. With no Cmd entry the module stays as it was.
        const QStringList Cmd = SplitCommandLine(
            Mif.ReadString(QStringLiteral("Modul"), QStringLiteral("Cmd"), String()));
        if (!Cmd.isEmpty() && !Cmd.first().isEmpty())
            Module = String(Cmd.first()).replace(u'\\', u'/');
    }
    // Expanded after the MIF file is read, so that a macro in its Cmd entry is resolved too.
    Module = ExpandFolderMacro(Module);
    if (QFileInfo(Module).suffix().compare(QLatin1String("DLL"), Qt::CaseInsensitive) == 0) {
        // A library of the Windows design: the shared library of that base name.
        const QFileInfo Lib(Module);
        // completeBaseName drops only the last suffix: lib/a.b.dll becomes lib/a.b.so.
        Module = Lib.path() + u'/' + Lib.completeBaseName() + QStringLiteral(".so");
        String Params = AParameterString;
        // A remainder of -v and parameters of X=1 reach the plug-in as
        // CommandLineParameters=-v;X=1.
        if (!Remainder.isEmpty()) {
            Params = QStringLiteral("CommandLineParameters=") + Remainder;
            if (!AParameterString.isEmpty())
                Params += u';' + AParameterString;
        }
        if (!PluginRunner())
            RaiseServiceMissing(QStringLiteral("The plug-in loader"));
        return PluginRunner()(Module, MifFile, Params);
    }
    // Programs start with an argument vector, never through a shell; other files go to the
    // desktop's opener.
    const QFileInfo Target(Module);
    if (Target.isFile() && Target.isExecutable()) {
        // The x takes the place of the program name, so removeFirst has an item to drop even when
        // Remainder is empty.
        QStringList Arguments = SplitCommandLine(QStringLiteral("x ") + Remainder);
        Arguments.removeFirst();
        // Detached: true means that the program was started, not that it has finished, and its
        // exit code is not seen.
        if (!QProcess::startDetached(Target.absoluteFilePath(), Arguments, HomeFolder()))
            throw EOSError(QStringLiteral("The program %1 could not be started").arg(Module), 2);
        return true;
    }
    // Folders get here too, because isFile is false for them. A missing target and a refusal by
    // the opener end in the same error.
    if (!Target.exists() ||
        !QDesktopServices::openUrl(QUrl::fromLocalFile(Target.absoluteFilePath())))
        throw EOSError(QStringLiteral("System Error.  Code: 2.\r\nThe system cannot find the file "
                                      "specified (%1)")
                           .arg(Module),
                       2);
    return true;
}

} // namespace kvn
