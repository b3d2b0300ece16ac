// What a dimension is made of and read from: its geometry, its data title and its generated
// library type. No window here.

#include "handlers/MeasureHandler.h"

#include "document/Drawing.h"
#include "foundation/Angles.h"
#include "foundation/Geometry.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/Segments.h"
#include "foundation/TextUtils.h"
#include "foundation/Units.h"
#include "model/Arcs.h"
#include "model/DefTexts.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"

#include <cmath>
#include <limits>
#include <memory>
#include <set>

namespace {

// Text sizes and fixed distances are given at page scale 1.
Integer ScaleBy(Integer V, double APageScale)
{
    // A scale of 1 changes nothing and a scale of 0 or less can't be divided by, so both hand the
    // value back as it is.
    if (APageScale == 1.0 || APageScale <= 0)
        return V;
    // At page scale 0.5 a distance of 1000 becomes 2000, at page scale 2 it becomes 500.
    return Integer(std::lround(double(V) / APageScale));
}

// The inverse of ScaleBy, used when a symbol is read back. Both round, so a round trip can shift a
// value by a unit: 2501 at scale 2 is stored as 1251 and comes back as 2502.
Integer UnscaleBy(Integer V, double APageScale)
{
    if (APageScale == 1.0 || APageScale <= 0)
        return V;
    const double R = std::round(double(V) * APageScale);
    // The limit is tested on the double, because converting a number too large for Integer is
    // undefined.
    return R > std::numeric_limits<Integer>::max() ? std::numeric_limits<Integer>::max()
                                                   : Integer(R);
}

Integer NormalDir(Integer ADir)
{
    // The remainder keeps the sign of ADir, so a negative angle needs one more turn: -450 becomes
    // 3150. The result lies in 0 to 3599.
    ADir %= 3600;
    return ADir < 0 ? ADir + 3600 : ADir;
}

// A point at ADist from AFrom along the direction (tenths of a degree).
T3DLongPoint Along(const T3DLongPoint& AFrom, Integer ADir, double ADist)
{
    // 1800 tenths of a degree are pi, so 900 gives a quarter turn. A negative ADist steps
    // backwards; the text placement below relies on that. Z is taken over from AFrom.
    const double A = double(ADir) * M_PI / 1800.0;
    return {Integer(std::lround(AFrom.X + ADist * std::cos(A))),
            Integer(std::lround(AFrom.Y + ADist * std::sin(A))), AFrom.Z};
}

T3DLongPoint Mid(const T3DLongPoint& A, const T3DLongPoint& B)
{
    // The sums are formed in Int64, since two large coordinates of the same sign could overflow an
    // Integer before the halving.
    return {Integer((Int64(A.X) + B.X) / 2), Integer((Int64(A.Y) + B.Y) / 2),
            Integer((Int64(A.Z) + B.Z) / 2)};
}

T3DLongPoint Minus(const T3DLongPoint& A, const T3DLongPoint& B)
{
    return Offset3DPointCopy(A, false, B);
}

// Answers a plain new line, which the callers pass straight on to InsertLine.
TGdrLine* TwoPointLine(const TMeasureData& AData, const T3DLongPoint& A, const T3DLongPoint& B)
{
    auto* L = new TGdrLine(2, ls_Solid, AData.LineWidth, 0, AData.LineColor);
    L->AddLinePoint(A);
    L->AddLinePoint(B);
    return L;
}

// The extension line beside AFoot: from 1 mm off the measured point to 2.5 mm past the
// dimension line; none when the dimension line runs through the point.
void ExtensionLine(TGdrLibType& AType, const TMeasureData& AData, double APageScale,
                   const T3DLongPoint& APoint, const T3DLongPoint& AFoot)
{
    // Without any distance between the two points there is no direction to draw in.
    if (APoint.X == AFoot.X && APoint.Y == AFoot.Y)
        return;
    const Integer Dir = DirectionBetweenPoints(APoint, AFoot);
    const double Len = std::hypot(double(AFoot.X) - APoint.X, double(AFoot.Y) - APoint.Y);
    // Both ends are measured from APoint. With the foot 10000 away at scale 1 the line runs from
    // 1000 to 12500. The far end stays beyond the near one even for a very short distance.
    AType.InsertLine(TwoPointLine(AData, Along(APoint, Dir, ScaleBy(1000, APageScale)),
                                  Along(APoint, Dir, Len + ScaleBy(2500, APageScale))));
}

// The arrow's lines and arcs of the state, at APoint turned by ADir and scaled for the page.
void CopyArrowInto(const TGdrLibType& AArrow, const T3DLongPoint& APoint, Integer AState,
                   TGdrLibType& ATarget, double AFactor, const TMeasureData& AData, Integer ADir)
{
    if (TLines* Lines = AArrow.Lines())
        for (int I = 0; I < Lines->Count(); ++I) {
            const TGdrLine* From = Lines->Line(I);
            if (!From || !MatchesLengthRule(AState, From->State()))
                continue;
            // Works on a copy, because the same arrow definition may be used again for the other
            // end of the dimension.
            TGdrLine* L = From->Copy();
            // The state has done its work in choosing the parts; the generated type holds just the
            // chosen ones, so they get state 0.
            L->SetState(0);
            // Parts drawn with the alternative pen take the dimension's colour and width; the
            // others keep the pen of the arrow definition.
            if (L->UseAltPen()) {
                L->SetPenIndex(AData.LineColor);
                L->SetPenWidth(AData.LineWidth);
                L->SetUseAltPen(false);
            }
            // Scaling and turning come before the move, while the arrow still lies around its own
            // origin. After the move the scaling from the zero point would shift the arrow's place
            // as well.
            if (AFactor != 1.0)
                L->ScaleLine(AFactor, T3DLongPoint{}, false);
            if (ADir != 0)
                L->Rotate(false, ADir);
            L->OffsetMove(APoint);
            ATarget.InsertLine(L);
        }
    if (TArcs* Arcs = AArrow.Arcs())
        for (int I = 0; I < Arcs->Count(); ++I) {
            const TArc* From = Arcs->Arc(I);
            if (!From || !MatchesLengthRule(AState, From->State()))
                continue;
            TArc* A = From->Copy();
            A->SetState(0);
            if (A->IsUseAltPen()) {
                A->SetPenIndex(AData.LineColor);
                A->SetPenWidth(AData.LineWidth);
                A->SetUseAltPen(false);
            }
            if (AFactor != 1.0)
                A->ScaleArc(AFactor, T3DLongPoint{});
            if (ADir != 0)
                A->Rotate(ADir, true);
            // The arc is moved through its position, again after scaling and turning.
            A->SetPosition(Offset3DPointCopy(A->Position(), true, APoint));
            ATarget.InsertArc(A);
        }
}

// Reads one title item by its 0 based index. A missing item, text that is no number or a value out
// of range answers false and leaves AValue alone.
bool ReadInteger(const QStringList& AItems, int AIndex, Int64 ALow, Int64 AHigh, Integer& AValue)
{
    if (AIndex >= AItems.size())
        return false;
    bool Ok = false;
    // Parsed as 64 bits, so a number too large for Integer fails the range test instead of being
    // cut down to a wrong value.
    const qlonglong V = AItems[AIndex].trimmed().toLongLong(&Ok);
    if (!Ok || V < ALow || V > AHigh)
        return false;
    AValue = Integer(V);
    return true;
}

} // namespace

// The names follow the extension lines, not the dimension line: equal X, as with (500,0) and
// (500,3000), is md_Horizontal and measures along Y. Two equal points also count as md_Horizontal,
// as X is tested first.
TMeasureDir ClassifyMeasureDirection(const T3DLongPoint& D1, const T3DLongPoint& D2)
{
    if (D1.X == D2.X)
        return md_Horizontal;
    if (D1.Y == D2.Y)
        return md_Vertical;
    return md_Sloping;
}

// For P1 (0,0) and P2 (3000,4000) at the same Z, md_Horizontal gives 4000, md_Vertical 3000 and a
// sloping dimension 5000.
Integer MeasureValue(const T3DLongPoint& P1, const T3DLongPoint& P2, TMeasureDir ADirection)
{
    switch (ADirection) {
    case md_Horizontal:
        // The difference is taken in Int64, as points far apart on both sides of zero can exceed
        // Integer; the result is capped at its maximum.
        return Integer(
            std::min<Int64>(std::abs(Int64(P1.Y) - P2.Y), std::numeric_limits<Integer>::max()));
    case md_Vertical:
        return Integer(
            std::min<Int64>(std::abs(Int64(P1.X) - P2.X), std::numeric_limits<Integer>::max()));
    default:
        return Integer(
            std::min<double>(std::round(Distance3D(P1, P2)), std::numeric_limits<Integer>::max()));
    }
}

void MeasureLineFromCursor(TMeasureGeometry& G, const T3DLongPoint& ACursor, TMeasureDir ADirection,
                           Integer& AValue)
{
    // D2 has to be set first, since D1 is derived from it. The value depends on the measured
    // points and the direction, not on how far away the cursor pulls the line.
    G.D2 = MeasureProjectionPoint(G.P1, G.P2, ACursor, ADirection);
    MeasureStartFromEnd(G, ADirection);
    AValue = MeasureValue(G.P1, G.P2, ADirection);
}

void MeasureStartFromEnd(TMeasureGeometry& G, TMeasureDir ADirection)
{
    switch (ADirection) {
    case md_Horizontal:
        // D1 lies level with P1 on the dimension line's X: P1 (0,0) and D2 (500,3000) give D1
        // (500,0).
        G.D1 = {G.D2.X, G.P1.Y, G.P1.Z};
        break;
    case md_Vertical:
        G.D1 = {G.P1.X, G.D2.Y, G.P1.Z};
        break;
    default:
        // Shifting D2 by the step from P2 to P1 keeps the dimension line parallel to the measured
        // one and equally long.
        G.D1 = Offset3DPointCopy(G.D2, true, Minus(G.P1, G.P2));
        break;
    }
}

String MeasureTitleText(const TMeasureData& D, Integer ASizeValue)
{
    const auto B = [](bool V) { return String::number(V ? 1 : 0); };
    // The order of the items is the storage format: ParseMeasureTitle reads them by number, so a
    // new item belongs at the end and a moved one needs the same change there.
    return QStringList{String::number(ASizeValue),
                       D.StartFig,
                       D.EndFig,
                       String::number(D.StartState),
                       String::number(D.EndState),
                       B(D.TextOver),
                       B(D.StartLine),
                       B(D.EndLine),
                       B(D.WithUnit),
                       String::number(D.UnitNo),
                       String(D.DecimalNo),
                       String::number(D.LineWidth),
                       String::number(D.LineColor),
                       String::number(D.TextHeight)}
        .join(u'|');
}

bool ParseMeasureTitle(const String& ATitle, TMeasureData& AData, Integer& ASizeValue,
                       int& AFailedItem, String& AFailedText)
{
    const QStringList Items = ATitle.split(u'|');
    constexpr Int64 Lo = std::numeric_limits<Integer>::min();
    constexpr Int64 Hi = std::numeric_limits<Integer>::max();
    // Filled as a working copy, so a title that fails leaves the caller's data untouched, and
    // fields the title doesn't carry keep the caller's values.
    TMeasureData D = AData;
    Integer Size = 0;
    // Indexed by the 1 based item number, so slot 0 stays unused and 13 is the last. Item 14, the
    // text height, is not read here; ReadMeasureSymbol takes it from the name text.
    Integer V[14]{};
    // The number items with their ranges (1 based); the arrow names are items 2 and 3.
    struct TRange {
        int Item;
        Int64 Low, High;
    };
    // Items are tested in this order, and the first one that fails is reported.
    static const TRange Ranges[] = {{1, 0, Hi},  {4, Lo, Hi}, {5, Lo, Hi}, {6, Lo, Hi},
                                    {7, Lo, Hi}, {8, Lo, Hi}, {9, Lo, Hi}, {10, 1, UnitCount},
                                    {11, 0, 9},  {12, 0, Hi}, {13, 0, 9}};
    const auto Fail = [&](int AItem) {
        AFailedItem = AItem;
        // A title that is too short has no text for the failed item, so an empty one is reported.
        AFailedText = AItem - 1 < Items.size() ? Items[AItem - 1] : String();
        return false;
    };
    if (ATitle.isEmpty())
        return Fail(1);
    for (const TRange& R : Ranges)
        if (!ReadInteger(Items, R.Item - 1, R.Low, R.High, V[R.Item]))
            return Fail(R.Item);
    Size = V[1];
    // Item 13 has been read by now, so items 2 and 3 exist too. The arrow names are taken as they
    // stand, blank ones included.
    D.StartFig = Items[1];
    D.EndFig = Items[2];
    D.StartState = V[4];
    D.EndState = V[5];
    // A flag is true for any number above 0; 0 and negative numbers mean false.
    D.TextOver = V[6] > 0;
    D.StartLine = V[7] > 0;
    D.EndLine = V[8] > 0;
    D.WithUnit = V[9] > 0;
    D.UnitNo = V[10];
    // The decimals are kept as a digit character: 2 becomes '2'. The range 0 to 9 in the table
    // keeps this a digit.
    D.DecimalNo = QChar(u'0' + V[11]);
    D.LineWidth = V[12];
    D.LineColor = TColor(V[13]);
    AData = D;
    ASizeValue = Size;
    return true;
}

String MeasureValueText(Integer ASizeValue, const TMeasureData& AData)
{
    String Text = FormatLengthInUnit(ASizeValue, AData.DecimalNo, AData.UnitNo);
    if (AData.UnitNo < 1 || AData.UnitNo > UnitCount) {
        // Remembers the reported unit numbers while the program runs, so repainting or rereading
        // doesn't fill the log with the same message.
        static std::set<Integer> Logged;
        if (Logged.insert(AData.UnitNo).second)
            LogMessage(QStringLiteral("Dimension unit %1 has no name; the value is shown bare")
                           .arg(AData.UnitNo));
        return Text;
    }
    if (AData.WithUnit)
        Text += UnitSuffix(AData.UnitNo);
    return Text;
}

TGdrSymbol* CreateMeasureSymbol(TDrawing& ADrawing, double APageScale, const TMeasureGeometry& G,
                                const TMeasureData& AData, Integer ASizeValue,
                                const TArrowLoader& ALoadArrow)
{
    // The factor for the arrows follows the same rule as ScaleBy, so they grow with the text and
    // the gaps.
    const double Factor = APageScale == 1.0 || APageScale <= 0 ? 1.0 : 1.0 / APageScale;
    const String Bare = FormatLengthInUnit(ASizeValue, AData.DecimalNo, AData.UnitNo);
    const String Value = MeasureValueText(ASizeValue, AData);
    // The type's name is made of the date number, the value and the unit; the unit is part of it
    // even when the shown text leaves it out.
    const String Name = QStringLiteral("M%1L%2%3")
                            .arg(double(Now()), 0, 'f', 2)
                            .arg(Bare, UnitSuffix(AData.UnitNo));
    const TGdrText* Default =
        ADrawing.DefTexts() ? ADrawing.DefTexts()->GetText(tt_SymbolName) : nullptr;
    auto Type = std::make_unique<TGdrLibType>(Name, Default ? Default->Copy() : nullptr);
    Type->SetSymbolType1(st_Measure);
    Type->SetSymbolType2(st_None);
    Type->SetFileTime(DateTimeToFileDate(Now()));
    TSymbolTexts* Texts = Type->SymbolTexts();
    TGdrText* NameText = Texts->NameText();
    if (!ADrawing.GetMeasureTextVal(NameText))
        NameText->SetOrigin(to_CB);

    // The definition's origin is the end point.
    const T3DLongPoint P1 = Minus(G.P1, G.P2), D1 = Minus(G.D1, G.P2), D2 = Minus(G.D2, G.P2);
    const T3DLongPoint P2{0, 0, 0};
    // These three texts serve as storage for P1, D1 and D2. ReadMeasureSymbol gets the geometry
    // back from their positions, so they must be set even though they show nothing of the value.
    Texts->ArticleText()->SetPosition(P1);
    Texts->TypeText()->SetPosition(D1);
    Texts->FunctionText()->SetPosition(D2);

    NameText->SetFontNo(AData.TextFont);
    NameText->SetVisible(true);
    NameText->SetHeight(ScaleBy(AData.TextHeight, APageScale));
    // A width of 0 is kept as 0 and not scaled; reading back treats it the same way.
    NameText->SetWidth(AData.TextWidth == 0 ? 0 : ScaleBy(AData.TextWidth, APageScale));
    NameText->SetPenIndex(AData.TextColor);
    NameText->SetBold(AData.TextStatus & tx_Bold);
    NameText->SetItalic(AData.TextStatus & tx_Italic);
    NameText->SetTheText(Value);
    const T3DLongPoint Mp = Mid(P1, P2), Md = Mid(D1, D2);
    // The direction from the measured line's middle to the dimension line's middle, that is, the
    // side the dimension was pulled to. With both in one place there is none, and 900 stands in.
    const Integer A = (Mp.X == Md.X && Mp.Y == Md.Y) ? 900 : DirectionBetweenPoints(Mp, Md);
    const Integer Gap = ScaleBy(750, APageScale);
    // Keeps text over the line readable from the same sides. A of 900 steps outwards and gives
    // direction 0; A of 2700 takes the other branch, steps back towards the measured line and
    // gives 3600, which is 0 again. A of 0 and of 1800 both end at 900.
    if (AData.TextOver && A > 150 && A < 1950) {
        NameText->SetPosition(Along(Md, A, Gap));
        NameText->SetDirection(NormalDir(A - 900));
    } else {
        NameText->SetPosition(Along(Md, A, -double(Gap)));
        NameText->SetDirection(NormalDir(A + 900));
    }

    if (AData.EndLine)
        ExtensionLine(*Type, AData, APageScale, P2, D2);
    if (AData.StartLine)
        ExtensionLine(*Type, AData, APageScale, P1, D1);
    Type->InsertLine(TwoPointLine(AData, D1, D2));

    // Both arrows are turned by this one direction, from D1 to D2; a difference between the ends
    // has to come from their figures or states.
    const Integer B = DirectionBetweenPoints(D1, D2);
    TLibTypes* Listed = ADrawing.LibTypes();
    const auto Arrow = [&](const String& AName, const T3DLongPoint& AAt, Integer AState,
                           TGdrLibType* AReuse) {
        TGdrLibType* L = AReuse;
        // A blank name or a missing loader means no arrow at this end; the dimension is still
        // built.
        if (!L && ALoadArrow && !AName.trimmed().isEmpty())
            L = ALoadArrow(AName);
        if (L)
            CopyArrowInto(*L, AAt, AState, *Type, Factor, AData, B);
        return L;
    };
    TGdrLibType* Start = Arrow(AData.StartFig, D1, AData.StartState, nullptr);
    // Equal names share one loaded definition. If the start arrow didn't load, Same is false and
    // the end arrow is loaded on its own.
    const bool Same = Start && SameText(AData.StartFig, AData.EndFig);
    TGdrLibType* End = Arrow(AData.EndFig, D2, AData.EndState, Same ? Start : nullptr);
    // Each loaded definition is freed once; one the drawing lists stays.
    for (TGdrLibType* L : {Start, Same ? nullptr : End}) {
        if (!L)
            continue;
        // The arrows' parts have been copied by now, so the definitions are no longer needed.
        // Without a type list one is deleted here only if it has no owner and no references.
        if (Listed)
            Listed->CanDispose(L);
        else if (!L->Owner() && L->RefCount() == 0)
            delete L;
    }

    // Has to follow the last inserted line and arc, so that the rectangle covers them all.
    Type->CalculateSymbolRect();
    // Stored under language -1, the key ReadMeasureSymbol looks for; without this title the
    // dimension can't be read back.
    Type->AddTitle(MeasureTitleText(AData, ASizeValue), -1);
    // The unique_ptr gives up the type here. The symbol is built on what InsertLibType answers,
    // not on the pointer passed in.
    TGdrLibType* Registered =
        Listed ? Listed->InsertLibType(Type.release(), false) : Type.release();
    // No position is set here. The geometry is relative to G.P2, so the symbol matches G only when
    // it is placed at that point.
    auto* S = new TGdrSymbol(Registered, false, false);
    if (S->SymbolTexts())
        S->SymbolTexts()->SetName(Value);
    S->SetNotElectric(true);
    S->SetNotMechanic(true);
    S->SetExclMechLoad(true);
    return S;
}

bool ReadMeasureSymbol(const TGdrSymbol& S, double APageScale, TMeasureData& AData,
                       Integer& ASizeValue, TMeasureGeometry& G, String& AError)
{
    const TSymbolTexts* Texts = S.SymbolTexts();
    const TGdrText* Name = Texts ? Texts->NameText() : nullptr;
    const T3DLongPoint Pos = S.Position();
    // Stays 0 when the failure is not due to a title item; the message then shows a dash.
    int Item = 0;
    String ItemText;
    bool Ok = false;
    if (const TGdrLibType* T = S.LibType(); T && T->SymbolType1() == st_Measure)
        Ok = ParseMeasureTitle(T->FindLanguageTitle(-1), AData, ASizeValue, Item, ItemText);
    const TGdrText* Article = Texts ? Texts->ArticleText() : nullptr;
    const TGdrText* Type = Texts ? Texts->TypeText() : nullptr;
    const TGdrText* Function = Texts ? Texts->FunctionText() : nullptr;
    // The name text carries the look and the other three the geometry, so a good title alone is
    // not enough.
    if (Ok && (!Name || !Article || !Type || !Function)) {
        Ok = false;
        Item = 0;
    }
    if (!Ok) {
        AError = Format(GetLanguageText(63600),
                        {Name ? Name->TheText() : String(), FormatPointPairText(Pos.X, Pos.Y),
                         Item > 0 ? String::number(Item) : String(u'-'), ItemText});
        return false;
    }
    // The text's look comes from the symbol's own name text and not from the title, so changes
    // made to that text are picked up.
    AData.TextFont = Name->FontNo();
    AData.TextColor = Name->PenIndex();
    // Brought back to page scale 1, the form in which CreateMeasureSymbol expects the height and
    // width.
    AData.TextHeight = UnscaleBy(Name->Height(), APageScale);
    AData.TextWidth = Name->StoredWidth() == 0 ? 0 : UnscaleBy(Name->StoredWidth(), APageScale);
    AData.TextStatus = (Name->Bold() ? tx_Bold : 0) | (Name->Italic() ? tx_Italic : 0);
    G.P1 = Article->Position();
    // The symbol's position is the measured end point, the counterpart of the definition's origin
    // when it is created.
    G.P2 = Pos;
    G.D1 = Type->Position();
    G.D2 = Function->Position();
    return true;
}
