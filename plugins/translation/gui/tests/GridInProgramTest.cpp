// The translation grid over the sample project open in the real program: placement descriptions
// with the program's objects, and what is left out when they cannot be reached.

#include "plugins/translation/core/Translation.h"
#include "plugins/translation/core/TranslationServices.h"
#include "plugins/translation/core/tests/SampleProgram.h"
#include "plugins/translation/gui/TranslationGridModel.h"

namespace {

using namespace translation;
namespace S = kvn::safe;

class GridInProgram : public translationtest::TSampleProgramTest {
protected:
    void SetUp() override
    {
        TSampleProgramTest::SetUp();
        Document = OpenSample();
        ASSERT_TRUE(Document);
        SetSharedKvnApplication(kvn::AutomationApplication());
        Translation.InitFromProjectSync(Document.Get(), nullptr);
    }
    void TearDown() override
    {
        SetSharedKvnApplication({});
        TSampleProgramTest::TearDown();
    }
    const TProjectText* Find(const char* AValue, bool AWithConnection = false)
    {
        const TProjectTexts& All = Translation.AllTexts();
        for (int I = 0; I < All.Count(); ++I) {
            const TProjectText* Text = All.GetProjectText(I);
            if (Text->Value() == QString::fromUtf8(AValue) &&
                bool(Text->Origin().Connection()) == AWithConnection)
                return Text;
        }
        ADD_FAILURE() << "no text " << AValue;
        return nullptr;
    }
    // A text of its own at AOrigin.
    String Describe(const translation::TTextOrigin& AOrigin)
    {
        TProjectText Text;
        Text.Origin() = AOrigin;
        return Model.PlacementDescription(Text);
    }
    kvn::KvnPtr<kvn::IKvnDocument> Document;
    TTranslation Translation;
    TTranslationGridModel Model;
};

TEST_F(GridInProgram, PlacementsNameTheProgramsWordsSymbolLibrariesAndPageHeaders)
{
    const struct {
        const char* Value;
        bool Pin;
        const char* Expected;
    } Cases[] = {
        {"U1", true, "Connection U1 [0]\r\nSymbol: +FIELD-M1  (IEC_M3.SYM)\r\nPage 2[1]"},
        {"L1", false, "Symbol: L1  (IEC_POT.SYM)\r\nPage 2[1]"},
        {"Main circuit", false, "Page 2[1]"},
    };
    for (const auto& Case : Cases) {
        const TProjectText* Text = Find(Case.Value, Case.Pin);
        ASSERT_TRUE(Text);
        EXPECT_EQ(Model.PlacementDescription(*Text), QString::fromUtf8(Case.Expected))
            << Case.Value;
    }
    // A symbol definition names its picture only.
    const TProjectTexts& All = Translation.AllTexts();
    int Definitions = 0;
    for (int I = 0; I < All.Count(); ++I)
        if (const TProjectOriginLibtype* LibType = All.GetProjectText(I)->Origin().LibType()) {
            ++Definitions;
            EXPECT_EQ(Model.PlacementDescription(*All.GetProjectText(I)),
                      QStringLiteral("Symbol picture: ") + LibType->Name() +
                          QStringLiteral("\r\n"));
        }
    EXPECT_GT(Definitions, 0);

    // The header symbol of the first page is marked, with its library.
    translation::TTextOrigin Header;
    Header.SetPageheaderSymbol(QStringLiteral("Title"));
    Header.SetPage(QStringLiteral("1"), 0, false);
    const String Library =
        S::IKvnLibType(
            S::IKvnSymbol(
                S::IKvnPage(S::IKvnPages(
                                S::IKvnDrawing(S::IKvnDocument(Document).Get_Drawing()).Get_Pages())
                                .Get_Item(0))
                    .Get_PageHeader())
                .Get_LibType())
            .Get_Name();
    EXPECT_EQ(Library, QStringLiteral("TITLE_A3.SYM"));
    EXPECT_EQ(Describe(Header),
              QStringLiteral("Symbol: Title Page header (TITLE_A3.SYM)\r\nPage 1[0]"));
}

TEST_F(GridInProgram, APlaceTheProgramCannotReachLeavesItsPartsOut)
{
    const TProjectText* Pin = Find("U1", true);
    ASSERT_TRUE(Pin);
    const String Plain = QStringLiteral("Connection U1 [0]\r\nSymbol: +FIELD-M1 \r\nPage 2[1]");
    translation::TTextOrigin NoPage = Pin->Origin();
    NoPage.SetPage(QStringLiteral("2"), 99, false);
    translation::TTextOrigin NoSymbol = Pin->Origin();
    NoSymbol.SetSymbol(QStringLiteral("+FIELD-M1"), 9999);
    translation::TTextOrigin NoConnection = Pin->Origin();
    NoConnection.SetConnection(QStringLiteral("U1"), 99);
    EXPECT_EQ(Describe(NoPage),
              QStringLiteral("Connection U1 [0]\r\nSymbol: +FIELD-M1 \r\nPage 2[99]"));
    EXPECT_EQ(Describe(NoSymbol), Plain);
    EXPECT_EQ(Describe(NoConnection), Plain);

    SetSharedKvnApplication({});
    EXPECT_EQ(Model.PlacementDescription(*Pin), Plain) << "no program";
    SetSharedKvnApplication(kvn::AutomationApplication());
    S::IKvnDocument(Document).Set_Saved(true);
    S::IKvnDocument(Document).Close(false, String());
    EXPECT_EQ(Model.PlacementDescription(*Pin), Plain) << "no active document";
}

} // namespace
