#pragma once
// A component of the component database taken apart: its electrical symbols with their pins, its
// mechanical symbol, and the parsers of the symbol, section and pin texts.

#include "foundation/SharedTypes.h"
#include "platform/rtl/Classes.h"

#include <functional>
#include <memory>
#include <vector>

namespace connplan {

enum TDBComponentErrorCode : uint8_t {
    dcNoError,
    ceMecTypeFieldIsEmpty,
    cePinDataFieldIsEmpty,
    ceSymbolCountMismatch,
    ceFileXNotFound,
    ceCannotOpenFileX,
    ceELSymbolPinNotUsed,
    ceMecSymbolPinNotFound,
    ceAutoCreatedMecSymbolNotEnoughPins,
    ceSyntaxNumberExpectedAfterNumberSign,
    ceTooManyPinsInPinData,
    ceSymbolFileNotFound,
    ceStateXNotFoundInSymbol,
    ceMecSymbolFileNotFound,
    ceELSymbolFileNotFound
};

using TDBComponentErrorFunc = std::function<void(TDBComponentErrorCode AErrorCode,
                                                 const String& AItem, const String& ARecNo)>;

// Expands the first "FILE=" reference of a field text; the checking pass reports missing and
// unreadable files through the error method. The database reader registers the routine it reads
// data files with; a text with a reference and none registered raises.
using TDBFileExpander = std::function<String(const String& AText, const String& ARecNo,
                                             const TDBComponentErrorFunc& AErrorFunc)>;
void SetDBFileExpander(TDBFileExpander AExpander);
String ExpandDBFileReferences(const String& AText, const String& ARecNo,
                              const TDBComponentErrorFunc& AErrorFunc);

// The items of one pin-data section.
class TNameStringList : public TStringList {};

class TDBPin {
public:
    explicit TDBPin(const String& AName = String()) : Name(AName) {}
    String Name, FunctionText, IOStatus;
    std::unique_ptr<TDBPin> Copy() const { return std::make_unique<TDBPin>(*this); }
};

class TDBPins {
public:
    int Count() const { return int(FItems.size()); }
    TDBPin& GetItem(int AIndex) const { return *FItems.at(size_t(AIndex)); }
    void Add(std::unique_ptr<TDBPin> APin) { FItems.push_back(std::move(APin)); }
    void Clear() { FItems.clear(); }
    // Case ignored; -1.
    int FindByName(const String& AName) const;
    String CommaText() const;
    // Appends copies; what is there stays.
    void Assign(const TDBPins& ASource);

private:
    std::vector<std::unique_ptr<TDBPin>> FItems;
};

struct TDBPinData {
    TDBPins Pins;
    String Text;
    void Clear() { Pins.Clear(); }
    void Assign(const TDBPinData& ASource) { Pins.Assign(ASource.Pins); }
};

class TKvnDBComponent;

class TDBSymbolCommon {
public:
    explicit TDBSymbolCommon(TKvnDBComponent* AComponent) : FOwnerComponent(AComponent) {}
    virtual ~TDBSymbolCommon() = default;
    TDBSymbolCommon(const TDBSymbolCommon&) = delete;
    TDBSymbolCommon& operator=(const TDBSymbolCommon&) = delete;
    virtual std::unique_ptr<TDBSymbolCommon> Copy() const;
    virtual void Assign(const TDBSymbolCommon& ASource);

    const String& RecNo() const { return FRecNo; }
    const String& ID() const { return FRecNo; }
    TKvnDBComponent* Component() const { return FOwnerComponent; }

    String Name;
    int State = 0;
    TDBPinData PinData;
    TSymbolType SymbolType1 = st_None;
    TSymbolType SymbolType2 = st_None;
    String FunctionText;
    bool NoPinsFound = false;

protected:
    String FRecNo;
    TKvnDBComponent* FOwnerComponent;
};

class TDBSymbol : public TDBSymbolCommon {
public:
    using TDBSymbolCommon::TDBSymbolCommon;
    std::unique_ptr<TDBSymbolCommon> Copy() const override;
    void Assign(const TDBSymbolCommon& ASource) override;
    int SubIndex = 0;
    int OrSection = 0;
    String SectionName;
};

class TDBMecSymbol : public TDBSymbolCommon {
public:
    using TDBSymbolCommon::TDBSymbolCommon;
    std::unique_ptr<TDBSymbolCommon> Copy() const override;
    // True when a mechanical symbol was loaded; "(IGNORE)" (this case only) loads none.
    bool Load(const String& AMecTypeStr, const String& APinDataStr,
              const TDBComponentErrorFunc& AErrorFunc, bool AErrorIfEmpty, const String& ARecNo);
};

class TSymbols {
public:
    explicit TSymbols(TKvnDBComponent* AOwner) : FOwnerComponent(AOwner) {}
    int Count() const { return int(FItems.size()); }
    TDBSymbol& GetItem(int AIndex) const { return *FItems.at(size_t(AIndex)); }
    TDBSymbol& Add();
    void Clear() { FItems.clear(); }
    QStringList GetStrings() const;
    void Load(const String& AKvnTypeStr, const String& APinDataStr,
              const TDBComponentErrorFunc& AErrorFunc, const String& ARecNo);
    bool SymbolCountMismatchWarning = false;

private:
    TKvnDBComponent* FOwnerComponent;
    std::vector<std::unique_ptr<TDBSymbol>> FItems;
};

class TKvnDBComponent {
public:
    TKvnDBComponent(void* AOwner, const String& ARecNo);
    ~TKvnDBComponent();
    TKvnDBComponent(const TKvnDBComponent&) = delete;
    TKvnDBComponent& operator=(const TKvnDBComponent&) = delete;

    void Load(const String& AKvnTypeStr, const String& AMecType, const String& APinDataStr,
              const String& ARecNo);

    const String& RecNo() const { return FRecNo; }
    TSymbols& Symbols() { return FSymbols; }
    TDBMecSymbol* MecSymbol() const { return FMecSymbol.get(); }
    const String& FieldPindata() const { return FFieldPindata; }
    const String& FieldKvnType() const { return FFieldKvnType; }
    const String& FieldMectype() const { return FFieldMectype; }
    TDBComponentErrorFunc ErrorFunc;
    void* Owner;

private:
    String FRecNo;
    TSymbols FSymbols{this};
    std::unique_ptr<TDBMecSymbol> FMecSymbol;
    String FFieldPindata, FFieldKvnType, FFieldMectype;
};

// Section ASection (from 1) of a pin-data text, its items with "'a,b'" quoting and, with
// ARemoveBrackets, their first bracket part removed; none when the text is blank or shorter.
std::unique_ptr<TNameStringList> GetDBSectionItems(const String& AText, int ASection,
                                                   bool ARemoveBrackets);
// One entry per symbol: the name with or-section + alternative * 65536 as its object, and its
// section name.
void ParseDBSymbolString(const String& AText, TStringList& ANames, TStringList& ASectionNames);

} // namespace connplan
