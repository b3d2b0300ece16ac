#pragma once

// The text lists with fixed slots: the texts of a placed symbol or library type (name, type,
// article, function), of a part line (the same four slots) and of a pin (name, function, label,
// description). A slot may be empty (nil); further entries may follow the fixed ones. The lists
// own their texts.

#include "model/ModelTypes.h"
#include "model/Texts.h"

class TDefTexts;
class TObjectRefID;  // a name's reference designation (main/designations)
class TReferenceID;  // one designation of a store (main/designations)
class TReferenceIDs; // a designation store (main/designations)
struct TRefIDSyntax; // the designation syntax (main/designations)

// What the symbol texts ask of their name text beyond the plain string: the sub name, the
// designation and the name forms built from them. The name text of the symbols implements it; a
// name slot that holds a plain text answers with its string and has no designation.
class INameTextForms {
public:
    virtual const String& SubName() const = 0;
    virtual void SetSubName(const String& Value) = 0;
    virtual void SetOwnerType(TObjectType Value) = 0;
    virtual TObjectRefID* ReferenceID() const = 0;
    // Takes AValue over; the designation it replaces is freed.
    virtual void SetReferenceID(TObjectRefID* AValue) = 0;
    virtual String GetStringNameSubName() const = 0;
    virtual String GetStringFullName() = 0;
    virtual String GetStringFullNameBasicFormat() = 0;
    virtual String GetStringFullNameSubName() = 0;
    virtual String GetStringFullNameSubNameBasicFormat() = 0;
    virtual String GetStringRefID() = 0;
    virtual String GetStringRefIDBasicFormat() = 0;
    virtual String GetFullName() = 0;
    virtual void GetFullName(String& AText, const TRefIDSyntax& ASyntax) = 0;
    virtual void GetFullNameSubName(String& AText, bool StripComments) = 0;
    virtual String GetStringIDAspect(TAspectKind Aspect) const = 0;
    // With a designation: it becomes this text's and is merged into AReferenceIDs.
    virtual void CheckAndInsertReferenceID(TReferenceIDs* AReferenceIDs) = 0;
    // With a designation: AReferenceIDs (a store that collects) adds the designations it lacks.
    virtual void GetUsedReferenceIDs(TReferenceIDs* AReferenceIDs) const = 0;
    // The designation holds ARefID itself in some aspect.
    virtual bool ReferenceIDInUse(const TReferenceID* ARefID) const = 0;

protected:
    ~INameTextForms() = default;
};

// The texts of a placed symbol or library type: slot = text type - 3.
class TSymbolTexts : public TTexts {
public:
    explicit TSymbolTexts(int ALimit = 4);
    ~TSymbolTexts() override;

    // A new list of copies; empty slots stay empty.
    TSymbolTexts* Copy() const override;

    // ---- slots
    // The text in the slot of TextType; nil for an empty slot, a slot beyond the list or a type
    // below the first slot.
    TGdrText* GetSymbText(Integer TextType) const;
    // Marks AText with the type, grows the list to the slot, frees the text that held the slot
    // and stores AText. ERangeError for a type below the first slot.
    void SetSymbText(Integer TextType, TGdrText* AText);
    // The slot's string, empty without a text.
    String GetSymbStringText(Integer TextType) const;

    TGdrText* NameText() const { return GetSymbText(tt_SymbolName); }
    virtual void SetNameText(TGdrText* Value) { SetSymbText(tt_SymbolName, Value); }
    TGdrText* TypeText() const { return GetSymbText(tt_SymbolType); }
    virtual void SetTypeText(TGdrText* Value) { SetSymbText(tt_SymbolType, Value); }
    TGdrText* ArticleText() const { return GetSymbText(tt_SymbolArticle); }
    virtual void SetArticleText(TGdrText* Value) { SetSymbText(tt_SymbolArticle, Value); }
    TGdrText* FunctionText() const { return GetSymbText(tt_SymbolFunction); }
    virtual void SetFunctionText(TGdrText* Value) { SetSymbText(tt_SymbolFunction, Value); }

    // ---- strings: empty without the text; writing does nothing without it
    String Name() const { return GetSymbStringText(tt_SymbolName); }
    void SetName(const String& Value) { SetSlotString(tt_SymbolName, Value); }
    String StringName() const { return Name(); }
    void SetStringName(const String& Value) { SetName(Value); }
    String SymbType() const { return GetSymbStringText(tt_SymbolType); }
    void SetSymbType(const String& Value) { SetSlotString(tt_SymbolType, Value); }
    String Article() const { return GetSymbStringText(tt_SymbolArticle); }
    void SetArticle(const String& Value) { SetSlotString(tt_SymbolArticle, Value); }
    String SymbFunction() const { return GetSymbStringText(tt_SymbolFunction); }
    void SetSymbFunction(const String& Value) { SetSlotString(tt_SymbolFunction, Value); }

    // ---- visibility: the text exists and is not invisible; writing needs the text
    bool NameVisible() const { return SlotVisible(tt_SymbolName); }
    void SetNameVisible(bool Value) { SetSlotVisible(tt_SymbolName, Value); }
    bool TypeVisible() const { return SlotVisible(tt_SymbolType); }
    void SetTypeVisible(bool Value) { SetSlotVisible(tt_SymbolType, Value); }
    bool ArticleVisible() const { return SlotVisible(tt_SymbolArticle); }
    void SetArticleVisible(bool Value) { SetSlotVisible(tt_SymbolArticle, Value); }
    bool FunctionVisible() const { return SlotVisible(tt_SymbolFunction); }
    void SetFunctionVisible(bool Value) { SetSlotVisible(tt_SymbolFunction, Value); }
    bool TypeForceVisible() const { return SlotForceVisible(tt_SymbolType); }
    void SetTypeForceVisible(bool Value) { SetSlotForceVisible(tt_SymbolType, Value); }
    bool ArticleForceVisible() const { return SlotForceVisible(tt_SymbolArticle); }
    void SetArticleForceVisible(bool Value) { SetSlotForceVisible(tt_SymbolArticle, Value); }
    bool FunctionForceVisible() const { return SlotForceVisible(tt_SymbolFunction); }
    void SetFunctionForceVisible(bool Value) { SetSlotForceVisible(tt_SymbolFunction, Value); }

    // ---- name forms through the name text; a plain name text gives its string and no
    // designation; without a name text every form is empty
    String StringSubName() const;
    String StringNameSubName() const;
    // Stores Value as the sub name of a name text with forms; nothing otherwise.
    void SetStringNameSubName(const String& Value);
    String StringFullName() const;
    String StringFullNameBasicFormat() const;
    String StringFullNameSubName() const;
    String StringFullNameSubNameBasicFormat() const;
    String StringRefID() const;
    String StringRefIDBasicFormat() const;
    void GetFullName(String& AName) const;
    void GetFullName(String& AName, const TRefIDSyntax& ASyntax) const;
    void GetFullNameSubName(String& AName, bool StripComments) const;
    String GetStringIDAspect(TAspectKind Aspect) const;
    // The name text's designation, nil for a plain name text or none.
    TObjectRefID* NameRefID() const;
    // Gives a name text with forms ARefID (freeing the designation it held) and answers true;
    // false without one, ARefID then stays the caller's.
    bool SetReferenceID(TObjectRefID* ARefID);
    // The name text as a name with forms, nil when it is missing or plain.
    INameTextForms* NameForms() const;

    // The name text's designation and a store (nothing or false for a plain name text, or
    // without designation or store).
    void CheckAndInsertReferenceID(TReferenceIDs* AReferenceIDs);
    void GetUsedReferenceIDs(TReferenceIDs* AReferenceIDs) const;
    bool ReferenceIDInUse(const TReferenceID* ARefID) const;

    // Makes a non-blank name begin with APreChar (after a leading "^"); the name is trimmed
    // first and written back only when it changed. Nothing without a name text.
    void CheckNamePreChar(QChar APreChar);

protected:
    // AForm of the name text with forms; else the plain name (PlainName) or empty.
    String NameForm(String (INameTextForms::*AForm)(), bool PlainName) const;
    // The slot of TextType, -1 for a type below the first slot.
    virtual Integer SlotOf(Integer TextType) const { return TextType - tt_SymbolName; }
    void SetSlotString(Integer TextType, const String& Value);
    bool SlotVisible(Integer TextType) const;
    void SetSlotVisible(Integer TextType, bool Value);
    bool SlotForceVisible(Integer TextType) const;
    void SetSlotForceVisible(Integer TextType, bool Value);

private:
    // The four slots' entries while the list holds no more (list storage).
    void* FSlots[4];
};

// Where a text at APos beside the segment OldP1-OldP2 goes when the segment runs NewP1-NewP2: the
// same place along it and distance beside it. False, with ANewPos untouched, when APos lies
// before or after the segment or more than ABand beside it (a negative band takes any place).
bool TextPosAlongSegment(const T3DLongPoint& APos, const T3DLongPoint& NewP1,
                         const T3DLongPoint& NewP2, const T3DLongPoint& OldP1,
                         const T3DLongPoint& OldP2, double ABand, T3DLongPoint& ANewPos);

// The texts of a part line: the four symbol slots, holding the line texts retyped to the symbol
// text types and marked as line texts.
class TLineTexts : public TSymbolTexts {
public:
    // With ADefTexts: copies of its texts of the types tt_LineName .. tt_LineFunction, invisible,
    // origin centre base, at (0, 0, 0), marked as line texts, their height and width divided by
    // AScale when it is not 1, retyped to tt_SymbolName .. tt_SymbolFunction; a name text with
    // forms gets the owner type ot_Line. Without ADefTexts an empty list.
    explicit TLineTexts(const TDefTexts* ADefTexts, double AScale = 1);

    TLineTexts* Copy() const override;

    // The writers mark the new text as a line text.
    void SetNameText(TGdrText* Value) override;
    void SetTypeText(TGdrText* Value) override;
    void SetArticleText(TGdrText* Value) override;
    void SetFunctionText(TGdrText* Value) override;

    double Quantity() const { return FQuantity; }
    void SetQuantity(double Value) { FQuantity = Value; }
    // The text of a line text type (tt_LineName .. tt_LineFunction), nil when missing.
    TGdrText* GetLineText(TMainTextType TextType) const;

    // The string of tt_SymbolName (the name with its sub name) .. tt_SymbolFunction.
    String LineString(TMainTextType TextType) const;
    // Writes the string; a missing slot gets a new invisible line text for a non-blank value.
    void SetLineString(TMainTextType TextType, const String& Value);
    // Equal texts entry by entry and the same quantity.
    bool SameTexts(const TLineTexts* AOther) const;
    // Moves the texts (of ATextType, tt_None for all) that belong to the segment OldP1-OldP2 with
    // it to NewP1-NewP2, keeping their place along and beside it, and marks them processed; texts
    // already processed, and texts at (0, 0, 0), stay. A text belongs to the segment when it lies
    // beside it within twice its height (at least 1 mm).
    void MoveSegmentTexts(TMainTextType ATextType, const T3DLongPoint& NewP1,
                          const T3DLongPoint& NewP2, const T3DLongPoint& OldP1,
                          const T3DLongPoint& OldP2);
    void ClearProcessed();

private:
    void SetLineSlot(Integer TextType, TGdrText* Value);

    double FQuantity = 0;
};

// The four texts of a pin: slot = text type - 7.
class TPinTexts : public TTexts {
public:
    // Four empty slots.
    TPinTexts();
    ~TPinTexts() override;

    TPinTexts* Copy() const override;

    // The text of a pin text type (tt_PinName .. tt_PinDescription), nil for an empty slot or
    // any other type.
    TGdrText* GetPinText(Integer TextType) const;
    // As TSymbolTexts::SetSymbText; ERangeError for a type that is not a pin text type.
    void SetPinText(Integer TextType, TGdrText* AText);
    String GetPinStringText(Integer TextType) const;
    // Sets the text's InVisible to not SetIt when the text exists.
    void SetPinTextVisible(Integer TextType, bool SetIt);
    bool PinTextVisible(Integer TextType) const;

    TGdrText* PinNameText() const { return GetPinText(tt_PinName); }
    void SetPinNameText(TGdrText* Value) { SetPinText(tt_PinName, Value); }
    TGdrText* PinFunctionText() const { return GetPinText(tt_PinFunction); }
    void SetPinFunctionText(TGdrText* Value) { SetPinText(tt_PinFunction, Value); }
    TGdrText* PinLabelText() const { return GetPinText(tt_PinLabel); }
    void SetPinLabelText(TGdrText* Value) { SetPinText(tt_PinLabel, Value); }
    TGdrText* PinDescriptionText() const { return GetPinText(tt_PinDescription); }
    void SetPinDescriptionText(TGdrText* Value) { SetPinText(tt_PinDescription, Value); }

    // Each pair reads the same string (empty without the text) and writes it (nothing without
    // the text).
    String PinName() const { return GetPinStringText(tt_PinName); }
    void SetPinName(const String& Value) { SetPinString(tt_PinName, Value); }
    String StringPinName() const { return PinName(); }
    void SetStringPinName(const String& Value) { SetPinName(Value); }
    String PinFunction() const { return GetPinStringText(tt_PinFunction); }
    void SetPinFunction(const String& Value) { SetPinString(tt_PinFunction, Value); }
    String StringPinFunction() const { return PinFunction(); }
    void SetStringPinFunction(const String& Value) { SetPinFunction(Value); }
    String PinLabel() const { return GetPinStringText(tt_PinLabel); }
    void SetPinLabel(const String& Value) { SetPinString(tt_PinLabel, Value); }
    String StringPinLabel() const { return PinLabel(); }
    void SetStringPinLabel(const String& Value) { SetPinLabel(Value); }
    String PinDescription() const { return GetPinStringText(tt_PinDescription); }
    void SetPinDescription(const String& Value) { SetPinString(tt_PinDescription, Value); }
    String StringPinDescription() const { return PinDescription(); }
    void SetStringPinDescription(const String& Value) { SetPinDescription(Value); }

    bool PinNameVisible() const { return PinTextVisible(tt_PinName); }
    void SetPinNameVisible(bool Value) { SetPinTextVisible(tt_PinName, Value); }
    bool PinFunctionVisible() const { return PinTextVisible(tt_PinFunction); }
    void SetPinFunctionVisible(bool Value) { SetPinTextVisible(tt_PinFunction, Value); }
    bool PinLabelVisible() const { return PinTextVisible(tt_PinLabel); }
    void SetPinLabelVisible(bool Value) { SetPinTextVisible(tt_PinLabel, Value); }
    bool PinDescriptionVisible() const { return PinTextVisible(tt_PinDescription); }
    void SetPinDescriptionVisible(bool Value) { SetPinTextVisible(tt_PinDescription, Value); }

    static bool IsPinTextType(Integer TextType)
    {
        return TextType >= tt_PinName && TextType <= tt_PinDescription;
    }

private:
    void SetPinString(Integer TextType, const String& Value);

    // The four slots' entries (list storage).
    void* FSlots[4];
};

// The slot helpers the fixed-slot lists share: the text in slot ASlot of AList (nil beyond the
// list), and storing AText there (marked with ATextType, the list grown, the old text freed).
TGdrText* TextInSlot(const TTexts& AList, Integer ASlot);
void StoreTextInSlot(TTexts& AList, Integer ASlot, Integer ATextType, TGdrText* AText);
// Appends copies of ASource's entries to ATarget, empty slots kept.
void AppendTextCopies(const TTexts& ASource, TTexts& ATarget);
