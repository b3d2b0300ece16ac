// The main window as the host of its document windows.

#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/Units.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "mainwindow/DdeItems.h"
#include "mainwindow/MainForm.h"

#include "commandcontrol/CmdCtrl.h"
#include "commandcontrol/MainActions.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "mainwindow/bars/Hints.h"
#include "mainwindow/bars/SpeedBars.h"
#include "mainwindow/bars/StatusLine.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/ComponentIdentity.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStatusBar>
#include <QToolTip>

#include <algorithm>
#include <utility>

// Hosts the document windows in the main window's MDI area and serves them its shared parts:
// actions, bars, status line and paste data. SubWindowActivated takes a change of active
// sub-window, tells the old document before the new one, and then refreshes what depends on the
// current document. Many of the other methods pass a call straight on to FBars, FStatusLine or the
// command control, so the state they report is kept there. Copied objects and pages live in
// FPasteData: SetPasteDataFrom fills it with copies, PasteObject and PastePages hand out
// non-owning views of it, and PasteSourceClosing must run while the source window still exists, so
// that the copies can outlast it.
TDocWindow* TMainForm::NewDocWindow()
{
    auto* Doc = new TDocWindow;
    QMdiSubWindow* Sub = FMdiArea->addSubWindow(Doc);
    // Shown normal, a document window takes two thirds of the document area (of the screen
    // while the main window is not laid out yet): without a size of its own it was a bare title
    // bar (three projects restored at the start came up as three bars).
    const QSize Room = FMdiArea->isVisible() || !screen() ? FMdiArea->viewport()->size()
                                                          : screen()->availableSize();
    // The size is scaled in whole pixels: a document area of 1200 by 900 gives a window of 800 by
    // 600.
    Sub->resize(Room * 2 / 3);
    // Without this attribute closing would only hide the sub-window. With it the sub-window is
    // deleted, and the document window goes with it as its child, so a TDocWindow pointer must not
    // be kept past the close.
    Sub->setAttribute(Qt::WA_DeleteOnClose);
    Sub->setWindowTitle(Doc->windowTitle());
    Sub->show();
    FMdiArea->setActiveSubWindow(Sub);
    if (FCreateDDEItems) {
        // The DDE object is made with the first document window that needs it, and later windows
        // share it.
        if (!FDdeItems)
            FDdeItems = std::make_unique<TDdeItems>();
        FDdeItems->Create(Doc);
    }
    return Doc;
}

// Finds the sub-window that wraps AWindow, since the MDI area activates wrappers and not their
// contents. Returns false, with the active window unchanged, when AWindow is not hosted here.
bool TMainForm::MakeDocWindowCurrent(TDocWindow& AWindow)
{
    for (QMdiSubWindow* Sub : FMdiArea->subWindowList())
        if (Sub->widget() == &AWindow) {
            FMdiArea->setActiveSubWindow(Sub);
            return true;
        }
    return false;
}

void TMainForm::SubWindowActivated(QMdiSubWindow* ASub)
{
    TDocWindow* Doc = ASub ? AsDocWindow(ASub->widget()) : nullptr;
    // The old document is told while FActiveDoc still points to it. Activating the same document
    // again sends it no FormDeactivate, though the steps below run once more.
    if (FActiveDoc && FActiveDoc != Doc)
        FActiveDoc->FormDeactivate();
    FActiveDoc = Doc;
    UpdateFileActions();
    Updatemenus(false);
    // ASub is null when no sub-window is active. File actions and menus are refreshed in that case
    // too, but everything from here on needs a document.
    if (!Doc)
        return;
    // The list is gathered anew on each activation, so it holds the windows open now; sub-windows
    // whose content is not a document window are left out.
    std::vector<TDocWindow*> All;
    for (QMdiSubWindow* Sub : FMdiArea->subWindowList())
        if (TDocWindow* W = AsDocWindow(Sub->widget()))
            All.push_back(W);
    Doc->MDIActivate(All);
    Doc->FormActivate();
    if (FBars)
        FBars->ShowHeightCoteIndex(Doc->LastHeightCoteValue());
    // The overview window comes with the first document window when it is wanted.
    InsertViewWindow();
    InsertPickMenu();
    RepaintPickMenu();
    ProjectTreeSelect(*Doc);
    ViewWindowHook(*Doc);
}

// Command ids index FActionsById directly. An id out of range gives null, and an entry inside the
// range may be null too, so callers test the result.
QAction* TMainForm::ActionById(int ACmdId) const
{
    if (ACmdId < 0 || ACmdId >= int(FActionsById.size()))
        return nullptr;
    return FActionsById[ACmdId];
}

bool TMainForm::DoStandardOnClick(int ACmdId, QObject* ASender)
{
    // With no command control the answer is true.
    return !CmdCtrl() || CmdCtrl()->DoStandardOnClick(ACmdId, ASender);
}

bool TMainForm::ViewerMode() const
{
    return CmdCtrl() && CmdCtrl()->Viewer();
}

bool TMainForm::HasAction(int ACmdId) const
{
    return ActionById(ACmdId) != nullptr;
}

bool TMainForm::ActionChecked(int ACmdId) const
{
    const QAction* A = ActionById(ACmdId);
    return A && A->isChecked();
}

void TMainForm::SetActionChecked(int ACmdId, bool AChecked)
{
    if (QAction* A = ActionById(ACmdId)) {
        // Qt ignores setChecked on an action that is not checkable, so this has to come first.
        A->setCheckable(true);
        A->setChecked(AChecked);
    }
    // Drawing ended by Esc or the Draw command: the tool's state, while shown, follows.
    if (ACmdId == ci_EditDraw && !FToolState.second.isEmpty() &&
        FStatusLine->Panel(3)->text() == FToolState.second)
        ShowToolState(FToolState.first, AChecked);
}

bool TMainForm::ActionEnabled(int ACmdId) const
{
    const QAction* A = ActionById(ACmdId);
    return A && A->isEnabled();
}

void TMainForm::SetUndoControls(bool AUndoEnable, bool ARedoEnable, const String& ATitle)
{
    FBars->SetUndoControls(AUndoEnable, ARedoEnable, ATitle);
}

void TMainForm::SetActionEnabled(int ACmdId, bool AEnabled)
{
    if (QAction* A = ActionById(ACmdId))
        A->setEnabled(AEnabled);
}

void TMainForm::ReactivateSpeedButtons()
{
    FBars->ActivateSpeedButtons();
}

void TMainForm::ResetAngleBox(TKvnCommand ACommand)
{
    FBars->SetAngleBox(ACommand, 0);
}

String TMainForm::AngleBoxText(TKvnCommand ACommand) const
{
    return FBars->AngleBoxText(ACommand);
}

void TMainForm::SetAngleBox(TKvnCommand ACommand, Integer ATenths)
{
    FBars->SetAngleBox(ACommand, ATenths);
}

void TMainForm::GetLineSpeedBar(Integer& AWidth, Integer& AColor, Integer& AStyle) const
{
    FBars->GetLinePen(AWidth, AColor, AStyle);
}

bool TMainForm::LineWithoutWireNumber() const
{
    return FBars->GetRouterLineData().WithoutWireNumber;
}

void TMainForm::SetLineSpeedBar(Integer AWidth, Integer AColor, Integer AStyle)
{
    FBars->SetLinePen(AWidth, AColor, AStyle);
}

bool TMainForm::GetOriginBoxes(String& AX, String& AY, String& AZ) const
{
    return FBars->GetOriginBoxes(AX, AY, AZ);
}

void TMainForm::SetOriginBoxes(const String& AX, const String& AY, const String& AZ)
{
    FBars->SetOriginBoxes(AX, AY, AZ);
}

int TMainForm::MeasureUnitIndex() const
{
    return SettingsMeasureUnitIndex();
}

// Finds the 1-based index of the unit whose suffix equals the one in the settings. The first match
// wins; without settings, or with a suffix no unit has, the result is 2.
int SettingsMeasureUnitIndex()
{
    TDefsObject* Settings = Defs();
    const String Suffix = Settings ? Settings->MeasureUnit() : String();
    for (int U = 1; U <= UnitCount; ++U)
        if (UnitSuffix(U) == Suffix)
            return U;
    return 2;
}

void TMainForm::SetStatusLayer(int ALayer, const String& AName)
{
    FStatusLine->StatusLineLay(ALayer, AName);
}

// The text passed in is not used: the panel is built from the active document's drawing and
// current page. Without an active document the panel keeps its content.
void TMainForm::SetStatusPage(const String&)
{
    if (TDocWindow* Doc = ActiveTDocWindow())
        FStatusLine->StatusLinePage(Doc->Drawing(), Doc->CurPage(), Doc->InDesignSymbol());
}

void TMainForm::SetStatusPanel(int APanel, const String& AText)
{
    FStatusLine->SetPanelText(APanel, AText);
}

// Writes the tool's caption to panel 3 and remembers command and text in FToolState, which
// SetActionChecked uses to refresh the panel. A command outside the table changes neither the
// panel nor the remembered state.
void TMainForm::ShowToolState(TKvnCommand ACommand, bool ADrawActive)
{
    static const std::pair<TKvnCommand, const char*> Tools[] = {{c_Line, "ActFunctionsLines"},
                                                                {c_Symbol, "ActFunctionsSymbols"},
                                                                {c_Text, "ActFunctionsTexts"},
                                                                {c_Arc, "ActFunctionsArcs"},
                                                                {c_Area, "ActFunctionsAreas"}};
    for (const auto& [Command, Name] : Tools) {
        if (Command != ACommand)
            continue;
        // The menu captions without their accelerators: "Lines", and "Lines: Draw" while drawing.
        String Text = Action(Name)->iconText();
        if (ADrawActive)
            Text += QStringLiteral(": ") + Action("ActEditDraw")->iconText();
        FStatusLine->SetPanelText(3, Text);
        FToolState = {ACommand, Text};
        return;
    }
}

int TMainForm::SymbolSelectTypeIndex() const
{
    const auto* Filter = FBars->Control<QComboBox>("SelectSymTypeBox");
    // A combo box without a selection reports -1, which becomes 0 here, as does a missing box, so
    // callers can rely on an index that is not negative.
    return Filter ? std::max(Filter->currentIndex(), 0) : 0;
}

void TMainForm::ShowMousePosition(TDocWindow& AWindow, const T3DLongPoint& APos, bool A3D)
{
    // The reference origin is passed as a pointer, null while it is switched off.
    FStatusLine->ShowPosition(APos, AWindow.GetOrigo(), A3D,
                              AWindow.RefOrigoOn() ? &AWindow.RefOrigo() : nullptr);
}

void TMainForm::StatusLineSnap(Integer ASnap, Integer ANormalSnap)
{
    FStatusLine->StatusLineSnap(ASnap, ANormalSnap);
}

bool TMainForm::MagneticButtonDown() const
{
    const QAction* Magnetic = Action("ActFunctionsMagnetic");
    // A button that is checked but disabled counts as up.
    return Magnetic && Magnetic->isEnabled() && Magnetic->isChecked();
}

void TMainForm::ShowOptionsSetup(int APage)
{
    OptionsSetup(ActiveTDocWindow(), APage, {APage});
}

void TMainForm::ReleaseHintWindow()
{
    FHints->ReleaseHintWnd();
    QToolTip::hideText();
}

TColor TMainForm::BackgroundColor() const
{
    return SettingsProcessState().BackColor;
}

void TMainForm::SetPasteObject(TDocWindow& ASource, const TMainObject& AObject, bool AContactRefOn,
                               bool ACut, const TDocPage* ASourcePage, Byte ACommand)
{
    SetPasteDataFrom(&ASource, &AObject, nullptr, AContactRefOn, ACut, ASourcePage, ACommand);
}

// The view holds plain pointers into FPasteData, so it must not be used after the next copy
// replaces the contents. It is empty when nothing was copied or when pages were. Source is null
// once the source window has closed, while the object itself stays available.
TPasteView TMainForm::PasteObject() const
{
    TPasteView View;
    if (!FPasteData.AnyData || FPasteData.IsPages || !FPasteData.Data)
        return View;
    View.Object = FPasteData.Data.get();
    View.Source = FPasteData.SrcClosed ? nullptr : FPasteData.SrcWindow.data();
    View.SelectPage = FPasteData.SelectPage.get();
    View.NameFormat = FPasteData.PdNameFormat;
    View.ContactRefOn = FPasteData.ContactRefOn;
    return View;
}

void TMainForm::SetPastePages(TDocWindow& ASource, const std::vector<const TDocPage*>& APages,
                              bool AContactRefOn, bool ACut)
{
    SetPasteDataFrom(&ASource, nullptr, &APages, AContactRefOn, ACut, nullptr, 0);
}

// Counterpart of PasteObject for copied pages, with the same limits on the life of its pointers.
// The page order is that of the copy.
TPastePagesView TMainForm::PastePages() const
{
    TPastePagesView View;
    if (!FPasteData.AnyData || !FPasteData.IsPages)
        return View;
    for (const auto& P : FPasteData.Pages)
        View.Pages.push_back(P.get());
    View.Source = FPasteData.SrcClosed ? nullptr : FPasteData.SrcWindow.data();
    View.Cut = FPasteData.CutData;
    View.ContactRefOn = FPasteData.ContactRefOn;
    return View;
}

namespace {

// A copy whose designations are held by AStore, which goes after it.
template <class T>
std::shared_ptr<T> WithDesignations(std::shared_ptr<T> AObject,
                                    std::shared_ptr<TReferenceIDs> AStore)
{
    // The address is read before AObject is moved into the deleter. The new pointer keeps this
    // address, so views handed out earlier still point to the same object.
    T* Raw = AObject.get();
    return std::shared_ptr<T>(Raw,
                              [Object = std::move(AObject), Store = std::move(AStore)](T*) mutable {
                                  // The explicit resets fix the order: the object is released
                                  // while the designations it may refer to still exist, and only
                                  // then is this share of the store given up.
                                  Object.reset();
                                  Store.reset();
                              });
}

// The name of a symbol's component holds designations of its own.
void MergeComponentName(const TGdrSymbol& ASymbol, TReferenceIDs* AStore)
{
    if (const TElComponent* C = ASymbol.Component(); C && C->Characteristics())
        AStore->MergeReferenceID(C->Characteristics()->GetObjectRefID());
}

void MergeComponentNames(const TSymbols* ASymbols, TReferenceIDs* AStore)
{
    // The list is tested in the loop condition, so a page or area without symbols simply makes no
    // pass.
    for (int K = 0; ASymbols && K < ASymbols->Count(); ++K)
        MergeComponentName(*ASymbols->Symbol(K), AStore);
}

void MergePageDesignations(TDocPage& APage, TReferenceIDs* AStore)
{
    MergeComponentNames(APage.Symbols(), AStore);
    if (APage.ReferenceID())
        AStore->MergeReferenceID(APage.ReferenceID());
    if (APage.Symbols())
        APage.Symbols()->CheckAndInsertReferenceIDs(AStore);
    if (APage.Lines())
        APage.Lines()->CheckAndInsertReferenceIDs(AStore);
}

} // namespace

void TMainForm::PasteSourceClosing(TDocWindow& AWindow)
{
    // Only the window the data came from matters, and only once: SrcClosed stops a second call
    // from wrapping the copies again.
    if (!FPasteData.AnyData || FPasteData.SrcClosed || FPasteData.SrcWindow.data() != &AWindow)
        return;
    FPasteData.SrcClosed = true;
    // One store serves all the copies. Each wrapped pointer holds a share of it, so it lives until
    // the last of them is gone.
    auto Store = std::make_shared<TReferenceIDs>(true);
    if (auto* Area = dynamic_cast<TSelectArea*>(FPasteData.Data.get())) {
        Area->GetReferenceIDs(true);
        MergeComponentNames(Area->Symbols(), Store.get());
        FPasteData.Data = WithDesignations(std::move(FPasteData.Data), Store);
    } else if (FPasteData.Data) {
        if (auto* Symbol = dynamic_cast<TGdrSymbol*>(FPasteData.Data.get())) {
            Symbol->CheckAndInsertReferenceID(Store.get());
            MergeComponentName(*Symbol, Store.get());
        } else if (auto* Frame = dynamic_cast<IRefFrameLine*>(FPasteData.Data.get()))
            Frame->CheckAndInsertReferenceID(Store.get());
        FPasteData.Data = WithDesignations(std::move(FPasteData.Data), Store);
    }
    // SetPasteDataFrom fills either Data or Pages, so for a single copied object this loop has
    // nothing to do.
    for (auto& Page : FPasteData.Pages) {
        MergePageDesignations(*Page, Store.get());
        Page = WithDesignations(std::move(Page), Store);
    }
    if (FPasteData.SelectPage) {
        MergePageDesignations(*FPasteData.SelectPage, Store.get());
        FPasteData.SelectPage = WithDesignations(std::move(FPasteData.SelectPage), Store);
    }
}

void TMainForm::SetPasteDataFrom(TDocWindow* ASource, const TMainObject* AObject,
                                 const std::vector<const TDocPage*>* APages, bool AContactRefOn,
                                 bool ACut, const TDocPage* ASourcePage, Byte ACommand)
{
    // The old contents go first.
    FPasteData = {};
    // Raising the number here makes the handlers of earlier copies stale even when the new
    // contents have no source window.
    ++FPasteGeneration;
    // With neither an object nor pages the call just clears the paste data, and the system
    // clipboard is left alone. A page list that is given but empty still counts as data.
    FPasteData.AnyData = AObject || APages;
    if (FPasteData.AnyData) {
        FPasteData.SrcWindow = ASource;
        if (ASource) {
            // Only the paste data of this copy learn that their source went.
            connect(ASource, &QObject::destroyed, this, [this, Gen = ++FPasteGeneration] {
                if (Gen == FPasteGeneration && FPasteData.AnyData)
                    FPasteData.SrcClosed = true;
            });
            if (const TDrawing* Drawing = ASource->Drawing()) {
                FPasteData.PdWithSavePassWord = Drawing->WithSavePassWord();
                FPasteData.PdPassWordKnown = Drawing->PassWordKnown;
                FPasteData.PdNameFormat = Drawing->NameFormat();
            }
        }
        FPasteData.CutData = ACut;
        FPasteData.IsPages = APages != nullptr;
        if (APages)
            for (const TDocPage* Page : *APages)
                FPasteData.Pages.emplace_back(Page->Copy());
        else
            FPasteData.Data.reset(AObject->Copy());
        FPasteData.Command = ACommand;
        if (ASourcePage)
            FPasteData.SelectPage.reset(ASourcePage->CreateBasePageCopy());
        FPasteData.ContactRefOn = AContactRefOn;
        // For pages AObject is null and the cast gives null as well, so the clipboard gets the
        // program title with " Copy", as it does for objects that are not text.
        const auto* Text = dynamic_cast<const TGdrText*>(AObject);
        QGuiApplication::clipboard()->setText(Text ? Text->TheText()
                                                   : ProgramTitle() + QStringLiteral(" Copy"));
    }
    if (QAction* Paste = Action("ActEditPaste")) {
        // The command control, when there is one, decides through EnableAction; otherwise the
        // action is switched directly. This also runs after a clearing call, with AnyData false.
        if (CmdCtrl())
            CmdCtrl()->EnableAction(ci_EditPaste, Paste, FPasteData.AnyData);
        else
            Paste->setEnabled(FPasteData.AnyData);
    }
}
