/*
 * Loads, draws, stores and copies pictures that are either embedded in a drawing or linked to a
 * file. Loading first looks for a linked picture with the same file name and shares its image, and
 * reads the file only when there is none. Drawing chooses its route by the output: straight onto
 * the canvas, or through an intermediate bitmap for printing and for PDF metafiles that contain
 * bitmaps; exceptions on the way end in an error picture. A linked picture hands out a link entry,
 * through which its file name is changed, its image reloaded or the link cut. The clipboard
 * functions write and read the same set of formats.
 */
#include "symbols/DynBitPicture.h"

#include "files/MetaFileChecker.h"
#include "foundation/FileNames.h"
#include "foundation/Paths.h"
#include "model/DrawControl.h"
#include "platform/graphics/Canvas.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>

#include <cmath>

namespace {

constexpr Integer NewPictureSize = 50000;
// At four bytes a pixel this limits an output bitmap to about 256 MB.
constexpr qint64 MaxOutputPixels = 64LL * 1000 * 1000;

const char* const MimeEmf = "image/x-emf";
const char* const MimeWmf = "image/x-wmf";
const char* const MimePng = "image/png";
const char* const MimeBmp = "image/bmp";

String FileNamePart(const String& AName)
{
    // Both separators count, whatever the platform. Without one the position is -1 and the whole
    // name is returned.
    const qsizetype at = std::max(AName.lastIndexOf(u'/'), AName.lastIndexOf(u'\\'));
    return AName.mid(at + 1);
}

QRectF ToRectF(const TRect& ARect)
{
    // Right and bottom are the last pixels drawn.
    return QRectF(ARect.Left, ARect.Top, ARect.Right - ARect.Left + 1,
                  ARect.Bottom - ARect.Top + 1);
}

// Pixel (x, y) of the result from the source, for the three turns.
QImage Turned(const QImage& ASource, int ATurn)
{
    // In this format a scan line is an array of QRgb, which the cast below relies on. Transparency
    // is lost in the conversion.
    const QImage source = ASource.convertToFormat(QImage::Format_RGB32);
    const int w = source.width();
    const int h = source.height();
    // Quarter turns exchange width and height; a half turn keeps them.
    QImage result =
        ATurn == 1800 ? QImage(w, h, QImage::Format_RGB32) : QImage(h, w, QImage::Format_RGB32);
    if (result.isNull())
        return {};
    for (int j = 0; j < h; ++j) {
        const QRgb* line = reinterpret_cast<const QRgb*>(source.constScanLine(j));
        for (int i = 0; i < w; ++i) {
            switch (ATurn) {
            case 2700: // a quarter turn clockwise on the screen
                // With a source 3 wide and 2 high, the top left pixel goes to (1, 0), the top
                // right corner of the result.
                result.setPixel(h - 1 - j, i, line[i]);
                break;
            case 1800:
                result.setPixel(w - 1 - i, h - 1 - j, line[i]);
                break;
            default: // 900: a quarter turn counter-clockwise
                // With the same source, the top left pixel goes to (0, 2), the bottom left corner.
                result.setPixel(j, w - 1 - i, line[i]);
                break;
            }
        }
    }
    return result;
}

} // namespace

TDynBitPicture::TDynBitPicture(const T3DLongPoint& APos, const String& AFilename,
                               const String& AltPath, bool ALoadFile, bool ALinked)
    : TExtObj(APos, 0)
{
    FWidth = NewPictureSize;
    FHeight = NewPictureSize;
    FFilename = AFilename;
    SetEmbeddedPicture(!ALinked);
    if (ALoadFile) {
        String found;
        String name = AFilename;
        // The name as given has priority; its last part is looked up in AltPath only when that
        // file is not found. If both fail, the given name goes to LoadFile.
        if (!FindFileNoCase(AFilename, found) && !AltPath.isEmpty() &&
            FindFileNoCase(JoinPath(AltPath, FileNamePart(AFilename)), found))
            name = found;
        try {
            LoadFile(name);
            const QSize size = Graphic().Size();
            if (size.width() > 0)
                FHeight = static_cast<Integer>(
                    std::nearbyint(static_cast<double>(size.height()) / size.width() * FWidth));
            SetValidPicture(true);
        } catch (const Exception&) {
            // A failed load does not leave the constructor: the object exists with an empty
            // graphic and keeps its file name, so that the link can be updated later.
            SetGraphic({});
        }
    }
    // Without a load nothing has made the picture object yet, and LoadFromStream raises an
    // exception when it is missing.
    if (!FObj)
        FObj = std::make_unique<TPicture>();
    ExtObjManager()->Add(this);
}

bool TDynBitPicture::IsLoadablePicture(const String& AFilename)
{
    // The ending alone decides, in upper or lower case; the file is not opened.
    const String name = AFilename.toUpper();
    for (const char* extension : {".EMF", ".BMP", ".ICO", ".WMF"})
        if (name.endsWith(QLatin1String(extension)))
            return true;
    return false;
}

void TDynBitPicture::LoadFile(const String& AFilename)
{
    // Emptied before the search, because the search skips empty pictures: otherwise a reload could
    // find this very picture under its own name and return the old image. If reading the file
    // raises, the picture stays empty.
    SetGraphic({});
    if (std::optional<TGraphic> shared = ExtObjManager()->CreateCopyOfExistingObject(AFilename)) {
        SetGraphic(*shared);
        return;
    }
    SetGraphic(TGraphic::FromFile(ResolveFileName(AFilename)));
}

const TGraphic& TDynBitPicture::Graphic() const
{
    // Gives callers a valid reference to an empty graphic when there is no picture object.
    static const TGraphic none;
    return Picture() ? Picture()->Graphic : none;
}

void TDynBitPicture::SetGraphic(TGraphic AGraphic)
{
    if (!Picture())
        FObj = std::make_unique<TPicture>();
    Picture()->Graphic = std::move(AGraphic);
}

TDynBitPicture* TDynBitPicture::Copy() const
{
    // Constructed without loading, as the image comes from this picture below; the copy therefore
    // works even when the file is gone.
    auto* copy = new TDynBitPicture(Position(), FFilename, {}, false, !EmbeddedPicture());
    copy->CopyExtObjFields(*this);
    copy->SetGraphic(Graphic());
    return copy;
}

QSize OutputBitmapSize(const TRect& ADrawRect, TDrawControl* ADCt)
{
    double width = std::abs(ADrawRect.Right - ADrawRect.Left) + 1;
    double height = std::abs(ADrawRect.Bottom - ADrawRect.Top) + 1;
    // The resolution is only ever lowered: a rectangle of 4000 x 2000 pixels at 600, with images
    // limited to 150, gives 1000 x 500.
    if (ADCt->PDFImageRes() > 0 && ADCt->PDFImageRes() < ADCt->PDFRes()) {
        const double factor = static_cast<double>(ADCt->PDFImageRes()) / ADCt->PDFRes();
        width = std::nearbyint(width * factor);
        height = std::nearbyint(height * factor);
    }
    // A bitmap the size of a whole plotter sheet at print resolution would take gigabytes.
    if (width * height > double(MaxOutputPixels)) {
        // The factor applies to both sides, hence the square root: 16000 x 16000 pixels are four
        // times the limit, so each side is halved to 8000.
        const double factor = std::sqrt(double(MaxOutputPixels) / (width * height));
        width = std::floor(width * factor);
        height = std::floor(height * factor);
    }
    // A side of zero would make a null image, so a very thin picture keeps one pixel.
    return QSize(std::max(1, int(width)), std::max(1, int(height)));
}

void DrawGraphicThroughBitmap(TDrawControl* ADCt, const TRect& ARect, const TGraphic& AGraphic)
{
    TCanvas& canvas = *ADCt->Canvas();
    try {
        const QSize size = OutputBitmapSize(ARect, ADCt);
        QImage bitmap;
        // A null image means that the memory was not to be had, so the size goes down in steps of
        // 5 percent. The drawing below stretches the bitmap to the full rectangle, so a smaller
        // one costs sharpness but not size.
        for (int percent = 100; percent >= 5 && bitmap.isNull(); percent -= 5)
            bitmap = QImage(std::max(1, size.width() * percent / 100),
                            std::max(1, size.height() * percent / 100), QImage::Format_RGB32);
        if (bitmap.isNull())
            throw EOutOfMemory(QStringLiteral("No memory for a bitmap of %1 x %2 pixels")
                                   .arg(size.width())
                                   .arg(size.height()));
        // A new image has undefined contents, which would show wherever the graphic leaves pixels
        // unpainted.
        bitmap.fill(ToQColor(canvas.Brush().Color()));
        {
            // The inner block ends the painter before the bitmap is drawn onto the canvas.
            QPainter painter(&bitmap);
            AGraphic.Draw(painter, QRectF(0, 0, bitmap.width(), bitmap.height()), true);
        }
        canvas.StretchDraw(ARect, bitmap);
    } catch (const Exception& e) {
        // The failure is shown in the picture's place and not passed on, so the rest of the
        // drawing still comes out.
        canvas.StretchDraw(ARect, CreateErrorPicture(e.Message()));
    }
}

// False tells the caller that nothing was drawn and that it should show its own substitute. An
// error picture counts as drawn and gives true.
bool DrawObjectGraphic(TDrawControl* ADCt, const TRect& ARect, const TGraphic& AGraphic)
{
    TCanvas& canvas = *ADCt->Canvas();
    canvas.Brush().SetStyle(bsSolid);
    // DrawGraphicThroughBitmap takes the background of its bitmap from this brush, so it has to be
    // set first.
    canvas.Brush().SetColor(ADCt->BackColor());
    try {
        if (AGraphic.Width() == 0) {
            // Bytes whose size cannot be read: the error picture says why.
            AGraphic.Image();
            return false;
        }
        if (ADCt->PDFOutPut() && AGraphic.IsMetafile()) {
            TMetaFileChecker checker;
            checker.Check(AGraphic.Bytes());
            // A metafile without bitmaps is painted directly. One with bitmaps takes the detour,
            // where the PDF image resolution and the pixel limit apply.
            if (checker.HasBitMap())
                DrawGraphicThroughBitmap(ADCt, ARect, AGraphic);
            else
                AGraphic.Draw(canvas.Painter(), ToRectF(ARect), true);
        } else if (ADCt->Printing()) {
            DrawGraphicThroughBitmap(ADCt, ARect, AGraphic);
        } else if (AGraphic.Draw(canvas.Painter(), ToRectF(ARect), false) ==
                   TMetafileState::Pending) {
            // Only the direct route passes false to Draw and has its result tested for a
            // conversion still running.
            return false;
        }
    } catch (const Exception& e) {
        canvas.StretchDraw(ARect, CreateErrorPicture(e.Message()));
    }
    return true;
}

void TDynBitPicture::DontUseNormalStrectDrawOnObjGraphic(const TRect& ADrawRect, TDrawControl* ADCt)
{
    DrawGraphicThroughBitmap(ADCt, ADrawRect, Graphic());
}

void TDynBitPicture::Draw(TDrawControl* ADCt)
{
    // The tests run from left to right, so an invalid or empty picture never gets as far as
    // painting. An error picture counts as drawn and gets the marker cross too.
    if (!ValidPicture() || Graphic().Empty() ||
        !DrawObjectGraphic(ADCt, ScreenRect(ADCt, -1), Graphic())) {
        // Also while a metafile converts: its drawing follows with the redraw.
        TExtObj::Draw(ADCt);
        return;
    }
    DrawMarkerCross(ADCt);
}

void TDynBitPicture::SetInitSize(TDrawControl* ADCt, Integer MaxWidth, Integer MaxHeight)
{
    const QSize size = Graphic().Size();
    // The pixel size is turned into drawing units first; the base method then receives the limits.
    FWidth = ADCt->PosXSize(size.width());
    FHeight = ADCt->PosYSize(size.height());
    TExtObj::SetInitSize(ADCt, MaxWidth, MaxHeight);
}

void TDynBitPicture::SaveToStream(TStream* AStream)
{
    const TGraphic& graphic = Graphic();
    // An empty picture writes nothing at all, not even the kind byte; LoadFromStream reads an
    // empty block as kind 0 and arrives at an empty picture again.
    if (graphic.Kind() == TPictureKind::None)
        return;
    const char kind = static_cast<char>(graphic.Kind());
    // One byte for the kind, then the raw bytes without a length. The picture therefore has to be
    // the last thing in its block, since loading takes everything that is left.
    WriteStreamBytes(AStream, &kind, 1);
    WriteStreamBytes(AStream, graphic.Bytes().constData(), graphic.Bytes().size());
}

void TDynBitPicture::LoadFromStream(TStream* AStream)
{
    if (!Picture())
        throw Exception(QStringLiteral("Object is not a picture"));
    const Int64 left = AStream->Size() - AStream->Position();
    const int kind = left > 0 ? static_cast<unsigned char>(ReadStreamBytes(AStream, 1)[0]) : 0;
    // A kind outside the known range gives an empty graphic, which the last line then marks as
    // invalid.
    if (kind < int(TPictureKind::Bitmap) || kind > int(TPictureKind::Png))
        SetGraphic({});
    else
        SetGraphic(TGraphic::FromBytes(ReadStreamBytes(AStream, left - 1), TPictureKind(kind)));
    // Loaded from a project's block, the picture is valid exactly when it got an image.
    SetValidPicture(!Graphic().Empty());
}

void TDynBitPicture::CopyToClipboard()
{
    const TGraphic& graphic = Graphic();
    if (graphic.Empty())
        return;
    auto mime = std::make_unique<QMimeData>();
    // The stored bytes go out unchanged under their own format, so a metafile stays scalable.
    // Other kinds are converted to PNG, which PastePicture can read back.
    switch (graphic.Kind()) {
    case TPictureKind::Metafile:
        mime->setData(graphic.IsEnhanced() ? MimeEmf : MimeWmf, graphic.Bytes());
        break;
    case TPictureKind::Bitmap:
        mime->setData(MimeBmp, graphic.Bytes());
        break;
    case TPictureKind::Png:
        mime->setData(MimePng, graphic.Bytes());
        break;
    default:
        mime->setData(MimePng, TGraphic::FromImage(graphic.Image()).Bytes());
        break;
    }
    // The clipboard takes ownership of the data.
    QGuiApplication::clipboard()->setMimeData(mime.release());
}

std::unique_ptr<TLinkedObject> TDynBitPicture::CreateLinkEntry()
{
    if (EmbeddedPicture())
        return nullptr;
    // The entry works on this picture and must not be used after the picture is gone.
    return std::make_unique<TKvnLinkedPicture>(this);
}

TDynBitPicture* TDynBitPicture::CopyRotated(int Angle) const
{
    // Normalised first: 5400 is a half turn and -900 a quarter turn clockwise.
    const int turn = ((Angle % 3600) + 3600) % 3600;
    // Angles are in tenths of a degree and just the quarter turns can be done: 450 gives nil.
    if (turn % 900 != 0)
        return nullptr;
    try {
        TGraphic turned = Graphic();
        // With no turn the graphic is taken over as it is, so a metafile remains one; a real turn
        // makes pixels of it.
        if (turn != 0) {
            const QImage image = Turned(Graphic().Image(), turn);
            if (image.isNull())
                return nullptr;
            // Bitmaps remain bitmaps, and everything else is stored as PNG.
            turned = TGraphic::FromImage(image, Graphic().Kind() == TPictureKind::Bitmap
                                                    ? TPictureKind::Bitmap
                                                    : TPictureKind::Png);
        }
        auto* copy = new TDynBitPicture(Position(), FFilename, {}, false, !EmbeddedPicture());
        copy->LStatus = LStatus;
        copy->SetGraphic(turned);
        // A quarter turn makes 200 x 100 pixels into 100 x 200; the widths then differ, and the
        // sizes in the drawing change places as well.
        const bool sameWidth = turned.Width() == Graphic().Width();
        copy->FWidth = sameWidth ? FWidth : FHeight;
        copy->FHeight = sameWidth ? FHeight : FWidth;
        return copy;
    } catch (const Exception&) {
        return nullptr;
    }
}

String TDynBitPicture::GetTypeString() const
{
    return Picture() ? Graphic().TypeString() : QStringLiteral("( )");
}

// ---------------------------------------------------------------------------------------------
// TExtObjManager: the linked pictures' shared images

std::optional<TGraphic> TExtObjManager::CreateCopyOfExistingObject(const String& AFilename) const
{
    // Embedded pictures are passed over, because their image need not match the file any more. The
    // names must be equal in case too, and the first filled picture wins.
    for (TExtObj* obj : FPictureList) {
        auto* picture = dynamic_cast<TDynBitPicture*>(obj);
        if (picture && !picture->EmbeddedPicture() && picture->Filename() == AFilename &&
            !picture->Graphic().Empty())
            return picture->Graphic();
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// TKvnLinkedPicture

HRESULT TKvnLinkedPicture::SetLinkUpdateOptions(quint32)
{
    // Accepted without effect: GetLinkUpdateOptions reports OLEUPDATE_ALWAYS regardless of what
    // was requested.
    return S_OK;
}

HRESULT TKvnLinkedPicture::GetLinkUpdateOptions(quint32& AOptions)
{
    AOptions = OLEUPDATE_ALWAYS;
    return S_OK;
}

HRESULT TKvnLinkedPicture::SetLinkSource(const String& ADisplayName, int, int& ACharsEaten,
                                         bool AValidateSource)
{
    try {
        String found;
        // With validation the name needs a known ending and an existing file; without it any name
        // is taken.
        if (AValidateSource && (!TDynBitPicture::IsLoadablePicture(ADisplayName) ||
                                !FindFileNoCase(ADisplayName, found)))
            return E_FAIL;
        // Only the name changes here. The old image stays until UpdateLink loads the new file.
        FDynBitPicture->SetFilename(ADisplayName);
        ACharsEaten = int(ADisplayName.size());
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT TKvnLinkedPicture::GetLinkSource(TLinkSource& ASource)
{
    try {
        String found;
        ASource.DisplayName = FDynBitPicture->Filename();
        ASource.FileNameLength = int(ASource.DisplayName.size());
        ASource.FullLinkType = FDynBitPicture->GetTypeString() + QStringLiteral(" graphic");
        ASource.ShortLinkType = ASource.FullLinkType;
        // Looked up afresh at each call, so a file that was removed or restored shows at once.
        ASource.SourceAvailable = FindFileNoCase(ASource.DisplayName, found);
        ASource.IsSelected = false;
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT TKvnLinkedPicture::OpenLinkSource()
{
    // The program supplies the function that opens a document; without one the call fails.
    const auto& open = OleUserInterface().OpenDocument;
    if (!open)
        return E_FAIL;
    try {
        return open(ResolveFileName(FDynBitPicture->Filename())) ? S_OK : E_FAIL;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT TKvnLinkedPicture::UpdateLink(bool AErrorMessage, bool)
{
    try {
        // LoadFile raises when the file cannot be read, so the picture is marked valid and
        // repainted only after a successful load.
        FDynBitPicture->LoadFile(FDynBitPicture->Filename());
        FDynBitPicture->SetValidPicture(true);
        if (const auto& repaint = OleUserInterface().Repaint)
            repaint();
        return S_OK;
    } catch (const Exception& e) {
        // A failed update removes the old image too and marks the picture invalid; the message
        // appears only on request.
        FDynBitPicture->SetGraphic({});
        FDynBitPicture->SetValidPicture(false);
        if (AErrorMessage)
            ShowOleError(e.Message());
        return E_FAIL;
    }
}

HRESULT TKvnLinkedPicture::CancelLink()
{
    // Once embedded, the picture no longer follows its file, so there has to be a valid image to
    // keep.
    if (!FDynBitPicture->ValidPicture())
        return E_FAIL;
    FDynBitPicture->SetEmbeddedPicture(true);
    return S_OK;
}

HRESULT TKvnLinkedPicture::GetLastUpdate(QDateTime&)
{
    return S_OK;
}

// ---------------------------------------------------------------------------------------------
// Clipboard

bool ClipboardHasPicture()
{
    try {
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        if (!mime)
            return false;
        for (const char* format : {MimeEmf, MimeWmf, MimePng, MimeBmp})
            if (mime->hasFormat(QLatin1String(format)))
                return true;
        // Covers image data in other formats that Qt can convert; PastePicture has the same
        // fallback.
        return mime->hasImage();
    } catch (...) {
        return false;
    }
}

TDynBitPicture* PastePicture(TDrawControl* ADCt, const T3DLongPoint& APos, Integer AMaxWidth,
                             Integer AMaxHeight)
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return nullptr;
    TGraphic graphic;
    // The order is a preference: metafiles come before pixel formats, so a drawing offered in both
    // ways stays scalable.
    for (const char* format : {MimeEmf, MimeWmf, MimePng, MimeBmp}) {
        if (!mime->hasFormat(QLatin1String(format)))
            continue;
        graphic = TGraphic::FromBytes(mime->data(QLatin1String(format)));
        // A format that is offered but whose bytes are not recognised does not end the search.
        if (graphic.Kind() != TPictureKind::None)
            break;
    }
    if (graphic.Kind() == TPictureKind::None && mime->hasImage())
        graphic = TGraphic::FromImage(qvariant_cast<QImage>(mime->imageData()));
    if (graphic.Kind() == TPictureKind::None)
        return nullptr;
    // No file name and not linked: a pasted picture is embedded from the start.
    auto* picture = new TDynBitPicture(APos, {}, {}, false, false);
    // The graphic has to be in place before SetInitSize, which reads the pixel size from it.
    picture->SetGraphic(graphic);
    picture->SetInitSize(ADCt, AMaxWidth, AMaxHeight);
    picture->SetValidPicture(true);
    return picture;
}
