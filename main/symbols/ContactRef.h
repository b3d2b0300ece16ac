#pragma once

// The contact figure of a coil's cross reference: one small drawing of each contact the
// component owns, in a row, with its pin names and the address of the placed contact. The
// entries come from the component data (library types) and from the placed contacts the
// reference update finds; alternatives of one "or" section stand together in the list. The
// layout draws on a drawing context or writes into a library type (the virtual symbol).

#include "foundation/GlobalSettings.h"
#include "model/MainObject.h"
#include "model/TextDecl.h"

#include <cstdint>
#include <vector>

class TDrawControl;
class TGdrLibType;
class TGdrSymbol;
class TNameStringList;

// The sizes of the contact figures: one object per project document and one in the settings.
class TContactRefData : public TMainObject {
public:
    TContactRefData() = default;
    TContactRefData* Copy() const override;
    // Scales pin name height, contact width and gap by RefScale, each to the nearest integer;
    // ERangeError (nothing changed) when a value leaves 0..65535 or the scale is no number.
    void Calculate();

    bool ContactRefOn() const { return FContactRefOn; }
    void SetContactRefOn(bool V) { FContactRefOn = V; }
    TTextOrigin PinTextPos() const { return FPinTextPos; }
    void SetPinTextPos(TTextOrigin V) { FPinTextPos = V; }
    // Tenths of a millimetre.
    Word PinNameHeight() const { return FPinNameHeight; }
    void SetPinNameHeight(Word V) { FPinNameHeight = V; }
    TTextOrigin RefTextPos() const { return FRefTextPos; }
    void SetRefTextPos(TTextOrigin V) { FRefTextPos = V; }
    Integer RefSymbolWidth() const { return FRefSymbolWidth; }
    void SetRefSymbolWidth(Integer V) { FRefSymbolWidth = V; }
    Integer RefSymbolDist() const { return FRefSymbolDist; }
    void SetRefSymbolDist(Integer V) { FRefSymbolDist = V; }
    double RefScale() const { return FRefScale; }
    void SetRefScale(double V) { FRefScale = V; }

private:
    bool FContactRefOn = false;
    TTextOrigin FPinTextPos = to_LT;
    Word FPinNameHeight = 12;
    TTextOrigin FRefTextPos = to_LC;
    Integer FRefSymbolWidth = 10000;
    Integer FRefSymbolDist = 1000;
    double FRefScale = 1.0;
};

// The contact-reference data in force: the active project's, set by the document window (nil
// while no project window is active), or for a while a temporary project's. Not owned.
TContactRefData* CurrentContactRef();
void SetCurrentContactRef(TContactRefData* AData);

// Puts another project's data in force until it goes.
class TCurrentContactRefSwitch {
public:
    explicit TCurrentContactRefSwitch(TContactRefData* AData) : FOld(CurrentContactRef())
    {
        SetCurrentContactRef(AData);
    }
    ~TCurrentContactRefSwitch() { SetCurrentContactRef(FOld); }
    TCurrentContactRefSwitch(const TCurrentContactRefSwitch&) = delete;
    TCurrentContactRefSwitch& operator=(const TCurrentContactRefSwitch&) = delete;

private:
    TContactRefData* FOld;
};

// Fills the settings object's contact-reference slot from its section "ContactRef".
constexpr char16_t ContactRefSettingsHookName[] = u"contact-reference settings";
TSettingsHook ContactRefSettingsHook();

// One contact of the figure.
class TRefContactObj : public TMainObject {
public:
    // ASymbol a placed symbol (the placed contact) or a library type (the contact the component
    // data names; without APins its pins are the type's pin name section 1). APins is taken over.
    TRefContactObj(TObject* APage, TObject* ASymbol, TNameStringList* APins, const String& ARefText,
                   Integer AOrIndex, Integer AGroupIndex);
    ~TRefContactObj() override;
    TRefContactObj(const TRefContactObj&) = delete;
    TRefContactObj& operator=(const TRefContactObj&) = delete;

    // Page, groups, or index, placed symbol, pins, address and library type; empty rectangle.
    TRefContactObj* Copy() const override;
    int SizeIs() const override;
    bool ObjCompare(const TMainObject* AObject) const override;
    // Forgets the placed contact: symbol, page and address.
    void FreeRefs();
    // A blank text drops the pin list; else it is filled as TRefContactList::GetPinList fills.
    void SetPinList(const String& APins);

    TGdrLibType* LibType() const { return FLibType; }
    void SetLibType(TGdrLibType* Value);
    TObject* Page() const { return FPage; }
    void SetPage(TObject* Value) { FPage = Value; }
    TGdrSymbol* Symbol() const { return FSymbol; }
    void SetSymbol(TGdrSymbol* Value) { FSymbol = Value; }
    const String& RefText() const { return FRefText; }
    void SetRefText(const String& Value) { FRefText = Value; }
    TNameStringList* Pins() const { return FPins; }

    Integer GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(Integer Value) { FGroupIndex = Value; }
    // Low 16 bits (signed) of the group index: the coil's main group; high 16 bits: sub group.
    Integer MainGroupIndex() const { return std::int16_t(FGroupIndex & 0xFFFF); }
    Integer SubGroupIndex() const { return std::int16_t((Cardinal(FGroupIndex) >> 16) & 0xFFFF); }
    Integer OrIndex() const { return FOrIndex; }
    // Low 16 bits: the or section (0 none); high 16 bits: the alternative, 0 or 1 in use.
    Integer OrSection() const { return Integer(Cardinal(FOrIndex) & 0xFFFF); }
    Integer OrSubIndex() const { return Integer(Cardinal(FOrIndex) >> 16); }
    // ERangeError outside 0..65535.
    void SetOrSubIndex(Integer Value);
    bool InUse() const { return OrSubIndex() <= 1; }

    // Where the entry lay in the last layout (page units, Top above Bottom); empty before.
    TLongRect Rect;

private:
    Integer FGroupIndex = 0;
    TGdrLibType* FLibType = nullptr;
    TObject* FPage = nullptr;
    String FRefText;
    TGdrSymbol* FSymbol = nullptr;
    TNameStringList* FPins = nullptr;
    Integer FOrIndex = 0;
};

// The figure; its position is the start of the row. Owns its entries, borrows their pages and
// placed symbols (the project empties them, FreeRefList, before those go).
class TRefContactList : public TStatusPoint {
public:
    TRefContactList();
    ~TRefContactList() override;
    TRefContactList(const TRefContactList&) = delete;
    TRefContactList& operator=(const TRefContactList&) = delete;

    TRefContactList* Copy() const override;
    int SizeIs() const override;
    // The same position and entries with equal library types, pins, groups, or indexes and
    // addresses.
    bool ObjCompare(const TMainObject* AObject) const override;

    const std::vector<TRefContactObj*>& RefList() const { return FRefList; }
    void SetBlank();
    // Drops the placed contacts the component data does not list and forgets the placed
    // contacts of the others.
    void FreeRefList();

    // Nil for a blank text, else the items separated by "," (ranges expanded), each without its
    // first part in square brackets.
    static TNameStringList* GetPinList(const String& APins);
    // A library type always makes a new entry; a placed symbol fills the first entry it matches
    // (UpdateRef), else makes one.
    void AddRefList(TObject* APage, TObject* ASymbol, const String& APins, const String& ARefText,
                    Integer AOrIndex, Integer AGroupIndex);
    // As read from a file: an entry of ALibType (its own pin names when APins is blank) with
    // ASymbol as its placed contact; without ALibType an entry of ASymbol.
    TRefContactObj* AddRefToList(TObject* APage, TGdrSymbol* ASymbol, TGdrLibType* ALibType,
                                 const String& APins, const String& ARefText, Integer AOrIndex,
                                 Integer AGroupIndex);
    // Gives a placed contact to the first free entry of its library type and pins; an
    // alternative not in use becomes the one in use.
    bool UpdateRef(TObject* APage, TObject* ASymbol, const String& ARefText);
    // The entry laid out under APoint (see main/symbols/README.md).
    bool PosFind(const T3DLongPoint& APoint, TRefContactObj*& ARefContactObj, TObject*& APage,
                 TObject*& AObject, bool& OrInUsed) const;
    void GetOrContactList(Integer MainGroupIndex, Integer OrSection, String& SymbolStr,
                          String& PinNameStr, TGdrSymbol*& DataRefSymbol) const;
    void GetDataRefSymbol(Integer MainGroupIndex, TGdrSymbol*& DataRefSymbol) const;
    void SetLibTypesUsed();
    void FindLibTypeUsed(const TGdrLibType* ALibType, std::vector<TMainObject*>& FoundList);

    void Draw(TDrawControl* ADCt, Integer Direction);
    void UnDraw(TDrawControl* ADCt, Integer Direction);
    // The layout onto ADCt or into ToLibType (one of them), from APosition, for the figure's
    // direction. Nothing without entries or contact-reference data in force.
    void CreateGraphics(TDrawControl* ADCt, TGdrLibType* ToLibType, const T3DLongPoint& APosition,
                        Integer Direction);

private:
    std::vector<TRefContactObj*> FRefList;
};
