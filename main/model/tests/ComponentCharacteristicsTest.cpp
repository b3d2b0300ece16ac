#include "model/ComponentCharacteristics.h"

#include "model/DefTexts.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>

TEST(LineComponentCharacteristica, ReadsTheLineEachTimeAndOnlyReads)
{
    TGdrLine Line(2, ls_Solid, 250, 0, 0);
    IElComponentCharacteristicsPtr C = Line.ComponentCharacteristics();
    ASSERT_TRUE(C);
    EXPECT_NE(C, Line.ComponentCharacteristics()) << "a new view per request";
    // A plain line has no name.
    EXPECT_EQ(C->GetComponentName(), "");
    EXPECT_EQ(C->GetObjectRefID(), nullptr);
    EXPECT_EQ(C->GetMainGroupIndex(), 0);
    EXPECT_FALSE(C->IsTerminal());

    // A part line answers its name text's string (without sub name), as it is now.
    TDefTexts Defs;
    Line.SetLineTexts(new TLineTexts(&Defs));
    Line.LineTexts()->SetName("-W1");
    EXPECT_EQ(C->GetComponentName(), "-W1");
    Line.LineTexts()->SetName("-W2");
    EXPECT_EQ(C->GetComponentName(), "-W2");
    EXPECT_EQ(C->GetObjectRefID(), nullptr) << "a plain name text has no designation";
    Line.LineTexts()->SetNameText(nullptr);
    EXPECT_EQ(C->GetComponentName(), "");

    try {
        C->SetComponentName("-W3");
        ADD_FAILURE() << "a view took a name";
    } catch (const EAbstractError& E) {
        EXPECT_EQ(E.Message(), "Abstract error: TLineComponentCharacteristica.SetComponentName");
    }
    EXPECT_THROW(C->ChangeMainGroupIndex(2), EAbstractError);
    EXPECT_EQ(C->GetMainGroupIndex(), 0);
}
