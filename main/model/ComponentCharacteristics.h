#pragma once

// What identifies an electrical component (its name, reference designation, main group and
// whether it is a terminal), as far as the model needs it: the interface that the component
// identity of the symbols builds on, and the view of a part line. The symbols add the rest of the
// identity (the name objects, equality, the full names, the stored characteristics) on top of
// this interface, which stays free of their types.

#include "platform/rtl/Interfaces.h"
#include "platform/rtl/Types.h"

class TGdrLine;
class TObjectRefID; // a reference designation (main/project)

class IElComponentCharacteristics : public virtual IInterface {
public:
    // The component name without designation.
    virtual String GetComponentName() const = 0;
    virtual void SetComponentName(const String& Value) = 0;
    // Borrowed; nil without designation.
    virtual TObjectRefID* GetObjectRefID() const = 0;
    virtual Integer GetMainGroupIndex() const = 0;
    virtual void ChangeMainGroupIndex(Integer AMainGroupIndex) = 0;
    virtual bool IsTerminal() const = 0;

protected:
    ~IElComponentCharacteristics() = default;
};
using IElComponentCharacteristicsPtr = TIntfPtr<IElComponentCharacteristics>;

// The read-only characteristics of a line, made on request (TGdrLine::ComponentCharacteristics):
// the name text of its line texts and that text's designation, main group 0, never a terminal.
// It reads the line each time it is asked and is valid while the line lives. Its setters raise
// EAbstractError.
class TLineComponentCharacteristica : public TInterfacedObject, public IElComponentCharacteristics {
public:
    explicit TLineComponentCharacteristica(const TGdrLine* ALine) : FLine(ALine) {}

    // The string of the line's name text; empty without one.
    String GetComponentName() const override;
    void SetComponentName(const String& Value) override;
    // The name text's designation; nil without a name text or designation.
    TObjectRefID* GetObjectRefID() const override;
    Integer GetMainGroupIndex() const override { return 0; }
    void ChangeMainGroupIndex(Integer AMainGroupIndex) override;
    bool IsTerminal() const override { return false; }

private:
    const TGdrLine* FLine;
};
