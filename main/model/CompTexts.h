#pragma once

// The four texts of a component that has no symbol (a page's component data, the component data
// alternatives of the lists), held as strings, and the extended options of a data-field number.

#include "model/MainObject.h"
#include "platform/rtl/Sets.h"

class TStrings;

class TCompTexts : public TMainObject {
public:
    TCompTexts(const String& AName = String(), const String& AArticle = String(),
               const String& ATypeText = String(), const String& AFunctionText = String());

    TCompTexts* Copy() const override;
    int SizeIs() const override;
    bool ObjCompare(const TMainObject* AObject) const override;

    const String& Name() const { return FName; }
    void SetName(const String& Value) { FName = Value; }
    const String& SymbType() const { return FTypeText; }
    void SetSymbType(const String& Value) { FTypeText = Value; }
    const String& Article() const { return FArticle; }
    void SetArticle(const String& Value) { FArticle = Value; }
    const String& SymbFunction() const { return FFunctionText; }
    void SetSymbFunction(const String& Value) { FFunctionText = Value; }
    double Quantity() const { return FQuantity; }
    void SetQuantity(double Value) { FQuantity = Value; }

    // All four at once, in the order the page data dialogs use (not the constructor's).
    void SetTexts(const String& AName, const String& AArticle, const String& AFunctionText,
                  const String& ATypeText);
    // The string of tt_SymbolName .. tt_SymbolFunction, empty for any other type.
    String GetCompText(TMainTextType TextType) const;
    // Each string that is "%" and a number n (blanks around n allowed) becomes item n of AList
    // when the list has it; true when one was replaced.
    bool SetDataList(const TStrings* AList);

private:
    String FName;
    String FTypeText;
    String FArticle;
    String FFunctionText;
    double FQuantity = 0;
};

using TDfAspectSet = TSet<TAspectKind, 3>;

// The extended options of a data-field number. Every number gets the component-name options;
// the text form is what project files store (empty when nothing is set).
class TDfOptions : public TMainObject {
public:
    // A new options object for ADataNo, owned by the caller.
    static TDfOptions* CreateFromDataNo(Integer ADataNo);
    // The same with AsString set from AValue (EConvertError for a damaged text).
    static TDfOptions* CreateFromString(Integer ADataNo, const String& AValue);

    TDfOptions* Copy() const override = 0;
    bool ObjCompare(const TMainObject* AObject) const override;

    Integer DataNo() const { return FDataNo; }
    void SetDataNo(Integer Value) { FDataNo = Value; }
    virtual String AsString() const = 0;
    // An empty text resets the options; EConvertError, options unchanged, for a damaged text.
    virtual void SetAsString(const String& Value) = 0;
    String ToString() const { return AsString(); }

protected:
    explicit TDfOptions(Integer ADataNo) : FDataNo(ADataNo) {}

private:
    Integer FDataNo;
};

// Which aspects of a reference designation a name or designation field includes. Text form
// {"IncludedAspects":[0,2]} (0 function, 1 location, 2 product).
class TDfCompNameOptions : public TDfOptions {
public:
    explicit TDfCompNameOptions(Integer ADataNo) : TDfOptions(ADataNo) {}

    TDfCompNameOptions* Copy() const override;
    int SizeIs() const override { return sizeof(TDfCompNameOptions); }
    bool ObjCompare(const TMainObject* AObject) const override;
    String AsString() const override;
    void SetAsString(const String& Value) override;

    const TDfAspectSet& IncludedAspects() const { return FIncludedAspects; }
    // Replaces the whole set.
    void SetIncludedAspects(const TDfAspectSet& Value) { FIncludedAspects = Value; }
    // As a mask: 1 function, 2 location, 4 product.
    void SetIncludedAspects(Integer AMask);
    bool GetIsWithAspect(TAspectKind Aspect) const { return FIncludedAspects.Contains(Aspect); }
    void SetIsWithAspect(TAspectKind Aspect, bool On);
    void IncludeAllAspects();

private:
    TDfAspectSet FIncludedAspects;
};
