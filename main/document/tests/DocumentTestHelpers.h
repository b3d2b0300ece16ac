#pragma once

// Documents, pages and event recorders for the document tests.

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "main/model/tests/ModelTestSettings.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/GeneratedLibType.h"
#include "symbols/IOStatus.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace doctest {

inline std::unique_ptr<TDrawing> NewDrawing(const QStringList& AProjectFields = {},
                                            const QStringList& ALocalFields = {},
                                            bool AManageComponents = false)
{
    TStringList Project, Local;
    for (const QString& S : AProjectFields)
        Project.Add(S);
    for (const QString& S : ALocalFields)
        Local.Add(S);
    return std::make_unique<TDrawing>(&Project, &Local, nullptr, nullptr, AManageComponents,
                                      nullptr);
}

inline TDocPage* NewPage(const QString& ANumber, TPageFunction AFunction = pf_Normal)
{
    auto* P =
        new TDocPage(ANumber, QStringLiteral("A3|ISOA"), pt_Schematic, 1.0, 0, 2500, 0, 0, nullptr);
    P->SetPageFunction(AFunction);
    return P;
}

// Appends pages of these numbers; "/" marks a divider ("/3" is divider "3").
inline void AddPages(TDrawing& D, const QStringList& ANumbers)
{
    for (const QString& N : ANumbers)
        D.AddPage(N.startsWith(u'/') ? NewPage(N.mid(1), pf_Divider) : NewPage(N));
}

// Appends a page numbered by its place with generated symbols (2, 3, 4 pins in turn) of these
// names.
inline TDocPage* AddNamedPage(TDrawing& D, const QStringList& ANames,
                              TPageFunction AFunction = pf_Normal,
                              TDocPageType AType = pt_Schematic)
{
    TGeneratedProjectShape Shape;
    Shape.SymbolsPerPage = int(ANames.size());
    Shape.WiresPerPage = Shape.TextsPerPage = 0;
    auto* P = new TDocPage(QString::number(D.Pages()->Count() + 1), QStringLiteral("A3|ISOA"),
                           AType, 1.0, 0, 2500, 0, 0, nullptr);
    P->SetPageFunction(AFunction);
    D.AddPage(P);
    FillGeneratedPage(D, *P, Shape);
    for (int I = 0; I < ANames.size(); ++I)
        P->Symbols()->Symbol(I)->SymbolTexts()->SetName(ANames[I]);
    return P;
}

// Names the first pins of S.
inline void SetPins(TDrawing& D, TGdrSymbol* S, const QStringList& ANames)
{
    for (int I = 0; I < ANames.size(); ++I) {
        TConnection* C = S->Connections()->GetItem(I);
        if (!C->PinTexts())
            C->InitPinTexts(D.DefTexts());
        C->PinTexts()->SetPinName(ANames[I]);
    }
}

inline TGdrSymbol* Sym(TDocPage* P, int I)
{
    return P->Symbols()->Symbol(I);
}

// Whether any symbol of the project is left marked as processed.
inline bool AnyProcessed(const TDrawing& D)
{
    for (int P = 0; P < D.Pages()->Count(); ++P)
        for (int I = 0; I < D.Pages()->Page(P)->SymbolCount(); ++I)
            if (Sym(D.Pages()->Page(P), I)->Processed())
                return true;
    return false;
}

inline QStringList PageNumbers(const TDrawing& D)
{
    QStringList R;
    for (int I = 0; I < D.Pages()->Count(); ++I)
        R << D.Pages()->Page(I)->PageNumber();
    return R;
}

// Every page's index equals its place and its owner is D.
inline bool IndexesInStep(const TDrawing& D)
{
    for (int I = 0; I < D.Pages()->Count(); ++I)
        if (D.Pages()->Page(I)->PageIndex() != I || D.Pages()->Page(I)->Drawing() != &D)
            return false;
    return true;
}

// Records what one event delivers: the sender and the object named by the information.
struct TEventRecorder {
    struct TCall {
        TObject* Sender;
        TEventInfo* Info;
        TObject* Object;
        TObject* Page;
    };
    std::vector<TCall> Calls;

    void Handle(TObject* ASender, TEventInfo* AInfo);
    TNotifyEventObj Handler() { return TNotifyEventObj(this, &TEventRecorder::Handle); }
};

struct TPlcPin {
    QString Name;
    QString Function;
    QString Status = QStringLiteral("EI");
};

// A library type whose pins carry these addresses and statuses, and a placed symbol of it with
// the same pin texts.
inline TGdrSymbol* AddPlcSymbol(TDrawing& D, TDocPage& P, TSymbolType AType, const QString& AName,
                                const std::vector<TPlcPin>& APins)
{
    static int Serial = 0;
    TGdrLibType* Type = D.LibTypes()->InsertLibType(
        MakeGeneratedLibType(*D.DefTexts(), QStringLiteral("C:\\GEN\\PLC%1.SYM").arg(++Serial),
                             int(APins.size())),
        false);
    for (int I = 0; I < int(APins.size()); ++I) {
        TConnection* L = Type->Connections()->GetItem(I);
        L->PinTexts()->SetPinFunction(APins[size_t(I)].Function);
        L->SetIOStatusIndex(IOStatusFromString(APins[size_t(I)].Status));
    }
    auto* S = new TGdrSymbol(Type, true, true);
    S->SetSymbolType(AType, st_None);
    S->SymbolTexts()->SetName(AName);
    P.InsertSymbol(S);
    for (int I = 0; I < int(APins.size()); ++I) {
        TConnection* C = S->Connections()->GetItem(I);
        if (!C->PinTexts())
            C->InitPinTexts(D.DefTexts());
        C->PinTexts()->SetPinName(APins[size_t(I)].Name);
        C->PinTexts()->SetPinFunction(APins[size_t(I)].Function);
        C->SetIOStatusIndex(IOStatusFromString(APins[size_t(I)].Status));
    }
    return S;
}

} // namespace doctest
