#pragma once

// The component sorter: the one collection behind every parts, component and load list. It is
// filled page by page from symbols, part lines and pages; a finder decides which entry an object
// joins. Then it is sorted by text keys (optionally under a major key from the component
// database) and read. Entries borrow symbols, pages and designations: whoever removes such an
// object first tells the sorter (ObjectRemoved), which then empties itself.

#include "designations/RefIDStrings.h"
#include "model/ObjectLists.h"
#include "platform/rtl/Sets.h"
#include "symbols/ComponentPage.h"
#include "symbols/Symbol.h"

#include <QHash>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class IComponentDatabase;
class TComponentSort;
class TCompTexts;
class TGdrLine;
class TNameStringList;
class TObjectRefID;
class TStringListArray;

// Status bits of an entry.
constexpr Byte cd_NotListed = 1;
constexpr Byte cd_ExtraArticle = 2;
constexpr Byte cd_Terminal = 4;
constexpr Byte cd_Processed = 128;

// One accessory of an entry's component, as the load list checks it against a layout page.
struct TAccessMecs {
    TGdrSymbol* TheMec = nullptr;
    String TheArt;
    String TheType;
    String TheFunction;
    double TheQuantity = 0;
    bool Processed = false;
};

enum TCompDataType {
    ctName,
    ctArticle,
    ctType,
    ctFunction
};
using TCompDataTypes = TSet<TCompDataType, ctFunction + 1>;
enum TElecMecMode {
    em_All,
    em_Mechanical,
    em_Electrical
};

// The index of the entry an object joins, -1 for none, -2 when the object is not listed.
using TFindCompProc =
    std::function<Integer(const String& ADataStr1, const String& ADataStr2, Integer AGroupIndex,
                          bool Terminal, TSymbolType ASymbolType)>;
// Fills the names of the data fields that hold extra articles, their factors and values.
using TGetExtArticlesLists =
    std::function<void(TStringList*& Arts, TStringList*& Facts, TStringList*& Vals)>;
using TOnIncludeComponent =
    std::function<bool(const TCompDataStrings& ACompData, const TCompDataTypes& ATypes)>;
// Progress of a long step in percent (0 at the start, 100 at the end).
using TSortProgress = std::function<void(int APercent)>;

// One listed component, or one article of a parts list.
class TCompData : public TMainObject {
public:
    TCompData();
    ~TCompData() override;
    TCompData(const TCompData&) = delete;
    TCompData& operator=(const TCompData&) = delete;

    // The texts of a placed symbol, part line, page or component texts (the name of component
    // texts only with DoAddName).
    void SetCmpData(TMainObject* O, bool DoAddName);
    // Fills the blank texts from a placed symbol and takes its main group number.
    void UpdateCmpData(TMainObject* O);
    String GetCompText(TMainTextType ATextType) const;
    // For a name: the designation parts in the order code AOrder, the name, the sub name.
    String GetDataStr(TMainTextType ATextType, Integer AOrder) const;
    void DoForceName(const String& AName, bool NameAsSubName);
    void DoForceRefID(TObjectRefID* ARefID);
    void GetCmpFullName(String& AName, const TRefIDSyntax& ASyntax) const;
    String GetStringCmpFullName(const TRefIDSyntax& ASyntax) const;
    String GetStringCmpFullNameInclSubName(const TRefIDSyntax& ASyntax) const;
    // The designation without the name; empty without one.
    String GetStringReferenceID(const TRefIDSyntax& ASyntax) const;
    // The data text of the collected field named AName; empty when none.
    String GetSymbolDataValue(const String& AName) const;
    // Collects the fields of numbers 300 to 309 with a non-blank data text (borrowed).
    void GetDataFields(const TTexts* ADataFields);
    const std::vector<TGdrText*>& DataFields() const { return FDataFields; }

    Byte Status() const { return FStatus; }
    void SetStatusBit(Byte StatusBit, bool SetIt);
    bool Processed() const { return (FStatus & cd_Processed) != 0; }
    void SetProcessed(bool Value) { SetStatusBit(cd_Processed, Value); }
    double Quantity() const;
    void SetQuantity(double Value);
    double TotalQuantity() const;
    void SetTotalQuantity(double Value);
    TMainObject* AObject() const { return FAObject; }
    void SetAObject(TMainObject* Value);
    TMainObject* Page() const { return FPage; }
    void SetPage(TMainObject* Value);
    const std::vector<TMainObject*>& PageList() const { return FPageList; }
    // Adds the page unless it is listed.
    void AddPage(TMainObject* APage);
    const std::vector<TGdrSymbol*>& SubSymbols() const { return FSubSymbols; }
    const String& XDataStr1() const { return FXDataStr1; }
    const String& XDataStr2() const { return FXDataStr2; }
    const String& MajorSortValue() const { return FMajorSortValue; }
    const String& CmpNames() const { return FCmpNames; }
    Integer NoOfCmpNames() const { return FNoOfCmpNames; }
    const String& StringCmpName() const { return FCmpName; }
    void SetStringCmpName(const String& Value);
    const String& CmpSubName() const { return FCmpSubName; }
    const String& CmpType() const { return FCmpType; }
    const String& CmpArticle() const { return FCmpArticle; }
    const String& CmpFunction() const { return FCmpFunction; }
    Integer CmpGroupIndex() const { return FCmpGroupIndex; }
    void SetCmpGroupIndex(Integer Value) { FCmpGroupIndex = Value; }
    Integer SubDrawingSection() const { return FSubDrawingSection; }
    Integer ArticleTag() const { return FArticleTag; }
    Integer WireCount() const { return FWireCount; }
    Integer UsedWires() const { return FUsedWires; }
    Integer SeparationCount() const { return FSeparationCount; }
    TObjectRefID* ReferenceID() const { return FReferenceID; }
    TMainObject* MecObject() const { return FMecObject; }
    // Taken only while the entry has none, and only a placed symbol or a TMecData (owned then).
    void SetMecObject(TMainObject* Value);
    TMainObject* MecPage() const { return FMecPage; }
    void SetMecPage(TMainObject* Value);
    std::vector<TAccessMecs>& AccessoryProcessedSymbols() { return FAccessoryProcessedSymbols; }
    const std::vector<TAccessMecs>& AccessoryProcessedSymbols() const
    {
        return FAccessoryProcessedSymbols;
    }
    bool IsOptionalAccessory() const { return FIsOptionalAccessory; }
    const String& OptionalAccessoryOwnerCmpArticle() const
    {
        return FOptionalAccessoryOwnerCmpArticle;
    }
    const String& OptionalAccessoryOwnerCmpName() const { return FOptionalAccessoryOwnerCmpName; }

    bool IsCable() const;
    bool IsTerminal() const;
    bool IsJumperLink() const;
    bool IsLine() const;
    String StringCmpSymbolType() const;
    String StringIntCmpSymbolType() const;

private:
    friend class TComponentSort;
    // The representative object as a placed symbol; nil otherwise.
    TGdrSymbol* Symbol() const;
    // Tells the sorter that a key of the entry changed, or that it borrows AObject.
    void KeysChanged();
    void Borrow(const TObject* AObject);

    TComponentSort* FSorter = nullptr;
    // Position among the sorter's appends while its index is valid.
    std::uint64_t FSeq = 0;
    // The keys the sorter indexed the entry under, and whether they are still right.
    String FIndexedArticle;
    String FIndexedFullName;
    bool FKeysStale = true;
    unsigned FKeysEpoch = 0;

    TMainObject* FAObject = nullptr;
    Byte FStatus = 0;
    Integer FQuantity = 0;
    Integer FTotalQuantity = 0;
    Integer FWireCount = 0;
    Integer FUsedWires = 0;
    String FCmpName;
    String FCmpSubName;
    String FCmpType;
    String FCmpArticle;
    String FCmpFunction;
    Integer FCmpGroupIndex = 0;
    String FCmpNames;
    Integer FNoOfCmpNames = 0;
    Integer FSubDrawingSection = 0;
    Integer FArticleTag = -1;
    std::vector<TGdrText*> FDataFields;
    TObjectRefID* FReferenceID = nullptr;
    TMainObject* FMecObject = nullptr;
    String FMajorSortValue;
    TMainObject* FMecPage = nullptr;
    TMainObject* FPage = nullptr;
    std::vector<TMainObject*> FPageList;
    std::unordered_set<const TMainObject*> FPageSet;
    Integer FSeparationCount = 0;
    std::vector<TGdrSymbol*> FSubSymbols;
    // Parts list: the quantity the device of AKey (name and group, DeviceKey) has given the
    // entry so far, 0 for a device new to it. A symbol of group 0 belongs to a device of its name
    // in any group, and a device counted under group 0 takes the group a later symbol of its
    // name gives, as the symbol list's same-component test reads group 0.
    double& DeviceCount(const String& AKey);
    void ForgetDevice(const String& AKey);
    // Parts list: the quantity each device has given the entry so far, and the keys of each name.
    QHash<String, double> FDeviceQuantities;
    QHash<String, QStringList> FDeviceKeysByName;
    // Parts list: the row of symbols without an article this entry is (empty for the others).
    String FBlankRowKey;
    String FXDataStr1;
    String FXDataStr2;
    std::vector<TAccessMecs> FAccessoryProcessedSymbols;
    bool FIsOptionalAccessory = false;
    String FOptionalAccessoryOwnerCmpArticle;
    String FOptionalAccessoryOwnerCmpName;
};

class TComponentSort : public TKvnObjectList {
public:
    // ADrawing gives the designation syntax, the pages and the component database; may be nil.
    explicit TComponentSort(IComponentDocument* ADrawing);
    ~TComponentSort() override;
    TComponentSort(const TComponentSort&) = delete;
    TComponentSort& operator=(const TComponentSort&) = delete;
    void ObjectNotify(TObject* Item, TListNotification Action) override;

    TCompData* Items(int AIndex) const;
    TCompData* operator[](int AIndex) const { return Items(AIndex); }
    // The reordering operations of the list (they invalidate the finders' index).
    void Exchange(int AIndex1, int AIndex2);
    void Move(int ACurIndex, int ANewIndex);

    // Frees every entry and resets the per-build state; the options stay.
    void DisposeComps();
    // Lists the objects of AList (an object list, or one drawing object) found on APage.
    void GetComponents(TMainObject* APage, bool CheckExists, bool Mechanical, bool MechLoad,
                       TObject* AList, TMainTextType ATextType1, TMainTextType ATextType2,
                       bool JumpersOnly, const TOnIncludeComponent& AOnIncludeComponent,
                       const String& SearchText, const TStringList* GroupLayers,
                       bool AddOptAccessory);
    // Lists one object; DidAllreadyExist tells whether it joined an existing entry.
    void InsertComponent(TMainObject* APage, bool CheckExists, bool Mechanical, TMainObject* O,
                         bool JumpersOnly, const TStringList* GroupLayers, bool& DidAllreadyExist);
    TCompData* InsertCompData(TMainObject* APage, bool Mechanical, TMainObject* O, Byte AStatus,
                              double AQuantity, bool DoAddName);
    TCompData* UpdateCompData(TMainObject* APage, Integer CompIndex, bool Mechanical,
                              TMainObject* O, double AQuantity, bool Grp0Terminal);
    // The finders: by article (data string 1), and by full name and article.
    Integer PartFindComponent(const String& ADataStr1, const String& ADataStr2, Integer AGroupIndex,
                              bool Terminal, TSymbolType ASymbolType);
    Integer CompFindComponent(const String& ADataStr1, const String& ADataStr2, Integer AGroupIndex,
                              bool Terminal, TSymbolType ASymbolType);
    // Appends one entry per accessory of O's component; these entries never merge.
    void InsertComponentAccessory(TMainObject* APage, TGdrSymbol* O, const String& CompDataArt,
                                  const String& CompDataFullName);
    void ClearArrayOfProcessedAccessory();
    void AddToProcessedAccessory(std::int64_t CompId);
    bool InProcessedAccessoryList(std::int64_t CompId) const;
    // A terminal entry of S's full name already stands for the pin of C (the second drawing of
    // a referenced terminal).
    bool OppositeRefFound(const TGdrSymbol* S, const TConnection* C);
    // The additional articles the component database lists for the entries' articles.
    void InsertAdditionals(bool InsAdditionals, bool InsDetailData);

    // ---- keys, sorting and list queries
    void GetDataStrings(TMainTextType ATextType1, TMainTextType ATextType2);
    void GetMajorSortData(const String& AFieldName);
    void SortComponents(const String& AMajorSort, TMainTextType ATextType1,
                        TMainTextType ATextType2);
    // Stable: entries with equal keys keep their order.
    void SortList();
    Integer CountMajor(Integer& AIndex) const;
    void SetSeparationCount(Integer AIndex, Integer ACount);
    Integer GetSeparationCount(Integer AIndex) const;
    void GetFirstNames();
    void RemoveNotListed();
    // Parts list, after the fill: a device whose symbols without an article are a row of their
    // own while another of its symbols gives its article counts in that article's row.
    void JoinDevicesToTheirArticles();
    void GetPartNames();
    void FindArticles(const String& AArticle, TNameStringList* NameList) const;
    // True when no other entry has the same full name; false outside the list.
    bool IsOnlyCompWithThisName(Integer AIndex);
    void AddTotalPrice1(double APrice, Integer AIndex);
    void AddTotalPrice2(double APrice, Integer AIndex);

    // ---- borrowed objects
    // The sorter borrows AObject (a symbol, line, page, designation or field).
    bool Holds(const TObject* AObject) const { return FBorrowed.count(AObject) != 0; }
    // Empties the sorter when it borrows AObject, which is about to go; true when it did.
    bool ObjectRemoved(const TObject* AObject);

    // ---- options and state
    const TFindCompProc& OnFindComp() const { return FOnFindComp; }
    void SetOnFindComp(const TFindCompProc& Value) { FOnFindComp = Value; }
    // Finder by article (the default) or by component.
    void UsePartFinder();
    void UseCompFinder();
    void SetOnGetExtArticlesLists(const TGetExtArticlesLists& Value)
    {
        FOnGetExtArticlesLists = Value;
    }
    bool UseExtArticles() const { return FUseExtArticles; }
    void SetUseExtArticles(bool Value);
    const TSortProgress& OnProgress() const { return FOnProgress; }
    void SetOnProgress(const TSortProgress& Value) { FOnProgress = Value; }
    // Where a damaged value is reported; without one it is logged.
    void SetOnWarning(const std::function<void(const String&)>& Value) { FOnWarning = Value; }
    IComponentDocument* Drawing() const { return FDrawing; }
    TStringListArray* DataList() const { return FDataList.get(); }
    // Takes the table over.
    void SetDataList(TStringListArray* Value);
    const String& MajorSort() const { return FMajorSort; }
    TMainTextType DataType1() const { return FDataType1; }
    void SetDataType1(TMainTextType Value) { FDataType1 = Value; }
    TMainTextType DataType2() const { return FDataType2; }
    void SetDataType2(TMainTextType Value) { FDataType2 = Value; }
    Integer NameOrder() const { return FNameOrder; }
    void SetNameOrder(Integer Value) { FNameOrder = Value; }
    Integer PageQuantity() const { return FPageQuantity; }
    void SetPageQuantity(Integer Value) { FPageQuantity = Value; }
    TNameStringList* PageQuantityList() const { return FPageQuantityList.get(); }
    Integer QuantityInc() const { return FQuantityInc; }
    void SetQuantityInc(Integer Value) { FQuantityInc = Value; }
    double TotalPrice1() const { return FTotalPrice1; }
    void SetTotalPrice1(double Value) { FTotalPrice1 = Value; }
    double TotalPrice2() const { return FTotalPrice2; }
    void SetTotalPrice2(double Value) { FTotalPrice2 = Value; }
    bool PriceReady() const { return FPriceReady; }
    bool PartList() const { return FPartList; }
    void SetPartList(bool Value) { FPartList = Value; }
    bool SimpleList() const { return FSimpleList; }
    void SetSimpleList(bool Value) { FSimpleList = Value; }
    TElecMecMode ElecMecMode() const { return FElecMecMode; }
    void SetElecMecMode(TElecMecMode Value) { FElecMecMode = Value; }
    const String& ForceName() const { return FForceName; }
    void SetForceName(const String& Value) { FForceName = Value; }
    TObjectRefID* ForceRefID() const { return FForceRefID; }
    void SetForceRefID(TObjectRefID* Value);
    bool NameAsSubName() const { return FNameAsSubName; }
    void SetNameAsSubName(bool Value) { FNameAsSubName = Value; }
    bool NotSorted() const { return FNotSorted; }
    bool AnyTerminals() const { return FAnyTerminals; }
    void SetAnyTerminals(bool Value) { FAnyTerminals = Value; }
    Integer ItemCount() const { return FItemCount; }
    void SetItemCount(Integer Value) { FItemCount = Value; }
    bool MecLoad() const { return FMecLoad; }
    void SetMecLoad(bool Value) { FMecLoad = Value; }
    bool IncludeWirenumbers() const { return FIncludeWirenumbers; }
    void SetIncludeWirenumbers(bool Value) { FIncludeWirenumbers = Value; }
    TStringList* ExtArticles() const { return FExtArticles.get(); }
    TStringList* ExtArtFactors() const { return FExtArtFactors.get(); }
    TStringList* ExtArtValues() const { return FExtArtValues.get(); }
    const std::vector<std::int64_t>& ArrayOfAccessedComponent() const
    {
        return FArrayOfAccessedComponent;
    }
    // The designation syntax of the document's store; the default one without.
    TRefIDSyntax Syntax() const;
    // The document's component database while it is switched on; nil otherwise.
    IComponentDatabase* Database() const;

protected:
    void Warn(const String& AText) const;
    void Borrow(const TObject* AObject);

private:
    friend class TCompData;
    struct TBucket {
        std::vector<TCompData*> Entries; // in list order
    };
    using TIndex = QHash<String, TBucket>;

    void EntryKeysChanged(TCompData* AEntry);
    // Marks every entry's keys stale when full names may read differently now.
    void CheckKeysEpoch();
    void RefreshKeys(TCompData* AEntry) const;
    // The entry's full name in the document's syntax and list format (kept with its keys).
    const String& FullNameOf(TCompData* AEntry);
    // The finders' index, rebuilt after the list was reordered or a designation renamed.
    void CheckIndex();
    void IndexEntry(TCompData* AEntry);
    void UnindexEntry(TCompData* AEntry);
    static void BucketInsert(TIndex& AIndex, const String& AKey, TCompData* AEntry);
    static void BucketRemove(TIndex& AIndex, const String& AKey, TCompData* AEntry);
    void Append(TCompData* AEntry);
    Integer PlaceOf(const TCompData* AEntry) const;
    // The layer test: the list holds the layer or "0" (all); none without a list.
    static bool LayerListed(Integer ALay, const TStringList* GroupLayers);
    static String DeviceKey(const TGdrSymbol* S);
    static String BlankRowKey(const TGdrSymbol* S);
    // The entry of that row among those without an article; -1 without one.
    Integer BlankArticleRow(const String& AKey);
    void InsertExtraArticles(TMainObject* APage, bool Mechanical, TGdrSymbol* S, TCompData* AEntry,
                             bool& DidAllreadyExist);
    bool IgnoredForMecLoad(const String& AArticle);
    void Progress(int APercent) const;

    IComponentDocument* FDrawing;
    TFindCompProc FOnFindComp;
    TGetExtArticlesLists FOnGetExtArticlesLists;
    TSortProgress FOnProgress;
    std::function<void(const String&)> FOnWarning;
    bool FUseExtArticles = false;
    std::unique_ptr<TStringListArray> FDataList;
    String FMajorSort;
    TMainTextType FDataType1 = tt_None;
    TMainTextType FDataType2 = tt_None;
    Integer FNameOrder = 0x123;
    Integer FPageQuantity = 0;
    std::unique_ptr<TNameStringList> FPageQuantityList;
    Integer FQuantityInc = 1;
    double FTotalPrice1 = 0;
    double FTotalPrice2 = 0;
    bool FPriceReady = false;
    bool FPartList = true;
    bool FSimpleList = true;
    TElecMecMode FElecMecMode = em_All;
    String FForceName;
    TObjectRefID* FForceRefID = nullptr;
    bool FNameAsSubName = false;
    bool FNotSorted = true;
    bool FAnyTerminals = false;
    Integer FItemCount = 0;
    bool FMecLoad = false;
    std::unique_ptr<TStringList> FExtArticles;
    std::unique_ptr<TStringList> FExtArtFactors;
    std::unique_ptr<TStringList> FExtArtValues;
    bool FIncludeWirenumbers = false;
    std::vector<std::int64_t> FArrayOfAccessedComponent;
    std::unordered_set<std::int64_t> FAccessedComponents;

    // Finders' index: article and full name (document syntax, list format) to entries.
    TIndex FByArticle;
    TIndex FByFullName;
    TIndex FByBlankRow;
    bool FIndexValid = true;
    bool FAppending = false;
    std::uint64_t FNextSeq = 1;
    unsigned FIndexGeneration = 0;
    String FIndexNameFormat;
    TRefIDSyntax FIndexSyntax;
    unsigned FKeysEpoch = 1;
    // Full names in the default syntax to their count, for IsOnlyCompWithThisName.
    QHash<String, int> FDefaultNameCount;
    bool FDefaultNamesValid = false;
    std::unordered_set<const TObject*> FBorrowed;
};
