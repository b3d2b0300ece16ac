#include "cadfile/tests/CadFileTestSupport.h"

#include "cadfile/ProjectFileIo.h"
#include "cadfile/RegisterCadFile.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "model/tests/ModelTestSupport.h"
#include "symbols/Connections.h"
#include "symbols/ContactRef.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/DynBitPicture.h"
#include "symbols/LibType.h"
#include "symbols/OleObj.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "tools/samplegen/SampleFiles.h"
#include "tools/samplegen/SampleObjects.h"
#include "tools/samplegen/SampleProject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

using samplegen::PartsListTemplateFile;
using samplegen::SampleProjectFile;
using samplegen::SampleSymbolFolder;

QString ShippedData()
{
    return qEnvironmentVariable("MRL_SOURCE_DIR") + QStringLiteral("/data");
}

QByteArray ReadFile(const QString& APath)
{
    QFile file(APath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The first line where two files part, for a failure message that shows what changed.
std::string FirstDifference(const QByteArray& AShipped, const QByteArray& AMade)
{
    const QList<QByteArray> shipped = AShipped.split('\n');
    const QList<QByteArray> made = AMade.split('\n');
    for (qsizetype i = 0; i < std::max(shipped.size(), made.size()); ++i) {
        const QByteArray a = i < shipped.size() ? shipped[i] : QByteArray("(end)");
        const QByteArray b = i < made.size() ? made[i] : QByteArray("(end)");
        if (a != b)
            return "line " + std::to_string(i + 1) + "\n  shipped: " + a.trimmed().toStdString() +
                   "\n  made:    " + b.trimmed().toStdString();
    }
    return "same lines";
}

class SampleFilesTest : public cadtest::ProjectFileTest {
protected:
    // Symbol boxes measure their texts with the program's stroke font.
    SampleFilesTest()
    {
        modeltest::StrokeFont();
        // The paper sizes are read from the program folder, a name with its separator.
        SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR") + u'/');
    }

    samplegen::TSampleFiles Generate(const QString& AFolder)
    {
        samplegen::TSampleFiles written = samplegen::WriteSampleFiles(*FIo, AFolder);
        EXPECT_TRUE(written.Error.isEmpty()) << written.Error.toStdString();
        EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(u'\n').toStdString();
        return written;
    }
};

} // namespace

// The shipped library and sample are what the generator writes today; MRL_UPDATE_GOLDEN=1
// writes them anew into the repository's data folder.
TEST_F(SampleFilesTest, GeneratorWritesTheShippedFilesByteForByte)
{
    if (qEnvironmentVariableIntValue("MRL_UPDATE_GOLDEN") == 1) {
        const samplegen::TSampleFiles written = Generate(ShippedData());
        for (const QString& file : written.Files)
            std::printf("sample file written: %s\n", qPrintable(file));
        return;
    }
    const samplegen::TSampleFiles written = Generate(FDir.Path());
    ASSERT_TRUE(written.Error.isEmpty());
    ASSERT_TRUE(written.Files.contains(SampleProjectFile()));
    ASSERT_TRUE(written.Files.contains(PartsListTemplateFile()));
    QStringList symbols;
    for (const QString& file : written.Files) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray made = FDir.Read(file);
        const QByteArray shipped = ReadFile(ShippedData() + u'/' + file);
        ASSERT_FALSE(shipped.isEmpty()) << "not shipped (MRL_UPDATE_GOLDEN=1 writes it)";
        EXPECT_TRUE(made == shipped) << FirstDifference(shipped, made);
        // Nothing of the machine that wrote it.
        EXPECT_FALSE(made.contains(FDir.Path().toUtf8()));
        EXPECT_FALSE(made.contains(QDir::homePath().toUtf8() + '/'));
        if (file.startsWith(SampleSymbolFolder() + u'/'))
            symbols << QFileInfo(file).fileName();
    }
    // No symbol file is shipped that the generator no longer writes.
    QStringList shippedSymbols =
        QDir(ShippedData() + u'/' + SampleSymbolFolder()).entryList(QDir::Files, QDir::Name);
    symbols.sort();
    EXPECT_EQ(shippedSymbols, symbols);
}

// The shipped files open without a message or warning, carry what a motor starter shows, and a
// save of the opened project gives its bytes back.
TEST_F(SampleFilesTest, ShippedSampleLoadsCleanlyAndSavesBackByteForByte)
{
    const QByteArray shipped = ReadFile(ShippedData() + u'/' + SampleProjectFile());
    ASSERT_FALSE(shipped.isEmpty());
    FDir.Write(QStringLiteral("sample.PRO"), shipped);
    auto project = LoadProject(QStringLiteral("sample.PRO"), String());
    QDir(FDir.Path()).mkpath(QStringLiteral("Samples"));
    const TDocPages* pages = project->Pages();
    ASSERT_EQ(pages->Count(), 5);
    QStringList titles;
    for (int i = 0; i < pages->Count(); ++i) {
        const TDocPage* page = pages->Page(i);
        titles << page->Title();
        EXPECT_NE(page->GetPageHeaders(1), nullptr) << "page " << i + 1 << " has no title block";
    }
    EXPECT_EQ(titles, QStringList({"Title page", "Main circuit", "Control circuit 24 V DC",
                                   "Terminal diagram -X1", "Cabinet layout +CAB1"}));
    EXPECT_EQ(pages->Page(4)->PageType(), pt_GroundPlane);

    // The coil on page 3 lists its contacts, the main ones on page 2.
    const TGdrSymbol* coil = nullptr;
    const TDocPage* control = pages->Page(2);
    for (int i = 0; i < control->Symbols()->Count(); ++i) {
        const TGdrSymbol* symbol = control->Symbols()->Symbol(i);
        if (symbol->LibType()->SymbolType1() == st_Relay)
            coil = symbol;
    }
    ASSERT_NE(coil, nullptr);
    EXPECT_EQ(coil->SymbolTexts()->Name(), QStringLiteral("-K1"));
    ASSERT_NE(coil->Reference(), nullptr);
    const TRefContactList* figure = coil->Reference()->RefContactListObject();
    ASSERT_NE(figure, nullptr);
    ASSERT_FALSE(figure->RefList().empty());
    EXPECT_EQ(figure->RefList()[0]->Page(), pages->Page(1));
    EXPECT_EQ(figure->RefList()[0]->RefText(), QStringLiteral("/2.3"));

    // The title page's logo and overview sketch come back with their contents: an image that
    // decodes and an OLE object with its cached presentation.
    const TExtObjs* objects = pages->Page(0)->Pictures();
    ASSERT_NE(objects, nullptr);
    ASSERT_EQ(objects->Count(), 2);
    const auto* logo = dynamic_cast<const TDynBitPicture*>(objects->Items(0));
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(logo->ValidPicture() && logo->EmbeddedPicture());
    EXPECT_EQ(logo->Graphic().Image().size(), samplegen::LogoImage().size());
    const auto* sketch = dynamic_cast<const TOleObj*>(objects->Items(1));
    ASSERT_NE(sketch, nullptr);
    EXPECT_TRUE(sketch->ValidPicture());
    EXPECT_EQ(sketch->OleContainer()->Presentation().Image().convertToFormat(QImage::Format_RGB32),
              samplegen::ConveyorSketch());
    EXPECT_EQ(sketch->OleContainer()->OLEClassType(), QStringLiteral("MRL CAD Sketch"));

    ASSERT_TRUE(samplegen::SaveSampleProject(*FIo, *project, FDir.Path()));
    EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(u'\n').toStdString();
    const QByteArray saved = FDir.Read(SampleProjectFile());
    EXPECT_TRUE(saved == shipped) << FirstDifference(shipped, saved);

    // The file commands read through the program's own reader-writer: the same bytes again.
    TStringList none;
    TDrawing opened(&none, &none, nullptr, nullptr, false, nullptr);
    TDocPage* current = nullptr;
    ASSERT_TRUE(LoadProjectFile(FDir.File(QStringLiteral("sample.PRO")), opened, current));
    EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(u'\n').toStdString();
    ASSERT_TRUE(samplegen::SaveSampleProject(*FIo, opened, FDir.Path()));
    const QByteArray reopened = FDir.Read(SampleProjectFile());
    EXPECT_TRUE(reopened == shipped) << FirstDifference(shipped, reopened);
    FreeProgramCadFile();
}

// The opened sample is connected as it was drawn: the file keeps its joins, so the reader needs
// no option to make them, and making them again from the coordinates finds nothing to add.
TEST_F(SampleFilesTest, ShippedSampleKeepsTheJoinsOfItsWires)
{
    FDir.Write(QStringLiteral("sample.PRO"), ReadFile(ShippedData() + u'/' + SampleProjectFile()));
    auto project = LoadProject(QStringLiteral("sample.PRO"), String());
    ASSERT_TRUE(project);
    const TDocPages* pages = project->Pages();
    const auto joinCount = [](const TDocPage* APage) {
        return APage->Joins() ? APage->Joins()->Count() : 0;
    };
    std::vector<int> loaded;
    for (int i = 0; i < pages->Count(); ++i)
        loaded.push_back(joinCount(pages->Page(i)));
    // Main circuit and control circuit are wired; the terminal diagram draws the terminals of
    // page 2 again with lines, not wires.
    for (int i : {1, 2})
        EXPECT_GT(loaded[size_t(i)], 10) << "page " << i + 1;
    const TSymbols* diagram = pages->Page(3)->Symbols();
    for (int s = 0; s < diagram->Count(); ++s)
        for (int c = 0;
             diagram->Symbol(s)->HasConnections() && c < diagram->Symbol(s)->Connections()->Count();
             ++c)
            EXPECT_EQ(diagram->Symbol(s)->Connections()->GetItem(c)->JointTo(), nullptr);
    // Every pin of a terminal, of the motor or of the supply plug meets its wire.
    int pins = 0;
    const TDocPage* main = pages->Page(1);
    for (int s = 0; s < main->Symbols()->Count(); ++s) {
        const TGdrSymbol* symbol = main->Symbols()->Symbol(s);
        const String name = symbol->SymbolTexts()->Name();
        if ((symbol->LibType()->SymbolType1() != st_Terminal && name != QStringLiteral("-M1") &&
             name != QStringLiteral("-X0")) ||
            !symbol->HasConnections())
            continue;
        for (int c = 0; c < symbol->Connections()->Count(); ++c, ++pins)
            EXPECT_NE(symbol->Connections()->GetItem(c)->JointTo(), nullptr)
                << name.toStdString() << " pin " << c + 1;
    }
    EXPECT_EQ(pins, 17);
    for (int i = 0; i < pages->Count(); ++i) {
        pages->Page(i)->CreateJoins();
        EXPECT_EQ(joinCount(pages->Page(i)), loaded[size_t(i)]) << "page " << i + 1;
    }
}

// The generator's template: one page with its title block whose variable list names the feeder's
// variables with their values, as the generator's variable list and definition rows take them.
TEST_F(SampleFilesTest, ShippedGeneratorTemplateCarriesItsVariableList)
{
    FDir.Write(QStringLiteral("feeder.PRO"),
               ReadFile(ShippedData() + u'/' + samplegen::GeneratorTemplateFile()));
    auto project = LoadProject(QStringLiteral("feeder.PRO"), String());
    ASSERT_TRUE(project);
    ASSERT_EQ(project->Pages()->Count(), 1);
    TDocPage* page = project->Pages()->Page(0);
    EXPECT_NE(page->GetPageHeaders(1), nullptr);
    TTagStrings tags;
    Integer next = 0;
    page->GetDataList(0, &tags, next, project->ReferenceIDs()->Syntax(), false, true, true,
                      project->LocalAskData(), nullptr);
    QStringList pairs;
    for (int i = 0; i + 1 < tags.Count(); i += 2)
        pairs << tags.Strings(i) + u'=' + tags.Strings(i + 1);
    // Each value as its text holds it, its tag after it.
    EXPECT_EQ(pairs,
              QStringList({"1=-Q1/@1", "2=-K1/@2", "3=-M1/@3", "4=4 kW/@4", "5=Motor feeder/@5"}));
}

// The shipped title block's fields keep to their cells: a short value and one of as many
// characters as the cell takes show whole, a longer one is cut where the cell ends; the drawn
// text lies inside the lines round the field.
TEST_F(SampleFilesTest, TheTitleBlocksFieldsKeepToTheirCells)
{
    TStringList none;
    auto owner = std::make_unique<TDrawing>(&none, &none, nullptr, nullptr, false, nullptr);
    bool paint = false;
    TFigurObject* loaded = nullptr;
    TDocPage* page = nullptr;
    ASSERT_TRUE(FIo->LoadDataFile(ShippedData() + QStringLiteral("/Symbols/TITLE_A3.SYM"),
                                  owner.get(), false, 2500, paint, 1, false, true, nullptr, loaded,
                                  page));
    const std::unique_ptr<TGdrLibType> type(dynamic_cast<TGdrLibType*>(loaded));
    ASSERT_NE(type, nullptr);
    struct TSegment {
        TLongPoint A, B;
    };
    std::vector<TSegment> segments;
    for (int i = 0; i < type->Lines()->Count(); ++i) {
        const TGdrLine* line = type->Lines()->Line(i);
        for (int k = 0; k + 1 < line->Count(); ++k)
            segments.push_back(
                {{line->Point(k)->Position().X, line->Point(k)->Position().Y},
                 {line->Point(k + 1)->Position().X, line->Point(k + 1)->Position().Y}});
    }
    // The cell of a point: the nearest line on each side that passes it.
    const auto cell = [&](TLongPoint P) {
        TLongRect c{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX};
        for (const TSegment& s : segments) {
            const Integer x1 = std::min(s.A.X, s.B.X), x2 = std::max(s.A.X, s.B.X);
            const Integer y1 = std::min(s.A.Y, s.B.Y), y2 = std::max(s.A.Y, s.B.Y);
            if (x1 == x2 && y1 <= P.Y && P.Y <= y2) {
                if (x1 < P.X)
                    c.Left = std::max(c.Left, x1);
                else
                    c.Right = std::min(c.Right, x1);
            }
            if (y1 == y2 && x1 <= P.X && P.X <= x2) {
                if (y1 < P.Y)
                    c.Bottom = std::max(c.Bottom, y1);
                else
                    c.Top = std::min(c.Top, y1);
            }
        }
        return c;
    };
    int fields = 0;
    for (int i = 0; type->DataFields() && i < type->DataFields()->Count(); ++i) {
        TDataField* field = type->DataFields()->GetItem(i);
        const Integer width = field->FieldWidth();
        SCOPED_TRACE(QStringLiteral("field %1 (%2), width %3")
                         .arg(field->DataNo())
                         .arg(field->TheText())
                         .arg(width)
                         .toStdString());
        ++fields;
        ASSERT_GT(width, 0);
        const TLongRect box = cell({field->Position().X, field->Position().Y});
        const struct {
            String Value;
            String Shown;
        } cases[] = {{QStringLiteral("7"), QStringLiteral("7")},
                     {String(width, u'W'), String(width, u'W')},
                     {String(width + 5, u'W'), String(width, u'W')}};
        field->SetShowData(true);
        for (const auto& c : cases) {
            field->SetDataText(c.Value);
            String shown;
            field->GetDrawText(field->TheText(), nullptr, shown);
            EXPECT_EQ(shown, c.Shown);
            for (const TLongPoint& corner :
                 field->GetTextRectPoints(shown, nullptr, false, field->Position()))
                EXPECT_TRUE(box.Left < corner.X && corner.X < box.Right && box.Bottom < corner.Y &&
                            corner.Y < box.Top)
                    << c.Value.toStdString() << " at " << corner.X << "," << corner.Y
                    << " in its cell " << box.Left << ".." << box.Right << " x " << box.Bottom
                    << ".." << box.Top;
        }
    }
    EXPECT_EQ(fields, 8);
}

// Every shipped symbol opens as a library type of its name with a title and its pins.
TEST_F(SampleFilesTest, ShippedSymbolsLoadAsLibraryTypes)
{
    const QString folder = ShippedData() + u'/' + SampleSymbolFolder();
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.SYM")}, QDir::Files);
    ASSERT_GE(files.size(), 25);
    int heads = 0;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        TStringList none;
        auto owner = std::make_unique<TDrawing>(&none, &none, nullptr, nullptr, false, nullptr);
        bool paint = false;
        TFigurObject* loaded = nullptr;
        TDocPage* page = nullptr;
        ASSERT_TRUE(FIo->LoadDataFile(folder + u'/' + file, owner.get(), false, 2500, paint, 1,
                                      false, true, nullptr, loaded, page));
        EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(u'\n').toStdString();
        EXPECT_TRUE(FWarnings.isEmpty()) << FWarnings.toStdString();
        // The type is the caller's: the unpacking left nothing in the project.
        const std::unique_ptr<TGdrLibType> type(dynamic_cast<TGdrLibType*>(loaded));
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(owner->LibTypes()->Count(), 0);
        EXPECT_EQ(type->LibName(), file);
        EXPECT_FALSE(type->Title().isEmpty());
        EXPECT_TRUE(type->HasLines());
        if (type->SymbolType1() == st_Head)
            ++heads;
        else if (file.startsWith(QLatin1String("LAY_")))
            // A cabinet footprint: electrical for the layout router, its wires end at its origin.
            EXPECT_TRUE(!type->HasConnections() && type->SymbolType1() == st_Normal);
        else
            EXPECT_TRUE(type->HasConnections() || type->SymbolType1() == st_NoneElectric);
    }
    // The title block and the symbol documentation's two page headers.
    EXPECT_EQ(heads, 3);
}
