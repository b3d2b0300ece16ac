#pragma once

// List definition files: the fields, file format and list options that write one kind of list to
// a list file again (".pff", ".cff", ".tff", ".cbf", ".plc", ".cnf", ".cof"). The list file output
// dialog, the Tools-menu entries and automation all read and write them through this model.

#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"

#include <functional>
#include <memory>
#include <vector>

class TDfOptions;
class TListMaster;

// One chosen field: the name the evaluator receives (display name before the first "|"), its data
// number, column width, option byte and extended options.
class TDataOptions {
public:
    explicit TDataOptions(const String& AName = String(), int16_t ADataNo = -1);
    ~TDataOptions();
    TDataOptions(const TDataOptions& ASource);
    TDataOptions& operator=(const TDataOptions& ASource);
    TDataOptions(TDataOptions&&) noexcept;
    TDataOptions& operator=(TDataOptions&&) noexcept;

    const String& Name() const { return FName; }
    void SetName(const String& Value) { FName = Value; }
    // The part before the first "|": what the column heading shows.
    String DisplayName() const;
    int16_t DataNo() const { return FDataNo; }
    // A number other than that of the extended options gets fresh options for it.
    void SetDataNo(int16_t Value);
    Byte FieldWidth() const { return FFieldWidth; }
    void SetFieldWidth(Byte Value) { FFieldWidth = Value; }
    Byte Options() const { return FOptions; }
    void SetOptions(Byte Value) { FOptions = Value; }
    bool KeepLineBreaks() const { return (FOptions & 16) != 0; }
    TDfOptions* OptionsEx() const { return FOptionsEx.get(); }
    void SetOptionsEx(std::unique_ptr<TDfOptions> Value);

private:
    String FName;
    int16_t FDataNo = -1;
    Byte FFieldWidth = 16;
    Byte FOptions = 0;
    std::unique_ptr<TDfOptions> FOptionsEx;
};

using TDataOptionsList = std::vector<TDataOptions>;

enum class TListFileFormat {
    Separated = 0,
    Fixed = 1,
    Spreadsheet = 2,
    Xml = 3,
    ExternalProgram = 4
};

// Which optional output choices the definition carries: the dialog shows the program list and the
// flip-axes box only with external programs set up; the workbook kind is always offered here.
struct TListDefinitionChoices {
    bool ExternalProgramsShown = false;
    bool FlipAxesShown = false;
    bool WorkbookKindShown = true;
    // Formats beyond this count read back as separated text.
    int FormatCount = 5;
};

struct TListFileFormatOptions {
    TListFileFormat Format = TListFileFormat::Separated;
    int ExternProgItemIndex = -1;
    bool ExternProgFlipAxes = false;
    // 0 the old binary workbook, 1 .xlsx.
    int ExcelFileFormat = 1;
    String FileExt = QStringLiteral(".TXT");
    QChar SepChar = QLatin1Char(',');
    bool Header = false;
    bool ColOptimize = false;
    bool DoExcelLineBreak = false;
    String FormatString;
    bool StartExcel = false;
};

// The list functions that have a definition file kind.
struct TListDefinitionKind {
    TPageFunction ListFunction;
    const char* Extension;
    const char* ListType;
    Word CaptionText;
    Word FilterText;
};
// The kind of a list function; nullptr for a page function without a list file.
const TListDefinitionKind* ListDefinitionKind(TPageFunction AListFunction);
// The list function of a `ListType` value; false for an unknown value.
bool ListFunctionOfListType(const String& AListType, TPageFunction& AListFunction);
// Caption (with a capital first letter) and Open/Save filter of the dialog for the list function
// (filter with the extension).
String ListDefinitionCaption(TPageFunction AListFunction);
String ListDefinitionFilter(TPageFunction AListFunction);

enum class TListDefinitionLoad {
    Loaded,
    // No `Program`, missing or unknown `ListType`: refused silently.
    NotADefinition,
    // The list type differs from the one asked for (message 2741 shown).
    OtherListType,
    // A width or option byte above 255 ended reading at that field record.
    BadFieldRecord,
    // The file could not be read at all.
    Unreadable
};

// The item-record syntax of the field-like values: items separated by ":", an item holding ":"
// in double quotes. Public for the import definitions that share it.
String QuoteDefinitionItem(const String& AItem);
QStringList SplitDefinitionItems(const String& AValue);

class TListDefinition {
public:
    explicit TListDefinition(TPageFunction AListFunction);
    ~TListDefinition();
    TListDefinition(const TListDefinition&) = delete;
    TListDefinition& operator=(const TListDefinition&) = delete;

    TPageFunction ListFunction() const { return FListFunction; }
    // Also makes a fresh master of the fitting class (parts and components, or connections).
    void SetListFunction(TPageFunction Value);
    // The list options: a `TPartMaster` for parts and component lists, else a `TConnMaster`.
    TListMaster* Master() const { return FMaster.get(); }
    void SetMaster(std::unique_ptr<TListMaster> Value);

    TDataOptionsList HeaderFields;
    TDataOptionsList Fields;
    TListFileFormatOptions FileFormat;
    TListDefinitionChoices Choices;
    // Section EXTERNALOPTIONS.
    bool FlipAxes = false;

    const String& FileName() const { return FFileName; }
    bool Saved() const { return FSaved; }
    void SetSaved(bool Value) { FSaved = Value; }
    bool IsNew() const { return FIsNew; }
    // No definition file any more: the next save asks for one.
    void MakeNew()
    {
        FFileName.clear();
        FIsNew = true;
    }

    // Writes every section; false with an error message naming the file when it fails (the
    // definition stays unsaved). FileExt becomes the extension of AListFileName when it has one.
    bool Save(const String& AFileName, const String& AListFileName = String());

    // Asks whether a component-database field exists, for criteria on data number 60.
    using TDatabaseFieldTest = std::function<bool(const String& AFieldName)>;
    // Reads a definition. With ACheckListType a file for another list function is refused with
    // message 2741 and nothing is taken over; otherwise the list function becomes the file's.
    // Criteria naming a database field the test does not know are kept and reported once.
    TListDefinitionLoad Load(const String& AFileName, bool ACheckListType,
                             const TDatabaseFieldTest& AFieldTest = TDatabaseFieldTest());
    // The missing-criteria lines of the last Load (empty when none).
    const String& MissingCriteriaReport() const { return FMissingCriteria; }

private:
    TPageFunction FListFunction;
    std::unique_ptr<TListMaster> FMaster;
    String FFileName;
    bool FSaved = false;
    bool FIsNew = true;
    String FMissingCriteria;
};
