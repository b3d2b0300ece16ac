#pragma once

// The name text of an object that carries a reference designation (a placed symbol, signal,
// cable, page or reference frame). The stored string is the name proper; the designation, one
// entry per aspect, is held beside it and joined to the name by an order string ("FLN": function,
// location, name; "^" breaks the line) whenever the text is drawn, listed or exported.

#include "designations/ReferenceIDs.h"
#include "model/GdrText.h"
#include "model/ModelTypes.h"
#include "model/SymbolTexts.h"

#include <functional>
#include <memory>

class TObjectList;

// Status bits of name texts, beside those of every text.
constexpr Cardinal nt_DispAllRef = 0x4;     // the whole designation, not only what the frame lacks
constexpr Cardinal nt_OwnBreakRef = 0x200;  // the text breaks the lines of its designation itself
constexpr Cardinal nt_BreakRefText = 0x400; // with OwnBreakRef: one aspect per line

// The order string of diagrams and of lists, "FLN" until a document window installs its
// project's formats; the document window sets both back to "FLN" in symbol design mode.
const String& NameDiaFormat();
void SetNameDiaFormat(const String& Value);
const String& NameListFormat();
void SetNameListFormat(const String& Value);

// Implemented by the placed symbol: its name text tells it that the name or the designation
// changed, or that only a form of the name may have changed (sub name, owner type, a designation
// that does not notify, the whole text assigned or handed to a new owner).
class INamedSymbol {
public:
    virtual void NameChanged() = 0;
    virtual void NameFormsChanged() {}

protected:
    ~INamedSymbol() = default;
};

// Implemented by the project document: the designation store whose syntax its name texts follow.
class IReferenceIDsDocument {
public:
    virtual TReferenceIDs* ReferenceIDs() const = 0;

protected:
    ~IReferenceIDsDocument() = default;
};

// Hooks the owner sets: a data value can hide the owner (Visible false for a value beginning
// with "!"; ATagCode is its second character) or give it a pin name.
using TOwnerInvisibleFunc = std::function<void(bool Visible, QChar ATagCode, TObjectList* AList)>;
using TOwnerSetPinNameFunc = std::function<void(const String& APinName)>;

class TNameText : public TGdrText, public IRefIDNameText, public INameTextForms {
public:
    TNameText(TObjectType AOwnerType, const String& AText, Integer AWidth, Integer AHeight,
              Integer ADirection, TTextOrigin AOrigin, TColor APenIndex,
              const T3DLongPoint& APosition);
    ~TNameText() override;

    TNameText* Copy() const override;
    // A plain text of the same look and string.
    TGdrText* CopyAsNormalText() const { return CopyAsPlainText(); }
    void Assign(const TMainObject* AObj) override;
    int SizeIs() const override;
    bool ObjCompare(const TMainObject* AObject) const override;
    void Draw(TDrawControl* ADCt) override;
    void CopyParms(const TMainObject* ANameText) override;
    void SetOwner(TStatusObject* AOwner) override;
    void SetTheText(const String& Value) override;
    String GetPASDataText() override { return GetStringFullName(); }
    bool GetDiaDrawText(TDrawControl* ADCt, String& AText) override;
    TLongRectPoints GetTextRectPoints(const String& ATextStr, TDrawControl* ADCt, bool SubIsoOri,
                                      const T3DLongPoint& APosition) override;
    bool IsBlank() override;
    TGdrText* FindText(bool AllText, bool CaseCmp, const String& AText) override;
    bool SetDataList(Integer AGroupNo, TStrings* AList, TReferenceIDs* AReferenceIDs) override;
    String GetDebugString() const override;

    // ---- IRefIDNameText
    TObjectType OwnerType() const override { return FOwnerType; }
    void ReferenceIDChanged() override { NotifyNameChanged(); }
    void ReferenceIDFormsChanged() override { NotifyNameFormsChanged(); }

    // ---- designation
    TObjectRefID* ReferenceID() const override { return FReferenceID.get(); }
    // Takes AValue over (the previous designation is freed unless it is AValue); its owner
    // becomes this text, except for a reference frame's name. Tells a placed symbol owner.
    void SetReferenceID(TObjectRefID* AValue) override;
    // A new empty designation that does not report to the owner.
    void InitReferenceID();
    // Nothing without a designation or a store.
    void CheckAndInsertReferenceID(TReferenceIDs* AReferenceIDs) override;
    void GetUsedReferenceIDs(TReferenceIDs* AReferenceIDs) const override;
    bool ReferenceIDInUse(const TReferenceID* ARefID) const override;
    // Puts IDRef in for Aspect, or removes the aspect's entry for nil; an empty designation is
    // freed.
    void SetReferenceID(TAspectKind Aspect, TReferenceID* IDRef);
    void SetReferenceID(const TRefIDRec& AValue, bool ADispAllRef);
    // Splits a full designation text into the name and the aspect texts; the aspect texts are
    // merged into the store AReferenceIDs (EInvalidOperation without one) and become the
    // designation. The sub name is emptied.
    void SetStringFullName(const String& AText, TReferenceIDs* AReferenceIDs);
    // The project's syntax, the default one without a project.
    TRefIDSyntax GetSyntax() const;

    // ---- text forms
    // The display form of ATheText with OrderStr: the designation joined to the name with its
    // sub name, relative to the reference frame around the text when ADCt is given.
    void GetDrawText(const String& ATheText, TDrawControl* ADCt, const String& OrderStr,
                     String& AText);
    using TGdrText::GetDrawText;
    using TGdrText::GetPASDisplayText;
    String GetPASDisplayText(TDrawControl* ADCt, bool UseDiaFormat);
    String GetPASLastDisplayText(bool UseDiaFormat);
    String GetFullName() override;
    void GetFullName(String& AText, const TRefIDSyntax& ASyntax) override;
    void MakeFullName(String& AText, const String& AName);
    void MakeFullNameSubName(String& AText, const String& AName, bool StripComments);
    void GetFullNameSubName(String& AText, bool StripComments) override;
    String GetStringRefID() override;
    String GetStringRefIDBasicFormat() override;
    String GetStringIDAspect(TAspectKind Aspect) const override;
    String GetStringFullName() override;
    String GetStringFullNameBasicFormat() override;
    // The name with its sub name, without designation.
    String GetStringNameSubName() const override;
    String GetStringFullNameSubName() override;
    String GetStringFullNameSubNameBasicFormat() override;
    // The text's own builder, filled with its name, sub name and designation ("FLN"); it stays
    // the text's and is reset by the next call.
    TRefIDStringBuilder* GetStringBuilder();
    // With OwnBreakRef: "^" after the first and the second order letter when BreakRefText is
    // set ("FLN" gives "F^L^N"), every "^" removed otherwise; unchanged without OwnBreakRef.
    String FormatOwnBreakRefOrder(const String& AOrderStr) const;

    // ---- flags, hooks and data
    bool DispAllRef() const { return Flag(nt_DispAllRef); }
    void SetDispAllRef(bool V) { SetFlag(nt_DispAllRef, V); }
    bool OwnBreakRef() const { return Flag(nt_OwnBreakRef); }
    void SetOwnBreakRef(bool V) { SetFlag(nt_OwnBreakRef, V); }
    bool BreakRefText() const { return Flag(nt_BreakRefText); }
    void SetBreakRefText(bool V) { SetFlag(nt_BreakRefText, V); }
    bool IncludeInOLEAutoName() const { return (Tag() & tg_IncludeInOLEAutoName) != 0; }
    void SetIncludeInOLEAutoName(bool V);
    void SetOwnerType(TObjectType Value) override;
    const String& SubName() const override { return FSubName; }
    void SetSubName(const String& Value) override;
    const TOwnerInvisibleFunc& OnSetOwnerInvisible() const { return FOnSetOwnerInvisible; }
    void SetOnSetOwnerInvisible(TOwnerInvisibleFunc Value)
    {
        FOnSetOwnerInvisible = std::move(Value);
    }
    const TOwnerSetPinNameFunc& OnSetOwnerPinName() const { return FOnSetOwnerPinName; }
    void SetOnSetOwnerPinName(TOwnerSetPinNameFunc Value) { FOnSetOwnerPinName = std::move(Value); }
    // With a pin-name hook and a ":" after the first character: the trimmed part before the
    // first ":" becomes the string, the part after it goes to the hook.
    void SetNameAndPinName(const String& AName);

    // The aspect whose description this text shows (the aspect description texts of reference
    // frames); false for every other name text.
    virtual bool DescribedAspect(TAspectKind& AAspect) const { return false; }

private:
    bool SignalName() const { return FOwnerType == ot_Signal; }
    // Whether a new designation reports to the owner: never for a reference frame's name.
    bool NotifiesOwner() const { return FOwnerType != ot_RefFrame; }
    void NotifyNameChanged();
    void NotifyNameFormsChanged();
    String FullName(const String& AName, const String& AOrderStr);
    // The designation of the reference frame around the text, nil when none can be found.
    TObjectRefID* FrameReferenceID(TDrawControl* ADCt);

    String FSubName;
    TOwnerInvisibleFunc FOnSetOwnerInvisible;
    TOwnerSetPinNameFunc FOnSetOwnerPinName;
    TObjectType FOwnerType;
    std::unique_ptr<TObjectRefID> FReferenceID;
    std::unique_ptr<TRefIDStringBuilder> FStringBuilder;
};

// A name text of AOwnerType with the look, string and type of a plain text. The default texts
// are plain texts, while a name slot is read as a name text (a loaded name is one).
TNameText* NameTextLike(const TGdrText& AText, TObjectType AOwnerType);
