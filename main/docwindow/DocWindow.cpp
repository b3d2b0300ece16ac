#include "docwindow/DocWindow.h"
#include "search/SearchGraphics.h"
#include "search/SearchThread.h"

#include "commandcontrol/Cursors.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/DrawingEvents.h"
#include "document/PageDataLink.h"
#include "document/PageHistory.h"
#include "docwindow/ClickWatch.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/InputTiming.h"
#include "docwindow/KeptPicture.h"
#include "docwindow/XYico.h"
#include "files/FileUtils.h"
#include "files/OleLinks.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "links/LineLink.h"
#include "links/SymbTextLink.h"
#include "links/SymbolLink.h"
#include "links/TextLink.h"
#include "model/Arcs.h"
#include "model/CrossHair.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/TextFont.h"
#include "model/Texts.h"
#include "platform/graphics/BandPool.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/Connection.h"
#include "symbols/ContactRef.h"
#include "symbols/ExtObj.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "uicore/Dialogs.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcPageTiles, "mrl.docwindow.tiles", QtWarningMsg)

int GShutdownStep = 0;
std::function<void(int)>& DestroyStepFault()
{
    static std::function<void(int)> Fault;
    return Fault;
}
TDocWindow* GLastActivated = nullptr;

// The pen of the line template and of a new line: first colour, solid.
constexpr TColor FirstPenColor = 0;

} // namespace

int DocWindowEventType(TDocWindowMessage AMessage)
{
    // The numbers stay those of the window messages, inside Qt's user range.
    return QEvent::User + int(AMessage) - 0x8000;
}

int DocWindowShutdownStep()
{
    return GShutdownStep;
}

void ResetDocWindowShutdownStep()
{
    GShutdownStep = 0;
}

void SetDocWindowDestroyStepFault(std::function<void(int AStep)> AFault)
{
    DestroyStepFault() = std::move(AFault);
}

TDocWindow* AsDocWindow(QWidget* AWidget)
{
    return qobject_cast<TDocWindow*>(AWidget);
}

TDocWindow* LastActivatedDocWindow()
{
    return GLastActivated;
}

// ---------------------------------------------------------------- construction and destruction

TDocWindow::TDocWindow(QWidget* AParent) : QWidget(AParent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    FOnSelectionChangedMC =
        std::make_unique<TNotifyEventMulticast>(FEventLaunchers.OnSelectionChanged);
    FOnNetChanged = std::make_unique<TNotifyEventObjMulticast>(FEventLaunchers.OnNetChanged);
    FOnAvailSymbolsChangedMC =
        std::make_unique<TNotifyEventObjMulticast>(FEventLaunchers.OnAvailSymbolsChanged);
    FOnMDIDeactivateMC =
        std::make_unique<TNotifyEventMulticast>(FEventLaunchers.OnDocMDIDeactivate);
    FOnAfterOpenMC = std::make_unique<TNotifyEventMulticast>(FEventLaunchers.OnAfterFileOpened);
    FOnMDIActivateMC = std::make_unique<TNotifyEventMulticast>(FEventLaunchers.OnDocMDIActivate);
    FOnDrawingChangedMC = std::make_unique<TNotifyEventMulticast>(FEventLaunchers.OnDrawingChanged);
    FOnCloseMC = std::make_unique<TNotifyEventMulticast>(FEventLaunchers.OnDocClose);
    FOnPageChangedMC = std::make_unique<TNotifyEventMulticast>(FEventLaunchers.OnPageChanged);
    FOnProgramStateChangedMC =
        std::make_unique<TNotifyEventMulticast>(FEventLaunchers.OnProgramStateChanged);
    CreatePageTabs();
    CreateScrollBars();
    SetDefaultPageTiles();
    FormCreate();
}

// Two rows of tiles and as many columns as the band pool has threads, at most eight (the dense
// part of a page often lies in one row); one tile without workers. MRL_PAGE_TILES=RxC sets the
// grid instead: 1x1 draws the page on the window's thread, for a picture to compare with.
void TDocWindow::SetDefaultPageTiles()
{
    const int Threads = TBandPool::Shared().Threads();
    int Rows = Threads > 1 ? 2 : 1, Cols = std::min(8, Threads);
    const QStringList Grid = qEnvironmentVariable("MRL_PAGE_TILES").split(u'x');
    if (Grid.size() == 2 && Grid[0].toInt() > 0 && Grid[1].toInt() > 0) {
        Rows = Grid[0].toInt();
        Cols = Grid[1].toInt();
    }
    SetPageTiles(Rows, Cols);
    qCInfo(lcPageTiles).noquote() << QStringLiteral("page drawn in %1 x %2 tiles on %3 threads")
                                         .arg(FPageTileRows)
                                         .arg(FPageTileCols)
                                         .arg(Threads);
}

void TDocWindow::FormCreate()
{
    TDefsObject* D = Defs();
    IDocWindowHost* Host = DocWindowHost();
    FCurCommand = D ? D->KvnCommand() : c_None;
    FOldCommand = FCurCommand;
    FAutoCommand = FCurCommand;
    FLastCommFunc = cf_Undef;

    // Everything is drawn into the back buffer; painting copies it. It takes the window's size
    // when it is first drawn or shown (FitBackBuffer).
    FBackBuffer = std::make_unique<TBitmap>(1, 1);
    FDrawControl = std::make_unique<TDrawControl>(nullptr, &FBackBuffer->Canvas());
    FXYico = std::make_unique<TXYico>();
    FCrossHair = std::make_unique<TCrossHair>();
    // Files of the program's browser trees are dropped here.
    setAcceptDrops(true);
    FDrawControl->SetBackColor(Host ? Host->BackgroundColor() : SettingsProcessState().BackColor);
    if (Host)
        FWindowNo = Host->NextWindowNumber();

    if (Host && Host->HasAction(ci_FunctionsElectricLines)) {
        Host->SetActionChecked(ci_FunctionsElectricLines, true);
        FElectricLines = Host->ActionChecked(ci_FunctionsElectricLines);
        FElineWasChecked = FElectricLines;
        FELineWasEnabled = Host->ActionEnabled(ci_FunctionsElectricLines);
    }

    if (HasUndoServices()) {
        FMainUndoList = UndoServices().CreateUndoList(*this, D ? D->UndoLevel() : 10);
        FCommandManager = UndoServices().CreateCommandManager(*this);
    }
    NewDrawing(true);
    FDrawControl->LayControl = FDrawing->LayControl;
    FDrawControl->LayControl.LaysModes[0] = 1;
    FDrawControl->SetFullExclConcat(FDrawing->FullExclConcat());

    FPageHistory = std::make_unique<TPageHistory>();
    FPageHistory->SetMaxPages(D ? D->MaxPageHistory() : 10);
    FLineMode = lm_Straight;
    FLastLineData = std::make_unique<TGdrLine>(0, ls_Solid, 0, 0, FirstPenColor);

    FDrawing->FileName = GetLanguageText(32);
    setWindowTitle(FDrawing->FileName + u'1');
    FPrjName = FDrawing->FileName;
    FLastSaveTime = DocWindowNow();
    if (D) {
        FPrjDIAFineSnap = D->DIAFineSnap();
        FPrjGRPFineSnap = D->GRPFineSnap();
        FPrjAskForSymbolName = D->AskForSymbolName();
        FPrjAlignGrid = D->AlignGrid();
        FPrjGridOnLists = D->GridOnLists();
    }

    SetEditMenu(0);
    ClearCommandStatus(dm_Off);

    if (FCurPage)
        FDrawing->GetPageSnap(FCurPage->PageType(), FNormalSnap, FFineSnap);
    FCurrentSnap = FNormalSnap;
    FMouseSnap.Snap = FNormalSnap;
    FMouseSnap.XYDirection = FDrawControl->CurOrientation();
    FMouseSnap.OSnapSearch = false;
    FMouseSnap.ObjectPos = {};
    FTempSnapChange = false;
    FOSnapSearch = Host && Host->ActionChecked(ci_FunctionsSnapInObjects);
    if (D && D->ShowObjects())
        StartWindowSearch(false, FLastPointed);
    // The cursor layer is on from the start; it shows once the pointer is over the page.
    SetCrossHair(false);
}

void TDocWindow::DestroyStep(int AStep, const std::function<void()>& AAction)
{
    try {
        if (DestroyStepFault())
            DestroyStepFault()(AStep);
        AAction();
    } catch (const std::exception& E) {
        if (GShutdownStep == 0)
            GShutdownStep = AStep;
        LogMessage(QStringLiteral("Document window \"%1\": shut-down step %2 failed: %3")
                       .arg(windowTitle())
                       .arg(AStep)
                       .arg(QString::fromUtf8(E.what())));
    }
}

void TDocWindow::FormDestroy()
{
    FDestroying = true;
    // Also for a window freed without closing: the select window must not keep it.
    HideSelectionWindowFor(this, true);
    if (GLastActivated == this)
        GLastActivated = nullptr;
    // The terminal-row dialog listens to the selection list freed below.
    if (TerminalRowServices().WindowClosing)
        TerminalRowServices().WindowClosing(*this);
    // The object lister's windows read the drawing and the event lists freed below.
    if (ObjectListerServices().WindowClosing)
        ObjectListerServices().WindowClosing(*this);
    RunWindowClosingHooks(*this);
    FEventLaunchers.Clear();
    FOnSelectionChangedMC.reset();
    FOnNetChanged.reset();
    FOnAvailSymbolsChangedMC.reset();
    FOnMDIDeactivateMC.reset();
    FOnAfterOpenMC.reset();
    FOnMDIActivateMC.reset();
    FOnDrawingChangedMC.reset();
    FOnCloseMC.reset();
    FOnPageChangedMC.reset();
    FOnProgramStateChangedMC.reset();

    // Each step is guarded alone: one that fails is recorded and the others still free what
    // they hold, so a failing selection state leaves no drawing or links behind.
    // After its event lists, before the drawing; the result window leaves with its owner.
    DestroyStep(98, [this] {
        if (HasDesignCheckServices() && DesignCheckServices().WindowClosing)
            DesignCheckServices().WindowClosing(*this);
        FOnlineDesignCheck.reset();
    });
    DestroyStep(99, [this] {
        ::StopSearchThread(FSearchThread, false);
        FSearchData.reset();
    });
    DestroyStep(100, [this] {
        ReleaseRecoveryFiles();
        // Recovered work never saved goes to the trash, as the copy went before it was opened.
        if (!FRecoveredCopy.isEmpty() && QFileInfo::exists(FRecoveredCopy)) {
            HandleRecoveryFile(FRecoveredCopy, true);
            if (FRecoveryFile == FRecoveredCopy)
                return;
        }
        // Only the copy this window wrote (another window's project has a name of its own).
        if (FAutoSaved && !FRecoveryFile.isEmpty())
            QFile::remove(FRecoveryFile);
    });
    DestroyStep(104, [this] {
        // Nothing is drawn on a closing window.
        FRubbFigurShown = false;
        FreeRubberband();
        if (FRouter && HasPreviewServices())
            PreviewServices().SetRouterVisible(*FRouter, false);
        FRouter.reset();
    });
    DestroyStep(106, [this] { FSelectStatus.reset(); });
    DestroyStep(107, [this] { FMainUndoList.reset(); });
    DestroyStep(108, [this] {
        FMultiPlaceLine.reset();
        FCurrentSymbol.reset();
        FCurrentCableWires.reset();
    });
    DestroyStep(109, [this] { FRubbSymbol.reset(); });
    DestroyStep(110, [this] { FCurrentConn.reset(); });
    DestroyStep(111, [this] { FCurrentLine.reset(); });
    DestroyStep(112, [this] { FCurrentText.reset(); });
    DestroyStep(113, [this] { FCurrentArc.reset(); });
    DestroyStep(114, [this] { FCurrentPicture.reset(); });
    DestroyStep(118, [this] { FLastLineData.reset(); });
    DestroyStep(119, [this] {
        FSymbolLink.reset();
        FConnectionLink.reset();
        FSymbTextLink.reset();
        FLineLink.reset();
        FLineLinkBeforeCopy.reset();
        FTextLink.reset();
        FArcLink.reset();
        FDataFieldLink.reset();
    });
    DestroyStep(122, [this] {
        FCurrentArea.reset();
        FCurrentOleArea.reset();
    });
    DestroyStep(124, [this] { ReleaseOwnLock(); });
    DestroyStep(125, [this] {
        ReleaseContactRef();
        BindDrawingEvents(false);
        FCurPage = nullptr;
        FPrevSelectedPage = nullptr;
        FLastLine = nullptr;
        FDrawing.reset();
    });
    DestroyStep(126, [this] { FPageHistory.reset(); });
    DestroyStep(127, [] {
        if (IDocWindowHost* Host = DocWindowHost())
            Host->ReleaseHintWindow();
    });
    DestroyStep(133, [this] { FDrawControl.reset(); });
}

std::uint32_t TDocWindow::AutomationHandle()
{
    FHandedOut = true;
    return Handles().HandOut(this, THandleKind::DocWindow);
}

TDocWindow::~TDocWindow()
{
    TInputTiming::WindowGone(this);
    if (FHandedOut)
        Handles().Drop(this);
    FormDestroy();
    // The command manager goes last: the drawing and the undo list used it.
    FCommandManager.reset();
}

void TDocWindow::BindDrawingEvents(bool ABind)
{
    if (!FDrawing)
        return;
    const TNotifyEventObj OnPage(this, &TDocWindow::PageRemoved);
    const TNotifyEventObj OnLine(this, &TDocWindow::LineRemoved);
    if (ABind) {
        FDrawing->OnPageRemovedMC().Include(OnPage);
        FDrawing->OnLineRemovedMC().Include(OnLine);
    } else {
        FDrawing->OnPageRemovedMC().Exclude(OnPage);
        FDrawing->OnLineRemovedMC().Exclude(OnLine);
    }
}

void TDocWindow::PageRemoved(TObject*, TEventInfo* AInfo)
{
    // Pointers to a removed page would compare equal to a new page at the same address.
    auto* Info = dynamic_cast<TEventInfoPage*>(AInfo);
    if (!Info)
        return;
    ForgetPage(Info->Page);
}

void TDocWindow::ForgetPage(TDocPage* Page)
{
    if (FSelectStatus && SelectionServices().PageRemoved)
        SelectionServices().PageRemoved(*FSelectStatus, Page);
    if (FSearchThread)
        FSearchThread->PageRemoved(Page);
    ForgetSearchResults();
    if (FPageHistory)
        FPageHistory->PageRemoved(Page);
    if (FPrevSelectedPage == Page)
        FPrevSelectedPage = nullptr;
    if (FCurPage == Page) {
        FCurPage = nullptr;
        FLastLine = nullptr;
    }
}

void TDocWindow::LineRemoved(TObject*, TEventInfo* AInfo)
{
    auto* Info = dynamic_cast<TEventInfoLine*>(AInfo);
    if (Info && Info->Line == FLastLine)
        FLastLine = nullptr;
}

void TDocWindow::SetUndoDepth(int ADepth)
{
    if (FMainUndoList && UndoServices().SetDepth)
        UndoServices().SetDepth(*FMainUndoList, ADepth);
}

void TDocWindow::SetDrawing(std::unique_ptr<TDrawing> ADrawing)
{
    ReleaseContactRef();
    BindDrawingEvents(false);
    // Selection, search results and page history must not keep pages of the drawing that goes.
    if (FDrawing && FDrawing->Pages())
        for (int I = 0; I < FDrawing->Pages()->Count(); ++I)
            ForgetPage(FDrawing->Pages()->Page(I));
    FCurPage = nullptr;
    FPrevSelectedPage = nullptr;
    FLastLine = nullptr;
    FDrawing = std::move(ADrawing);
    if (FDataLink && DataLinkServices().SetDrawing)
        DataLinkServices().SetDrawing(*FDataLink, FDrawing.get());
    else if (!FDataLink && FDrawing)
        FDataLink = CreateDataLink(FDrawing.get());
    if (FSymbolLink)
        FSymbolLink->Drawing = FDrawing.get();
    if (FSelectStatus && SelectionServices().SetDrawing)
        SelectionServices().SetDrawing(*FSelectStatus, FDrawing.get());
    if (FDrawing) {
        FDrawing->SetCommandManager(FCommandManager.get());
        BindDrawingEvents(true);
        // A window with its first project puts that project's contact-reference data in force.
        SetCurrentContactRef(FDrawing->ContactRef());
    }
}

IPageDataLink* TDocWindow::PageDataLink() const
{
    return dynamic_cast<IPageDataLink*>(FDataLink.get());
}

void TDocWindow::ReleaseContactRef()
{
    // The data in force must not outlive the project that owns it.
    if (FDrawing && CurrentContactRef() == FDrawing->ContactRef())
        SetCurrentContactRef(nullptr);
}

// ---------------------------------------------------------------- small operations

bool TDocWindow::Allowed(int ACmdId, QObject* Sender) const
{
    IDocWindowHost* Host = DocWindowHost();
    return !Host || Host->DoStandardOnClick(ACmdId, Sender);
}

void TDocWindow::FocusWindow()
{
    if (isVisible())
        setFocus(Qt::OtherFocusReason);
}

void TDocWindow::SetPageGlobals()
{
    if (!FCurPage || !FDrawing)
        return;
    FDrawing->GetPageSnap(FCurPage->PageType(), FNormalSnap, FFineSnap);
    // Each page keeps its own origin; the plane stays with the window.
    if (FXYico) {
        FXYico->SetPosition(FCurPage->Origo());
        FDrawControl->SetCurOrientation(FXYico->Direction());
    }
    // The chosen snap (normal or fine) of the new page's kind, at its paper scale.
    SetSnap(false);
}

void TDocWindow::SetHint(const String& AHint)
{
    if (IDocWindowHost* Host = DocWindowHost())
        Host->ReleaseHintWindow();
    if (AHint.isEmpty()) {
        FHint = FLastHint;
    } else {
        FHint = AHint;
        FLastHint = AHint;
    }
    setToolTip(FHint);
}

void TDocWindow::SetEditMenu(Cardinal AStatus)
{
    if (IDocWindowHost* Host = DocWindowHost())
        Host->EditMenuHook(*this, AStatus);
    FEditMenuStatus = AStatus;
}

void TDocWindow::UpDateEditMenu()
{
    SetEditMenu(FEditMenuStatus);
}

bool TDocWindow::TestEditMenuStatus(Cardinal AStatus) const
{
    return (FEditMenuStatus & AStatus) == AStatus;
}

void TDocWindow::UpdateMenus()
{
    if (IDocWindowHost* Host = DocWindowHost())
        Host->MenusHook(*this);
}

void TDocWindow::UpdateSpeedBars()
{
    if (IDocWindowHost* Host = DocWindowHost())
        Host->SpeedBarsHook(*this);
}

void TDocWindow::UpdateSymbolSpeedBar()
{
    if (IDocWindowHost* Host = DocWindowHost())
        Host->SymbolSpeedBarHook(*this);
}

void TDocWindow::UpdateArcSpeedBar()
{
    if (IDocWindowHost* Host = DocWindowHost())
        Host->ArcSpeedBarHook(*this);
}

void TDocWindow::UpdateTextSpeedBar()
{
    if (IDocWindowHost* Host = DocWindowHost())
        Host->TextSpeedBarHook(*this);
}

void TDocWindow::UpdateAreaSpeedBar()
{
    // The main window has no area speed bar.
}

void TDocWindow::UpdateDesignSpeedBar()
{
    if (IDocWindowHost* Host = DocWindowHost())
        Host->DesignSpeedBarHook(*this);
}

void TDocWindow::UpdateMenusAndSpeedBars()
{
    UpdateMenus();
    UpdateSpeedBars();
    FocusWindow();
}

void TDocWindow::ShowPageAndLayerStatus(IDocWindowHost& AHost, bool WithPage) const
{
    if (WithPage && FCurPage)
        AHost.SetStatusPage(FCurPage->PageNumber());
    if (!FDrawing)
        return;
    // The draw context holds the layers the window works with; the drawing gets them on save.
    const int Lay = (FDrawControl ? FDrawControl->LayControl : FDrawing->LayControl).ActiveLay;
    const TStringList* Names = FDrawing->LayNames();
    AHost.SetStatusLayer(Lay, Names && Lay < Names->Count() ? Names->Strings(Lay) : String());
}

TFindTextRec& TDocWindow::FindTextRec()
{
    if (!FFindTextRec)
        FFindTextRec = std::make_unique<TFindTextRec>();
    return *FFindTextRec;
}

int TDocWindow::FindFoundCount() const
{
    return FFindTextRec ? FFindTextRec->FoundCount : 0;
}

void TDocWindow::SetRefOrigo(const T3DLongPoint& APoint)
{
    FRefOrigo = APoint;
    FRefOrigoOn = true;
}

void TDocWindow::ClearRefOrigo()
{
    if (!FRefOrigoOn)
        return;
    FRefOrigoOn = false;
    FRefOrigo = {};
    if (IDocWindowHost* Host = DocWindowHost())
        ShowPageAndLayerStatus(*Host, false);
}

void TDocWindow::ApplicationIdle()
{
    if (FCurCommand == c_ApplIdle)
        return;
    FOldCommand = FCurCommand;
    FCurCommand = c_ApplIdle;
}

void TDocWindow::ApplicationIdleOff()
{
    if (FCurCommand == c_ApplIdle)
        FCurCommand = FOldCommand;
}

bool TDocWindow::GetElectric() const
{
    IDocWindowHost* Host = DocWindowHost();
    if (FInDesignSymbol || !Host || !Host->HasAction(ci_FunctionsElectricLines) ||
        !Host->ActionChecked(ci_FunctionsElectricLines))
        return false;
    Integer Width = 0, Color = 0, Style = 0;
    Host->GetLineSpeedBar(Width, Color, Style);
    const auto S = TLineStyle(Style);
    const bool FigureStyle = (S >= ls_SolidBox && S <= ls_RoundBox) || S == ls_SolidFDiag50 ||
                             S == ls_SolidCross50 ||
                             (S >= ls_DashDotChannel && S <= ls_DashDotChannel50) ||
                             (S >= ls_ZFigur && S <= ls_DashedBox);
    return !FigureStyle && (!FLastLine || FLastLine->Count() == 0);
}

void TDocWindow::SetLastShowAvail(const String& AName, int AIndex)
{
    if (!AName.isEmpty())
        FLastShowAvail = AName;
    if (AIndex >= 0)
        FLastShowAvailIndex = AIndex;
    if (IDocWindowHost* Host = DocWindowHost())
        Host->SetActionEnabled(ci_FunctionsShowAvailAgain, !FInDesignSymbol &&
                                                               FCurCommand == c_Symbol &&
                                                               !FLastShowAvail.trimmed().isEmpty());
}

void TDocWindow::SetDrawActive(bool AValue)
{
    FDrawActive = AValue;
    if (IDocWindowHost* Host = DocWindowHost())
        Host->SetActionChecked(ci_EditDraw, AValue);
}

void TDocWindow::SetOSnapSearch(bool AValue)
{
    FOSnapSearch = AValue;
    if (FSearchThread)
        FSearchThread->SetOSnapOn(AValue);
    if (FSearchData)
        FSearchData->SetOSnapOn(AValue);
}

void TDocWindow::SetCursorIndex(int AIndex)
{
    FCursorIndex = AIndex;
    setCursor(ScreenCursor(AIndex));
}

void TDocWindow::SetBackColor(TColor AColor)
{
    FDrawControl->SetBackColor(AColor);
    RepaintFormAndCursor();
}

// ---------------------------------------------------------------- objects under construction

void TDocWindow::SetCurrentSymbol(std::unique_ptr<TGdrSymbol> AValue)
{
    FCurrentSymbol = std::move(AValue);
}
void TDocWindow::SetRubbSymbol(std::unique_ptr<TGdrSymbol> AValue)
{
    FRubbSymbol = std::move(AValue);
}
void TDocWindow::SetCurrentConn(std::unique_ptr<TConnection> AValue)
{
    FCurrentConn = std::move(AValue);
}
void TDocWindow::SetCurrentCableWires(std::unique_ptr<TStringList> AValue)
{
    FCurrentCableWires = std::move(AValue);
}
void TDocWindow::SetCurrentLine(std::unique_ptr<TGdrLine> AValue)
{
    FCurrentLine = std::move(AValue);
}
void TDocWindow::SetCurrentText(std::unique_ptr<TGdrText> AValue)
{
    FCurrentText = std::move(AValue);
}
void TDocWindow::SetCurrentArc(std::unique_ptr<TArc> AValue)
{
    FCurrentArc = std::move(AValue);
}
void TDocWindow::SetCurrentPicture(std::unique_ptr<TExtObj> AValue)
{
    FCurrentPicture = std::move(AValue);
}
std::unique_ptr<TExtObj> TDocWindow::TakeCurrentPicture()
{
    return std::move(FCurrentPicture);
}

void TDocWindow::SetCurrentArea(std::unique_ptr<TSelectArea> AValue)
{
    FCurrentArea = std::move(AValue);
}
void TDocWindow::SetCurrentOleArea(std::unique_ptr<TSelectArea> AValue)
{
    FCurrentOleArea = std::move(AValue);
}
void TDocWindow::SetMultiPlaceLine(std::unique_ptr<TGdrLine> AValue)
{
    FMultiPlaceLine = std::move(AValue);
}

// ---------------------------------------------------------------- deferred work and messages

void TDocWindow::PostMessage(TDocWindowMessage AMessage)
{
    QCoreApplication::postEvent(this, new QEvent(QEvent::Type(DocWindowEventType(AMessage))));
}

void TDocWindow::CallAsync(std::function<void()> AProc)
{
    FCallAsyncList.push_back(std::move(AProc));
    PostMessage(wm_CallAsync);
}

void TDocWindow::DoAutoShowAvailAsync()
{
    // Several requests before the message runs show the list once.
    if (FAutoShowAvailPending)
        return;
    FAutoShowAvailPending = true;
    PostMessage(wm_AutoShowAvail);
}

void TDocWindow::RunAsyncCalls()
{
    while (!FCallAsyncList.empty()) {
        std::function<void()> Proc = std::move(FCallAsyncList.back());
        FCallAsyncList.pop_back();
        try {
            Proc();
        } catch (...) {
            // The rest must not wait for a later call that may never come.
            if (!FCallAsyncList.empty())
                PostMessage(wm_CallAsync);
            throw;
        }
    }
}

bool TDocWindow::event(QEvent* AEvent)
{
    const int Type = AEvent->type();
    if (Type == DocWindowEventType(wm_CallAsync)) {
        try {
            RunAsyncCalls();
        } catch (const std::exception& E) {
            LogMessage(QStringLiteral("Document window \"%1\": a deferred call failed: %2")
                           .arg(windowTitle(), QString::fromUtf8(E.what())));
        }
        return true;
    }
    if (Type == DocWindowEventType(wm_AutoShowAvail)) {
        FAutoShowAvailPending = false;
        CallAutoShowAvail(*this);
        return true;
    }
    if (Type == DocWindowEventType(wm_RepaintAfterResize)) {
        RepaintFormAndCursor();
        return true;
    }
    if (Type == DocWindowEventType(wm_SearchResult)) {
        RedrawSearchResult();
        return true;
    }
    if (Type == QEvent::FocusOut) {
        if (IDocWindowHost* Host = DocWindowHost())
            Host->ReleaseHintWindow();
    }
    return QWidget::event(AEvent);
}

// ---------------------------------------------------------------- activation

void TDocWindow::FormActivate()
{
    if (FFormActivationInProcess)
        return;
    FFormActivationInProcess = true;
    FIsActive = true;
    IDocWindowHost* Host = DocWindowHost();
    if (!Host || !FDrawingLoaded || (FClosing && !FInDesignSymbol)) {
        FFormActivationInProcess = false;
        return;
    }
    SetCurrentContactRef(FDrawing ? FDrawing->ContactRef() : nullptr);
    if (GLastActivated != this) {
        HideSelectionWindowFor(this, false);
        UpdateMenusAndSpeedBars();
        UpDateEditMenu();
        Host->SetActionChecked(ci_EditDraw, FDrawActive);
        Host->EnableRouterCommands(FCurCommand, FLineMode);
        ShowPageAndLayerStatus(*Host, true);
        GLastActivated = this;
        SetUndoControls();
    }
    FFormActivationInProcess = false;
    if (TerminalRowServices().ShowTerminalRowDialogs)
        TerminalRowServices().ShowTerminalRowDialogs(*this, !FInDesignSymbol);
    Host->ScrollKeysHook(*this, true);
    FocusWindow();
}

void TDocWindow::FormDeactivate()
{
    FIsActive = false;
    if (IDocWindowHost* Host = DocWindowHost())
        Host->ScrollKeysHook(*this, false);
}

void TDocWindow::MDIActivate(const std::vector<TDocWindow*>& AAllWindows)
{
    for (TDocWindow* W : AAllWindows)
        if (W && W != this && !W->FClosing && !W->FDestroying)
            W->FEventLaunchers.FireDocMDIDeactivate(W);
    if (!FDestroying)
        FEventLaunchers.FireDocMDIActivate(this);
}

// ---------------------------------------------------------------- IDocumentWindow

bool TDocWindow::RouterCrossHairActive() const
{
    return FRubbFigur && HasPreviewServices() && PreviewServices().FigurRoutes(*FRubbFigur);
}

void TDocWindow::RedrawRouterCrossHair()
{
    // Erasing takes the path shown off; drawing again shows the one the idle time computed.
    if (!RouterCrossHairActive() || !FRubbFigurShown)
        return;
    MoveRubbFigur(FRubbFigurAt, FRubbFigurObjectSnap);
}

void TDocWindow::SetUndoControls()
{
    if (FMainUndoList && HasUndoServices() && UndoServices().SetControls)
        UndoServices().SetControls(*FMainUndoList);
}

bool TDocWindow::SetUndoMenu(QMenu* AMenu)
{
    return FMainUndoList && HasUndoServices() && UndoServices().SetUndoMenu &&
           UndoServices().SetUndoMenu(*this, AMenu);
}
