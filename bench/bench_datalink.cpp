// The data-field evaluator on a generated project of 1,000 pages: binding 100 data fields a page
// (target 60 ms for all 100,000), filling 100 parts-list pages of 40 rows and 12 columns from a
// component list over the project's database table (48,000 getter calls, 80 ms), and the title
// blocks of all pages (a page header of eight general fields each, 40 ms).
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "foundation/DataBaseFieldTypes.h"
#include "library/DatabaseData.h"
#include "lists/DataLink.h"
#include "model/CompTexts.h"
#include "symbols/ComponentSort.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Sizes of the three runs. The parts list needs ListPages * RowsPerPage = 4,000 components, which
// the project's constructor creates.
constexpr int Pages = 1000;
constexpr int FieldsPerPage = 100;
constexpr int ListPages = 100;
constexpr int RowsPerPage = 40;
// FillPartsLists repeats the number of entries as the literal 12 in its item count, so a code
// added here has to be counted there too.
constexpr Integer Columns[] = {49, 61, 62, 63, 64, 69, 71, 73, 78, 81, 88, 89};
// The eight entries are also counted by hand in the field loop of TDataLinkProject, in TitleBlocks
// and in the range 0 to 7 of TitleCode.
constexpr Integer TitleCodes[] = {2, 10, 11, 20, 22, 23, 32, 35};

std::unique_ptr<TDataField> NewField(Integer ACode, const String& AText)
{
    auto F = std::make_unique<TDataField>(AText, 0, 25, 0, to_LB, 0, T3DLongPoint{});
    F->SetDataNo(ACode);
    return F;
}

struct TDataLinkProject {
    TDataLinkProject()
    {
        // Must be set before the drawing is generated, so that its DatabaseData() is a
        // TDatabaseData; the cast further down relies on that.
        SetDatabaseDataFactory([](TObject* ADrawing) -> std::unique_ptr<TObject> {
            return std::make_unique<TDatabaseData>(dynamic_cast<TDrawing*>(ADrawing));
        });
        TGeneratedProjectShape Shape;
        Shape.Pages = Pages;
        // The pages stay empty, as the evaluator is fed from Fields and Sort and not from drawn
        // objects.
        Shape.SymbolsPerPage = 0;
        Shape.WiresPerPage = 0;
        Shape.TextsPerPage = 0;
        Drawing = MakeGeneratedProject(Shape);
        // The codes are dealt out in turn. 100 fields over 8 codes give the first four codes 13
        // fields each and the others 12.
        for (int I = 0; I < FieldsPerPage; ++I)
            Fields.push_back(NewField(TitleCodes[I % 8], QStringLiteral("Field")));
        auto* Db = dynamic_cast<TDatabaseData*>(Drawing->DatabaseData());
        Db->SetColumnsText("ARTNO;PRICE1;PACK;DESCR");
        // One number for each column named above, in the same order; each is the field's constant
        // plus one.
        Db->SetAssignedFieldsText(QStringLiteral("%1;%2;%3;%4")
                                      .arg(dfArt + 1)
                                      .arg(dfPrice1 + 1)
                                      .arg(dfPackUnit + 1)
                                      .arg(dfDescription + 1));
        Sort = std::make_unique<TComponentSort>(Drawing.get());
        TDocPage* Page = Drawing->Pages()->Page(0);
        for (int R = 0; R < ListPages * RowsPerPage; ++R) {
            // 4,000 components share 500 articles, eight to each: row 1234 uses ART234. Only the
            // first 500 passes add a database row, such as "ART7;12.50 EUR;5;Part 7".
            const String Art = QStringLiteral("ART%1").arg(R % 500);
            if (R < 500)
                Db->AddRowData(Art + QStringLiteral(";12.50 EUR;5;Part ") + QString::number(R));
            // Sort is handed the bare pointer. The unique_ptr keeps each object at its address
            // while the vector grows.
            Texts.push_back(std::make_unique<TCompTexts>(QStringLiteral("-K%1").arg(R), Art));
            Sort->InsertCompData(Page, false, Texts.back().get(), 0, 7, true);
        }
        Sort->SetItemCount(Sort->Count());
        Sort->SetPartList(false);
        Drawing->CompSort = Sort.get();
    }
    // The drawing holds a bare pointer to Sort, so it is cleared before Sort goes. Sort was built
    // on the drawing and is freed ahead of it. Texts, which Sort was given pointers to, follows
    // only after this body.
    ~TDataLinkProject()
    {
        Drawing->CompSort = nullptr;
        Sort.reset();
        Drawing.reset();
        SetDatabaseDataFactory(nullptr);
    }
    std::unique_ptr<TDrawing> Drawing;
    std::vector<std::unique_ptr<TDataField>> Fields;
    std::unique_ptr<TComponentSort> Sort;
    std::vector<std::unique_ptr<TCompTexts>> Texts;
};

TDataLinkProject& Project()
{
    // Built at the first call and shared by all benchmarks here. They fetch it before their loops,
    // so building it is not measured.
    static TDataLinkProject P;
    return P;
}

void BindAllFields(benchmark::State& AState)
{
    TDataLinkProject& P = Project();
    TDataLink Link(P.Drawing.get());
    // The same 100 fields are bound again for each page; the page number itself is not passed on.
    for (auto _ : AState)
        for (int Page = 0; Page < Pages; ++Page)
            for (auto& F : P.Fields)
                Link.LinkDataField(F.get(), F->DataNo(), true);
    AState.SetItemsProcessed(AState.iterations() * Pages * FieldsPerPage);
}

void FillPartsLists(benchmark::State& AState)
{
    TDataLinkProject& P = Project();
    TDataLink Link(P.Drawing.get());
    Link.SetListType(lt_Part);
    // The getters are looked up once, so the loop measures the calls and not the search by code.
    std::vector<TDataFunction> Getters;
    for (Integer Code : Columns)
        Getters.push_back(Link.GetDataFunction(Code));
    for (auto _ : AState) {
        // The line count and the total are put back to zero, so each round starts from the same
        // state.
        Link.SetLineNoCount(0);
        P.Sort->SetTotalPrice1(0);
        for (int Row = 0; Row < ListPages * RowsPerPage; ++Row)
            for (const TDataFunction& G : Getters)
                benchmark::DoNotOptimize(G(String(), Row, 1, nullptr, nullptr));
    }
    AState.SetItemsProcessed(AState.iterations() * ListPages * RowsPerPage * 12);
}

void TitleBlocks(benchmark::State& AState)
{
    TDataLinkProject& P = Project();
    TDataLink Link(P.Drawing.get());
    std::vector<TDataFunction> Getters;
    for (Integer Code : TitleCodes)
        Getters.push_back(Link.GetDataFunction(Code));
    for (auto _ : AState)
        for (int Page = 1; Page <= Pages; ++Page) {
            // SetPageIndex takes 1 to 1000 here, while the constructor asks Pages() for page 0.
            // The getter arguments are the same for every page, so the page set here is all that
            // changes between calls.
            P.Drawing->SetPageIndex(Page);
            for (const TDataFunction& G : Getters)
                benchmark::DoNotOptimize(G(QStringLiteral("Field"), 0, 0, nullptr, nullptr));
        }
    AState.SetItemsProcessed(AState.iterations() * Pages * 8);
}

} // namespace

BENCHMARK(BindAllFields)->Unit(benchmark::kMillisecond);
BENCHMARK(FillPartsLists)->Unit(benchmark::kMillisecond);
BENCHMARK(TitleBlocks)->Unit(benchmark::kMillisecond);

// One title-block code over all pages, by its place in TitleCodes.
void TitleCode(benchmark::State& AState)
{
    TDataLinkProject& P = Project();
    TDataLink Link(P.Drawing.get());
    // The argument is a position and not a code: TitleCode/2 measures code 11, and the label shows
    // that code beside the result.
    const TDataFunction G = Link.GetDataFunction(TitleCodes[AState.range(0)]);
    for (auto _ : AState)
        for (int Page = 1; Page <= Pages; ++Page) {
            P.Drawing->SetPageIndex(Page);
            benchmark::DoNotOptimize(G(QStringLiteral("Field"), 0, 0, nullptr, nullptr));
        }
    AState.SetLabel(QString::number(TitleCodes[AState.range(0)]).toStdString());
}
BENCHMARK(TitleCode)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);
