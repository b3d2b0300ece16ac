// Placed symbols and page headers, connection points, cross references with their texts and
// contact lists, signal joins and the designation indexes of names and pages.

#include "cadfile/IoCadFile.h"
#include "cadfile/PageLoadJob.h"

#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/RefFrame.h"
#include "files/IoDataFields.h"
#include "foundation/DefsObject.h"
#include "foundation/Geometry.h"
#include "foundation/GlobalSettings.h"
#include "foundation/TextUtils.h"
#include "model/EntryClass.h"
#include "model/Joins.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/ContactRef.h"
#include "symbols/DataFields.h"
#include "symbols/DefaultPinTexts.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

namespace {

// The sections whose owner is a symbol: FSymbol while reading and FSaveSymbol while writing. The
// two page headers are symbols as well.
bool IsSymbolState(TIo_DataType AState)
{
    return AState == io_SymbolData || AState == io_PageHeader1Data || AState == io_PageHeader2Data;
}

// For the four types named here no default pin texts are made, neither at once nor later.
bool CarriesPinTexts(TSymbolType AType)
{
    return AType != st_Signal && AType != st_WireNumber && AType != st_TestPoint &&
           AType != st_MultiSignal;
}

// Adds the name, upper-cased, unless listed already or among the settings' own names.
void AddListedName(TStringList* AList, const String& AName, const TStrings* ASettingsNames)
{
    // Upper-cased before both lookups, so abc and ABC end as one entry.
    const String name = AName.toUpper();
    if (!AList || (ASettingsNames && ASettingsNames->IndexOf(name) >= 0) ||
        AList->IndexOf(name) >= 0)
        return;
    AList->Add(name);
}

// Null when there is no symbol, when it has no texts, or when its name is not a TNameText. Only
// that class carries the designation and the sub name used below.
TNameText* NameTextOf(const TGdrSymbol* ASymbol)
{
    return ASymbol && ASymbol->SymbolTexts()
               ? EntryAs<TNameText>(ASymbol->SymbolTexts()->NameText())
               : nullptr;
}

// Counts from 1, as the file does, so that 0 can stand for no page.
int PageIndexIn(const TDocPages* APages, const TDocPage* APage)
{
    for (int i = 0; i < APages->Count(); ++i)
        if (APages->Page(i) == APage)
            return i + 1;
    return 0;
}

// The two arrays run in step: position k names an aspect and the field that holds its index.
// Reading and writing both depend on this pairing.
const TAspectKind AspectOrder[] = {asFunction, asLocation, asProduct};
const TDataFieldDefs AspectFields[] = {df_MainIdx, df_SubIdx, df_ProdIdx};

} // namespace

// Fills the table of routines: opening, taking in and writing, in that order, with null where a
// kind has no such step.
void TIoCadFile::RegisterSymbolRecords()
{
    using T = TIoCadFile;
    SetRecordRoutines({io_SymbolData},
                      {&T::InitASymbol, &T::StoreSymbolData, &T::SaveSymbolCollection});
    // Page headers are read by the same routines as placed symbols and differ only in where the
    // writer finds them.
    SetRecordRoutines({io_PageHeader1Data, io_PageHeader2Data},
                      {&T::InitASymbol, &T::StoreSymbolData, &T::SavePageHeader});
    SetRecordRoutines({io_ConnectPointData},
                      {nullptr, &T::StoreConnectPointData, &T::SaveConnectionCollection});
    SetRecordRoutines({io_SymbReference, io_ConReference},
                      {nullptr, &T::StoreReferenceObject, &T::SaveReferenceObject});
    // Writing uses one kind for the reference text, and the text comes back under one of the three
    // kinds on the next line. That is why one entry has only a writer and the other only a reader.
    SetRecordRoutines({io_ReferenceText}, {nullptr, nullptr, &T::SaveReferenceObjectText});
    SetRecordRoutines({io_SignalRef, io_SingleRef, io_MultiRef},
                      {nullptr, &T::StoreReferenceObjectText, nullptr});
    SetRecordRoutines({io_RefPreText},
                      {nullptr, &T::StoreReferenceObjectPreText, &T::SaveReferenceObjectPreText});
    SetRecordRoutines({io_ContactListCommand},
                      {nullptr, &T::StoreReferenceContactList, &T::SaveReferenceContactList});
    SetRecordRoutines({io_SignalJoinCommand}, {nullptr, &T::StoreSignalJoins, &T::SaveSignalJoins});
    SetRecordRoutines({io_ReferenceIdIndex},
                      {nullptr, &T::StoreReferenceIdIndex, &T::SaveAReferenceIdIndex});
}

// During a page job the name is queued with its two lists instead of being added, so the project's
// lists stay untouched meanwhile. The queue holds plain pointers: both lists have to outlive it.
void TIoCadFile::ListName(TStringList* AList, const String& AName, const TStrings* ASettingsNames)
{
    if (FPageJob)
        FPageJob->Listed.push_back({AList, AName, ASettingsNames});
    else
        AddListedName(AList, AName, ASettingsNames);
}

// Returns the project's list of signal types, made on first need, with the types of all placed
// signal symbols added. Calling it again adds nothing twice, since AddListedName skips known
// names.
TStringList* TIoCadFile::ListPlacedSignalTypes()
{
    TStringList* list = FDrawing->SignalSymbols();
    if (!list) {
        auto made = std::make_unique<TStringList>();
        // The plain pointer is taken before the move, after which the local owner is empty.
        list = made.get();
        (void)FDrawing->SetSignalSymbols(std::move(made));
    }
    TDefsObject* defs = Defs();
    const TDocPages* pages = FDrawing->Pages();
    for (int p = 0; pages && p < pages->Count(); ++p) {
        const TSymbols* symbols = pages->Page(p)->Symbols();
        for (int i = 0; symbols && i < symbols->Count(); ++i) {
            const TGdrSymbol* symbol = symbols->Symbol(i);
            // Types named in the settings are left out, and a signal symbol without a library type
            // has no name to list.
            if (symbol && symbol->SymbolType1() == st_Signal && symbol->LibType())
                AddListedName(list, symbol->LibType()->LibName(),
                              defs ? defs->SigTypes() : nullptr);
        }
    }
    return list;
}

// --- Reading symbols --------------------------------------------------------------------------

bool TIoCadFile::CreateASymbol(TIODataType* ARecord, bool AReportMissing)
{
    // Makes FSymbol from the name and position in the record. It returns false, with FSymbol
    // unchanged, when there is no project or no matching type.
    TIoDataFields* fields = ARecord->IoDataFields();
    const String name = GetString(fields, df_TheText);
    SetAName(name);
    if (!FDrawing)
        return false;
    TGdrLibType* type = FDrawing->LibTypes()->FindType(name, 0, true, false);
    // In symbol mode one configured name stands for the project's first library type and overrides
    // what the search found.
    if (SymbolMode() && !FOptions.AddComDataToLibName.isEmpty() &&
        name == FOptions.AddComDataToLibName && FDrawing->LibTypes()->Count() > 0)
        type = FDrawing->LibTypes()->LibType(0);
    if (!type) {
        if (AReportMissing)
            SetErrorMessage(NewSymbolRejected);
        return false;
    }
    // The file carries the pins and the reference; the data fields come from the type, and so
    // do the texts the file leaves out (copied once the records have given theirs).
    FSymbol = new TGdrSymbol(type, false, false, TGdrSymbol::TTypeTexts::Later);
    // Reset for each new symbol, so texts read for the one before do not count for this one.
    FSymbolTextsRead = 0;
    FSymbol->SetPosition(Get3DLongPoint(fields, df_X1Pos, df_Y1Pos, df_Z1Pos));
    // The plane turns the type's texts; what the file carries comes in that plane already, so
    // it is set before.
    FSymbol->SetOrientation(EnumValue(GetIntegerData(fields, df_Orientation), d_XY, d_YZ, d_XY));
    return true;
}

// Opens a symbol ahead of the records that belong to it. One still open from before is dropped
// first, or its pointer would be overwritten and the object lost. A missing type is not reported
// yet; StoreSymbolData tries again and does that.
void TIoCadFile::InitASymbol(TIODataType* ARecord)
{
    DropOpenSymbol();
    CreateASymbol(ARecord, false);
}

// Frees an unfinished symbol and undoes what other objects know of it: contact entries, joins and
// the pin awaiting texts. Each of these holds a plain pointer, so they are cleared before the
// delete. With no symbol open it does nothing.
void TIoCadFile::DropOpenSymbol()
{
    if (!FSymbol)
        return;
    // Kept contact entries name the symbol: they go with it.
    std::erase_if(FContactMirrorList,
                  [this](const TKeptContactEntry& AEntry) { return AEntry.Symbol == FSymbol; });
    // The type stays in the project even when this symbol was its only holder.
    TGdrLibType* type = FSymbol->LibType();
    // An extra hold on the type spans the delete. If the symbol is its only holder, the count goes
    // from 1 to 2, back to 1 with the symbol, and to 0 in the release at the end.
    if (type)
        type->AddRefCount();
    // The pins were entered in the page's joins when they were read, so they must leave them while
    // they still exist.
    LeaveJoins(FSymbol->Connections());
    FPinOfDefaults = nullptr;
    // The member is cleared before the destructor runs, so it never points at a symbol being
    // destroyed.
    delete std::exchange(FSymbol, nullptr);
    if (type)
        type->ReleaseRefCount(false);
}

// Finishes a symbol: pins, texts and reference have been attached to FSymbol by the records in
// between. It fills in the remaining values and then hands the symbol to the page, as a placed
// symbol or a header. Every way out leaves FSymbol null, either passed on or dropped.
void TIoCadFile::StoreSymbolData(TIODataType* ARecord)
{
    // Reached without an open symbol when the type was not found before. The second try reports
    // the failure, except in symbol mode.
    if (!FSymbol && !CreateASymbol(ARecord, !SymbolMode()))
        return;
    TIoDataFields* fields = ARecord->IoDataFields();
    TGdrSymbol* symbol = FSymbol;
    try {
        symbol->AddLibTypeTexts();
        symbol->SetStatus(CheckedStatus(ARecord));
        Integer direction = GetIntegerData(fields, df_Direction);
        const Integer layer = GetLayer(fields);
        // Tested before the cast to Byte, which would turn layer 256 into 0.
        if (layer < 0 || layer > 255)
            RangeError(ARecord, df_Layer, layer);
        symbol->SetLay(Byte(layer));
        symbol->SetAltPenWidth(GetIntegerData(fields, df_PenWidth));
        symbol->SetAltPenIndex(TColor(GetIntegerData(fields, df_Color)));
        symbol->SetStringSymbolType(GetString(fields, df_SymbolType));
        const double scale = GetRealData(fields, df_Scale);
        if (FOptions.NegScaleIsMirror) {
            if (scale < 0)
                symbol->SetHMirrored(true);
            // Directions are in tenths of a degree. A flip in Y equals a half turn plus a
            // mirroring, so 2700 becomes 4500 and then 900. With both scales negative the
            // mirroring is set and taken back, which leaves the half turn alone.
            if (GetRealData(fields, df_YScale) < 0) {
                direction += 1800;
                if (direction >= 3600)
                    direction -= 3600;
                symbol->SetHMirrored(!symbol->HMirrored());
            }
        }
        symbol->Set_Direction(direction);
        // The pins are turned by their own call; a direction of 0 needs none.
        if (direction != 0 && symbol->HasConnections())
            symbol->Connections()->SetDirection(direction);
        // A definition without scale or quantity keeps the symbol's own.
        if (fields->FindFieldType(df_Scale) && scale != 0)
            symbol->SetIOScale(std::abs(scale));
        if (fields->FindFieldType(df_Quantity))
            symbol->SetQuantity(GetRealData(fields, df_Quantity));
        symbol->SetTotGroupIndex(GetIntegerData(fields, df_GroupIndex));
        symbol->SetTag(GetIntegerData(fields, df_TagNo));
        symbol->SetState(GetIntegerData(fields, df_State));
        symbol->SetInternalOleID(GetIntegerData(fields, df_OleID));
        symbol->SetInternalID(GetIntegerData(fields, df_IntID));
        // The writer puts 0 in this field, so a file written here never brings the selection back.
        symbol->SetPermanentSelectionActive(GetIntegerData(fields, df_PermBit) == 1);
        symbol->SetObjGrpID(GetIntegerData(fields, df_ObjGrpID));
        // Checked now because the reference and its texts came in records before this point.
        if (symbol->Reference())
            symbol->Reference()->Validate();
        // The values read by index are evaluated through the data link, when there is one.
        if (DataLink && symbol->DataFields())
            DataLink->LinkDataFields(symbol->DataFields());
        // Texts the file did not give are filled in only now, when it is known which ones those
        // are. The box follows last, since it has to cover the final texts, scale and direction.
        SetLeftOutSymbolTexts(symbol);
        symbol->UpdateSymbolBox();
    } catch (...) {
        // A failed symbol must not stay open, or the next records would attach to it. The error
        // itself goes on to the caller.
        DropOpenSymbol();
        throw;
    }
    // Dropped through the same routine, so the joins and contact entries of an unwanted symbol go
    // as well.
    if (SkipData() || !FCurPage) {
        DropOpenSymbol();
        return;
    }
    TDefsObject* defs = Defs();
    const TIo_DataType kind = ARecord->io_DataType();
    const String libName = symbol->LibType() ? symbol->LibType()->LibName() : String();
    // Ownership leaves this object here. If the member were still set, the next InitASymbol would
    // delete a symbol the page holds.
    FSymbol = nullptr;
    if (kind == io_SymbolData) {
        // The list may not exist yet; AddListedName accepts null and then does nothing.
        if (symbol->SymbolType1() == st_Signal && FDrawing)
            ListName(FDrawing->SignalSymbols(), libName, defs ? defs->SigTypes() : nullptr);
        FCurPage->InsertSymbol(symbol);
        return;
    }
    const int header = kind == io_PageHeader1Data ? 1 : 2;
    if (FDrawing)
        ListName(header == 1 ? FDrawing->PageHeaders1() : FDrawing->PageHeaders2(), libName,
                 defs ? (header == 1 ? defs->PageHeaders1() : defs->PageHeaders2()) : nullptr);
    // The header held before (the page's default, or one the file gave already) goes.
    std::unique_ptr<TGdrSymbol> replaced = FCurPage->SetPageHeaders(header, symbol);
    // The old header is freed when this function ends, so its pins leave the joins before that.
    if (replaced)
        LeaveJoins(replaced->Connections());
}

// Builds a pin and gives it to the owner the current section names: the open symbol, the library
// type, the page or, in the printed-circuit import, a component. The pin stays in its unique_ptr
// until an owner takes it, so wherever none is found it is freed.
void TIoCadFile::StoreConnectPointData(TIODataType* ARecord)
{
    TIoDataFields* fields = ARecord->IoDataFields();
    const Integer layer = GetLayer(fields);
    // Comes before the range test, so the layer of a skipped record raises no error.
    if (SkipData())
        return;
    if (layer < 0 || layer > 255)
        RangeError(ARecord, df_Layer, layer);
    auto pin = std::make_unique<TConnection>(Get3DLongPoint(fields, df_X1Pos, df_Y1Pos, df_Z1Pos),
                                             Byte(layer));
    pin->SetStatus(CheckedStatus(ARecord));
    const TIo_DataType state = IoMainState();
    // Page headers are symbols: their pins are kept as a placed symbol's.
    const bool inSymbol = IsSymbolState(state) && FSymbol;
    // A pin outside a symbol and a library type counts as normal and therefore gets default texts.
    const TSymbolType type = inSymbol                              ? FSymbol->SymbolType1()
                             : state == io_LibTypeData && FLibType ? FLibType->SymbolType1()
                                                                   : st_Normal;
    // A placed symbol's pin texts come in the records after the pin.
    const bool textsLater = CarriesPinTexts(type) && !pin->PinTexts() && inSymbol;
    // Pins of library types and of the page get their default texts at once. For a placed symbol's
    // pin this waits until its own text records are through.
    if (CarriesPinTexts(type) && !pin->PinTexts() && !textsLater)
        pin->InitPinTexts(FDrawing ? FDrawing->DefTexts() : nullptr);
    if (inSymbol && FCurPage) {
        // The page's joins are made with the first pin that needs them. The index is the one the
        // writer got from JoinToIndex.
        if (!FCurPage->Joins())
            FCurPage->SetJoins(new TJoins());
        FCurPage->Joins()->IndexToJoin(pin.get(), GetIntegerData(fields, df_JoinIndex));
    }
    pin->SetIOStatusIndex(Byte(GetIntegerData(fields, df_IoStatus)));
    pin->SetIOStatusType(GetString(fields, df_IoType));
    pin->SetInternalOleID(GetIntegerData(fields, df_OleID));
    pin->SetInternalID(GetIntegerData(fields, df_IntID));
    pin->SetPermanentSelectionActive(GetIntegerData(fields, df_PermBit) == 1);
    switch (state) {
    case io_SymbolData:
    case io_PageHeader1Data:
    case io_PageHeader2Data:
        if (FSymbol) {
            // The pointer is noted before release gives the pin away. FPinOfDefaults does not own
            // the pin; CompletePinTexts uses it, and DropOpenSymbol clears it.
            if (textsLater)
                FPinOfDefaults = pin.get();
            FSymbol->InsertConnection(pin.release());
        }
        break;
    case io_LibTypeData:
        if (FLibType)
            FLibType->InsertConnection(pin.release());
        break;
    case io_PageData:
    case io_SchematicData:
        // Pins go to the page itself unless components are being imported and no symbol is open.
        if (!FOptions.AddConToCompName || FSymbol) {
            if (FCurPage)
                FCurPage->InsertConnection(pin.release());
        } else if (FDrawing) {
            // The printed-circuit import names the component a pad belongs to; an unknown one
            // drops the pad.
            const String component = GetString(fields, df_RefType);
            if (TGdrSymbol* owner = FDrawing->TextFindSymbol(true, tt_SymbolName, component)) {
                // The component's direction in tenths of a degree becomes quarter turns: 2700
                // gives 3.
                ReadPcbPad(fields, pin.get(), owner->Direction() / 900);
                owner->InsertConnection(pin.release());
                FLastCompName = component;
            }
        }
        break;
    case io_None:
        // Pads after a symbol file's last library type belong to it, in its own coordinates.
        if (SymbolMode() && FOptions.AddConToCompName && FDrawing &&
            FDrawing->LibTypes()->Count() > 0) {
            TFigurObject* last = FDrawing->LibTypes()->LibType(FDrawing->LibTypes()->Count() - 1);
            // Moved here because pads in this place are not in the library type's coordinates yet.
            pin->SetPosition(Offset3DPointCopy(pin->Position(), false, IplSymbolOffset()));
            if (TGdrText* name =
                    pin->PinTexts() ? pin->PinTexts()->GetPinText(tt_PinName) : nullptr)
                name->SetTheText(GetString(fields, df_TheText));
            ReadPcbPad(fields, pin.get(), 0);
            last->InsertConnection(pin.release());
        }
        break;
    default:
        break;
    }
}

// Gives the last pin read for a placed symbol the texts its records left out. The pointer is taken
// and cleared in one step, so a second call changes nothing.
void TIoCadFile::CompletePinTexts()
{
    if (TConnection* pin = std::exchange(FPinOfDefaults, nullptr))
        AddDefaultPinTexts(*pin, FDrawing ? FDrawing->DefTexts() : nullptr);
}

// Reads the rest of a pad in the printed-circuit import and does nothing in other files. It uses
// up the next line of the file, so it has to be called just once for a pad.
void TIoCadFile::ReadPcbPad(TIoDataFields* AFields, TConnection* APin, Integer ARotation)
{
    if (!PcbImport())
        return;
    // The owner's quarter turns are added to the pad's own value; a pad in a library type has no
    // owner turn and passes 0.
    const Integer rotation = ARotation + GetIntegerData(AFields, df_Direction);
    String line;
    if (ReadNextLine(line)) {
        const qsizetype blank = line.indexOf(u' ');
        bool number = false;
        // The number after the first blank, or the whole line when it has none. If that is not a
        // number, the pin's description stays as it is.
        const int shape = (blank < 0 ? line : line.mid(blank + 1)).trimmed().toInt(&number);
        TPinTexts* texts = APin->PinTexts();
        if (number && texts)
            if (TGdrText* description = texts->GetPinText(tt_PinDescription))
                description->SetTheText(FIplShapes.FindPadShapeString(shape, rotation));
    }
    if (TGdrText* name = APin->PinTexts() ? APin->PinTexts()->GetPinText(tt_PinName) : nullptr)
        name->SetTheText(GetString(AFields, df_TheText));
}

// --- References -------------------------------------------------------------------------------

void TIoCadFile::StoreReferenceObject(TIODataType* ARecord)
{
    // Remembered for the text and pre-text records that follow, which do not say themselves
    // whether they mean the symbol's reference or a pin's.
    FSymbolReference = ARecord->io_DataType() == io_SymbReference;
    const TIo_DataType state = IoMainState();
    // At most one of the two is set, as the section is either a library type or a symbol. With
    // neither there is nothing to attach the reference to.
    TFigurObject* type = state == io_LibTypeData ? FLibType : nullptr;
    TGdrSymbol* symbol = IsSymbolState(state) ? FSymbol : nullptr;
    if (!type && !symbol)
        return;
    TIoDataFields* fields = ARecord->IoDataFields();
    auto ref = std::make_unique<TReference>(nullptr);
    ref->SetStatus(CheckedStatus(ARecord));
    // Clamped before the cast, so a number outside 0 to 6 gives the nearest kind: 9 becomes 6.
    const TRefType kind = TRefType(std::clamp(GetIntegerData(fields, df_RefType), 0, 6));
    ref->SetIORefType(kind);
    if (FDrawing)
        if (TGdrLibType* lib =
                FDrawing->LibTypes()->FindType(GetString(fields, df_LibType), 0, true, false))
            ref->SetIOLibType(lib);
    // Kept for contact records that may have to make the list themselves. Other kinds set it to
    // zero, so an earlier reference's place is not carried over.
    FContactListPos = kind == rt_FixedContactRef
                          ? Get3DLongPoint(fields, df_X1Pos, df_Y1Pos, df_Z1Pos)
                          : T3DLongPoint{};
    // The list and its place come with the record, whether contacts are listed after it or not:
    // a reference without its list would be none after the load.
    if (kind == rt_FixedContactRef && FSymbolReference && symbol) {
        ref->SetIORefObject(new TRefContactList());
        ref->SetIOPosition(FContactListPos);
    }
    const TConnections* pins = symbol ? symbol->Connections() : type->Connections();
    if (FSymbolReference) {
        // A second one replaces the first, which the setters leave to the caller to free.
        if (symbol) {
            delete symbol->Reference();
            symbol->SetReference(ref.release());
        } else {
            delete type->Reference();
            type->SetReference(ref.release());
        }
    } else if (pins && pins->Count() > 0) {
        // A pin's reference follows the pin's own record, so it belongs to the last pin inserted.
        // Without pins the reference is freed on return.
        pins->Last()->SetReference(ref.release());
    }
}

// Finds the reference that StoreReferenceObject placed last, by the same rules: the figure's own,
// or that of its last pin. Returns null if the section has no open figure or the figure has no
// such reference.
TReference* TIoCadFile::GetActiveReference(bool ASymbolReference) const
{
    const TIo_DataType state = IoMainState();
    const TGdrSymbol* symbol = IsSymbolState(state) ? FSymbol : nullptr;
    const TFigurObject* type = state == io_LibTypeData ? FLibType : nullptr;
    if (ASymbolReference) {
        if (type && type->Reference())
            return type->Reference();
        return symbol ? symbol->Reference() : nullptr;
    }
    const TConnections* pins = symbol ? symbol->Connections()
                               : type ? type->Connections()
                                      : nullptr;
    return pins && pins->Count() > 0 ? pins->Last()->Reference() : nullptr;
}

// The kind of the reference decides where the text goes, not the kind of the record. A text for a
// reference that takes none is ignored.
void TIoCadFile::StoreReferenceObjectText(TIODataType* ARecord)
{
    TReference* ref = GetActiveReference(FSymbolReference);
    if (!ref)
        return;
    switch (ref->RefType()) {
    // A master reference holds one text just like a single one and is read in the same way.
    case rt_SingleRef:
    case rt_MasterRef:
        ref->SetIORefObject(InitStoreTextData(ARecord, io_SingleRef).release());
        break;
    case rt_SignalRef:
        ref->SetIORefObject(InitStoreTextData(ARecord, io_SignalRef).release());
        break;
    case rt_Multiref:
    case rt_FixedMultiRef:
        if (TRefTextList* list = ref->RefTextListObject()) {
            std::unique_ptr<TGdrText> text = InitStoreTextData(ARecord, io_MultiRef);
            // Three slots; a fourth text has no place.
            for (Integer slot = 1; slot <= 3; ++slot)
                if (!list->GetAIORefText(slot)) {
                    // The text is let go only when the list has accepted it, otherwise it is freed
                    // here. Either way the search ends at the first empty slot: with slot 1
                    // filled, the text goes to slot 2.
                    if (list->SetAIORefText(slot, text.get()))
                        text.release();
                    break;
                }
        }
        break;
    default:
        break;
    }
}

void TIoCadFile::StoreReferenceObjectPreText(TIODataType* ARecord)
{
    // The pre-text is set only on a reference that already has its text, so it must follow the
    // text record.
    if (TReference* ref = GetActiveReference(FSymbolReference); ref && ref->RefTextObject())
        ref->SetPreText(GetString(ARecord->IoDataFields(), df_TheText));
}

// Keeps one contact entry as plain numbers and texts; StoreContactMirrorInSymbols turns them into
// objects later. Only placed symbols and headers with a fixed contact reference have such entries.
void TIoCadFile::StoreReferenceContactList(TIODataType* ARecord)
{
    if (!IsSymbolState(IoMainState()) || !FSymbol || !FSymbol->Reference() ||
        FSymbol->Reference()->RefType() != rt_FixedContactRef)
        return;
    TReference* ref = FSymbol->Reference();
    // Makes the list if the reference has none yet, at the place remembered from the reference
    // record.
    if (!ref->RefObject()) {
        ref->SetIORefObject(new TRefContactList());
        ref->SetIOPosition(FContactListPos);
    }
    // Pages and symbols named here may come later in the file.
    TIoDataFields* fields = ARecord->IoDataFields();
    TKeptContactEntry entry;
    // A plain pointer: it stays valid because DropOpenSymbol removes the entries of a symbol it
    // deletes.
    entry.Symbol = FSymbol;
    entry.PageIndex = GetIntegerData(fields, df_PageIndex);
    entry.SymbIndex = GetIntegerData(fields, df_SymbIndex);
    entry.LibType = GetIntegerData(fields, df_LibType);
    entry.Names = GetString(fields, df_NameList);
    entry.OrIndex = GetIntegerData(fields, df_index);
    entry.GroupIndex = GetIntegerData(fields, df_GroupIndex);
    entry.Text = GetString(fields, df_TheText);
    FContactMirrorList.push_back(std::move(entry));
}

// Turns the kept entries into contacts. It needs the pages, symbols and library types to be in
// place, since the entries name them by number.
void TIoCadFile::StoreContactMirrorInSymbols()
{
    std::vector<TKeptContactEntry> kept = std::move(FContactMirrorList);
    // A moved-from vector may hold anything, so it is emptied explicitly. The entries are thereby
    // used up, even when there is no project.
    FContactMirrorList.clear();
    if (!FDrawing)
        return;
    const TDocPages* pages = FDrawing->Pages();
    const TLibTypes* types = FDrawing->LibTypes();
    for (const TKeptContactEntry& entry : kept) {
        // Numbers in the file count from 1, so page 3 is Page(2). 0 or a number beyond the end
        // gives null, and the contact is still added with its names and text.
        TDocPage* page = entry.PageIndex >= 1 && entry.PageIndex <= pages->Count()
                             ? pages->Page(entry.PageIndex - 1)
                             : nullptr;
        const TSymbols* symbols = page ? page->Symbols() : nullptr;
        TGdrSymbol* symbol = symbols && entry.SymbIndex >= 1 && entry.SymbIndex <= symbols->Count()
                                 ? symbols->Symbol(entry.SymbIndex - 1)
                                 : nullptr;
        TGdrLibType* type = entry.LibType >= 1 && entry.LibType <= types->Count()
                                ? types->LibType(entry.LibType - 1)
                                : nullptr;
        String names = entry.Names;
        // The writer puts a comma after every name, so 1,2, is cut back to 1,2 here.
        if (names.endsWith(u','))
            names.chop(1);
        if (TRefContactList* list = entry.Symbol->Reference()
                                        ? entry.Symbol->Reference()->RefContactListObject()
                                        : nullptr)
            list->AddRefToList(page, symbol, type, names, entry.Text, entry.OrIndex,
                               entry.GroupIndex);
    }
}

// --- Signal joins and designation indexes -----------------------------------------------------

void TIoCadFile::StoreSignalJoins(TIODataType* ARecord)
{
    // The joined signal belongs to the open symbol and its line to the current page, so both must
    // be there.
    if (!FSymbol || !FCurPage)
        return;
    TIoDataFields* fields = ARecord->IoDataFields();
    // The two numbers are the line and the point that JoinSignalRefToIndexes gave when the file
    // was written.
    FSymbol->IndexesToJoinSignalRef(FCurPage->Lines(), GetIntegerData(fields, df_JoinIndex),
                                    GetIntegerData(fields, df_index));
    if (FDrawing && FSymbol->LibType()) {
        TDefsObject* defs = Defs();
        ListName(FDrawing->JoinSymbols(), FSymbol->LibType()->LibName(),
                 defs ? defs->JoinTypes() : nullptr);
    }
}

// One record kind serves three owners: a symbol's name, a reference frame on the page and the page
// itself. The section and the line last read decide which one is meant.
void TIoCadFile::StoreReferenceIdIndex(TIODataType* ARecord)
{
    TIoDataFields* fields = ARecord->IoDataFields();
    const TIo_DataType state = IoMainState();
    TReferenceIDs* ids = FDrawing ? FDrawing->ReferenceIDs() : nullptr;
    Integer indexes[3];
    bool any = false;
    for (int k = 0; k < 3; ++k) {
        indexes[k] = GetIntegerData(fields, AspectFields[k]);
        // An index of 0 names nothing. With three zeros no designation object is made at all.
        any = any || indexes[k] != 0;
    }
    // Uses ids without a test, so both callers below check it first. It sets all three aspects,
    // including those whose index is 0.
    auto assign = [ids, &indexes](TObjectRefID* AID) {
        for (int k = 0; k < 3; ++k)
            AID->Aspects()->AddOrSetValue(AspectOrder[k],
                                          ids->IndexToID(AspectOrder[k], indexes[k]));
    };
    if (IsSymbolState(state)) {
        // The name may be the type's, which the symbol's end would copy.
        if (FSymbol)
            FSymbol->AddLibTypeTexts();
        TNameText* name = NameTextOf(FSymbol);
        if (!name)
            return;
        if (ids && any) {
            if (!name->ReferenceID())
                name->InitReferenceID();
            assign(name->ReferenceID());
        }
        // Set whether or not there was an index, because a record may be written for the sub name
        // alone.
        name->SetSubName(GetString(fields, df_SubName));
        return;
    }
    if (state != io_PageData || !ids || !any || !FCurPage)
        return;
    // A frame just read takes the record for itself; only without one does it go to the page.
    if (auto* frame = dynamic_cast<TRefFrame*>(FLine); frame && frame->Name()) {
        TNameText* name = frame->Name();
        if (!name->ReferenceID())
            name->InitReferenceID();
        assign(name->ReferenceID());
        // Each description text gets the same ID object for its aspect as the frame's name, not a
        // copy. An aspect the name lacks is entered as null.
        frame->DescrTexts().ForEach([name](TAspectKind AAspect, TAspectDescrText* AText) {
            if (!AText)
                return;
            if (!AText->ReferenceID())
                AText->InitReferenceID();
            TReferenceID* id = nullptr;
            name->ReferenceID()->Aspects()->TryGetValue(AAspect, id);
            AText->ReferenceID()->Aspects()->AddOrSetValue(AAspect, id);
        });
    } else if (!FCurPage->ReferenceID()) {
        FCurPage->InitReferenceID();
        assign(FCurPage->ReferenceID());
    }
}

// --- Writing ----------------------------------------------------------------------------------

bool TIoCadFile::WritesReferenceIndex(const TObjectRefID* AId) const
{
    // Tells in advance whether a designation has an index worth writing. It has to agree with the
    // test at the end of SaveAReferenceIdIndex, which leaves out a record whose indexes are all 0.
    const TReferenceIDs* ids = FDrawing ? FDrawing->ReferenceIDs() : nullptr;
    if (!ids || !AId)
        return false;
    return std::any_of(std::begin(AspectOrder), std::end(AspectOrder), [&](TAspectKind AAspect) {
        TReferenceID* id = nullptr;
        AId->Aspects()->TryGetValue(AAspect, id);
        return id && ids->IDToIndex(AAspect, id) != 0;
    });
}

// Writes one symbol, placed or header. The save members are set before the record is written
// because the routines for pins, references and joins find their symbol through them.
void TIoCadFile::SaveASymbol(TIODataType* ARecord, TGdrSymbol* ASymbol)
{
    // The reader finds the type by its name, so a symbol without one could not be made again.
    if (!ASymbol->LibType() || IsBlank(ASymbol->LibType()->LibName()))
        return;
    FSaveSymbol = ASymbol;
    FSaveReference = ASymbol->Reference();
    FSaveSymbolPosition = ASymbol->Position();
    TIoDataFields* fields = ARecord->IoDataFields();
    SetString(fields, ASymbol->LibType()->LibName(), df_TheText);
    SetIntegerType(fields, ASymbol->Status(), df_Status);
    SetAPoint(fields, ASymbol->Position(), true);
    SetIntegerType(fields, ASymbol->Direction(), df_Direction);
    SetIntegerType(fields, ASymbol->Lay(), df_Layer);
    SetIntegerType(fields, ASymbol->AltPenWidth(), df_PenWidth);
    SetIntegerType(fields, Integer(ASymbol->AltPenIndex()), df_Color);
    SetString(fields, ASymbol->StringSymbolType(), df_SymbolType);
    const double scale = ASymbol->Scale();
    // The mirroring travels as the sign of the scale when that option is on: a mirrored symbol at
    // 2 is written as -2, and the reader sets the mirroring and takes 2.
    SetIntegerType(fields, FOptions.NegScaleIsMirror && ASymbol->HMirrored() ? -scale : scale,
                   df_Scale);
    SetIntegerType(fields, int(ASymbol->Orientation()), df_Orientation);
    SetIntegerType(fields, ASymbol->Quantity(), df_Quantity);
    SetIntegerType(fields, ASymbol->TotGroupIndex(), df_GroupIndex);
    SetIntegerType(fields, ASymbol->Tag(), df_TagNo);
    SetIntegerType(fields, ASymbol->State(), df_State);
    SetIntegerType(fields, ASymbol->InternalOleID(), df_OleID);
    SetIntegerType(fields, ASymbol->InternalID(), df_IntID);
    SetIntegerType(fields, 0, df_PermBit);
    SetIntegerType(fields, ASymbol->ObjGrpID(), df_ObjGrpID);
    SaveEncodedData(ARecord);
    // Cleared so that a later record does not take this symbol for its owner.
    FSaveSymbol = nullptr;
    FSaveReference = nullptr;
}

// Goes through the symbols in page order, with the one record filled anew for each. Outside the
// page and schematic sections there is no page to take them from.
void TIoCadFile::SaveSymbolCollection(TIODataType* ARecord)
{
    const TDrawingObjects* page =
        IoMainState() == io_PageData || IoMainState() == io_SchematicData ? FSavePage : nullptr;
    const TSymbols* symbols = page ? page->Symbols() : nullptr;
    for (int i = 0; symbols && i < symbols->Count() && IoErrorNo() == 0; ++i)
        SaveASymbol(ARecord, symbols->Symbol(i));
}

// The record's kind picks the header, 1 or 2; a page without that header writes nothing.
void TIoCadFile::SavePageHeader(TIODataType* ARecord)
{
    if (IoMainState() != io_PageData || !FSavePage)
        return;
    if (TGdrSymbol* header =
            FSavePage->GetPageHeaders(ARecord->io_DataType() == io_PageHeader1Data ? 1 : 2))
        SaveASymbol(ARecord, header);
}

// Writes the pins of whatever the section is about: the symbol being saved, or the figure
// SaveObjectsFigure gives. For each pin the save members point at it and its reference, for the
// records that belong to the pin.
void TIoCadFile::SaveConnectionCollection(TIODataType* ARecord)
{
    const TIo_DataType state = IoMainState();
    const TConnections* pins = nullptr;
    if (IsSymbolState(state))
        pins = FSaveSymbol ? FSaveSymbol->Connections() : nullptr;
    else if (const TFigurObject* figure = SaveObjectsFigure())
        pins = figure->Connections();
    const TJoins* joins = IsSymbolState(state) && FSavePage ? FSavePage->Joins() : nullptr;
    TIoDataFields* fields = ARecord->IoDataFields();
    // The loop puts each pin's reference in this member, so the symbol's own is kept here and
    // restored after the last pin.
    TReference* symbolReference = FSaveReference;
    for (int i = 0; pins && i < pins->Count() && IoErrorNo() == 0; ++i) {
        TConnection* pin = pins->GetItem(i);
        FSaveConnection = pin;
        FSaveConPosition = pin->Position();
        FSaveReference = pin->Reference();
        SetIntegerType(fields, pin->Status(), df_Status);
        SetAPoint(fields, pin->Position(), true);
        SetIntegerType(fields, pin->Lay(), df_Layer);
        SetIntegerType(fields, pin->IOStatusIndex(), df_IoStatus);
        SetString(fields, pin->IOStatusType(), df_IoType);
        SetIntegerType(fields, pin->InternalOleID(), df_OleID);
        SetIntegerType(fields, pin->InternalID(), df_IntID);
        SetIntegerType(fields, 0, df_PermBit);
        // Joins exist for pins of symbols on a page; 0 stands for a pin that is in none.
        if (IsSymbolState(state))
            SetIntegerType(fields, joins ? joins->JoinToIndex(pin) : 0, df_JoinIndex);
        SaveEncodedData(ARecord);
    }
    FSaveConnection = nullptr;
    FSaveReference = symbolReference;
}

// Writes the reference of a figure or of the pin being saved. FSaveReference is switched for the
// time of the record, so that its texts and contacts are taken from the same reference.
void TIoCadFile::SaveReferenceObject(TIODataType* ARecord)
{
    // A library type's own reference, when its record asks for the symbol reference there.
    TReference* saved = FSaveReference;
    if (ARecord->io_DataType() == io_SymbReference) {
        if (IoMainState() == io_LibTypeData)
            FSaveReference = FSaveLibType ? FSaveLibType->Reference() : nullptr;
        else if (IsSymbolState(IoMainState()))
            FSaveReference = FSaveSymbol ? FSaveSymbol->Reference() : nullptr;
    } else if (!FSaveConnection) {
        return;
    }
    TReference* ref = FSaveReference;
    if (ref) {
        TIoDataFields* fields = ARecord->IoDataFields();
        SetIntegerType(fields, ref->Status(), df_Status);
        SetIntegerType(fields, int(ref->RefType()), df_RefType);
        if (ref->LibType())
            SetString(fields, ref->LibType()->LibName(), df_LibType);
        // Only this kind has a place of its own, and the reader looks for one in no other.
        if (ref->RefType() == rt_FixedContactRef)
            SetAPoint(fields, ref->IOPosition(), true);
        SaveEncodedData(ARecord);
    }
    // Restored on the way without a reference too, so the caller finds the member as it left it.
    FSaveReference = saved;
}

// A reference holds either one text or a list with three slots, and the slots are written in
// order, so each text finds its slot again when read.
void TIoCadFile::SaveReferenceObjectText(TIODataType* ARecord)
{
    Q_UNUSED(ARecord);
    TReference* ref = FSaveReference;
    if (!ref || ref->RefType() == rt_None)
        return;
    if (auto* text = EntryAs<TGdrText>(ref->RefObject())) {
        SaveATextType(text);
    } else if (const TRefTextList* list = ref->RefTextListObject()) {
        for (Integer slot = 1; slot <= 3; ++slot)
            SaveATextType(list->GetAIORefText(slot));
    }
}

// A blank pre-text gets no record, and reading then leaves the reference as it is.
void TIoCadFile::SaveReferenceObjectPreText(TIODataType* ARecord)
{
    const TReference* ref = FSaveReference;
    if (!ref || !ref->RefTextObject() || IsBlank(ref->PreText()))
        return;
    SetString(ARecord->IoDataFields(), ref->PreText(), df_TheText);
    SaveEncodedData(ARecord);
}

namespace {

// A library type's number as the file gives it: among the types written (those marked used),
// which is how the reader numbers them; 0 for one that is not written.
int WrittenLibTypeNumber(const TLibTypes* ATypes, const TGdrLibType* AType)
{
    // With the first and third type used and the second not, the third is number 2 and the second
    // is 0.
    int number = 0;
    for (int i = 0; AType && AType->IsUsed() && i < ATypes->Count(); ++i) {
        const TGdrLibType* type = ATypes->LibType(i);
        number += type->IsUsed() ? 1 : 0;
        if (type == AType)
            return number;
    }
    return 0;
}

} // namespace

// Writes a record for each contact in the list, with page, symbol and library type as numbers from
// 1. StoreContactMirrorInSymbols resolves them and reads 0 as none.
void TIoCadFile::SaveReferenceContactList(TIODataType* ARecord)
{
    const TRefContactList* list = FSaveReference ? FSaveReference->RefContactListObject() : nullptr;
    if (!list || !FDrawing)
        return;
    TIoDataFields* fields = ARecord->IoDataFields();
    const TDocPages* pages = FDrawing->Pages();
    for (const TRefContactObj* entry : list->RefList()) {
        if (IoErrorNo() != 0)
            break;
        TDocPage* page = dynamic_cast<TDocPage*>(entry->Page());
        const int pageIndex = page ? PageIndexIn(pages, page) : 0;
        const TSymbols* symbols = page ? page->Symbols() : nullptr;
        // The added 1 makes the position count from 1 and turns a symbol that is not on the page
        // into 0.
        const int symbolIndex =
            symbols && entry->Symbol() ? symbols->IndexOf(entry->Symbol()) + 1 : 0;
        const int typeIndex = WrittenLibTypeNumber(FDrawing->LibTypes(), entry->LibType());
        String names;
        for (int k = 0; entry->Pins() && k < entry->Pins()->Count(); ++k)
            names += entry->Pins()->Strings(k) + u',';
        SetIntegerType(fields, pageIndex, df_PageIndex);
        SetIntegerType(fields, symbolIndex, df_SymbIndex);
        SetIntegerType(fields, typeIndex, df_LibType);
        SetString(fields, names, df_NameList);
        SetIntegerType(fields, entry->OrIndex(), df_index);
        SetIntegerType(fields, entry->GroupIndex(), df_GroupIndex);
        SetString(fields, entry->RefText(), df_TheText);
        SaveEncodedData(ARecord);
    }
}

// Writes where a signal symbol is joined, as the number of a line on the page and of a point. A
// symbol that is not joined gives no record.
void TIoCadFile::SaveSignalJoins(TIODataType* ARecord)
{
    if (!FSaveSymbol || !FSavePage)
        return;
    Integer line = 0;
    Integer point = 0;
    if (!FSaveSymbol->JoinSignalRefToIndexes(FSavePage->Lines(), line, point))
        return;
    SetIntegerType(ARecord->IoDataFields(), line, df_JoinIndex);
    SetIntegerType(ARecord->IoDataFields(), point, df_index);
    SaveEncodedData(ARecord);
}

// Writes the designation of a symbol's name, of a reference frame or of a page as one index for
// each aspect. For a symbol the record also carries the sub name.
void TIoCadFile::SaveAReferenceIdIndex(TIODataType* ARecord)
{
    TIoDataFields* fields = ARecord->IoDataFields();
    const TIo_DataType state = IoMainState();
    const TReferenceIDs* ids = FDrawing ? FDrawing->ReferenceIDs() : nullptr;
    const TObjectRefID* refId = nullptr;
    bool subName = false;
    if (IsSymbolState(state)) {
        const TNameText* name = NameTextOf(FSaveSymbol);
        if (!name)
            return;
        // Without the project's ID list the designation is left out, so wherever refId is set
        // below, ids is set as well.
        refId = ids ? name->ReferenceID() : nullptr;
        subName = !IsBlank(name->SubName());
        if (!refId && !subName)
            return;
        SetString(fields, name->SubName(), df_SubName);
    } else if (state == io_PageData && ids) {
        // Taken and cleared at once, so a designation handed over for a frame or page is written a
        // single time.
        refId = std::exchange(FSaveRefId, nullptr);
        if (!refId)
            return;
    } else {
        return;
    }
    bool any = false;
    for (int k = 0; refId && k < 3; ++k) {
        TReferenceID* id = nullptr;
        refId->Aspects()->TryGetValue(AspectOrder[k], id);
        // An aspect without an ID is written as 0, the value the reader counts as none.
        const Integer index = id ? ids->IDToIndex(AspectOrder[k], id) : 0;
        any = any || index != 0;
        SetIntegerType(fields, index, AspectFields[k]);
    }
    // The reader takes a record without an index as none (and an index naming nothing leaves
    // empty aspects): written, it would not come back, and one load would change the file.
    if (!any && !subName)
        return;
    SaveEncodedData(ARecord);
}
