#pragma once

// Parts of lines and figures that the symbols library defines above this one: the pin list of a
// figure, its cross reference, and the data-field list of a figure or line. The model holds each
// through the interface its class implements and never needs the class itself; a factory makes
// a pin list where a figure has none yet.

#include "foundation/Geometry.h"
#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"

#include <functional>

class TConnection;
class TConnections;
class TDataFields;
class TDrawControl;
class TReference;
class TStatusObject;
class TStrings;
class TTexts;
struct TLineTransform;
enum class TLineTextDraw;

// The pins of a figure (TConnections).
class IFigureConnections {
public:
    // Deleting the interface frees the list with its pins.
    virtual ~IFigureConnections() = default;
    virtual TConnections* ConnectionList() = 0;
    virtual int PinCount() const = 0;
    virtual bool SamePins(const IFigureConnections& AOther) const = 0;
    // Gives the pin its owner and Electrical and appends it; nothing for nil.
    virtual void AddPin(TConnection* AConnection, bool AElectrical, TStatusObject* AOwner) = 0;
    // Frees every pin and adds one at APos with Electrical and NoDotCount set.
    virtual void MakeSinglePin(const T3DLongPoint& APos, TStatusObject* AOwner) = 0;
    virtual void SetElectrical(bool Value) = 0;
    // The points by AOffset; with DoPinNameTextPos each pin's name text too.
    virtual void OffsetPins(const T3DLongPoint& AOffset, bool DoPinNameTextPos) = 0;
    virtual void RotatePins(Integer ADirection, const T3DLongPoint& ARef) = 0;
    virtual void MirrorPins(bool Vertical, const T3DLongPoint& ARef) = 0;
    virtual void ConnectionsLongRect(TLongRect& ARect, bool WithTexts) const = 0;
    virtual void MoveLay(Integer ALay, Integer NewLay) = 0;
    // Frees the pins on layer ALay.
    virtual void RemoveLay(Integer ALay) = 0;
    // The X from which a cable or bus-bar figure stretches (cables: the two pins put in X order,
    // the second made the cable screen); false when there is none.
    virtual bool StretchThreshold(TSymbolType AType, Integer& AX) = 0;
};

// The cross reference of a figure (TReference).
class IFigureReference {
public:
    virtual ~IFigureReference() = default;
    virtual TReference* ReferenceObject() = 0;
    virtual void SetOwner(TStatusObject* Value) = 0;
    virtual T3DLongPoint Position() const = 0;
};

// The data fields of a figure or line (TDataFields, a text list).
class IDataFieldList {
public:
    // Deleting the interface frees the list with its fields.
    virtual ~IDataFieldList() = default;
    virtual TDataFields* DataFieldList() = 0;
    // The list as the text list it is.
    virtual TTexts& FieldTexts() = 0;
    virtual IDataFieldList* CopyFields() const = 0;
    virtual bool SameFields(const IDataFieldList& AOther) const = 0;
    virtual void TransformFields(const TLineTransform& ATransform) = 0;
    virtual void DrawFields(TDrawControl* ADCt, TLineTextDraw AMode) = 0;
    // Adds the own texts of the line data fields (400-409), each once.
    virtual void GetLineDataFieldNames(TStrings* AList) const = 0;
};

// An empty pin list of the given capacity, for a figure that has none yet. Until the symbols
// library fills the factory, making one raises EInvalidOpException.
using TFigureConnectionsFactory = std::function<IFigureConnections*(int ACapacity)>;
void SetFigureConnectionsFactory(TFigureConnectionsFactory AFactory);
bool HasFigureConnectionsFactory();
IFigureConnections* NewFigureConnections(int ACapacity);
