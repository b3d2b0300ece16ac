// The project record (the root of projects), library types (the root of symbol files) and pages.

#include "cadfile/IoCadFile.h"
#include "cadfile/PageLoadJob.h"

#include "cadfile/CadFileServices.h"
#include "cadfile/FileConversions.h"
#include "cadfile/SymbolPages.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "files/IoDataFields.h"
#include "files/ProjectData.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "model/DefTexts.h"
#include "model/GdrText.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/LibType.h"

#include <QFileInfo>

#include <cmath>

namespace {

// Tells a field the record really has from one that would merely read as a default.
// StorePageData() depends on this to leave undeclared settings alone.
bool Declared(const TIoDataFields* AFields, TDataFieldDefs AKind)
{
    return AFields && AFields->FindFieldType(AKind);
}

// Gives a fresh copy of the project's default text of this kind, for the caller to hand on. The
// result is nullptr without a drawing, without default texts or when the kind has none.
TGdrText* DefaultTextCopy(const TDrawing* ADrawing, Integer ATextType)
{
    const TGdrText* text =
        ADrawing && ADrawing->DefTexts() ? ADrawing->DefTexts()->GetText(ATextType) : nullptr;
    return text ? dynamic_cast<TGdrText*>(text->Copy()) : nullptr;
}

} // namespace

void TIoCadFile::RegisterRootRecords()
{
    using T = TIoCadFile;
    SetRecordRoutines({io_SchematicData},
                      {&T::OpenProjectRecord, &T::StoreDrawingData, &T::SaveDrawingData});
    SetRecordRoutines({io_LibTypeData}, {&T::InitALibtype, &T::StoreLibtypeData, &T::SaveLibTypes});
    // Has no saving routine: the keyword form is only read. SaveALibType() writes the type as text
    // in the library type's own record.
    SetRecordRoutines({io_SymbolTypeCommand}, {nullptr, &T::StoreLibSymbolType, nullptr});
    SetRecordRoutines({io_PageData}, {&T::InitAPage, &T::StorePageData, &T::SavePageCollection});
    SetRecordRoutines({io_IEC750Data}, {nullptr, &T::StoreIEC750Data, &T::SaveIEC750Data});
}

// --- The project record -----------------------------------------------------------------------

void TIoCadFile::MakePageAt(int APageNo)
{
    TDefsObject* defs = Defs();
    try {
        // FCurPage is filled in by this call. Without settings the page falls back to the fixed
        // values given here, so a page can be made in a program that has none.
        FDrawing->NewPages(defs ? defs->PageSizeName() : QStringLiteral("A3"),
                           defs ? defs->PageType() : TDocPageType(0),
                           defs ? defs->PageScale() : 1.0, defs ? defs->TextCorner() : 0,
                           defs ? defs->Grid() : 5000, defs ? defs->ISOAngle() : 300, APageNo,
                           nullptr, false, FCurPage);
    } catch (const Exception&) {
        // A refused page must not leave the previous one current, or the records that follow would
        // be stored in it. InitAPage() tests for this null and reports the error.
        FCurPage = nullptr;
    }
}

void TIoCadFile::InitDrawing(TIODataType* ARecord)
{
    Q_UNUSED(ARecord);
    if (!FDrawing)
        return;
    // The store routines for these lists append, so what the drawing held before must go first.
    // Otherwise a load would put its questions and signals behind the old ones.
    FDrawing->ProjectAskData()->Clear();
    FDrawing->ProjectUserData()->Clear();
    FDrawing->LocalAskData()->Clear();
    for (TStringList* list : {FDrawing->PageHeaders1(), FDrawing->PageHeaders2(),
                              FDrawing->SignalSymbols(), FDrawing->SignalNames()})
        if (list)
            list->Clear();
}

void TIoCadFile::StoreDrawingData(TIODataType* ARecord)
{
    // Runs when the project record closes, after the records inside it have been stored. It
    // therefore settles what depends on them: the current page, the active layer, the layer names
    // and the conversions for older versions.
    if (!FDrawing || SymbolMode())
        return;
    TIoDataFields* fields = ARecord->IoDataFields();
    const String& version = LoadedDrawingVersion;
    ProjectRecordName = GetString(fields, df_TheText);
    // An index of 0 keeps the page the drawing is on now.
    int pageNo = GetIntegerData(fields, df_PageIndex);
    if (pageNo == 0)
        pageNo = FDrawing->PageIndex();
    Cardinal status = CheckedStatus(ARecord);
    // Zero and negative values leave the present setting alone, so a record without a snap
    // distance does not replace it with 0.
    auto positive = [&](TDataFieldDefs AKind, auto ASet) {
        const Integer value = GetIntegerData(fields, AKind);
        if (value > 0)
            ASet(value);
    };
    positive(df_DiaNormalSnap, [this](Integer V) { FDrawing->SetDIANormalSnap(V); });
    positive(df_DiaFineSnap, [this](Integer V) { FDrawing->SetDIAFineSnap(V); });
    positive(df_GrpNormalSnap, [this](Integer V) { FDrawing->SetGRPNormalSnap(V); });
    positive(df_GrpFineSnap, [this](Integer V) { FDrawing->SetGRPFineSnap(V); });
    positive(df_MMBend, [this](Integer V) { MMBend = V; });
    if (SinglePagesLoad())
        pageNo = 1;
    const int count = FDrawing->Pages()->Count();
    // With three pages, 4 makes a new page at the end, 2 selects the second one, and 9 matches
    // neither branch and leaves the current page as it is. The index counts from 1 and the page
    // list from 0.
    if (pageNo == count + 1) {
        MakePageAt(pageNo);
    } else if (pageNo >= 1 && pageNo <= count) {
        FDrawing->SetPageIndex(pageNo);
        FCurPage = FDrawing->Pages()->Page(pageNo - 1);
    }
    const String keyboard = GetString(fields, df_Keyboard);
    if (keyboard.size() > 2)
        FDrawing->SetStringCharSet(keyboard);
    // The project record closes last: the layer table is read, its names replace the project's.
    TLayControl& layers = FDrawing->LayControl;
    // Files up to version 1.23, and those without a version, get a fixed layer state: layer 0
    // loses its visible bit and layer 1 becomes the active one, whatever the record says.
    if (version.isEmpty() || CompareDecimalText(version, QStringLiteral("1.23")) <= 0) {
        layers.LaysModes[0] &= Byte(~2);
        layers.LaysModes[1] = 1;
        layers.ActiveLay = 1;
    } else {
        const Integer active = GetIntegerData(fields, df_ActiveLayer);
        // The value is narrowed to a byte below, so one above 255 is reported before that. Zero or
        // less keeps the active layer the drawing has.
        if (active > 255)
            RangeError(ARecord, df_ActiveLayer, active);
        if (active > 0)
            layers.ActiveLay = Byte(active);
        // Only the active layer has the active mask; layer 1 stays visible.
        if (layers.ActiveLay != 1 && (layers.LaysModes[1] & 1))
            layers.LaysModes[1] = Byte((layers.LaysModes[1] & ~1) | 2);
    }
    if (FLoadLayNames && FLayNamesToProject) {
        // Compared before the move, because FLoadLayNames is empty afterwards and get() would
        // return null. If the engine was using the load's list, it must be pointed at the
        // project's in the same step.
        const bool engineList = LayNames() == FLoadLayNames.get();
        (void)FDrawing->SetLayNames(std::move(FLoadLayNames));
        if (DocLayNames())
            SetDocLayNames(FDrawing->LayNames());
        if (engineList)
            SetLayNames(FDrawing->LayNames());
    }
    // The open password is taken out first because ClearOldPasswordFlag() below needs it, together
    // with the version, to adjust the status bits. The status is set on the drawing only after
    // that.
    const String openPassword = ScramblePassWord(GetString(fields, df_Spares));
    FDrawing->SetOpenPassWord(openPassword);
    int statusBits = int(status);
    ClearOldPasswordFlag(statusBits, openPassword, version);
    FDrawing->SetStatus(Cardinal(statusBits));
    FDrawing->SetLastInternalPIDID(GetIntegerData(fields, df_PIDID));
    FDrawing->SetSavePassWord(ScramblePassWord(GetString(fields, df_StartValue)));
    // The flag is cleared in either case, so this step is done once for a project. The display
    // format is replaced only for versions up to V10.0 that have designations.
    if (FDrawing->BreakRefText()) {
        if (!version.isEmpty() && CompareDecimalText(version, QStringLiteral("V10.0")) <= 0 &&
            FDrawing->ReferenceIDs())
            FDrawing->ReferenceIDs()->SetDisplayFormat(QStringLiteral("F^L^N|FLN"));
        FDrawing->SetBreakRefText(false);
    }
    // Strictly older than V14.5: a file of V14.5 itself keeps its setting. An empty version is not
    // taken as old here.
    if (!version.isEmpty() && CompareDecimalText(version, QStringLiteral("V14.5")) < 0)
        FDrawing->SetPageSuffixAdd(true);
}

void TIoCadFile::SaveDrawingData(TIODataType* ARecord)
{
    if (!FDrawing)
        return;
    // The writer chooses the library types to write itself: those the pages use, whatever was
    // marked before (making a symbol marks its type, also one the load then dropped).
    FDrawing->LibTypes()->ResetUsed();
    FDrawing->SetLibTypesUsed();
    TIoDataFields* fields = ARecord->IoDataFields();
    SetString(fields, SaveFileName(), df_TheText);
    SetString(fields, SaveVersion(), df_Version);
    SetIntegerType(fields, FDrawing->PageIndex(), df_PageIndex);
    SetIntegerType(fields, WrittenProjectStatus(), df_Status);
    SetIntegerType(fields, 0, df_DrawingMode);
    SetSaveTime(fields, SaveDateTime, df_SaveTime);
    SetIntegerType(fields, ProgramType(), df_ProgramType);
    SetIntegerType(fields, FDrawing->DIANormalSnap(), df_DiaNormalSnap);
    SetIntegerType(fields, FDrawing->DIAFineSnap(), df_DiaFineSnap);
    SetIntegerType(fields, FDrawing->GRPNormalSnap(), df_GrpNormalSnap);
    SetIntegerType(fields, FDrawing->GRPFineSnap(), df_GrpFineSnap);
    SetIntegerType(fields, MMBend, df_MMBend);
    SetString(fields, FDrawing->StringCharSet(), df_Keyboard);
    SetIntegerType(fields, FDrawing->LayControl.ActiveLay, df_ActiveLayer);
    SetString(fields, ScramblePassWord(FDrawing->OpenPassWord()), df_Spares);
    SetString(fields, ScramblePassWord(FDrawing->SavePassWord()), df_StartValue);
    SetIntegerType(fields, IoDefFileVersion, df_DefVersion);
    SetIntegerType(fields, FDrawing->LastInternalPIDID(), df_PIDID);
    // The library types are written inside this record, and SaveLibTypes() picks them by the used
    // marks set above. The marks may be cleared only after this call.
    SaveEncodedData(ARecord);
    for (int i = 0; i < FDrawing->LibTypes()->Count(); ++i)
        FDrawing->LibTypes()->LibType(i)->SetUsed(false);
}

Integer TIoCadFile::WrittenProjectStatus() const
{
    // The status is changed in the written word alone: the file says saved and not new, while the
    // drawing keeps its own bits.
    return FDrawing ? StatusWord((FDrawing->Status() | dr_Saved) & ~dr_NewFile) : 0;
}

// --- Library types ----------------------------------------------------------------------------

void TIoCadFile::InitALibtype(TIODataType* ARecord)
{
    String name = GetString(ARecord->IoDataFields(), df_TheText);
    if (IsBlank(name))
        name = QStringLiteral("$$$");
    // Frees a type whose record was opened but never stored. A stored type is out of reach here,
    // since StoreLibtypeData() sets the pointer to nullptr once the project has it.
    delete FLibType;
    // One bit for each kind of symbol text read, gathered while the type is open. It starts at 0
    // so that texts of the type before do not count for this one.
    FSymbolTextsRead = 0;
    FLibType = new TGdrLibType(
        name, DefaultTextCopy(FDrawing, tt_SymbolName), DefaultTextCopy(FDrawing, tt_SymbolType),
        DefaultTextCopy(FDrawing, tt_SymbolArticle), DefaultTextCopy(FDrawing, tt_SymbolFunction));
    // Cleared for every type, so an offset left by an earlier one cannot move this one's texts and
    // pads.
    SetIplSymbolOffset({});
    // The printed-circuit import places a type's objects about its first point; texts and pads
    // read after the block are moved back by it as well.
    if (PcbImport()) {
        const TIoDataFields* fields = ARecord->IoDataFields();
        PointOffset = {GetIntegerData(fields, df_X1Pos), GetIntegerData(fields, df_Y1Pos), 0};
        SetIplSymbolOffset(PointOffset);
    }
}

namespace {

// Terminals before 8.00 had one name for all their pins: the last one shown.
void UniteTerminalPinNames(TGdrLibType* AType)
{
    const TConnections* pins = AType->Connections();
    // With visible names 1 and 3 followed by a hidden 4, all pins are named 3, because each
    // visible name replaces the one found before. If none is visible, all are named 0.
    String name = QStringLiteral("0");
    for (int k = 0; pins && k < pins->Count(); ++k) {
        const TPinTexts* texts = pins->GetItem(k)->PinTexts();
        const TGdrText* text = texts ? texts->GetPinText(tt_PinName) : nullptr;
        if (text && !text->Invisible())
            name = text->TheText();
    }
    // A second pass is needed because the name is known only after the last pin. Hidden texts are
    // renamed as well; pins without a name text are passed over.
    for (int k = 0; pins && k < pins->Count(); ++k) {
        const TPinTexts* texts = pins->GetItem(k)->PinTexts();
        if (TGdrText* text = texts ? texts->GetPinText(tt_PinName) : nullptr)
            text->SetTheText(name);
    }
}

} // namespace

void TIoCadFile::StoreLibtypeData(TIODataType* ARecord)
{
    // Closes the type that InitALibtype() opened, after its symbols, texts and pins have been
    // read. The order counts: name, status and types come first, then titles and conversions for
    // old data, then the box, and last the handover to the project's list.
    EndWorkLine();
    auto* libType = static_cast<TGdrLibType*>(FLibType);
    if (!libType || !FDrawing)
        return;
    TIoDataFields* fields = ARecord->IoDataFields();
    String name = GetString(fields, df_TheText);
    // A nameless type is named after the number of types so far: with four in the list it becomes
    // Kvn_4.
    if (IsBlank(name))
        name = QStringLiteral("Kvn_%1").arg(FDrawing->LibTypes()->Count());
    // The offset given at the opening applied to the objects inside the block, which ends here.
    if (PcbImport())
        PointOffset = {};
    libType->SetLibTypeName(name);
    libType->SetStatus(CheckedStatus(ARecord));
    const bool typSymbol = SymbolMode() && FileFormat() == ff_Typ;
    // There the keyword record gave the type.
    if (!typSymbol) {
        TSymbolType first = st_Normal;
        TSymbolType second = st_None;
        SymbolTypesFromText(GetString(fields, df_SymbolType), first, second);
        // A signal's type text, when its file has one, places its signal reference.
        SetSymbolTypesKeepingTypeText(*libType, first, second,
                                      (FSymbolTextsRead & (1u << tt_SymbolType)) != 0);
    }
    const TSymbolType type1 = libType->SymbolType1();
    // An imported board shape has no file time of ours: it is made now.
    libType->SetFileTime(PcbImport() ? DateTimeToFileDate(SaveClockNow())
                                     : GetSaveTime(fields, df_SaveTime));
    if (typSymbol)
        TakeTypPinNames(libType);
    // A symbol file's titles may stand on its page.
    const TStringList* pageTitles = FCurPage ? FCurPage->Titles() : nullptr;
    // Titles on the page are used only when the type has none of its own, so they never mix with
    // the type's titles. Each keeps its language.
    if (SymbolMode() && (!libType->Titles() || libType->Titles()->Count() == 0) && pageTitles)
        for (int i = 0; i < pageTitles->Count(); ++i)
            libType->AddTitle(pageTitles->Strings(i), TFigurObject::TitleLanguage(pageTitles, i));
    if (!SymbolMode())
        ConvertOldDataLibType(libType, LoadedDrawingVersion, FDrawing, DataLink);
    // A blank version is not taken for an old one here: uniting the names would lose them.
    if (type1 == st_Terminal && !LoadedDrawingVersion.isEmpty() &&
        CompareDecimalText(LoadedDrawingVersion, QStringLiteral("8.00")) < 0)
        UniteTerminalPinNames(libType);
    // The box follows from the content; the record's four values are what the writer computed.
    libType->CalculateSymbolRect();
    // From here the project's list has the type. FNewLibType still points to it for later steps,
    // and FLibType must become nullptr, or the next InitALibtype() would delete a type that is in
    // use.
    FDrawing->LibTypes()->DoAdd(libType);
    FNewLibType = libType;
    FLibType = nullptr;
}

void TIoCadFile::StoreLibSymbolType(TIODataType* ARecord)
{
    if (!FLibType || !SymbolMode() || FileFormat() != ff_Typ)
        return;
    static const std::pair<const char*, TSymbolType> keywords[] = {
        {"RELAY", st_Relay},         {"OPEN", st_Open},           {"CLOSED", st_Close},
        {"SWITCH", st_Switch},       {"TERMINAL", st_Terminal},   {"HEAD", st_Head},
        {"IGNORE", st_Ignore},       {"REFERENCE", st_Reference}, {"PLC", st_Plc},
        {"MASTERREF", st_MasterRef}, {"WITHREF", st_WithRef},     {"DATA", st_Data},
    };
    // Spaces and case do not matter: " relay " matches RELAY. A word that is not in the table
    // leaves the type as it was.
    const String word = GetString(ARecord->IoDataFields(), df_TheText).trimmed().toUpper();
    for (const auto& [name, type] : keywords)
        if (word == QLatin1String(name))
            FLibType->SetSymbolType1(type);
}

void TIoCadFile::SaveLibTypes(TIODataType* ARecord)
{
    if (SymbolMode()) {
        // In a symbol file the caller's chosen type is written, with no regard to the used marks.
        // In a project every marked type is written in list order.
        if (FSaveLibType)
            SaveALibType(ARecord, FSaveLibType);
        return;
    }
    if (!FDrawing)
        return;
    const TLibTypes* types = FDrawing->LibTypes();
    for (int i = 0; i < types->Count() && IoErrorNo() == 0; ++i)
        if (types->LibType(i)->IsUsed())
            SaveALibType(ARecord, types->LibType(i));
    // SaveALibType() left the last type here. It is cleared so that SaveFigure() cannot offer a
    // finished type to a later record.
    FSaveLibType = nullptr;
}

void TIoCadFile::SaveALibType(TIODataType* ARecord, TFigurObject* ALibType)
{
    const auto* libType = static_cast<const TGdrLibType*>(ALibType);
    TIoDataFields* fields = ARecord->IoDataFields();
    // Set before the record is encoded, since the title and application-data records inside it
    // find their owner through this pointer.
    FSaveLibType = ALibType;
    // A symbol file is named after the file itself and stamped with the time of saving. Within a
    // project the type keeps its library name and its own file time.
    SetString(fields, SymbolMode() ? QFileInfo(SaveFileName()).fileName() : libType->LibName(),
              df_TheText);
    const TLongRect& box = libType->SymbolBox;
    // The first point is the lower left corner and the second the upper right, so Bottom goes with
    // Y1 and Top with Y2.
    SetIntegerType(fields, box.Left, df_X1Pos);
    SetIntegerType(fields, box.Bottom, df_Y1Pos);
    SetIntegerType(fields, box.Right, df_X2Pos);
    SetIntegerType(fields, box.Top, df_Y2Pos);
    // The used mark is the writer's, set and reset around every save.
    SetIntegerType(fields, StatusWord(libType->Status() & ~lt_Used), df_Status);
    SetSaveTime(fields, SymbolMode() ? SaveDateTime : libType->FileTime(), df_SaveTime);
    SetString(fields, SymbolTypesText(libType->SymbolType1(), libType->SymbolType2()),
              df_SymbolType);
    SetString(fields, SaveVersion(), df_Version);
    SaveEncodedData(ARecord);
}

// --- Pages ------------------------------------------------------------------------------------

void TIoCadFile::InitAPage(TIODataType* ARecord)
{
    // A symbol file has no pages of its own to make. Its first page record is accepted and only
    // noted; a second one is reported as an error.
    if (SymbolMode() || !FDrawing) {
        if (OnePageRead)
            ReportError(NewPageInSYmbolMode);
        OnePageRead = true;
        return;
    }
    if (FPageJob) {
        // On a worker: a page of its own, made as the next page of the project would be; a
        // page record that names another page is read on the loading thread.
        if (GetIntegerData(ARecord->IoDataFields(), df_PageIndex) != FPageJob->PageNo) {
            // Sets the refusal and leaves without making a page, so the job carries no page for
            // this record.
            FPageJob->Refusing = true;
            return;
        }
        TDefsObject* defs = Defs();
        FPageJob->Page = std::make_unique<TDocPage>(
            QStringLiteral("1"), defs ? defs->PageSizeName() : QStringLiteral("A3"),
            defs ? defs->PageType() : TDocPageType(0), defs ? defs->PageScale() : 1.0,
            static_cast<signed char>(defs ? defs->TextCorner() : 0), defs ? defs->Grid() : 5000,
            static_cast<int16_t>(defs ? defs->ISOAngle() : 300), FDrawing->LocalAskData()->Count(),
            nullptr);
        // The job owns the page, and FCurPage merely points to it. The project's page list is not
        // touched on this path.
        FCurPage = FPageJob->Page.get();
        // The page counts its index from 0 while the job counts from 1, so page 3 gets index 2.
        // Its answer list is then fitted to the project's questions, as for a page made on the
        // loading thread.
        FCurPage->SetPageIndex(FPageJob->PageNo - 1);
        FDrawing->AdjustUserDataCount(FCurPage, nullptr);
        return;
    }
    const int count = FDrawing->Pages()->Count();
    int pageNo = GetIntegerData(ARecord->IoDataFields(), df_PageIndex);
    // An index in the record is ignored when single pages are loaded, because it tells the place
    // in the file they came from and not in this project.
    const bool indexed = pageNo > 0 && !SinglePagesLoad();
    if (!indexed) {
        // Without an index the current page is used if it is still empty, and otherwise the one
        // after it: on page 3 with content, the new page is number 4.
        pageNo = std::max(FDrawing->PageIndex(), 1);
        if (FDrawing->PageIndex() >= 1 && FCurPage && !FCurPage->Empty())
            ++pageNo;
    }
    // With five pages, 6 is the highest number allowed. An index of 40 gives a warning and becomes
    // 6.
    if (pageNo > count + 1) {
        // A damaged index would make every page up to it: the page comes next instead.
        AddWarning(PageIndexBeyondLast, QString::number(pageNo));
        pageNo = count + 1;
    } else if (indexed && pageNo <= count &&
               FRecordPages.contains(FDrawing->Pages()->Page(pageNo - 1))) {
        // An index a page record of this file had already (a damaged file): merged, the later
        // record's settings would replace the earlier page's and both pages' objects would mix.
        AddWarning(PageIndexRepeated, QString::number(pageNo));
        pageNo = count + 1;
    }
    MakePageAt(pageNo);
    if (!FCurPage) {
        ReportError(NewPageRejected);
        return;
    }
    // Remembered for the check above: only pages filled by a record of this load count as
    // repeated, so a page that was there before can still be taken by its first record.
    FRecordPages.insert(FCurPage);
    FDrawing->AdjustUserDataCount(FCurPage, nullptr);
}

int TIoCadFile::ReadingPageIndex() const
{
    // On a worker the job's own number answers. The drawing's current page index belongs to the
    // loading thread and says nothing about the page being read here.
    return FPageJob ? FPageJob->PageNo : FDrawing ? FDrawing->PageIndex() : 0;
}

void TIoCadFile::StorePageData(TIODataType* ARecord)
{
    // Runs at the close of the page record. Each setting is changed only if its field is declared,
    // so whatever the record leaves out keeps the value the page was made with.
    EndWorkLine();
    if (!FCurPage || SymbolMode())
        return;
    TIoDataFields* fields = ARecord->IoDataFields();
    TDocPage* page = FCurPage;
    if (Declared(fields, df_TheText)) {
        String number = GetString(fields, df_TheText);
        // A number field that is present but empty gives the page its position as its number: the
        // third page becomes "3". A missing field changes nothing.
        if (number.isEmpty() && FDrawing)
            number = QString::number(ReadingPageIndex());
        page->SetPageNumber(number);
    }
    if (Declared(fields, df_SaveTime))
        page->SetPageTime(GetSaveTime(fields, df_SaveTime));
    if (Declared(fields, df_PageSize))
        page->SetPageSize(GetIntegerData(fields, df_PageSize));
    if (Declared(fields, df_Grid))
        page->SetGrid(GetIntegerData(fields, df_Grid));
    if (Declared(fields, df_Scale)) {
        // Scales are written with three decimals: one written as 0 would not read back.
        const double scale = GetRealData(fields, df_Scale);
        // The file holds the denominator, so 50 becomes 0.02. Zero and negative values are stopped
        // before the division.
        if (scale > 0 && PageScaleWritable(1.0 / scale))
            page->SetScale(1.0 / scale);
    }
    if (Declared(fields, df_PageType))
        page->SetPageType(
            EnumValue(GetIntegerData(fields, df_PageType), pt_Schematic, pt_Ignore, pt_Schematic));
    if (Declared(fields, df_IsoAngle))
        page->SetISOangle(int16_t(GetIntegerData(fields, df_IsoAngle)));
    if (Declared(fields, df_TextCorner))
        page->SetTextCorner((signed char)(GetIntegerData(fields, df_TextCorner)));
    if (Declared(fields, df_PageFunction))
        page->SetPageFunction(
            EnumValue(GetIntegerData(fields, df_PageFunction), pf_Normal, pf_Standard, pf_Normal));
    if (Declared(fields, df_Status))
        page->SetStatus(CheckedStatus(ARecord));
    if (Declared(fields, df_XOrigo))
        page->SetOrigo(Get3DLongPoint(fields, df_XOrigo, df_YOrigo, df_ZOrigo));
    if (Declared(fields, df_XIsoOrigo))
        page->SetISOorigo(GetLongPoint(fields, df_XIsoOrigo, df_YIsoOrigo));
    if (Declared(fields, df_FirstWireNo))
        page->SetFirstWireNo(GetIntegerData(fields, df_FirstWireNo));
    if (Declared(fields, df_SizeName))
        page->SetSize(GetString(fields, df_SizeName));
    if (Declared(fields, df_PageWidth))
        page->SetPageWidth(GetIntegerData(fields, df_PageWidth));
    if (Declared(fields, df_PageHeight))
        page->SetPageHeight(GetIntegerData(fields, df_PageHeight));
    // Works on a copy that starts from the present margins, so a record that declares only one
    // side leaves the other three as they were.
    TLongRect margins = page->Margins();
    if (Declared(fields, df_X1Pos))
        margins.Left = GetIntegerData(fields, df_X1Pos);
    if (Declared(fields, df_Y1Pos))
        margins.Bottom = GetIntegerData(fields, df_Y1Pos);
    if (Declared(fields, df_X2Pos))
        margins.Right = GetIntegerData(fields, df_X2Pos);
    if (Declared(fields, df_Y2Pos))
        margins.Top = GetIntegerData(fields, df_Y2Pos);
    page->SetMargins(margins);
    if (Declared(fields, df_PrintTime))
        page->SetPrintedTime(GetSaveTime(fields, df_PrintTime));
    // Comes last, when the page's type, size and other settings from the record are in place.
    DropUnfittingListMaster(page);
}

void TIoCadFile::SavePageCollection(TIODataType* ARecord)
{
    if (!FDrawing || SymbolMode())
        return;
    // The loop moves the drawing's page index along, so that routines called for a page see that
    // page as the current one. The index is noted here and put back at the end, also after an I/O
    // error.
    const int current = FDrawing->PageIndex();
    const TDocPages* pages = FDrawing->Pages();
    // When the workers have written the pages, the loop is skipped entirely; otherwise the pages
    // are written here one by one in list order.
    const bool done = SavePagesOnWorkers(ARecord);
    for (int i = 0; !done && i < pages->Count() && IoErrorNo() == 0; ++i) {
        FDrawing->SetPageIndex(i + 1);
        SaveAPage(ARecord, pages->Page(i), i + 1);
        if (FSaveGaugeOn)
            UpdateGauge(1, !FUseProgressbarWhenSaving);
    }
    FSavePage = nullptr;
    FDrawing->SetPageIndex(current);
}

void TIoCadFile::SaveAPage(TIODataType* ARecord, TDocPage* APage, int APageNumber)
{
    // Set first, because the comment, title, local-answer and designation records inside the page
    // all read their data from this pointer.
    FSavePage = APage;
    TIoDataFields* fields = ARecord->IoDataFields();
    if (fields) {
        SetString(fields, APage->PageNumber(), df_TheText);
        SetIntegerType(fields, APageNumber, df_PageIndex);
        SetSaveTime(fields, APage->PageTime(), df_SaveTime);
        SetIntegerType(fields, APage->Grid(), df_Grid);
        // Written as the denominator that StorePageData() turns back: 0.02 goes out as 50. A
        // factor of 0 or less would not survive the division, so the field is then left out.
        if (APage->Scale() > 0)
            SetIntegerType(fields, 1.0 / APage->Scale(), df_Scale);
        SetIntegerType(fields, int(APage->PageType()), df_PageType);
        SetIntegerType(fields, APage->ISOangle(), df_IsoAngle);
        SetIntegerType(fields, APage->TextCorner(), df_TextCorner);
        SetIntegerType(fields, int(APage->PageFunction()), df_PageFunction);
        SetIntegerType(fields, StatusWord(APage->Status()), df_Status);
        SetOrigo(fields, APage->Origo());
        SetIsoOrigo(fields, APage->ISOorigo());
        SetIntegerType(fields, APage->FirstWireNo(), df_FirstWireNo);
        SetString(fields, APage->SizeName(), df_SizeName);
        SetIntegerType(fields, APage->PageWidth(), df_PageWidth);
        SetIntegerType(fields, APage->PageHeight(), df_PageHeight);
        const TLongRect& margins = APage->Margins();
        SetIntegerType(fields, margins.Left, df_X1Pos);
        SetIntegerType(fields, margins.Bottom, df_Y1Pos);
        SetIntegerType(fields, margins.Right, df_X2Pos);
        SetIntegerType(fields, margins.Top, df_Y2Pos);
        SetSaveTime(fields, APage->PrintedTime(), df_PrintTime);
    }
    // The page's designation goes with the designation-index record inside it.
    FSaveRefId = APage->ReferenceID();
    // Written in any case: the page's records follow inside it.
    SaveEncodedData(ARecord);
}

// --- The page designation ---------------------------------------------------------------------

void TIoCadFile::StoreIEC750Data(TIODataType* ARecord)
{
    TReferenceIDs* ids = FDrawing ? FDrawing->ReferenceIDs() : nullptr;
    // The project's designations must exist already; this routine does not make them. The record
    // brings function and location only, and the product aspect stays empty.
    if (IoMainState() != io_PageData || !FCurPage || !ids)
        return;
    TIoDataFields* fields = ARecord->IoDataFields();
    TAspectArray<String> texts;
    texts[asFunction] = GetString(fields, df_HigherLevel);
    texts[asLocation] = GetString(fields, df_Location);
    // Designations the lists lack (a foreign file brings no lists) join them.
    FCurPage->ReplaceReferenceID(
        std::unique_ptr<TObjectRefID>(ids->MergeStringReferenceID(texts, FCurPage)));
}

void TIoCadFile::SaveIEC750Data(TIODataType* ARecord)
{
    const TReferenceIDs* ids = FDrawing ? FDrawing->ReferenceIDs() : nullptr;
    const TObjectRefID* refId = FSavePage ? FSavePage->ReferenceID() : nullptr;
    // Tested before anything is written, so a page without a designation produces no record.
    if (IoMainState() != io_PageData || !ids || !refId || !refId->Aspects())
        return;
    // The record carries texts, which name a designation only when its list finds it again by
    // its text, and no product: otherwise the page's designation indexes alone carry it (the
    // indexes are not read over a designation this record gave).
    String texts[2];
    for (TAspectKind aspect : {asFunction, asLocation, asProduct}) {
        // Reset for each aspect, so one that is missing is seen as null and does not keep the
        // object of the aspect before it.
        TReferenceID* id = nullptr;
        refId->Aspects()->TryGetValue(aspect, id);
        if (!id)
            continue;
        const TReferenceIDList* list = ids->List(aspect);
        // One unsuitable aspect gives up the whole record, not just that aspect. The comparison is
        // by object: if two entries share a text and the search finds the other one, the text
        // would lead the reader to the wrong designation.
        if (aspect == asProduct || !list || list->TextFindReferenceID(id->ID()) != id)
            return;
        // Slot 0 is the function and slot 1 the location; the product cannot get this far because
        // of the return above.
        texts[aspect == asFunction ? 0 : 1] = id->ID();
    }
    // If both texts are blank the record would name nothing, so it is left out.
    if (IsBlank(texts[0]) && IsBlank(texts[1]))
        return;
    TIoDataFields* fields = ARecord->IoDataFields();
    SetString(fields, texts[0], df_HigherLevel);
    SetString(fields, texts[1], df_Location);
    SaveEncodedData(ARecord);
}
