// The C boundary of Hollin.so: every export converts its arguments, runs in the library state and
// never lets an exception out (errors go to the error capture and the export gives its empty
// answer).

#include "database/library/HollinExports.h"

#include "database/library/core/DBLibrary.h"
#include "database/library/core/DBLinks.h"
#include "database/library/core/ErrorCapture.h"
#include "database/library/gui/DBLibraryGui.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>

#define HOLLIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

String In(const char16_t* Text)
{
    return Text ? QString::fromUtf16(Text) : String();
}

char16_t* Copy(const String& Text)
{
    const size_t bytes = (size_t(Text.size()) + 1) * sizeof(char16_t);
    auto* out = static_cast<char16_t*>(std::malloc(bytes));
    if (!out)
        return nullptr;
    std::memcpy(out, Text.utf16(), bytes);
    return out;
}

void Out(char16_t** Result, const String& Text)
{
    if (!Result)
        return;
    std::free(*Result);
    *Result = Copy(Text);
}

int16_t Flag16(bool Value)
{
    return Value ? -1 : 0;
}
uint8_t Flag8(bool Value)
{
    return Value ? 1 : 0;
}

bool OnMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

// Runs Body; any error is reported and Empty answered.
template <class R, class F> R Guard(R Empty, F&& Body)
{
    if (!OnMainThread()) {
        ReportError(QStringLiteral(
            "The component database library was called from another thread; the call was refused"));
        return Empty;
    }
    try {
        return Body();
    } catch (const Exception& e) {
        ReportError(e);
    } catch (const std::exception& e) {
        ReportError(QString::fromUtf8(e.what()));
    } catch (...) {
        ReportError(QStringLiteral("Unknown error in the component database library"));
    }
    return Empty;
}

template <class F> void GuardVoid(F&& Body)
{
    Guard(0, [&] {
        Body();
        return 0;
    });
}

// A text out-parameter always ends up filled, with the empty text after an error.
template <class F> void GuardText(char16_t** Result, F&& Body)
{
    Out(Result, Guard(String(), std::forward<F>(Body)));
}

TDBLibrary& Lib()
{
    return DBLibrary();
}

TDBDlg* LookupOn()
{
    TDBLibrary& lib = Lib();
    return lib.DataBaseOn() ? lib.Dlg() : nullptr;
}

void ClearVariant(HollinVariant* V)
{
    if (!V)
        return;
    std::free(V->Text);
    for (int32_t i = 0; i < V->Count && V->Items; ++i)
        ClearVariant(&V->Items[i]);
    std::free(V->Items);
    *V = HollinVariant{};
}

void ToVariant(const QVariant& Value, HollinVariant* Out)
{
    *Out = HollinVariant{};
    if (!Value.isValid())
        return;
    if (Value.isNull()) {
        Out->Kind = hvNull;
        return;
    }
    switch (Value.metaType().id()) {
    case QMetaType::Bool:
        Out->Kind = hvBoolean;
        Out->Integer = Value.toBool() ? 1 : 0;
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        Out->Kind = hvInteger;
        Out->Integer = Value.toLongLong();
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        Out->Kind = hvDouble;
        Out->Double = Value.toDouble();
        return;
    case QMetaType::QVariantList: {
        const QVariantList list = Value.toList();
        Out->Kind = hvArray;
        Out->Count = int32_t(list.size());
        Out->Items = static_cast<HollinVariant*>(
            std::calloc(size_t(std::max<qsizetype>(list.size(), 1)), sizeof(HollinVariant)));
        for (qsizetype i = 0; i < list.size(); ++i)
            ToVariant(list[i], &Out->Items[i]);
        return;
    }
    default:
        Out->Kind = hvText;
        Out->Text = Copy(Value.toString());
        return;
    }
}

QVariant FromVariant(const HollinVariant& V)
{
    switch (V.Kind) {
    case hvNull:
        return QVariant(QMetaType::fromType<QString>());
    case hvInteger:
        return QVariant(qlonglong(V.Integer));
    case hvDouble:
        return V.Double;
    case hvBoolean:
        return V.Integer != 0;
    case hvText:
        return In(V.Text);
    case hvArray: {
        QVariantList list;
        for (int32_t i = 0; i < V.Count && V.Items; ++i)
            list << FromVariant(V.Items[i]);
        return list;
    }
    default:
        return QVariant();
    }
}

QVariantList ArrayOf(const HollinVariant* V)
{
    if (!V)
        return {};
    const QVariant value = FromVariant(*V);
    return value.metaType().id() == QMetaType::QVariantList ? value.toList() : QVariantList{value};
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Control

HOLLIN_EXPORT void szSetDBSysHomeDir(const char16_t* SysDir, const char16_t* HomeDir)
{
    GuardVoid([&] { Lib().szSetDBSysHomeDir(In(SysDir), In(HomeDir)); });
}

HOLLIN_EXPORT void szSetHollinrary(const char16_t* Folder)
{
    GuardVoid([&] { Lib().szSetHollinrary(In(Folder)); });
}

HOLLIN_EXPORT int16_t SetDatabaseOn(int16_t On)
{
    return Guard<int16_t>(0, [&] { return Flag16(Lib().SetDatabaseOn(On != 0)); });
}

HOLLIN_EXPORT void SetDBReadOnly(int16_t ReadOnly)
{
    GuardVoid([&] { Lib().SetDBReadOnly(ReadOnly); });
}

HOLLIN_EXPORT int16_t szSaveDBSetupToIniFile(const char16_t* FileName)
{
    return Guard<int16_t>(0, [&] { return Flag16(Lib().szSaveDBSetupToIniFile(In(FileName))); });
}

HOLLIN_EXPORT int16_t szLoadDbSetupFromIniFIle(const char16_t* FileName)
{
    return Guard<int16_t>(0, [&] { return Flag16(Lib().szLoadDbSetupFromIniFIle(In(FileName))); });
}

HOLLIN_EXPORT void CloseDBDll(void)
{
    GuardVoid([&] { Lib().CloseDBDll(); });
}

HOLLIN_EXPORT void szSetAppIniFileSection(const char16_t* SectionWord)
{
    GuardVoid([&] { Lib().szSetAppIniFileSection(In(SectionWord)); });
}

HOLLIN_EXPORT void szSaveAppInifileSection(const char16_t* SectionWord)
{
    GuardVoid([&] { Lib().szSaveAppInifileSection(In(SectionWord)); });
}

HOLLIN_EXPORT void SetDBProgramType(int32_t Code)
{
    GuardVoid([&] { Lib().SetDBProgramType(Code); });
}

HOLLIN_EXPORT void SetDBApplication(intptr_t Window)
{
    // The first call of the host order: the library's windows are bound here.
    GuardVoid([&] {
        BindDBLibraryWindows();
        Lib().SetDBApplication(Window);
    });
}

HOLLIN_EXPORT int16_t RunOpenDatabaseWizard(int16_t OpenFile, int16_t SwitchOn)
{
    return Guard<int16_t>(
        0, [&] { return Flag16(DBRunOpenDatabaseWizard(OpenFile != 0, SwitchOn != 0)); });
}

HOLLIN_EXPORT int16_t isUsingADO(void)
{
    return Guard<int16_t>(0, [&] { return Flag16(Lib().isUsingADO()); });
}

HOLLIN_EXPORT void GetADOConnection(char16_t** Result)
{
    GuardText(Result, [&] { return Lib().GetADOConnection(); });
}

HOLLIN_EXPORT void SetDBResourceInstance(intptr_t Module)
{
    GuardVoid([&] { Lib().SetDBResourceInstance(Module); });
}

HOLLIN_EXPORT void ReloadDBLanguage(void)
{
    GuardVoid([&] { Lib().ReloadDBLanguage(); });
}

HOLLIN_EXPORT void SetDBOemType(int32_t Code)
{
    GuardVoid([&] { Lib().SetDBOemType(Code); });
}

// ---------------------------------------------------------------------------------------------
// Look

HOLLIN_EXPORT void SetDBDlgFlatStyle(int16_t Flat)
{
    GuardVoid([&] { Lib().SetDBDlgFlatStyle(Flat != 0); });
}

HOLLIN_EXPORT void SetLongHintWindow(intptr_t Window)
{
    GuardVoid([&] { Lib().SetLongHintWindow(Window); });
}

HOLLIN_EXPORT void SetDBDlgGradientStyle(uint32_t StartColor, uint32_t EndColor,
                                         uint32_t HotTrackColor, int16_t Enable)
{
    GuardVoid(
        [&] { Lib().SetDBDlgGradientStyle(StartColor, EndColor, HotTrackColor, Enable != 0); });
}

HOLLIN_EXPORT void SetDBDlgIconSize(int16_t Large)
{
    GuardVoid([&] { Lib().SetDBDlgIconSize(Large != 0); });
}

// ---------------------------------------------------------------------------------------------
// Set-up queries

HOLLIN_EXPORT void GetDBTableName(char16_t** Result)
{
    GuardText(Result, [&] { return Lib().GetDBTableName(); });
}

HOLLIN_EXPORT void GetDBAliasName(char16_t** Result)
{
    GuardText(Result, [&] { return Lib().GetDBAliasName(); });
}

HOLLIN_EXPORT void GetDBAliasAndTableName(char16_t** Result)
{
    GuardText(Result, [&] { return Lib().GetDBAliasAndTableName(); });
}

HOLLIN_EXPORT int16_t ISDBFileBased(void)
{
    return 0;
}

HOLLIN_EXPORT int16_t ISDBFieldAssigned(int32_t Kind)
{
    return Guard<int16_t>(0, [&] { return Flag16(Lib().ISDBFieldAssigned(Kind)); });
}

HOLLIN_EXPORT void GetDBAssignedFieldName(char16_t** Result, int32_t Kind)
{
    GuardText(Result, [&] { return Lib().GetDBAssignedFieldName(Kind); });
}

// ---------------------------------------------------------------------------------------------
// Lookup

HOLLIN_EXPORT void SetDataBaseData(const char16_t* Article, const char16_t* Type,
                                   const char16_t* Symbol)
{
    GuardVoid([&] {
        if (TDBDlg* dlg = LookupOn())
            dlg->SetDataBaseData(In(Article), In(Type), In(Symbol));
    });
}

HOLLIN_EXPORT void GetDBIndexedFieldValue(char16_t** Result, const char16_t* Article,
                                          const char16_t* FieldName)
{
    GuardText(Result, [&] {
        TDBDlg* dlg = LookupOn();
        if (!dlg || dlg->FindArticleRecord(In(Article)) == 0)
            return String();
        return dlg->GetFieldText(In(FieldName));
    });
}

HOLLIN_EXPORT void GetDBFieldValue(char16_t** Result, const char16_t* FieldName)
{
    GuardText(Result, [&] {
        TDBDlg* dlg = LookupOn();
        return dlg ? dlg->GetFieldText(In(FieldName)) : String();
    });
}

HOLLIN_EXPORT int32_t FindDBArticle(const char16_t* Article)
{
    return Guard<int32_t>(0, [&] {
        TDBDlg* dlg = LookupOn();
        if (!dlg)
            return 0;
        const int found = dlg->FindArticleRecord(In(Article));
        dlg->fSearchState = sArticle;
        return found;
    });
}

HOLLIN_EXPORT void SetDBArticleFound(const char16_t* Article)
{
    GuardVoid([&] {
        if (TDBDlg* dlg = LookupOn())
            dlg->SetDBArticleFound(In(Article));
    });
}

HOLLIN_EXPORT int32_t FindDBTypeEx(const char16_t* Type, int16_t Exact)
{
    return Guard<int32_t>(0, [&] {
        TDBDlg* dlg = LookupOn();
        return dlg ? dlg->FindDBTypeEx(In(Type), (Exact & 0xFF) != 0) : 0;
    });
}

HOLLIN_EXPORT int32_t FindDBType(const char16_t* Type)
{
    return FindDBTypeEx(Type, 0);
}

HOLLIN_EXPORT uint8_t FindDBSymbolsEx(const char16_t* FieldName, const char16_t* Value)
{
    return Guard<uint8_t>(0, [&] {
        TDBDlg* dlg = LookupOn();
        return Flag8(dlg && dlg->FindDBSymbolsEx(In(FieldName), In(Value)));
    });
}

HOLLIN_EXPORT uint8_t FindDBSymbols(const char16_t* Symbol)
{
    return FindDBSymbolsEx(nullptr, Symbol);
}

HOLLIN_EXPORT uint8_t ChangeDataBase(const char16_t* TableName)
{
    return Guard<uint8_t>(0, [&] { return Flag8(Lib().ChangeDataBase(In(TableName))); });
}

HOLLIN_EXPORT int16_t SelectDBArticles(const char16_t* Articles)
{
    return Guard<int16_t>(0, [&] {
        TDBDlg* dlg = LookupOn();
        if (!dlg)
            return Flag16(false);
        TStringList list;
        list.SetCommaText(In(Articles));
        QStringList entries;
        for (int i = 0; i < list.Count(); ++i)
            entries << dlg->Setup()->ArticleField() + u'=' + list.Strings(i);
        return Flag16(dlg->SelectOrQuery(entries));
    });
}

HOLLIN_EXPORT int16_t SelectDBField(const char16_t* FieldName, const char16_t* Value)
{
    return Guard<int16_t>(0, [&] {
        TDBDlg* dlg = LookupOn();
        return Flag16(dlg && dlg->SelectOrQuery({In(FieldName) + u'=' + In(Value)}));
    });
}

HOLLIN_EXPORT int16_t RunDBSetupDialog(void)
{
    return Guard<int16_t>(0, [] { return Flag16(DBRunDBSetupDialog()); });
}

HOLLIN_EXPORT uint8_t GetdataBasedata(int16_t FindOpen)
{
    // Only the low byte is the flag.
    return Guard<uint8_t>(0, [&] { return Flag8(DBGetdataBasedata((FindOpen & 0xFF) != 0)); });
}

HOLLIN_EXPORT void SelectDBMenuLink(char16_t** Result, const char16_t* Text, int16_t WithText)
{
    GuardText(Result, [&] { return DBSelectDBMenuLink(In(Text), WithText != 0); });
}

HOLLIN_EXPORT void GetDBMenuLinkText(char16_t** Result, const char16_t* Link)
{
    Out(Result, String());
    GuardText(Result, [&] { return DBGetDBMenuLinkText(In(Link)); });
}

HOLLIN_EXPORT void HideDBSearchEditControls(void)
{
    GuardVoid([&] {
        if (TDBDlg* dlg = LookupOn())
            dlg->HideDBSearchEditControls();
    });
}

HOLLIN_EXPORT void EnableDBCache(void)
{
    GuardVoid([&] {
        if (TDBDlg* dlg = LookupOn())
            dlg->SetUseCache(true);
    });
}

HOLLIN_EXPORT void DisableDBCache(void)
{
    GuardVoid([&] {
        if (TDBDlg* dlg = LookupOn())
            dlg->SetUseCache(false);
    });
}

HOLLIN_EXPORT void PrefetchDBArticles(int32_t Count, const char16_t* const* Articles)
{
    GuardVoid([&] {
        TDBDlg* dlg = LookupOn();
        if (!dlg)
            return;
        QStringList list;
        for (int32_t i = 0; Articles && i < Count; ++i)
            list << In(Articles[i]);
        dlg->PrefetchArticles(list);
    });
}

// ---------------------------------------------------------------------------------------------
// Error capture

HOLLIN_EXPORT void BeginCatchErrors(void)
{
    GuardVoid([] { dblib::BeginCatchErrors(); });
}

HOLLIN_EXPORT void EndCatchErrors(void)
{
    GuardVoid([] { dblib::EndCatchErrors(); });
}

HOLLIN_EXPORT int32_t CatchErrorCount(void)
{
    return Guard<int32_t>(0, [] { return int32_t(dblib::CatchErrorCount()); });
}

HOLLIN_EXPORT void GetCatchError(char16_t** Result, int32_t Index, int16_t WithCount)
{
    GuardText(Result, [&] { return dblib::GetCatchError(Index, WithCount != 0); });
}

HOLLIN_EXPORT int32_t GetCatchErrorCount(int32_t Index)
{
    return Guard<int32_t>(0, [&] { return int32_t(dblib::GetCatchErrorCount(Index)); });
}

// ---------------------------------------------------------------------------------------------
// Table interface

HOLLIN_EXPORT void AccessCreateDatabase(const char16_t* FileName, int32_t EngineType)
{
    GuardVoid([&] { Lib().Handles().AccessCreateDatabase(In(FileName), EngineType); });
}

HOLLIN_EXPORT int32_t AccessOpenDB(const char16_t* FileName)
{
    return Guard<int32_t>(-1, [&] { return Lib().Handles().AccessOpenDB(In(FileName)); });
}

HOLLIN_EXPORT void AccessCloseDB(int32_t Handle)
{
    GuardVoid([&] { Lib().Handles().AccessCloseDB(Handle); });
}

HOLLIN_EXPORT int32_t AccessExecuteSQL(int32_t Handle, const char16_t* SQL)
{
    return Guard<int32_t>(-1, [&] { return Lib().Handles().AccessExecuteSQL(Handle, In(SQL)); });
}

HOLLIN_EXPORT int32_t AccessCreateQuery(int32_t Handle)
{
    return Guard<int32_t>(-1, [&] { return Lib().Handles().AccessCreateQuery(Handle); });
}

HOLLIN_EXPORT int32_t AccessCreateTable(int32_t Handle)
{
    return Guard<int32_t>(-1, [&] { return Lib().Handles().AccessCreateTable(Handle); });
}

HOLLIN_EXPORT uint8_t AccessOpenTable(int32_t Handle, const char16_t* TableName)
{
    return Guard<uint8_t>(
        0, [&] { return Flag8(Lib().Handles().AccessOpenTable(Handle, In(TableName))); });
}

HOLLIN_EXPORT uint8_t AccessCloseTable(int32_t Handle)
{
    return Guard<uint8_t>(0, [&] { return Flag8(Lib().Handles().AccessCloseTable(Handle)); });
}

HOLLIN_EXPORT uint8_t AccessTableAppend(int32_t Handle, const char16_t* TableName,
                                        const HollinVariant* FieldNames,
                                        const HollinVariant* Values)
{
    return Guard<uint8_t>(0, [&] {
        return Flag8(Lib().Handles().AccessTableAppend(Handle, In(TableName), ArrayOf(FieldNames),
                                                       ArrayOf(Values)));
    });
}

HOLLIN_EXPORT uint8_t AccessRecordFirst(int32_t Handle)
{
    return Guard<uint8_t>(0, [&] { return Flag8(Lib().Handles().AccessRecordFirst(Handle)); });
}

HOLLIN_EXPORT uint8_t AccessRecordNext(int32_t Handle)
{
    return Guard<uint8_t>(0, [&] { return Flag8(Lib().Handles().AccessRecordNext(Handle)); });
}

HOLLIN_EXPORT void AccessFieldByName(HollinVariant* Result, int32_t Handle,
                                     const char16_t* FieldName)
{
    if (!Result)
        return;
    ClearVariant(Result);
    ToVariant(
        Guard(QVariant(), [&] { return Lib().Handles().AccessFieldByName(Handle, In(FieldName)); }),
        Result);
}

HOLLIN_EXPORT void AccessReadRecord(HollinVariant* Result, int32_t Handle)
{
    if (!Result)
        return;
    ClearVariant(Result);
    ToVariant(Guard(QVariant(), [&] { return Lib().Handles().AccessReadRecord(Handle); }), Result);
}

HOLLIN_EXPORT uint8_t AccessEOF(int32_t Handle)
{
    return Guard<uint8_t>(1, [&] { return Flag8(Lib().Handles().AccessEOF(Handle)); });
}

// ---------------------------------------------------------------------------------------------
// Record values and set-up queries

namespace {

TDBDlg* Lookup()
{
    return Lib().Dlg();
}

void ValueExport(char16_t** Result, TDBDlg::TRecordValue Which)
{
    GuardText(Result, [&] { return Lookup() ? Lookup()->RecordValue(Which) : String(); });
}

void LiveFieldExport(char16_t** Result, const char* Property)
{
    GuardText(Result, [&] {
        TDBDlg* dlg = Lookup();
        return dlg ? dlg->GetFieldText(dlg->Setup()->Text(QString::fromLatin1(Property)))
                   : String();
    });
}

// Index below the count: the entry; at or above: the caller's text stays; negative: empty.
void ListEntryExport(char16_t** Result, int32_t Index, const std::function<QStringList()>& Entries)
{
    if (!Result)
        return;
    const std::optional<String> value =
        Guard(std::optional<String>(String()), [&]() -> std::optional<String> {
            if (!Lib().DataBaseOn() || Index < 0)
                return String();
            const QStringList entries = Entries();
            if (Index >= entries.size())
                return std::nullopt;
            return entries[Index];
        });
    if (value)
        Out(Result, *value);
}

QStringList ListOf(const TStrings* List)
{
    QStringList out;
    for (int i = 0; List && i < List->Count(); ++i)
        out << List->Strings(i);
    return out;
}

QStringList TableFieldNames()
{
    TDBDlg* dlg = Lookup();
    QStringList names;
    if (!dlg)
        return names;
    TStringList list;
    dlg->Setup()->DBConnection()->GetFieldNames(dlg->Setup()->TableName(), &list);
    return ListOf(&list);
}

} // namespace

HOLLIN_EXPORT void GetFieldValues(void)
{
    GuardVoid([] {
        if (TDBDlg* dlg = Lookup())
            dlg->GetFieldValues();
    });
}

HOLLIN_EXPORT void GetArticleVal(char16_t** Result)
{
    ValueExport(Result, TDBDlg::rvArticle);
}
HOLLIN_EXPORT void GetAltArticleVal(char16_t** Result)
{
    ValueExport(Result, TDBDlg::rvAltArticle);
}
HOLLIN_EXPORT void GetTypeVal(char16_t** Result)
{
    ValueExport(Result, TDBDlg::rvType);
}
HOLLIN_EXPORT void GetFunctionVal(char16_t** Result)
{
    ValueExport(Result, TDBDlg::rvFunction);
}
HOLLIN_EXPORT void GetLineTypeVal(char16_t** Result)
{
    ValueExport(Result, TDBDlg::rvLineType);
}
HOLLIN_EXPORT void GetLineFunctionVal(char16_t** Result)
{
    ValueExport(Result, TDBDlg::rvLineFunction);
}
HOLLIN_EXPORT void GetDescriptionVal(char16_t** Result)
{
    ValueExport(Result, TDBDlg::rvDescription);
}
HOLLIN_EXPORT void GetPackUnitVal(char16_t** Result)
{
    ValueExport(Result, TDBDlg::rvPackUnit);
}
HOLLIN_EXPORT void GetSymbolVal(char16_t** Result)
{
    ValueExport(Result, TDBDlg::rvSymbol);
}
HOLLIN_EXPORT void GetSLDSymbolVal(char16_t** Result)
{
    ValueExport(Result, TDBDlg::rvSLDSymbol);
}
HOLLIN_EXPORT void GetSubDrawingVal(char16_t** Result)
{
    ValueExport(Result, TDBDlg::rvSubDrawing);
}
HOLLIN_EXPORT void GetSymbolRefVal(char16_t** Result)
{
    ValueExport(Result, TDBDlg::rvSymbolRef);
}
HOLLIN_EXPORT void GetPinNameVal(char16_t** Result)
{
    ValueExport(Result, TDBDlg::rvPinName);
}
HOLLIN_EXPORT void GetPinLabelVal(char16_t** Result)
{
    ValueExport(Result, TDBDlg::rvPinLabel);
}

HOLLIN_EXPORT uint8_t GetDataValid(void)
{
    return Guard<uint8_t>(0, [] { return Flag8(Lookup() && Lookup()->DataValid()); });
}

HOLLIN_EXPORT void GetAdditionalsField(char16_t** Result)
{
    LiveFieldExport(Result, "AdditionalsField");
}
HOLLIN_EXPORT void GetOptionalAccessoryField(char16_t** Result)
{
    LiveFieldExport(Result, "OptionalAccessoryField");
}
HOLLIN_EXPORT void GetAddOnField(char16_t** Result)
{
    LiveFieldExport(Result, "AddOnField");
}
HOLLIN_EXPORT void GetMecSymbolField(char16_t** Result)
{
    LiveFieldExport(Result, "MecSymbolField");
}
HOLLIN_EXPORT void GetPowerSymbolField(char16_t** Result)
{
    LiveFieldExport(Result, "PowerSymbolField");
}
HOLLIN_EXPORT void GetPowerPinsField(char16_t** Result)
{
    LiveFieldExport(Result, "PowerPinsField");
}

HOLLIN_EXPORT void FindFieldValue(char16_t** Result, const char16_t* FieldName)
{
    GuardText(Result,
              [&] { return Lookup() ? Lookup()->FindFieldValue(In(FieldName)) : String(); });
}

HOLLIN_EXPORT void GetPriceField(char16_t** Result, int32_t Which)
{
    GuardText(Result, [&] {
        if (!Lookup() || (Which != 1 && Which != 2))
            return String();
        return Lookup()->Setup()->Text(Which == 1 ? QStringLiteral("Price1Field")
                                                  : QStringLiteral("Price2Field"));
    });
}

HOLLIN_EXPORT void GetDiscountField(char16_t** Result, int32_t Which)
{
    GuardText(Result, [&] {
        if (!Lookup() || (Which != 1 && Which != 2))
            return String();
        return Lookup()->Setup()->Text(Which == 1 ? QStringLiteral("Discount1Field")
                                                  : QStringLiteral("Discount2Field"));
    });
}

HOLLIN_EXPORT void GetDefaultLinkField(char16_t** Result)
{
    GuardText(Result, [] {
        return Lookup() ? Lookup()->Setup()->Text(QStringLiteral("DefaultLinkField")) : String();
    });
}

HOLLIN_EXPORT int32_t GetDataBaseFieldsCount(void)
{
    return Guard<int32_t>(
        0, [] { return Lib().DataBaseOn() ? int32_t(TableFieldNames().size()) : 0; });
}

HOLLIN_EXPORT void GetDataBaseFieldName(char16_t** Result, int32_t Index)
{
    ListEntryExport(Result, Index, [] { return TableFieldNames(); });
}

namespace {

QStringList TableNames()
{
    TDataBaseSetup* setup = Lib().Setup();
    if (!setup || !setup->DBConnection())
        return {};
    TStringList list;
    setup->DBConnection()->GetTableNames(&list);
    return ListOf(&list);
}

} // namespace

HOLLIN_EXPORT int32_t GetDataBaseTableCount(void)
{
    return Guard<int32_t>(0, [] { return int32_t(TableNames().size()); });
}

HOLLIN_EXPORT void GetDataBaseTableName(char16_t** Result, int32_t Index)
{
    GuardText(Result, [&] { return TableNames().value(Index); });
}

HOLLIN_EXPORT int32_t GetSymbolFieldsCount(void)
{
    return Guard<int32_t>(
        0, [] { return Lib().DataBaseOn() ? int32_t(Lib().Setup()->SymbolFields()->Count()) : 0; });
}

HOLLIN_EXPORT void GetSymbolFieldName(char16_t** Result, int32_t Index)
{
    ListEntryExport(Result, Index, [] { return ListOf(Lib().Setup()->SymbolFields()); });
}

HOLLIN_EXPORT int32_t GetMechFieldsCount(void)
{
    return GetSymbolFieldsCount();
}

HOLLIN_EXPORT void GetMechFieldName(char16_t** Result, int32_t Index)
{
    GetSymbolFieldName(Result, Index);
}

HOLLIN_EXPORT int32_t GetCWFieldsCount(void)
{
    return Guard<int32_t>(
        0, [] { return Lib().DataBaseOn() ? int32_t(Lib().Setup()->CWFields()->Count()) : 0; });
}

HOLLIN_EXPORT void GetCWFieldName(char16_t** Result, int32_t Index)
{
    ListEntryExport(Result, Index, [] { return ListOf(Lib().Setup()->CWFields()); });
}

HOLLIN_EXPORT int32_t GetFieldSize(const char16_t* FieldName)
{
    return Guard<int32_t>(
        -1, [&] { return Lookup() ? int32_t(Lookup()->FieldSizeOf(In(FieldName))) : -1; });
}

HOLLIN_EXPORT int32_t GetAssignedFieldSize(int32_t Kind)
{
    return Guard<int32_t>(-1, [&] {
        if (!Lookup() || Kind < 0 || Kind > dfLast)
            return -1;
        return int32_t(Lookup()->FieldSizeOf(Lookup()->Setup()->GetAssignedFieldName(Kind)));
    });
}

HOLLIN_EXPORT uint8_t GetFieldType(const char16_t* FieldName)
{
    return Guard<uint8_t>(
        0, [&] { return Lookup() ? uint8_t(Lookup()->FieldTypeOf(In(FieldName))) : uint8_t(0); });
}

// ---------------------------------------------------------------------------------------------
// Record editing

HOLLIN_EXPORT uint8_t UpdateRecord(const char16_t* Article, int16_t AddIfMissing)
{
    return Guard<uint8_t>(0, [&] {
        return Flag8(Lookup() && Lookup()->UpdateRecord(In(Article), AddIfMissing != 0));
    });
}

HOLLIN_EXPORT uint8_t UpdateField(int32_t Kind, const char16_t* Value)
{
    return Guard<uint8_t>(
        0, [&] { return Flag8(Lookup() && Lookup()->UpdateField(Kind, In(Value))); });
}

HOLLIN_EXPORT uint8_t UpdateFieldByName(const char16_t* FieldName, const char16_t* Value)
{
    return Guard<uint8_t>(0, [&] {
        return Flag8(Lookup() && Lookup()->UpdateFieldByName(In(FieldName), In(Value)));
    });
}

HOLLIN_EXPORT int16_t PostRecord(void)
{
    return Guard<int16_t>(0, [] { return Flag16(!Lookup() || Lookup()->PostRecord()); });
}

HOLLIN_EXPORT uint8_t ApproveComponent(const char16_t* Article)
{
    return Guard<uint8_t>(
        0, [&] { return Flag8(Lookup() && Lookup()->ApproveComponent(In(Article))); });
}

HOLLIN_EXPORT void EditRecord(void)
{
    GuardVoid([] { DBEditRecord(false); });
}

HOLLIN_EXPORT void ViewRecord(void)
{
    GuardVoid([] { DBEditRecord(true); });
}

HOLLIN_EXPORT void RefreshData(void)
{
    GuardVoid([] {
        if (Lookup())
            Lookup()->RefreshData();
    });
}

HOLLIN_EXPORT int16_t CanModify(void)
{
    return Guard<int16_t>(0, [] { return Flag16(Lib().Setup() && Lib().Setup()->CanModify()); });
}

// ---------------------------------------------------------------------------------------------
// Links

HOLLIN_EXPORT void ExpandEnvString(char16_t** Result, const char16_t* Text)
{
    GuardText(Result, [&] { return ExpandLinkMacros(In(Text)); });
}

HOLLIN_EXPORT void GetUrlLinks(char16_t** Result, const char16_t* Article)
{
    GuardText(Result, [&] {
        TDBDlg* dlg = Lookup();
        if (!dlg)
            return String();
        dlg->SetDBArticleFound(In(Article));
        return dlg->GetActiveUrlLinks();
    });
}

HOLLIN_EXPORT uint8_t OpenUrlLink(const char16_t* Link, intptr_t Window)
{
    return Guard<uint8_t>(0, [&] { return Flag8(Lookup() && OpenLink(In(Link), Window)); });
}

HOLLIN_EXPORT void GetPreViewFileName(char16_t** Result)
{
    GuardText(Result, [] { return Lookup() ? Lookup()->GetPreViewFileName() : String(); });
}
