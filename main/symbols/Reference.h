#pragma once

// The cross reference drawn beside a placed symbol or a pin: where the related symbols of the
// same component are. This is the part of it that its owners need so far: the kinds, the single
// reference text with its prefix and destinations, placing, turning, scaling and drawing it. The
// column table of a multi-reference and the contact figure come with the cross-reference work;
// until then those kinds hold no reference object (as when no project window is active).

#include "model/GdrText.h"
#include "model/SymbolParts.h"

#include <functional>
#include <vector>

class TDefTexts;

// The two kinds aligned to the page's reference frame: they stay where they are when their
// owner moves or turns.
inline bool IsFixedRefType(TRefType AType)
{
    return AType == rt_FixedMultiRef || AType == rt_FixedContactRef;
}

// Status bits of a reference. Vertical, RefOff and Rotate are kept for the fixed kinds only.
constexpr Cardinal rf_Vertical = 0x1;
constexpr Cardinal rf_RefOff = 0x2;
constexpr Cardinal rf_ShowAllRef = 0x4;
constexpr Cardinal rf_Rotate = 0x8;
constexpr Cardinal rf_InColumn = 0x10;
constexpr Cardinal rf_SameSubName = 0x20;
constexpr Cardinal rf_Active = 0x80;

// The default texts of the project whose document window is active; nil while none is. The
// document window registers the provider. References made while it answers nil take the
// settings' default texts, or the built-in ones before the settings exist.
using TActiveDefTextsProvider = std::function<TDefTexts*()>;
void SetActiveDefTextsProvider(TActiveDefTextsProvider AProvider);
bool HasActiveDefTextsProvider();
// The default text of ATextType for a new reference (see above); never nil.
const TGdrText* ReferenceDefaultText(TMainTextType ATextType);

// A reference text: a text with a prefix drawn before it and the destinations it names, two
// entries each (the page, then the object on it), not owned.
class TRefText : public TGdrText {
public:
    TRefText(const String& AText, Integer AWidth, Integer AHeight, Integer ADirection,
             TTextOrigin AOrigin, TColor APenIndex, const T3DLongPoint& APosition);

    // Text, look, layer, status, type, outline, field width, prefix and font; no destinations.
    TRefText* Copy() const override;
    int SizeIs() const override;
    // Another reference text with the same prefix (case-sensitive) and an equal text.
    bool ObjCompare(const TMainObject* AObject) const override;
    // With a prefix: nothing while the text is blank, else prefix and text.
    void Draw(TDrawControl* ADCt) override;
    bool GetDiaDrawText(TDrawControl* ADCt, String& AText) override;
    String GetPASDisplayText() override;
    // With a prefix, prefix and text are measured.
    TLongRectPoints GetTextRectPoints(const String& ATextStr, TDrawControl* ADCt, bool SubIsoOri,
                                      const T3DLongPoint& APosition) override;
    // The text parameters and the prefix.
    void CopyParms(const TMainObject* AText) override;
    // This text when the prefix is not blank and equals (AllText) or holds AText.
    virtual TGdrText* FindPreText(bool AllText, bool CaseCmp, const String& AText);

    const String& PreText() const { return FPreText; }
    void SetPreText(const String& Value) { FPreText = Value; }
    const std::vector<TObject*>& RefList() const { return FRefList; }
    void AddRefList(TObject* APage, TObject* ASymbol);
    void FreeRefList() { FRefList.clear(); }

private:
    String FPreText;
    std::vector<TObject*> FRefList;
};

class TReference : public TStatusObject, public IFigureReference {
public:
    explicit TReference(TStatusObject* AOwner);
    ~TReference() override;
    TReference(const TReference&) = delete;
    TReference& operator=(const TReference&) = delete;

    // The same owner, kind, status and column lines, a copy of the reference object.
    TReference* Copy() const override;
    int SizeIs() const override;
    // The same kind and Active, and equal reference objects (or none on both).
    bool ObjCompare(const TMainObject* AObject) const override;
    // Nothing without an object or when off.
    void Draw(TDrawControl* ADCt) override;
    void UnDraw(TDrawControl* ADCt);

    TStatusObject* Owner() const { return FOwner; }
    void SetOwner(TStatusObject* Value) override { FOwner = Value; }
    TReference* ReferenceObject() override { return this; }

    TRefType RefType() const { return FRefType; }
    // Rebuilds the reference object for the kind (see main/symbols/README.md).
    void SetRefType(TRefType Value);
    // Stores the kind as read from a file.
    void SetIORefType(TRefType Value) { FRefType = Value; }
    TMainObject* RefObject() const { return FRefObject; }
    // The single reference text, nil for any other object.
    TRefText* RefTextObject() const;
    // Takes AObject over (as read from a file); the old object is freed.
    void SetIORefObject(TMainObject* AObject);
    // True for rt_None and a kind with its object; a kind without object becomes rt_None.
    bool Validate();

    // Empties the texts; drops the destinations.
    void SetBlank();
    void FreeRefList();
    void AddRefList(TObject* APage, TObject* ASymbol);

    // The single text's prefix and text; empty and ignored for other objects.
    String PreText() const;
    void SetPreText(const String& Value);
    String RefText() const;
    void SetRefText(const String& Value);
    // Kept in the link number of the single text; 0 for other objects.
    Integer ColumnLines() const;
    void SetColumnLines(Integer Value);

    // The single text's position, the zero point otherwise.
    T3DLongPoint Position() const override;
    void SetPosition(const T3DLongPoint& APos);
    T3DLongPoint MovedPosition() const { return Position(); }
    void SetMovedPosition(const T3DLongPoint& APos) { SetPosition(APos); }
    void OffsetText(const T3DLongPoint& AOffs);
    void OffsetRotate(TXYDirection Orientation, Integer DeltaDir, const T3DLongPoint& AOffs);
    // The single text's position about ARef and, with ScaleSize, its size (ERangeError when a
    // size leaves 0..65535, nothing changed).
    void Scale(double AScale, const T3DLongPoint& ARef, bool ScaleSize);

    // ---- status
    bool Vertical() const { return FixedFlag(rf_Vertical); }
    void SetVertical(bool V) { SetFixedFlag(rf_Vertical, V); }
    bool RefOff() const { return FixedFlag(rf_RefOff); }
    void SetRefOff(bool V) { SetFixedFlag(rf_RefOff, V); }
    bool Rotate() const { return FixedFlag(rf_Rotate); }
    void SetRotate(bool V) { SetFixedFlag(rf_Rotate, V); }
    bool ShowAllRef() const { return LongHasBits(LStatus, rf_ShowAllRef); }
    void SetShowAllRef(bool V) { SetLongBits(LStatus, rf_ShowAllRef, V); }
    bool InColumn() const { return LongHasBits(LStatus, rf_InColumn); }
    void SetInColumn(bool V) { SetLongBits(LStatus, rf_InColumn, V); }
    bool SameSubName() const { return LongHasBits(LStatus, rf_SameSubName); }
    void SetSameSubName(bool V) { SetLongBits(LStatus, rf_SameSubName, V); }
    bool Active() const { return LongHasBits(LStatus, rf_Active); }
    void SetActive(bool V) { SetLongBits(LStatus, rf_Active, V); }
    // 900 turned and vertical, 1800 turned, 2700 vertical, else 0.
    Integer Direction() const;
    // The separator of a text's destinations: "^" (one a line) or ",".
    QChar Separator() const;

private:
    bool FixedFlag(Cardinal ABit) const
    {
        return IsFixedRefType(FRefType) && LongHasBits(LStatus, ABit);
    }
    void SetFixedFlag(Cardinal ABit, bool V)
    {
        if (IsFixedRefType(FRefType))
            SetLongBits(LStatus, ABit, V);
    }
    void FreeRefObject();

    TRefType FRefType = rt_None;
    TMainObject* FRefObject = nullptr;
    TStatusObject* FOwner;
};
