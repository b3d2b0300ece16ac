/*
 * Turns a one-line symbol code, a text that starts with "#", into a new library type with a frame
 * or circle, symbol texts and pins. DecodeLibTypeText runs two steps: TReader checks the text
 * field by field and collects it in a TCode, then TBuilder makes the figure, takes its box and
 * places texts and pins against that box. Nothing is built until the reader is through with the
 * code. Bad input is thrown as TInvalid in either step and ends as a nil result; a half-built type
 * is then freed by its unique_ptr.
 */
#include "symbols/LibTypeCode.h"

#include "foundation/FileNames.h"
#include "foundation/ListItems.h"
#include "foundation/PenColors.h"
#include "foundation/TextUtils.h"
#include "foundation/Units.h"
#include "model/Arcs.h"
#include "model/DefTexts.h"
#include "model/Line.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Connections.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"

#include <QStringList>

#include <array>
#include <cmath>
#include <memory>
#include <optional>

namespace {

// The run fL, fR, fB, fT must stay unbroken and in the order of TSide, because SideOf converts by
// subtracting fL.
enum TField {
    fNone,
    fX,
    fY,
    fHZ,
    fRad,
    fC,
    fF,
    fL,
    fR,
    fB,
    fT,
    fI,
    fO,
    fDash,
    fN,
    fE,
    fG
};

// Sides in the order of the code letters L, R, B, T.
enum TSide {
    sdL,
    sdR,
    sdB,
    sdT
};

// Carries no detail: DecodeLibTypeText turns it into nil, so the caller can't learn which part of
// the code was wrong.
struct TInvalid {};

bool IsFieldLetter(QChar C)
{
    static const QString Letters = QStringLiteral("XYHZRCFLBTIO-NEG");
    return Letters.contains(C.toUpper());
}

// "R" has two meanings. As the first field it is the radius, as in "#R5mm"; anywhere later it is
// the right side, as in "#X10Y10R3". The default branch stands for "G" and relies on the caller
// having asked IsFieldLetter first.
TField FieldOf(QChar C, bool First)
{
    switch (C.toUpper().unicode()) {
    case 'X':
        return fX;
    case 'Y':
        return fY;
    case 'H':
    case 'Z':
        return fHZ;
    case 'R':
        return First ? fRad : fR;
    case 'C':
        return fC;
    case 'F':
        return fF;
    case 'L':
        return fL;
    case 'B':
        return fB;
    case 'T':
        return fT;
    case 'I':
        return fI;
    case 'O':
        return fO;
    case '-':
        return fDash;
    case 'N':
        return fN;
    case 'E':
        return fE;
    default:
        return fG;
    }
}

// Looks at the previous field only, so it can't catch a repeat further back: in "#X10Y20X30" the
// second X may follow Y, and it is AlreadySet that refuses it. fRad is in no list, which keeps the
// radius to the first place. After E or G no field may come.
bool MayFollow(TField APrev, TField ANext)
{
    using S = std::initializer_list<TField>;
    const auto In = [&](S L) { return std::find(L.begin(), L.end(), ANext) != L.end(); };
    switch (APrev) {
    case fNone:
        return true;
    case fX:
        return In({fY, fHZ, fC, fF, fL, fR, fB, fT, fN, fE, fG});
    case fY:
        return In({fX, fHZ, fC, fF, fL, fR, fB, fT, fN, fE, fG});
    case fHZ:
        return In({fX, fY, fC, fF, fL, fR, fB, fT, fN, fE, fG});
    case fRad:
        return In({fC, fF, fL, fR, fB, fT, fN, fE, fG});
    case fC:
        return In({fX, fY, fHZ, fF, fL, fR, fB, fT, fN, fE, fG});
    case fF:
        return In({fX, fY, fHZ, fC, fL, fR, fB, fT, fN, fE, fG});
    case fL:
        return In({fR, fB, fT, fI, fO, fDash, fN, fE, fG});
    case fR:
        return In({fL, fB, fT, fI, fO, fDash, fN, fE, fG});
    case fB:
        return In({fL, fR, fT, fI, fO, fDash, fN, fE, fG});
    case fT:
        return In({fL, fR, fB, fI, fO, fDash, fN, fE, fG});
    case fN:
        return In({fL, fR, fB, fT, fI, fO, fDash, fE, fG});
    case fI:
    case fO:
    case fDash:
        return In({fN, fE, fG});
    default:
        return false;
    }
}

// What the code says, read but not yet built.
struct TCode {
    Int64 Width = 0, Height = 0, HZ = 0, Radius = 0;
    int Outline = 0;
    // -1 means no fill, since 0 is a valid pen colour slot; F0 therefore does fill.
    int Fill = -1;
    std::array<std::optional<QString>, 4> Sides;
    // The sides as the code names them. Pins are made in this order, and their default numbers
    // follow from it.
    std::vector<TSide> Order;
    std::optional<QString> Name;
    int Dash = 0;
    // Kept apart from Dash because a bare "-" asks for pin lines without giving a length, which
    // leaves Dash at 0.
    bool Lines = false;
    // Empty in this and the next field means that the code doesn't say; TBuilder then takes the
    // caller's AMechanical for either.
    std::optional<bool> Mechanical;
    std::optional<bool> Inside;
};

// Keeps a reference to the code text, so the text must outlive the reader. The methods share one
// position, passed as I, and leave it on the first character they didn't use.
class TReader {
public:
    TReader(const String& ACode, int AUnit) : S(ACode), Unit(AUnit) {}

    TCode Read()
    {
        // Starts behind the "#", which DecodeLibTypeText has already checked.
        int I = 1;
        while (I < S.size() && S[I] == QLatin1Char(' '))
            ++I;
        TField Prev = fNone;
        while (I < S.size()) {
            const QChar Ch = S[I];
            // Free text is allowed only behind a field that takes no value: "#X10Y10L2I note"
            // stops at the space after I. Behind C, F or "-" such a character never gets here,
            // because Plain has taken it into the value and the number check refuses it.
            if (!IsFieldLetter(Ch)) {
                if (Prev == fI || Prev == fO || Prev == fE || Prev == fG)
                    break; // the rest of the code is ignored
                throw TInvalid();
            }
            const TField F = FieldOf(Ch, Prev == fNone);
            if (!MayFollow(Prev, F) || AlreadySet(F))
                throw TInvalid();
            ++I;
            ReadValue(F, I);
            Prev = F;
        }
        return Code;
    }

private:
    // Judges by the stored value, not by a flag, so a field that was left at its default still
    // counts as not set.
    bool AlreadySet(TField F) const
    {
        switch (F) {
        case fX:
            return Code.Width != 0;
        case fY:
            return Code.Height != 0;
        case fHZ:
            return Code.HZ != 0;
        case fRad:
            return Code.Radius != 0;
        case fC:
            return Code.Outline != 0;
        case fF:
            return Code.Fill >= 0;
        case fL:
        case fR:
        case fB:
        case fT:
            return Code.Sides[SideOf(F)].has_value();
        case fN:
            return Code.Name.has_value();
        case fDash:
            return Code.Dash != 0;
        default:
            return false;
        }
    }

    static TSide SideOf(TField F) { return TSide(F - fL); }

    void SkipSpaces(int& I) const
    {
        while (I < S.size() && S[I] == QLatin1Char(' '))
            ++I;
    }

    // A plain value: up to the next field letter ("c" before "m" belongs to the value). A space
    // inside makes the code invalid.
    QString Plain(int& I) const
    {
        QString V;
        while (I < S.size()) {
            const QChar Ch = S[I];
            // Without this look-ahead "10cm" would end at "10", and the "c" would be read as an
            // outline colour field.
            const bool CentiMetre = Ch.toUpper() == QLatin1Char('C') && I + 1 < S.size() &&
                                    S[I + 1].toUpper() == QLatin1Char('M');
            if (IsFieldLetter(Ch) && !CentiMetre)
                break;
            if (Ch == QLatin1Char(' '))
                throw TInvalid();
            V += Ch;
            ++I;
            if (CentiMetre) {
                V += S[I];
                ++I;
            }
        }
        return V;
    }

    // A plain value or one in brackets, which keeps its brackets and runs to the first ")".
    QString TextValue(int& I) const
    {
        SkipSpaces(I);
        // Between brackets, field letters and spaces are ordinary text, so "L(IN 1,OUT)" is one
        // value. If the ")" is missing, the value takes the whole rest of the code and PinsOfSide
        // later finds no pins in it.
        if (I < S.size() && S[I] == QLatin1Char('(')) {
            const int Close = S.indexOf(QLatin1Char(')'), I);
            const int End = Close < 0 ? int(S.size()) : Close + 1;
            const QString V = S.mid(I, End - I);
            I = End;
            return V;
        }
        return Plain(I);
    }

    // Whether a letter follows the value (an empty value there is an error).
    bool LetterFollows(int I) const { return I < S.size(); }

    // An empty or zero length is refused when more fields follow, but passes as 0 at the end of
    // the code. "#XY10" throws here, while "#X10Y" gives a height of 0 and is turned down by
    // Build.
    Int64 Length(int& I) const
    {
        SkipSpaces(I);
        const QString V = Plain(I);
        if (V.isEmpty()) {
            if (LetterFollows(I))
                throw TInvalid();
            return 0;
        }
        // Unit suffixes are lower case only: a capital letter left in the value is no unit.
        for (QChar Ch : V)
            if (Ch.isUpper())
                throw TInvalid();
        QString Text = V;
        if (!HasUnit(V)) {
            // Checked only when the value has no unit of its own. A bad index comes from the
            // caller's argument and not from the code, so it raises ERangeError instead of
            // TInvalid.
            if (Unit < 1 || Unit > UnitCount)
                throw ERangeError(QStringLiteral("%1 is no unit index").arg(Unit));
            Text += UnitSuffix(Unit);
        }
        Integer Result = 0;
        if (!ParseLengthText(Text, Result))
            throw TInvalid();
        if (LetterFollows(I) && Result < 1)
            throw TInvalid();
        return Result;
    }

    // Only yes or no matters, so it does no harm if one suffix is also the ending of another.
    static bool HasUnit(const QString& V)
    {
        for (int U = 1; U <= UnitCount; ++U)
            if (V.endsWith(UnitSuffix(U)))
                return true;
        return false;
    }

    // Returns -1 for an empty value, which tells ReadValue to keep the default. The digit check
    // refuses forms that toInt would take, such as "+5". Unlike Length and TextValue it skips no
    // leading space, so "C 3" is invalid.
    int SmallNumber(int& I, int AMax) const
    {
        const QString V = Plain(I);
        if (V.isEmpty())
            return -1;
        bool Ok = false;
        const int N = V.toInt(&Ok);
        for (QChar Ch : V)
            if (!Ch.isDigit())
                Ok = false;
        if (!Ok || N < 0 || N > AMax)
            throw TInvalid();
        return N;
    }

    void ReadValue(TField F, int& I)
    {
        switch (F) {
        case fX:
            Code.Width = Length(I);
            break;
        case fY:
            Code.Height = Length(I);
            break;
        case fHZ:
            Code.HZ = Length(I);
            break;
        case fRad:
            Code.Radius = Length(I);
            break;
        case fC:
            if (const int N = SmallNumber(I, 15); N >= 0)
                Code.Outline = N;
            break;
        case fF:
            if (const int N = SmallNumber(I, 15); N >= 0)
                Code.Fill = N;
            break;
        case fL:
        case fR:
        case fB:
        case fT:
        case fN: {
            const QString V = TextValue(I);
            // A side or name without a value is tolerated only as the last thing in the code,
            // where it stays unset; "LR2" is invalid because R follows the empty L.
            if (V.isEmpty()) {
                if (LetterFollows(I))
                    throw TInvalid();
                break;
            }
            if (F == fN) {
                Code.Name = V;
            } else {
                Code.Sides[SideOf(F)] = V;
                Code.Order.push_back(SideOf(F));
            }
            break;
        }
        case fI:
            Code.Inside = true;
            break;
        case fO:
            Code.Inside = false;
            break;
        case fDash:
            // "-" also settles Inside, so pins with lines get their texts laid outside. An N, E or
            // G may still follow.
            Code.Lines = true;
            Code.Inside = false;
            if (const int N = SmallNumber(I, 10); N >= 0)
                Code.Dash = N;
            break;
        case fE:
            Code.Mechanical = false;
            break;
        case fG:
            Code.Mechanical = true;
            break;
        default:
            break;
        }
    }

    const String& S;
    int Unit;
    TCode Code;
};

// The names of a side: a bracketed list, or nothing with the count.
struct TSidePins {
    int Count = 0;
    QStringList Names;
};

// Text that is neither a closed bracket list nor a positive whole number gives a side without
// pins, not an error.
TSidePins PinsOfSide(const QString& AValue)
{
    TSidePins R;
    if (AValue.startsWith(QLatin1Char('('))) {
        if (!AValue.endsWith(QLatin1Char(')')))
            return R;
        TListReader List(AValue.mid(1, AValue.size() - 2), QLatin1Char(','), true);
        String Item;
        while (List.Next(Item)) {
            R.Names << Item;
            // One name over the limit is enough for Build to refuse the code, so a long list isn't
            // read to its end.
            if (R.Names.size() > MaxSymbolCodePins)
                break;
        }
        R.Count = int(R.Names.size());
        return R;
    }
    bool Ok = false;
    const qlonglong N = AValue.toLongLong(&Ok);
    for (QChar Ch : AValue)
        if (!Ch.isDigit())
            Ok = false;
    if (Ok && N > 0)
        R.Count = int(std::min<qlonglong>(N, MaxSymbolCodePins + 1));
    return R;
}

// The range is symmetric: the lowest Integer is refused too, so that a result can be negated, as
// Figure does with -W and -H.
Integer Fit(Int64 V)
{
    if (V > 2147483647 || V < -2147483647)
        throw TInvalid();
    return Integer(V);
}

// Hands out a copy, so later changes such as DoubleTextSize leave the default texts alone. For
// nil, the TGdrLibType constructor puts in its own default text.
TGdrText* DefaultCopy(const TDefTexts* ADefTexts, Integer AType)
{
    const TGdrText* T = ADefTexts ? ADefTexts->GetText(AType) : nullptr;
    if (!T)
        return nullptr;
    // The default texts are plain texts; a symbol's name slot holds a name text, which the
    // placed symbol's designation and the automation interfaces read.
    if (AType == tt_SymbolName && !dynamic_cast<const TNameText*>(T))
        return NameTextLike(*T, ot_Symbol);
    return T->Copy();
}

class TBuilder {
public:
    TBuilder(const TCode& ACode, const TDefTexts* ADefTexts, Integer ASnap, bool AMechanical)
        : Code(ACode), Defs(ADefTexts), Snap(ASnap),
          Mechanical(ACode.Mechanical.value_or(AMechanical)),
          Inside(ACode.Inside.value_or(AMechanical))
    {}

    TGdrLibType* Build(const String& ACode)
    {
        // The radius wins over a width and height, which can both be present: in "#R5C1X10Y10" the
        // C field lets X follow.
        const bool Circle = Code.Radius > 0;
        if (!Circle && !(Code.Width > 0 && Code.Height > 0))
            return nullptr;
        std::array<TSidePins, 4> Pins;
        int Total = 0;
        for (TSide S : Code.Order) {
            Pins[S] = PinsOfSide(*Code.Sides[S]);
            Total += Pins[S].Count;
        }
        if (Total > MaxSymbolCodePins)
            return nullptr;
        // The name is the whole encoded code, including free text that the reader ignored.
        auto L = std::make_unique<TGdrLibType>(
            PercentEncodeFileNameChars(ACode), DefaultCopy(Defs, tt_SymbolName),
            DefaultCopy(Defs, tt_SymbolType), DefaultCopy(Defs, tt_SymbolArticle),
            DefaultCopy(Defs, tt_SymbolFunction));
        TSymbolTexts* Texts = L->SymbolTexts();
        if (Mechanical)
            for (Integer T = tt_SymbolName; T <= tt_SymbolFunction; ++T)
                DoubleTextSize(Texts->GetSymbText(T));
        Outline = PenColor(TPenColorHardcodedColors(Code.Outline));
        L->SetFileTime(DateTimeToFileDate(Now()));
        L->SetSymbolType1(st_Normal);
        L->SetSymbolType2(st_None);
        Figure(*L, Circle);
        L->CalculateSymbolRect();
        // A copy taken before any pin or pin line exists, so texts and pins are placed against the
        // bare figure even though SymbolBox may be calculated again below.
        const TLongRect Box = L->SymbolBox;
        LayTexts(*Texts, Circle, Box);
        for (TSide S : Code.Order)
            AddSide(*L, S, Pins[S], Circle, Box);
        if (L->HasConnections()) {
            // The pin lines reach beyond the figure, so the box taken earlier no longer covers all
            // the lines.
            if (Code.Lines)
                L->CalculateSymbolRect();
            // Sorting has to wait until the last side is done, as AddSide numbers unnamed pins by
            // the count so far.
            L->Connections()->AlfaSort();
        }
        return L.release();
    }

private:
    void Figure(TGdrLibType& L, bool Circle)
    {
        const bool Filled = Code.Fill >= 0;
        const TColor FillColor = Filled ? PenColor(TPenColorHardcodedColors(Code.Fill)) : 0;
        if (Circle) {
            const Integer R = Fit(Code.Radius);
            // The fill is a separate arc of its own colour, inserted ahead of the outline circle.
            if (Filled) {
                auto* Disc = new TArc({0, 0, 0}, R, 0, 3600, FillColor, 250);
                Disc->SetFilled(true);
                L.InsertArc(Disc);
            }
            L.InsertArc(new TArc({0, 0, 0}, R, 0, 3600, Outline, 250));
            return;
        }
        // The frame is centred on the origin, which AddSide relies on when it spreads pins to both
        // sides of 0. Halving drops an odd unit: a width of 25 gives corners at -12 and 12.
        const Integer W = Fit(Code.Width / 2);
        const Integer H = Fit(Code.Height / 2);
        const auto Frame = [&](TColor AColor) {
            auto* Line = new TGdrLine(5, ls_Solid, 250, 0, AColor);
            for (const T3DLongPoint& P :
                 {T3DLongPoint{-W, -H, 0}, T3DLongPoint{W, -H, 0}, T3DLongPoint{W, H, 0},
                  T3DLongPoint{-W, H, 0}, T3DLongPoint{-W, -H, 0}})
                Line->AddLinePoint(P);
            return Line;
        };
        TGdrLine* First = Frame(Outline);
        L.InsertLine(First);
        if (Filled) {
            // The frame already inserted becomes the filled area, and a second one on top of it
            // carries the outline colour.
            First->SetPenIndex(FillColor);
            First->SetFilled(true);
            L.InsertLine(Frame(Outline));
        }
    }

    void LayTexts(TSymbolTexts& Texts, bool Circle, const TLongRect& Box)
    {
        TGdrText* Name = Texts.NameText();
        TGdrText* Type = Texts.TypeText();
        TGdrText* Article = Texts.ArticleText();
        TGdrText* Function = Texts.FunctionText();
        Name->SetVisible(true);
        // A blank name keeps the text of the default copy. Brackets are stripped here because
        // TextValue leaves them on.
        if (Code.Name && !IsBlank(*Code.Name)) {
            QString V = *Code.Name;
            if (V.startsWith(QLatin1Char('(')) && V.endsWith(QLatin1Char(')')))
                V = V.mid(1, V.size() - 2);
            Name->SetTheText(V);
        }
        const auto Set = [](TGdrText* T, TTextOrigin O, bool Visible, T3DLongPoint P) {
            T->SetOrigin(O);
            T->SetVisible(Visible);
            T->SetPosition(P);
        };
        if (Mechanical) {
            Set(Name, to_CC, true, {0, 0, 0});
            Set(Type, to_CT, false, {0, -2500, 0});
            Set(Article, to_CB, false, {0, 2500, 0});
            Set(Function, to_CC, false, {0, 0, 0});
            return;
        }
        const Int64 R = Code.Radius;
        // The box corner of a circle lies well away from its curve, so the name goes closer: for a
        // radius of 10000 its right bottom corner is at (-10000, 7500).
        Set(Name, to_RB, true,
            Circle ? T3DLongPoint{Fit(-R), Fit(R - 2500), 0}
                   : T3DLongPoint{Fit(Int64(Box.Left) - 1000), Box.Top, 0});
        Set(Type, to_LT, true, {Fit(Int64(Box.Right) + 1000), Box.Top, 0});
        Set(Article, to_LT, false,
            {Fit(Int64(Box.Right) + 1000), Fit(Int64(Box.Bottom) + 4000), 0});
        Set(Function, to_LB, false, {Fit(Int64(Box.Right) + 1000), Box.Bottom, 0});
    }

    // Spreads the pins evenly around the middle of a side and moves them onto the snap grid,
    // downwards on the left and right, rightwards on the bottom and top.
    void AddSide(TGdrLibType& L, TSide ASide, const TSidePins& APins, bool Circle,
                 const TLongRect& Box)
    {
        int N = APins.Count;
        if (N <= 0)
            return;
        const bool Vertical = ASide == sdL || ASide == sdR; // pins along a vertical side
        // One snap more than the side, since a side of 10000 with snap 2500 has five grid places,
        // both ends included. Pins beyond that number are dropped, with their names.
        const Int64 E =
            Vertical ? Int64(Box.Top) + Snap - Box.Bottom : Int64(Box.Right) + Snap - Box.Left;
        const Int64 Line = ASide == sdL   ? Box.Left
                           : ASide == sdR ? Box.Right
                           : ASide == sdB ? Box.Bottom
                                          : Box.Top;
        Int64 Step = 0;
        Int64 First = 0;
        if (N > 1) {
            if (E / Snap < N)
                N = int(E / Snap);
            if (N <= 0)
                return;
            // As N is at most E / Snap, the rounded step is never below one snap. With E 12500 and
            // three pins, 4166 becomes 2500 and the pins stand at 2500, 0 and -2500. A single pin
            // skips this and sits at 0.
            Step = E / N;
            Step -= Step % Snap;
            First = Int64(std::nearbyint((N - 1) * 0.5 * double(Step)));
        }
        const bool Turn = ASide == sdL   ? !Inside
                          : ASide == sdR ? Inside
                          : ASide == sdB ? !Inside
                                         : Inside;
        T3DLongPoint P = Vertical ? T3DLongPoint{Fit(Line), Fit(First), 0}
                                  : T3DLongPoint{Fit(-First), Fit(Line), 0};
        bool GridFlag = false;
        for (int K = 0; K < N; ++K) {
            auto* C = new TConnection({0, 0, 0}, 0);
            L.InsertConnection(C);
            C->SetElectrical(true);
            if (PinTextsInUse()) {
                C->InitPinTexts(Defs);
                const int Count = L.Connections()->Count();
                C->PinTexts()->SetPinName(K < APins.Names.size() ? APins.Names[K]
                                                                 : QString::number(Count));
                // LayPinText gives opposite sides the same offsets; the Mirror call after it is
                // what tells them apart, so the order matters.
                LayPinText(*C, Vertical, Turn);
            }
            if (Turn)
                C->Mirror(Vertical);
            Integer& V = Vertical ? P.Y : P.X;
            // An off-grid pin moves outwards, and later pins step on from its new place. To even
            // this out, the first one past the middle that is on the grid moves one snap further.
            // Four pins on a side of 10000 with snap 2500 start at 3750 and end up at 5000, 2500,
            // 0 and -5000.
            const Int64 R = std::abs(Int64(V)) % Snap;
            if (R != 0) {
                GridFlag = true;
                const bool Up = Vertical ? V > 0 : V >= 0;
                V = Fit(Up ? Int64(V) + (Snap - R) : Int64(V) - (Snap - R));
            } else if (GridFlag && (Vertical ? V < 0 : V > 0)) {
                GridFlag = false;
                V = Fit(V < 0 ? Int64(V) - Snap : Int64(V) + Snap);
            }
            C->SetPosition(P);
            if (Code.Lines)
                AddLine(L, *C, ASide, P, Circle);
            if (Vertical)
                P.Y = Fit(Int64(P.Y) - Step);
            else
                P.X = Fit(Int64(P.X) + Step);
        }
    }

    void LayPinText(TConnection& C, bool Vertical, bool Turn)
    {
        TPinTexts* T = C.PinTexts();
        TGdrText* Name = T->PinNameText();
        if (!Name)
            return;
        if (Vertical) {
            Name->SetPosition(Inside ? T3DLongPoint{750, 0, 0} : T3DLongPoint{750, 750, 0});
            Name->SetOrigin(Inside ? to_LC : to_LB);
            return;
        }
        Name->SetPosition(Inside ? T3DLongPoint{0, 750, 0} : T3DLongPoint{-750, 750, 0});
        if (Mechanical) {
            Name->SetOrigin(to_CB);
        } else if (Turn) {
            // Directions count 3600 to the full circle, so the names stand upright along their
            // pins, a quarter turn one way or the other. Mechanical symbols keep them level.
            Name->SetDirection(2700);
            Name->SetOrigin(Inside ? to_RC : to_RT);
        } else {
            Name->SetDirection(900);
            Name->SetOrigin(Inside ? to_LC : to_LB);
        }
        if (TGdrText* Function = T->PinFunctionText())
            Function->SetOrigin(to_CB);
    }

    void AddLine(TGdrLibType& L, TConnection& C, TSide ASide, const T3DLongPoint& P, bool Circle)
    {
        // A dash value of 0 or 1 gives the basic 2500, and 4 gives 10000. The length is measured
        // from the side of the box, also for a circle.
        const Int64 Len = Code.Dash > 1 ? Int64(Code.Dash) * 2500 : 2500;
        T3DLongPoint End = P;
        switch (ASide) {
        case sdL:
            End.X = Fit(Int64(P.X) - Len);
            break;
        case sdR:
            End.X = Fit(Int64(P.X) + Len);
            break;
        case sdB:
            End.Y = Fit(Int64(P.Y) - Len);
            break;
        case sdT:
            End.Y = Fit(Int64(P.Y) + Len);
            break;
        }
        T3DLongPoint Start = P;
        const Int64 Across = ASide == sdL || ASide == sdR ? P.Y : P.X;
        const double R = double(Code.Radius);
        // Away from the middle the curve lies inside the box, so the line starts on the curve:
        // with radius 5000 and a pin 3000 off the middle, at 4000. A pin moved out beyond the
        // radius keeps its start on the box.
        if (Circle && Across != 0 && double(Across) * Across <= R * R) {
            const Integer D =
                Fit(Int64(std::nearbyint(std::sqrt(R * R - double(Across) * Across))));
            switch (ASide) {
            case sdL:
                Start.X = -D;
                break;
            case sdR:
                Start.X = D;
                break;
            case sdB:
                Start.Y = -D;
                break;
            case sdT:
                Start.Y = D;
                break;
            }
        }
        auto* Line = new TGdrLine(2, ls_Solid, 250, 0, Outline);
        Line->AddLinePoint(Start);
        Line->AddLinePoint(End);
        L.InsertLine(Line);
        // The pin moves to the outer end of its line. AddSide's own P stays on the side, so the
        // next pin still steps from there. The qualified call bypasses any override of SetPosition
        // in TConnection.
        C.TStatusPoint::SetPosition(End);
    }

    // Held by reference, so the TCode must live until Build returns.
    const TCode& Code;
    const TDefTexts* Defs;
    Int64 Snap;
    bool Mechanical;
    bool Inside;
    TColor Outline = 0;
};

} // namespace

// The caller owns the result, which is in no list and has no holds yet.
TGdrLibType* DecodeLibTypeText(const String& ACode, const TDefTexts* ADefTexts, int AUnit,
                               Integer ASnap, bool AMechanical)
{
    // Snap is a divisor in AddSide, hence the lower limit of 1.
    if (ACode.isEmpty() || ACode[0] != QLatin1Char('#') || ASnap < 1)
        return nullptr;
    // Stands in when the caller has no default texts, so the builder's Defs is never nil.
    static const TDefTexts BuiltIn;
    try {
        const TCode Code = TReader(ACode, AUnit).Read();
        return TBuilder(Code, ADefTexts ? ADefTexts : &BuiltIn, ASnap, AMechanical).Build(ACode);
    } catch (const TInvalid&) {
        return nullptr;
    } catch (const EIntOverflow&) {
        return nullptr;
    }
}
