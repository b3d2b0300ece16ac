/*
 * Checks that component accessories survive their three transformations: list to JSON and back,
 * removal of accessory lines found outside their own section of the application data, and a whole
 * project saved and loaded again. The first two tests work on bare lists and lines. The last one
 * builds a drawing in memory and needs a fixed order: write the accessories into the drawing,
 * save, load, then read them back onto the components.
 */
#include "DrawingTestSupport.h"

#include "cadfile/ComponentAccessories.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "model/ApplicationData.h"
#include "symbols/Accessory.h"
#include "symbols/ComponentIdentity.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

using cadtest::DrawingFileTest;

namespace {

// Without a page the drawing stays empty, ready to be filled by a load. With one, it gets a single
// schematic page holding three symbols and no wires or texts.
std::unique_ptr<TDrawing> ManagedProject(bool AWithPage = true)
{
    auto drawing = std::make_unique<TDrawing>(nullptr, nullptr, nullptr, nullptr, true, nullptr);
    if (!AWithPage)
        return drawing;
    auto* page = new TDocPage(QStringLiteral("1"), QStringLiteral("A3"), pt_Schematic, 1.0, 0, 2500,
                              0, 0, nullptr);
    drawing->AddPage(page);
    TGeneratedProjectShape shape;
    shape.SymbolsPerPage = 3;
    shape.WiresPerPage = 0;
    shape.TextsPerPage = 0;
    FillGeneratedPage(*drawing, *page, shape);
    // The page index counts from 1, while Pages()->Page() counts from 0, so both 1 here and
    // Page(0) in the test mean the same page.
    drawing->SetPageIndex(1);
    return drawing;
}

class ComponentAccessoriesTest : public DrawingFileTest {};

} // namespace

TEST(ComponentAccessoryTexts, JsonBothWays)
{
    TAccessoryList list;
    list.AddAccessory(2, QStringLiteral("A-1 \"x\""), QStringLiteral("F"), QStringLiteral("T"));
    list.AddAccessory(0.5, QStringLiteral("B"), QString(), QString());
    const String json = AccessoriesToJson(&list);
    // JSON swaps the last two texts: "F" is passed before "T" but written after it. Quotes inside
    // a text are escaped.
    EXPECT_EQ(json, QStringLiteral("{\"Accessories\":[[2,\"A-1 \\\"x\\\"\",\"T\",\"F\"],"
                                   "[0.5,\"B\",\"\",\"\"]]}"));
    TAccessoryList back;
    JsonToAccessories(json, &back);
    EXPECT_TRUE(back.Equals(&list));

    struct Case {
        const char* Text;
        int Count;
        double Quantity;
    };
    const Case cases[] = {
        // A quantity that is no number counts 1; missing texts are empty.
        {"{\"Accessories\":[[\"3\",\"A\"]]}", 1, 1},
        {"{\"Accessories\":[[4]]}", 1, 4},
        {"{\"Other\":[[4,\"A\"]]}", 0, 0},
        {"[[4,\"A\"]]", 0, 0},
        {"{\"Accessories\":[[4,", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        TAccessoryList read;
        // The old entry shows that reading replaces the list: it must be gone even where the text
        // has no usable accessories and the count is 0.
        read.AddAccessory(9, QStringLiteral("old"), QString(), QString());
        JsonToAccessories(QString::fromUtf8(c.Text), &read);
        ASSERT_EQ(read.Count(), c.Count);
        if (c.Count > 0) {
            EXPECT_DOUBLE_EQ(read.Items(0)->Quantity(), c.Quantity);
        }
    }
}

TEST(ComponentAccessoryTexts, StrayAccessoryLinesGo)
{
    TApplicationData data;
    for (const char* line : {"[Components]", "7={\"Accessories\":[[1,\"A\",\"\",\"\"]]}", "[Other]",
                             "x={\"Accessories\":[[1,\"B\",\"\",\"\"]]}", "y=plain",
                             "z={\"accessories\":[[1,\"C\",\"\",\"\"]]}"})
        data.Add(QString::fromUtf8(line));
    RemoveStrayAccessoryLines(&data);
    // Six lines go in, the two section headings included, and only x is removed.
    EXPECT_EQ(data.Count(), 5);
    EXPECT_FALSE(data.KeyExists(QStringLiteral("[Other]"), QStringLiteral("x")));
    EXPECT_TRUE(data.KeyExists(QStringLiteral("[Components]"), QStringLiteral("7")));
    // The opening is compared with case.
    EXPECT_TRUE(data.KeyExists(QStringLiteral("[Other]"), QStringLiteral("z")));
}

TEST_F(ComponentAccessoriesTest, AccessoriesTravelWithTheirComponents)
{
    auto drawing = ManagedProject();
    TGdrSymbol* symbol = drawing->Pages()->Page(0)->Symbols()->Symbol(1);
    TElComponent* component = symbol->Component();
    ASSERT_NE(component, nullptr);
    component->SetAccessories(new TAccessoryList());
    component->Accessories()->AddAccessory(3, QStringLiteral("Aux 11"), QStringLiteral("F"),
                                           QStringLiteral("T"));
    const std::int64_t id = component->GlobalComponentID();
    WriteComponentAccessories(drawing.get());
    Save(*drawing, QStringLiteral("acc.pro"));

    // Loading goes into a drawing without pages, so whatever Page(0) holds afterwards came from
    // the file.
    auto loaded = ManagedProject(false);
    Load(*loaded, QStringLiteral("acc.pro"));
    ReadComponentAccessories(loaded.get());
    const TElComponent* read = loaded->Pages()->Page(0)->Symbols()->Symbol(1)->Component();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GlobalComponentID(), id);
    ASSERT_NE(read->Accessories(), nullptr);
    // The comparison reaches back into the first drawing, which therefore has to stay alive until
    // here.
    EXPECT_TRUE(read->Accessories()->Equals(component->Accessories()));
    // Components of their own keep no accessories.
    const TElComponent* other = loaded->Pages()->Page(0)->Symbols()->Symbol(0)->Component();
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(!other->Accessories() || other->Accessories()->Count() == 0);
}
