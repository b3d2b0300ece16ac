#pragma once
// A plan generator's run on the old interface, written once against the client wrapper so that a
// plug-in makes it in process and a tool program over the bus, and the fingerprint both compare:
// per symbol its file, position, layer, texts, pins with their joins and its data fields.

#include "plugins/base/KvnOle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <stdexcept>

namespace planscenario {

inline void Check(bool ACondition, const char* AWhat)
{
    if (!ACondition)
        throw std::runtime_error(std::string("plan scenario: ") + AWhat);
}

// A copy of a sample symbol under another name, its header's symbol type replaced and lines
// added before its end.
inline QString WriteSymbolVariant(const QString& ASymbols, const char* ASample, const QDir& AWork,
                                  const char* AName, const char* AType,
                                  const QByteArray& AExtraLines = {})
{
    QFile Sample(QDir(ASymbols).filePath(QString::fromLatin1(ASample)));
    Check(Sample.open(QIODevice::ReadOnly), "a sample symbol cannot be read");
    QByteArray Text = Sample.readAll();
    const qsizetype EndOfHeader = Text.indexOf('\n');
    QByteArray Header = Text.left(EndOfHeader);
    // The symbol type is the item before the version.
    const qsizetype Version = Header.lastIndexOf(" V");
    const qsizetype TypeStart = Header.lastIndexOf(' ', Version - 1) + 1;
    Check(Version > 0 && TypeStart > 0, "a sample symbol's header has no symbol type");
    Header = Header.left(TypeStart) + AType + Header.mid(Version);
    Header.replace(ASample, AName);
    Text.replace(0, EndOfHeader, Header);
    Text.replace(".EndType", AExtraLines + ".EndType");
    const QString Path = AWork.filePath(QString::fromLatin1(AName));
    QFile Out(Path);
    Check(Out.open(QIODevice::WriteOnly) && Out.write(Text) == Text.size(),
          "a symbol cannot be written");
    return Path;
}

// Per page its symbols, one line each, and the page count first.
inline QStringList Fingerprint(TKvnOle& AOle)
{
    QStringList Lines{QStringLiteral("pages=%1").arg(AOle.GetPageCount())};
    for (int32_t Page = 0; Page < AOle.GetPageCount(); ++Page)
        for (int32_t I = 0; I < AOle.GetSymbolCount(Page); ++I) {
            const int32_t H = AOle.GetSymbolHandle(Page, I);
            String File, Name, Type, Article, Function;
            AOle.GetSymbolFileName(Page, H, File);
            int32_t X = 0, Y = 0, Z = 0, Layer = 0;
            AOle.GetSymbolPos(Page, H, X, Y, Z, Layer);
            AOle.GetSymbolText(Page, H, Name, Type, Article, Function);
            QStringList Pins, Fields;
            for (int32_t K = 0; K < AOle.GetSymbolConnectionCount(Page, H); ++K) {
                String Pin, PinFunction, Label, Description;
                AOle.GetSymbolConnectionText(Page, H, K, Pin, PinFunction, Label, Description);
                Pins << Pin + (AOle.GetSymbolConnectionJoined(Page, H, K) ? u'+' : u'-');
            }
            for (int32_t K = 0; K < AOle.GetSymbolDataFieldCount(Page, H); ++K) {
                String Field, Value;
                AOle.GetSymbolDataField(Page, H, K, Field, Value);
                Fields << Field + u'=' + Value;
            }
            Lines << QStringLiteral("%1 %2 %3,%4 layer %5 [%6] pins [%7] fields [%8]")
                         .arg(Page)
                         .arg(QFileInfo(File).fileName().toUpper())
                         .arg(X)
                         .arg(Y)
                         .arg(Layer)
                         .arg(QStringList{Name, Type, Article, Function}.join(u'|'),
                              Pins.join(u','), Fields.join(u','));
        }
    return Lines;
}

// The saved copy of the plan.
inline QString SavedPlan(const QString& AWork)
{
    return QDir(AWork).filePath(QStringLiteral("Saved.PRO"));
}

// The run: a project of 21 pages, placed and filled symbols, a wire joined to two pins, a pin
// swap, a block placed twice between insertion points, page 0 copied into a second project, the
// plan saved as SavedPlan(AWork). Its fingerprint before the save; failures throw.
inline QStringList Run(TKvnOle& AOle, const QString& ASymbols, const QString& AWork)
{
    const QDir Symbols(ASymbols), Work(AWork);
    const QString Contact = Symbols.filePath(QStringLiteral("IEC_NO.SYM"));
    // The sample terminal as an insertion point (symbol type 28), the sample contact with a data
    // field of its own.
    const QString Insertion = WriteSymbolVariant(ASymbols, "IEC_X.SYM", Work, "INSPT.SYM", "28");
    const QString Relay = WriteSymbolVariant(ASymbols, "IEC_NO.SYM", Work, "NO_NOTE.SYM", "4",
                                             ".DField 'Note' 0 -6000 0 25 0 0 3 0 0 0 0 0 0 0 0 0 "
                                             "0\r\n.FData \"\" ' ' 0 \"\" 0 \"\" 0\r\n");
    const int32_t Plan =
        AOle.CreateProject(QStringLiteral("Plan"), Work.filePath(QStringLiteral("Plan.PRO")));
    Check(Plan != 0, "CreateProject");
    for (int32_t Page = 1; Page <= 20; ++Page)
        AOle.NewPage(Page);
    Check(AOle.GetPageCount() == 21, "NewPage x 20");
    // Contacts turned by 90 degrees (the direction above the layer), named and typed.
    for (int32_t Page = 0; Page < 3; ++Page)
        for (int32_t K = 0; K < 4; ++K) {
            const int32_t H =
                AOle.PlaceSymbol(Contact, Page, 50000 + 20000 * K, 100000, 0, 900 * 65536 + 2);
            Check(H != 0, "PlaceSymbol with a direction");
            AOle.SetSymbolText(-1, H, QStringLiteral("=G%1+A1-K%2").arg(Page).arg(K),
                               QStringLiteral("T"), QStringLiteral("ART%1").arg(K),
                               QStringLiteral("F"));
        }
    // A wire from a pin of one contact to a pin of the other, both joined.
    const int32_t Upper = AOle.PlaceSymbol(Contact, 3, 100000, 150000, 0, 0);
    const int32_t Lower = AOle.PlaceSymbol(Contact, 3, 100000, 100000, 0, 0);
    int32_t Ends[2][3] = {};
    for (int32_t K = 0; K < 2; ++K)
        AOle.GetSymbolConnectionPosRel(3, K == 0 ? Upper : Lower, K, Ends[K][0], Ends[K][1],
                                       Ends[K][2]);
    AOle.PlaceLine(3, 0, 100000 + Ends[0][0], 150000 + Ends[0][1], 0, 100000 + Ends[1][0],
                   100000 + Ends[1][1], 0);
    AOle.CreateJoins(3);
    Check(AOle.GetSymbolConnectionJoined(3, Upper, 0) &&
              AOle.GetSymbolConnectionJoined(3, Lower, 1),
          "the wire joins both pins");
    // A change-over contact whose pin text moves with the pin swap.
    const int32_t ChangeOver =
        AOle.PlaceSymbol(Symbols.filePath(QStringLiteral("IEC_CO.SYM")), 4, 50000, 50000, 0, 0);
    AOle.SetSymbolConnectionText(4, ChangeOver, 0, QStringLiteral("11"), {}, {}, {});
    Check(AOle.PinSwop(4, ChangeOver, 0, 2), "PinSwop");
    {
        String Pin, PinFunction, Label, Description;
        AOle.GetSymbolConnectionText(4, ChangeOver, 2, Pin, PinFunction, Label, Description);
        Check(Pin == QStringLiteral("11"), "the swapped pin keeps its text");
    }
    // A contact's data field.
    const int32_t Noted = AOle.PlaceSymbol(Relay, 7, 100000, 100000, 0, 0);
    Check(AOle.GetSymbolDataFieldCount(7, Noted) == 1, "the contact's data field");
    AOle.SetSymbolDataField(-1, Noted, 0, QStringLiteral("Plan generator"));
    // A block of a contact between two insertion points, 40 mm, saved as a project of its own.
    const QString BlockFile = Work.filePath(QStringLiteral("Block.PRO"));
    const int32_t Block = AOle.CreateProject(QStringLiteral("Block"), BlockFile);
    AOle.PlaceSymbol(Insertion, 0, 0, 0, 0, 0);
    AOle.PlaceSymbol(Insertion, 0, 40000, 0, 0, 0);
    AOle.PlaceSymbol(Contact, 0, 20000, 0, 0, 0);
    AOle.SaveWorkFile(Block, BlockFile);
    AOle.CloseProject(Block, false);
    Check(AOle.SetOleProject(Plan), "SetOleProject");
    // Placed twice between the page's two points 100 mm apart: the blocks line up.
    AOle.PlaceSymbol(Insertion, 5, 100000, 150000, 0, 0);
    AOle.PlaceSymbol(Insertion, 5, 200000, 150000, 0, 0);
    Check(AOle.LoadSubDrawing(BlockFile), "LoadSubDrawing");
    for (int K = 0; K < 2; ++K)
        Check(!AOle.PlaceSubDrawing(5, 0, 0, 0, 0, 0, 4), "PlaceSubDrawing answers false");
    AOle.ReleaseSubDrawing();
    // Page 0 into a second project.
    const int32_t Other =
        AOle.CreateProject(QStringLiteral("Other"), Work.filePath(QStringLiteral("Other.PRO")));
    Check(AOle.CopyPage(Plan, Other, 0, 1), "CopyPage");
    Check(AOle.GetSymbolCount(1) == 4, "the copied page's symbols");
    Check(AOle.SetOleProject(Plan), "SetOleProject");
    const QStringList Print = Fingerprint(AOle);
    AOle.SaveWorkFile(Plan, SavedPlan(AWork));
    Check(QFile::exists(SavedPlan(AWork)), "SaveWorkFile");
    return Print;
}

} // namespace planscenario
