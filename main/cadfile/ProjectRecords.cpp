// The project-level records: comments, application data, project and page texts, creation,
// revision, wire-number setup and excludes, reference designations, signal names and types,
// paper scale and titles.

#include "cadfile/IoCadFile.h"

#include "cadfile/AskDataUse.h"

#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "files/IoDataFields.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/TextUtils.h"
#include "model/ApplicationData.h"
#include "model/FigurObject.h"
#include "model/WireNoData.h"
#include "symbols/Symbol.h"

namespace {

// Used by both StoreReferenceList() and SaveReferenceList(), so that a list comes back under the
// aspect it was written from. A type that is neither the sub list nor the product list counts as
// function.
TAspectKind AspectOfRecord(TIo_DataType AKind)
{
    return AKind == io_ReferenceSubList    ? asLocation
           : AKind == io_ReferenceProdList ? asProduct
                                           : asFunction;
}

// The list behind a unique_ptr property, made when missing.
template <typename TSetter> TStringList* EnsureList(TStringList* AList, TSetter ASet)
{
    // An existing list is returned as it is, so repeated records append to it and the setter runs
    // once at most.
    if (AList)
        return AList;
    auto list = std::make_unique<TStringList>();
    // The address is taken before the move, which leaves the local pointer empty. The result is
    // usable only because the setter keeps this very object.
    TStringList* result = list.get();
    (void)ASet(std::move(list));
    return result;
}

} // namespace

void TIoCadFile::RegisterProjectRecords()
{
    using T = TIoCadFile;
    // The three slots are the routine run when a record opens, the one that stores it and the one
    // that saves it. The records here need no preparation at their opening, so the first slot is
    // nullptr throughout.
    SetRecordRoutines({io_CommentsList}, {nullptr, &T::StoreCommentsList, &T::SaveCommentsData});
    SetRecordRoutines({io_ApplicationDataList},
                      {nullptr, &T::StoreApplicationList, &T::SaveApplicationData});
    SetRecordRoutines({io_ProjectData}, {nullptr, &T::StoreProjectData, &T::SaveProjectData});
    SetRecordRoutines({io_LocalData}, {nullptr, &T::StoreLocalData, &T::SaveLocalData});
    SetRecordRoutines({io_BornData}, {nullptr, &T::StoreBornData, &T::SaveBornData});
    SetRecordRoutines({io_RevisionList}, {nullptr, &T::StoreRevisionList, &T::SaveRevisionData});
    SetRecordRoutines({io_WireNoDefCommand}, {nullptr, &T::StoreWireNoSetup, &T::SaveWireNoSetup});
    SetRecordRoutines({io_WireNoExcCommand},
                      {nullptr, &T::StoreWireNoExcludes, &T::SaveWireNoExcludes});
    // The three designation lists share one pair of routines, which tell them apart by the
    // record's own type through AspectOfRecord. A list kind added here without a branch there
    // would be taken as a function list.
    SetRecordRoutines({io_ReferenceMainList, io_ReferenceSubList, io_ReferenceProdList},
                      {nullptr, &T::StoreReferenceList, &T::SaveReferenceList});
    SetRecordRoutines({io_RefDisplayFormat},
                      {nullptr, &T::StoreReferenceDisplayFormat, &T::SaveReferenceDisplayFormat});
    SetRecordRoutines({io_SignalNameTabel, io_SignalTypeTabel},
                      {nullptr, &T::StoreSignalTabel, &T::SaveSignalTabel});
    SetRecordRoutines({io_PaperScale}, {nullptr, &T::StorePaperScale, &T::SavePaperScale});
    SetRecordRoutines({io_Titles}, {nullptr, &T::StoreTitles, &T::SaveATitles});
    SetRecordRoutines({io_LayerTabel}, {nullptr, &T::StoreLayerTabel, &T::SaveLayerTabel});
}

// The figure that owns the records now being read, chosen by the main record they stand in.
// Symbols are not covered: callers test IsSymbolMainState() first. The result is nullptr when the
// main record is neither a library type nor a page, or when that figure was not made.
TFigurObject* TIoCadFile::ReadFigure() const
{
    switch (IoMainState()) {
    case io_LibTypeData:
        return FLibType;
    case io_PageData:
        return FCurPage;
    default:
        return nullptr;
    }
}

// The saving twin of ReadFigure(). It relies on SaveALibType() and SaveAPage() setting their
// pointer before they write their record, because the records inside it ask here for their owner.
TFigurObject* TIoCadFile::SaveFigure() const
{
    switch (IoMainState()) {
    case io_LibTypeData:
        return FSaveLibType;
    case io_PageData:
        return FSavePage;
    default:
        return nullptr;
    }
}

// Writes one record per line, reusing the fields of the same record object, so each pass must set
// the text before it encodes. A null list writes nothing, and the first I/O error ends the loop,
// leaving the remaining lines unwritten.
void TIoCadFile::SaveTextLines(TIODataType* ARecord, const TStrings* ALines)
{
    for (int i = 0; ALines && i < ALines->Count() && IoErrorNo() == 0; ++i) {
        SetString(ARecord->IoDataFields(), ALines->Strings(i), df_TheText);
        SaveEncodedData(ARecord);
    }
}

// --- Comments and application data ------------------------------------------------------------

void TIoCadFile::StoreCommentsList(TIODataType* ARecord)
{
    // The same record type serves pages and the project, and the main record decides the owner. A
    // page's comment is taken only when the page already has a list, while the project's list is
    // made at its first comment.
    const String text = GetString(ARecord->IoDataFields(), df_TheText);
    if (IoMainState() == io_PageData) {
        if (FCurPage && FCurPage->PageComments())
            FCurPage->PageComments()->Add(text);
    } else if (FDrawing && IoMainState() == io_SchematicData) {
        EnsureList(FDrawing->Comments(), [this](auto AList) {
            return FDrawing->SetComments(std::move(AList));
        })->Add(text);
    }
}

void TIoCadFile::SaveCommentsData(TIODataType* ARecord)
{
    if (IoMainState() == io_PageData) {
        if (FSavePage)
            SaveTextLines(ARecord, FSavePage->PageComments());
        return;
    }
    // The coordinate line below is written for the project alone and before the comment list is
    // looked at, so it goes out even when the project has no comments.
    if (IoMainState() != io_SchematicData || !FDrawing)
        return;
    // Readers switch to the declared coordinate order before any record with coordinates.
    IoWrite(QStringLiteral(".xyz 0"), true);
    SaveTextLines(ARecord, FDrawing->Comments());
}

void TIoCadFile::StoreApplicationList(TIODataType* ARecord)
{
    // Three kinds of owner are tried in turn: the project, the open symbol, then the library type
    // or page from ReadFigure(). Symbols and figures get their data object at the first line, but
    // the project's lines are kept only if it has one already.
    const String text = GetString(ARecord->IoDataFields(), df_TheText);
    if (IoMainState() == io_SchematicData) {
        if (FDrawing && FDrawing->ApplicationData())
            FDrawing->ApplicationData()->Add(text);
        return;
    }
    if (TGdrSymbol* symbol = IsSymbolMainState() ? FSymbol : nullptr) {
        if (!symbol->ApplicationData())
            symbol->SetApplicationData(new TApplicationData());
        symbol->ApplicationData()->Add(text);
        return;
    }
    TFigurObject* figure = ReadFigure();
    if (!figure)
        return;
    if (!figure->ApplicationData())
        figure->SetApplicationData(new TApplicationData());
    figure->ApplicationData()->Add(text);
}

void TIoCadFile::SaveApplicationData(TIODataType* ARecord)
{
    // Follows the same order of owners as StoreApplicationList(), so each line is written inside
    // the record whose reading will hand it back to the same kind of object.
    if (IoMainState() == io_SchematicData) {
        if (FDrawing)
            SaveTextLines(ARecord, FDrawing->ApplicationData());
    } else if (IsSymbolMainState()) {
        if (FSaveSymbol)
            SaveTextLines(ARecord, FSaveSymbol->ApplicationData());
    } else if (const TFigurObject* figure = SaveFigure()) {
        SaveTextLines(ARecord, figure->ApplicationData());
    }
}

// --- Project and page texts -------------------------------------------------------------------

void TIoCadFile::StoreProjectData(TIODataType* ARecord)
{
    if (!FDrawing || IoMainState() != io_SchematicData)
        return;
    // Question and answer are paired by position alone. Both lists must grow together, so an
    // answer is added even when its text is empty; otherwise the later answers would move to the
    // wrong questions.
    const TIoDataFields* fields = ARecord->IoDataFields();
    FDrawing->ProjectAskData()->Add(GetString(fields, df_AskText));
    FDrawing->ProjectUserData()->Add(GetString(fields, df_TheText));
}

void TIoCadFile::SaveProjectData(TIODataType* ARecord)
{
    if (!FDrawing || IoMainState() != io_SchematicData)
        return;
    const TStringList* asks = FDrawing->ProjectAskData();
    const TStringList* answers = FDrawing->ProjectUserData();
    for (int i = 0; i < asks->Count() && IoErrorNo() == 0; ++i) {
        // A sub-drawing keeps only the questions its page headers ask.
        if (SubDrawingSave && !IsProjectAskDataUsed(FDrawing->Pages(), asks->Strings(i)))
            continue;
        SetString(ARecord->IoDataFields(), asks->Strings(i), df_AskText);
        // The answer list may be shorter than the question list. With three questions and two
        // answers, the third question is written with an empty text instead of reading past the
        // end.
        SetString(ARecord->IoDataFields(), i < answers->Count() ? answers->Strings(i) : String(),
                  df_TheText);
        SaveEncodedData(ARecord);
    }
}

void TIoCadFile::StoreLocalData(TIODataType* ARecord)
{
    if (!FDrawing)
        return;
    const TIoDataFields* fields = ARecord->IoDataFields();
    // Inside the project record this is a new question; inside a page it is that page's answer,
    // found by the question's text. The questions must therefore be read before the pages, or
    // LocalAskIndex() finds nothing and the answers are dropped.
    const String ask = GetString(fields, df_AskText);
    if (IoMainState() == io_SchematicData) {
        FDrawing->LocalAskData()->Add(ask);
    } else if (IoMainState() == io_PageData && FCurPage) {
        // An answer to a question the project does not have is dropped.
        const int index = LocalAskIndex(ask);
        if (index < 0)
            return;
        TStringList* answers = FCurPage->LocalUserData();
        // A page may have been made before all questions were known, so its answer list is
        // lengthened first. The pointer fetched above is used again afterwards, which relies on
        // the list being lengthened in place.
        if (answers && answers->Count() < FDrawing->LocalAskData()->Count())
            FDrawing->AdjustUserDataCount(FCurPage, nullptr);
        // The index belongs to the project's question list, so it is checked against the page's
        // own list before the write.
        if (answers && index < answers->Count())
            answers->SetStrings(index, GetString(fields, df_TheText));
    }
}

int TIoCadFile::LocalAskIndex(const String& AAsk)
{
    // Every page answers the project's questions: one index for the load instead of a search
    // through all questions per answer.
    const TStringList* asks = FDrawing->LocalAskData();
    // The keys follow the list's own case rule. When the list ignores case, "Customer" and
    // "CUSTOMER" fold to one key, both when the index is built and when it is asked.
    const bool exact = asks->CaseSensitive();
    // The index is rebuilt when the list object or its count has changed; these are the two signs
    // of change checked. Questions added between two pages thus raise the count and are found at
    // the next answer.
    if (FLocalAskList != asks || FLocalAskCount != asks->Count()) {
        FLocalAskIndex.clear();
        // The first of equal questions wins, as a search from the start finds it.
        for (int i = asks->Count() - 1; i >= 0; --i)
            FLocalAskIndex.insert(exact ? asks->Strings(i) : asks->Strings(i).toCaseFolded(), i);
        FLocalAskList = asks;
        FLocalAskCount = asks->Count();
    }
    // A question that is not in the index gives -1, which StoreLocalData() takes as a reason to
    // drop the answer.
    return FLocalAskIndex.value(exact ? AAsk : AAsk.toCaseFolded(), -1);
}

void TIoCadFile::SaveLocalData(TIODataType* ARecord)
{
    if (!FDrawing)
        return;
    const TStringList* asks = FDrawing->LocalAskData();
    // The project record carries the questions alone. Each page then repeats the question's text
    // beside its answer, because StoreLocalData() matches by text; this also keeps the answers
    // right when a sub-drawing leaves questions out and the positions shift.
    if (IoMainState() == io_SchematicData) {
        for (int i = 0; i < asks->Count() && IoErrorNo() == 0; ++i) {
            if (SubDrawingSave && !IsLocalAskDataUsed(FDrawing->Pages(), asks->Strings(i)))
                continue;
            SetString(ARecord->IoDataFields(), asks->Strings(i), df_AskText);
            SaveEncodedData(ARecord);
        }
    } else if (IoMainState() == io_PageData && FSavePage && FSavePage->LocalUserData()) {
        const TStringList* answers = FSavePage->LocalUserData();
        // Both counts limit the loop, as a page may hold fewer answers than there are questions.
        // Blank answers are left out, so a page with none filled in writes no such record.
        for (int i = 0; i < asks->Count() && i < answers->Count() && IoErrorNo() == 0; ++i) {
            if (IsBlank(answers->Strings(i)) ||
                (SubDrawingSave && !IsLocalAskDataUsed(FDrawing->Pages(), asks->Strings(i))))
                continue;
            SetString(ARecord->IoDataFields(), asks->Strings(i), df_AskText);
            SetString(ARecord->IoDataFields(), answers->Strings(i), df_TheText);
            SaveEncodedData(ARecord);
        }
    }
}

// --- Creation and revision --------------------------------------------------------------------

void TIoCadFile::StoreBornData(TIODataType* ARecord)
{
    TIoDataFields* fields = ARecord->IoDataFields();
    // Both values are read before the owner is known, since pages and the project use the same
    // fields. In any other main record they are discarded.
    const String version = GetString(fields, df_Version);
    const Integer time = GetIntegerData(fields, df_SaveTime);
    if (IoMainState() == io_PageData && FCurPage) {
        FCurPage->SetInitProgramVersion(version);
        FCurPage->SetInitTime(time);
    } else if (IoMainState() == io_SchematicData && FDrawing) {
        FDrawing->SetInitProgramVersion(version);
        FDrawing->SetInitTime(time);
    }
}

void TIoCadFile::SaveBornData(TIODataType* ARecord)
{
    TIoDataFields* fields = ARecord->IoDataFields();
    if (IoMainState() == io_PageData && FSavePage) {
        SetString(fields, FSavePage->InitProgramVersion(), df_Version);
        SetIntegerType(fields, FSavePage->InitTime(), df_SaveTime);
    } else if (IoMainState() == io_SchematicData && FDrawing) {
        SetString(fields, FDrawing->InitProgramVersion(), df_Version);
        SetIntegerType(fields, FDrawing->InitTime(), df_SaveTime);
    } else {
        // With no owner there is nothing to write. Leaving here keeps SaveEncodedData() from
        // sending out a record whose fields were never set.
        return;
    }
    SaveEncodedData(ARecord);
}

void TIoCadFile::StoreRevisionList(TIODataType* ARecord)
{
    if (!FDrawing || IoMainState() != io_SchematicData)
        return;
    // Start and stop are taken as a pair from one record and are not compared with each other
    // here.
    FDrawing->SetRevisionStart(GetIntegerData(ARecord->IoDataFields(), df_RevStart));
    FDrawing->SetRevisionStop(GetIntegerData(ARecord->IoDataFields(), df_RevStop));
}

void TIoCadFile::SaveRevisionData(TIODataType* ARecord)
{
    if (!FDrawing || IoMainState() != io_SchematicData)
        return;
    SetIntegerType(ARecord->IoDataFields(), FDrawing->RevisionStart(), df_RevStart);
    SetIntegerType(ARecord->IoDataFields(), FDrawing->RevisionStop(), df_RevStop);
    SaveEncodedData(ARecord);
}

// --- Wire numbers -----------------------------------------------------------------------------

void TIoCadFile::StoreWireNoSetup(TIODataType* ARecord)
{
    // Unlike the saving side, no main record is asked for: the setup belongs to the project
    // wherever the record stands. Without a drawing or its wire-number data the record is passed
    // over.
    TWireNoData* data = FDrawing ? FDrawing->WireNoData() : nullptr;
    if (!data)
        return;
    TIoDataFields* fields = ARecord->IoDataFields();
    data->SetStatus(CheckedStatus(ARecord));
    data->SetSymbolName(GetString(fields, df_LibType));
    // The number from the file is checked against the first and last mode before it becomes an
    // enum value, with wm_FillIn as the choice for a number outside them. The direction below is
    // handled the same way with wd_LeftUp.
    data->SetWireNoMode(
        EnumValue(GetIntegerData(fields, df_Mode), wm_FillIn, wm_Remove, wm_FillIn));
    data->SetPageSpares(GetIntegerData(fields, df_Spares));
    data->SetStartValue(GetIntegerData(fields, df_StartValue));
    data->SetDigitsNo(GetIntegerData(fields, df_Digits));
    const String separator = GetString(fields, df_SepChar);
    // Only the first character counts: "-/" gives '-'. An empty text keeps the separator the data
    // already has, because front() must not be called on an empty string.
    if (!separator.isEmpty())
        data->SetSeparator(separator.front());
    data->SetWireNoDir(
        EnumValue(GetIntegerData(fields, df_Direction), wd_LeftUp, wd_UpRight, wd_LeftUp));
    data->SetPrefix(GetString(fields, df_Prefix));
}

void TIoCadFile::SaveWireNoSetup(TIODataType* ARecord)
{
    const TWireNoData* data = FDrawing ? FDrawing->WireNoData() : nullptr;
    if (!data || IoMainState() != io_SchematicData)
        return;
    TIoDataFields* fields = ARecord->IoDataFields();
    // The field kinds must stay the same as in StoreWireNoSetup(), which finds the values by them.
    // The symbol name travels in df_LibType, for example, not in a text field.
    SetIntegerType(fields, StatusWord(data->Status()), df_Status);
    SetString(fields, data->SymbolName(), df_LibType);
    SetIntegerType(fields, int(data->WireNoMode()), df_Mode);
    SetIntegerType(fields, data->PageSpares(), df_Spares);
    SetIntegerType(fields, data->StartValue(), df_StartValue);
    SetIntegerType(fields, data->DigitsNo(), df_Digits);
    SetString(fields, String(data->Separator()), df_SepChar);
    SetIntegerType(fields, int(data->WireNoDir()), df_Direction);
    SetString(fields, data->Prefix(), df_Prefix);
    SaveEncodedData(ARecord);
}

void TIoCadFile::StoreWireNoExcludes(TIODataType* ARecord)
{
    TWireNoData* data = FDrawing ? FDrawing->WireNoData() : nullptr;
    if (!data)
        return;
    const String name = GetString(ARecord->IoDataFields(), df_TheText);
    // One record brings one signal name. The first makes the list; later ones are added only if
    // IndexOf() does not find them, so a name repeated in the file stands in the list once.
    if (!data->ExcSignals()) {
        // This list is a local that ends with the block, so the data must not hold on to its
        // address.
        TStringList list;
        list.Add(name);
        data->SetExcSignals(&list);
    } else if (data->ExcSignals()->IndexOf(name) < 0) {
        data->ExcSignals()->Add(name);
    }
}

void TIoCadFile::SaveWireNoExcludes(TIODataType* ARecord)
{
    const TWireNoData* data = FDrawing ? FDrawing->WireNoData() : nullptr;
    if (data && IoMainState() == io_SchematicData)
        SaveTextLines(ARecord, data->ExcSignals());
}

// --- Reference designations -------------------------------------------------------------------

namespace {

TReferenceIDs* EnsureReferenceIDs(TDrawing* ADrawing)
{
    // Designations are made at the first record that needs them, so either the lists or the
    // display format may come first in the file. The second call asks the drawing again, which
    // owns the new object.
    if (!ADrawing->ReferenceIDs())
        (void)ADrawing->SetReferenceIDs(std::make_unique<TReferenceIDs>(true));
    return ADrawing->ReferenceIDs();
}

} // namespace

void TIoCadFile::StoreReferenceList(TIODataType* ARecord)
{
    if (!FDrawing)
        return;
    const TIoDataFields* fields = ARecord->IoDataFields();
    // AskText carries the designation and TheText its description. SaveReferenceList() fills the
    // same two fields, so they must be changed together.
    EnsureReferenceIDs(FDrawing)->AddID(AspectOfRecord(ARecord->io_DataType()),
                                        GetString(fields, df_AskText),
                                        GetString(fields, df_TheText));
}

void TIoCadFile::SaveReferenceList(TIODataType* ARecord)
{
    const TReferenceIDs* ids = FDrawing ? FDrawing->ReferenceIDs() : nullptr;
    if (!ids || IoMainState() != io_SchematicData)
        return;
    // One call writes the list of a single aspect, the one named by the record's type. An aspect
    // without a list writes nothing.
    const TReferenceIDList* list = ids->List(AspectOfRecord(ARecord->io_DataType()));
    for (int i = 0; list && i < list->Count() && IoErrorNo() == 0; ++i) {
        const TReferenceID* id = list->ReferenceIDs(i);
        SetString(ARecord->IoDataFields(), id->ID(), df_AskText);
        SetString(ARecord->IoDataFields(), id->Discription(), df_TheText);
        SaveEncodedData(ARecord);
    }
}

void TIoCadFile::StoreReferenceDisplayFormat(TIODataType* ARecord)
{
    // The container is made here too, so a format that arrives before the first designation is not
    // lost.
    if (FDrawing)
        EnsureReferenceIDs(FDrawing)->SetDisplayFormat(
            GetString(ARecord->IoDataFields(), df_TheText));
}

void TIoCadFile::SaveReferenceDisplayFormat(TIODataType* ARecord)
{
    const TReferenceIDs* ids = FDrawing ? FDrawing->ReferenceIDs() : nullptr;
    if (!ids || IoMainState() != io_SchematicData)
        return;
    // Written whenever the project has designations, also when the lists are empty, so the format
    // does not depend on them.
    SetString(ARecord->IoDataFields(), ids->DisplayFormat(), df_TheText);
    SaveEncodedData(ARecord);
}

// --- Signal names and types -------------------------------------------------------------------

void TIoCadFile::StoreSignalTabel(TIODataType* ARecord)
{
    if (!FDrawing)
        return;
    // Two tables share this routine. The record type selects the list, and a list the project
    // lacks is made and handed over at its first entry. Entries are appended in file order without
    // a search for an equal one.
    TStringList* list =
        ARecord->io_DataType() == io_SignalNameTabel
            ? EnsureList(FDrawing->SignalNames(),
                         [this](auto AList) { return FDrawing->SetSignalNames(std::move(AList)); })
            : EnsureList(FDrawing->SignalSymbols(), [this](auto AList) {
                  return FDrawing->SetSignalSymbols(std::move(AList));
              });
    list->Add(GetString(ARecord->IoDataFields(), df_TheText));
}

void TIoCadFile::SaveSignalTabel(TIODataType* ARecord)
{
    if (!FDrawing || IoMainState() != io_SchematicData)
        return;
    // A reload adds the types of the placed signals to the list: they are written with it.
    SaveTextLines(ARecord, ARecord->io_DataType() == io_SignalNameTabel ? FDrawing->SignalNames()
                                                                        : ListPlacedSignalTypes());
}

// --- Paper scale and titles -------------------------------------------------------------------

void TIoCadFile::StorePaperScale(TIODataType* ARecord)
{
    const TIoDataFields* fields = ARecord->IoDataFields();
    if (!FCurPage || !fields->FindFieldType(df_Scale))
        return;
    // The file holds the denominator and the page holds the factor: 50 becomes 0.02. Values below
    // 1 are taken as 1, so 0 cannot cause a division by zero and 0.5 gives a factor of 1.0.
    const double scale = GetRealData(fields, df_Scale);
    FCurPage->SetScale(1.0 / (scale < 1 ? 1.0 : scale));
}

void TIoCadFile::SavePaperScale(TIODataType* ARecord)
{
    // The scale of the page the save began on, as the writer always did.
    if (!FCurPage || FCurPage->Scale() <= 0)
        return;
    // The inverse of StorePaperScale(): a page factor of 0.02 is written as 50. The check above
    // keeps a zero or negative factor out of the division.
    SetIntegerType(ARecord->IoDataFields(), 1.0 / FCurPage->Scale(), df_Scale);
    SaveEncodedData(ARecord);
}

void TIoCadFile::StoreTitles(TIODataType* ARecord)
{
    TIoDataFields* fields = ARecord->IoDataFields();
    const String text = GetString(fields, df_TheText);
    // A language of 0 stands for none given and becomes the program's current one, if settings
    // exist. Only library types use it, since they can hold several titles; a page or project has
    // one title and just the text is stored.
    Integer language = GetIntegerData(fields, df_Language);
    if (language == 0 && Defs())
        language = Defs()->LanguageCode();
    if (IoMainState() == io_LibTypeData) {
        if (FLibType)
            FLibType->AddTitle(text, language);
    } else if (IoMainState() == io_PageData) {
        if (FCurPage)
            FCurPage->SetTitle(text);
    } else if (IoMainState() == io_SchematicData && FDrawing) {
        FDrawing->SetTitle(text);
    }
}

void TIoCadFile::SaveATitles(TIODataType* ARecord)
{
    TIoDataFields* fields = ARecord->IoDataFields();
    // Shared by all three owners, so that text and language are both set anew for each title and
    // none keeps the language of the one before.
    auto write = [&](const String& AText, Integer ALanguage) {
        SetString(fields, AText, df_TheText);
        SetIntegerType(fields, ALanguage, df_Language);
        SaveEncodedData(ARecord);
    };
    if (IoMainState() == io_LibTypeData) {
        const TStringList* titles = FSaveLibType ? FSaveLibType->Titles() : nullptr;
        for (int i = 0; titles && i < titles->Count() && IoErrorNo() == 0; ++i)
            write(titles->Strings(i), TFigurObject::TitleLanguage(titles, i));
    } else if (IoMainState() == io_PageData) {
        // An empty title is not written. The language goes out as 0, which StoreTitles() does not
        // use for pages and the project.
        if (FSavePage && !FSavePage->Title().isEmpty())
            write(FSavePage->Title(), 0);
    } else if (IoMainState() == io_SchematicData && FDrawing && !FDrawing->Title().isEmpty()) {
        write(FDrawing->Title(), 0);
    }
}

// --- Layer table ------------------------------------------------------------------------------

TStringList* TIoCadFile::LoadLayNames()
{
    if (!FLoadLayNames) {
        // The settings' names, which the file's layer records overwrite; every layer has one.
        FLoadLayNames = std::make_unique<TStringList>();
        TDefsObject* defs = Defs();
        if (defs && defs->LayNames())
            FLoadLayNames->Assign(defs->LayNames());
        const String base = defs ? defs->DefaultLayerName() : QStringLiteral("Layer");
        // Fills the list up to 256 names, one for each number StoreLayerTabel() accepts. The count
        // before the addition is the new name's number: after ten names from the settings, the
        // next is the default name with 10. SetStrings() in the store routine needs these entries
        // to exist.
        while (FLoadLayNames->Count() < 256)
            FLoadLayNames->Add(base + u' ' + String::number(FLoadLayNames->Count()));
    }
    return FLoadLayNames.get();
}

void TIoCadFile::StoreLayerTabel(TIODataType* ARecord)
{
    const TIoDataFields* fields = ARecord->IoDataFields();
    const String name = GetString(fields, df_TheText);
    // Number 0 means both layer 0 and no number, which is why the automatic count below is asked
    // for only when there is a name; a blank record does not use up a number.
    Integer number = GetLayer(fields);
    // Layers without a number are numbered in the order they come.
    if (number == 0 && !IsBlank(name))
        number = FAutoLayerNo++;
    // Checked after the automatic numbering, so a file with too many unnumbered layers has the
    // surplus dropped instead of writing outside the names and modes.
    if (number < 0 || number > 255 || IsBlank(name))
        return;
    // The name goes into the load's own list. The project gets it when StoreDrawingData() hands
    // the whole list over at the close of the project record.
    LoadLayNames()->SetStrings(int(number), name);
    // Layer 0's mode comes back only from this program's own files, which write it as the user
    // left it; in a foreign or old file the first unnumbered layer must not hide it.
    if (FDrawing && (number != 0 || LoadingOwnFile()) && FileFormat() != ff_Ipl &&
        FileFormat() != ff_Ips)
        FDrawing->LayControl.LaysModes[size_t(number)] = Byte(GetIntegerData(fields, df_LayMode));
}

void TIoCadFile::SaveLayerTabel(TIODataType* ARecord)
{
    const TStringList* names = FDrawing ? FDrawing->LayNames() : nullptr;
    if (!names || IoMainState() != io_SchematicData)
        return;
    // Must be built as in LoadLayNames(): a layer is left out below only because the reader makes
    // the same name again.
    const String base = Defs() ? Defs()->DefaultLayerName() : QStringLiteral("Layer");
    TIoDataFields* fields = ARecord->IoDataFields();
    const TLaysModesArray& modes = FDrawing->LayControl.LaysModes;
    const int count = std::min(names->Count(), int(modes.size()));
    for (int n = 0; n < count && IoErrorNo() == 0; ++n) {
        // Bit 2 marks a visible layer and bit 1 the active one. Layer 5 with mode 2 and its
        // default name is left out; with mode 0 it is hidden, which a reader would not guess, so
        // it is written.
        const Byte mode = modes[size_t(n)];
        String name = names->Strings(n);
        // A visible, inactive layer under its default name is what a reader makes anyway; so is
        // layer 1 as the active layer (the project record names it).
        const bool readerMode = ((mode & 2) && !(mode & 1)) ||
                                (n == 1 && mode == 1 && FDrawing->LayControl.ActiveLay == 1);
        if (readerMode && name.compare(base + u' ' + String::number(n), Qt::CaseInsensitive) == 0)
            continue;
        // Done after the comparison with the default name, which contains a space itself. "Power
        // lines" is written as "Power_lines", and the project's own name stays as it was because
        // this is a copy.
        if (NoSpaceInLayName())
            name = name.trimmed().replace(u' ', u'_');
        SetIntegerType(fields, n, df_Layer);
        SetString(fields, name, df_TheText);
        SetIntegerType(fields, mode, df_LayMode);
        SaveEncodedData(ARecord);
    }
}
