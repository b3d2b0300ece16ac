#pragma once
// The in-memory project definition: one item per template page or sub drawing of the list, with
// its page number, chapter and variables, and the header of project data and reference
// designations. Read from tables, record databases and resource XML lists; generation, update,
// dump and preview work on it.

#include "plugins/generator/core/Aliases.h"
#include "plugins/generator/core/GeneratorConfig.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"

#include <memory>
#include <vector>

class TKvnOle;

// An error in the user's input or project (a definition file, a template): shown as it stands.
MRL_DECLARE_EXCEPTION(EUserException, Exception)

class TTagListRowsItem : public TObject {
public:
    // A value given as two double quotes is empty. Tags: name/value pairs, name at even
    // positions; captions (name/caption pairs) only for rows read from an open project. Either
    // may be null; the item keeps copies.
    TTagListRowsItem(int rowNo, const String& fileName, const String& chapter,
                     const String& pageNumber, bool subTemplate, bool remainTemplatePageNo,
                     const TStrings* tagHeaders, const TStrings* tags, bool newPages);
    ~TTagListRowsItem() override;

    const String& Filename() const { return FFilename; }
    void SetFilename(const String& value) { FFilename = value; }
    const String& PageNumber() const { return FPageNumber; }
    void SetPageNumber(const String& value) { FPageNumber = value; }
    const String& Chapter() const { return FChapter; }
    void SetChapter(const String& value) { FChapter = value; }
    bool RemainTemplatePageNo() const { return FRemainTemplatePageNo; }
    bool SubTemplate() const { return FSubTemplate; }
    // Null when the row has no variables.
    TStringList* Tags() const { return FTags.get(); }
    TStringList* TagHeaderList() const { return FTagHeaderList.get(); }
    TStringList* TagVarNames() const { return FTagVarNames.get(); }
    int TagCount() const { return FTags ? FTags->Count() / 2 : 0; }
    String TagName(int index) const { return FTags->Strings(2 * index); }
    String TagValue(int index) const { return FTags->Strings(2 * index + 1); }
    const String& Action() const { return FAction; }
    void SetAction(const String& value) { FAction = value; }
    int RowNo() const { return FRowNo; }
    bool NewPages() const { return FNewPages; }

private:
    String FFilename;
    String FPageNumber;
    String FChapter;
    bool FRemainTemplatePageNo;
    bool FSubTemplate;
    std::unique_ptr<TStringList> FTags;
    std::unique_ptr<TStringList> FTagHeaderList;
    std::unique_ptr<TStringList> FTagVarNames;
    String FAction;
    int FRowNo;
    bool FNewPages;
};

enum TRefIDType : int {
    ridFunction = 1,
    ridLocation = 2,
    ridProduct = 3
};

struct TReferenceIDRec {
    int RefIDType = ridLocation;
    String ReferenceID;
    String Description;
};

class THeader : public TObject {
public:
    THeader();
    ~THeader() override;

    // The text is trimmed; an empty one is ignored. Kind -1 takes the kind from the text.
    void AddReferenceID(int kind, const String& text, const String& description);
    TReferenceIDRec GetReferenceID(int index) const;
    int ReferenceIDCount() const { return FReferenceIDs->Count(); }
    void ClearReferenceIDs();

    void AddProjectData(const String& name, const String& value);
    TStringList* ProjectData() const { return FProjectData.get(); }
    TStringList* ProjectDataValues() const { return FProjectDataValues.get(); }
    // The value of the project data "TITLE" (without case), empty when none.
    String GetProjectTitle() const;

    static int RefIDTypeOfText(const String& text);

private:
    std::unique_ptr<TStringList> FReferenceIDs;
    std::unique_ptr<TStringList> FReferenceIDDescr;
    std::unique_ptr<TStringList> FProjectData;
    std::unique_ptr<TStringList> FProjectDataValues;
};

// Variable names of a template model, each with the list of its values.
class TModelVariables : public TObject {
public:
    TModelVariables();
    ~TModelVariables() override;

    // Takes over values; the caller's pointer is cleared.
    void AddVariable(const String& name, TStringList*& values);
    int VariableCount() const { return FVariableNames->Count(); }
    String VariableName(int index) const { return FVariableNames->Strings(index); }
    TStringList* VariableValues(int index) const;

private:
    std::unique_ptr<TStringList> FVariableNames;
};

class TTagListRows : public rtl::TObjectListOf<TTagListRowsItem> {
public:
    TTagListRows();
    ~TTagListRows() override;

    TTagListRowsItem* Item(int index) const { return Items(index); }

    void Add(int rowNo, const String& fileName, const String& chapter, const String& pageNumber,
             bool subTemplate, bool remainTemplatePageNo, const TStrings* tagHeaders,
             const TStrings* tags, bool newPages);
    // The readers' form: a sub drawing before any main row is preceded by a main row of the
    // configuration's forced template when that file exists (OKFirstTemplate false when not).
    void Add(int rowNo, const String& fileName, const String& chapter, const String& pageNumber,
             bool subTemplate, bool remainTemplatePageNo, const TStrings* tags, bool newPages);

    void AddFolderAlias(const String& alias, const String& folder);
    // An option cell "name=value", or the option in optionIdent and its value in value.
    void SetGeneratorOption(const String& optionIdent, const String& value);
    bool CheckHasChapters() const;

    // Reads a table, record database or resource XML list; raises EUserException. Rows read
    // before an error stay.
    void LoadFromFile(const String& fileName);
    // Writes a project definition file (form 1 the record form, else the sheet form; row flags
    // 4 caption rows, 2 name rows always) with the template model data of kvn's open project
    // when given; answers the name written. Raises naming the file.
    String SaveToFile(const String& fileName, const String& baseDir, TKvnOle* modelData, int form,
                      int rowFlags) const;

    THeader* Header() const { return FHeader.get(); }
    QChar Delimiter() const { return FDelimiter; }
    void SetDelimiter(QChar value) { FDelimiter = value; }
    QChar QuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(QChar value) { FQuoteChar = value; }
    const String& TemplateBaseDir() const { return FTemplateBaseDir; }
    void SetTemplateBaseDir(const String& value) { FTemplateBaseDir = value; }
    const TAliases& FolderAliases() const { return FFolderAliases; }
    void SetFolderAliases(const TAliases& value) { FFolderAliases.Assign(value); }
    bool ProjectMergeMode() const { return FMergeMode; }
    TConfigGeneration& GeneratorConfig() { return FGeneratorConfig; }
    const TConfigGeneration& GeneratorConfig() const { return FGeneratorConfig; }
    void SetGeneratorConfig(const TConfigGeneration& value) { FGeneratorConfig = value; }
    const String& SourceFilename() const { return FSourceFilename; }
    // The file LoadFromFile read last, whatever its kind.
    const String& DefinitionFile() const { return FDefinitionFile; }
    bool OKFirstTemplate() const { return fOKFirstTemplate; }
    bool HasPlacedTemplate() const { return FHasPlacedTemplate; }

private:
    friend class TTagListReader;

    bool fOKFirstTemplate = true;
    bool FHasPlacedTemplate = false;
    String FSourceFilename;
    String FDefinitionFile;
    String FTemplateBaseDir;
    TAliases FFolderAliases;
    QChar FDelimiter = u';';
    QChar FQuoteChar = u'"';
    std::unique_ptr<THeader> FHeader;
    bool FMergeMode = false;
    TConfigGeneration FGeneratorConfig;
};
