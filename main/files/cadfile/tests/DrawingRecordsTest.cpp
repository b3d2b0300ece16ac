/*
 * Checks that a drawing survives a save and a load unchanged. A builder fills a two-page project
 * with generated content and then adds hand-made objects whose properties are set to telling
 * values. The test saves it, loads it into a fresh drawing, compares the objects and saves again
 * to compare the bytes. A property that is to be covered has to be set in the builder.
 */
#include "DrawingTestSupport.h"

#include "model/Arcs.h"
#include "model/CompTexts.h"
#include "model/DefTexts.h"
#include "model/GdrText.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "project/document/DocPage.h"
#include "project/document/DocPages.h"
#include "project/document/Drawing.h"
#include "project/document/ProjectGenerator.h"
#include "project/document/RefFrame.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/GeneratedLibType.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/ObjectGroups.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

using cadtest::DrawingFileTest;
using cadtest::NewDrawing;

namespace {

TDocPage* AddPage(TDrawing& ADrawing, const QString& ANumber)
{
    auto* page = new TDocPage(ANumber, QStringLiteral("A3"), pt_Schematic, 1.0, 0, 2500, 0,
                              ADrawing.LocalAskData()->Count(), nullptr);
    ADrawing.AddPage(page);
    return page;
}

TGdrText* NewText(const QString& AText, const T3DLongPoint& APos)
{
    auto* text = new TGdrText(AText, 200, 350, 0, to_LB, 3, APos);
    text->SetTextType(tt_FreeText);
    return text;
}

TDataField* NewField(Integer ANumber, const QString& AValue, const T3DLongPoint& APos)
{
    // The constructor gets an empty text; prefix and value are set separately, so a load that
    // merges or swaps them shows up.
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
    // Both pages are filled from this one shape; code further down relies on the symbols it asks
    // for.
    TGeneratedProjectShape shape;
    shape.SymbolsPerPage = 6;
    shape.WiresPerPage = 6;
    shape.TextsPerPage = 3;
    shape.SignalJoinedPerPage = 0;
    FillGeneratedPage(d, *page, shape);

    // A type of its own with a figure and a field, and a symbol of it with a value.
    TGdrLibType* relay = d.LibTypes()->InsertLibType(
        MakeGeneratedLibType(*d.DefTexts(), QStringLiteral("C:\\S\\RELAY.SYM"), 2), false);
    auto* frame = new TGdrLine(4, ls_EmptyBox, 150, 500, 2);
    // Four corners around the origin, 4000 wide and 6000 high.
    for (const T3DLongPoint& p :
         {T3DLongPoint{-2000, -3000, 0}, {2000, -3000, 0}, {2000, 3000, 0}, {-2000, 3000, 0}})
        frame->AddLinePoint(p);
    frame->SetLay(4);
    relay->InsertLine(frame);
    relay->InsertArc(new TArc({0, 0, 0}, 800, 0, 3600, 1, 100));
    relay->InsertText(NewText(QStringLiteral("K"), {-1000, 3500, 0}));
    relay->SetDataFields(new TDataFields());
    // The type's field stays empty; the value is set through the placed symbol below, so the file
    // must carry a value the type was not given.
    relay->InsertText(NewField(12, QString(), {0, -3500, 0}));
    // Comes after the last figure, text and field, so the rectangle can take them all in, and
    // before a symbol is made from the type.
    relay->CalculateSymbolRect();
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
    // The text below carries 7 as well, and the page's object group is added under the same number
    // further down, so the link between group and members is part of the round trip.
    arc->SetObjGrpID(7);
    page->InsertArc(arc);
    // A second arc without the extra settings, so the plain form is written too.
    page->InsertArc(new TArc({51000, 61000, 0}, 400, 0, 3600, 0, 50));
    // Quotes, carets and number signs inside the text must come back exactly as they were.
    TGdrText* lines = NewText(QStringLiteral("first^second 'quoted'^#-#"), {1000, 2000, 0});
    lines->SetTagNo(17);
    lines->SetTagText(QStringLiteral("TAG"));
    lines->SetLinkID(4);
    lines->SetObjGrpID(7);
    page->InsertText(lines);
    page->SetDataFields(new TDataFields());
    page->InsertText(NewField(43, QStringLiteral("value 1"), {3000, 4000, 0}));

    // Three points make two stretches at a right angle, 20000 along and then 5000 up.
    auto* part = new TGdrLine(3, ls_Solid, 350, 0, 6);
    part->AddLinePoint({10000, 90000, 0});
    part->AddLinePoint({30000, 90000, 0});
    part->AddLinePoint({30000, 95000, 0});
    part->SetElectrical(true);
    part->PartLineSwitch(d.DefTexts(), 1.0);
    // A read name is a name text, which can carry designations.
    part->LineTexts()->SetNameText(
        new TNameText(ot_Line, QStringLiteral("-W1"), 0, 250, 0, to_CB, 0, {20000, 91000, 0}));
    part->LineTexts()->SetLineString(tt_SymbolArticle, QStringLiteral("Cable 3x1.5"));
    part->SetQuantity(2.5);
    page->InsertLine(part);

    // Needs at least two symbols on the page; the shape asks for six. The pin lines below also
    // need this symbol to have a connection with a label and a function text.
    TGdrSymbol* turned = page->Symbols()->Symbol(1);
    turned->Set_Direction(900);
    turned->SetAltPenWidth(35);
    // 0x20003 is 131075, more than 16 bits can hold; a value cut to 16 bits would come back as 3
    // and fail the comparison.
    turned->SetTotGroupIndex(0x20003);
    turned->SetState(2);
    turned->SymbolTexts()->NameText()->SetPosition({12345, 23456, 0});
    TConnection* pin = turned->Connections()->GetItem(0);
    pin->PinTexts()->GetPinText(tt_PinLabel)->SetTheText(QStringLiteral("A1"));
    pin->PinTexts()->GetPinText(tt_PinFunction)->SetPenIndex(9);
    pin->SetIOStatusType(QStringLiteral("DI"));

    auto* loose = new TConnection({70000, 70000, 0}, 3);
    loose->SetInternalID(99);
    // A free pin gets the default pin texts when it is read.
    loose->InitPinTexts(d.DefTexts());
    page->InsertConnection(loose);

    TObjGrp* group = page->ObjGrps()->AddObjGrp(7, QStringLiteral("Motor group"));
    // Six different coordinates, so swapped points or axes cannot pass unnoticed.
    group->SetInsertPoint1({1, 2, 3});
    group->SetInsertPoint2({4, 5, 6});
    group->SetStatus(5);

    // Has to come before the two lines that write into the page's CompTexts.
    page->InitPageCompTexts();
    page->CompTexts()->SetName(QStringLiteral("=A1"));
    page->CompTexts()->SetSymbFunction(QStringLiteral("Pumps"));

    TDocPage* second = AddPage(d, QStringLiteral("2"));
    FillGeneratedPage(d, *second, shape);
    // Leaves the project on an index other than 0.
    d.SetPageIndex(1);
    return drawing;
}

class DrawingRecordsTest : public DrawingFileTest {};

} // namespace

TEST_F(DrawingRecordsTest, DrawnPagesRoundTripObjectByObject)
{
    auto drawing = DrawnProject();
    // Keeps the bytes of the first save, because the second save goes to the same name.
    const QByteArray first = Save(*drawing, QStringLiteral("drawn.pro"));
    auto loaded = NewDrawing();
    Load(*loaded, QStringLiteral("drawn.pro"));
    // A load can succeed and still have warned, so the collected warning must be empty too; its
    // text is printed on failure.
    EXPECT_TRUE(FWarnings.isEmpty()) << FWarnings.toStdString();
    cadtest::ExpectSameObjects(*drawing, *loaded);
    // Saving the loaded drawing must give identical bytes, which also catches differences in order
    // or format that an object comparison may not look at.
    EXPECT_EQ(Save(*loaded, QStringLiteral("drawn.pro")).toStdString(), first.toStdString());
}
