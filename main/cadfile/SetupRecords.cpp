// The setup records of a project and its pages: contact-reference setup, the page reference
// frame and the database data the project keeps in its file.

#include "cadfile/IoCadFile.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "document/PageReference.h"
#include "files/IoDataFields.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/LogMessages.h"
#include "foundation/TextUtils.h"
#include "model/DefTexts.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "symbols/ContactRef.h"

// In each triple the second routine takes in a record that was read and the third writes it. The
// first place is for an opening step, such as symbols have in InitASymbol; these records have
// none.
void TIoCadFile::RegisterSetupRecords()
{
    using T = TIoCadFile;
    SetRecordRoutines({io_ContactRefDefCommand},
                      {nullptr, &T::StoreContactRefSetup, &T::SaveContactRefSetup});
    SetRecordRoutines({io_RefDataCommand},
                      {nullptr, &T::StoreReferenceData, &T::SaveReferenceData});
    // One pair of routines serves the column names, the assigned fields and the rows. Both tell
    // the kinds apart by the record's data type, and whatever is neither command nor index is
    // handled as a row.
    SetRecordRoutines({io_DatabaseCommand, io_DatabaseIndex, io_DatabaseList},
                      {nullptr, &T::StoreDatabaseData, &T::SaveDatabaseData});
}

// --- Contact-reference setup ------------------------------------------------------------------

void TIoCadFile::StoreContactRefSetup(TIODataType* ARecord)
{
    // Without a project, or a setup object in it, the record is passed over without an error.
    TContactRefData* data = FDrawing ? FDrawing->ContactRef() : nullptr;
    if (!data)
        return;
    TIoDataFields* fields = ARecord->IoDataFields();
    data->SetContactRefOn(GetIntegerData(fields, df_Status) > 0);
    // Clamped before the cast, so a value outside the range still gives one within 0 to 8: 12
    // becomes 8 and -1 becomes 0.
    data->SetPinTextPos(TTextOrigin(std::clamp(GetIntegerData(fields, df_Origin), 0, 8)));
    // The limit is the largest value a Word can hold; the bare cast would turn 65536 into 0.
    data->SetPinNameHeight(Word(CheckedData(ARecord, df_TextHeight, 65535)));
    data->SetRefTextPos(TTextOrigin(std::clamp(GetIntegerData(fields, df_TextOrigin), 0, 8)));
    data->SetRefSymbolWidth(GetIntegerData(fields, df_FieldWidth));
    data->SetRefSymbolDist(GetIntegerData(fields, df_Distance));
}

// Written in the schematic section only, while the reading side takes the record in whatever
// section it stands. The fields must stay the same in both.
void TIoCadFile::SaveContactRefSetup(TIODataType* ARecord)
{
    const TContactRefData* data = FDrawing ? FDrawing->ContactRef() : nullptr;
    if (!data || IoMainState() != io_SchematicData)
        return;
    TIoDataFields* fields = ARecord->IoDataFields();
    SetIntegerType(fields, data->ContactRefOn() ? 1 : 0, df_Status);
    SetIntegerType(fields, int(data->PinTextPos()), df_Origin);
    SetIntegerType(fields, data->PinNameHeight(), df_TextHeight);
    SetIntegerType(fields, int(data->RefTextPos()), df_TextOrigin);
    SetIntegerType(fields, data->RefSymbolWidth(), df_FieldWidth);
    SetIntegerType(fields, data->RefSymbolDist(), df_Distance);
    SaveEncodedData(ARecord);
}

// --- Page reference frame ---------------------------------------------------------------------

void TIoCadFile::StoreReferenceData(TIODataType* ARecord)
{
    // The frame belongs to the page being read, so a record met before there is a page, or outside
    // the page section, has no owner and is ignored.
    TPageReference* frame = FCurPage ? FCurPage->PageReference() : nullptr;
    if (!frame || IoMainState() != io_PageData)
        return;
    TIoDataFields* fields = ARecord->IoDataFields();
    frame->SetStatus(CheckedStatus(ARecord));
    frame->SetMainRef(TMainRefDir(std::clamp(GetIntegerData(fields, df_Direction), 0, 2)));
    // One row for each ruler, naming the fields that hold its values, so that both go through the
    // same loop. SaveReferenceData lists the same fields in its arrays; a field changed here must
    // be changed there too.
    struct TAxis {
        TBasePageRef* Ruler;
        TDataFieldDefs X, Y, Status, Value, Spacing, Number, SymbPos;
    };
    // Both positions are whole points: the digit in the field name tells the ruler, so X1 and Y1
    // place the X ruler and X2 and Y2 the Y ruler.
    const TAxis axes[] = {
        {frame->XRef(), df_X1Pos, df_Y1Pos, df_XStatus, df_XValue, df_XSpacing, df_XNumber,
         df_XSymbPos},
        {frame->YRef(), df_X2Pos, df_Y2Pos, df_YStatus, df_YValue, df_YSpacing, df_YNumber,
         df_YSymbPos},
    };
    for (const TAxis& axis : axes) {
        if (!axis.Ruler)
            continue;
        axis.Ruler->SetPosition(GetLongPoint(fields, axis.X, axis.Y));
        axis.Ruler->SetStatus(CheckedStatus(ARecord, axis.Status));
        axis.Ruler->SetFirstRef(GetString(fields, axis.Value));
        axis.Ruler->SetSpacing(GetIntegerData(fields, axis.Spacing));
        axis.Ruler->SetNumber(GetIntegerData(fields, axis.Number));
        axis.Ruler->SetRefPosition(GetIntegerData(fields, axis.SymbPos));
    }
}

// Writes either the frame record or, in the simple text format, just the labels of the two rulers.
// The simple format leaves before a field of the record is filled.
void TIoCadFile::SaveReferenceData(TIODataType* ARecord)
{
    const TPageReference* frame = FSavePage ? FSavePage->PageReference() : nullptr;
    if (!frame || IoMainState() != io_PageData)
        return;
    const TBasePageRef* rulers[] = {frame->XRef(), frame->YRef()};
    if (FOptions.SimpleTextFormat) {
        SaveReferenceFrameTexts(rulers[0], tt_XPageRef);
        SaveReferenceFrameTexts(rulers[1], tt_YPageRef);
        return;
    }
    TIoDataFields* fields = ARecord->IoDataFields();
    SetIntegerType(fields, frame->Status(), df_Status);
    SetIntegerType(fields, int(frame->MainRef()), df_Direction);
    // Parallel arrays: index 0 is the X ruler and index 1 the Y ruler, in the order of rulers
    // above.
    const TDataFieldDefs xs[] = {df_X1Pos, df_X2Pos};
    const TDataFieldDefs ys[] = {df_Y1Pos, df_Y2Pos};
    const TDataFieldDefs statuses[] = {df_XStatus, df_YStatus};
    const TDataFieldDefs values[] = {df_XValue, df_YValue};
    const TDataFieldDefs spacings[] = {df_XSpacing, df_YSpacing};
    const TDataFieldDefs numbers[] = {df_XNumber, df_YNumber};
    const TDataFieldDefs positions[] = {df_XSymbPos, df_YSymbPos};
    for (int k = 0; k < 2; ++k) {
        const TBasePageRef* ruler = rulers[k];
        if (!ruler)
            continue;
        // Plain page coordinates: the rulers lie on the sheet, not among the objects.
        SetIntegerType(fields, ruler->Position().X, xs[k]);
        SetIntegerType(fields, ruler->Position().Y, ys[k]);
        SetIntegerType(fields, ruler->Status(), statuses[k]);
        SetString(fields, ruler->FirstRef(), values[k]);
        SetIntegerType(fields, ruler->Spacing(), spacings[k]);
        SetIntegerType(fields, ruler->Number(), numbers[k]);
        SetIntegerType(fields, ruler->RefPosition(), positions[k]);
    }
    SaveEncodedData(ARecord);
}

// Writes one text for each label of a ruler, with the position and wording the ruler itself
// computes. A missing or inactive ruler gives no texts.
void TIoCadFile::SaveReferenceFrameTexts(const TBasePageRef* ARuler, TMainTextType AType)
{
    if (!ARuler || !ARuler->Active())
        return;
    // Formats without a frame record get its labels as texts in the project's default look.
    const TGdrText* look =
        FDrawing && FDrawing->DefTexts() ? FDrawing->DefTexts()->GetText(AType) : nullptr;
    // A single text, owned here, is refilled for label after label. It is a copy, so the project's
    // default text keeps its own wording and position.
    std::unique_ptr<TGdrText> text(
        look ? look->Copy() : new TGdrText(String(), 0, 250, 0, to_LB, 0, T3DLongPoint{}));
    text->SetTextType(AType);
    // Labels are numbered from 0, so a ruler with 4 of them gives 0 to 3. The first write error
    // ends the loop.
    for (Integer i = 0; i < ARuler->Number() && IoErrorNo() == 0; ++i) {
        T3DLongPoint at;
        String label;
        ARuler->GetRefTextAndPos(i, at, label);
        text->SetTheText(label);
        text->SetPosition(at);
        SaveATextType(text.get());
    }
}

// --- Database data ----------------------------------------------------------------------------

void TIoCadFile::StoreDatabaseData(TIODataType* ARecord)
{
    // The database data is reached through an interface; an object that does not implement it
    // gives null here, and the record is skipped.
    auto* data = FDrawing ? dynamic_cast<IProjectDatabaseData*>(FDrawing->DatabaseData()) : nullptr;
    if (!data)
        return;
    TIoDataFields* fields = ARecord->IoDataFields();
    switch (ARecord->io_DataType()) {
    case io_DatabaseCommand:
        // The names are one text parted by semicolons, as SaveDatabaseData joins them: A;B gives
        // the two columns A and B.
        data->SetColumns(GetString(fields, df_FieldNames).split(u';'));
        break;
    case io_DatabaseIndex:
        data->SetAssignedFields(GetString(fields, df_index));
        break;
    default:
        data->AddRow(GetString(fields, df_TheText));
        break;
    }
}

// Called once for each of the three record kinds, with the collected columns kept in
// FSaveDbColumns between the calls. The column record starts a fresh collection and the row record
// drops it, so the rows have to come last.
void TIoCadFile::SaveDatabaseData(TIODataType* ARecord)
{
    auto* data = FDrawing ? dynamic_cast<IProjectDatabaseData*>(FDrawing->DatabaseData()) : nullptr;
    TDefsObject* defs = Defs();
    // Missing settings do not stop the writing; only settings that are there and turn the database
    // fields off do.
    if (!data || !data->HasData() || IoMainState() != io_SchematicData ||
        (defs && !defs->GetDBFieldsInPro()))
        return;
    TIoDataFields* fields = ARecord->IoDataFields();
    // The columns are collected once a save, for the three records.
    if (ARecord->io_DataType() == io_DatabaseCommand || !FSaveDbColumns) {
        FSaveDbColumns = QStringList();
        if (!data->CollectSaveColumns(*FSaveDbColumns)) {
            LogMessage(QStringLiteral("%1: the database columns to keep in the project could not "
                                      "be collected; none are written")
                           .arg(SaveFileName()));
            // The emptied list stays set, so the records that follow use it instead of collecting,
            // and logging, a second time.
            FSaveDbColumns->clear();
        }
    }
    const QStringList& columns = *FSaveDbColumns;
    switch (ARecord->io_DataType()) {
    case io_DatabaseCommand:
        SetString(fields, columns.join(u';'), df_FieldNames);
        SaveEncodedData(ARecord);
        break;
    case io_DatabaseIndex:
        SetString(fields, data->AssignedFields(columns), df_index);
        SaveEncodedData(ARecord);
        break;
    default:
        // Rows count from 1, the last being RowCount itself. The same field is refilled for each
        // record.
        for (int row = 1; row <= data->RowCount() && IoErrorNo() == 0; ++row) {
            SetString(fields, data->RowText(row, columns), df_TheText);
            SaveEncodedData(ARecord);
        }
        // The next save must collect its columns anew, even if its first record is not the column
        // record.
        FSaveDbColumns.reset();
        break;
    }
}
