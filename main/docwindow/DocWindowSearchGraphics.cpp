// What a search result shows on the window (boxes, lines, outlines, the hint and the object
// cursor) and the hints of the idle search.

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/XYico.h"
#include "foundation/DataBaseFieldTypes.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/SymbolTypeNames.h"
#include "foundation/Units.h"
#include "model/Arcs.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "platform/rtl/SysUtils.h"
#include "search/SearchGraphics.h"
#include "search/SearchThread.h"
#include "symbols/Accessory.h"
#include "symbols/ComponentDatabase.h"
#include "symbols/ComponentIdentity.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataField.h"
#include "symbols/DataFieldNumbers.h"
#include "symbols/DataFields.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/ObjectGroups.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolKinds.h"
#include "symbols/SymbolList.h"

#include <QApplication>
#include <QCursor>

namespace {

// One switch for all windows, read by ObjectGroupLine. While it is off, symbol, line, text and arc
// hints all go without their group line.
bool GObjectGroupHints = false;
// Also shared by all windows. GetLineHint reads it for the data fields of a line; GetSymbolHint
// decides by the symbol's kind through HintsDataFields instead.
bool GDataFieldHints = false;

// The pointing hand over links and contact references.
constexpr int HandCursor = -21;
constexpr TColor clYellowXor = 0x00FFFF;

String Labelled(Word AText, const String& AValue)
{
    return GetLanguageTextNoHotkey(AText) + QStringLiteral(": ") + AValue;
}

void AddLine(String& AHint, const String& ALine)
{
    // The separator goes between lines only. Adding "a" and then "b" to an empty hint gives "a"
    // and then "a\rb", so callers need not know whether theirs is the first line.
    if (!AHint.isEmpty())
        AHint += u'\r';
    AHint += ALine;
}

// The message of an object's design-check mark as a line of its hint.
void AddWarningLine(String& AHint, const TStatusObject* AObject)
{
    if (AObject && AObject->WarningsAndErrors().FKind != wkNone &&
        !AObject->WarningsAndErrors().FHint.isEmpty())
        AddLine(AHint, AObject->WarningsAndErrors().FHint);
}

// "Object group: name" for an object in a group of APage; empty otherwise.
String ObjectGroupLine(const TDocPage* APage, Integer AGroupID)
{
    // A group ID of zero or less counts as no group. The page and its group list are tested before
    // the lookup, so a null page simply gives an empty line.
    const TObjGrp* G = GObjectGroupHints && APage && AGroupID > 0 && APage->ObjGrps()
                           ? APage->ObjGrps()->FindObjGrp(AGroupID)
                           : nullptr;
    return G ? Labelled(4699, G->ObjGrpName()) : String();
}

// Each filled data field of the wanted numbers as "label: value".
void AddDataFieldLines(String& AHint, const TDataFields* AFields, bool (*AWanted)(Integer))
{
    // The null test sits in the loop condition, so an object without data fields adds nothing.
    for (int I = 0; AFields && I < AFields->Count(); ++I) {
        TDataField* F = AFields->GetItem(I);
        if (!F || !AWanted(F->DataNo()))
            continue;
        const String Value = F->GetPASDataText();
        // Trimming serves only the test for a blank value; the hint shows the value with its own
        // spaces.
        if (!Value.trimmed().isEmpty())
            AddLine(AHint, F->TheText() + QStringLiteral(": ") + Value);
    }
}

bool HintsDataFields(TSymbolType AKind)
{
    // Two of the tests are ranges and depend on the order of the symbol types. A type inserted
    // between st_Ignore and st_WithRef, or between st_Terminal and st_TestPoint, would get data
    // field lines too.
    return AKind == st_Normal || (AKind >= st_Ignore && AKind <= st_WithRef) ||
           (AKind >= st_Terminal && AKind <= st_TestPoint) || AKind == st_PlcRef ||
           AKind == st_Flow || AKind == st_Reduction;
}

// The lines of the additional articles the database gives for AArticle: quantity, article and
// the article's type, one article per ";"-entry ("article#quantity").
// The database description of an article; empty when it is not found or has none.
String ArticleDescription(IComponentDatabase* ADb, const String& AArticle)
{
    if (!ADb || !ADb->DatabaseOn() || AArticle.trimmed().isEmpty() ||
        ADb->FindArticle(AArticle) <= 0)
        return String();
    // GetFieldValue is told only the field, not the article, so it depends on the FindArticle call
    // above having found the record first.
    return ADb->GetFieldValue(ADb->AssignedFieldName(dfDescription)).trimmed();
}

// ADetail: the article's record asks for the accessories' descriptions too.
QStringList AdditionalArticleLines(IComponentDatabase* ADb, const String& AArticle, bool& ADetail)
{
    QStringList Lines;
    // Set before the early returns, so the caller gets a defined value even when the database is
    // off or the article is not found.
    ADetail = false;
    if (!ADb || !ADb->DatabaseOn() || AArticle.trimmed().isEmpty() ||
        ADb->FindArticle(AArticle) <= 0)
        return Lines;
    bool Detail = false;
    // The additional articles must be read before the loop, because the loop calls FindArticle for
    // other articles and the database then stands on their records.
    const String Additionals = ADb->GetAdditionals(Detail);
    ADetail = Detail;
    if (Additionals.trimmed().isEmpty())
        return Lines;
    // "A#2;B" gives two lines, "2, A, " and "1, B, ", each followed by the article's type. Empty
    // entries between semicolons are dropped.
    for (const String& Entry : Additionals.split(u';', Qt::SkipEmptyParts)) {
        String Article = Entry;
        double Quantity = 1;
        if (const qsizetype Hash = Entry.indexOf(u'#'); Hash >= 0) {
            Article = Entry.left(Hash);
            bool Ok = false;
            const double Q = Entry.mid(Hash + 1).trimmed().toDouble(&Ok);
            // A quantity that is not a number leaves the default of 1, so "A#x" is listed as one
            // piece.
            if (Ok)
                Quantity = Q;
        }
        Article = Article.trimmed();
        if (Article.isEmpty())
            continue;
        // An article the database does not know is still listed, with an empty type after the last
        // comma.
        const String Type = ADb->FindArticle(Article) > 0 ? ADb->GetTypeVal() : String();
        Lines << QString::number(Quantity) + QStringLiteral(", ") + Article + QStringLiteral(", ") +
                     Type;
    }
    return Lines;
}

String QuantityText(double AQuantity)
{
    // Always three decimals, so 2.5 reads "2.500". The lists of additional articles use the
    // shorter default form instead.
    return GetLanguageTextNoHotkey(211) + QStringLiteral(": ") + QString::number(AQuantity, 'f', 3);
}

// A white line along a found segment, as wide as the line's pen plus three pixels.
void SegmentLine(TSearchGraphics& G, const TDrawControl& DC, const T3DLongPoint& A,
                 const T3DLongPoint& B, Integer APenWidth, Integer ADistance)
{
    G.FLineOn = true;
    G.FLineColor = clWhite;
    // Pen width and line distance are added and scaled before the conversion to pixels. A
    // converted width of 4 gives 7, and the lower limit keeps the line at least one pixel wide.
    G.FLineWidth =
        std::max<Integer>(1, DC.ScrXSize(Integer((APenWidth + ADistance) * DC.Scale())) + 3);
    G.FLineP1 = DC.ScrXY(A);
    G.FLineP2 = DC.ScrXY(B);
}

void TextOutline(TSearchGraphics& G, TDrawControl& DC, TGdrText& T, const String& AText)
{
    // The corner points are computed in drawing coordinates, widened a little so the outline does
    // not touch the letters, and only then converted to the screen.
    TLongRectPoints R = T.GetTextRectPoints(AText, &DC, false, T.Position());
    R = T.ExpandTextRectPoints(R, 0.1);
    DC.RectToScrRect(R, G.FPolyRect);
    G.FPolyOn = true;
}

} // namespace

// Fills G from nothing for the found object, one case per command. Box and cross positions stay in
// drawing coordinates, while lines and outlines are converted to screen points here. The window
// must have a draw control, since it is dereferenced without a test. A case that finds its object
// missing leaves early, and G then stays invalid.
void BuildSearchGraphics(TDocWindow& AWindow, const TSearchResult& R, TSearchGraphics& G)
{
    TDrawControl& DC = *AWindow.DrawControl();
    const TCommandMode Mode = AWindow.CommandMode();
    // A range over the command modes, so the measuring modes must stay next to each other in their
    // enumeration.
    const bool Measure = Mode >= M_MeasureStart && Mode <= M_MeasureResize;
    G = TSearchGraphics{};
    auto Box = [&](const T3DLongPoint& P) {
        G.FBoxOn = true;
        G.FBoxPos = P;
    };
    switch (R.Command) {
    case c_Symbol: {
        const TGdrSymbol* S = R.Symbol;
        if (!S)
            break;
        // When connections or references are being placed, the box marks the adjusted point and
        // not the symbol, so none of the later symbol checks apply.
        if (R.SymbolMode == sm_Connection || R.SymbolMode == sm_Reference) {
            Box(R.AdjustedPoint);
            break;
        }
        if (R.SymbolMode != sm_Normal)
            break;
        // The order of these branches sets the priority: a hit connection comes first, then a
        // symbol without lines, then measuring or object snap, and the outline of the whole symbol
        // is what remains.
        if (R.Connection) {
            Box(R.ObjectPos);
        } else if (S->LibType() && !S->LibType()->HasLines() && S->SymbolType1() != st_Signal) {
            Box(S->Position());
        } else if (Measure || AWindow.OSnapSearch()) {
            // Measuring and snapping need an exact spot, so the found line or arc of the symbol is
            // preferred and the symbol's own position is only the fallback.
            if (R.SLine) {
                Box(R.ObjectPos);
                SegmentLine(G, DC, R.SPoint1, R.SPoint2, R.SLine->PenWidth(), R.SLine->Distance());
            } else if (R.SArc) {
                Box(R.ObjectPos);
            } else {
                Box(S->Position());
            }
        } else {
            TLongRectPoints Area;
            S->GetLongRectArera(Area, true, 1000);
            DC.RectToScrRect(Area, G.FPolyRect);
            G.FPolyOn = true;
        }
        break;
    }
    case c_Line: {
        const TGdrLine* L = R.Line;
        if (!L)
            break;
        Box(R.ObjectPos);
        // While a line with at least one point is being drawn, the cross is left out.
        const bool Drawing = AWindow.LastLine() && AWindow.LastLine()->Count() > 0;
        const TSearchData* Data = AWindow.SearchData();
        if (!Measure && !Drawing &&
            !(Data && Data->NewData() == false &&
              const_cast<TSearchData*>(Data)->CurGraphics().FCrossOn)) {
            G.FCrossOn = true;
            G.FCrossPos = R.AdjustedPoint;
        }
        // Only a hit between points marks a segment. It runs from the adjusted point to the
        // neighbour of LinePoint: with index 2 that is point 3 if LinePoint starts the segment,
        // else point 1.
        if (!R.PointHit && R.LinePoint) {
            const int I = L->Points()->IndexOf(R.LinePoint);
            const int J = R.StartOfSegment ? I + 1 : I - 1;
            // IndexOf gives -1 for a point that is not in the line, and the neighbour of an end
            // point can lie outside it. Index 0 at the end of a segment gives J = -1, and nothing
            // is drawn.
            if (I >= 0 && J >= 0 && J < L->Count())
                SegmentLine(G, DC, R.AdjustedPoint, L->Point(J)->Position(), L->PenWidth(),
                            L->Distance());
        }
        break;
    }
    case c_Text: {
        G.FLineWidth = 1;
        TGdrText* T = R.Text;
        if (!T)
            break;
        const String Shown = T->GetPASDisplayText();
        TextOutline(G, DC, *T, Shown);
        G.FObjCursor = NoObjectCursor;
        // A text that belongs to a symbol gets a line to its reference object, so the user sees
        // which one it belongs to when texts lie close together.
        if (R.IsSymbolText && R.RefObject) {
            G.FLineOn = true;
            G.FLineColor = clWhite;
            G.FLineP1 = DC.ScrXY(T->Position());
            const auto* Ref = dynamic_cast<const TStatusPoint*>(R.RefObject);
            G.FLineP2 = DC.ScrXY(Ref ? Ref->Position() : T3DLongPoint{});
        }
        // The text's kind names it; "^" breaks the hint like the text.
        String Kind;
        TextTypeCaption(T->TextType(), Kind);
        Kind = StripHotkey(Kind);
        // For a kind "Name", the text "A^B" becomes "Name:\rA\rB" and the text "A" becomes "Name:
        // A". The replacement works on a copy because it changes the string in place.
        G.FHintText = Shown.contains(u'^')
                          ? Kind + QStringLiteral(":\r") + String(Shown).replace(u'^', u'\r')
                          : Kind + QStringLiteral(": ") + Shown;
        if (const String Group = ObjectGroupLine(AWindow.CurPage(), T->ObjGrpID());
            !Group.isEmpty())
            G.FHintText += u'\r' + Group;
        G.FHintOn = true;
        break;
    }
    case c_Arc: {
        const TArc* A = R.Arc;
        if (!A)
            break;
        Box(R.ObjectPos);
        // Measuring needs just the box at the found position, so frame, line and hint are left
        // out.
        if (Measure)
            break;
        G.FLineWidth = 1;
        G.FLineColor = clWhite;
        // The rectangle starts as a single point at the arc's position before it is passed to
        // ArcLongRect.
        TLongRect Rect{A->Position().Y, A->Position().X, A->Position().Y, A->Position().X};
        A->ArcLongRect(Rect);
        G.FLongBoxOn = true;
        G.FLongBox = Rect;
        const T3DLongPoint P = A->Position();
        // An arc's position can lie outside its frame. With a left edge at 100 and the position at
        // X = 90, a line joins the position to the frame's left top corner. Top is taken as the
        // larger Y here.
        if (P.X < Rect.Left || P.X > Rect.Right || P.Y < Rect.Bottom || P.Y > Rect.Top) {
            G.FLineOn = true;
            G.FLineP1 = DC.ScrXY(P);
            G.FLineP2 = DC.ScrXY(Rect.Left, Rect.Top, 0);
        }
        // An arc has no texts of its own to show, so it gets a hint only when it belongs to a
        // named group.
        if (const String Group = ObjectGroupLine(AWindow.CurPage(), A->ObjGrpID());
            !Group.isEmpty()) {
            G.FHintText = GetLanguageTextNoHotkey(509) + u'\r' + Group;
            G.FHintOn = true;
        }
        break;
    }
    case c_DataField: {
        G.FLineWidth = 1;
        G.FLineColor = clYellowXor;
        auto* F = dynamic_cast<TDataField*>(R.Text);
        // The result carries the field as a general text, hence the cast. Any other text, or a
        // field without a link, shows nothing.
        if (!F || !F->HasLink())
            break;
        TLongRectPoints Pts =
            F->GetTextRectPoints(F->GetPASDisplayText(), &DC, false, F->Position());
        TRectPoints Scr{};
        DC.RectToScrRect(Pts, Scr);
        G.FLineOn = true;
        // The first two corners, moved by two pixels in Y, underline the field like a link.
        G.FLineP1 = TPoint{Scr[0].X, Scr[0].Y + 2};
        G.FLineP2 = TPoint{Scr[1].X, Scr[1].Y + 2};
        G.FObjCursor = HandCursor;
        break;
    }
    default:
        break;
    }
    // The object cursor does not count as something to draw; only the visible parts make the
    // graphics valid.
    G.FValid = G.FBoxOn || G.FCrossOn || G.FLineOn || G.FPolyOn || G.FLongBoxOn || G.FHintOn;
}

// ---------------------------------------------------------------- hints

String TDocWindow::GetSymbolHint(const TGdrSymbol* ASymbol, const TConnection* AConnection,
                                 bool APdfOutput) const
{
    // Symbols without texts and branches have no hint, and the empty string tells the caller so.
    if (!ASymbol || !ASymbol->HasSymbolTexts() || ASymbol->SymbolType1() == st_Branch)
        return String();
    const TSymbolType Kind = ASymbol->SymbolType1();
    // Signal pins are described as a symbol, so their connection is dropped. A bus bar takes its
    // first connection whichever one was hit, which gives the heading a pin name.
    if (IsSignalPinType(Kind))
        AConnection = nullptr;
    else if (Kind == st_BusBar && ASymbol->HasConnections())
        AConnection = ASymbol->Connections()->GetItem(0);
    const TPinTexts* Pin = AConnection ? AConnection->PinTexts() : nullptr;
    const TSymbolTexts* Texts = ASymbol->SymbolTexts();
    String Hint =
        Pin ? Format(QStringLiteral("%s: %s:%s"),
                     {GetLanguageTextNoHotkey(63), ASymbol->SymbolNameSubName(), Pin->PinName()})
            : Labelled(63, ASymbol->SymbolNameSubName());
    // A terminal shows both indexes, so main group 3 and sub group 2 read "3,2"; other components
    // show the main index alone. PDF output leaves the line out.
    if (!IsNonComponentType(Kind) && !APdfOutput)
        AddLine(Hint,
                Labelled(724, Kind == st_Terminal ? QStringLiteral("%1,%2")
                                                        .arg(ASymbol->MainGroupIndex())
                                                        .arg(ASymbol->SubGroupIndex())
                                                  : QString::number(ASymbol->MainGroupIndex())));
    if (const String Group = ObjectGroupLine(FCurPage, ASymbol->ObjGrpID()); !Group.isEmpty())
        AddLine(Hint, Group);
    // Blank values add no line, so the calls below need no tests of their own.
    auto AddLabelled = [&](Word AText, const String& AValue) {
        if (!AValue.trimmed().isEmpty())
            AddLine(Hint, Labelled(AText, AValue));
    };
    AddLabelled(65, Texts->SymbType());
    IComponentDatabase* Db = FDrawing ? FDrawing->ComponentDatabase() : nullptr;
    AddLabelled(64, Texts->Article());
    // The description needs a database lookup, so the setting and the article are checked before
    // ArticleDescription is called.
    if (TDefsObject* D = Defs();
        D && D->ShowPopupInformation() && !Texts->Article().trimmed().isEmpty())
        AddLabelled(240, ArticleDescription(Db, Texts->Article()));
    if (ASymbol->Quantity() != 1)
        AddLine(Hint, QuantityText(ASymbol->Quantity()));
    AddLabelled(66, Texts->SymbFunction());
    if (HintsDataFields(Kind))
        AddDataFieldLines(Hint, ASymbol->DataFields(), IsSymbolDataFieldNo);
    // A signal's reference text, after its pre-text.
    if (Kind == st_Signal && ASymbol->Reference())
        if (const TRefText* Ref = ASymbol->Reference()->RefTextObject())
            if (!Ref->TheText().trimmed().isEmpty())
                AddLine(Hint, ASymbol->Reference()->PreText().trimmed().isEmpty()
                                  ? Ref->TheText()
                                  : ASymbol->Reference()->PreText() + u' ' + Ref->TheText());
    // The normal type is not worth a line. A second type follows the first after a comma.
    if (Kind != st_Normal) {
        const String Kinds =
            ASymbol->SymbolType2() == st_None
                ? GetSymbolTypeName(Kind)
                : GetSymbolTypeName(Kind) + u',' + GetSymbolTypeName(ASymbol->SymbolType2());
        AddLine(Hint, Labelled(138, Kinds));
    }
    // Height is shown only off the zero plane. Without a host, unit index 2 is used.
    if (ASymbol->Position().Z != 0)
        AddLine(Hint, Format(GetLanguageText(209),
                             {FormatLengthInUnit(
                                 ASymbol->Position().Z, u'4',
                                 DocWindowHost() ? DocWindowHost()->MeasureUnitIndex() : 2)}));
    // AConnection needs no null test in this block, because Pin is set only when there is a
    // connection. Bus bars are left out, as their connection was merely the first in the list.
    if (Pin && Kind != st_BusBar) {
        AddLine(Hint, Labelled(790, Pin->PinName()));
        AddLabelled(66, Pin->PinFunction());
        AddLabelled(239, Pin->PinLabel());
        AddLabelled(240, Pin->PinDescription());
        if (AConnection->IOStatusIndex() != 0) {
            AddLine(Hint, Labelled(806, AConnection->IOStatusString()));
            AddLabelled(3037, AConnection->IOStatusType());
        }
    }
    bool Detail = false;
    // Detail comes from the article's database record and decides below whether accessories get
    // their descriptions. It stays false when the database is off or the article is not found.
    QStringList Additionals = AdditionalArticleLines(Db, Texts->Article(), Detail);
    // The component's own accessories follow the database's articles in the same list and the same
    // order of quantity, article and type.
    if (const TElComponent* C = ASymbol->Component(); C && C->Accessories())
        for (int I = 0; I < C->Accessories()->Count(); ++I) {
            const TAccessoryQuantity* A = C->Accessories()->Items(I);
            String Line = QString::number(A->Quantity()) + QStringLiteral(", ") +
                          A->Article().trimmed() + QStringLiteral(", ") + A->TypeText().trimmed();
            if (const String About =
                    Detail ? ArticleDescription(Db, A->Article().trimmed()) : String();
                !About.isEmpty())
                Line += QStringLiteral(", ") + About;
            Additionals << Line;
        }
    // The block opens with "\r\n" and a legend naming the three columns in brackets; its entries
    // are separated by "\r" alone.
    if (!Additionals.isEmpty())
        Hint += QStringLiteral("\r\n") + GetLanguageTextNoHotkey(4405) + QStringLiteral(": (") +
                GetLanguageTextNoHotkey(1637) + QStringLiteral(", ") + GetLanguageTextNoHotkey(64) +
                QStringLiteral(", ") + GetLanguageTextNoHotkey(65) + u')' + u'\r' +
                Additionals.join(u'\r');
    // The warning of the pin, else of the symbol, as its own block.
    const TStatusObject* Warned = AConnection && AConnection->WarningsAndErrors().FKind != wkNone
                                      ? static_cast<const TStatusObject*>(AConnection)
                                      : ASymbol;
    if (Warned->WarningsAndErrors().FKind != wkNone)
        Hint += QStringLiteral("\r\n") + GetLanguageTextNoHotkey(4096) + QStringLiteral(": ") +
                Warned->WarningsAndErrors().FHint;
    return Hint;
}

String TDocWindow::GetLineHint(const TGdrLine* ALine) const
{
    String Hint;
    if (!ALine)
        return Hint;
    // The heading is kept aside and used only once something is to stand under it, so a line
    // without group, texts or fields does not produce a bare heading.
    const String Heading = GetLanguageTextNoHotkey(213) + u':';
    if (const String Group = ObjectGroupLine(FCurPage, ALine->ObjGrpID()); !Group.isEmpty())
        Hint = Heading + u'\r' + Group;
    const TLineTexts* Texts = ALine->LineTexts();
    if (Texts && Texts->Count() > 0) {
        if (Hint.isEmpty())
            Hint = Heading;
        auto AddLabelled = [&](Word AText, const String& AValue) {
            if (!AValue.trimmed().isEmpty())
                AddLine(Hint, Labelled(AText, AValue));
        };
        AddLabelled(63, Texts->Name());
        AddLabelled(65, Texts->SymbType());
        AddLabelled(64, Texts->Article());
        if (ALine->Quantity() != 1)
            AddLine(Hint, QuantityText(ALine->Quantity()));
        AddLabelled(66, Texts->SymbFunction());
    }
    if (GDataFieldHints) {
        String Fields;
        AddDataFieldLines(Fields, ALine->DataFields(), IsLineDataFieldNo);
        // Both arms of the choice yield Hint itself, since the assignment returns a reference to
        // it. AddLine therefore changes Hint in either case, after the heading has been put in if
        // it was empty.
        if (!Fields.isEmpty())
            AddLine(Hint.isEmpty() ? (Hint = Heading) : Hint, Fields);
    }
    // Added without the heading, so a line with nothing but a warning shows the warning text
    // alone.
    AddWarningLine(Hint, ALine);
    return Hint;
}

bool TDocWindow::ObjectGroupHints()
{
    return GObjectGroupHints;
}

void TDocWindow::SetObjectGroupHints(bool AOn)
{
    // Applies to hints built from now on; a hint already stored in a window keeps its text.
    GObjectGroupHints = AOn;
}

bool TDocWindow::DataFieldHints()
{
    return GDataFieldHints;
}

void TDocWindow::SetDataFieldHints(bool AOn)
{
    GDataFieldHints = AOn;
}

// Tries the sources of a hint in a fixed order: the hint of the running search, then the symbols,
// then the lines of the page. True means that a hint was shown or a symbol was hit, false that
// nothing was found for this position.
bool TDocWindow::DoIdleSearch(bool DoPopupHelp)
{
    // The point-to-point path of the rubber line is searched while the mouse rests.
    if (RouterCrossHairActive()) {
        // Override cursors form a stack in Qt, so each set needs its restore, or the wait cursor
        // would stay on.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        PreviewServices().UpdateFigurRoute(*FRubbFigur);
        QApplication::restoreOverrideCursor();
    }
    IDocWindowHost* Host = DocWindowHost();
    TDefsObject* D = Defs();
    TPoint Cursor;
    // Cursor is filled by this call and is used further down only after Over has been tested.
    const bool Over = GetCursorInWindow(Cursor) && underMouse();
    auto Show = [&](const String& AText) {
        if (Host)
            Host->ShowHintWindow(AText);
        // Keeping the text lets a later idle call repeat it without searching again.
        FHint = AText;
        setToolTip(AText);
    };
    // Outside the normal mode the page is not searched. The stored hint is repeated if the caller
    // and the settings want popup help and the mouse is over the window.
    if (FCommandMode != M_Normal) {
        if (DoPopupHelp && D && D->ShowPopupHelp() && !FHint.trimmed().isEmpty() && Over) {
            Show(FHint);
            return true;
        }
        return false;
    }
    if (!Over || !FCurPage || !FDrawControl)
        return false;
    const T3DLongPoint P = FDrawControl->PosXYZ(Cursor, PlaneNormalCoordinate());
    // The search has already put a hint on display for its object, so its text is repeated and the
    // scan of the page is saved.
    if (FSearchData && !FHint.trimmed().isEmpty() && FSearchData->CurGraphics().FHintOn) {
        Show(FHint);
        return true;
    }
    const Byte Lay = FDrawControl->LayControl.ActiveLay;
    if (TSymbols* Symbols = FCurPage->Symbols()) {
        TConnection* Conn = nullptr;
        Integer FindLay = 0;
        for (int I = 0; I < Symbols->Count(); ++I) {
            TGdrSymbol* S = Symbols->Symbol(I);
            // The first symbol in list order wins, and a hit ends the search even if its hint is
            // empty. Lines below that symbol are then not considered.
            if (S && S->PosFindSymbol(P, false, Lay, FMouseSnap, true, false, Conn, FindLay)) {
                const String Hint = GetSymbolHint(S, Conn, false);
                if (!Hint.isEmpty())
                    Show(Hint);
                return true;
            }
        }
    }
    // A line: its texts and, off the drawing plane, its height.
    if (TLines* Lines = FCurPage->Lines()) {
        // The line search gets a copy of the position, so P still holds the cursor's own height
        // for the test below.
        T3DLongPoint At = P;
        TJoinPoint* Point = nullptr;
        bool StartOfSeg = false, PointHit = false;
        Integer FindLay = 0;
        if (TGdrLine* L = Lines->PosFindLineAndPoint(At, false, Lay, FMouseSnap, FMouseSnap,
                                                     FCurPage->Scale(), fm_All, Point, StartOfSeg,
                                                     PointHit, FindLay, 0)) {
            String Hint = GetLineHint(L);
            if (P.Z != 0) {
                const String Height =
                    Format(GetLanguageText(209),
                           {FormatLengthInUnit(P.Z, u'4', Host ? Host->MeasureUnitIndex() : 2)});
                Hint =
                    (Hint.isEmpty() ? GetLanguageTextNoHotkey(213) + u':' : Hint) + u'\r' + Height;
            }
            // Unlike a symbol, a line without any hint text counts as nothing found.
            if (!Hint.isEmpty()) {
                Show(Hint);
                return true;
            }
        }
    }
    return false;
}
