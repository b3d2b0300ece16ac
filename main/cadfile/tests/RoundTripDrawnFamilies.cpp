// The drawn families of the round-trip test: the objects of library types and pages, built at
// random in the normal form a load leaves them in. Their properties are compared through one
// description of the model (DescribeDrawing); what that description does not show (setups of
// the project and its pages, the project's pictures, default texts, database rows) is compared
// here.

#include "DrawingTestSupport.h"
#include "RoundTripTestSupport.h"

#include "cadfile/IoCadFile.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/PageReference.h"
#include "document/ProjectGenerator.h"
#include "document/RefFrame.h"
#include "model/Arcs.h"
#include "model/CompTexts.h"
#include "model/DefTexts.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/ContactRef.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/ExtObj.h"
#include "symbols/GeneratedLibType.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/ObjectGroups.h"
#include "symbols/OleObj.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <gtest/gtest.h>

namespace cadtest {

namespace {

// A point on a grid of 1000, up to 400000 by 280000. Braces evaluate X before Y in any compiler,
// so the same state of R gives the same point.
T3DLongPoint Spot(TRandom& R)
{
    return {Pick(R, 0, 400) * 1000, Pick(R, 0, 280) * 1000, 0};
}

// Texts of drawn objects: no leading or trailing blanks (the records keep them, the comparison
// of a blank text's default place does not) and never blank.
String ObjectText(TRandom& R)
{
    // Even with nothing in the middle this gives "xy"; blanks can only stand inside.
    return u'x' + RandomText(R, 3) + u'y';
}

// Calls AFill on the pages in order, and not at all for a project without pages. The page
// generators below rest on that and need no check of their own for an empty project.
template <class F> void EachPage(TDrawing& ADrawing, F AFill)
{
    for (int i = 0; i < ADrawing.Pages()->Count(); ++i)
        AFill(*ADrawing.Pages()->Page(i));
}

// The second number, the height, starts at 50 and is never zero; the third goes in quarter turns
// of 900, with 3600 as the full circle as in RandomArc.
TGdrText* RandomTextObject(TRandom& R, TMainTextType AType, const T3DLongPoint& APos)
{
    auto* text =
        new TGdrText(ObjectText(R), Pick(R, 0, 4) * 50, Pick(R, 1, 20) * 50, Pick(R, 0, 3) * 900,
                     TTextOrigin(Pick(R, 0, 8)), TColor(Pick(R, 0, 15)), APos);
    text->SetTextType(AType);
    text->SetLay(Byte(Pick(R, 0, 20)));
    // Tag and link numbers are set on some texts only and start at 1, so texts with and without
    // them both go through the file.
    if (Chance(R, 30))
        text->SetTagNo(Pick(R, 1, 50));
    if (Chance(R, 30))
        text->SetLinkID(Pick(R, 1, 50));
    return text;
}

// The text itself stays empty; what a field shows comes from its pre-text and data text. Library
// types pass false for AWithValue, since the value belongs to the placed symbol, where PlaceSymbol
// fills it in. Fields on pages and part lines get theirs here.
TDataField* RandomField(TRandom& R, const T3DLongPoint& APos, bool AWithValue)
{
    auto* field =
        new TDataField(QString(), Pick(R, 0, 4) * 50, Pick(R, 1, 20) * 50, Pick(R, 0, 3) * 900,
                       TTextOrigin(Pick(R, 0, 8)), TColor(Pick(R, 0, 15)), APos);
    field->SetTextType(tt_DataField);
    field->SetDataNo(Pick(R, 1, 40));
    field->SetPreText(Chance(R, 50) ? ObjectText(R) : String());
    if (AWithValue)
        field->SetDataText(ObjectText(R));
    return field;
}

TGdrLine* RandomPolyline(TRandom& R, TColor AColor)
{
    static const TLineStyle styles[] = {ls_Solid, ls_EmptyBox, ls_SolidBox};
    // The first number is drawn apart from the number of points added below, so the two can
    // differ.
    auto* line = new TGdrLine(Pick(R, 2, 6), styles[Pick(R, 0, 2)], Pick(R, 0, 20) * 25, 0, AColor);
    T3DLongPoint at = Spot(R);
    // X grows by at least 500 from point to point, so neighbouring points never coincide, even
    // where Y stays the same. Y moves by up to 10000 either way.
    for (int k = Pick(R, 2, 6); k > 0; --k) {
        line->AddLinePoint(at);
        at.X += Pick(R, 1, 40) * 500;
        at.Y += Pick(R, -20, 20) * 500;
    }
    line->SetLay(Byte(Pick(R, 0, 20)));
    if (Chance(R, 20))
        line->SetObjGrpID(Pick(R, 1, 9));
    return line;
}

TArc* RandomArc(TRandom& R)
{
    const bool circle = Chance(R, 30);
    // An open arc spans 100 to 3500, so it is neither empty nor a full circle of 3600. Its end may
    // pass 3600: start 3500 with span 3500 ends at 7000.
    const Integer start = circle ? 0 : Pick(R, 0, 35) * 100;
    auto* arc =
        new TArc(Spot(R), Pick(R, 1, 80) * 100, start, circle ? 3600 : start + Pick(R, 1, 35) * 100,
                 TColor(Pick(R, 0, 15)), Pick(R, 0, 10) * 25);
    arc->SetLay(Byte(Pick(R, 0, 20)));
    // The ellipse factor and the rotation are set together; most arcs keep the values of the
    // constructor.
    if (Chance(R, 30)) {
        arc->SetEllipsFactor(Pick(R, -90, 90));
        arc->SetRotation(Pick(R, 0, 35) * 100);
    }
    return arc;
}

// --- Library types ----------------------------------------------------------------------------

// Two to four library types with pins, a figure of lines, arcs and texts, a data field, and a
// reference of their own.
void GenerateLibTypes(TDrawing& D, TRandom& R)
{
    // Counting down keeps the names apart: three types are T3.SYM, T2.SYM and T1.SYM. The figure
    // is added to the type that InsertLibType returns, which is the one the project knows.
    for (int t = Pick(R, 2, 4); t > 0; --t) {
        TGdrLibType* type = D.LibTypes()->InsertLibType(
            MakeGeneratedLibType(*D.DefTexts(), QStringLiteral("T%1.SYM").arg(t), Pick(R, 1, 4)),
            false);
        // Kinds whose symbols draw no texts of their own (a reference symbol shows its columns).
        static const TSymbolType kinds[] = {st_Normal, st_Relay, st_Open, st_Close, st_Switch};
        type->SetSymbolType1(kinds[Pick(R, 0, 4)]);
        for (int i = Pick(R, 1, 3); i > 0; --i)
            type->InsertLine(RandomPolyline(R, TColor(Pick(R, 0, 15))));
        for (int i = Pick(R, 0, 2); i > 0; --i)
            type->InsertArc(RandomArc(R));
        for (int i = Pick(R, 0, 2); i > 0; --i)
            type->InsertText(RandomTextObject(R, tt_FreeText, Spot(R)));
        // A data field goes in through InsertText like a plain text, so the type is given its list
        // of fields first.
        if (Chance(R, 70)) {
            type->SetDataFields(new TDataFields());
            for (int i = Pick(R, 1, 2); i > 0; --i)
                type->InsertText(RandomField(R, Spot(R), false));
        }
        // Comes last, because a rectangle worked out earlier would leave out the parts inserted
        // after it.
        type->CalculateSymbolRect();
    }
}

// --- Pages ------------------------------------------------------------------------------------

TGdrLibType* SomeType(const TDrawing& D, TRandom& R)
{
    // Needs at least one library type; with none the range would be 0 to -1. The family of library
    // types therefore has to run before those that call this.
    return D.LibTypes()->LibType(Pick(R, 0, D.LibTypes()->Count() - 1));
}

// Places a symbol of AType with random name, texts, position and direction. Its data fields and
// pins come with the type; the loops below only fill them in, and both lists can be missing. The
// symbol goes to the page when it is complete, and the pointer returned is the page's symbol.
TGdrSymbol* PlaceSymbol(TDocPage& P, TGdrLibType* AType, TRandom& R)
{
    auto* symbol = new TGdrSymbol(AType, true, true);
    symbol->SymbolTexts()->SetName(QStringLiteral("-K") + String::number(Pick(R, 1, 999)));
    if (Chance(R, 50))
        symbol->SymbolTexts()->SetSymbType(ObjectText(R));
    if (Chance(R, 50))
        symbol->SymbolTexts()->SetArticle(ObjectText(R));
    if (Chance(R, 50))
        symbol->SymbolTexts()->SetSymbFunction(ObjectText(R));
    symbol->SetPosition(Spot(R));
    symbol->SetLay(Byte(Pick(R, 1, 20)));
    // Turned symbols get 900, 1800 or 2700; the others keep the direction they were made with.
    if (Chance(R, 30))
        symbol->Set_Direction(Pick(R, 1, 3) * 900);
    for (int i = 0; symbol->DataFields() && i < symbol->DataFields()->Count(); ++i)
        if (Chance(R, 70))
            symbol->DataFields()->GetItem(i)->SetDataText(ObjectText(R));
    for (int i = 0; symbol->Connections() && i < symbol->Connections()->Count(); ++i) {
        TConnection* pin = symbol->Connections()->GetItem(i);
        // Pins of some kinds of types have no texts. They are passed over entirely, so they get no
        // status type either.
        if (!pin->PinTexts())
            continue;
        if (Chance(R, 40))
            pin->PinTexts()->SetPinLabel(ObjectText(R));
        if (Chance(R, 30))
            pin->PinTexts()->SetPinFunction(ObjectText(R));
        if (Chance(R, 20))
            pin->PinTexts()->SetPinDescription(ObjectText(R));
        if (Chance(R, 20))
            pin->SetIOStatusType(QStringLiteral("DI"));
    }
    P.InsertSymbol(symbol);
    return symbol;
}

// Fills the pages from two sources, the project generator's own symbols and wires and then symbols
// of the random library types, and last makes sure that no library type is left unused.
void GenerateSymbols(TDrawing& D, TRandom& R)
{
    EachPage(D, [&](TDocPage& P) {
        // The generated page brings wires and signal joins of its own types.
        TGeneratedProjectShape shape;
        shape.SymbolsPerPage = Pick(R, 0, 4);
        // The ranges hang together: with 3 symbols there are 3 to 5 wires and at most 3 signal
        // joins.
        shape.WiresPerPage = Pick(R, shape.SymbolsPerPage, 5);
        shape.TextsPerPage = 0;
        shape.SignalJoinedPerPage = Pick(R, 0, shape.SymbolsPerPage);
        FillGeneratedPage(D, P, shape);
        for (int i = Pick(R, 0, 4); i > 0; --i)
            PlaceSymbol(P, SomeType(D, R), R);
        if (Chance(R, 40)) {
            // A free pin's texts travel with it as a symbol pin's do.
            auto* pin = new TConnection(Spot(R), Byte(Pick(R, 1, 20)));
            // The pin starts without texts here; they have to be made from the defaults before a
            // label or a pen can be set.
            pin->InitPinTexts(D.DefTexts());
            if (Chance(R, 50))
                pin->PinTexts()->SetPinLabel(ObjectText(R));
            // Only the pen of the function text changes, not its words, so the pen has to come
            // through the file for a text that was given none here.
            if (Chance(R, 30))
                pin->PinTexts()->GetPinText(tt_PinFunction)->SetPenIndex(Pick(R, 1, 15));
            P.InsertConnection(pin);
        }
    });
    // Only the library types the pages use are written: each is placed somewhere.
    if (D.Pages()->Count() == 0)
        return;
    // Looks through the pages for a symbol of the type. Once one is found, used stops the search
    // on the pages that follow. A type without any gets one symbol on a random page; placing it
    // adds no type, so the count of this loop stays right.
    for (int t = 0; t < D.LibTypes()->Count(); ++t) {
        TGdrLibType* type = D.LibTypes()->LibType(t);
        bool used = false;
        EachPage(D, [&](TDocPage& P) {
            for (int i = 0; P.Symbols() && i < P.Symbols()->Count() && !used; ++i)
                used = P.Symbols()->Symbol(i)->LibType() == type;
        });
        if (!used)
            PlaceSymbol(*D.Pages()->Page(Pick(R, 0, D.Pages()->Count() - 1)), type, R);
    }
}

// Free lines, arcs and texts, up to three of each. A page may get none of them, so empty lists are
// tried as well.
void GenerateFigures(TDrawing& D, TRandom& R)
{
    EachPage(D, [&](TDocPage& P) {
        for (int i = Pick(R, 0, 3); i > 0; --i) {
            TGdrLine* line = RandomPolyline(R, TColor(Pick(R, 0, 15)));
            // Overrides what the constructor chose, so both electrical and plain lines occur among
            // the free ones.
            line->SetElectrical(Chance(R, 50));
            P.InsertLine(line);
        }
        for (int i = Pick(R, 0, 3); i > 0; --i)
            P.InsertArc(RandomArc(R));
        for (int i = Pick(R, 0, 3); i > 0; --i)
            P.InsertText(RandomTextObject(R, tt_FreeText, Spot(R)));
    });
}

// Gives about seven pages in ten one to three fields with values.
void GenerateDataFields(TDrawing& D, TRandom& R)
{
    EachPage(D, [&](TDocPage& P) {
        if (Chance(R, 30))
            return;
        // The list is made only where the page has none, so that fields already on it stay.
        if (!P.DataFields())
            P.SetDataFields(new TDataFields());
        for (int i = Pick(R, 1, 3); i > 0; --i)
            P.InsertText(RandomField(R, Spot(R), true));
    });
}

// Puts at most one part line on a page: a line that carries a name, article, type, function,
// quantity and data fields as a symbol does. The optional ones are left out at random, so records
// with gaps are written too.
void GeneratePartLines(TDrawing& D, TRandom& R)
{
    EachPage(D, [&](TDocPage& P) {
        if (Chance(R, 40))
            return;
        TGdrLine* part = RandomPolyline(R, TColor(Pick(R, 0, 15)));
        part->SetElectrical(true);
        // Has to come before the texts are touched: LineTexts() is used from here on without a
        // check for null.
        part->PartLineSwitch(D.DefTexts(), 1.0);
        const T3DLongPoint at = part->Point(0)->Position();
        // The name stands 1000 above the line's first point and the data field, if any, 1000 below
        // it: for Y 5000 these are 6000 and 4000.
        part->LineTexts()->SetNameText(
            new TNameText(ot_Line, QStringLiteral("-W") + String::number(Pick(R, 1, 99)), 0, 250, 0,
                          to_CB, 0, {at.X, at.Y + 1000, 0}));
        if (Chance(R, 60))
            part->LineTexts()->SetLineString(tt_SymbolArticle, ObjectText(R));
        if (Chance(R, 60))
            part->LineTexts()->SetLineString(tt_SymbolType, ObjectText(R));
        if (Chance(R, 60))
            part->LineTexts()->SetLineString(tt_SymbolFunction, ObjectText(R));
        else if (Chance(R, 50)) {
            // Blank, in the defaults' own origin rather than the line-text form's.
            const TTextOrigin own = D.DefTexts()->GetText(tt_LineFunction)->Origin();
            // The origin set is never to_CB: where the default is to_CB, to_LB takes its place. A
            // blank text with the origin of the line-text form could not show whether the origin
            // was kept.
            part->LineTexts()
                ->GetSymbText(tt_SymbolFunction)
                ->SetOrigin(own == to_CB ? to_LB : own);
        }
        // Steps of a half, from 0.5 to 20, are exact in binary, so the value can be compared after
        // the load without a tolerance.
        part->SetQuantity(Pick(R, 1, 40) * 0.5);
        if (Chance(R, 50)) {
            part->SetDataFields(new TDataFields());
            part->DataFields()->Add(RandomField(R, {at.X, at.Y - 1000, 0}, true));
        }
        P.InsertLine(part);
    });
}

// Only the words and the place are random. AType has to fit the kind of reference that takes the
// text, as the callers see to.
TRefText* NewRefText(TRandom& R, TMainTextType AType)
{
    auto* text = new TRefText(ObjectText(R), 0, 250, 0, to_LB, 0, Spot(R));
    text->SetTextType(AType);
    return text;
}

// Works on the symbols already placed, in two passes: first references of the symbols, then signal
// references of their pins. Contact lists may name symbols of later pages, so the symbols of the
// whole project must be there before this runs.
void GenerateReferences(TDrawing& D, TRandom& R)
{
    const TDocPages* pages = D.Pages();
    EachPage(D, [&](TDocPage& P) {
        TSymbols* symbols = P.Symbols();
        for (int i = 0; symbols && i < symbols->Count(); ++i) {
            TGdrSymbol* symbol = symbols->Symbol(i);
            // A symbol that has a reference already keeps it.
            if (symbol->Reference() || Chance(R, 40))
                continue;
            auto* ref = new TReference(symbol);
            switch (Pick(R, 0, 2)) {
            case 0: {
                // A contact figure naming symbols of any page (or none).
                ref->SetIORefType(rt_FixedContactRef);
                // 0 to 7 tries any combination of the lowest three bits.
                ref->SetStatus(Cardinal(Pick(R, 0, 7)));
                TGdrLibType* type = SomeType(D, R);
                ref->SetIOLibType(type);
                auto* list = new TRefContactList();
                for (int e = Pick(R, 1, 3); e > 0; --e) {
                    TDocPage* page = pages->Page(Pick(R, 0, pages->Count() - 1));
                    // No target is chosen in about three cases in ten, or when the page drawn has
                    // no symbols. The page is then passed as null too, so an entry never names a
                    // page without a symbol.
                    TGdrSymbol* target =
                        page->Symbols() && page->Symbols()->Count() > 0 && Chance(R, 70)
                            ? page->Symbols()->Symbol(Pick(R, 0, page->Symbols()->Count() - 1))
                            : nullptr;
                    // With e = 2 the first text is "2,12", and with 5 drawn the second is "5.2".
                    list->AddRefToList(target ? page : nullptr, target, type,
                                       QStringLiteral("%1,%2").arg(e).arg(e + 10),
                                       QStringLiteral("%1.%2").arg(Pick(R, 1, 9)).arg(e), 0, e);
                }
                ref->SetIORefObject(list);
                ref->SetIOPosition(Spot(R));
                break;
            }
            case 1:
                ref->SetIORefType(rt_SingleRef);
                ref->SetIORefObject(NewRefText(R, tt_SingleRef));
                if (Chance(R, 50))
                    ref->SetPreText(ObjectText(R));
                break;
            default:
                // A multi-reference has its three columns (one with fewer is dropped as invalid).
                ref->SetIORefType(rt_Multiref);
                // Slots count from 1. The other kinds are handed their object; here the list of
                // texts is used right after the type is set, so the type must be set first.
                for (Integer slot = 1; slot <= 3; ++slot)
                    ref->RefTextListObject()->SetAIORefText(slot, NewRefText(R, tt_MultiRef));
                break;
            }
            // The reference is attached once it is complete, whichever kind was drawn.
            symbol->SetReference(ref);
        }
        // A pin with a signal reference.
        for (int i = 0; symbols && i < symbols->Count(); ++i) {
            // Takes one random pin of a symbol. Symbols without pins are passed over, and a pin
            // that has a reference keeps it.
            TConnections* pins = symbols->Symbol(i)->Connections();
            if (!pins || pins->Count() == 0 || Chance(R, 60))
                continue;
            TConnection* pin = pins->GetItem(Pick(R, 0, pins->Count() - 1));
            if (pin->Reference())
                continue;
            auto* signal = new TReference(pin);
            signal->SetIORefType(rt_SignalRef);
            signal->SetIORefObject(NewRefText(R, tt_SignalRef));
            pin->SetReference(signal);
        }
    });
}

// Makes one function and one location designation for the project and lets symbol names and
// reference frames point to them. Both names and frames share the same two entries, so the load
// has to bring back links and not only equal texts.
void GenerateDesignations(TDrawing& D, TRandom& R)
{
    // An existing list is kept, as other objects may point into it.
    if (!D.ReferenceIDs())
        (void)D.SetReferenceIDs(std::make_unique<TReferenceIDs>(true));
    TReferenceIDs* ids = D.ReferenceIDs();
    TReferenceID* plant =
        ids->AddID(asFunction, QStringLiteral("=P%1").arg(Pick(R, 1, 9)), QStringLiteral("Plant"));
    TReferenceID* room =
        ids->AddID(asLocation, QStringLiteral("+L%1").arg(Pick(R, 1, 9)), QString());
    EachPage(D, [&](TDocPage& P) {
        // The designation of a symbol's name.
        TSymbols* symbols = P.Symbols();
        if (symbols && symbols->Count() > 0 && Chance(R, 70)) {
            // The cast gives null both for a missing name text and for one of another class; such
            // a symbol stays without a designation.
            auto* named = dynamic_cast<TNameText*>(
                symbols->Symbol(Pick(R, 0, symbols->Count() - 1))->SymbolTexts()->NameText());
            if (named) {
                // The reference has to be made before its aspects can be filled.
                named->InitReferenceID();
                named->ReferenceID()->Aspects()->AddOrSetValue(asFunction, plant);
                if (Chance(R, 50))
                    named->ReferenceID()->Aspects()->AddOrSetValue(asLocation, room);
                if (Chance(R, 30))
                    named->SetSubName(QStringLiteral("s"));
            }
        }
        // A reference frame with its name and an aspect text.
        if (Chance(R, 50)) {
            TLongRect area;
            area.Left = Pick(R, 0, 100) * 1000;
            area.Bottom = Pick(R, 0, 100) * 1000;
            // Right and Top are reckoned from Left and Bottom, at least 10000 further on, so the
            // frame is never empty or turned over.
            area.Right = area.Left + Pick(R, 10, 100) * 1000;
            area.Top = area.Bottom + Pick(R, 10, 100) * 1000;
            TRefFrame* frame = NewRefFrameRectangle(area, TColor(Pick(R, 0, 15)));
            // The words of the name are the designation's own, and its aspect points to the same
            // entry, so text and link agree.
            auto* name = new TNameText(ot_RefFrame, plant->ID(), 0, 350, 0, to_LB, 0,
                                       {area.Left, area.Top + 1000, 0});
            name->SetTextType(tt_SymbolName);
            name->InitReferenceID();
            name->ReferenceID()->Aspects()->AddOrSetValue(asFunction, plant);
            frame->SetName(name);
            for (TAspectKind aspect : {asFunction, asLocation, asProduct}) {
                if (Chance(R, 40))
                    continue;
                // The place depends on the aspect's number: 5000 times one more than it, to the
                // right of the frame's left edge. So two aspects of one frame never share a place.
                auto* descr =
                    new TAspectDescrText(aspect, ot_RefFrame, ObjectText(R), 0, 250, 0, to_LB, 0,
                                         {area.Left + 5000 * (int(aspect) + 1), area.Top, 0});
                descr->SetTextType(tt_SymbolName);
                // Only the function text is linked to a designation; the other aspects carry just
                // their words.
                if (aspect == asFunction) {
                    descr->InitReferenceID();
                    descr->ReferenceID()->Aspects()->AddOrSetValue(asFunction, plant);
                }
                frame->DescrTexts().AddOrSetValue(aspect, descr);
            }
            P.InsertLine(frame);
        }
    });
}

// The type of page headers: a frame with data fields (their pins are not read back yet).
TGdrLibType* HeaderType(TDrawing& D, TRandom& R)
{
    // The type is made at the first call and found by name afterwards, so the headers of all pages
    // share one type. A second one under the same name could not be told from it.
    const String name = QStringLiteral("HEAD.SYM");
    if (TGdrLibType* type = D.LibTypes()->FindType(name, 0, false, false))
        return type;
    auto* type = new TGdrLibType(name);
    type->InsertLine(RandomPolyline(R, 0));
    type->SetDataFields(new TDataFields());
    for (int i = Pick(R, 1, 3); i > 0; --i)
        type->InsertText(RandomField(R, Spot(R), false));
    type->SetFileTime(1);
    type->CalculateSymbolRect();
    return D.LibTypes()->InsertLibType(type, false);
}

// Adds what belongs to the page itself: its own name and texts, up to two headers, an object
// group, pictures and the frame's rulers.
void GeneratePageObjects(TDrawing& D, TRandom& R)
{
    EachPage(D, [&](TDocPage& P) {
        if (Chance(R, 50)) {
            // The page's texts are made here; CompTexts() is used straight after without a check.
            P.InitPageCompTexts();
            P.CompTexts()->SetName(QStringLiteral("=A") + String::number(Pick(R, 1, 9)));
            if (Chance(R, 50))
                P.CompTexts()->SetSymbType(ObjectText(R));
            if (Chance(R, 50))
                P.CompTexts()->SetArticle(ObjectText(R));
            if (Chance(R, 50))
                P.CompTexts()->SetSymbFunction(ObjectText(R));
        }
        // The headers are numbered 1 and 2 and drawn apart from each other, so a page can have
        // only the second.
        for (int h = 1; h <= 2; ++h)
            if (Chance(R, 30)) {
                auto* header = new TGdrSymbol(HeaderType(D, R), true, true);
                header->SetPosition(Spot(R));
                for (int i = 0; header->DataFields() && i < header->DataFields()->Count(); ++i)
                    header->DataFields()->GetItem(i)->SetDataText(ObjectText(R));
                (void)P.SetPageHeaders(h, header);
            }
        // The number is drawn whether or not the group is made. A picture below can thus carry the
        // number of a group that the page does not have, and it must keep it.
        const int group = Pick(R, 1, 9);
        if (Chance(R, 50)) {
            TObjGrp* objects = P.ObjGrps()->AddObjGrp(group, ObjectText(R));
            objects->SetInsertPoint1(Spot(R));
            objects->SetInsertPoint2(Spot(R));
            objects->SetStatus(Cardinal(Pick(R, 0, 15)));
        }
        for (int i = Pick(R, 0, 2); i > 0; --i) {
            auto* chart = new TOleObj(Spot(R));
            // Only the name counts; no such file is made here. The numbers start again on the next
            // page, so several pages can name the same one.
            chart->SetFilename(QStringLiteral("chart%1.ole").arg(i));
            chart->SetWidth(Pick(R, 1, 50) * 1000);
            chart->SetHeight(Pick(R, 1, 50) * 1000);
            if (Chance(R, 50))
                chart->SetObjGrpID(group);
            P.InsertPicture(chart);
        }
        // A page may have no frame, and a frame may lack either ruler; both are left as they are.
        if (TPageReference* frame = P.PageReference(); frame && Chance(R, 60)) {
            frame->SetMainRef(TMainRefDir(Pick(R, 0, 2)));
            for (TBasePageRef* ruler : {frame->XRef(), frame->YRef()}) {
                if (!ruler)
                    continue;
                ruler->SetActive(Chance(R, 70));
                // A ruler can count from a digit or from a letter, so both kinds of start are
                // tried.
                ruler->SetFirstRef(Chance(R, 50) ? QStringLiteral("1") : QStringLiteral("A"));
                ruler->SetSpacing(Pick(R, 1, 50) * 1000);
                ruler->SetNumber(Pick(R, 1, 20));
                ruler->SetPosition({Pick(R, 0, 400) * 1000, Pick(R, 0, 280) * 1000});
                ruler->SetRefPosition(Pick(R, 0, 10) * 1000);
            }
        }
    });
}

// W is the project that was written, L the one loaded from it. Compares the frames and rulers of
// the pages, side by side by page index.
void ComparePageFrames(const TDrawing& W, const TDrawing& L)
{
    // Has to be an ASSERT: the loop uses the page indexes of W on L.
    ASSERT_EQ(L.Pages()->Count(), W.Pages()->Count());
    for (int p = 0; p < W.Pages()->Count(); ++p) {
        SCOPED_TRACE(testing::Message() << "page " << p + 1);
        const TPageReference* w = W.Pages()->Page(p)->PageReference();
        const TPageReference* l = L.Pages()->Page(p)->PageReference();
        // Pages written without a frame are not compared, so a frame that appears in L alone goes
        // unnoticed here.
        if (!w)
            continue;
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->Status(), w->Status());
        EXPECT_EQ(int(l->MainRef()), int(w->MainRef()));
        // Both arrays hold the X ruler first, so index k means the same ruler on both sides.
        const TBasePageRef* wr[] = {w->XRef(), w->YRef()};
        const TBasePageRef* lr[] = {l->XRef(), l->YRef()};
        for (int k = 0; k < 2; ++k) {
            if (!wr[k])
                continue;
            ASSERT_NE(lr[k], nullptr);
            EXPECT_EQ(lr[k]->Status(), wr[k]->Status());
            EXPECT_EQ(lr[k]->FirstRef(), wr[k]->FirstRef());
            EXPECT_EQ(lr[k]->Spacing(), wr[k]->Spacing());
            EXPECT_EQ(lr[k]->Number(), wr[k]->Number());
            EXPECT_EQ(lr[k]->Position().X, wr[k]->Position().X);
            EXPECT_EQ(lr[k]->Position().Y, wr[k]->Position().Y);
            EXPECT_EQ(lr[k]->RefPosition(), wr[k]->RefPosition());
        }
    }
}

// --- Project setups ---------------------------------------------------------------------------

void GenerateProjectPictures(TDrawing& D, TRandom& R)
{
    // These pictures belong to the project and not to a page. Their names count down, logo2.ole
    // before logo1.ole.
    for (int i = Pick(R, 0, 2); i > 0; --i) {
        auto* logo = new TOleObj(Spot(R));
        logo->SetFilename(QStringLiteral("logo%1.ole").arg(i));
        logo->SetWidth(Pick(R, 1, 50) * 1000);
        logo->SetHeight(Pick(R, 1, 50) * 1000);
        D.InsertPicture(logo);
    }
}

void CompareProjectPictures(const TDrawing& W, const TDrawing& L)
{
    // A missing list counts as an empty one, so the load may leave the list out when there was no
    // picture.
    const int count = W.Pictures() ? W.Pictures()->Count() : 0;
    ASSERT_EQ(L.Pictures() ? L.Pictures()->Count() : 0, count);
    for (int i = 0; i < count; ++i) {
        // Compared by index, so the load has to keep the order as well.
        const TExtObj* w = W.Pictures()->Items(i);
        const TExtObj* l = L.Pictures()->Items(i);
        EXPECT_EQ(l->Filename(), w->Filename());
        EXPECT_EQ(l->Status(), w->Status());
        EXPECT_EQ(l->Position().X, w->Position().X);
        EXPECT_EQ(l->Position().Y, w->Position().Y);
        EXPECT_EQ(l->Width(), w->Width());
        EXPECT_EQ(l->Height(), w->Height());
    }
}

void GenerateContactRefSetup(TDrawing& D, TRandom& R)
{
    // Changes the project's own setup object in place. The values stay within 10 to 400 for the
    // pin name height, 500 to 20000 for the width and 0 to 4000 for the distance.
    TContactRefData* data = D.ContactRef();
    data->SetContactRefOn(Chance(R, 50));
    data->SetPinTextPos(TTextOrigin(Pick(R, 0, 8)));
    data->SetPinNameHeight(Word(Pick(R, 1, 40) * 10));
    data->SetRefTextPos(TTextOrigin(Pick(R, 0, 8)));
    data->SetRefSymbolWidth(Pick(R, 1, 40) * 500);
    data->SetRefSymbolDist(Pick(R, 0, 40) * 100);
}

void CompareContactRefSetup(const TDrawing& W, const TDrawing& L)
{
    // The same six values that the generator sets; one added there needs its line here, or its
    // loss would not show.
    const TContactRefData* w = W.ContactRef();
    const TContactRefData* l = L.ContactRef();
    EXPECT_EQ(l->ContactRefOn(), w->ContactRefOn());
    EXPECT_EQ(l->PinTextPos(), w->PinTextPos());
    EXPECT_EQ(l->PinNameHeight(), w->PinNameHeight());
    EXPECT_EQ(l->RefTextPos(), w->RefTextPos());
    EXPECT_EQ(l->RefSymbolWidth(), w->RefSymbolWidth());
    EXPECT_EQ(l->RefSymbolDist(), w->RefSymbolDist());
}

void GenerateDefaultTexts(TDrawing& D, TRandom& R)
{
    TDefTexts* defaults = D.DefTexts();
    // Four kinds stand for the rest. For a kind passed over, the text, its visibility and its
    // upper-case setting all stay at the defaults.
    for (TMainTextType type : {tt_SymbolName, tt_SymbolType, tt_PinLabel, tt_LineName}) {
        TGdrText* text = defaults->GetText(type);
        if (!text || Chance(R, 30))
            continue;
        text->SetHeight(Pick(R, 1, 20) * 50);
        text->SetPenIndex(TColor(Pick(R, 0, 15)));
        text->SetOrigin(TTextOrigin(Pick(R, 0, 8)));
        D.VisibleTexts[type] = Chance(R, 80);
        D.UpperCaseTexts[type] = Chance(R, 30);
    }
    // Set apart from the loop, so a format can also occur with a symbol type text that was not
    // changed.
    if (Chance(R, 50))
        D.TextFormats[tt_SymbolType] = QStringLiteral("%T");
}

void CompareDefaultTexts(const TDrawing& W, const TDrawing& L)
{
    // Goes through the whole range of kinds and not only the four changed ones, so a value that
    // the load puts under the wrong kind is found.
    for (int type = tt_None; type <= tt_LineFunction; ++type) {
        SCOPED_TRACE(testing::Message() << "text kind " << type);
        const TGdrText* w = W.DefTexts()->GetText(TMainTextType(type));
        const TGdrText* l = L.DefTexts()->GetText(TMainTextType(type));
        // The text must be there in both projects or in neither; the checks below go through both
        // pointers.
        ASSERT_EQ(l == nullptr, w == nullptr);
        if (w) {
            EXPECT_EQ(l->Height(), w->Height());
            EXPECT_EQ(l->PenIndex(), w->PenIndex());
            EXPECT_EQ(l->Origin(), w->Origin());
        }
        EXPECT_EQ(L.VisibleTexts[size_t(type)], W.VisibleTexts[size_t(type)]);
        EXPECT_EQ(L.UpperCaseTexts[size_t(type)], W.UpperCaseTexts[size_t(type)]);
        EXPECT_EQ(L.TextFormats[size_t(type)], W.TextFormats[size_t(type)]);
    }
}

void GenerateDatabaseRows(TDrawing& D, TRandom& R)
{
    // If the project's database data is not the test's class, nothing is made. The comparison then
    // stops with its own message instead of passing on empty data.
    auto* data = dynamic_cast<TTestDatabaseData*>(D.DatabaseData());
    if (!data)
        return;
    data->Columns = {QStringLiteral("Article"), QStringLiteral("Type")};
    data->Assigned = QStringLiteral("1;2");
    // One to four rows of two cells with | between them, matching the two columns; for example
    // "xay|xby".
    for (int i = Pick(R, 1, 4); i > 0; --i)
        data->Rows << ObjectText(R) + u'|' + ObjectText(R);
}

void CompareDatabaseRows(const TDrawing& W, const TDrawing& L)
{
    const auto* w = dynamic_cast<const TTestDatabaseData*>(W.DatabaseData());
    const auto* l = dynamic_cast<const TTestDatabaseData*>(L.DatabaseData());
    ASSERT_NE(w, nullptr) << "the round-trip test registers its database data";
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Columns, w->Columns);
    EXPECT_EQ(l->Assigned, w->Assigned);
    EXPECT_EQ(l->Rows, w->Rows);
}

// --- Library-type files -----------------------------------------------------------------------

void GenerateTypeFigure(TGdrLibType& T, TRandom& R)
{
    // Lines, arcs, texts and the field occur at least once here, unlike in GenerateLibTypes, so no
    // run leaves one of them out.
    for (int i = Pick(R, 1, 3); i > 0; --i)
        T.InsertLine(RandomPolyline(R, TColor(Pick(R, 0, 15))));
    for (int i = Pick(R, 1, 2); i > 0; --i)
        T.InsertArc(RandomArc(R));
    for (int i = Pick(R, 1, 2); i > 0; --i)
        T.InsertText(RandomTextObject(R, tt_FreeText, Spot(R)));
    // A list the type already has is kept with its fields.
    if (!T.DataFields())
        T.SetDataFields(new TDataFields());
    T.InsertText(RandomField(R, Spot(R), false));
    T.CalculateSymbolRect();
}

void CompareTypeFigure(const TGdrLibType& W, const TGdrLibType& L)
{
    // Both types are turned into lines of text and compared as one string, so GoogleTest shows the
    // lines that differ rather than just that something does.
    QStringList wanted;
    QStringList loaded;
    DescribeFigure(wanted, W);
    DescribeFigure(loaded, L);
    EXPECT_EQ(loaded.join(u'\n').toStdString(), wanted.join(u'\n').toStdString());
}

// Pins with their texts and now and then a signal reference, and the type's own reference: a
// single reference with its pre-text or the three columns of a multi-reference.
void GenerateTypePins(TGdrLibType& T, TRandom& R)
{
    TStringList none;
    // A project of its own, used only for its default texts, since a single type has no project at
    // hand. It is given the address of none, which is declared before it and so outlives it.
    const TDrawing defaults(&none, &none, nullptr, nullptr, false, nullptr);
    // Pins of signal-like types carry no texts; the reader leaves them without.
    const TSymbolType kind = T.SymbolType1();
    const bool texts = kind != st_Signal && kind != st_WireNumber && kind != st_TestPoint &&
                       kind != st_MultiSignal;
    for (int i = Pick(R, 0, 4); i > 0; --i) {
        auto* pin = new TConnection(Spot(R), Byte(Pick(R, 0, 20)));
        // 0 to 3 tries the lowest two status bits in any combination.
        pin->SetStatus(Cardinal(Pick(R, 0, 3)));
        pin->SetInternalID(Pick(R, 0, 50));
        if (texts) {
            pin->InitPinTexts(defaults.DefTexts());
            pin->PinTexts()->SetPinName(ObjectText(R));
        }
        if (Chance(R, 30)) {
            auto* signal = new TReference(pin);
            signal->SetIORefType(rt_SignalRef);
            signal->SetIORefObject(NewRefText(R, tt_SignalRef));
            pin->SetReference(signal);
        }
        T.InsertConnection(pin);
    }
    if (Chance(R, 70)) {
        // This reference belongs to the type as a whole, so it is made without an owner, unlike
        // the pins' references above, which are given their pin.
        auto* ref = new TReference(nullptr);
        if (Chance(R, 50)) {
            ref->SetIORefType(rt_SingleRef);
            ref->SetIORefObject(NewRefText(R, tt_SingleRef));
            if (Chance(R, 50))
                ref->SetPreText(ObjectText(R));
        } else {
            ref->SetIORefType(rt_Multiref);
            for (Integer slot = 1; slot <= 3; ++slot)
                ref->RefTextListObject()->SetAIORefText(slot, NewRefText(R, tt_MultiRef));
        }
        T.SetReference(ref);
    }
    // Worked out again, because the pins came after the rectangle of the figure.
    T.CalculateSymbolRect();
}

} // namespace

// The table behind the round trip: a family's name, the records it stands for, its generator and
// its comparison. The order is part of it: library types come before the symbols placed from them,
// and symbols before the references and designations that point to them. A new generator has to
// stand after those whose objects it uses.
const std::vector<TProjectFamily>& DrawnProjectFamilies()
{
    // Compared through DescribeDrawing where no comparison is named.
    static const std::vector<TProjectFamily> families = {
        // First: blank texts at their default place are read back as the defaults.
        {"default texts", {io_TextTabel}, GenerateDefaultTexts, CompareDefaultTexts},
        {"library types",
         {io_LibTypeData, io_PolyLineBlockData, io_PolyLineData, io_ArcData, io_FreeText,
          io_DataField, io_FieldData, io_ConnectPointData, io_PinName, io_PinFunction},
         GenerateLibTypes,
         nullptr},
        {"symbols and pins",
         {io_SymbolData, io_SymbolName, io_SymbolType, io_SymbolArticle, io_SymbolFunction,
          io_PinLabel, io_PinDescription, io_SFieldData, io_SignalJoinCommand},
         GenerateSymbols,
         nullptr},
        {"lines, arcs and texts",
         {io_PolyLineBlockData, io_ArcData, io_FreeText},
         GenerateFigures,
         nullptr},
        {"data fields", {io_DataField, io_FieldData}, GenerateDataFields, nullptr},
        {"part lines",
         {io_LineName, io_LineType, io_LineArticle, io_LineFunction, io_LineQuantity,
          io_LineDataField},
         GeneratePartLines,
         nullptr},
        {"references",
         {io_SymbReference, io_ConReference, io_SignalRef, io_SingleRef, io_MultiRef, io_RefPreText,
          io_ContactListCommand},
         GenerateReferences,
         nullptr},
        {"designations and reference frames",
         {io_ReferenceIdIndex, io_LineNameId, io_LineFuncDescr, io_LineLocDescr, io_LineProdDescr},
         GenerateDesignations,
         nullptr},
        {"page objects",
         {io_PageName, io_PageType, io_PageArticle, io_PageFunction, io_PageHeader1Data,
          io_PageHeader2Data, io_ObjGrpData, io_PictureData, io_RefDataCommand},
         GeneratePageObjects,
         ComparePageFrames},
        {"project pictures", {io_PictureData}, GenerateProjectPictures, CompareProjectPictures},
        {"contact-reference setup",
         {io_ContactRefDefCommand},
         GenerateContactRefSetup,
         CompareContactRefSetup},
        {"database rows",
         {io_DatabaseCommand, io_DatabaseIndex, io_DatabaseList},
         GenerateDatabaseRows,
         CompareDatabaseRows},
    };
    // The table is built at the first call and lives until the program ends, so the reference
    // stays valid.
    return families;
}

const std::vector<TLibTypeFamily>& DrawnLibTypeFamilies()
{
    // The figure comes first: the pins have no comparison of their own and rely on the one for the
    // figure.
    static const std::vector<TLibTypeFamily> families = {
        {"figure and fields",
         {io_PolyLineBlockData, io_PolyLineData, io_ArcData, io_FreeText, io_DataField,
          io_FieldData},
         GenerateTypeFigure,
         CompareTypeFigure},
        // Compared with the figure, which describes pins and references too.
        {"pins and reference",
         {io_ConnectPointData, io_PinName, io_SymbReference, io_SingleRef, io_MultiRef},
         GenerateTypePins,
         nullptr},
    };
    return families;
}

} // namespace cadtest
