/*
 * Turns drawings into lists of text lines that can be compared, and drives TIoCadFile for the
 * tests. DescribeDrawing() walks the types and then the pages, and its helpers append a line per
 * object, with nested objects after their owner; ExpectSameObjects() compares two such lists.
 * Values and indexes are printed instead of pointers, so objects of two separate drawings can
 * match. The fixture keeps its FIo and folder between calls: Save() writes a file there, Load()
 * reads the lines back and passes them to Feed(), and UseDefinition() replaces FIo with one that
 * uses an edited definition.
 */
#include "DrawingTestSupport.h"

#include <QFile>

#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/RefFrame.h"
#include "document/RegisterDocument.h"
#include "model/Arcs.h"
#include "model/CompTexts.h"
#include "model/GdrText.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "model/tests/ModelTestSupport.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/ContactRef.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/ExtObj.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/ObjectGroups.h"
#include "symbols/Reference.h"
#include "symbols/RegisterSymbols.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

namespace cadtest {

namespace {

QString Pos(const T3DLongPoint& P)
{
    return QStringLiteral("(%1,%2,%3)").arg(P.X).arg(P.Y).arg(P.Z);
}

// A missing text gives "-", which differs from a text that is present but empty. The line starts
// with the run-time class name, so a text read back as another class fails even when its values
// agree.
QString Text(const TGdrText* T)
{
    if (!T)
        return QStringLiteral("-");
    QString s = QStringLiteral("%1 '%2' %3 h%4 w%5 d%6 o%7 c%8 l%9")
                    .arg(QString::fromLatin1(typeid(*T).name()), T->SaveText(), Pos(T->Position()))
                    .arg(T->Height())
                    .arg(T->StoredWidth())
                    .arg(T->Direction())
                    .arg(int(T->Origin()))
                    .arg(T->PenIndex())
                    .arg(T->Lay());
    s += QStringLiteral(" s%1 ol%2 f%3 fw%4 tag%5 link%6 st%7 g%8 type%9")
             .arg(T->Status())
             .arg(int(T->TextOutLine()))
             .arg(T->FontNo())
             .arg(T->FieldWidth())
             .arg(T->TagNo())
             .arg(T->LinkID())
             .arg(T->State())
             .arg(T->ObjGrpID())
             .arg(int(T->TextType()));
    // The three casts are separate tests, each adding the values that its class has beyond a plain
    // text. OptionsEx() can't be called on a const field, hence the const_cast; a field without
    // options prints an empty string.
    if (const auto* F = dynamic_cast<const TDataField*>(T))
        s += QStringLiteral(" data%1 '%2' pre'%3' fill'%4' ds%5 opt'%6'")
                 .arg(F->DataNo())
                 .arg(TIoCadFile::DataFieldValue(F), F->PreStr(), QString(F->FillCh()))
                 .arg(F->DataStatus())
                 .arg(const_cast<TDataField*>(F)->OptionsEx()
                          ? const_cast<TDataField*>(F)->OptionsEx()->AsString()
                          : QString());
    if (const auto* N = dynamic_cast<const TNameText*>(T))
        s += QStringLiteral(" sub'%1' owner%2 ids'%3|%4|%5'")
                 .arg(N->SubName())
                 .arg(int(N->OwnerType()))
                 .arg(N->GetStringIDAspect(asFunction), N->GetStringIDAspect(asLocation),
                      N->GetStringIDAspect(asProduct));
    if (const auto* R = dynamic_cast<const TRefText*>(T))
        s += QStringLiteral(" pre'%1'").arg(R->PreText());
    return s;
}

// A null list gives no lines, just like an empty one, so a drawing that never created a list still
// equals one that holds an empty list.
void Texts(QStringList& AOut, const QString& APrefix, const TTexts* ATexts)
{
    for (int i = 0; ATexts && i < ATexts->Count(); ++i)
        AOut << APrefix + Text(ATexts->Items(i));
}

// The kind, status, type and position always come first. What follows depends on the object the
// reference carries: one text, three column slots counted from 1, or the contact entries. An empty
// slot prints as "-", so a text that moved to another slot is noticed.
QString Reference(const TReference* R)
{
    if (!R)
        return QStringLiteral("ref -");
    QString s = QStringLiteral("ref k%1 s%2 lib'%3' at%4")
                    .arg(int(R->RefType()))
                    .arg(R->Status())
                    .arg(R->LibType() ? R->LibType()->LibName() : QString(), Pos(R->IOPosition()));
    if (const auto* T = dynamic_cast<const TGdrText*>(R->RefObject()))
        s += QStringLiteral(" text[") + Text(T) + u']';
    if (const TRefTextList* L = R->RefTextListObject())
        for (Integer k = 1; k <= 3; ++k)
            s += QStringLiteral(" slot%1[").arg(k) + Text(L->GetAIORefText(k)) + u']';
    // Page, symbol and type of an entry may be null and then print as "-". Otherwise their number
    // or name is printed, as the pointers would differ between two drawings.
    if (const TRefContactList* C = R->RefContactListObject())
        for (const TRefContactObj* E : C->RefList())
            s += QStringLiteral(" entry[%1 %2 %3 '%4' or%5 g%6]")
                     .arg(E->Page() ? static_cast<TDocPage*>(E->Page())->PageNumber() : "-")
                     .arg(E->Symbol() ? E->Symbol()->SymbolTexts()->Name() : "-")
                     .arg(E->LibType() ? E->LibType()->LibName() : "-")
                     .arg(E->Pins() ? E->Pins()->CommaText() : QString())
                     .arg(E->OrIndex())
                     .arg(E->GroupIndex());
    return s;
}

// Joins are printed as the index of the join the pin belongs to, which can be compared between
// drawings. Without a join list, as for library types, the index is printed as 0. A pin's
// reference ends its line and its texts follow, indented.
void Pins(QStringList& AOut, const QString& APrefix, const TConnections* APins,
          const TJoins* AJoins)
{
    for (int i = 0; APins && i < APins->Count(); ++i) {
        const TConnection* C = APins->GetItem(i);
        AOut << APrefix +
                    QStringLiteral("pin %1 l%2 s%3 io%4 '%5' ids%6/%7 join%8 ")
                        .arg(Pos(C->Position()))
                        .arg(C->Lay())
                        .arg(C->Status())
                        .arg(C->IOStatusIndex())
                        .arg(C->IOStatusType())
                        .arg(C->InternalOleID())
                        .arg(C->InternalID())
                        .arg(AJoins ? AJoins->JoinToIndex(C) : 0) +
                    Reference(C->Reference());
        Texts(AOut, APrefix + QStringLiteral("  pintext "), C->PinTexts());
    }
}

// Serves both library types and pages, as both are figures. Missing lists are skipped, and the
// line with the reference closes the figure even when there is none.
void Figure(QStringList& AOut, const QString& APrefix, const TFigurObject* F, const TJoins* AJoins)
{
    for (int i = 0; F->Lines() && i < F->Lines()->Count(); ++i) {
        const TGdrLine* L = F->Lines()->Line(i);
        QString s = QStringLiteral("line %1 s%2 st%3 w%4 d%5 c%6 l%7 p%8 state%9")
                        .arg(QString::fromLatin1(typeid(*L).name()))
                        .arg(L->Status())
                        .arg(int(L->LineStyle()))
                        .arg(L->PenWidth())
                        .arg(L->Distance())
                        .arg(L->PenIndex())
                        .arg(L->Lay())
                        .arg(L->Pattern())
                        .arg(L->State());
        s += QStringLiteral(" ids%1/%2/%3 g%4 q%5")
                 .arg(L->InternalOleID())
                 .arg(L->InternalID())
                 .arg(L->FInternalPIDID)
                 .arg(L->ObjGrpID())
                 .arg(L->Quantity());
        // Points are part of their line's text, with position, status and join index: a point at
        // 10000, 90000 starts as "(10000,90000,0)s". A point that is missing or out of order
        // therefore changes the whole line.
        for (int k = 0; k < L->Count(); ++k)
            s += QStringLiteral(" %1s%2j%3")
                     .arg(Pos(L->Point(k)->Position()))
                     .arg(L->Point(k)->Status())
                     .arg(AJoins ? AJoins->JoinToIndex(L->Point(k)) : 0);
        AOut << APrefix + s;
        Texts(AOut, APrefix + QStringLiteral("  linetext "), L->LineTexts());
        Texts(AOut, APrefix + QStringLiteral("  linefield "), L->DataFields());
        // A reference frame is kept among the lines, so its name and aspect texts are added here,
        // after the values it shares with other lines.
        if (const auto* R = dynamic_cast<const TRefFrame*>(L)) {
            AOut << APrefix + QStringLiteral("  framename ") + Text(R->Name());
            R->DescrTexts().ForEach([&](TAspectKind A, TAspectDescrText* D) {
                AOut << APrefix + QStringLiteral("  framedescr%1 ").arg(int(A)) + Text(D);
            });
        }
    }
    for (int i = 0; F->Arcs() && i < F->Arcs()->Count(); ++i) {
        const TArc* A = F->Arcs()->Arc(i);
        AOut << APrefix +
                    QStringLiteral("arc %1 r%2 %3-%4 c%5 w%6 l%7 s%8 f%9")
                        .arg(Pos(A->Position()))
                        .arg(A->Radius())
                        .arg(A->StartAng())
                        .arg(A->EndAng())
                        .arg(A->PenIndex())
                        .arg(A->PenWidth())
                        .arg(A->Lay())
                        .arg(A->Status())
                        .arg(A->EllipsFactor()) +
                    QStringLiteral(" rot%1 st%2 ids%3/%4 g%5")
                        .arg(A->Rotation())
                        .arg(A->State())
                        .arg(A->InternalOleID())
                        .arg(A->InternalID())
                        .arg(A->ObjGrpID());
    }
    Texts(AOut, APrefix + QStringLiteral("text "), F->Texts());
    Texts(AOut, APrefix + QStringLiteral("field "), F->DataFields());
    Texts(AOut, APrefix + QStringLiteral("symtext "), F->SymbolTexts());
    Pins(AOut, APrefix, F->Connections(), AJoins);
    AOut << APrefix + Reference(F->Reference());
}

// The symbol must have a type, as its name is printed without a null test. Texts, values, pins and
// reference follow the symbol's own line, two spaces further in.
void Symbol(QStringList& AOut, const QString& APrefix, const TGdrSymbol* S, const TJoins* AJoins,
            const TLines* ALines)
{
    Integer line = 0;
    Integer point = 0;
    // Gives the wire and point that the symbol's signal is joined to. They are printed as
    // "line.point", such as "1.1", and just when the call says the symbol is joined; otherwise the
    // place stays empty.
    const bool joined = S->JoinSignalRefToIndexes(ALines, line, point);
    AOut << APrefix +
                QStringLiteral("symbol '%1' %2 s%3 d%4 l%5 alt%6/%7 type'%8' scale%9")
                    .arg(S->LibType()->LibName(), Pos(S->Position()))
                    .arg(S->Status())
                    .arg(S->Direction())
                    .arg(S->Lay())
                    .arg(S->AltPenWidth())
                    .arg(S->AltPenIndex())
                    .arg(S->StringSymbolType())
                    .arg(S->Scale()) +
                QStringLiteral(" or%1 q%2 grp%3 tag%4 st%5 ids%6/%7 g%8 join%9")
                    .arg(int(S->Orientation()))
                    .arg(S->Quantity())
                    .arg(S->TotGroupIndex())
                    .arg(S->Tag())
                    .arg(S->State())
                    .arg(S->InternalOleID())
                    .arg(S->InternalID())
                    .arg(S->ObjGrpID())
                    .arg(joined ? QStringLiteral("%1.%2").arg(line).arg(point) : QString());
    Texts(AOut, APrefix + QStringLiteral("  symtext "), S->SymbolTexts());
    Texts(AOut, APrefix + QStringLiteral("  value "), S->DataFields());
    Pins(AOut, APrefix + QStringLiteral("  "), S->Connections(), AJoins);
    AOut << APrefix + QStringLiteral("  ") + Reference(S->Reference());
}

} // namespace

// The drawing starts without pages or library types, and the tests count on that: after one
// InsertLibType() there is one type, and the first page added is Page(0).
std::unique_ptr<TDrawing> NewDrawing()
{
    TStringList none;
    return std::make_unique<TDrawing>(&none, &none, nullptr, nullptr, false, nullptr);
}

// Describes one figure by itself. There is no page to take joins from, so the join indexes are
// printed as 0.
void DescribeFigure(QStringList& AOut, const TFigurObject& AFigure)
{
    Figure(AOut, QString(), &AFigure, nullptr);
}

// Objects are listed in the order of their collections, so a changed order counts as a difference
// too. Types come first and then the pages, each with its figure, headers, symbols, groups,
// pictures and component texts.
QStringList DescribeDrawing(const TDrawing& ADrawing)
{
    QStringList out;
    for (int i = 0; i < ADrawing.LibTypes()->Count(); ++i) {
        const TGdrLibType* T = ADrawing.LibTypes()->LibType(i);
        // The used mark is the run time's (symbols set it when they are made).
        out << QStringLiteral("type '%1' s%2 %3,%4")
                   .arg(T->LibName())
                   .arg(T->Status() & ~lt_Used)
                   .arg(int(T->SymbolType1()))
                   .arg(int(T->SymbolType2()));
        Figure(out, QStringLiteral("  "), T, nullptr);
    }
    for (int p = 0; p < ADrawing.Pages()->Count(); ++p) {
        const TDocPage* P = ADrawing.Pages()->Page(p);
        const TObjectRefID* id = P->ReferenceID();
        // A page without designations and one whose designations are empty both print empty
        // strings, and so compare as equal.
        auto aspect = [id](TAspectKind AAspect) {
            return id && id->Aspects() ? id->Aspects()->GetString(AAspect) : QString();
        };
        out << QStringLiteral("page '%1' ids'%2|%3|%4'")
                   .arg(P->PageNumber(), aspect(asFunction), aspect(asLocation), aspect(asProduct));
        Figure(out, QStringLiteral("  "), P, P->Joins());
        // Header places count from 1, and an empty place adds no line.
        for (int h = 1; h <= 2; ++h)
            if (const TGdrSymbol* H = P->GetPageHeaders(h))
                Symbol(out, QStringLiteral("  head%1 ").arg(h), H, P->Joins(), P->Lines());
        for (int i = 0; P->Symbols() && i < P->Symbols()->Count(); ++i)
            Symbol(out, QStringLiteral("  "), P->Symbols()->Symbol(i), P->Joins(), P->Lines());
        for (const auto& G : *P->ObjGrps())
            out << QStringLiteral("  group %1 '%2' s%3 %4 %5")
                       .arg(G->ObjGrpID())
                       .arg(G->ObjGrpName())
                       .arg(G->Status())
                       .arg(Pos(G->InsertPoint1()), Pos(G->InsertPoint2()));
        for (int i = 0; P->Pictures() && i < P->Pictures()->Count(); ++i) {
            const TExtObj* E = P->Pictures()->Items(i);
            out << QStringLiteral("  picture %1 '%2' s%3 %4 h%5 w%6 g%7")
                       .arg(QString::fromLatin1(typeid(*E).name()), E->Filename())
                       .arg(E->Status())
                       .arg(Pos(E->Position()))
                       .arg(E->Height())
                       .arg(E->Width())
                       .arg(E->ObjGrpID());
        }
        if (const TCompTexts* C = P->CompTexts())
            out << QStringLiteral("  comp '%1' '%2' '%3' '%4'")
                       .arg(C->Name(), C->SymbType(), C->Article(), C->SymbFunction());
    }
    return out;
}

// A different number of lines is reported, but the shared part is still compared, as the first
// differing line tells more than the count. One extra object shifts the lines after it, so the
// report stops after eight differences.
void ExpectSameObjects(const TDrawing& AExpected, const TDrawing& AActual)
{
    const QStringList expected = DescribeDrawing(AExpected);
    const QStringList actual = DescribeDrawing(AActual);
    EXPECT_EQ(actual.size(), expected.size());
    int reported = 0;
    for (qsizetype i = 0; i < std::min(expected.size(), actual.size()) && reported < 8; ++i)
        if (expected[i] != actual[i]) {
            ADD_FAILURE() << "object line " << i << "\n  expected: " << expected[i].toStdString()
                          << "\n  actual:   " << actual[i].toStdString();
            ++reported;
        }
}

// The classes are registered and the font is set up before a test body runs, since the tests build
// and measure symbols straight away.
DrawingFileTest::DrawingFileTest()
{
    RegisterSymbols();
    RegisterDocument();
    // Symbol boxes measure their texts.
    modeltest::StrokeFont();
}

// Writes the drawing to a file in the test folder and returns its bytes. Failures are reported
// with EXPECT because the method returns a value, which rules out ASSERT.
QByteArray DrawingFileTest::Save(TDrawing& ADrawing, const QString& AName, bool ABuffered)
{
    const QString path = FDir.File(AName);
    TKvnFile file;
    EXPECT_EQ(file.CreateFile(path), kfOK);
    FIo->SetkvnFile(&file);
    FIo->SetDrawing(&ADrawing);
    // PageIndex() counts from 1 and may be 0 when no page was chosen: both 0 and 1 give Page(0),
    // and 2 gives Page(1). A drawing without pages has no current page.
    FIo->SetCurPage(ADrawing.Pages()->Count() > 0
                        ? ADrawing.Pages()->Page(std::max(ADrawing.PageIndex(), 1) - 1)
                        : nullptr);
    FIo->SetSaveFileName(path);
    // A fixed time instead of the clock, so that two saves of the same drawing can be compared
    // byte by byte.
    FIo->SaveDateTime = DateTimeToFileDate(EncodeDate(2026, 3, 4) + EncodeTime(9, 15, 0, 0));
    FIo->SetWriteBuffered(ABuffered);
    FIo->DecodeAndSaveData(FIo->GetIoDataType(io_SchematicData));
    // Back to direct writing, because FIo lives on and other writers, such as the symbol file
    // test, don't set this themselves.
    FIo->SetWriteBuffered(false);
    EXPECT_EQ(FIo->IoErrorNo(), 0);
    // Closed before it is read back, so that the returned bytes are the whole file. FIo then has
    // to let go of the file, which is a local of this method.
    EXPECT_EQ(file.CloseFile(), kfOK);
    FIo->SetkvnFile(nullptr);
    return FDir.Read(AName);
}

// Puts the new record just before the [SaveFormat] heading and keeps the heading, so several calls
// add their records in the order they are made. A definition without the heading stays as it was.
void AddTextRecord(QString& ADefinition, const QString& AKind, const QString& AStart)
{
    ADefinition.replace(QStringLiteral("[SaveFormat]"),
                        QStringLiteral("%1 %2 \"\" \"\" \" \" \"\" \" \" NewLine\n"
                                       ".TheText \"\" 1 1 N \"\"\n[SaveFormat]")
                            .arg(AKind, AStart));
}

// Builds a new FIo from the shipped definition with changes. Settings made on the old FIo, such as
// DataLink, are gone afterwards and have to be made again, so this belongs at the start of a test.
// A failed ASSERT leaves this method but not the test that called it.
void DrawingFileTest::UseDefinition(const QStringList& ASingleCommands,
                                    const std::function<void(QString&)>& AEdit)
{
    QFile shipped(ProgramFolder() + QStringLiteral("SYM.DEF"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QString text = QString::fromLatin1(shipped.readAll());
    // The edit sees the shipped text, before the single commands are added. An empty function is
    // allowed and skips this step.
    if (AEdit)
        AEdit(text);
    // The commands go right below the version line, one to a line. The text is read and written as
    // Latin-1, which keeps each byte of the shipped file as it is.
    text.replace(QStringLiteral("DefFileVersion=1\n"),
                 QStringLiteral("DefFileVersion=1\n") + ASingleCommands.join(u'\n') + u'\n');
    FDir.Write(QStringLiteral("TST.DEF"), text.toLatin1());
    // Definitions are read from the program folder only.
    const QString folder = ProgramFolder();
    SetProgramFolder(FDir.Path() + u'/');
    FIo = std::make_unique<TIoCadFile>(QStringLiteral("DEF.TST"), true, false, ProgramFolder(),
                                       QString());
    // Put back before the check below, so a definition that fails to load can't leave the program
    // folder changed for the tests that follow.
    SetProgramFolder(folder);
    ASSERT_EQ(FIo->DefinitionError(), NoIoDataError);
}

// Passes the records to the reader one at a time, with no file involved. Whether the reader
// finished or found an error is not checked here, so a test that calls this directly has to check
// what it got.
void DrawingFileTest::Feed(TDrawing& ADrawing, const QStringList& ALines, const QString& AVersion)
{
    // Clears what an earlier read left in FIo, and so has to come before the drawing and page are
    // set. The first page, if there is one, is current until a record changes it.
    FIo->InitObjectData();
    FIo->SetDrawing(&ADrawing);
    FIo->SetCurPage(ADrawing.Pages()->Count() > 0 ? ADrawing.Pages()->Page(0) : nullptr);
    FIo->LoadedDrawingVersion = AVersion;
    for (const QString& line : ALines) {
        FIo->SetCurrentLine(line);
        FIo->DecodeFileData();
        if (FIo->AbortLoading())
            break;
    }
    // Has to wait until the last record, as a contact entry may name a symbol on a page that comes
    // later in the file.
    FIo->StoreContactMirrorInSymbols();
}

// Reads the whole file into lines before the first one is decoded, then requires that the reader
// reached the end of the project and reported no record error.
void DrawingFileTest::Load(TDrawing& ADrawing, const QString& AName, const QString& AVersion)
{
    TKvnFile file;
    ASSERT_EQ(file.OpenFile(FDir.File(AName)), kfOK);
    QStringList lines;
    while (!file.Eof()) {
        QString line;
        ASSERT_EQ(file.ReadLN(line), kfOK);
        lines << line;
    }
    Feed(ADrawing, lines, AVersion);
    EXPECT_TRUE(FIo->Finished());
    EXPECT_TRUE(FIo->RecordError().isEmpty()) << FIo->RecordError().toStdString();
}

} // namespace cadtest
