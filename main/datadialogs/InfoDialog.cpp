/*
 * Shows the properties of one drawing object, or of one pick-list item, as a column of "label:
 * value" lines in a small fixed-size form. ShowInfoDialog stores the object and its context in the
 * form, then Fill finds the object's class and hands it to the matching routine; ShowPickItemInfo
 * goes through FillPickItem instead. Both paths append lines through AddLine to LineList, and
 * Resize then fits the form to their number. A mouse press with Ctrl held runs AddExtraInfo, which
 * appends internal identifiers and status to the same list. The form reads the object through
 * plain pointers, so object and drawing have to outlive it.
 */
#include "datadialogs/InfoDialog.h"

#include "datadialogs/DataDlgSupport.h"
#include "datadialogs/DialogParts.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindowHost.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/Quantities.h"
#include "foundation/SymbolTypeNames.h"
#include "foundation/Units.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"
#include "model/Arcs.h"
#include "model/CompTexts.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/ComponentIdentity.h"
#include "symbols/Connection.h"
#include "symbols/DataFields.h"
#include "symbols/ExtObj.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/ObjectGroups.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uikit/MarkedControls.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>

#include <limits>

namespace {

// Pitch of the text lines in pixels. AddLine places by it, and Resize and AddExtraInfo compute the
// heights from it, so the three have to agree.
constexpr int LineHeight = 16;
// The form as designed: client 398 x 77, bevel 381 x 29 at (8, 8), button at top 44.
constexpr int FormWidth = 398, FormHeight = 77, BevelHeight = 29, ButtonTop = 44;

// A property label: the language text up to a "|", without its hot-key marker and a closing
// colon or ellipsis (several labels are captions of other dialogs).
String Label(Word AText)
{
    // "Scale:|Factor" becomes "Scale". The colon has to go because AddLabelValue adds its own. The
    // dots are tried first, so "Name:..." loses both endings.
    String Text = GetLanguageTextNoHotkey(AText).section(u'|', 0, 0);
    for (const char* End : {"...", ":"})
        if (Text.endsWith(QLatin1String(End)))
            Text.chop(qsizetype(qstrlen(End)));
    return Text;
}

String YesNo(bool AValue)
{
    return GetLanguageTextNoHotkey(AValue ? 54 : 55);
}

// Follows the user's locale for the decimal sign and digit grouping, unlike MicronText, which
// writes a point in any locale.
String Number(double AValue, int ADecimals)
{
    return QLocale().toString(AValue, 'f', ADecimals);
}

// Both tables are indexed by the enum value that FillPage reads from the page, so their order and
// length have to follow the enums. The bounds in FillPage, 5 and 18, are these lengths.
const char* const PageTypeCodes[] = {"DIA", "GRP", "ISO", "ISO", "IGN"};
const char* const PageFunctionCodes[] = {"NOR", "IGN", "DTL", "IND", "STK", "FOR",
                                         "KOM", "KLM", "KAB", "PLC", "FRB", "KLP",
                                         "KAP", "FAN", "FBP", "SYM", "TIL", ""};

// The page whose line list holds the line; none when no page does.
const TDocPage* PageOfLine(const TDrawing* ADrawing, const TGdrLine& ALine)
{
    if (!ADrawing || !ADrawing->Pages())
        return nullptr;
    for (int I = 0; I < ADrawing->Pages()->Count(); ++I) {
        const TDocPage* Page = ADrawing->Pages()->Page(I);
        // The cast only satisfies the parameter type of IndexOf. The search goes through the pages
        // in order and stops at the first hit; FillLine may run it twice for one line.
        if (Page->Lines() && Page->Lines()->IndexOf(const_cast<TGdrLine*>(&ALine)) >= 0)
            return Page;
    }
    return nullptr;
}

bool InchDisplay()
{
    // Without a document window the answer is no, and lengths come out metric.
    IDocWindowHost* Host = DocWindowHost();
    return Host && Host->MeasureUnitIndex() == UnitInch;
}

int DisplayUnit()
{
    // Asked anew for each position, whereas InchMode is read once in the constructor.
    IDocWindowHost* Host = DocWindowHost();
    return Host ? Host->MeasureUnitIndex() : 2;
}

} // namespace

TInfoDialog::TInfoDialog(QWidget* AParent) : TMrlDialog(AParent)
{
    setObjectName(QStringLiteral("InfoDialog"));
    SetCaptionText(254);
    setFixedSize(FormWidth, FormHeight);
    Bevel1 = new QFrame(this);
    Bevel1->setFrameShape(QFrame::StyledPanel);
    Bevel1->setGeometry(8, 8, 381, BevelHeight);
    CancelBtn = new QPushButton(GetLanguageText(75), this);
    // 398 / 2 - 38 = 161 centres the 75 pixel wide button.
    CancelBtn->setGeometry(FormWidth / 2 - 38, ButtonTop, 75, 25);
    CancelBtn->setDefault(true);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The text limit for FitText: 381 - 25 = 356 pixels. It is taken once, which suffices because
    // later changes touch the bevel's height alone.
    BevelWidth = Bevel1->width() - 25;
    InchMode = InchDisplay();
    // Object and pick-item display share this section, so they open at the same remembered place.
    datadlg::RememberDialogPos(this, QStringLiteral("InfoDialog"));
}

QStringList TInfoDialog::Lines() const
{
    QStringList Texts;
    // Reads the stored property because a marked line keeps its text in a child label and leaves
    // the outer label's own text empty. What comes back is the fitted text, possibly shortened,
    // not the full value.
    for (const QLabel* L : LineList)
        Texts << L->property("LineText").toString();
    return Texts;
}

String TInfoDialog::FitText(const String& AText) const
{
    String Text = AText;
    // 255 characters pass whole; from 256 on the text becomes 252 characters plus three dots,
    // again 255. This also bounds the measuring loop below.
    if (Text.size() >= 256)
        Text = Text.left(252) + QStringLiteral("...");
    const QFontMetrics Metrics(font());
    if (Metrics.horizontalAdvance(Text) <= BevelWidth)
        return Text;
    // Measures growing prefixes, since character widths differ and a cut by count would not match
    // the pixel limit.
    for (qsizetype N = 1; N <= Text.size(); ++N)
        if (Metrics.horizontalAdvance(Text.left(N)) > BevelWidth)
            return Text.left(N) + QStringLiteral("...");
    return Text;
}

void TInfoDialog::AddLine(const String& AText)
{
    const int N = int(LineList.size()) + 1;
    const String Text = FitText(AText);
    // With the standard edit a plain label; else the marked parts of names show over- and
    // underlined.
    QLabel* Line = new QLabel(this);
    Line->setObjectName(QStringLiteral("Line%1").arg(N));
    Line->setGeometry(15, LineHeight * N, 375 - 15, LineHeight);
    Line->setProperty("LineText", Text);
    // Without settings the marked form is used.
    const bool Standard = Defs() && Defs()->GetBool(kk_StandardEdit);
    if (Standard) {
        // Plain text keeps a name that contains "<" or "&lt;" from being read as rich text.
        Line->setTextFormat(Qt::PlainText);
        Line->setText(Text);
    } else {
        auto* Marked = new TKvnLabel(Line);
        // 171 and 187 are the characters « and ».
        Marked->SetHiLine(QChar(171));
        Marked->SetLowLine(QChar(187));
        Marked->SetShowAccelChar(false);
        Marked->SetCaption(Text);
        Marked->setGeometry(0, 0, Line->width(), LineHeight);
    }
    LineList.push_back(Line);
}

void TInfoDialog::AddLabelValue(Word ALabel, const String& AValue)
{
    // An empty value still gives a line, so the reader sees that the property exists but is not
    // filled.
    AddLine(Label(ALabel) + QStringLiteral(": ") + AValue);
}

void TInfoDialog::AddYesNo(Word ALabel, bool AValue)
{
    AddLabelValue(ALabel, YesNo(AValue));
}

void TInfoDialog::AddLibraryFileLine(const String& AFile)
{
    const String Text = Label(137) + QStringLiteral(": ") + AFile;
    const QFontMetrics Metrics(font());
    // 360 pixels is the width AddLine gives a label, 375 - 15.
    if (Metrics.horizontalAdvance(Text) <= 360) {
        AddLine(Text);
        return;
    }
    // Split once at the last backslash (or slash) that lets the first part fit.
    for (qsizetype At = Text.size() - 1; At > 0; --At) {
        if (Text[At] != u'\\' && Text[At] != u'/')
            continue;
        if (Metrics.horizontalAdvance(Text.left(At + 1)) <= 360) {
            AddLine(Text.left(At + 1));
            AddLine(QStringLiteral("        ") + Text.mid(At + 1));
            return;
        }
    }
    // Reached when no separator lies early enough; the text then stays one line and AddLine
    // shortens it.
    AddLine(Text);
}

void TInfoDialog::AddObjGroup(const TObject* APage, Integer AGroup)
{
    // Callers may pass null or an owner that is no page: the cast then gives null and no line is
    // added. Group 0 stands for no group, and a group without a name is left out too.
    const auto* Page = dynamic_cast<const TDrawingObjects*>(APage);
    if (AGroup == 0 || !Page || !Page->ObjGrps())
        return;
    const String Name = Page->ObjGrps()->GetObjGrpName(AGroup);
    if (!Name.isEmpty())
        AddLabelValue(4699, Name);
}

String TInfoDialog::PositionText(const T3DLongPoint& APos) const
{
    // Counted from the origin the caller gave: X 15000 with Origo.X 5000 is shown as 10000 in the
    // display unit.
    return FormatPoint3DText(APos.X - Origo.X, APos.Y - Origo.Y, APos.Z - Origo.Z, DisplayUnit(),
                             u'3', true, true);
}

String TInfoDialog::LengthText(Integer AValue) const
{
    String Text;
    // Inch mode asks for inches; otherwise 0 is passed as the unit.
    int Unit = InchMode ? UnitInch : 0;
    FormatLengthAutoUnit(AValue, u'3', true, Text, Unit);
    return Text;
}

String TInfoDialog::MicronText(Integer AValue) const
{
    // Takes thousandths of a millimetre, 25400 to the inch: 350 is shown as 350um, or as 0.013780"
    // in inch mode.
    if (InchMode)
        return QString::number(double(AValue) / 25400.0, 'f', 6) + u'"';
    return QString::number(AValue) + QStringLiteral("um");
}

bool TInfoDialog::Fill()
{
    // The first matching class wins, so the order matters for a class that passes more than one
    // test. A null object matches nothing, leaves the list empty and makes the result false.
    if (auto* S = dynamic_cast<TGdrSymbol*>(FObject))
        FillSymbol(*S);
    else if (auto* C = dynamic_cast<TConnection*>(FObject))
        FillConnection(*C);
    else if (auto* L = dynamic_cast<TGdrLine*>(FObject))
        FillLine(*L);
    else if (auto* T = dynamic_cast<TGdrText*>(FObject))
        FillText(*T);
    else if (auto* A = dynamic_cast<TArc*>(FObject))
        FillArc(*A);
    else {
        // This test does not end the search: the page and drawing tests below run as well.
        if (auto* E = dynamic_cast<TExtObj*>(FObject))
            FillExtObj(*E);
        if (auto* P = dynamic_cast<TDocPage*>(FObject))
            FillPage(*P);
        else if (auto* D = dynamic_cast<TDrawing*>(FObject))
            FillDrawing(*D);
    }
    // Has to follow the fill routines, since the heights come from the number of lines.
    Resize();
    return !LineList.empty();
}

void TInfoDialog::FillSymbol(const TGdrSymbol& S)
{
    // May be null for a symbol without library type; the lines below then show an empty text, "no"
    // or 0 instead of being dropped.
    const TGdrLibType* Lib = S.LibType();
    if (const TSymbolTexts* Texts = S.SymbolTexts()) {
        AddLabelValue(63, Texts->StringFullName());
        AddLabelValue(65, Texts->SymbType());
        AddLabelValue(64, Texts->Article());
        AddLabelValue(66, Texts->SymbFunction());
    }
    AddLabelValue(211, Number(S.Quantity(), 3));
    AddLibraryFileLine(Lib ? Lib->LibName() : String());
    AddLabelValue(176, Lib ? Lib->Title() : String());
    // The state title comes from the library type, so both conditions are needed.
    if (S.HasStates() && Lib)
        AddLine(Format(QStringLiteral("%s(%d): %s"),
                       {Label(2504), S.State(), Lib->GetStateTitle(S.State())}));
    String Kind = GetSymbolTypeName(S.SymbolType1());
    // The second type is joined with a comma only when it is set.
    if (S.SymbolType2() != st_None)
        Kind += u',' + GetSymbolTypeName(S.SymbolType2());
    AddLabelValue(138, Kind);
    AddLabelValue(139, PositionText(S.Position()));
    // Angles are held in tenths of a degree: 900 is shown as 90.0.
    AddLabelValue(140, Number(S.Direction() / 10.0, 1));
    AddLabelValue(141, QString::number(S.Lay()));
    AddYesNo(142, S.VMirrored());
    AddYesNo(892, S.HMirrored());
    AddLabelValue(143, Number(S.Scale(), 2));
    AddYesNo(144, Lib && Lib->IsAutoScale());
    // Asks the opposite of the stored flag. Without a library type this line says yes while the
    // one above says no.
    AddYesNo(206, !(Lib && Lib->IsKeepScale()));
    // A cable gets this line in addition to the main group line further down, whereas a terminal
    // gets both indexes in one line.
    if (S.SymbolType1() == st_Cable)
        AddLine(Format(QStringLiteral("%s %d"), {Label(824), S.SubGroupIndex()}));
    if (S.SymbolType1() == st_Terminal)
        AddLine(Format(QStringLiteral("%s: %d, %s: %d"),
                       {Label(724), S.MainGroupIndex(), Label(1832), S.SubGroupIndex()}));
    else
        AddLabelValue(724, QString::number(S.MainGroupIndex()));
    AddLabelValue(2553, QString::number(S.DrawOrder()));
    AddYesNo(264, S.Reference() != nullptr);
    AddObjGroup(S.Page(), S.ObjGrpID());
    // The two sizes stay apart: the symbol's own and that of its library type, with 0 when it has
    // none.
    AddLine(
        Format(QStringLiteral("%s: %d + %d"), {Label(145), S.SizeIs(), Lib ? Lib->SizeIs() : 0}));
}

void TInfoDialog::FillConnection(const TConnection& C)
{
    if (const TPinTexts* Texts = C.PinTexts()) {
        AddLabelValue(63, Texts->PinName());
        AddLabelValue(66, Texts->PinFunction());
        AddLabelValue(239, Texts->PinLabel());
        AddLabelValue(240, Texts->PinDescription());
    }
    AddLabelValue(139, PositionText(C.Position()));
    AddLabelValue(141, QString::number(C.Lay()));
    // Program type 1 leaves out the electrical flag here and in FillLine; the I/O lines need type
    // 2 or 3.
    if (ProgramType() != 1)
        AddYesNo(718, C.Electrical());
    if (ProgramType() == 2 || ProgramType() == 3) {
        AddLabelValue(806, C.IOStatusString());
        // A bare label without a value: the line appears when the flag is set and is missing
        // otherwise.
        if (C.NoDoubleCheck())
            AddLine(Label(869));
        if (!C.IOStatusType().trimmed().isEmpty())
            AddLabelValue(3037, C.IOStatusType());
    }
    AddYesNo(264, C.Reference() != nullptr);
    // Shows the low 16 bits as four hexadecimal digits: a status of 0x10005 is shown as 0005H.
    AddLine(Format(QStringLiteral("%s: %.4xH"), {Label(1081), Integer(C.Status() & 0xFFFF)}));
    AddLabelValue(145, QString::number(C.SizeIs()));
}

void TInfoDialog::FillLine(const TGdrLine& L)
{
    // Name, type, article, function and quantity are listed for a part line that has its texts;
    // other lines start with the style.
    if (L.PartLine() && L.LineTexts()) {
        for (auto [Text, Type] : {std::pair<Word, TMainTextType>{63, tt_LineName},
                                  {65, tt_LineType},
                                  {64, tt_LineArticle},
                                  {66, tt_LineFunction}})
            AddLabelValue(Text, L.LineTexts()->LineString(Type));
        AddLabelValue(211, Number(L.Quantity(), 3));
    }
    // The mask drops the bits above the lowest seven, so a stored 0x83 is shown as 3.
    AddLine(Format(QStringLiteral("%s: %d (%d)"),
                   {Label(146), Integer(L.LineStyle()) & 0x7F, Integer(L.FillStyle()) & 0x7F}));
    AddLabelValue(147, QString::number(L.PenIndex()));
    AddLabelValue(148, MicronText(L.PenWidth()));
    AddLabelValue(149, MicronText(L.Distance()));
    AddLabelValue(141, QString::number(L.Lay()));
    AddYesNo(150, L.Filled());
    // Arrow and insulation lines appear only when present, to keep the list short.
    if (L.WithArrows())
        AddYesNo(3006, true);
    if (L.WithInsulations())
        AddYesNo(3007, true);
    // Within a design symbol the alternative pen is shown in place of the electrical flag, the
    // wire number and the page.
    if (FDesignSymbol) {
        AddYesNo(758, L.UseAltPen());
    } else if (ProgramType() != 1) {
        AddYesNo(718, L.Electrical());
        // Says yes only when all three hold: the wire number is not suppressed, the line is
        // electrical and it is no jumper link.
        AddYesNo(3028, !(L.WithOutWireNo() || !L.Electrical() || L.JumperLink()));
        const TDocPage* Page = PageOfLine(FDrawing, L);
        AddLine(Page ? Label(67) + u' ' + QString::number(Page->PageIndex())
                     : Label(67) + QStringLiteral(" Nil"));
    }
    if (L.JumperLink())
        AddYesNo(1916, true);
    AddLabelValue(1342, LengthText(L.LineLength()));
    AddLabelValue(151, QString::number(L.Count()));
    // Points: those of selected segments, at most five before ".....".
    int Listed = 0;
    for (int I = 0; I < L.Count(); ++I) {
        // SegSel on a point marks the segment from it to the next, so a point is listed when its
        // own or the previous point's segment is selected. With the flag on the second of four
        // points, points 2 and 3 are listed, and 3 also shows the length and angle of the segment.
        const TJoinPoint* P = L.Point(I);
        const TJoinPoint* Before = I > 0 ? L.Point(I - 1) : nullptr;
        // Tested before the selection: once five points are listed, a further point in the line
        // brings the dots, selected or not. Arrow and insulation lines do not count towards the
        // five.
        if (Listed == 5) {
            AddLine(QStringLiteral("....."));
            break;
        }
        if (!(P->SegSel() || (Before && Before->SegSel())))
            continue;
        if (Before && Before->SegSel()) {
            // Converted to double before subtracting, so far-apart coordinates cannot overflow an
            // integer. Z is left out, so this is the length in the drawing plane: 3000 by 4000
            // gives 5000 at 53.1 degrees.
            const double DX = double(P->X) - Before->X, DY = double(P->Y) - Before->Y;
            const Integer Length = Integer(std::lround(std::hypot(DX, DY)));
            const double Angle = std::atan2(DY, DX) * 180.0 / M_PI;
            // atan2 returns -180 to 180 degrees; adding 360 to a negative angle turns straight
            // down, -90, into 270.0. Points are numbered from 1.
            AddLine(Format(QStringLiteral("%d: %s (%s,%s\u00B0)"),
                           {I + 1, PositionText(P->Position()), LengthText(Length),
                            Number(Angle < 0 ? Angle + 360.0 : Angle, 1)}));
        } else {
            AddLine(Format(QStringLiteral("%d: %s "), {I + 1, PositionText(P->Position())}));
        }
        if (P->WithArrow())
            AddYesNo(3006, true);
        if (P->WithInsulation())
            AddYesNo(3007, true);
        ++Listed;
        if (Listed == 5 && I == L.Count() - 1)
            break;
    }
    // The page is null for a line that no page holds, and AddObjGroup then adds nothing.
    AddObjGroup(PageOfLine(FDrawing, L), L.ObjGrpID());
    AddLabelValue(145, QString::number(L.SizeIs()));
}

void TInfoDialog::FillText(const TGdrText& T)
{
    auto* Name = dynamic_cast<const TNameText*>(&T);
    // A name text shows its full name, other texts their plain content. The cast is needed because
    // GetFullName is not a const method.
    AddLabelValue(152, Name ? const_cast<TNameText*>(Name)->GetFullName() : T.TheText());
    String Kind;
    TextTypeCaption(T.TextType(), Kind);
    if (Name)
        Kind += QStringLiteral(" (") + OwnerTypeCaption(Name->OwnerType()) + u')';
    AddLabelValue(153, Kind);
    TStringList* Fonts = Defs() ? Defs()->TextFonts() : nullptr;
    // The font number is checked against the list, so a text whose font is not in it shows
    // question marks instead of reading outside it.
    const String Font = Fonts && T.FontNo() >= 0 && T.FontNo() < Fonts->Count()
                            ? Fonts->Strings(T.FontNo())
                            : QStringLiteral("?????");
    AddLine(Format(QStringLiteral("%s: (%d) %s"), {Label(1711), T.FontNo(), Font}));
    AddLabelValue(147, QString::number(T.PenIndex()));
    // Text sizes are in tenths of a millimetre, 254 to the inch: 35 is shown as 3.5mm, 254 in inch
    // mode as 1.00".
    for (auto [Text, Value] : {std::pair<Word, Integer>{154, T.Height()}, {155, T.Width()}})
        AddLabelValue(Text, InchMode ? Number(Value / 254.0, 2) + u'"'
                                     : Number(Value / 10.0, 1) + QStringLiteral("mm"));
    AddLabelValue(139, PositionText(T.Position()));
    AddLabelValue(140, Number(T.Direction() / 10.0, 1));
    AddLabelValue(141, QString::number(T.Lay()));
    AddLabelValue(156, QString::number(int(T.Origin())));
    AddYesNo(157, T.Bold());
    AddYesNo(1318, T.Italic());
    AddYesNo(158, !T.Invisible());
    AddYesNo(159, T.Fixed());
    // A stored width of 0 is shown as 255.
    AddLabelValue(1899, QString::number(T.FieldWidth() == 0 ? 255 : T.FieldWidth()));
    AddYesNo(1319, T.WrapText());
    if (T.TagNo() != 0)
        AddLine(Format(QStringLiteral("Tag: %d,%d"), {T.GroupNo(), T.TagNo()}));
    // The owner need not be a page; for another kind of owner AddObjGroup adds no line.
    AddObjGroup(T.Owner(), T.ObjGrpID());
    // The number in parentheses is the length of the text in characters.
    AddLine(Format(QStringLiteral("%s: %d (%d)"),
                   {Label(145), T.SizeIs(), Integer(T.TheText().size())}));
}

void TInfoDialog::FillArc(const TArc& A)
{
    AddLabelValue(160, MicronText(A.Radius()));
    // Start, end and rotation are in tenths of a degree, as for symbols.
    AddLabelValue(161, Number(A.StartAng() / 10.0, 1));
    AddLabelValue(162, Number(A.EndAng() / 10.0, 1));
    AddLabelValue(139, PositionText(A.Position()));
    AddLabelValue(147, QString::number(A.PenIndex()));
    AddLabelValue(148, MicronText(A.PenWidth()));
    AddLabelValue(141, QString::number(A.Lay()));
    AddYesNo(150, A.Filled());
    if (FDesignSymbol)
        AddYesNo(758, A.IsUseAltPen());
    AddLabelValue(163, Number(SignedPercentToScale(A.EllipsFactor()), 2));
    AddLabelValue(164, Number(A.Rotation() / 10.0, 1));
    // PageIndex counts from 1 and Page() from 0, hence the subtraction; below 1 there is no page
    // to ask. The group name is looked up on that page, since the arc is not asked for its owner.
    if (FDrawing && FDrawing->PageIndex() >= 1)
        AddObjGroup(FDrawing->Pages()->Page(FDrawing->PageIndex() - 1), A.ObjGrpID());
    AddLabelValue(145, QString::number(A.SizeIs()));
}

void TInfoDialog::FillExtObj(const TExtObj& E)
{
    const QFontMetrics Metrics(font());
    const auto Short = [&](Word ALabel, const String& AFile) {
        // Room is what the label leaves of the line, less 50 pixels of reserve: a 60 pixel label
        // leaves 356 - 60 - 50 = 246. Cutting in the middle keeps both the start of the path and
        // the file name. The floor of 10 avoids a negative width for a long label.
        const int Room = BevelWidth - Metrics.horizontalAdvance(Label(ALabel)) - 50;
        return Metrics.elidedText(AFile, Qt::ElideMiddle, std::max(Room, 10));
    };
    AddLabelValue(178, Short(178, E.Filename()));
    // These sizes are in thousandths of a millimetre, so an inch is 25400 here, not 254 as in
    // FillText.
    for (auto [Text, Value] : {std::pair<Word, Integer>{154, E.Height()}, {155, E.Width()}})
        AddLabelValue(Text, InchMode ? Number(Value / 25400.0, 2) + u'"' : LengthText(Value));
    if (FDrawing && FDrawing->PageIndex() >= 1)
        AddObjGroup(FDrawing->Pages()->Page(FDrawing->PageIndex() - 1), E.ObjGrpID());
    AddLabelValue(139, PositionText(E.Position()));
    // A picture shows its type and whether it is embedded; an OLE object gets a line only when it
    // has no content.
    if (!E.OleObject()) {
        AddLine(QStringLiteral("Picture type: ") + QFileInfo(E.Filename()).suffix().toUpper());
        AddLine(E.EmbeddedPicture()
                    ? QStringLiteral("Linked/embedded: Embedded")
                    : QStringLiteral("Linked/embedded: Linked to ") + Short(178, E.Filename()));
    } else if (!E.HasContent()) {
        AddLine(QStringLiteral("Ole Class type: ") + GetLanguageText(63101));
    }
}

void TInfoDialog::FillPage(TDocPage& P)
{
    AddLine(GetLanguageText(63100) + P.FullTitle());
    if (const TCompTexts* Texts = P.CompTexts()) {
        AddLabelValue(63, Texts->Name());
        AddLabelValue(65, Texts->SymbType());
        AddLabelValue(64, Texts->Article());
        AddLabelValue(66, Texts->SymbFunction());
    }
    const QFontMetrics Metrics(font());
    // A page can have two headers, numbered 1 and 2; a missing one gives no line.
    for (int Index : {1, 2})
        if (const TGdrSymbol* Header = P.GetPageHeaders(Index)) {
            const String File = Header->LibType() ? Header->LibType()->LibName() : String();
            const int Room = BevelWidth - Metrics.horizontalAdvance(Label(165)) - 50;
            AddLine(Format(QStringLiteral("%s %d: %s"),
                           {Label(165), Index,
                            Metrics.elidedText(File, Qt::ElideMiddle, std::max(Room, 10))}));
        }
    // A value outside the table is shown as blank instead of reading past its end. The last
    // function code is itself blank.
    const int Type = int(P.PageType());
    AddLabelValue(166, QString::fromLatin1(Type >= 0 && Type < 5 ? PageTypeCodes[Type] : ""));
    const int Function = int(P.PageFunction());
    AddLabelValue(167, QString::fromLatin1(
                           Function >= 0 && Function < 18 ? PageFunctionCodes[Function] : ""));
    const String Size = P.SizeName().section(u'|', 0, 0);
    AddLine(
        Format(QStringLiteral("%s: %s (%s)"),
               {Label(168), Size,
                FormatPoint2DText(P.DisplayWidth(), P.DisplayHeight(), InchMode ? UnitInch : 0)}));
    // A scale of 0 or less is shown as 1, which keeps the ratio meaningful.
    AddLabelValue(143, FormatScaleRatio(P.Scale() > 0 ? P.Scale() : 1.0));
    AddLabelValue(169, P.PageNumber());
    AddLabelValue(170, FileDateText(P.PageTime()));
    AddLabelValue(2008, FileDateText(P.InitTime()));
    // This flag and the next are stored as exclusions but shown as inclusions, hence the negation.
    AddYesNo(935, !P.ExcludeIndexList());
    AddYesNo(936, !P.ExcludeUsedCount());
    // A list that is absent gives no line, while an empty one shows 0.
    if (P.Symbols())
        AddLabelValue(171, QString::number(P.Symbols()->Count()));
    if (P.Lines())
        AddLabelValue(172, QString::number(P.Lines()->Count()));
    if (P.Arcs())
        AddLabelValue(173, QString::number(P.Arcs()->Count()));
    if (P.Texts())
        AddLabelValue(174, QString::number(P.Texts()->Count()));
    if (P.DataFields())
        AddLabelValue(175, QString::number(P.DataFields()->Count()));
    AddLabelValue(145, QString::number(P.SizeIs()));
}

void TInfoDialog::FillDrawing(const TDrawing& D)
{
    AddLabelValue(176, D.Title());
    AddLabelValue(177, QString::number(D.Pages() ? D.Pages()->Count() : 0));
    AddLabelValue(178, D.FileName);
    // A time of 0 means that there is no file time and is shown as dashes; the creation stamp
    // below goes through FileDateText in any case and is blank when it names no date.
    AddLabelValue(179,
                  D.FileTime() == 0 ? QStringLiteral("- - - - -") : FileDateText(D.FileTime()));
    AddLabelValue(2007, FileDateText(D.InitTime()));
    AddLabelValue(1213, D.InitProgramVersion());
    AddLabelValue(145, QString::number(D.SizeIs()));
}

void TInfoDialog::FillPickItem(const TInfoPickItem& AItem)
{
    // The command decides what the item's fields hold: the same State, TypeText and Article mean
    // different things in each case below.
    switch (AItem.Command) {
    case 0:
        AddLine(Label(137));
        AddLabelValue(63, AItem.Name);
        AddLabelValue(65, AItem.TypeText);
        AddLabelValue(64, AItem.Article);
        AddLabelValue(66, AItem.FunctionText);
        AddLibraryFileLine(AItem.LibFile);
        // An item without a loaded library type stops after the file line.
        if (AItem.LibType) {
            String Kind = GetSymbolTypeName(AItem.LibType->SymbolType1());
            if (AItem.LibType->SymbolType2() != st_None)
                Kind += u',' + GetSymbolTypeName(AItem.LibType->SymbolType2());
            AddLabelValue(138, Kind);
            AddLine(Format(QStringLiteral("%s: %d "), {Label(145), AItem.LibType->SizeIs()}));
        }
        break;
    case 1:
        AddLine(Label(2324));
        // Uses the labels of FillLine, so State stands for the line style, AltPenIndex for the
        // pen, TypeText for the pen width and Article for the distance. The last two are texts and
        // are shown as they come.
        AddLabelValue(146, QString::number(AItem.State));
        AddLabelValue(147, QString::number(AItem.AltPenIndex));
        AddLabelValue(148, AItem.TypeText);
        AddLabelValue(149, AItem.Article);
        AddYesNo(718, AItem.Electrical);
        break;
    case 2: {
        AddLine(Label(152));
        TStringList* Fonts = Defs() ? Defs()->TextFonts() : nullptr;
        // State holds the font number plus one: 1 selects font 0, and 0 gives -1, which fails the
        // range test and shows question marks.
        const Integer Font = AItem.State - 1;
        const String FontName = Fonts && Font >= 0 && Font < Fonts->Count()
                                    ? Fonts->Strings(Font)
                                    : QStringLiteral("?????");
        AddLine(Format(QStringLiteral("%s: (%d) %s"), {Label(1711), Font, FontName}));
        AddLabelValue(147, QString::number(AItem.AltPenIndex));
        // The item's type text and article hold height and width in tenths of a millimetre.
        for (auto [Text, Value] :
             {std::pair<Word, String>{154, AItem.TypeText}, {155, AItem.Article}}) {
            bool Ok = false;
            // "35" is shown as 3.5; a text that is no whole number is shown as 0.0.
            const int Tenths = Value.trimmed().toInt(&Ok);
            AddLabelValue(Text, Number(Ok ? Tenths / 10.0 : 0.0, 1));
        }
        break;
    }
    default:
        // Other commands show a single heading.
        AddLine(Label(509));
        break;
    }
    Resize();
}

void TInfoDialog::AddExtraInfo()
{
    if (FExtraInfoShown)
        return;
    // Set before the class test, so a second Ctrl press adds nothing, whatever the object is.
    FExtraInfoShown = true;
    // The identifiers and warnings live in this base class; an object without it gets no extra
    // lines.
    auto* Status = dynamic_cast<TStatusObject*>(FObject);
    if (!Status)
        return;
    if (auto* L = dynamic_cast<TGdrLine*>(FObject))
        AddLine(
            Format(QStringLiteral("%s: %d"), {QStringLiteral("InternalPIDID"), L->FInternalPIDID}));
    AddLine(
        Format(QStringLiteral("%s: %d"), {QStringLiteral("Internal ID"), Status->InternalID()}));
    AddLine(Format(QStringLiteral("%s: %d"),
                   {QStringLiteral("Internal OLE ID"), Status->InternalOleID()}));
    auto* S = dynamic_cast<TGdrSymbol*>(FObject);
    if (S) {
        const TElComponent* C = S->Component();
        // A symbol without component shows the smallest 64-bit number as its ID, together with
        // "nil".
        const Int64 Id = C ? C->GlobalComponentID() : std::numeric_limits<Int64>::min();
        // The format puts the parentheses around "nil" and "Temporary".
        String Debug = QStringLiteral("nil");
        if (C)
            Debug = C->IsTemporary() ? QStringLiteral("Temporary") : C->GetDebugString();
        AddLine(Format(QStringLiteral("%s: %d (%s)"), {QStringLiteral("Component ID"), Id, Debug}));
    }
    AddLine(QStringLiteral("Status:"));
    // The flags are read for symbols; other objects get a line of two blanks.
    String Flags = QStringLiteral("  ");
    if (S)
        Flags += Format(QStringLiteral("NotWritten:%s Protect:%s "),
                        {S->NotWritten() ? QStringLiteral("True") : QStringLiteral("False"),
                         S->Protect() ? QStringLiteral("True") : QStringLiteral("False")});
    AddLine(Flags);
    const TWarningsAndErrors& W = Status->WarningsAndErrors();
    // Stays for any kind other than warning and error.
    String Warning = QStringLiteral("(none)");
    if (W.FKind == wkWarning)
        Warning = QStringLiteral("(warning) ") + W.FHint;
    else if (W.FKind == wkError)
        Warning = QStringLiteral("(error) ") + W.FHint;
    AddLine(Format(QStringLiteral("%s: %s"), {QStringLiteral("WarningsAndErrors"), Warning}));
    // Sets the heights itself instead of calling Resize. For 20 lines the bevel becomes 20 * 16 +
    // 16 = 336, the form 336 + 25 + 44 = 405 high and the button moves to 8 + 336 + 4 = 348.
    const int Bevel = int(LineList.size()) * LineHeight + LineHeight;
    Bevel1->setFixedHeight(Bevel);
    setFixedHeight(Bevel + CancelBtn->height() + 44);
    CancelBtn->move(CancelBtn->x(), Bevel1->y() + Bevel + 4);
}

void TInfoDialog::Resize()
{
    // The designed height already holds one line, so growth starts with the second: 30 lines add
    // 29 * 16 = 464, giving a form of 541 and a button at 508. Computing from the designed sizes
    // makes repeated calls harmless.
    const int Grow = std::max(0, int(LineList.size()) - 1) * LineHeight;
    setFixedHeight(FormHeight + Grow);
    Bevel1->setFixedHeight(BevelHeight + Grow);
    CancelBtn->move(CancelBtn->x(), ButtonTop + Grow);
}

void TInfoDialog::mousePressEvent(QMouseEvent* AEvent)
{
    if (AEvent->modifiers().testFlag(Qt::ControlModifier))
        AddExtraInfo();
    // The press goes on to the base class with or without Ctrl.
    TMrlDialog::mousePressEvent(AEvent);
}

void ShowInfoDialog(TDrawing* ADrawing, TObject* AObject, bool ADesignSymbol,
                    const T3DLongPoint& AOrigin)
{
    {
        // The inner block destroys the form before the pending messages are processed below, so
        // they run with the dialog already gone.
        TInfoDialog Form;
        Form.FDrawing = ADrawing;
        Form.FObject = AObject;
        Form.FDesignSymbol = ADesignSymbol;
        Form.Origo = AOrigin;
        // Reads the four members set above, so it has to come after them and before the form is
        // shown. The result is not used: an object without lines still opens the form at its
        // designed size.
        Form.Fill();
        RunForm(&Form, QStringLiteral("TInfoDialog"));
    }
    ProcessMessagesGuarded();
}

void ShowPickItemInfo(const TInfoPickItem& AItem)
{
    {
        // Needs no drawing or origin, because the item brings its values as plain fields. The
        // block ends the form's life before the messages run, as in ShowInfoDialog.
        TInfoDialog Form;
        Form.FillPickItem(AItem);
        RunForm(&Form, QStringLiteral("TInfoDialog"));
    }
    ProcessMessagesGuarded();
}
