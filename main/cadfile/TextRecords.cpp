// Text records: free texts, the text part of data fields, symbol, pin and part-line texts, the
// name and aspect texts of reference frames and the component texts of a page.

#include "cadfile/IoCadFile.h"
#include "cadfile/PageLoadJob.h"

#include "cadfile/FontConvert.h"
#include "designations/ProjectCallbacks.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "document/RefFrame.h"
#include "files/IoDataFields.h"
#include "files/KvnFiles.h"
#include "foundation/DefsObject.h"
#include "foundation/Geometry.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "model/CompTexts.h"
#include "model/DefTexts.h"
#include "model/EntryClass.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Connection.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"

#include <cmath>

namespace {

// The one mark handed to both conversions under ConvertKvnText: SlashMarksToGuillemets on reading,
// GuillemetsToSlashMarks on writing. Both must be given the same character for a text to come back
// unchanged.
constexpr QChar KvnMark = u'/';
// The marks of a default-text setting's value: shown or hidden, and its text format between two
// format marks (the tag marks' character).
constexpr QChar VisibleCode = u'+';
constexpr QChar InvisibleCode = u'-';
constexpr QChar TextFormatCode = u'\u00A4';

// Tests a range, so it holds only while the enum keeps the symbol name, type, article and function
// kinds side by side, with no other kind between them.
bool IsSymbolTextKind(TIo_DataType AKind)
{
    return AKind >= io_SymbolName && AKind <= io_SymbolFunction;
}

// Lists the types without pin texts, so a type that is not named here is taken to carry them.
// StorePinTextData leans on this: a page's own pin keeps the starting value st_Normal and passes.
bool CarriesPinTexts(TSymbolType AType)
{
    return AType != st_Signal && AType != st_WireNumber && AType != st_TestPoint &&
           AType != st_MultiSignal;
}

TMainTextType CheckedTextType(TMainTextType AType)
{
    return int(AType) > 15 ? tt_None : AType;
}

// Data fields go to a list the figure may not have yet.
void EnsureDataFields(TFigurObject* AFigure, const TGdrText* AText)
{
    if (AText->TextType() == tt_DataField && !AFigure->DataFieldList())
        AFigure->SetDataFields(new TDataFields());
}

// Restores the page's last line to its list however the record ends.
struct TLineTakenOut {
    // Both pointers must be set for the line to go back. Add puts it at the end, which is where
    // StoreLinePartData took it from, so the order of the lines is kept.
    TLines* Lines = nullptr;
    TGdrLine* Line = nullptr;
    ~TLineTakenOut()
    {
        if (Lines && Line)
            Lines->Add(Line);
    }
};

} // namespace

// In each set the second routine reads a record and the third writes one; the first stays empty
// for these kinds. Kinds listed together share their routines, which ask the record for its kind
// and pick the slot from that. Part-line texts are written by the symbol text routine but read by
// their own.
void TIoCadFile::RegisterTextRecords()
{
    using T = TIoCadFile;
    SetRecordRoutines({io_FreeText}, {nullptr, &T::StoreTextData, &T::SaveTextCollection});
    SetRecordRoutines({io_SymbolName, io_SymbolType, io_SymbolArticle, io_SymbolFunction},
                      {nullptr, &T::StoreTextData, &T::SaveASymbolText});
    SetRecordRoutines({io_PinName, io_PinFunction, io_PinLabel, io_PinDescription},
                      {nullptr, &T::StorePinTextData, &T::SaveAPinText});
    SetRecordRoutines({io_LineName, io_LineType, io_LineArticle, io_LineFunction},
                      {nullptr, &T::StoreLinePartData, &T::SaveASymbolText});
    SetRecordRoutines({io_LineQuantity}, {nullptr, &T::StoreLinePartData, &T::SaveALineQuantity});
    SetRecordRoutines({io_LineNameId, io_LineFuncDescr, io_LineLocDescr, io_LineProdDescr},
                      {nullptr, &T::StoreLineNameId, &T::SaveALineNameId});
    SetRecordRoutines({io_PageName, io_PageType, io_PageArticle, io_PageFunction},
                      {nullptr, &T::StoreCompText, &T::SaveCompText});
    SetRecordRoutines({io_TextTabel}, {nullptr, &T::StoreTextTabel, &T::SaveTextTabel});
}

// --- Reading ----------------------------------------------------------------------------------

TGdrText* TIoCadFile::InitText(const T3DLongPoint& APos, const String& AText, TIo_DataType AKind,
                               TColor APenIndex, TTextOrigin AOrigin, Integer ADirection,
                               Integer AHeight, Integer AWidth) const
{
    // The kind decides the class, and callers build on that: StoreTextData looks for a TNameText
    // to give it an owner type, and StoreLineNameId casts to one without a test. The caller owns
    // the returned text.
    TGdrText* text = nullptr;
    switch (AKind) {
    case io_DataField:
    case io_LineDataField:
        text = new TDataField(AText, AWidth, AHeight, ADirection, AOrigin, APenIndex, APos);
        break;
    case io_SymbolName:
        text =
            new TNameText(ot_Symbol, AText, AWidth, AHeight, ADirection, AOrigin, APenIndex, APos);
        break;
    case io_LineName:
        text = new TNameText(ot_Line, AText, AWidth, AHeight, ADirection, AOrigin, APenIndex, APos);
        break;
    case io_SignalRef:
    case io_SingleRef:
    case io_MultiRef:
        text = new TRefText(AText, AWidth, AHeight, ADirection, AOrigin, APenIndex, APos);
        break;
    default:
        text = new TGdrText(AText, AWidth, AHeight, ADirection, AOrigin, APenIndex, APos);
        break;
    }
    // Set after construction for every class alike, so the text type follows the record's kind
    // whichever constructor ran.
    text->SetTextType(GetTTextType(AKind));
    return text;
}

// Turns the fields of one record into a text that belongs to no figure yet. The store routines
// call it first and then decide where the text goes; if they return without releasing it, it is
// freed. Numbers outside their range are reported against the record and field they came from.
std::unique_ptr<TGdrText> TIoCadFile::InitStoreTextData(TIODataType* ARecord, TIo_DataType AKind)
{
    TIoDataFields* fields = ARecord->IoDataFields();
    String value = GetString(fields, df_TheText);
    if (FOptions.ConvertKvnText)
        value = SlashMarksToGuillemets(value, KvnMark);
    const Integer height = CheckedData(ARecord, df_TextHeight, 65535);
    Integer width = 0;
    // With a factor set, the width field is ignored and the width comes from the height: height
    // 250 and factor 0.8 give 200. A result above 65535, such as 50000 times 1.5, is reported
    // against the height, since that is the field it was worked out from.
    if (FOptions.TextHeightToWidth > 0) {
        width = Integer(std::lround(height * FOptions.TextHeightToWidth));
        if (width > 65535)
            RangeError(ARecord, df_TextHeight, height);
    } else {
        width = CheckedData(ARecord, df_TextWidth, 65535);
    }
    // Just these three kinds lose their outer blanks; other texts keep them, as blanks may be part
    // of what is drawn.
    if (AKind == io_SymbolName || AKind == io_SymbolArticle || AKind == io_PinName)
        value = value.trimmed();
    // An origin outside 0 to 8 is pulled to the nearest end, so 12 becomes 8 and -1 becomes 0. It
    // does not stop the load, unlike a layer out of range below.
    std::unique_ptr<TGdrText> text(
        InitText(Get3DLongPoint(fields, df_X1Pos, df_Y1Pos, df_Z1Pos), value, AKind,
                 TColor(GetPenColorIndex(fields)),
                 TTextOrigin(std::clamp(GetIntegerData(fields, df_TextOrigin), 0, 8)),
                 GetIntegerData(fields, df_Direction), height, width));
    const Integer layer = GetLayer(fields);
    // Tested before the cast to Byte, which would otherwise turn layer 256 into 0 without a word.
    if (layer < 0 || layer > 255)
        RangeError(ARecord, df_Layer, layer);
    text->SetLay(Byte(layer));
    text->SetStatus(CheckedStatus(ARecord));
    text->SetTextOutLine(
        EnumValue(GetIntegerData(fields, df_TextOutLine), tb_None, tb_RoundRect, tb_None));
    text->SetFontNo(CheckedData(ARecord, df_TextFontNo, 65535));
    // Needs the font number set just above, as only texts in font 0 of an ASCII file go through
    // the font map. It also has to run before SplitTagText, so that the split sees the converted
    // text.
    if (FFontConvert && kvnFile() && kvnFile()->IsReadingASCII() && text->FontNo() == 0 &&
        !text->TheText().isEmpty())
        text->SetTheText(FFontConvert->Convert(text->TheText()));
    text->SetFieldWidth(CheckedData(ARecord, df_FieldWidth, 255));
    const Integer tag = GetIntegerData(fields, df_TagNo);
    text->SetTagNo(tag);
    // Tag number 0 leaves the text whole.
    if (tag != 0)
        text->SplitTagText();
    const Integer link = GetIntegerData(fields, df_LinkId);
    text->SetLinkID(link);
    // A page read as a job notes its highest link in the job and leaves the drawing alone.
    // HasTextLinkId lets the first link count whatever its value: after -7 and then -3 the highest
    // is -3, not the number the field started with.
    if (FPageJob) {
        // The project's highest link is raised when the page takes its place.
        if (!FPageJob->HasTextLinkId || link > FPageJob->MaxTextLinkId)
            FPageJob->MaxTextLinkId = link;
        FPageJob->HasTextLinkId = true;
    } else if (FDrawing && link > FDrawing->MaxTextLinkId) {
        FDrawing->MaxTextLinkId = link;
    }
    text->SetState(GetIntegerData(fields, df_State));
    text->SetObjGrpID(GetIntegerData(fields, df_ObjGrpID));
    return text;
}

// The main state tells which figure is open and so where the text goes. The text is held by the
// unique_ptr until a figure takes it, so each early return simply drops it.
void TIoCadFile::StoreTextData(TIODataType* ARecord)
{
    const TIo_DataType kind = ARecord->io_DataType();
    std::unique_ptr<TGdrText> text = InitStoreTextData(ARecord, kind);
    // Asked only after the record was turned into a text, so a skipped record still has its ranges
    // checked and its link counted.
    if (SkipData())
        return;
    if (IsSymbolTextKind(kind) && int(text->TextType()) > 15)
        text->SetTextType(tt_None);
    // The article is still stored in its slot; the option only marks it invisible.
    if (kind == io_SymbolArticle && FOptions.SymbolArticleOff)
        text->SetInvisible(true);
    const TIo_DataType state = IoMainState();
    const bool symbolText = IsSymbolTextKind(kind);
    // Taken from the record's kind and not from the text, so resetting the text type to tt_None
    // above does not change the slot number.
    const Integer type = Integer(GetTTextType(kind));
    switch (state) {
    case io_SymbolData:
    case io_PageHeader1Data:
    case io_PageHeader2Data:
        // A placed symbol's free texts and data fields are the copies of its library type.
        if (!symbolText)
            return;
        if (!FSymbol) {
            // The printed-circuit import gives a symbol file's texts to its last library type.
            const int types = FDrawing ? FDrawing->LibTypes()->Count() : 0;
            // No symbol is open here, so the texts are kept only in symbol mode with
            // AddConToCompName and at least one library type. The position is shifted by the
            // symbol offset before the text is stored.
            if (SymbolMode() && FOptions.AddConToCompName && types > 0) {
                TFigurObject* last = FDrawing->LibTypes()->LibType(types - 1);
                text->SetPosition(Offset3DPointCopy(text->Position(), false, IplSymbolOffset()));
                if (!last->SymbolTexts())
                    last->SetSymbolTexts(new TSymbolTexts(4));
                last->SymbolTexts()->SetSymbText(type, text.release());
            }
            return;
        }
        // Has to come before the text is handed over, and concerns signal names alone.
        if (kind == io_SymbolName && FSymbol->SymbolType1() == st_Signal)
            RenameOldVariant(text.get());
        if (auto* name = EntryAs<TNameText>(text.get()))
            name->SetOwnerType(FSymbol->SymbolObjectType());
        text->SetOwner(FSymbol);
        // Notes that this slot came from the file; SetLeftOutSymbolTexts later resets the slots
        // without a bit. The bounds keep the shift within the 32 bits of the mask.
        if (type >= 0 && type < 32)
            FSymbolTextsRead |= 1u << type;
        FSymbol->TextsToFill()->SetSymbText(type, text.release());
        return;
    case io_LibTypeData:
        if (!FLibType)
            return;
        // The name, type, article and function each have a fixed slot, while free texts and data
        // fields join the type's own list of texts.
        if (symbolText) {
            if (!FLibType->SymbolTexts())
                FLibType->SetSymbolTexts(new TSymbolTexts(4));
            if (type >= 0 && type < 32)
                FSymbolTextsRead |= 1u << type;
            FLibType->SymbolTexts()->SetSymbText(type, text.release());
        } else {
            // The data field list is made ready before the insert. The unique_ptr gives the text
            // up only once InsertText has returned.
            EnsureDataFields(FLibType, text.get());
            FLibType->InsertText(text.get());
            text.release();
        }
        return;
    case io_PageData:
    case io_SchematicData:
        // A line's data field belongs to the open line and is dropped if there is none. Symbol
        // texts met in a page state are dropped as well.
        if (kind == io_LineDataField) {
            if (FLine) {
                if (!FLine->DataFields())
                    FLine->SetDataFields(new TDataFields());
                FLine->DataFields()->Add(text.release());
            }
        } else if (!symbolText && FCurPage) {
            EnsureDataFields(FCurPage, text.get());
            FCurPage->InsertText(text.get());
            text.release();
        }
        return;
    default:
        return;
    }
}

void TIoCadFile::RenameOldVariant(TGdrText* AText)
{
    // Before 8.00 a signal's name could hold the character that now starts its variant. A blank
    // version is not taken for an old one (foreign files have none).
    TDefsObject* defs = Defs();
    // The version test lets only files with a known version below 8.00 through: 7.50 is renamed,
    // 8.00 is not.
    if (!defs || LoadedDrawingVersion.isEmpty() ||
        CompareDecimalText(LoadedDrawingVersion, QStringLiteral("8.00")) >= 0)
        return;
    String name = AText->TheText();
    const qsizetype at = name.indexOf(defs->VariantPreText());
    // Covers a name without the mark (-1) and one that starts with it (0); both stay as they are.
    if (at <= 0)
        return;
    const String old = name;
    // Only the first mark is replaced. If the mark were '#', "A#1" would become "A_1" and "A#1#2"
    // would become "A_1#2".
    name[at] = u'_';
    AText->SetTheText(name);
    // Collected for ShowRenamedVariants. The same old and new name is listed once, however many
    // symbols carry it.
    const String line = Format(GetLanguageText(2395), {old, name});
    if (!FRenamedVariants.contains(line))
        FRenamedVariants << line;
}

void TIoCadFile::ShowRenamedVariants()
{
    if (FRenamedVariants.isEmpty())
        return;
    // A silent read tells nobody.
    if (SilentMode) {
        FRenamedVariants.clear();
        return;
    }
    // The request takes its own copy of the lines and the list is emptied before the window opens,
    // so a later call does not show them again.
    TMemoWindowRequest request;
    request.Caption = GetLanguageText(1326);
    request.Width = 450;
    request.Height = 200;
    request.Lines = FRenamedVariants;
    FRenamedVariants.clear();
    ShowMemoWindow(request);
}

// A pin text record does not name its pin: it belongs to the last connection of the figure being
// read. The pin must therefore be stored before its texts, and no other pin may come between them.
// The order of the cases below matters, as the first one that fits decides even when it finds no
// pin.
void TIoCadFile::StorePinTextData(TIODataType* ARecord)
{
    const TIo_DataType kind = ARecord->io_DataType();
    std::unique_ptr<TGdrText> text = InitStoreTextData(ARecord, kind);
    if (SkipData())
        return;
    TConnection* pin = nullptr;
    TSymbolType type = st_Normal;
    if (IsSymbolMainState() && FSymbol) {
        type = FSymbol->SymbolType1();
        if (FSymbol->HasConnections())
            pin = FSymbol->Connections()->Last();
    } else if (IoMainState() == io_LibTypeData && FLibType) {
        type = FLibType->SymbolType1();
        if (FLibType->HasConnections())
            pin = FLibType->Connections()->Last();
    } else if (FOptions.AddConToCompName && FDrawing && !FSymbol &&
               (IoMainState() == io_None || IoMainState() == io_PageData ||
                IoMainState() == io_SchematicData)) {
        // With no symbol open, the owner is looked up by the last component name read. If no such
        // symbol is found the text is dropped; the page's own pins are not tried, since this
        // branch has already been taken.
        if (TGdrSymbol* owner = FDrawing->TextFindSymbol(true, tt_SymbolName, FLastCompName);
            owner && owner->HasConnections()) {
            type = owner->SymbolType1();
            pin = owner->Connections()->Last();
        }
    } else if ((IoMainState() == io_PageData || IoMainState() == io_SchematicData) && FCurPage &&
               FCurPage->HasConnections() && OwnDefinition()) {
        // A page's own pin (a free pin, or one of a symbol page) keeps the texts that follow it,
        // as a symbol pin does (the writer writes them): dropping them left the pin the defaults
        // of whenever it was read.
        pin = FCurPage->Connections()->Last();
    }
    if (!pin || !CarriesPinTexts(type))
        return;
    // The open pin gets the defaults of the slots left empty once its records end.
    if (!pin->PinTexts())
        pin->InitPinTexts(pin == FPinOfDefaults || !FDrawing ? nullptr : FDrawing->DefTexts());
    // If the pin has no set of texts even now, the text is freed on return.
    if (pin->PinTexts())
        pin->PinTexts()->SetPinText(Integer(GetTTextType(kind)), text.release());
}

// Serves the four part-line texts and the quantity. The first such record also turns a plain line
// into a part line, and later records then find it so.
void TIoCadFile::StoreLinePartData(TIODataType* ARecord)
{
    if (IoMainState() != io_PageData || !FCurPage)
        return;
    const TIo_DataType kind = ARecord->io_DataType();
    TIoDataFields* fields = ARecord->IoDataFields();
    std::unique_ptr<TGdrText> text;
    // A quantity record holds a number and no text, so the pointer stays empty. That is why the
    // quantity has to return before any code below uses the text.
    if (kind != io_LineQuantity) {
        text = InitStoreTextData(ARecord, kind);
        text->SetTextType(CheckedTextType(GetLineTTextType(kind)));
    }
    // The line is the open one, else the page's last, out of its list while the texts change.
    TLineTakenOut takenOut;
    // An open line is not in the page's list yet, so only a line taken from the list is put in
    // takenOut and added back. Any return below this point, or an exception, puts it back through
    // the destructor.
    TGdrLine* line = FLine;
    if (!line && FCurPage->HasLines()) {
        takenOut.Lines = FCurPage->Lines();
        takenOut.Line = takenOut.Lines->Line(takenOut.Lines->Count() - 1);
        takenOut.Lines->Extract(takenOut.Line);
        line = takenOut.Line;
    }
    if (!line)
        return;
    const String& version = LoadedDrawingVersion;
    // A blank version counts as a current one, here and in the 9.00 test below.
    const bool old820 =
        !version.isEmpty() && CompareDecimalText(version, QStringLiteral("8.20")) < 0;
    if (!line->PartLine()) {
        const bool old900 =
            !version.isEmpty() && CompareDecimalText(version, QStringLiteral("9.00")) < 0;
        // The page scale is passed only for files before 9.00; for others the factor is 1.0.
        line->PartLineSwitch(FDrawing ? FDrawing->DefTexts() : nullptr,
                             old900 ? FCurPage->Scale() : 1.0);
    }
    // Fetched after the switch above, when the line is sure to have been made a part line.
    TLineTexts* texts = line->LineTexts();
    if (kind == io_LineQuantity) {
        line->SetQuantity(GetRealData(fields, df_Quantity));
        return;
    }
    const TMainTextType slot = TMainTextType(Integer(GetTTextType(kind)));
    // For files before 8.20 only the wording is taken over. The line keeps the place and look its
    // texts already have, and the text read from the record is freed.
    if (old820) {
        texts->SetLineString(slot, text->TheText());
        return;
    }
    switch (kind) {
    case io_LineName:
        texts->SetNameText(text.release());
        break;
    case io_LineType:
        texts->SetTypeText(text.release());
        break;
    case io_LineArticle:
        texts->SetArticleText(text.release());
        break;
    default:
        texts->SetFunctionText(text.release());
        break;
    }
}

// Handles a reference frame's name and its three aspect texts. They apply to the open line only;
// without one the record is ignored.
void TIoCadFile::StoreLineNameId(TIODataType* ARecord)
{
    if (IoMainState() != io_PageData || !FLine)
        return;
    // Read as a symbol name on purpose: that kind makes InitText build a TNameText, which the cast
    // below depends on, and it trims the value.
    std::unique_ptr<TGdrText> text = InitStoreTextData(ARecord, io_SymbolName);
    // A plain line becomes a reference frame at its first such record. The static cast that
    // follows relies on FLine pointing to a TRefFrame after this call.
    if (!dynamic_cast<TRefFrame*>(FLine))
        ToggleRefFrame(FLine);
    auto* frame = static_cast<TRefFrame*>(FLine);
    auto* name = static_cast<TNameText*>(text.get());
    name->SetOwnerType(ot_RefFrame);
    const TIo_DataType kind = ARecord->io_DataType();
    if (kind == io_LineNameId) {
        text.release();
        frame->SetName(name);
        return;
    }
    const TAspectKind aspect = kind == io_LineFuncDescr  ? asFunction
                               : kind == io_LineLocDescr ? asLocation
                                                         : asProduct;
    // An aspect text is another class, so the name text serves only as a source of values and is
    // freed at the end. A second record for the same aspect takes the place of the first.
    auto descr = std::make_unique<TAspectDescrText>(
        aspect, ot_RefFrame, name->TheText(), name->StoredWidth(), name->Height(),
        name->Direction(), name->Origin(), name->PenIndex(), name->Position());
    descr->CopyParms(name);
    frame->DescrTexts().AddOrSetValue(aspect, descr.release());
}

// Page component texts are kept as plain strings, so place, colour and size in the record are not
// looked at.
void TIoCadFile::StoreCompText(TIODataType* ARecord)
{
    const String value = GetString(ARecord->IoDataFields(), df_TheText);
    // Done before the state is tested, so the name is set even when no page takes the value.
    SetAName(value);
    if (IoMainState() != io_PageData || !FCurPage)
        return;
    if (!FCurPage->CompTexts())
        FCurPage->InitPageCompTexts();
    TCompTexts* texts = FCurPage->CompTexts();
    switch (ARecord->io_DataType()) {
    case io_PageName:
        texts->SetName(value);
        break;
    case io_PageType:
        texts->SetSymbType(value);
        break;
    case io_PageArticle:
        texts->SetArticle(value);
        break;
    default:
        texts->SetSymbFunction(value);
        break;
    }
}

// --- Writing ----------------------------------------------------------------------------------

void TIoCadFile::SetTextFields(TIODataType* ARecord, const TGdrText* AText, const String& AValue,
                               const T3DLongPoint& APos)
{
    // The counterpart of InitStoreTextData: the fields it reads are filled here. A field added to
    // one must be added to the other, or it is lost on the way through a file.
    TIoDataFields* fields = ARecord->IoDataFields();
    const TIo_DataType kind = ARecord->io_DataType();
    // Undoes the scaling done on reading: a width of 200 with factor 0.8 goes out as 250.
    Integer width = AText->StoredWidth();
    if (FOptions.TextHeightToWidth > 0)
        width = Integer(std::lround(width / FOptions.TextHeightToWidth));
    Integer layer = AText->Lay();
    // A layer option of 0 means that the text keeps its own layer. For names the second call wins:
    // options 5 and 7 give 7, while 5 and 0 give 5.
    auto over = [&layer](Byte ALayer) {
        if (ALayer)
            layer = ALayer;
    };
    if (kind == io_SymbolName) {
        over(FOptions.SymbolNameCompLayer);
        over(FOptions.SymbolNameSoldLayer);
    } else if (kind == io_SymbolType) {
        over(FOptions.SymbolTypeLayer);
    } else if (kind == io_SymbolArticle) {
        over(FOptions.SymbolArticleLayer);
    } else if (kind == io_SymbolFunction) {
        over(FOptions.SymbolFuncLayer);
    }
    SetString(fields, FOptions.ConvertKvnText ? GuillemetsToSlashMarks(AValue, KvnMark) : AValue,
              df_TheText);
    SetAPoint(fields, APos, true);
    SetIntegerType(fields, layer, df_Layer);
    // Colours go out as the signed numbers the reader takes: one read as negative (a damaged
    // file) would come back above the range and stop the next load.
    SetIntegerType(fields, Integer(AText->PenIndex()), df_Color);
    SetIntegerType(fields, AText->Height(), df_TextHeight);
    SetIntegerType(fields, width, df_TextWidth);
    SetIntegerType(fields, int(AText->Origin()), df_TextOrigin);
    SetIntegerType(fields, AText->Direction(), df_Direction);
    SetIntegerType(fields, AText->Status(), df_Status);
    SetIntegerType(fields, int(AText->TextOutLine()), df_TextOutLine);
    SetIntegerType(fields, AText->FontNo(), df_TextFontNo);
    SetIntegerType(fields, AText->FieldWidth(), df_FieldWidth);
    SetIntegerType(fields, AText->TagNo(), df_TagNo);
    SetIntegerType(fields, AText->LinkID(), df_LinkId);
    SetIntegerType(fields, AText->State(), df_State);
    SetIntegerType(fields, AText->ObjGrpID(), df_ObjGrpID);
}

// Single texts, symbol texts and pin texts come through here to be written, so the options on
// blank and invisible texts and on the simple format are applied in this one place.
void TIoCadFile::SaveAText(TIODataType* ARecord, TGdrText* AText)
{
    if (!AText || !ARecord->IoDataFields())
        return;
    if (!FOptions.SaveBlankTexts && IsBlank(AText->TheText()))
        return;
    // A text is left out if it is itself invisible or if the drawing hides its type. Without a
    // drawing, or with a type outside the table, the type counts as shown.
    if (!FOptions.SaveInvisibleTexts) {
        const int type = int(GetTTextType(ARecord->io_DataType()));
        const bool shown = !FDrawing || type < 0 || type >= int(FDrawing->VisibleTexts.size()) ||
                           FDrawing->VisibleTexts[size_t(type)];
        if (AText->Invisible() || !shown)
            return;
    }
    // In the full format the text goes out as one record, in the form SaveText gives it.
    if (!FOptions.SimpleTextFormat) {
        SetTextFields(ARecord, AText, AText->SaveText(), AText->Position());
        SaveEncodedData(ARecord);
        return;
    }
    // One record a line, each a line step further down along the text's direction.
    const TTextOrigin origin = AText->Origin();
    const Integer direction = AText->Direction();
    if (FSavePage && IoMainState() == io_PageData)
        AText->HandleTextCorner(FSavePage->TextCorner());
    // Data fields and signal references go out as the words they display, since the simple format
    // holds no more than the visible result.
    const auto* field = dynamic_cast<TDataField*>(AText);
    const bool display = field || AText->TextType() == tt_SignalRef;
    const String content = display ? AText->GetPASDisplayText() : AText->TheText();
    T3DLongPoint pos = AText->Position();
    const TIo_DataType state = IoMainState();
    // A data field's place counts from its symbol, so the symbol's position is added to get the
    // place on the page. In symbol mode it is left as it is.
    if (field && !SymbolMode() && FSaveSymbol &&
        (state == io_SymbolData || state == io_PageHeader1Data || state == io_PageHeader2Data)) {
        const T3DLongPoint at = FSaveSymbol->Position();
        pos = {pos.X + at.X, pos.Y + at.Y, pos.Z + at.Z};
    }
    // The line step is one and a half times the height, rounded and then times 100: height 25
    // gives 38 and so 3800.
    const double step = double(std::lround(AText->Height() * 1.5)) * 100;
    // Directions are tenths of a degree. Direction 0 gives a step of (0, -3800) for the height
    // above, and 900, a quarter turn, gives (3800, 0).
    const double angle = AText->Direction() * M_PI / 1800.0;
    const Integer dx = Integer(std::lround(step * std::sin(angle)));
    const Integer dy = Integer(std::lround(-step * std::cos(angle)));
    // "A^^B" yields three records, the middle one empty, so B still stands two steps below A. A
    // write error ends the loop, but the origin and direction are restored all the same.
    for (const String& part : content.split(u'^')) {
        if (IoErrorNo() != 0)
            break;
        SetTextFields(ARecord, AText, part, pos);
        SaveEncodedData(ARecord);
        pos = {pos.X + dx, pos.Y + dy, pos.Z};
    }
    AText->SetOrigin(origin);
    AText->SetDirection(direction);
}

// For callers that hold a text but no record: the text's own type selects the record. A type
// without a record is not written.
void TIoCadFile::SaveATextType(TGdrText* AText)
{
    if (!AText)
        return;
    if (TIODataType* record = GetIoDataType(Getio_DataType(AText->TextType())))
        SaveAText(record, AText);
}

// Writes a bare string through one reusable text whose place, size and colour stay zero; only the
// wording changes from call to call. Blank strings are left out here even when SaveBlankTexts is
// on.
void TIoCadFile::SaveATextString(TIODataType* ARecord, const String& AText)
{
    if (IsBlank(AText))
        return;
    if (!FInitText)
        FInitText = std::make_unique<TGdrText>(String(), 0, 0, 0, to_LB, 0, T3DLongPoint{});
    FInitText->SetTheText(AText);
    SaveAText(ARecord, FInitText.get());
}

// A figure without a list of texts writes nothing, and the loop ends at the first write error.
void TIoCadFile::SaveTextCollection(TIODataType* ARecord)
{
    const TFigurObject* figure = SaveObjectsFigure();
    const TTexts* texts = figure ? figure->Texts() : nullptr;
    for (int i = 0; texts && i < texts->Count() && IoErrorNo() == 0; ++i)
        SaveAText(ARecord, texts->Items(i));
}

// Finds the set of texts being written, from the part line for the line kinds and otherwise from
// the figure of the main state, and leaves it to SaveACmpText whether the text has to be written.
void TIoCadFile::SaveASymbolText(TIODataType* ARecord)
{
    const TIo_DataType kind = ARecord->io_DataType();
    const bool lineText = kind >= io_LineName && kind <= io_LineFunction;
    const TSymbolTexts* texts = nullptr;
    if (lineText) {
        texts = FSaveLineTexts;
    } else {
        switch (IoMainState()) {
        case io_SymbolData:
        case io_PageHeader1Data:
        case io_PageHeader2Data:
            texts = FSaveSymbol ? FSaveSymbol->SymbolTexts() : nullptr;
            break;
        case io_LibTypeData:
            texts = FSaveLibType ? FSaveLibType->SymbolTexts() : nullptr;
            break;
        default:
            break;
        }
    }
    if (!texts)
        return;
    // A library type's texts stand about its own origin; a part line's default texts are read
    // back at (0, 0, 0), so a blank one is left out only there (the last symbol written has no
    // bearing on a line).
    const T3DLongPoint at =
        lineText || IoMainState() == io_LibTypeData ? T3DLongPoint{} : FSaveSymbolPosition;
    // The same mapping from kind to slot as on reading. Line texts bring their own default to
    // compare with; for symbol texts nullptr makes SaveACmpText look it up.
    const Integer slot = Integer(GetTTextType(kind));
    SaveACmpText(ARecord, texts->GetSymbText(slot), at,
                 lineText ? LineTextReadDefault(slot) : nullptr);
}

// The set is built at the first call and kept for the lines that follow. Without default texts the
// result is nullptr, and the text is then written rather than left out.
const TGdrText* TIoCadFile::LineTextReadDefault(Integer ASlot)
{
    // A part line made by the reader gets its texts in the line-text form of the project's
    // defaults (centred, at 0, 0, 0), not the defaults as they stand.
    if (!FLineTextDefaults && FDrawing && FDrawing->DefTexts())
        FLineTextDefaults = std::make_unique<TLineTexts>(FDrawing->DefTexts(), 1.0);
    return FLineTextDefaults ? FLineTextDefaults->GetSymbText(ASlot) : nullptr;
}

void TIoCadFile::SaveAPinText(TIODataType* ARecord)
{
    const TPinTexts* texts = FSaveConnection ? FSaveConnection->PinTexts() : nullptr;
    if (texts)
        SaveACmpText(ARecord, texts->GetPinText(Integer(GetTTextType(ARecord->io_DataType()))),
                     FSaveConPosition);
}

// True only if a reader could rebuild the text from the default alone, so any wording at all means
// it must be written.
bool TIoCadFile::LeftOutAsDefault(const TGdrText* AText, const TGdrText* ADefault,
                                  const T3DLongPoint& ARefPos) const
{
    if (!IsBlank(AText->TheText()))
        return false;
    // Default positions count from the owner. With an owner at (1000, 2000, 0) and a default at
    // (0, 500, 0), a blank text at (1000, 2500, 0) can be left out, but one at (1000, 2600, 0)
    // cannot.
    const T3DLongPoint at = AText->Position();
    const T3DLongPoint def = ADefault->Position();
    if (at.X - ARefPos.X != def.X || at.Y - ARefPos.Y != def.Y || at.Z - ARefPos.Z != def.Z)
        return false;
    if (!AText->Compare(ADefault,
                        tc_PenIndex | tc_Origin | tc_Height | tc_Width | tc_OutLine | tc_FontNo))
        return false;
    // A name whose reference index is to be written needs its record even when blank, or the index
    // would be lost.
    const auto* name = EntryAs<const TNameText>(AText);
    return !(name && WritesReferenceIndex(name->ReferenceID()));
}

void TIoCadFile::SaveACmpText(TIODataType* ARecord, TGdrText* AText, const T3DLongPoint& ARefPos,
                              const TGdrText* ADefault)
{
    if (!AText)
        return;
    // A default given by the caller goes first; otherwise the project's default for the text's
    // type is used. In symbol mode, or with no default at all, nothing is left out on this ground.
    const TGdrText* defaults = ADefault;
    if (!defaults && FDrawing && FDrawing->DefTexts())
        defaults = FDrawing->DefTexts()->GetText(Integer(AText->TextType()));
    // A blank text where and as the default puts it is left out: the reader gives the default.
    if (SymbolMode() || !defaults || !LeftOutAsDefault(AText, defaults, ARefPos))
        SaveAText(ARecord, AText);
}

// The reading side of SaveACmpText. A slot that had no record was left out because it was blank
// and matched the default, so whatever the symbol holds there is replaced by that default.
void TIoCadFile::SetLeftOutSymbolTexts(TGdrSymbol* ASymbol)
{
    TSymbolTexts* texts = ASymbol->SymbolTexts();
    const TDefTexts* defaults = FDrawing ? FDrawing->DefTexts() : nullptr;
    // Nothing is left out when the block carried every text (the definition's name is not
    // looked at then: that took a thousand instructions a symbol).
    constexpr unsigned everyText =
        ((1u << (tt_SymbolFunction + 1)) - 1) & ~((1u << tt_SymbolName) - 1);
    // The mask has one bit for each type from tt_SymbolName to tt_SymbolFunction. Were these types
    // 1 to 4, it would be 31 without bit 0, that is 30. Bits of other types do not matter here.
    if ((FSymbolTextsRead & everyText) == everyText)
        return;
    // Other formats need not write a symbol's texts at all: there the type's stand.
    if (SymbolMode() || !texts || !defaults || !OwnDefinition())
        return;
    const T3DLongPoint at = ASymbol->Position();
    for (Integer type = tt_SymbolName; type <= tt_SymbolFunction; ++type) {
        TGdrText* text = texts->GetSymbText(type);
        // A text that came with the symbol stands as it was read.
        if (!text || (FSymbolTextsRead & (1u << type)))
            continue;
        const TGdrText* look = defaults->GetText(Integer(text->TextType()));
        if (!look || LeftOutAsDefault(text, look, at))
            continue;
        // The library type's own text: a project wrote the symbol's only when it was not this.
        const T3DLongPoint offset = look->Position();
        // Wording, place and look are set to exactly what LeftOutAsDefault compares. The two must
        // be changed together, or a text left out on writing would come back different.
        text->SetTheText(String());
        text->SetPosition({at.X + offset.X, at.Y + offset.Y, at.Z + offset.Z});
        text->SetPenIndex(look->PenIndex());
        text->SetOrigin(look->Origin());
        text->SetHeight(look->Height());
        text->SetWidth(look->StoredWidth());
        text->SetTextOutLine(look->TextOutLine());
        text->SetFontNo(look->FontNo());
    }
}

void TIoCadFile::SaveALineQuantity(TIODataType* ARecord)
{
    // A quantity of zero or less gets no record.
    if (FSaveLineQuantity > 0) {
        SetIntegerType(ARecord->IoDataFields(), FSaveLineQuantity, df_Quantity);
        SaveEncodedData(ARecord);
    }
}

void TIoCadFile::SaveALineNameId(TIODataType* ARecord)
{
    const TIo_DataType kind = ARecord->io_DataType();
    // The slot numbers follow a fixed order of name, function, location, product, and the code
    // that fills FSaveFrameTexts has to keep to it. Once a slot is emptied, SaveAText gets nullptr
    // and writes nothing.
    const int slot = kind == io_LineNameId      ? 0
                     : kind == io_LineFuncDescr ? 1
                     : kind == io_LineLocDescr  ? 2
                                                : 3;
    // Written once a line, also when the line goes out segment by segment.
    SaveAText(ARecord, std::exchange(FSaveFrameTexts[size_t(slot)], nullptr));
}

// Mirrors StoreCompText. Only the wording is of use to the reader, which is why the plain string
// routine is enough.
void TIoCadFile::SaveCompText(TIODataType* ARecord)
{
    const TCompTexts* texts = FSavePage ? FSavePage->CompTexts() : nullptr;
    if (!texts || IoMainState() != io_PageData)
        return;
    switch (ARecord->io_DataType()) {
    case io_PageName:
        SaveATextString(ARecord, texts->Name());
        break;
    case io_PageType:
        SaveATextString(ARecord, texts->SymbType());
        break;
    case io_PageArticle:
        SaveATextString(ARecord, texts->Article());
        break;
    default:
        SaveATextString(ARecord, texts->SymbFunction());
        break;
    }
}

void TIoCadFile::LoadFontMap(const String& AKeyboard)
{
    // The pointer is assigned only after the converter was built, so if the constructor throws,
    // the earlier one stays. Once set, InitStoreTextData uses it for ASCII texts in font 0.
    FFontConvert = std::make_unique<TFontConvert>(
        ProgramFolder() + QStringLiteral("KVNFONTMAP.DAT"), AKeyboard + QStringLiteral(".CHR"));
}

// Has to run before the texts are read. It returns false with the error set if the map cannot be
// converted; other kinds of exception pass on to the caller.
bool TIoCadFile::StartFontMap(const String& AHeaderLine)
{
    TDefsObject* defs = Defs();
    // Symbol files take the keyboard from the program's settings, or a blank one without them;
    // drawings name it in their header line.
    const String keyboard =
        IoLoadSymbolMode ? (defs ? defs->KeyBoard() : String()) : HeaderLineKeyboard(AHeaderLine);
    try {
        LoadFontMap(keyboard);
    } catch (const EConvertError& E) {
        // A damaged map ends the load naming it: no text is read through half a map.
        LastFileError = ProgramFolder() + QStringLiteral("KVNFONTMAP.DAT: ") + E.Message();
        SetIoDataError(IoExceptionError);
        return false;
    }
    return true;
}

// --- Default text settings --------------------------------------------------------------------

void TIoCadFile::StoreTextTabel(TIODataType* ARecord)
{
    if (!FDrawing || !FDrawing->DefTexts())
        return;
    const String value = GetString(ARecord->IoDataFields(), df_TheText);
    // The value is a start code, a visibility mark and a format between two format marks. For
    // "ABC+¤X¤" the marks stand at 4 and 6, the format is "X" and the code, still with its '+', is
    // "ABC+".
    const qsizetype open = value.indexOf(TextFormatCode);
    const qsizetype close = open >= 0 ? value.indexOf(TextFormatCode, open + 1) : -1;
    // With one format mark or none, close is -1 and the format stays empty. With none, the whole
    // value is taken as the code.
    const String format = close > open ? value.mid(open + 1, close - open - 1) : String();
    String code = open >= 0 ? value.left(open) : value;
    // Cuts "ABC+" to "ABC". A mark in first place does not count, so the code is never cut down to
    // nothing.
    for (QChar mark : {VisibleCode, InvisibleCode})
        if (const qsizetype at = code.indexOf(mark); at > 0)
            code.truncate(at);
    // Looked up in capitals, while code keeps the case it was written in, as that is needed below.
    TIODataType* kind = FindStartCode(code.toUpper());
    if (!kind || !IoDataTypeIsTTextType(kind->io_DataType()))
        return;
    const TIo_DataType textKind = kind->io_DataType();
    // The text takes the setting's look under the empty text of its kind; files before V16.5
    // give their pens by the old colour table.
    SetString(ARecord->IoDataFields(), String(), df_TheText);
    const String& version = LoadedDrawingVersion;
    // The palette setting is shared by all reading code, so it is put back both after a normal
    // return and when a bad field throws. A file with a blank version leaves it alone.
    const bool oldPens = OldColorPalette();
    if (!version.isEmpty() && CompareDecimalText(version, QStringLiteral("V16.5")) < 0)
        SetOldColorPalette(true);
    std::unique_ptr<TGdrText> text;
    try {
        text = InitStoreTextData(ARecord, textKind);
    } catch (...) {
        SetOldColorPalette(oldPens);
        throw;
    }
    SetOldColorPalette(oldPens);
    // The line kinds have text types of their own, set before the type is used to pick the slot.
    if (textKind >= io_LineName && textKind <= io_LineFunction)
        text->SetTextType(GetLineTTextType(textKind));
    const int type = int(text->TextType());
    // Handed over without release, so this object is still freed when the routine ends.
    FDrawing->DefTexts()->SetText(text.get());
    if (type >= 0 && type < MainTextTypeCount) {
        FDrawing->VisibleTexts[size_t(type)] = !value.contains(InvisibleCode);
        // True if the file wrote the code in capitals: "ABC" matches the start of the upper-case
        // code, "abc" does not. SaveTextTabel then writes it in the same manner.
        FDrawing->UpperCaseTexts[size_t(type)] =
            kind->IoDecodeData()->UpperCommandStartCode().startsWith(code);
        FDrawing->TextFormats[size_t(type)] = format;
    }
}

// Writes one record for each text type that has a default, and only in the schematic block.
void TIoCadFile::SaveTextTabel(TIODataType* ARecord)
{
    if (!FDrawing || !FDrawing->DefTexts() || IoMainState() != io_SchematicData)
        return;
    for (int type = tt_FreeText; type < MainTextTypeCount && IoErrorNo() == 0; ++type) {
        TGdrText* text = FDrawing->DefTexts()->GetText(type);
        const TIODataType* kind = GetIoDataType(Getio_DataType(TMainTextType(type)));
        const TIoDecodeData* codes = kind ? kind->IoDecodeData() : nullptr;
        // A default whose own type differs from the index is passed over, so a setting is not
        // written under another type's code. Types without a start code cannot be named in the
        // file at all.
        if (!text || int(text->TextType()) != type || !codes || codes->CommandStartCode().isEmpty())
            continue;
        const String start = FDrawing->UpperCaseTexts[size_t(type)]
                                 ? codes->CommandStartCode().toUpper()
                                 : codes->CommandStartCode();
        // Builds what StoreTextTabel takes apart: a hidden type with code "ABC" and no format
        // becomes "ABC-¤¤".
        const String value = start +
                             (FDrawing->VisibleTexts[size_t(type)] ? VisibleCode : InvisibleCode) +
                             TextFormatCode + FDrawing->TextFormats[size_t(type)] + TextFormatCode;
        // Goes past SaveAText on purpose, as its filters would drop the setting of a hidden type,
        // and the setting is what tells the reader that the type is hidden.
        SetTextFields(ARecord, text, value, text->Position());
        SaveEncodedData(ARecord);
    }
}
