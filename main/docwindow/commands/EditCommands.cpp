/*
 * Runs the edit, marking, pop-up, router and page-origin commands of a drawing window.
 * RegisterEditCommands binds names to handlers, and in many of them StandardClick decides whether
 * the click goes on. The handlers then send a function code to the window's dispatcher, call one
 * command handler directly, or open a dialog through a service table whose entry is checked first.
 * Commands that merely forward one code are rows of DispatchCommands instead of functions. The
 * window's selection status, its current command and the Defs settings are the state they share.
 */
#include "docwindow/commands/EditCommands.h"
#include "docwindow/commands/SymbolCommands.h"

#include "commandcontrol/DocumentWindow.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/commands/CommandSupport.h"
#include "docwindow/commands/RegisterDocWindowCommands.h"
#include "editing/MainUndoList.h"
#include "editing/WindowUndo.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/SysUtils.h"
#include "selection/SelectStatus.h"
#include "selection/WindowSelection.h"
#include "symbols/DynBitPicture.h"
#include "symbols/LibType.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QUrl>

namespace {

// The cut, copy and paste of a focused edit box (a tool bar's, a panel's) go to that box.
bool FocusedEditTakes(void (*ALine)(QLineEdit*), void (*AText)(QTextEdit*),
                      void (*APlain)(QPlainTextEdit*))
{
    // The actions are plain function pointers, so callers must pass lambdas without captures. The
    // answer is true as soon as such a box has the focus, even when it had nothing to cut or
    // paste; the caller then leaves the drawing alone.
    QWidget* Focus = QApplication::focusWidget();
    if (auto* Line = qobject_cast<QLineEdit*>(Focus)) {
        ALine(Line);
        return true;
    }
    if (auto* Text = qobject_cast<QTextEdit*>(Focus)) {
        AText(Text);
        return true;
    }
    if (auto* Plain = qobject_cast<QPlainTextEdit*>(Focus)) {
        APlain(Plain);
        return true;
    }
    return false;
}

void Dispatch(TDocWindow& AWindow, TCommFunc AFunc)
{
    AWindow.HandleCommand(AFunc, mbLeft);
}

void SetActionChecked(int ACmdId, bool AChecked)
{
    if (IDocWindowHost* Host = DocWindowHost())
        Host->SetActionChecked(ACmdId, AChecked);
}

// One marking on (the other three actions unchecked) or off.
void SetMarking(TDocWindow& AWindow, int ACmdId, TObjectMark AMark, bool AOn)
{
    // A new marking command must be added here as well, or its action stays checked when another
    // marking is switched on.
    static const int All[] = {ci_FunctionsShowArticles, ci_FunctionsShowElectrical,
                              ci_FunctionsShowJumperLinks, ci_FunctionsShowSignal};
    TDrawControl* DCt = AWindow.DrawControl();
    if (AOn) {
        // ACmdId itself is left alone: the callers set its check mark before they come here.
        for (int Id : All)
            if (Id != ACmdId)
                SetActionChecked(Id, false);
        DCt->SetObjectMark(AMark);
        DCt->SetMarkSymbols(true);
        DCt->SetMarkLines(true);
    } else {
        // Switching off ignores ACmdId and AMark: the kind goes back to om_None and symbols and
        // lines both lose their marking, whichever command was active.
        DCt->SetUseMarkColors(false);
        DCt->SetObjectMark(om_None);
        DCt->SetMarkSymbols(false);
        DCt->SetMarkLines(false);
    }
    AWindow.Redraw();
}

void ToggleMarking(TDocWindow& AWindow, QObject* ASender, int ACmdId, TObjectMark AMark)
{
    if (!StandardClick(ACmdId, ASender))
        return;
    // The window's marking decides, not the action: a checkable action has toggled itself
    // before its handler runs.
    const bool On = AWindow.DrawControl()->ObjectMark() != AMark;
    // With om_Electrical active, an articles click gives On and replaces that marking; a second
    // articles click finds om_Article active and switches it off. The check mark is written
    // explicitly, so it agrees with the window even if the action had toggled differently.
    SetActionChecked(ACmdId, On);
    SetMarking(AWindow, ACmdId, AMark, On);
}

// The page a text names: by its reference designation, else among the component texts.
TDocPage* PageNamedBy(TDocWindow& AWindow, const String& AText)
{
    // Compares the page number without regard to case and takes the first match, so of two pages
    // with the same number the earlier one wins. Without a drawing the loop does not start and the
    // answer is null.
    TDrawing* D = AWindow.Drawing();
    for (int I = 0; D && I < D->Pages()->Count(); ++I) {
        TDocPage* P = D->Pages()->Page(I);
        if (P->PageNumber().compare(AText, Qt::CaseInsensitive) == 0)
            return P;
    }
    return nullptr;
}

bool IsWebAddress(const String& AText)
{
    // Tests the beginning only: nothing here checks that the rest forms a valid address.
    const String Upper = AText.trimmed().toUpper();
    return Upper.startsWith(QLatin1String("HTTP:")) || Upper.startsWith(QLatin1String("HTTPS:")) ||
           Upper.startsWith(QLatin1String("WWW."));
}

// Programs and scripts are never started from a drawing's text.
bool IsExecutable(const String& AFileName)
{
    // Either sign is enough. The suffix list catches files the platform does not report as
    // executable, such as a script without its execute permission on Unix; suffix() gives just the
    // part after the last dot, so "setup.tar.sh" is judged as "sh".
    const QFileInfo Info(AFileName);
    static const QStringList Kinds = {QStringLiteral("exe"), QStringLiteral("com"),
                                      QStringLiteral("bat"), QStringLiteral("cmd"),
                                      QStringLiteral("sh"),  QStringLiteral("desktop"),
                                      QStringLiteral("jar"), QStringLiteral("appimage"),
                                      QStringLiteral("run"), QStringLiteral("py")};
    return Info.isExecutable() || Kinds.contains(Info.suffix().toLower());
}

} // namespace

void EditCutClick(TDocWindow& AWindow, QObject* ASender)
{
    if (!StandardClick(ci_EditCut, ASender))
        return;
    // A focused box takes the cut, and the early return keeps the drawing from being marked as
    // changed for it.
    if (FocusedEditTakes([](QLineEdit* E) { E->cut(); }, [](QTextEdit* E) { E->cut(); },
                         [](QPlainTextEdit* E) { E->cut(); }))
        return;
    Dispatch(AWindow, cf_Cut);
    AWindow.FileHasChanged();
    if (Defs() && Defs()->GetInt(kk_GridStatus) != 0)
        AWindow.RepaintFormAndCursor();
}

void EditCopyClick(TDocWindow& AWindow, QObject* ASender)
{
    if (!StandardClick(ci_EditCopy, ASender))
        return;
    if (FocusedEditTakes([](QLineEdit* E) { E->copy(); }, [](QTextEdit* E) { E->copy(); },
                         [](QPlainTextEdit* E) { E->copy(); }))
        return;
    Dispatch(AWindow, cf_Copy);
    // Copying a symbol goes straight on to the symbol command. The flag holds just for the length
    // of ChangeCommand and must be reset right after it, or a later change of command would run as
    // if it came from this copy.
    if (SelectedObjectKind(AWindow) == c_Symbol) {
        AWindow.SetFromLineCommandWithCopiedSignal(true);
        AWindow.ChangeCommand(c_Symbol, false);
        AWindow.SetFromLineCommandWithCopiedSignal(false);
    }
}

void EditCopyIdenticalClick(TDocWindow& AWindow, QObject* ASender)
{
    if (!StandardClick(ci_EditCopyIdentical, ASender))
        return;
    Dispatch(AWindow, cf_CopyIdentical);
    if (SelectedObjectKind(AWindow) == c_Symbol)
        AWindow.ChangeCommand(c_Symbol, false);
}

void EditPasteClick(TDocWindow& AWindow, QObject* ASender)
{
    if (!StandardClick(ci_EditPaste, ASender))
        return;
    if (FocusedEditTakes([](QLineEdit* E) { E->paste(); }, [](QTextEdit* E) { E->paste(); },
                         [](QPlainTextEdit* E) { E->paste(); }))
        return;
    // The old selection and command go before the paste buffer is looked at, so a paste with
    // nothing to place still clears them.
    AWindow.ClearSelectStatus(true);
    AWindow.ClearCommandStatus(dm_NoAct);
    IDocWindowHost* Host = DocWindowHost();
    const TPasteView Paste = Host ? Host->PasteObject() : TPasteView();
    if (!Paste.Object)
        return;
    // The command that copied the objects places them with the next point.
    AWindow.ObjectChangeCommand(const_cast<TMainObject*>(Paste.Object));
    // Sent last, as the command that is to receive it must be in place by then.
    Dispatch(AWindow, cf_Paste);
}

void EditDeleteClick(TDocWindow& AWindow, QObject* ASender)
{
    if (!StandardClick(ci_EditDelete, ASender))
        return;
    Dispatch(AWindow, cf_Delete);
    AWindow.FileHasChanged();
}

void EditMoveClick(TDocWindow& AWindow, QObject* ASender)
{
    if (!StandardClick(ci_EditMove, ASender))
        return;
    Dispatch(AWindow, cf_Move);
    // The edit menu's status is 0 for other commands, 0x3000 for an area or an ordinary symbol,
    // and 0x2000 for a cable or bus bar symbol, which thus lacks the 0x1000 bit. Under the area
    // command the symbol's type is not looked at.
    Cardinal Status = 0;
    if (AWindow.CurCommand() == c_Symbol || AWindow.CurCommand() == c_Area) {
        Status = 0x3000;
        const TSelectStatus* S = AWindow.SelectStatus();
        if (AWindow.CurCommand() == c_Symbol && S && S->CurSymbol &&
            (S->CurSymbol->SymbolType1() == st_Cable || S->CurSymbol->SymbolType1() == st_BusBar))
            Status = 0x2000;
    }
    AWindow.SetEditMenu(Status);
}

void EditUndoClick(TDocWindow& AWindow, QObject* ASender)
{
    if (StandardClick(ci_EditUndo, ASender))
        WindowUndo(AWindow, 1);
}

void EditRedoClick(TDocWindow& AWindow, QObject* ASender)
{
    if (StandardClick(ci_EditRedo, ASender))
        WindowRedo(AWindow);
}

void UndoMenuClick(TDocWindow& AWindow, QObject* ASender)
{
    if (!ASender)
        return;
    const QVariant Tag = ASender->property("Tag");
    // The tag counts from 0, so the first entry undoes one step and an entry tagged 2 undoes
    // three. A sender without a tag undoes nothing.
    if (Tag.isValid())
        WindowUndo(AWindow, Tag.toInt() + 1);
}

void EditFindClick(TDocWindow& AWindow, QObject* ASender)
{
    const TEditorDialogs2Services& S = EditorDialogs2Services();
    if (!StandardClick(ci_EditFind, ASender) || !RequireService(S.OpenFindDialog, "OpenFindDialog"))
        return;
    S.OpenFindDialog(AWindow, false);
    // Find again is offered just while there are hits; the count is read after the dialog call,
    // and a missing FoundCount counts as none.
    if (IDocWindowHost* Host = DocWindowHost())
        Host->SetActionEnabled(ci_EditFindAGain, S.FoundCount && S.FoundCount(AWindow) > 0);
}

void EditFindAGainClick(TDocWindow& AWindow, QObject* ASender)
{
    const TEditorDialogs2Services& S = EditorDialogs2Services();
    if (!StandardClick(ci_EditFindAGain, ASender) ||
        !RequireService(S.FindNextText, "FindNextText"))
        return;
    S.FindNextText(AWindow);
    // Asked again after the step, so the action is disabled once the count has dropped to 0.
    if (IDocWindowHost* Host = DocWindowHost())
        Host->SetActionEnabled(ci_EditFindAGain, S.FoundCount && S.FoundCount(AWindow) > 0);
}

void EditReplaceClick(TDocWindow& AWindow, QObject* ASender)
{
    const TEditorDialogs2Services& S = EditorDialogs2Services();
    if (StandardClick(ci_EditReplace, ASender) &&
        RequireService(S.OpenFindDialog, "OpenFindDialog"))
        S.OpenFindDialog(AWindow, true);
}

void EditLinktextClick(TDocWindow& AWindow, QObject* ASender)
{
    const TEditorDialogs2Services& S = EditorDialogs2Services();
    if (StandardClick(ci_EditLinkText, ASender) &&
        RequireService(S.OpenTextLinkDialog, "OpenTextLinkDialog"))
        S.OpenTextLinkDialog(AWindow);
}

void FunctionsShowArticlesClick(TDocWindow& AWindow, QObject* ASender)
{
    ToggleMarking(AWindow, ASender, ci_FunctionsShowArticles, om_Article);
}

void FunctionsShowElectricalClick(TDocWindow& AWindow, QObject* ASender)
{
    ToggleMarking(AWindow, ASender, ci_FunctionsShowElectrical, om_Electrical);
}

void FunctionsShowJumperLinksClick(TDocWindow& AWindow, QObject* ASender)
{
    ToggleMarking(AWindow, ASender, ci_FunctionsShowJumperLinks, om_JumperLink);
}

void FunctionsShowSignalClick(TDocWindow& AWindow, QObject* ASender)
{
    if (!StandardClick(ci_FunctionsShowSignal, ASender))
        return;
    // The same test as in ToggleMarking, but a signal marking needs a name first, so switching on
    // takes its own path while switching off needs no dialog.
    const bool On = AWindow.DrawControl()->ObjectMark() != om_Signal;
    if (!On) {
        SetActionChecked(ci_FunctionsShowSignal, false);
        SetMarking(AWindow, ci_FunctionsShowSignal, om_Signal, false);
        return;
    }
    const TDataInputServices& S = DataInputServices();
    if (!RequireService(S.ExecuteNameInputDialog, "ExecuteNameInputDialog"))
        return;
    String Signal = AWindow.LastShowSignal();
    if (!S.ExecuteNameInputDialog(AWindow, GetLanguageText(1659).remove(u'&'), Signal, ot_Signal,
                                  false)) {
        // The action has already checked itself, so a cancelled dialog must take that back; a
        // marking that was active before stays as it is.
        SetActionChecked(ci_FunctionsShowSignal, false);
        return;
    }
    Signal = Signal.trimmed();
    // Stored before the search, so a misspelt name is offered again for correction on the next
    // try.
    AWindow.SetLastShowSignal(Signal);
    bool Marked = false;
    // A standard exception from the search is treated like a name that was not found: the user
    // gets the message and no new marking is switched on.
    try {
        Marked = AWindow.Drawing()->SetShowSignal(Signal);
    } catch (const std::exception&) {
        Marked = false;
    }
    if (!Marked) {
        SetActionChecked(ci_FunctionsShowSignal, false);
        ErrorMessageBox(Format(GetLanguageText(1316), {u'\'' + Signal + u'\''}));
        return;
    }
    SetActionChecked(ci_FunctionsShowSignal, true);
    SetMarking(AWindow, ci_FunctionsShowSignal, om_Signal, true);
}

void FunctionsQuillanClick(TDocWindow& AWindow, QObject* ASender)
{
    const TLayoutRouterServices& S = LayoutRouterServices();
    if (StandardClick(ci_FunctionsQuillan, ASender) &&
        RequireService(S.ShowRouterOutputForm, "ShowRouterOutputForm"))
        S.ShowRouterOutputForm(AWindow);
}

// The three share the object viewer's command id.
static void ShowObjectLister(TDocWindow& AWindow, QObject* ASender, int AMode)
{
    // AMode is passed through unchanged: RegisterEditCommands uses 0 for the object viewer, 1 for
    // the PLC I/O symbols and 2 for the PLC reference symbols.
    const TObjectListerServices& S = ObjectListerServices();
    if (StandardClick(ci_FunctionsObjectViewer, ASender) &&
        RequireService(S.ShowObjectLister, "ShowObjectLister"))
        S.ShowObjectLister(AWindow, AMode);
}

void PopupInfoClick(TDocWindow& AWindow, QObject*)
{
    const TObjectInfoServices& S = ObjectInfoServices();
    if (TObject* Object = SelectedObject(AWindow))
        if (RequireService(S.ShowInfoDialog, "ShowInfoDialog"))
            S.ShowInfoDialog(AWindow, Object);
}

void PopupProjectInfoClick(TDocWindow& AWindow, QObject*)
{
    const TObjectInfoServices& S = ObjectInfoServices();
    // A null object is how the project itself is asked for, which is why PopupInfoClick tests its
    // object and does not pass a null one on.
    if (RequireService(S.ShowInfoDialog, "ShowInfoDialog"))
        S.ShowInfoDialog(AWindow, nullptr);
}

// Tries the readings of the selected text in a fixed order and stops at the first that fits: page
// number, article in the database, web address, FTP address, then a file, whose name may also come
// from a file URL. The order settles clashes, so a text that is both a page number and an article
// name opens the page.
void PopUpOpenClick(TDocWindow& AWindow, QObject*)
{
    const TSelectStatus* Sel = AWindow.SelectStatus();
    if (!Sel || !AWindow.Drawing())
        return;
    String Text;
    // Depending on the command, the text is the symbol's article text or the selected text itself.
    // Under other commands, or when the symbol has no article text, it stays empty and nothing is
    // opened.
    if (AWindow.CurCommand() == c_Symbol && Sel->CurSymbol) {
        if (const TGdrText* Article = Sel->CurSymbol->SymbolTexts()
                                          ? Sel->CurSymbol->SymbolTexts()->ArticleText()
                                          : nullptr)
            Text = Article->TheText();
    } else if (AWindow.CurCommand() == c_Text && Sel->CurText) {
        Text = Sel->CurText->TheText();
    }
    Text = Text.trimmed();
    if (Text.isEmpty())
        return;
    if (TDocPage* Page = PageNamedBy(AWindow, Text)) {
        // Text is a copy, so the selection can go before the page changes. ChangePage counts from
        // 1 and IndexOf from 0: the third page has index 2 and is asked for as 3.
        AWindow.ClearSelectStatus(true);
        AWindow.ChangePage(AWindow.Drawing()->Pages()->IndexOf(Page) + 1, false, true);
        return;
    }
    const TComponentDbServices& Db = ComponentDbServices();
    // The database is optional: without FindArticle the text falls through to the later readings.
    // Once an article is found the search is over, even if ShowArticle is not set.
    if (Db.FindArticle && Db.FindArticle(Text)) {
        // Under the symbol command the look-up is preset with the symbol's type and library.
        String Type, LibName;
        if (AWindow.CurCommand() == c_Symbol && Sel->CurSymbol) {
            if (const TSymbolTexts* Texts = Sel->CurSymbol->SymbolTexts())
                Type = Texts->SymbType();
            if (const TGdrLibType* Lib = Sel->CurSymbol->LibType())
                LibName = GetFileNamePart(0, Lib->LibName());
        }
        if (Db.ShowArticle)
            Db.ShowArticle(AWindow, Text, Type, LibName);
        return;
    }
    const TOpenTargetServices& Open = OpenTargetServices();
    // A web address goes to the browser as it stands; no shell ever sees the text.
    if (IsWebAddress(Text) && !IsProjectFileName(Text, false)) {
        if (RequireService(Open.OpenWebPage, "OpenWebPage"))
            Open.OpenWebPage(Text.toUpper().startsWith(QLatin1String("WWW."))
                                 ? QStringLiteral("https://") + Text
                                 : Text);
        return;
    }
    String Name = Text;
    const String Upper = Name.toUpper();
    if (Upper.startsWith(QLatin1String("FILE:")))
        Name = QUrl(Name).toLocalFile();
    else if (Upper.startsWith(QLatin1String("FTP:"))) {
        // An FTP address is not a local path, so it skips the file checks below and is opened once
        // the user has confirmed.
        if (MessageDlgButton(ProgramTitle(), Format(GetLanguageText(63001), {Text}),
                             GetLanguageText(63002), mtConfirmation) == 1 &&
            RequireService(Open.OpenWithDesktop, "OpenWithDesktop"))
            Open.OpenWithDesktop(Text);
        return;
    }
    // A relative name is taken from the folder of the drawing's file, not from the process's
    // working directory. cleanPath then resolves the steps in it: folder "/plant/a" with the text
    // "../b.pro" becomes "/plant/b.pro".
    if (QFileInfo(Name).isRelative())
        Name = QFileInfo(GetFileNamePart(4, AWindow.Drawing()->FileName)).absoluteFilePath() +
               u'/' + Name;
    Name = QDir::cleanPath(Name);
    // A missing file with another suffix, or none, is tried as a project: "pump" becomes
    // "pump.PRO" and "pump.v2" becomes "pump.v2.PRO". The suffix is added, not replaced, and a
    // name already ending in DWG, DXF or PRO stays as it is.
    if (!QFileInfo::exists(Name)) {
        const String Ext = QFileInfo(Name).suffix().toUpper();
        if (Ext != QLatin1String("DWG") && Ext != QLatin1String("DXF") &&
            Ext != QLatin1String("PRO"))
            Name += QStringLiteral(".PRO");
    }
    if (!QFileInfo::exists(Name)) {
        MessageDlgOk(ProgramTitle(), Format(GetLanguageText(192), {Text}), mtInformation);
        return;
    }
    // Goes before the executable test, so a project file that happens to carry the execute
    // permission still opens. Names accepted just by the second call, with true, count during
    // symbol design alone.
    if (IsProjectFileName(Name, false) ||
        (AWindow.InDesignSymbol() && IsProjectFileName(Name, true))) {
        if (IDocWindowHost* Host = DocWindowHost())
            Host->OpenProjectWindow(Name, AWindow.window()->isMaximized());
        return;
    }
    // Refused with a message and no way to confirm. This must stay ahead of the desktop call
    // below, which would hand the file to the system.
    if (IsExecutable(Name)) {
        ErrorMessageBox(Format(GetLanguageText(63003), {Name}));
        return;
    }
    if (MessageDlgButton(ProgramTitle(), Format(GetLanguageText(63001), {Name}),
                         GetLanguageText(63002), mtConfirmation) == 1 &&
        RequireService(Open.OpenWithDesktop, "OpenWithDesktop"))
        Open.OpenWithDesktop(Name);
}

void PopupSelectUnknownClick(TDocWindow& AWindow, QObject*)
{
    TSelectStatus* S = AWindow.SelectStatus();
    if (!S)
        return;
    // Clears the old selection and enters the symbol command first, so that what is selected
    // afterwards comes from the search.
    AWindow.ClearSelectStatus(true);
    AWindow.ClearCommandStatus(dm_NoAct);
    AWindow.ChangeCommand(c_Symbol, false);
    // The result is read back from the current area's symbol list; a null list counts as nothing
    // found.
    S->SelectUnknownMechSymbols(AWindow.DrawControl(), AWindow.CurPage());
    TSymbols* Found = S->CurArea->Symbols();
    if (!Found || Found->Count() == 0) {
        MessageDlgOk(GetLanguageTextNoHotkey(2393), GetLanguageText(2394), mtInformation);
        return;
    }
    bool AnyVisible = false, AnyInvisible = false;
    Found->VisibleStatus(AnyVisible, AnyInvisible);
    // The low three bits are set in each case; visible symbols add 0x20000 and invisible ones
    // 0x10000, so a mixed selection gives 0x30007.
    AWindow.SetEditMenu(7 | (AnyVisible ? 0x20000 : 0) | (AnyInvisible ? 0x10000 : 0));
    AWindow.UpdateSpeedBars();
    if (const auto& Show = DataInputServices().ShowSelectionWindow)
        Show(AWindow, GetLanguageText(2393));
}

// Prepares the window for picking a new anchor point; the move or copy itself is not done here.
// The two flags are set as opposites, so going from move to copy leaves no trace of the other.
void PopUpSelectNewAnkerPointClick(TDocWindow& AWindow, bool AWithMove)
{
    TSelectStatus* S = AWindow.SelectStatus();
    if (!S)
        return;
    AWindow.SetSelectAnkerPointAndMove(AWithMove);
    AWindow.SetSelectAnkerPointAndCopy(!AWithMove);
    // The zero point serves when there is no valid area; otherwise the rubber figure starts at the
    // area's low corner.
    T3DLongPoint From{};
    if (S->CurArea->AreaValid()) {
        const TLongBox& Box = S->CurArea->Area();
        From = {Box.Xlo, Box.Ylo, Box.Zlo};
    }
    // The figure is optional: without the preview service the rubber band and the hint are still
    // switched on.
    if (HasPreviewServices() && PreviewServices().LineFigur)
        AWindow.SetRubbFigur(
            PreviewServices().LineFigur(AWindow.DrawControl(), From, AWindow.MouseSnap()));
    AWindow.SetRubberBand(true);
    AWindow.SetHint(GetLanguageText(2932));
}

void StartEndMultiPlaceClick(TDocWindow& AWindow, QObject*)
{
    // A second use while the line is being drawn ends it.
    if (AWindow.CommandMode() != M_Normal) {
        AWindow.SetCommandMode(M_MultiplaceEnd);
    } else {
        // The cross hair, router and rubber band left from normal work go before the start mode is
        // set.
        AWindow.HandleCrossHair(ch_Off);
        AWindow.FreeRouter();
        AWindow.FreeRubberband();
        AWindow.SetCommandMode(M_MultiPlaceStart);
    }
    // Start and end both go in as a point at the last mouse position, with the mode set beforehand
    // so that it is already in force when the point arrives.
    AWindow.HandleCommand(AWindow.Last3DMousePos(), cf_Point, mbLeft);
}

void RouterActiveClick(TDocWindow& AWindow, QObject* ASender)
{
    if (!StandardClick(ci_RouterActive, ASender))
        return;
    // Symbols and lines keep separate settings, so switching the router for one leaves the other
    // as it was; under other commands nothing is switched.
    TKvnKey Key;
    if (AWindow.CurCommand() == c_Symbol)
        Key = kk_RouterOn;
    else if (AWindow.CurCommand() == c_Line)
        Key = kk_LineRouterOn;
    else
        return;
    TDefsObject* D = Defs();
    const bool Was = D && D->GetBool(Key);
    bool Now = !Was;
    // On a ground plane page the setting and the check mark still change, but no router is started
    // or freed here.
    const bool GroundPlane = AWindow.CurPage() && AWindow.CurPage()->PageType() == pt_GroundPlane;
    if (!GroundPlane) {
        // A router that already exists is kept when the setting is switched on; cf_ActivRouter is
        // sent just when there is none.
        if (Was) {
            AWindow.FreeRouter();
        } else if (!AWindow.Router()) {
            AWindow.HandleCommand(AWindow.Last3DMousePos(), cf_ActivRouter, mbLeft);
        }
    }
    SetActionChecked(ci_RouterActive, Now);
    if (D)
        D->SetBool(Key, Now);
    // Off and then on makes the cross hair start over with the new setting, which is stored by
    // now.
    AWindow.HandleCrossHair(ch_Off);
    AWindow.HandleCrossHair(ch_On);
}

void RouterRouteClick(TDocWindow& AWindow, QObject* ASender)
{
    if (StandardClick(ci_RouterRoute, ASender))
        AWindow.HandleCommand(AWindow.Last3DMousePos(), cf_Route, mbLeft);
}

// How a one-function command reaches the handlers: the window's dispatcher; the same at the last
// point (the handlers' edit commands); and for paste and select-all at the last point, the area
// command taking them while nothing is selected.
enum class TDispatchWay {
    Window,
    AtLastPointed,
    AreaWhenUnselected
};

// The commands that hand one function to the window's dispatcher, with the command whose standard
// click runs first (-1: none), whether the edit menu's status is cleared after it and the way.
struct TDispatchCommand {
    const char* Name;
    int CmdId;
    TCommFunc Func;
    bool ClearMenuStatus;
    TDispatchWay Way = TDispatchWay::Window;
};

// A new forwarding command needs just a row here. Rows that leave out the last value get
// TDispatchWay::Window, and two names may share a function, as both show-net commands do.
const TDispatchCommand DispatchCommands[] = {
    {"EditPinSwopClick", ci_EditPinSwop, cf_PinSwop, false},
    {"EditSwopClick", ci_EditSwop, cf_Swop, false},
    {"EditInsertPointClick", ci_EditInsertPoint, cf_InsertPoint, true},
    {"EditFoldCornerClick", ci_EditFoldCorner, cf_FoldCorner, true},
    {"EditArcToLineClick", ci_EditArcToLine, cf_ToLine, true},
    {"EditTrimLineClick", ci_EditTrimLine, cf_Trim, true},
    {"EditAlignClick", ci_EditAlign, cf_Align, true},
    {"EditSpaceClick", ci_EditSpace, cf_Space, true},
    {"EditJoinSignalClick", ci_EditJoinSignal, cf_JoinSignal, true},
    {"EditCableCoreClick", ci_EditCableCore, cf_Core, true},
    {"EditCableScreenClick", ci_EditCableScreen, cf_Screen, true},
    {"EditVisibleClick", ci_EditVisible, cf_Visible, false},
    {"EditInVisibleClick", ci_EditInvisible, cf_Invisible, false},
    {"EditWithWireNoClick", ci_EditWithWireNo, cf_WithWireNo, false},
    {"EditWithOutWireNoClick", ci_EditWithOutWireNo, cf_WithOutWireNo, false},
    {"EditWithArrowClick", ci_EditWithArrow, cf_WithArrow, false},
    {"EditWithoutArrowClick", ci_EditWithoutArrow, cf_WithoutArrow, false},
    {"EditWithIsolationClick", ci_EditWithIsolation, cf_WithIsolation, false},
    {"EditWithoutIsolationClick", ci_EditWithoutIsolation, cf_WithoutIsolation, false},
    {"EditSwitchFlowDirection", ci_EditSwitchFlowDirection, cf_SwitchFlowDirection, false},
    {"EditIOdataClick", ci_EditIOData, cf_IOdata, false},
    {"EditNextClick", ci_EditNext, cf_Next, false},
    {"EditPrevClick", ci_EditPrev, cf_Prev, false},
    {"FunctionsHiLightNetClick", -1, cf_HiLiNet, false},
    {"FunctionsShowNetClick", -1, cf_ShowNet, false},
    {"PopupMoveRefClick", -1, cf_Moveref, false},
    {"PopupShowNetClick", -1, cf_ShowNet, false},
    {"PopupListNetClick", -1, cf_ListNet, false},
    {"PopupMarkNetClick", -1, cf_MarkNet, false},
    {"PopupCheckNetClick", -1, cf_CheckNet, false},
    {"PopupSelLayClick", -1, cf_AreaSelectLay, false},
    {"PopupSelAllLaysClick", -1, cf_AreaSelectLays, false},
    {"PopupNegateTextClick", -1, cf_NegateText, false},
    {"PopupUnderlineTextClick", -1, cf_UnderlineText, false},
    // The edit commands that only hand the selection's kind its function, no standard click.
    {"EditCopyToClipBoardClick", -1, cf_CopyClipBrd, false, TDispatchWay::AtLastPointed},
    {"EditVMirrorClick", -1, cf_VMirror, false, TDispatchWay::AtLastPointed},
    {"EditHMirrorClick", -1, cf_HMirror, false, TDispatchWay::AtLastPointed},
    {"EditScaleClick", -1, cf_Scale, false, TDispatchWay::AtLastPointed},
    {"EditSelectAllPageClick", -1, cf_SelectAllPage, false, TDispatchWay::AreaWhenUnselected},
    {"EditSelectAllLayClick", -1, cf_SelectAllLay, false, TDispatchWay::AreaWhenUnselected},
    {"EditSelectAllHeightClick", -1, cf_SelectAllHeight, false, TDispatchWay::AreaWhenUnselected},
};

void DispatchCommand(TDocWindow& AWindow, const TDispatchCommand& ACommand)
{
    if (ACommand.Way == TDispatchWay::Window) {
        Dispatch(AWindow, ACommand.Func);
        return;
    }
    const TSelectStatus* S = AWindow.SelectStatus();
    // The ways other than Window need a selection status; without one the command does nothing.
    if (!S)
        return;
    // These rows go around the dispatcher straight to the area handler while nothing is selected;
    // with a multiple selection, a highlighted area or the area command active they fall through
    // and behave like AtLastPointed.
    if (ACommand.Way == TDispatchWay::AreaWhenUnselected && AWindow.CurCommand() != c_Area &&
        !S->MultiSelect && !S->AreaHighLighted()) {
        CallCommandHandler(hk_Area, AWindow, AWindow.LastPointed(), ACommand.Func, mbLeft);
        return;
    }
    AWindow.HandleCommand(AWindow.LastPointed(), ACommand.Func, mbLeft);
}

void RegisterDispatchCommands()
{
    for (const TDispatchCommand& Command : DispatchCommands) {
        // The handler keeps a pointer to the row, which stays valid because the table is a
        // namespace-scope constant; a table built locally would leave it dangling.
        const TDispatchCommand* C = &Command;
        RegisterDocHandler(QString::fromLatin1(C->Name),
                           [C](IDocumentWindow& ADoc, QObject* ASender, const QVariantList&) {
                               auto* Window = dynamic_cast<TDocWindow*>(&ADoc);
                               // A document window of another type is passed over. The test for
                               // CmdId comes first, so rows with -1 never reach StandardClick.
                               if (!Window || (C->CmdId >= 0 && !StandardClick(C->CmdId, ASender)))
                                   return;
                               DispatchCommand(*Window, *C);
                               // Cleared last, so it overrides whatever status the command itself
                               // has set.
                               if (C->ClearMenuStatus)
                                   Window->SetEditMenu(0);
                           });
    }
}

// The drawing order: the handler of the first selected kind among symbol, line, arc and text.
void DrawOrder(TDocWindow& AWindow, TCommFunc AFunc)
{
    const TSelectStatus* S = AWindow.SelectStatus();
    if (!S)
        return;
    // No point is passed, as the order concerns the object and not a place. One kind is handled
    // per call: with a symbol and a text both selected, just the symbol's handler is called.
    if (S->CurSymbol)
        CallCommandHandler(hk_Symbol, AWindow, std::nullopt, AFunc, mbLeft);
    else if (S->CurLine)
        CallCommandHandler(hk_Line, AWindow, std::nullopt, AFunc, mbLeft);
    else if (S->CurArc)
        CallCommandHandler(hk_Arc, AWindow, std::nullopt, AFunc, mbLeft);
    else if (S->CurText)
        CallCommandHandler(hk_Text, AWindow, std::nullopt, AFunc, mbLeft);
}

// The warning shown in the pop-up (the line's, then the symbol's, then the pin's) stops being
// checked online.
void PopupDontShowWarningTypesClick(TDocWindow& AWindow, QObject*)
{
    const TSelectStatus* S = AWindow.SelectStatus();
    if (!S)
        return;
    // The first object that carries a warning decides and ends the loop; a line without one gives
    // way to the symbol, then to the connection. The casts to a common base let the three kinds
    // share one list.
    for (const TStatusObject* O : {static_cast<const TStatusObject*>(S->CurLine),
                                   static_cast<const TStatusObject*>(S->CurSymbol),
                                   static_cast<const TStatusObject*>(S->CurConnection)})
        if (O && O->WarningsAndErrors().FKind != wkNone) {
            AWindow.PopupDontShowWarningTypesClick(O);
            return;
        }
}

void EditRotateClick(TDocWindow& AWindow, QObject* ASender)
{
    if (StandardClick(ci_EditRotate, ASender))
        AWindow.RotateCurrentObject(true);
}

void EditGetDataClick(TDocWindow& AWindow, QObject* ASender)
{
    if (StandardClick(ci_EditGetData, ASender))
        AWindow.GetDataButton(ASender);
}

void EditSetDataClick(TDocWindow& AWindow, QObject* ASender)
{
    if (StandardClick(ci_EditSetData, ASender))
        AWindow.SetDataButton(ASender);
}

// The data of the selection; with nothing selected the page's component texts are asked for.
void PopupDataClick(TDocWindow& AWindow, QObject* ASender)
{
    if (!StandardClick(ci_EditData, ASender))
        return;
    const TSelectStatus* S = AWindow.SelectStatus();
    // Read before the dispatch, because the data command may change the selection, and what counts
    // is whether something was selected at the time of the click.
    const bool Nothing = !AnyObjectSelected(AWindow) && !(S && S->AreaHighLighted());
    AWindow.HandleCommand(cf_Data, mbLeft);
    if (Nothing && AWindow.CurPage() && PageServices().InputPageCompTexts)
        PageServices().InputPageCompTexts(AWindow, {AWindow.CurPage()});
}

// A picture or an embeddable object of the clipboard goes to the area command's picture handler.
void EditPasteSpecialClick(TDocWindow& AWindow, QObject* ASender)
{
    if (!StandardClick(ci_EditPasteSpecial, ASender) || AWindow.InDesignSymbol() ||
        !ClipboardHasPicture())
        return;
    // The command is changed first; the picture handler is then called by its kind, not through
    // the window's dispatcher.
    AWindow.ChangeCommand(c_Area, false);
    CallCommandHandler(hk_Picture, AWindow, AWindow.LastPointed(), cf_PasteSpecial, mbLeft);
}

void FunctionsOrigoPosClick(TDocWindow& AWindow, QObject* ASender)
{
    if (StandardClick(ci_FunctionsOrigoPos, ASender))
        AWindow.HandleXYicoCommand(AWindow.LastPointed(), cf_Move);
}

void FunctionsOrigoDirClick(TDocWindow& AWindow, QObject* ASender)
{
    // The key state is read here, so FunctionsOrigoDir itself can be called with whatever
    // modifiers its caller chooses.
    if (StandardClick(ci_FunctionsOrigoDir, ASender))
        FunctionsOrigoDir(AWindow, QGuiApplication::queryKeyboardModifiers());
}

void FunctionsCentrateClick(TDocWindow& AWindow, QObject* ASender)
{
    if (StandardClick(ci_FunctionsCentrate, ASender))
        FunctionsCentrate(AWindow);
}

void FunctionsOrigoDir(TDocWindow& AWindow, Qt::KeyboardModifiers AKeys)
{
    // Without Ctrl the orientation function goes both to the origin icon's handler and to the
    // window; with Ctrl the page turns by a fixed step instead.
    if (!(AKeys & Qt::ControlModifier)) {
        AWindow.HandleXYicoCommand(AWindow.LastPointed(), cf_Orientate);
        AWindow.HandleCommand(cf_Orientate, mbLeft);
        return;
    }
    TDocPage* Page = AWindow.CurPage();
    if (!Page)
        return;
    // A step of 900 in a circle of 3600: 2700 becomes 0. The added 3600 brings a negative angle
    // into 0 to 3599, as % keeps the sign in C++: -1800 gives -900 and then 2700. The result
    // therefore fits int16_t.
    Page->SetISOangle(int16_t(((Page->ISOangle() + 900) % 3600 + 3600) % 3600));
    // Goes before the centring, which works with the draw control's orientation.
    AWindow.SetPageGlobals();
    FunctionsCentrate(AWindow);
}

void FunctionsCentrate(TDocWindow& AWindow)
{
    TDocPage* Page = AWindow.CurPage();
    TDrawControl* DCt = AWindow.DrawControl();
    if (!Page || !DCt)
        return;
    // The page's angle as it is now (the view binds it only when it paints), the drawing's
    // extent measured without the old origin's shift.
    Page->SetDrawControl(DCt, DCt->CurOrientation());
    DCt->SetISOorigo({0, 0});
    // Kept for the comparison below: centring a page that is already centred does not mark the
    // file as changed.
    const TLongPoint Before = Page->ISOorigo();
    Page->SetISOorigo(Page->GetCentrateOrigo(DCt));
    // Gives the draw control an origin again after the measurement; without this it would stay at
    // {0, 0} while the page holds another.
    DCt->SetISOorigo(Page->ISOorigo());
    // The origin is kept in the project file.
    if (Page->ISOorigo() != Before)
        AWindow.FileHasChanged();
    AWindow.FullScreenRedraw();
}

// The addresses of the PLC reference symbols' pins to the PLC symbols, or back.
void SyncronizePLCpins(TDocWindow& AWindow, QObject* ASender, int ACmdId, bool AToPLCs)
{
    TDrawing* D = AWindow.Drawing();
    if (!StandardClick(ACmdId, ASender) || !D)
        return;
    // The flag lives outside the window, so it is cleared first; a value left from earlier work
    // would make this run look as if it had changed something.
    SetPLCPinsChanged(false);
    D->SyncronizeAllPLCpins(AToPLCs, AWindow.MainUndoList());
    if (PLCPinsChanged()) {
        // Cleared again once it has been used, so that a later reader does not take the same
        // change for a new one.
        SetPLCPinsChanged(false);
        AWindow.FileHasChanged();
        AWindow.Redraw();
    }
}

// The strings are the names the commands are registered under, so they must keep their spelling
// even where it differs from the function's. Lambdas supply the extra argument for handlers that
// serve more than one command.
void RegisterEditCommands()
{
    RegisterDispatchCommands();
    RegisterWindowCommand("EditRotateClick", &EditRotateClick);
    // The branch sub-menu's items carry the state in their tag.
    RegisterWindowCommand("BranchState1Click", [](TDocWindow& AWindow, QObject* ASender) {
        // Without a sender or a tag the branch state is left alone; an invalid QVariant would
        // convert to 0 and set that state by accident.
        if (const QVariant Tag = ASender ? ASender->property("Tag") : QVariant(); Tag.isValid())
            SetBranchState(AWindow, Tag.toInt());
    });
    RegisterWindowCommand("PopupDontShowWarningTypesClick", &PopupDontShowWarningTypesClick);
    RegisterWindowCommand("PopupToFrontClick",
                          [](TDocWindow& AWindow, QObject*) { DrawOrder(AWindow, cf_ToFront); });
    RegisterWindowCommand("PopupToBackClick",
                          [](TDocWindow& AWindow, QObject*) { DrawOrder(AWindow, cf_ToBack); });
    RegisterWindowCommand("PopupStepForwardClick", [](TDocWindow& AWindow, QObject*) {
        DrawOrder(AWindow, cf_StepForward);
    });
    RegisterWindowCommand("PopupStepBackClick",
                          [](TDocWindow& AWindow, QObject*) { DrawOrder(AWindow, cf_StepBack); });
    RegisterWindowCommand("EditPasteSpecialClick", &EditPasteSpecialClick);
    RegisterWindowCommand("EditGetDataClick", &EditGetDataClick);
    RegisterWindowCommand("EditSetDataClick", &EditSetDataClick);
    RegisterWindowCommand("PopupDataClick", &PopupDataClick);
    RegisterWindowCommand("FunctionsOrigoPosClick", &FunctionsOrigoPosClick);
    RegisterWindowCommand("FunctionsOrigoDirClick", &FunctionsOrigoDirClick);
    RegisterWindowCommand("FunctionsCentrateClick", &FunctionsCentrateClick);
    RegisterWindowCommand("FunctionsPLCrefToPLCClick", [](TDocWindow& AWindow, QObject* ASender) {
        SyncronizePLCpins(AWindow, ASender, ci_FunctionsPLCrefToPLC, true);
    });
    RegisterWindowCommand("FunctionsPLCToPLCrefClick", [](TDocWindow& AWindow, QObject* ASender) {
        SyncronizePLCpins(AWindow, ASender, ci_FunctionsPLCToPLCref, false);
    });
    RegisterWindowCommand("EditCutClick", &EditCutClick);
    RegisterWindowCommand("EditCopyClick", &EditCopyClick);
    RegisterWindowCommand("EditCopyIdenticalClick", &EditCopyIdenticalClick);
    RegisterWindowCommand("EditPasteClick", &EditPasteClick);
    RegisterWindowCommand("EditDeleteClick", &EditDeleteClick);
    RegisterWindowCommand("EditMoveClick", &EditMoveClick);
    RegisterWindowCommand("EditUndoClick", &EditUndoClick);
    RegisterWindowCommand("EditRedoClick", &EditRedoClick);
    RegisterWindowCommand("UndoMenuClick", &UndoMenuClick);
    RegisterWindowCommand("EditFindClick", &EditFindClick);
    RegisterWindowCommand("EditFindAGainClick", &EditFindAGainClick);
    RegisterWindowCommand("EditReplaceClick", &EditReplaceClick);
    RegisterWindowCommand("EditLinktextClick", &EditLinktextClick);
    RegisterWindowCommand("FunctionsShowArticlesClick", &FunctionsShowArticlesClick);
    RegisterWindowCommand("FunctionsShowElectricalClick", &FunctionsShowElectricalClick);
    RegisterWindowCommand("FunctionsShowJumperLinksClick", &FunctionsShowJumperLinksClick);
    RegisterWindowCommand("FunctionsShowSignalClick", &FunctionsShowSignalClick);
    RegisterWindowCommand("FunctionsQuillanClick", &FunctionsQuillanClick);
    RegisterWindowCommand("FunctionsObjectViewerClick", [](TDocWindow& AWindow, QObject* ASender) {
        ShowObjectLister(AWindow, ASender, 0);
    });
    RegisterWindowCommand("PLCListPLCIOSymbolsClick", [](TDocWindow& AWindow, QObject* ASender) {
        ShowObjectLister(AWindow, ASender, 1);
    });
    RegisterWindowCommand(
        "PLCListPLCReferenceSymbolsClick",
        [](TDocWindow& AWindow, QObject* ASender) { ShowObjectLister(AWindow, ASender, 2); });
    RegisterWindowCommand("PopupInfoClick", &PopupInfoClick);
    RegisterWindowCommand("PopupProjectInfoClick", &PopupProjectInfoClick);
    RegisterWindowCommand("PopUpOpenClick", &PopUpOpenClick);
    RegisterWindowCommand("StartEndMultiPlaceClick", &StartEndMultiPlaceClick);
    RegisterWindowCommand("PopupSelectUnknownClick", &PopupSelectUnknownClick);
    // The argument says whether the area moves (true, the default) or is copied.
    RegisterWindowCommandWithArgs("PopUpSelectNewAnkerPointClick", [](TDocWindow& AWindow, QObject*,
                                                                      const QVariantList& AArgs) {
        PopUpSelectNewAnkerPointClick(AWindow, AArgs.isEmpty() || AArgs.first().toBool());
    });
    RegisterWindowCommand("RouterActiveClick", &RouterActiveClick);
    RegisterWindowCommand("RouterRouteClick", &RouterRouteClick);
}
