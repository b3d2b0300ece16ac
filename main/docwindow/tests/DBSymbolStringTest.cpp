#include "docwindow/DBSymbolString.h"

#include <gtest/gtest.h>

namespace {

TEST(DBSymbolStringTest, SymbolStringsAreTakenApart)
{
    struct TRow {
        const char* Text;
        bool Simple, BuiltIn;
        const char *File, *Sub;
        TSymbolType Type1, Type2;
        int State;
        TRefType Ref;
    };
    const TRow Rows[] = {
        {"K1(RELAY=R,W§2*M)", true, false, "RELAY", "K1", st_Relay, st_WithRef, 2, rt_MasterRef},
        {"RELAY", true, false, "RELAY", "", st_None, st_None, 0, rt_Unchanged},
        {"COIL=O*W", true, false, "COIL", "", st_Open, st_None, 0, rt_SingleRef},
        {"A(B)C", true, false, "B", "A", st_None, st_None, 0, rt_Unchanged},
        {"X=Q§7*Z", true, false, "X", "", st_None, st_None, 7, rt_Unchanged},
        {"#BOX(1)=R", true, true, "#BOX(1)=R", "", st_None, st_None, 0, rt_Unchanged},
        {"A;B", false, false, "", "", st_None, st_None, 0, rt_Unchanged},
        {"A|B", false, false, "", "", st_None, st_None, 0, rt_Unchanged},
        {"#A#B", false, false, "", "", st_None, st_None, 0, rt_Unchanged},
    };
    for (const TRow& Row : Rows) {
        SCOPED_TRACE(Row.Text);
        const TDBSymbolString S = ParseDBSymbolString(QString::fromUtf8(Row.Text));
        EXPECT_EQ(S.Simple, Row.Simple);
        EXPECT_EQ(S.BuiltIn, Row.BuiltIn);
        EXPECT_EQ(S.FileName, QString::fromUtf8(Row.File));
        EXPECT_EQ(S.SubName, QString::fromUtf8(Row.Sub));
        EXPECT_EQ(S.Type1, Row.Type1);
        EXPECT_EQ(S.Type2, Row.Type2);
        EXPECT_EQ(S.State, Row.State);
        EXPECT_EQ(S.RefType, Row.Ref);
    }
}

} // namespace
