/*
 * Finds, places, moves, copies, pastes, cuts and deletes pictures and OLE objects on a page, and
 * creates them from a file or the clipboard. A new, copied or pasted object first belongs to the
 * window and follows the cursor as a rubber figure in mode M_Picture; the next click hands it to
 * the page. An object already on the page is worked on through the select status, whose current
 * picture is set by a click and read by the other commands. Moving takes two calls, the first to
 * pick the picture up and the second to put it down.
 */
#include "handlers/PictureHandler.h"

#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "editing/MainUndoList.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "handlers/FramePanel.h"
#include "handlers/HandlerFrame.h"
#include "model/DrawControl.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "previews/RegisterPreviews.h"
#include "selection/SelectStatus.h"
#include "symbols/DynBitPicture.h"
#include "symbols/OleCommands.h"
#include "symbols/OleObj.h"
#include "uicore/Dialogs.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>

namespace {

T3DLongPoint PositionOf(const TExtObj& AObject)
{
    return AObject.Position();
}

void Find(TDocWindow& W, T3DLongPoint& APoint)
{
    TSelectStatus& S = *W.SelectStatus();
    // The old selection is cleared before the search, since the result is written into the same
    // status.
    W.ClearSelectStatus(true);
    const bool Alt = W.LAltPressed();
    const bool UseZ = !(Alt || W.LShiftPressed());
    Integer FindLay = Alt ? -1 : -2;
    TExtObj* Found =
        W.CurPage()->PosFindPicture(APoint, UseZ, FindLay, W.MouseSnap(), Byte(ActiveLayer(W)));
    if (Found) {
        // The caller's point is moved to the picture's own position.
        APoint = PositionOf(*Found);
        S.CurPicture = Found;
        // The picture list is no object list of the selection's kind.
        S.ObjectOwner = nullptr;
        S.SelectPage = W.CurPage();
    } else {
        S.CurPicture = nullptr;
        // Nothing was hit, so the click becomes the first corner of an area.
        W.SetAreaMode(am_LeftLow);
    }
}

void Place(TDocWindow& W, T3DLongPoint& APoint, TMouseButton AButton)
{
    if (AButton == mbRight)
        return;
    // The plain pointer is fetched first, because taking the picture empties the window's slot and
    // the object is still needed after the page has it.
    TExtObj* Object = W.CurrentPicture();
    APoint = Snapped(W, APoint);
    TDocPage* Page = W.CurPage();
    // The page owns the object from here on.
    std::unique_ptr<TExtObj> Owned = W.TakeCurrentPicture();
    Page->InsertPicture(Owned.release());
    W.HideRubbFigur();
    Object->Place(W.DrawControl(), APoint, true);
    TitleNextStep(W, Object->OleObject() ? 1718 : 1271, 0, PictureObjectName(*Object));
    // Undoing a placement means removing, so the item is uf_Remove; DeleteOrCut records uf_Place
    // for the opposite reason.
    W.MainUndoList()->AddUndoItem(uf_Remove, Page, Object, nullptr);
    W.ClearSelectStatus(true);
    W.ClearCommandStatus(dm_Off);
    W.RepaintFormAndCursor();
}

void ArmOrFinishMove(TDocWindow& W, T3DLongPoint& APoint, TMouseButton AButton)
{
    TSelectStatus& S = *W.SelectStatus();
    TExtObj* Picture = S.CurPicture;
    if (!Picture)
        return;
    // First call: cursor, last point and reference origin go to the picture's position and the
    // rubber figure starts. The picture itself does not move yet.
    if (W.CommandMode() == M_Normal) {
        W.MoveCursorTo(Picture->Position());
        W.SetLastPointed(Picture->Position());
        // A visible frame panel lets go of its object before the move begins.
        if (auto* Panel = FramePanelOf(W); Panel && Panel->isVisible())
            Panel->DisconnectAdoptedObject();
        W.SetCommandMode(M_Move);
        StartPictureRubberBand(W, *Picture);
        W.SetDrawActive(true);
        W.SetRefOrigo(Picture->Position());
        return;
    }
    // A right click does not put the picture down; the move goes on.
    if (W.CommandMode() != M_Move || AButton == mbRight)
        return;
    W.SetCommandMode(M_Normal);
    W.FreeRubberband();
    // The title is set first, as MovePicture is handed the undo list and records the move itself.
    TitleNextStep(W, 352, 1653, PictureObjectName(*Picture));
    S.MovePicture(W.DrawControl(), APoint, ActiveLayer(W), W.MouseSnap(), true, W.MainUndoList());
    W.ClearSelectStatus(false);
    W.SetDrawActive(false);
    W.ClearRefOrigo();
    W.SetHint(String());
    W.FileHasChanged();
    W.RepaintFormAndCursor();
}

void DeleteOrCut(TDocWindow& W, bool ACut)
{
    TSelectStatus& S = *W.SelectStatus();
    TExtObj* Picture = S.CurPicture;
    if (!Picture)
        return;
    TDocPage* Page = W.CurPage();
    if (ACut) {
        // The paste object is set while the picture is still selected and on the page, because the
        // selection's page is passed along.
        if (IDocWindowHost* Host = DocWindowHost())
            Host->SetPasteObject(W, *Picture, ContactRefsOn(W.Drawing()), true, S.SelectPage,
                                 c_Area);
    }
    TitleNextStep(W, ACut ? 348 : 817, 1653, PictureObjectName(*Picture));
    W.MainUndoList()->AddUndoItem(uf_Place, Page, Picture, nullptr);
    W.ClearSelectStatus(true);
    // The undo step keeps the object.
    Page->Pictures()->RemovePicture(W.DrawControl(), Picture, false);
    W.FileHasChanged();
    W.RepaintFormAndCursor();
}

void Follow(TDocWindow& W, std::unique_ptr<TExtObj> AObject)
{
    // The reference is taken before ownership passes to the window. It stays good, since moving
    // the pointer does not move the object.
    TExtObj& Object = *AObject;
    W.SetCurrentPicture(std::move(AObject));
    StartPictureRubberBand(W, Object);
    // In this mode, with a current picture in the window, the next click goes to Place.
    W.SetCommandMode(M_Picture);
    W.SetDrawActive(true);
}

void Copy(TDocWindow& W)
{
    TSelectStatus& S = *W.SelectStatus();
    TExtObj* Picture = S.CurPicture;
    if (!Picture)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The wait cursor is taken back on each way out, an exception included.
    struct TRestore {
        ~TRestore() { QGuiApplication::restoreOverrideCursor(); }
    } Restore;
    W.MoveCursorTo(Picture->Position());
    W.SetLastPointed(Picture->Position());
    W.SetRefOrigo(Picture->Position());
    W.SetDragEnabled(false);
    W.ClearSelectStatus(true);
    std::unique_ptr<TExtObj> Copied{Picture->Copy()};
    // The copy does not keep the group number of the original.
    Copied->SetObjGrpID(0);
    // The host gets the copy before it is handed to the window; afterwards the local pointer is
    // empty.
    if (IDocWindowHost* Host = DocWindowHost())
        Host->SetPasteObject(W, *Copied, ContactRefsOn(W.Drawing()), false, W.CurPage(), c_Area);
    Follow(W, std::move(Copied));
    W.SetEditMenu(0);
}

void Paste(TDocWindow& W)
{
    IDocWindowHost* Host = DocWindowHost();
    const TPasteView Data = Host ? Host->PasteObject() : TPasteView{};
    // Paste data of another kind, or none at all, gives nil and the command does nothing.
    const auto* Object = dynamic_cast<const TExtObj*>(Data.Object);
    if (!Object)
        return;
    W.SetDragEnabled(false);
    // A copy is placed, not the paste object, so the same object can be pasted again.
    std::unique_ptr<TExtObj> Copied{Object->Copy()};
    Copied->SetObjGrpID(0);
    Follow(W, std::move(Copied));
}

// An object the program put on the clipboard; nil when it holds none.
std::unique_ptr<TExtObj> PasteOleObject(TDrawControl* ADCt, Integer AMaxWidth, Integer AMaxHeight)
{
    const QMimeData* Mime = QGuiApplication::clipboard()->mimeData();
    if (!Mime || !Mime->hasFormat(QLatin1String(OleObjectMimeType)))
        return nullptr;
    auto Ole = std::make_unique<TOleObj>(T3DLongPoint{});
    TMemoryStream Stream;
    const QByteArray Bytes = Mime->data(QLatin1String(OleObjectMimeType));
    WriteStreamBytes(&Stream, Bytes.constData(), Bytes.size());
    // Writing leaves the stream at its end; without going back, loading would find nothing to
    // read.
    Stream.SetPosition(0);
    try {
        Ole->LoadFromStream(&Stream);
    } catch (const Exception&) {
        // Data that cannot be loaded is treated like an empty clipboard, without a message.
        return nullptr;
    }
    Ole->SetValidPicture(true);
    Ole->SetInitSize(ADCt, AMaxWidth, AMaxHeight);
    return Ole;
}

// The largest size of a new object: the page's margin rectangle, else the page.
std::pair<Integer, Integer> MaxSize(const TDocPage& APage)
{
    const TLongRect Margin = APage.GetMarginRect();
    // The absolute values make the result independent of which way the axes of the margin
    // rectangle run.
    Integer W = std::abs(Margin.Right - Margin.Left);
    Integer H = std::abs(Margin.Top - Margin.Bottom);
    if (W <= 0 || H <= 0) {
        W = APage.DisplayWidth();
        H = APage.DisplayHeight();
    }
    // Each side falls back by itself: a width of 0 with a height of 200000 gives 420000 by 200000.
    return {W > 0 ? W : 420000, H > 0 ? H : 297000};
}

void Inserted(TDocWindow& W, TCommFunc AFunc)
{
    W.ClearSelectStatus(true);
    const auto [MaxW, MaxH] = MaxSize(*W.CurPage());
    std::unique_ptr<TExtObj> Object;
    // Plain pasting reaches the last two branches: a picture on the clipboard comes first, and an
    // OLE object is tried only when there is none.
    if (AFunc == cf_DrawObject)
        Object.reset(InsertObjectFromFile(W.DrawControl(), {}, MaxW, MaxH));
    else if (AFunc == cf_PasteSpecial)
        Object.reset(PasteSpecial(W.DrawControl(), {}, MaxW, MaxH));
    else if (ClipboardHasPicture())
        Object.reset(PastePicture(W.DrawControl(), {}, MaxW, MaxH));
    else
        Object = PasteOleObject(W.DrawControl(), MaxW, MaxH);
    if (!Object)
        return;
    Object->SetPosition({});
    NameInsertedObject(*Object);
    Follow(W, std::move(Object));
}

void FromFile(TDocWindow& W)
{
    W.ClearSelectStatus(true);
    IDocWindowHost* Host = DocWindowHost();
    String File;
    // Kept between calls and shared by all windows, so the dialog starts with the link choice made
    // last.
    static bool GLinked = false;
    if (!Host || !Host->GetPictureFileName(File, true, GLinked))
        return;
    auto Picture = std::make_unique<TDynBitPicture>(T3DLongPoint{}, File, String(), true, GLinked);
    if (!Picture->ValidPicture()) {
        // The command mode stays: another file can be tried.
        ErrorMessageBox(Format(GetLanguageText(63801), {File}));
        return;
    }
    // The size is limited only once the picture is known to be valid.
    const auto [MaxW, MaxH] = MaxSize(*W.CurPage());
    Picture->SetInitSize(W.DrawControl(), MaxW, MaxH);
    Follow(W, std::move(Picture));
}

void OpenPanel(TDocWindow& W)
{
    TSelectStatus& S = *W.SelectStatus();
    if (TExtObj* Picture = S.CurPicture) {
        Picture->Draw(W.DrawControl());
        // Y grows upwards on the page, so the upper left corner is the position plus the height,
        // and the lower right one the position plus the width.
        const TPoint TopLeft = W.DrawControl()->ScrXY(
            T3DLongPoint{Picture->Position().X, Picture->Position().Y + Picture->Height(),
                         Picture->Position().Z});
        const TPoint BottomRight =
            W.DrawControl()->ScrXY(T3DLongPoint{Picture->Position().X + Picture->Width(),
                                                Picture->Position().Y, Picture->Position().Z});
        TSMPanel& Panel = EnsureFramePanel(W);
        Panel.AdoptPicture(
            Picture, QRect(QPoint(TopLeft.X, TopLeft.Y), QPoint(BottomRight.X, BottomRight.Y)));
        S.HiLiPicture = true;
    }
    // The menu is set even when no picture is selected.
    W.SetEditMenu(7);
}

void Dispatch(TDocWindow& W, T3DLongPoint& APoint, TCommFunc AFunc, TMouseButton AButton)
{
    TSelectStatus& S = *W.SelectStatus();
    switch (AFunc) {
    case cf_Point:
        if (W.CommandMode() != M_Normal && W.CommandMode() != M_Picture)
            break;
        // With Alt a click searches even while a picture hangs on the cursor; otherwise that
        // picture is placed.
        if (!W.CurrentPicture() || W.LAltPressed())
            Find(W, APoint);
        else
            Place(W, APoint, AButton);
        // A temporary snap change lasts for one click unless Shift is held.
        if (W.TempSnapChange() && !W.LShiftPressed())
            W.SetTempSnapChange(false);
        break;
    case cf_Cut:
    case cf_Delete:
        DeleteOrCut(W, AFunc == cf_Cut);
        break;
    case cf_Move:
        ArmOrFinishMove(W, APoint, AButton);
        break;
    case cf_Click:
        S.CurPicture = nullptr;
        break;
    case cf_DblClk:
        OpenPanel(W);
        break;
    case cf_Copy:
        Copy(W);
        break;
    case cf_Paste:
        Paste(W);
        break;
    case cf_PastePicture:
    case cf_PasteSpecial:
    case cf_DrawObject:
        Inserted(W, AFunc);
        break;
    case cf_DrawPicture:
        FromFile(W);
        break;
    default:
        break;
    }
}

} // namespace

void NameInsertedObject(TExtObj& AObject)
{
    if (auto* Ole = dynamic_cast<TOleObj*>(&AObject)) {
        // An OLE object keeps a name it already has. A blank one gets its type name if it holds
        // data, else a fixed word. A picture is renamed to its type in any case, so this is not
        // called for pictures loaded from a file.
        if (Ole->Filename().trimmed().isEmpty()) {
            const bool Holds = Ole->OleContainer() && !Ole->OleStorage().isEmpty();
            const String Type = Holds ? Ole->OleFullUserType() : String();
            Ole->SetFilename(Type.trimmed().isEmpty() ? QStringLiteral("OLEobject") : Type);
        }
    } else if (auto* Picture = dynamic_cast<TDynBitPicture*>(&AObject)) {
        Picture->SetFilename(Picture->GetTypeString());
    }
}

String PictureObjectName(const TExtObj& AObject)
{
    return u'"' + GetFileNamePart(0, AObject.Filename()) + u'"';
}

void StartPictureRubberBand(TDocWindow& AWindow, TExtObj& AObject)
{
    TDefsObject* D = Defs();
    auto Figur = CreatePictureRubbFigur(AWindow.DrawControl(), AObject, D && D->SnapRubberBand(),
                                        AWindow.MouseSnap());
    Figur->SetOrientation(d_XY);
    AWindow.SetRubbFigur(WindowFigur(std::move(Figur)));
    AWindow.SetRubberBand(true);
    AWindow.SetHint(Format(GetLanguageText(1652), {GetLanguageTextNoHotkey(1653)}));
}

void HandlePictureCommand(TDocWindow& AWindow, T3DLongPoint& APoint, TCommFunc AFunc,
                          TMouseButton AButton)
{
    // Dispatch and its routines use the select status and page unchecked, so this test has to come
    // first.
    if (!AWindow.SelectStatus() || !AWindow.CurPage())
        return;
    AWindow.HandleCrossHair(ch_Off);
    AWindow.SetLastCommFunc(AFunc);
    Dispatch(AWindow, APoint, AFunc, AButton);
    AWindow.HandleCrossHair(ch_On);
}

void HandlePictureCommandAt(TDocWindow& AWindow, const std::optional<T3DLongPoint>& APoint,
                            TCommFunc AFunc, TMouseButton AButton)
{
    // Routines may change the point; here that happens to a local copy and the caller does not see
    // it. Without a point the origin is used.
    T3DLongPoint P = APoint.value_or(T3DLongPoint{});
    HandlePictureCommand(AWindow, P, AFunc, AButton);
}
