#pragma once

// What identifies an electrical component: its name with reference designation (the name
// interfaces) and its main group and terminal flag (the characteristics). The model holds the
// pure interfaces only; the name objects, the comparisons and the views of symbols and lines are
// built in main/symbols, which registers the factory of the line's view here.

#include "foundation/SharedTypes.h"
#include "platform/rtl/Interfaces.h"
#include "platform/rtl/Types.h"

#include <functional>

class TGdrLine;
class TObjectRefID; // a reference designation (main/designations)
struct TRefIDSyntax;
class IElCompName;
using IElCompNamePtr = TIntfPtr<IElCompName>;

// A component name with its reference designation.
class IElComponentName : public virtual IInterface {
public:
    // The component name without designation.
    virtual String GetComponentName() const = 0;
    // The designation text of one aspect; empty without designation.
    virtual String GetStringID(TAspectKind Aspect) const = 0;
    // Borrowed; nil without designation.
    virtual TObjectRefID* GetObjectRefID() const = 0;
    virtual void SetComponentName(const String& Value) = 0;
    // The full name in the current diagram, respectively list, order.
    virtual String GetFullName(const TRefIDSyntax& ASyntax) const = 0;
    virtual String GetFullName2(const TRefIDSyntax& ASyntax) const = 0;
    virtual String GetDebugString() const = 0;
    virtual void Assign(const IElComponentName* AName) = 0;
    virtual bool Equals(const IElComponentName* AObj) const = 0;

protected:
    ~IElComponentName() = default;
};
using IElComponentNamePtr = TIntfPtr<IElComponentName>;

// A name object of its own (not a view).
class IElCompName : public IElComponentName {
public:
    virtual void Clear() = 0;
    using IElComponentName::GetFullName;
    virtual String GetFullName(const TRefIDSyntax& ASyntax, const String& AOrderString) const = 0;

protected:
    ~IElCompName() = default;
};

class IElComponentCharacteristics : public IElComponentName {
public:
    virtual Integer GetMainGroupIndex() const = 0;
    virtual bool IsTerminal() const = 0;
    // A new, independent name object with the same name and designation.
    virtual IElCompNamePtr ElCompName() const = 0;
    // The component identity: same main group, name (a-z folded) and designation texts.
    using IElComponentName::Equals;
    virtual bool Equals(const IElComponentCharacteristics* AChar) const = 0;
    virtual void ChangeName(const IElCompName* ANewName) = 0;
    virtual void ChangeMainGroupIndex(Integer AMainGroupIndex) = 0;
    using IElComponentName::Assign;
    virtual void Assign(const IElComponentCharacteristics* AObject) = 0;

protected:
    ~IElComponentCharacteristics() = default;
};
using IElComponentCharacteristicsPtr = TIntfPtr<IElComponentCharacteristics>;

// The read-only view of a line's characteristics (TGdrLine::ComponentCharacteristics), made by
// the component identity (main/symbols).
using TLineCharacteristicsFactory = std::function<IElComponentCharacteristicsPtr(const TGdrLine*)>;
void SetLineCharacteristicsFactory(TLineCharacteristicsFactory AFactory);
bool HasLineCharacteristicsFactory();
// EInvalidOpException without a factory.
IElComponentCharacteristicsPtr MakeLineCharacteristics(const TGdrLine* ALine);
