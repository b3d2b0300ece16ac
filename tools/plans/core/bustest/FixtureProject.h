#pragma once
// A small project drawn by the running program from the shipped symbols and saved by its own
// writer, for the bus tests of the plans: strip -X1 of ten terminals with a jumper between its
// first and sixth terminal, -K1's coil below the first, a contact and a second coil above the
// second and third (two symbols of one name on one side), a screened cable -W1 on
// two of its wires with its screen on terminal -X4, the wire number 101 on -X1's tenth terminal's
// wire and a part line (with its four texts) from its fourth terminal to the coil; a split
// terminal -X2 (two inputs), a terminal -X3 whose upper wire ends at the signal L+, and a power
// rail with pins "L1" and "". Right of these: the one-line terminal -X5 ("1,2,3") whose lower pin
// is wired to three coils, three terminals -X6 at one pin of -K6's coil, two terminals -X7 at one
// pin of -K7's coil and a terminal -X8 whose wire runs from its one pin round to its other.

#include "libraries/automation/abi/KvnOleSvProxy.h"
#include "libraries/automation/abi/OleApplicationProxy.h"
#include "libraries/automation/abi/OleDrawingProxy.h"
#include "libraries/automation/abi/OleLineProxy.h"
#include "libraries/automation/abi/OleProjectProxy.h"
#include "libraries/automation/abi/OleSymbolTextsProxy.h"
#include "libraries/automation/abi/OleTextProxy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <array>
#include <utility>

#include <gtest/gtest.h>

#include <vector>

namespace planfixture {

namespace bus = kvn::bus;

// New pages get a size as in an installed program.
inline QString ProgramSettings()
{
    return QStringLiteral(
        "[SystemData]\n[PageSetup]\nSize=A3|420000,297000,-20000,-10000,-10000,-10000\n");
}

constexpr int StripSize = 10;
constexpr int StripX = 40000, StripStep = 10000, StripY = 150000;
constexpr int SplitX = 150000, RailX = 170000, SignalX = 190000;
// The jumpered terminals of -X1, by index.
constexpr int JumperFirst = 0, JumperLast = 5;
// The cable's cores cross the wires below these terminals.
constexpr int CableFirst = 6, CableY = 140000;
// -K1's coil stands below the first terminal, its contact above the first of these and a coil
// of its above the second.
constexpr int InnerK1At[2] = {1, 2};
// The wire number 101 stands on the wire below this terminal, where the cores cross the others.
constexpr int WireNoAt = 9;
// The wire below this terminal is a part line with these texts.
constexpr int PartLineAt = 3;
inline const char* const PartLineTexts[4] = {"PL1", "ART-7", "H07V-K", "Feed"};
// -X4 stands right of the other strips; its lower wire runs to the level of the cable's screen
// and along it to the screen.
constexpr int ScreenTerminalX = 210000;
// The one-line terminal and its coils -K51, -K52, -K53, a pitch apart.
constexpr int OneLineX = 230000;
inline const char* const OneLinePins = "1,2,3";
// The terminals at one coil pin: three at -K6's, two at -K7's, each coil below the second.
constexpr int SharedPinX[2] = {270000, 310000};
constexpr int SharedPinCount[2] = {3, 2};
constexpr int LoopX = 350000;

// A shipped symbol's text saved under another name with some of its lines changed: the library
// has neither a two-input terminal nor a power rail.
inline QString DerivedSymbol(const QString& ASymbolFolder, const QString& AFolder,
                             const QString& ASource, const QString& AName,
                             const std::vector<std::pair<QString, QString>>& AChanges)
{
    QFile In(QDir(ASymbolFolder).filePath(ASource));
    EXPECT_TRUE(In.open(QIODevice::ReadOnly));
    QString Text = QString::fromUtf8(In.readAll());
    Text.replace(ASource, AName);
    for (const auto& [From, To] : AChanges) {
        EXPECT_TRUE(Text.contains(From)) << From.toStdString();
        Text.replace(From, To);
    }
    const QString Path = QDir(AFolder).filePath(AName);
    QFile Out(Path);
    EXPECT_TRUE(Out.open(QIODevice::WriteOnly));
    Out.write(Text.toUtf8());
    return Path;
}

// The shipped terminal with its type, its pins' names and its second pin's I/O status changed.
inline QString DerivedTerminal(const QString& ASymbolFolder, const QString& AFolder,
                               const QString& AName, const char* AType, const char* APin2,
                               const char* AStatus2, const char* APin1 = "1")
{
    return DerivedSymbol(
        ASymbolFolder, AFolder, QStringLiteral("IEC_X.SYM"), AName,
        {{QStringLiteral(" 11 V17.0"), QStringLiteral(" %1 V17.0").arg(AType)},
         {QStringLiteral(".PinName 1 "), QStringLiteral(".PinName %1 ").arg(APin1)},
         {QStringLiteral(".PinName 2 "), QStringLiteral(".PinName %1 ").arg(APin2)},
         {QStringLiteral(".con 0 -2500 0 0 1 0 18 "),
          QStringLiteral(".con 0 -2500 0 0 1 0 %1 ").arg(AStatus2)}});
}

// The shipped cable under a name of its own: its second connection is its screen "SH" (status
// bit 4), so a placed screen lands half a pitch right of the last core, off the cores' level.
inline QString ScreenedCable(const QString& ASymbolFolder, const QString& AFolder)
{
    return DerivedSymbol(ASymbolFolder, AFolder, QStringLiteral("IEC_W.SYM"),
                         QStringLiteral("W_SCREEN.SYM"), {});
}

// The shipped terminal with two more pins that are neither input nor output, "J1" and "J2":
// pins for jumpers, as X_JUMP.SYM in AFolder.
inline QString JumperTerminal(const QString& ASymbolFolder, const QString& AFolder)
{
    const QString Pins = QStringLiteral(".con 1500 1000 0 0 1 0 0 \"\" 0 0 0\n"
                                        ".PinName J1 2100 1000 0 20 0 0 5 0 0 128 0 0 0 0 0 0 0\n"
                                        ".PinFunc \"\" 2100 3500 0 20 0 0 5 0 0 0 0 0 0 0 0 0 0\n"
                                        ".PinLabel \"\" 2100 6000 0 20 0 0 5 0 0 0 0 0 0 0 0 0 0\n"
                                        ".PinDescr \"\" 2100 8500 0 20 0 0 5 0 0 0 0 0 0 0 0 0 0\n"
                                        ".con 1500 -1000 0 0 1 0 0 \"\" 0 0 0\n"
                                        ".PinName J2 2100 -1000 0 20 0 0 5 0 0 128 0 0 0 0 0 0 0\n"
                                        ".PinFunc \"\" 2100 -3500 0 20 0 0 5 0 0 0 0 0 0 0 0 0 0\n"
                                        ".PinLabel \"\" 2100 -6000 0 20 0 0 5 0 0 0 0 0 0 0 0 0 0\n"
                                        ".PinDescr \"\" 2100 -8500 0 20 0 0 5 0 0 0 0 0 0 0 0 0 0\n"
                                        ".EndType");
    return DerivedSymbol(ASymbolFolder, AFolder, QStringLiteral("IEC_X.SYM"),
                         QStringLiteral("X_JUMP.SYM"), {{QStringLiteral(".EndType"), Pins}});
}

struct TFixtureSymbols {
    QString Terminal, Coil, Contact, Cable, Split, Rail, Signal, WireNo;
};

// A terminal at x with a contact above it and a coil below it, wired through its two pins;
// the lower wire is cut where the cable's cores cross.
// ALowerLine, when given, receives the handle of the uncut lower wire.
inline void PlaceColumn(const bus::IAppProxy& AApp, const TFixtureSymbols& S, int AX,
                        const QString& ATerminalFile, const QString& ATerminal,
                        const QString& AAbove, const QString& ABelow, bool ACut,
                        const QString& AAboveFile = {}, int32_t* ALowerLine = nullptr)
{
    const int32_t T = AApp.PlaceSymbol(ATerminalFile, 0, AX, StripY, 0, 0);
    ASSERT_NE(T, 0) << ATerminalFile.toStdString();
    AApp.SetSymbolText(0, T, ATerminal, {}, {}, {});
    // A signal stands at the wire's end, a contact's or coil's lower pin 5000 below its middle.
    const QString AboveFile = AAboveFile.isEmpty() ? S.Contact : AAboveFile;
    const int32_t Up =
        AApp.PlaceSymbol(AboveFile, 0, AX, StripY + (AboveFile == S.Signal ? 20000 : 25000), 0, 0);
    AApp.SetSymbolText(0, Up, AAbove, {}, {}, {});
    const int32_t Down = AApp.PlaceSymbol(S.Coil, 0, AX, StripY - 25000, 0, 0);
    AApp.SetSymbolText(0, Down, ABelow, {}, {}, {});
    ASSERT_NE(AApp.PlaceLine(0, 0, AX, StripY + 2500, 0, AX, StripY + 20000, 0), 0);
    if (ACut) {
        ASSERT_NE(AApp.PlaceLine(0, 0, AX, StripY - 2500, 0, AX, CableY, 0), 0);
        ASSERT_NE(AApp.PlaceLine(0, 0, AX, CableY, 0, AX, StripY - 20000, 0), 0);
    } else {
        const int32_t Lower = AApp.PlaceLine(0, 0, AX, StripY - 2500, 0, AX, StripY - 20000, 0);
        ASSERT_NE(Lower, 0);
        if (ALowerLine)
            *ALowerLine = Lower;
    }
}

// Draws the project in the running program and saves it to AFile through the program's writer;
// the made project is closed again, so a reader opens the file as written.
inline void WriteFixtureProject(const bus::IKvnApplicationProxy& AApplication,
                                const QString& ASymbolFolder, const QString& AFile)
{
    const bus::IAppProxy AApp(bus::TKvnBusObject(AApplication.ConnectionName(),
                                                 AApplication.Service(), QStringLiteral("/App")));
    const QDir Symbols(ASymbolFolder);
    const QString Folder = QFileInfo(AFile).absolutePath();
    TFixtureSymbols S;
    S.Terminal = Symbols.filePath(QStringLiteral("IEC_X.SYM"));
    S.Coil = Symbols.filePath(QStringLiteral("IEC_COIL.SYM"));
    S.Contact = Symbols.filePath(QStringLiteral("IEC_NO.SYM"));
    S.Cable = ScreenedCable(ASymbolFolder, Folder);
    S.Signal = Symbols.filePath(QStringLiteral("IEC_POT.SYM"));
    S.WireNo = Symbols.filePath(QStringLiteral("WIRENO.SYM"));
    S.Split =
        DerivedTerminal(ASymbolFolder, Folder, QStringLiteral("X_SPLIT.SYM"), "11", "3", "34");
    S.Rail = DerivedTerminal(ASymbolFolder, Folder, QStringLiteral("RAIL.SYM"), "33", "\"\"", "18",
                             "L1");
    const int32_t Project = AApp.CreateProject(
        QStringLiteral("Fixture"), QDir(Folder).filePath(QStringLiteral("Drawing.PRO")));
    ASSERT_NE(Project, 0);
    AApp.SetElectricalLines(true);
    int32_t PartLine = 0;
    for (int K = 0; K < StripSize; ++K) {
        const QString Above = K == InnerK1At[0] || K == InnerK1At[1]
                                  ? QStringLiteral("-K1")
                                  : QStringLiteral("-S%1").arg(K + 1);
        const QString Below = K == 0 ? QStringLiteral("-K1") : QStringLiteral("-H%1").arg(K + 1);
        PlaceColumn(AApp, S, StripX + StripStep * K, S.Terminal, QStringLiteral("-X1"), Above,
                    Below, K == CableFirst || K == CableFirst + 1 || K == WireNoAt,
                    K == InnerK1At[1] ? S.Coil : QString(), K == PartLineAt ? &PartLine : nullptr);
    }
    PlaceColumn(AApp, S, SplitX, S.Split, QStringLiteral("-X2"), QStringLiteral("-S11"),
                QStringLiteral("-H11"), false);
    PlaceColumn(AApp, S, SignalX, S.Terminal, QStringLiteral("-X3"), QStringLiteral("L+"),
                QStringLiteral("-H13"), false, S.Signal);
    const int32_t WireNo =
        AApp.PlaceSymbol(S.WireNo, 0, StripX + StripStep * WireNoAt, CableY, 0, 0);
    ASSERT_NE(WireNo, 0);
    AApp.SetSymbolText(0, WireNo, QStringLiteral("101"), {}, {}, {});
    PlaceColumn(AApp, S, RailX, S.Rail, QStringLiteral("+24V"), QStringLiteral("-S12"),
                QStringLiteral("-H12"), false);

    // The jumper leaves the first terminal's upper pin, runs above the strip, crossing the upper
    // wires without touching a point of them, and ends at the sixth terminal's upper pin.
    const int First = StripX + StripStep * JumperFirst, Last = StripX + StripStep * JumperLast;
    const int Pin = StripY + 2500, Over = StripY + 10000;
    const std::vector<std::array<int, 4>> Jumper{{First, Pin, First - 5000, Pin},
                                                 {First - 5000, Pin, First - 5000, Over},
                                                 {First - 5000, Over, Last + 5000, Over},
                                                 {Last + 5000, Over, Last + 5000, Pin},
                                                 {Last + 5000, Pin, Last, Pin}};
    const bus::IKvnDrawingProxy Drawing(
        bus::IKvnDocumentProxy(AApplication.Get_ActiveDocument()).Get_Drawing());
    for (const auto& [X1, Y1, X2, Y2] : Jumper) {
        const int32_t L = AApp.PlaceLine(0, 0, X1, Y1, 0, X2, Y2, 0);
        ASSERT_NE(L, 0);
        bus::IKvnLineProxy(Drawing.GetLineFromHandle(0, L)).Set_JumperLink(true);
    }

    const int32_t W =
        AApp.PlaceSymbol(S.Cable, 0, StripX + StripStep * (CableFirst - 1), CableY, 0, 0);
    ASSERT_NE(W, 0);
    AApp.SetSymbolText(0, W, QStringLiteral("-W1"), {}, {}, {});
    for (int Core = 0; Core < 2; ++Core)
        EXPECT_EQ(
            AApp.PlaceCableWire(0, W, true, StripX + StripStep * (CableFirst + Core), CableY, 0),
            Core);
    // The screen, and -X4's lower wire down to its level and along it to the screen, crossing
    // the lower wires of the columns right of the cable between their points.
    const int32_t Screen = AApp.PlaceCableScreen(0, W);
    ASSERT_GE(Screen, 0);
    int32_t Wx = 0, Wy = 0, Wz = 0, Layer = 0, Sx = 0, Sy = 0, Sz = 0;
    AApp.GetSymbolPos(0, W, Wx, Wy, Wz, Layer);
    AApp.GetSymbolConnectionPosRel(0, W, Screen, Sx, Sy, Sz);
    Sx += Wx;
    Sy += Wy;
    // Between the last core's column and the next, off the lower wires' points.
    ASSERT_GT(Sx, StripX + StripStep * (CableFirst + 1)) << Sx;
    ASSERT_LT(Sx, StripX + StripStep * (CableFirst + 2)) << Sx;
    ASSERT_TRUE(Sy > StripY - 20000 && Sy < StripY - 2500 && Sy != CableY) << Sy;
    const int32_t X4 = AApp.PlaceSymbol(S.Terminal, 0, ScreenTerminalX, StripY, 0, 0);
    ASSERT_NE(X4, 0);
    AApp.SetSymbolText(0, X4, QStringLiteral("-X4"), {}, {}, {});
    ASSERT_NE(AApp.PlaceLine(0, 0, ScreenTerminalX, StripY - 2500, 0, ScreenTerminalX, Sy, 0), 0);
    ASSERT_NE(AApp.PlaceLine(0, 0, ScreenTerminalX, Sy, 0, Sx, Sy, 0), 0);

    // -X5's lower pin to the upper pins of three coils in a row.
    const int CoilPin = StripY - 20000;
    const int32_t One = AApp.PlaceSymbol(S.Terminal, 0, OneLineX, StripY, 0, 0);
    ASSERT_NE(One, 0);
    AApp.SetSymbolText(0, One, QStringLiteral("-X5"), {}, {}, {});
    AApp.SetSymbolConnectionText(0, One, 0, QString::fromLatin1(OneLinePins), {}, {}, {});
    ASSERT_NE(AApp.PlaceLine(0, 0, OneLineX, StripY - 2500, 0, OneLineX, CoilPin, 0), 0);
    for (int K = 0; K < 3; ++K) {
        const int X = OneLineX + StripStep * K;
        const int32_t Coil = AApp.PlaceSymbol(S.Coil, 0, X, StripY - 25000, 0, 0);
        AApp.SetSymbolText(0, Coil, QStringLiteral("-K5%1").arg(K + 1), {}, {}, {});
        if (K > 0) {
            ASSERT_NE(AApp.PlaceLine(0, 0, X - StripStep, CoilPin, 0, X, CoilPin, 0), 0);
        }
    }
    // Terminals wired each on its own to one coil's upper pin: the wires meet at the pin.
    for (int G = 0; G < 2; ++G) {
        const int X0 = SharedPinX[G];
        const int CoilX = X0 + StripStep;
        const int32_t Coil = AApp.PlaceSymbol(S.Coil, 0, CoilX, StripY - 25000, 0, 0);
        AApp.SetSymbolText(0, Coil, QStringLiteral("-K%1").arg(6 + G), {}, {}, {});
        for (int K = 0; K < SharedPinCount[G]; ++K) {
            const int X = X0 + StripStep * K;
            const int32_t T = AApp.PlaceSymbol(S.Terminal, 0, X, StripY, 0, 0);
            ASSERT_NE(T, 0);
            AApp.SetSymbolText(0, T, QStringLiteral("-X%1").arg(6 + G), {}, {}, {});
            ASSERT_NE(AApp.PlaceLine(0, 0, X, StripY - 2500, 0, X, CoilPin, 0), 0);
            if (X != CoilX) {
                ASSERT_NE(AApp.PlaceLine(0, 0, X, CoilPin, 0, CoilX, CoilPin, 0), 0);
            }
        }
    }
    // -X8's upper pin round to its lower pin: each side's far end is the terminal itself.
    const int32_t Loop = AApp.PlaceSymbol(S.Terminal, 0, LoopX, StripY, 0, 0);
    ASSERT_NE(Loop, 0);
    AApp.SetSymbolText(0, Loop, QStringLiteral("-X8"), {}, {}, {});
    for (const auto& [X1, Y1, X2, Y2] :
         std::vector<std::array<int, 4>>{{LoopX, StripY + 2500, LoopX + 5000, StripY + 2500},
                                         {LoopX + 5000, StripY + 2500, LoopX + 5000, StripY - 2500},
                                         {LoopX + 5000, StripY - 2500, LoopX, StripY - 2500}})
        ASSERT_NE(AApp.PlaceLine(0, 0, X1, Y1, 0, X2, Y2, 0), 0);

    // The part line's texts, made through the object model.
    const bus::IKvnLineProxy Part(Drawing.GetLineFromHandle(0, PartLine));
    Part.CreateLineTexts();
    const bus::IKvnLineTextsProxy Texts(Part.Get_LineTexts());
    bus::IKvnTextProxy(Texts.Get_NameText()).Set_Text(QString::fromLatin1(PartLineTexts[0]));
    bus::IKvnTextProxy(Texts.Get_ArticleText()).Set_Text(QString::fromLatin1(PartLineTexts[1]));
    bus::IKvnTextProxy(Texts.Get_TypeText()).Set_Text(QString::fromLatin1(PartLineTexts[2]));
    bus::IKvnTextProxy(Texts.Get_FunctionText()).Set_Text(QString::fromLatin1(PartLineTexts[3]));
    AApp.CreateJoins(0);
    AApp.SaveWorkFile(Project, AFile);
    ASSERT_TRUE(QFileInfo::exists(AFile));
    AApp.CloseProject(Project, false);
}

} // namespace planfixture
