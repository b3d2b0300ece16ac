/*
 * Checks that drawings and symbol types survive the trip through their text records.
 * DrawnProject() and ReferencedProject() build the sample drawings, one with drawn objects and
 * designations, the other with references and contact lists. The round trip tests save a sample,
 * load it into an empty drawing, compare the two object by object and then compare the bytes of a
 * second save with the first. Other tests feed hand-written records straight to the reader, for
 * cases such as a skipped symbol. Reading and writing go through the fixture's FIo, so a mode or
 * pointer set on it stays in force until it is reset.
 */
#include "DrawingTestSupport.h"

#include "files/KvnFiles.h"

#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "document/RefFrame.h"
#include "model/Arcs.h"
#include "model/CompTexts.h"
#include "model/DefTexts.h"
#include "model/GdrText.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/ContactRef.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/GeneratedLibType.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/ObjectGroups.h"
#include "symbols/OleObj.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

using cadtest::DrawingFileTest;
using cadtest::NewDrawing;

namespace {

// The new page is handed to the drawing and returned just for filling, so the pointer must not be
// deleted or used after the drawing is gone. ANumber is the page's label; its place is a separate
// matter, and the first page added to an empty drawing is Page(0).
TDocPage* AddPage(TDrawing& ADrawing, const QString& ANumber)
{
    auto* page = new TDocPage(ANumber, QStringLiteral("A3"), pt_Schematic, 1.0, 0, 2500, 0,
                              ADrawing.LocalAskData()->Count(), nullptr);
    ADrawing.AddPage(page);
    return page;
}

// The text type is set after construction and marks this as a free text, as against a field or a
// symbol name made from a related class.
TGdrText* NewText(const QString& AText, const T3DLongPoint& APos)
{
    auto* text = new TGdrText(AText, 200, 350, 0, to_LB, 3, APos);
    text->SetTextType(tt_FreeText);
    return text;
}

// The text itself starts empty and the value goes in through SetDataText(), apart from the prefix.
// ANumber is what the data link gets when the field is read back, so different numbers tell the
// fields apart: 12 for the type's, 43 for the page's and 44 for the part line's.
TDataField* NewField(Integer ANumber, const QString& AValue, const T3DLongPoint& APos)
{
    auto* field = new TDataField(QString(), 200, 350, 900, to_CC, 5, APos);
    field->SetTextType(tt_DataField);
    field->SetDataNo(ANumber);
    field->SetPreText(QStringLiteral("pre:"));
    field->SetDataText(AValue);
    return field;
}

// A project of every drawn object kind the records carry.
std::unique_ptr<TDrawing> DrawnProject()
{
    auto drawing = NewDrawing();
    TDrawing& d = *drawing;
    TDocPage* page = AddPage(d, QStringLiteral("1"));
    TGeneratedProjectShape shape;
    shape.SymbolsPerPage = 6;
    shape.WiresPerPage = 6;
    shape.TextsPerPage = 3;
    shape.SignalJoinedPerPage = 2;
    // The generated objects are needed further down: Symbol(0) gets designations, Symbol(1) gets a
    // turn and changes to its first pin, and the signal-joined ones lead to the .SigJoin record
    // the round trip test looks for. A smaller shape must still provide these.
    FillGeneratedPage(d, *page, shape);

    // A type of its own with a figure and a field, and a symbol of it with a value.
    TGdrLibType* relay = d.LibTypes()->InsertLibType(
        MakeGeneratedLibType(*d.DefTexts(), QStringLiteral("C:\\S\\RELAY.SYM"), 2), false);
    auto* frame = new TGdrLine(4, ls_EmptyBox, 150, 500, 2);
    for (const T3DLongPoint& p :
         {T3DLongPoint{-2000, -3000, 0}, {2000, -3000, 0}, {2000, 3000, 0}, {-2000, 3000, 0}})
        frame->AddLinePoint(p);
    frame->SetLay(4);
    relay->InsertLine(frame);
    relay->InsertArc(new TArc({0, 0, 0}, 800, 0, 3600, 1, 100));
    relay->InsertText(NewText(QStringLiteral("K"), {-1000, 3500, 0}));
    // The field list is set before the field is inserted, here and on the page below, so that the
    // field has a list to go to. The symbols made of this type rely on it, as they fetch their own
    // first field with GetItem(0).
    relay->SetDataFields(new TDataFields());
    relay->InsertText(NewField(12, QString(), {0, -3500, 0}));
    // The box is measured from the objects in the type, texts included, so this comes after the
    // last insert and before a symbol of the type is made.
    relay->CalculateSymbolRect();
    // Made once the type is complete: the symbol's DataFields() already holds an item for the
    // type's field, and no field is added to it here. The type's field 12 keeps its empty value
    // while this symbol says "24 V DC", so type and symbol must be stored with separate values.
    auto* placed = new TGdrSymbol(relay, true, true);
    placed->SymbolTexts()->SetName(QStringLiteral("-K9"));
    placed->SetPosition({80000, 40000, 0});
    placed->DataFields()->GetItem(0)->SetDataText(QStringLiteral("24 V DC"));
    placed->DataFields()->GetItem(0)->SetTagNo(3);
    page->InsertSymbol(placed);

    // The page's own drawing.
    auto* arc = new TArc({50000, 60000, 0}, 2500, 450, 1350, 4, 250);
    arc->SetLay(2);
    arc->SetEllipsFactor(-30);
    arc->SetRotation(150);
    arc->SetObjGrpID(7);
    page->InsertArc(arc);
    page->InsertArc(new TArc({51000, 61000, 0}, 400, 0, 3600, 0, 50));
    // Records put some strings between single quotes, as in .RefPre 'see ', so a text with quotes
    // of its own has to come back unchanged, along with its ^ and # signs.
    TGdrText* lines = NewText(QStringLiteral("first^second 'quoted'^#-#"), {1000, 2000, 0});
    lines->SetTagNo(17);
    lines->SetTagText(QStringLiteral("TAG"));
    lines->SetLinkID(4);
    lines->SetObjGrpID(7);
    page->InsertText(lines);
    page->SetDataFields(new TDataFields());
    page->InsertText(NewField(43, QStringLiteral("value 1"), {3000, 4000, 0}));

    auto* part = new TGdrLine(3, ls_Solid, 350, 0, 6);
    part->AddLinePoint({10000, 90000, 0});
    part->AddLinePoint({30000, 90000, 0});
    part->AddLinePoint({30000, 95000, 0});
    part->SetElectrical(true);
    // The switch gets the default texts and comes before the line texts are filled: LineTexts() is
    // used right after it without a list being set by hand.
    part->PartLineSwitch(d.DefTexts(), 1.0);
    // A read name is a name text, which can carry designations.
    part->LineTexts()->SetNameText(
        new TNameText(ot_Line, QStringLiteral("-W1"), 0, 250, 0, to_CB, 0, {20000, 91000, 0}));
    part->LineTexts()->SetLineString(tt_SymbolArticle, QStringLiteral("Cable 3x1.5"));
    part->SetQuantity(2.5);
    part->SetDataFields(new TDataFields());
    // This field goes straight into the line's own list, not through the page's InsertText(), so
    // it is described with the line and not among the page's fields.
    part->DataFields()->Add(NewField(44, QStringLiteral("3 x 1.5"), {20000, 88000, 0}));
    page->InsertLine(part);

    // Designations: of a symbol's name, of a reference frame and its aspect texts, of the page.
    TReferenceIDs* ids = d.ReferenceIDs();
    // Both designations belong to the drawing's list and are shared by pointer: plant is used by
    // the symbol name, the frame name and the aspect text, cabinet by the symbol name and the
    // page. The loaded drawing must resolve them again in the same places.
    TReferenceID* plant = ids->AddID(asFunction, QStringLiteral("=A1"), QStringLiteral("Plant"));
    TReferenceID* cabinet = ids->AddID(asLocation, QStringLiteral("+S1"), QString());
    // The cast needs the generated symbol's name to be a TNameText, as the result is used without
    // a null test. InitReferenceID() has to come before ReferenceID() is used, here as well as for
    // the page and the frame texts.
    auto* named = dynamic_cast<TNameText*>(page->Symbols()->Symbol(0)->SymbolTexts()->NameText());
    named->InitReferenceID();
    named->ReferenceID()->Aspects()->AddOrSetValue(asFunction, plant);
    named->ReferenceID()->Aspects()->AddOrSetValue(asLocation, cabinet);
    named->SetSubName(QStringLiteral("a"));
    page->InitReferenceID();
    page->ReferenceID()->Aspects()->AddOrSetValue(asLocation, cabinet);
    TLongRect area;
    area.Left = 100000;
    area.Bottom = 100000;
    area.Right = 200000;
    area.Top = 180000;
    TRefFrame* refFrame = NewRefFrameRectangle(area, 3);
    // Y grows upwards: the area reaches from 100000 to 180000, and the name at 181000 sits 1000
    // above the top edge, level with the aspect text.
    auto* frameName =
        new TNameText(ot_RefFrame, QStringLiteral("=A1"), 0, 350, 0, to_LB, 0, {100000, 181000, 0});
    frameName->SetTextType(tt_SymbolName);
    frameName->InitReferenceID();
    frameName->ReferenceID()->Aspects()->AddOrSetValue(asFunction, plant);
    refFrame->SetName(frameName);
    auto* descr = new TAspectDescrText(asFunction, ot_RefFrame, QStringLiteral("Pumps"), 0, 250, 0,
                                       to_LB, 0, {110000, 181000, 0});
    descr->SetTextType(tt_SymbolName);
    descr->InitReferenceID();
    descr->ReferenceID()->Aspects()->AddOrSetValue(asFunction, plant);
    refFrame->DescrTexts().AddOrSetValue(asFunction, descr);
    // A reference frame is a line to the page and is inserted as one; its name and aspect texts
    // travel with it.
    page->InsertLine(refFrame);

    TGdrSymbol* turned = page->Symbols()->Symbol(1);
    turned->SetOrientation(TXYDirection(1));
    turned->Set_Direction(900);
    turned->SetAltPenWidth(35);
    turned->SetTotGroupIndex(0x20003);
    turned->SetState(2);
    // The name gets a position of its own, so it can't be worked out again from the symbol's
    // position and direction and has to be stored.
    turned->SymbolTexts()->NameText()->SetPosition({12345, 23456, 0});
    TConnection* pin = turned->Connections()->GetItem(0);
    pin->PinTexts()->GetPinText(tt_PinLabel)->SetTheText(QStringLiteral("A1"));
    pin->PinTexts()->GetPinText(tt_PinFunction)->SetPenIndex(9);
    pin->SetIOStatusType(QStringLiteral("DI"));

    // This pin belongs to the page itself and not to a symbol, so it appears among the page's own
    // pins.
    auto* loose = new TConnection({70000, 70000, 0}, 3);
    loose->SetInternalID(99);
    // A free pin gets the default pin texts when it is read.
    loose->InitPinTexts(d.DefTexts());
    page->InsertConnection(loose);

    auto* chart = new TOleObj({5000, 6000, 0});
    chart->SetFilename(QStringLiteral("chart.ole"));
    chart->SetWidth(20000);
    chart->SetHeight(15000);
    chart->SetObjGrpID(7);
    page->InsertPicture(chart);

    // Number 7 is the one given above to an arc, a text and the picture. Objects refer to their
    // group by this number alone, so it has to stay equal in the four places.
    TObjGrp* group = page->ObjGrps()->AddObjGrp(7, QStringLiteral("Motor group"));
    group->SetInsertPoint1({1, 2, 3});
    group->SetInsertPoint2({4, 5, 6});
    group->SetStatus(5);

    // Creates the page's component texts, which have to exist before CompTexts() is used in the
    // next lines.
    page->InitPageCompTexts();
    page->CompTexts()->SetName(QStringLiteral("=A1"));
    page->CompTexts()->SetSymbFunction(QStringLiteral("Pumps"));

    TDocPage* second = AddPage(d, QStringLiteral("2"));
    FillGeneratedPage(d, *second, shape);
    // A page header is a symbol of its own.
    auto* header = new TGdrSymbol(relay, true, true);
    header->SetPosition({400000, 10000, 0});
    header->DataFields()->GetItem(0)->SetDataText(QStringLiteral("Plant 7"));
    (void)second->SetPageHeaders(1, header);
    // Page numbers count from 1 here, and Save() takes one off: index 1 makes Page(0) the current
    // page when the file is written.
    d.SetPageIndex(1);
    return drawing;
}

class DrawingRecordsTest : public DrawingFileTest {};

} // namespace

// Comparing objects finds values lost in reading, and comparing the bytes of both saves finds
// records that come back in another form or order. The second save may reuse the file name,
// because the first bytes are already held in memory.
TEST_F(DrawingRecordsTest, DrawnPagesRoundTripObjectByObject)
{
    auto drawing = DrawnProject();
    const QByteArray first = Save(*drawing, QStringLiteral("drawn.pro"));
    // Symbols joined to a wire name it by its index.
    EXPECT_TRUE(first.contains("\r\n.SigJoin 1 1\r\n")) << first.toStdString();
    auto loaded = NewDrawing();
    Load(*loaded, QStringLiteral("drawn.pro"));
    EXPECT_TRUE(FWarnings.isEmpty()) << FWarnings.toStdString();
    cadtest::ExpectSameObjects(*drawing, *loaded);
    EXPECT_EQ(Save(*loaded, QStringLiteral("drawn.pro")).toStdString(), first.toStdString());
}

namespace {

// The text type goes with the kind of reference that takes the text: tt_SingleRef with
// rt_SingleRef, tt_MultiRef with rt_Multiref and tt_SignalRef with rt_SignalRef.
TRefText* NewRefText(const QString& AText, const T3DLongPoint& APos, TMainTextType AType)
{
    auto* text = new TRefText(AText, 0, 250, 0, to_LB, 0, APos);
    text->SetTextType(AType);
    return text;
}

// Page 1 holds a coil with a contact figure naming the contacts on page 2, a symbol with a
// single reference and pre-text, one with three column texts and a pin with a signal reference.
std::unique_ptr<TDrawing> ReferencedProject()
{
    auto drawing = NewDrawing();
    TDrawing& d = *drawing;
    TGeneratedProjectShape shape;
    shape.SymbolsPerPage = 4;
    shape.WiresPerPage = 2;
    shape.TextsPerPage = 0;
    TDocPage* first = AddPage(d, QStringLiteral("1"));
    FillGeneratedPage(d, *first, shape);
    TDocPage* second = AddPage(d, QStringLiteral("2"));
    FillGeneratedPage(d, *second, shape);
    TGdrLibType* contact = d.LibTypes()->LibType(1);

    TGdrSymbol* coil = first->Symbols()->Symbol(0);
    // A reference is made for its owner and then handed to that same owner with SetReference().
    // The kind is set first, as it tells what the reference carries: a contact list, one text or
    // three column texts.
    auto* fixed = new TReference(coil);
    fixed->SetIORefType(rt_FixedContactRef);
    fixed->SetStatus(3);
    fixed->SetIOLibType(contact);
    auto* list = new TRefContactList();
    // The first entry names a contact on page 2, which is read after the coil on page 1, so the
    // reader has to keep it until that symbol exists. Its text and last two numbers end the record
    // as "0 1 2.1".
    list->AddRefToList(second, second->Symbols()->Symbol(1), contact, QStringLiteral("13,14"),
                       QStringLiteral("2.1"), 0, 1);
    // An entry may have a type and pins but no placed contact: page and symbol are null and the
    // text is empty.
    list->AddRefToList(nullptr, nullptr, contact, QStringLiteral("21,22"), QString(), 1, 2);
    fixed->SetIORefObject(list);
    fixed->SetIOPosition({21000, 15000, 0});
    coil->SetReference(fixed);

    TGdrSymbol* single = first->Symbols()->Symbol(1);
    auto* ref = new TReference(single);
    ref->SetIORefType(rt_SingleRef);
    ref->SetIORefObject(NewRefText(QStringLiteral("2.3"), {31000, 17000, 0}, tt_SingleRef));
    ref->SetPreText(QStringLiteral("see "));
    single->SetReference(ref);

    TGdrSymbol* multi = first->Symbols()->Symbol(2);
    auto* columns = new TReference(multi);
    columns->SetIORefType(rt_Multiref);
    // Slots count from 1 to 3. The texts stand side by side at X 41000, 42000 and 43000, so a text
    // read into the wrong slot also shows by its position.
    for (Integer slot = 1; slot <= 3; ++slot)
        columns->RefTextListObject()->SetAIORefText(
            slot, NewRefText(QStringLiteral("c%1").arg(slot), {40000 + slot * 1000, 17000, 0},
                             tt_MultiRef));
    multi->SetReference(columns);

    // Uses the second pin of the fourth symbol, so the shape above needs four symbols per page,
    // and this symbol at least two pins. Here the pin owns the reference, not the symbol.
    TConnection* pin = first->Symbols()->Symbol(3)->Connections()->GetItem(1);
    auto* signal = new TReference(pin);
    signal->SetIORefType(rt_SignalRef);
    signal->SetIORefObject(NewRefText(QStringLiteral("/2.4"), {53000, 23000, 0}, tt_SignalRef));
    pin->SetReference(signal);
    d.SetPageIndex(1);
    return drawing;
}

} // namespace

TEST_F(DrawingRecordsTest, ReferencesAndContactListsRoundTrip)
{
    auto drawing = ReferencedProject();
    const QByteArray first = Save(*drawing, QStringLiteral("refs.pro"));
    // The names of a contact entry are each followed by a comma.
    EXPECT_TRUE(first.contains("\r\n.CList 2 2 2 13,14, 0 1 2.1\r\n")) << first.toStdString();
    EXPECT_TRUE(first.contains("\r\n.RefPre 'see '\r\n"));
    auto loaded = NewDrawing();
    Load(*loaded, QStringLiteral("refs.pro"));
    // The entries kept during reading must have been moved into their symbols by the end of
    // Feed(), which leaves none waiting.
    EXPECT_EQ(FIo->KeptContactEntries(), 0);
    cadtest::ExpectSameObjects(*drawing, *loaded);
    EXPECT_EQ(Save(*loaded, QStringLiteral("refs.pro")).toStdString(), first.toStdString());
}

// A file save writes the records in blocks, most of them whole in one step: the same bytes as
// writing them record by record, for the drawn families and the references.
TEST_F(DrawingRecordsTest, BufferedSaveWritesTheBytesOfRecordByRecord)
{
    // One drawing is saved twice, so saving must not change it. The check for more than 50 lines
    // keeps two nearly empty files from passing as equal.
    for (auto* make : {&DrawnProject, &ReferencedProject}) {
        const auto drawing = make();
        const QByteArray direct = Save(*drawing, QStringLiteral("both.pro"));
        EXPECT_GT(direct.count('\n'), 50);
        EXPECT_EQ(Save(*drawing, QStringLiteral("both.pro"), true).toStdString(),
                  direct.toStdString());
    }
}

TEST_F(DrawingRecordsTest, ReferenceTextsFillTheirPlaces)
{
    auto drawing = NewDrawing();
    AddPage(*drawing, QStringLiteral("1"));
    // The records below name K.SYM without defining it, so the type has to be in the library
    // before they are fed.
    drawing->LibTypes()->InsertLibType(
        MakeGeneratedLibType(*drawing->DefTexts(), QStringLiteral("K.SYM"), 2), false);
    const QString text = QStringLiteral(" 0 0 0 250 0 0 0 0 0 0 0 0 0 0 0 0 0");
    QStringList lines = {QStringLiteral(".KvnCADProject x V17.0 1"), QStringLiteral(".Page 1 1"),
                         QStringLiteral(".Sym K.SYM 1000 2000 0 0 0 1 0 0 0 1 0 1 0 0 0 0 0 0 0"),
                         QStringLiteral(".SRef 0 4 \"\" 0 0 0")};
    for (const char* column : {"a", "b", "c", "d"})
        lines << QStringLiteral(".MultiRefText ") + QLatin1String(column) + text;
    lines << QStringLiteral(".EndSym") << QStringLiteral(".EndPage")
          << QStringLiteral(".EndProject");
    Feed(*drawing, lines);
    const TDocPage* page = drawing->Pages()->Page(0);
    ASSERT_EQ(page->Symbols()->Count(), 1);
    const TReference* ref = page->Symbols()->Symbol(0)->Reference();
    ASSERT_NE(ref, nullptr);
    ASSERT_NE(ref->RefTextListObject(), nullptr);
    // Three columns; a fourth text has no place.
    EXPECT_EQ(ref->GetARefText(1), QStringLiteral("a"));
    EXPECT_EQ(ref->GetARefText(2), QStringLiteral("b"));
    EXPECT_EQ(ref->GetARefText(3), QStringLiteral("c"));
}

// A coil's contact list reference without contacts listed yet keeps its kind and place when the
// file is read and written again (it became ".SRef 0 0 "" 0 0 0").
TEST_F(DrawingRecordsTest, AContactListReferenceWithoutContactsSurvivesLoadAndSave)
{
    // The first record has no figure type and the second has one, with a status and a negative
    // coordinate. Each must be written back exactly as it was read, up to the line end.
    for (const QString& sref : {QStringLiteral(".SRef 0 6 \"\" 220000 55000 0"),
                                QStringLiteral(".SRef 2 6 K.SYM 12000 -3000 0")}) {
        SCOPED_TRACE(sref.toStdString());
        auto drawing = NewDrawing();
        AddPage(*drawing, QStringLiteral("1"));
        drawing->LibTypes()->InsertLibType(
            MakeGeneratedLibType(*drawing->DefTexts(), QStringLiteral("K.SYM"), 2), false);
        Feed(*drawing, {QStringLiteral(".KvnCADProject x V17.0 1"), QStringLiteral(".Page 1 1"),
                        QStringLiteral(".Sym K.SYM 1000 2000 0 0 0 1 0 0 0 1 0 1 0 0 0 0 0 0 0"),
                        sref, QStringLiteral(".EndSym"), QStringLiteral(".EndPage"),
                        QStringLiteral(".EndProject")});
        const TReference* ref = drawing->Pages()->Page(0)->Symbols()->Symbol(0)->Reference();
        ASSERT_NE(ref, nullptr);
        EXPECT_EQ(ref->RefType(), rt_FixedContactRef);
        const QByteArray saved = Save(*drawing, QStringLiteral("coil.pro"));
        EXPECT_TRUE(saved.contains((sref + QStringLiteral("\r\n")).toUtf8()))
            << saved.toStdString();
    }
}

TEST_F(DrawingRecordsTest, SkippedSymbolTakesItsKeptContactEntriesAlong)
{
    auto drawing = NewDrawing();
    AddPage(*drawing, QStringLiteral("1"));
    drawing->LibTypes()->InsertLibType(
        MakeGeneratedLibType(*drawing->DefTexts(), QStringLiteral("K.SYM"), 2), false);
    // Layer "-1" skips the symbol; the entries kept for it must not outlive it.
    const QStringList lines = {
        QStringLiteral(".KvnCADProject x V17.0 1"),
        QStringLiteral(".Page 1 1"),
        QStringLiteral(".Sym K.SYM 1000 2000 0 0 0 -1 0 0 0 1 0 1 0 0 0 0 0 0 0"),
        QStringLiteral(".SRef 0 6 K.SYM 1000 1000 0"),
        QStringLiteral(".CList 1 1 1 13,14, 0 1 x"),
        QStringLiteral(".CList 1 1 1 21,22, 0 1 y"),
        QStringLiteral(".EndSym"),
        QStringLiteral(".Sym K.SYM 5000 2000 0 0 0 1 0 0 0 1 0 1 0 0 0 0 0 0 0"),
        QStringLiteral(".SRef 0 6 K.SYM 5000 1000 0"),
        QStringLiteral(".CList 1 1 1 13,14, 0 1 z"),
        QStringLiteral(".EndSym"),
        QStringLiteral(".EndPage"),
        QStringLiteral(".EndProject")};
    // These are the steps of Feed() done by hand, because the number of kept entries has to be
    // looked at between records, before StoreContactMirrorInSymbols() moves them into the symbols.
    FIo->InitObjectData();
    FIo->SetDrawing(drawing.get());
    FIo->SetCurPage(drawing->Pages()->Page(0));
    for (const QString& line : lines) {
        FIo->SetCurrentLine(line);
        FIo->DecodeFileData();
        if (line == QLatin1String(".EndSym")) {
            // Two entries are waiting when the first .EndSym comes. If they outlived the skipped
            // symbol, the count would be 2 here and 3 after the next symbol; the limit of 1 leaves
            // room for that symbol's own entry.
            EXPECT_LE(FIo->KeptContactEntries(), 1) << "after the skipped symbol";
        }
    }
    EXPECT_EQ(FIo->KeptContactEntries(), 1);
    // The skipped symbol was its type's only holder: the type stays for the next one.
    EXPECT_EQ(drawing->LibTypes()->Count(), 1);
    FIo->StoreContactMirrorInSymbols();
    const TDocPage* page = drawing->Pages()->Page(0);
    ASSERT_EQ(page->Symbols()->Count(), 1);
    const TRefContactList* list = page->Symbols()->Symbol(0)->Reference()->RefContactListObject();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->RefList().size(), 1u);
    EXPECT_EQ(list->RefList()[0]->RefText(), QStringLiteral("z"));
    // The entry points at the coil itself: the skipped symbol takes no place on the page, so the
    // one that was kept is the page's first.
    EXPECT_EQ(list->RefList()[0]->Symbol(), page->Symbols()->Symbol(0));
}

namespace {

// Records the calls it gets and changes nothing: single fields by their number in the order they
// are read, value lists just by their count.
struct TCountingDataLink : ICadDataLink {
    std::vector<Integer> Numbers;
    int Lists = 0;
    void LinkDataField(TDataField* AField, Integer ADataNo) override
    {
        EXPECT_NE(AField, nullptr);
        Numbers.push_back(ADataNo);
    }
    void LinkDataFields(TDataFields* AFields) override
    {
        EXPECT_NE(AFields, nullptr);
        ++Lists;
    }
};

} // namespace

TEST_F(DrawingRecordsTest, ReadDataFieldsGoThroughTheDataLink)
{
    auto drawing = DrawnProject();
    Save(*drawing, QStringLiteral("linked.pro"));
    TCountingDataLink link;
    // Set after the save, so the calls counted come from reading.
    FIo->DataLink = &link;
    auto loaded = NewDrawing();
    Load(*loaded, QStringLiteral("linked.pro"));
    // FIo outlives the local link, so the pointer is cleared before the link goes out of scope.
    FIo->DataLink = nullptr;
    // The type's field, the part line's and the page's by their numbers; the values of the
    // placed symbol and of the page header.
    EXPECT_EQ(link.Numbers, (std::vector<Integer>{12, 44, 43}));
    EXPECT_EQ(link.Lists, 2);
}

TEST_F(DrawingRecordsTest, SymbolFilesRoundTripTheirType)
{
    auto drawing = DrawnProject();
    TGdrLibType* relay =
        drawing->LibTypes()->FindType(QStringLiteral("C:\\S\\RELAY.SYM"), 0, true, false);
    ASSERT_NE(relay, nullptr);
    relay->AddTitle(QStringLiteral("Relay"), 1033);
    relay->Connections()
        ->GetItem(0)
        ->PinTexts()
        ->GetPinText(tt_PinFunction)
        ->SetTheText(QStringLiteral("A1"));
    auto* ref = new TReference(relay);
    ref->SetIORefType(rt_SingleRef);
    ref->SetIORefObject(NewRefText(QStringLiteral("x"), {0, -5000, 0}, tt_SingleRef));
    relay->SetReference(ref);

    // A symbol file: the type is its root, its name the file's.
    const QString path = FDir.File(QStringLiteral("RELAY.SYM"));
    // Writes one type as a symbol file and returns its bytes. Symbol mode stays on afterwards, so
    // the test turns it off itself. The checks are EXPECT ones because ASSERT can't be used in a
    // function that returns a value.
    auto write = [&](TGdrLibType* AType) {
        TKvnFile file;
        EXPECT_EQ(file.CreateFile(path), kfOK);
        FIo->SetkvnFile(&file);
        FIo->SetSymbolMode(true);
        FIo->SetDrawing(drawing.get());
        FIo->SetSaveLibType(AType);
        FIo->SetSaveFileName(path);
        FIo->DecodeAndSaveData(FIo->GetIoDataType(io_LibTypeData));
        EXPECT_EQ(file.CloseFile(), kfOK);
        FIo->SetkvnFile(nullptr);
        return FDir.Read(QStringLiteral("RELAY.SYM"));
    };
    const QByteArray first = write(relay);
    EXPECT_TRUE(first.startsWith("\xEF\xBB\xBF.KvnCADSymbol RELAY.SYM ")) << first.toStdString();
    auto loaded = NewDrawing();
    FIo->SetSymbolMode(true);
    Load(*loaded, QStringLiteral("RELAY.SYM"));
    FIo->SetSymbolMode(false);
    ASSERT_EQ(loaded->LibTypes()->Count(), 1);
    TGdrLibType* read = loaded->LibTypes()->LibType(0);
    EXPECT_EQ(read->FindLanguageTitle(1033), QStringLiteral("Relay"));
    // The type compared object by object with the original.
    auto one = NewDrawing();
    auto other = NewDrawing();
    one->LibTypes()->DoAdd(relay->Copy());
    other->LibTypes()->DoAdd(read->Copy());
    // The loaded type is named after its file, while the original still has its full path.
    // Renaming the copy leaves the original alone and lets the comparison cover the rest of the
    // type.
    one->LibTypes()->LibType(0)->SetLibName(read->LibName());
    cadtest::ExpectSameObjects(*one, *other);
    EXPECT_EQ(write(read).toStdString(), first.toStdString());
    FIo->SetSymbolMode(false);
}
