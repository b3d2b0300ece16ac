/*
 * Turns the pages of a drawing into one PDF file with links, pop-ups and an outline. The pages are
 * split into runs, each drawn by its own writer into a temporary file, at once on a thread pool or
 * one after another. While drawing, a run notes texts, link rectangles and questions for hints in
 * its own record. The calling thread then walks the runs in page order, asks for the hints, builds
 * the outline and links, and has the runs' files joined into one. That file takes the target's
 * name only as the last step, so a failed export leaves an older target as it was.
 */
#include "printing/PDFExport.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "model/ApplicationData.h"
#include "model/DrawSwitches.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/Markers.h"
#include "model/TextFont.h"
#include "model/Texts.h"
#include "platform/graphics/BandPool.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "printing/InvisibleText.h"
#include "printing/PrintingServices.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QScreen>
#include <QTemporaryFile>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <mutex>
#include <unordered_map>

namespace {

// Name is what the settings store and PdfPaperIndex looks up, so two names may share one Id: "A4"
// and "A4Small" give the same paper.
struct TPaper {
    const char* Name;
    QPageSize::PageSizeId Id;
};

// The table names and the standard sizes they stand for.
const TPaper Papers[] = {
    {"Letter", QPageSize::Letter},
    {"LetterSmall", QPageSize::Letter},
    {"Tabloid", QPageSize::Tabloid},
    {"Ledger", QPageSize::Ledger},
    {"Legal", QPageSize::Legal},
    {"Statement", QPageSize::Statement},
    {"Executive", QPageSize::Executive},
    {"A3", QPageSize::A3},
    {"A4", QPageSize::A4},
    {"A4Small", QPageSize::A4},
    {"A5", QPageSize::A5},
    {"B4", QPageSize::B4},
    {"B5", QPageSize::B5},
    {"Folio", QPageSize::Folio},
    {"Quarto", QPageSize::Quarto},
    {"ps10X14", QPageSize::Imperial10x14},
    {"ps11X17", QPageSize::Tabloid},
    {"Note", QPageSize::Note},
    {"Env10", QPageSize::Comm10E},
    {"Env11", QPageSize::Envelope11},
    {"Env12", QPageSize::Envelope12},
    {"Env14", QPageSize::Envelope14},
    {"CSheet", QPageSize::AnsiC},
    {"DSheet", QPageSize::AnsiD},
    {"ESheet", QPageSize::AnsiE},
    {"EnvDL", QPageSize::DLE},
    {"EnvC5", QPageSize::C5E},
    {"EnvC3", QPageSize::EnvelopeC3},
    {"EnvC4", QPageSize::EnvelopeC4},
    {"EnvC6", QPageSize::EnvelopeC6},
    {"EnvC65", QPageSize::EnvelopeC65},
    {"EnvB4", QPageSize::EnvelopeB4},
    {"EnvB5", QPageSize::EnvelopeB5},
    {"EnvB6", QPageSize::EnvelopeB6},
    {"EnvItaly", QPageSize::EnvelopeItalian},
    {"EnvMonarch", QPageSize::EnvelopeMonarch},
    {"EnvPersonal", QPageSize::EnvelopePersonal},
    {"FanfoldUS", QPageSize::FanFoldUS},
    {"FanfoldStdGerman", QPageSize::FanFoldGerman},
    {"ISOB4", QPageSize::B4},
    {"Custom", QPageSize::Custom},
};
constexpr int PaperCount = int(std::size(Papers));
// PageLayout tests the size against PdfPaperCustom, so that constant has to be the index of the
// last row. A new row goes before "Custom", and the constant moves with it. The index after the
// table, PaperCount, is taken by "Automatic".
static_assert(PaperCount == PdfPaperCustom + 1);

// Pages of these functions get an outline entry only if HasListMaster finds a set-up for their
// list; pages of other functions need none.
bool IsListFunction(TPageFunction F)
{
    switch (F) {
    case pf_Unit:
    case pf_Part:
    case pf_Comp:
    case pf_Term:
    case pf_Cable:
    case pf_PLC:
        return true;
    default:
        return false;
    }
}

// The series of list pages that AIndex belongs to has a master page with the list's set-up.
// (The project's own master lookup makes a master where none is; an export changes nothing.)
bool HasListMaster(const TDrawing& ADrawing, int AIndex)
{
    const TDocPages& Pages = *ADrawing.Pages();
    const TPageFunction Type = Pages.Page(AIndex)->ListPageType();
    // Walks back while the list type stays the same, and the first page with MasterPage set
    // decides alone. With pages 4 to 7 of one type and the master on 4, index 6 reads 6, 5 and 4,
    // then answers whether page 4 has MasterData.
    for (int I = AIndex; I >= 0 && Pages.Page(I)->ListPageType() == Type; --I)
        if (Pages.Page(I)->MasterPage())
            return Pages.Page(I)->MasterData() != nullptr;
    return false;
}

// Cuts towards zero: 350.8 gives 350 and -350.8 gives -350. V has to fit an Integer, as C++ leaves
// a conversion out of range undefined.
Integer TruncI(double V)
{
    return Integer(V);
}

// One pop-up: each entry of Lines becomes a menu item, Rect is the area that opens it, and Lay
// only settles the order among equal areas.
struct TInfo {
    QStringList Lines;
    TRect Rect;
    Byte Lay = 0;
};
struct TUrl {
    String Url;
    TRect Rect;
    Byte Lay = 0;
};
// A link to another place in the project. DestPage has to be one of the exported pages or the link
// is dropped. DestObj is the key into the destination rectangles; null or unknown, it makes the
// link show the whole page.
struct TRef {
    TRect Rect;
    TObject* DestPage = nullptr;
    TObject* DestObj = nullptr;
};
// A hint asked on the export's thread once the pages are drawn: the services may need it.
struct TSymbolAsk {
    TGdrSymbol* Symbol = nullptr;
    TRect Rect;
};
// One question for a whole line: its hint is asked once and repeated for the rectangle of each
// segment.
struct TLineAsk {
    TGdrLine* Line = nullptr;
    std::vector<TRect> Rects;
};
// Filled in two steps: the drawing thread adds links, URLs and the two lists of asks, then
// AskHints turns the asks into SymbInfo and LineInfo on the exporting thread.
struct TPageAnnotations {
    int PageIndex = 0;
    std::vector<TInfo> SymbInfo, LineInfo;
    std::vector<TUrl> SymbUrls;
    std::vector<TRef> Refs;
    std::vector<TSymbolAsk> SymbolAsks;
    std::vector<TLineAsk> LineAsks;
    // The asks do not count here, so this is meaningful only after AskHints; before it, a page
    // with nothing but open asks would pass for one without annotations.
    bool HasAnnots() const
    {
        return !SymbInfo.empty() || !LineInfo.empty() || !SymbUrls.empty() || !Refs.empty();
    }
};

// Smaller rectangles first; equal areas: the active layer after the others, else by layer.
template <class T> void SortByArea(std::vector<T>& AList, Byte AActiveLay)
{
    // The product is taken in 64 bits: 50000 by 50000 pixels is 2500000000, more than a 32-bit
    // integer holds.
    auto Area = [](const TRect& R) {
        return std::abs(Int64(R.Width())) * std::abs(Int64(R.Height()));
    };
    // A stable sort, so entries equal in area and layer keep the order in which they were
    // collected. With equal areas on layers 3, 1 and 2, and layer 1 active, the result is 2, 3, 1.
    std::stable_sort(AList.begin(), AList.end(), [&](const T& A, const T& B) {
        const Int64 AA = Area(A.Rect), AB = Area(B.Rect);
        if (AA != AB)
            return AA < AB;
        if (A.Lay == B.Lay)
            return false;
        if (A.Lay == AActiveLay)
            return false;
        if (B.Lay == AActiveLay)
            return true;
        return A.Lay < B.Lay;
    });
}

TPdfRect PdfRect(const TRect& R)
{
    return TPdfRect{double(R.Left), double(R.Top), double(R.Right), double(R.Bottom)};
}

// Empty parts are kept, so a blank line in a hint stays a blank menu item, and an empty text gives
// one empty string. A line feed after a return stays in the part; PdfPopUpScript drops it.
QStringList SplitAtReturns(const String& AText)
{
    return AText.split(u'\r');
}

// Restores a value when the scope ends.
template <class T> struct TRestore {
    // A reference, not a copy: the variable has to outlive this object, which writes to it when
    // destroyed.
    T& Ref;
    T Old;
    explicit TRestore(T& ARef) : Ref(ARef), Old(ARef) {}
    ~TRestore() { Ref = Old; }
};

// Symbols of these types get no pop-up. Run works on a copy, from which it takes st_WireNumber
// when pop-ups for wire numbers are wanted.
const TSet<TSymbolType, SymbolTypeCount> NoInfoTypes = {st_Signal,      st_WireNumber, st_TestPoint,
                                                        st_MultiSignal, st_Insertion,  st_Measure,
                                                        st_LineConnect, st_Branch};

// A static inside a function is built at the first call, so a dialog can be registered from
// another file's static initialiser whatever the order of those is. It starts empty, which
// ExportPdf checks before calling it.
TPdfSetupDialog& SetupDialog()
{
    static TPdfSetupDialog D;
    return D;
}

} // namespace

// Counts the table rows only. The value itself is also a valid index, that of "Automatic", so a
// list of all choices runs from 0 up to and including it.
int PdfPaperCount()
{
    return PaperCount;
}

String PdfPaperName(int AIndex)
{
    if (AIndex == PaperCount)
        return QStringLiteral("Automatic");
    // Valid are 0 to PaperCount; PaperCount was answered above and must not reach the table, where
    // it would read past the end.
    if (AIndex < 0 || AIndex > PaperCount)
        return {};
    return QString::fromLatin1(Papers[AIndex].Name);
}

int PdfPaperIndex(const String& AName)
{
    // The loop includes PaperCount so that "Automatic" is found too. Case does not matter: "a4"
    // gives 8, "AUTOMATIC" gives PaperCount, and an unknown name -1.
    for (int i = 0; i <= PaperCount; ++i)
        if (PdfPaperName(i).compare(AName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Builds a JavaScript call whose arguments are one object per line, each with the line as its
// cName. The text ends up inside a double-quoted string, so whatever could end or break that
// string has to be dropped or escaped first.
String PdfPopUpScript(const QStringList& ALines)
{
    QStringList Items;
    for (const String& Line : ALines) {
        String E;
        for (const QChar C : Line) {
            // Dropped rather than escaped: each entry is one menu item, and the caller has already
            // cut the text into lines at the returns.
            if (C == u'\r' || C == u'\n')
                continue;
            if (C == u'&')
                E += QStringLiteral("&&");
            else if (C == u'"' || C == u'\\' || C == u'\'' || C.category() == QChar::Other_Control)
                E += QStringLiteral("\\u%1").arg(C.unicode(), 4, 16, QChar(u'0'));
            else
                E += C;
        }
        Items << QStringLiteral("{cName: \"") + E + QStringLiteral("\"}");
    }
    return QStringLiteral("var strResult = app.popUpMenuEx(") + Items.join(u',') +
           QStringLiteral(");");
}

TPDFExport::TPDFExport()
{
    // Without a settings object the members keep the values they were initialised with. Otherwise
    // resolution and paper name pass through their setters, so a stored resolution out of range is
    // clamped and an unknown paper name changes nothing.
    TDefsObject* D = Defs();
    if (!D)
        return;
    SetInputRes(D->PdfResolution());
    SetPaperSizeName(D->PdfPaperSizeName());
    CustomPaperWidth = D->PdfCustomPaperWidth();
    CustomPaperHeight = D->pdfCustomPaperHeight();
    InsertLinks = D->PdfInsertReferenceLinks();
    InsertInfo = D->PdfInsertComponentInfo();
    InsertLineInfo = D->PdfInsertLineInfo();
    InsertWireNumberInfo = D->PdfInsertWireNumberInfo();
    InsertUrls = D->PdfInsertComponentUrls();
    AltKvnFont = D->PdfAltKvnFont();
    UseBlackColors = D->pdfBlackAndWhite();
    NonActiveLayerDimmed = D->pdfNonActiveLayersDimmed();
    OpenPDFFile = D->pdfopenFile();
    EmbedLogos = D->pdfEmbedLogos();
    ConvertEmfToBmp = D->pdfEmfToBmp();
    PDFFontEmbeding = D->pdfTTFontEmbeding();
    PDFOutputFolder = D->GetLibraries(lt_PDF);
    UsePDFOutputFolder = D->UsePDFOutputfolder();
}

void TPDFExport::SetAutoPaperSize(bool V)
{
    // Automatic is a variant of the custom size: PageLayout first tests for PdfPaperCustom and
    // only then looks at the flag. Switching the flag off leaves the custom size selected, so
    // CustomPaperWidth and CustomPaperHeight apply from then on.
    FAutoPaperSize = V;
    if (V)
        FPaperSize = PdfPaperCustom;
}

String TPDFExport::PaperSizeName() const
{
    // The reverse of SetPaperSizeName: in automatic mode the name is "Automatic" although
    // FPaperSize says custom, so that a saved setup reads back as the same mode.
    return FAutoPaperSize ? PdfPaperName(PaperCount) : PdfPaperName(FPaperSize);
}

void TPDFExport::SetPaperSizeName(const String& AName)
{
    const int I = PdfPaperIndex(AName);
    // "Automatic" has to be caught first, since its index lies one past the table. A table name
    // also ends automatic mode, and an unknown name (-1) leaves both members alone.
    if (I == PaperCount) {
        SetAutoPaperSize(true);
    } else if (I >= 0) {
        FAutoPaperSize = false;
        FPaperSize = I;
    }
}

void TPDFExport::SetInputRes(Integer V)
{
    // 50 becomes 96 and 5000 becomes 2400, so the rest of the export can rely on a resolution
    // above zero.
    FInputRes = std::clamp(V, 96, 2400);
}

void TPDFExport::SaveSetup() const
{
    TDefsObject* D = Defs();
    if (!D)
        return;
    // A setter is called only where the stored value differs. If one throws, the setters after it
    // are not called, while those before it have already run.
    try {
        if (D->PdfResolution() != FInputRes)
            D->SetPdfResolution(FInputRes);
        if (D->PdfPaperSizeName() != PaperSizeName())
            D->SetPdfPaperSizeName(PaperSizeName());
        if (D->PdfCustomPaperWidth() != CustomPaperWidth)
            D->SetPdfCustomPaperWidth(CustomPaperWidth);
        if (D->pdfCustomPaperHeight() != CustomPaperHeight)
            D->SetpdfCustomPaperHeight(CustomPaperHeight);
        if (D->PdfInsertReferenceLinks() != InsertLinks)
            D->SetPdfInsertReferenceLinks(InsertLinks);
        if (D->PdfInsertComponentInfo() != InsertInfo)
            D->SetPdfInsertComponentInfo(InsertInfo);
        if (D->PdfInsertLineInfo() != InsertLineInfo)
            D->SetPdfInsertLineInfo(InsertLineInfo);
        if (D->PdfInsertWireNumberInfo() != InsertWireNumberInfo)
            D->SetPdfInsertWireNumberInfo(InsertWireNumberInfo);
        if (D->PdfAltKvnFont() != AltKvnFont)
            D->SetPdfAltKvnFont(AltKvnFont);
        if (D->pdfBlackAndWhite() != UseBlackColors)
            D->SetpdfBlackAndWhite(UseBlackColors);
        if (D->pdfNonActiveLayersDimmed() != NonActiveLayerDimmed)
            D->SetpdfNonActiveLayersDimmed(NonActiveLayerDimmed);
        if (D->pdfopenFile() != OpenPDFFile)
            D->SetpdfopenFile(OpenPDFFile);
        if (D->pdfEmbedLogos() != EmbedLogos)
            D->SetpdfEmbedLogos(EmbedLogos);
        if (D->pdfEmfToBmp() != ConvertEmfToBmp)
            D->SetpdfEmfToBmp(ConvertEmfToBmp);
        if (D->pdfTTFontEmbeding() != PDFFontEmbeding)
            D->SetpdfTTFontEmbeding(PDFFontEmbeding);
        if (D->UsePDFOutputfolder() != UsePDFOutputFolder)
            D->SetUsePDFOutputfolder(UsePDFOutputFolder);
    } catch (const Exception&) {
        // the settings file refused; the export goes on with its values
    }
}

String TPDFExport::TargetPath(const String& AFileName, const TDrawing& ADrawing) const
{
    // The project's own folder and name with the last suffix replaced: /p/plant.v2.prj gives
    // /p/plant.v2.pdf. This reads ADrawing.FileName, so it has to be called before Run puts the
    // target there.
    if (AFileName.isEmpty()) {
        const QFileInfo Project(ADrawing.FileName);
        return QDir(Project.path()).filePath(Project.completeBaseName() + QStringLiteral(".pdf"));
    }
    // Only the folder is replaced, the file name stays: /tmp/a.pdf with the output folder /out
    // gives /out/a.pdf. Cleaning both paths first makes /out/ and /out compare equal, and the name
    // then comes back unchanged.
    if (UsePDFOutputFolder && !PDFOutputFolder.isEmpty()) {
        const QFileInfo Target(AFileName);
        if (QDir::cleanPath(Target.path()) != QDir::cleanPath(PDFOutputFolder))
            return QDir(PDFOutputFolder).filePath(Target.fileName());
    }
    return AFileName;
}

QPageLayout TPDFExport::PageLayout(const TDocPage& APage) const
{
    const auto Orientation = APage.Vertical() ? QPageLayout::Portrait : QPageLayout::Landscape;
    QPageSize Size;
    // Sizes are in thousandths of a millimetre: 297000 by 210000 gives Short 210 and Long 297.
    // QPageSize is given upright, short side first, because QPageLayout swaps the sides itself for
    // landscape; swapping here as well would turn the page twice.
    if (FPaperSize == PdfPaperCustom) {
        // A page's display size is its own orientation; the custom paper is given as landscape.
        const double W = FAutoPaperSize ? APage.DisplayWidth() : CustomPaperWidth;
        const double H = FAutoPaperSize ? APage.DisplayHeight() : CustomPaperHeight;
        const double Short = std::min(W, H) / 1000.0, Long = std::max(W, H) / 1000.0;
        // ExactMatch keeps the size as given, where Qt's default matching could replace it by a
        // standard size close to it.
        Size =
            QPageSize(QSizeF(Short, Long), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        // Automatic paper takes its orientation from its own shape, a square counting as portrait;
        // custom paper takes it from the page.
        const bool Portrait = FAutoPaperSize ? H >= W : APage.Vertical();
        return QPageLayout(Size, Portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                           QMarginsF());
    }
    Size = QPageSize(Papers[std::clamp(FPaperSize, 0, PaperCount - 1)].Id);
    return QPageLayout(Size, Orientation, QMarginsF());
}

bool TPDFExport::DrawLogo(TCanvas& ACanvas, const QImage& APicture, Integer AKind,
                          Integer ARotation, const TRect& ARect)
{
    // ARotation is in tenths of a degree, and only the quarter turns 0, 900, 1800 and 2700 are
    // handled. In all refused cases nothing has been drawn yet when false is returned.
    if (APicture.isNull() || (AKind != 15 && AKind != 19) || ARotation % 900 != 0 ||
        ARotation < 0 || ARotation > 2700)
        return false;
    // Each kind has four consecutive slots, one per quarter turn: kind 15 turned by 1800 uses
    // ltLogo + 2. The enumeration has to keep those four values in a row.
    const int Type = (AKind == 15 ? ltLogo : ltLogo2) + ARotation / 900;
    // One image per kind: the writer stores an image once however often it is drawn.
    QImage Logo;
    {
        // Pages drawn at once meet here; each writer stores the image once.
        static std::mutex Lock;
        // The lock covers only filling and copying the slot; the drawing below goes to the
        // caller's own painter. A copied QImage shares its pixels and cache key with the original,
        // and by that key Qt's PDF engine recognises an image it has already stored.
        const std::lock_guard Guard(Lock);
        std::optional<QImage>& Kept = FLogos[std::size_t(Type)];
        if (!Kept)
            Kept = APicture;
        Logo = *Kept;
    }
    QPainter* P = &ACanvas.Painter();
    const QRectF Target(ARect.Left, ARect.Top, ARect.Width(), ARect.Height());
    P->save();
    // The origin moves to the middle of the target, so the picture turns in place. QPainter turns
    // clockwise for positive angles, hence the minus sign for a counter-clockwise ARotation.
    P->translate(Target.center());
    P->rotate(-ARotation / 10.0);
    const bool Turned = ARotation == 900 || ARotation == 2700;
    // A quarter turn swaps the sides. For a target of 200 by 100 the picture is drawn 100 by 200,
    // and after the turn it covers 200 by 100 again.
    const QSizeF S = Turned ? QSizeF(Target.height(), Target.width()) : Target.size();
    P->drawImage(QRectF(-S.width() / 2, -S.height() / 2, S.width(), S.height()), Logo);
    P->restore();
    return true;
}

bool TPDFExport::Execute(const String& AFileName, TDocWindow* ADocWindow,
                         const TLayControl& ALayControl)
{
    // Run draws from the window's project and uses the window for the progress gauge, for
    // auto-save and as an argument to the hint services.
    if (!ADocWindow || !ADocWindow->Drawing())
        return false;
    return Run(AFileName, *ADocWindow->Drawing(), ADocWindow, ALayControl);
}

bool TPDFExport::ExecuteDrawing(const String& AFileName, TDrawing& ADrawing,
                                const TLayControl& ALayControl)
{
    // Without a window there is no gauge, no contact references are inserted, and the hint
    // services get a null window.
    return Run(AFileName, ADrawing, nullptr, ALayControl);
}

namespace {

// The annotations of one drawn page (drawing context still bound to it).
struct TCollector {
    // Lives for one page only: the context, the project and the run's rectangles are held by
    // reference.
    const TPDFExport& E;
    TDocWindow* Window;
    TDrawControl& DC;
    TDrawing& Drawing;
    String EmptyInfo;
    TSet<TSymbolType, SymbolTypeCount> NoInfo;
    // The first rectangle of every reference destination.
    std::unordered_map<const TObject*, TRect>& DestRects;

    // emplace leaves an entry that is already there, so the first rectangle wins; assigning
    // through the index operator would let a later page replace it.
    void KeepDest(const TObject* AObj, const TRect& ARect) { DestRects.emplace(AObj, ARect); }

    // Compares pointers only and never looks into APage, so a page that is not in the project's
    // list is simply answered with false.
    bool InProject(const TObject* APage) const
    {
        for (int i = 0; i < Drawing.Pages()->Count(); ++i)
            if (Drawing.Pages()->Page(i) == APage)
                return true;
        return false;
    }

    void HeaderLinks(TDocPage& APage, TPageAnnotations& A)
    {
        // Header data fields can point to a page. A link is made only if that page belongs to this
        // project and the field's text has a rectangle; LinkSymbol may be null, and the link then
        // shows the whole page.
        for (int h = 1; h <= 2; ++h) {
            TGdrSymbol* Header = APage.GetPageHeaders(h);
            TDataFields* Fields = Header ? Header->DataFields() : nullptr;
            if (!Fields)
                continue;
            for (int i = 0; i < Fields->Count(); ++i) {
                auto* F = dynamic_cast<TDataField*>(Fields->Items(i));
                if (!F || !F->LinkPage() || !InProject(F->LinkPage()))
                    continue;
                TRect R;
                if (F->TextTRect(&DC, Header->Position(), R))
                    A.Refs.push_back({R, F->LinkPage(), F->LinkSymbol()});
            }
        }
    }

    void Symbols(TDocPage& APage, TPageAnnotations& A)
    {
        TSymbols* List = APage.Symbols();
        if (!List || !(E.InsertLinks || E.InsertInfo || E.InsertUrls))
            return;
        const TLayControl& L = DC.LayControl;
        for (int i = 0; i < List->Count(); ++i) {
            TGdrSymbol* S = List->Symbol(i);
            const Byte Mode = L.LaysModes[S->Lay()];
            // A symbol left out here loses its pop-up and its links, and is not noted as a
            // destination either, so a link to it shows the whole page. With dimming on, only
            // symbols on the active layer pass.
            if (!S->Visible() || !LayerModeActive(Mode) || LayerHasMode4(Mode) ||
                (E.NonActiveLayerDimmed && S->Lay() != L.ActiveLay))
                continue;
            TRect R;
            TGdrText* Name = S->SymbolTexts() ? S->SymbolTexts()->NameText() : nullptr;
            if (S->SymbolType1() == st_WireNumber && Name) {
                TRect T;
                // Without a text rectangle the wire number is skipped altogether, its URL and
                // references included.
                if (!Name->TextTRect(&DC, T3DLongPoint{}, T))
                    continue;
                // Half the shorter side of the text. nearbyint rounds halves to the even number by
                // default, so a text 100 by 41 gives 20.
                const Integer D = Integer(
                    std::nearbyint(std::min(std::abs(T.Width()), std::abs(T.Height())) / 2.0));
                R = TRect{T.Left - D, T.Top + D, T.Right + D, T.Bottom - D};
            } else {
                S->SymbolVisibleRect(&DC, R);
            }
            if (E.InsertUrls && S->ApplicationData()) {
                const String Url = S->ApplicationData()->ReadString(
                    QStringLiteral("[WEB_LINK]"), QStringLiteral("URL"), String());
                if (!Url.isEmpty())
                    A.SymbUrls.push_back({Url, R, S->Lay()});
            }
            // Noted only if the service exists, which is why AskHints can call SymbolHint without
            // testing it.
            if (E.InsertInfo && !NoInfo.Contains(S->SymbolType1()) && PrintingServices().SymbolHint)
                A.SymbolAsks.push_back({S, R});
            if (!E.InsertLinks)
                continue;
            if (TReference* Ref = S->Reference())
                for (const TReferenceAtom& Atom : Ref->GetAtomList(&DC))
                    A.Refs.push_back({Atom.Rect, Atom.destPage, Atom.destRefObj});
            // A connection has no rectangle of its own here: it is noted as a destination with
            // that of its symbol. Connections without a reference give neither links nor a
            // destination.
            if (S->ConnsWithRef() && S->Connections())
                for (int c = 0; c < S->Connections()->Count(); ++c) {
                    TConnection* Conn = S->Connections()->GetItem(c);
                    if (!Conn || !Conn->Reference())
                        continue;
                    for (const TReferenceAtom& Atom : Conn->Reference()->GetAtomList(&DC))
                        A.Refs.push_back({Atom.Rect, Atom.destPage, Atom.destRefObj});
                    KeepDest(Conn, R);
                }
            KeepDest(S, R);
        }
    }

    void Lines(TDocPage& APage, TPageAnnotations& A)
    {
        TLines* List = APage.Lines();
        // The test for the service stands in for one in AskHints, which calls LineHint for each
        // noted line.
        if (!E.InsertLineInfo || !List || !PrintingServices().LineHint)
            return;
        for (int i = 0; i < List->Count(); ++i) {
            TGdrLine* Line = List->Line(i);
            // The router's screen aids are not drawn on the page: no pop-up marks them either.
            if (!Line || Line->RouterScreenAid())
                continue;
            TLineAsk Ask{Line, {}};
            for (int s = 0; s < Line->SegmentCount(); ++s) {
                TRect R;
                if (Line->LineSegmentRect(&DC, s, R))
                    Ask.Rects.push_back(R);
            }
            A.LineAsks.push_back(std::move(Ask));
        }
    }
};

// The hints of what the drawing threads collected, in the order they were collected.
void AskHints(TDocWindow* AWindow, const String& AEmptyInfo, TPageAnnotations& A)
{
    // A hint that is blank, or equal to AEmptyInfo apart from case and outer spaces, gives no
    // pop-up. The trimmed copy serves only this test; the pop-up shows the hint as the service
    // returned it.
    for (const TSymbolAsk& Ask : A.SymbolAsks) {
        const String Hint = PrintingServices().SymbolHint(AWindow, Ask.Symbol);
        const String Trimmed = Hint.trimmed();
        if (!Trimmed.isEmpty() && Trimmed.compare(AEmptyInfo, Qt::CaseInsensitive) != 0)
            A.SymbInfo.push_back({SplitAtReturns(Hint), Ask.Rect, Ask.Symbol->Lay()});
    }
    for (const TLineAsk& Ask : A.LineAsks) {
        const String Hint = PrintingServices().LineHint(AWindow, Ask.Line);
        if (Hint.isEmpty())
            continue;
        for (const TRect& R : Ask.Rects)
            A.LineInfo.push_back({SplitAtReturns(Hint), R, Ask.Line->Lay()});
    }
    // The questions are answered; a second call for the same page adds nothing twice.
    A.SymbolAsks.clear();
    A.LineAsks.clear();
}

// Pages that one writer draws, one after another; the pass joins the runs' files. A run after
// the first draws the page before its own first, which the pass leaves out: a writer begins a
// page in the painter's state that the page before left, so each page gets the bytes a single
// writer gives it.
struct TPageRun {
    int First = 0, Last = 0; // Last outside
    int LeadIn = -1;         // the page drawn first and left out, -1: none
    // Declared before Packer, which writes to this file by name. Members are destroyed in reverse
    // order, so the packer is gone before the temporary file is removed.
    std::unique_ptr<QTemporaryFile> File;
    std::unique_ptr<TPdfStreamPacker> Packer;
    // One map per run, so that threads need no lock to note destinations. Run joins the maps
    // afterwards in page order.
    std::unordered_map<const TObject*, TRect> DestRects;
    struct TPage {
        QSize Pixels;
        std::vector<TPdfText> Texts;
        TPageAnnotations Annots;
    };
    // One entry per page drawn. If there is a lead-in page it is the first entry, and Run skips
    // it.
    std::vector<TPage> Pages;
};

// At least this many pages a run (each writer embeds its own fonts and images), at most this
// many runs; fixed by the page count alone, so the file is the same on one thread or many.
constexpr int MinRunPages = 8;
// With 100 pages, 100 / 32 rounds up to 4, so the minimum of 8 applies and gives 13 runs, the last
// with 4 pages. With 400 pages it rounds up to 13 pages a run, which gives 31 runs.
constexpr int MaxRuns = 32;
// The deflating threads of a run's packer while runs are drawn at once.
constexpr std::size_t RunDeflateThreads = 2;

} // namespace

// Each false return comes after a message box that tells the reason, so callers need not report it
// again. The project is changed while this runs; the objects KeepName and After put name, page and
// auto-save back on all ways out.
bool TPDFExport::Run(const String& AFileName, TDrawing& ADrawing, TDocWindow* AWindow,
                     const TLayControl& ALayControl)
{
    const String EmptyInfo = GetLanguageText(63) + u':';
    // Has to come before ADrawing.FileName is overwritten, because an empty AFileName is resolved
    // from it.
    const String Target = TargetPath(AFileName, ADrawing);
    const String Caption = GetLanguageText(2748);
    // Without the language texts the messages still name the file and the error.
    const String CreateError =
        GetLanguageText(2745).isEmpty() ? QStringLiteral("%s") : GetLanguageText(2745);
    const String ExportError =
        GetLanguageText(2746).isEmpty() ? QStringLiteral("%s (%s)") : GetLanguageText(2746);

    // A never-saved project proposes a file in a folder that need not exist yet.
    const QFileInfo TargetInfo(Target);
    // mkpath also succeeds when the folder is already there, so false means that it could not be
    // made.
    if (!QDir().mkpath(TargetInfo.absolutePath())) {
        const String Text = GetLanguageText(2569);
        MessageDlgOk(Caption,
                     (Text.isEmpty() ? Text : Text + QStringLiteral(": ")) +
                         TargetInfo.absolutePath(),
                     mtError);
        return false;
    }

    // The project keeps its own name; auto-save waits until the export is done.
    TRestore<String> KeepName(ADrawing.FileName);
    const int OldPage = ADrawing.PageIndex();
    // Its destructor runs on early returns and after exceptions too. The page and the auto-save
    // state are read when After is built, so that has to stay ahead of the lines that change them.
    struct TAfter {
        TDrawing& D;
        TDocWindow* W;
        int Page;
        bool AutoSave;
        ~TAfter()
        {
            D.SetPageIndex(Page);
            if (W) {
                W->SetCanAutoSave(AutoSave);
                W->EndGauge();
                W->ZoomRedraw();
            }
        }
    } After{ADrawing, AWindow, OldPage, AWindow ? AWindow->CanAutoSave() : true};
    if (AWindow)
        AWindow->SetCanAutoSave(false);
    // From here to the end whatever reads the project's file name gets the target's; KeepName puts
    // the old one back.
    if (Target != ADrawing.FileName)
        ADrawing.FileName = Target;
    // Screen aids (pin diamonds, insertion stars, open-end boxes, text crosses) stay on screen.
    TSwitchSaver<bool> NoMarkers(TextMarkersEnabled, false);
    TSwitchSaver<bool> NoScreenMarkers(ShowMarkers, false);
    // The pages draw with this project's text settings, not those of the window painted last
    // (a command file exports before its window ever painted).
    SetDrawingTextOptions(&ADrawing);

    TSet<TSymbolType, SymbolTypeCount> NoInfo = NoInfoTypes;
    if (InsertWireNumberInfo)
        NoInfo.Exclude(st_WireNumber);

    // The last page: the one marked as the last used, else the project's last.
    int Count = ADrawing.Pages()->Count();
    for (int i = 0; i < Count; ++i)
        if (ADrawing.Pages()->Page(i)->MarkedAsLastUsedPage()) {
            Count = i + 1;
            break;
        }
    const int RunPages = PagesPerWriter > 0
                             ? PagesPerWriter
                             : std::max(MinRunPages, (Count + MaxRuns - 1) / MaxRuns);
    // Null means that the runs are drawn one after another on this thread, and that the packers
    // get no threads of their own.
    TBandPool* Pool = DrawOnPool ? &TBandPool::Shared() : nullptr;

    // The temporary files stand in the target's own folder: a rename at the end works only within
    // one file system. The leading dot hides them, and Qt replaces XXXXXX to make each name
    // unique.
    const String Template = TargetInfo.absolutePath() + QStringLiteral("/.") +
                            TargetInfo.fileName() + QStringLiteral(".XXXXXX");
    QTemporaryFile Final(Template);
    // The division rounds up so that a last, shorter run is not lost; the outer maximum keeps one
    // run even for a project without pages.
    std::vector<TPageRun> Runs(std::size_t(std::max(1, (Count + RunPages - 1) / RunPages)));
    // Opening creates the file and fixes its name. It is closed at once because others write to it
    // by that name.
    bool Opened = Final.open();
    Final.close();
    for (std::size_t r = 0; r < Runs.size(); ++r) {
        TPageRun& R = Runs[r];
        R.First = int(r) * RunPages;
        R.Last = std::min(Count, R.First + RunPages);
        // The first run gets -1 and so has no lead-in. With 8 pages a run, run 2 has First 16,
        // Last 24 and LeadIn 15.
        R.LeadIn = R.First - 1;
        R.File = std::make_unique<QTemporaryFile>(Template);
        Opened = Opened && R.File->open();
        R.File->close();
        // The page streams are packed for the pass while the next pages are drawn; the runs
        // drawn at once share the deflating threads.
        R.Packer =
            std::make_unique<TPdfStreamPacker>(R.File->fileName(), Pool ? RunDeflateThreads : 0);
        Opened = Opened && R.Packer->open(QIODevice::WriteOnly);
    }
    if (!Opened) {
        MessageDlgOk(Caption, Format(CreateError, {Target}), mtError);
        return false;
    }

    try {
        TDrawControl* WindowDC = AWindow ? AWindow->DrawControl() : nullptr;
        if (InsertLinks) {
            // Without a window the references are brought up to date on a scratch context.
            QImage Scratch(1, 1, QImage::Format_RGB32);
            TCanvas ScratchCanvas(&Scratch);
            TDrawControl ScratchDC(&ScratchCanvas, &ScratchCanvas);
            // Done on this thread before any run starts, since the runs read the reference lists
            // while they draw.
            ADrawing.UpdateReference(WindowDC ? WindowDC : &ScratchDC, true, &ADrawing, 0, nullptr);
        }
        if (InsertLinks && WindowDC) {
            if (ADrawing.ContactRef() && PrintingServices().InsertContactRefs) {
                PrintingServices().InsertContactRefs(*AWindow);
                AWindow->Redraw();
            }
        }
        if (AWindow)
            AWindow->StartGauge(2 * ADrawing.Pages()->Count());

        // Every run draws with this thread's switches, and with a text renderer and markers of
        // its own that start as this thread's are now.
        const TDrawSwitchValues Switches = TDrawSwitchValues::Current();
        TTextFont* SharedFont = TextFont();
        // The copies are made here, before any thread draws. Without a shared font the list stays
        // empty, so DrawRun tests SharedFont before it reads an entry; the markers below follow
        // the same rule.
        std::vector<std::unique_ptr<TTextFont>> RunFonts;
        for (std::size_t r = 0; SharedFont && r < Runs.size(); ++r)
            RunFonts.push_back(SharedFont->BandCopy());
        TMarkers* const SharedMarkers = Markers();
        std::vector<TMarkers> RunMarkers(SharedMarkers ? Runs.size() : 0,
                                         SharedMarkers ? *SharedMarkers : TMarkers());
        // What draws under the objects (headers, rulers, watermark) reads shared styles and
        // settings: one page at a time. The objects of different pages are drawn at once.
        std::mutex UnderObjects;

        // Draws one run from start to end with one writer. Sizes, texts, annotations and
        // rectangles go only into the run's own TPageRun, so no lock is needed for them. The runs'
        // list must not grow meanwhile, as R refers into it.
        const std::function<void(int)> DrawRun = [&](int ARun) {
            TPageRun& R = Runs[std::size_t(ARun)];
            Switches.Apply();
            const TBandTextFont Font(SharedFont ? RunFonts[std::size_t(ARun)].get() : nullptr);
            const TBandMarkers Marks(SharedMarkers ? &RunMarkers[std::size_t(ARun)] : nullptr);
            // The pass deflates the page streams anew: the writer's deflate only needs speed.
            const TPdfWriterDeflate QuickDeflate(PdfWriterDeflateLevel);
            QPdfWriter Writer(R.Packer.get());
            Writer.setResolution(FInputRes);
            Writer.setCreator(ProgramTitle());
            Writer.setTitle(ADrawing.Title());
            std::unique_ptr<TCanvas> CanvasOwner;
            for (int i = R.LeadIn >= 0 ? R.LeadIn : R.First; i < R.Last; ++i) {
                TDocPage* Page = ADrawing.Pages()->Page(i);
                const QPageLayout Layout = PageLayout(*Page);
                // Qt applies a layout to the page begun after the call, so it is set before the
                // canvas is made for the first page and before newPage for the others.
                Writer.setPageLayout(Layout);
                if (!CanvasOwner)
                    CanvasOwner = std::make_unique<TCanvas>(&Writer);
                else
                    Writer.newPage();
                TCanvas* Canvas = CanvasOwner.get();
                // The pixel size at the chosen resolution. It is the box handed to SetParms below,
                // and later the destination of links that show the whole page.
                const QRect Full = Layout.fullRectPixels(FInputRes);
                R.Pages.push_back({Full.size(), {}, {}});
                TPageRun::TPage& Drawn = R.Pages.back();

                TDrawControl DC(Canvas, Canvas);
                DC.SetPrintdimmed(NonActiveLayerDimmed);
                DC.SetUseOriginalColors(true);
                DC.LayControl = ALayControl;
                if (UseBlackColors)
                    DC.SetColorsBlack();
                DC.SetBackColor(PenColor(TPenColorHardcodedColors(7)));
                if (AltKvnFont > 0)
                    DC.SetAltKvnFontNo(AltKvnFont);
                DC.ArcResHigh();
                DC.InitDrawingTools();
                DC.SetPrinting(true);
                DC.SetPDFOutPut(true);
                DC.SetPDFRes(FInputRes);
                DC.SetPDFEmfAsBitmap(ConvertEmfToBmp);
                if (WindowDC)
                    DC.SetFullExclConcat(WindowDC->FullExclConcat());
                if (EmbedLogos)
                    DC.SetOnOwnerDrawLogos(
                        [this, Canvas](const QImage& P, Integer K, Integer Rot, const TRect& Rc) {
                            return DrawLogo(*Canvas, P, K, Rot, Rc);
                        });
                // Each text once more as text: in the standard font where it fits its code
                // page, else drawn by the writer with a font of its own.
                if (TextLayer)
                    DC.SetOnTextDrawn([Canvas, &Drawn](const TDrawnText& T) {
                        if (!HasVisibleCharacters(T.Text))
                            return;
                        TPdfText P{{}, T.StartX, T.StartY, T.EndX, T.EndY, T.TopX, T.TopY};
                        // PdfWinAnsi fills P.WinAnsi when it succeeds. Such texts are only noted
                        // and reach the file through Extras at the end; the others go into the
                        // page right now, while the painter is on it.
                        if (PdfWinAnsi(T.Text, P.WinAnsi))
                            Drawn.Texts.push_back(std::move(P));
                        else
                            DrawInvisibleText(Canvas->Painter(), T);
                    });

                Page->SetDrawControl(&DC, d_XY);
                DC.SetParms(TRect{0, 0, Full.width(), Full.height()},
                            TLongPoint{Page->DisplayWidth(), Page->DisplayHeight()}, true, false);
                Page->SetPrintedTimeIfUsed(DateTimeToFileDate(Now()));
                // As the page's Draw does, in two steps.
                TDocPage::TDrawPrep Prep;
                {
                    const std::lock_guard Lock(UnderObjects);
                    Prep = Page->PrepareDraw(&DC);
                    Page->DrawUnderObjects(&DC);
                }
                Page->DrawObjects(&DC, Prep);
                // The callback refers to Drawn, which lies in a vector: the next push_back may
                // move it, so the callback has to go before the next page begins.
                DC.SetOnTextDrawn({});
                // The lead-in page is an ordinary page of the run before, which collects its
                // annotations there; collecting them here would be work for entries that are
                // thrown away.
                if (i == R.LeadIn)
                    continue;

                TPageAnnotations& A = Drawn.Annots;
                A.PageIndex = i;
                TCollector C{*this, AWindow, DC, ADrawing, EmptyInfo, NoInfo, R.DestRects};
                // HeaderLinks has no switch of its own and is guarded here; Symbols and Lines test
                // their switches themselves.
                if (InsertLinks)
                    C.HeaderLinks(*Page, A);
                C.Symbols(*Page, A);
                C.Lines(*Page, A);
            }
            // The canvas paints on Writer and therefore goes first.
            CanvasOwner.reset();
        };
        // What the symbols keep of their extents and layers is found before the runs read it:
        // a symbol's library type serves pages of several runs.
        for (int i = 0; i < Count; ++i)
            if (TSymbols* Symbols = ADrawing.Pages()->Page(i)->Symbols())
                for (int s = 0; s < Symbols->Count(); ++s)
                    if (const TGdrSymbol* S = Symbols->Symbol(s))
                        S->PrepareForBands();
        // The code below reads what the runs collected without a lock, so it relies on all of them
        // being finished when this returns.
        if (Pool)
            Pool->Run(int(Runs.size()), DrawRun);
        else
            for (int r = 0; r < int(Runs.size()); ++r)
                DrawRun(r);
        // The threads that drew are this one's again.
        Switches.Apply();
        ReleaseRecordsReplacedInBands();

        TPdfExtras Extras;
        Extras.Author = Defs() ? Defs()->UserName() : String();
        std::vector<TPageAnnotations> AnnotList;
        // Filled with merge, which leaves keys that are already there. As the runs are joined in
        // page order, the rectangle from the earliest page stays.
        std::unordered_map<const TObject*, TRect> DestRects;
        std::vector<QSize> PagePixels;
        std::vector<String> Inputs;
        std::vector<TPdfStreamPacker*> Packers;
        int Chapter = -1; // the outline entry of the current chapter page
        for (TPageRun& R : Runs) {
            // Closed before its failure flag is read and before its file is handed on as input.
            R.Packer->close();
            if (R.Packer->WriteFailed()) {
                MessageDlgOk(Caption, Format(CreateError, {Target}), mtError);
                return false;
            }
            Inputs.push_back(R.File->fileName());
            Packers.push_back(R.Packer.get());
            // The first rectangle of a destination is that of its first page.
            DestRects.merge(R.DestRects);
            for (TPageRun::TPage& Drawn : R.Pages) {
                if (&Drawn == &R.Pages.front() && R.LeadIn >= 0)
                    continue;
                // With the lead-in pages skipped, the number of sizes gathered so far is the
                // page's index. With 8 pages a run, the second run holds pages 7 to 15; 7 is
                // skipped, and page 8 finds 8 sizes.
                const int i = int(PagePixels.size());
                TDocPage* Page = ADrawing.Pages()->Page(i);
                if (OnProgress)
                    OnProgress(ADrawing.Pages()->Count(), i + 1);
                if (AWindow)
                    AWindow->UpdateGauge(1);
                ADrawing.SetPageIndex(i + 1);
                PagePixels.push_back(Drawn.Pixels);
                Extras.Pages.push_back({double(FInputRes), {}, std::move(Drawn.Texts)});
                // A page that is excluded or has a blank title gets no outline entry but stays in
                // the document.
                if (!Page->ExcludeIndexList() && !Page->Title().trimmed().isEmpty()) {
                    TPdfOutlineItem Item{
                        Page->PageNumber() + QStringLiteral(": ") + Page->Title(), i, {}};
                    // A divider opens a chapter at the top level, and pages after it become its
                    // children until the next divider. Cover, divider A, two pages, divider B
                    // gives three top entries, with the two pages under A. Chapter is an index
                    // because a growing vector may move its items.
                    if (Page->PageFunction() == pf_Divider) {
                        Extras.Outline.push_back(Item);
                        Chapter = int(Extras.Outline.size()) - 1;
                    } else if (!IsListFunction(Page->PageFunction()) ||
                               HasListMaster(ADrawing, i)) {
                        (Chapter >= 0 ? Extras.Outline[std::size_t(Chapter)].Children
                                      : Extras.Outline)
                            .push_back(Item);
                    }
                }
                // Has to come before the test below, which does not see open asks.
                AskHints(AWindow, EmptyInfo, Drawn.Annots);
                if (Drawn.Annots.HasAnnots())
                    AnnotList.push_back(std::move(Drawn.Annots));
            }
        }

        const Byte Active = ALayControl.ActiveLay;
        for (TPageAnnotations& A : AnnotList) {
            // Extras.Pages got one entry per exported page in page order, so PageIndex can be used
            // as its index.
            std::vector<TPdfLink>& Links = Extras.Pages[std::size_t(A.PageIndex)].Links;
            auto Popups = [&](std::vector<TInfo>& AList) {
                SortByArea(AList, Active);
                // Read backwards, from the largest area to the smallest, so that a small rectangle
                // is written after a larger one that may enclose it. The URLs below are handled in
                // the same way.
                for (auto It = AList.rbegin(); It != AList.rend(); ++It) {
                    TPdfLink L;
                    L.Rect = PdfRect(It->Rect);
                    L.Action = TPdfAction::JavaScript;
                    L.Text = PdfPopUpScript(It->Lines);
                    Links.push_back(L);
                }
            };
            Popups(A.SymbInfo);
            SortByArea(A.SymbUrls, Active);
            for (auto It = A.SymbUrls.rbegin(); It != A.SymbUrls.rend(); ++It) {
                TPdfLink L;
                L.Rect = PdfRect(It->Rect);
                L.Action = TPdfAction::Uri;
                L.Text = It->Url;
                Links.push_back(L);
            }
            for (const TRef& R : A.Refs) {
                const int Dest = ADrawing.Pages()->IndexOf(R.DestPage);
                // Drops links whose destination is not found in the project or lies behind the
                // last exported page.
                if (Dest < 0 || std::size_t(Dest) >= PagePixels.size())
                    continue;
                TPdfLink L;
                L.Rect = PdfRect(R.Rect);
                L.Highlight = TPdfHighlight::InvertBorder;
                L.Action = TPdfAction::GoTo;
                L.DestPage = Dest;
                const QSize Px = PagePixels[std::size_t(Dest)];
                const Integer W = Px.width(), H = Px.height();
                // The whole page is the default, kept when the reference names no object or when
                // its object was not noted while drawing.
                TRect D{0, 0, W, H};
                auto Found = R.DestObj ? DestRects.find(R.DestObj) : DestRects.end();
                if (Found != DestRects.end()) {
                    const TRect F = Found->second;
                    const Int64 GrowY = TruncI(0.2 * W), GrowX = TruncI(0.2 * H);
                    const Int64 T = F.Top - GrowY, B = F.Bottom + GrowY;
                    const Int64 Le = F.Left - GrowX, Ri = F.Right + GrowX;
                    // The edges were moved in 64 bits, so a result too large for an Integer shows
                    // up here instead of wrapping round. In that case the rectangle is used as it
                    // was noted.
                    const bool Fits =
                        T >= INT_MIN && B <= INT_MAX && Le >= INT_MIN && Ri <= INT_MAX;
                    D = Fits ? TRect{Integer(Le), Integer(T), Integer(Ri), Integer(B)} : F;
                }
                L.DestRect = PdfRect(D);
                Links.push_back(L);
            }
            Popups(A.LineInfo);
        }
        // Reads the runs' files by name and uses their packers, both owned by Runs, which has to
        // stay alive until this returns.
        WritePdfExtras(Inputs, Final.fileName(), Extras, Packers, true);
    } catch (const std::exception& Ex) {
        // An Exception brings its message as a String; the text of other standard exceptions is
        // bytes, read in the system's encoding. On the return below the temporary files are
        // removed by their own destructors.
        const Exception* E = dynamic_cast<const Exception*>(&Ex);
        MessageDlgOk(
            Caption,
            Format(GetLanguageText(2746), {E ? E->Message() : QString::fromLocal8Bit(Ex.what()),
                                           QString::fromLatin1(typeid(Ex).name())}),
            mtError);
        return false;
    }
    // On POSIX systems this replaces an existing target in a single step, which QFile::rename
    // refuses to do. Up to here the old file has not been touched.
    if (std::rename(QFile::encodeName(Final.fileName()).constData(),
                    QFile::encodeName(Target).constData()) != 0) {
        MessageDlgOk(Caption, Format(CreateError, {Target}), mtError);
        return false;
    }
    // The file now belongs to the target, so Final must not remove anything when it is destroyed.
    // The runs' files still are removed.
    Final.setAutoRemove(false);
    // Qt creates temporary files readable and writable by their owner alone, and the rename keeps
    // that; group and others get read access here.
    QFile::setPermissions(Target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                      QFile::ReadOther);
    if (OpenPDFFile)
        QDesktopServices::openUrl(QUrl::fromLocalFile(Target));
    return true;
}

// Replaces a dialog set earlier. With an empty one ExportPdf exports at once, using the stored
// settings.
void SetPdfSetupDialog(TPdfSetupDialog ADialog)
{
    SetupDialog() = std::move(ADialog);
}

// A new TPDFExport for each call reads the current settings, so nothing carries over from an
// earlier export.
bool ExportPdf(const String& AFileName, TDocWindow* ADocWindow, bool ASilent)
{
    if (!ADocWindow || !ADocWindow->Drawing())
        return false;
    try {
        TPDFExport Export;
        // A copy of the window's layers, so that the dialog can work on it without changing what
        // the window shows.
        TLayControl Lay =
            ADocWindow->DrawControl() ? ADocWindow->DrawControl()->LayControl : TLayControl{};
        String FileName = AFileName;
        // Silent or without a dialog, the export runs straight from the settings. Only the silent
        // one also keeps the finished file from being opened.
        if (ASilent || !SetupDialog()) {
            if (ASilent)
                Export.OpenPDFFile = false;
            return Export.Execute(FileName, ADocWindow, Lay);
        }
        // False from the dialog ends the export without a message and before anything has been
        // written.
        if (!SetupDialog()(Export, FileName, *ADocWindow, Lay))
            return false;
        return Export.Execute(FileName, ADocWindow, Lay);
    } catch (const Exception& E) {
        MessageDlgOk(ProgramTitle(), E.Message(), mtError);
        return false;
    }
}
