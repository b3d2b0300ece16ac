#include "connectivity/gui/OnlineDesignCheck.h"
#include "connectivity/gui/tests/DesignCheckGuiFixture.h"

#include "document/DocPage.h"
#include "foundation/Language.h"
#include "model/DrawControl.h"
#include "model/DrawServices.h"
#include "platform/graphics/Canvas.h"
#include "symbols/Symbol.h"

using conntest::TDesignCheckGuiTest;
using conntest::TNetFixture;

namespace {

bool Marked(const TStatusObject* AObject)
{
    return AObject->WarningsAndErrors().FKind != wkNone;
}

void Mark(TStatusObject* AObject)
{
    AObject->SetWarningsAndErrors({wkWarning, QStringLiteral("old"), dcMissingPinName});
}

} // namespace

using OnlineDesignCheckTest = TDesignCheckGuiTest;

TEST_F(OnlineDesignCheckTest, TheSwitchAndEqualOptionsDecideWhetherItChecks)
{
    TOnlineDesignCheck check(Window.get());
    Defs()->SetOnlineDesignCheckOn(false);
    EXPECT_TRUE(check.SetOptions(Only({dcMissingSymbolName, dcNotConnectedPin})));
    EXPECT_FALSE(Marked(K1)) << "switched off";
    Window->EventLaunchers().FireNetChanged(nullptr, K1);
    EXPECT_FALSE(Marked(K1));
    // Kinds that cannot be checked online are not kept, so the same value differs again.
    EXPECT_FALSE(check.Options().CheckKinds.Contains(dcNotConnectedPin));

    Defs()->SetOnlineDesignCheckOn(true);
    EXPECT_FALSE(check.SetOptions(check.Options())) << "equal options start no check";
    EXPECT_FALSE(Marked(K1));
    EXPECT_TRUE(check.SetOptions(Only({dcMissingSymbolName, dcNotConnectedPin})));
    ASSERT_TRUE(Marked(K1));
    EXPECT_EQ(K1->WarningsAndErrors().FHint, GetLanguageText(1161));
    EXPECT_EQ(K1->WarningsAndErrors().FDesignCheckOption, dcMissingSymbolName);
    // The free pins are never marked: not-connected pins are not checked online.
    EXPECT_FALSE(Marked(TNetFixture::Conn(K1, 0)));
    // The window's hint of the symbol carries the message as its own block.
    EXPECT_TRUE(Window->GetSymbolHint(K1, nullptr, false)
                    .contains(GetLanguageTextNoHotkey(4096) + QStringLiteral(": ") +
                              GetLanguageText(1161)));

    // Off again: nothing rechecks, the marks stay until a reset.
    Defs()->SetOnlineDesignCheckOn(false);
    check.UpdateAll();
    EXPECT_TRUE(Marked(K1));
    check.ResetAll();
    EXPECT_FALSE(Marked(K1));
    EXPECT_EQ(K1->WarningsAndErrors().FHint, GetLanguageText(1161)) << "the hint stays";
}

TEST_F(OnlineDesignCheckTest, ASymbolEventRechecksItsNetsAndResetsOnlyLinesAndSymbols)
{
    Defs()->SetOnlineDesignCheckOn(true);
    TOnlineDesignCheck check(Window.get());
    check.SetOptions(Only({dcMissingPinName}));
    // Old marks in K2's net: on its symbol, its wire and its pin.
    Mark(K2);
    Mark(W);
    Mark(TNetFixture::Conn(K2, 0));
    Window->EventLaunchers().FireNetChanged(nullptr, K2);
    EXPECT_FALSE(Marked(W));
    EXPECT_FALSE(Marked(K2));
    EXPECT_TRUE(Marked(TNetFixture::Conn(K2, 0))) << "pins are reset by a full update only";
    // The kind is not in the options: an unnamed K1 is never written.
    EXPECT_FALSE(Marked(K1));

    // A pin without a name in the net is found and marked.
    TNetFixture::Conn(K1, 1)->PinTexts()->SetPinName({});
    Window->EventLaunchers().FireNetChanged(nullptr, K1);
    EXPECT_TRUE(Marked(TNetFixture::Conn(K1, 1)));
    EXPECT_EQ(TNetFixture::Conn(K1, 1)->WarningsAndErrors().FDesignCheckOption, dcMissingPinName);
}

TEST_F(OnlineDesignCheckTest, AMarkedSymbolIsDrawnWithTheWarningIcon)
{
    // The symbol's texts in the stroke font, whichever test of the process loaded it first.
    modeltest::StrokeFont();
    SetWarningPicture(MakeWarningPicture());
    Defs()->SetOnlineDesignCheckOn(true);
    TOnlineDesignCheck check(Window.get());
    check.SetOptions(Only({dcMissingSymbolName}));
    ASSERT_TRUE(Marked(K1));
    // K1 and its icon at its lower right, 100 document units a pixel.
    K1->SetPosition({8000, 10000, 0});
    modeltest::TDrawFixture fix(240, 160, TLongPoint{24000, 16000});
    K1->Draw(fix.DC.get());
    SetWarningPicture(QImage());
    modeltest::ExpectGolden(fix.Bitmap.Image(), "online_warning_icon",
                            "main/connectivity/gui/tests/golden");
}
