#pragma once

// The owning list of data fields of a page, a selection area, a library type, a placed symbol or
// a line. It draws pictures before the rest, switches the fields' flags together, finds fields by
// area, group, name and number, and draws inside a symbol the jumper links that fields numbered
// 132 describe: lanes, dots, bars and labels.

#include "model/SymbolParts.h"
#include "model/Texts.h"
#include "symbols/DataField.h"
#include "symbols/DataFieldServices.h"

class TStringList;

class TDataFields : public TTexts, public IDataFieldList {
public:
    explicit TDataFields(int ALimit = 0);
    ~TDataFields() override;

    // Nil stays nil; an entry that is no data field raises EInvalidCast.
    TDataField* GetItem(int AIndex) const;
    // Replaces the entry (the old one is freed as the list's entry).
    void SetItem(int AIndex, TDataField* Value);
    // A new list of copies of the fields, of the same capacity.
    TDataFields* Copy() const override;

    // ---- IDataFieldList (what figures, symbols and lines ask of their fields)
    TDataFields* DataFieldList() override { return this; }
    TTexts& FieldTexts() override { return *this; }
    IDataFieldList* CopyFields() const override { return Copy(); }
    bool SameFields(const IDataFieldList& AOther) const override;
    void TransformFields(const TLineTransform& ATransform) override;
    // A line's fields: pictures first; invisible fields are not shown in the no-print colour.
    void DrawFields(TDrawControl* ADCt, TLineTextDraw AMode) override;
    void GetLineDataFieldNames(TStrings* AList) const override;

    // ---- drawing
    void Draw(TDrawControl* ADCt, TDataFieldDrawType ADataFieldType);
    // Inside a symbol: the fields of state AState, then the jumper links of the 132 fields.
    void OffsDraw(TDrawControl* ADCt, Integer AState, TDataFieldDrawType ADataFieldType);

    // ---- flags
    void SetShowData(bool SetIt);
    void SetSymbolField(bool SetIt);
    void SetLibTypesUsed();
    void FindLibTypeUsed(TMainObject* ALibType, TObjectList*& FoundList);

    // Another list of the same count whose every field finds a field here of its own text with
    // an equal data string; any other object only when it is this list.
    bool Equals(const TObject* AObject) const;

    // ---- finders; result lists belong to the caller and only borrow their fields
    void AreaFindDataFieldsInsert(const TLongBox& AArea, Integer ALay, Integer AltLay,
                                  bool InvisibleTo, TDataFields*& FoundTexts) const;
    TDataFields* AreaFindDataFields(const TLongBox& AArea, Integer ALay, bool InvisibleTo) const;
    TDataFields* AreaFindIntersectingDataFields(TDrawControl* ADCt, const TLongBox& AArea,
                                                Integer ALay, bool InvisibleTo) const;
    // Nil when no field is in the group.
    TDataFields* FindDataFieldsInObjGrp(Integer aObjGrpID) const;
    bool DataFieldInUse(Integer ADataNo, const String& AFieldName) const;
    // The first field whose own text is AName (exact, case-sensitive).
    TDataField* NameFindDataField(const String& AName) const;
    // Sorts with AMethod; the list's own comparison is back afterwards.
    void SortDataFields(const TSortProcedure& AMethod);
    // The fields numbered 301, appended to AList (made on the first).
    void GetSymbolDBDataFields(TObjectList*& AList) const;
    // The database field names of the fields numbered 60, 71, 72 and 88, each once, with the
    // number as object.
    void GetUsedDBFieldNames(TStrings* AList) const;

    // ---- jumper links
    // Files D by its jumper-link number (from its data string; it becomes D's tag word), within
    // one number from the top down; a data string without a number leaves the list as it was.
    void JumperLinkNoAdd(TDataField* D);

private:
    bool FieldPasses(const TDataField* F, Integer ALay, Integer AltLay, bool InvisibleTo) const;
    void DrawJumperLinks(TDrawControl* ADCt, Integer ALowY, Integer AHighY);
};

// The jumper-link number of a data string ("1", "2" or "3", an optional "P", the number); false
// when it holds none.
bool JumperLinkNumber(const String& ADataStr, Integer& ANumber);
// A label of the P form: 1 to 26 "a" to "z", 27 to 52 "A" to "Z", others their digits.
String JumperLinkLetter(Integer ANumber);

// What placed symbols and library types ask of their fields, answered by these classes;
// RegisterSymbols() installs them.
TFigureDataFieldServices DataFieldListServices();
