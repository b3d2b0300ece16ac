// Embedded objects and pictures written as OLE frames and image entities, read back by ezdxf;
// picture files beside the drawing read by ImageMagick.

#include "dwg/PictureExport.h"

#include "document/Drawing.h"
#include "dwg/ExchangeHelpers.h"
#include "dwg/ExportTables.h"
#include "dxf/tests/DxfTestSupport.h"
#include "model/tests/ModelTestSettings.h"
#include "symbols/DataField.h"
#include "symbols/DynBitPicture.h"
#include "symbols/OleObj.h"

#include <QImage>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Four export calls, of which two write an entity: the picture once a target file is known, and
// the OLE object. The picture without a target file and the one not marked valid leave nothing in
// the drawing.
TEST(PictureExport, ObjectsAndPicturesBesideTheDrawing)
{
    if (!dxftest::HasOutsideReader())
        GTEST_SKIP() << "python3-ezdxf is missing";
    modeltest::TTestSettings Settings;
    dxftest::TToolkitScope Toolkit;
    QTemporaryDir Dir;
    auto Target = NewExportDrawing(*Toolkit, AcadVerR2000);
    // A fresh state has no warnings and no target file; the first part of the test relies on both.
    ExportState() = TExportState{};
    ExportState().Target = Target.get();
    SetExchangeScale();
    Target->BlockHeaderList()->SeekModelSpaceBlock();
    TDWGEntityList* Ents = Target->BlockHeaderList()->EntityList();

    // A picture while no target file is known: reported, nothing written, the export goes on.
    QImage Red(40, 20, QImage::Format_RGB32);
    Red.fill(Qt::red);
    TDynBitPicture Picture({10000, 20000, 0}, {}, {}, false, false);
    Picture.SetGraphic(TGraphic::FromImage(Red));
    Picture.SetValidPicture(true);
    // 40 by 20 units for 40 by 20 pixels, so one pixel covers exactly one unit in the checks
    // below.
    Picture.SetWidth(40000);
    Picture.SetHeight(20000);
    ExportPicture(*Ents, Picture, false);
    EXPECT_EQ(Ents->Count(), 0);
    ASSERT_EQ(ExportState().Warnings.size(), 1);
    EXPECT_TRUE(
        ExportState().Warnings[0].startsWith(QStringLiteral("Error saving OLE object\r\n")));

    const String File = Dir.filePath(QStringLiteral("page.dxf"));
    // The picture's file is placed beside this path and takes its base name, so page.dxf leads to
    // page_img1.png.
    ExportState().TargetFile = File;
    ExportPicture(*Ents, Picture, false);
    TOleObj Ole({0, 0, 0});
    QByteArray Storage(1000, '\0');
    // 13 has no common factor with 256, so every 256 bytes run through all byte values, zero
    // included. Data cut off at a zero byte or treated as text would differ from the original.
    for (int I = 0; I < Storage.size(); ++I)
        Storage[I] = char(I * 13);
    Ole.SetStorage(Storage);
    Ole.SetValidPicture(true);
    Ole.SetWidth(20000);
    Ole.SetHeight(10000);
    ExportPicture(*Ents, Ole, false);
    TDynBitPicture Invalid({0, 0, 0}, {}, {}, false, false);
    // Never marked valid, so it is passed over.
    ExportPicture(*Ents, Invalid, false);
    Target->Save(File);

    const QJsonArray M = dxftest::OutsideEntities(File)["spaces"].toObject()["model"].toArray();
    ASSERT_EQ(M.size(), 2);
    EXPECT_EQ(M[0]["type"].toString(), QStringLiteral("IMAGE"));
    // The number is still 1: the failed attempt before the target file was set did not use one up.
    EXPECT_EQ(M[0]["file"].toString(), QStringLiteral("page_img1.png"));
    EXPECT_EQ(M[0]["insert"].toArray(), QJsonArray({10, 20, 0}));
    // The u vector is the width of one pixel: 40 units over 40 pixels gives 1.
    EXPECT_EQ(M[0]["u"].toArray(), QJsonArray({1, 0, 0}));
    EXPECT_EQ(M[1]["type"].toString(), QStringLiteral("OLE2FRAME"));
    // 1128 is a header of 128 bytes plus the 1000 bytes of storage, which is why the comparison
    // below starts at byte 128.
    EXPECT_EQ(M[1]["length"].toInt(), 1128);
    EXPECT_EQ(QByteArray::fromHex(M[1]["data"].toString().toLatin1()).mid(128), Storage);
    // Upper left corner first, then lower right: the position (0, 0) is the lower left corner of a
    // frame 20 wide and 10 high.
    EXPECT_EQ(M[1]["corners"].toArray(),
              QJsonArray({QJsonArray({0, 10, 0}), QJsonArray({20, 0, 0})}));

    QProcess Identify;
    Identify.start(QStringLiteral("identify"),
                   {QStringLiteral("-format"), QStringLiteral("%m %w %h"),
                    Dir.filePath(QStringLiteral("page_img1.png"))});
    // Waits without a time limit. If identify cannot be started, the call returns false and the
    // test fails here.
    ASSERT_TRUE(Identify.waitForFinished(-1));
    EXPECT_EQ(Identify.readAllStandardOutput().trimmed(), QByteArray("PNG 40 20"));
    // Target is a local of this test, so the state must not keep its pointer.
    ExportState() = TExportState{};
}

namespace {

// A project with a logo and a target drawing as the running export's.
struct TLogoProject {
    explicit TLogoProject(TDynBitPicture* Logo)
    {
        // The members are built before this body runs, so Source and Toolkit are ready for use
        // here.
        Source.SetLogo(Logo);
        Target = NewExportDrawing(*Toolkit, AcadVerR2000);
        ExportState() = TExportState{};
        ExportState().Source = &Source;
        ExportState().Target = Target.get();
        SetExchangeScale();
    }
    // Runs before the members are destroyed, so the state lets go of Source and Target while both
    // still exist. This also covers a test that ends early at a failed ASSERT.
    ~TLogoProject() { ExportState() = TExportState{}; }
    modeltest::TTestSettings Settings;
    dxftest::TToolkitScope Toolkit;
    QTemporaryDir Dir;
    TDrawing Source{nullptr, nullptr, nullptr, nullptr, false, nullptr};
    std::unique_ptr<TACADDrawing> Target;
};

} // namespace

// The first logo has a height but no graphic, and the second is never set. The first still gets a
// named, empty block and a scaled insert; the second gets neither.
TEST(PictureExport, LogoBlocksStayEmptyInDxfAndInsertsScaleToTheFieldHeight)
{
    if (!dxftest::HasOutsideReader())
        GTEST_SKIP() << "python3-ezdxf is missing";
    auto* Logo = new TDynBitPicture({0, 0, 0}, {}, {}, false, false);
    Logo->SetHeight(10000);
    TLogoProject P(Logo);
    TDrawing& Source = P.Source;
    auto& Target = P.Target;
    QTemporaryDir& Dir = P.Dir;
    // The number ends up in the block name and is also how InsertProjectLogo selects the logo, so
    // it has to match in both calls. The blocks are made before the inserts that refer to them.
    CreateProjectLogoBlock(*Target, Source.Logo(), 0, true);
    CreateProjectLogoBlock(*Target, Source.Logo2(), 1, true);
    // Makes model space current again after the block definitions, so that the inserts land there.
    Target->BlockHeaderList()->SeekModelSpaceBlock();
    TDWGEntityList* Ents = Target->BlockHeaderList()->EntityList();
    InsertProjectLogo(*Ents, {5000, 6000, 0}, 20000, true, 0);
    InsertProjectLogo(*Ents, {5000, 6000, 0}, 20000, true, 1);
    const String File = Dir.filePath(QStringLiteral("logo.dxf"));
    Target->Save(File);

    const QJsonObject O = dxftest::OutsideEntities(File);
    const QJsonObject Blocks = O["blocks"].toObject();
    ASSERT_TRUE(Blocks.contains(QStringLiteral("KVN_PROJECT_LOGO0")));
    EXPECT_EQ(Blocks["KVN_PROJECT_LOGO0"].toObject()["entities"].toArray().size(), 0);
    EXPECT_FALSE(Blocks.contains(QStringLiteral("KVN_PROJECT_LOGO1")));
    const QJsonArray M = O["spaces"].toObject()["model"].toArray();
    // Two insert calls, one entity: without a block for logo 1 its insert is left out.
    ASSERT_EQ(M.size(), 1);
    EXPECT_EQ(M[0]["name"].toString(), QStringLiteral("KVN_PROJECT_LOGO0"));
    EXPECT_EQ(M[0]["insert"].toArray(), QJsonArray({5, 6, 0}));
    const TDxfDatabase& Db = Target->Database();
    const auto& I =
        std::get<TInsertData>(Db.Blocks[std::size_t(Db.ModelSpaceIndex())].Entities[0].Data);
    // Field height 20000 over logo height 10000 gives 2, the same in both directions so the logo
    // keeps its proportions.
    EXPECT_EQ(I.xscale, 2);
    EXPECT_EQ(I.yscale, 2);
    ExportState() = TExportState{};
}

// Exports the same field three times: upright, turned by 90 degrees, and without a picture. The
// first refers to the logo block, the second is written as an image of its own, and the third
// writes nothing.
TEST(PictureExport, LogoFieldsAsLogoInsertsOrTurnedAsPictures)
{
    if (!dxftest::HasOutsideReader())
        GTEST_SKIP() << "python3-ezdxf is missing";
    QImage Blue(40, 20, QImage::Format_RGB32);
    Blue.fill(Qt::blue);
    auto* Logo = new TDynBitPicture({0, 0, 0}, {}, {}, false, false);
    Logo->SetGraphic(TGraphic::FromImage(Blue));
    Logo->SetValidPicture(true);
    Logo->SetWidth(40000);
    Logo->SetHeight(20000);
    TLogoProject P(Logo);
    TDrawing& Source = P.Source;
    auto& Target = P.Target;
    QTemporaryDir& Dir = P.Dir;
    const String File = Dir.filePath(QStringLiteral("fields.dxf"));
    // Needed for the turned field, whose picture goes into a file beside the drawing.
    ExportState().TargetFile = File;
    SetExchangeScale();
    CreateProjectLogoBlock(*Target, Source.Logo(), 0, true);
    Target->BlockHeaderList()->SeekModelSpaceBlock();
    TDWGEntityList* Ents = Target->BlockHeaderList()->EntityList();
    // The field's data function hands over the logo, as the project's does.
    TDataField Field(String(), 0, 50, 0, to_LB, 0, {100000, 100000, 0});
    Field.SetDataNo(15);
    // The picture travels through SetDataPtr, not through the returned string, which stays empty.
    // Logo is captured by reference and has to outlive the calls.
    Field.DataFunction = [&](const String&, Integer, Byte, TDfOptions*, TDataField* F) {
        F->SetDataPtr(Logo);
        return String();
    };
    ExportDataFieldPicture(*Ents, Field, false);
    // 900 tenths of a degree; the direction is the only change between the first two exports.
    Field.SetDirection(900);
    ExportDataFieldPicture(*Ents, Field, false);
    // Without a picture in the data nothing is written.
    Field.DataFunction = [](const String&, Integer, Byte, TDfOptions*, TDataField* F) {
        F->SetDataPtr(nullptr);
        return String();
    };
    ExportDataFieldPicture(*Ents, Field, false);
    Target->Save(File);
    const QJsonArray M = dxftest::OutsideEntities(File)["spaces"].toObject()["model"].toArray();
    ASSERT_EQ(M.size(), 2);
    EXPECT_EQ(M[0]["type"].toString(), QStringLiteral("INSERT"));
    EXPECT_EQ(M[0]["name"].toString(), QStringLiteral("KVN_PROJECT_LOGO0"));
    const TDxfDatabase& Db = Target->Database();
    // With a field height of 5 mm and a logo height of 20 mm the scale is 0.25.
    const auto& I =
        std::get<TInsertData>(Db.Blocks[std::size_t(Db.ModelSpaceIndex())].Entities[0].Data);
    // Scaled to the field's text height (5 mm) from the logo's 20 mm.
    EXPECT_EQ(I.xscale, Field.TextHeight(100) / 20000.0);
    EXPECT_EQ(M[1]["type"].toString(), QStringLiteral("IMAGE"));
    // Image number 1 belongs to the turned field, as the upright one used the block and wrote no
    // file.
    EXPECT_TRUE(QFile::exists(Dir.filePath(QStringLiteral("fields_img1.png"))));
    Field.SetDataPtr(nullptr);
    ExportState() = TExportState{};
}
