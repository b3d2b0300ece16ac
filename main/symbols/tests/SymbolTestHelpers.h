#pragma once

// Library types and placed symbols for the symbol tests.

#include "main/model/tests/ModelTestSupport.h"
#include "model/DefTexts.h"
#include "model/Line.h"
#include "symbols/Symbol.h"

#include <QStringList>

#include <initializer_list>

#include <utility>
#include <vector>

namespace symtest {

struct TPinSpec {
    T3DLongPoint Pos;
    QString Name;
};

inline TDefTexts& Defaults()
{
    static TDefTexts D;
    return D;
}

// A closed rectangle line from (L, B) to (R, T).
inline TGdrLine* RectLine(Integer L, Integer B, Integer R, Integer T)
{
    auto* Line = new TGdrLine(5, ls_Solid, 250, 0, 0);
    for (const T3DLongPoint& P :
         {T3DLongPoint{L, B, 0}, T3DLongPoint{R, B, 0}, T3DLongPoint{R, T, 0},
          T3DLongPoint{L, T, 0}, T3DLongPoint{L, B, 0}})
        Line->AddLinePoint(P);
    return Line;
}

// An electrical wire through the points (the caller owns it).
inline TGdrLine* ElectricalWire(std::initializer_list<T3DLongPoint> APoints)
{
    auto* L = new TGdrLine(int(APoints.size()), ls_Solid, 250, 0, 0);
    for (const T3DLongPoint& P : APoints)
        L->AddLinePoint(P);
    L->SetElectrical(true);
    return L;
}

// An unlisted library type named AName of AType with pins (with pin texts when named) and, when
// AWithFrame, a 4 x 4 mm rectangle about the origin.
inline TGdrLibType* MakeLibType(const QString& AName, TSymbolType AType,
                                const std::vector<TPinSpec>& APins, bool AWithFrame = true)
{
    auto* L = new TGdrLibType(AName);
    if (AWithFrame)
        L->InsertLine(RectLine(-2000, -2000, 2000, 2000));
    for (const TPinSpec& P : APins) {
        auto* C = new TConnection(P.Pos, 0);
        if (!P.Name.isNull()) {
            C->InitPinTexts(&Defaults());
            C->PinTexts()->SetPinName(P.Name);
        }
        L->InsertConnection(C);
    }
    L->SetSymbolType1(AType);
    L->CalculateSymbolRect();
    return L;
}

// An electrical line through APoints on layer ALay.
inline TGdrLine* WireLine(std::initializer_list<T3DLongPoint> APoints, Byte ALay = 0)
{
    auto* L = new TGdrLine(int(APoints.size()), ls_Solid, 250, 0, 0);
    for (const T3DLongPoint& P : APoints)
        L->AddLinePoint(P);
    L->SetLay(ALay);
    L->SetElectrical(true);
    return L;
}

// The pin positions of a symbol in order.
inline std::vector<T3DLongPoint> PinPositions(const TGdrSymbol& S)
{
    std::vector<T3DLongPoint> R;
    for (int I = 0; S.Connections() && I < S.Connections()->Count(); ++I)
        R.push_back(S.Connections()->GetItem(I)->Position());
    return R;
}

} // namespace symtest
