#pragma once

// The cross reference drawn beside a placed symbol or a pin: where the related symbols of the
// same component are. A single reference text, the three column texts of a multi-reference with
// their table figure, or the contact figure (symbols/ContactRef.h); placing, aligning to the
// page's reference frame, turning, scaling, drawing, hit-testing and the link rectangles.

#include "model/GdrText.h"
#include "model/SymbolParts.h"

#include <functional>
#include <vector>

class TDefTexts;
class TGdrLibType;
class TGdrSymbol;
class TRefContactList;
class TReference;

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

// The main reference direction of a page's reference frame.
enum TMainRefDirection {
    mr_None,
    mr_Horizontal,
    mr_Vertical
};

// What a page tells the fixed references about its reference frame; the page implements it. A
// page that does not has no reference frame.
class IReferenceFramePage {
public:
    virtual TMainRefDirection MainRefDirection() const = 0;
    // The positions of the frame's X reference line (a Y value) and Y reference line (an X value).
    virtual Integer XRefPosition() const = 0;
    virtual Integer YRefPosition() const = 0;
    // The page's display width and height.
    virtual TLongPoint DisplaySize() const = 0;

protected:
    ~IReferenceFramePage() = default;
};

// The project of the active document window, as the references need it. The document window
// registers the provider; it answers nil while no window is active.
class IActiveSymbolProject {
public:
    virtual TObject* CurrentPage() = 0;
    // Loads the symbol file AFileName as a library type into the project and hands back the
    // library type to use (listed in the project); nil when it cannot be loaded.
    virtual TGdrLibType* LoadSymbolFileAsLibType(const String& AFileName) = 0;

protected:
    ~IActiveSymbolProject() = default;
};
using TActiveSymbolProjectProvider = std::function<IActiveSymbolProject*()>;
void SetActiveSymbolProjectProvider(TActiveSymbolProjectProvider AProvider);
bool HasActiveSymbolProjectProvider();
IActiveSymbolProject* ActiveSymbolProject();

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
    // With a prefix the search runs over prefix and text, and the prefix's lines are taken off.
    void GetLineAtPoint(TDrawControl* ADCt, const T3DLongPoint& APoint, signed char TextCorner,
                        QChar ASep, Integer& LineNo) override;

    const String& PreText() const { return FPreText; }
    void SetPreText(const String& Value) { FPreText = Value; }
    const std::vector<TObject*>& RefList() const { return FRefList; }
    void AddRefList(TObject* APage, TObject* ASymbol);
    void FreeRefList() { FRefList.clear(); }

private:
    String FPreText;
    std::vector<TObject*> FRefList;
};

// The three column texts of a multi-reference: 1 make contacts, 2 change-over, 3 break.
class TRefTextList : public TMainObject {
public:
    // With AText nil three empty slots; else three texts in AText's look (see README.md).
    explicit TRefTextList(const TGdrText* AText);
    ~TRefTextList() override;
    TRefTextList(const TRefTextList&) = delete;
    TRefTextList& operator=(const TRefTextList&) = delete;

    TRefTextList* Copy() const override;
    int SizeIs() const override;
    bool ObjCompare(const TMainObject* AObject) const override;
    void Draw(TDrawControl* ADCt) override;
    void UnDraw(TDrawControl* ADCt);

    // A make contact goes to column 1, a break contact to 3, a change-over to all three.
    void AddRefList(TObject* APage, TObject* ASymbol, TSymbolType AType);
    bool CheckValid() const;
    void SetBlank();
    void FreeRefList();
    void OffsetTexts(const T3DLongPoint& AOffs);
    void OffsetRotate(TXYDirection Orientation, Integer DeltaDir, const T3DLongPoint& AOffs);
    void SetDirection(Integer Value);

    // Column AIndex, 1 to 3; other indices read empty, zero or nil and are ignored.
    String GetARefText(Integer AIndex) const;
    void SetARefText(Integer AIndex, const String& AStr);
    T3DLongPoint GetAPosition(Integer AIndex) const;
    void SetAPosition(Integer AIndex, const T3DLongPoint& APosition);
    TRefText* GetAIORefText(Integer AIndex) const;
    // Takes over a TRefText (as read from a file); anything else, or a bad index, is refused
    // (false) and stays the caller's.
    bool SetAIORefText(Integer AIndex, TGdrText* AText);
    // The first column whose text box holds APoint.
    TRefText* PosFindText(TDrawControl* ADCt, const T3DLongPoint& APoint) const;

private:
    static bool ValidIndex(Integer AIndex) { return AIndex >= 1 && AIndex <= 3; }
    TRefText* FRefTexts[3] = {nullptr, nullptr, nullptr};
};

// One link rectangle of a reference (screen coordinates) with the page and object it leads to.
struct TReferenceAtom {
    TRect Rect;
    TObject* destPage = nullptr;
    TObject* destRefObj = nullptr;
};
using TReferenceAtoms = std::vector<TReferenceAtom>;

class TReference : public TStatusObject, public IFigureReference {
public:
    explicit TReference(TStatusObject* AOwner);
    ~TReference() override;
    TReference(const TReference&) = delete;
    TReference& operator=(const TReference&) = delete;

    // The same owner, kind, library type, status and column lines, a copy of the object.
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
    // Stores the kind as read from a file (a multi-reference gets three empty columns).
    void SetIORefType(TRefType Value);
    // The table figure of a multi-reference; the reference holds it.
    TGdrLibType* LibType() const { return FLibType; }
    void SetLibType(TGdrLibType* Value);
    void SetIOLibType(TGdrLibType* Value) { SetLibType(Value); }
    TMainObject* RefObject() const { return FRefObject; }
    // The single reference text, nil for any other object.
    TRefText* RefTextObject() const;
    // The column list, nil for any other object.
    TRefTextList* RefTextListObject() const;
    // The contact figure, nil for any other object.
    TRefContactList* RefContactListObject() const;
    // Takes AObject over (as read from a file); the old object is freed.
    void SetIORefObject(TMainObject* AObject);
    // True for rt_None and a kind with its object; a kind without object becomes rt_None, a
    // column list missing a text is freed (the kind stays).
    bool Validate();

    // Empties the texts; drops the destinations.
    void SetBlank();
    void FreeRefList();
    // A destination: for a column list by AType, for a single text the pair, for a contact
    // figure a placed contact with its address ARefText.
    void AddRefList(TObject* APage, TObject* ASymbol, TSymbolType AType = st_Normal,
                    const String& ARefText = String());
    // A contact of the component data (library type ASymbol) for a contact figure only.
    void AddContactRef(TGdrLibType* ASymbol, const String& APins, Integer AOrIndex,
                       Integer AGroupIndex);
    // Forwarded to the contact figure; without one the texts are empty and the symbol nil.
    void GetOrContactList(Integer MainGroupIndex, Integer OrSection, String& SymbolStr,
                          String& PinNameStr, TGdrSymbol*& DataRefSymbol) const;
    void GetDataRefSymbol(Integer MainGroupIndex, TGdrSymbol*& DataRefSymbol) const;

    // Column AIndex (1 to 3) of a column list; empty, zero and ignored otherwise.
    String GetARefText(Integer AIndex) const;
    void SetARefText(Integer AIndex, const String& AStr);
    T3DLongPoint GetAPosition(Integer AIndex) const;
    void SetAPosition(Integer AIndex, const T3DLongPoint& APosition);

    // The single text's prefix and text; empty and ignored for other objects.
    String PreText() const;
    void SetPreText(const String& Value);
    String RefText() const;
    void SetRefText(const String& Value);
    // Kept in the link number of the single text; 0 for other objects.
    Integer ColumnLines() const;
    void SetColumnLines(Integer Value);

    // See README.md: a fixed kind is aligned to its frame line on the way.
    T3DLongPoint Position() const override;
    void SetPosition(const T3DLongPoint& APos);
    T3DLongPoint MovedPosition() const;
    void SetMovedPosition(const T3DLongPoint& APos);
    T3DLongPoint IOPosition() const { return Position(); }
    // As read from a file: moves the contact figure of the fixed kind without aligning it.
    void SetIOPosition(const T3DLongPoint& APos);
    // A fixed kind's offset loses its part across the frame line.
    void OffsetText(const T3DLongPoint& AOffs);
    void OffsetRotate(TXYDirection Orientation, Integer DeltaDir, const T3DLongPoint& AOffs);
    // The places and looks of AFrom's texts (a copy of this reference taken before a turn or a
    // move): the text objects stay, with their contents.
    void TakeTextPlacesOf(const TReference& AFrom);
    // The single text's position about ARef and, with ScaleSize, its size (ERangeError when a
    // size leaves 0..65535, nothing changed).
    void Scale(double AScale, const T3DLongPoint& ARef, bool ScaleSize);

    // Aligns APos to the reference frame of the owner's page (or the active window's current
    // page): with AbsAlign onto the frame line, else the part across it is dropped. Sets
    // Vertical and Rotate from the frame, RefOff when there is no frame.
    void FixAlign(bool AbsAlign, T3DLongPoint& APos);
    // The destination under APoint (see README.md); ARefContactObj the contact figure's entry.
    bool PosFind(TDrawControl* ADCt, const T3DLongPoint& APoint, signed char TextCorner,
                 TObject*& ARefContactObj, TObject*& APage, TObject*& AObject, bool& OrInUsed);
    // The link rectangles of the texts' destinations, appended to AAtoms.
    void GetAtomList(TDrawControl* ADCt, TReferenceAtoms& AAtoms);
    TReferenceAtoms GetAtomList(TDrawControl* ADCt);
    void SetLibTypeUsed();
    // Appends this reference when its table figure is ALibType, then the contact figure's
    // entries of ALibType.
    void FindLibTypeUsed(const TGdrLibType* ALibType, std::vector<TMainObject*>& AFoundList);
    // The contact figure as a new placed symbol of a new library type, for the export; nil for
    // other objects. The caller frees the symbol only: it holds the library type.
    TMainObject* VirtualAsSymbol() const override;

    // ---- status
    // Vertical and Rotate also turn the columns of a column list to Direction.
    bool Vertical() const { return FixedFlag(rf_Vertical); }
    void SetVertical(bool V) { SetTurnFlag(rf_Vertical, V); }
    bool RefOff() const { return FixedFlag(rf_RefOff); }
    void SetRefOff(bool V) { SetFixedFlag(rf_RefOff, V); }
    bool Rotate() const { return FixedFlag(rf_Rotate); }
    void SetRotate(bool V) { SetTurnFlag(rf_Rotate, V); }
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
    // Sets Vertical or Rotate and turns the columns of a fixed column list with it.
    void SetTurnFlag(Cardinal ABit, bool V);
    void FreeRefObject();
    // The page whose reference frame a fixed kind follows, nil without one.
    IReferenceFramePage* FramePage() const;
    // The offset of column 1..3's symbol text of the table figure, turned by Direction; false
    // without a table figure with symbol texts.
    bool TableOffset(Integer AIndex, T3DLongPoint& AOffs) const;
    void PlaceColumns(const T3DLongPoint& APos);
    // The hit or listed text and its destinations, by the separator.
    bool DestinationAt(TDrawControl* ADCt, TRefText* AText, const T3DLongPoint& APoint,
                       signed char TextCorner, TObject*& APage, TObject*& AObject);
    void TextAtoms(TDrawControl* ADCt, TRefText* AText, TReferenceAtoms& AAtoms) const;

    TRefType FRefType = rt_None;
    TGdrLibType* FLibType = nullptr;
    TMainObject* FRefObject = nullptr;
    TStatusObject* FOwner;
};
