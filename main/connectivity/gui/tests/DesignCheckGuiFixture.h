#pragma once

// A document window over a connectivity test drawing: K1 and K2 wired pin to pin (K1:2 — K2:1)
// with their other pins free, K1 without a name.

#include "connectivity/tests/NetFixture.h"

#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "model/tests/ModelTestSettings.h"
#include "model/tests/ModelTestSupport.h"
#include "uicore/Dialogs.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace conntest {

// A window that owns ADrawing while ADrawing keeps pointing at it, so a fixture goes on placing
// into it; the fixture lets go of it (release) before the window goes.
inline std::unique_ptr<TDocWindow> OpenWindowOn(std::unique_ptr<TDrawing>& ADrawing)
{
    auto window = std::make_unique<TDocWindow>();
    TDrawing* drawing = ADrawing.get();
    window->SetDrawing(std::move(ADrawing));
    ADrawing.reset(drawing);
    return window;
}

class TDesignCheckGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDialogAnswerer([this](TDialogRequest& ARequest) {
            Messages << ARequest.Text;
            ARequest.Result = 1;
        });
        K1 = D.At(0, st_Normal, 2, 1, {10000, 0, 0}, "K1");
        K2 = D.At(0, st_Normal, 2, 0, {30000, 0, 0}, "K2");
        W = D.Wire(0, {{10000, 0, 0}, {30000, 0, 0}});
        D.Join();
        K1->SymbolTexts()->SetName({});
        FPage = D.Page(0);
        Window = OpenWindowOn(D.Drawing);
    }
    void TearDown() override
    {
        (void)D.Drawing.release();
        Window.reset();
        SetDialogAnswerer({});
    }
    TDrawing* Drawing() const { return Window->Drawing(); }
    TDocPage* Page() const { return FPage; }
    static TDesignCheckOptions Only(std::initializer_list<TDesignCheckKind> AKinds)
    {
        return CheckOnly(AKinds);
    }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    QStringList Messages;
    TNetFixture D;
    TGdrSymbol* K1 = nullptr;
    TGdrSymbol* K2 = nullptr;
    TGdrLine* W = nullptr;
    std::unique_ptr<TDocWindow> Window;

private:
    TDocPage* FPage = nullptr;
};

} // namespace conntest
