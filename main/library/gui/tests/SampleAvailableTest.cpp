// The shipped sample project on the sample component database: the PLC has sections left to
// place, inputs and outputs with their I/O status (its pick window's tabs come from them).

#include "library/gui/AvailSearch.h"
#include "library/gui/DBPickWindow.h"

#include "cadfile/tests/CadFileTestSupport.h"
#include "document/Drawing.h"
#include "library/DatabaseData.h"
#include "library/tests/LibraryTestSupport.h"

#include <gtest/gtest.h>

namespace {

class SampleAvailable : public cadtest::ProjectFileTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(librarytest::OpenSampleDatabase(Db.Path()));
        Drawing = LoadShippedSample();
        // The control circuit, where the PLC's two placed points lie.
        Drawing->SetPageIndex(2);
        Data = dynamic_cast<TDatabaseData*>(Drawing->DatabaseData());
        ASSERT_NE(Data, nullptr);
        Data->BeginMultipleDBLookups(false);
    }
    void TearDown() override
    {
        Data->EndMultipleDBLookups();
        Drawing.reset();
        librarytest::CloseDatabase();
    }

    mrltest::TempDir Db;
    std::unique_ptr<TDrawing> Drawing;
    TDatabaseData* Data = nullptr;
};

TEST_F(SampleAvailable, ThePlcOffersItsUnplacedInputsAndOutputs)
{
    const auto Check = [this](const char* AName) {
        return FillDBPickWindow(true, nullptr, TPoint{}, nullptr, QString::fromLatin1(AName),
                                String(), *Drawing, nullptr, TAvailOptions());
    };
    EXPECT_TRUE(Check("-A1"));
    EXPECT_FALSE(Check("-K1")) << "the contactor carries no article";
    TDBPickWindow W;
    ASSERT_TRUE(FillDBPickWindow(false, &W, TPoint{}, nullptr, QStringLiteral("-A1"), String(),
                                 *Drawing, nullptr, TAvailOptions()));
    QStringList Cells;
    for (int i = 0; i < W.Symbols().Count(); ++i)
        Cells << W.Symbols().Item(i)->LibName() + u':' + W.Symbols().Item(i)->PinNames();
    // Each cell keeps its pin's address and I/O status, which the tabs are made from.
    EXPECT_EQ(Cells, QStringList({"IEC_PLC_I:I0.1[I0.1/I:IP]", "IEC_PLC_I:I0.2[I0.2/I:IP]",
                                  "IEC_PLC_Q:Q0.1[Q0.1/I:OP]", "IEC_PLC_Q:Q0.2[Q0.2/I:OP]"}));
}

} // namespace
