// Drawings another program wrote (LibreCAD's part library and hatch patterns, package
// librecad-data), each imported in turn through the host's import path with the real plug-in,
// silently as a command file opens them: what arrived on the pages against what ezdxf reads in
// the file, kind by kind. Every shortfall must be a drop the import names in its warnings; the
// output lists each file's differences with the warning that explains them.

#include "dwg/import/DwgImport.h"

#include "model/Arcs.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/Texts.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"

#include "automation/PluginModule.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "model/tests/ModelTestSettings.h"

#include "tests/testmain/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <iostream>

// Needs the test framework first.
#include "automation/model/tests/ModelWindowFixture.h"
#include "dwg/import/tests/ImportPluginFolder.h"

namespace {

const QString LibreCad = QStringLiteral("/usr/share/librecad");

// What ezdxf reads in each file's model space: kind to count, "#recovered" for a file only its
// recover mode reads, "!" with the reason for one it cannot read at all.
QMap<QString, QMap<QString, int>> FileCounts(const QStringList& AFiles,
                                             QMap<QString, QString>& AErrors)
{
    QProcess P;
    P.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    P.start(QStringLiteral("/usr/bin/python3"),
            QStringList{mrltest::SourceDir() +
                        QStringLiteral("/main/dwg/import/tests/outside_counts.py")} +
                AFiles);
    EXPECT_TRUE(P.waitForFinished(-1));
    QMap<QString, QMap<QString, int>> R;
    for (const QByteArray& Line : P.readAllStandardOutput().split('\n')) {
        const QString L = QString::fromUtf8(Line);
        const qsizetype Tab = L.indexOf(u'\t');
        if (Tab < 0)
            continue;
        const QString File = L.left(Tab), Rest = L.mid(Tab + 1);
        if (Rest.startsWith(u'!')) {
            AErrors[File] = Rest.mid(1);
            continue;
        }
        QMap<QString, int>& C = R[File];
        for (const QString& Part : Rest.split(u' ', Qt::SkipEmptyParts))
            C[Part.section(u'=', 0, 0)] = Part.section(u'=', 1, 1).toInt();
    }
    return R;
}

// What the pages of a project hold: line segments, arcs, texts, symbols.
QMap<QString, int> PageCounts(const TDrawing& AProject)
{
    QMap<QString, int> R;
    for (int P = 0; P < AProject.Pages()->Count(); ++P) {
        const TDocPage& Page = *AProject.Pages()->Page(P);
        for (int I = 0; Page.Lines() && I < Page.Lines()->Count(); ++I)
            R[QStringLiteral("segments")] += std::max(0, Page.Lines()->Line(I)->Count() - 1);
        R[QStringLiteral("arcs")] += Page.Arcs() ? Page.Arcs()->Count() : 0;
        R[QStringLiteral("texts")] += Page.Texts() ? Page.Texts()->Count() : 0;
        R[QStringLiteral("symbols")] += Page.SymbolCount();
    }
    return R;
}

struct OutsideDrawings : modeltest::MainWindowFixture, ::testing::Test {
    modeltest::TTestSettings Settings;
    mrltest::TempDir Program;
    mrltest::TempDir State;
    std::unique_ptr<mrltest::ScopedEnv> StateHome;

    void SetUp() override
    {
        StateHome = std::make_unique<mrltest::ScopedEnv>("XDG_STATE_HOME", State.Path());
        // The plug-in reads its texts and its shipped mapping beside the program that loaded
        // it: the test program here.
        const QDir Built(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        const QDir Here(QCoreApplication::applicationDirPath());
        for (const QString& Entry : {QStringLiteral("Kvntl_uk.so"), QStringLiteral("Language"),
                                     QStringLiteral("ACAD.MAP")})
            if (!QFileInfo::exists(Here.filePath(Entry)))
                QFile::link(Built.filePath(Entry), Here.filePath(Entry));
        Start();
        ASSERT_TRUE(InstallImportPlugin(Program, QStringLiteral(MRL_DXFIMPORT_PLUGIN)));
    }
    void TearDown() override
    {
        FreeDwgImportModule();
        Stop();
    }
    // The warnings the import logged since the last call.
    QStringList NewWarnings()
    {
        // Each line starts with the time of day and its zone.
        static const QRegularExpression Stamp(
            QStringLiteral("^[0-9:.]+ (?:[A-Z]{2,5}[-+0-9:]* )?"));
        QStringList R;
        // The log is kept by the plug-in's folder of logs, one file per program.
        QDirIterator It(State.Path(), {QStringLiteral("*.log")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (It.hasNext()) {
            QFile F(It.next());
            if (!F.open(QIODevice::ReadOnly))
                continue;
            const QByteArray All = F.readAll();
            qsizetype& Read = FLogRead[F.fileName()];
            const QByteArray Fresh = All.mid(Read);
            Read = All.size();
            for (const QByteArray& Line : Fresh.split('\n'))
                if (!Line.trimmed().isEmpty())
                    R << QString::fromUtf8(Line).remove(Stamp);
        }
        return R;
    }

private:
    QMap<QString, qsizetype> FLogRead;
};

} // namespace

TEST_F(OutsideDrawings, EveryPartDrawingArrivesOrItsDropIsNamed)
{
    QStringList Files;
    QDirIterator It(LibreCad, {QStringLiteral("*.dxf")}, QDir::Files, QDirIterator::Subdirectories);
    while (It.hasNext())
        Files << It.next();
    Files.sort();
    const QString Only = qEnvironmentVariable("MRL_OUTSIDE_DRAWINGS");
    if (!Only.isEmpty())
        Files = Files.filter(Only);
    ASSERT_GE(Files.size(), Only.isEmpty() ? 1335 : 1) << "librecad-data is missing";
    QMap<QString, QString> Unreadable;
    const auto Counts = FileCounts(Files, Unreadable);

    // What the import tells it left out, by the kind of page object it would have made.
    const struct {
        const char* Kind;
        const char* Warning; // its count comes first, when it has one
    } Drops[] = {{"segments", "line(s) cut or left out at the coordinate limits"},
                 {"arcs", "arc(s) left out without radius or sweep"},
                 {"arcs", "ellipse(s) left out for an ellipse factor"},
                 {"texts", "text(s) left out for abnormal sizes"}};
    // Kinds the import leaves out whole, and what it says then.
    const std::pair<const char*, const char*> LeftOut[] = {{"HATCH", "Hatches not imported"},
                                                           {"IMAGE", "not supported"},
                                                           {"OLE2FRAME", "not supported"}};
    const QString Clipped = QStringLiteral("outside the drawing extents was discarded");
    const QStringList Kinds{QStringLiteral("segments"), QStringLiteral("arcs"),
                            QStringLiteral("texts"), QStringLiteral("symbols")};
    int Differing = 0;
    for (const QString& File : Files) {
        SCOPED_TRACE(File.toStdString());
        const QMap<QString, int> Held = Counts.value(File);
        TDrawing Project{nullptr, nullptr, nullptr, nullptr, false, nullptr};
        TDocPage* Page = new TDocPage(QStringLiteral("1"), "A3|ISOT", pt_Schematic, 1.0, 0, 10000,
                                      0, 0, nullptr);
        Project.AddPage(Page);
        QString Refused;
        try {
            if (ImportDwgDxfFile(File, Project, Page, true, false, nullptr) != DwgImportLoaded)
                Refused = DwgImportModule().GetLastError();
        } catch (const std::exception& E) {
            Refused = QString::fromUtf8(E.what());
        }
        const QStringList Warnings = NewWarnings();
        const QString Name = File.mid(LibreCad.size() + 1);
        if (!Refused.isEmpty()) {
            // Only a damaged file may be refused (ezdxf's strict reader refuses it too), with a
            // message that names the file and the line.
            std::cout << Name.toStdString() << ": refused: " << Refused.toStdString() << '\n';
            EXPECT_TRUE(Held.contains(QStringLiteral("#recovered")) || Unreadable.contains(File))
                << Refused.toStdString();
            EXPECT_TRUE(Refused.contains(File) && Refused.contains(QStringLiteral(", line ")))
                << Refused.toStdString();
            continue;
        }
        EXPECT_FALSE(Unreadable.contains(File)) << "read here, not by ezdxf";
        const QMap<QString, int> Arrived = PageCounts(Project);
        QStringList Told;
        for (const QString& K : Kinds) {
            const int Want = Held.value(K), Got = Arrived.value(K);
            if (Want == Got)
                continue;
            int Named = 0;
            bool Clipping = false;
            for (const QString& W : Warnings) {
                for (const auto& D : Drops)
                    if (K == QLatin1String(D.Kind) && W.contains(QLatin1String(D.Warning)))
                        Named += W.section(u' ', 0, 0).toInt();
                Clipping = Clipping || W.contains(Clipped);
            }
            Told << QStringLiteral("%1 %2 of %3").arg(K).arg(Got).arg(Want);
            EXPECT_TRUE(Got < Want && (Clipping || Got + Named == Want))
                << K.toStdString() << ": " << Got << " arrived of " << Want
                << "; warnings: " << Warnings.join(QStringLiteral(" / ")).toStdString();
        }
        for (const auto& [Kind, Why] : LeftOut)
            if (const int N = Held.value(QLatin1String(Kind)); N > 0) {
                Told << QStringLiteral("%1 %2 left out").arg(N).arg(QLatin1String(Kind));
                EXPECT_FALSE(Warnings.filter(QLatin1String(Why)).isEmpty())
                    << Kind << " left out without a word: "
                    << Warnings.join(QStringLiteral(" / ")).toStdString();
            }
        if (!Told.isEmpty()) {
            ++Differing;
            QStringList Once = Warnings;
            Once.removeDuplicates();
            std::cout << Name.toStdString() << ": " << Told.join(QStringLiteral(", ")).toStdString()
                      << " | " << Once.join(QStringLiteral(" / ")).toStdString() << '\n';
        }
    }
    std::cout << Files.size() << " drawings, " << Differing << " with named drops\n";
}

// Small, sheet-sized and huge drawings: each on the smallest of the import's sheets whose frame
// holds it at the scale chosen, every line inside that frame.
TEST_F(OutsideDrawings, ADrawingLiesInsideTheFrameOfTheSmallestSheetHoldingIt)
{
    const struct {
        const char* File;
        const char* Sheet;
    } Cases[] = {{"elektro/lamp/hl_23.dxf", "A4v|ISOA"}, // scaled up, as the import proposes
                 {"sheets/A4_1_draw.dxf", "A4v|ISOA"},   // its own A4 frame, at 1:2
                 {"sheets/A0H.dxf", "A3|ISOA"},          // from the origin, at 1:4
                 {"sheets/A4H.dxf", "A3|ISOA"}};         // too large for the A4 frame
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.File);
        const QString File = LibreCad + QStringLiteral("/library/") + QLatin1String(C.File);
        TDrawing Project{nullptr, nullptr, nullptr, nullptr, false, nullptr};
        TDocPage* Page = new TDocPage(QStringLiteral("1"), "A0|ISOA", pt_Schematic, 1.0, 0, 10000,
                                      0, 0, nullptr);
        Project.AddPage(Page);
        ASSERT_EQ(ImportDwgDxfFile(File, Project, Page, true, false, nullptr), DwgImportLoaded);
        const TDocPage& P = *Project.Pages()->Page(0);
        EXPECT_EQ(P.SizeName(), QLatin1String(C.Sheet));
        TLongRect R;
        ASSERT_TRUE(P.PageLongRect(R, true, false, false, false));
        // The frame is drawn on the sheet, the objects at the page's scale.
        const TLongRect M = P.GetMarginRect();
        const auto Paper = [&P](Integer A) { return std::lround(A * P.Scale()); };
        EXPECT_TRUE(Paper(R.Left) >= M.Left && Paper(R.Bottom) >= M.Bottom &&
                    Paper(R.Right) <= M.Right && Paper(R.Top) <= M.Top)
            << "objects " << Paper(R.Left) << "," << Paper(R.Bottom) << " .. " << Paper(R.Right)
            << "," << Paper(R.Top) << " at 1:" << 1 / P.Scale() << ", frame " << M.Left << ","
            << M.Bottom << " .. " << M.Right << "," << M.Top;
    }
}

// A block whose attribute definitions name it, type it and remark on it, inserted twice with
// values of their own, as another program writes it: under the program's own mapping each
// insert is a symbol with its name and type, its remark a text of that symbol.
TEST_F(OutsideDrawings, AttributesOfABlockAreItsSymbolsNameAndTexts)
{
    const QString File = Program.File(QStringLiteral("coils.dxf"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("/usr/bin/python3"),
                                {mrltest::SourceDir() +
                                     QStringLiteral("/main/dwg/import/tests/attribute_blocks.py"),
                                 File}),
              0);
    TDrawing Project{nullptr, nullptr, nullptr, nullptr, false, nullptr};
    TDocPage* Page =
        new TDocPage(QStringLiteral("1"), "A3|ISOA", pt_Schematic, 1.0, 0, 10000, 0, 0, nullptr);
    Project.AddPage(Page);
    ASSERT_EQ(ImportDwgDxfFile(File, Project, Page, true, false, nullptr), DwgImportLoaded);
    const TDocPage& P = *Project.Pages()->Page(0);
    ASSERT_EQ(P.SymbolCount(), 2);
    QStringList Got;
    for (int I = 0; I < P.SymbolCount(); ++I) {
        const auto* S = P.Symbols()->Symbol(I);
        QString Line = S->SymbolTexts()->Name() + u' ' + S->SymbolTexts()->SymbType();
        for (int K = 0; S->DataFields() && K < S->DataFields()->Count(); ++K)
            Line += u' ' + S->DataFields()->GetItem(K)->TheText() + u'=' +
                    S->DataFields()->GetItem(K)->DataStr();
        Got << Line;
    }
    Got.sort();
    EXPECT_EQ(Got, (QStringList{QStringLiteral("-K1 Relay REMARK=spare"),
                                QStringLiteral("-K2 Relay REMARK=reserve")}));
    QStringList Loose;
    for (int I = 0; P.Texts() && I < P.Texts()->Count(); ++I)
        Loose << P.Texts()->Items(I)->TheText();
    EXPECT_TRUE(Loose.isEmpty()) << Loose.join(u'|').toStdString();
}
