#include "editing/DynamicSymbols.h"

#include "document/Drawing.h"
#include "foundation/Angles.h"
#include "foundation/LogMessages.h"
#include "foundation/PenColors.h"
#include "foundation/Units.h"
#include "model/Arcs.h"
#include "model/DefTexts.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataFields.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

namespace {

T3DLongPoint Plus(const T3DLongPoint& A, const T3DLongPoint& B)
{
    return {CheckedCoordinate(Int64(A.X) + B.X), CheckedCoordinate(Int64(A.Y) + B.Y),
            CheckedCoordinate(Int64(A.Z) + B.Z)};
}

T3DLongPoint Minus(const T3DLongPoint& A, const T3DLongPoint& B)
{
    return {CheckedCoordinate(Int64(A.X) - B.X), CheckedCoordinate(Int64(A.Y) - B.Y),
            CheckedCoordinate(Int64(A.Z) - B.Z)};
}

T3DLongPoint Turned(T3DLongPoint P, Integer ADir)
{
    if (ADir != 0) {
        TLongPoint Q{P.X, P.Y};
        RotateLongPoint(Q, ADir);
        P.X = Q.X;
        P.Y = Q.Y;
    }
    return P;
}

// Draws one cable definition; the steps share its direction and lists.
class TCableBuilder {
public:
    TCableBuilder(TDrawing& ADrawing, TGdrLibType& AType, Integer ADir)
        : FDrawing(ADrawing), FType(AType), FDir(ADir), FDirN(ADir == 900    ? 2700
                                                              : ADir == 1800 ? 0
                                                                             : ADir)
    {}

    T3DLongPoint WireLine(TLineStyle AStyle, const T3DLongPoint& S, Integer L,
                          const T3DLongPoint* AEnd = nullptr)
    {
        const T3DLongPoint E = AEnd ? *AEnd : Plus(S, Turned(T3DLongPoint{L, 0, 0}, FDir));
        auto* Line = new TGdrLine(2, AStyle, 250, 0, 0);
        Line->AddLinePoint(S);
        Line->AddLinePoint(E);
        FType.InsertLine(Line);
        return E;
    }
    void Solid(const T3DLongPoint& A, const T3DLongPoint& B) { WireLine(ls_Solid, A, 0, &B); }
    void Dotted(const T3DLongPoint& A, const T3DLongPoint& B) { WireLine(ls_Dot, A, 0, &B); }

    void PlaceText(TGdrText& T, const T3DLongPoint& B, T3DLongPoint O, Integer AHeight = 18,
                   Integer AWidth = 8)
    {
        T.SetHeight(AHeight * 100);
        T.SetWidth(AWidth * 100);
        if (FDir == 900 || FDir == 1800) {
            T.Mirror(true);
            O.X = -O.X;
        }
        if (FDirN != 0) {
            O = Turned(O, FDirN);
            T.SetDirection(FDirN);
        }
        T.SetPosition(Plus(B, O));
    }

    T3DLongPoint EllipsePoint(Integer A, const T3DLongPoint& C) const
    {
        const double R = A * M_PI / 1800;
        const T3DLongPoint P{Integer(std::nearbyint(1250 * std::cos(R))),
                             Integer(std::nearbyint(2000 * std::sin(R))), 0};
        return Plus(Turned(P, FDirN), C);
    }

    void Ring(const T3DLongPoint& C, Integer AType, const String& ACableName)
    {
        TArc* Arc = nullptr;
        if (AType == 1 || AType == 3) {
            Arc = new TArc(C, 1250, 1500, 100, 0, 250);
            const T3DLongPoint P1 = EllipsePoint(1500, C);
            const T3DLongPoint P2 = EllipsePoint(100, C);
            const T3DLongPoint H{(P1.X - P2.X) / 2, (P1.Y - P2.Y) / 2, 0};
            Solid(Plus(P1, H), Plus(P2, H));
        } else {
            Arc = new TArc(C, 1250, 0, 3600, 0, 250);
        }
        if (AType == 5) {
            // A function text that cannot be set leaves the ring without it.
            try {
                if (TGdrText* F =
                        FType.SymbolTexts() ? FType.SymbolTexts()->FunctionText() : nullptr) {
                    F->SetPosition(Plus(C, Turned(T3DLongPoint{0, -4500, 0}, FDirN)));
                    F->SetDirection(FDirN);
                    F->SetOrigin(to_CC);
                    F->SetPenIndex(PenColor(Co_Blue));
                    F->SetHeight(1400);
                    F->SetWidth(1000);
                }
            } catch (const std::exception& E) {
                LogMessage(
                    QStringLiteral("Dynamic cable %1: its function text could not be set: %2")
                        .arg(ACableName, String::fromUtf8(E.what())));
            }
            const auto At = [&](Integer X, Integer Y) {
                return Plus(C, Turned(T3DLongPoint{X, Y, 0}, FDirN));
            };
            Solid(At(0, -2000), At(0, -3000));
            Solid(At(-1500, -3000), At(-1500, -6000));
            Solid(At(-1500, -6000), At(1500, -6000));
            Solid(At(1500, -6000), At(1500, -3000));
            Solid(At(1500, -3000), At(-1500, -3000));
        }
        Arc->SetEllipsFactor(60);
        Arc->SetRotation(FDirN);
        FType.InsertArc(Arc);
    }

    // Joins a type 3 or 4 wire's end to its ring's centre moved 2000 towards it.
    void JoinToRing(const T3DLongPoint& AEnd, T3DLongPoint M)
    {
        if (AEnd.X != M.X)
            M.X = CheckedCoordinate(Int64(M.X) + (AEnd.X > M.X ? 2000 : -2000));
        else if (AEnd.Y != M.Y)
            M.Y = CheckedCoordinate(Int64(M.Y) + (AEnd.Y > M.Y ? 2000 : -2000));
        Dotted(AEnd, M);
    }

    TConnection* Connection(const T3DLongPoint& P)
    {
        auto* C = new TConnection(P, 0);
        C->SetElectrical(true);
        C->InitPinTexts(FDrawing.DefTexts());
        if (TPinTexts* T = C->PinTexts()) {
            for (TGdrText* X : {T->PinNameText(), T->PinFunctionText()})
                if (X) {
                    X->SetHeight(1800);
                    X->SetWidth(800);
                }
        }
        FType.InsertConnection(C);
        return C;
    }

    Integer Dir() const { return FDir; }

private:
    TDrawing& FDrawing;
    TGdrLibType& FType;
    Integer FDir;
    Integer FDirN;
};

TGdrText* DefaultTextCopy(const TDrawing& ADrawing, TMainTextType AType)
{
    const TGdrText* T = ADrawing.DefTexts() ? ADrawing.DefTexts()->GetText(AType) : nullptr;
    return T ? T->Copy() : nullptr;
}

// "DYNCABLE", the day number and a running number that no definition of the drawing has.
String DynCableName(const TDrawing& ADrawing)
{
    static std::atomic<Integer> Running{0};
    const String Base = QStringLiteral("DYNCABLE") + FormatFloatShort(double(Now()));
    const TLibTypes* Types = ADrawing.LibTypes();
    // The whole name: the lookup by name takes the part after the day number's point for an
    // extension.
    const auto Taken = [Types](const String& AName) {
        for (int I = 0; Types && I < Types->Count(); ++I)
            if (static_cast<const TGdrLibType*>(Types->GetItem(I))
                    ->LibName()
                    .compare(AName, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    for (;;) {
        const String Name = Base + QString::number(++Running);
        if (!Taken(Name))
            return Name;
    }
}

} // namespace

TGdrSymbol* CreateDynamicCableSymbol(TDrawing& ADrawing, Integer ADir,
                                     const std::vector<TDynCableConn*>& AConns,
                                     T3DLongPoint& AInsertPoint)
{
    if (AConns.empty())
        return nullptr;
    // First pass: groups, the origin and the cable's own ring.
    int Groups = 0;
    int Typed = 0;
    Word LastGroup = 0;
    bool HaveOrigin = false;
    T3DLongPoint O{};
    Integer R = 0;
    TDynCableConn* RWire = nullptr;
    for (TDynCableConn* W : AConns) {
        if (W->WireGrp() != 0 && W->WireGrp() != LastGroup) {
            ++Groups;
            LastGroup = W->WireGrp();
        }
        if (!HaveOrigin && W->WireGrp() != 0 && W->WireType() == 0) {
            O = Plus(W->Position(), Turned(T3DLongPoint{4000, 0, 0}, ADir));
            HaveOrigin = true;
        }
        if (W->WireType() != 0) {
            ++Typed;
            if (W->WireGrp() == 0) {
                R = W->WireType();
                RWire = W;
            }
        }
    }
    if (Groups == 1 && Typed == 1 && RWire) {
        for (TDynCableConn* W : AConns)
            if (W->WireGrp() == 0)
                W->SetWireGrp(LastGroup);
        R = 0;
    }

    auto Type = std::make_unique<TGdrLibType>(
        QStringLiteral("DYNCABLE"), DefaultTextCopy(ADrawing, tt_SymbolName),
        DefaultTextCopy(ADrawing, tt_SymbolType), DefaultTextCopy(ADrawing, tt_SymbolArticle),
        DefaultTextCopy(ADrawing, tt_SymbolFunction));
    const String Name = DynCableName(ADrawing);
    Type->SetLibName(Name);
    Type->SetFileTime(DateTimeToFileDate(Now()));
    Type->SetSymbolType1(st_DynCable);
    Type->SetSymbolType2(st_None);
    TCableBuilder B(ADrawing, *Type, ADir);

    bool HaveT1 = false;
    T3DLongPoint T1{}, T2{};
    T3DLongPoint S3{}, S4{};
    const auto DrawGroup = [&](const std::vector<TDynCableConn*>& G) {
        Integer RingType = 0;
        int Type0 = 0;
        T3DLongPoint A{}, Bp{}, Z{};
        for (TDynCableConn* W : G) {
            const T3DLongPoint S = Minus(W->Position(), O);
            switch (W->WireType()) {
            case 0: {
                const T3DLongPoint E = B.WireLine(ls_Solid, S, 4000);
                if (Type0 == 0)
                    A = E;
                else if (Type0 == 1)
                    Bp = E;
                Z = E;
                ++Type0;
                break;
            }
            case 3:
                S3 = B.WireLine(ls_Dot, S, Groups > 1 ? 16000 : 10000);
                break;
            case 4:
                S4 = B.WireLine(ls_Dot, S, 10000);
                break;
            default:
                break;
            }
            if (W->WireType() >= 1 && W->WireType() <= 5)
                RingType = W->WireType();
        }
        if (Type0 > 0) {
            if (Type0 >= 2) {
                B.Solid(A, Z);
                A = T3DLongPoint{Integer((Int64(A.X) + Bp.X) / 2), Integer((Int64(A.Y) + Bp.Y) / 2),
                                 Integer((Int64(A.Z) + Bp.Z) / 2)};
            }
            const T3DLongPoint T = B.WireLine(ls_Solid, A, 8000);
            if (!HaveT1) {
                T1 = T;
                HaveT1 = true;
            } else {
                T2 = T;
            }
        }
        int Number = 0;
        for (TDynCableConn* W : G) {
            TConnection* C = W->Connection();
            if (!C || !C->PinTexts())
                continue;
            ++Number;
            TPinTexts* PT = C->PinTexts();
            const bool TypedWire = W->WireType() != 0;
            PT->SetPinName(TypedWire ? QStringLiteral("S%1").arg(W->WireGrp())
                                     : QString::number(Number));
            PT->SetPinFunction(QString::number(W->WireGrp()));
            if (TGdrText* N = PT->PinNameText())
                B.PlaceText(*N, C->Position(), T3DLongPoint{500, 500, 0});
            if (TGdrText* F = PT->PinFunctionText()) {
                if (W->WireGrp() != 0)
                    B.PlaceText(*F, A, T3DLongPoint{500, 500, 0});
                else
                    B.PlaceText(*F, C->Position(), T3DLongPoint{});
            }
            if (TypedWire)
                for (Integer K : {tt_PinName, tt_PinFunction, tt_PinLabel, tt_PinDescription})
                    C->SetPinTextVisible(K, false);
        }
        if (Type0 > 0 && RingType != 0) {
            const T3DLongPoint M = Plus(A, Turned(T3DLongPoint{6000, 0, 0}, ADir));
            B.Ring(M, RingType, Name);
            if (RingType == 3)
                B.JoinToRing(S3, M);
            else if (RingType == 4)
                B.JoinToRing(S4, M);
        }
    };

    std::vector<TDynCableConn*> Group;
    for (size_t I = 0; I < AConns.size(); ++I) {
        TDynCableConn* W = AConns[I];
        if (W->WireType() == 0 || W->WireType() == 3 || W->WireType() == 4)
            W->SetConnection(B.Connection(Minus(W->Position(), O)));
        Group.push_back(W);
        if (I + 1 == AConns.size() || AConns[I + 1]->WireGrp() != W->WireGrp()) {
            DrawGroup(Group);
            Group.clear();
        }
    }

    T3DLongPoint E{};
    if (Groups >= 2) {
        B.Solid(T1, T2);
        E = B.WireLine(ls_Solid, T1, R != 0 ? 6000 : 2000);
    } else if (HaveT1) {
        E = T1;
    } else {
        E = B.WireLine(ls_Solid, T3DLongPoint{}, 8000);
    }
    B.Connection(E);
    if (TGdrText* N = Type->SymbolTexts() ? Type->SymbolTexts()->NameText() : nullptr) {
        N->SetTheText(QStringLiteral("W"));
        B.PlaceText(*N, E, T3DLongPoint{2000, 500, 0});
    }
    if (R != 0) {
        const T3DLongPoint M =
            Plus(T1, Turned(T3DLongPoint{Groups == 1 ? -2000 : 4000, 0, 0}, ADir));
        B.Ring(M, R, Name);
        if (R == 3)
            B.JoinToRing(S3, M);
        else if (R == 4)
            B.JoinToRing(S4, M);
    }

    TGdrLibType* Listed = ADrawing.LibTypes()->InsertLibType(Type.release(), false);
    AInsertPoint = O;
    return new TGdrSymbol(Listed, true, true);
}

namespace {

// Pens above white are the light pens of the repeated part; they are drawn with the pen 8 below.
constexpr Integer LastPlainPen = Integer(Co_White);

void ShiftDown(TGdrText& T, Integer AExtra)
{
    T3DLongPoint P = T.Position();
    if (P.Y < 0)
        P.Y = CheckedCoordinate(Int64(P.Y) - AExtra);
    else if (P.Y == 0)
        P.Y = -(AExtra / 2);
    T.SetPosition(P);
}

} // namespace

TGdrSymbol* CreateDynamicSymbolFromLibType(const String& ALibTypeName, TDrawing& ADrawing,
                                           const TLibTypeLoader& ALoad,
                                           const std::vector<Integer>& ARows)
{
    if (ARows.empty() || !ALoad || !ADrawing.LibTypes())
        return nullptr;
    TGdrLibType* T = ALoad(ALibTypeName);
    if (!T)
        return nullptr;
    ADrawing.LibTypes()->MakeGenerationName(T);
    ADrawing.LibTypes()->DoAdd(T);

    std::vector<std::unique_ptr<TGdrLine>> LineRows;
    std::vector<std::unique_ptr<TArc>> ArcRows;
    std::vector<std::unique_ptr<TConnection>> ConnRows;
    const TLongRect& SB = T->SymbolBox;
    TLongRect Row{SB.Bottom, SB.Right, SB.Top, SB.Left}; // inside out: grows from nothing
    bool AnyLine = false;
    for (int I = T->Lines() ? T->Lines()->Count() - 1 : -1; I >= 0; --I) {
        TGdrLine* L = T->Lines()->Line(I);
        if (Integer(L->PenIndex()) <= LastPlainPen)
            continue;
        T->Lines()->DeleteLine(L);
        std::unique_ptr<TGdrLine> Owned(L);
        L->SetPenIndex(TColor(Integer(L->PenIndex()) - 8));
        for (int K = 0; K < L->Count(); ++K) {
            const T3DLongPoint Q = L->Point(K)->Position();
            Row.Left = std::min(Row.Left, Q.X);
            Row.Right = std::max(Row.Right, Q.X);
            Row.Bottom = std::min(Row.Bottom, Q.Y);
            Row.Top = std::max(Row.Top, Q.Y);
            if (K > 0) {
                std::unique_ptr<TGdrLine> Seg(L->CreateCopy(2));
                Seg->AddLinePoint(L->Point(K - 1)->Position());
                Seg->AddLinePoint(Q);
                LineRows.push_back(std::move(Seg));
            }
        }
        AnyLine = true;
    }
    for (int I = T->Arcs() ? T->Arcs()->Count() - 1 : -1; I >= 0; --I) {
        TArc* A = T->Arcs()->Arc(I);
        if (Integer(A->PenIndex()) <= LastPlainPen)
            continue;
        T->Arcs()->DeleteArc(A);
        A->SetPenIndex(TColor(Integer(A->PenIndex()) - 8));
        ArcRows.emplace_back(A);
    }
    for (int I = T->Connections() ? T->Connections()->Count() - 1 : -1; I >= 0; --I) {
        TConnection* C = T->Connections()->GetItem(I);
        if (C->X < Row.Left || C->X > Row.Right || C->Y < Row.Bottom || C->Y > Row.Top)
            continue;
        T->Connections()->DeleteConnection(C);
        ConnRows.emplace_back(C);
    }

    const Integer H =
        AnyLine ? CheckedCoordinate(Int64(std::llabs(Int64(Row.Top) - Row.Bottom))) : 0;
    const Integer N = Integer(ARows.size());
    const Integer Extra = CheckedCoordinate(Int64(N - 1) * H);

    for (int I = 0; T->Lines() && I < T->Lines()->Count(); ++I) {
        TGdrLine* L = T->Lines()->Line(I);
        for (int K = 0; K < L->Count(); ++K) {
            T3DLongPoint Q = L->Point(K)->Position();
            if (Q.Y < 0) {
                Q.Y = CheckedCoordinate(Int64(Q.Y) - Extra);
                L->Point(K)->SetPosition(Q);
            }
        }
    }
    for (int I = 0; T->Arcs() && I < T->Arcs()->Count(); ++I) {
        TArc* A = T->Arcs()->Arc(I);
        T3DLongPoint Q = A->Position();
        if (Q.Y < 0) {
            Q.Y = CheckedCoordinate(Int64(Q.Y) - Extra);
            A->SetPosition(Q);
        }
    }
    for (int I = 0; T->Texts() && I < T->Texts()->Count(); ++I)
        ShiftDown(*T->Texts()->Items(I), Extra);
    for (int I = 0; T->DataFields() && I < T->DataFields()->Count(); ++I)
        ShiftDown(*T->DataFields()->Items(I), Extra);
    if (TSymbolTexts* ST = T->SymbolTexts())
        for (Integer K : {tt_SymbolName, tt_SymbolType, tt_SymbolArticle, tt_SymbolFunction})
            if (TGdrText* X = ST->GetSymbText(K))
                ShiftDown(*X, Extra);

    for (Integer I = 0; I < N; ++I) {
        if (ARows[size_t(I)] <= 0)
            continue;
        const Integer DY = CheckedCoordinate(-Int64(I) * H);
        for (const auto& L : LineRows) {
            TGdrLine* Copy = L->Copy();
            Copy->OffsetMove(T3DLongPoint{0, DY, 0});
            T->InsertLine(Copy);
        }
        for (const auto& A : ArcRows) {
            TArc* Copy = A->Copy();
            T3DLongPoint Q = Copy->Position();
            Q.Y = CheckedCoordinate(Int64(Q.Y) + DY);
            Copy->SetPosition(Q);
            T->InsertArc(Copy);
        }
        for (const auto& C : ConnRows) {
            TConnection* Copy = C->Copy();
            T3DLongPoint Q = Copy->Position();
            Q.Y = CheckedCoordinate(Int64(Q.Y) + DY);
            Copy->SetPosition(Q);
            if (Copy->PinTexts())
                Copy->PinTexts()->SetPinName(QString::number(I + 1));
            T->InsertConnection(Copy);
        }
    }

    // Rows that share an edge draw it once.
    const auto Same = [](const TGdrLine* A, const TGdrLine* B) {
        const T3DLongPoint A0 = A->Point(0)->Position(), A1 = A->Point(1)->Position();
        const T3DLongPoint B0 = B->Point(0)->Position(), B1 = B->Point(1)->Position();
        return (Equal3DPoints(A0, B0) && Equal3DPoints(A1, B1)) ||
               (Equal3DPoints(A0, B1) && Equal3DPoints(A1, B0));
    };
    for (int I = T->Lines() ? T->Lines()->Count() - 1 : -1; I > 0; --I) {
        TGdrLine* L = T->Lines()->Line(I);
        if (L->Count() != 2)
            continue;
        for (int K = 0; K < I; ++K) {
            const TGdrLine* E = T->Lines()->Line(K);
            if (E->Count() == 2 && Same(L, E)) {
                T->Lines()->DeleteLine(L);
                delete L;
                break;
            }
        }
    }

    T->CalculateSymbolRect();
    T->SetFileTime(DateTimeToFileDate(Now()));
    return new TGdrSymbol(T, true, true);
}
