// The context's host side in the real main window, called through the binary interface as the
// plug-in calls it: the target page, the clip boxes, traits on real objects and the registry of
// library types.

#include "plugins/dxfimport/core/DrawableTraits.h"
#include "plugins/dxfimport/core/KvnContext.h"

#include "plugins/dxfimport/core/tests/DxfText.h"

#include "plugins/base/ToolLanguage.h"

#include "plugins/dxfimport/core/tests/HostWindow.h"
#include "tests/testmain/TestSupport.h"

#include "libraries/automation/abi/AllSafe.h"

#include <gtest/gtest.h>

namespace {

using namespace dxfimport;
using namespace kvn;
using dxftest::TDxfText;

// Gives each test a real main window with a new drawing of two pages and a context set up on it.
// Questions to the user are answered by callbacks, so no dialog can hold up a run.
struct ContextHost : ::testing::Test {
    std::unique_ptr<dxftest::THostWindow> Host;
    KvnPtr<IKvnDrawing> Drawing;
    KvnPtr<IKvnPage> Page;
    TAcadMapFileData Data;
    TLoadedDrawingInfo Info;
    std::unique_ptr<TGiContext> Ctx;
    QStringList Asked;

    void SetUp() override
    {
        Host = std::make_unique<dxftest::THostWindow>();
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        Drawing = Host->NewDrawing(2);
        Page = safe::IKvnPages(safe::IKvnDrawing(Drawing).Get_Pages()).Get_Item(0);
        Ctx = std::make_unique<TGiContext>();
        Ctx->LoadedDrawingInfo = &Info;
        // Prompts get their default value back, as if the user had just confirmed.
        Ctx->OnPrompt = [](const String&, const String&, double ADefault) { return ADefault; };
        // Errors are collected in Asked and answered with Ignore, so the code under test carries
        // on and a test can check the exact messages afterwards.
        Ctx->OnAskError = [this](const String& M) {
            Asked << M;
            return QMessageBox::Ignore;
        };
        // Neither a page nor a library type is passed, so the context has to choose its target
        // itself.
        Ctx->Init(&Data.ImportData(), Drawing, {}, {}, {}, {}, false);
    }
    void TearDown() override
    {
        // The context and the interface pointers are let go before the window, because they refer
        // to objects that live in it.
        Ctx.reset();
        Page = {};
        Drawing = {};
        Host.reset();
    }
    safe::IKvnFigure Figure() const { return safe::IKvnFigure(Page.Query<IKvnFigure>()); }
    KvnPtr<IKvnLibType> NewLibType(const String& AName) const
    {
        return safe::IKvnLibTypes(safe::IKvnDrawing(Drawing).Get_LibTypes()).Add(AName);
    }
    int LayerIndex(const KvnPtr<IKvnLayer>& ALayer) const
    {
        return safe::IKvnLayer(ALayer).Get_Index();
    }
};

TEST_F(ContextHost, TargetIsTheFirstPageUnlessALibraryTypeOrPageIsGiven)
{
    // Wrappers differ per call: pages are told apart by their index.
    const auto PageIndex = [](const auto& AObject) {
        return safe::IKvnPage(AObject.template Query<IKvnPage>()).Get_PageIndex();
    };
    TKvnState& S = Ctx->KvnState();
    ASSERT_TRUE(S.CurrentFigure().Query<IKvnPage>());
    EXPECT_EQ(PageIndex(S.CurrentFigure()), PageIndex(Page));
    EXPECT_EQ(S.GetCurrentPageNumber(), safe::IKvnPage(Page).Get_PageNumber());
    // A "-" would also be a page number as text, so the equality above is not enough to show that
    // a real page was found.
    EXPECT_NE(S.GetCurrentPageNumber(), QStringLiteral("-"));

    const auto Second = safe::IKvnPages(safe::IKvnDrawing(Drawing).Get_Pages()).Get_Item(1);
    const auto Type = NewLibType(QStringLiteral("TYPE"));
    TGiContext OnPage;
    // The drawing's second page is given this time, and it must become both the current page and
    // the current figure.
    OnPage.Init(&Data.ImportData(), Drawing, {}, Second, {}, {}, false);
    EXPECT_EQ(PageIndex(OnPage.KvnState().CurrentPage()), PageIndex(Second));
    EXPECT_EQ(PageIndex(OnPage.KvnState().CurrentFigure()), PageIndex(Second));
    // A library type as figure keeps the page; restoring brings the page back as figure.
    TKvnState& T = OnPage.KvnState();
    // The state is saved while the page is still the figure, so that RestoreState has something to
    // return to after the library type has taken its place.
    T.SaveState();
    T.SetCurrentFigure(Type.Query<IKvnFigure>());
    EXPECT_EQ(PageIndex(T.CurrentPage()), PageIndex(Second));
    EXPECT_TRUE(T.CurrentFigure().Query<IKvnLibType>());
    T.RestoreState();
    EXPECT_EQ(PageIndex(T.CurrentFigure()), PageIndex(Second));

    // A library type wins over the page; the page is the drawing's first, set on the way.
    TGiContext OnType;
    OnType.Init(&Data.ImportData(), Drawing, {}, Second, {}, Type, true);
    EXPECT_TRUE(OnType.KvnState().CurrentFigure().Query<IKvnLibType>());
    EXPECT_EQ(PageIndex(OnType.KvnState().CurrentPage()), PageIndex(Page));
    EXPECT_TRUE(OnType.TreatAsSymbol);
}

TEST_F(ContextHost, ClipBoxesOnTheFirstPageAndTheirRemoval)
{
    const safe::IKvnLines Lines(Figure().Get_Lines());
    // The page may hold lines already, so the checks compare with this count and not with fixed
    // numbers.
    const int Before = Lines.Get_Count();
    mrltest::TempDir Source;
    // The context needs an open document before the mapping is worked out; a single point is
    // enough for it.
    auto Doc = TDxfText().WithEntities(TDxfText::Point(1, 1)).Open(Source);
    Ctx->SetDocument(Doc.get());
    TView V;
    V.Rect = {0, 100, 200, 0};
    V.Kind = vkOther;
    double S = 0;
    Ctx->CalcAdjustedMapping(V, S);
    ASSERT_TRUE(Ctx->BoxClipRect);
    ASSERT_TRUE(Ctx->BoxClipRectGutter);
    // One line object for the clip window and one for the gutter.
    EXPECT_EQ(Lines.Get_Count(), Before + 2);
    const TInTheProcessAdjustedMapping& A = Ctx->Mapping()->AdjustedMapping();
    // Reads the corner points of a box back from the host, in the order in which they were added.
    const auto Points = [](const KvnPtr<IKvnLine>& ALine) {
        std::vector<TKvnPoint3D> R;
        const safe::IKvnPoints P(safe::IKvnLine(ALine).Get_Points());
        for (int I = 0; I < P.Get_Count(); ++I)
            R.push_back(safe::IKvnStatusPoint(P.Get_Item(I)).Get_Position());
        return R;
    };
    const auto Box = Points(Ctx->BoxClipRect);
    // Four corners, and the first one once more to close the outline.
    ASSERT_EQ(Box.size(), 5u);
    // The window limits are multiplied by 1000 for the host's whole-number coordinates. The
    // conversion to int cuts the fraction off and does not round: 12.3456 becomes 12345. The
    // expected values have to be cut in the same way, or they could be off by one.
    const int L = int(A.ClipRectMin.X * 1000), B = int(A.ClipRectMin.Y * 1000);
    const int R = int(A.ClipRectMax.X * 1000), T = int(A.ClipRectMax.Y * 1000);
    // The outline starts at the left top corner, so point 2 is the opposite one, right bottom, and
    // point 4 repeats point 0.
    EXPECT_EQ(Box[0].X, L);
    EXPECT_EQ(Box[0].Y, T);
    EXPECT_EQ(Box[2].X, R);
    EXPECT_EQ(Box[2].Y, B);
    EXPECT_EQ(Box[4].X, Box[0].X);
    EXPECT_EQ(Box[4].Y, Box[0].Y);
    EXPECT_EQ(safe::IKvnLine(Ctx->BoxClipRect).Get_LineStyle(), 6);
    EXPECT_EQ(safe::IKvnLine(Ctx->BoxClipRect).Get_PenColor(), 1);
    // The gutter lies 5 % of the window inside each edge.
    const auto Gutter = Points(Ctx->BoxClipRectGutter);
    // A twentieth is 5 %, taken as a whole-number division: with L = 0 and R = 10000 the left edge
    // of the gutter is at 500. At the top the share is subtracted, because Y grows upwards.
    EXPECT_EQ(Gutter[0].X, L + (R - L) / 20);
    EXPECT_EQ(Gutter[0].Y, T - (T - B) / 20);

    Ctx->DeleteClipRectBoxes();
    // The count is back at its start, so both boxes are gone and the number of other lines is
    // unchanged.
    EXPECT_EQ(Lines.Get_Count(), Before);
}

TEST_F(ContextHost, TraitsReachRealLinesArcsAndTexts)
{
    // One traits object serves the line, the arc and the text in turn. Fields that are not set
    // again keep their value for the next object.
    TKvnObjectTraits& O = Ctx->DrawableTraits().KvnObjectTraits();
    // A name of the form "#Index" plus a number picks the layer by its index, here 12, and not by
    // its name.
    O.LayerName = QStringLiteral("#Index12");
    O.LineStyle = 3;
    O.Color = 0x00FF00;
    O.PenWidth = 350;
    O.Visible = false;
    const auto Line = safe::IKvnLines(Figure().Get_Lines()).Add();
    safe::IKvnLine(Line).AddPoint(0, 0, 0);
    safe::IKvnLine(Line).AddPoint(10000, 0, 0);
    O.ApplyAttributes(Line, Drawing);
    const safe::IKvnLine L(Line);
    EXPECT_EQ(LayerIndex(L.Get_Layer()), 12);
    EXPECT_EQ(L.Get_LineStyle(), 3);
    // The colour is read back through a later interface of the line than the one used for style
    // and width.
    EXPECT_EQ(safe::IKVNLine5(Line.Query<IKVNLine5>()).Get_PenIndex(), 0x00FF00);
    EXPECT_EQ(L.Get_PenWidth(), 350);
    EXPECT_FALSE(L.Get_Visible());

    const auto Arc = safe::IKvnArcs(Figure().Get_Arcs()).Add({0, 0, 0}, 5000, 0, 900);
    // An empty layer name puts the arc on layer 0.
    O.LayerName = QString();
    O.Visible = true;
    O.ApplyAttributes(Arc, Drawing);
    EXPECT_EQ(LayerIndex(safe::IKvnArc(Arc).Get_Layer()), 0);
    EXPECT_EQ(safe::IKvnArc2(Arc.Query<IKvnArc2>()).Get_ColorValue(), 0x00FF00);
    // The width was set for the line and has carried over to the arc.
    EXPECT_EQ(safe::IKvnArc(Arc).Get_PenWidth(), 350);

    // A layer the host lacks is reported (the user may abort there) and layer 1 is taken.
    const auto Text = safe::IKvnTexts(Figure().Get_Texts()).Add({0, 0, 0}, QStringLiteral("T"));
    O.LayerName = QStringLiteral("NOPE");
    O.Color = 255;
    O.ApplyAttributes(Text, Drawing);
    EXPECT_EQ(Asked, QStringList{QStringLiteral("Layer 'NOPE' not found")});
    EXPECT_EQ(LayerIndex(safe::IKvnText(Text).Get_Layer()), 1);
    EXPECT_EQ(safe::IKvnText2(Text.Query<IKvnText2>()).Get_ColorValue(), 255);
    // A named layer is found by its name, once for the import.
    const auto Named = safe::IKvnLayers(safe::IKvnDrawing(Drawing).Get_Layers()).Item(20);
    safe::IKvnLayer(Named).Set_Name(QStringLiteral("WIRES"));
    O.LayerName = QStringLiteral("WIRES");
    O.ApplyAttributes(Text, Drawing);
    EXPECT_EQ(LayerIndex(safe::IKvnText(Text).Get_Layer()), 20);

    // The range check throws before the host sees the value; Color still held 255 up to here.
    O.Color = -1;
    EXPECT_THROW(O.ApplyAttributes(Text, Drawing), ERangeError)
        << "no negative colour reaches the host";
}

TEST_F(ContextHost, SymbolsKeepTheirLayerForLayerZeroAndPageHeaders)
{
    const auto Type = NewLibType(QStringLiteral("SYM"));
    const auto Symbol = safe::IKvnSymbols(safe::IKvnPage(Page).Get_Symbols()).Add(Type);
    ASSERT_TRUE(Symbol);
    TKvnObjectTraits& O = Ctx->DrawableTraits().KvnObjectTraits();
    // The layer the host gave the symbol when it was placed, which the next two calls must leave
    // alone.
    const int Own = LayerIndex(safe::IKvnSymbol(Symbol).Get_Layer());
    O.LayerName = QStringLiteral("#Index0");
    O.Visible = false;
    // "#Index0" does not move a symbol to layer 0. The call is not without effect, though: the
    // visibility is still applied, as the check after next shows.
    O.ApplyAttributes(Symbol, Drawing, false);
    EXPECT_EQ(LayerIndex(safe::IKvnSymbol(Symbol).Get_Layer()), Own);
    EXPECT_FALSE(safe::IKvnStatusPoint(Symbol.Query<IKvnStatusPoint>()).Get_Visible());
    O.LayerName = QStringLiteral("#Index12");
    O.Visible = true;
    // The last argument marks the symbol as a page header. It then keeps its layer even for an
    // index that would otherwise count, while the visibility is applied as before.
    O.ApplyAttributes(Symbol, Drawing, true);
    EXPECT_EQ(LayerIndex(safe::IKvnSymbol(Symbol).Get_Layer()), Own) << "a page header";
    EXPECT_TRUE(safe::IKvnStatusPoint(Symbol.Query<IKvnStatusPoint>()).Get_Visible());
    // The same traits without the header mark do move the symbol, so it was the mark that held it
    // in the call above.
    O.ApplyAttributes(Symbol, Drawing, false);
    EXPECT_EQ(LayerIndex(safe::IKvnSymbol(Symbol).Get_Layer()), 12);
}

TEST_F(ContextHost, AHiddenDataFieldHidesItsTwinOnTheSymbolsType)
{
    const auto Type = NewLibType(QStringLiteral("DF"));
    const safe::IKvnDatafields TypeFields(
        safe::IKvnFigure(Type.Query<IKvnFigure>()).Get_Datafields());
    // A field with another name comes first, at index 0, as the control for the last check: hiding
    // by position or hiding all fields would be caught there.
    safe::IKvnDatafield(TypeFields.Add({0, 0, 0}, QStringLiteral("x"))).Set_FieldName("OTHER");
    const auto Twin = TypeFields.Add({0, 5000, 0}, QStringLiteral("y"));
    safe::IKvnDatafield(Twin).Set_FieldName(QStringLiteral("F1"));
    // The symbol is placed after its type has both fields, since it gets its own set of them on
    // placement.
    const auto Symbol = safe::IKvnSymbols(safe::IKvnPage(Page).Get_Symbols()).Add(Type);
    const safe::IKvnDatafields Own(safe::IKvnSymbol(Symbol).Get_Datafields());
    KvnPtr<IKvnDatafield> Field;
    // The field is searched by name, so the test does not depend on the order in which the symbol
    // lists its fields.
    for (int I = 0; I < Own.Get_Count(); ++I)
        if (safe::IKvnDatafield(Own.Get_Item(I)).Get_FieldName() == QStringLiteral("F1"))
            Field = Own.Get_Item(I);
    ASSERT_TRUE(Field) << "the placed symbol has its own F1";
    const auto Visible = [](const auto& AObject) {
        return safe::IKvnStatusPoint(AObject.template Query<IKvnStatusPoint>()).Get_Visible();
    };
    // The calls below pass just the field and the drawing; the symbol is made known to the context
    // here.
    Ctx->KvnState().SetCurrentSymbol(Symbol);
    TKvnObjectTraits& O = Ctx->DrawableTraits().KvnObjectTraits();
    O.Visible = true;
    O.ApplyAttributes(Field.Query<IKvnText>(), Drawing);
    // Checked while still visible, so that the later false can be put down to the second call.
    EXPECT_TRUE(Visible(Twin));
    O.Visible = false;
    O.ApplyAttributes(Field.Query<IKvnText>(), Drawing);
    EXPECT_FALSE(Visible(Field));
    EXPECT_FALSE(Visible(Twin));
    EXPECT_TRUE(Visible(TypeFields.Get_Item(0))) << "only the field of that name";
}

TEST_F(ContextHost, RegistryFindsLibraryTypesByBlockTypeAndVariantName)
{
    const auto Motor = NewLibType(QStringLiteral("Motor"));
    const auto Lamp = NewLibType(QStringLiteral("Lamp"));
    const auto Variant = NewLibType(QStringLiteral("Motor_variant2F"));
    TLoadedBlocks& R = Ctx->LoadedBlocks();
    // The registry takes over the info and the attributes by move; the 7 is a mark that shows
    // later whose info a lookup returned.
    auto MotorInfo = std::make_unique<TLoadedBlockInfo>();
    MotorInfo->SymbolState = 7;
    auto Attribs = std::make_unique<TLoadedAttribs>();
    Attribs->Add(QStringLiteral("TAG"), {}, QStringLiteral("V"), nullptr);
    R.Add(Motor, QStringLiteral("Motor"), std::move(MotorInfo), std::move(Attribs));
    R.Add(Lamp, QStringLiteral("Lamp"), nullptr, nullptr);
    // Block names are found whatever their case: "Motor" was registered and "MOTOR" is asked for.
    EXPECT_EQ(R.FindLibType(QStringLiteral("MOTOR")).Get(), Motor.Get());
    EXPECT_EQ(R.FindLibType(QStringLiteral("lamp")).Get(), Lamp.Get());
    // An unknown name gives an empty pointer.
    EXPECT_FALSE(R.FindLibType(QStringLiteral("Fan")));
    EXPECT_EQ(R.FindLibTypeByName(QStringLiteral("LAMP")).Get(), Lamp.Get());
    // The variant exists in the drawing but is not registered yet. Its name is therefore reduced
    // to "Motor", and the info with state 7 is returned.
    ASSERT_NE(R.GetInfo(QStringLiteral("Motor_variant2F")), nullptr);
    EXPECT_EQ(R.GetInfo(QStringLiteral("Motor_variant2F"))->SymbolState, 7);
    EXPECT_EQ(R.GetAttribsFromLibtypeName(QStringLiteral("motor"))->GetAttribValue("tag"),
              QStringLiteral("V"));
    // The suffix from "_variant" on is cut off; a name without one comes back unchanged.
    EXPECT_EQ(TBlockVariants::VariantNameToLibtypeName(QStringLiteral("Motor_variant2F")),
              QStringLiteral("Motor"));
    EXPECT_EQ(TBlockVariants::VariantNameToLibtypeName(QStringLiteral("Motor")),
              QStringLiteral("Motor"));
    // A variant registered on its own is found before the type it stands for.
    auto Own = std::make_unique<TLoadedBlockInfo>();
    Own->SymbolState = 9;
    R.Add(Variant, QStringLiteral("Motor_variant2F"), std::move(Own), nullptr);
    // The same lookup gave 7 before the variant had an entry of its own.
    EXPECT_EQ(R.GetInfo(QStringLiteral("Motor_variant2F"))->SymbolState, 9);
    EXPECT_EQ(R.Last().Get(), Variant.Get());

    const auto Fan = NewLibType(QStringLiteral("Fan"));
    // Motor stands at index 1, where the replacement is expected further down.
    Ctx->LibtypesRecalcConnections = {Lamp, Motor};
    // The exchange has to reach the registry and the list of types waiting for a recalculation; a
    // pointer missed in either would still lead to the old type.
    Ctx->ReplaceStoredLibType(Motor, Fan);
    EXPECT_EQ(R.FindLibType(QStringLiteral("Motor")).Get(), Fan.Get());
    EXPECT_EQ(Ctx->LibtypesRecalcConnections[1].Get(), Fan.Get());
    // The entry stays under its block name "Motor" and keeps its info, although the type behind it
    // is now called "Fan".
    EXPECT_EQ(R.GetInfoFromBlockName(QStringLiteral("MOTOR"))->SymbolState, 7);
}

} // namespace
