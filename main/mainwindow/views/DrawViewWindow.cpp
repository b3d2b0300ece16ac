/*
 * Draws a small preview of a drawing file in a pop-up that stays out of the focus chain.
 * ShowSubDrawing hides the old preview, loads the file and, if that worked and showing was asked
 * for, moves the window and shows it. Load leaves either a whole document or a selection area
 * together with the document it came from, or nothing. Painting renders whichever is there into
 * FBuffer through the draw control and then copies the buffer to the window. Single pages need an
 * area maker, which RegisterTreePreviewFactory sets along with the factory.
 */
#include "mainwindow/views/DrawViewWindow.h"

#include "cadfile/ProjectFileIo.h"
#include "cadfile/SelectAreaFiles.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/LogMessages.h"
#include "model/DrawControl.h"
#include "symbols/SelectArea.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>

namespace {

// A static inside the function is made on first use, so a maker can be set during static
// initialisation of another unit. Until one is set the function object is empty, and Load tests
// for that.
TPreviewAreaMaker& AreaMaker()
{
    static TPreviewAreaMaker Maker;
    return Maker;
}

bool HasHeader(const TDocPage& APage)
{
    return APage.GetPageHeaders(1) || APage.GetPageHeaders(2);
}

} // namespace

void SetPreviewAreaMaker(TPreviewAreaMaker AMaker)
{
    AreaMaker() = std::move(AMaker);
}

bool HasPreviewAreaMaker()
{
    return static_cast<bool>(AreaMaker());
}

// Works without a settings object too: each value then has a fallback, such as a schematic page at
// scale 1.0. The drawing keeps the page; Made only satisfies the call.
std::unique_ptr<TDrawing> NewOnePageDrawing()
{
    TDefsObject* D = Defs();
    auto Drawing = std::make_unique<TDrawing>(
        D ? D->ProjectAskData() : nullptr, D ? D->LocalAskData() : nullptr,
        D ? D->SymbolAskData() : nullptr, D ? D->LineAskData() : nullptr, true, nullptr);
    TDocPage* Made = nullptr;
    Drawing->NewPage(D ? D->PageSizeName() : String(), D ? D->PageType() : pt_Schematic,
                     D ? D->PageScale() : 1.0, D ? D->TextCorner() : 0, D ? D->Grid() : 5000,
                     D ? D->ISOAngle() : 0, 1, D ? D->PageReference() : nullptr, false, Made);
    return Drawing;
}

// The owner holds it by pointer: a Qt parent would free it a second time. A tool-tip window is
// never activated by any platform, so the tree keeps the focus.
TDrawViewWindow::TDrawViewWindow(QWidget* AOwner)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      FBuffer(1, 1), FDataLink(CreateDataLink(nullptr))
{
    if (AOwner && AOwner->screen())
        setScreen(AOwner->screen());
    setObjectName(QStringLiteral("DrawViewWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Qt does not erase the background first, so paintEvent has to cover the whole window, which
    // the buffer image does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    resize(300, 212);
}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs their full definitions.
TDrawViewWindow::~TDrawViewWindow() = default;

void TDrawViewWindow::ShowDrawWindow()
{
    FIsShowing = true;
    show();
}

void TDrawViewWindow::HideDrawWindow()
{
    FIsShowing = false;
    hide();
}

bool TDrawViewWindow::Load(const String& AFile)
{
    FDocument.reset();
    // The area goes before the document it was made of, since its symbols still use that
    // document's library types. Clearing everything up front also means that each failing return
    // below leaves no preview behind.
    FArea.reset();
    FAreaSource.reset();
    const QFileInfo Info(AFile);
    // A limit of 0 or less switches the size test off; a file of exactly FMaxSize bytes is still
    // read.
    if (!Info.isFile() || (FMaxSize > 0 && Info.size() > FMaxSize))
        return false;
    std::unique_ptr<TDrawing> Loaded = NewOnePageDrawing();
    TDocPage* Page = Loaded->Pages()->Count() > 0 ? Loaded->Pages()->Page(0) : nullptr;
    if (!LoadProjectFileQuietly(AFile, *Loaded, Page, FDataLink.get()) || LastLoadedFileWasEmpty())
        return false;
    TDocPages* Pages = Loaded->Pages();
    if (Pages->Count() == 0)
        return false;
    // A single page with a header counts as a project here. With FShowProjects off it goes on to
    // the area maker instead, while several pages are refused below.
    if (FShowProjects && (Pages->Count() > 1 || HasHeader(*Pages->Page(0)))) {
        FDocument = std::move(Loaded);
        return true;
    }
    if (Pages->Count() > 1)
        return false;
    if (!AreaMaker()) {
        static bool Told = false;
        // Load can come here for file after file, so the hint is logged once per process.
        if (!std::exchange(Told, true))
            LogMessage(QStringLiteral("Previews of single pages need the selection library"));
        return false;
    }
    FArea = AreaMaker()(*Loaded);
    // The source is kept only if an area came out; otherwise the loaded document is freed on
    // return.
    if (FArea)
        FAreaSource = std::move(Loaded);
    return FArea != nullptr;
}

void TDrawViewWindow::ShowSubDrawing(const String& AFile, bool AShow, QPoint AAt)
{
    if (FIsShowing)
        HideDrawWindow();
    if (!FDrawControl)
        FDrawControl = std::make_unique<TDrawControl>(nullptr, &FBuffer.Canvas());
    // Load runs even when nothing is to be shown, so that IsProject can answer for the file.
    if (!Load(AFile) || !AShow)
        return;
    move(AAt);
    ShowDrawWindow();
    update();
}

void TDrawViewWindow::Render()
{
    if (FBuffer.Width() != width() || FBuffer.Height() != height()) {
        // A new size makes a new canvas.
        FBuffer.SetSize(std::max(1, width()), std::max(1, height()));
        if (FDrawControl)
            FDrawControl->SetCanvas(&FBuffer.Canvas());
    }
    TCanvas& C = FBuffer.Canvas();
    C.Brush().SetStyle(bsSolid);
    C.Brush().SetColor(clWhite);
    C.FillRect(TRect{0, 0, FBuffer.Width(), FBuffer.Height()});
    // With nothing loaded the window stays plain white.
    if (!FDrawControl || (!FArea && !FDocument))
        return;
    FDrawControl->GetReferenceIDs(nullptr, nullptr);
    if (FArea)
        FArea->ImageDraw(FDrawControl.get(), width(), height(), true, false);
    else
        FDocument->Pages()->Page(0)->ImageDraw(FDrawControl.get(), width(), height(), true, false,
                                               false);
    // The brush is cleared so that the border rectangle does not fill over the picture just drawn.
    C.Brush().SetStyle(bsClear);
    C.Pen().SetStyle(psSolid);
    C.Pen().SetWidth(1);
    C.Pen().SetColor(clBlack);
    C.Rectangle(TRect{0, 0, FBuffer.Width(), FBuffer.Height()});
}

void TDrawViewWindow::paintEvent(QPaintEvent*)
{
    // Qt does not support exceptions leaving an event handler. After a failure the buffer is still
    // copied, with whatever was drawn up to then.
    try {
        Render();
    } catch (const std::exception& E) {
        LogMessage(QStringLiteral("The preview could not be drawn: ") + String::fromUtf8(E.what()));
    }
    QPainter P(this);
    P.drawImage(0, 0, FBuffer.Image());
}

// A click into the preview does nothing; above all it takes no focus.
void TDrawViewWindow::mousePressEvent(QMouseEvent* AEvent)
{
    AEvent->accept();
}

void TDrawViewWindow::mouseReleaseEvent(QMouseEvent* AEvent)
{
    AEvent->accept();
}

void TDrawViewWindow::mouseDoubleClickEvent(QMouseEvent* AEvent)
{
    AEvent->accept();
}

std::unique_ptr<ISubDrawPreview> MakeTreePreview(QWidget* AOwner)
{
    auto Preview = std::make_unique<TDrawViewWindow>(AOwner);
    Preview->SetShowProjects(true);
    Preview->SetMaxSize(2500000);
    return Preview;
}

void RegisterTreePreviewFactory()
{
    SetSubDrawPreviewFactory(&MakeTreePreview);
    SetPreviewAreaMaker([](TDrawing& ALoaded) { return PageAsSelectArea(ALoaded, nullptr); });
}
