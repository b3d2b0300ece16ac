// The shipped sample project exported in every save mode and both versions, each file read back
// by ezdxf (audit) and by our reader (structural check), the project unchanged afterwards.

#include "dwg/ExportDriver.h"
#include "cadfile/tests/CadFileTestSupport.h"
#include "designations/ProjectCallbacks.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/PageReference.h"
#include "document/ProjectGenerator.h"
#include "document/RefFrame.h"
#include "dwg/ExchangeHelpers.h"
#include "dwg/ExportDialog.h"
#include "dwg/ExportTables.h"
#include "dxf/DwgDrawing.h"
#include "dxf/tests/DxfTestSupport.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/PenColors.h"
#include "foundation/ProgramState.h"
#include "model/DefTexts.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/JoinDots.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <iostream>
#include <map>
#include <set>

namespace {

class ExportDriver : public cadtest::ProjectFileTest {
protected:
    ExportDriver()
    {
        FOldHome = HomeFolder();
        SetHomeFolder(FDir.Path() + u'/');
        SetSaveClock([] { return EncodeDate(2026, 3, 4) + EncodeTime(10, 0, 0, 0); });
    }
    ~ExportDriver() override
    {
        ShowDwgDxfExportDialogHook() = nullptr;
        SetHomeFolder(FOldHome);
    }
    // The dialog's seam answering with the given choice.
    void Choose(int Mode, int Version, const String& Layer = String())
    {
        ShowDwgDxfExportDialogHook() = [=](const String&, TDrawing&, bool, TDwgExportChoice& C) {
            C.SaveMode = Mode;
            C.Version = Version;
            C.LayerName = Layer;
            C.CodePage = QStringLiteral("ansi_1252");
            return true;
        };
    }
    // Every DXF file of a folder, read back by both readers.
    std::map<QString, QJsonObject> ReadBack(const QString& Folder)
    {
        std::map<QString, QJsonObject> Files;
        for (const QString& Name : QDir(Folder).entryList({QStringLiteral("*.dxf")}, QDir::Files)) {
            const String Path = Folder + u'/' + Name;
            Files[Name] = dxftest::OutsideEntities(Path);
            TOpenDWGToolkit Reader;
            std::unique_ptr<TACADDrawing> Own = Reader.LoadDrawing(Path);
            const std::optional<QStringList> Faults = Own->CheckDrawing(false, true);
            EXPECT_FALSE(Faults) << Name.toStdString() << ": "
                                 << (Faults ? Faults->join(u'\n').toStdString() : "");
        }
        return Files;
    }
    static int Count(const QJsonObject& File, const char* Kind)
    {
        int N = 0;
        for (const QJsonValue& E : File["spaces"].toObject()["model"].toArray())
            N += E.toObject()["type"].toString() == QLatin1String(Kind);
        return N;
    }
    // The page with the most symbols becomes the current one; its position.
    static int MakeBusiestPageCurrent(TDrawing& D)
    {
        int Most = 0;
        for (int I = 0; I < D.Pages()->Count(); ++I)
            if (D.Pages()->Page(I)->SymbolCount() > D.Pages()->Page(Most)->SymbolCount())
                Most = I;
        D.SetPageIndex(Most + 1);
        return Most;
    }
    static int ModelCount(const QJsonObject& File)
    {
        return int(File["spaces"].toObject()["model"].toArray().size());
    }
    // A page's page headers and symbols.
    static std::vector<TGdrSymbol*> Placed(const TDocPage& Page)
    {
        std::vector<TGdrSymbol*> Out;
        for (TGdrSymbol* H : {Page.GetPageHeaders(1), Page.GetPageHeaders(2)})
            if (H)
                Out.push_back(H);
        for (int I = 0; I < Page.SymbolCount(); ++I)
            Out.push_back(Page.Symbols()->Symbol(I));
        return Out;
    }
    // The names the inserts of a page's symbols must carry as "SN", by block name (a cable's own,
    // by the page's position and its own): as the page shows them, relative to its own reference
    // designation.
    static void AddInsertNames(const TDrawing& D, const TDocPage& Page, int Position,
                               std::multimap<QString, QString>& Names)
    {
        TBitmap Bitmap(16, 16);
        TDrawControl DC(&Bitmap.Canvas(), &Bitmap.Canvas());
        DC.SetFullExclConcat(D.FullExclConcat());
        DC.GetReferenceIDs(Page.ReferenceID(), Page.Lines());
        for (TGdrSymbol* S : Placed(Page)) {
            auto* Name =
                S->SymbolTexts() ? dynamic_cast<TNameText*>(S->SymbolTexts()->NameText()) : nullptr;
            const int Index = Page.Symbols() ? Page.Symbols()->IndexOf(S) : -1;
            const String Own = IsCableOrJoinedSignal(*S) && Index >= 0
                                   ? StretchedBlockSuffix(Position, Index)
                                   : String();
            if (Name && !Name->TheText().trimmed().isEmpty())
                Names.emplace(LibTypeBlockName(D, *S->LibType(), S->State(), Own).toUpper(),
                              Name->GetPASDisplayText(&DC, true));
        }
    }
    // A free text of the page.
    static TGdrText* AddText(TDocPage& Page, const String& Text, Integer Direction, Integer Pen,
                             const T3DLongPoint& At)
    {
        auto* T = new TGdrText(Text, 0, 25, Direction, to_LB, Pen, At);
        T->SetTextType(tt_FreeText);
        Page.InsertText(T);
        return T;
    }
    // A data field of the page.
    static void AddField(TDocPage& Page, TDataField* Field)
    {
        if (!Page.DataFields())
            Page.SetDataFields(new TDataFields(1));
        Page.InsertText(Field);
    }
    // The "SN" values a file's inserts carry, by block name.
    static void AddWrittenNames(const QJsonObject& File, std::multimap<QString, QString>& Names)
    {
        for (const QJsonValue& V : File["spaces"].toObject()["model"].toArray())
            for (const QJsonValue& A : V.toObject()["attribs"].toArray())
                if (A.toArray()[0].toString() == QLatin1String("SN"))
                    Names.emplace(V.toObject()["name"].toString().toUpper(),
                                  A.toArray()[1].toString());
    }
    // The library types' own blocks (base and state blocks) a file holds, upper-cased.
    static std::set<QString> TypeBlocks(const TDrawing& D, const QJsonObject& File)
    {
        std::set<QString> Held;
        for (const QString& B : File["blocks"].toObject().keys())
            Held.insert(B.toUpper());
        std::set<QString> Out;
        for (int I = 0; I < D.LibTypes()->Count(); ++I) {
            const TGdrLibType& T = *D.LibTypes()->LibType(I);
            std::vector<Integer> States{0};
            T.GetStates(States);
            for (const Integer S : States)
                if (const QString B = LibTypeBlockName(D, T, S, String()).toUpper(); Held.count(B))
                    Out.insert(B);
        }
        return Out;
    }
    // The ones a file of these pages must hold: the base block of each type the pages use (as
    // the model marks them: symbols, headers, references, fields) and a block per state of it
    // that some symbol of the project shows.
    static std::set<QString> ExpectedTypeBlocks(TDrawing& D, const std::vector<TDocPage*>& Pages)
    {
        std::set<std::pair<String, Integer>> Shown;
        for (int I = 0; I < D.Pages()->Count(); ++I)
            for (const TGdrSymbol* S : Placed(*D.Pages()->Page(I)))
                Shown.insert({S->LibType()->LibName(), S->State()});
        TLibTypes& Types = *D.LibTypes();
        std::vector<bool> Marks;
        for (int I = 0; I < Types.Count(); ++I)
            Marks.push_back(Types.LibType(I)->IsUsed());
        Types.ResetUsed();
        for (TDocPage* Page : Pages)
            Page->SetLibTypesUsed();
        std::set<QString> Out;
        for (int I = 0; I < Types.Count(); ++I) {
            TGdrLibType& T = *Types.LibType(I);
            if (!T.IsUsed())
                continue;
            Out.insert(LibTypeBlockName(D, T, 0, String()).toUpper());
            std::vector<Integer> States;
            T.GetStates(States);
            for (const Integer State : States)
                if (State != 0 && Shown.count({T.LibName(), State}))
                    Out.insert(LibTypeBlockName(D, T, State, String()).toUpper());
            T.SetUsed(Marks[std::size_t(I)]);
        }
        return Out;
    }
    // Model-space entities by layer name, upper-cased (R12 writes the names so).
    static std::map<QString, int> PerLayer(const QJsonObject& File)
    {
        std::map<QString, int> Out;
        for (const QJsonValue& E : File["spaces"].toObject()["model"].toArray())
            ++Out[E.toObject()["layer"].toString().toUpper()];
        return Out;
    }
    // A generated project: Symbols symbols and Wires wires on each of its pages, no texts.
    static std::unique_ptr<TDrawing> Generated(int Pages, int Symbols = 0, int Wires = 0)
    {
        TGeneratedProjectShape Shape;
        Shape.Pages = Pages;
        Shape.SymbolsPerPage = Symbols;
        Shape.WiresPerPage = Wires;
        Shape.TextsPerPage = 0;
        return MakeGeneratedProject(Shape);
    }
    // The current page in mode 2 as Name.dxf of the folder Name, read back.
    QJsonObject ExportCurrentPage(TDrawing& D, const QString& Name)
    {
        Choose(2, 7);
        const QString Folder = FDir.File(Name);
        EXPECT_TRUE(QDir().mkpath(Folder));
        EXPECT_EQ(
            ExportDrawingToDwgDxf(Folder + u'/' + Name + QStringLiteral(".dxf"), D, false, true),
            0);
        const auto Files = ReadBack(Folder);
        EXPECT_EQ(Files.size(), 1u);
        return Files.empty() ? QJsonObject() : Files.begin()->second;
    }

    String FOldHome;
};

// Runs a tool in Folder to its end; true when it ended with 0.
bool RunTool(const QString& Tool, const QStringList& Arguments, const QString& Folder)
{
    QProcess P;
    P.setWorkingDirectory(Folder);
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    P.setProcessEnvironment(Env);
    P.setProcessChannelMode(QProcess::MergedChannels);
    P.start(Tool, Arguments);
    if (!P.waitForFinished(-1) || P.exitStatus() != QProcess::NormalExit || P.exitCode() != 0) {
        ADD_FAILURE() << Tool.toStdString() << ": " << P.readAll().toStdString();
        return false;
    }
    return true;
}

// Ink: a pixel with any channel darker than Level (coloured lines count on white).
bool Inked(QRgb C, int Level)
{
    return std::min({qRed(C), qGreen(C), qBlue(C)}) < Level;
}

QRect InkBox(const QImage& Image)
{
    QRect Box;
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            if (Inked(Image.pixel(X, Y), 160))
                Box |= QRect(X, Y, 1, 1);
    return Box;
}

// The inked part of a drawing scaled to Size; lines thinned to grey by the scaling still count.
struct TInk {
    int W = 0;
    int H = 0;
    std::vector<char> On;
};
TInk Normalised(const QImage& Image, const QSize& Size)
{
    const QImage Part = Image.copy(InkBox(Image))
                            .convertToFormat(QImage::Format_RGB32)
                            .scaled(Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    TInk Ink{Part.width(), Part.height(), {}};
    Ink.On.resize(std::size_t(Ink.W) * std::size_t(Ink.H));
    for (int Y = 0; Y < Ink.H; ++Y)
        for (int X = 0; X < Ink.W; ++X)
            Ink.On[std::size_t(Y * Ink.W + X)] = Inked(Part.pixel(X, Y), 220);
    return Ink;
}

// The share of A's ink that has no ink of B within Radius pixels (either axis).
double Unmatched(const TInk& A, const TInk& B, int Radius)
{
    const auto At = [&](const std::vector<char>& V, int X, int Y) {
        return V[std::size_t(Y * B.W + X)];
    };
    std::vector<char> Rows(B.On.size()), Near(B.On.size());
    for (int Y = 0; Y < B.H; ++Y)
        for (int X = 0; X < B.W; ++X)
            for (int D = std::max(0, X - Radius); D <= std::min(B.W - 1, X + Radius); ++D)
                if (At(B.On, D, Y)) {
                    Rows[std::size_t(Y * B.W + X)] = 1;
                    break;
                }
    for (int Y = 0; Y < B.H; ++Y)
        for (int X = 0; X < B.W; ++X)
            for (int D = std::max(0, Y - Radius); D <= std::min(B.H - 1, Y + Radius); ++D)
                if (At(Rows, X, D)) {
                    Near[std::size_t(Y * B.W + X)] = 1;
                    break;
                }
    int Ink = 0;
    int Lost = 0;
    for (std::size_t I = 0; I < A.On.size(); ++I)
        if (A.On[I]) {
            ++Ink;
            Lost += !Near[I];
        }
    return Ink ? double(Lost) / Ink : 1.0;
}

// The page as the program draws it on white, PixelsPerMm to the millimetre.
QImage ProgramDrawing(TDrawing& D, TDocPage& Page, int PixelsPerMm)
{
    const TLongPoint Sheet = Page.DisplaySize();
    const int W = int(Sheet.X / 1000 * PixelsPerMm);
    const int H = int(Sheet.Y / 1000 * PixelsPerMm);
    TBitmap Bitmap(W, H);
    TDrawControl DC(&Bitmap.Canvas(), &Bitmap.Canvas());
    DC.SetBackColor(clWhite);
    DC.LayControl = D.LayControl;
    DC.LayControl.LaysModes[0] = 1;
    Page.SetDrawControl(&DC, d_XY);
    DC.SetParms(TRect{0, 0, W - 1, H - 1}, Sheet, true, false);
    // The column and row numbers in the project's styles, as its window draws them.
    const TDefTexts* Texts = D.DefTexts();
    SetPageRefTextStyles(Texts ? Texts->GetText(tt_XPageRef) : nullptr,
                         Texts ? Texts->GetText(tt_YPageRef) : nullptr);
    Page.Draw(&DC);
    SetPageRefTextStyles(nullptr, nullptr);
    return Bitmap.Image().copy();
}

} // namespace

TEST_F(ExportDriver, TheOutsideViewersDrawingOfAPageMatchesTheProgramsOwn)
{
    const QString Viewer = QStandardPaths::findExecutable(QStringLiteral("librecad"));
    const QString Raster = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (Viewer.isEmpty() || Raster.isEmpty() || !dxftest::HasOutsideReader())
        GTEST_SKIP() << "librecad (dxf2pdf), pdftoppm (poppler-utils) or python3-ezdxf is missing";
    // Both draw texts with the program's stroke font.
    modeltest::StrokeFont();
    std::unique_ptr<TDrawing> Project = LoadShippedSample();
    TDocPage& Page = *Project->Pages()->Page(MakeBusiestPageCurrent(*Project));
    // The viewer draws no attributes: names and fields go out as texts here.
    FDir.Write(QStringLiteral("Acad.Map"), "[System]\nAttribsAsFreeTexts=1\n");
    Choose(2, 7);
    const QString Folder = FDir.File(QStringLiteral("drawn"));
    ASSERT_TRUE(QDir().mkpath(Folder));
    ASSERT_EQ(ExportDrawingToDwgDxf(Folder + QStringLiteral("/page.dxf"), *Project, false, true),
              0);
    // The viewer draws what the file marks invisible (the articles, the pin names of a cable's
    // cores): it gets only what the file shows.
    ASSERT_TRUE(dxftest::WriteShownEntities(Folder + QStringLiteral("/page.dxf"),
                                            Folder + QStringLiteral("/shown.dxf")));
    ASSERT_TRUE(RunTool(Viewer,
                        {QStringLiteral("dxf2pdf"), QStringLiteral("-a"), QStringLiteral("-m"),
                         QStringLiteral("shown.dxf")},
                        Folder));
    ASSERT_TRUE(RunTool(Raster,
                        {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
                         QStringLiteral("-singlefile"), QStringLiteral("shown.pdf"),
                         QStringLiteral("page")},
                        Folder));
    const QImage Outside(Folder + QStringLiteral("/page.png"));
    ASSERT_FALSE(Outside.isNull());
    const QImage Own = ProgramDrawing(*Project, Page, 4);
    // Both cover the extents of what is drawn; those must have one shape.
    const QRect OutsideBox = InkBox(Outside);
    const QRect OwnBox = InkBox(Own);
    ASSERT_FALSE(OutsideBox.isEmpty());
    ASSERT_FALSE(OwnBox.isEmpty());
    EXPECT_NEAR(double(OutsideBox.width()) / OutsideBox.height(),
                double(OwnBox.width()) / OwnBox.height(), 0.02);
    const QSize Size = OutsideBox.size();
    const TInk A = Normalised(Outside, Size);
    const TInk B = Normalised(Own, Size);
    // Both drawings as compared, for looking at them.
    if (const QString Keep = qEnvironmentVariable("MRL_KEEP_DRAWINGS"); !Keep.isEmpty()) {
        Outside.copy(OutsideBox).save(Keep + QStringLiteral("/outside.png"));
        Own.copy(OwnBox)
            .scaled(Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .save(Keep + QStringLiteral("/own.png"));
    }
    // Within 1 mm: the viewer's fonts and line ends differ from the program's, nothing else.
    const int Radius = Size.width() / 400 + 1;
    const double Missing = Unmatched(B, A, Radius);
    const double Extra = Unmatched(A, B, Radius);
    EXPECT_LT(Missing, 0.10) << "of the program's ink not drawn by the viewer";
    EXPECT_LT(Extra, 0.10) << "of the viewer's ink not drawn by the program";
    // The measure tells drawings apart: the same page mirrored is far off.
    const TInk Mirrored = Normalised(Own.mirrored(true, false), Size);
    EXPECT_GT(Unmatched(Mirrored, A, Radius), 3 * std::max(Missing, 0.05));
    std::cout << "unmatched ink: program " << Missing << ", viewer " << Extra << "\n";
}

TEST_F(ExportDriver, SampleInEverySaveModeAndVersion)
{
    if (!dxftest::HasOutsideReader())
        GTEST_SKIP() << "python3-ezdxf is missing";
    std::unique_ptr<TDrawing> Project = LoadShippedSample();
    TDrawing& D = *Project;
    // The page with the most symbols is the current one of modes 2 to 4.
    MakeBusiestPageCurrent(D);
    const QByteArray Before = SaveProject(D, QStringLiteral("project.PRO"));
    const int Pages = D.Pages()->Count();
    int NonEmpty = 0;
    for (int I = 0; I < Pages; ++I)
        NonEmpty += !D.Pages()->Page(I)->Empty();
    ASSERT_GT(NonEmpty, 1);
    TDocPage& Current = *D.Pages()->Page(D.PageIndex() - 1);
    const int CurrentInserts = (Current.Symbols() ? Current.Symbols()->Count() : 0) +
                               (Current.GetPageHeaders(1) ? 1 : 0) +
                               (Current.GetPageHeaders(2) ? 1 : 0);
    for (const int Version : {4, 7}) {
        SCOPED_TRACE(Version);
        std::map<int, std::map<QString, QJsonObject>> Out;
        for (int Mode = 0; Mode <= 5; ++Mode) {
            SCOPED_TRACE(Mode);
            const QString Folder = FDir.File(QStringLiteral("v%1m%2").arg(Version).arg(Mode));
            ASSERT_TRUE(QDir().mkpath(Folder));
            Choose(Mode, Version, D.LayNames()->Strings(1));
            EXPECT_EQ(ExportDrawingToDwgDxf(Folder + QStringLiteral("/plan.dxf"), D, false, true),
                      0);
            Out[Mode] = ReadBack(Folder);
        }
        // Mode 0: one file per non-empty page, numbered by position, each with the blocks of its
        // own page's types; mode 1 holds the same entities on the page's layer, but for the
        // texts of lines, which keep their own layer (not in a file of page layers: layer 0).
        EXPECT_EQ(int(Out[0].size()), NonEmpty);
        ASSERT_EQ(Out[1].size(), 1u);
        ASSERT_EQ(Out[5].size(), 1u);
        const QJsonObject& Layers = Out[1].begin()->second;
        const QJsonObject& Spread = Out[5].begin()->second;
        const std::map<QString, int> OnLayer = PerLayer(Layers);
        std::multimap<QString, QString> AllNames, PageNames;
        std::vector<TDocPage*> All;
        int PerPage = 0;
        int OwnLayer = 0;
        for (int I = 0; I < Pages; ++I) {
            TDocPage& Page = *D.Pages()->Page(I);
            All.push_back(&Page);
            AddInsertNames(D, Page, I, AllNames);
            const QString Name =
                QFileInfo(ExportPageFileName(QStringLiteral("plan.dxf"), I, Pages)).fileName();
            const auto File = Out[0].find(Name);
            ASSERT_EQ(File != Out[0].end(), !Page.Empty()) << Name.toStdString();
            if (Page.Empty())
                continue;
            SCOPED_TRACE(Name.toStdString());
            EXPECT_EQ(TypeBlocks(D, File->second), ExpectedTypeBlocks(D, {&Page}));
            const int Written = ModelCount(File->second);
            const String Layer = Page.PageNumber().toUpper();
            const int Layered = OnLayer.count(Layer) ? OnLayer.at(Layer) : 0;
            EXPECT_GT(Layered, 0);
            EXPECT_LE(Layered, Written);
            OwnLayer += Written - Layered;
            PerPage += Written;
            AddWrittenNames(File->second, PageNames);
        }
        EXPECT_EQ(ModelCount(Layers), PerPage);
        EXPECT_EQ(ModelCount(Spread), PerPage);
        EXPECT_EQ(OnLayer.count(QStringLiteral("0")) ? OnLayer.at(QStringLiteral("0")) : 0,
                  OwnLayer);
        for (const QJsonValue& E : Layers["spaces"].toObject()["model"].toArray())
            if (E.toObject()["layer"].toString() == QLatin1String("0")) {
                EXPECT_EQ(E.toObject()["type"].toString(), QStringLiteral("TEXT"));
            }
        // Every symbol's name as the attribute of its insert, in one file or one per page.
        std::multimap<QString, QString> LayerNames, SpreadNames;
        AddWrittenNames(Layers, LayerNames);
        AddWrittenNames(Spread, SpreadNames);
        EXPECT_FALSE(AllNames.empty());
        EXPECT_EQ(PageNames, AllNames);
        EXPECT_EQ(LayerNames, AllNames);
        EXPECT_EQ(SpreadNames, AllNames);
        EXPECT_EQ(TypeBlocks(D, Layers), ExpectedTypeBlocks(D, All));
        EXPECT_EQ(TypeBlocks(D, Spread), ExpectedTypeBlocks(D, All));
        // Mode 2: the current page's symbols and headers as inserts of blocks the file holds.
        ASSERT_EQ(Out[2].size(), 1u);
        const QJsonObject& Page = Out[2].begin()->second;
        EXPECT_EQ(Count(Page, "INSERT"), CurrentInserts);
        EXPECT_EQ(TypeBlocks(D, Page), ExpectedTypeBlocks(D, {&Current}));
        std::set<QString> Tags;
        for (const QJsonValue& V : Page["spaces"].toObject()["model"].toArray()) {
            const QJsonObject E = V.toObject();
            if (E["type"].toString() != QLatin1String("INSERT"))
                continue;
            EXPECT_TRUE(Page["blocks"].toObject().contains(E["name"].toString()));
            for (const QJsonValue& A : E["attribs"].toArray())
                Tags.insert(A.toArray()[0].toString());
        }
        EXPECT_TRUE(Tags.count(QStringLiteral("SN")));
        // Mode 3: the selected layer's part of mode 2 but for the connection dots, which only
        // the other modes write (the sample's joined wires give the current page its dots);
        // mode 4 the same without blocks.
        ASSERT_EQ(Out[3].size(), 1u);
        ASSERT_EQ(Out[4].size(), 1u);
        const String Selected = D.LayNames()->Strings(1).toUpper();
        const std::map<QString, int> Layer3 = PerLayer(Out[3].begin()->second);
        const std::map<QString, int> Layer2 = PerLayer(Page);
        ASSERT_TRUE(Layer2.count(Selected)) << Selected.toStdString();
        int Dots = 0;
        for (int I = 0; Current.Lines() && I < Current.Lines()->Count(); ++I)
            if (const TGdrLine* L = Current.Lines()->Line(I);
                L && L->Electrical() && L->Visible() && L->Count() > 0 &&
                D.LayNames()->Strings(L->Lay()).toUpper() == Selected)
                Dots += (JoinNeedsDot(L->FirstPoint(), false) ? 1 : 0) +
                        (L->Count() > 1 && JoinNeedsDot(L->LastPoint(), false) ? 1 : 0);
        EXPECT_GT(Dots, 0);
        EXPECT_EQ(Layer3, (std::map<QString, int>{{Selected, Layer2.at(Selected) - Dots}}));
        const std::map<QString, int> Layer4 = PerLayer(Out[4].begin()->second);
        EXPECT_EQ(Layer4.size(), 1u);
        EXPECT_TRUE(Layer4.count(Selected));
        for (const QString& Block : Out[4].begin()->second["blocks"].toObject().keys())
            EXPECT_FALSE(Block.startsWith(QLatin1String("Kvn"))) << Block.toStdString();
        EXPECT_EQ(Count(Out[4].begin()->second, "INSERT"), 0);
    }
    EXPECT_EQ(SaveProject(D, QStringLiteral("project.PRO")), Before);
}

TEST_F(ExportDriver, WithoutDialogTheStoredChoicesAreTaken)
{
    if (!dxftest::HasOutsideReader())
        GTEST_SKIP() << "python3-ezdxf is missing";
    std::unique_ptr<TDrawing> Project = LoadShippedSample();
    FDir.Write(QStringLiteral("Acad.ini"), "[SaveData]\nVersionSelect=4\nSaveMode=1\n");
    const QString Folder = FDir.File(QStringLiteral("stored"));
    ASSERT_TRUE(QDir().mkpath(Folder));
    EXPECT_EQ(ExportDrawingToDwgDxf(Folder + QStringLiteral("/all.dxf"), *Project, false, true), 0);
    const auto Files = ReadBack(Folder);
    ASSERT_EQ(Files.size(), 1u);
    EXPECT_EQ(Files.begin()->first, QStringLiteral("all.dxf"));
    // Version 4 is R12: no R2000 objects section; mode 1: every page number a layer.
    const QJsonObject& All = Files.begin()->second;
    EXPECT_FALSE(All.contains(QStringLiteral("imagedefs")));
    for (int I = 0; I < Project->Pages()->Count(); ++I) {
        const String Number = Project->Pages()->Page(I)->PageNumber();
        if (!Project->Pages()->Page(I)->Empty()) {
            EXPECT_TRUE(All["layers"].toArray().contains(Number)) << Number.toStdString();
        }
    }
    // DWG is refused before anything is written, naming the file.
    const QString Dwg = Folder + QStringLiteral("/all.dwg");
    EXPECT_EQ(ExportDrawingToDwgDxf(Dwg, *Project, false, false), 1);
    EXPECT_FALSE(QFile::exists(Dwg));
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_TRUE(FMessages.front().contains(Dwg)) << FMessages.front().toStdString();
    FMessages.clear();
}

TEST_F(ExportDriver, TheDialogsCollectedWarningsEndUpInTheSilentRunsLog)
{
    std::unique_ptr<TDrawing> Project = LoadShippedSample();
    MakeBusiestPageCurrent(*Project);
    // A silent dialog notes what it would have asked about instead of showing it.
    ShowDwgDxfExportDialogHook() = [](const String&, TDrawing&, bool, TDwgExportChoice& C) {
        ExportState().Warnings << QStringLiteral("layer names too long");
        C.SaveMode = 2;
        C.Version = 7;
        C.CodePage = QStringLiteral("ansi_1252");
        return true;
    };
    QStringList Logged;
    SetLogSink([&](const String& AText) { Logged << AText; });
    EXPECT_EQ(ExportDrawingToDwgDxf(FDir.File(QStringLiteral("page.dxf")), *Project, false, true),
              0);
    SetLogSink({});
    EXPECT_TRUE(Logged.join(u'\n').contains(QStringLiteral("layer names too long")))
        << Logged.join(u'\n').toStdString();
    EXPECT_TRUE(ExportState().Warnings.isEmpty());
}

TEST_F(ExportDriver, SymbolsBecomeInsertsOfTheirBlocksWithTheirNamesAsAttributes)
{
    if (!dxftest::HasOutsideReader())
        GTEST_SKIP() << "python3-ezdxf is missing";
    std::unique_ptr<TDrawing> Project = LoadShippedSample();
    TDrawing& D = *Project;
    const int Position = MakeBusiestPageCurrent(D);
    TDocPage& Page = *D.Pages()->Page(Position);
    // A page of scale 2 draws its header at half size.
    Page.SetScale(2.0);
    TGdrSymbol* Header = Page.GetPageHeaders(1);
    ASSERT_TRUE(Header);
    Header->SetPosition({100000, 50000, 0});
    // The names the inserts must carry, by block name and insertion point.
    std::multimap<QString, QString> Names;
    AddInsertNames(D, Page, Position, Names);
    ASSERT_FALSE(Names.empty());
    Choose(2, 7);
    const QString Folder = FDir.File(QStringLiteral("page"));
    ASSERT_TRUE(QDir().mkpath(Folder));
    ASSERT_EQ(ExportDrawingToDwgDxf(Folder + QStringLiteral("/page.dxf"), D, false, true), 0);
    const auto Files = ReadBack(Folder);
    ASSERT_EQ(Files.size(), 1u);
    const QJsonObject& File = Files.begin()->second;
    const QJsonObject Blocks = File["blocks"].toObject();
    std::multimap<QString, QString> Written;
    const String HeaderBlock =
        LibTypeBlockName(D, *Header->LibType(), Header->State(), String()).toUpper();
    int Headers = 0;
    for (const QJsonValue& V : File["spaces"].toObject()["model"].toArray()) {
        const QJsonObject E = V.toObject();
        if (E["type"].toString() != QLatin1String("INSERT"))
            continue;
        const QString Block = E["name"].toString().toUpper();
        if (Block == HeaderBlock) {
            ++Headers;
            EXPECT_EQ(E["insert"].toArray(), (QJsonArray{50.0, 25.0, 0.0}));
        }
        // Each insert's block defines its name and pin texts as attributes without a default
        // value (a data field, and the article a placed symbol carries, are defined only where
        // the library type's text is not blank).
        const QJsonArray Defs = Blocks[E["name"].toString()].toObject()["entities"].toArray();
        for (const QJsonValue& A : E["attribs"].toArray()) {
            const QString Tag = A.toArray()[0].toString();
            if (Tag.startsWith(QLatin1String("DF")) || Tag == QLatin1String("SA"))
                continue;
            const bool Defined = std::any_of(Defs.begin(), Defs.end(), [&](const QJsonValue& X) {
                return X.toObject()["type"].toString() == QLatin1String("ATTDEF") &&
                       X.toObject()["tag"].toString() == Tag &&
                       X.toObject()["text"].toString().isEmpty();
            });
            EXPECT_TRUE(Defined) << Block.toStdString() << " " << Tag.toStdString();
        }
    }
    EXPECT_EQ(Headers, 1);
    AddWrittenNames(File, Written);
    EXPECT_EQ(Written, Names);
}

TEST_F(ExportDriver, BlocksPerStateShownAndCableBlocksPerPosition)
{
    if (!dxftest::HasOutsideReader())
        GTEST_SKIP() << "python3-ezdxf is missing";
    modeltest::StrokeFont();
    const std::unique_ptr<TDrawing> D = Generated(3, 6);
    TGdrSymbol* Shown = D->Pages()->Page(1)->Symbols()->Symbol(0);
    TGdrLibType* Type = Shown->LibType();
    // The type draws a line in state 1 and one in state 2; only state 2 is shown (page 2).
    for (const Integer State : {1, 2}) {
        auto* L = new TGdrLine(2, ls_Solid, 250, 0, 0);
        L->AddLinePoint({0, 0, 0});
        L->AddLinePoint({1000 * State, 1000, 0});
        L->SetState(State);
        Type->InsertLine(L);
    }
    Shown->SetState(2);
    // A state its type cannot show is put right (and stays so): the insert is of the base block.
    TGdrSymbol* Stateless = nullptr;
    const TGdrLibType* CableLib = D->Pages()->Page(2)->Symbols()->Symbol(1)->LibType();
    for (int I = 0; !Stateless && I < D->Pages()->Page(0)->SymbolCount(); ++I)
        if (TGdrSymbol* S = D->Pages()->Page(0)->Symbols()->Symbol(I);
            S->LibType() != Type && S->LibType() != CableLib)
            Stateless = S;
    ASSERT_TRUE(Stateless);
    ASSERT_FALSE(Stateless->HasStates());
    Stateless->SetState(3);
    // A cable symbol gets a block of its own per page and position.
    TGdrSymbol* Cable = D->Pages()->Page(2)->Symbols()->Symbol(1);
    ASSERT_NE(Cable->LibType(), Type);
    Cable->LibType()->SetSymbolType1(st_Cable);
    Cable->SetIOSymbolType(st_Cable);
    // Its block carries its own stretch: the type's stretchable line end moves with the cable's
    // last pin, the fixed one stays.
    ASSERT_TRUE(Cable->HasConnections());
    TConnection* End = Cable->Connections()->Last();
    End->SetPosition({End->X + 20000, End->Y, End->Z});
    const T3DLongPoint Stretch = Cable->GetStrechOffset();
    ASSERT_NE(Stretch.X, 0);
    auto* Stretchable = new TGdrLine(2, ls_Solid, 250, 0, 0);
    Stretchable->AddLinePoint({0, 7000, 0});
    Stretchable->AddLinePoint({5000, 7000, 0});
    Stretchable->Point(1)->SetOffsetable(true);
    Cable->LibType()->InsertLine(Stretchable);
    TGdrLibType& CableType = *Cable->LibType();
    if (!CableType.DataFields())
        CableType.SetDataFields(new TDataFields(1));
    auto* Length = new TDataField(QStringLiteral("Length"), 0, 25, 0, to_LB, 0, {0, 12000, 0});
    Length->SetDataText(QStringLiteral("Length"));
    CableType.InsertText(Length);
    Choose(1, 7);
    const QString Folder = FDir.File(QStringLiteral("states"));
    ASSERT_TRUE(QDir().mkpath(Folder));
    ASSERT_EQ(ExportDrawingToDwgDxf(Folder + QStringLiteral("/states.dxf"), *D, false, true), 0);
    const auto Files = ReadBack(Folder);
    ASSERT_EQ(Files.size(), 1u);
    const QJsonObject Blocks = Files.begin()->second["blocks"].toObject();
    auto Polylines = [&](const String& Name) {
        int N = 0;
        for (const QJsonValue& E : Blocks[Name].toObject()["entities"].toArray())
            N += E.toObject()["type"].toString() == QLatin1String("POLYLINE");
        return N;
    };
    const String Base = LibTypeBlockName(*D, *Type, 0, String());
    ASSERT_TRUE(Blocks.contains(Base)) << Base.toStdString();
    EXPECT_FALSE(Blocks.contains(LibTypeBlockName(*D, *Type, 1, String())));
    const String State2 = LibTypeBlockName(*D, *Type, 2, String());
    ASSERT_TRUE(Blocks.contains(State2)) << State2.toStdString();
    EXPECT_EQ(Polylines(State2), Polylines(Base) + 1);
    // The cable on page 3 at position 1 is an insert of its block "...$2$1".
    const String CableBlock = LibTypeBlockName(*D, *Cable->LibType(), 0, QStringLiteral("$2$1"));
    ASSERT_TRUE(Blocks.contains(CableBlock)) << CableBlock.toStdString();
    auto EndsAt7 = [&](const String& Name) {
        std::vector<double> Ends;
        for (const QJsonValue& E : Blocks[Name].toObject()["entities"].toArray()) {
            const QJsonArray V = E.toObject()["vertices"].toArray();
            if (V.size() == 2 && V[0].toArray()[0].toArray()[1].toDouble() == 7.0)
                Ends.push_back(V[1].toArray()[0].toArray()[0].toDouble());
        }
        return Ends;
    };
    const String CableBase = LibTypeBlockName(*D, *Cable->LibType(), 0, String());
    EXPECT_EQ(EndsAt7(CableBase), std::vector<double>{5.0});
    EXPECT_EQ(EndsAt7(CableBlock), std::vector<double>{5.0 + Stretch.X / 1000.0});
    // Each of the type's data fields once, as in the type's own block.
    auto AttDefs = [&](const String& Name) {
        QStringList Tags;
        for (const QJsonValue& E : Blocks[Name].toObject()["entities"].toArray())
            if (E.toObject()["type"].toString() == QLatin1String("ATTDEF"))
                Tags << E.toObject()["tag"].toString();
        return Tags;
    };
    const QStringList BaseTags = AttDefs(CableBase);
    EXPECT_TRUE(BaseTags.size() > 0);
    EXPECT_EQ(QSet<QString>(BaseTags.begin(), BaseTags.end()).size(), BaseTags.size());
    EXPECT_EQ(AttDefs(CableBlock), BaseTags);
    int Inserts = 0;
    for (const QJsonValue& E : Files.begin()->second["spaces"].toObject()["model"].toArray())
        Inserts += E.toObject()["name"].toString() == CableBlock;
    EXPECT_EQ(Inserts, 1);
    EXPECT_EQ(Stateless->State(), 0);
    const String StatelessBlock = LibTypeBlockName(*D, *Stateless->LibType(), 0, String());
    const QJsonArray At = {Stateless->X / 1000.0, Stateless->Y / 1000.0, Stateless->Z / 1000.0};
    // Pages lie on each other in one file: the insert is looked for on page 1's layer.
    const String FirstPage = D->Pages()->Page(0)->PageNumber();
    int StatelessInserts = 0;
    for (const QJsonValue& E : Files.begin()->second["spaces"].toObject()["model"].toArray())
        StatelessInserts += E.toObject()["name"].toString() == StatelessBlock &&
                            E.toObject()["layer"].toString() == FirstPage &&
                            E.toObject()["insert"].toArray() == At;
    EXPECT_EQ(StatelessInserts, 1);
}

TEST_F(ExportDriver, ACablesBlockDefinesEveryCoreItsInsertCarries)
{
    if (!dxftest::HasOutsideReader())
        GTEST_SKIP() << "python3-ezdxf is missing";
    modeltest::StrokeFont();
    const std::unique_ptr<TDrawing> D = Generated(1, 1);
    TGdrSymbol* Cable = D->Pages()->Page(0)->Symbols()->Symbol(0);
    Cable->LibType()->SetSymbolType1(st_Cable);
    Cable->SetIOSymbolType(st_Cable);
    // Its type names it, as the shipped cable's does.
    Cable->LibType()->SymbolTexts()->SetName(QStringLiteral("-W"));
    Cable->SymbolTexts()->SetName(QStringLiteral("-W1"));
    // Placed as the cable command places one: a core where it crosses each of three wires, more
    // cores than its type has pins.
    const int TypePins = Cable->LibType()->Connections()->Count();
    Cable->StripConnections();
    const QStringList Cores = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                               QStringLiteral("PE")};
    for (int I = 0; I < Cores.size(); ++I)
        Cable->InsertNewWire(
            Cable->CreateNewWire(0, true, true, true, {Cable->X + 10000 * (I + 1), Cable->Y, 0}));
    ASSERT_GT(Cable->Connections()->Count(), TypePins);
    for (int I = 0; I < Cores.size(); ++I)
        Cable->Connections()->GetItem(I)->PinTexts()->SetPinName(Cores[I]);
    D->SetPageIndex(1);

    // The page: the cable's insert carries its name and each core's name, all defined by its
    // block.
    const QJsonObject Page = ExportCurrentPage(*D, QStringLiteral("page"));
    const QJsonObject Blocks = Page["blocks"].toObject();
    int Inserts = 0;
    for (const QJsonValue& V : Page["spaces"].toObject()["model"].toArray()) {
        const QJsonObject E = V.toObject();
        if (E["type"].toString() != QLatin1String("INSERT"))
            continue;
        ++Inserts;
        QStringList Tags, Values, Defined;
        for (const QJsonValue& A : E["attribs"].toArray()) {
            Tags << A.toArray()[0].toString();
            Values << A.toArray()[1].toString();
        }
        for (const QJsonValue& X : Blocks[E["name"].toString()].toObject()["entities"].toArray())
            if (X.toObject()["type"].toString() == QLatin1String("ATTDEF"))
                Defined << X.toObject()["tag"].toString();
        EXPECT_TRUE(Values.contains(QStringLiteral("-W1"))) << Values.join(u' ').toStdString();
        for (const QString& Core : Cores)
            EXPECT_TRUE(Values.contains(Core)) << Core.toStdString();
        for (const QString& Tag : Tags)
            EXPECT_TRUE(Defined.contains(Tag))
                << E["name"].toString().toStdString() << " " << Tag.toStdString();
    }
    EXPECT_EQ(Inserts, 1);

    // Exploded: no insert, so no block of the library types, the cable's neither.
    Choose(4, 7);
    const QString Folder = FDir.File(QStringLiteral("exploded"));
    ASSERT_TRUE(QDir().mkpath(Folder));
    ASSERT_EQ(ExportDrawingToDwgDxf(Folder + QStringLiteral("/page.dxf"), *D, false, true), 0);
    const auto Files = ReadBack(Folder);
    ASSERT_EQ(Files.size(), 1u);
    EXPECT_EQ(Count(Files.begin()->second, "INSERT"), 0);
    for (const QString& Block : Files.begin()->second["blocks"].toObject().keys())
        EXPECT_FALSE(Block.startsWith(QLatin1String("Kvn"), Qt::CaseInsensitive))
            << Block.toStdString();
}

TEST_F(ExportDriver, OnePagePerFileNumberedByPosition)
{
    if (!dxftest::HasOutsideReader())
        GTEST_SKIP() << "python3-ezdxf is missing";
    modeltest::StrokeFont();
    TGeneratedProjectShape Shape;
    Shape.SymbolsPerPage = 1;
    Shape.WiresPerPage = 1;
    Shape.TextsPerPage = 0;
    Choose(0, 7);
    // Nine pages count 1 to 9, ten pages 01 to 10; an empty page leaves its number unused.
    const std::pair<int, QStringList> Cases[] = {
        {9,
         {"plan1.dxf", "plan2.dxf", "plan3.dxf", "plan5.dxf", "plan6.dxf", "plan7.dxf", "plan8.dxf",
          "plan9.dxf"}},
        {10,
         {"plan01.dxf", "plan02.dxf", "plan03.dxf", "plan05.dxf", "plan06.dxf", "plan07.dxf",
          "plan08.dxf", "plan09.dxf", "plan10.dxf"}},
        {1, {"plan.dxf"}}};
    for (const auto& [Pages, Names] : Cases) {
        SCOPED_TRACE(Pages);
        Shape.Pages = Pages;
        const std::unique_ptr<TDrawing> D = MakeGeneratedProject(Shape);
        if (Pages > 1)
            D->Pages()->Page(3)->Clear();
        const QString Folder = FDir.File(QStringLiteral("pages%1").arg(Pages));
        ASSERT_TRUE(QDir().mkpath(Folder));
        EXPECT_EQ(ExportDrawingToDwgDxf(Folder + QStringLiteral("/plan.dxf"), *D, false, true), 0);
        QStringList Written;
        for (const auto& [Name, File] : ReadBack(Folder)) {
            Written << Name;
            EXPECT_EQ(Count(File, "INSERT"), 1) << Name.toStdString();
        }
        EXPECT_EQ(Written, Names);
    }
}

TEST_F(ExportDriver, ThreeWireEndsMeetingGetOneDot)
{
    if (!dxftest::HasOutsideReader())
        GTEST_SKIP() << "python3-ezdxf is missing";
    const std::unique_ptr<TDrawing> D = Generated(1);
    TDocPage& Page = *D->Pages()->Page(0);
    // Three wires end at (50, 50) mm, two at (150, 50) mm.
    for (const auto& [From, To] :
         {std::pair<T3DLongPoint, T3DLongPoint>{{50000, 50000, 0}, {10000, 50000, 0}},
          {{50000, 50000, 0}, {90000, 50000, 0}},
          {{50000, 50000, 0}, {50000, 90000, 0}},
          {{150000, 50000, 0}, {110000, 50000, 0}},
          {{150000, 50000, 0}, {150000, 90000, 0}}}) {
        auto* W = new TGdrLine(2, ls_Solid, 250, 0, 0);
        W->AddLinePoint(From);
        W->AddLinePoint(To);
        W->SetElectrical(true);
        Page.InsertLine(W);
    }
    Page.CreateJoins();
    D->SetPageIndex(1);
    QJsonArray Dots;
    for (const QJsonValue& V :
         ExportCurrentPage(*D, QStringLiteral("dots"))["spaces"].toObject()["model"].toArray())
        if (V.toObject()["vertices"].toArray().size() == 25)
            Dots.append(V.toObject()["vertices"].toArray()[0].toArray()[0]);
    // The first point of the ring lies at the dot's radius right of the join.
    ASSERT_EQ(Dots.size(), 1);
    EXPECT_EQ(Dots[0].toArray()[1].toDouble(), 50.0);
    EXPECT_GT(Dots[0].toArray()[0].toDouble(), 50.0);
}

TEST_F(ExportDriver, MappingFileTurnsAttributesIntoFreeTexts)
{
    if (!dxftest::HasOutsideReader())
        GTEST_SKIP() << "python3-ezdxf is missing";
    std::unique_ptr<TDrawing> Project = LoadShippedSample();
    const int Position = MakeBusiestPageCurrent(*Project);
    TDocPage& Page = *Project->Pages()->Page(Position);
    FDir.Write(QStringLiteral("Acad.Map"), "[System]\nAttribsAsFreeTexts=1\n");
    QStringList Texts;
    int Inserts = 0;
    for (const QJsonValue& V : ExportCurrentPage(*Project, QStringLiteral("free"))["spaces"]
                                   .toObject()["model"]
                                   .toArray()) {
        const QJsonObject E = V.toObject();
        if (E["type"].toString() == QLatin1String("INSERT")) {
            ++Inserts;
            EXPECT_TRUE(E["attribs"].toArray().isEmpty()) << E["name"].toString().toStdString();
        }
        if (E["type"].toString() == QLatin1String("TEXT"))
            Texts << E["text"].toString();
    }
    EXPECT_GT(Inserts, 1);
    // The symbols' names are there as free texts.
    std::multimap<QString, QString> Names;
    AddInsertNames(*Project, Page, Position, Names);
    ASSERT_FALSE(Names.empty());
    for (const auto& [Block, Name] : Names) {
        EXPECT_TRUE(Texts.contains(Name)) << Name.toStdString();
    }
}

TEST_F(ExportDriver, SymbolPageWithoutDialogAndWithoutSymbols)
{
    if (!dxftest::HasOutsideReader())
        GTEST_SKIP() << "python3-ezdxf is missing";
    std::unique_ptr<TDrawing> Project = LoadShippedSample();
    const TDocPage& Page = *Project->Pages()->Page(MakeBusiestPageCurrent(*Project));
    // The dialog is not asked for a symbol being edited.
    ShowDwgDxfExportDialogHook() = [](const String&, TDrawing&, bool, TDwgExportChoice&) {
        ADD_FAILURE() << "the dialog was asked";
        return false;
    };
    const QString Folder = FDir.File(QStringLiteral("symbol"));
    ASSERT_TRUE(QDir().mkpath(Folder));
    ASSERT_EQ(ExportDrawingToDwgDxf(Folder + QStringLiteral("/symbol.dxf"), *Project, true, false),
              0);
    const auto Files = ReadBack(Folder);
    ASSERT_EQ(Files.size(), 1u);
    const QJsonObject& File = Files.begin()->second;
    EXPECT_EQ(Count(File, "INSERT"), 0);
    ASSERT_TRUE(Page.Lines() && Page.Lines()->Count() > 0);
    EXPECT_GE(ModelCount(File), Page.Lines()->Count());
    EXPECT_TRUE(File.contains(QStringLiteral("imagedefs"))); // version 5: R2000
}

TEST_F(ExportDriver, TheMappingFilesColourAndTextMapsAreApplied)
{
    if (!dxftest::HasOutsideReader())
        GTEST_SKIP() << "python3-ezdxf is missing";
    const std::unique_ptr<TDrawing> D = Generated(1);
    TDocPage& Page = *D->Pages()->Page(0);
    // Lines in standard colours 1, 2 and 3, and a text the character map changes.
    for (const int Index : {1, 2, 3}) {
        auto* L = new TGdrLine(2, ls_Solid, 250, 0, PenColors()[std::size_t(Index)]);
        L->AddLinePoint({10000, 10000 * Index, 0});
        L->AddLinePoint({90000, 10000 * Index, 0});
        Page.InsertLine(L);
    }
    AddText(Page, QStringLiteral("M1 Øst"), 0, PenColors()[1], {10000, 50000, 0});
    D->SetPageIndex(1);
    const auto Export = [&](const QString& Name) {
        // The colours of the three lines, by their height in millimetres.
        std::map<int, int> Colours;
        QStringList Texts;
        for (const QJsonValue& V :
             ExportCurrentPage(*D, Name)["spaces"].toObject()["model"].toArray()) {
            const QJsonObject E = V.toObject();
            if (E["type"].toString() == QLatin1String("TEXT"))
                Texts << E["text"].toString();
            const QJsonArray Points = E["vertices"].toArray();
            if (Points.size() == 2 && Points[0].toArray()[0].toArray()[0].toDouble() == 10.0)
                Colours[Points[0].toArray()[0].toArray()[1].toInt()] = E["color"].toInt();
        }
        return std::pair(Colours, Texts);
    };
    // Without maps every colour is 7 and the text only escaped.
    const auto [Plain, PlainTexts] = Export(QStringLiteral("plain"));
    EXPECT_EQ(Plain, (std::map<int, int>{{10, 7}, {20, 7}, {30, 7}}));
    EXPECT_TRUE(PlainTexts.contains(QStringLiteral("M1 \\U+00D8st")))
        << PlainTexts.join(u',').toStdString();
    // Acad.Map's maps: index 2 becomes 5, the others keep their index; Ø becomes OE.
    FDir.Write(QStringLiteral("Acad.Map"),
               "[Color]\nExport1=2,5\n[TheText]\nExport1=\xC3\x98,OE\n");
    const auto [Mapped, MappedTexts] = Export(QStringLiteral("mapped"));
    EXPECT_EQ(Mapped, (std::map<int, int>{{10, 1}, {20, 5}, {30, 3}}));
    EXPECT_TRUE(MappedTexts.contains(QStringLiteral("M1 OEst")))
        << MappedTexts.join(u',').toStdString();
    // A chosen mapping file with maps of its own replaces Acad.Map's.
    FDir.Write(QStringLiteral("Other.map"), "[Color]\nExport1=1,6\n");
    FDir.Write(QStringLiteral("Acad.ini"), "[SaveData]\nMapFileName=Other.map\n");
    const auto [Own, OwnTexts] = Export(QStringLiteral("own"));
    EXPECT_EQ(Own, (std::map<int, int>{{10, 6}, {20, 2}, {30, 3}}));
    EXPECT_TRUE(OwnTexts.contains(QStringLiteral("M1 \\U+00D8st")))
        << OwnTexts.join(u',').toStdString();
}

TEST_F(ExportDriver, APagesOwnFileNameStaysInTheChosenFolderAsDxf)
{
    if (!dxftest::HasOutsideReader())
        GTEST_SKIP() << "python3-ezdxf is missing";
    modeltest::StrokeFont();
    const std::unique_ptr<TDrawing> D = Generated(3, 1, 1);
    ASSERT_TRUE(D->LocalAskData());
    D->LocalAskData()->Add(QStringLiteral("Title"));
    D->LocalAskData()->Add(QStringLiteral("Filename"));
    const int Column = D->LocalAskData()->IndexOf(QStringLiteral("Filename"));
    // Page 1 asks for a name outside the folder, page 2 for one too short to count.
    const char* Values[] = {"..\\..\\etc\\AB.DWG", "A.DWG", ""};
    for (int I = 0; I < 3; ++I) {
        auto Data = std::make_unique<TLocalUserData>();
        for (int C = 0; C < Column; ++C)
            Data->Add(QStringLiteral("t"));
        Data->Add(QString::fromLatin1(Values[I]));
        // Whatever values the page had go.
        static_cast<void>(D->Pages()->Page(I)->SetLocalUserData(std::move(Data)));
    }
    Choose(0, 7);
    const QString Folder = FDir.File(QStringLiteral("own"));
    ASSERT_TRUE(QDir().mkpath(Folder));
    EXPECT_EQ(ExportDrawingToDwgDxf(Folder + QStringLiteral("/plan.dxf"), *D, false, true), 0);
    QStringList Written;
    for (const auto& [Name, File] : ReadBack(Folder))
        Written << Name;
    EXPECT_EQ(Written, (QStringList{"AB.dxf", "plan2.dxf", "plan3.dxf"}));
    EXPECT_FALSE(QFileInfo::exists(FDir.File(QStringLiteral("AB.DWG"))));
}

TEST_F(ExportDriver, TextsTurnByThePagesTextCornerAndStayAsTheyWere)
{
    if (!dxftest::HasOutsideReader())
        GTEST_SKIP() << "python3-ezdxf is missing";
    modeltest::StrokeFont();
    const std::unique_ptr<TDrawing> D = Generated(1);
    TDocPage& Page = *D->Pages()->Page(0);
    // Read from below: texts pointing left or up are turned round.
    Page.SetTextCorner(0);
    const std::pair<Integer, double> Cases[] = {{0, 0}, {900, 270}, {1800, 0}, {2700, 270}};
    std::vector<TGdrText*> Texts;
    for (const auto& [Direction, Rotation] : Cases)
        Texts.push_back(AddText(Page, QStringLiteral("T%1").arg(Direction), Direction, 0,
                                {50000, 50000 + Direction * 10, 0}));
    D->SetPageIndex(1);
    std::map<QString, double> Rotations;
    for (const QJsonValue& V :
         ExportCurrentPage(*D, QStringLiteral("corner"))["spaces"].toObject()["model"].toArray())
        if (V.toObject()["type"].toString() == QLatin1String("TEXT"))
            Rotations[V.toObject()["text"].toString()] = V.toObject()["rotation"].toDouble();
    for (const auto& [Direction, Rotation] : Cases) {
        EXPECT_EQ(Rotations[QStringLiteral("T%1").arg(Direction)], Rotation) << Direction;
    }
    for (std::size_t I = 0; I < Texts.size(); ++I) {
        EXPECT_EQ(Texts[I]->Direction(), Cases[I].first);
        EXPECT_EQ(Texts[I]->Origin(), to_LB);
    }
}

TEST_F(ExportDriver, AReferenceFramesNameFollowsItsOutline)
{
    if (!dxftest::HasOutsideReader())
        GTEST_SKIP() << "python3-ezdxf is missing";
    modeltest::StrokeFont();
    const std::unique_ptr<TDrawing> D = Generated(1);
    TDocPage& Page = *D->Pages()->Page(0);
    auto* Frame = new TRefFrame(5, ls_DashDot, 250, 0, 0);
    for (const T3DLongPoint& P : {T3DLongPoint{10000, 10000, 0}, T3DLongPoint{60000, 10000, 0},
                                  T3DLongPoint{60000, 40000, 0}, T3DLongPoint{10000, 40000, 0},
                                  T3DLongPoint{10000, 10000, 0}})
        Frame->AddLinePoint(P);
    Frame->SetName(
        new TNameText(ot_RefFrame, QStringLiteral("=A1"), 0, 35, 0, to_LB, 0, {10000, 41000, 0}));
    Page.InsertLine(Frame);
    D->SetPageIndex(1);
    int Outline = -1;
    int Name = -1;
    const QJsonArray Model =
        ExportCurrentPage(*D, QStringLiteral("frame"))["spaces"].toObject()["model"].toArray();
    for (int I = 0; I < Model.size(); ++I) {
        const QJsonObject E = Model[I].toObject();
        if (E["vertices"].toArray().size() == 5 && E["linetype"].toString() == QLatin1String("3"))
            Outline = I;
        if (E["type"].toString() == QLatin1String("TEXT") &&
            E["text"].toString().contains(QLatin1String("A1"))) {
            Name = I;
            EXPECT_EQ(E["insert"].toArray()[1].toDouble(), 41.0);
            EXPECT_EQ(E["height"].toDouble(), 3.5);
        }
    }
    ASSERT_GE(Outline, 0);
    ASSERT_GE(Name, 0);
    EXPECT_GT(Name, Outline);
}

TEST_F(ExportDriver, BusyWhileItRunsAndSaysWhyNothingWasWrittenWithoutACurrentPage)
{
    std::vector<bool> Busy;
    SetBusyCursorProc([&](bool On) { Busy.push_back(On); });
    const std::unique_ptr<TDrawing> D = Generated(2, 1, 1);
    D->SetPageIndex(0);
    const QString Folder = FDir.File(QStringLiteral("nopage"));
    ASSERT_TRUE(QDir().mkpath(Folder));
    for (const int Mode : {2, 3, 4}) {
        SCOPED_TRACE(Mode);
        Choose(Mode, 7, QStringLiteral("Wires"));
        const QString File = Folder + QStringLiteral("/page.dxf");
        EXPECT_EQ(ExportDrawingToDwgDxf(File, *D, false, false), 1);
        EXPECT_FALSE(QFileInfo::exists(File));
        ASSERT_EQ(FMessages.size(), 1);
        EXPECT_TRUE(FMessages.front().contains(File)) << FMessages.front().toStdString();
        FMessages.clear();
    }
    // Every run showed the busy cursor once and put it back.
    EXPECT_EQ(Busy, (std::vector<bool>{true, false, true, false, true, false}));
    SetBusyCursorProc(nullptr);
}

TEST_F(ExportDriver, AReferenceListFieldWritesTheItemsOfItsRange)
{
    if (!dxftest::HasOutsideReader())
        GTEST_SKIP() << "python3-ezdxf is missing";
    modeltest::StrokeFont();
    const std::unique_ptr<TDrawing> D = Generated(1);
    TDocPage& Page = *D->Pages()->Page(0);
    // "%[R:2,3]": the second and third item of the list only.
    auto* Field = new TDataField(QStringLiteral("Own"), 0, 35, 0, to_LB, 0, {5000, 20000, 0});
    Field->SetDataNo(14);
    Field->SetPreText(QStringLiteral("Pos %[R:2,3]"));
    Field->SetDataStatus(ds_ShowData);
    const QStringList Items = {"K71", "K72", "K73", "K74"};
    Field->DataFunction = [&](const String&, Integer Index, Byte, TDfOptions*, TDataField*) {
        return Index >= 0 && Index < Items.size() ? Items[Index] : String();
    };
    Field->SetDataText(QStringLiteral("K70"));
    AddField(Page, Field);
    D->SetPageIndex(1);
    QString Written;
    for (const QJsonValue& V :
         ExportCurrentPage(*D, QStringLiteral("refs"))["spaces"].toObject()["model"].toArray())
        Written += V.toObject()["text"].toString() + u'|';
    EXPECT_TRUE(Written.contains(QLatin1String("K72"))) << Written.toStdString();
    EXPECT_TRUE(Written.contains(QLatin1String("K73"))) << Written.toStdString();
    EXPECT_FALSE(Written.contains(QLatin1String("K71"))) << Written.toStdString();
    EXPECT_FALSE(Written.contains(QLatin1String("K74"))) << Written.toStdString();
    // The field keeps the string it held, which a save after the export writes.
    EXPECT_EQ(Field->DataStr(), QStringLiteral("K70"));
}

TEST_F(ExportDriver, AFailureHalfWayLeavesTheProjectAndTheExportStateAsTheyWere)
{
    std::unique_ptr<TDrawing> Project = LoadShippedSample();
    TDrawing& D = *Project;
    // A list field of the third page fails while its page is written, once armed.
    int Third = -1;
    for (int I = 0, NonEmpty = 0; Third < 0 && I < D.Pages()->Count(); ++I)
        if (!D.Pages()->Page(I)->Empty() && ++NonEmpty == 3)
            Third = I;
    ASSERT_GE(Third, 0);
    TDocPage& Page = *D.Pages()->Page(Third);
    auto* Field = new TDataField(QStringLiteral("Own"), 0, 35, 0, to_LB, 0, {5000, 20000, 0});
    Field->SetDataNo(14);
    Field->SetPreText(QStringLiteral("Pos %[R:1,2]"));
    Field->SetDataStatus(ds_ShowData);
    bool Armed = false;
    Field->DataFunction = [&](const String&, Integer, Byte, TDfOptions*, TDataField*) -> String {
        if (Armed)
            throw EConvertError(QStringLiteral("list not readable"));
        return QStringLiteral("K1");
    };
    AddField(Page, Field);
    // The runs over all pages must put back a current page other than the failing one.
    D.SetPageIndex(1);
    const QByteArray Before = SaveProject(D, QStringLiteral("project.PRO"));
    std::vector<bool> Busy;
    SetBusyCursorProc([&](bool On) { Busy.push_back(On); });
    Armed = true;
    // Every page in one file, spread, one file per page, and the failing page alone.
    const std::pair<int, int> Runs[] = {{1, 7}, {5, 4}, {0, 7}, {2, 7}};
    for (const auto& [Mode, Version] : Runs) {
        SCOPED_TRACE(Mode);
        if (Mode == 2)
            D.SetPageIndex(Third + 1);
        const int Index = D.PageIndex();
        Choose(Mode, Version);
        const QString Folder = FDir.File(QStringLiteral("failed%1").arg(Mode));
        ASSERT_TRUE(QDir().mkpath(Folder));
        EXPECT_THROW(ExportDrawingToDwgDxf(Folder + QStringLiteral("/plan.dxf"), D, false, true),
                     EConvertError);
        // Nothing of the failed file, its pictures neither; mode 0 keeps the pages written
        // before with theirs.
        const QStringList Written = QDir(Folder).entryList(QDir::Files);
        if (Mode == 0) {
            EXPECT_EQ(QDir(Folder).entryList({QStringLiteral("*.dxf")}, QDir::Files).size(), 2);
            const QString Failed =
                QFileInfo(ExportPageFileName(QStringLiteral("plan.dxf"), Third, D.Pages()->Count()))
                    .completeBaseName();
            for (const QString& Name : Written) {
                EXPECT_FALSE(Name.startsWith(Failed + u'.') || Name.startsWith(Failed + u'_'))
                    << Name.toStdString();
            }
        } else {
            EXPECT_TRUE(Written.isEmpty()) << Written.join(u',').toStdString();
        }
        EXPECT_EQ(D.PageIndex(), Index);
        EXPECT_EQ(ExportState().Source, nullptr);
        EXPECT_EQ(ExportState().Target, nullptr);
        EXPECT_EQ(ExportState().DrawControl, nullptr);
        EXPECT_TRUE(ExportState().Warnings.isEmpty());
        EXPECT_EQ(ExchangeScale().Offset, T3DLongPoint{});
        EXPECT_FALSE(ExchangeScale().SpreadPages);
        EXPECT_EQ(DwgToolkit(), nullptr);
    }
    SetBusyCursorProc(nullptr);
    EXPECT_EQ(Busy, (std::vector<bool>{true, false, true, false, true, false, true, false}));
    Armed = false;
    D.SetPageIndex(1);
    EXPECT_EQ(SaveProject(D, QStringLiteral("project.PRO")), Before);
}

TEST_F(ExportDriver, AFileThatCannotBeWrittenIsACriticalErrorAndStopsTheRun)
{
    const std::unique_ptr<TDrawing> D = Generated(4, 1, 1);
    D->SetPageIndex(1);
    const QString Folder = FDir.File(QStringLiteral("blocked"));
    // A folder where page 2's file would go.
    ASSERT_TRUE(QDir().mkpath(Folder + QStringLiteral("/plan2.dxf")));
    Choose(0, 7);
    EXPECT_EQ(ExportDrawingToDwgDxf(Folder + QStringLiteral("/plan.dxf"), *D, false, false), 1);
    // Page 1 is written, the run stops at page 2 and says why.
    EXPECT_EQ(QDir(Folder).entryList({QStringLiteral("*.dxf")}, QDir::Files),
              QStringList{QStringLiteral("plan1.dxf")});
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_TRUE(FMessages.front().startsWith(GetLanguageText(1804)))
        << FMessages.front().toStdString();
    EXPECT_TRUE(FMessages.front().contains(Folder + QStringLiteral("/plan2.dxf")))
        << FMessages.front().toStdString();
    FMessages.clear();
    // Silent: the log says it, no box.
    QStringList Logged;
    SetLogSink([&](const String& AText) { Logged << AText; });
    Choose(1, 4);
    EXPECT_EQ(ExportDrawingToDwgDxf(Folder + QStringLiteral("/plan2.dxf"), *D, false, true), 1);
    SetLogSink({});
    EXPECT_TRUE(FMessages.isEmpty());
    EXPECT_TRUE(Logged.join(u'\n').contains(GetLanguageText(1804)))
        << Logged.join(u'\n').toStdString();
}

TEST_F(ExportDriver, WhatTheRunHadToChangeIsSaidOnceAtTheEnd)
{
    const std::unique_ptr<TDrawing> D = Generated(1);
    TDocPage& Page = *D->Pages()->Page(0);
    // Three lines of one style and one of another that the file cannot draw.
    for (const auto& [Style, Y] : {std::pair{11, 10000}, {11, 20000}, {11, 30000}, {26, 40000}}) {
        auto* L = new TGdrLine(2, TLineStyle(Style), 250, 0, 0);
        L->AddLinePoint({10000, Y, 0});
        L->AddLinePoint({90000, Y, 0});
        Page.InsertLine(L);
    }
    D->SetPageIndex(1);
    Choose(2, 7);
    const QString File = FDir.File(QStringLiteral("styles.dxf"));
    EXPECT_EQ(ExportDrawingToDwgDxf(File, *D, false, false), 0);
    EXPECT_TRUE(QFileInfo::exists(File));
    // One box naming each style once.
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_EQ(FMessages.front().count(QStringLiteral("style 11")), 1)
        << FMessages.front().toStdString();
    EXPECT_EQ(FMessages.front().count(QStringLiteral("style 26")), 1)
        << FMessages.front().toStdString();
    FMessages.clear();
}
