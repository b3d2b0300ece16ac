#include "tools/samplegen/SampleProject.h"

#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/PageReference.h"
#include "document/RefFrame.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "model/ApplicationData.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/ContactRef.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "tools/samplegen/SampleDrawing.h"
#include "tools/samplegen/SampleObjects.h"
#include "tools/samplegen/SampleSymbols.h"

#include <initializer_list>

namespace samplegen {

namespace {

// Layers of the sample: what lies on each is named in the project's layer table. Pins meet wires
// only on their own layer, so the circuit's symbols lie with its wires.
constexpr Byte LayWires = 1;
constexpr Byte LayTexts = 3;
constexpr Byte LayLayout = 4;
constexpr Byte LayFrames = 5;

// The A3 sheet's drawing frame (ISOA.PDT margins) and the columns of its ruler.
constexpr Integer FrameLeft = 25000;
constexpr Integer FrameRight = 410000;
constexpr Integer FrameTop = 287000;
constexpr Integer Columns = 10;
constexpr Integer ContactFigureLine = 55000;
// The A2 sheet's frame, with the same margins.
constexpr Integer A2FrameRight = 584000;
constexpr Integer A2FrameTop = 410000;
// Where the rails end: their end signals' names stand right of it, inside the frame.
constexpr Integer RailEnd = 390000;

// The project's questions and their answers, in the order the title block asks them.
const char* const ProjectQuestions[][2] = {
    {"Project title", "Conveyor drive CV-3"},
    {"Customer", "Sample Works Ltd."},
    {"Drawn by", "J. Miller"},
    {"Plant designation", "=CONV+CAB1"},
    {"Drawing number", "MS-2026-001"},
};

class TPageDrawer {
public:
    TPageDrawer(TDrawing& ADrawing, TDocPage& APage) : FDrawing(ADrawing), FPage(APage) {}

    TGdrLine* Wire(std::initializer_list<TPt> APoints)
    {
        TGdrLine* line = Outline(APoints, LayWires);
        line->SetElectrical(true);
        return line;
    }
    TGdrLine* Outline(std::initializer_list<TPt> APoints, Byte ALay, TLineStyle AStyle = ls_Solid)
    {
        return Insert(NewLine(APoints, AStyle, 250), ALay);
    }
    TGdrLine* Rectangle(TPt ALow, TPt AHigh, Byte ALay, TLineStyle AStyle = ls_Solid)
    {
        return Insert(NewBox(ALow, AHigh, AStyle, 250), ALay);
    }
    TGdrText* Text(const QString& AText, TPt APos, Integer AHeight, TTextOrigin AOrigin = to_LB)
    {
        TGdrText* text = NewText(AText, APos, AHeight, AOrigin);
        text->SetLay(LayTexts);
        FPage.InsertText(text);
        return text;
    }
    // The motor cable -W1: a part line whose name and type stand after its end, 12 m long. It
    // marks the cable across its cores' wires and is no wire itself: an electrical line that
    // reaches no pin is a net of its own, which the design check reports.
    TGdrLine* Cable(TPt AFrom, TPt ATo)
    {
        TGdrLine* cable = Outline({AFrom, ATo}, LayWires);
        cable->PartLineSwitch(FDrawing.DefTexts(), 1.0);
        TLineTexts* texts = cable->LineTexts();
        texts->SetNameText(new TNameText(ot_Line, QStringLiteral("-W1"), 0, 30, 0, to_LC, 0,
                                         {ATo.X + 1500, ATo.Y + 1500, 0}));
        texts->SetLineString(tt_SymbolType, QStringLiteral("4G1.5 mm²"));
        TGdrText* type = texts->TypeText();
        type->SetPosition({ATo.X + 1500, ATo.Y - 2000, 0});
        type->SetOrigin(to_LC);
        type->SetVisible(true);
        // Line texts are drawn in their own layer's pass.
        for (int i = 0; i < texts->Count(); ++i)
            if (TGdrText* text = texts->Items(i))
                text->SetLay(LayWires);
        cable->SetQuantity(12.0);
        return cable;
    }
    // A wire along X or Y from AFrom to ATo, in pieces that end at each tap between them: a wire
    // that meets another one in a T ends there, as drawing a wire onto one splits it.
    void TappedWire(TPt AFrom, TPt ATo, std::initializer_list<Integer> ATaps)
    {
        const bool alongX = AFrom.Y == ATo.Y;
        TPt from = AFrom;
        for (const Integer tap : ATaps) {
            const TPt to = alongX ? TPt{tap, AFrom.Y} : TPt{AFrom.X, tap};
            Wire({from, to});
            from = to;
        }
        Wire({from, ATo});
    }
    // A potential's rail from its signal at the left to the same signal mirrored at its right
    // end, which carries the name again, as a potential is drawn: the rail goes on wherever that
    // name does. (The potentials command's bar, a single vertical line, has a box without width,
    // which a DXF import leaves out.)
    void Rail(const QString& AName, TPt AFrom, Integer AToX, std::initializer_list<Integer> ATaps)
    {
        TappedWire(AFrom, {AToX, AFrom.Y}, ATaps);
        Place("IEC_POT.SYM", AName, AFrom);
        Place("IEC_POT.SYM", AName, {AToX, AFrom.Y})->Mirror(nullptr, true, nullptr, true);
    }
    TGdrSymbol* Place(const char* AFile, const QString& AName, TPt APos, Byte ALay = LayWires)
    {
        TGdrLibType* type =
            FDrawing.LibTypes()->FindType(QString::fromLatin1(AFile), 0, true, false);
        Q_ASSERT(type);
        auto* symbol = new TGdrSymbol(type, true, true);
        symbol->SymbolTexts()->SetName(AName);
        symbol->SetLay(ALay);
        symbol->SetPosition({APos.X, APos.Y, 0});
        FPage.InsertSymbol(symbol);
        return symbol;
    }
    // The value of the placed symbol's data field of that name.
    static void Fill(TGdrSymbol* ASymbol, const char* AField, const char* AValue)
    {
        TDataFields* fields = ASymbol->DataFields();
        for (int i = 0; fields && i < fields->Count(); ++i)
            if (fields->GetItem(i)->TheText() == QLatin1String(AField))
                fields->GetItem(i)->SetDataText(QString::fromLatin1(AValue));
    }
    // The pin names of a placed contact, when they differ from its type's.
    static void NamePins(TGdrSymbol* ASymbol, std::initializer_list<const char*> ANames)
    {
        int i = 0;
        for (const char* name : ANames)
            ASymbol->Connections()->GetItem(i++)->PinTexts()->SetPinName(QString::fromLatin1(name));
    }
    // A contact's single reference: the place of its coil as page and column.
    static void ReferTo(TGdrSymbol* AContact, const QString& APlace)
    {
        if (TReference* ref = AContact->Reference())
            ref->SetRefText(APlace);
    }

private:
    TGdrLine* Insert(TGdrLine* ALine, Byte ALay)
    {
        ALine->SetLay(ALay);
        FPage.InsertLine(ALine);
        return ALine;
    }

    TDrawing& FDrawing;
    TDocPage& FPage;
};

// The reference format of the sample: page and column ("/3.1"), the column alone on the same
// page ("/.1").
const QString RefFormat = QStringLiteral("12__%s.%s$$2___%s");

// The reference text of column AX of APage as APage or AFrom shows it, as a reference update
// writes it.
QString Place(const TDocPage& APage, Integer AX, const TDocPage& AFrom, TMainTextType AType)
{
    String Text;
    APage.GetRefString(RefFormat, AType, Text, {AX, 0, 0}, &AFrom, &APage != &AFrom);
    return Text;
}

TDocPage* AddPage(TDrawing& ADrawing, const char* ATitle, TDocPageType AType = pt_Schematic)
{
    const String number = String::number(ADrawing.Pages()->Count() + 1);
    auto* page = new TDocPage(number, QStringLiteral("A3|ISOA"), AType, 1.0, 0, 2500, 0,
                              ADrawing.LocalAskData()->Count(), nullptr);
    page->SetTitle(QString::fromUtf8(ATitle));
    ADrawing.AddPage(page);
    return page;
}

// The column ruler along the top of the frame.
void AddColumns(TDocPage& APage, Integer AFrameRight = FrameRight, Integer AFrameTop = FrameTop)
{
    const Integer Width = (AFrameRight - FrameLeft) / Columns;
    auto ref = std::make_unique<TPageReference>();
    ref->SetMainRef(mr_Horizontal);
    TBasePageRef* x = ref->XRef();
    x->SetActive(true);
    x->SetUpCount(true);
    x->SetFirstRef(QStringLiteral("1"));
    x->SetSpacing(Width);
    x->SetNumber(Columns);
    x->SetPosition({FrameLeft + Width / 2, AFrameTop + 4000});
    // Coils draw their contact figures along this line, below the 0 V rail of page 3.
    x->SetRefPosition(ContactFigureLine);
    (void)APage.SetPageReference(std::move(ref));
}

// The title block with the page's own values; the project's come from its answers.
void AddTitleBlock(TDrawing& ADrawing, TDocPage& APage, int APageCount)
{
    TGdrLibType* type =
        ADrawing.LibTypes()->FindType(QStringLiteral("TITLE_A3.SYM"), 0, true, false);
    auto* header = new TGdrSymbol(type, true, true);
    (void)APage.SetPageHeader(1, header);
    TDataFields* fields = header->DataFields();
    for (int i = 0; fields && i < fields->Count(); ++i) {
        TDataField* field = fields->GetItem(i);
        switch (field->DataNo()) {
        case 2:
            field->SetDataText(QStringLiteral("2026-03-04"));
            break;
        case 11:
            field->SetDataText(ADrawing.Title());
            break;
        case 10: {
            const int answer = ADrawing.ProjectAskData()->IndexOf(field->TheText());
            field->SetDataText(answer >= 0 ? ADrawing.ProjectUserData()->Strings(answer)
                                           : String());
            break;
        }
        case 22:
            field->SetDataText(APage.PageNumber());
            break;
        case 23:
            field->SetDataText(APage.Title());
            break;
        case 29:
            // The last page's number: these files number their pages from 1.
            field->SetDataText(String::number(APageCount));
            break;
        default:
            break;
        }
    }
}

// The layer table of the sample's projects. The layers drawn on are active, so none of them
// shows dimmed; layer 1 takes new objects. (Layer 0, the title blocks', keeps the program's own
// mode: files do not carry it.)
void NameLayers(TDrawing& ADrawing)
{
    auto layers = std::make_unique<TStringList>();
    for (const char* name : {"Layer 0", "Circuit", "Spare", "Texts", "Layout", "Frames"})
        layers->Add(QString::fromLatin1(name));
    (void)ADrawing.SetLayNames(std::move(layers));
    for (Byte lay = LayWires; lay <= LayFrames; ++lay)
        ADrawing.LayControl.LaysModes[lay] = 1;
    ADrawing.LayControl.ActiveLay = LayWires;
}

// The project's designations.
struct TDesignations {
    TReferenceID* Conveyor = nullptr;
    TReferenceID* Cabinet = nullptr;
    TReferenceID* Field = nullptr;
};

void Designate(TObjectRefID* AID, TReferenceID* AFunction, TReferenceID* ALocation)
{
    if (AFunction)
        AID->Aspects()->AddOrSetValue(asFunction, AFunction);
    if (ALocation)
        AID->Aspects()->AddOrSetValue(asLocation, ALocation);
}

// A placed symbol's own designation (its name text's).
void Designate(TGdrSymbol* ASymbol, TReferenceID* AFunction, TReferenceID* ALocation)
{
    if (auto* name = dynamic_cast<TNameText*>(ASymbol->SymbolTexts()->NameText())) {
        name->InitReferenceID();
        Designate(name->ReferenceID(), AFunction, ALocation);
    }
}

void DrawTitlePage(TDrawing& ADrawing, TDocPage& APage)
{
    TPageDrawer d(ADrawing, APage);
    d.Rectangle({60000, 90000}, {375000, 250000}, LayFrames);
    d.Text(QStringLiteral("Conveyor drive CV-3"), {217500, 215000}, 100, to_CC);
    d.Text(QStringLiteral("Direct-on-line starter, 4 kW, 400 V AC 50 Hz"), {217500, 190000}, 50,
           to_CC);
    d.Text(QStringLiteral("Electrical documentation"), {217500, 170000}, 40, to_CC);
    const char* const rows[][2] = {{"Customer", "Sample Works Ltd., Hall 2"},
                                   {"Plant", "=CONV  Conveyor line 3"},
                                   {"Location", "+CAB1  Control cabinet, +FIELD  Field"},
                                   {"Control voltage", "24 V DC"}};
    Integer y = 140000;
    for (const auto& row : rows) {
        d.Text(QString::fromUtf8(row[0]), {100000, y}, 30);
        d.Text(QString::fromUtf8(row[1]), {180000, y}, 30);
        y -= 10000;
    }
    PlaceTitlePageObjects(APage);
}

// Page 2: the supply rails and the motor branch, the 24 V supply beside it.
struct TMainCircuit {
    TGdrSymbol* Contactor = nullptr;
    TGdrSymbol* Overload = nullptr;
    TGdrSymbol* Motor = nullptr;
};

TMainCircuit DrawMainCircuit(TDrawing& ADrawing, TDocPage& APage)
{
    TPageDrawer d(ADrawing, APage);
    TMainCircuit result;
    d.Text(QStringLiteral("3/N/PE AC 400/230 V 50 Hz"), {45000, 272000}, 30);
    const char* const rails[] = {"L1", "L2", "L3", "N", "PE"};
    constexpr Integer railTop = 265000;
    constexpr Integer railStep = 7500;
    // Motor branch: breaker, contactor, overload relay, terminals, cable, motor; the 24 V DC
    // supply at g. The rails end at each wire that leaves them.
    constexpr Integer x = 110000;
    const Integer poles[] = {x, x + PoleSpacing, x + 2 * PoleSpacing};
    // Where the motor cable crosses the motor's wires.
    constexpr Integer CableY = 120000;
    constexpr Integer g = 260000;
    // The supply plug -X0 below the rails' start, a wire up from each of its pins to its rail:
    // each potential reaches the plug besides what it feeds (a rail that feeds one pin alone is
    // a net of one point).
    constexpr Integer plugX = 50000;
    constexpr Integer plugY = 210000;
    constexpr Integer plugPitch = 5000;
    for (int i = 0; i < 5; ++i) {
        const QString name = QString::fromLatin1(rails[i]);
        const TPt from{40000, railTop - i * railStep};
        const Integer tap = plugX + i * plugPitch;
        switch (i) {
        case 0:
            d.Rail(name, from, RailEnd, {tap, poles[0], g});
            break;
        case 3:
            d.Rail(name, from, RailEnd, {tap, g + 5000});
            break;
        case 4:
            d.Rail(name, from, RailEnd, {tap, x + 35000});
            break;
        default:
            d.Rail(name, from, RailEnd, {tap, poles[i]});
            break;
        }
        d.Wire({{tap, plugY + PinReach}, {tap, from.Y}});
    }
    d.Place("IEC_XS5.SYM", QStringLiteral("-X0"), {plugX, plugY});
    auto rail = [&](int AIndex) { return railTop - AIndex * railStep; };
    d.Place("IEC_QM3.SYM", QStringLiteral("-Q1"), {x, 220000});
    result.Contactor = d.Place("IEC_K3.SYM", QStringLiteral("-K1"), {x, 195000});
    result.Overload = d.Place("IEC_F3.SYM", QStringLiteral("-F2"), {x, 170000});
    for (int i = 0; i < 3; ++i) {
        d.Wire({{poles[i], rail(i)}, {poles[i], 220000 + PinReach}});
        d.Wire({{poles[i], 220000 - PinReach}, {poles[i], 195000 + PinReach}});
        d.Wire({{poles[i], 195000 - PinReach}, {poles[i], 170000 + PinReach}});
        d.Place("IEC_X.SYM", QStringLiteral("-X1"), {poles[i], 145000})
            ->SymbolTexts()
            ->SetStringNameSubName(String::number(i + 1));
        d.Wire({{poles[i], 170000 - PinReach}, {poles[i], 147500}});
        // The motor's wires end at the cores of its cable, as placing a core splits a wire.
        d.Wire({{poles[i], 142500}, {poles[i], CableY}});
        d.Wire({{poles[i], CableY}, {poles[i], 105000 + PinReach}});
    }
    TGdrSymbol* pe = d.Place("IEC_X_PE.SYM", QStringLiteral("-X1"), {x + 35000, 145000});
    pe->SymbolTexts()->SetStringNameSubName(QStringLiteral("PE"));
    d.Wire({{x + 35000, rail(4)}, {x + 35000, 147500}});
    d.Wire({{x + 35000, 142500}, {x + 35000, CableY}});
    d.Wire({{x + 35000, CableY}, {x + 35000, 95000}, {x + 18000, 95000}});
    result.Motor = d.Place("IEC_M3.SYM", QStringLiteral("-M1"), {x, 105000});
    // Clear of the name text, which carries the location ("+FIELD-M1").
    d.Text(QStringLiteral("4 kW, 8.1 A"), {x + 62000, 103000}, 25);
    d.Text(QStringLiteral("Conveyor"), {x + 62000, 98000}, 25);

    // The motor cable, a part line across its wires.
    d.Cable({x - 5000, 128000}, {x + 40000, 128000});
    // The same cable as the cable command places one: the cable symbol left of the wires and a
    // cable wire where it crosses each of them, so that the cable plan and list find it.
    TGdrSymbol* cable = d.Place("IEC_W.SYM", QStringLiteral("-W1"), {x - 10000, CableY});
    cable->StripConnections();
    for (const Integer wire : {poles[0], poles[1], poles[2], x + 35000})
        cable->InsertNewWire(cable->CreateNewWire(0, true, true, true, {wire, CableY, 0}));
    // Its cores as its article names them.
    TPageDrawer::NamePins(cable, {"1", "2", "3", "PE"});

    // The 24 V DC supply of the control circuit.
    // The ratings, data fields of the breaker's and the supply's types.
    TPageDrawer::Fill(d.Place("IEC_QF1.SYM", QStringLiteral("-F3"), {g, 220000}), "Rating",
                      "C 2 A");
    d.Wire({{g, rail(0)}, {g, 220000 + PinReach}});
    TPageDrawer::Fill(d.Place("IEC_G1.SYM", QStringLiteral("-G1"), {g + 2500, 180000}), "Rating",
                      "24 V 5 A");
    d.Wire({{g, 220000 - PinReach}, {g, 187500}});
    d.Wire({{g + 5000, rail(3)}, {g + 5000, 187500}});
    d.Wire({{g, 172500}, {g, 160000}});
    d.Wire({{g + 5000, 172500}, {g + 5000, 150000}});
    d.Place("IEC_POT_V.SYM", QStringLiteral("+24V"), {g, 160000});
    d.Place("IEC_POT_V.SYM", QStringLiteral("0V"), {g + 5000, 150000});
    d.Text(QStringLiteral("Control voltage 24 V DC, 5 A"), {g + 20000, 172000}, 25);
    return result;
}

// Page 3: the 24 V control circuit. The contactor's coil carries the figure of its contacts,
// the main ones among them on page 2.
void DrawControlCircuit(TDrawing& ADrawing, TDocPage& APage, TDocPage& AMainPage,
                        const TMainCircuit& AMain)
{
    TPageDrawer d(ADrawing, APage);
    constexpr Integer top = 255000;
    constexpr Integer bottom = 65000;
    // The current paths at p1, 100000, 140000, p4 and p5 leave the rails.
    constexpr Integer p1 = 60000;
    constexpr Integer p4 = 180000;
    constexpr Integer p5 = 220000;
    d.Rail(QStringLiteral("+24V"), {40000, top}, RailEnd, {p1, 100000, 140000, p4});
    d.Rail(QStringLiteral("0V"), {40000, bottom}, RailEnd, {p1, 100000, 140000, p5});

    // Current path 1: emergency stop, stop, start with the holding contact, overload, coil.
    TGdrSymbol* estop = d.Place("IEC_ESTOP.SYM", QStringLiteral("-S0"), {p1, 235000});
    TGdrSymbol* stop = d.Place("IEC_PB_NC.SYM", QStringLiteral("-S1"), {p1, 212500});
    TGdrSymbol* start = d.Place("IEC_PB_NO.SYM", QStringLiteral("-S2"), {p1, 182500});
    TGdrSymbol* hold = d.Place("IEC_NO.SYM", QStringLiteral("-K1"), {p1 + 20000, 182500});
    TGdrSymbol* overload = d.Place("IEC_F_NC.SYM", QStringLiteral("-F2"), {p1, 157500});
    TGdrSymbol* coil = d.Place("IEC_COIL.SYM", QStringLiteral("-K1"), {p1, 80000});
    (void)estop;
    (void)stop;
    (void)start;
    d.Wire({{p1, top}, {p1, 240000}});
    d.Wire({{p1, 230000}, {p1, 217500}});
    d.TappedWire({p1, 207500}, {p1, 187500}, {195000});
    d.Wire({{p1, 195000}, {p1 + 20000, 195000}, {p1 + 20000, 187500}});
    d.TappedWire({p1, 177500}, {p1, 162500}, {170000});
    d.Wire({{p1 + 20000, 177500}, {p1 + 20000, 170000}, {p1, 170000}});
    d.Wire({{p1, 152500}, {p1, 85000}});
    d.Wire({{p1, 75000}, {p1, bottom}});
    TPageDrawer::ReferTo(overload, Place(AMainPage, 110000, APage, tt_SingleRef));

    // Current paths 2 to 5: the lamps and the PLC's view of the contactor.
    struct TPath {
        Integer X;
        const char* Contact;
        const char* Pins[2];
        const char* Lamp;
        const char* Text;
    };
    const TPath paths[] = {{100000, "IEC_NO.SYM", {"23", "24"}, "-P1", "Motor running"},
                           {140000, "IEC_NC.SYM", {"21", "22"}, "-P2", "Motor stopped"}};
    std::vector<std::pair<TGdrSymbol*, QString>> contacts = {{hold, QStringLiteral("13,14")}};
    for (const TPath& path : paths) {
        TGdrSymbol* contact = d.Place(path.Contact, QStringLiteral("-K1"), {path.X, 182500});
        TPageDrawer::NamePins(contact, {path.Pins[0], path.Pins[1]});
        contacts.push_back({contact, QStringLiteral("%1,%2").arg(QLatin1String(path.Pins[0]),
                                                                 QLatin1String(path.Pins[1]))});
        d.Place("IEC_LAMP.SYM", QString::fromLatin1(path.Lamp), {path.X, 80000});
        d.Wire({{path.X, top}, {path.X, 187500}});
        d.Wire({{path.X, 177500}, {path.X, 85000}});
        d.Wire({{path.X, 75000}, {path.X, bottom}});
        d.Text(QString::fromLatin1(path.Text), {path.X + 4000, 72000}, 20);
    }
    TGdrSymbol* feedback = d.Place("IEC_NO.SYM", QStringLiteral("-K1"), {p4, 182500});
    TPageDrawer::NamePins(feedback, {"43", "44"});
    // The figure lists the contacts as a reference update does for a contactor with an article
    // the database does not know: by group, the feedback contact last.
    contacts.push_back({feedback, QStringLiteral("43,44")});
    d.Wire({{p4, top}, {p4, 187500}});
    d.Place("IEC_PLC_I.SYM", QStringLiteral("-A1"), {p4, 140000});
    d.Wire({{p4, 177500}, {p4, 145000}});
    d.Text(QStringLiteral("Contactor -K1 on"), {p4 + 4000, 132000}, 20);
    TGdrSymbol* output = d.Place("IEC_PLC_Q.SYM", QStringLiteral("-A1"), {p5, 200000});
    TPageDrawer::NamePins(output, {"Q0.0"});
    d.Place("IEC_LAMP.SYM", QStringLiteral("-P3"), {p5, 80000});
    d.Wire({{p5, 195000}, {p5, 85000}});
    d.Wire({{p5, 75000}, {p5, bottom}});
    d.Text(QStringLiteral("Conveyor fault"), {p5 + 4000, 72000}, 20);

    // The coil's contact figure below the 0 V rail and the contacts' way back to the coil.
    TGdrLibType* noType =
        ADrawing.LibTypes()->FindType(QStringLiteral("IEC_NO.SYM"), 0, true, false);
    delete coil->Reference();
    auto* figure = new TReference(coil);
    figure->SetIORefType(rt_FixedContactRef);
    figure->SetIOLibType(noType);
    auto* list = new TRefContactList();
    list->AddRefToList(&AMainPage, AMain.Contactor, AMain.Contactor->LibType(),
                       QStringLiteral("1,2,3,4,5,6"), Place(AMainPage, 110000, APage, tt_MultiRef),
                       0, 1);
    for (const auto& [contact, pins] : contacts)
        list->AddRefToList(&APage, contact, contact->LibType(), pins,
                           Place(APage, contact->Position().X, APage, tt_MultiRef), 0, 1);
    figure->SetIORefObject(list);
    figure->SetIOPosition({p1, ContactFigureLine, 0});
    coil->SetReference(figure);
    TPageDrawer::ReferTo(AMain.Contactor, Place(APage, p1, AMainPage, tt_SingleRef));
    for (const auto& entry : contacts)
        TPageDrawer::ReferTo(entry.first, Place(APage, p1, APage, tt_SingleRef));
}

// Page 4: the terminal diagram of -X1 with the cabinet side above and the motor cable below. It
// draws the strip's terminals again, their wires as lines of the texts' layer: the wires are
// those of page 2, and wires here that went no further than their labels ended unconnected.
void DrawTerminalStrip(TDrawing& ADrawing, TDocPage& APage)
{
    TPageDrawer d(ADrawing, APage);
    d.Text(QStringLiteral("Terminal strip -X1  Motor -M1"), {60000, 262000}, 40);
    const char* const inside[] = {"-F2:2", "-F2:4", "-F2:6", "PE rail"};
    const char* const outside[] = {"-M1:U1", "-M1:V1", "-M1:W1", "-M1:PE"};
    const char* const subs[] = {"1", "2", "3", "PE"};
    constexpr Integer y = 170000;
    constexpr Integer step = 15000;
    for (int i = 0; i < 4; ++i) {
        const Integer x = 100000 + i * step;
        TGdrSymbol* terminal =
            d.Place(i < 3 ? "IEC_X.SYM" : "IEC_X_PE.SYM", QStringLiteral("-X1"), {x, y});
        terminal->SymbolTexts()->SetStringNameSubName(QString::fromLatin1(subs[i]));
        d.Outline({{x, y + 2500}, {x, 220000}}, LayTexts);
        d.Outline({{x, y - 2500}, {x, 115000}}, LayTexts);
        d.Text(QString::fromLatin1(inside[i]), {x, 222000}, 25, to_LC)->SetDirection(900);
        d.Text(QString::fromLatin1(outside[i]), {x, 113000}, 25, to_RC)->SetDirection(900);
    }
    d.Cable({90000, 140000}, {160000, 140000});
    d.Text(QStringLiteral("Cabinet side"), {60000, 225000}, 25);
    d.Text(QStringLiteral("Field side"), {60000, 105000}, 25);

    // The connection table beside the diagram.
    constexpr Integer left = 230000;
    constexpr Integer right = 390000;
    constexpr Integer rowTop = 240000;
    constexpr Integer rowHeight = 8000;
    const char* const head[] = {"Terminal", "Cabinet", "Field", "Cable"};
    const Integer columns[] = {left, left + 30000, left + 70000, left + 110000, right};
    for (int r = 0; r <= 5; ++r)
        d.Outline({{left, rowTop - r * rowHeight}, {right, rowTop - r * rowHeight}}, LayTexts);
    for (const Integer cx : columns)
        d.Outline({{cx, rowTop}, {cx, rowTop - 5 * rowHeight}}, LayTexts);
    for (int c = 0; c < 4; ++c)
        d.Text(QString::fromLatin1(head[c]), {columns[c] + 2000, rowTop - rowHeight / 2}, 25,
               to_LC);
    for (int r = 0; r < 4; ++r) {
        const Integer ry = rowTop - (r + 1) * rowHeight - rowHeight / 2;
        d.Text(QStringLiteral("-X1:") + QLatin1String(subs[r]), {columns[0] + 2000, ry}, 25, to_LC);
        d.Text(QString::fromLatin1(inside[r]), {columns[1] + 2000, ry}, 25, to_LC);
        d.Text(QString::fromLatin1(outside[r]), {columns[2] + 2000, ry}, 25, to_LC);
        d.Text(QStringLiteral("-W1"), {columns[3] + 2000, ry}, 25, to_LC);
    }
}

// Page 5: the mounting plate of the cabinet with its rails, ducts and devices, in a reference
// frame of the cabinet's location.
void DrawCabinetLayout(TDrawing& ADrawing, TDocPage& APage, const TDesignations& AIDs)
{
    TPageDrawer d(ADrawing, APage);
    // A ground plan names the database field of its mechanical symbols, as a new one does.
    if (!APage.ApplicationData())
        APage.SetApplicationData(new TApplicationData());
    TDefsObject* defs = Defs();
    APage.ApplicationData()->WriteString(QStringLiteral("[MechLoad]"), QStringLiteral("DBField"),
                                         defs ? defs->MechLoadDBField() : String());
    constexpr Integer left = 50000;
    constexpr Integer bottom = 60000;
    constexpr Integer right = 390000;
    constexpr Integer top = 270000;
    d.Rectangle({left, bottom}, {right, top}, LayLayout);
    // Positions on the plate count from its lower left corner, where the origin icon then stands
    // (at the sheet's corner it hung half outside the frame).
    APage.SetOrigo({left, bottom, 0});
    d.Text(QStringLiteral("Mounting plate 340 x 210 mm, drawn at 1:1"), {left, top + 3000}, 25);
    // Two DIN rails with a wiring duct above, between and below them.
    // The devices' row is wider than the terminals', so that 90 mm devices clear both ducts.
    const Integer rails[] = {200000, 105000};
    for (const Integer y : rails)
        d.Rectangle({left + 15000, y - 3750}, {right - 15000, y + 3750}, LayLayout);
    // The ducts are cable trays (an empty box as wide as the duct), joined by a duct at each
    // side, so the layout router can lead a wire from any row to any other.
    const auto duct = [&d](TPt AFrom, TPt ATo, Integer AWidth) {
        d.Outline({AFrom, ATo}, LayLayout, ls_EmptyBox)->SetDistance(AWidth);
    };
    const Integer ducts[] = {260000, 140000, 70000};
    for (const Integer y : ducts)
        duct({left + 5000, y}, {right - 5000, y}, 15000);
    for (const Integer x : {left + 7500, right - 7500})
        duct({x, ducts[2] - 7500}, {x, ducts[0] + 7500}, 10000);
    struct TDevice {
        const char* Type;
        const char* Name;
        Integer X;
    };
    const TDevice upper[] = {{"LAY_45.SYM", "-Q1", 90000},  {"LAY_45.SYM", "-K1", 140000},
                             {"LAY_45.SYM", "-F2", 190000}, {"LAY_18.SYM", "-F3", 240000},
                             {"LAY_54.SYM", "-G1", 285000}, {"LAY_54.SYM", "-A1", 345000}};
    // The devices carry the page's designation, as their schematic symbols do theirs: a
    // designation of their own would name other components.
    for (const TDevice& device : upper)
        d.Place(device.Type, QString::fromLatin1(device.Name), {device.X, rails[0]}, LayLayout);
    for (int i = 0; i < 4; ++i) {
        TGdrSymbol* terminal =
            d.Place("LAY_X.SYM", QStringLiteral("-X1"), {100000 + i * 5200, rails[1]}, LayLayout);
        terminal->SymbolTexts()->SetStringNameSubName(i < 3 ? String::number(i + 1)
                                                            : QStringLiteral("PE"));
    }
    d.Text(QStringLiteral("Cable -W1 to +FIELD-M1"), {125000, rails[1] + 8000}, 25);

    auto* frame = new TRefFrame(5, ls_DashDot, 350, 0, 0);
    for (const TPt& p : {TPt{left - 5000, bottom - 5000}, TPt{right + 5000, bottom - 5000},
                         TPt{right + 5000, top + 12000}, TPt{left - 5000, top + 12000},
                         TPt{left - 5000, bottom - 5000}})
        frame->AddLinePoint({p.X, p.Y, 0});
    auto* name =
        new TNameText(ot_RefFrame, QString(), 0, 35, 0, to_LB, 0, {left - 4000, top + 7000, 0});
    name->InitReferenceID();
    Designate(name->ReferenceID(), nullptr, AIDs.Cabinet);
    frame->SetName(name);
    frame->SetLay(LayFrames);
    APage.InsertLine(frame);
}

// Every component carries its article, so that a parts list, one row per article, lists each
// one: the PLC's is an article of the sample component database (scripts/make_component_db.py),
// whose symbol and pin fields list two inputs and two outputs more than the pages place; the
// others are in that database without symbol and pin fields (a contactor found with them would
// list its contacts in the database's order, not in the drawn contact figure's). The three
// feed-through terminals of -X1 share one article, its PE terminal has another. The article
// texts stay hidden, as the drawing showed none before.
void GiveArticles(TDocPage& APage)
{
    static const std::pair<const char*, const char*> Articles[] = {
        {"-Q1", "MPB-QM3-10A"},  {"-K1", "CTR-K3-9A-24DC"}, {"-F2", "OLR-F3-7-10A"},
        {"-F3", "MCB-QF1-C2"},   {"-G1", "PSU-G1-24V-5A"},  {"-M1", "MOT-M3-4KW"},
        {"-S0", "EST-S0-1NC"},   {"-S1", "PBT-S1-1NC-RD"},  {"-S2", "PBT-S2-1NO-GN"},
        {"-P1", "LMP-P-24V-GN"}, {"-P2", "LMP-P-24V-RD"},   {"-P3", "LMP-P-24V-YE"},
        {"-A1", "ARK-A1053"},    {"-W1", "DEL-W1045"},      {"-X0", "PLG-CEE16-5P"}};
    TSymbols* symbols = APage.Symbols();
    for (int i = 0; symbols && i < symbols->Count(); ++i) {
        TSymbolTexts* texts = symbols->Symbol(i)->SymbolTexts();
        if (!texts)
            continue;
        String article;
        if (texts->Name() == QLatin1String("-X1"))
            article = texts->StringNameSubName().endsWith(QLatin1String("PE"))
                          ? QStringLiteral("TRM-XT-PE-2.5")
                          : QStringLiteral("TRM-XT-2.5");
        for (const auto& [name, number] : Articles)
            if (texts->Name() == QLatin1String(name))
                article = QString::fromLatin1(number);
        if (article.isEmpty())
            continue;
        texts->SetArticle(article);
        texts->SetArticleVisible(false);
    }
}

} // namespace

TDateTime SampleMoment()
{
    return EncodeDate(2026, 3, 4) + EncodeTime(9, 30, 0, 0);
}

std::unique_ptr<TDrawing> NewSampleDrawing()
{
    TStringList none;
    return std::make_unique<TDrawing>(&none, &none, nullptr, nullptr, false, nullptr);
}

void DrawSampleProject(TDrawing& ADrawing,
                       const std::vector<std::unique_ptr<TGdrLibType>>& ASymbols)
{
    TDrawing& d = ADrawing;
    for (const auto& type : ASymbols)
        d.LibTypes()->InsertLibType(type->Copy(), false);
    d.LibTypes()->InsertLibType(MakeCableSymbol(*d.DefTexts()).release(), false);
    d.SetTitle(QStringLiteral("Conveyor drive CV-3"));
    for (const auto& [question, answer] : ProjectQuestions) {
        d.ProjectAskData()->Add(QString::fromUtf8(question));
        d.ProjectUserData()->Add(QString::fromUtf8(answer));
    }
    (void)d.SetReferenceIDs(std::make_unique<TReferenceIDs>(true));
    TDesignations ids;
    ids.Conveyor = d.ReferenceIDs()->AddID(asFunction, QStringLiteral("=CONV"),
                                           QStringLiteral("Conveyor line 3"));
    ids.Cabinet = d.ReferenceIDs()->AddID(asLocation, QStringLiteral("+CAB1"),
                                          QStringLiteral("Control cabinet"));
    ids.Field =
        d.ReferenceIDs()->AddID(asLocation, QStringLiteral("+FIELD"), QStringLiteral("Field"));
    NameLayers(d);
    if (TContactRefData* contacts = d.ContactRef())
        contacts->SetContactRefOn(true);
    // A reference update writes the texts the drawing shows.
    for (const TMainTextType type : {tt_SingleRef, tt_MultiRef, tt_SignalRef})
        d.TextFormats[type] = RefFormat;

    TDocPage* title = AddPage(d, "Title page");
    TDocPage* main = AddPage(d, "Main circuit");
    TDocPage* control = AddPage(d, "Control circuit 24 V DC");
    TDocPage* terminals = AddPage(d, "Terminal diagram -X1");
    TDocPage* layout = AddPage(d, "Cabinet layout +CAB1", pt_GroundPlane);
    // The rulers first: the reference texts name their columns.
    for (TDocPage* page : {title, main, control, terminals})
        AddColumns(*page);
    DrawTitlePage(d, *title);
    const TMainCircuit circuit = DrawMainCircuit(d, *main);
    DrawControlCircuit(d, *control, *main, circuit);
    DrawTerminalStrip(d, *terminals);
    DrawCabinetLayout(d, *layout, ids);
    for (TDocPage* page : {main, control, terminals, layout})
        GiveArticles(*page);
    for (TDocPage* page : {main, control, terminals, layout}) {
        page->InitReferenceID();
        Designate(page->ReferenceID(), ids.Conveyor, ids.Cabinet);
    }
    // The motor stands in the field, outside the cabinet of its page.
    Designate(circuit.Motor, nullptr, ids.Field);

    // The lists a load makes of the signal types and title blocks in use, in the order it meets
    // them, so the sample is what a save of the opened sample writes.
    auto signalTypes = std::make_unique<TStringList>();
    signalTypes->Add(QStringLiteral("IEC_POT.SYM"));
    signalTypes->Add(QStringLiteral("IEC_POT_V.SYM"));
    (void)d.SetSignalSymbols(std::move(signalTypes));
    auto headers = std::make_unique<TStringList>();
    headers->Add(QStringLiteral("TITLE_A3.SYM"));
    (void)d.SetPageHeaders1(std::move(headers));

    const Integer moment = DateTimeToFileDate(SampleMoment());
    d.SetInitTime(moment);
    d.SetInitProgramVersion(QStringLiteral("V17.0"));
    for (int i = 0; i < d.Pages()->Count(); ++i) {
        TDocPage* page = d.Pages()->Page(i);
        AddTitleBlock(d, *page, d.Pages()->Count());
        page->SetInitTime(moment);
        page->SetInitProgramVersion(QStringLiteral("V17.0"));
        page->SetPageTime(moment);
        // Wires meet each other and the pins as drawing them in the editor joins them; the
        // file keeps the joins, so an opened sample is connected.
        page->CreateJoins();
    }
    d.SetInternalPIDIDs();
    d.SetPageIndex(1);
}

namespace {

// The parts list's columns: the field's number, its heading and where the column starts.
struct TListColumn {
    Integer DataNo;
    const char* Heading;
    Integer X;
};
const TListColumn PartsListColumns[] = {{61, "Designation", FrameLeft + 5000},
                                        {69, "Qty", FrameLeft + 60000},
                                        {63, "Article", FrameLeft + 80000},
                                        {88, "Description", FrameLeft + 160000}};
constexpr Integer ListHeadingY = 272500;
constexpr Integer ListFirstRowY = 262500;
constexpr Integer ListRowStep = 7500;
// Above the title block, which takes the lower right corner up to 42 mm.
constexpr Integer ListLastRowY = 50000;

} // namespace

int PartsListTemplateRows()
{
    return int((ListFirstRowY - ListLastRowY) / ListRowStep) + 1;
}

void DrawPartsListTemplate(TDrawing& ADrawing,
                           const std::vector<std::unique_ptr<TGdrLibType>>& ASymbols)
{
    TDrawing& d = ADrawing;
    for (const auto& type : ASymbols)
        if (type->LibName() == QLatin1String("TITLE_A3.SYM"))
            d.LibTypes()->InsertLibType(type->Copy(), false);
    d.SetTitle(QStringLiteral("Parts list"));
    // The questions the title block asks, without the sample's answers.
    for (const auto& question : ProjectQuestions) {
        d.ProjectAskData()->Add(QString::fromUtf8(question[0]));
        d.ProjectUserData()->Add(String());
    }
    TDocPage* page = AddPage(d, "Parts list");
    page->SetPageFunction(pf_Part);
    page->SetMasterPage(true);
    TPageDrawer draw(d, *page);
    for (const TListColumn& column : PartsListColumns)
        draw.Text(QString::fromLatin1(column.Heading), {column.X, ListHeadingY}, 30);
    draw.Outline({{FrameLeft, ListHeadingY - 3500}, {FrameRight, ListHeadingY - 3500}}, LayTexts);
    if (!page->DataFields())
        page->SetDataFields(new TDataFields());
    // One row a line; its first field is the next field that starts the row.
    for (int row = 0; row < PartsListTemplateRows(); ++row) {
        const Integer y = ListFirstRowY - row * ListRowStep;
        for (const TListColumn& column : PartsListColumns) {
            auto* field = new TDataField(QString::fromLatin1(column.Heading), 0, 25, 0, to_LB, 0,
                                         {column.X, y, 0});
            field->SetTextType(tt_DataField);
            field->SetDataNo(column.DataNo);
            field->SetNextData(&column == &PartsListColumns[0]);
            // A list page shows the values its update writes, not the fields' names.
            field->SetShowData(true);
            field->SetLay(LayTexts);
            page->InsertText(field);
        }
    }
    d.ApplicationData()->WriteString(QStringLiteral("[TemplateData]"), QStringLiteral("Size"),
                                     QStringLiteral("A3|ISOA"));
    d.ApplicationData()->WriteString(QStringLiteral("[TemplateData]"), QStringLiteral("Header"),
                                     QStringLiteral("TITLE_A3"));
    const Integer moment = DateTimeToFileDate(SampleMoment());
    AddTitleBlock(d, *page, 1);
    d.SetInitTime(moment);
    d.SetInitProgramVersion(QStringLiteral("V17.0"));
    page->SetInitTime(moment);
    page->SetInitProgramVersion(QStringLiteral("V17.0"));
    page->SetPageTime(moment);
    d.SetInternalPIDIDs();
    d.SetPageIndex(1);
}

void DrawDiagramPageTemplate(TDrawing& ADrawing,
                             const std::vector<std::unique_ptr<TGdrLibType>>& ASymbols,
                             const QString& ATitle)
{
    TDrawing& d = ADrawing;
    for (const auto& type : ASymbols)
        if (type->LibName() == QLatin1String("TITLE_A3.SYM"))
            d.LibTypes()->InsertLibType(type->Copy(), false);
    d.SetTitle(ATitle);
    // The questions its title block asks, unanswered: no question about missing fields when a
    // page with the block comes in.
    for (const auto& question : ProjectQuestions) {
        d.ProjectAskData()->Add(QString::fromUtf8(question[0]));
        d.ProjectUserData()->Add(String());
    }
    // The page and project a new project of a first start gets (the window's new drawing and
    // the new file's reference pre-texts), with the title block.
    TDefsObject* defs = Defs();
    auto* page = new TDocPage(QStringLiteral("1"), defs->PageSizeName(), defs->PageType(),
                              defs->PageScale(), defs->TextCorner(), defs->Grid(), defs->ISOAngle(),
                              d.LocalAskData()->Count(), defs->PageReference());
    d.AddPage(page);
    if (TPageReference* ref = page->PageReference())
        ref->SetMasterRef(true);
    if (defs->LayNames())
        d.LayNames()->Assign(defs->LayNames());
    const String preTexts = QStringLiteral("IEC/EN_61175_PreTexts");
    d.ApplicationData()->WriteString(preTexts, QStringLiteral("SignalRefPreText"),
                                     defs->SignalRefPreText());
    d.ApplicationData()->WriteString(preTexts, QStringLiteral("SymbolRefPreText"),
                                     defs->SymbolRefPreText());
    d.ApplicationData()->WriteString(preTexts, QStringLiteral("CrossRefPreText"),
                                     defs->CrossRefPreText());
    auto headers = std::make_unique<TStringList>();
    headers->Add(QStringLiteral("TITLE_A3.SYM"));
    (void)d.SetPageHeaders1(std::move(headers));
    if (!ATitle.isEmpty()) {
        d.ApplicationData()->WriteString(QStringLiteral("[TemplateData]"), QStringLiteral("Size"),
                                         page->SizeName());
        d.ApplicationData()->WriteString(QStringLiteral("[TemplateData]"), QStringLiteral("Header"),
                                         QStringLiteral("TITLE_A3"));
    }
    const Integer moment = DateTimeToFileDate(SampleMoment());
    AddTitleBlock(d, *page, 1);
    d.SetInitTime(moment);
    d.SetInitProgramVersion(QStringLiteral("V17.0"));
    page->SetInitTime(moment);
    page->SetInitProgramVersion(QStringLiteral("V17.0"));
    page->SetPageTime(moment);
    d.SetInternalPIDIDs();
    d.SetPageIndex(1);
}

void DrawPanelTemplate(TDrawing& ADrawing,
                       const std::vector<std::unique_ptr<TGdrLibType>>& ASymbols,
                       const std::vector<std::unique_ptr<TGdrLibType>>& AKit)
{
    TDrawing& d = ADrawing;
    for (const auto& type : ASymbols)
        if (type->LibName() == QLatin1String("TITLE_A3.SYM"))
            d.LibTypes()->InsertLibType(type->Copy(), false);
    for (const auto& type : AKit)
        if (type->LibName() == QLatin1String("CE_LABEL.SYM"))
            d.LibTypes()->InsertLibType(type->Copy(), false);
    d.SetTitle(QStringLiteral("Panel"));
    // The questions its title block asks: a header set on a generated page asked for them.
    for (const auto& question : ProjectQuestions) {
        d.ProjectAskData()->Add(QString::fromUtf8(question[0]));
        d.ProjectUserData()->Add(String());
    }
    TDocPage* cover = AddPage(d, "Cover");
    AddPage(d, "Panel layout", pt_GroundPlane);
    // A larger ground plane for arrangements the first does not take.
    TDocPage* large = AddPage(d, "Panel layout A2", pt_GroundPlane);
    large->SetSize(QStringLiteral("A2|ISOA"));
    // The component-function list makes its own pages behind the ground planes.
    AddPage(d, "HEAT");
    // The single-line diagram is copied onto this page and takes its title block; without it
    // the diagram got two new pages of its own, one left empty and neither with a title block.
    AddPage(d, "SLD");
    // Every page in the frame with its column ruler, as the sample's are: the ground planes
    // too, the panel drawing's and the component-function list's, which is copied from one.
    for (int i = 0; i < d.Pages()->Count(); ++i)
        if (d.Pages()->Page(i) != large)
            AddColumns(*d.Pages()->Page(i));
    AddColumns(*large, A2FrameRight, A2FrameTop);
    // The cover says what the documentation is (its title block names the project) and holds
    // the CE label.
    TPageDrawer draw(d, *cover);
    draw.Rectangle({60000, 90000}, {375000, 250000}, LayFrames);
    draw.Text(QStringLiteral("Distribution board"), {217500, 205000}, 100, to_CC);
    draw.Text(QStringLiteral("Electrical documentation"), {217500, 175000}, 50, to_CC);
    TGdrLibType* ce = d.LibTypes()->FindType(QStringLiteral("CE_LABEL.SYM"), 0, true, false);
    auto* label = new TGdrSymbol(ce, true, true);
    label->SetPosition({177500, 110000, 0});
    cover->InsertSymbol(label);
    auto headers = std::make_unique<TStringList>();
    headers->Add(QStringLiteral("TITLE_A3.SYM"));
    (void)d.SetPageHeaders1(std::move(headers));
    const Integer moment = DateTimeToFileDate(SampleMoment());
    d.SetInitTime(moment);
    d.SetInitProgramVersion(QStringLiteral("V17.0"));
    for (int i = 0; i < d.Pages()->Count(); ++i) {
        TDocPage* page = d.Pages()->Page(i);
        AddTitleBlock(d, *page, d.Pages()->Count());
        page->SetInitTime(moment);
        page->SetInitProgramVersion(QStringLiteral("V17.0"));
        page->SetPageTime(moment);
    }
    d.SetInternalPIDIDs();
    d.SetPageIndex(1);
}

void DrawGeneratorTemplate(TDrawing& ADrawing,
                           const std::vector<std::unique_ptr<TGdrLibType>>& ASymbols)
{
    TDrawing& d = ADrawing;
    for (const auto& type : ASymbols)
        for (const char* file :
             {"TITLE_A3.SYM", "IEC_POT.SYM", "IEC_QM3.SYM", "IEC_K3.SYM", "IEC_M3.SYM"})
            if (type->LibName() == QLatin1String(file))
                d.LibTypes()->InsertLibType(type->Copy(), false);
    d.SetTitle(QStringLiteral("Motor feeder"));
    for (const auto& question : ProjectQuestions) {
        d.ProjectAskData()->Add(QString::fromUtf8(question[0]));
        d.ProjectUserData()->Add(String());
    }
    NameLayers(d);
    TDocPage* page = AddPage(d, "Motor feeder");
    AddColumns(*page);
    TPageDrawer draw(d, *page);
    // One feeder: the rails, its breaker, contactor and motor. Each name and the motor's data
    // carry a variable ("/@n") that a project definition row fills.
    const char* const rails[] = {"L1", "L2", "L3"};
    constexpr Integer railTop = 265000;
    constexpr Integer railStep = 7500;
    constexpr Integer x = 110000;
    const Integer poles[] = {x, x + PoleSpacing, x + 2 * PoleSpacing};
    // The rails go on to the next feeder's page: their right ends carry their names, inside the
    // area a generated page gives the tool's drawing (left of the title block).
    constexpr Integer feederRailEnd = 220000;
    for (int i = 0; i < 3; ++i) {
        const Integer y = railTop - i * railStep;
        draw.Rail(QString::fromLatin1(rails[i]), {40000, y}, feederRailEnd, {poles[i]});
        draw.Wire({{poles[i], y}, {poles[i], 220000 + PinReach}});
        draw.Wire({{poles[i], 220000 - PinReach}, {poles[i], 185000 + PinReach}});
        draw.Wire({{poles[i], 185000 - PinReach}, {poles[i], 140000 + PinReach}});
    }
    draw.Place("IEC_QM3.SYM", QStringLiteral("-Q1/@1"), {x, 220000});
    draw.Place("IEC_K3.SYM", QStringLiteral("-K1/@2"), {x, 185000});
    draw.Place("IEC_M3.SYM", QStringLiteral("-M1/@3"), {x, 140000});
    draw.Text(QStringLiteral("4 kW/@4"), {x + 62000, 138000}, 25);
    draw.Text(QStringLiteral("Motor feeder/@5"), {x + 62000, 133000}, 25);
    auto headers = std::make_unique<TStringList>();
    headers->Add(QStringLiteral("TITLE_A3.SYM"));
    (void)d.SetPageHeaders1(std::move(headers));
    auto signalTypes = std::make_unique<TStringList>();
    signalTypes->Add(QStringLiteral("IEC_POT.SYM"));
    (void)d.SetSignalSymbols(std::move(signalTypes));
    const Integer moment = DateTimeToFileDate(SampleMoment());
    AddTitleBlock(d, *page, 1);
    d.SetInitTime(moment);
    d.SetInitProgramVersion(QStringLiteral("V17.0"));
    page->SetInitTime(moment);
    page->SetInitProgramVersion(QStringLiteral("V17.0"));
    page->SetPageTime(moment);
    page->CreateJoins();
    // The page's variable list, as the generator's variable-list command makes it.
    (void)page->SetDataTagNos(d.LocalAskData());
    d.SetInternalPIDIDs();
    d.SetPageIndex(1);
}

} // namespace samplegen
