// The options of other definitions, the conversions of older files and the faults of the
// drawing records, each on a small file.

#include "DrawingTestSupport.h"

#include <algorithm>

#include "cadfile/FontConvert.h"
#include "files/KvnFiles.h"
#include "foundation/ProgramState.h"

#include "designations/ProjectCallbacks.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ListCriteria.h"
#include "document/ListMaster.h"
#include "document/PageReference.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "model/Arcs.h"
#include "model/DefTexts.h"
#include "model/GdrText.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "model/tests/ModelTestSettings.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/ContactRef.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/DynBitPicture.h"
#include "symbols/ExtObj.h"
#include "symbols/GeneratedLibType.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/OleObj.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

using cadtest::DrawingFileTest;
using cadtest::NewDrawing;
using cadtest::TTestDatabaseData;

namespace {

// Twelve zero fields with a leading space, so the tail can be put straight after the leading
// fields of a text record. After ".Text x 0 0 0 250 0 0 0 0 0", which has ten values, it makes a
// record of 22.
const QString TextTail = QStringLiteral(" 0 0 0 0 0 0 0 0 0 0 0 0");

// A project of one page around the records given.
QStringList OnePage(const QStringList& ARecords)
{
    QStringList lines = {QStringLiteral(".KvnCADProject x V17.0 1"), QStringLiteral(".Page 1 1")};
    lines << ARecords << QStringLiteral(".EndPage") << QStringLiteral(".EndProject");
    return lines;
}

// Makes only the head of a polyline block: the caller adds the .pt records and .EndPoly. The pen
// width is fixed at 250, and the status is the first value, ahead of the style, distance and
// pattern.
QString PolyRecord(Cardinal AStatus, int AStyle, int ADistance, int APattern = 0)
{
    return QStringLiteral(".Poly %1 0 0 0 0 0 0 1 0 %2 250 %3 %4 0 0 0 0 0 0")
        .arg(AStatus)
        .arg(AStyle)
        .arg(ADistance)
        .arg(APattern);
}

// Counts the records that begin with AStart. Splitting at the line feed leaves the carriage return
// at the end of each line, which does not matter as only the start is compared. The space that
// most callers put after the code keeps longer codes with the same beginning from being counted.
int CountLines(const QByteArray& AFile, const char* AStart)
{
    int count = 0;
    for (const QByteArray& line : AFile.split('\n'))
        if (line.startsWith(AStart))
            ++count;
    return count;
}

// The base class brings the file handling the tests share: Save, Load and Feed, the reader and
// writer FIo, the folder FDir and the collected warnings and messages. The helpers here make the
// small projects, and they all work on the first page.
class DrawingRecordCasesTest : public DrawingFileTest {
protected:
    // A project with one empty page.
    std::unique_ptr<TDrawing> PageProject()
    {
        auto drawing = NewDrawing();
        // Positions on this page are given in the same units as in the records, so a symbol at
        // 10000, 10000 here matches ".Sym K.SYM 10000 10000" in a fed file.
        drawing->AddPage(new TDocPage(QStringLiteral("1"), QStringLiteral("A3"), pt_Schematic, 1.0,
                                      0, 2500, 0, 0, nullptr));
        drawing->SetPageIndex(1);
        return drawing;
    }
    // The page list counts from 0. The same helper serves for a project made here and for one just
    // loaded, and the page it returns can be changed although the drawing comes in const.
    TDocPage* Page(const TDrawing& ADrawing) const { return ADrawing.Pages()->Page(0); }
    // A part line -W1 on the first page, made with the project's default texts.
    TGdrLine* AddPartLine(TDrawing& ADrawing) const
    {
        // The points come first, then PartLineSwitch turns the plain line into a part line with
        // texts from the defaults. Only then is LineTexts() used, and the line goes to the page
        // complete. The name is set under tt_SymbolName: a line's texts use the slots of a
        // symbol's.
        auto* line = new TGdrLine(2, ls_Solid, 250, 0, 0);
        line->AddLinePoint({0, 0, 0});
        line->AddLinePoint({5000, 0, 0});
        line->PartLineSwitch(ADrawing.DefTexts(), 1.0);
        line->LineTexts()->SetLineString(tt_SymbolName, QStringLiteral("-W1"));
        Page(ADrawing)->InsertLine(line);
        return line;
    }
    TGdrLibType* AddType(TDrawing& ADrawing)
    {
        // The type is called K.SYM and has two pins. Records fed to the tests refer to it by that
        // name, so a test that feeds a .Sym or .Head1 record calls this before Feed.
        return ADrawing.LibTypes()->InsertLibType(
            MakeGeneratedLibType(*ADrawing.DefTexts(), QStringLiteral("K.SYM"), 2), false);
    }
};

} // namespace

// With a definition that lists .Line in place of .Poly, a polyline is written as one two-point
// record for each segment. Reading them back gives separate lines, so the form does not restore
// the polyline that was saved.
TEST_F(DrawingRecordCasesTest, TwoPointFormWritesOneRecordASegment)
{
    // The definition's text is edited before it is used. The match takes in .Head2 and both line
    // ends, so only the .Poly entry standing right after .Head2 is exchanged, not other places
    // that mention .Poly.
    UseDefinition({}, [](QString& AText) {
        AText.replace(QStringLiteral(".Head2\n.Poly\n"), QStringLiteral(".Head2\n.Line\n"));
    });
    auto drawing = PageProject();
    auto* line = new TGdrLine(5, ls_Solid, 350, 0, 2);
    // The points zigzag: 0,0, then 1000,500, then 2000,0, then 3000,500, then 4000,0. No three
    // neighbours lie on a straight line, so each of the four segments is needed to draw the shape.
    for (int i = 0; i < 5; ++i)
        line->AddLinePoint({i * 1000, (i % 2) * 500, 0});
    Page(*drawing)->InsertLine(line);
    const QByteArray file = Save(*drawing, QStringLiteral("two.pro"));
    // Five points make 5 - 1 = 4 records, where each inner point ends one record and starts the
    // next.
    EXPECT_EQ(CountLines(file, ".Line "), 4);
    EXPECT_EQ(CountLines(file, ".Poly "), 0);
    auto loaded = NewDrawing();
    Load(*loaded, QStringLiteral("two.pro"));
    const TLines* lines = Page(*loaded)->Lines();
    ASSERT_EQ(lines->Count(), 4);
    // Segment i runs from point i to point i + 1, so its second point has X = (i + 1) * 1000: 1000
    // for the first and 4000 for the last. The width of the polyline must be on all four.
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(lines->Line(i)->Count(), 2);
        EXPECT_EQ(lines->Line(i)->Point(1)->Position().X, (i + 1) * 1000);
        EXPECT_EQ(lines->Line(i)->PenWidth(), 350);
    }
}

// The option SaveCircleAsArc decides the record of a full circle only. An arc that falls short of
// a full turn goes to an .Arc record under either setting.
TEST_F(DrawingRecordCasesTest, FullCirclesGoWhereTheDefinitionSays)
{
    struct Case {
        QStringList Commands;
        int Arcs;
        int Circles;
    };
    // Without the option both shapes are .Arc records. With SaveCircleAsArc=No the full one moves
    // to .Circle, which leaves one of each.
    const Case cases[] = {{{}, 2, 0}, {{QStringLiteral("SaveCircleAsArc=No")}, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Commands.join(u' ').toStdString());
        UseDefinition(c.Commands);
        auto drawing = PageProject();
        // The sweep is in tenths of a degree: 3600 is the whole turn, and the 3599 of the next arc
        // is the largest that is still open. The pair tests the border between the two records.
        Page(*drawing)->InsertArc(new TArc({1000, 1000, 0}, 500, 0, 3600, 1, 100));
        Page(*drawing)->InsertArc(new TArc({3000, 1000, 0}, 500, 0, 3599, 1, 100));
        const QByteArray file = Save(*drawing, QStringLiteral("arcs.pro"));
        EXPECT_EQ(CountLines(file, ".Arc "), c.Arcs);
        EXPECT_EQ(CountLines(file, ".Circle "), c.Circles);
        auto loaded = NewDrawing();
        Load(*loaded, QStringLiteral("arcs.pro"));
        // A .Circle record is read into the page's arcs as well, so two arcs come back whichever
        // records were written.
        EXPECT_EQ(Page(*loaded)->Arcs()->Count(), 2);
    }
}

// In the simple format a text of several lines is split at the "^" characters, and each line
// becomes a .Text record at its own height on the page. The split is not undone on reading.
TEST_F(DrawingRecordCasesTest, SimpleTextFormatWritesALineARecord)
{
    UseDefinition({QStringLiteral("SimpleTextFormat=Yes")});
    auto drawing = PageProject();
    auto* text =
        new TGdrText(QStringLiteral("one^two^three"), 0, 250, 0, to_LB, 0, {1000, 100000, 0});
    text->SetTextType(tt_FreeText);
    Page(*drawing)->InsertText(text);
    const QByteArray file = Save(*drawing, QStringLiteral("simple.pro"));
    // The line step is 1.5 times the height, in the model's units.
    EXPECT_TRUE(file.contains("\r\n.Text one 1000 100000 0 250 "));
    // The height of 250 times 1.5 is 375, and the lines step down by 37500, so one unit of height
    // counts as 100 units of position. From Y 100000 the second line is at 62500 and the third at
    // 25000.
    EXPECT_TRUE(file.contains("\r\n.Text two 1000 62500 0 250 "));
    EXPECT_TRUE(file.contains("\r\n.Text three 1000 25000 0 250 ")) << file.toStdString();
    auto loaded = NewDrawing();
    Load(*loaded, QStringLiteral("simple.pro"));
    // Each record is read as a text of its own, so one text of three lines has become three texts.
    EXPECT_EQ(Page(*loaded)->Texts()->Count(), 3);
    // Saving must not touch the drawing: the text still holds its three lines in one string after
    // it was written in parts.
    EXPECT_EQ(text->TheText(), QStringLiteral("one^two^three"));
}

// Formats without a frame record get the page reference frame as one text a label, X first;
// an inactive axis writes nothing.
TEST_F(DrawingRecordCasesTest, SimpleTextFormatWritesTheReferenceFrameAsTexts)
{
    UseDefinition({QStringLiteral("SimpleTextFormat=Yes")}, [](QString& AText) {
        // Text records for the labels of both axes, laid out as free texts.
        const qsizetype from = AText.indexOf(QStringLiteral(".FreeTextCommand "));
        // The free text command reaches up to the field text command, so the piece between the two
        // is its complete layout. Two copies of it are made, and the command and record name in
        // each are replaced. The replaced string includes the column spacing, so it has to match
        // the definition exactly.
        const qsizetype to = AText.indexOf(QStringLiteral(".FieldTextCommand "));
        const QString layout = AText.mid(from, to - from);
        QString x = layout;
        x.replace(QStringLiteral(".FreeTextCommand          .Text  "),
                  QStringLiteral(".XPageRefCommand          .XLab  "));
        QString y = layout;
        y.replace(QStringLiteral(".FreeTextCommand          .Text  "),
                  QStringLiteral(".YPageRefCommand          .YLab  "));
        // The copies go in front of the free text command they were taken from, which itself stays
        // as it was.
        AText.insert(from, x + y);
    });
    auto drawing = PageProject();
    TPageReference* frame = Page(*drawing)->PageReference();
    ASSERT_NE(frame, nullptr);
    TBasePageRef* x = frame->XRef();
    // Three labels are counted up from "1", spaced by 10000 from X 20000. Label n stands at 20000
    // + (n - 1) * 10000, which gives 20000, 30000 and 40000, all at Y 5000.
    x->SetActive(true);
    x->SetUpCount(true);
    x->SetFirstRef(QStringLiteral("1"));
    x->SetNumber(3);
    x->SetSpacing(10000);
    x->SetPosition({20000, 5000});
    frame->YRef()->SetActive(false);
    const QByteArray file = Save(*drawing, QStringLiteral("frame.pro"));
    EXPECT_EQ(CountLines(file, ".XLab "), 3) << file.toStdString();
    // The first and the last label are enough to fix both the count direction and the spacing: two
    // steps of 10000 lie between 20000 and 40000.
    EXPECT_TRUE(file.contains("\r\n.XLab 1 20000 5000 "));
    EXPECT_TRUE(file.contains("\r\n.XLab 3 40000 5000 "));
    EXPECT_EQ(CountLines(file, ".YLab "), 0);
    // The frame must not be written twice, so there is no frame record beside the texts.
    EXPECT_EQ(CountLines(file, ".RefFrame"), 0);
}

// With NegScaleIsMirror a negative scale in a .Sym record means a mirrored symbol. The model keeps
// the scale positive and holds the mirroring as a flag, and the writer turns the flag back into a
// sign.
TEST_F(DrawingRecordCasesTest, NegativeScalesMirror)
{
    // The added field is number 21 with a default of 1, so it follows the last of the twenty
    // values that a .Sym record has in the other tests.
    UseDefinition({QStringLiteral("NegScaleIsMirror=Yes")}, [](QString& AText) {
        // Symbols get a Y scale after their last field.
        AText.replace(QStringLiteral(".ObjGrpID                 \"\"  20 1  N  0\n"),
                      QStringLiteral(".ObjGrpID                 \"\"  20 1  N  0\n"
                                     ".YScale                   \"\"  21 1  N  1\n"));
    });
    struct Case {
        const char* Direction;
        const char* Scale;
        const char* YScale;
        Integer ReadDirection;
        bool Mirrored;
    };
    // A negative first scale mirrors and leaves the direction alone. A negative Y scale mirrors
    // and also turns by half a turn: 2700 + 1800 = 4500, less a full turn of 3600, is 900. With
    // both scales positive the direction 900 is taken as it stands.
    const Case cases[] = {
        {"0", "-1", "1", 0, true},
        {"2700", "1", "-2", 900, true},
        {"900", "2", "1", 900, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Scale) + " " + c.YScale);
        auto drawing = PageProject();
        // The type has to be in the project before the record that names K.SYM is fed.
        AddType(*drawing);
        Feed(*drawing, OnePage({QStringLiteral(".Sym K.SYM 1000 2000 0 0 %1 1 0 0 0 %2 0 1 0 0 0 0 "
                                               "0 0 0 %3")
                                    .arg(QLatin1String(c.Direction), QLatin1String(c.Scale),
                                         QLatin1String(c.YScale)),
                                QStringLiteral(".EndSym")}));
        const TSymbols* symbols = Page(*drawing)->Symbols();
        ASSERT_EQ(symbols->Count(), 1);
        const TGdrSymbol* symbol = symbols->Symbol(0);
        EXPECT_EQ(symbol->Direction(), c.ReadDirection);
        EXPECT_EQ(symbol->HMirrored(), c.Mirrored);
        // The size comes from the first scale without its sign. In the second case the result is
        // 1, although the Y scale is -2.
        EXPECT_DOUBLE_EQ(symbol->Scale(), std::abs(QByteArray(c.Scale).toDouble()));
        // A mirrored symbol is written with its scale negated.
        const QByteArray file = Save(*drawing, QStringLiteral("mirror.pro"));
        const qsizetype at = file.indexOf("\r\n.Sym ");
        ASSERT_GE(at, 0);
        // The search string starts with the line end of the record before, so at + 2 is the start
        // of .Sym and the next carriage return is its end. Splitting at spaces puts the code at
        // index 0 and value n at index n.
        const QList<QByteArray> tokens =
            file.mid(at + 2, file.indexOf('\r', at + 2) - at - 2).split(' ');
        ASSERT_GT(tokens.size(), 11);
        const double scale = std::abs(QByteArray(c.Scale).toDouble());
        // Value 11 is the first scale. The second case was read with a positive first scale and a
        // negative Y scale, and it is written with -1 here: the mirroring goes out on this field
        // whichever field it came in on.
        EXPECT_DOUBLE_EQ(tokens[11].toDouble(), c.Mirrored ? -scale : scale);
    }
}

// A pin's text that equals the project's default is not written, and the reader fills the gap with
// the same default. One differing property is enough to bring the record back.
TEST_F(DrawingRecordCasesTest, DefaultPinTextsAreLeftOutOfProjects)
{
    auto drawing = PageProject();
    TGdrLibType* type = AddType(*drawing);
    // The pins and their texts come with the symbol when it is made of the type, so nothing has
    // been set on them when the first save counts no .PinLabel record.
    auto* symbol = new TGdrSymbol(type, true, true);
    symbol->SetPosition({10000, 10000, 0});
    Page(*drawing)->InsertSymbol(symbol);
    EXPECT_EQ(CountLines(Save(*drawing, QStringLiteral("pins.pro")), ".PinLabel "), 0);
    // A blank label in another colour than the default is written.
    symbol->Connections()->GetItem(1)->PinTexts()->GetPinText(tt_PinLabel)->SetPenIndex(4);
    const QByteArray file = Save(*drawing, QStringLiteral("pins.pro"));
    // Only the second pin's label was changed, so one record is expected and not one for each of
    // the two pins.
    EXPECT_EQ(CountLines(file, ".PinLabel "), 1);
    auto loaded = NewDrawing();
    Load(*loaded, QStringLiteral("pins.pro"));
    const TConnections* pins = Page(*loaded)->Symbols()->Symbol(0)->Connections();
    // The count is fixed before the pins are used by index. The pin without a label record must be
    // present too, as its pin record is written all the same.
    ASSERT_EQ(pins->Count(), 2);
    // The pin left out shows the default label.
    ASSERT_NE(pins->GetItem(0)->PinTexts()->GetPinText(tt_PinLabel), nullptr);
    EXPECT_EQ(pins->GetItem(0)->PinTexts()->GetPinText(tt_PinLabel)->PenIndex(),
              drawing->DefTexts()->GetText(tt_PinLabel)->PenIndex());
    // The pen must be on the second pin, not the first: the record goes back to the pin it was
    // written for.
    EXPECT_EQ(pins->GetItem(1)->PinTexts()->GetPinText(tt_PinLabel)->PenIndex(), 4u);
}

// A symbol text a project leaves out is blank at the default place and look, and reads back so,
// not as its library type's text: that came back after one load (a text the user had emptied,
// or the type's own look, which the next save then wrote).
namespace {

// The text blank, where and as the project's default text puts it about AAt.
void BlankAsDefault(TGdrText* AText, const TGdrText* ALook, const T3DLongPoint& AAt)
{
    // The position of a default text is an offset from its owner, while AText has a place on the
    // page. With AAt at 20000, 20000 and an offset of 0, -500 the text goes to 20000, 19500. The
    // text type is not changed, so the text stays in its slot.
    AText->SetTheText(String());
    AText->SetPosition({AAt.X + ALook->Position().X, AAt.Y + ALook->Position().Y, 0});
    AText->SetOrigin(ALook->Origin());
    AText->SetHeight(ALook->Height());
    AText->SetWidth(ALook->StoredWidth());
    AText->SetPenIndex(ALook->PenIndex());
    AText->SetTextOutLine(ALook->TextOutLine());
    AText->SetFontNo(ALook->FontNo());
}

} // namespace

TEST_F(DrawingRecordCasesTest, ALeftOutSymbolTextReadsBackAsTheDefault)
{
    // The first case gives the library type a text of its own, the second an empty text with its
    // own height. Neither may reach the symbol read back. A TypeHeight of 0 means that the height
    // the type was made with is kept.
    struct Case {
        const char* TypeText;
        Integer TypeHeight;
    };
    const Case cases[] = {{"Motor", 0}, {"", 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.TypeText);
        auto drawing = PageProject();
        TGdrLibType* type = AddType(*drawing);
        TGdrText* own = type->SymbolTexts()->GetSymbText(tt_SymbolFunction);
        own->SetTheText(QString::fromLatin1(c.TypeText));
        if (c.TypeHeight > 0)
            own->SetHeight(c.TypeHeight);
        // The type's text is changed before the symbol is made, so whatever the symbol takes over
        // from its type already differs from the project's default.
        auto* symbol = new TGdrSymbol(type, true, true);
        const T3DLongPoint at{20000, 20000, 0};
        symbol->SetPosition(at);
        Page(*drawing)->InsertSymbol(symbol);
        TGdrText* text = symbol->SymbolTexts()->GetSymbText(tt_SymbolFunction);
        // The default is looked up by the type the text itself carries, so the look copied is the
        // one belonging to this text and not to a neighbouring slot.
        const TGdrText* look = drawing->DefTexts()->GetText(Integer(text->TextType()));
        BlankAsDefault(text, look, at);
        const QByteArray file = Save(*drawing, QStringLiteral("left.pro"));
        auto loaded = PageProject();
        Load(*loaded, QStringLiteral("left.pro"));
        const TGdrText* read =
            Page(*loaded)->Symbols()->Symbol(0)->SymbolTexts()->GetSymbText(tt_SymbolFunction);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->TheText(), String());
        EXPECT_EQ(read->Height(), look->Height());
        // The second save must give the same bytes. This also catches a difference in a property
        // that the checks above do not name, such as the origin or the pen.
        EXPECT_EQ(Save(*loaded, QStringLiteral("left.pro")).toStdString(), file.toStdString());
    }
}

// A symbol or line freed during the load (a symbol block left open by the next symbol's, a page
// header the next one replaces, a line of one point) takes its points out of the page's join
// groups: the next pin of the same group number met the freed point.
TEST_F(DrawingRecordCasesTest, AFreedSymbolOrLineLeavesTheJoinGroups)
{
    // The sixth value of a pin record, 3 here, is the number of its join group. The last value of
    // a .pt record is the same number, so the point and the pins of this test all ask for group 3.
    const QString pin = QStringLiteral(".con %1 12000 0 0 0 3 0 \"\" 0 0 0");
    {
        auto drawing = PageProject();
        AddType(*drawing);
        // The polyline has a single point in group 3 and is dropped at .EndPoly. The symbol's pin
        // then asks for the same group.
        Feed(*drawing, OnePage({PolyRecord(0, 0, 0), QStringLiteral(".pt 0 1000 1000 0 3"),
                                QStringLiteral(".EndPoly"),
                                QStringLiteral(".Sym K.SYM 10000 10000 0 0 0 1 0 0 0 1 0 1 0 0 0 0 "
                                               "0 0 0"),
                                pin.arg(12000), QStringLiteral(".EndSym")}));
        EXPECT_FALSE(Page(*drawing)->HasLines());
        ASSERT_EQ(Page(*drawing)->Symbols()->Count(), 1);
        const TJoin* join = Page(*drawing)->Symbols()->Symbol(0)->Connections()->Last()->JointTo();
        ASSERT_NE(join, nullptr);
        // The pin must be alone in its group. A count of 2 would mean that the point of the
        // dropped polyline was still listed.
        EXPECT_EQ(join->Count(), 1);
    }
    // The two codes free the first symbol in different ways. A second .Sym arrives while the first
    // block is still open, and a second .Head1 block replaces a header that was finished.
    for (const char* code : {".Sym", ".Head1"}) {
        SCOPED_TRACE(code);
        auto drawing = PageProject();
        AddType(*drawing);
        const QString symbol = QLatin1String(code) +
                               QStringLiteral(" K.SYM %1 10000 0 0 0 1 0 0 0 1 0 1 0 0 0 0 0 0 0");
        // Skipping the dot of the code gives ".EndSym" and ".EndHead1".
        const QString end = QStringLiteral(".End") + QLatin1String(code + 1);
        QStringList records = {symbol.arg(10000), pin.arg(12000)};
        // Only the header's first block is closed. For .Sym the end is left out on purpose, as the
        // open block is the case to be tested.
        if (end != QStringLiteral(".EndSym"))
            records << end;
        records << symbol.arg(20000) << pin.arg(22000) << end;
        Feed(*drawing, OnePage(records));
        // A placed symbol is in the page's symbol list, a header is fetched by its number, 1 for
        // .Head1.
        const TGdrSymbol* kept = end == QStringLiteral(".EndSym")
                                     ? Page(*drawing)->Symbols()->Symbol(0)
                                     : Page(*drawing)->GetPageHeaders(1);
        ASSERT_NE(kept, nullptr);
        ASSERT_TRUE(kept->HasConnections());
        // Both blocks use the same type and group, so the position tells them apart: 20000 belongs
        // to the second.
        EXPECT_EQ(kept->Position().X, 20000);
        const TJoin* join = kept->Connections()->Last()->JointTo();
        ASSERT_NE(join, nullptr);
        // Both pins asked for group 3, but the first went with its symbol, so the second is the
        // one member left.
        EXPECT_EQ(join->Count(), 1);
    }
}

// A free pin's texts follow it as a symbol pin's do and are read back onto it: they were
// dropped, so the pin took the defaults of whenever it was read, and a project whose default
// texts came after the pin was changed by one load.
TEST_F(DrawingRecordCasesTest, AFreePinKeepsItsTexts)
{
    auto drawing = PageProject();
    auto* pin = new TConnection({30000, 10000, 0}, 1);
    // A pin made by hand has to be given its texts before they can be changed, and they are taken
    // from the project's defaults.
    pin->InitPinTexts(drawing->DefTexts());
    // One text differs from the default in its wording and another in its pen, so both kinds of
    // difference are tested.
    pin->PinTexts()->GetPinText(tt_PinLabel)->SetTheText(QStringLiteral("X1"));
    pin->PinTexts()->GetPinText(tt_PinFunction)->SetPenIndex(4);
    Page(*drawing)->InsertConnection(pin);
    Save(*drawing, QStringLiteral("pin.pro"));
    auto loaded = PageProject();
    Load(*loaded, QStringLiteral("pin.pro"));
    ASSERT_TRUE(Page(*loaded)->HasConnections());
    const TPinTexts* texts = Page(*loaded)->Connections()->Last()->PinTexts();
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(texts->GetPinText(tt_PinLabel)->TheText(), QStringLiteral("X1"));
    EXPECT_EQ(texts->GetPinText(tt_PinFunction)->PenIndex(), 4u);

    auto late = PageProject();
    // The pin record stands before the record that changes the default pin label to a height of
    // 450, so the pin is read while the old default is still in force.
    Feed(*late, OnePage({QStringLiteral(".con 30000 10000 0 20 1 0 0 \"\" 0 0 0"),
                         QString::fromUtf8(".DefText .PinLabel-¤¤ 0 0 0 450 0 0 6 5 0 0 0 0 0 0 "
                                           "0 0 0")}));
    // The file fed above is not the measure, as it is not in the writer's order. The first save
    // is, and a load and a second save must repeat it.
    const QByteArray first = Save(*late, QStringLiteral("late.pro"));
    auto again = PageProject();
    Load(*again, QStringLiteral("late.pro"));
    EXPECT_EQ(Save(*again, QStringLiteral("late.pro")).toStdString(), first.toStdString());
}

// A designation index that names no designation reads as none, so it is not written: a project
// is the same after one load. A sub name alone is written.
TEST_F(DrawingRecordCasesTest, ADesignationIndexNamingNothingIsNotWritten)
{
    auto drawing = PageProject();
    (void)drawing->SetReferenceIDs(std::make_unique<TReferenceIDs>(true));
    // The symbol is placed first and its name given a designation afterwards. Both are needed, as
    // the designation hangs on the name text of a symbol on the page.
    auto* symbol = new TGdrSymbol(AddType(*drawing), true, true);
    symbol->SetPosition({10000, 10000, 0});
    Page(*drawing)->InsertSymbol(symbol);
    // The designation and the sub name are members of TNameText, so the symbol's name has to be of
    // that class and not a plain text.
    auto* name = dynamic_cast<TNameText*>(symbol->SymbolTexts()->NameText());
    ASSERT_NE(name, nullptr);
    name->InitReferenceID();
    // The function aspect is present in the table but holds no designation. That is the state to
    // be tested: an entry exists, and it names nothing.
    name->ReferenceID()->Aspects()->AddOrSetValue(asFunction, nullptr);
    EXPECT_EQ(CountLines(Save(*drawing, QStringLiteral("ids.pro")), ".RefIdx "), 0);
    name->SetSubName(QStringLiteral("2"));
    const QByteArray file = Save(*drawing, QStringLiteral("ids.pro"));
    // The three indexes are 0 because none of them names a designation, and the sub name follows.
    // The line end in the search string makes sure that the record stops there.
    EXPECT_TRUE(file.contains("\r\n.RefIdx 0 0 0 2\r\n")) << file.toStdString();
    auto loaded = NewDrawing();
    Load(*loaded, QStringLiteral("ids.pro"));
    EXPECT_EQ(Save(*loaded, QStringLiteral("ids.pro")).toStdString(), file.toStdString());
}

// A symbol block without a name record takes its library type's name, and a designation index
// read before the block's end belongs to that name.
TEST_F(DrawingRecordCasesTest, ADesignationIndexReachesANameTheFileLeavesOut)
{
    auto drawing = PageProject();
    AddType(*drawing);
    // The block has no name record between .Sym and .EndSym, so when .RefIdx is read the symbol
    // has no name from the file to which the sub name 7 could go.
    Feed(*drawing,
         OnePage({QStringLiteral(".Sym K.SYM 10000 10000 0 0 0 1 0 0 0 1 0 1 0 0 0 0 0 0 0"),
                  QStringLiteral(".RefIdx 0 0 0 7"), QStringLiteral(".EndSym")}));
    ASSERT_EQ(Page(*drawing)->Symbols()->Count(), 1);
    const TGdrSymbol* symbol = Page(*drawing)->Symbols()->Symbol(0);
    ASSERT_NE(symbol->SymbolTexts(), nullptr);
    auto* name = dynamic_cast<TNameText*>(symbol->SymbolTexts()->NameText());
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->SubName(), QStringLiteral("7"));
    // The name that was supplied must belong to this symbol, not to the library type it was taken
    // from.
    EXPECT_EQ(name->Owner(), symbol);
}

// A blank name at the default place and look whose designation names nothing is left out like
// one without designation: the writer does not write the empty designation, so a name written
// for it read back as one to leave out, and the project changed after one load.
TEST_F(DrawingRecordCasesTest, ABlankNameWithAnEmptyDesignationIsLeftOut)
{
    auto drawing = PageProject();
    (void)drawing->SetReferenceIDs(std::make_unique<TReferenceIDs>(true));
    auto* symbol = new TGdrSymbol(AddType(*drawing), true, true);
    const T3DLongPoint at{10000, 10000, 0};
    symbol->SetPosition(at);
    Page(*drawing)->InsertSymbol(symbol);
    auto* name = dynamic_cast<TNameText*>(symbol->SymbolTexts()->NameText());
    ASSERT_NE(name, nullptr);
    // Once the name is blank and looks like the default, nothing is left in it that would need a
    // record. The designation added later is then the only thing that could bring one back.
    BlankAsDefault(name, drawing->DefTexts()->GetText(Integer(name->TextType())), at);
    // This save, made before the name has a designation, is the measure for the one that follows.
    const QByteArray without = Save(*drawing, QStringLiteral("blank.pro"));
    name->InitReferenceID();
    // The aspect is entered with no designation behind it, so the name now owns a designation
    // object that says nothing.
    name->ReferenceID()->Aspects()->AddOrSetValue(asFunction, nullptr);
    const QByteArray file = Save(*drawing, QStringLiteral("blank.pro"));
    // Comparing whole files shows that neither a name record nor a designation record was added.
    EXPECT_EQ(file.toStdString(), without.toStdString());
    auto loaded = NewDrawing();
    Load(*loaded, QStringLiteral("blank.pro"));
    EXPECT_EQ(Save(*loaded, QStringLiteral("blank.pro")).toStdString(), file.toStdString());
}

// A library type that only a symbol's reference names (its contact figure) is written with the
// project, so the reference finds it again.
TEST_F(DrawingRecordCasesTest, ALibraryTypeOnlyAReferenceNamesIsWritten)
{
    auto drawing = PageProject();
    // No symbol is placed of FIG.SYM. The only way to it is the reference made below.
    TGdrLibType* figure = drawing->LibTypes()->InsertLibType(
        MakeGeneratedLibType(*drawing->DefTexts(), QStringLiteral("FIG.SYM"), 2), false);
    auto* symbol = new TGdrSymbol(AddType(*drawing), true, true);
    symbol->SetPosition({10000, 10000, 0});
    auto* reference = new TReference(nullptr);
    // The figure is set on the reference, which is then given to the symbol, so the writer reaches
    // the type through page, symbol and reference.
    reference->SetIOLibType(figure);
    symbol->SetReference(reference);
    Page(*drawing)->InsertSymbol(symbol);
    const QByteArray file = Save(*drawing, QStringLiteral("figure.pro"));
    // The space after the name keeps a longer name with the same beginning from being counted, and
    // the count of 1 excludes a type written twice.
    EXPECT_EQ(CountLines(file, ".KvnCADSymbol FIG.SYM "), 1) << file.toStdString();
    auto loaded = NewDrawing();
    Load(*loaded, QStringLiteral("figure.pro"));
    ASSERT_EQ(Page(*loaded)->Symbols()->Count(), 1);
    const TReference* read = Page(*loaded)->Symbols()->Symbol(0)->Reference();
    ASSERT_NE(read, nullptr);
    // The reference is stored with the name or number of its type, so a pointer here shows that
    // the type was read and found again.
    ASSERT_NE(read->LibType(), nullptr);
    EXPECT_EQ(read->LibType()->LibName(), QStringLiteral("FIG.SYM"));
    EXPECT_EQ(Save(*loaded, QStringLiteral("figure.pro")).toStdString(), file.toStdString());
}

// A contact-list entry names its library type by its number among the types written: a type
// no page uses is not written, even when marked before the save (a symbol made of it and
// dropped marks it), and must not shift the number.
TEST_F(DrawingRecordCasesTest, AContactEntryNamesItsTypeAmongTheTypesWritten)
{
    auto drawing = PageProject();
    // The unused type is inserted ahead of the two others and marked as used by hand. If it were
    // counted, the number of each type after it would be one too high.
    drawing->LibTypes()
        ->InsertLibType(MakeGeneratedLibType(*drawing->DefTexts(), QStringLiteral("UNUSED.SYM"), 2),
                        false)
        ->SetUsed(true);
    TGdrLibType* coil = AddType(*drawing);
    TGdrLibType* figure = drawing->LibTypes()->InsertLibType(
        MakeGeneratedLibType(*drawing->DefTexts(), QStringLiteral("FIG.SYM"), 2), false);
    auto* symbol = new TGdrSymbol(coil, true, true);
    symbol->SetPosition({10000, 10000, 0});
    Page(*drawing)->InsertSymbol(symbol);
    auto* reference = new TReference(symbol);
    // The contact list, the figure and the kind of reference go together: the list object below is
    // read back through the same reference.
    reference->SetIORefType(rt_FixedContactRef);
    reference->SetIOLibType(figure);
    auto* list = new TRefContactList();
    // The entry names the page, the symbol and the figure. The figure is the type whose number is
    // at stake.
    list->AddRefToList(Page(*drawing), symbol, figure, QStringLiteral("1,11"),
                       QStringLiteral("1.1"), 0, 1);
    reference->SetIORefObject(list);
    symbol->SetReference(reference);
    const QByteArray file = Save(*drawing, QStringLiteral("contacts.pro"));
    // The mark set above must not be enough: no page uses the type, so it is left out of the file.
    EXPECT_EQ(CountLines(file, ".KvnCADSymbol UNUSED.SYM "), 0);
    EXPECT_TRUE(file.contains("\r\n.CList 1 1 2 1,11, ")) << file.toStdString();
    auto loaded = NewDrawing();
    Load(*loaded, QStringLiteral("contacts.pro"));
    const TReference* read = Page(*loaded)->Symbols()->Symbol(0)->Reference();
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->RefContactListObject(), nullptr);
    // The size is checked before front() is used, which needs a list that is not empty.
    ASSERT_EQ(read->RefContactListObject()->RefList().size(), 1u);
    const TGdrLibType* type = read->RefContactListObject()->RefList().front()->LibType();
    ASSERT_NE(type, nullptr);
    // A number shifted by the unused type would give another type here or none at all.
    EXPECT_EQ(type->LibName(), QStringLiteral("FIG.SYM"));
    EXPECT_EQ(Save(*loaded, QStringLiteral("contacts.pro")).toStdString(), file.toStdString());
}

// A symbol block with two symbol references (a damaged file) keeps the second; the first is
// freed (clean under the leak checker).
TEST_F(DrawingRecordCasesTest, ASecondSymbolReferenceReplacesTheFirst)
{
    auto drawing = PageProject();
    auto* symbol = new TGdrSymbol(AddType(*drawing), true, true);
    symbol->SetPosition({10000, 10000, 0});
    // The reference is made by the ordinary writer first, so the file differs from a good one in
    // the doubled record alone.
    auto* reference = new TReference(symbol);
    reference->SetIORefType(rt_SingleRef);
    symbol->SetReference(reference);
    Page(*drawing)->InsertSymbol(symbol);
    QString file = QString::fromUtf8(Save(*drawing, QStringLiteral("twice.pro")));
    const int at = file.indexOf(QLatin1String("\r\n.SRef "));
    ASSERT_GE(at, 0) << file.toStdString();
    // The search begins after the record's own leading line end, otherwise it would find that one
    // and the piece cut out would be empty.
    const int end = file.indexOf(QLatin1String("\r\n"), at + 2);
    QString second = file.mid(at, end - at);
    // The copy gets another kind of reference, rt_None in place of rt_SingleRef, so the result
    // shows which of the two was kept. The kind is the first value of the record.
    second.replace(QStringLiteral(".SRef %1 ").arg(int(rt_SingleRef)),
                   QStringLiteral(".SRef %1 ").arg(int(rt_None)));
    // The copy starts with a line end and has none at its close, so inserting it at the end of the
    // first record leaves every line whole.
    file.insert(end, second);
    // The damaged text replaces the saved file under the same name, and the load below reads that.
    FDir.Write(QStringLiteral("twice.pro"), file.toUtf8());
    auto loaded = NewDrawing();
    Load(*loaded, QStringLiteral("twice.pro"));
    ASSERT_EQ(Page(*loaded)->Symbols()->Count(), 1);
    const TReference* read = Page(*loaded)->Symbols()->Symbol(0)->Reference();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->RefType(), rt_None);
}

// Numbers that no value of an enumeration has (a text's frame, a symbol's plane) read as its
// default.
TEST_F(DrawingRecordCasesTest, NumbersOutsideAnEnumerationReadAsItsDefault)
{
    auto drawing = PageProject();
    auto* symbol = new TGdrSymbol(AddType(*drawing), true, true);
    symbol->SetPosition({10000, 10000, 0});
    Page(*drawing)->InsertSymbol(symbol);
    // The text is a single letter, so splitting its record at spaces gives one element for each
    // value.
    auto* text = new TGdrText(QStringLiteral("x"), 0, 250, 0, to_LB, 0, {0, 0, 0});
    text->SetTextType(tt_FreeText);
    Page(*drawing)->InsertText(text);
    QStringList lines =
        QString::fromUtf8(Save(*drawing, QStringLiteral("enum.pro"))).split(QStringLiteral("\r\n"));
    int changed = 0;
    for (QString& line : lines) {
        // Both fields are the twelfth of their record.
        if (!line.startsWith(QLatin1String(".Text ")) && !line.startsWith(QLatin1String(".Sym ")))
            continue;
        // The code is element 0, so element 12 is the twelfth value. The size check above the
        // change keeps a short record from being indexed past its end.
        QStringList fields = line.split(u' ');
        ASSERT_GT(fields.size(), 12) << line.toStdString();
        fields[12] = QStringLiteral("129500");
        line = fields.join(u' ');
        // Counting the changed lines proves that exactly the one text and the one symbol were
        // found. Without it the test would pass on a file in which nothing was altered.
        ++changed;
    }
    ASSERT_EQ(changed, 2);
    FDir.Write(QStringLiteral("enum.pro"), lines.join(QStringLiteral("\r\n")).toUtf8());
    auto loaded = NewDrawing();
    Load(*loaded, QStringLiteral("enum.pro"));
    ASSERT_EQ(Page(*loaded)->Texts()->Count(), 1);
    EXPECT_EQ(Page(*loaded)->Texts()->Items(0)->TextOutLine(), tb_None);
    ASSERT_EQ(Page(*loaded)->Symbols()->Count(), 1);
    EXPECT_EQ(Page(*loaded)->Symbols()->Symbol(0)->Orientation(), d_XY);
}

// Two conversions by file version: the status bits and distance of lines, and the status of data
// fields. Each case gives the version with the file and compares what the model holds after
// reading.
TEST_F(DrawingRecordCasesTest, OldFilesConvertLineAndFieldBits)
{
    // Before 4.10 only the box and fill styles keep bits 16 and 32 and their distance.
    auto drawing = PageProject();
    // The flag is set by hand beside the version given to Feed, and taken back afterwards so that
    // the later files in this test are read without it.
    FIo->LessThanVersion410 = true;
    const QStringList points = {QStringLiteral(".pt 0 0 0 0 0"), QStringLiteral(".pt 0 1000 0 0 0"),
                                QStringLiteral(".EndPoly")};
    // 48 is 16 + 32, the two bits in question. The first polyline has a plain solid style and adds
    // the electrical bit, the second is a box. Both carry a distance of 500.
    QStringList records = {PolyRecord(48 | gl_Electrical, ls_Solid, 500)};
    records << points << PolyRecord(48, ls_SolidBox, 500) << points;
    Feed(*drawing, OnePage(records), QStringLiteral("4.09"));
    FIo->LessThanVersion410 = false;
    const TLines* lines = Page(*drawing)->Lines();
    ASSERT_EQ(lines->Count(), 2);
    // The plain line loses bits 16 and 32 and its distance and keeps the electrical bit. The box
    // keeps all that it was given.
    EXPECT_EQ(lines->Line(0)->Status(), gl_Electrical);
    EXPECT_EQ(lines->Line(0)->Distance(), 0);
    EXPECT_EQ(lines->Line(1)->Status(), 48u);
    EXPECT_EQ(lines->Line(1)->Distance(), 500);

    struct Case {
        const char* Version;
        int Number;
        Word Status;
        bool KeepsLineBreaks;
        Word Expected;
    };
    // The pairs lie on both sides of a border. Number 44 keeps line breaks at 3.50 and not at
    // 3.51, and its neighbour 43 does not even at 3.50. At 6.50 the bit 0x100 becomes 0x800. At
    // 7.00 number 260 gets 0x8000 added to 0x800, while a lone 0x8000 is dropped. At 7.10 0x800 is
    // left alone.
    const Case cases[] = {
        {"3.50", 43, 0, false, 0},           {"3.50", 44, 0, true, 0},
        {"3.51", 44, 0, false, 0},           {"6.50", 28, 0x100, false, 0x800},
        {"7.00", 260, 0x800, false, 0x8800}, {"7.00", 260, 0x8000, false, 0},
        {"7.10", 260, 0x800, false, 0x800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Version) + " " + std::to_string(c.Number));
        auto fields = PageProject();
        // The .FData record follows the .DField record and fills in the field just made: the
        // status is its third value and the number its fifth.
        Feed(
            *fields,
            OnePage({QStringLiteral(".DField \"\" 0 0 0 250 0 0 0 0 0 0 0 0 0 0 0 0 0"),
                     QStringLiteral(".FData \"\" ' ' %1 \"\" %2 v 0").arg(c.Status).arg(c.Number)}),
            QLatin1String(c.Version));
        ASSERT_NE(Page(*fields)->DataFields(), nullptr);
        const TDataField* field = Page(*fields)->DataFields()->GetItem(0);
        EXPECT_EQ(field->KeepLineBreak(), c.KeepsLineBreaks);
        // The bit for line breaks is taken out before the comparison, as the check above covers
        // it. What remains is the status after the conversion.
        EXPECT_EQ(field->DataStatus() & ~ds_KeepLineBreak, c.Expected);
        EXPECT_EQ(field->DataNo(), c.Number);
    }
}

// A polyline takes at most MaxLinePoints points. The surplus is left out, the load goes on, and
// the warning names the line of the file where it happened.
TEST_F(DrawingRecordCasesTest, PointsBeyondALinesLimitAreNamed)
{
    auto drawing = PageProject();
    QStringList records = {PolyRecord(0, ls_Solid, 0)};
    for (int i = 0; i < MaxLinePoints + 1; ++i)
        records << QStringLiteral(".pt 0 %1 0 0 0").arg(i * 100);
    records << QStringLiteral(".EndPoly");
    Feed(*drawing, OnePage(records));
    ASSERT_EQ(Page(*drawing)->Lines()->Count(), 1);
    // The line is kept with the points that fit: only the last one is missing.
    EXPECT_EQ(Page(*drawing)->Lines()->Line(0)->Count(), MaxLinePoints);
    // Line 1 is the project, 2 the page, 3 the polyline: the last point is line 1028.
    EXPECT_TRUE(FWarnings.contains(QLatin1String("1028"))) << FWarnings.toStdString();
}

// A number too large for its field is an error and ends the load, other than a number outside an
// enumeration, which gives the default. The message names the record, the field and the value as
// written.
TEST_F(DrawingRecordCasesTest, ValuesOutOfRangeEndTheLoadNamingTheirPlace)
{
    struct Case {
        QString Record;
        const char* Named;
    };
    // 70000 is above 65535, 256 is one above 255, 4294967296 is 2 to the power of 32 and so one
    // above the largest 32-bit number, and 300 is above 255. The texts differ from a good record
    // in that one value.
    const Case cases[] = {
        {QStringLiteral(".Text x 0 0 0 70000 0 0 0 0 0") + TextTail,
         ".Text: .TextHeight \"70000\""},
        {QStringLiteral(".Text x 0 0 0 250 0 0 0 0 256") + TextTail, ".Text: .Layer \"256\""},
        {QStringLiteral(".Text x 0 0 0 250 0 0 0 0 0 4294967296 0 0 0 0 0 0 0"),
         ".Text: .Status \"4294967296\""},
        {PolyRecord(0, ls_Solid, 0, 300) + QStringLiteral("\n.pt 0 0 0 0 0\n.EndPoly"),
         ".Poly: .Pattern \"300\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Named);
        auto drawing = PageProject();
        QStringList records = {QStringLiteral(".Text before 0 0 0 250 0 0 0 0 0") + TextTail};
        // The polyline case holds three lines in one string and is split here so that each is a
        // line of the file. The fault is in its first line, so the line number is 4 for all cases.
        records << c.Record.split(u'\n');
        records << QStringLiteral(".Text after 0 0 0 250 0 0 0 0 0") + TextTail;
        Feed(*drawing, OnePage(records));
        EXPECT_TRUE(FIo->AbortLoading());
        EXPECT_TRUE(FIo->RecordError().contains(QLatin1String(c.Named)))
            << FIo->RecordError().toStdString();
        EXPECT_TRUE(FIo->RecordError().contains(QLatin1String("line 4")));
        EXPECT_EQ(FIo->ErrorLine(), 4);
        // What was read before stays; nothing after is read.
        ASSERT_NE(Page(*drawing)->Texts(), nullptr);
        // The one text is "before". The faulty text is not kept, and "after" is not reached.
        EXPECT_EQ(Page(*drawing)->Texts()->Count(), 1);
    }
}

// The second value of a .Picture record decides what is made: 2 gives an OLE object, 128 a picture
// held in the project, and 0 a picture linked to a file. Only the linked one is looked for on
// disk.
TEST_F(DrawingRecordCasesTest, PictureRecordsMakeTheirKindAndNameMissingFiles)
{
    auto drawing = PageProject();
    // After the name and the kind come X 1000, Y 2000, a 0, the height 40000, the width 60000 and
    // the group 3. The values differ from each other, so two that changed places would be noticed.
    const QString tail = QStringLiteral(" 1000 2000 0 40000 60000 3");
    Feed(*drawing, OnePage({QStringLiteral(".Picture chart.ole 2") + tail,
                            QStringLiteral(".Picture kept.bmp 128") + tail,
                            QStringLiteral(".Picture gone.bmp 0") + tail,
                            QStringLiteral(".Picture \"\" 0") + tail}));
    const TExtObjs* pictures = Page(*drawing)->Pictures();
    ASSERT_NE(pictures, nullptr);
    // Four records make three pictures: the one with an empty name gives none.
    ASSERT_EQ(pictures->Count(), 3);
    EXPECT_NE(dynamic_cast<const TOleObj*>(pictures->Items(0)), nullptr);
    EXPECT_EQ(pictures->Items(0)->Filename(), QStringLiteral("chart.ole"));
    // Not linked: not loaded here, and no warning for it.
    EXPECT_NE(dynamic_cast<const TDynBitPicture*>(pictures->Items(1)), nullptr);
    EXPECT_TRUE(pictures->Items(1)->EmbeddedPicture());
    // A linked file that is not there is named; the picture stays.
    EXPECT_FALSE(pictures->Items(2)->ValidPicture());
    EXPECT_TRUE(FWarnings.contains(QLatin1String("gone.bmp"))) << FWarnings.toStdString();
    EXPECT_FALSE(FWarnings.contains(QLatin1String("kept.bmp")));
    // The pictures share their place, size and group whatever their kind, and the one whose file
    // is missing has them as well.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pictures->Items(i)->Position().Y, 2000);
        EXPECT_EQ(pictures->Items(i)->Height(), 40000);
        EXPECT_EQ(pictures->Items(i)->Width(), 60000);
        EXPECT_EQ(pictures->Items(i)->ObjGrpID(), 3);
    }
    // The kind and the measures are written as they were read, so a project can be saved where the
    // picture files are not at hand.
    const QByteArray file = Save(*drawing, QStringLiteral("pictures.pro"));
    EXPECT_TRUE(file.contains("\r\n.Picture chart.ole 2 1000 2000 0 40000 60000 3\r\n"))
        << file.toStdString();
    EXPECT_TRUE(file.contains("\r\n.Picture kept.bmp 128 1000 2000 0 40000 60000 3\r\n"));
}

// Contact references, the page reference frame, layer names and layer modes go through a save and
// a load. The second save is compared with the first as a whole.
TEST_F(DrawingRecordCasesTest, SetupRecordsRoundTrip)
{
    auto drawing = PageProject();
    // The contact settings belong to the project and the frame below to the page, so they travel
    // in different records.
    TContactRefData* contacts = drawing->ContactRef();
    ASSERT_NE(contacts, nullptr);
    contacts->SetContactRefOn(true);
    contacts->SetPinTextPos(to_RB);
    contacts->SetPinNameHeight(20);
    contacts->SetRefTextPos(to_CT);
    contacts->SetRefSymbolWidth(12000);
    contacts->SetRefSymbolDist(1500);
    TPageReference* frame = Page(*drawing)->PageReference();
    ASSERT_NE(frame, nullptr);
    frame->SetMainRef(TMainRefDir(1));
    // The X axis is active and filled in completely. On the Y axis only the first label and the
    // reference position are set, and both must come back too.
    frame->XRef()->SetActive(true);
    frame->XRef()->SetFirstRef(QStringLiteral("1"));
    frame->XRef()->SetSpacing(25000);
    frame->XRef()->SetNumber(16);
    frame->XRef()->SetPosition({10000, 290000});
    frame->YRef()->SetFirstRef(QStringLiteral("A"));
    frame->YRef()->SetRefPosition(4000);
    (void)drawing->SetLayNames(std::make_unique<TStringList>());
    // Without settings the default layer name is "Layer".
    const QString layer = Defs() ? Defs()->DefaultLayerName() : QStringLiteral("Layer");
    // There is one name for each layer number from 0 to 255, and its place in the list is the
    // number. "Layer 7" is thus at index 7.
    for (int n = 0; n < 256; ++n)
        drawing->LayNames()->Add(layer + QStringLiteral(" %1").arg(n));
    drawing->LayNames()->SetStrings(2, QStringLiteral("Wires"));
    // All layers get mode 2, the visible and inactive one, before two are changed. Layer 2 then
    // differs in name and mode and layer 7 in its mode alone, which makes the two .Layer records
    // expected. Filling after the changes would wipe them out.
    drawing->LayControl.LaysModes.fill(2);
    drawing->LayControl.LaysModes[2] = 3;
    drawing->LayControl.LaysModes[7] = 0;

    const QByteArray file = Save(*drawing, QStringLiteral("setup.pro"));
    // Visible, inactive layers of their default name are left out.
    EXPECT_EQ(CountLines(file, ".Layer "), 2) << file.toStdString();
    auto loaded = PageProject();
    // A new project's layers start visible and inactive, as the settings make them.
    loaded->LayControl.LaysModes.fill(2);
    Load(*loaded, QStringLiteral("setup.pro"));
    const TContactRefData* read = loaded->ContactRef();
    EXPECT_TRUE(read->ContactRefOn());
    EXPECT_EQ(read->PinTextPos(), to_RB);
    EXPECT_EQ(read->PinNameHeight(), 20);
    EXPECT_EQ(read->RefTextPos(), to_CT);
    EXPECT_EQ(read->RefSymbolWidth(), 12000);
    EXPECT_EQ(read->RefSymbolDist(), 1500);
    const TPageReference* back = Page(*loaded)->PageReference();
    EXPECT_EQ(int(back->MainRef()), 1);
    EXPECT_TRUE(back->XRef()->Active());
    EXPECT_EQ(back->XRef()->FirstRef(), QStringLiteral("1"));
    EXPECT_EQ(back->XRef()->Spacing(), 25000);
    EXPECT_EQ(back->XRef()->Number(), 16);
    EXPECT_EQ(back->XRef()->Position().Y, 290000);
    EXPECT_EQ(back->YRef()->FirstRef(), QStringLiteral("A"));
    EXPECT_EQ(back->YRef()->RefPosition(), 4000);
    ASSERT_NE(loaded->LayNames(), nullptr);
    // The name and the mode of layer 2 come from the same record. Layer 7 has a default name but
    // was written for its mode, so both reasons for a record are covered.
    EXPECT_EQ(loaded->LayNames()->Strings(2), QStringLiteral("Wires"));
    EXPECT_EQ(loaded->LayControl.LaysModes[2], 3);
    EXPECT_EQ(loaded->LayControl.LaysModes[7], 0);
    EXPECT_EQ(Save(*loaded, QStringLiteral("setup.pro")).toStdString(), file.toStdString());
}

// A .Layer record with the number 0 has no number of its own and takes the next layer in turn. The
// records stand in the project outside any page, so the lines are written out here.
TEST_F(DrawingRecordCasesTest, LayerRecordsWithoutNumberCountUp)
{
    auto drawing = PageProject();
    // A takes layer 0 and B layer 1. The number 300 lies beyond 255, the last layer, and the
    // record for layer 9 has a number but an empty name.
    Feed(*drawing, {QStringLiteral(".KvnCADProject x V17.0 1"), QStringLiteral(".Layer 0 A 3"),
                    QStringLiteral(".Layer 0 B 2"), QStringLiteral(".Layer 300 C 2"),
                    QStringLiteral(".Layer 9 \"\" 2"), QStringLiteral(".EndProject")});
    ASSERT_NE(drawing->LayNames(), nullptr);
    EXPECT_EQ(drawing->LayNames()->Strings(0), QStringLiteral("A"));
    EXPECT_EQ(drawing->LayNames()->Strings(1), QStringLiteral("B"));
    // The mode goes to the same counted layer as the name: 2 from the record of B is on layer 1.
    EXPECT_EQ(drawing->LayControl.LaysModes[1], 2);
    // An empty name in the record does not leave the layer without one.
    EXPECT_NE(drawing->LayNames()->Strings(9), QString());
}

// The rows and columns of the database data are saved with the project through an object made by a
// factory that the test puts in. If the columns cannot be collected, the save still succeeds with
// an empty record and one line in the log.
TEST_F(DrawingRecordCasesTest, DatabaseRowsTravelAndAFailedCollectionWritesNoColumns)
{
    // The factory and the log sink are settings of the whole program. They are set before the
    // projects are made, so both the saved and the loaded project have the test's data object.
    SetDatabaseDataFactory([](TObject*) { return std::make_unique<TTestDatabaseData>(); });
    QStringList log;
    SetLogSink([&log](const String& ALine) { log << ALine; });
    auto drawing = PageProject();
    // The cast reaches the fields of the test class. The assertion shows that the factory above
    // made the object.
    auto* data = dynamic_cast<TTestDatabaseData*>(drawing->DatabaseData());
    ASSERT_NE(data, nullptr);
    // One row holds a space in "T 1", so the rows also test that such a value comes back in one
    // piece.
    data->Columns = {QStringLiteral("Article"), QStringLiteral("Type")};
    data->Assigned = QStringLiteral("1;2");
    data->Rows = {QStringLiteral("A1|T 1"), QStringLiteral("A2|T2")};
    const QByteArray file = Save(*drawing, QStringLiteral("db.pro"));
    EXPECT_TRUE(file.contains("\r\n.DbColumns Article;Type\r\n.DbIndex 1;2\r\n"));
    auto loaded = PageProject();
    Load(*loaded, QStringLiteral("db.pro"));
    const auto* read = dynamic_cast<TTestDatabaseData*>(loaded->DatabaseData());
    EXPECT_EQ(read->Columns, data->Columns);
    EXPECT_EQ(read->Assigned, data->Assigned);
    EXPECT_EQ(read->Rows, data->Rows);
    // The log is still empty after a good save and load, so the one line counted below comes from
    // the failed collection.
    EXPECT_TRUE(log.isEmpty());

    // From here on the data object refuses to collect its columns. The project is the same one
    // that was just saved without trouble.
    data->Collectable = false;
    const QByteArray none = Save(*drawing, QStringLiteral("db.pro"));
    // The column record is written with an empty value and is not left out.
    EXPECT_TRUE(none.contains("\r\n.DbColumns \"\"\r\n")) << none.toStdString();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log.first().contains(QLatin1String("db.pro")));
    // The sink refers to the local list, which ends with the test. It is taken out here, and the
    // factory with it, so that later tests do not meet either.
    SetLogSink({});
    SetDatabaseDataFactory({});
}

// The project's default texts are saved with their look, whether they show, their upper-case
// setting and their format. Two further files test the pens of an older version and a record that
// belongs to no text.
TEST_F(DrawingRecordCasesTest, DefaultTextSettingsRoundTrip)
{
    auto drawing = PageProject();
    TDefTexts* defaults = drawing->DefTexts();
    defaults->GetText(tt_SymbolName)->SetHeight(350);
    defaults->GetText(tt_SymbolName)->SetPenIndex(4);
    defaults->GetText(tt_PinLabel)->SetOrigin(to_RT);
    defaults->GetText(tt_LineName)->SetDirection(900);
    // All texts are made visible first and one is then hidden, so the hidden one stands out
    // against known neighbours.
    drawing->VisibleTexts.fill(true);
    drawing->VisibleTexts[tt_SymbolArticle] = false;
    drawing->UpperCaseTexts[tt_SymbolName] = true;
    drawing->TextFormats[tt_SymbolType] = QStringLiteral("%T");
    const QByteArray file = Save(*drawing, QStringLiteral("defaults.pro"));
    // The value names the text's record, whether it shows, and its format.
    EXPECT_TRUE(file.contains("\r\n.DefText .NAME+\xC2\xA4\xC2\xA4 0 0 0 350 "))
        << file.toStdString();
    // The sign after the name is + for a text that shows and - for a hidden one. The format stands
    // between two currency signs, which are the bytes C2 A4 in UTF-8. The upper-case setting is in
    // the name itself: .NAME is written in capitals, .Type is not.
    EXPECT_TRUE(file.contains("\r\n.DefText .Type+\xC2\xA4%T\xC2\xA4 "));
    EXPECT_TRUE(file.contains("\r\n.DefText .Article-\xC2\xA4\xC2\xA4 "));
    auto loaded = PageProject();
    Load(*loaded, QStringLiteral("defaults.pro"));
    const TDefTexts* read = loaded->DefTexts();
    EXPECT_EQ(read->GetText(tt_SymbolName)->Height(), 350);
    EXPECT_EQ(read->GetText(tt_SymbolName)->PenIndex(), 4u);
    EXPECT_EQ(read->GetText(tt_PinLabel)->Origin(), to_RT);
    EXPECT_EQ(read->GetText(tt_LineName)->Direction(), 900);
    // Each setting is checked on a text that has it and on one that does not, so reading one value
    // into all texts would fail.
    EXPECT_FALSE(loaded->VisibleTexts[tt_SymbolArticle]);
    EXPECT_TRUE(loaded->VisibleTexts[tt_SymbolType]);
    EXPECT_TRUE(loaded->UpperCaseTexts[tt_SymbolName]);
    EXPECT_FALSE(loaded->UpperCaseTexts[tt_SymbolType]);
    EXPECT_EQ(loaded->TextFormats[tt_SymbolType], QStringLiteral("%T"));
    EXPECT_EQ(Save(*loaded, QStringLiteral("defaults.pro")).toStdString(), file.toStdString());

    // Files before V16.5 give pens by number in the old colour table.
    auto old = PageProject();
    // The pen is the 2 in the ninth value. The version is both in the header and given to Feed, as
    // the conversion depends on it.
    Feed(*old,
         {QStringLiteral(".KvnCADProject x V16.0 1"),
          QStringLiteral(".DefText .Type+\xC2\xA4\xC2\xA4 0 0 0 250 0 0 0 2 0 0 0 0 0 0 0 0 0"),
          QStringLiteral(".EndProject")},
         QStringLiteral("V16.0"));
    // Number 2 of the old table is the colour 0x00FF00, a pure green, and the pen holds the colour
    // and no longer the number.
    EXPECT_EQ(old->DefTexts()->GetText(tt_SymbolType)->PenIndex(), 0x00FF00u);

    // A value that names no text record changes nothing.
    auto other = PageProject();
    Feed(*other,
         {QStringLiteral(".KvnCADProject x V17.0 1"),
          QStringLiteral(".DefText .Page+\xC2\xA4\xC2\xA4 0 0 0 999 0 0 0 0 0 0 0 0 0 0 0 0 0"),
          QStringLiteral(".EndProject")});
    // The height 999 in the record must not be found on any default text, so all types are
    // searched and not only those near the one named.
    for (int type = tt_FreeText; type < MainTextTypeCount; ++type)
        EXPECT_NE(other->DefTexts()->GetText(type)->Height(), 999);
}

// A part of a project saved as a drawing of its own carries only the questions its pages ask. A
// question is asked where a data field on the header names it. A full save writes them all.
TEST_F(DrawingRecordCasesTest, SubDrawingsKeepTheQuestionsTheirHeadersAsk)
{
    auto drawing = PageProject();
    TGdrLibType* header = AddType(*drawing);
    // The fields go into a list that is given to the type first, and InsertText adds to it.
    header->SetDataFields(new TDataFields());
    for (const auto& [number, question] : {std::pair{10, "Customer"}, std::pair{20, "Drawn by"}}) {
        auto* field = new TDataField(QString::fromUtf8(question), 0, 250, 0, to_LB, 0, {});
        field->SetTextType(tt_DataField);
        // The number makes the field ask for something: 10 stands with the project question
        // "Customer" and 20 with the page question "Drawn by".
        field->SetDataNo(number);
        header->InsertText(field);
    }
    (void)Page(*drawing)->SetPageHeaders(1, new TGdrSymbol(header, true, true));
    // Questions and answers are two lists that belong together by index, so both are added to in
    // the same step. "Customer" is asked by the header, "Unused" is not.
    for (const char* ask : {"Customer", "Unused"}) {
        drawing->ProjectAskData()->Add(QString::fromUtf8(ask));
        drawing->ProjectUserData()->Add(QStringLiteral("answer"));
    }
    drawing->LocalAskData()->Add(QStringLiteral("Drawn by"));
    drawing->LocalAskData()->Add(QStringLiteral("Other"));
    // The page's answers are brought to the number of its questions, two here. Only then are there
    // entries 0 and 1 that SetStrings can fill.
    drawing->AdjustUserDataCount(Page(*drawing), nullptr);
    Page(*drawing)->LocalUserData()->SetStrings(0, QStringLiteral("AB"));
    Page(*drawing)->LocalUserData()->SetStrings(1, QStringLiteral("CD"));
    struct Case {
        bool SubDrawing;
        int ProjectTexts;
        int PageTexts;
    };
    // A full save has both project questions and four .LocText records for the two page questions.
    // The part has one project question and two .LocText records, as "Unused" and "Other" are not
    // asked.
    for (const Case& c : {Case{false, 2, 4}, Case{true, 1, 2}}) {
        SCOPED_TRACE(c.SubDrawing);
        FIo->SubDrawingSave = c.SubDrawing;
        const QByteArray file = Save(*drawing, QStringLiteral("sub.pro"));
        EXPECT_EQ(CountLines(file, ".ProText "), c.ProjectTexts);
        EXPECT_EQ(CountLines(file, ".LocText "), c.PageTexts);
        EXPECT_TRUE(file.contains(".ProText Customer answer"));
        // The question contains a space and is put in quotes. "Customer" has none and stands bare.
        EXPECT_TRUE(file.contains(".LocText 'Drawn by' AB"));
    }
}

// A line text that follows the closed block of a polyline makes that line a part line. What is
// taken from the record depends on the version of the file.
TEST_F(DrawingRecordCasesTest, PartLineTextsFindTheirLineAndLeaveItInPlace)
{
    const QStringList line = {PolyRecord(gl_Electrical, ls_Solid, 0),
                              QStringLiteral(".pt 0 0 0 0 0"), QStringLiteral(".pt 0 5000 0 0 0"),
                              QStringLiteral(".EndPoly")};
    // A text after the line's block goes to the page's last line; 8.20 keeps the text object.
    for (const char* version : {"8.10", "8.20"}) {
        SCOPED_TRACE(version);
        auto drawing = PageProject();
        QStringList records = line;
        records << QStringLiteral(".LName -W2 100 200 0 300 0 0 0 0 0") + TextTail;
        Feed(*drawing, OnePage(records), QLatin1String(version));
        const TLines* lines = Page(*drawing)->Lines();
        ASSERT_EQ(lines->Count(), 1);
        ASSERT_TRUE(lines->Line(0)->PartLine());
        const TGdrText* name = lines->Line(0)->LineTexts()->NameText();
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->TheText(), QStringLiteral("-W2"));
        // Both sides are truth values: the height is 300 exactly when the version is 8.20, so one
        // line tests both versions.
        EXPECT_EQ(name->Height() == 300, QLatin1String(version) == QLatin1String("8.20"));
    }
    // A text that ends the load leaves the line where it was.
    auto drawing = PageProject();
    QStringList records = line;
    // Two lines are read before the faulty text, whose height of 70000 is out of range. The text
    // would have gone to the second of them.
    records << line << QStringLiteral(".LName -W3 0 0 0 70000 0 0 0 0 0") + TextTail;
    Feed(*drawing, OnePage(records));
    EXPECT_FALSE(FIo->RecordError().isEmpty());
    // Both lines must still be on the page after the error, including the one that the text was
    // meant for.
    EXPECT_EQ(Page(*drawing)->Lines()->Count(), 2);
}

// A font map replaces characters by number. It is used for texts of font 0 in files of one byte a
// character. The first half tests the map alone, the second the reading of records through it.
TEST_F(DrawingRecordCasesTest, FontMapsConvertTextsOfSingleByteFiles)
{
    // The section STANDARD.CHR holds a source given twice, a target of 0 and a source of 0. The
    // section OTHER.CHR has a source that is no number.
    FDir.Write(QStringLiteral("KVNFONTMAP.DAT"),
               "[STANDARD.CHR]\r\n200=65\r\n200=66\r\n300=0\r\n0=65\r\n201=67\r\n[OTHER.CHR]\r\n"
               "x=1\r\n");
    const QString map = FDir.File(QStringLiteral("KVNFONTMAP.DAT"));
    const TFontConvert convert(map, QStringLiteral("STANDARD.CHR"));
    // The last pair of a source counts; pairs outside 1 to 65535 add nothing.
    EXPECT_EQ(convert.Count(), 3);
    // 200=66 comes after 200=65 and wins, and 66 is B. The count is 3 all the same, as it counts
    // the accepted pairs 200=65, 200=66 and 201=67 and not the different sources.
    EXPECT_EQ(convert.Convert(QChar(200)), QChar(u'B'));
    // 300=0 was not accepted, so character 300 is returned unchanged.
    EXPECT_EQ(convert.Convert(QChar(300)), QChar(300));
    // U+00C9 is 201 and becomes 67, a C. U+00C8 is 200 and becomes a B. The "a" has no pair and
    // stays.
    EXPECT_EQ(convert.Convert(QStringLiteral("a\u00C9\u00C8")), QStringLiteral("aCB"));
    // A pair that is no number is an error for the section asked for. The map above was read from
    // the same file without trouble, as it used the other section.
    EXPECT_THROW(TFontConvert(map, QStringLiteral("OTHER.CHR")), EConvertError);
    // A missing map file is no error: it gives a map without pairs that changes nothing.
    EXPECT_EQ(TFontConvert(FDir.File(QStringLiteral("none.dat")), QStringLiteral("X")).Count(), 0);

    // A file without byte-order mark reads its texts of font 0 through the keyboard's map.
    const QString folder = ProgramFolder();
    // The map is looked for in the program folder, so the folder is pointed at the test's own for
    // the call and put back right after it. The path needs its closing slash.
    SetProgramFolder(FDir.Path() + u'/');
    // The name is given without its ending, while the section in the file is called STANDARD.CHR.
    FIo->LoadFontMap(QStringLiteral("STANDARD"));
    SetProgramFolder(folder);
    // The texts begin with the byte C8, which is 200, and differ in their font: 0 in the first, 2
    // in the second. The file has no byte-order mark and is therefore read as one byte a
    // character.
    FDir.Write(QStringLiteral("old.pro"),
               QByteArray(".KvnCADProject x 4.00 1\r\n.Page 1 1\r\n.Text \xC8x 0 0 0 250 0 0 0 "
                          "0 0 0 0 0 0 0 0 0 0\r\n.Text \xC8y 0 0 0 250 0 0 0 0 0 0 0 2 0 0 0 0 "
                          "0\r\n.EndPage\r\n.EndProject\r\n"));
    TKvnFile file;
    ASSERT_EQ(file.OpenFile(FDir.File(QStringLiteral("old.pro"))), kfOK);
    ASSERT_TRUE(file.IsReadingASCII());
    auto drawing = PageProject();
    // The records are decoded one by one here and not through a load, so the reader has to be told
    // its drawing, page and file before the first line.
    FIo->SetDrawing(drawing.get());
    FIo->SetCurPage(Page(*drawing));
    FIo->SetkvnFile(&file);
    QString line;
    // Each line is read, made the current one and then decoded, in this order. The loop ends at
    // the end of the file or at the first line that cannot be read.
    while (!file.Eof() && file.ReadLN(line) == kfOK) {
        FIo->SetCurrentLine(line);
        FIo->DecodeFileData();
    }
    // The file object is local to the test, so the reader must let go of it before it ends.
    FIo->SetkvnFile(nullptr);
    ASSERT_NE(Page(*drawing)->Texts(), nullptr);
    ASSERT_EQ(Page(*drawing)->Texts()->Count(), 2);
    // The byte 200 became B through the map loaded above, and the x has no pair.
    EXPECT_EQ(Page(*drawing)->Texts()->Items(0)->TheText(), QStringLiteral("Bx"));
    // Texts of another font keep their characters.
    EXPECT_EQ(Page(*drawing)->Texts()->Items(1)->TheText(), QStringLiteral("\u00C8y"));
}

// The load itself finds the map: a single-byte project converts its texts through the map of
// the keyboard its header names; the same project written as Unicode keeps its characters.
TEST_F(DrawingRecordCasesTest, SingleByteProjectsConvertTheirTextsAsTheyLoad)
{
    FDir.Write(QStringLiteral("KVNFONTMAP.DAT"), "[STANDARD.CHR]\r\n200=66\r\n");
    auto drawing = PageProject();
    // The keyboard name goes into the project's header, and the load chooses the section of the
    // map by it.
    drawing->SetStringCharSet(QStringLiteral("STANDARD"));
    // The same character stands once in font 0 and once in font 2, so one file shows both the
    // converted and the kept text.
    for (const auto& [value, font] : {std::pair{"\u00C8x", 0}, std::pair{"\u00C8y", 2}}) {
        auto* text = new TGdrText(QString::fromUtf8(value), 0, 250, 0, to_LB, 0, {});
        text->SetTextType(tt_FreeText);
        text->SetFontNo(font);
        Page(*drawing)->InsertText(text);
    }
    // Written as the old program wrote: version 4.00, one byte a character.
    const QString path = FDir.File(QStringLiteral("old.pro"));
    {
        TKvnFile file;
        // In code page 1252 the character U+00C8 is the single byte C8, which is the 200 that the
        // map names.
        ASSERT_EQ(file.CreateFile(path, 1252), kfOK);
        // The save version is changed for this one file and set back below, as the next save is to
        // be written in the current form.
        FIo->SetSaveVersion(QStringLiteral("4.00"));
        FIo->SetkvnFile(&file);
        FIo->SetDrawing(drawing.get());
        FIo->SetCurPage(Page(*drawing));
        FIo->DecodeAndSaveData(FIo->GetIoDataType(io_SchematicData));
        // The writer lets go of the file before it is closed. Closing has to come before the loads
        // below, which open the file by its name.
        FIo->SetkvnFile(nullptr);
        FIo->SetSaveVersion(QStringLiteral("V17.0"));
        ASSERT_EQ(file.CloseFile(), kfOK);
    }
    // The same drawing is now written in the current version, as Unicode. The two files differ in
    // their form and not in what they hold.
    Save(*drawing, QStringLiteral("new.pro"));
    const QString folder = ProgramFolder();
    SetProgramFolder(FDir.Path() + u'/');
    const auto texts = [this](const QString& AName) {
        auto loaded = NewDrawing();
        TFigurObject* type = nullptr;
        TDocPage* page = nullptr;
        // The reader is made ready anew for each file, so no state of the load before is carried
        // over.
        FIo->InitFileLoad();
        EXPECT_TRUE(FIo->LoadADataFile(FDir.File(AName), loaded.get(), 0, true, false, nullptr,
                                       type, page));
        QStringList found;
        const TTexts* list = Page(*loaded)->Texts();
        // A page without texts may have no list at all. The condition then ends the loop at once
        // and the result is empty.
        for (int i = 0; list && i < list->Count(); ++i)
            found << list->Items(i)->TheText();
        return found;
    };
    // Only the text of font 0 in the old file is converted. In the Unicode file neither text is,
    // although the map and the keyboard name are the same.
    EXPECT_EQ(texts(QStringLiteral("old.pro")), QStringList({"Bx", "\u00C8y"}));
    EXPECT_EQ(texts(QStringLiteral("new.pro")), QStringList({"\u00C8x", "\u00C8y"}));
    EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(u'\n').toStdString();

    // A damaged map ends the load naming it; the reader reads the next file as ever.
    FDir.Write(QStringLiteral("KVNFONTMAP.DAT"), "[STANDARD.CHR]\r\nx=66\r\n");
    auto damaged = NewDrawing();
    TFigurObject* type = nullptr;
    TDocPage* page = nullptr;
    FIo->InitFileLoad();
    // The map now has a source that is no number. The load reports its failure by returning false,
    // and the message it leaves names the map file.
    EXPECT_FALSE(FIo->LoadADataFile(FDir.File(QStringLiteral("old.pro")), damaged.get(), 0, true,
                                    false, nullptr, type, page));
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_TRUE(FMessages.first().contains(QLatin1String("KVNFONTMAP.DAT")))
        << FMessages.first().toStdString();
    // The failed load must leave nothing behind that would disturb the next file. The damaged map
    // is still in place, and the Unicode file loads without it.
    EXPECT_EQ(texts(QStringLiteral("new.pro")), QStringList({"\u00C8x", "\u00C8y"}));
    SetProgramFolder(folder);
}

// Signal names of files before 8.00 lose the variant character inside them; each renaming is
// named once in the warning window the load shows at its end.
TEST_F(DrawingRecordCasesTest, OldSignalNamesLoseTheVariantCharacter)
{
    // The character is the settings' (":").
    modeltest::TTestSettings settings;
    TMemoWindowRequest shown;
    int windows = 0;
    // The window is replaced by a function that copies the request and counts the calls, so the
    // test can read what would have been shown. It refers to locals and is taken out again at the
    // end.
    SetMemoWindowProc([&](TMemoWindowRequest& ARequest) {
        shown = ARequest;
        ++windows;
        return true;
    });
    struct Case {
        const char* Version;
        QStringList Names;
    };
    // In the older file L1:A becomes L1_A. The name ":B" keeps its character because it stands at
    // the start and not inside. K1:2 is kept because its symbol is not a signal. From 8.00 on
    // nothing is changed.
    const Case cases[] = {
        {"7.50", {"L1_A", "L1_A", ":B", "K1:2"}},
        {"8.00", {"L1:A", "L1:A", ":B", "K1:2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Version);
        // The count begins anew for each case, while the copied request is kept. After the second
        // case, which shows no window, it still holds that of the first.
        windows = 0;
        auto drawing = PageProject();
        TGdrLibType* signal = AddType(*drawing);
        // What makes a symbol a signal is the kind of its library type, so this is set on the type
        // before symbols are made of it. The type R.SYM is left as it was made.
        signal->SetSymbolType1(st_Signal);
        TGdrLibType* other = drawing->LibTypes()->InsertLibType(
            MakeGeneratedLibType(*drawing->DefTexts(), QStringLiteral("R.SYM"), 1), false);
        const std::pair<TGdrLibType*, const char*> placed[] = {
            {signal, "L1:A"}, {signal, "L1:A"}, {signal, ":B"}, {other, "K1:2"}};
        for (const auto& [type, name] : placed) {
            auto* symbol = new TGdrSymbol(type, true, true);
            symbol->SymbolTexts()->SetName(QLatin1String(name));
            Page(*drawing)->InsertSymbol(symbol);
        }
        // The version is set for the save alone and put back before the load, which takes the
        // version from the file.
        FIo->SetSaveVersion(QLatin1String(c.Version));
        Save(*drawing, QStringLiteral("signals.pro"));
        FIo->SetSaveVersion(QStringLiteral("V17.0"));
        auto loaded = NewDrawing();
        TFigurObject* type = nullptr;
        TDocPage* page = nullptr;
        FIo->InitFileLoad();
        ASSERT_TRUE(FIo->LoadADataFile(FDir.File(QStringLiteral("signals.pro")), loaded.get(), 0,
                                       true, false, nullptr, type, page));
        QStringList names;
        const TSymbols* symbols = Page(*loaded)->Symbols();
        for (int i = 0; i < symbols->Count(); ++i)
            names << symbols->Symbol(i)->SymbolTexts()->Name();
        EXPECT_EQ(names, c.Names);
        // One window is shown for the whole load and not one for each name. No window is shown
        // when nothing was renamed.
        EXPECT_EQ(windows, c.Names.first() == QLatin1String("L1_A") ? 1 : 0);
    }
    EXPECT_EQ(shown.Caption, GetLanguageText(1326));
    // Two symbols were called L1:A, but the list has a single line for the renaming.
    EXPECT_EQ(shown.Lines, QStringList({Format(GetLanguageText(2395), {"L1:A", "L1_A"})}));
    SetMemoWindowProc(nullptr);
}

TEST_F(DrawingRecordCasesTest, APlacedSignalsTypeIsSavedWithTheSignalTypes)
{
    // A signal placed without the signal dialog leaves the project's list as it was; what the
    // save writes is what a reload gives back, so the next save writes the same.
    modeltest::TTestSettings settings;
    auto drawing = PageProject();
    TGdrLibType* signal = AddType(*drawing);
    signal->SetSymbolType1(st_Signal);
    auto* placed = new TGdrSymbol(signal, true, true);
    placed->SymbolTexts()->SetName(QStringLiteral("L1"));
    Page(*drawing)->InsertSymbol(placed);
    // LISTED.SYM is in the list only, and K.SYM is only placed on a page. The save must write
    // both.
    drawing->SignalSymbols()->Add(QStringLiteral("LISTED.SYM"));
    const QByteArray first = Save(*drawing, QStringLiteral("signal.pro"));
    // The two records are one from the project's list and one for the type of the placed signal.
    EXPECT_EQ(CountLines(first, ".SigType"), 2) << first.toStdString();
    EXPECT_TRUE(first.contains(".SigType LISTED.SYM")) << first.toStdString();
    EXPECT_TRUE(first.contains(".SigType K.SYM")) << first.toStdString();

    auto loaded = NewDrawing();
    Load(*loaded, QStringLiteral("signal.pro"));
    // The lists are compared after the save, so any entry that the save adds to the project's own
    // list counts in the comparison.
    EXPECT_EQ(loaded->SignalSymbols()->Text(), drawing->SignalSymbols()->Text());
    EXPECT_EQ(Save(*loaded, QStringLiteral("signal.pro")).toStdString(), first.toStdString());
}

// The setup of a page that holds a generated parts list is saved with its selection rules,
// replacements and repeat texts, and must come back in full.
TEST_F(DrawingRecordCasesTest, ListPageSetupRoundTrip)
{
    auto drawing = PageProject();
    TDocPage* page = Page(*drawing);
    // The page function decides the class of the master that CreateMasterData makes, so it has to
    // be set first. For pf_Part it is a TPartMaster.
    page->SetPageFunction(pf_Part);
    page->CreateMasterData();
    auto* parts = dynamic_cast<TPartMaster*>(page->MasterData());
    ASSERT_NE(parts, nullptr);
    parts->SetDataNo1(5);
    parts->SetStartPage(QStringLiteral("1"));
    // The pages are names and not numbers, and "9a" would be cut short if it were read as a
    // number.
    parts->SetEndPage(QStringLiteral("9a"));
    // The list of layers is emptied before the test's three are added, so entries the master
    // started with do not mix with them.
    parts->GroupLayers()->Clear();
    for (const char* layer : {"2", "5", "7"})
        parts->GroupLayers()->Add(QLatin1String(layer));
    parts->SetDatabase(QStringLiteral("Parts DB"));
    parts->SetNameOrder(300);
    // The lists of criteria, replacements and repeats do not come with the master. Each is created
    // before the first entry is added to it.
    parts->CreateCriterias();
    auto* criterion = new TCriteria();
    criterion->SetDataNo(4);
    criterion->SetName(QStringLiteral("Article"));
    criterion->SetCritText(QStringLiteral("3RT*"));
    criterion->SetCritOnAccessories(true);
    parts->Criterias->Add(criterion);
    parts->CreateReplaces();
    auto* replace = new TReplace();
    replace->SetDataNo(4);
    replace->SetName2(QStringLiteral("Type"));
    parts->Replaces->Add(replace);
    parts->CreateRepeats();
    auto* repeat = new TRepeat();
    // The text is one quotation mark, the character that the records use for quoting, so it tests
    // that such a text is written and read back as itself.
    repeat->SetRepeatText(QStringLiteral("\""));
    parts->Repeats->Add(repeat);
    const QByteArray file = Save(*drawing, QStringLiteral("list.pro"));
    // The group layers go as one text.
    EXPECT_TRUE(file.contains(" 2,5,7 ")) << file.toStdString();
    auto loaded = NewDrawing();
    Load(*loaded, QStringLiteral("list.pro"));
    const auto* read = dynamic_cast<const TPartMaster*>(Page(*loaded)->MasterData());
    ASSERT_NE(read, nullptr);
    // In the file the layers are one value, 2,5,7, and here they must be three entries again.
    EXPECT_EQ(read->GroupLayers()->CommaText(), parts->GroupLayers()->CommaText());
    EXPECT_EQ(read->EndPage(), QStringLiteral("9a"));
    EXPECT_EQ(read->Database(), QStringLiteral("Parts DB"));
    EXPECT_EQ(read->NameOrder(), 300);
    ASSERT_TRUE(read->HasCriterias());
    EXPECT_TRUE(read->Criterias->Criteria(0)->CritOnAccessories());
    EXPECT_EQ(read->Criterias->Criteria(0)->CritText(), QStringLiteral("3RT*"));
    ASSERT_TRUE(read->HasReplaces());
    EXPECT_EQ(read->Replaces->Item(0)->Name2(), QStringLiteral("Type"));
    ASSERT_TRUE(read->HasRepeats());
    EXPECT_EQ(read->Repeats->Item(0)->RepeatText(), QStringLiteral("\""));
    EXPECT_EQ(Save(*loaded, QStringLiteral("list.pro")).toStdString(), file.toStdString());
}

// Records of a list page are taken only where they fit: the criteria need a master that has them,
// and a master record needs a page function that makes one. What does not fit is passed over
// without ending the load.
TEST_F(DrawingRecordCasesTest, ListEntriesNeedTheirKindOfMaster)
{
    // "true" is no "1"; an index page takes no criteria; a normal page makes no master.
    const auto listPage = [](TPageFunction AFunction, const QStringList& ARecords) {
        // The page record that OnePage puts at index 1 is replaced by a longer one whose last
        // value is the page function.
        QStringList lines = OnePage(ARecords);
        lines[1] = QStringLiteral(".Page 1 1 \"\" 0 2500 1 0 0 0 %1").arg(int(AFunction));
        return lines;
    };
    auto parts = PageProject();
    Feed(*parts,
         listPage(pf_Part,
                  {QStringLiteral(".ListPart %1 0 5 0 1 2 \"\" \"\" \"\" 0 0 0").arg(int(pf_Part)),
                   QStringLiteral(".Criteria 0 4 A 0 x true")}));
    const auto* master = dynamic_cast<const TPartMaster*>(Page(*parts)->MasterData());
    ASSERT_NE(master, nullptr);
    ASSERT_TRUE(master->HasCriterias());
    // The criterion is read, but its switch is off: the field holds "true", and only "1" turns it
    // on.
    EXPECT_FALSE(master->Criterias->Criteria(0)->CritOnAccessories());
    auto index = PageProject();
    Feed(*index, listPage(pf_Index, {QStringLiteral(".ListIndex %1 0").arg(int(pf_Index)),
                                     QStringLiteral(".Criteria 0 4 A 0 x 1")}));
    ASSERT_NE(dynamic_cast<const TIndexMaster*>(Page(*index)->MasterData()), nullptr);
    // The index page keeps its own master. Only the criteria record is left without effect.
    EXPECT_FALSE(Page(*index)->MasterData()->HasCriterias());
    auto normal = PageProject();
    Feed(*normal,
         OnePage(
             {QStringLiteral(".ListPart %1 0 5 0 1 2 \"\" \"\" \"\" 0 0 0").arg(int(pf_Normal))}));
    EXPECT_EQ(Page(*normal)->MasterData(), nullptr);
    // Nor does a page function the program does not have.
    auto unknown = PageProject();
    Feed(*unknown, OnePage({QStringLiteral(".ListPart 64 0 5 0 1 2 \"\" \"\" \"\" 0 0 0")}));
    EXPECT_EQ(Page(*unknown)->MasterData(), nullptr);
    // The number 64 in the master record must not become the page's function either.
    EXPECT_EQ(Page(*unknown)->PageFunction(), pf_Normal);
}

// The page record, read when the page closes, may name another page function than the master
// record before it: a master the page's function would not make cannot be read back from its
// record, so it goes; one of the right class stays. Either way one load changes nothing more.
TEST_F(DrawingRecordCasesTest, AListMasterOfAnotherPageFunctionGoes)
{
    // The placeholder takes the page function that the record names, which the cases set apart
    // from the one in the page record.
    const QString parts = QStringLiteral(".ListPart %1 0 5 0 1 2 \"\" \"\" \"\" 0 0 0");
    const QString conns = QStringLiteral(".ListConn %1 0 5 1 2 \"\" 0 0");
    struct Case {
        QString Master;
        TPageFunction Record;
        TPageFunction Page;
        bool Kept;
    };
    // A parts master on a normal page or an index page goes. On a page of pf_Comp it stays,
    // although the record named pf_Part, and so does the connections master of pf_Term on a page
    // of pf_Cable. The class is what counts, not the equal number.
    const Case cases[] = {
        {parts, pf_Part, pf_Normal, false},
        {parts, pf_Part, pf_Index, false},
        {parts, pf_Part, pf_Comp, true},
        {conns, pf_Term, pf_Cable, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Master.arg(int(c.Record)).toStdString() + " on " +
                     std::to_string(int(c.Page)));
        auto drawing = PageProject();
        // The page record names one function and the master record after it another. The criteria
        // record belongs to the master and goes with it where the master is dropped.
        Feed(*drawing, {QStringLiteral(".KvnCADProject x V17.0 1"),
                        QStringLiteral(".Page 1 1 \"\" 0 2500 1 0 0 0 %1").arg(int(c.Page)),
                        c.Master.arg(int(c.Record)), QStringLiteral(".Criteria 0 4 A 0 x 1"),
                        QStringLiteral(".EndPage"), QStringLiteral(".EndProject")});
        const TListMaster* master = Page(*drawing)->MasterData();
        EXPECT_EQ(master != nullptr, c.Kept);
        // The function in the page record wins whether the master stayed or not.
        EXPECT_EQ(Page(*drawing)->PageFunction(), c.Page);
        const QByteArray file = Save(*drawing, QStringLiteral("master.pro"));
        auto loaded = PageProject();
        Load(*loaded, QStringLiteral("master.pro"));
        EXPECT_EQ(Page(*loaded)->MasterData() != nullptr, c.Kept);
        // The file compared is the one saved after the first load, so the dropping has already
        // been done, and a further load must find nothing to change.
        EXPECT_EQ(Save(*loaded, QStringLiteral("master.pro")).toStdString(), file.toStdString());
    }
}

// The page designation as texts: merged into the project's lists (made when a foreign file
// brings none), blank texts give none. Written only where the texts say it all: a product
// designation goes by the indexes alone, which the texts would otherwise keep from being read.
TEST_F(DrawingRecordCasesTest, PageDesignationTravelsAsTexts)
{
    // A project may have no list for an aspect yet, and that counts as no designations.
    const auto functions = [](const TDrawing& ADrawing) {
        const TReferenceIDList* list = ADrawing.ReferenceIDs()->List(asFunction);
        return list ? list->Count() : 0;
    };
    auto drawing = PageProject();
    ASSERT_EQ(functions(*drawing), 0);
    // The leading character of a text gives its aspect: = is the function and + the location.
    Feed(*drawing, OnePage({QStringLiteral(".Designation =A1 +B2")}));
    const TObjectRefID* id = Page(*drawing)->ReferenceID();
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->Aspects()->GetString(asFunction), QStringLiteral("=A1"));
    EXPECT_EQ(id->Aspects()->GetString(asLocation), QStringLiteral("+B2"));
    EXPECT_EQ(id->Aspects()->GetString(asProduct), QString());
    // The designation was entered in the project's list too, so the page refers to an entry that
    // the project knows.
    EXPECT_EQ(functions(*drawing), 1);

    auto blank = PageProject();
    // Two empty texts are given, so the record is there but says nothing. The page must have no
    // designation object, and the list must stay empty.
    Feed(*blank, OnePage({QStringLiteral(".Designation \"\" \"\"")}));
    EXPECT_EQ(Page(*blank)->ReferenceID(), nullptr);
    EXPECT_EQ(functions(*blank), 0);

    // The carriage return in the search string marks the end of the record: nothing may follow the
    // location.
    EXPECT_EQ(CountLines(Save(*drawing, QStringLiteral("ids.pro")), ".Designation =A1 +B2\r"), 1);
    TReferenceIDs* ids = drawing->ReferenceIDs();
    // The product designation is first added to the project's list, and the entry that AddID
    // returns is then set on the page. The page now has something that the texts cannot say.
    Page(*drawing)->ReferenceID()->Aspects()->AddOrSetValue(
        asProduct, ids->AddID(asProduct, QStringLiteral("-K1"), String()));
    EXPECT_EQ(CountLines(Save(*drawing, QStringLiteral("ids.pro")), ".Designation "), 0);
    auto loaded = NewDrawing();
    Load(*loaded, QStringLiteral("ids.pro"));
    ASSERT_NE(Page(*loaded)->ReferenceID(), nullptr);
    // With no .Designation record in the file, all aspects have come back through the indexes, the
    // function among them.
    EXPECT_EQ(Page(*loaded)->ReferenceID()->Aspects()->GetString(asProduct), QStringLiteral("-K1"));
    EXPECT_EQ(Page(*loaded)->ReferenceID()->Aspects()->GetString(asFunction),
              QStringLiteral("=A1"));
}

TEST_F(DrawingRecordCasesTest, BlankPartLineTextsKeepTheirPlace)
{
    // A symbol on the first page, a part line on the second whose blank type text stands where
    // that symbol stood: the text is not at its default place and must be kept.
    auto drawing = PageProject();
    auto* symbol = new TGdrSymbol(AddType(*drawing), true, true);
    symbol->SetPosition({20000, 20000, 0});
    Page(*drawing)->InsertSymbol(symbol);
    auto* second = new TDocPage(QStringLiteral("2"), QStringLiteral("A3"), pt_Schematic, 1.0, 0,
                                2500, 0, 0, nullptr);
    drawing->AddPage(second);
    // The line is built here and not by AddPartLine, as that helper puts its line on the first
    // page, and this one has to be on the second.
    auto* line = new TGdrLine(2, ls_Solid, 250, 0, 0);
    line->AddLinePoint({0, 0, 0});
    line->AddLinePoint({5000, 0, 0});
    line->PartLineSwitch(drawing->DefTexts(), 1.0);
    line->LineTexts()->SetLineString(tt_SymbolName, QStringLiteral("-W1"));
    // Its look is the default's: only its place tells it apart.
    TGdrText* type = line->LineTexts()->GetSymbText(tt_SymbolType);
    const TGdrText* look = drawing->DefTexts()->GetText(tt_SymbolType);
    // Each property of the look is copied from the default, and then the position alone is moved
    // away. If another property differed, the text would be kept for that reason and the place
    // would not be tested.
    type->SetOrigin(look->Origin());
    type->SetHeight(look->Height());
    type->SetWidth(look->StoredWidth());
    type->SetPenIndex(look->PenIndex());
    type->SetTextOutLine(look->TextOutLine());
    type->SetFontNo(look->FontNo());
    // This is exactly where the symbol stands on the first page. A writer that measured from that
    // symbol could take the text for one at its default place.
    type->SetPosition({20000, 20000, 0});
    second->InsertLine(line);
    Save(*drawing, QStringLiteral("blank.pro"));
    auto loaded = NewDrawing();
    Load(*loaded, QStringLiteral("blank.pro"));
    // The second page has index 1, and its only line is the one inserted above.
    const TGdrLine* read = loaded->Pages()->Page(1)->Lines()->Line(0);
    ASSERT_TRUE(read->PartLine());
    // Had the text been left out of the file, the reader would have made it at its default place
    // and not at X 20000.
    EXPECT_EQ(read->LineTexts()->GetSymbText(tt_SymbolType)->Position().X, 20000);
}

// Objects the load frees leave the join groups they were put into, so no member of a group is
// a freed one: a polyline of one point is dropped and a later pin joins its group; a symbol
// whose layer is out of range is dropped with its joined pin and ends the load.
TEST_F(DrawingRecordCasesTest, ObjectsTheLoadDropsLeaveTheirJoinGroups)
{
    // The first placeholder is X and the second the layer. The pin record below asks for join
    // group 1, its sixth value, and so does the point of the polyline in the first case.
    const QString symbol = QStringLiteral(".Sym K.SYM %1 2000 0 0 0 %2 0 0 0 1 0 1 0 0 0 0 0 0 0");
    const QString pin = QStringLiteral(".con %1 2000 0 0 1 1 0 \"\" 0 0 0");
    struct TCase {
        QStringList Records;
        bool Fails;
        int Members;
    };
    // In the first case the polyline is dropped and the load goes on, so the later pin is the one
    // member. In the second the layer 300 ends the load before the later symbol is read, so the
    // group stays empty.
    const TCase cases[] = {
        {{PolyRecord(0, 0, 0), QStringLiteral(".pt 0 1000 2000 0 1"), QStringLiteral(".EndPoly")},
         false,
         1},
        {{symbol.arg(1000).arg(300), pin.arg(1000), QStringLiteral(".EndSym")}, true, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Records.first().toStdString());
        auto drawing = PageProject();
        AddType(*drawing);
        // The same good symbol follows in both cases. It stands at X 9000, while the dropped
        // objects are at 1000.
        Feed(*drawing, OnePage(c.Records + QStringList{symbol.arg(9000).arg(1), pin.arg(9000),
                                                       QStringLiteral(".EndSym")}));
        EXPECT_EQ(FIo->RecordError().isEmpty(), !c.Fails) << FIo->RecordError().toStdString();
        const TJoins* joins = Page(*drawing)->Joins();
        ASSERT_NE(joins, nullptr);
        // The group itself remains on the page when its members have left, so it is there to be
        // looked at in both cases.
        ASSERT_GE(joins->Count(), 1);
        const TJoin* group = joins->Items(0);
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(group->Count(), c.Members);
        for (int i = 0; i < group->Count(); ++i) {
            EXPECT_EQ(group->Items(i)->JointTo(), group);
            // The position proves that the member is the later pin. A dropped one would give 1000
            // if it were still readable at all.
            EXPECT_EQ(group->Items(i)->Position().X, 9000);
        }
    }
}

// A part line's texts left out are read back in the line-text form of the defaults (centred at
// 0, 0, 0): a blank text is left out exactly when it is that. A blank text in the defaults' own
// look was left out and came back centred after one load.
TEST_F(DrawingRecordCasesTest, BlankPartLineTextsAreLeftOutAsTheReaderMakesThem)
{
    // The texts of the new line other than its name have not been touched, so they are blank in
    // the form the defaults gave them.
    auto drawing = PageProject();
    TGdrLine* line = AddPartLine(*drawing);
    QByteArray file = Save(*drawing, QStringLiteral("line.pro"));
    EXPECT_EQ(CountLines(file, ".LName "), 1);
    for (const char* code : {".LType ", ".LArticle ", ".LFunc "})
        EXPECT_EQ(CountLines(file, code), 0) << code;

    // The default and the line's own text are changed alike, so the two agree. The text must still
    // be written, as the reader would make it centred and not with the origin of the default.
    drawing->DefTexts()->GetText(tt_LineFunction)->SetOrigin(to_LB);
    line->LineTexts()->GetSymbText(tt_SymbolFunction)->SetOrigin(to_LB);
    file = Save(*drawing, QStringLiteral("line.pro"));
    EXPECT_EQ(CountLines(file, ".LFunc "), 1);
    auto loaded = PageProject();
    Load(*loaded, QStringLiteral("line.pro"));
    const TGdrLine* read = Page(*loaded)->Lines()->Line(0);
    ASSERT_TRUE(read->PartLine());
    // The origin came from the .LFunc record. A text made by the reader would not have it.
    EXPECT_EQ(read->LineTexts()->GetSymbText(tt_SymbolFunction)->Origin(), to_LB);
    EXPECT_EQ(Save(*loaded, QStringLiteral("line.pro")).toStdString(), file.toStdString());
}

// A part line drawn in a new project names itself as it does once the project is reopened:
// with a name text of a line, as the reader makes the defaults' and the line's.
TEST_F(DrawingRecordCasesTest, APartLineOfANewProjectHasTheNameTextOfAReopenedOne)
{
    auto drawing = PageProject();
    // The cast gives null for a name that is a plain text, so the checks below fail on the wrong
    // class and not only on a missing name.
    const auto NameOf = [](const TGdrLine* ALine) {
        return dynamic_cast<const TNameText*>(ALine->LineTexts()->NameText());
    };
    TGdrLine* line = AddPartLine(*drawing);
    const TNameText* drawn = NameOf(line);
    ASSERT_TRUE(drawn) << "a plain text";
    // The owner type tells a line's name from a symbol's, although both are held in the slot of
    // the symbol name.
    EXPECT_EQ(drawn->OwnerType(), ot_Line);
    const QByteArray file = Save(*drawing, QStringLiteral("line.pro"));
    auto loaded = PageProject();
    Load(*loaded, QStringLiteral("line.pro"));
    const TNameText* read = NameOf(Page(*loaded)->Lines()->Line(0));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->OwnerType(), drawn->OwnerType());
    // The defaults have two names, one for symbols and one for lines. Both must be name texts in
    // the new project as well as in the loaded one.
    for (const TMainTextType type : {tt_SymbolName, tt_LineName}) {
        EXPECT_TRUE(dynamic_cast<const TNameText*>(loaded->DefTexts()->GetText(type))) << type;
        EXPECT_TRUE(dynamic_cast<const TNameText*>(drawing->DefTexts()->GetText(type))) << type;
    }
    EXPECT_EQ(Save(*loaded, QStringLiteral("line.pro")).toStdString(), file.toStdString());
}

// A placed symbol's or page header's pin holds the texts its records carry and the project's
// defaults, placed at the pin, in every slot they leave empty, whichever records follow it.
TEST_F(DrawingRecordCasesTest, ASymbolPinGetsTheDefaultsOfTheTextsItsRecordsLeaveOut)
{
    const QString pin = QStringLiteral(".con %1 12000 0 0 1 0 0 \"\" 0 0 0");
    // The height of 30 marks a text that came from a record. The place is the X filled in for the
    // pin and Y 12000.
    const QString text = QStringLiteral(" %1 12000 0 30") + TextTail;
    struct TCase {
        const char* Code;
        QStringList PinRecords; // after the first pin; a second pin follows with a name
    };
    // The cases go from no text record through one and two to all four, and the last does the same
    // for a page header. The missing slots are different ones each time.
    const TCase cases[] = {
        {".Sym", {}},
        {".Sym", {QStringLiteral(".PinName A1") + text.arg(11000)}},
        {".Sym",
         {QStringLiteral(".PinFunc F") + text.arg(11000),
          QStringLiteral(".PinLabel L") + text.arg(11000)}},
        {".Sym",
         {QStringLiteral(".PinName A1") + text.arg(11000),
          QStringLiteral(".PinFunc F") + text.arg(11000),
          QStringLiteral(".PinLabel L") + text.arg(11000),
          QStringLiteral(".PinDescr D") + text.arg(11000)}},
        {".Head1", {QStringLiteral(".PinDescr D") + text.arg(11000)}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.PinRecords.join(u'|').toStdString() + c.Code);
        auto drawing = PageProject();
        AddType(*drawing);
        QStringList records = {QLatin1String(c.Code) +
                                   QStringLiteral(" K.SYM 10000 10000 0 0 0 1 0 0 0 1 0 1 0 0 0 0 "
                                                  "0 0 0"),
                               pin.arg(11000)};
        // A text record belongs to the pin record before it, so the texts of the case go to the
        // first pin, and B2 goes to the second. The second pin has only a name in all cases.
        records << c.PinRecords << pin.arg(13000) << QStringLiteral(".PinName B2") + text.arg(13000)
                << QStringLiteral(".End") + QLatin1String(c.Code + 1);
        Feed(*drawing, OnePage(records));
        const TGdrSymbol* symbol = QLatin1String(c.Code) == QLatin1String(".Sym")
                                       ? Page(*drawing)->Symbols()->Symbol(0)
                                       : Page(*drawing)->GetPageHeaders(1);
        ASSERT_NE(symbol, nullptr);
        ASSERT_TRUE(symbol->HasConnections());
        ASSERT_EQ(symbol->Connections()->Count(), 2);
        for (int k = 0; k < 2; ++k) {
            const TConnection* read = symbol->Connections()->GetItem(k);
            ASSERT_NE(read->PinTexts(), nullptr);
            // Four slots are filled whether the file gave four texts or none.
            EXPECT_EQ(read->PinTexts()->Count(), 4);
            // The loop takes the four pin text types as consecutive numbers, and the table of
            // codes below is in the same order: type - tt_PinName is the index into it.
            for (Integer type = tt_PinName; type <= tt_PinDescription; ++type) {
                SCOPED_TRACE(testing::Message() << "pin " << k << " type " << type);
                const TGdrText* got = read->PinTexts()->GetPinText(type);
                ASSERT_NE(got, nullptr);
                EXPECT_EQ(Integer(got->TextType()), type);
                const char* codes[] = {".PinName ", ".PinFunc ", ".PinLabel ", ".PinDescr "};
                // For the second pin only the name was given. For the first it is looked up
                // whether a record of the case begins with the code of this slot.
                const bool given = k == 1 ? type == tt_PinName
                                          : std::any_of(c.PinRecords.begin(), c.PinRecords.end(),
                                                        [&](const QString& ARecord) {
                                                            return ARecord.startsWith(QLatin1String(
                                                                codes[type - tt_PinName]));
                                                        });
                if (given) {
                    EXPECT_EQ(got->Height(), 30);
                    // A given text keeps the place in its record, which is the X of its pin
                    // without the default's offset.
                    EXPECT_EQ(got->Position().X, k == 0 ? 11000 : 13000);
                    continue;
                }
                const TGdrText* look = drawing->DefTexts()->GetText(type);
                EXPECT_EQ(got->TheText(), look->TheText());
                EXPECT_EQ(got->Height(), look->Height());
                // The default's position is an offset from the pin. For the first pin at 11000 the
                // text must be at 11000 plus that offset, and for the second at 13000 plus the
                // same.
                EXPECT_EQ(got->Position().X, read->Position().X + look->Position().X);
                EXPECT_EQ(got->Position().Y, read->Position().Y + look->Position().Y);
            }
        }
    }
}
