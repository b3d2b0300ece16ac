// Ends of cable wires filled from symbols of the real program in process.

#include "tools/plans/cable/CableEnds.h"

#include "tools/plans/core/tests/PlanProgramFixture.h"

#include "plugins/base/ToolLanguage.h"

#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

namespace {

using namespace plan;

// Places symbols through the program fixture, lists cable wires that refer to them by handle and
// pin index, and lets ReadCableEnds fill in the ends. Each filled end is then compared with what
// the host itself reads for the same handle. SetUp selects the tool folder and language after the
// base fixture is up, because the test compares a logged line with a tool text.
struct CableEndsInProgram : plantest::PlanProgramFixture {
    void SetUp() override
    {
        PlanProgramFixture::SetUp();
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ToolStrings().SetLanguage(QStringLiteral("uk"));
    }
};

TEST_F(CableEndsInProgram, EachSymbolIsReadOnceAndAnEndOnACableIsDetached)
{
    const int32_t Terminal = Place("IEC_X.SYM", 50000, 50000);
    const int32_t Coil = Place("IEC_COIL.SYM", 90000, 50000);
    const int32_t Cable = Place("IEC_W.SYM", 130000, 50000);
    TKvnCablewireList L(true);
    // Wires 0 and 2 share the terminal's pin 0, wire 2 ends on the cable symbol itself, and wire 3
    // starts at an open end, written as handle 0 with pin -1.
    for (const auto& [From, FromPin, To, ToPin] :
         {std::tuple{Terminal, 0, Coil, 0}, std::tuple{Terminal, 1, Coil, 1},
          std::tuple{Terminal, 0, Cable, 0}, std::tuple{0, -1, Coil, 1}}) {
        auto* W = new TKvnCablewire;
        W->FromSide.SymbolHandle = From;
        W->FromSide.SymbolPinIndex = FromPin;
        W->ToSide.SymbolHandle = To;
        W->ToSide.SymbolPinIndex = ToPin;
        L.Add(W);
    }
    QStringList Log;
    ReadCableEnds(*Host, L, [&Log](const String& A) { Log << A; });

    const TPlanSymbolRead& T = Host->ReadSymbol(Terminal);
    const TPlanSymbolRead& K = Host->ReadSymbol(Coil);
    for (int i = 0; i < 3; ++i) {
        const TKvnCableEnd& F = L.GetItem(i)->FromSide;
        EXPECT_TRUE(F.SymbolIsTerm);
        EXPECT_FALSE(F.SymbolIsPowerrail);
        EXPECT_EQ(F.SymbolFilename, T.Filename);
        ASSERT_EQ(F.PinCount(), static_cast<int>(T.PinNames.size()));
        EXPECT_EQ(F.PinName(), T.PinNames[static_cast<size_t>(F.SymbolPinIndex)]);
        // The from ends of wires 0 to 2 are all on the terminal, so the combined flag comes down
        // to bit 0x10 of that pin's status.
        const bool Output = (T.PinIOStatus[static_cast<size_t>(F.SymbolPinIndex)] & 0x10) != 0;
        EXPECT_EQ(F.SymbolIsTermAndPinIsOutput, Output) << i;
        EXPECT_EQ(F.FullName, L.GetItem(0)->FromSide.FullName);
    }
    EXPECT_FALSE(L.GetItem(0)->FromSide.FullName.isEmpty());
    // Wire 2 is left out because its to end no longer refers to a symbol.
    for (const int i : {0, 1, 3}) {
        const TKvnCableEnd& E = L.GetItem(i)->ToSide;
        EXPECT_FALSE(E.SymbolIsTerm);
        EXPECT_FALSE(E.SymbolIsTermAndPinIsOutput);
        EXPECT_EQ(E.SymbolFilename, K.Filename);
        EXPECT_EQ(E.RefDes, K.RefDes);
        EXPECT_EQ(E.PinCount(), static_cast<int>(K.PinNames.size()));
    }
    // Ends are copies: changing one's pins leaves the others alone.
    L.GetItem(0)->ToSide.KvnSymConns->GetItem(0).NameText = "changed";
    EXPECT_NE(L.GetItem(1)->ToSide.KvnSymConns->GetItem(0).NameText, "changed");

    const TKvnCableEnd& OnCable = L.GetItem(2)->ToSide;
    // A detached end carries the same handle and pin values as the open end given to wire 3.
    EXPECT_EQ(OnCable.SymbolHandle, 0);
    EXPECT_EQ(OnCable.SymbolPinIndex, -1);
    ASSERT_EQ(Log.size(), 1);
    EXPECT_EQ(Log.front(), ::Format(GetToolString(15114), {OnCable.NameText()}));
    EXPECT_TRUE(Log.front().startsWith("Cable mismatch at: "));
    EXPECT_EQ(L.GetItem(3)->FromSide.KvnSymConns, nullptr); // no symbol, nothing read
}

} // namespace
