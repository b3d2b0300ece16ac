// The setup of list pages: the page's list master and its criteria, replace and repeat entries.

#include "cadfile/IoCadFile.h"

#include "document/DocPage.h"
#include "document/ListCriteria.h"
#include "document/ListMaster.h"
#include "files/IoDataFields.h"

#include <typeinfo>

// Binds the list-page records to their store and save methods and moves a page's list master, with
// its criteria, replace and repeat entries, between record fields and document objects. On
// reading, the master has to be on FCurPage before its entry records arrive, because an entry
// without a fitting master is skipped. On writing, the same fields are filled from FSavePage and
// sent out with SaveEncodedData, once per entry. Both directions do nothing unless IoMainState()
// is io_PageData. Entries belong to parts and connection masters; an index master is written with
// just its page function and status.
void TIoCadFile::RegisterListRecords()
{
    using T = TIoCadFile;
    // The three master records share one pair of methods. StoreMasterData goes by the class of the
    // page's master, SaveMasterData by that class and the record's type together.
    SetRecordRoutines({io_MasterData, io_MasterConnData, io_MasterIndexData},
                      {nullptr, &T::StoreMasterData, &T::SaveMasterData});
    SetRecordRoutines({io_Criteria}, {nullptr, &T::StoreCriteria, &T::SaveCriteria});
    SetRecordRoutines({io_ReplaceText}, {nullptr, &T::StoreReplaceTexts, &T::SaveReplaceTexts});
    SetRecordRoutines({io_RepeatText}, {nullptr, &T::StoreRepeatTexts, &T::SaveRepeatTexts});
}

namespace {

// Replaces the whole list, so an empty text leaves no group layers. Empty parts are skipped and
// outer blanks cut: "A, B,,C" gives A, B and C.
void SetGroupLayers(TListMaster* AMaster, const String& AText)
{
    TStringList* layers = AMaster->GroupLayers();
    if (!layers)
        return;
    layers->Clear();
    for (const String& layer : AText.split(u',', Qt::SkipEmptyParts))
        layers->Add(layer.trimmed());
}

// Counterpart of SetGroupLayers. Names are joined with a bare comma, so a list read from "A, B" is
// written as "A,B"; a master without a layer list gives an empty text.
String GroupLayersText(const TListMaster* AMaster)
{
    const TStringList* layers = AMaster->GroupLayers();
    QStringList parts;
    for (int i = 0; layers && i < layers->Count(); ++i)
        parts << layers->Strings(i);
    return parts.join(u',');
}

// The master whose entries the records carry: a parts or connection list's.
TListMaster* EntryMaster(TDocPage* APage)
{
    // Gives null for a missing page, a page without a master and a master of another class, so
    // callers need a single test before they touch the entry lists.
    TListMaster* master = APage ? APage->MasterData() : nullptr;
    return dynamic_cast<TPartMaster*>(master) || dynamic_cast<TConnMaster*>(master) ? master
                                                                                    : nullptr;
}

} // namespace

// --- Reading ----------------------------------------------------------------------------------

void TIoCadFile::StoreMasterData(TIODataType* ARecord)
{
    if (IoMainState() != io_PageData || !FCurPage)
        return;
    TIoDataFields* fields = ARecord->IoDataFields();
    // A page that already has a master keeps it, and the record just refills its values. The page
    // function is set first because CreateMasterData depends on it.
    if (!FCurPage->MasterData()) {
        // The master's class follows from the page function, not from the record.
        FCurPage->SetPageFunction(
            EnumValue(GetIntegerData(fields, df_PageFunction), pf_Normal, pf_Standard, pf_Normal));
        FCurPage->CreateMasterData();
    }
    TListMaster* master = FCurPage->MasterData();
    // A page function that makes no list master leaves the page without one; the record is then
    // ignored.
    if (!master)
        return;
    if (auto* parts = dynamic_cast<TPartMaster*>(master)) {
        parts->SetStatus(CheckedStatus(ARecord));
        // The value is narrowed to 16 bits here, and the line count below to a signed char, to
        // suit the setters.
        parts->SetDataNo1(int16_t(GetIntegerData(fields, df_FieldType)));
        parts->SetStartPage(GetString(fields, df_StartPage));
        parts->SetEndPage(GetString(fields, df_EndPage));
        SetGroupLayers(parts, GetString(fields, df_Layer));
        parts->SetDataNo2(int16_t(GetIntegerData(fields, df_SecFieldType)));
        parts->SetDatabase(GetString(fields, df_DataBase));
        parts->SetMajorSort(GetString(fields, df_MajorSort));
        parts->SetIntegerListSeparation(GetIntegerData(fields, df_ListMode));
        parts->SetSeparationLines((signed char)(GetIntegerData(fields, df_LineNo)));
        parts->SetNameOrder(GetIntegerData(fields, df_NameOrder));
    } else if (auto* conns = dynamic_cast<TConnMaster*>(master)) {
        conns->SetIntegerListSeparation(GetIntegerData(fields, df_ListMode));
        conns->SetSeparationLines((signed char)(GetIntegerData(fields, df_LineNo)));
        conns->SetStatus(CheckedStatus(ARecord));
        conns->SetDataNo(int16_t(GetIntegerData(fields, df_FieldType)));
        conns->SetStartPage(GetString(fields, df_StartPage));
        conns->SetEndPage(GetString(fields, df_EndPage));
        SetGroupLayers(conns, GetString(fields, df_Layer));
    } else {
        // A master of any other class, such as the index master, takes nothing but the status from
        // the record.
        master->SetStatus(CheckedStatus(ARecord));
    }
}

// Keeps the master that was read only if its class is exactly the one the page would make now;
// otherwise the page ends up without a master. Needs the page's final page function, so it has to
// run after the page record was stored.
void TIoCadFile::DropUnfittingListMaster(TDocPage* APage)
{
    if (!APage || !APage->MasterData())
        return;
    // The master read was made for the master record's page function; the page record, read
    // when the page closes, may name another. Ask the page which master it makes now.
    // Making one marks the page a master page: the page record's status word stays.
    const bool marked = (APage->Status() & dp_MasterPage) != 0;
    // Takes the read master out and owns it here, which empties the page's place for the trial
    // master. From here on it lives only in this pointer until it is handed back.
    std::unique_ptr<TListMaster> read = APage->SetMasterData(nullptr);
    APage->CreateMasterData();
    const TListMaster* made = APage->MasterData();
    // typeid compares the exact class, so a derived master does not pass for its base.
    // Dereferencing the read master is allowed because the method returned early when the page had
    // none.
    const bool fits = made && typeid(*made) == typeid(*read);
    // SetMasterData hands back the trial master, which is freed when this pointer goes. If the
    // classes differ, the page gets null and the read master is freed as well.
    std::unique_ptr<TListMaster> fresh = APage->SetMasterData(fits ? std::move(read) : nullptr);
    APage->SetMasterPage(marked);
}

void TIoCadFile::StoreCriteria(TIODataType* ARecord)
{
    // Criteria are taken for the page being read, and only if its master record came first and
    // made a parts or connection master.
    TListMaster* master = IoMainState() == io_PageData ? EntryMaster(FCurPage) : nullptr;
    if (!master)
        return;
    // The list is made with the first entry, so a master without criteria records gets no list
    // from here.
    if (!master->Criterias)
        master->CreateCriterias();
    TIoDataFields* fields = ARecord->IoDataFields();
    auto* entry = new TCriteria();
    entry->SetStatus(CheckedStatus(ARecord));
    entry->SetDataNo(GetIntegerData(fields, df_FieldType));
    entry->SetName(GetString(fields, df_FieldData));
    entry->SetIntegerOpp(GetIntegerData(fields, df_Operator));
    entry->SetCritText(GetString(fields, df_Criteria));
    // Only the exact text "1" switches this on; a missing or different value counts as off.
    // SaveCriteria writes "1" or "0" to match.
    entry->SetCritOnAccessories(GetString(fields, df_CritOnAccessory) == QLatin1String("1"));
    // The entry is passed on as a raw pointer and not freed here. It is added last, with its
    // values already set, and entries keep the order of their records.
    master->Criterias->Add(entry);
}

// Works like StoreCriteria, but an entry holds two pairs of data number and name: the first from
// df_FieldType and df_FieldData, the second from df_SecFieldType and df_SecFieldData.
void TIoCadFile::StoreReplaceTexts(TIODataType* ARecord)
{
    TListMaster* master = IoMainState() == io_PageData ? EntryMaster(FCurPage) : nullptr;
    if (!master)
        return;
    if (!master->Replaces)
        master->CreateReplaces();
    TIoDataFields* fields = ARecord->IoDataFields();
    auto* entry = new TReplace();
    entry->SetStatus(CheckedStatus(ARecord));
    entry->SetDataNo(GetIntegerData(fields, df_FieldType));
    entry->SetName(GetString(fields, df_FieldData));
    entry->SetDataNo2(GetIntegerData(fields, df_SecFieldType));
    entry->SetName2(GetString(fields, df_SecFieldData));
    master->Replaces->Add(entry);
}

// Works like StoreCriteria; the entry pairs one data number and name with the text from
// df_TheText.
void TIoCadFile::StoreRepeatTexts(TIODataType* ARecord)
{
    TListMaster* master = IoMainState() == io_PageData ? EntryMaster(FCurPage) : nullptr;
    if (!master)
        return;
    if (!master->Repeats)
        master->CreateRepeats();
    TIoDataFields* fields = ARecord->IoDataFields();
    auto* entry = new TRepeat();
    entry->SetStatus(CheckedStatus(ARecord));
    entry->SetDataNo(GetIntegerData(fields, df_FieldType));
    entry->SetName(GetString(fields, df_FieldData));
    entry->SetRepeatText(GetString(fields, df_TheText));
    master->Repeats->Add(entry);
}

// --- Writing ----------------------------------------------------------------------------------

void TIoCadFile::SaveMasterData(TIODataType* ARecord)
{
    const TListMaster* master =
        IoMainState() == io_PageData && FSavePage ? FSavePage->MasterData() : nullptr;
    if (!master)
        return;
    TIoDataFields* fields = ARecord->IoDataFields();
    const TIo_DataType kind = ARecord->io_DataType();
    // Master class and record type must agree. A parts master met by an io_MasterConnData record
    // matches no branch, and the method returns without writing anything.
    if (const auto* parts = dynamic_cast<const TPartMaster*>(master);
        parts && kind == io_MasterData) {
        SetIntegerType(fields, int(FSavePage->ListPageType()), df_PageFunction);
        SetIntegerType(fields, parts->Status(), df_Status);
        SetIntegerType(fields, parts->DataNo1(), df_FieldType);
        SetString(fields, parts->StartPage(), df_StartPage);
        SetString(fields, parts->EndPage(), df_EndPage);
        SetString(fields, GroupLayersText(parts), df_Layer);
        SetIntegerType(fields, parts->DataNo2(), df_SecFieldType);
        SetString(fields, parts->Database(), df_DataBase);
        SetString(fields, parts->MajorSort(), df_MajorSort);
        SetIntegerType(fields, parts->IntegerListSeparation(), df_ListMode);
        SetIntegerType(fields, parts->SeparationLines(), df_LineNo);
        SetIntegerType(fields, parts->NameOrder(), df_NameOrder);
    } else if (const auto* conns = dynamic_cast<const TConnMaster*>(master);
               conns && kind == io_MasterConnData) {
        SetIntegerType(fields, int(FSavePage->PageFunction()), df_PageFunction);
        SetIntegerType(fields, conns->IntegerListSeparation(), df_ListMode);
        SetIntegerType(fields, conns->SeparationLines(), df_LineNo);
        SetIntegerType(fields, conns->Status(), df_Status);
        SetIntegerType(fields, conns->DataNo(), df_FieldType);
        SetString(fields, conns->StartPage(), df_StartPage);
        SetString(fields, conns->EndPage(), df_EndPage);
        SetString(fields, GroupLayersText(conns), df_Layer);
    } else if (dynamic_cast<const TIndexMaster*>(master) && kind == io_MasterIndexData) {
        SetIntegerType(fields, int(FSavePage->PageFunction()), df_PageFunction);
        SetIntegerType(fields, master->Status(), df_Status);
    } else {
        return;
    }
    // Reached only after one of the branches filled the fields, so a record of the wrong kind
    // never goes out with values left from an earlier one.
    SaveEncodedData(ARecord);
}

void TIoCadFile::SaveCriteria(TIODataType* ARecord)
{
    const TListMaster* master = IoMainState() == io_PageData ? EntryMaster(FSavePage) : nullptr;
    const TCriterias* list = master ? master->Criterias.get() : nullptr;
    TIoDataFields* fields = ARecord->IoDataFields();
    // Writes one record per entry and stops at the first write error; a missing list gives no
    // record. The same field set serves all entries, so a new field must be set in each round or
    // it would carry the previous entry's value.
    for (int i = 0; list && i < list->Count() && IoErrorNo() == 0; ++i) {
        const TCriteria* entry = list->Criteria(i);
        SetIntegerType(fields, entry->Status(), df_Status);
        SetIntegerType(fields, entry->DataNo(), df_FieldType);
        SetString(fields, entry->Name(), df_FieldData);
        SetIntegerType(fields, entry->IntegerOpp(), df_Operator);
        SetString(fields, entry->CritText(), df_Criteria);
        SetString(fields, entry->CritOnAccessories() ? QStringLiteral("1") : QStringLiteral("0"),
                  df_CritOnAccessory);
        SaveEncodedData(ARecord);
    }
}

// Mirrors StoreReplaceTexts field by field; a field added to one of them has to be added to the
// other, or it is lost on the way through the file.
void TIoCadFile::SaveReplaceTexts(TIODataType* ARecord)
{
    const TListMaster* master = IoMainState() == io_PageData ? EntryMaster(FSavePage) : nullptr;
    const TReplaces* list = master ? master->Replaces.get() : nullptr;
    TIoDataFields* fields = ARecord->IoDataFields();
    for (int i = 0; list && i < list->Count() && IoErrorNo() == 0; ++i) {
        const TReplace* entry = list->Item(i);
        SetIntegerType(fields, entry->Status(), df_Status);
        SetIntegerType(fields, entry->DataNo(), df_FieldType);
        SetString(fields, entry->Name(), df_FieldData);
        SetIntegerType(fields, entry->DataNo2(), df_SecFieldType);
        SetString(fields, entry->Name2(), df_SecFieldData);
        SaveEncodedData(ARecord);
    }
}

// Mirrors StoreRepeatTexts, with the loop rules of SaveCriteria: one record per entry, none
// without a list, and an end at the first write error.
void TIoCadFile::SaveRepeatTexts(TIODataType* ARecord)
{
    const TListMaster* master = IoMainState() == io_PageData ? EntryMaster(FSavePage) : nullptr;
    const TRepeats* list = master ? master->Repeats.get() : nullptr;
    TIoDataFields* fields = ARecord->IoDataFields();
    for (int i = 0; list && i < list->Count() && IoErrorNo() == 0; ++i) {
        const TRepeat* entry = list->Item(i);
        SetIntegerType(fields, entry->Status(), df_Status);
        SetIntegerType(fields, entry->DataNo(), df_FieldType);
        SetString(fields, entry->Name(), df_FieldData);
        SetString(fields, entry->RepeatText(), df_TheText);
        SaveEncodedData(ARecord);
    }
}
