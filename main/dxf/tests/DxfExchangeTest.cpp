// The DXF files we write, read back by ezdxf and by our own reader; drawings written by ezdxf in
// several versions read by ours; malformed files and refused saves.

#include "dxf/tests/DxfTestSupport.h"

#include "dxf/DxfIO.h"
#include "foundation/ProgramState.h"
#include "tests/testmain/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace dxftest;

namespace {

// Exchanges drawings with the outside world in both directions and compares the results as JSON
// summaries, one made by ezdxf from the file and one by our reader from the loaded drawing. Files
// come from three sources: the sample drawing, the fixtures, and fixtures whose bytes a test has
// changed before loading them. Tests of the toolkit go through LoadDrawing and Save and need a
// TToolkitScope that outlives the drawing; others call ReadDxf and WriteDxf directly, to choose
// the version and see the writer's messages. Where bytes are changed, the test also checks that
// the change took hold, so an altered fixture cannot make it pass idly.
String Fixture(const char* Name)
{
    return mrltest::SourceDir() + QStringLiteral("/main/dxf/tests/fixtures/") + QLatin1String(Name);
}

// An ASSERT cannot stand in a function that returns a value. If the file does not open, the
// failure is recorded and the caller goes on with an empty array.
QByteArray FixtureBytes(const char* Name)
{
    QFile F(Fixture(Name));
    EXPECT_TRUE(F.open(QIODevice::ReadOnly)) << Name;
    return F.readAll();
}

void ExpectSameContents(const QJsonObject& Outside, const QJsonObject& Own, const char* Where)
{
    // These parts have to agree completely, in both directions.
    for (const char* Key : {"counts", "attribs", "texts", "points", "blocks"})
        EXPECT_EQ(Outside[Key], Own[Key]) << Where << ": " << Key;
    // Layers and line types are compared from our side only: what our reader found must be in
    // ezdxf's summary with the same value, but ezdxf may list more names than ours.
    for (const char* Key : {"layers", "linetypes"}) {
        const QJsonObject O = Own[Key].toObject();
        const QJsonObject X = Outside[Key].toObject();
        for (auto It = O.begin(); It != O.end(); ++It)
            EXPECT_EQ(X[It.key()], It.value())
                << Where << ": " << Key << " " << It.key().toStdString();
    }
}

} // namespace

// The parameter is the version the sample drawing is built for and saved in.
class SavedSample : public ::testing::TestWithParam<int> {};

TEST_P(SavedSample, OutsideReaderAndOursAgree)
{
    if (!HasOutsideReader())
        GTEST_SKIP() << "python3-ezdxf is missing";
    TToolkitScope Toolkit;
    mrltest::TempDir Dir;
    const String File = Dir.File(QStringLiteral("sample.dxf"));
    auto D = BuildSampleDrawing(*Toolkit, GetParam());
    // The drawing is checked before it is saved, so a complaint of ezdxf further down points to
    // the writer and not to the sample. The streamed text is only built on failure, when the
    // optional is known to hold messages.
    ASSERT_FALSE(D->CheckDrawing(true, false).has_value())
        << D->CheckDrawing(true, false)->join('\n').toStdString();
    D->Save(File);
    const QJsonObject Outside = OutsideSummary(File);
    ASSERT_FALSE(Outside.isEmpty());
    EXPECT_EQ(Outside["errors"].toInt(), 0)
        << QJsonDocument(Outside["error_texts"].toArray()).toJson().toStdString();
    // ezdxf can repair a file silently and then find no error in it, so the list of repairs has to
    // be empty as well.
    EXPECT_TRUE(Outside["fixes"].toArray().isEmpty())
        << "the outside reader had to mend: "
        << QJsonDocument(Outside["fixes"].toArray()).toJson().toStdString();
    // AC1009 is the version mark of R12 and AC1015 that of R2000.
    EXPECT_EQ(Outside["version"].toString(), GetParam() <= AcadVerR12 ? "AC1009" : "AC1015");

    const QJsonObject Counts = Outside["counts"].toObject();
    EXPECT_EQ(Counts["INSERT"].toInt(), 1);
    EXPECT_EQ(Counts["ATTRIB"].toInt(), 2);
    EXPECT_EQ(Counts["VERTEX"].toInt(), 3);
    // One end mark closes the three vertices of the polyline, the other the two attributes of the
    // insert.
    EXPECT_EQ(Counts["SEQEND"].toInt(), 2);
    for (const char* K : {"LINE", "CIRCLE", "ARC", "SOLID", "TEXT", "POLYLINE"})
        EXPECT_GE(Counts[K].toInt(), 1) << K;
    // R12 has none of the five kinds below, so there the expected number is 0 and not merely a
    // smaller one.
    const bool R2000 = GetParam() > AcadVerR12;
    for (const char* K : {"MTEXT", "SPLINE", "ELLIPSE", "HATCH", "LWPOLYLINE"})
        EXPECT_EQ(Counts[K].toInt(), R2000 ? 1 : 0) << K;
    EXPECT_EQ(Outside["layers"]["WIRES"].toInt(), 1);
    // Layer names in R12 may hold no spaces or small letters, so the writer renames this one. The
    // negative sign of the colour marks a layer that is switched off, with 7 as its colour.
    EXPECT_EQ(Outside["layers"][R2000 ? "Hidden layer" : "HIDDEN_LAYER"].toInt(), -7);
    EXPECT_EQ(Outside["attribs"],
              (QJsonArray{QJsonArray{"NAME", "-K1"}, QJsonArray{"TYPE", "Contactor"}}));
    EXPECT_EQ(Outside["blocks"]["RELAY"], (QJsonArray{"NAME", "TYPE"}));
    // The two characters at the end lie outside ASCII; they show that the text's encoding survives
    // in both versions.
    EXPECT_EQ(Outside["texts"][0].toString(), QStringLiteral("Motor M1 \u00e5 \u20ac"));
    double Length = 0;
    // The expected dashes come from the program's own table of line fonts, so the test follows
    // when a pattern is changed there. Length is filled by the call but not needed here.
    const std::vector<double> Dash = LineFontElements(1, Length);
    const QJsonArray One = Outside["linetypes"]["1"].toArray();
    ASSERT_EQ(One.size(), 4);
    EXPECT_NEAR(One[0].toDouble(), Dash[0], 1e-6);
    EXPECT_NEAR(One[1].toDouble(), Dash[1], 1e-6);
    for (int S = 1; S <= 10; ++S)
        EXPECT_TRUE(Outside["linetypes"].toObject().contains(QString::number(S))) << S;
    if (R2000) {
        EXPECT_TRUE(Outside["layouts"].toArray().contains("Layout1"));
    }

    auto Back = (*Toolkit).LoadDrawing(File);
    EXPECT_EQ(Back->DrawingACADVersion(), R2000 ? AcadVerR2000 : AcadVerR12);
    // ezdxf's summary of the file is held against ours of the drawing loaded from that same file,
    // so a mistake that writer and reader share would still show.
    ExpectSameContents(Outside, OwnSummary(*Back), "our reader");
    if (!R2000) {
        // The messages belong to the drawing that was saved, D, not to the one loaded back.
        EXPECT_TRUE(D->SaveMessages().join('\n').contains(QStringLiteral("HIDDEN_LAYER")));
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, SavedSample, ::testing::Values(AcadVerR12, AcadVerR2000),
                         [](const auto& Info) {
                             return Info.param <= AcadVerR12 ? "R12" : "R2000";
                         });

TEST(SavedSample, LibreCadDrawsBothVersions)
{
    // Both programs are needed: one turns the drawing into a PDF, the other turns the PDF into
    // pixels that can be counted.
    if (QStandardPaths::findExecutable(QStringLiteral("librecad")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "librecad or poppler-utils is missing";
    TToolkitScope Toolkit;
    mrltest::TempDir Dir;
    for (int Version : {AcadVerR12, AcadVerR2000}) {
        const String Name = QStringLiteral("v%1").arg(Version);
        BuildSampleDrawing(*Toolkit, Version)->Save(Dir.File(Name + ".dxf"));
        QProcess P;
        P.setWorkingDirectory(Dir.Path());
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        // Lets the program run without a display, as on a build machine.
        Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        P.setProcessEnvironment(Env);
        // Fitted to the page, so the units of the file do not matter.
        P.start(QStringLiteral("librecad"),
                {QStringLiteral("dxf2pdf"), QStringLiteral("-a"), Dir.File(Name + ".dxf")});
        ASSERT_TRUE(P.waitForFinished(mrltest::WaitLimitMs)) << Name.toStdString();
        // The finished PDF is the sign of success here. It appears beside the drawing under the
        // same base name.
        ASSERT_TRUE(QFile::exists(Dir.File(Name + ".pdf")))
            << P.readAllStandardError().toStdString();
        QProcess Ppm;
        // Grey output as a single file ends in .pgm, a format simple enough to read without an
        // image library. The low resolution keeps it small.
        Ppm.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-gray"), QStringLiteral("-r"), QStringLiteral("60"),
                   QStringLiteral("-singlefile"), Dir.File(Name + ".pdf"), Dir.File(Name)});
        ASSERT_TRUE(Ppm.waitForFinished(mrltest::WaitLimitMs));
        QFile Pgm(Dir.File(Name + ".pgm"));
        ASSERT_TRUE(Pgm.open(QIODevice::ReadOnly));
        const QByteArray Image = Pgm.readAll();
        // "P5", the size and the maximum, each ended by a line feed, then the pixels.
        qsizetype Start = 0;
        // Each pass moves Start behind the next line feed, so after three passes it is at the
        // first pixel.
        for (int Line = 0; Line < 3; ++Line)
            Start = Image.indexOf('\n', Start) + 1;
        ASSERT_GT(Image.size() - Start, 10000) << Name.toStdString() << ": the page is too small";
        // The cast matters: where char is signed, white (255) would be -1 and count as ink. Values
        // from 250 up pass as paper, so faint smoothing is not counted.
        const auto Inked = std::count_if(Image.begin() + Start, Image.end(),
                                         [](char C) { return uchar(C) < 250; });
        EXPECT_GT(Inked, 100) << Name.toStdString() << ": the page is blank";
    }
}

// Drawings written by ezdxf (make_fixtures.py).
class ForeignFile : public ::testing::TestWithParam<const char*> {};

TEST_P(ForeignFile, LoadsWithWhatWasWritten)
{
    // The scope is declared before the drawing so that the toolkit is still there when the drawing
    // is destroyed.
    TToolkitScope Toolkit;
    auto D = (*Toolkit).LoadDrawing(Fixture(GetParam()));
    const QJsonObject Own = OwnSummary(*D);
    const QJsonObject Counts = Own["counts"].toObject();
    EXPECT_EQ(Counts["LINE"].toInt(), 1);
    EXPECT_EQ(Counts["INSERT"].toInt(), 1);
    EXPECT_EQ(Counts["ATTRIB"].toInt(), 2);
    EXPECT_EQ(Counts["VERTEX"].toInt(), 3);
    EXPECT_EQ(Own["attribs"],
              (QJsonArray{QJsonArray{"NAME", "-K1"}, QJsonArray{"TYPE", "Contactor"}}));
    EXPECT_EQ(Own["texts"][0].toString(), QStringLiteral("Motor M1 \u00e5 \u20ac"));
    // The coordinates have exact binary values, so they can be compared without a tolerance.
    EXPECT_EQ(Own["points"]["LINE"], (QJsonArray{1.5, 2.25}));
    EXPECT_EQ(Own["layers"]["WIRES"].toInt(), 1);
    // Negative because the layer is switched off; its colour is 5.
    EXPECT_EQ(Own["layers"]["HIDDEN"].toInt(), -5);
    EXPECT_EQ(Own["blocks"]["RELAY"], (QJsonArray{"NAME", "TYPE"}));
    EXPECT_EQ(Own["linetypes"]["DASHED2"], (QJsonArray{0.5, -0.25}));
    // Wrapped in a QByteArray so that the characters are compared and not the pointers. The R12
    // fixture is left out because that version has neither light polylines nor splines nor
    // multi-line text.
    if (QByteArray(GetParam()) != "foreign_R12.dxf") {
        EXPECT_EQ(Counts["LWPOLYLINE"].toInt(), 1);
        EXPECT_EQ(Counts["SPLINE"].toInt(), 1);
        EXPECT_EQ(Own["texts"][1].toString(), QStringLiteral("First line\\PSecond"));
    }
    // Placed last and under a condition, not as a skip, so that the checks of our own reader above
    // count even where ezdxf is not installed.
    if (HasOutsideReader()) {
        // What we read, written again, reads the same for the outside reader.
        mrltest::TempDir Dir;
        D->Save(Dir.File(QStringLiteral("again.dxf")));
        const QJsonObject Again = OutsideSummary(Dir.File(QStringLiteral("again.dxf")));
        EXPECT_EQ(Again["errors"].toInt(), 0)
            << QJsonDocument(Again["error_texts"].toArray()).toJson().toStdString();
        EXPECT_TRUE(Again["fixes"].toArray().isEmpty())
            << QJsonDocument(Again["fixes"].toArray()).toJson().toStdString();
        EXPECT_EQ(Again["attribs"], Own["attribs"]);
        EXPECT_EQ(Again["texts"], Own["texts"]);
    }
}

// Reset and Count reads walk a block's entities, the last included; the block's start is read
// on the way and gives its block info.
TEST_P(ForeignFile, ABlocksCountReadsGiveEveryEntityOfIt)
{
    TToolkitScope Toolkit;
    auto D = (*Toolkit).LoadDrawing(Fixture(GetParam()));
    // The result is an index into Blocks and negative when the name is not found, so it is tested
    // before it is used as one.
    const int Relay = D->Database().FindBlockByName(QStringLiteral("RELAY"));
    ASSERT_GE(Relay, 0);
    TBlockHeaderList* BL = D->BlockHeaderList();
    BL->SeekBlock(D->Database().Blocks[std::size_t(Relay)].ObjHandle);
    TDWGEntityList* L = BL->EntityList();
    // Puts the list before its first entity; each Read then moves on by one, and the type may be
    // asked for only after it.
    L->Reset();
    std::vector<int> Kinds;
    QStringList Tags;
    for (int I = 0, N = L->Count(); I < N; ++I) {
        L->Read();
        Kinds.push_back(L->CurrentType());
        // The type is tested first because AsAttDefObj is meant for attribute definitions, and the
        // other entities of the block have no tag.
        if (L->CurrentType() == AD_ENT_ATTDEF)
            Tags << L->AsAttDefObj()->tag;
    }
    EXPECT_EQ(Kinds, (std::vector<int>{AD_ENT_LINE, AD_ENT_CIRCLE, AD_ENT_ATTDEF, AD_ENT_ATTDEF}));
    EXPECT_EQ(Tags, (QStringList{"NAME", "TYPE"}));
    EXPECT_NE(BL->BlockInfo(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Versions, ForeignFile,
                         ::testing::Values("foreign_R12.dxf", "foreign_R2000.dxf",
                                           "foreign_R2010.dxf", "foreign_R2018.dxf",
                                           "foreign_R2000_binary.dxf"),
                         [](const auto& Info) {
                             // Cuts "foreign_" (8 characters) and the extension, so
                             // "foreign_R2000_binary.dxf" becomes "R2000_binary". A test name may
                             // hold only letters, digits and underscores, and a dot would be
                             // refused.
                             String N = QString::fromLatin1(Info.param).mid(8);
                             return N.left(N.indexOf('.')).toStdString();
                         });

// Kinds and objects the database keeps only as they were read go out again: in R2000 all of
// them, in R12 the kinds it has and the paper-space viewport.
TEST(ForeignFile, KeptKindsAndObjectsGoOutAgain)
{
    if (!HasOutsideReader())
        GTEST_SKIP() << "python3-ezdxf is missing";
    TToolkitScope Toolkit;
    // Loaded once and written twice from the same database, so the first write must not change
    // what the second one needs.
    auto D = (*Toolkit).LoadDrawing(Fixture("foreign_extras_R2000.dxf"));
    const QJsonObject Before = OutsideSummary(Fixture("foreign_extras_R2000.dxf"));
    mrltest::TempDir Dir;
    for (const bool R12 : {false, true}) {
        const String File = Dir.File(R12 ? QStringLiteral("r12.dxf") : QStringLiteral("r2000.dxf"));
        QStringList Messages;
        // WriteDxf is called directly instead of Save, because here the version is chosen apart
        // from the drawing's own and the messages are wanted.
        Dir.Write(QFileInfo(File).fileName(), WriteDxf(D->Database(), R12, Messages));
        const QJsonObject After = OutsideSummary(File);
        EXPECT_EQ(After["errors"].toInt(), 0)
            << R12 << QJsonDocument(After["error_texts"].toArray()).toJson().toStdString();
        EXPECT_TRUE(After["fixes"].toArray().isEmpty())
            << R12 << QJsonDocument(After["fixes"].toArray()).toJson().toStdString();
        const QJsonObject Counts = After["counts"].toObject();
        for (const char* K : {"POINT", "DIMENSION", "VIEWPORT", "LINE"})
            EXPECT_EQ(Counts[K].toInt(), 1) << R12 << " " << K;
        // The dimension draws itself through this unnamed block. Without the block it would refer
        // to something the file does not hold.
        EXPECT_TRUE(After["blocks"].toObject().contains("*D1")) << R12;
        // R12 has no section for objects, so the comparisons that follow apply to R2000 alone.
        if (R12) {
            EXPECT_EQ(Counts["MLINE"].toInt(), 0);
            EXPECT_TRUE(Messages.join('\n').contains(QStringLiteral("MLINE"))) << "left out, said";
            continue;
        }
        EXPECT_EQ(Counts, Before["counts"].toObject());
        EXPECT_EQ(After["root_keys"], Before["root_keys"]);
        EXPECT_EQ(After["groups"], (QJsonArray{"WIRES"}));
        const QJsonObject Objects = After["objects"].toObject();
        for (const char* K : {"IMAGEDEF", "IMAGEDEF_REACTOR", "XRECORD", "GROUP", "MLINESTYLE"})
            EXPECT_EQ(Objects[K].toInt(), 1) << K;
        EXPECT_EQ(Objects, Before["objects"].toObject());
        // And once more through our reader: nothing doubles.
        auto Again = (*Toolkit).LoadDrawing(File);
        // The writer makes dictionaries it needs when they are missing. If it did so although the
        // file had brought them along, the number of objects would grow with each round.
        EXPECT_EQ(Again->Database().Objects.size(), D->Database().Objects.size());
    }
}

// A root dictionary that names an object of another kind as its group dictionary: the
// dictionary the writer makes gets a handle of its own, so the copy reads again.
TEST(ForeignFile, RootNamingAnotherKindGivesNoSecondHandle)
{
    QFile F(Fixture("foreign_extras_R2000.dxf"));
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    QByteArray B = F.readAll();
    // The root dictionary names its group dictionary by this entry, a name followed by group code
    // 350 and the handle.
    const qsizetype Entry = B.indexOf("\nACAD_GROUP\n350\n");
    ASSERT_GT(Entry, 0);
    // sizeof counts the terminating NUL, hence the - 1. At is then the first character of the
    // handle, which runs up to the next line feed.
    const qsizetype At = Entry + qsizetype(sizeof "\nACAD_GROUP\n350\n") - 1;
    const QByteArray Handle = B.mid(At, B.indexOf('\n', At) - At);
    const QByteArray Dict = "\n  0\nDICTIONARY\n  5\n" + Handle + "\n";
    ASSERT_GT(B.indexOf(Dict), 0);
    // The object keeps its handle and only its kind changes, so the root entry now points to
    // something that is no dictionary.
    B.replace(B.indexOf(Dict), Dict.size(), "\n  0\nDICTNONARY\n  5\n" + Handle + "\n");
    auto Db = ReadDxf(B, QStringLiteral("spoilt.dxf"));
    // The reader must not take the handle over, as the writer would then use it for its own group
    // dictionary while the object of the other kind still has it.
    EXPECT_NE(Db->GroupDictionary, HandleToStr(Handle.toULongLong(nullptr, 16)));
    QStringList Messages;
    // Two objects with one handle would make this second read fail, since the reader refuses a
    // handle used twice.
    EXPECT_NO_THROW(ReadDxf(WriteDxf(*Db, false, Messages), QStringLiteral("again.dxf")));
}

namespace {

// A literal with the NUL bytes inside it.
template <std::size_t N> QByteArray Literal(const char (&S)[N])
{
    // A QByteArray made from a bare pointer would end at the first NUL. The array type gives the
    // full length N, from which only the terminating NUL is taken off.
    return QByteArray(S, qsizetype(N - 1));
}

} // namespace

// Values the reader takes leniently (Qt's parser stops at a NUL byte and skips a no-break
// space) go out as the numbers they gave, so both copies read again, as the sound file's do.
TEST(ForeignFile, KeptNumbersGoOutAsTheyRead)
{
    const QByteArray Good = FixtureBytes("foreign_extras_R2000.dxf");
    // From and To are the bytes before and after the change. Tags finds the kept values of the
    // changed part in a database; what it returns points into that database and lasts no longer
    // than it does.
    struct TCase {
        const char* Where;
        QByteArray From, To;
        std::function<const std::vector<TDxfTag>*(const TDxfDatabase&)> Tags;
    };
    // Makes a search for the first object of a kind. Kind is captured by value because the inner
    // function is called long after this one has returned.
    auto Object = [](const char* Kind) {
        return [Kind](const TDxfDatabase& Db) -> const std::vector<TDxfTag>* {
            for (const TDbObject& O : Db.Objects)
                if (O.KindName == QLatin1String(Kind))
                    return &O.Tags;
            return nullptr;
        };
    };
    // Each piece is long enough to hit the intended spot. In the first case the value 7 becomes 7,
    // a NUL and "junk"; it reads as 7, and 7 is what has to be written, without the rest.
    const std::vector<TCase> Cases{
        {"object int", "XRECORD\n  5\n4C\n330\nA\n100\nAcDbXrecord\n280\n1\n  1\nkept\n 90\n7\n",
         Literal("XRECORD\n  5\n4C\n330\nA\n100\nAcDbXrecord\n280\n1\n  1\nkept\n 90\n7\0junk\n"),
         Object("XRECORD")},
        {"object real", "AcDbRasterImageDef\n 90\n0\n  1\nplan.png\n 10\n640.0\n",
         "AcDbRasterImageDef\n 90\n0\n  1\nplan.png\n 10\n640.0\xA0\n", Object("IMAGEDEF")},
        {"entity int", "\n 71\n1\n 91\n2\n", Literal("\n 71\n1\n 91\n2\0\n"),
         [](const TDxfDatabase& Db) -> const std::vector<TDxfTag>* {
             for (const TDbBlock& B : Db.Blocks)
                 for (const TDbEntity& E : B.Entities)
                     if (E.KindName == QLatin1String("IMAGE"))
                         return &E.ProxyTags.Tags();
             return nullptr;
         }},
        {"class int", "\n 90\n1153\n", Literal("\n 90\n1153\0\n"),
         [](const TDxfDatabase& Db) { return &Db.Classes; }},
    };
    QStringList Said;
    // The good file goes through the same write and read as the changed ones. Differences in how a
    // number is spelt therefore cancel out, and only a changed value can make the comparison fail.
    const auto Sound = ReadDxf(WriteDxf(*ReadDxf(Good, QStringLiteral("good.dxf")), false, Said),
                               QStringLiteral("good_again.dxf"));
    for (const TCase& C : Cases) {
        QByteArray Bad = Good;
        ASSERT_TRUE(Bad.contains(C.From)) << C.Where;
        Bad.replace(Bad.indexOf(C.From), C.From.size(), C.To);
        const auto Db = ReadDxf(Bad, QStringLiteral("lenient.dxf"));
        for (const bool R12 : {false, true}) {
            QStringList Messages;
            std::unique_ptr<TDxfDatabase> Again;
            try {
                Again = ReadDxf(WriteDxf(*Db, R12, Messages), QStringLiteral("again.dxf"));
            } catch (const EOpenDWG& E) {
                // Recorded without leaving the loop, so one unreadable copy does not hide the
                // results of the remaining cases.
                ADD_FAILURE() << C.Where << " " << R12 << ": " << E.Message().toStdString();
                continue;
            }
            // For R12 it is enough that the copy reads again, because it does not carry these
            // objects and there are no tags to compare.
            if (R12)
                continue;
            const std::vector<TDxfTag>* Tags = C.Tags(*Again);
            ASSERT_NE(Tags, nullptr) << C.Where;
            // The tags are compared as a whole, so a value that was dropped or moved is noticed as
            // well as a wrong one.
            EXPECT_EQ(*Tags, *C.Tags(*Sound)) << C.Where;
        }
    }
}

// A kept value that is no number of its group at all (set by a caller) is left out and said.
TEST(ForeignFile, KeptValueThatIsNoNumberIsLeftOutAndSaid)
{
    auto Db = ReadDxf(FixtureBytes("foreign_extras_R2000.dxf"), QStringLiteral("extras.dxf"));
    const auto Xrecord =
        std::find_if(Db->Objects.begin(), Db->Objects.end(),
                     [](const TDbObject& O) { return O.KindName == QLatin1String("XRECORD"); });
    ASSERT_NE(Xrecord, Db->Objects.end());
    // Set in the database after reading, because the reader would not let such a value in from a
    // file.
    for (TDxfTag& T : Xrecord->Tags)
        if (T.Code == 90)
            T.Value = QStringLiteral("abc");
    QStringList Messages;
    const QByteArray Out = WriteDxf(*Db, false, Messages);
    // The message gives the kind and handle of the object, the value and the group code, so a user
    // can find the place. The comparison is with the full text.
    EXPECT_TRUE(Messages.contains(QStringLiteral(
        "XRECORD 4C: the value \"abc\" of group code 90 left out: it is no number of its group")))
        << Messages.join('\n').toStdString();
    const auto Again = ReadDxf(Out, QStringLiteral("again.dxf"));
    for (const TDbObject& O : Again->Objects) {
        if (O.KindName == QLatin1String("XRECORD")) {
            for (const TDxfTag& T : O.Tags)
                EXPECT_NE(T.Code, 90);
        }
    }
}

namespace {

// Spoil gets its own copy of the good bytes and returns the changed ones. Expected is a part of
// the message, not the whole of it.
struct TBadFile {
    const char* Name;
    std::function<QByteArray(QByteArray)> Spoil;
    const char* Expected;
};

// Bytes that do not contain From come back unchanged; the caller notices this because it requires
// the result to differ from the good file.
QByteArray ReplaceOnce(QByteArray B, const QByteArray& From, const QByteArray& To)
{
    const qsizetype At = B.indexOf(From);
    return At < 0 ? B : B.replace(At, From.size(), To);
}

} // namespace

TEST(ForeignFile, MalformedFilesNameFileAndLine)
{
    const QByteArray Good = FixtureBytes("foreign_R2000.dxf");
    // A DXF file is a run of pairs, a line with the group code and a line with the value. The
    // cases that spoil a value put a complete bad pair before the old value and repeat the code,
    // so the rest stays in step and the error can only come from the pair put in. 99999 is a valid
    // number but above the 16-bit limit of 32767.
    const std::vector<TBadFile> Cases{
        {"truncated", [](QByteArray B) { return B.left(B.size() / 2); }, "line"},
        {"without EOF", [](QByteArray B) { return B.left(B.lastIndexOf("EOF")); }, "EOF"},
        {"group code no number", [](QByteArray B) { return ReplaceOnce(B, "\n 10\n", "\n1x\n"); },
         "is no number"},
        {"value no number",
         [](QByteArray B) { return ReplaceOnce(B, "\n 40\n", "\n 40\nabc\n 40\n"); }, "no number"},
        {"int16 out of range",
         [](QByteArray B) { return ReplaceOnce(B, "\n 62\n", "\n 62\n99999\n 62\n"); },
         "out of range"},
        {"handle reused",
         [](QByteArray B) {
             auto HandleOf = [&B](const QByteArray& Kind) {
                 const qsizetype At = B.indexOf("\n" + Kind + "\n  5\n") + Kind.size() + 7;
                 return std::pair{At, B.mid(At, B.indexOf('\n', At) - At)};
             };
             const auto Line = HandleOf("LINE");
             const auto Circle = HandleOf("CIRCLE");
             return B.replace(Circle.first, Circle.second.size(), Line.second);
         },
         "used twice"},
        {"section inside another",
         [](QByteArray B) { return ReplaceOnce(B, "\n  0\nENDSEC\n", "\n"); }, "inside another"},
        {"insert without a block",
         [](QByteArray B) { return ReplaceOnce(B, "\n 66\n1\n  2\nRELAY\n", "\n 66\n1\n  2\n\n"); },
         "without a block name"},
    };
    TToolkitScope Toolkit;
    mrltest::TempDir Dir;
    for (const TBadFile& C : Cases) {
        const QByteArray Bad = C.Spoil(Good);
        // Guards against a search text that no longer occurs in the fixture, in which case the
        // sound file would be loaded.
        ASSERT_NE(Bad, Good) << C.Name;
        const String File = Dir.File(QStringLiteral("bad.dxf"));
        Dir.Write(QStringLiteral("bad.dxf"), Bad);
        try {
            (*Toolkit).LoadDrawing(File);
            ADD_FAILURE() << C.Name << ": no error";
        } catch (const EOpenDWG& E) {
            // The path must be in the message, since a user who loads several drawings has to know
            // which one is meant.
            EXPECT_TRUE(E.Message().contains(File)) << C.Name << ": " << E.Message().toStdString();
            EXPECT_TRUE(E.Message().contains(QLatin1String(C.Expected)))
                << C.Name << ": " << E.Message().toStdString();
        }
    }
}

TEST(SavedSample, RefusedSavesLeaveNoFileAndKeepTheOldOne)
{
    // The refusal is a text of the program's language files.
    const String OldProgram = ProgramFolder();
    // The old folder is read before this change and put back by the guard, which also runs when an
    // assertion leaves the test early. Later tests in the same process would otherwise keep the
    // changed folder.
    SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR") + u'/');
    const auto Restore = qScopeGuard([&] { SetProgramFolder(OldProgram); });
    TToolkitScope Toolkit;
    mrltest::TempDir Dir;
    auto D = (*Toolkit).NewDrawing();
    Dir.Write(QStringLiteral("old.dwg"), "old contents");
    // Covers a new file, an extension in capitals, a file that already exists and a name without
    // extension. All are refused, with a message that names the file and points to DXF.
    for (const char* Name : {"new.dwg", "NEW.DWT", "old.dwg", "noext"}) {
        const String File = Dir.File(QLatin1String(Name));
        try {
            D->Save(File);
            ADD_FAILURE() << Name;
        } catch (const EOpenDWG& E) {
            EXPECT_TRUE(E.Message().contains(File)) << E.Message().toStdString();
            EXPECT_TRUE(E.Message().contains(QLatin1String("DXF")));
        }
    }
    // The listing has to be exactly the file put there before, so neither a half-written drawing
    // nor a temporary file may remain.
    EXPECT_EQ(QDir(Dir.Path()).entryList(QDir::Files), QStringList{"old.dwg"});
    EXPECT_EQ(Dir.Read(QStringLiteral("old.dwg")), QByteArray("old contents"));

    // A folder that does not exist.
    const String Missing = Dir.File(QStringLiteral("missing/x.dxf"));
    try {
        D->Save(Missing);
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const EOpenDWG& E) {
        EXPECT_TRUE(E.Message().contains(Missing)) << E.Message().toStdString();
    }
}

TEST(SavedSample, ReadOnlyFolderKeepsTheOldFile)
{
    TToolkitScope Toolkit;
    mrltest::TempDir Dir;
    auto D = (*Toolkit).NewDrawing();
    // A folder that cannot be written: the message names the file, the old file stays.
    QDir(Dir.Path()).mkdir(QStringLiteral("ro"));
    // Written before the folder is locked, as it could not be made afterwards.
    Dir.Write(QStringLiteral("ro/kept.dxf"), "kept");
    // Takes away the right to write in the folder but not in the file. A save that simply
    // overwrote kept.dxf in place would succeed and lose the old contents.
    QFile::setPermissions(Dir.File(QStringLiteral("ro")),
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const String Target = Dir.File(QStringLiteral("ro/kept.dxf"));
    // An administrator can write in spite of the permissions, so the save would not fail and there
    // would be nothing to test.
    if (QFileInfo(Dir.File(QStringLiteral("ro"))).isWritable())
        GTEST_SKIP() << "running as a user who may write everywhere";
    try {
        D->Save(Target);
        ADD_FAILURE() << "saved into a read-only folder";
    } catch (const EOpenDWG& E) {
        EXPECT_TRUE(E.Message().contains(Target)) << E.Message().toStdString();
    }
    EXPECT_EQ(Dir.Read(QStringLiteral("ro/kept.dxf")), QByteArray("kept"));
    // Gives the right to write back so that the temporary folder can be removed. The checks above
    // are EXPECTs, which do not leave the test before this line.
    QFile::setPermissions(Dir.File(QStringLiteral("ro")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

namespace {

// The foreign R2000 file with a change, loaded through the toolkit.
std::unique_ptr<TACADDrawing> LoadChanged(const std::function<QByteArray(QByteArray)>& Change)
{
    QFile F(Fixture("foreign_R2000.dxf"));
    EXPECT_TRUE(F.open(QIODevice::ReadOnly));
    const QByteArray Good = F.readAll();
    const QByteArray Changed = Change(Good);
    // A change whose search text is missing would leave the file as it was, and the test would
    // then examine the wrong drawing.
    EXPECT_NE(Changed, Good);
    // Static, so the folder outlives the call and is shared by all of them; each call overwrites
    // changed.dxf.
    static mrltest::TempDir Dir;
    Dir.Write(QStringLiteral("changed.dxf"), Changed);
    return DwgToolkit()->LoadDrawing(Dir.File(QStringLiteral("changed.dxf")));
}

// Takes out the object that starts with Start, up to the next object.
QByteArray WithoutObject(QByteArray B, const QByteArray& Start)
{
    const qsizetype At = B.indexOf(Start);
    if (At < 0)
        return B;
    // Start begins with the line feed before the object, so the search goes on one byte later in
    // order not to find the same place again. The line feed before the next object stays and
    // closes the line left in front of the gap.
    const qsizetype End = B.indexOf("\n  0\n", At + 1);
    return B.remove(At, End - At);
}

} // namespace

TEST(ForeignFile, BlocksCountTheirEntitiesAndByBlockFollowsAStartWithoutColour)
{
    TToolkitScope Toolkit;
    // The line of the block RELAY made by block; the block's start has no colour of its own.
    auto D = LoadChanged([](QByteArray B) {
        // Each search starts where the one before ended, which leads to the line inside RELAY and
        // not to the one in the model space. The layer pair with its line feeds is 7 bytes long,
        // so the colour pair goes in right behind it.
        const qsizetype Block = B.indexOf("AcDbBlockBegin\n  2\nRELAY\n");
        const qsizetype Line = B.indexOf("\nLINE\n", Block);
        const qsizetype Layer = B.indexOf("\n  8\n0\n", Line) + 7;
        return B.insert(Layer, " 62\n0\n");
    });
    TDxfDatabase& Db = D->Database();
    const int Relay = Db.FindBlockByName(QStringLiteral("RELAY"));
    ASSERT_GE(Relay, 0);
    const TDbBlock& Block = Db.Blocks[std::size_t(Relay)];
    TBlockHeaderList* BL = D->BlockHeaderList();
    BL->SeekBlock(Block.ObjHandle);
    TDWGEntityList* L = BL->EntityList();
    // The database keeps the block's start as the first record of Entities. With a line, a circle
    // and two attribute definitions that makes 5 records and a count of 4.
    EXPECT_EQ(L->Count(), int(Block.Entities.size()) - 1) << "the start is no entity";
    L->Reset();
    L->Read();
    ASSERT_EQ(L->CurrentType(), AD_ENT_LINE) << "the first read gives the first entity";
    ASSERT_NE(BL->BlockInfo(), nullptr) << "read past the block's start";
    // Colour 0 means by block, so the edit has reached the right line.
    ASSERT_EQ(L->CurrentEntity()->Header.entcolor, 0);
    const int Layer = Db.FindLayerByHandle(L->CurrentEntity()->Header.entlayerobjhandle);
    ASSERT_GE(Layer, 0);
    // By block leads to the block's start, which has no colour and so counts as by layer. The
    // answer is therefore the colour of the line's layer and not the 99 passed in.
    EXPECT_EQ(L->GetRealEntColor(99), Db.Layers[std::size_t(Layer)].Color);

    // A block without entities counts none.
    Db.AddBlockRecord(QStringLiteral("EMPTY"), {});
    BL->SeekBlock(Db.Blocks.back().ObjHandle);
    EXPECT_EQ(BL->EntityList()->Count(), 0);
}

TEST(ForeignFile, TheActiveLayoutIsTheFilesOwn)
{
    TToolkitScope Toolkit;
    // The file's paper-space layout is the second LAYOUT object.
    const auto WithoutPaper = [](QByteArray B) {
        // The inner search finds the first LAYOUT, and starting one byte behind it gives the
        // second.
        const qsizetype Second = B.indexOf("\n  0\nLAYOUT\n", B.indexOf("\n  0\nLAYOUT\n") + 1);
        // The first 12 bytes are the same for both layouts. The 7 bytes after them reach into the
        // handle, so WithoutObject finds the second layout and not the first.
        return WithoutObject(B, B.mid(Second, 19));
    };
    // The drawing is a temporary and gone after this statement, so the layout returned has to
    // stand on its own.
    auto L = DwgToolkit()->LoadDrawing(Fixture("foreign_R2000.dxf"))->LookupActiveLayoutObj();
    ASSERT_TRUE(L);
    EXPECT_NE(L->Name, QStringLiteral("Model"));
    // With the paper-space layout gone the model layout is the one given.
    L = LoadChanged(WithoutPaper)->LookupActiveLayoutObj();
    ASSERT_TRUE(L);
    EXPECT_EQ(L->Name, QStringLiteral("Model"));
    auto Neither = LoadChanged(
        [&](QByteArray B) { return WithoutObject(WithoutPaper(B), "\n  0\nLAYOUT\n"); });
    EXPECT_FALSE(Neither->LookupActiveLayoutObj());
    // What the writer needs stays: the drawing saves and reads again.
    mrltest::TempDir Dir;
    const String Saved = Dir.File(QStringLiteral("saved.dxf"));
    Neither->Save(Saved);
    EXPECT_NO_THROW(DwgToolkit()->LoadDrawing(Saved));
}
