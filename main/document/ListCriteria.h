#pragma once

// The rules a generated list page applies to its rows: selection criteria (a row failing them is
// left out), repeat texts (a value equal to the row before prints the repeat text) and
// replacements (a blank value prints another field's value).

#include "model/ObjectLists.h"

enum TOpp {
    op_Equal,
    op_Greater,
    op_Less,
    op_NotEqual
};

constexpr Cardinal cr_CaseSensitive = 0x1;
constexpr Cardinal cr_OrCriteria = 0x2;

class TCriteria : public TStatusObject {
public:
    TCriteria() = default;
    TCriteria* Copy() const override;
    int SizeIs() const override;

    // Equal and not equal match CritText as a "*"/"?" pattern, greater and less compare in
    // natural order; without CaseSensitive both sides are upper-cased first.
    bool CheckCriteria(const String& AData) const;

    Integer DataNo() const { return FDataNo; }
    void SetDataNo(Integer Value) { FDataNo = Value; }
    const String& Name() const { return FName; }
    void SetName(const String& Value) { FName = Value; }
    TOpp Opp() const { return FOpp; }
    void SetOpp(TOpp Value) { FOpp = Value; }
    const String& CritText() const { return FCritText; }
    void SetCritText(const String& Value) { FCritText = Value; }
    bool CritOnAccessories() const { return fCritOnAccessories; }
    void SetCritOnAccessories(bool Value) { fCritOnAccessories = Value; }
    bool CaseSensitive() const { return LongHasBits(LStatus, cr_CaseSensitive); }
    void SetCaseSensitive(bool Value) { SetLongBits(LStatus, cr_CaseSensitive, Value); }
    bool OrCriteria() const { return LongHasBits(LStatus, cr_OrCriteria); }
    void SetOrCriteria(bool Value) { SetLongBits(LStatus, cr_OrCriteria, Value); }
    // 0 to 3; other values are ignored.
    Integer IntegerOpp() const { return FOpp; }
    void SetIntegerOpp(Integer Value);
    // "=", ">", "<", "<>"; other texts are ignored.
    String StringOpp() const;
    void SetStringOpp(const String& Value);

    bool fCritOnAccessories = false;

private:
    Integer FDataNo = 0;
    String FName;
    TOpp FOpp = op_Equal;
    String FCritText;
};

class TCriterias : public TObjectList {
public:
    TCriterias() : TObjectList(5) {}
    TCriteria* Criteria(int AIndex) const;
    TCriterias* Copy() const;
    int SizeIs() const;
    // The first criterion's OrCriteria decides how the list combines.
    bool OrCriterias() const;
    // Combines the criteria in list order, stopping at the first deciding one; ATest answers
    // for one criterion (a number that does not apply to the row passes).
    bool Check(const std::function<bool(const TCriteria&)>& ATest) const;
    // Rows read from a file: 61 the name, 62 the type, 63 the article at their indexes; a
    // negative index and any other number pass.
    bool CheckStringListData(const TStrings* AList, int NameIndex, int ArtIndex,
                             int TypeIndex) const;
    // A criterion 82 names the symbol type of wire numbers.
    bool WirenumberIsCriteria() const;
};

class TRepeat : public TStatusObject {
public:
    TRepeat() = default;
    TRepeat* Copy() const override;
    int SizeIs() const override;

    Integer DataNo() const { return FDataNo; }
    void SetDataNo(Integer Value) { FDataNo = Value; }
    const String& Name() const { return FName; }
    void SetName(const String& Value) { FName = Value; }
    const String& RepeatText() const { return FRepeatText; }
    void SetRepeatText(const String& Value) { FRepeatText = Value; }
    const String& LastText() const { return FLastText; }
    void SetLastText(const String& Value) { FLastText = Value; }

private:
    Integer FDataNo = 0;
    String FName;
    String FRepeatText;
    String FLastText;
};

class TRepeats : public TObjectList {
public:
    TRepeats() : TObjectList(5) {}
    TRepeat* Item(int AIndex) const;
    TRepeats* Copy() const;
    int SizeIs() const;
    // The first repeat of the field: true and NewData = its repeat text when AData equals the
    // value before (not blank); the value is remembered either way.
    bool CheckRepeat(Integer ADataNo, const String& AName, const String& AData, String& NewData);
    // At the start of a list page.
    void ClearLastText();
};

class TReplace : public TStatusObject {
public:
    TReplace() = default;
    TReplace* Copy() const override;
    int SizeIs() const override;

    Integer DataNo() const { return FDataNo; }
    void SetDataNo(Integer Value) { FDataNo = Value; }
    const String& Name() const { return FName; }
    void SetName(const String& Value) { FName = Value; }
    Integer DataNo2() const { return FDataNo2; }
    void SetDataNo2(Integer Value) { FDataNo2 = Value; }
    const String& Name2() const { return FName2; }
    void SetName2(const String& Value) { FName2 = Value; }

private:
    Integer FDataNo = 0;
    String FName;
    Integer FDataNo2 = 0;
    String FName2;
};

class TReplaces : public TObjectList {
public:
    TReplaces() : TObjectList(5) {}
    TReplace* Item(int AIndex) const;
    TReplaces* Copy() const;
    int SizeIs() const;
    // For a blank AData, the first replacement of the field gives the field to print instead.
    bool CheckReplace(Integer ADataNo, const String& AName, const String& AData, Integer& NewDataNo,
                      String& NewName) const;
};
