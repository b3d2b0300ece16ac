// Data fields (the field data that completes a data-field text, the values of a placed symbol's
// fields by index and their links) and object groups.

#include "cadfile/IoCadFile.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "files/IoDataFields.h"
#include "foundation/TextUtils.h"
#include "model/CompTexts.h"
#include "model/Line.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/DynBitPicture.h"
#include "symbols/ExtObj.h"
#include "symbols/LibType.h"
#include "symbols/ObjectGroups.h"
#include "symbols/OleObj.h"
#include "symbols/Symbol.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Bits of a field's status word: the first keeps a stored value from being taken over, the second
// makes the value the name of a library type, and the third is a wrap flag that StoreFieldData
// turns into a property and then clears.
constexpr Word ds_NoDataText = 0x2;
constexpr Word ds_LibTypeValue = 0x10;
constexpr Word ds_OldWrap = 0x20;

bool OneOf(Integer AValue, std::initializer_list<Integer> AList)
{
    return std::find(AList.begin(), AList.end(), AValue) != AList.end();
}

// A field data record carries no index; it belongs to the field appended last. Null for a missing
// or empty list, which makes the caller skip the record.
TDataField* LastField(const TDataFields* AFields)
{
    return AFields && AFields->Count() > 0 ? AFields->GetItem(AFields->Count() - 1) : nullptr;
}

} // namespace

void TIoCadFile::RegisterFieldRecords()
{
    using T = TIoCadFile;
    // The second entry of each set reads a record, the third writes it.
    SetRecordRoutines({io_DataField, io_LineDataField},
                      {nullptr, &T::StoreTextData, &T::SaveDataFieldCollection});
    SetRecordRoutines({io_FieldData}, {nullptr, &T::StoreFieldData, &T::SaveADataField});
    SetRecordRoutines({io_SFieldData},
                      {nullptr, &T::StoreSFieldData, &T::SaveSDataFieldCollection});
    // Links have no writing routine of their own: SaveSDataFieldCollection puts each link record
    // right behind the value record of its field.
    SetRecordRoutines({io_SLinkData}, {nullptr, &T::StoreSLinkData, nullptr});
    SetRecordRoutines({io_ObjGrpData}, {nullptr, &T::StoreObjGrpData, &T::SaveObjGrpCollection});
    SetRecordRoutines({io_PictureData}, {nullptr, &T::StorePictureData, &T::SavePictureCollection});
}

String TIoCadFile::DataFieldValue(const TDataField* AField)
{
    // A library type is shown by its name only if the pointer really is one and the status bit
    // says so; otherwise the field's own text is used. StoreSFieldData does the reverse and finds
    // the type by that name.
    if (const auto* type = dynamic_cast<const TGdrLibType*>(AField->DataPtr());
        type && (AField->DataStatus() & ds_LibTypeValue))
        return type->LibName();
    return AField->DataStr();
}

// --- Reading ----------------------------------------------------------------------------------

void TIoCadFile::StoreFieldData(TIODataType* ARecord)
{
    const TIo_DataType state = IoMainState();
    TDataField* field = nullptr;
    // Inside a library type the record completes that type's last field. On a page or schematic
    // the current line's last field comes first, and the page's last field is taken only when the
    // line has none.
    if (state == io_LibTypeData && FLibType)
        field = LastField(FLibType->DataFields());
    else if ((state == io_PageData || state == io_SchematicData) && FCurPage)
        field = FLine && FLine->DataFields() && FLine->DataFields()->Count() > 0
                    ? LastField(FLine->DataFields())
                    : LastField(FCurPage->DataFields());
    if (!field)
        return;
    TIoDataFields* fields = ARecord->IoDataFields();
    const String& version = LoadedDrawingVersion;
    // From 4.10 on this record does not touch the width, so the field keeps the one it already
    // has.
    if (LessThanVersion410)
        field->SetFieldWidth(GetIntegerData(fields, df_Dummy));
    field->SetPreText(GetString(fields, df_TheText));
    // A missing fill character becomes a blank, the same replacement SaveADataField makes when
    // writing.
    const QChar fill = GetChar(fields, df_FillChar);
    field->SetFillChar(fill.isNull() ? QChar(u' ') : fill);
    Word status = Word(GetIntegerData(fields, df_Status));
    if (LessThanVersion410 && (status & ds_OldWrap))
        field->SetWrapText(true);
    // Cleared for files of every version, so the old bit does not get into the stored status and
    // from there into the next save.
    status &= Word(~ds_OldWrap);
    const Integer number = GetIntegerData(fields, df_FieldType);
    field->SetDataNo(number);
    const String options = GetString(fields, df_Options);
    // The field number decides how the option text is read, so both go in together. Text that
    // cannot be converted is reported against the record, and the rest of the field is still read.
    try {
        field->SetOptionsEx(TDfOptions::CreateFromString(number, options));
    } catch (const EConvertError&) {
        RecordValueError(ARecord, df_Options, options);
    }
    // Fields of library types are definitions and take no value, as SaveADataField writes none for
    // them either.
    if ((state == io_PageData || state == io_SchematicData) && !(status & ds_NoDataText))
        field->SetDataText(GetString(fields, df_FieldData));
    if (DataLink)
        DataLink->LinkDataField(field, number);
    // The corrections below work on the local status only, and a file with a blank version gets
    // none of them.
    if (!version.isEmpty()) {
        // Up to and including 3.50, every field number except the listed ones gets the flag that
        // keeps line breaks.
        if (CompareDecimalText(version, QStringLiteral("3.50")) <= 0 &&
            !OneOf(number, {43, 62, 63, 64, 103, 113, 125, 153, 163, 201, 202, 203, 208, 211, 212,
                            213, 254}))
            status |= ds_KeepLineBreak;
        if (CompareDecimalText(version, QStringLiteral("6.50")) <= 0 &&
            OneOf(number, {28, 29, 32}) && (status & 0x100)) {
            // The flag moves from one bit to another for these three numbers: a status of 0x104
            // becomes 0x804.
            status &= Word(~0x100);
            status |= 0x800;
        }
        if (CompareDecimalText(version, QStringLiteral("7.10")) < 0 &&
            OneOf(number, {79, 109, 119, 131, 159, 169, 209, 219, 260})) {
            // For these numbers, bit 0x8000 is made to follow bit 0x800 before 7.10: 0x800 becomes
            // 0x8800, and 0x8000 alone becomes 0. None of them is among the numbers of the step
            // above, so the two steps do not affect each other.
            if (status & 0x800)
                status |= 0x8000;
            else
                status &= Word(~0x8000);
        }
    }
    // Set last, so the field receives the status with all corrections applied and not the raw
    // value of the file.
    field->SetDataStatus(status);
}

void TIoCadFile::StoreSFieldData(TIODataType* ARecord)
{
    const TIo_DataType state = IoMainState();
    // Values by index belong to a placed symbol or to one of the two page headers, which are read
    // as symbols as well.
    if ((state != io_SymbolData && state != io_PageHeader1Data && state != io_PageHeader2Data) ||
        !FSymbol)
        return;
    TIoDataFields* fields = ARecord->IoDataFields();
    const Integer index = GetIntegerData(fields, df_index);
    const TDataFields* list = FSymbol->DataFields();
    // Indexes in the file count from 1: with three fields, 1 to 3 are accepted and 3 means item 2.
    // A record for a field the symbol does not have is dropped.
    if (!list || index < 1 || index > list->Count())
        return;
    TDataField* field = list->GetItem(index - 1);
    const String value = GetString(fields, df_TheText);
    // The status the field already has decides what the text means: nothing at all, the name of a
    // library type to point to, or the plain value. A type name without a drawing to search leaves
    // the pointer null.
    if (field->DataStatus() & ds_NoDataText)
        field->SetDataPtr(nullptr);
    else if (field->DataStatus() & ds_LibTypeValue)
        field->SetDataPtr(FDrawing ? FDrawing->LibTypes()->FindType(value, 0, true, false)
                                   : nullptr);
    else
        field->SetDataText(value);
    field->SetTagNo(GetIntegerData(fields, df_TagNo));
}

void TIoCadFile::StoreSLinkData(TIODataType* ARecord)
{
    const TIo_DataType state = IoMainState();
    if ((state != io_SymbolData && state != io_PageHeader1Data && state != io_PageHeader2Data) ||
        !FSymbol || !FSymbol->DataFields())
        return;
    TIoDataFields* fields = ARecord->IoDataFields();
    const Integer index = GetIntegerData(fields, df_index);
    const TDataFields* list = FSymbol->DataFields();
    if (index < 1 || index > list->Count())
        return;
    TDataField* field = list->GetItem(index - 1);
    // The link stays as three numbers here; nothing is looked up, so the target need not have been
    // read yet.
    field->SetLinkPageIndex(GetIntegerData(fields, df_Plink));
    field->SetLinkSymbolIndex(GetIntegerData(fields, df_Slink));
    field->SetLinkConnectionIndex(GetIntegerData(fields, df_Clink));
}

void TIoCadFile::StoreObjGrpData(TIODataType* ARecord)
{
    if (!FCurPage || (IoMainState() != io_PageData && IoMainState() != io_SchematicData))
        return;
    TIoDataFields* fields = ARecord->IoDataFields();
    // Records of one number (a damaged file) stay in their order: reversed, every save would
    // swap them again.
    TObjGrp* group = FCurPage->ObjGrps()->AppendObjGrp(GetIntegerData(fields, df_ObjGrpID),
                                                       GetString(fields, df_TheText));
    group->SetStatus(GetIntegerData(fields, df_Status));
    // Plain numbers, not through the point offset.
    group->SetInsertPoint1({GetIntegerData(fields, df_X1Pos), GetIntegerData(fields, df_Y1Pos),
                            GetIntegerData(fields, df_Z1Pos)});
    group->SetInsertPoint2({GetIntegerData(fields, df_X2Pos), GetIntegerData(fields, df_Y2Pos),
                            GetIntegerData(fields, df_Z2Pos)});
}

void TIoCadFile::StorePictureData(TIODataType* ARecord)
{
    TIoDataFields* fields = ARecord->IoDataFields();
    const String name = GetString(fields, df_TheText);
    // A picture without a name is skipped before any object is made.
    if (IsBlank(name))
        return;
    const Cardinal status = CheckedStatus(ARecord);
    const T3DLongPoint at = Get3DLongPoint(fields, df_X1Pos, df_Y1Pos, df_Z1Pos);
    // Owned here until one of the insert calls below takes it; in any other state it is deleted on
    // return.
    std::unique_ptr<TExtObj> picture;
    // The status must be read first, since it chooses the class. An OLE object only gets its name
    // here and has no file to look for.
    if (status & eo_OleObject) {
        picture = std::make_unique<TOleObj>(at);
        picture->SetFilename(name);
    } else {
        // File names keep their case: the file system tells them apart.
        const String folder = QFileInfo(LoadedFileName).absolutePath();
        // An embedded picture gets its content from the blocks that StoreExtObjData reads later,
        // so an image that is absent at this point is worth a warning only for a linked one.
        const bool linked = !(status & eo_EmbeddedPicture);
        picture = std::make_unique<TDynBitPicture>(at, name, folder, linked, linked);
        if (linked && !picture->ValidPicture())
            AddWarning(NoPictureFound, name);
    }
    // Whether the image is there is the load's finding, not the file's.
    const bool valid = picture->ValidPicture();
    picture->SetStatus(status);
    picture->SetValidPicture(valid);
    picture->SetHeight(GetIntegerData(fields, df_TextHeight));
    picture->SetWidth(GetIntegerData(fields, df_TextWidth));
    picture->SetObjGrpID(GetIntegerData(fields, df_ObjGrpID));
    // The order of insertion matters: the picture blocks that follow are matched to the objects by
    // their order in the list.
    if (IoMainState() == io_PageData && FCurPage)
        FCurPage->InsertPicture(picture.release());
    else if (IoMainState() == io_SchematicData && FDrawing)
        FDrawing->InsertPicture(picture.release());
}

// --- Writing ----------------------------------------------------------------------------------

void TIoCadFile::SaveDataFieldCollection(TIODataType* ARecord)
{
    const TDataFields* fields = nullptr;
    // The same routine serves two record types: fields of the line being saved, or fields of the
    // figure whose objects are being saved. With neither at hand the list stays null and nothing
    // is written.
    if (ARecord->io_DataType() == io_LineDataField) {
        fields = FSaveLine ? FSaveLine->DataFields() : nullptr;
    } else if (const TFigurObject* figure = SaveObjectsFigure()) {
        fields = figure->DataFields();
    }
    for (int i = 0; fields && i < fields->Count() && IoErrorNo() == 0; ++i) {
        // SaveADataField finds its field through this member, so it must be set before the text is
        // written. It is reset after the loop, so that a later call does not write the last field
        // again.
        FSaveDataField = fields->GetItem(i);
        SaveAText(ARecord, FSaveDataField);
    }
    FSaveDataField = nullptr;
}

void TIoCadFile::SaveADataField(TIODataType* ARecord)
{
    TDataField* field = FSaveDataField;
    if (!field)
        return;
    TIoDataFields* fields = ARecord->IoDataFields();
    const TIo_DataType state = IoMainState();
    // What is written depends on the place: a library type gets the text before the value but no
    // value, a page gets both, and any other state gets the value only.
    if (state == io_LibTypeData || state == io_PageData)
        SetString(fields, field->PreStr(), df_TheText);
    if (state != io_LibTypeData)
        SetString(fields, DataFieldValue(field), df_FieldData);
    SetIntegerType(fields, field->DataNo(), df_FieldType);
    SetIntegerType(fields, field->FieldWidth(), df_Dummy);
    SetString(fields, field->FillCh().isNull() ? String(u' ') : String(field->FillCh()),
              df_FillChar);
    SetIntegerType(fields, field->DataStatus(), df_Status);
    SetString(fields, field->OptionsEx() ? field->OptionsEx()->AsString() : String(), df_Options);
    SaveEncodedData(ARecord);
}

void TIoCadFile::SaveSDataFieldCollection(TIODataType* ARecord)
{
    const TIo_DataType state = IoMainState();
    if ((state != io_SymbolData && state != io_PageHeader1Data && state != io_PageHeader2Data) ||
        !FSaveSymbol)
        return;
    const TDataFields* list = FSaveSymbol->DataFields();
    TIODataType* link = GetIoDataType(io_SLinkData);
    // Links need a usable link record type and a drawing to work out the indexes; without them the
    // values are still written.
    const bool withLinks = link && link->IoDecodeData() && FDrawing;
    TIoDataFields* fields = ARecord->IoDataFields();
    for (int i = 0; list && i < list->Count() && IoErrorNo() == 0; ++i) {
        const TDataField* field = list->GetItem(i);
        SetString(fields, DataFieldValue(field), df_TheText);
        // Counted from 1, as StoreSFieldData expects; the link record below repeats the same
        // number to name its field.
        SetIntegerType(fields, i + 1, df_index);
        SetIntegerType(fields, field->TagNo(), df_TagNo);
        SaveEncodedData(ARecord);
        Integer page = 0;
        Integer symbol = 0;
        Integer pin = 0;
        // The link record has its own field buffer and follows only if the field's link can be
        // expressed as indexes.
        if (withLinks && FDrawing->GetDataFieldLinkIndexes(field, page, symbol, pin)) {
            TIoDataFields* linkFields = link->IoDataFields();
            SetIntegerType(linkFields, i + 1, df_index);
            SetIntegerType(linkFields, page, df_Plink);
            SetIntegerType(linkFields, symbol, df_Slink);
            SetIntegerType(linkFields, pin, df_Clink);
            SaveEncodedData(link);
        }
    }
}

void TIoCadFile::SaveObjGrpCollection(TIODataType* ARecord)
{
    // Groups are written for pages only; in any other state the routine ends here.
    const TDrawingObjects* page = IoMainState() == io_PageData ? FSavePage : nullptr;
    if (!page || !page->ObjGrps())
        return;
    TIoDataFields* fields = ARecord->IoDataFields();
    for (const auto& group : *page->ObjGrps()) {
        if (IoErrorNo() != 0)
            break;
        SetString(fields, group->ObjGrpName(), df_TheText);
        SetIntegerType(fields, group->ObjGrpID(), df_ObjGrpID);
        SetIntegerType(fields, group->Status(), df_Status);
        const T3DLongPoint& p1 = group->InsertPoint1();
        const T3DLongPoint& p2 = group->InsertPoint2();
        // Written as plain numbers, because StoreObjGrpData reads them back without the point
        // offset.
        SetIntegerType(fields, p1.X, df_X1Pos);
        SetIntegerType(fields, p1.Y, df_Y1Pos);
        SetIntegerType(fields, p1.Z, df_Z1Pos);
        SetIntegerType(fields, p2.X, df_X2Pos);
        SetIntegerType(fields, p2.Y, df_Y2Pos);
        SetIntegerType(fields, p2.Z, df_Z2Pos);
        SaveEncodedData(ARecord);
    }
}

void TIoCadFile::SavePictureCollection(TIODataType* ARecord)
{
    const TExtObjs* pictures = nullptr;
    if (IoMainState() == io_PageData)
        pictures = FSavePage ? FSavePage->Pictures() : nullptr;
    else if (IoMainState() == io_SchematicData && FDrawing)
        pictures = FDrawing->Pictures();
    TIoDataFields* fields = ARecord->IoDataFields();
    // The list order must be kept, since SaveExtObjData later writes the contents in that order
    // without naming the object.
    for (int i = 0; pictures && i < pictures->Count() && IoErrorNo() == 0; ++i) {
        const TExtObj* picture = pictures->Items(i);
        SetString(fields, picture->Filename(), df_TheText);
        SetIntegerType(fields, picture->Status(), df_Status);
        SetAPoint(fields, picture->Position(), true);
        SetIntegerType(fields, picture->Height(), df_TextHeight);
        SetIntegerType(fields, picture->Width(), df_TextWidth);
        SetIntegerType(fields, picture->ObjGrpID(), df_ObjGrpID);
        SaveEncodedData(ARecord);
    }
}
