/* The component database library Hollin.so as hosts see it: C functions bound by name.
 *
 * Text in:  a zero-terminated UTF-16 string (const char16_t*); a null pointer is the empty text.
 * Text out: the address of the caller's own char16_t* variable, passed before the other
 *           arguments. The library free()s what the variable held and stores a malloc()ed,
 *           zero-terminated copy (never null). The caller owns the final value and free()s it.
 * Flags in: 16-bit, every value but 0 is true (GetdataBasedata and FindDBTypeEx read only the
 *           low byte). Flags out: int16_t with -1 for true, or uint8_t with 1 for true, as each
 *           declaration says.
 * Windows:  intptr_t holding the host's QWidget* (0 for none).
 * Errors:   no exception leaves the library; an export that fails reports through the error
 *           capture (BeginCatchErrors ...) and gives its empty answer. Calls from a thread other
 *           than the application's main thread are refused that way.
 */
#ifndef HOLLIN_EXPORTS_H
#define HOLLIN_EXPORTS_H

#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A value of the table interface. Out variants are owned by the caller like texts: the library
 * releases what the variable held (Text, and Items recursively) before filling it. */
enum HollinVariantKind {
    hvEmpty = 0,
    hvNull = 1,
    hvInteger = 2,
    hvDouble = 3,
    hvBoolean = 4,
    hvText = 5,
    hvArray = 6
};
typedef struct HollinVariant {
    int32_t Kind;
    int64_t Integer; /* hvInteger, hvBoolean (0 or 1) */
    double Double;
    char16_t* Text;              /* hvText: malloc()ed */
    int32_t Count;               /* hvArray: number of Items */
    struct HollinVariant* Items; /* hvArray: malloc()ed */
} HollinVariant;

/* Control */
void szSetDBSysHomeDir(const char16_t* SysDir, const char16_t* HomeDir);
void szSetHollinrary(const char16_t* Folder);
int16_t SetDatabaseOn(int16_t On);
void SetDBReadOnly(int16_t ReadOnly);
int16_t szSaveDBSetupToIniFile(const char16_t* FileName);
int16_t szLoadDbSetupFromIniFIle(const char16_t* FileName);
void CloseDBDll(void);
void szSetAppIniFileSection(const char16_t* SectionWord);
void szSaveAppInifileSection(const char16_t* SectionWord);
void SetDBProgramType(int32_t Code);
void SetDBApplication(intptr_t Window);
int16_t isUsingADO(void);
/* The name of the library's QtSql connection (QSqlDatabase::database(name)); empty without one. */
void GetADOConnection(char16_t** Result);
void SetDBResourceInstance(intptr_t Module);
void ReloadDBLanguage(void);
void SetDBOemType(int32_t Code);
/* The open-database wizard (the file dialog first when OpenFile); the mapping takes the chosen
 * table, and with SwitchOn the database is switched on with it. -1 when a table was chosen. */
int16_t RunOpenDatabaseWizard(int16_t OpenFile, int16_t SwitchOn);
/* The field-mapping set-up dialog on the library's mapping; -1 when it ended with OK. */
int16_t RunDBSetupDialog(void);

/* Look */
void SetDBDlgFlatStyle(int16_t Flat);
void SetLongHintWindow(intptr_t Window);
void SetDBDlgGradientStyle(uint32_t StartColor, uint32_t EndColor, uint32_t HotTrackColor,
                           int16_t Enable);
void SetDBDlgIconSize(int16_t Large);

/* Set-up queries */
void GetDBTableName(char16_t** Result);
void GetDBAliasName(char16_t** Result);
void GetDBAliasAndTableName(char16_t** Result);
int16_t ISDBFileBased(void);
int16_t ISDBFieldAssigned(int32_t Kind);
void GetDBAssignedFieldName(char16_t** Result, int32_t Kind);

/* Lookup */
void SetDataBaseData(const char16_t* Article, const char16_t* Type, const char16_t* Symbol);
/* The lookup dialog, modal; 1 when the user chose a record (its values are then current). Only the
 * low byte of FindOpen counts. */
uint8_t GetdataBasedata(int16_t FindOpen);
/* The menu-link browser on the lookup's menu: the chosen link code ("code=text" with WithText),
 * the given text on cancel or without a menu. */
void SelectDBMenuLink(char16_t** Result, const char16_t* Text, int16_t WithText);
/* The text of the menu point with exactly that link code; empty when none. */
void GetDBMenuLinkText(char16_t** Result, const char16_t* Link);
void GetDBIndexedFieldValue(char16_t** Result, const char16_t* Article, const char16_t* FieldName);
void GetDBFieldValue(char16_t** Result, const char16_t* FieldName);
int32_t FindDBArticle(const char16_t* Article);
void SetDBArticleFound(const char16_t* Article);
int32_t FindDBType(const char16_t* Type);
uint8_t FindDBSymbols(const char16_t* Symbol);
uint8_t ChangeDataBase(const char16_t* TableName);
int16_t SelectDBArticles(const char16_t* Articles);
// The next showing of the lookup dialog is a plain chooser without search controls.
void HideDBSearchEditControls(void);
void EnableDBCache(void);
void DisableDBCache(void);
// A run of many article lookups: the records of these Count articles are read ahead in a few
// statements; FindDBArticle of one of them then answers as the database would. Count 0 ends it.
void PrefetchDBArticles(int32_t Count, const char16_t* const* Articles);
int16_t SelectDBField(const char16_t* FieldName, const char16_t* Value);
int32_t FindDBTypeEx(const char16_t* Type, int16_t Exact);
uint8_t FindDBSymbolsEx(const char16_t* FieldName, const char16_t* Value);

/* Record values and set-up queries */
void GetFieldValues(void);
void GetArticleVal(char16_t** Result);
void GetAltArticleVal(char16_t** Result);
void GetTypeVal(char16_t** Result);
void GetFunctionVal(char16_t** Result);
void GetLineTypeVal(char16_t** Result);
void GetLineFunctionVal(char16_t** Result);
void GetDescriptionVal(char16_t** Result);
void GetPackUnitVal(char16_t** Result);
void GetSymbolVal(char16_t** Result);
void GetSLDSymbolVal(char16_t** Result);
void GetSubDrawingVal(char16_t** Result);
void GetSymbolRefVal(char16_t** Result);
void GetPinNameVal(char16_t** Result);
void GetPinLabelVal(char16_t** Result);
uint8_t GetDataValid(void);
void GetAdditionalsField(char16_t** Result);
void GetOptionalAccessoryField(char16_t** Result);
void GetAddOnField(char16_t** Result);
void GetMecSymbolField(char16_t** Result);
void GetPowerSymbolField(char16_t** Result);
void GetPowerPinsField(char16_t** Result);
void FindFieldValue(char16_t** Result, const char16_t* FieldName);
/* The NAME of the mapped price / discount field 1 or 2. */
void GetPriceField(char16_t** Result, int32_t Which);
void GetDiscountField(char16_t** Result, int32_t Which);
void GetDefaultLinkField(char16_t** Result);
int32_t GetDataBaseFieldsCount(void);
/* An index at or above the count leaves *Result as it was. */
void GetDataBaseFieldName(char16_t** Result, int32_t Index);
int32_t GetDataBaseTableCount(void);
void GetDataBaseTableName(char16_t** Result, int32_t Index);
int32_t GetSymbolFieldsCount(void);
void GetSymbolFieldName(char16_t** Result, int32_t Index);
int32_t GetMechFieldsCount(void);
void GetMechFieldName(char16_t** Result, int32_t Index);
int32_t GetCWFieldsCount(void);
void GetCWFieldName(char16_t** Result, int32_t Index);
int32_t GetFieldSize(const char16_t* FieldName);
int32_t GetAssignedFieldSize(int32_t Kind);
/* Field-type ordinal: 1/24 text, 5 Boolean, 14 auto-increment, 39 unbounded text. */
uint8_t GetFieldType(const char16_t* FieldName);

/* Links in field values */
/* "%NAME%" macros of the link list, else the folder variables of the environment. */
void ExpandEnvString(char16_t** Result, const char16_t* Text);
void GetUrlLinks(char16_t** Result, const char16_t* Article);
/* Programs are never started; files open after the user confirmed. */
uint8_t OpenUrlLink(const char16_t* Link, intptr_t Window);
void GetPreViewFileName(char16_t** Result);

/* Record editing */
/* The record editor on the lookup's shown dataset, editing or viewing; nothing without lookup. */
void EditRecord(void);
void ViewRecord(void);
uint8_t UpdateRecord(const char16_t* Article, int16_t AddIfMissing);
uint8_t UpdateField(int32_t Kind, const char16_t* Value);
uint8_t UpdateFieldByName(const char16_t* FieldName, const char16_t* Value);
int16_t PostRecord(void);
uint8_t ApproveComponent(const char16_t* Article);
void RefreshData(void);
int16_t CanModify(void);

/* Error capture */
void BeginCatchErrors(void);
void EndCatchErrors(void);
int32_t CatchErrorCount(void);
void GetCatchError(char16_t** Result, int32_t Index, int16_t WithCount);
int32_t GetCatchErrorCount(int32_t Index);

/* Table interface by handle; flags are uint8_t (1 true) */
void AccessCreateDatabase(const char16_t* FileName, int32_t EngineType);
int32_t AccessOpenDB(const char16_t* FileName);
void AccessCloseDB(int32_t Handle);
int32_t AccessExecuteSQL(int32_t Handle, const char16_t* SQL);
int32_t AccessCreateQuery(int32_t Handle);
int32_t AccessCreateTable(int32_t Handle);
uint8_t AccessOpenTable(int32_t Handle, const char16_t* TableName);
uint8_t AccessCloseTable(int32_t Handle);
/* FieldNames and Values: hvArray variants of equal Count. */
uint8_t AccessTableAppend(int32_t Handle, const char16_t* TableName,
                          const HollinVariant* FieldNames, const HollinVariant* Values);
uint8_t AccessRecordFirst(int32_t Handle);
uint8_t AccessRecordNext(int32_t Handle);
void AccessFieldByName(HollinVariant* Result, int32_t Handle, const char16_t* FieldName);
void AccessReadRecord(HollinVariant* Result, int32_t Handle);
uint8_t AccessEOF(int32_t Handle);

#ifdef __cplusplus
}
#endif

#endif
