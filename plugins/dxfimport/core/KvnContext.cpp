/*
 * Holds the state one import works with and routes its messages, progress and library-type
 * requests. Init sets the target, the current figure and the mapping; SetDocument attaches the
 * source and drops what was cached from the previous one. Errors may ask the user and set the
 * abort flag, and otherwise end as warnings, which go to the handler and into WarningLog. Once the
 * flag is set, later errors and warnings are dropped. Nothing here throws for an abort, so work
 * stops only where a caller checks Aborted.
 */
#include "KvnContext.h"

#include "DrawableTraits.h"
#include "Drawables.h"
#include "ImportUtils.h"
#include "KvnUnits.h"

#include "platform/rtl/SysUtils.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include "libraries/automation/abi/AllSafe.h"

#include <QDir>

#include <cmath>

namespace dxfimport {

namespace {

std::uint8_t GLogLevel = 0;

String ToolText(Word AId)
{
    return TlGetLanguageText(AId);
}

// "%s" of a tool text; the text's own words stay when the library lacks the number.
String WithArg(const String& AText, const String& AArg)
{
    return Format(AText, {TVarRec(AArg)});
}

} // namespace

std::uint8_t LogLevel()
{
    return GLogLevel;
}

void SetLogLevel(std::uint8_t ALevel)
{
    GLogLevel = ALevel;
}

namespace {
bool GStatInfo = false;
}

bool StatInfoOn()
{
    return GStatInfo;
}

void SetStatInfoOn(bool AOn)
{
    GStatInfo = AOn;
}

QMessageBox::StandardButton AskErrorWithMessageBox(const String& AMessage)
{
    return ToolMessageDlg(AMessage, QStringLiteral("Import error"), TToolDialogType::Warning, 0,
                          QMessageBox::Abort, QMessageBox::Abort | QMessageBox::Ignore);
}

// The state and the traits receive this while the context is still being built, so their
// constructors must not reach for members that are declared after them.
TGiContext::TGiContext()
    : FKvnState(std::make_unique<TKvnState>(this)),
      FDrawableTraits(std::make_unique<TKvnGiDrawableTraits>(this)),
      FLoadedBlocks(std::make_unique<TLoadedBlocks>()),
      FNestedBlocks(std::make_unique<TNestedBlocks>()),
      FLoadedAttribsOnCurrentBlock(std::make_unique<TLoadedAttribs>())
{
    ImportState = MakeImportState(nullptr, {}, {});
}

// Defined here, where the types held by unique_ptr are complete; the header only forward-declares
// TKvnGiDrawableTraits.
TGiContext::~TGiContext() = default;

void TGiContext::Init(TAcadMapFileDataImport* AMapFileData,
                      const kvn::KvnPtr<kvn::IKvnDrawing>& ADrawing,
                      const kvn::KvnPtr<kvn::IKvnDataLink>& ADataLink,
                      const kvn::KvnPtr<kvn::IKvnPage>& APage,
                      const kvn::KvnPtr<kvn::IKvnSymbol>& ASymbol,
                      const kvn::KvnPtr<kvn::IKvnLibType>& ALibType, bool ATreatAsSymbol)
{
    // Picks the first page only when no figure is set yet. The choice below then overrides it:
    // library type, else page, else the drawing's first page. With none of the three the earlier
    // figure stays.
    SetKvnDrawing(ADrawing);
    FKvnDataLink = ADataLink;
    if (ALibType) {
        FKvnState->SetCurrentFigure(ALibType.Query<kvn::IKvnFigure>());
    } else if (APage) {
        FKvnState->SetCurrentFigure(APage.Query<kvn::IKvnFigure>());
    } else if (ADrawing) {
        // Set here as well because SetKvnDrawing would leave a figure from an earlier Init in
        // place.
        const kvn::safe::IKvnPages Pages(kvn::safe::IKvnDrawing(ADrawing).Get_Pages());
        FKvnState->SetCurrentFigure(Pages.Get_Item(0).Query<kvn::IKvnFigure>());
    }
    TreatAsSymbol = ATreatAsSymbol;
    FKvnState->SetCurrentSymbol(ASymbol);
    auto Mapping = std::make_unique<TAcadMappingImport>(AMapFileData);
    // OnWarning is read at the time of the call, so a handler set after Init still gets these
    // messages. They go straight to it, past WarningLog and the abort test.
    Mapping->SetOnWarning([this](const String& AMessage) {
        if (OnWarning)
            OnWarning(AMessage);
    });
    SetMapping(std::move(Mapping));
}

void TGiContext::SetKvnDrawing(const kvn::KvnPtr<kvn::IKvnDrawing>& ADrawing)
{
    FKvnDrawing = ADrawing;
    if (!FKvnState->CurrentFigure() && ADrawing) {
        const kvn::safe::IKvnPages Pages(kvn::safe::IKvnDrawing(ADrawing).Get_Pages());
        FKvnState->SetCurrentFigure(Pages.Get_Item(0).Query<kvn::IKvnFigure>());
    }
}

void TGiContext::SetDocument(TDxfSourceDocument* ADocument)
{
    FDocument = ADocument;
    FTextStyles.reset();
    FExplode.SetAcadDocument(ADocument);
    // A later document may repeat the layer table's identity: the cache goes with the document.
    FCachedSearching.Clear();
    // The detected application is stored in LoadedDrawingInfo, so that pointer has to be set
    // before the document; without it neither detection nor the mismatch warning takes place.
    if (!ADocument || !LoadedDrawingInfo)
        return;
    LoadedDrawingInfo->DetectedAppID = DetectAppId(*ADocument);
    CheckAppIdMismatch(LoadedDrawingInfo->DetectedAppID, LoadedDrawingInfo->DecodedAsAppID);
}

const std::vector<TDxfTextStyleInfo>& TGiContext::TextStyles()
{
    // An empty optional means not read yet, an empty vector means read and none found, so a
    // drawing without styles is not read again. The returned reference holds until the next
    // SetDocument.
    if (!FTextStyles)
        FTextStyles = FDocument ? FDocument->TextStyles() : std::vector<TDxfTextStyleInfo>{};
    return *FTextStyles;
}

void TGiContext::CheckAppIdMismatch(TAppId ADetected, TAppId ADecoded)
{
    // Only a mapping decoded as one of these ids is compared: ap_Caddy against a detected ap_Acad
    // warns, while a mapping decoded as ap_Acad returns at once.
    switch (ADecoded) {
    case ap_Akia:
    case ap_Elprocad:
    case ap_Caddy:
    case ap_dogs:
    case ap_Veks:
        break;
    default:
        return;
    }
    if (ADetected != ADecoded)
        WarningMsg(WithArg(ToolText(43155), AppIdDisplayName(ADecoded)), {}, wkUndefined);
}

void TGiContext::SetMapping(std::unique_ptr<TAcadMappingImport> AMapping)
{
    FMapping = std::move(AMapping);
    if (!FMapping)
        return;
    TAcadMapFileDataImport* Data = FMapping->MapFileData();
    if (Data && !Data->SymbolConvPath.isEmpty() && !QDir(Data->SymbolConvPath).exists()) {
        WarningMsg(ToolText(40052) + QStringLiteral(": ") +
                       WithArg(ToolText(54039), Data->SymbolConvPath),
                   {}, wkUndefined);
        // Cleared in the map data itself, and only after the message above has used the path.
        Data->SymbolConvPath.clear();
    }
}

const TDxfSourceEntity* TGiContext::CurrentBlockReference() const
{
    return CurrentViewportGeometry ? CurrentViewportGeometry->CurrentBlockReference() : nullptr;
}

bool TGiContext::CurrentlyExplodingBlockReferenceToNewBlock() const
{
    return CurrentViewportGeometry &&
           CurrentViewportGeometry->CurrentlyExplodingBlockReferenceToNewBlock();
}

void TGiContext::ErrorMsg(const String& AMessage)
{
    if (FAborted)
        return;
    // A silent import never asks: the error is logged as ignored.
    if (Interactive && OnAskError && OnAskError(AMessage) == QMessageBox::Abort) {
        FAborted = true;
        return;
    }
    // Reached for a silent import, for a missing OnAskError and for every answer but Abort, the
    // Cancel of batch mode included.
    WarningMsg(AMessage, {}, wkErrorWasIgnored);
}

void TGiContext::ErrorMsg(const String& AMessage, const TDxfSourceEntity& AItem)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside the handle is not
    // taken for a marker; the message is appended afterwards and never scanned.
    ErrorMsg(
        QStringLiteral("Error importing entity (%1 %2): ").arg(AItem.Handle(), AItem.ClassName()) +
        AMessage);
}

String FailureText(const std::exception& AError)
{
    // The host's own words, not the generic text its result code stands for.
    if (const auto* Ole = dynamic_cast<const kvn::EOleException*>(&AError))
        return Ole->Description();
    if (const auto* Own = dynamic_cast<const Exception*>(&AError))
        return Own->Message();
    return QString::fromUtf8(AError.what());
}

void TGiContext::EntityError(const std::exception& AError, const TDxfSourceEntity& AItem)
{
    const String Cause = FailureText(AError);
    const String Place = AItem.Place();
    ErrorMsg(Place.isEmpty() ? Cause : Place + QStringLiteral(": ") + Cause, AItem);
}

void TGiContext::WarningMsg(const String& AMessage, const String& AItem, TWarningKind AKind)
{
    if (FAborted)
        return;
    String Prefix;
    switch (AKind) {
    case wkErrorInDWG:
        Prefix = ToolText(40004);
        break;
    case wkEntityNotSupported:
        Prefix = WithArg(ToolText(40005), AItem);
        break;
    case wkOutsideClippingRect:
        Prefix = QStringLiteral("Some drawing entities not imported (Outside clipping rectangle)");
        break;
    default:
        break;
    }
    // Kinds without a prefix, wkErrorWasIgnored among them, show the message alone. An empty
    // message leaves just the prefix, without a trailing colon.
    String Line = AMessage;
    if (!Prefix.isEmpty())
        Line = AMessage.isEmpty() ? Prefix : Prefix + QStringLiteral(": ") + AMessage;
    Warn(Line);
}

void TGiContext::Warn(const String& ALine)
{
    if (OnWarning)
        OnWarning(ALine);
    WarningLog << ALine;
}

void TGiContext::WarningMsgFmt(const String& AMessage, std::initializer_list<TVarRec> AArgs,
                               TWarningKind AKind)
{
    WarningMsg(Format(AMessage, AArgs), {}, AKind);
}

void TGiContext::InfoMsgFmt(const String& AMessage, std::initializer_list<TVarRec> AArgs)
{
    InfoMsg(Format(AMessage, AArgs));
}

void TGiContext::SetWarningHandler(const TWarningEvent& AHandler)
{
    // The explosion object keeps its own copy, so assigning OnWarning directly would leave its
    // warnings with the previous handler.
    OnWarning = AHandler;
    FExplode.OnWarning = AHandler;
}

void TGiContext::InfoMsg(const String& AMessage)
{
    WarningMsg(QStringLiteral("Info: ") + AMessage, {}, wkUndefined);
}

void TGiContext::AddStatInfo(const String& AObject, int ACount)
{
    if (OnStatInfo)
        OnStatInfo(AObject, ACount);
}

void TGiContext::AddClippingWarning(const TDxfSourceEntity& AEntity)
{
    if (LogLevel() >= 9)
        InfoMsg(QStringLiteral("Entity outside clipping rectangle. Discarding ") +
                EntityInfoString(AEntity));
    // Under a chosen window entities outside are expected; only a view of the whole drawing makes
    // one worth a warning, and a blank text loses nothing visible.
    if (FMapping && FMapping->AdjustedMapping().IsViewDrawingExtents && !IsBlankTextEntity(AEntity))
        WarningMsg(ToolText(43152), {}, wkUndefined);
}

bool TGiContext::IsBlankTextEntity(const TDxfSourceEntity& AEntity)
{
    // Text of nothing but white space counts as blank; an entity of any other type never does.
    const TDbEntity& Data = AEntity.Db();
    if (const auto* T = EntityData<TTextRecData>(Data))
        return T->textstr.trimmed().isEmpty();
    if (const auto* A = EntityData<TAttribData>(Data))
        return A->attval.trimmed().isEmpty();
    if (const auto* M = EntityData<TMTextData>(Data))
        return M->FullTextStr.trimmed().isEmpty();
    return false;
}

void TGiContext::CalcProgressMax(int AViewEntityCount)
{
    // Summed in 64 bits and narrowed once at the end. A view of 25 entities with blocks of 10 and
    // 4 gives 25 + 11 + 4 = 40.
    int64_t Sum = AViewEntityCount;
    if (FDocument)
        for (int B = 0; B < FDocument->BlockCount(); ++B)
            Sum += int64_t(std::nearbyint(FDocument->Block(B).Count() * 1.1));
    ProgressMax = CheckedInt32(Sum);
}

void TGiContext::ProgressStep()
{
    // Without a maximum there is nothing to step through.
    if (ProgressMax <= 0)
        return;
    // The maximum is an estimate, so the position halts near 95 %. With a maximum of 1000 it
    // climbs to 950, stays there for 10000 further steps and starts again from 0 on the next.
    if (ProgressPos < 0.95 * ProgressMax) {
        ++ProgressPos;
    } else if (++FProgressOverflow > 10000) {
        FProgressOverflow = 0;
        ProgressPos = 0;
    }
    // Full scale is 100000: position 500 of 1000 reports 50000. The cast to double keeps the
    // division from truncating to 0.
    ReportProgress(int(std::trunc(double(ProgressPos) / ProgressMax * 100000)), {});
}

void TGiContext::ReportProgress(int AMicroPercent, const String& AMessage)
{
    bool Abort = false;
    if (OnProgress)
        OnProgress(AMicroPercent, Abort, AMessage.left(255));
    // The flag is only ever raised here: a later report that leaves Abort false does not take an
    // earlier abort back.
    if (Abort)
        FAborted = true;
}

kvn::KvnPtr<kvn::IKvnLibType> TGiContext::GetLibTypeFromBlock(const String& ABlockName)
{
    // The resolver is optional; a block that needs one fails with its name in the message instead
    // of yielding a null type.
    if (!LibTypeResolver)
        throw EImportDWGError(
            QStringLiteral("No library types from blocks in this import (%1)").arg(ABlockName));
    return LibTypeResolver->GetLibTypeFromBlock(*this, ABlockName);
}

kvn::KvnPtr<kvn::IKvnLibType> TGiContext::GetLibTypeFromACADLibrary(const String& ABlockName,
                                                                    TOdPoint2D& ASymbolOffset)
{
    if (!LibTypeResolver)
        throw EImportDWGError(
            QStringLiteral("No library types from blocks in this import (%1)").arg(ABlockName));
    return LibTypeResolver->GetLibTypeFromACADLibrary(*this, ABlockName, ASymbolOffset);
}

void TGiContext::ReplaceStoredLibType(const kvn::KvnPtr<kvn::IKvnLibType>& AOld,
                                      const kvn::KvnPtr<kvn::IKvnLibType>& ANew)
{
    FLoadedBlocks->ReplaceLibtype(AOld, ANew);
    // Types are matched by pointer identity, and the search ends at the first match, so the list
    // is expected to hold a type once.
    for (auto& T : LibtypesRecalcConnections)
        if (T.Get() == AOld.Get()) {
            T = ANew;
            break;
        }
}

std::unique_ptr<TExplodedEntities> TGiContext::ExplodeEntity(const TDxfSourceEntity& AEntity)
{
    // Handed over again before each explosion, so it works on the context's current document even
    // if ExplodeObject() was given another in between.
    FExplode.SetAcadDocument(FDocument);
    return FExplode.ExplodeEntity(AEntity);
}

void TGiContext::DeleteClipRectBoxes()
{
    // Either box may be missing; a null pointer is skipped.
    for (const auto* Box : {&BoxClipRect, &BoxClipRectGutter})
        if (*Box)
            kvn::safe::IKvnLine(*Box).Delete();
}

TAppId TGiContext::DecodedAsAppID() const
{
    // Without a load record the answer is ap_None, so callers need no null test of their own.
    return LoadedDrawingInfo ? LoadedDrawingInfo->DecodedAsAppID : TAppId(ap_None);
}

TAppId TGiContext::DetectedAppID() const
{
    return LoadedDrawingInfo ? LoadedDrawingInfo->DetectedAppID : TAppId(ap_None);
}

} // namespace dxfimport
