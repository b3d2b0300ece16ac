#pragma once

// Symbol definitions made at run time for automation clients: a cable drawn from the positions,
// wire types and groups of its wires, and a library symbol whose marked part is repeated once a
// row. Each builder registers the definition in the drawing and answers a new symbol of it;
// placing it is the caller's.

#include "model/MainObject.h"

#include <functional>
#include <vector>

class TConnection;
class TDrawing;
class TGdrLibType;
class TGdrSymbol;

// One wire of a dynamic cable; its position is the page position of the wire's free end.
class TDynCableConn : public TStatusPoint {
public:
    TDynCableConn() : TStatusPoint(T3DLongPoint{}, 0) {}
    Word WireType() const { return FWireType; }
    void SetWireType(Word AValue) { FWireType = AValue; }
    // 0: no group.
    Word WireGrp() const { return FWireGrp; }
    void SetWireGrp(Word AValue) { FWireGrp = AValue; }
    // The pin made for the wire in the definition.
    TConnection* Connection() const { return FConnection; }
    void SetConnection(TConnection* AValue) { FConnection = AValue; }

private:
    Word FWireType = 0;
    Word FWireGrp = 0;
    TConnection* FConnection = nullptr;
};

// The cable symbol in direction ADir (tenths of a degree) for the wires in order; nil without
// wires. AInsertPoint gets where the symbol goes so that its pins lie on the wires. EIntOverflow
// when a coordinate leaves the integer range.
TGdrSymbol* CreateDynamicCableSymbol(TDrawing& ADrawing, Integer ADir,
                                     const std::vector<TDynCableConn*>& AConns,
                                     T3DLongPoint& AInsertPoint);

// Loads a library type by name for the drawing (the caller's); nil when there is none.
using TLibTypeLoader = std::function<TGdrLibType*(const String& AName)>;
// The definition named ALibTypeName under a new generation name, its repeated part (the lines
// and arcs drawn with the light pens 8 to 15, and the pins in their box) once for every row whose
// entry is above 0, every row taking its height; nil without rows or definition.
TGdrSymbol* CreateDynamicSymbolFromLibType(const String& ALibTypeName, TDrawing& ADrawing,
                                           const TLibTypeLoader& ALoad,
                                           const std::vector<Integer>& ARows);
