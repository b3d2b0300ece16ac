/*
 * Checks the helpers around drawing exchange: text escapes, block names, the stored map file name,
 * symbols loaded from a library folder, fonts, target layers and the registering of signals. Many
 * of them work on state shared by the whole process, such as the home and program folders, the
 * toolkit, the program's file reader and ExportState. A test that changes such state puts it back
 * or releases it at its end, and the order of those last steps matters.
 */
#include "dwg/ExchangeHelpers.h"

#include "cadfile/IoCadFile.h"
#include "cadfile/RegisterCadFile.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "dxf/DwgDrawing.h"
#include "foundation/ProgramState.h"
#include "model/tests/ModelTestSettings.h"
#include "model/tests/ModelTestSupport.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "tests/testmain/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(ExchangeText, EscapesAndMultiLineTexts)
{
    struct TCase {
        const char* Name;
        String In, Out;
    };
    // Lies above FFFF, so the string holds two UTF-16 units, D83D and DE00, and each gets an
    // escape of its own.
    const String Emoji = QString::fromUcs4(U"\U0001F600");
    // Characters up to 7F stay as they are, tab included; higher ones become four upper-case hex
    // digits, filled up with zeros, as E5 becomes 00E5.
    for (const TCase& C : {TCase{"ascii", "Plain -K1 ~", "Plain -K1 ~"},
                           TCase{"control characters stay", "a\tb\x7f", "a\tb\x7f"},
                           TCase{"euro", QStringLiteral("\u20ac"), "\\U+20AC"},
                           TCase{"one letter", QStringLiteral("M\u00e5l"), "M\\U+00E5l"},
                           TCase{"twice", QStringLiteral("\u00c5\u00c5"), "\\U+00C5\\U+00C5"},
                           TCase{"outside the BMP", Emoji, "\\U+D83D\\U+DE00"}}) {
        // The escape works in place, so the expected case keeps its input and a copy is changed.
        String S = C.In;
        EscapeNonAsciiChars(S);
        EXPECT_EQ(S, C.Out) << C.Name;
    }
    // The backslash that starts \P must not be doubled itself. Turning carets into \P first and
    // escaping backslashes afterwards would break the paragraph mark.
    EXPECT_EQ(EncodeMTextContents(QStringLiteral("a\\b{c}^d")),
              QStringLiteral("a\\\\b\\{c\\}\\Pd"));
    EXPECT_EQ(EncodeMTextContents(QStringLiteral("   ")), QStringLiteral("   "));
    EXPECT_EQ(CaretsToParagraphs(QStringLiteral("x^y^z")), QStringLiteral("x\\Py\\Pz"));
    // With null as first argument the text is still escaped, and colour 3 below comes out as 7,
    // not 3.
    EXPECT_EQ(EncodeExportText(nullptr, QStringLiteral("\u20ac 5")), QStringLiteral("\\U+20AC 5"));
    EXPECT_EQ(ExportColorCode(nullptr, 3), QStringLiteral("7"));
}

TEST(ExchangeNames, BlockNamesAndTable)
{
    TDrawing Drawing(nullptr, nullptr, nullptr, nullptr, false, nullptr);
    auto* A = new TGdrLibType(QStringLiteral("Motor"));
    auto* B = new TGdrLibType(QStringLiteral("Relay"));
    B->SetSymbolType1(st_Relay);
    Drawing.LibTypes()->InsertLibType(A, false);
    Drawing.LibTypes()->InsertLibType(B, false);
    // Never inserted into the drawing, and equal to its Relay type only when case is ignored; it
    // must still get a block name.
    TGdrLibType Other(QStringLiteral("relay"));
    Other.SetSymbolType1(st_Relay);
    EXPECT_EQ(LibTypeBlockName(Drawing, Other, 0, {}), QStringLiteral("Kvn1-3"));
    // The parts follow a fixed order: base name, own suffix, then state. State 0 with no suffix,
    // as above, adds nothing.
    EXPECT_EQ(LibTypeBlockName(Drawing, Other, 2, VirtualBlockSuffix(0, 5)),
              QStringLiteral("Kvn1-3$0$5vr_State2"));
    // Same form as the virtual suffix but without the vr, which keeps the two kinds of block apart
    // when their numbers agree.
    EXPECT_EQ(StretchedBlockSuffix(4, 7), QStringLiteral("$4$7"));
    // Leading blanks are skipped and the digits at the front are taken; a name without any gets 0.
    EXPECT_EQ(AkiaPagePrefix(TGdrLibType(QStringLiteral("  12ABC"))), QStringLiteral("12#"));
    EXPECT_EQ(AkiaPagePrefix(TGdrLibType(QStringLiteral("ABC"))), QStringLiteral("0#"));

    TWideStringList Table;
    Table.InsertWideString(QStringLiteral("H1"), QStringLiteral("NAME"));
    // Two handles may carry one name. Looking up by name then gives the handle inserted first,
    // while looking up by handle stays exact.
    Table.InsertWideString(QStringLiteral("H2"), QStringLiteral("NAME"));
    EXPECT_EQ(Table.GetWideString(QStringLiteral("NAME")), QStringLiteral("H1"));
    EXPECT_EQ(Table.GetName(QStringLiteral("H2")), QStringLiteral("NAME"));
    EXPECT_EQ(Table.FindWideString(QStringLiteral("H3")), -1);
    EXPECT_FALSE(Table.NameFound(QStringLiteral("name")));
}

TEST(ExchangeMapFile, StoredNamesAndDefaults)
{
    mrltest::TempDir Dir;
    // The home folder is shared by the whole process, so the old one is kept and set again at the
    // end.
    const String Old = HomeFolder();
    SetHomeFolder(Dir.Path() + u'/');
    const String Home = HomeFolder();
    EXPECT_EQ(ReadMapFileName(QStringLiteral("Acad.ini"), true), Home + QStringLiteral("Acad.Map"));
    WriteMapFileName(QStringLiteral("Acad.ini"), true, QStringLiteral("MyMap.map"));
    EXPECT_EQ(ReadMapFileName(QStringLiteral("Acad.ini"), true),
              Home + QStringLiteral("MyMap.map"));
    // The two values of the flag have separate entries: the name stored for true leaves false at
    // its default.
    EXPECT_EQ(ReadMapFileName(QStringLiteral("Acad.ini"), false),
              Home + QStringLiteral("Acad.Map"));
    // An absolute path is returned as stored, without the home folder in front; a blank name,
    // stored next, brings the default back.
    WriteMapFileName(QStringLiteral("Acad.ini"), true, QStringLiteral("/maps/X.map"));
    EXPECT_EQ(ReadMapFileName(QStringLiteral("Acad.ini"), true), QStringLiteral("/maps/X.map"));
    WriteMapFileName(QStringLiteral("Acad.ini"), true, QStringLiteral("  "));
    EXPECT_EQ(ReadMapFileName(QStringLiteral("Acad.ini"), true), Home + QStringLiteral("Acad.Map"));
    // A file with only a System section does not count as holding data maps; adding a Color
    // section is enough to make it count.
    Dir.Write(QStringLiteral("plain.map"), "[System]\nSearchSnap=5\n");
    Dir.Write(QStringLiteral("colours.map"), "[System]\nSearchSnap=5\n[Color]\n1=3\n");
    EXPECT_FALSE(HasDataMapSections(Dir.File(QStringLiteral("plain.map"))));
    EXPECT_TRUE(HasDataMapSections(Dir.File(QStringLiteral("colours.map"))));
    SetHomeFolder(Old);
}

TEST(ExchangeSymbols, ForeignBlockNamesStayInsideTheLibrary)
{
    modeltest::TTestSettings Settings;
    modeltest::StrokeFont();
    const String OldProgram = ProgramFolder();
    SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR") + u'/');
    // Releasing the reader after the folder is set means that one made from here on finds the new
    // program folder.
    FreeProgramCadFile();
    mrltest::TempDir Dir;
    const String Library = Dir.Path() + u'/';
    // A symbol file of the program's own format, a library type with a title only.
    const QByteArray Symbol = ".KvnCADSymbol sym 0 0 0 0 0\n.Title Motor 1031\n.EndType\n";
    // All these files exist with the same content, and AUX1 loads further down, so a null for the
    // first three comes from their names and not from a missing or bad file.
    for (const char* Name : {"AUX", "COMPRESSOR", "TELPTX", "AUX1", "outside"})
        Dir.Write(QString::fromLatin1(Name) + QStringLiteral(".sym"), Symbol);
    QDir(Dir.Path()).mkdir(QStringLiteral("lib"));
    TDrawing Drawing(nullptr, nullptr, nullptr, nullptr, false, nullptr);
    for (const char* Name : {"AUX", "COMPRESSOR", "TELPTX"})
        EXPECT_EQ(LoadLibTypeFromLibrary(Drawing, nullptr, {}, QString::fromLatin1(Name), Library),
                  nullptr)
            << Name;
    // Seen from lib/, the first name would reach outside.sym one folder up, a file that does
    // exist; it must be refused all the same.
    for (const char* Name : {"../outside", "lib/../AUX1", "", " "})
        EXPECT_EQ(LoadLibTypeFromLibrary(Drawing, nullptr, {}, QString::fromLatin1(Name),
                                         Library + QStringLiteral("lib/")),
                  nullptr)
            << Name;
    EXPECT_EQ(LoadLibTypeFromLibrary(Drawing, nullptr, {}, QStringLiteral("AUX1"), QString()),
              nullptr);
    TWideStringList Blocks;
    Blocks.InsertWideString(QStringLiteral("H7"), QStringLiteral("AUX1"));
    // No name is passed here: handle H7 is looked up in the table and gives AUX1. The caller owns
    // the type returned.
    std::unique_ptr<TGdrLibType> Loaded(
        LoadLibTypeFromLibrary(Drawing, &Blocks, QStringLiteral("H7"), {}, Library));
    ASSERT_NE(Loaded, nullptr);
    EXPECT_EQ(Loaded->LibName(), QStringLiteral("AUX1"));
    // Inside an import the program's reader is busy with the drawing: a second one reads this.
    ProgramCadFile()->Active = true;
    std::unique_ptr<TGdrLibType> During(
        LoadLibTypeFromLibrary(Drawing, nullptr, {}, QStringLiteral("AUX1"), Library));
    EXPECT_NE(During, nullptr);
    // Still set, so the load left the busy reader's flag alone.
    EXPECT_TRUE(ProgramCadFile()->Active);
    ProgramCadFile()->Active = false;
    FreeProgramCadFile();
    SetProgramFolder(OldProgram);
}

TEST(ExchangeFonts, TheStrokeFontAndTrueTypeFontsAreMeasured)
{
    CreateDwgToolkit();
    auto D = DwgToolkit()->NewDrawing();
    TShapefileList* Styles = D->ShapefileList();
    mrltest::TempDir Folder;
    const String ShapeFile = Folder.File(QStringLiteral("own.shx"));
    // A heading line is all this font file holds, and that is enough for it to count as present.
    Folder.Write(QStringLiteral("own.shx"), QByteArray("AutoCAD-86 shapes 1.0"));
    for (auto [File, Exists] :
         {std::pair{String("txt"), true}, std::pair{String("txt.shx"), true},
          std::pair{String("KvnFont.shx"), true}, std::pair{ShapeFile, true},
          std::pair{String("no_such_font_kvn.shx"), false},
          std::pair{String("DejaVuSans.ttf"), true}, std::pair{String("nosuchfont.ttf"), false}}) {
        // CheckFontExists answers for the style the list stands on, so each new style has to be
        // sought first.
        Styles->Seek(Styles->AddTextStyle(File, File));
        EXPECT_EQ(Styles->CheckFontExists(), Exists) << File.toStdString();
    }
    TTextData T;
    T.height = 2;
    T.justification = 2;
    const TPoint3DDouble P = D->ComputeNewTextPoint(QStringLiteral("AB"), QStringLiteral("txt"), T);
    EXPECT_NEAR(P.X, 0.66 * 2 * 2.5, 1e-9);
    // The drawing came from the toolkit and must go first; left to the end of the test it would
    // outlive it.
    D.reset();
    FreeDwgToolkit();
}

TEST(ExchangeLayers, ForcedAndProjectLayers)
{
    CreateDwgToolkit();
    auto Target = DwgToolkit()->NewDrawing();
    const String Wires = Target->LayerList()->AddLayer(QStringLiteral("Wires"), true, false);
    const String Forced = Target->LayerList()->AddLayer(QStringLiteral("All"), true, false);
    TDrawing Source(nullptr, nullptr, nullptr, nullptr, false, nullptr);
    auto Names = std::make_unique<TStringList>();
    // Layers are asked for by position in this list: 1 is Wires, which the target also has, and 2
    // is Texts, which it lacks.
    for (const char* N : {"0", "Wires", "Texts"})
        Names->Add(QString::fromLatin1(N));
    (void)Source.SetLayNames(std::move(Names));
    TExportState& S = ExportState();
    S.Source = &Source;
    S.Target = Target.get();
    S.CurrentLayerHandle = Forced;
    // While a current layer handle is set, the source layer does not matter: Wires lands on All.
    EXPECT_EQ(ExportLayerHandle(1, false), Forced);
    EXPECT_EQ(ExportLayerHandle(1, true), Wires) << "the force flag ignores the page layer";
    EXPECT_TRUE(ExportLayerHandle(2, true).isEmpty()) << "no such layer in the target";
    // ExportState outlives the test but points at its local drawings, so it is emptied before they
    // are gone.
    S = TExportState{};
    Target.reset();
    FreeDwgToolkit();
}

TEST(ExchangeNames, UnknownHeadersAndSignalsAreRegistered)
{
    modeltest::TTestSettings Settings;
    TDrawing Drawing(nullptr, nullptr, nullptr, nullptr, false, nullptr);
    auto* Signal = new TGdrLibType(QStringLiteral("SigArrow"));
    Signal->SetSymbolType1(st_Signal);
    Drawing.LibTypes()->InsertLibType(Signal, false);
    auto* Page = new TDocPage("1", "A3|ISOT", pt_Schematic, 1.0, 0, 10000, 0, 0, nullptr);
    Drawing.AddPage(Page);
    Page->InsertSymbol(new TGdrSymbol(Signal, false, false));
    // A second symbol of the same type: the signal list must still hold the name once.
    Page->InsertSymbol(new TGdrSymbol(Signal, false, false));
    RegisterHeadersAndSignals(Drawing);
    // The list is reached through a pointer, so the test stops here if registering made none.
    ASSERT_NE(Drawing.SignalSymbols(), nullptr);
    EXPECT_EQ(Drawing.SignalSymbols()->Count(), 1);
    EXPECT_EQ(Drawing.SignalSymbols()->Strings(0), QStringLiteral("SigArrow"));
}
