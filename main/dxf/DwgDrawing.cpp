/*
 * Keeps a DXF drawing as an in-memory database and gives callers cursor-style lists, a header
 * object and a toolkit to load, edit, check and save it. The toolkit checks and reads a file, then
 * hands the database to a drawing, whose lists and header work directly on that database through a
 * back pointer. Lists share one pattern: Read or Seek moves FCurrent, and the Create methods copy
 * the current row into a separate record. Errors are numeric codes that CheckOdError turns into
 * exceptions, using detail text left beforehand in the one process-wide toolkit.
 */
#include "dxf/DwgDrawing.h"

#include "dxf/DxfIO.h"
#include "dxf/RegisterDwgDxf.h"
#include "foundation/CodePage.h"
#include "foundation/Language.h"
#include "platform/rtl/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>
#include <cstring>

namespace {

// Holding the toolkit in a function-local static means it is built on first use, so code running
// during static initialisation of another source can already call this.
std::unique_ptr<TOpenDWGToolkit>& ToolkitSlot()
{
    static std::unique_ptr<TOpenDWGToolkit> Toolkit;
    return Toolkit;
}

TTextMeasureHook& MeasureHook()
{
    static TTextMeasureHook Hook;
    return Hook;
}

// The first drawing gets 1 and numbers are not given back when a drawing is destroyed, so two
// drawings in one run do not share a handle.
int NextDrawingHandle()
{
    static int Counter = 0;
    return ++Counter;
}

struct TCodePageName {
    const char* Name;
    int CodePage;
};
// The drawing-code-page names and their Windows code pages, searched in this order.
constexpr TCodePageName CodePageNames[] = {
    {"ansi_874", 874},    {"ansi_932", 932},    {"ansi_936", 936},    {"ansi_949", 949},
    {"ansi_950", 950},    {"ansi_1250", 1250},  {"ansi_1251", 1251},  {"ansi_1252", 1252},
    {"ansi_1253", 1253},  {"ansi_1254", 1254},  {"ansi_1255", 1255},  {"ansi_1256", 1256},
    {"ansi_1257", 1257},  {"iso8859-1", 28591}, {"iso8859-2", 28592}, {"iso8859-3", 28593},
    {"iso8859-4", 28594}, {"iso8859-5", 28595}, {"iso8859-6", 28596}, {"iso8859-7", 28597},
    {"iso8859-8", 28598}, {"iso8859-9", 28599}, {"dos437", 437},      {"dos850", 850},
    {"dos852", 852},      {"dos855", 855},      {"dos857", 857},      {"dos860", 860},
    {"dos861", 861},      {"dos863", 863},      {"dos864", 864},      {"dos865", 865},
    {"dos866", 866},      {"dos869", 869},      {"johab", 1361},      {"gb2312", 20936},
};

// Clears a list's pending error before raising it. CheckOdError may throw, and a code left in
// place would then be raised again by the next call on the same list, even if that call succeeded.
void CheckOwn(int& Code)
{
    const int C = Code;
    Code = 0;
    CheckOdError(C);
}

} // namespace

// Matching ignores case, so "ANSI_1252" gives 1252. An unknown name gives 0, which CodePageNumber
// takes as the sign to use the system code page.
int CodePageOfDwgCodePageName(const String& Name)
{
    for (const TCodePageName& R : CodePageNames)
        if (Name.compare(QLatin1String(R.Name), Qt::CaseInsensitive) == 0)
            return R.CodePage;
    return 0;
}

void SetTextMeasureHook(TTextMeasureHook Hook)
{
    MeasureHook() = std::move(Hook);
}

bool HasTextMeasureHook()
{
    return bool(MeasureHook());
}

// The reference is to the shared slot itself, so a later SetTextMeasureHook changes what a caller
// who kept it sees.
const TTextMeasureHook& TextMeasureHook()
{
    return MeasureHook();
}

// Central point where codes become exceptions. A pending abort is tested first and wins over the
// code, so a call with 0 can still throw EAbort. Codes below 1002 throw EOpenDWG; from 1002
// upwards the error is reset and the function returns normally, so callers need a valid path after
// it.
void CheckOdError(int ErrorCode)
{
    TOpenDWGToolkit* T = DwgToolkit();
    if (T && T->LoadingAborted())
        throw EAbort(QStringLiteral("Loading aborted"));
    if (ErrorCode == 0)
        return;
    // The text has to be fetched before ResetError, because that call wipes the stored detail.
    // Without a toolkit the generic text for the code is used.
    String Text = T ? T->ErrorText(ErrorCode) : OdErrorText(ErrorCode);
    if (T)
        T->ResetError();
    if (ErrorCode < 1002)
        throw EOpenDWG(ErrorCode, Text + QStringLiteral(" (Error code: %1)").arg(ErrorCode));
}

// ---- toolkit ------------------------------------------------------------------------------

TOpenDWGToolkit::TOpenDWGToolkit() = default;
TOpenDWGToolkit::~TOpenDWGToolkit() = default;

TOpenDWGToolkit* DwgToolkit()
{
    return ToolkitSlot().get();
}

// Calling this again while a toolkit exists changes nothing, so pending errors and the abort flag
// of the existing one survive.
void CreateDwgToolkit()
{
    if (!ToolkitSlot())
        ToolkitSlot() = std::make_unique<TOpenDWGToolkit>();
}

// Pointers obtained earlier from DwgToolkit dangle after this. Later calls to DwgToolkit return
// null until CreateDwgToolkit runs again, which is why callers here test the pointer.
void FreeDwgToolkit()
{
    ToolkitSlot().reset();
}

void RegisterDwgComServer() {}

// The stored detail is used just for the code it was stored with. Asking for a different code
// gives the generic text, so an old detail cannot be attached to an unrelated error.
String TOpenDWGToolkit::ErrorText(int ErrorCode)
{
    if (ErrorCode == FOdError && !FErrorDetail.isEmpty())
        return FErrorDetail;
    return OdErrorText(ErrorCode);
}

// Records the error without throwing. Callers follow it with CheckOdError and the same code, which
// picks up the detail for the exception text.
void TOpenDWGToolkit::SetError(int ErrorCode, const String& Detail)
{
    FOdError = ErrorCode;
    FErrorDetail = Detail;
}

void TOpenDWGToolkit::ResetError()
{
    FOdError = 0;
    FErrorDetail.clear();
}

// Sets a flag and returns at once; the load stops when the next CheckOdError sees the flag and
// throws EAbort.
void TOpenDWGToolkit::AbortLoading()
{
    FLoadingAborted = true;
}

// Does not return. Types 1 to 6 select entries 0 to 5, so type 3 gives "Disk full"; other types
// throw with an empty message.
void TOpenDWGToolkit::DefaultCriticalErrorHandler(int ErrorType)
{
    static const char* const Messages[] = {"Critical error: Read error",
                                           "Critical error: MAlloc error",
                                           "Disk full",
                                           "Critical error: Write error",
                                           "Critical error: Buffer overrun",
                                           "Critical error: Bad data detected"};
    const String Msg =
        ErrorType >= 1 && ErrorType <= 6 ? QString::fromLatin1(Messages[ErrorType - 1]) : String();
    throw EOpenDWGCritical(ErrorType, Msg);
}

int TOpenDWGToolkit::CodepageStrToIndex(const String& AStr)
{
    // The search is exact after lowering the argument, so it relies on the names in
    // DwgCodePageList being lower case.
    const int I = int(DwgCodePageList().indexOf(AStr.toLower()));
    if (I < 0)
        SetError(od_NotFound, QStringLiteral("Code page \"%1\" not known").arg(AStr));
    // Passing 0 on success is not a no-op: it still lets a pending abort surface here.
    CheckOdError(I < 0 ? od_NotFound : 0);
    return I;
}

String TOpenDWGToolkit::CodepageIndexToStr(int Index)
{
    if (Index < 0 || Index > DwgCodePageCount()) {
        SetError(od_BadValue, QStringLiteral("Code page index %1 out of range").arg(Index));
        CheckOdError(od_BadValue);
    }
    return DwgCodePageList()[Index];
}

int TOpenDWGToolkit::CodepagesCount()
{
    return DwgCodePageCount();
}

// Returns true when the file passes, despite the name: an answer of 0 or -1 counts as a pass. With
// AExceptionOnCorrupt set, a nonzero answer, -1 included, goes to CheckOdError before the result
// is formed.
bool TOpenDWGToolkit::CheckDrawingCorrupt(const String& AFilename, bool AExceptionOnCorrupt)
{
    QFile F(AFilename);
    int Answer = od_Ok;
    String Detail;
    if (!F.open(QIODevice::ReadOnly)) {
        Answer = od_CannotOpen;
        Detail = QStringLiteral("Cannot open \"%1\": %2").arg(AFilename, F.errorString());
    } else {
        Answer = CheckDxfStructure(F.readAll());
        if (Answer) {
            // The first readAll left the position at the end, so without the seek the second read
            // would be empty and the line count 0.
            F.seek(0);
            // This counts the line breaks of the whole file. The number in the message therefore
            // tells how long the file is, not where the structure check stumbled.
            const qint64 Lines = F.readAll().count('\n');
            Detail = QStringLiteral("%1, line %2: the file is no DXF drawing or ends without EOF")
                         .arg(AFilename)
                         .arg(Lines);
        }
    }
    if (AExceptionOnCorrupt && Answer) {
        SetError(Answer, Detail);
        CheckOdError(Answer);
    }
    return Answer == 0 || Answer == -1;
}

std::unique_ptr<TACADDrawing> TOpenDWGToolkit::LoadDrawing(const String& AFilename)
{
    // Runs before the abort flag is cleared and raises on failure, so a file that cannot be opened
    // or has a bad structure normally does not reach the reader.
    CheckDrawingCorrupt(AFilename, true);
    // A flag left from an earlier aborted load would otherwise make the check after reading throw
    // for this file too.
    FLoadingAborted = false;
    QFile F(AFilename);
    if (!F.open(QIODevice::ReadOnly)) {
        SetError(od_CannotOpen, QStringLiteral("Cannot open \"%1\"").arg(AFilename));
        CheckOdError(od_CannotOpen);
    }
    std::unique_ptr<TDxfDatabase> Db = ReadDxfFile(F, AFilename);
    // The reader may have returned because of AbortLoading. Code 0 raises nothing by itself but
    // turns that abort into EAbort, and the partly filled database is released as the stack
    // unwinds.
    CheckOdError(0);
    FLoadingAborted = false;
    // The largest int marks the version as unresolved. DrawingACADVersion then takes the version
    // from the database, that is, from what was read.
    return std::make_unique<TACADDrawing>(std::move(Db), dcLoaded, std::numeric_limits<int>::max());
}

std::unique_ptr<TACADDrawing> TOpenDWGToolkit::NewDrawing(int ACADVersion)
{
    return std::make_unique<TACADDrawing>(std::make_unique<TDxfDatabase>(ACADVersion), dcNewDrawing,
                                          ACADVersion);
}

// ---- drawing ------------------------------------------------------------------------------

TACADDrawing::TACADDrawing(std::unique_ptr<TDxfDatabase> ADatabase, TDrawingCreation ACreation,
                           int AVersion)
    : FHandle(NextDrawingHandle()), FDatabase(std::move(ADatabase)), FDrawingACADVersion(AVersion),
      FDrawingCreation(ACreation)
{
    // The lists receive this while the drawing is still being built, so their constructors may
    // keep the pointer but must not use lists created further down. The database and the handle
    // are already set by the initialiser list.
    FBlockHeaderList = std::make_unique<TBlockHeaderList>(this);
    FObjectList = std::make_unique<TOdObjectList>(this);
    FLineTypeList = std::make_unique<TLineTypeList>(this);
    FLayers = std::make_unique<TLayerList>(this);
    FUCSs = std::make_unique<TUCSList>(this);
    FVPorts = std::make_unique<TVPortList>(this);
    FViews = std::make_unique<TViewList>(this);
    FRegApps = std::make_unique<TRegAppList>(this);
    FShapeFiles = std::make_unique<TShapefileList>(this);
    FDrawingHeader = std::make_unique<TDrawingHeader>(this);
}

TACADDrawing::~TACADDrawing() = default;

int TACADDrawing::DrawingACADVersion() const
{
    // The largest int is a marker, not a version. A loaded or resaved drawing answers from its
    // database; any other creation state with the marker is a programming error and throws. A new
    // drawing carries the version passed to NewDrawing.
    if (FDrawingACADVersion == std::numeric_limits<int>::max()) {
        if (FDrawingCreation == dcLoaded || FDrawingCreation == dcResaved)
            return FDatabase->AcadVersion;
        throw EOpenDWGInternal(
            2, QStringLiteral("Cannot resolve ACAD version. Drawing in unresolved state"));
    }
    return FDrawingACADVersion;
}

int TACADDrawing::CodePageNumber() const
{
    // The header holds an index into the DWG name list, not a Windows code page. The index leads
    // to a name and the name to a number, for example "ansi_1251" to 1251. Index 0, an index out
    // of range and a name missing from the table fall back to the system ANSI code page.
    const int Index = FDrawingHeader->DWGCodepage();
    if (Index <= 0 || Index > DwgCodePageCount())
        return SystemAnsiCodePage();
    const int Cp = CodePageOfDwgCodePageName(DwgCodePageList()[Index]);
    return Cp ? Cp : SystemAnsiCodePage();
}

// Writes DXF and nothing else: the suffix test ignores case, so "plan.dxf" and "plan.DXF" pass
// while "plan.dwg" throws od_NotSupported before the messages or the database are touched.
void TACADDrawing::Save(const String& AFilename)
{
    if (QFileInfo(AFilename).suffix().toUpper() != QLatin1String("DXF")) {
        throw EOpenDWG(od_NotSupported, Format(GetLanguageText(62600), {AFilename}));
    }
    FSaveMessages.clear();
    // Resolved before the creation state changes below, and written back so that the database and
    // the produced text agree on the version.
    const int Version = DrawingACADVersion();
    FDatabase->AcadVersion = Version;
    const QByteArray Bytes = WriteDxf(*FDatabase, Version <= AcadVerR12, FSaveMessages);
    // QSaveFile writes to a temporary file and replaces the target on commit. If opening, writing
    // or committing fails, an existing drawing under this name keeps its old content.
    QSaveFile F(AFilename);
    const bool Ok = F.open(QIODevice::WriteOnly) && F.write(Bytes) == Bytes.size() && F.commit();
    if (!Ok) {
        // Taken before cancelWriting so that the message describes the original failure and not
        // the state after cancelling.
        const String Why = F.errorString();
        F.cancelWriting();
        throw EOpenDWG(od_WriteError,
                       QStringLiteral("Cannot write \"%1\": %2").arg(AFilename, Why));
    }
    // Reached after a successful commit. dcResaved is one of the states in which
    // DrawingACADVersion accepts the unresolved marker, so a loaded drawing can be saved again.
    FDrawingCreation = dcResaved;
    if (DwgToolkit())
        DwgToolkit()->CheckDrawingCorrupt(AFilename, false);
}

void TACADDrawing::Save(const String& AFilename, QStringList& AErrorList)
{
    // Audit messages are appended to what the caller already has in the list, and they do not stop
    // the save that follows.
    if (auto Messages = CheckDrawing(true, false))
        AErrorList += *Messages;
    Save(AFilename);
}

// Returns no value rather than an empty list when the audit finds nothing, so callers can test the
// result itself.
std::optional<QStringList> TACADDrawing::CheckDrawing(bool ASafeMode, bool AFullReport)
{
    QStringList M = FDatabase->Audit();
    if (M.isEmpty())
        return std::nullopt;
    return M;
}

// A database without a model space block gives the null handle instead of an error.
THandleStr TACADDrawing::GetModelSpaceBlockHandle() const
{
    const int I = FDatabase->ModelSpaceIndex();
    return I >= 0 ? FDatabase->Blocks[std::size_t(I)].ObjHandle : NullHandle();
}

THandleStr TACADDrawing::GetPaperSpaceBlockHandle() const
{
    const int I = FDatabase->PaperSpaceIndex();
    return I >= 0 ? FDatabase->Blocks[std::size_t(I)].ObjHandle : NullHandle();
}

// Moves the cursor of the shape file list as a side effect. The name comes from a copy of the row,
// so the result stays valid if the style is deleted later.
String TACADDrawing::GetFontName(const THandleStr& AShapeObjHandle)
{
    FShapeFiles->Seek(AShapeObjHandle);
    return FShapeFiles->CreateShapeFileObj()->File_;
}

// Appends a layout without linking it from the block: the caller must store the returned handle in
// the block's layoutobjhandle, as SetLayout does. When ALayout has no plot settings, the record
// keeps its defaults.
THandleStr TACADDrawing::AddLayout(const THandleStr& ABlockHeaderObjHandle,
                                   const TDWGLayoutObj& ALayout)
{
    TDbLayout L;
    L.ObjHandle = FDatabase->NewHandle();
    static_cast<TLayoutData&>(L.Layout) = ALayout;
    if (ALayout.PlotSettings())
        L.Plot = *ALayout.PlotSettings();
    // Has to follow the copy above, which brings along the block reference of ALayout.
    L.Layout.pspaceblockrec = ABlockHeaderObjHandle;
    FDatabase->Layouts.push_back(L);
    return L.ObjHandle;
}

// Prefers the paper space layout and falls back to the model space one; the result can still be
// null. The block list is left on the block that was tried last, which resets its entity list, so
// callers in the middle of a walk must seek again.
std::unique_ptr<TDWGLayoutObj> TACADDrawing::LookupActiveLayoutObj()
{
    FBlockHeaderList->SeekPaperSpaceBlock();
    if (auto L = FBlockHeaderList->LookupLayoutObject())
        return L;
    FBlockHeaderList->SeekModelSpaceBlock();
    return FBlockHeaderList->LookupLayoutObject();
}

void TACADDrawing::SetLayout(const TDWGLayoutObj& ALayout)
{
    FBlockHeaderList->SeekPaperSpaceBlock();
    const TDbBlock* B = FBlockHeaderList->CurrentBlock();
    // Gives -1 both when there is no current block and when its handle matches no layout. Either
    // way the code below adds a new layout.
    const int I = B ? FDatabase->FindLayoutByHandle(B->layoutobjhandle) : -1;
    if (I >= 0) {
        TDbLayout& L = FDatabase->Layouts[std::size_t(I)];
        // The copy overwrites the whole layout data, including the link to the owning block.
        // Saving and restoring it keeps the layout attached to its block when ALayout comes from
        // another drawing.
        const THandleStr Block = L.Layout.pspaceblockrec;
        static_cast<TLayoutData&>(L.Layout) = ALayout;
        L.Layout.pspaceblockrec = Block;
        // LookupLayoutObject returns null for supplied layouts, so without this the layout just
        // set would not be found again.
        L.Supplied = false;
        if (ALayout.PlotSettings())
            L.Plot = *ALayout.PlotSettings();
        return;
    }
    const THandleStr H = AddLayout(GetPaperSpaceBlockHandle(), ALayout);
    // The cursor still stands on the paper space block, as AddLayout touches just the layout rows.
    // Without this link the new layout could not be reached from its block.
    if (TDbBlock* P = FBlockHeaderList->CurrentBlockForWrite())
        P->layoutobjhandle = H;
}

// Computes an offset from the text origin for the given justification, turned by rotang in
// radians. With measured width 10, height 2, justification 2 and vertalignment 3, X is 10 and Y is
// 2; a rotation of a quarter turn makes that (-2, 10). The caller adds any insertion point itself.
TPoint3DDouble TACADDrawing::ComputeNewTextPoint(const String& ATextStr, const String& AFontFile,
                                                 const TTextData& ATextData)
{
    std::optional<double> Width;
    if (MeasureHook())
        Width = MeasureHook()(ATextStr, AFontFile, ATextData.height, ATextData.widthfactor);
    // No hook installed and a hook that returns no width are treated alike, as a missing font.
    if (!Width) {
        if (DwgToolkit())
            DwgToolkit()->SetError(od_FontNotFound,
                                   QStringLiteral("Font file \"%1\" not found").arg(AFontFile));
        CheckOdError(od_FontNotFound);
        // Needed because CheckOdError can return normally for some codes; Width must not be read
        // below without a value.
        return {};
    }
    const double W = *Width;
    const double H = ATextData.height;
    double X = 0, Y = 0;
    switch (ATextData.justification) {
    case 1:
        X = W / 2;
        break;
    case 2:
        X = W;
        break;
    case 4:
        X = W / 2;
        Y = H / 2;
        break;
    case 3:
    case 5:
        X = W;
        break;
    default:
        break;
    }
    // Justification 4 has already centred Y, and vertalignment must not override that.
    if (ATextData.justification != 4) {
        if (ATextData.vertalignment == 2)
            Y = H / 2;
        else if (ATextData.vertalignment == 3)
            Y = H;
    }
    const double C = std::cos(ATextData.rotang);
    const double S = std::sin(ATextData.rotang);
    return {X * C - Y * S, X * S + Y * C, 0};
}

// ---- header -------------------------------------------------------------------------------

TDrawingHeader::TDrawingHeader(TACADDrawing* ADrawing) : FDrawing(ADrawing) {}

// Fetched from the drawing on each call, so the header object keeps no copy and sees changes made
// directly in the database.
THeaderVars& TDrawingHeader::Vars() const
{
    return FDrawing->Database().Header;
}

// Generates a getter and setter pair over one header field. The setter raises FChanged even when
// the new value equals the old one; setters written by hand below keep the same rule.
#define MRL_HEADER_PROPERTY(Type, Get, Set, Field)                                                 \
    Type TDrawingHeader::Get() const                                                               \
    {                                                                                              \
        return Vars().Field;                                                                       \
    }                                                                                              \
    void TDrawingHeader::Set(const Type& V)                                                        \
    {                                                                                              \
        Vars().Field = V;                                                                          \
        FChanged = true;                                                                           \
    }
MRL_HEADER_PROPERTY(TPoint3DDouble, extmax, Setextmax, extmax)
MRL_HEADER_PROPERTY(TPoint3DDouble, extmin, Setextmin, extmin)
MRL_HEADER_PROPERTY(TPoint3DDouble, InsertionBasePoint, SetInsertionBasePoint, InsertionBasePoint)
MRL_HEADER_PROPERTY(TPoint3DDouble, PaperspaceExtMax, SetPaperspaceExtMax, PaperspaceExtMax)
MRL_HEADER_PROPERTY(TPoint3DDouble, PaperspaceExtMin, SetPaperspaceExtMin, PaperspaceExtMin)
MRL_HEADER_PROPERTY(TPoint3DDouble, target, Settarget, target)
MRL_HEADER_PROPERTY(TPoint3DDouble, viewcenter, Setviewcenter, viewcenter)
MRL_HEADER_PROPERTY(TPointDouble, SnapSpaceXY, SetSnapSpaceXY, SnapSpaceXY)
MRL_HEADER_PROPERTY(String, Menu, SetMenu, Menu)
#undef MRL_HEADER_PROPERTY

THandleStr TDrawingHeader::LinetypeHandle() const
{
    return Vars().LinetypeHandle;
}

void TDrawingHeader::SetLinetypeHandle(const THandleStr& H)
{
    // An empty handle is accepted as "no line type". Any other must belong to a line type already
    // in the database, so add the line type before setting it here.
    if (!H.isEmpty() && FDrawing->Database().FindLineTypeByHandle(H) < 0) {
        if (DwgToolkit())
            DwgToolkit()->SetError(od_BadHandle);
        CheckOdError(od_BadHandle);
    }
    Vars().LinetypeHandle = H;
    FChanged = true;
}

int TDrawingHeader::DWGCodepage() const
{
    return Vars().DWGCodepage;
}

void TDrawingHeader::SetDWGCodepage(int Value)
{
    // The range test must come before the narrowing to int16, which could otherwise turn a large
    // value into a small valid-looking index.
    if (Value < 0 || Value > DwgCodePageCount())
        throw EOpenDWGInternal(0, QStringLiteral("Codepage %1 out of range").arg(Value));
    Vars().DWGCodepage = int(int16(Value));
    FChanged = true;
}

bool TDrawingHeader::SnapOn() const
{
    return Vars().SnapOn;
}
void TDrawingHeader::SetSnapOn(bool V)
{
    Vars().SnapOn = V;
    FChanged = true;
}
int16 TDrawingHeader::pdmode() const
{
    return Vars().pdmode;
}
void TDrawingHeader::Setpdmode(int16 V)
{
    Vars().pdmode = V;
    FChanged = true;
}
double TDrawingHeader::ViewSize() const
{
    return Vars().ViewSize;
}
void TDrawingHeader::SetViewSize(double V)
{
    Vars().ViewSize = V;
    FChanged = true;
}
double TDrawingHeader::pdsize() const
{
    return Vars().pdsize;
}
void TDrawingHeader::Setpdsize(double V)
{
    Vars().pdsize = V;
    FChanged = true;
}

// ---- tables -------------------------------------------------------------------------------

TDxfDatabase& TTableListBase::Db() const
{
    return FDrawing->Database();
}

// Steps to the next row. With 3 rows and FCurrent at 1 it moves to 2; the next call sets FCurrent
// to 3 and reports od_EndOfList. From there the Create methods find no row and return default
// records.
void TTableListBase::Read()
{
    if (FCurrent + 1 >= RowCount()) {
        FCurrent = RowCount();
        OdError = od_EndOfList;
    } else {
        ++FCurrent;
    }
    CheckOwn(OdError);
}

// On a negative row the cursor stays where it was and the error is merely stored in OdError.
// Callers must pass it to CheckOwn, or it would surface in a later, unrelated call.
bool TTableListBase::SeekRow(int Row)
{
    if (Row < 0) {
        OdError = od_NotFound;
        return false;
    }
    FCurrent = Row;
    return true;
}

namespace {

// Copies the row into a new record and does not return null: with the cursor before the first or
// after the last row, the record holds default values. Changing the copy leaves the database as it
// was.
template <class TRec, class TData>
std::unique_ptr<TRec> RecordOf(const std::vector<TData>& Rows, int I)
{
    auto R = std::make_unique<TRec>();
    if (I >= 0 && I < int(Rows.size()))
        static_cast<TData&>(*R) = Rows[std::size_t(I)];
    return R;
}

template <class T> bool EraseHandle(std::vector<T>& Rows, const THandleStr& H)
{
    for (auto It = Rows.begin(); It != Rows.end(); ++It)
        if (It->ObjHandle == H) {
            // Erasing invalidates the iterator, and H may itself refer into the erased row, as it
            // does when called from DeleteAll. Returning at once avoids touching either. The list
            // cursor is not adjusted, so after a deletion it may stand on a different row.
            Rows.erase(It);
            return true;
        }
    return false;
}

} // namespace

int TLineTypeList::RowCount() const
{
    return int(Db().LineTypes.size());
}

// A missing name is reported as od_NotFound, whereas the layer, view, application and style lists
// answer with an empty handle. The cursor moves just when the name is found.
THandleStr TLineTypeList::FindByName(const String& AName)
{
    OdError = 0;
    const int I = Db().FindLineTypeByName(AName);
    if (I < 0) {
        if (DwgToolkit())
            DwgToolkit()->SetError(od_NotFound,
                                   QStringLiteral("Line type \"%1\" not found").arg(AName));
        CheckOdError(od_NotFound);
        return {};
    }
    FCurrent = I;
    return Db().LineTypes[std::size_t(I)].ObjHandle;
}

void TLineTypeList::Seek(const THandleStr& H)
{
    SeekRow(Db().FindLineTypeByHandle(H));
    CheckOwn(OdError);
}

void TLineTypeList::Delete(const THandleStr& H)
{
    if (!EraseHandle(Db().LineTypes, H))
        OdError = od_NotFound;
    CheckOwn(OdError);
}

THandleStr TLineTypeList::AddLineType(const String& AName, const String& AText, int ACount,
                                      double ALength, const std::vector<double>& Cells)
{
    TLineTypeData L;
    L.ObjHandle = Db().NewHandle();
    L.ownerobjhandle = Db().TableHandles[TDxfDatabase::tbLType];
    L.text = AText;
    L.Name = AName;
    // The count is limited to 0 through 16 before it is used as a loop bound. With ACount 20 and
    // three cells, 16 is stored, three segments are filled and the remaining ones keep their
    // defaults.
    L.NumLineTypeSegs = int16(std::clamp(ACount, 0, 16));
    L.PatternLength = ALength;
    for (int I = 0; I < L.NumLineTypeSegs && I < int(Cells.size()); ++I)
        L.segdata_val[std::size_t(I)] = Cells[std::size_t(I)];
    Db().LineTypes.push_back(L);
    return L.ObjHandle;
}

std::unique_ptr<TDWGLineTypeObj> TLineTypeList::CreateLineTypeObj() const
{
    auto R = RecordOf<TDWGLineTypeObj>(Db().LineTypes, FCurrent);
    // The record carries the first six segments only.
    for (std::size_t I = 6; I < 16; ++I) {
        // This clears the copy alone; the database row keeps its later segments, and the segment
        // count in the copy stays as stored.
        R->segdata_val[I] = R->segdata_scale[I] = R->segdata_rotang[I] = 0;
        R->segdata_xoffset[I] = R->segdata_yoffset[I] = 0;
        R->segdata_ComplexShapeCode[I] = R->segdata_shapeflag[I] = 0;
        R->segdata_stroffset[I] = 0;
        R->segdata_ShapeEntryObjHandle[I].clear();
    }
    return R;
}

// The list owns the returned object and replaces it on the next call, so the pointer is good until
// then. The other As methods of the lists work the same way.
TDWGLineTypeObj* TLineTypeList::AsLineTypeObj()
{
    FLineTypeObj = CreateLineTypeObj();
    return FLineTypeObj.get();
}

int TLayerList::RowCount() const
{
    return int(Db().Layers.size());
}

THandleStr TLayerList::FindByName(const String& AName)
{
    const int I = Db().FindLayerByName(AName);
    if (I < 0)
        return {};
    FCurrent = I;
    return Db().Layers[std::size_t(I)].ObjHandle;
}

void TLayerList::Seek(const THandleStr& H)
{
    SeekRow(Db().FindLayerByHandle(H));
    CheckOwn(OdError);
}

void TLayerList::Delete(const THandleStr& H)
{
    if (!EraseHandle(Db().Layers, H))
        OdError = od_NotFound;
    CheckOwn(OdError);
}

// With AUseExisting, a layer found by name is returned unchanged, and AVisible has no effect on
// it. Otherwise a new row is appended without looking for a duplicate name. The cursor is not
// moved in either case.
THandleStr TLayerList::AddLayer(const String& AName, bool AVisible, bool AUseExisting)
{
    if (AUseExisting) {
        const int I = Db().FindLayerByName(AName);
        if (I >= 0)
            return Db().Layers[std::size_t(I)].ObjHandle;
    }
    TLayerData L;
    L.ObjHandle = Db().NewHandle();
    L.ownerobjhandle = Db().TableHandles[TDxfDatabase::tbLayer];
    // If the drawing has no "Continuous" line type, the new layer keeps its default line type
    // handle.
    const int Cont = Db().FindLineTypeByName(QStringLiteral("Continuous"));
    if (Cont >= 0)
        L.linetypeobjhandle = Db().LineTypes[std::size_t(Cont)].ObjHandle;
    // DXF marks a layer as switched off by a negative colour number, so 7 becomes -7. Taking the
    // absolute value first keeps the result negative whatever sign the default has.
    if (!AVisible)
        L.Color = int16(-std::abs(L.Color));
    L.Name = AName;
    Db().Layers.push_back(L);
    return L.ObjHandle;
}

std::unique_ptr<TDWGLayerObj> TLayerList::CreateLayerObj() const
{
    auto R = std::make_unique<TDWGLayerObj>(FDrawing);
    if (FCurrent >= 0 && FCurrent < RowCount())
        static_cast<TLayerData&>(*R) = Db().Layers[std::size_t(FCurrent)];
    return R;
}

TDWGLayerObj* TLayerList::AsLayerObj()
{
    FLayerObj = CreateLayerObj();
    return FLayerObj.get();
}

int TUCSList::RowCount() const
{
    return int(Db().UCSs.size());
}

THandleStr TUCSList::AddUCS()
{
    TUCSData U;
    U.ObjHandle = Db().NewHandle();
    U.ownerobjhandle = Db().TableHandles[TDxfDatabase::tbUcs];
    Db().UCSs.push_back(U);
    return U.ObjHandle;
}

// A handle that is not in the table is ignored here, as in the view port and view lists, while
// line types, layers, styles and registered applications report od_NotFound.
void TUCSList::Delete(const THandleStr& H)
{
    EraseHandle(Db().UCSs, H);
}

std::unique_ptr<TDWGUCSObj> TUCSList::CreateUCSObj() const
{
    return RecordOf<TDWGUCSObj>(Db().UCSs, FCurrent);
}

TDWGUCSObj* TUCSList::AsUCSObj()
{
    FUCSObj = CreateUCSObj();
    return FUCSObj.get();
}

int TVPortList::RowCount() const
{
    return int(Db().VPorts.size());
}

THandleStr TVPortList::AddVPort(const TDWGVPortObj& ADWGVPortObj)
{
    TVPortData V = ADWGVPortObj;
    const TVPortData Defaults;
    V.target = Defaults.target; // not taken over: the new record keeps its default
    // The handle and owner copied from the argument may belong to another record or drawing, so
    // both are replaced before the row is stored.
    V.ObjHandle = Db().NewHandle();
    V.ownerobjhandle = Db().TableHandles[TDxfDatabase::tbVPort];
    Db().VPorts.push_back(V);
    return V.ObjHandle;
}

THandleStr TVPortList::AddVPortSimple(double Left, double Top, double Right, double Bottom)
{
    auto V = TDWGVPortObj::CreateDefaults(FDrawing);
    // Y grows upwards here: Top must not be below Bottom, nor Left to the right of Right.
    if (Top < Bottom || Left > Right)
        throw EOpenDWGInternal(
            999999, QStringLiteral("Invalid rectangle specified. Top<Bottoom or Left>Right"));
    V->center = {100, 100};
    V->ll = {0, 0};
    V->ur = {1, 1};
    V->snapdist = {1, 1};
    // Just the size of the rectangle is used, not its position; the centre is fixed above. A
    // rectangle 200 wide and 50 high gives a view height of 50 and an aspect of 4.
    V->viewheight = std::abs(Bottom - Top);
    V->aspect = std::abs(Right - Left) / std::abs(Bottom - Top);
    V->Flag = 64;
    V->Name = QStringLiteral("*ACTIVE");
    return AddVPort(*V);
}

// Resets a view port's values but keeps its name, handle and owner, so references to it remain
// valid. The cursor moves to that row; an unknown handle is reported and changes nothing.
void TVPortList::SetToDefault(const THandleStr& AVPortObjHandle)
{
    const int I = [&] {
        for (std::size_t K = 0; K < Db().VPorts.size(); ++K)
            if (Db().VPorts[K].ObjHandle == AVPortObjHandle)
                return int(K);
        return -1;
    }();
    if (!SeekRow(I))
        return CheckOwn(OdError);
    TVPortData& V = Db().VPorts[std::size_t(I)];
    TVPortData D;
    D.Name = V.Name;
    D.ObjHandle = V.ObjHandle;
    D.ownerobjhandle = V.ownerobjhandle;
    V = D;
}

void TVPortList::Delete(const THandleStr& H)
{
    EraseHandle(Db().VPorts, H);
}

void TVPortList::DeleteAll()
{
    while (Count() >= 1) {
        // Each deletion shifts the remaining rows down, so the walk starts afresh and removes the
        // first row every time until none is left.
        Reset();
        Read();
        Delete(Db().VPorts[std::size_t(FCurrent)].ObjHandle);
    }
}

std::unique_ptr<TDWGVPortObj> TVPortList::CreateVPortObj() const
{
    return RecordOf<TDWGVPortObj>(Db().VPorts, FCurrent);
}

TDWGVPortObj* TVPortList::AsVPortObj()
{
    FVPortObj = CreateVPortObj();
    return FVPortObj.get();
}

int TViewList::RowCount() const
{
    return int(Db().Views.size());
}

THandleStr TViewList::FindByName(const String& AName)
{
    for (std::size_t I = 0; I < Db().Views.size(); ++I)
        if (Db().Views[I].Name.compare(AName, Qt::CaseInsensitive) == 0) {
            FCurrent = int(I);
            return Db().Views[I].ObjHandle;
        }
    return {};
}

THandleStr TViewList::AddView()
{
    TViewData V;
    V.ObjHandle = Db().NewHandle();
    V.ownerobjhandle = Db().TableHandles[TDxfDatabase::tbView];
    // Adds the bit to whatever default flags the record has, rather than replacing them.
    V.Flag |= 1;
    V.center = {100, 100};
    V.width = 100;
    V.ht = 100;
    V.lenslength = 50;
    V.Name = QStringLiteral("*CURRENT*");
    Db().Views.push_back(V);
    return V.ObjHandle;
}

void TViewList::Delete(const THandleStr& H)
{
    EraseHandle(Db().Views, H);
}

std::unique_ptr<TDWGViewObj> TViewList::CreateViewObj() const
{
    return RecordOf<TDWGViewObj>(Db().Views, FCurrent);
}

TDWGViewObj* TViewList::AsViewObj()
{
    FViewObj = CreateViewObj();
    return FViewObj.get();
}

int TRegAppList::RowCount() const
{
    return int(Db().AppIds.size());
}

THandleStr TRegAppList::FindByName(const String& AName)
{
    for (std::size_t I = 0; I < Db().AppIds.size(); ++I)
        if (Db().AppIds[I].Name.compare(AName, Qt::CaseInsensitive) == 0) {
            FCurrent = int(I);
            return Db().AppIds[I].ObjHandle;
        }
    return {};
}

// Appends without checking for an existing entry; callers who want unique names must call
// FindByName first.
void TRegAppList::Add(const String& AName)
{
    Db().AppIds.push_back({AName, 0, Db().NewHandle(), Db().TableHandles[TDxfDatabase::tbAppId]});
}

void TRegAppList::Delele(const THandleStr& H)
{
    if (!EraseHandle(Db().AppIds, H))
        OdError = od_NotFound;
    CheckOwn(OdError);
}

int TShapefileList::RowCount() const
{
    return int(Db().Styles.size());
}

THandleStr TShapefileList::FindByName(const String& AName)
{
    const int I = Db().FindStyleByName(AName);
    if (I < 0)
        return {};
    FCurrent = I;
    return Db().Styles[std::size_t(I)].ObjHandle;
}

void TShapefileList::Seek(const THandleStr& ShapeObjHandle)
{
    SeekRow(Db().FindStyleByHandle(ShapeObjHandle));
    CheckOwn(OdError);
}

void TShapefileList::Delete(const THandleStr& H)
{
    if (!EraseHandle(Db().Styles, H))
        OdError = od_NotFound;
    CheckOwn(OdError);
}

// An existing style of that name is returned as it is, even if its font file differs from
// AFontFilename. In that case FindByName has moved the cursor to it; a newly added style leaves
// the cursor alone.
THandleStr TShapefileList::AddTextStyle(const String& TextStylename, const String& AFontFilename)
{
    const THandleStr Found = FindByName(TextStylename);
    if (!Found.isEmpty())
        return Found;
    TShapeFileData S;
    S.Name = TextStylename;
    S.height = 0.2;
    S.width = 1;
    S.angle = 0;
    S.Flag2 = 0;
    S.lastshapeheight = 0.2;
    S.File_ = AFontFilename;
    S.Flag = 0;
    S.ObjHandle = Db().NewHandle();
    S.ownerobjhandle = Db().TableHandles[TDxfDatabase::tbStyle];
    Db().Styles.push_back(S);
    return S.ObjHandle;
}

std::unique_ptr<TDWGShapeFileObj> TShapefileList::CreateShapeFileObj() const
{
    auto R = std::make_unique<TDWGShapeFileObj>();
    if (FCurrent >= 0 && FCurrent < RowCount())
        static_cast<TShapeFileData&>(*R) = Db().Styles[std::size_t(FCurrent)];
    return R;
}

// Probes the font by measuring a sample text and ignores the resulting point. An od_FontNotFound
// exception means false, and this also covers the case where no measuring hook is installed. Other
// errors are passed on.
bool TShapefileList::CheckFontExists()
{
    TTextData D;
    D.widthfactor = 0;
    D.justification = 1;
    try {
        FDrawing->ComputeNewTextPoint(QStringLiteral("TEST"), CreateShapeFileObj()->File_, D);
    } catch (const EOpenDWG& E) {
        if (E.OpenDWGErrorCode() == od_FontNotFound)
            return false;
        throw;
    }
    return true;
}

// ---- objects and blocks --------------------------------------------------------------------

void TOdObjectList::Read()
{
    if (FCurrent + 1 >= Count())
        OdError = od_EndOfList;
    else
        ++FCurrent;
    CheckOwn(OdError);
}

int TOdObjectList::Count() const
{
    return int(FDrawing->Database().Layouts.size());
}

std::unique_ptr<TDWGLayoutObj> TOdObjectList::CreateLayoutObj() const
{
    auto L = std::make_unique<TDWGLayoutObj>(FDrawing);
    const auto& Layouts = FDrawing->Database().Layouts;
    auto P = std::make_unique<TDWGPlotSettings>();
    if (FCurrent >= 0 && FCurrent < int(Layouts.size())) {
        static_cast<TLayoutData&>(*L) = Layouts[std::size_t(FCurrent)].Layout;
        static_cast<TPlotSettingsData&>(*P) = Layouts[std::size_t(FCurrent)].Plot;
    }
    // Plot settings are attached even when no layout is current, so callers get defaults there
    // instead of a null pointer.
    L->SetPlotSettings(std::move(P));
    return L;
}

TBlockHeaderList::TBlockHeaderList(TACADDrawing* ADrawing)
    : TTableListBase(ADrawing), FEntityList(std::make_unique<TDWGEntityList>(this))
{}

TBlockHeaderList::~TBlockHeaderList() = default;

int TBlockHeaderList::RowCount() const
{
    return int(Db().Blocks.size());
}

// The pointer leads into the block vector, so adding or erasing blocks can invalidate it. It is
// null when the cursor stands on no row.
const TDbBlock* TBlockHeaderList::CurrentBlock() const
{
    return FCurrent >= 0 && FCurrent < RowCount() ? &Db().Blocks[std::size_t(FCurrent)] : nullptr;
}

TDbBlock* TBlockHeaderList::CurrentBlockForWrite()
{
    return FCurrent >= 0 && FCurrent < RowCount() ? &Db().Blocks[std::size_t(FCurrent)] : nullptr;
}

// Must run after the cursor has changed: the cached block info and the position in the entity list
// belong to the previous block.
void TBlockHeaderList::Moved()
{
    FBlockInfo.reset();
    UpdateEntityList();
}

void TBlockHeaderList::Read()
{
    TTableListBase::Read();
    Moved();
}

void TBlockHeaderList::SeekModelSpaceBlock()
{
    SeekRow(Db().ModelSpaceIndex());
    // If this throws, Moved is not reached. The cursor has not changed either, so the cached info
    // and the entity list still match the current block.
    CheckOwn(OdError);
    Moved();
}

void TBlockHeaderList::SeekPaperSpaceBlock()
{
    SeekRow(Db().PaperSpaceIndex());
    CheckOwn(OdError);
    Moved();
}

void TBlockHeaderList::SeekBlock(const THandleStr& blockheaderobjhandle)
{
    SeekRow(Db().FindBlockByHandle(blockheaderobjhandle));
    CheckOwn(OdError);
    Moved();
}

void TBlockHeaderList::UpdateEntityList()
{
    FEntityList->Reset();
}

void TBlockHeaderList::Refresh()
{
    FEntityList->Refresh();
}

// Null means that no block is current, that the block has no layout, or that its layout is marked
// as supplied. A handle that leads to no layout is treated as an error instead.
std::unique_ptr<TDWGLayoutObj> TBlockHeaderList::LookupLayoutObject()
{
    const TDbBlock* B = CurrentBlock();
    if (!B || IsNullHandle(B->layoutobjhandle))
        return nullptr;
    const int I = Db().FindLayoutByHandle(B->layoutobjhandle);
    if (I < 0) {
        OdError = od_BadHandle;
        CheckOwn(OdError);
        return nullptr;
    }
    if (Db().Layouts[std::size_t(I)].Supplied)
        return nullptr;
    auto L = std::make_unique<TDWGLayoutObj>(FDrawing);
    static_cast<TLayoutData&>(*L) = Db().Layouts[std::size_t(I)].Layout;
    auto P = std::make_unique<TDWGPlotSettings>();
    static_cast<TPlotSettingsData&>(*P) = Db().Layouts[std::size_t(I)].Plot;
    L->SetPlotSettings(std::move(P));
    return L;
}

THookList DwgDxfHooks()
{
    // Passes the address of the test, not its result, so whoever holds the list can see a hook
    // that is installed after this call.
    return {{"drawing database: text measuring for font checks", "dwg", &HasTextMeasureHook}};
}
