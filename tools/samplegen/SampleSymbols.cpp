#include "tools/samplegen/SampleSymbols.h"

#include "model/Arcs.h"
#include "model/DefTexts.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/IOStatus.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/Reference.h"
#include "tools/samplegen/SampleDrawing.h"

#include <initializer_list>

namespace samplegen {

namespace {

// English (United States): a title of language 0 would read back as the reader's language.
constexpr Integer English = 1033;
constexpr Integer NameHeight = 30;
constexpr Integer PinNameHeight = 20;
constexpr Integer Thin = 250;
constexpr Integer Wide = 350;

// Where a symbol's type, article and function texts stand, each in a place of its own.
struct TTextPlaces {
    TPt Type, Article, Function;
    Integer Height = NameHeight;
    Integer Direction = 0;
    TTextOrigin Origin = to_LC;
};

// How many characters of the stroke font fit into ARoom at the text's size: the first
// character is its width long, each further one advances one and a half widths.
Integer FittingCharacters(const TGdrText& AText, Integer ARoom)
{
    const Integer width = AText.Width() * 100;
    return ARoom < width ? 1 : (ARoom - width) * 2 / (3 * width) + 1;
}

class TTypeBuilder {
public:
    TTypeBuilder(const TDefTexts& ADefaults, const char* AFile, TSymbolType AType,
                 const char* ATitle, const char* APrefix, TPt ANamePos,
                 TTextOrigin ANameOrigin = to_LC, const TPt* ATypePos = nullptr,
                 const TTextPlaces* APlaces = nullptr)
        : FDefaults(ADefaults), FSymbolType(AType)
    {
        auto* name = new TNameText(ot_Symbol, QString::fromUtf8(APrefix), 0, NameHeight, 0,
                                   ANameOrigin, 0, {ANamePos.X, ANamePos.Y, 0});
        // Without places of their own the type and article texts sit at the origin, under the
        // symbol's lines; with ATypePos the article and function texts follow a line apart below
        // the type, as small as the name, so a row of them fits the diagram's spacing.
        const auto below = [&](Integer ADown) -> TGdrText* {
            if (!ATypePos)
                return nullptr;
            return new TGdrText(String(), 0, NameHeight, 0, ANameOrigin, 0,
                                {ATypePos->X, ATypePos->Y - ADown, 0});
        };
        const auto placed = [&](TPt APos) {
            return new TGdrText(String(), 0, APlaces->Height, APlaces->Direction, APlaces->Origin,
                                0, {APos.X, APos.Y, 0});
        };
        if (APlaces)
            FType = std::make_unique<TGdrLibType>(QString::fromLatin1(AFile), name,
                                                  placed(APlaces->Type), placed(APlaces->Article),
                                                  placed(APlaces->Function));
        else
            FType = std::make_unique<TGdrLibType>(QString::fromLatin1(AFile), name, below(0),
                                                  below(3000), below(6000));
        FType->AddTitle(QString::fromUtf8(ATitle), English);
    }

    TTypeBuilder& Line(std::initializer_list<TPt> APoints, TLineStyle AStyle = ls_Solid,
                       Integer AWidth = Thin)
    {
        FType->InsertLine(NewLine(APoints, AStyle, AWidth));
        return *this;
    }
    TTypeBuilder& Box(TPt ALow, TPt AHigh, Integer AWidth = Thin)
    {
        FType->InsertLine(NewBox(ALow, AHigh, ls_Solid, AWidth));
        return *this;
    }
    // A closed box on a layer of its own with a pen of its own (a panel's rail).
    TTypeBuilder& LayerBox(TPt ALow, TPt AHigh, Byte ALayer, Integer APen)
    {
        TGdrLine* line = NewBox(ALow, AHigh, ls_Solid, Thin);
        line->SetLay(ALayer);
        line->SetPenIndex(TColor(APen));
        FType->InsertLine(line);
        return *this;
    }
    TTypeBuilder& Arc(TPt ACentre, Integer ARadius, Integer AStart = 0, Integer AEnd = 3600)
    {
        FType->InsertArc(new TArc({ACentre.X, ACentre.Y, 0}, ARadius, AStart, AEnd, 0, Thin));
        return *this;
    }
    TTypeBuilder& Text(const char* AText, TPt APos, Integer AHeight, TTextOrigin AOrigin = to_CC)
    {
        FType->InsertText(NewText(QString::fromUtf8(AText), APos, AHeight, AOrigin));
        return *this;
    }
    // A data field that the placed symbol fills in (its value travels with the placed copy).
    // ARoom: the length its cell leaves it along the text; a longer value is cut to the
    // characters that fit (its field width).
    TTypeBuilder& Field(Integer ANumber, const char* AText, TPt APos, Integer AHeight,
                        TTextOrigin AOrigin = to_LC, Integer ARoom = 0)
    {
        TDataField* field = AddField(ANumber, AText, APos, AHeight, AOrigin);
        if (ARoom > 0)
            field->SetFieldWidth(FittingCharacters(*field, ARoom));
        return *this;
    }
    // A field of a list row that the list's update fills; the first field of a row starts it.
    TTypeBuilder& ListField(Integer ANumber, const char* AName, TPt APos, Integer AHeight,
                            bool AStartsRow)
    {
        TDataField* field = AddField(ANumber, AName, APos, AHeight, to_LC);
        field->SetNextData(AStartsRow);
        // A list shows the values its update writes, not the fields' names.
        field->SetShowData(true);
        return *this;
    }
    // A pin with its name beside it; the other pin texts stay the project's defaults.
    TTypeBuilder& Pin(TPt APos, const char* AName, TPt ANameOffset = {-600, 0},
                      TTextOrigin ANameOrigin = to_RC)
    {
        auto* pin = new TConnection({APos.X, APos.Y, 0}, 0);
        pin->InitPinTexts(&FDefaults);
        TGdrText* name = pin->PinTexts()->PinNameText();
        name->SetTheText(QString::fromUtf8(AName));
        name->SetHeight(PinNameHeight);
        name->SetOrigin(ANameOrigin);
        name->SetPosition({APos.X + ANameOffset.X, APos.Y + ANameOffset.Y, 0});
        // The pin's other texts, one line each beyond the pin, away from the symbol (up from an
        // upper pin, down from the others), so that shown they do not pile on the name.
        const Integer step = ANameOffset.Y < 0 ? 2500 : -2500; // 2 mm texts, 0.5 mm apart
        Integer at = APos.Y + (step > 0 ? 1000 : -1000);
        for (const Integer type : {tt_PinFunction, tt_PinLabel, tt_PinDescription})
            if (TGdrText* text = pin->PinTexts()->GetPinText(type)) {
                text->SetHeight(PinNameHeight);
                text->SetOrigin(ANameOrigin);
                text->SetPosition({APos.X + ANameOffset.X, at, 0});
                at += step;
            }
        FType->InsertConnection(pin);
        return *this;
    }
    // A vertical pin pair of one pole: the upper pin AUpper at (X, PinReach), the lower at
    // (X, -PinReach), each with its stub of wire to the symbol.
    TTypeBuilder& Pole(Integer AX, const char* AUpper, const char* ALower, Integer AStub = 2500)
    {
        Line({{AX, PinReach}, {AX, PinReach - AStub}});
        Line({{AX, -PinReach}, {AX, -PinReach + AStub}});
        Pin({AX, PinReach}, AUpper, {-600, -1000});
        Pin({AX, -PinReach}, ALower, {-600, 1000});
        return *this;
    }

    // Where a placed contact shows the place of its coil.
    TTypeBuilder& SingleRef(TPt APos)
    {
        auto* ref = new TReference(FType.get());
        ref->SetIORefType(rt_SingleRef);
        auto* text = new TRefText(String(), 0, PinNameHeight, 0, to_LC, 0, {APos.X, APos.Y, 0});
        text->SetTextType(tt_SingleRef);
        ref->SetIORefObject(text);
        ref->SetStatus(rf_Active);
        FType->SetReference(ref);
        return *this;
    }

    // The name text's height and direction, for symbols narrower than their name.
    TTypeBuilder& NameShape(Integer AHeight, Integer ADirection)
    {
        TGdrText* name = FType->SymbolTexts()->NameText();
        name->SetHeight(AHeight);
        name->SetDirection(ADirection);
        return *this;
    }
    // A polyline drawn only in the symbol's state AState (and with no state chosen).
    TTypeBuilder& StateLine(Integer AState, std::initializer_list<TPt> APoints)
    {
        TGdrLine* line = NewLine(APoints, ls_Solid, Wide);
        line->SetState(AState);
        FType->InsertLine(line);
        return *this;
    }
    // A circle as a closed twelve-sided polyline (whole numbers, the same on every machine).
    TTypeBuilder& Ring(TPt ACentre, Integer ARadius)
    {
        static const Integer Unit[][2] = {{1000, 0},    {866, 500},  {500, 866},  {0, 1000},
                                          {-500, 866},  {-866, 500}, {-1000, 0},  {-866, -500},
                                          {-500, -866}, {0, -1000},  {500, -866}, {866, -500}};
        auto* line = new TGdrLine(13, ls_Solid, Thin, 0, 0);
        for (int i = 0; i <= 12; ++i) {
            const Integer* u = Unit[i % 12];
            line->AddLinePoint(
                {ACentre.X + u[0] * ARadius / 1000, ACentre.Y + u[1] * ARadius / 1000, 0});
        }
        FType->InsertLine(line);
        return *this;
    }
    TTypeBuilder& StateTitle(Integer AState, const char* ATitle)
    {
        FType->SetStateTitle(AState, QString::fromUtf8(ATitle));
        return *this;
    }

    // The I/O status of every pin in order ("IT", "ET", ...).
    TTypeBuilder& PinStatus(std::initializer_list<const char*> ACodes)
    {
        int i = 0;
        for (const char* code : ACodes)
            FType->Connections()->GetItem(i++)->SetIOStatusIndex(
                IOStatusFromString(QString::fromLatin1(code)));
        return *this;
    }
    // The last pin is a cable's screen.
    TTypeBuilder& Screen()
    {
        TConnections* pins = FType->Connections();
        pins->GetItem(pins->Count() - 1)->SetCableScreen(true);
        return *this;
    }
    // Pins whose names the symbol does not show (a terminal shows its number as sub-name).
    TTypeBuilder& HidePinNames()
    {
        for (int i = 0; i < FType->Connections()->Count(); ++i)
            FType->Connections()->GetItem(i)->PinTexts()->PinNameText()->SetVisible(false);
        return *this;
    }

    std::unique_ptr<TGdrLibType> Done()
    {
        FType->SetSymbolType1(FSymbolType);
        FType->SetSymbolType2(st_None);
        FType->SetFileTime(0);
        FType->CalculateSymbolRect();
        return std::move(FType);
    }

private:
    TDataField* AddField(Integer ANumber, const char* AText, TPt APos, Integer AHeight,
                         TTextOrigin AOrigin)
    {
        if (!FType->DataFields())
            FType->SetDataFields(new TDataFields());
        auto* field = new TDataField(QString::fromUtf8(AText), 0, AHeight, 0, AOrigin, 0,
                                     {APos.X, APos.Y, 0});
        field->SetTextType(tt_DataField);
        field->SetDataNo(ANumber);
        FType->InsertText(field);
        return field;
    }

    const TDefTexts& FDefaults;
    TSymbolType FSymbolType;
    std::unique_ptr<TGdrLibType> FType;
};

// The moving contact of a make contact between its stubs, ending left of the upper stub.
void MakeBlade(TTypeBuilder& B, Integer AX)
{
    B.Line({{AX, -2500}, {AX - 2500, 2000}});
}

// The moving contact of a break contact, resting against the hook of the upper stub.
void BreakBlade(TTypeBuilder& B, Integer AX)
{
    B.Line({{AX, 2500}, {AX + 1750, 2500}});
    B.Line({{AX, -2500}, {AX + 1800, 3000}});
}

// The mechanical link from an actuator at the left to the blade's middle.
void Link(TTypeBuilder& B, Integer AFromX, Integer AToX)
{
    B.Line({{AFromX, 250}, {AToX, 250}}, ls_Dash);
}

std::unique_ptr<TGdrLibType> NormallyOpen(const TDefTexts& D)
{
    TTypeBuilder b(D, "IEC_NO.SYM", st_Open, "Make contact", "-K", {1500, 0});
    b.Pole(0, "13", "14");
    MakeBlade(b, 0);
    b.SingleRef({1500, -3000});
    return b.Done();
}

std::unique_ptr<TGdrLibType> NormallyClosed(const TDefTexts& D)
{
    TTypeBuilder b(D, "IEC_NC.SYM", st_Close, "Break contact", "-K", {3000, 0});
    b.Pole(0, "21", "22");
    BreakBlade(b, 0);
    b.SingleRef({3000, -3000});
    return b.Done();
}

std::unique_ptr<TGdrLibType> ChangeOver(const TDefTexts& D)
{
    TTypeBuilder b(D, "IEC_CO.SYM", st_Switch, "Change-over contact", "-K", {4500, 0});
    b.Line({{0, -PinReach}, {0, -2500}});
    b.Pin({0, -PinReach}, "11", {-600, 1000});
    b.Line({{-2500, PinReach}, {-2500, 2500}, {-1000, 2500}});
    b.Pin({-2500, PinReach}, "12", {-600, -1000});
    b.Line({{2500, PinReach}, {2500, 2500}});
    b.Pin({2500, PinReach}, "14", {600, -1000}, to_LC);
    b.Line({{0, -2500}, {-1250, 3000}});
    b.SingleRef({4500, -3000});
    return b.Done();
}

std::unique_ptr<TGdrLibType> Coil(const TDefTexts& D)
{
    TTypeBuilder b(D, "IEC_COIL.SYM", st_Relay, "Relay coil", "-K", {4500, 0});
    b.Box({-3000, -1750}, {3000, 1750}, Wide);
    b.Pole(0, "A1", "A2", PinReach - 1750);
    return b.Done();
}

std::unique_ptr<TGdrLibType> DelayCoil(const TDefTexts& D)
{
    TTypeBuilder b(D, "IEC_COIL_ON.SYM", st_Relay, "Relay coil, on-delay", "-K", {6500, 0});
    b.Box({-3000, -1750}, {3000, 1750}, Wide);
    // The delay box beside the coil, crossed for a delay on operation.
    b.Box({3000, -1750}, {5000, 1750});
    b.Line({{3000, -1750}, {5000, 1750}});
    b.Line({{3000, 1750}, {5000, -1750}});
    b.Pole(0, "A1", "A2", PinReach - 1750);
    return b.Done();
}

std::unique_ptr<TGdrLibType> DelayedMake(const TDefTexts& D)
{
    TTypeBuilder b(D, "IEC_NO_ON.SYM", st_Open, "Make contact, delayed on operation", "-K",
                   {1500, 0});
    b.Pole(0, "17", "18");
    MakeBlade(b, 0);
    // The delay arc on the blade, open towards the contact's movement.
    b.Line({{-1250, -250}, {-3000, -250}});
    b.Arc({-3750, -250}, 750, 900, 2700);
    b.SingleRef({1500, -3000});
    return b.Done();
}

// A push button: the actuator at the left, linked to the blade.
std::unique_ptr<TGdrLibType> PushButton(const TDefTexts& D, bool AMake)
{
    TTypeBuilder b(D, AMake ? "IEC_PB_NO.SYM" : "IEC_PB_NC.SYM", AMake ? st_Open : st_Close,
                   AMake ? "Push button, make contact" : "Push button, break contact", "-S",
                   {AMake ? 1500 : 3000, 0});
    if (AMake) {
        b.Pole(0, "13", "14");
        MakeBlade(b, 0);
        Link(b, -5000, -1500);
    } else {
        b.Pole(0, "11", "12");
        BreakBlade(b, 0);
        Link(b, -5000, 900);
    }
    b.Line({{-4250, -1000}, {-5000, -1000}, {-5000, 1500}, {-4250, 1500}});
    return b.Done();
}

std::unique_ptr<TGdrLibType> EmergencyStop(const TDefTexts& D)
{
    TTypeBuilder b(D, "IEC_ESTOP.SYM", st_Close, "Emergency stop, break contact", "-S", {3000, 0});
    b.Pole(0, "11", "12");
    BreakBlade(b, 0);
    Link(b, -5000, 900);
    // The mushroom head, latching.
    b.Line({{-5000, -1250}, {-5000, 1750}});
    b.Arc({-5000, 250}, 1500, 900, 2700);
    return b.Done();
}

// Poles of make contacts with a dashed link, marked at the fixed contact.
enum class TPoleMark {
    None,
    Breaker,
    Isolator
};

void MakePoles(TTypeBuilder& B, int APoles, TPoleMark AMark)
{
    static const char* const pins[][2] = {{"1", "2"}, {"3", "4"}, {"5", "6"}};
    for (int i = 0; i < APoles; ++i) {
        const Integer x = i * PoleSpacing;
        B.Pole(x, pins[i][0], pins[i][1]);
        MakeBlade(B, x);
        if (AMark == TPoleMark::Breaker) {
            B.Line({{x - 600, 1900}, {x + 600, 3100}});
            B.Line({{x - 600, 3100}, {x + 600, 1900}});
        } else if (AMark == TPoleMark::Isolator) {
            B.Line({{x - 600, 2500}, {x + 600, 2500}});
        }
    }
    if (APoles > 1)
        B.Line({{-1500, 250}, {(APoles - 1) * PoleSpacing - 1500, 250}}, ls_Dash);
}

std::unique_ptr<TGdrLibType> MotorBreaker(const TDefTexts& D)
{
    TTypeBuilder b(D, "IEC_QM3.SYM", st_Normal, "Motor protective circuit breaker, 3-pole", "-Q",
                   {2 * PoleSpacing + 1500, 0});
    MakePoles(b, 3, TPoleMark::Breaker);
    // Thermal and magnetic release at the left end of the link.
    b.Line({{-1500, 250}, {-4500, 250}}, ls_Dash);
    b.Box({-8500, -1000}, {-4500, 1500});
    b.Text("I>", {-6500, 250}, 18);
    return b.Done();
}

std::unique_ptr<TGdrLibType> Breaker(const TDefTexts& D)
{
    TTypeBuilder b(D, "IEC_QF1.SYM", st_Normal, "Miniature circuit breaker, 1-pole", "-F",
                   {1500, 0});
    MakePoles(b, 1, TPoleMark::Breaker);
    // The placed breaker's rating, under its name.
    b.Field(0, "Rating", {1500, -4000}, 25);
    return b.Done();
}

std::unique_ptr<TGdrLibType> MainSwitch(const TDefTexts& D)
{
    TTypeBuilder b(D, "IEC_QS3.SYM", st_Normal, "Main switch, 3-pole", "-Q",
                   {2 * PoleSpacing + 1500, 0});
    MakePoles(b, 3, TPoleMark::Isolator);
    // Rotary handle.
    b.Line({{-1500, 250}, {-4500, 250}}, ls_Dash);
    b.Line({{-5500, -750}, {-4500, 250}, {-5500, 1250}});
    return b.Done();
}

// The plug that feeds a machine from a 3/N/PE socket: five pins in a row, 5 mm apart, up from
// its body, each named inside the body below its pin.
std::unique_ptr<TGdrLibType> SupplyPlug(const TDefTexts& D)
{
    constexpr Integer Pitch = 5000;
    TTypeBuilder b(D, "IEC_XS5.SYM", st_Normal, "Plug, 3/N/PE, 5-pole", "-X",
                   {4 * Pitch + 3000, -2000});
    const char* const names[] = {"L1", "L2", "L3", "N", "PE"};
    for (int i = 0; i < 5; ++i) {
        const Integer x = i * Pitch;
        b.Line({{x, PinReach}, {x, 0}});
        b.Pin({x, PinReach}, names[i], {0, -PinReach - 2000}, to_CC);
    }
    b.Box({-2000, -4000}, {4 * Pitch + 2000, 0});
    return b.Done();
}

std::unique_ptr<TGdrLibType> ContactorPoles(const TDefTexts& D)
{
    TTypeBuilder b(D, "IEC_K3.SYM", st_Open, "Main contacts of a contactor, 3-pole", "-K",
                   {2 * PoleSpacing + 1500, 0});
    MakePoles(b, 3, TPoleMark::None);
    // The contactor's arc quenching mark at each fixed contact.
    for (int i = 0; i < 3; ++i)
        b.Arc({i * PoleSpacing, 2500}, 500, 1800, 3600);
    b.SingleRef({2 * PoleSpacing + 1500, -3000});
    return b.Done();
}

std::unique_ptr<TGdrLibType> Fuse(const TDefTexts& D)
{
    TTypeBuilder b(D, "IEC_FUSE.SYM", st_Normal, "Fuse", "-F", {2000, 0});
    b.Box({-1000, -2500}, {1000, 2500});
    b.Line({{0, PinReach}, {0, -PinReach}});
    b.Pin({0, PinReach}, "1", {-600, -1000});
    b.Pin({0, -PinReach}, "2", {-600, 1000});
    return b.Done();
}

std::unique_ptr<TGdrLibType> Motor(const TDefTexts& D)
{
    TTypeBuilder b(D, "IEC_M3.SYM", st_Normal, "Three-phase motor", "-M", {21000, 0});
    // Circle of 5 mm radius below the three terminals, which lie one pole spacing apart.
    const Integer cx = PoleSpacing;
    const Integer cy = -4000;
    b.Arc({cx, cy}, 6000);
    b.Text("M", {cx, cy + 1200}, 40);
    b.Text("3~", {cx, cy - 2500}, 25);
    const char* const names[] = {"U1", "V1", "W1"};
    for (int i = 0; i < 3; ++i) {
        const Integer x = i * PoleSpacing;
        b.Pin({x, PinReach}, names[i], {-600, -1000});
    }
    b.Line({{0, PinReach}, {0, 2000}, {cx - 4243, cy + 4243}});
    b.Line({{cx, PinReach}, {cx, cy + 6000}});
    b.Line({{2 * cx, PinReach}, {2 * cx, 2000}, {cx + 4243, cy + 4243}});
    // Protective earth below right.
    b.Line({{cx + 6000, cy}, {cx + 8000, cy}, {cx + 8000, -PinReach - 5000}});
    b.Pin({cx + 8000, -PinReach - 5000}, "PE", {600, 1000}, to_LC);
    return b.Done();
}

std::unique_ptr<TGdrLibType> Overload(const TDefTexts& D)
{
    TTypeBuilder b(D, "IEC_F3.SYM", st_Normal, "Thermal overload relay, 3-pole", "-F",
                   {2 * PoleSpacing + 2500, 0});
    for (int i = 0; i < 3; ++i) {
        static const char* const pins[][2] = {{"1", "2"}, {"3", "4"}, {"5", "6"}};
        const Integer x = i * PoleSpacing;
        b.Line({{x, PinReach},
                {x, 1250},
                {x + 1000, 1250},
                {x + 1000, -1250},
                {x, -1250},
                {x, -PinReach}});
        b.Pin({x, PinReach}, pins[i][0], {-600, -1000});
        b.Pin({x, -PinReach}, pins[i][1], {-600, 1000});
    }
    b.Box({-1500, -2500}, {2 * PoleSpacing + 1500, 2500});
    return b.Done();
}

std::unique_ptr<TGdrLibType> OverloadContact(const TDefTexts& D)
{
    TTypeBuilder b(D, "IEC_F_NC.SYM", st_Close, "Overload relay, break contact", "-F", {3000, 0});
    b.Pole(0, "95", "96");
    BreakBlade(b, 0);
    Link(b, -4000, 900);
    // The thermal actuator.
    b.Line({{-4000, 250}, {-4000, 1250}, {-5000, 1250}, {-5000, -750}, {-6000, -750}});
    b.SingleRef({3000, -3000});
    return b.Done();
}

std::unique_ptr<TGdrLibType> Terminal(const TDefTexts& D, bool AEarth)
{
    TTypeBuilder b(D, AEarth ? "IEC_X_PE.SYM" : "IEC_X.SYM", st_Terminal,
                   AEarth ? "Protective earth terminal" : "Terminal", "-X", {1800, 1000});
    b.Arc({0, 0}, 750);
    b.Line({{0, 2500}, {0, 750}});
    b.Line({{0, -2500}, {0, -750}});
    b.Pin({0, 2500}, "1", {-600, -600});
    b.Pin({0, -2500}, "2", {-600, 600});
    // The cabinet side above, the field side below: without sides a terminal gives no list row.
    b.PinStatus({"IT", "ET"});
    b.HidePinNames();
    // Terminals stand one pole spacing apart: the name with its number runs up beside the wire.
    b.NameShape(20, 900);
    if (AEarth) {
        b.Line({{-2500, 0}, {-1750, 0}});
        b.Line({{-2500, 750}, {-2500, -750}});
        b.Line({{-3000, 500}, {-3000, -500}});
        b.Line({{-3500, 250}, {-3500, -250}});
    }
    return b.Done();
}

std::unique_ptr<TGdrLibType> Lamp(const TDefTexts& D)
{
    TTypeBuilder b(D, "IEC_LAMP.SYM", st_Normal, "Indicator lamp", "-P", {3000, 0});
    b.Arc({0, 0}, 2000);
    b.Line({{-1414, -1414}, {1414, 1414}});
    b.Line({{-1414, 1414}, {1414, -1414}});
    b.Pole(0, "X1", "X2", PinReach - 2000);
    return b.Done();
}

std::unique_ptr<TGdrLibType> Potential(const TDefTexts& D)
{
    // A one-connection signal at its origin, where it meets the potential's line.
    TTypeBuilder b(D, "IEC_POT.SYM", st_Signal, "Potential", "L1", {-1500, 0}, to_RC);
    b.Line({{0, -1000}, {0, 1000}}, ls_Solid, Wide);
    b.Line({{0, 0}, {-1000, 0}});
    return b.Done();
}

// The same for a wire that comes from above and ends at the potential.
std::unique_ptr<TGdrLibType> PotentialDown(const TDefTexts& D)
{
    TTypeBuilder b(D, "IEC_POT_V.SYM", st_Signal, "Potential, wire from above", "L1", {0, -2500},
                   to_CT);
    b.Line({{-1000, -1000}, {1000, -1000}}, ls_Solid, Wide);
    b.Line({{0, 0}, {0, -1000}});
    return b.Done();
}

// A wire number: its one pin at the origin, where it sits in the wire; the number is its name.
std::unique_ptr<TGdrLibType> WireNumber(const TDefTexts& D)
{
    TTypeBuilder b(D, "WIRENO.SYM", st_WireNumber, "Wire number", "", {600, 600});
    // A short stroke along the wire marks where the number belongs.
    b.Line({{-500, 0}, {500, 0}});
    b.Pin({0, 0}, "1");
    b.HidePinNames();
    return b.Done();
}

} // namespace

// The end of a potential's rail, as the potentials command places it by default: a bar across
// the rail's end with the name above it, the same on both sides (so mirrored it keeps its box).
std::unique_ptr<TGdrLibType> MakeRailEndSymbol(const TDefTexts& D)
{
    TTypeBuilder b(D, "SGSIGNAL.SYM", st_Signal, "Potential rail end", "L1", {0, 1500}, to_CB);
    b.Line({{0, -1000}, {0, 1000}}, ls_Solid, Wide);
    b.Pin({0, 0}, "1");
    b.HidePinNames();
    return b.Done();
}

// The branch of the mounting mode: three wires meet at a dot, the open side up; pin 1 left, pin 2
// below (the leg that runs through), pin 3 right, as the branch commands join the wires to them.
std::unique_ptr<TGdrLibType> MakeBranchSymbol(const TDefTexts& D)
{
    constexpr Integer Leg = 1000;
    TTypeBuilder b(D, "BranchFig.sym", st_Branch, "Wire branch", "", {0, 1500}, to_CB);
    b.Line({{-Leg, 0}, {Leg, 0}});
    b.Line({{0, 0}, {0, -Leg}});
    b.Ring({0, 0}, 300);
    b.Pin({-Leg, 0}, "1");
    b.Pin({0, -Leg}, "2");
    b.Pin({Leg, 0}, "3");
    b.HidePinNames();
    return b.Done();
}

// Single-line symbols: one vertical line through the component, a pin at each end (a motor has
// only the upper one), so the diagram's rows join them.
std::vector<std::unique_ptr<TGdrLibType>> MakeSingleLineLibrarySymbols(const TDefTexts& D)
{
    std::vector<std::unique_ptr<TGdrLibType>> types;
    // The name above the type text, both right of the line.
    static const TPt typePos{2000, -1500};
    const auto twoPins = [&D](const char* file, const char* title, const char* prefix) {
        auto b = std::make_unique<TTypeBuilder>(D, file, st_Normal, title, prefix, TPt{2000, 1500},
                                                to_LC, &typePos);
        b->Pin({0, PinReach}, "1", {-600, -1000});
        b->Pin({0, -PinReach}, "2", {-600, 1000});
        b->HidePinNames();
        return b;
    };
    {
        auto b = twoPins("SLD_QF.SYM", "Circuit breaker, single-line", "-Q");
        b->Line({{0, PinReach}, {0, 2500}});
        b->Line({{0, -PinReach}, {0, -2500}});
        b->Line({{0, -2500}, {-2000, 2000}});
        b->Line({{-500, 2000}, {500, 3000}}).Line({{-500, 3000}, {500, 2000}});
        types.push_back(b->Done());
    }
    // A residual-current device: its contact opened by the ring round the line below it.
    const auto residualCurrent = [](TTypeBuilder& b) {
        b.Arc({0, -3500}, 800);
        b.Line({{-800, -3500}, {-1500, -3500}}, ls_Dash)
            .Line({{-1500, -3500}, {-1500, 800}}, ls_Dash);
    };
    {
        auto b = twoPins("SLD_RCD.SYM", "Residual-current device, single-line", "-Q");
        b->Line({{0, PinReach}, {0, 2500}});
        b->Line({{0, -PinReach}, {0, -2500}});
        b->Line({{0, -2500}, {-2000, 2000}});
        residualCurrent(*b);
        types.push_back(b->Done());
    }
    {
        auto b = twoPins("SLD_RCBO.SYM", "Breaker with residual-current device, single-line", "-Q");
        b->Line({{0, PinReach}, {0, 2500}});
        b->Line({{0, -PinReach}, {0, -2500}});
        b->Line({{0, -2500}, {-2000, 2000}});
        b->Line({{-500, 2000}, {500, 3000}}).Line({{-500, 3000}, {500, 2000}});
        residualCurrent(*b);
        types.push_back(b->Done());
    }
    {
        auto b = twoPins("SLD_FUSE.SYM", "Fuse, single-line", "-F");
        b->Box({-1000, -2500}, {1000, 2500});
        b->Line({{0, PinReach}, {0, -PinReach}});
        types.push_back(b->Done());
    }
    {
        auto b = twoPins("SLD_SWITCH.SYM", "Switch disconnector, single-line", "-Q");
        b->Line({{0, PinReach}, {0, 2500}});
        b->Line({{0, -PinReach}, {0, -2500}});
        b->Line({{0, -2500}, {-2000, 2000}});
        b->Line({{-500, 2500}, {500, 2500}});
        types.push_back(b->Done());
    }
    {
        auto b = twoPins("SLD_CONTACTOR.SYM", "Contactor, single-line", "-K");
        b->Line({{0, PinReach}, {0, 2500}});
        b->Line({{0, -PinReach}, {0, -2500}});
        b->Line({{0, -2500}, {-2000, 2000}});
        b->Arc({0, 2000}, 500, 0, 1800);
        types.push_back(b->Done());
    }
    {
        auto b = twoPins("SLD_OVERLOAD.SYM", "Overload relay, single-line", "-F");
        b->Box({-1500, -2500}, {1500, 2500});
        b->Line({{0, PinReach}, {0, 1000}}).Line({{0, 1000}, {700, 1000}});
        b->Line({{700, 1000}, {700, -1000}}).Line({{700, -1000}, {0, -1000}});
        b->Line({{0, -1000}, {0, -PinReach}});
        types.push_back(b->Done());
    }
    {
        auto b = twoPins("SLD_CABLE.SYM", "Cable, single-line", "-W");
        b->Line({{0, PinReach}, {0, -PinReach}});
        b->Line({{-1000, -1000}, {1000, 1000}});
        types.push_back(b->Done());
    }
    {
        auto b = twoPins("SLD_TERMINAL.SYM", "Terminal, single-line", "-X");
        b->Line({{0, PinReach}, {0, 1000}}).Line({{0, -1000}, {0, -PinReach}});
        b->Arc({0, 0}, 1000);
        types.push_back(b->Done());
    }
    {
        static const TPt motorType{6000, -3000};
        TTypeBuilder b(D, "SLD_MOTOR.SYM", st_Normal, "Motor, single-line", "-M", {6000, 0}, to_LC,
                       &motorType);
        b.Line({{0, PinReach}, {0, 5000}});
        b.Arc({0, 0}, 5000);
        b.Text("M", {0, 0}, 40);
        b.Pin({0, PinReach}, "1", {-600, -1000});
        b.HidePinNames();
        types.push_back(b.Done());
    }
    return types;
}

// The program folder's single-line helpers: the placeholder of a component without a
// single-line symbol, and the phase marker under a symbol (no part of any net).
std::vector<std::unique_ptr<TGdrLibType>> MakeSingleLineProgramSymbols(const TDefTexts& D)
{
    std::vector<std::unique_ptr<TGdrLibType>> types;
    {
        // Its texts in places of their own as on the library's single-line symbols: at the
        // origin a record's article ran over the neighbouring symbols.
        static const TPt typePos{2500, -1500};
        TTypeBuilder b(D, "SLDDummy.SYM", st_Normal, "Single-line placeholder", "-", {2500, 1500},
                       to_LC, &typePos);
        b.Box({-2000, -2500}, {2000, 2500});
        b.Text("?", {0, 0}, 40);
        b.Line({{0, PinReach}, {0, 2500}}).Line({{0, -2500}, {0, -PinReach}});
        b.Pin({0, PinReach}, "1", {-600, -1000});
        b.Pin({0, -PinReach}, "2", {-600, 1000});
        b.HidePinNames();
        types.push_back(b.Done());
    }
    {
        // The phases' names right of the tick, their number small below it on the left, clear
        // of the names of the neighbouring column: at the origin the number stood over the names.
        static const TTextPlaces count{
            {-700, -1700}, {-700, -1700}, {-700, -1700}, PinNameHeight, 0, to_RT};
        TTypeBuilder b(D, "SLDShowPhase.SYM", st_NoneElectric, "Phase marker", "", {1500, 0}, to_LC,
                       nullptr, &count);
        b.Line({{-1000, 0}, {1000, 0}});
        types.push_back(b.Done());
    }
    return types;
}

// The component wizard's pictures of a jumper (one state per number of links, 1 to 5), a wire
// and a wire tray, seen from the front; files of the program folder.
std::vector<std::unique_ptr<TGdrLibType>> MakeWizardPreviewSymbols(const TDefTexts& D)
{
    std::vector<std::unique_ptr<TGdrLibType>> types;
    {
        TTypeBuilder b(D, "CW_JUMPER.SYM", st_NoneElectric, "Jumper links", "", {0, 4000}, to_CB);
        static const char* const titles[] = {"1 link", "2 links", "3 links", "4 links",
                                             "5 links or more"};
        // The terminal strip, and per state links + 1 terminals, 5 mm apart, bridged by a bar.
        b.Box({-13500, -3000}, {13500, -500});
        for (Integer links = 1; links <= 5; ++links) {
            const Integer left = -links * 2500;
            for (Integer k = 0; k <= links; ++k) {
                const Integer x = left + k * 5000;
                b.StateLine(links, {{x, -500}, {x, 2500}});
            }
            b.StateLine(links, {{left, 2500}, {-left, 2500}});
            b.StateTitle(links, titles[links - 1]);
        }
        types.push_back(b.Done());
    }
    {
        TTypeBuilder b(D, "CW_Wire.SYM", st_NoneElectric, "Wire", "", {0, 4000}, to_CB);
        // Conductor and insulation, and the wire running off to the right.
        b.Ring({0, 0}, 1200);
        b.Ring({0, 0}, 3000);
        b.Line({{0, 3000}, {9000, 3000}});
        b.Line({{0, -3000}, {9000, -3000}});
        b.Line({{0, 1200}, {9000, 1200}}, ls_Dash);
        b.Line({{0, -1200}, {9000, -1200}}, ls_Dash);
        types.push_back(b.Done());
    }
    {
        TTypeBuilder b(D, "CW_WireTray.SYM", st_NoneElectric, "Wire tray", "", {0, 6000}, to_CB);
        // The open channel: floor, walls, their lips, the slots in the walls and a lid.
        b.Line({{-6000, 4000}, {-6000, -4000}, {6000, -4000}, {6000, 4000}}, ls_Solid, Wide);
        b.Line({{-6000, 4000}, {-5000, 4000}});
        b.Line({{6000, 4000}, {5000, 4000}});
        for (Integer y : {-2500, 0, 2500}) {
            b.Line({{-6000, y}, {-5000, y}});
            b.Line({{6000, y}, {5000, y}});
        }
        b.Line({{-6500, 5000}, {6500, 5000}}, ls_Dash);
        types.push_back(b.Done());
    }
    return types;
}

// A cable: its conductors as one line between its two ends, an oval around them marking the
// cable, the name above. Its first pin is the template of every core; the second is its screen
// "SH", which lands half a pitch beyond the last core and below the cores' level, so it never
// falls on the wire a core crosses.
std::unique_ptr<TGdrLibType> MakeCableSymbol(const TDefTexts& D)
{
    TTypeBuilder b(D, "IEC_W.SYM", st_Cable, "Cable", "-W", {0, 4000}, to_CB);
    b.Line({{-PinReach, 0}, {PinReach, 0}});
    b.Ring({0, 0}, 2500);
    b.Pin({-PinReach, 0}, "1");
    b.Pin({0, -PinReach}, "SH").Screen();
    b.HidePinNames();
    return b.Done();
}

std::vector<std::unique_ptr<TGdrLibType>> MakeDocumentationHeaderSymbols(const TDefTexts& D)
{
    std::vector<std::unique_ptr<TGdrLibType>> types;
    {
        // Origin at the lower right corner, as the title block's, so the page places it in the
        // frame's corner.
        TTypeBuilder b(D, "A3GLIMMAR.SYM", st_Head, "Symbol documentation frame A3", "",
                       {-70000, 2000}, to_CC);
        // A stroke-font character advances about its height: each text fits its cell.
        constexpr Integer W = 160000;
        constexpr Integer H = 16000;
        b.Box({-W, 0}, {0, H}, Wide);
        b.Line({{-60000, 0}, {-60000, H}});
        b.Text("SYMBOL DOCUMENTATION", {-W + 50000, 8000}, 35);
        b.Text("Symbols, names and titles", {-30000, 8000}, 20);
        types.push_back(b.Done());
    }
    {
        // The symbol list on a parts-list page: a row per symbol, its file name in the article
        // text (63) and its title in the function text (64), as the documentation writes them.
        TTypeBuilder b(D, "A4GLIMMARL.SYM", st_Head, "Symbol list header A4", "", {-60000, 2000},
                       to_CC);
        constexpr Integer W = 180000;
        constexpr Integer RowsTop = 168000;
        constexpr Integer HeadingTop = 178000;
        constexpr Integer Top = 192000;
        constexpr Integer TitleX = -W + 62000;
        b.Box({-W, 0}, {0, Top}, Wide);
        b.Line({{-W, HeadingTop}, {0, HeadingTop}});
        b.Line({{-W, RowsTop}, {0, RowsTop}});
        b.Line({{TitleX - 2000, 0}, {TitleX - 2000, HeadingTop}});
        b.Text("SYMBOL LIST", {-W / 2, (HeadingTop + Top) / 2}, 35);
        b.Text("File name", {-W + 2000, (RowsTop + HeadingTop) / 2}, 25, to_LC);
        b.Text("Title", {TitleX, (RowsTop + HeadingTop) / 2}, 25, to_LC);
        for (Integer y = RowsTop - 6000; y >= 4000; y -= 7000) {
            b.ListField(63, "File name", {-W + 2000, y}, 25, true);
            b.ListField(64, "Title", {TitleX, y}, 25, false);
        }
        types.push_back(b.Done());
    }
    return types;
}

namespace {

std::unique_ptr<TGdrLibType> PlcPoint(const TDefTexts& D, bool AInput)
{
    TTypeBuilder b(D, AInput ? "IEC_PLC_I.SYM" : "IEC_PLC_Q.SYM", st_Plc,
                   AInput ? "PLC digital input" : "PLC digital output", "-A", {4000, 0});
    b.Box({-2500, -2500}, {2500, 2500});
    b.Text(AInput ? "DI" : "DO", {0, 0}, 20);
    const Integer y = AInput ? PinReach : -PinReach;
    b.Line({{0, y}, {0, AInput ? 2500 : -2500}});
    b.Pin({0, y}, AInput ? "I0.0" : "Q0.0", {-600, AInput ? -1000 : 1000});
    return b.Done();
}

std::unique_ptr<TGdrLibType> Transformer(const TDefTexts& D)
{
    TTypeBuilder b(D, "IEC_T1.SYM", st_Normal, "Control transformer, single-phase", "-T",
                   {4500, 0});
    b.Arc({0, 2000}, 3000);
    b.Arc({0, -2000}, 3000);
    const char* const names[][2] = {{"1", "2"}, {"3", "4"}};
    for (int side = 0; side < 2; ++side) {
        const Integer sign = side == 0 ? 1 : -1;
        for (int k = 0; k < 2; ++k) {
            const Integer x = k == 0 ? -2500 : 2500;
            b.Line({{x, sign * 7500}, {x, sign * 3658}});
            b.Pin({x, sign * 7500}, names[side][k], {k == 0 ? -600 : 600, -sign * 1000},
                  k == 0 ? to_RC : to_LC);
        }
    }
    return b.Done();
}

std::unique_ptr<TGdrLibType> PowerSupply(const TDefTexts& D)
{
    TTypeBuilder b(D, "IEC_G1.SYM", st_Normal, "Power supply unit, 24 V DC", "-G", {8000, 0});
    b.Box({-5000, -2500}, {5000, 2500});
    b.Line({{-5000, -2500}, {5000, 2500}});
    b.Text("~", {-2500, 1000}, 25);
    b.Text("=", {2500, -1000}, 25);
    const char* const upper[] = {"L", "N"};
    const char* const lower[] = {"+", "-"};
    for (int k = 0; k < 2; ++k) {
        const Integer x = k == 0 ? -2500 : 2500;
        b.Line({{x, 7500}, {x, 2500}});
        b.Pin({x, 7500}, upper[k], {-600, -1000});
        b.Line({{x, -7500}, {x, -2500}});
        b.Pin({x, -7500}, lower[k], {-600, 1000});
    }
    b.Field(0, "Rating", {8000, -4000}, 25);
    return b.Done();
}

// A footprint of the cabinet layout: the device's outline seen from the front, its origin at
// the middle of the DIN rail it snaps onto. It is an electrical symbol without pins: the layout
// router takes only those, and leads the device's wires to its origin.
std::unique_ptr<TGdrLibType> Footprint(const TDefTexts& D, const char* AFile, const char* ATitle,
                                       Integer AWidth, Integer AHeight)
{
    const bool narrow = AWidth < 10000;
    TTypeBuilder b(D, AFile, st_Normal, ATitle, "-",
                   {0, narrow ? AHeight / 2 - 1000 : AHeight / 2 - 4000}, narrow ? to_RC : to_CC);
    b.Box({-AWidth / 2, -AHeight / 2}, {AWidth / 2, AHeight / 2});
    b.Box({-AWidth / 2 + 1000, -4000}, {AWidth / 2 - 1000, 4000});
    // A terminal's name reads upwards along it.
    if (narrow)
        b.NameShape(20, 900);
    return b.Done();
}

// The title block, its origin at its lower right corner: the page header of every page.
std::unique_ptr<TGdrLibType> TitleBlock(const TDefTexts& D)
{
    TTypeBuilder b(D, "TITLE_A3.SYM", st_Head, "Title block A3", "", {-90000, 2000}, to_CC);
    constexpr Integer W = 180000;
    constexpr Integer H = 32000;
    b.Box({-W, 0}, {0, H}, Wide);
    b.Line({{-W + 50000, 0}, {-W + 50000, H}});
    b.Line({{-40000, 0}, {-40000, H}});
    b.Line({{-W + 50000, 16000}, {0, 16000}});
    b.Line({{-W, 8000}, {-W + 50000, 8000}});
    b.Line({{-40000, 8000}, {0, 8000}});
    b.Line({{-20000, 0}, {-20000, 8000}});
    // Company and maker.
    // Heights so that the longest value fits its cell: a character advances about its height.
    // Each field keeps to its cell, 1 mm from its lines: a longer value is cut there.
    constexpr Integer Gap = 1000;
    b.Text("NORTHFIELD", {-W + 25000, 24000}, 40);
    b.Text("AUTOMATION", {-W + 25000, 16500}, 30);
    b.Text("Drawn", {-W + 1000, 6500}, 15, to_LC);
    b.Field(10, "Drawn by", {-W + 1000, 3000}, 25, to_LC, 24000);
    b.Text("Date", {-W + 26000, 6500}, 15, to_LC);
    b.Field(2, "", {-W + 26000, 3000}, 22, to_LC, 24000 - 2 * Gap);
    // Project and page titles.
    b.Text("Project", {-W + 51000, 30000}, 15, to_LC);
    // The project's title, which every project has, not an answer a new one lacks; as high as
    // the titles the program's tools give their projects allow.
    b.Field(11, "", {-W + 51000, 23500}, 28, to_LC, 90000 - 2 * Gap);
    b.Text("Page title", {-W + 51000, 14000}, 15, to_LC);
    b.Field(23, "", {-W + 51000, 8000}, 35, to_LC, 90000 - 2 * Gap);
    // Designation, page number and the last page's number: pages keep their numbers when one
    // before them goes, so a count of pages could fall below a page's number.
    b.Text("Designation", {-39000, 30000}, 15, to_LC);
    b.Field(10, "Plant designation", {-39000, 23500}, 35, to_LC, 40000 - 2 * Gap);
    b.Text("Drawing no.", {-39000, 14000}, 15, to_LC);
    b.Field(10, "Drawing number", {-39000, 11000}, 25, to_LC, 40000 - 2 * Gap);
    b.Text("Page", {-39000, 6500}, 15, to_LC);
    b.Field(22, "", {-30000, 3000}, 30, to_CC, 20000 - 2 * Gap);
    b.Text("of", {-19000, 6500}, 15, to_LC);
    b.Field(29, "", {-10000, 3000}, 30, to_CC, 20000 - 2 * Gap);
    return b.Done();
}

} // namespace

std::vector<std::unique_ptr<TGdrLibType>> MakeSampleSymbols(const TDefTexts& ADefaults)
{
    std::vector<std::unique_ptr<TGdrLibType>> types;
    auto add = [&types](std::unique_ptr<TGdrLibType> AType) { types.push_back(std::move(AType)); };
    add(NormallyOpen(ADefaults));
    add(NormallyClosed(ADefaults));
    add(ChangeOver(ADefaults));
    add(Coil(ADefaults));
    add(DelayCoil(ADefaults));
    add(DelayedMake(ADefaults));
    add(PushButton(ADefaults, true));
    add(PushButton(ADefaults, false));
    add(EmergencyStop(ADefaults));
    add(MainSwitch(ADefaults));
    add(SupplyPlug(ADefaults));
    add(MotorBreaker(ADefaults));
    add(Breaker(ADefaults));
    add(ContactorPoles(ADefaults));
    add(Fuse(ADefaults));
    add(Overload(ADefaults));
    add(OverloadContact(ADefaults));
    add(Motor(ADefaults));
    add(Terminal(ADefaults, false));
    add(Terminal(ADefaults, true));
    add(Lamp(ADefaults));
    add(Potential(ADefaults));
    add(PotentialDown(ADefaults));
    add(PlcPoint(ADefaults, true));
    add(PlcPoint(ADefaults, false));
    add(WireNumber(ADefaults));
    add(Transformer(ADefaults));
    add(PowerSupply(ADefaults));
    add(Footprint(ADefaults, "LAY_18.SYM", "Layout footprint, 1 module (18 mm)", 18000, 85000));
    add(Footprint(ADefaults, "LAY_45.SYM", "Layout footprint, 45 mm", 45000, 90000));
    add(Footprint(ADefaults, "LAY_54.SYM", "Layout footprint, 3 modules (54 mm)", 54000, 90000));
    add(Footprint(ADefaults, "LAY_X.SYM", "Layout footprint, terminal (5.2 mm)", 5200, 45000));
    add(TitleBlock(ADefaults));
    return types;
}

namespace {

// A rail-mounted device Places half modules wide: its body on the rail, the feed above and the
// outgoing line below, the origin at its left edge on the rail's middle.
std::unique_ptr<TGdrLibType> KitModule(const TDefTexts& D, const QString& AFile, Integer APlaces,
                                       const char* ATitle)
{
    const Integer w = APlaces * 9000;
    // Type, article and function stand upright side by side from the body's left edge, so
    // they fit the narrowest device and clear its neighbours and an insert drawn over its right
    // part; the longest function text of the kit fits the body's height.
    const TTextPlaces texts{{1500, -38000}, {4500, -38000}, {7500, -38000}, 15, 900, to_LC};
    TTypeBuilder b(D, AFile.toLatin1().constData(), st_Normal, ATitle, "-Q", {500, 42500}, to_LC,
                   nullptr, &texts);
    b.Box({0, -40000}, {w, 40000});
    b.Line({{w / 2, 40000}, {w / 2, 45000}}).Line({{w / 2, -40000}, {w / 2, -45000}});
    b.Pin({w / 2, 45000}, "1", {-600, -1000});
    b.Pin({w / 2, -45000}, "2", {-600, 1000});
    b.HidePinNames();
    return b.Done();
}

// An enclosure of AWidth x AHeight with rails of ALength in AColumns columns of ARows, centred as
// a generic panel's are: pen 14 on the rail layer, drawn again on layer 0.
std::unique_ptr<TGdrLibType> KitPanel(const TDefTexts& D, const char* AFile, const char* ATitle,
                                      Integer AWidth, Integer AHeight, Integer ARows,
                                      Integer AColumns, Integer ALength)
{
    // The enclosure's texts in its lower left corner, below every rail and module.
    const TTextPlaces texts{{15000, 27500}, {15000, 20000}, {15000, 12500}};
    TTypeBuilder b(D, AFile, st_NoneElectric, ATitle, "-A", {15000, AHeight - 7500}, to_LC, nullptr,
                   &texts);
    b.Box({0, 0}, {AWidth, AHeight});
    const Integer x0 = (AWidth - (AColumns * (ALength + 36000) - 36000)) / 2;
    const Integer top = AHeight - (AHeight - (ARows * 115000 - 70000)) / 2;
    for (const auto& [layer, pen] : {std::pair<Byte, Integer>{3, 14}, {0, 0}})
        for (Integer c = 0; c < AColumns; ++c)
            for (Integer r = 0; r < ARows; ++r) {
                const Integer x = x0 + c * (ALength + 36000), y = top - r * 115000;
                b.LayerBox({x, y - 45000}, {x + ALength, y}, layer, pen);
            }
    return b.Done();
}

} // namespace

std::vector<std::unique_ptr<TGdrLibType>> MakePanelKitSymbols(const TDefTexts& D)
{
    std::vector<std::unique_ptr<TGdrLibType>> types;
    for (const auto& [places, name] : {std::pair<Integer, const char*>{1, "0_5M"},
                                       {2, "1M"},
                                       {3, "1_5M"},
                                       {4, "2M"},
                                       {6, "3M"},
                                       {8, "4M"},
                                       {12, "6M"}})
        types.push_back(KitModule(D, QStringLiteral("KvnTsr_%1.SYM").arg(QLatin1String(name)),
                                  places, "Rail-mounted device"));
    types.push_back(
        KitModule(D, QStringLiteral("TSR_RCD2.SYM"), 4, "Residual-current device, 2 poles"));
    types.push_back(
        KitModule(D, QStringLiteral("TSR_RCD4.SYM"), 8, "Residual-current device, 4 poles"));
    types.push_back(KitPanel(D, "TSR_E1.SYM", "Enclosure, one row", 300000, 250000, 1, 1, 216000));
    types.push_back(KitPanel(D, "TSR_E2x2.SYM", "Enclosure, two columns of two rows", 600000,
                             400000, 2, 2, 216000));
    {
        TTypeBuilder b(D, "TSR_SUPPLY.SYM", st_Normal, "Supply", "-W", {4000, 5000});
        b.Line({{0, 0}, {0, 10000}})
            .Line({{-3000, 10000}, {3000, 10000}, {0, 15000}, {-3000, 10000}});
        b.Pin({0, 0}, "1", {-600, 1000});
        b.HidePinNames();
        types.push_back(b.Done());
    }
    {
        TTypeBuilder b(D, "CE_LABEL.SYM", st_NoneElectric, "CE label", "", {2000, 27000});
        b.Box({0, 0}, {80000, 30000});
        b.Text("CE", {70000, 22000}, 60);
        // Symbol data fields, the label's own values: numbers below 10 are the system's (the
        // user, the date and the time showed there).
        b.Field(300, "Manufactor", {2000, 20000}, 30);
        b.Field(301, "PanelType", {2000, 12000}, 30);
        b.Field(302, "IP", {2000, 4000}, 30);
        types.push_back(b.Done());
    }
    return types;
}

} // namespace samplegen
