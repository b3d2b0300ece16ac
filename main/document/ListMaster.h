/*
 * Declares the settings common to the list kinds in one base class and the options of index, part
 * and connection lists in three derived ones. The yes/no options are bits of the inherited status
 * word LStatus, and the derived classes number theirs independently: bit 1 is DividersOnly,
 * IncludeUnit or ListOne depending on the class. Rule lists are optional and appear only once a
 * Create method or a copy has made them. Part and connection masters also tie data numbers to sort
 * fields, so those values should be changed through their setters.
 */
#pragma once

// The list master of a generated list page: what the list is generated from again (page range,
// layer groups, sort keys, separation, options) with its criteria, repeats and replacements.

#include "document/ListCriteria.h"
#include "model/MainObject.h"

#include <memory>

// The position is the integer form: 0 none, 1 page, 2 lines. SetIntegerListSeparation checks
// against the first and last names, so reordering changes what a number means, and a value added
// after ls_Lines needs that check widened.
enum TListSeparation {
    ls_None,
    ls_Page,
    ls_Lines
};

// Single bits of LStatus, which the derived classes use as well. A new one must be free in each of
// them; TPartMaster, for example, already takes 1, 2, 4, 8, 64, 128, 1024 and 4096.
constexpr Cardinal lm_AllPagesInIndex = 16;
constexpr Cardinal lm_InColumns = 32;
constexpr Cardinal lm_ItemsInTitle = 256;
constexpr Cardinal lm_ExternalUpdated = 512;
constexpr Cardinal lm_ItemsInTitleNameOnly = 8192;

// Owns the layer groups and the rule lists, and gives derived classes the helpers for copying,
// sizing and the separation test.
class TListMaster : public TStatusObject {
public:
    TListMaster();
    // Defined in the source file, which includes StringLists.h: FGroupLayers can only be destroyed
    // where TStringList is a complete type.
    ~TListMaster() override;
    // Duplicates are made through the virtual Copy, since the unique_ptr members cannot be copied
    // member by member.
    TListMaster(const TListMaster&) = delete;
    TListMaster& operator=(const TListMaster&) = delete;

    // Nil here; the masters of a list kind copy themselves.
    TListMaster* Copy() const override { return nullptr; }

    // Each frees the list of its kind and makes an empty one.
    void CreateCriterias();
    void CreateRepeats();
    void CreateReplaces();
    // False for a missing list as well as an empty one, so after true the pointer can be used
    // without a further null test.
    bool HasCriterias() const { return Criterias && Criterias->Count() > 0; }
    bool HasRepeats() const { return Repeats && Repeats->Count() > 0; }
    bool HasReplaces() const { return Replaces && Replaces->Count() > 0; }

    const String& StartPage() const { return FStartPage; }
    void SetStartPage(const String& Value) { FStartPage = Value; }
    const String& EndPage() const { return FEndPage; }
    void SetEndPage(const String& Value) { FEndPage = Value; }
    const String& FileName() const { return FFileName; }
    void SetFileName(const String& Value) { FFileName = Value; }
    // Borrowed: the master keeps ownership, and changes made through the pointer change the
    // master. A new master has the single entry "0".
    TStringList* GroupLayers() const { return FGroupLayers.get(); }
    TListSeparation ListSeparation() const { return FListSeparation; }
    void SetListSeparation(TListSeparation Value) { FListSeparation = Value; }
    signed char SeparationLines() const { return FSeparationLines; }
    // Takes zero and negative counts too, but AnyListSeparationWith counts only values above 0 as
    // a separation.
    void SetSeparationLines(signed char Value) { FSeparationLines = Value; }
    // 0 to 2; other values are ignored.
    Integer IntegerListSeparation() const { return FListSeparation; }
    void SetIntegerListSeparation(Integer Value);
    // A whole number from -128 to 127, else 1 is stored.
    String StringSeparationLines() const { return String::number(FSeparationLines); }
    void SetStringSeparationLines(const String& Value);

    bool AllPagesInIndex() const { return LongHasBits(LStatus, lm_AllPagesInIndex); }
    void SetAllPagesInIndex(bool V) { SetLongBits(LStatus, lm_AllPagesInIndex, V); }
    bool InColumns() const { return LongHasBits(LStatus, lm_InColumns); }
    void SetInColumns(bool V) { SetLongBits(LStatus, lm_InColumns, V); }
    bool ItemsInTitle() const { return LongHasBits(LStatus, lm_ItemsInTitle); }
    void SetItemsInTitle(bool V) { SetLongBits(LStatus, lm_ItemsInTitle, V); }
    bool ExternalUpdated() const { return LongHasBits(LStatus, lm_ExternalUpdated); }
    void SetExternalUpdated(bool V) { SetLongBits(LStatus, lm_ExternalUpdated, V); }
    bool ItemsInTitleNameOnly() const { return LongHasBits(LStatus, lm_ItemsInTitleNameOnly); }
    void SetItemsInTitleNameOnly(bool V) { SetLongBits(LStatus, lm_ItemsInTitleNameOnly, V); }

    // Null until created or copied in. Calling the Create method again destroys the previous list,
    // so pointers taken from it earlier must not be used afterwards.
    std::unique_ptr<TCriterias> Criterias;
    std::unique_ptr<TRepeats> Repeats;
    std::unique_ptr<TReplaces> Replaces;

protected:
    // Page range, layer groups, separation and copies of the rule lists that exist.
    void CopyListSettingsTo(TListMaster& ACopy) const;
    // The part of the size that varies with the contents: the page texts and the rule lists.
    // TPartMaster and TConnMaster add it to their own sizeof.
    int ListSizeIs() const;
    // Separated by page, by at least one line, or kept together by DontBreak.
    bool AnyListSeparationWith(bool ADontBreak) const;

private:
    String FStartPage;
    String FEndPage;
    String FFileName;
    std::unique_ptr<TStringList> FGroupLayers;
    TListSeparation FListSeparation = ls_None;
    // Starts at 1, so choosing ls_Lines alone already separates; it is also the value stored for
    // an unusable text.
    signed char FSeparationLines = 1;
};

// Adds no fields. Its own options are bits 1, 2, 4, 8 and 256 of the status word, so copying that
// word carries all of them.
class TIndexMaster : public TListMaster {
public:
    TIndexMaster() = default;
    // The status word only.
    TIndexMaster* Copy() const override;

    bool DividersOnly() const { return LongHasBits(LStatus, 1); }
    void SetDividersOnly(bool V) { SetLongBits(LStatus, 1, V); }
    bool ChapterOnly() const { return LongHasBits(LStatus, 2); }
    void SetChapterOnly(bool V) { SetLongBits(LStatus, 2, V); }
    bool TabNormalPage() const { return LongHasBits(LStatus, 4); }
    void SetTabNormalPage(bool V) { SetLongBits(LStatus, 4, V); }
    bool DividersTitle() const { return LongHasBits(LStatus, 8); }
    void SetDividersTitle(bool V) { SetLongBits(LStatus, 8, V); }
    bool AllPages() const { return LongHasBits(LStatus, 256); }
    void SetAllPages(bool V) { SetLongBits(LStatus, 256, V); }
};

// Sorts by two independent keys, each a data number with its sort field. The page function given
// to the constructor only picks the starting keys and is not stored: 61 and 61 for pf_Unit, 61 and
// 63 for pf_Comp, 63 twice for others.
class TPartMaster : public TListMaster {
public:
    explicit TPartMaster(TPageFunction APageFunction);
    TPartMaster* Copy() const override;
    int SizeIs() const override;

    int16_t DataNo1() const { return FDataNo1; }
    // 61 to 64 also set the sort field.
    void SetDataNo1(int16_t Value);
    int16_t DataNo2() const { return FDataNo2; }
    void SetDataNo2(int16_t Value);
    TMainTextType SortField1() const { return FSortField1; }
    // Name to function also set the data number (61 to 64).
    void SetSortField1(TMainTextType Value);
    TMainTextType SortField2() const { return FSortField2; }
    void SetSortField2(TMainTextType Value);
    const String& MajorSort() const { return FMajorSort; }
    void SetMajorSort(const String& Value) { FMajorSort = Value; }
    Integer NameOrder() const { return FNameOrder; }
    // 0 stores 291.
    void SetNameOrder(Integer Value) { FNameOrder = Value == 0 ? 291 : Value; }
    const String& Database() const { return FDatabase; }
    void SetDatabase(const String& Value) { FDatabase = Value; }
    // DontBreak is passed in because its bit depends on the class, 1024 here and 2 in TConnMaster,
    // so the base cannot read it.
    bool AnyListSeparation() const { return AnyListSeparationWith(DontBreak()); }

    bool IncludeUnit() const { return LongHasBits(LStatus, 1); }
    void SetIncludeUnit(bool V) { SetLongBits(LStatus, 1, V); }
    bool IncludeLines() const { return LongHasBits(LStatus, 2); }
    void SetIncludeLines(bool V) { SetLongBits(LStatus, 2, V); }
    bool IncludeAdditionals() const { return LongHasBits(LStatus, 4); }
    void SetIncludeAdditionals(bool V) { SetLongBits(LStatus, 4, V); }
    bool SimpleList() const { return LongHasBits(LStatus, 8); }
    void SetSimpleList(bool V) { SetLongBits(LStatus, 8, V); }
    bool UseExtArticles() const { return LongHasBits(LStatus, 64); }
    void SetUseExtArticles(bool V) { SetLongBits(LStatus, 64, V); }
    bool ListOne() const { return LongHasBits(LStatus, 128); }
    void SetListOne(bool V) { SetLongBits(LStatus, 128, V); }
    bool DontBreak() const { return LongHasBits(LStatus, 1024); }
    void SetDontBreak(bool V) { SetLongBits(LStatus, 1024, V); }
    bool IncludeJumpersOnly() const { return LongHasBits(LStatus, 4096); }
    void SetIncludeJumpersOnly(bool V) { SetLongBits(LStatus, 4096, V); }

private:
    // These initialisers run no setter, so number and sort field must be kept matching by hand: 63
    // is the article, as is tt_SymbolArticle.
    int16_t FDataNo1 = 63;
    int16_t FDataNo2 = 63;
    TMainTextType FSortField1 = tt_SymbolArticle;
    TMainTextType FSortField2 = tt_SymbolArticle;
    String FMajorSort;
    // Never 0: it starts at the number that SetNameOrder stores in place of 0.
    Integer FNameOrder = 291;
    String FDatabase;
};

// Has one sort key, whose link between number and field depends on the list type: terminal and PLC
// lists use different number ranges, and on cable lists the two are independent.
class TConnMaster : public TListMaster {
public:
    explicit TConnMaster(TPageFunction APageFunction);
    TConnMaster* Copy() const override;
    int SizeIs() const override;

    int16_t DataNo() const { return FDataNo; }
    // Except on cable lists, 105 to 108 and 205 to 208 also set the sort field.
    void SetDataNo(int16_t Value);
    TMainTextType SortField() const { return FSortField; }
    // Except on cable lists, the number follows: 105 to 108 on terminal lists, 205 to 208 on
    // PLC lists.
    void SetSortField(TMainTextType Value);
    TPageFunction ListType() const { return FListType; }
    bool AnyListSeparation() const { return AnyListSeparationWith(DontBreak()); }

    bool ListOne() const { return LongHasBits(LStatus, 1); }
    void SetListOne(bool V) { SetLongBits(LStatus, 1, V); }
    bool DontBreak() const { return LongHasBits(LStatus, 2); }
    void SetDontBreak(bool V) { SetLongBits(LStatus, 2, V); }
    bool ExcludeCables() const { return LongHasBits(LStatus, 4); }
    void SetExcludeCables(bool V) { SetLongBits(LStatus, 4, V); }
    bool CompleteNet() const { return LongHasBits(LStatus, 8); }
    void SetCompleteNet(bool V) { SetLongBits(LStatus, 8, V); }
    // The constructor switches this on for cable lists.
    bool SymbOrder() const { return LongHasBits(LStatus, 128); }
    void SetSymbOrder(bool V) { SetLongBits(LStatus, 128, V); }
    // Stored negated, so a new master reads true.
    bool OnlyOncePerSignal() const { return !LongHasBits(LStatus, 2048); }
    void SetOnlyOncePerSignal(bool V) { SetLongBits(LStatus, 2048, !V); }
    // Negated like the option above: a status word of 0 has both once-only options on, and setting
    // true clears the bit.
    bool OnlyOncePerSignalSignalOnly() const { return !LongHasBits(LStatus, 4096); }
    void SetOnlyOncePerSignalSignalOnly(bool V) { SetLongBits(LStatus, 4096, !V); }

private:
    // Stays 0 for page functions other than terminal, PLC and cable, to which the constructor
    // gives a number.
    int16_t FDataNo = 0;
    TMainTextType FSortField = tt_PinName;
    // Fixed at construction and without a setter, because SetDataNo and SetSortField choose their
    // mapping by it.
    TPageFunction FListType;
};
