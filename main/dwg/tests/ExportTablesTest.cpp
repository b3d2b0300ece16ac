// The tables of a target drawing and the naming and placing rules of the multi-page save modes.

#include "dwg/ExportTables.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "dwg/ExchangeHelpers.h"
#include "dxf/tests/DxfTestSupport.h"
#include "model/tests/ModelTestSettings.h"
#include "platform/rtl/Classes.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

TEST(ExportTables, LineTypesFromTheLineFontTable)
{
    const std::vector<TExportLineType> T = ExportLineTypes();
    ASSERT_EQ(T.size(), 10U);
    struct TRow {
        const char* Description;
        std::vector<double> Elements;
        double Length;
    };
    // Positive elements are dashes and negative ones gaps. Length is the sum of their absolute
    // values: Dash is 7 + 2 = 9, FinDot 0.5 + 1 = 1.5. The row order matters, because the types
    // are named "1" to "10" by position.
    const TRow Rows[] = {{"Dash", {7, -2}, 9},
                         {"Dot", {1, -2}, 3},
                         {"DashDot", {12, -2, 1, -2}, 17},
                         {"DashDotDot", {12, -2, 1, -2, 1, -2}, 20},
                         {"DashDotDotDot", {12, -2, 1, -2, 1, -2, 1, -2}, 23},
                         {"DashDashDot", {5, -2, 5, -2, 1, -2}, 17},
                         {"DashDashDotDot", {5, -2, 5, -2, 1, -2, 1, -2}, 20},
                         {"DashDashDotDotDot", {5, -2, 5, -2, 1, -2, 1, -2, 1, -2}, 23},
                         {"FinDot", {0.5, -1}, 1.5},
                         {"DualColor", {5, -5}, 10}};
    for (int I = 0; I < 10; ++I) {
        EXPECT_EQ(T[std::size_t(I)].Name, QString::number(I + 1));
        EXPECT_EQ(T[std::size_t(I)].Description, QLatin1String(Rows[I].Description));
        EXPECT_EQ(T[std::size_t(I)].Elements, Rows[I].Elements) << I + 1;
        EXPECT_EQ(T[std::size_t(I)].Length, Rows[I].Length) << I + 1;
    }
}

TEST(ExportTables, TargetDrawingTablesAsTheOutsideReaderSeesThem)
{
    // The skip comes before the toolkit is created, so nothing has to be released on this path.
    if (!dxftest::HasOutsideReader())
        GTEST_SKIP() << "python3-ezdxf is missing";
    CreateDwgToolkit();
    auto D = NewExportDrawing(*DwgToolkit(), AcadVerR2000);
    AddExportLineTypes(*D);
    TStringList Fonts;
    for (const char* F : {"ISO", "Arial", "Times New Roman", "Comic Sans MS", "Noto Sans"})
        Fonts.Add(QString::fromLatin1(F));
    AddExportTextStyles(*D, Fonts);
    QTemporaryDir Dir;
    const String File = Dir.filePath(QStringLiteral("tables.dxf"));
    D->Save(File);
    // The drawing was made from the toolkit, so it is released before the toolkit is freed.
    D.reset();
    FreeDwgToolkit();

    const QJsonObject O = dxftest::OutsideSummary(File);
    EXPECT_EQ(O["errors"].toInt(), 0);
    const QJsonObject LT = O["linetypes"].toObject();
    // The names are the numbers from the line font table: "9" is FinDot, "2" is Dot, and "8" is
    // DashDashDotDotDot with its ten elements.
    EXPECT_EQ(LT["9"].toArray(), QJsonArray({0.5, -1}));
    EXPECT_EQ(LT["2"].toArray(), QJsonArray({1, -2}));
    EXPECT_EQ(LT["8"].toArray().size(), 10);
    EXPECT_FALSE(LT.contains(QStringLiteral("0")));
    // Styles and their font files, read straight from the file's table.
    QFile F(File);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    const QList<QByteArray> Lines = F.readAll().split('\n');
    std::map<QByteArray, QByteArray> Styles;
    bool InStyle = false;
    QByteArray Name;
    // A DXF file alternates a line with a group code and a line with its value, hence the step of
    // two. The bound I + 1 drops an unpaired last line, such as the empty one after the final line
    // break. Code 0 starts a new record, and within a STYLE record the name (2) has to come before
    // the font file (3) for the map to be filled correctly.
    for (int I = 0; I + 1 < Lines.size(); I += 2) {
        const QByteArray Code = Lines[I].trimmed(), Value = Lines[I + 1].trimmed();
        if (Code == "0")
            InStyle = Value == "STYLE";
        else if (InStyle && Code == "2")
            Name = Value;
        else if (InStyle && Code == "3")
            Styles[Name] = Value;
    }
    // ISO is written without an extension, while the other fonts get upper case names with ".ttf".
    // Times New Roman and Comic Sans MS shrink to their first word, but Noto Sans keeps both.
    EXPECT_EQ(Styles["ISO"], "ISO");
    EXPECT_EQ(Styles["Arial"], "ARIAL.ttf");
    EXPECT_EQ(Styles["Times New Roman"], "TIMES.ttf");
    EXPECT_EQ(Styles["Comic Sans MS"], "COMIC.ttf");
    EXPECT_EQ(Styles["Noto Sans"], "NOTO SANS.ttf");
}

TEST(ExportTables, PageFileNames)
{
    // The page index counts from 0 and the number in the name from 1, padded to the digits of the
    // page count. Index 0 of 10 gives "01", index 8 of 9 gives "9", and a single page keeps the
    // plain name.
    EXPECT_EQ(ExportPageFileName(QStringLiteral("/p/plan.dxf"), 0, 1),
              QStringLiteral("/p/plan.dxf"));
    EXPECT_EQ(ExportPageFileName(QStringLiteral("/p/plan.dxf"), 8, 9),
              QStringLiteral("/p/plan9.dxf"));
    EXPECT_EQ(ExportPageFileName(QStringLiteral("/p/plan.dxf"), 0, 10),
              QStringLiteral("/p/plan01.dxf"));
    EXPECT_EQ(ExportPageFileName(QStringLiteral("/p/plan.dwg"), 11, 12),
              QStringLiteral("/p/plan12.dwg"));

    struct TCase {
        const char* Value;
        const char* Expected; // nullptr: the value is ignored
    };
    // Any folder in the value is dropped, with either kind of slash, so the result stays beside
    // the project's file. The extension comes from that file too: "C:\temp\out.dwg" becomes
    // "/p/out.dxf".
    for (const TCase& C :
         {TCase{"AB.DWG", "/p/AB.dxf"}, TCase{"A.DWG", nullptr}, TCase{"X.DXF", nullptr},
          TCase{"   ", nullptr}, TCase{"..\\..\\etc\\AB.DWG", "/p/AB.dxf"},
          TCase{"C:\\temp\\out.dwg", "/p/out.dxf"}, TCase{"../up/sub.dwg", "/p/sub.dxf"}}) {
        const auto Got =
            PageOwnFileName(QStringLiteral("/p/plan.dxf"), QString::fromLatin1(C.Value));
        if (C.Expected)
            EXPECT_EQ(Got.value_or(QStringLiteral("-")), QString::fromLatin1(C.Expected))
                << C.Value;
        else
            EXPECT_FALSE(Got.has_value()) << C.Value;
    }
}

TEST(ExportTables, SpreadLayoutRowsOfTwentyStackUpwards)
{
    TSpreadLayout L;
    std::vector<T3DLongPoint> Offsets;
    for (int Page = 0; Page < 21; ++Page) {
        Offsets.push_back(L.Offset());
        TLongRect E;
        // Page 3 alone is taller, which shows that the tallest page of a row sets the height of
        // the next row, not the last one.
        E.Top = Page == 3 ? 300000 : 200000;
        E.Right = 400000;
        L.Advance(E);
    }
    // Each step is the page width plus a gap of 20000: 400000 + 20000. Page 20 starts the second
    // row at X 0, raised by the tallest page and the same gap: 300000 + 20000.
    EXPECT_EQ(Offsets[1].X, 420000);
    EXPECT_EQ(Offsets[19].X, 19 * 420000);
    EXPECT_EQ(Offsets[20].X, 0);
    EXPECT_EQ(Offsets[20].Y, 320000);
    // A page without visible objects leaves the place where it is.
    const T3DLongPoint Before = L.Offset();
    modeltest::TTestSettings Settings;
    TDocPage Empty("1", "A3|ISOT", pt_Schematic, 1.0, 0, 10000, 0, 0, nullptr);
    L.Advance(SpreadPageExtent(Empty));
    EXPECT_EQ(L.Offset(), Before);
}

TEST(ExportTables, LayersPerSaveMode)
{
    modeltest::TTestSettings Settings;
    TDrawing Source(nullptr, nullptr, nullptr, nullptr, false, nullptr);
    auto Names = std::make_unique<TStringList>();
    for (const char* N : {"0", "Wires", "Texts", "Frame", "Unused"})
        Names->Add(QString::fromLatin1(N));
    (void)Source.SetLayNames(std::move(Names));
    Source.LayControl.LaysModes.fill(0);
    // Bit 0x80 marks a layer as used. Wires also has bit 1 and is expected visible, while Frame
    // has 0x80 alone and is expected hidden.
    Source.LayControl.LaysModes[1] = 0x80 | 1;
    Source.LayControl.LaysModes[2] = 0;
    Source.LayControl.LaysModes[3] = 0x80;
    auto* Type = new TGdrLibType(QStringLiteral("Relay"));
    Source.LibTypes()->InsertLibType(Type, false);
    for (const char* Number : {"1", "2", "3"}) {
        auto* Page = new TDocPage(Number, "A3|ISOT", pt_Schematic, 1.0, 0, 10000, 0, 0, nullptr);
        Source.AddPage(Page);
        // Pages 1 and 3 get a symbol and page 2 stays empty, which the per-page layers of mode 1
        // depend on.
        if (Number[0] != '2')
            Page->InsertSymbol(new TGdrSymbol(Type, false, false));
    }
    Source.SetPageIndex(3);
    CreateDwgToolkit();
    auto Layers = [&](int Mode) {
        auto T = DwgToolkit()->NewDrawing();
        // A dummy handle is set first, so finding it empty afterwards proves that AddExportLayers
        // cleared it.
        ExportState().CurrentLayerHandle = QStringLiteral("x");
        AddExportLayers(*T, Source, Mode, QStringLiteral("Texts"));
        std::vector<std::pair<String, bool>> Out;
        for (const TLayerData& L : T->Database().Layers)
            if (L.Name != QStringLiteral("0"))
                Out.push_back({L.Name, L.Color >= 0});
        return Out;
    };
    using TL = std::vector<std::pair<String, bool>>;
    // Layers 1 to the highest in use, visible when active or visible; layer 0 is not written.
    EXPECT_EQ(Layers(0), (TL{{"Wires", true}, {"Texts", false}, {"Frame", false}}));
    EXPECT_TRUE(ExportState().CurrentLayerHandle.isEmpty());
    // An empty page gets no layer; only the current page's layer is visible.
    EXPECT_EQ(Layers(1), (TL{{"1", false}, {"3", true}}));
    // Mode 4 writes the single layer named in the last argument and makes it visible, although
    // Texts is hidden in mode 0.
    EXPECT_EQ(Layers(4), (TL{{"Texts", true}}));
    // The export state outlives this test, so it is put back to its defaults for whatever runs
    // next.
    ExportState() = TExportState{};
    FreeDwgToolkit();
}
