#pragma once
// A small project drawn by the running program from the shipped symbols and saved by its own
// writer, for the bus tests of the plans: strip -X1 of ten terminals with a jumper between its
// first and sixth terminal, the coil and a contact of -K1 at two of them, a cable -W1 on two of
// its wires (the shipped cable has no screen connection) and the wire number 101 on its tenth
// terminal's wire; a split terminal -X2 (two inputs), a terminal -X3 whose upper wire ends at the
// signal L+, and a power rail with pins "L1" and "".

#include "libraries/automation/abi/KvnOleSvProxy.h"
#include "libraries/automation/abi/OleApplicationProxy.h"
#include "libraries/automation/abi/OleDrawingProxy.h"
#include "libraries/automation/abi/OleLineProxy.h"
#include "libraries/automation/abi/OleProjectProxy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <array>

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
// The wire number 101 stands on the wire below this terminal, where the cores cross the others.
constexpr int WireNoAt = 9;

// A shipped terminal's symbol text with its type, its second pin's name and I/O status changed:
// the library has neither a two-input terminal nor a power rail.
inline QString DerivedTerminal(const QString& ASymbolFolder, const QString& AFolder,
                               const QString& AName, const char* AType, const char* APin2,
                               const char* AStatus2, const char* APin1 = "1")
{
    QFile In(QDir(ASymbolFolder).filePath(QStringLiteral("IEC_X.SYM")));
    EXPECT_TRUE(In.open(QIODevice::ReadOnly));
    QString Text = QString::fromUtf8(In.readAll());
    Text.replace(QStringLiteral("IEC_X.SYM"), AName)
        .replace(QStringLiteral(" 11 V17.0"), QStringLiteral(" %1 V17.0").arg(AType))
        .replace(QStringLiteral(".PinName 1 "), QStringLiteral(".PinName %1 ").arg(APin1))
        .replace(QStringLiteral(".PinName 2 "), QStringLiteral(".PinName %1 ").arg(APin2))
        .replace(QStringLiteral(".con 0 -2500 0 0 1 0 18 "),
                 QStringLiteral(".con 0 -2500 0 0 1 0 %1 ").arg(AStatus2));
    const QString Path = QDir(AFolder).filePath(AName);
    QFile Out(Path);
    EXPECT_TRUE(Out.open(QIODevice::WriteOnly));
    Out.write(Text.toUtf8());
    return Path;
}

struct TFixtureSymbols {
    QString Terminal, Coil, Contact, Cable, Split, Rail, Signal, WireNo;
};

// A terminal at x with a contact above it and a coil below it, wired through its two pins;
// the lower wire is cut where the cable's cores cross.
inline void PlaceColumn(const bus::IAppProxy& AApp, const TFixtureSymbols& S, int AX,
                        const QString& ATerminalFile, const QString& ATerminal,
                        const QString& AAbove, const QString& ABelow, bool ACut,
                        const QString& AAboveFile = {})
{
    const int32_t T = AApp.PlaceSymbol(ATerminalFile, 0, AX, StripY, 0, 0);
    ASSERT_NE(T, 0) << ATerminalFile.toStdString();
    AApp.SetSymbolText(0, T, ATerminal, {}, {}, {});
    // A signal stands at the wire's end, a contact's lower pin 5000 below its middle.
    const int32_t Up = AAboveFile.isEmpty()
                           ? AApp.PlaceSymbol(S.Contact, 0, AX, StripY + 25000, 0, 0)
                           : AApp.PlaceSymbol(AAboveFile, 0, AX, StripY + 20000, 0, 0);
    AApp.SetSymbolText(0, Up, AAbove, {}, {}, {});
    const int32_t Down = AApp.PlaceSymbol(S.Coil, 0, AX, StripY - 25000, 0, 0);
    AApp.SetSymbolText(0, Down, ABelow, {}, {}, {});
    ASSERT_NE(AApp.PlaceLine(0, 0, AX, StripY + 2500, 0, AX, StripY + 20000, 0), 0);
    if (ACut) {
        ASSERT_NE(AApp.PlaceLine(0, 0, AX, StripY - 2500, 0, AX, CableY, 0), 0);
        ASSERT_NE(AApp.PlaceLine(0, 0, AX, CableY, 0, AX, StripY - 20000, 0), 0);
    } else {
        ASSERT_NE(AApp.PlaceLine(0, 0, AX, StripY - 2500, 0, AX, StripY - 20000, 0), 0);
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
    S.Cable = Symbols.filePath(QStringLiteral("IEC_W.SYM"));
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
    for (int K = 0; K < StripSize; ++K) {
        const QString Above = K == 1 ? QStringLiteral("-K1") : QStringLiteral("-S%1").arg(K + 1);
        const QString Below = K == 0 ? QStringLiteral("-K1") : QStringLiteral("-H%1").arg(K + 1);
        PlaceColumn(AApp, S, StripX + StripStep * K, S.Terminal, QStringLiteral("-X1"), Above,
                    Below, K == CableFirst || K == CableFirst + 1 || K == WireNoAt);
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
    AApp.CreateJoins(0);
    AApp.SaveWorkFile(Project, AFile);
    ASSERT_TRUE(QFileInfo::exists(AFile));
    AApp.CloseProject(Project, false);
}

} // namespace planfixture
