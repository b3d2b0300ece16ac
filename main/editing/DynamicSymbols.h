#pragma once

// Symbol definitions made at run time for automation clients: a cable drawn from the positions,
// wire types and groups of its wires. The builder registers the definition in the drawing and
// answers a new symbol of it; placing it is the caller's.

#include "model/MainObject.h"

#include <vector>

class TConnection;
class TDrawing;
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
