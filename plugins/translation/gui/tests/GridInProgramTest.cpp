// The translation grid over the sample project open in the real program: placement descriptions
// with the program's objects, what is left out when they cannot be reached, and a plug-in's grid
// loaded by the program's loader that shows the texts' places.

#include "plugins/translation/core/Translation.h"
#include "plugins/translation/core/TranslationServices.h"
#include "plugins/translation/core/tests/SampleProgram.h"
#include "plugins/translation/gui/TranslationGrid.h"
#include "plugins/translation/gui/TranslationGridModel.h"
#include "plugins/translation/gui/tests/GridPictures.h"
#include "plugins/translation/gui/tests/ScreenshotSupport.h"

#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/gui/Gui.h"
#include "main/automation/PluginModule.h"
#include "platform/rtl/Classes.h"

#include <QAbstractItemModel>
#include <QMouseEvent>

namespace {

using namespace translation;
namespace S = kvn::safe;

// Opens the sample, shares the program's application object and reads the project into
// Translation. The model then describes places partly from the text's stored origin and partly
// from what the program answers, and the tests compare the two by taking the program's part away.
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
    // Returns the first text with exactly this value whose origin has, or has not, a connection;
    // the flag separates pin texts from others of equal value. With no match it records a failure
    // and returns null, so callers must check before using the result.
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
        // The new text gets nothing but the origin, so the description can depend on no value or
        // translation.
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
    // A pin has three parts: its connection, its symbol with the library, and its page. "L1" lacks
    // the first and "Main circuit" has the page alone. In "Page 2[1]" the bracket holds the page
    // index, counted from 0.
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
    // Counted so that the loop cannot pass merely because the sample has no symbol definitions.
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
    // This origin is built by hand, with the page number "1" and the index 0, which give "Page
    // 1[0]" in the description.
    Header.SetPageheaderSymbol(QStringLiteral("Title"));
    Header.SetPage(QStringLiteral("1"), 0, false);
    // Asks the program itself for the library, going from the document through drawing and first
    // page to the page header and its symbol type. This confirms the name that the expected
    // description contains.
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
    // Only the library in parentheses is missing; the space after the symbol name remains, so the
    // blank before the line break belongs to the expected text.
    const String Plain = QStringLiteral("Connection U1 [0]\r\nSymbol: +FIELD-M1 \r\nPage 2[1]");
    translation::TTextOrigin NoPage = Pin->Origin();
    // The index 99 still appears as "Page 2[99]", because the page line comes from the origin.
    // What falls out is the library, for which the program has to find the symbol on that page.
    NoPage.SetPage(QStringLiteral("2"), 99, false);
    translation::TTextOrigin NoSymbol = Pin->Origin();
    NoSymbol.SetSymbol(QStringLiteral("+FIELD-M1"), 9999);
    translation::TTextOrigin NoConnection = Pin->Origin();
    // The 99 does not show in the description: the connection line stays "U1 [0]", and again just
    // the library is lost.
    NoConnection.SetConnection(QStringLiteral("U1"), 99);
    EXPECT_EQ(Describe(NoPage),
              QStringLiteral("Connection U1 [0]\r\nSymbol: +FIELD-M1 \r\nPage 2[99]"));
    EXPECT_EQ(Describe(NoSymbol), Plain);
    EXPECT_EQ(Describe(NoConnection), Plain);

    SetSharedKvnApplication({});
    EXPECT_EQ(Model.PlacementDescription(*Pin), Plain) << "no program";
    // The application is shared again before the document is closed, so that the last check
    // differs from the one above: the program is there, but it has no document open.
    SetSharedKvnApplication(kvn::AutomationApplication());
    S::IKvnDocument(Document).Set_Saved(true);
    S::IKvnDocument(Document).Close(false, String());
    EXPECT_EQ(Model.PlacementDescription(*Pin), Plain) << "no active document";
}

// The window of the loaded library; its classes are that library's own copy, so it is seen
// through Qt's.
class GridPlugIn : public translationtest::TSampleProgramTest {
protected:
    static String Library()
    {
        return QCoreApplication::applicationDirPath() + QStringLiteral("/plugins/GridCheck.so");
    }
    void SetUp() override
    {
        TSampleProgramTest::SetUp();
        // The plug-in is entered as name=path in the program's plug-in section before the loader
        // runs it.
        TStringList List;
        List.Add(QStringLiteral("GridCheck=") + Library());
        Defs()->WritePluginsSection(&List);
        Document = OpenSample();
        ASSERT_TRUE(Document);
        // The start page is shown; the grid is to show another.
        S::IKvnDocument(Document).Set_ActivePage(Page(0));
        Module = kvn::ExecutePluginModule(Library(), String(), kvn::AutomationApplication());
        ASSERT_TRUE(Module);
        // The form is found by its object name among the top-level widgets. Form stays null if the
        // plug-in opened none, which the check after the loop reports.
        for (QWidget* Widget : QApplication::topLevelWidgets())
            if (Widget->objectName() == QStringLiteral("FormGridCheck"))
                Form = Widget;
        ASSERT_TRUE(Form);
        Form->resize(1200, 600);
        View = Form->findChild<QTableView*>(QStringLiteral("StringGrid"));
        ASSERT_TRUE(View);
        // Lets the resize and the layout take effect before a test measures cells or grabs their
        // pixels.
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The plug-in module is released before the base fixture takes down the program around it.
        // Form and View point to widgets of that library and must not be used from here on.
        Module.reset();
        TSampleProgramTest::TearDown();
    }
    kvn::KvnPtr<kvn::IKvnPage> Page(int AIndex) const
    {
        return S::IKvnPages(S::IKvnDrawing(S::IKvnDocument(Document).Get_Drawing()).Get_Pages())
            .Get_Item(AIndex);
    }
    // Looks a column up by its visible header, so the tests do not depend on the column order. On
    // failure the message lists the headers that are there, and -1 is returned.
    int Column(const char* AHeader) const
    {
        for (int Col = 0; Col < View->model()->columnCount(); ++Col)
            if (View->model()->headerData(Col, Qt::Horizontal).toString() ==
                QString::fromUtf8(AHeader))
                return Col;
        QStringList Headers;
        for (int Col = 0; Col < View->model()->columnCount(); ++Col)
            Headers << View->model()->headerData(Col, Qt::Horizontal).toString();
        ADD_FAILURE() << "no column " << AHeader << " in " << Headers.join(u'|').toStdString();
        return -1;
    }
    // The row whose placement hint is AHint.
    int RowWithPlace(const String& AHint) const
    {
        const int Place = Column("Placement");
        for (int Row = 0; Row < View->model()->rowCount(); ++Row)
            if (View->model()->index(Row, Place).data(Qt::ToolTipRole).toString() == AHint)
                return Row;
        return -1;
    }
    kvn::KvnPtr<kvn::IKvnDocument> Document;
    std::shared_ptr<kvn::TPluginModule> Module;
    QWidget* Form = nullptr;
    QTableView* View = nullptr;
};

TEST_F(GridPlugIn, ShowsTheSampleTextsWithTheirPlacesAndShowsAPlaceInTheProject)
{
    const int Src = Column("ENGLISH (UNITED STATES)"), Place = Column("Placement");
    ASSERT_GE(Src, 0);
    ASSERT_GE(Place, 0);
    EXPECT_GE(Column("German (Germany)"), 0);
    EXPECT_GE(Column("French (France)"), 0);
    // Pages, symbols with their libraries and pins of the sample, in the program's words.
    const int Pin = RowWithPlace(
        QStringLiteral("Connection U1 [0]\r\nSymbol: +FIELD-M1  (IEC_M3.SYM)\r\nPage 2[1]"));
    ASSERT_GE(Pin, 0);
    EXPECT_EQ(View->model()->index(Pin, Src).data().toString(), QStringLiteral("U1"));
    EXPECT_GE(RowWithPlace(QStringLiteral("Symbol: -S0  (IEC_ESTOP.SYM)\r\nPage 3[2]")), 0);
    EXPECT_GE(RowWithPlace(QStringLiteral("Page 1[0]")), 0);
    // The cell's own text is not its hint: it starts with a parenthesis, while the hint of the
    // same cell starts with "Connection".
    EXPECT_TRUE(View->model()->index(Pin, Place).data().toString().startsWith(u'('));
    // Equal texts of several places share a row.
    bool Joined = false;
    for (int Row = 0; Row < View->model()->rowCount(); ++Row)
        Joined = Joined || View->model()
                               ->index(Row, Place)
                               .data(Qt::ToolTipRole)
                               .toString()
                               .startsWith(QStringLiteral("(Varies) ("));
    EXPECT_TRUE(Joined);

    // The eye of a text on a page is enabled.
    View->scrollTo(View->model()->index(Pin, Place));
    View->clearSelection();
    View->setCurrentIndex(QModelIndex());
    QCoreApplication::processEvents();
    TGui Pictures(qEnvironmentVariable("MRL_PROGRAM_DIR") + QStringLiteral("/Images"));
    const int Eye = translation::TCustomTranslationGrid::EyeImageIndex;
    const QImage Shown = translationtest::CellCorner(*View, View->model()->index(Pin, Place));
    EXPECT_EQ(Shown,
              translationtest::OnCellBackground(*View, Pictures.SmallImagelist()->Image(Eye)));
    // The second comparison shows that the test can tell the enabled eye from the disabled one; if
    // both pictures looked alike, the first would prove nothing.
    EXPECT_NE(Shown,
              translationtest::OnCellBackground(*View, Pictures.SmallDisabledImages.Image(Eye)));
    translationtest::Screenshot(Form, QStringLiteral("translation_grid_sample"));

    // A click on the place shows its page in the project window.
    const QPoint At = View->visualRect(View->model()->index(Pin, Place)).center();
    QWidget* Viewport = View->viewport();
    // Qt item views get their mouse events through the viewport, so both events go there, at the
    // same point. The release carries NoButton as its state, since by then the left button is no
    // longer held.
    QMouseEvent Press(QEvent::MouseButtonPress, At, Viewport->mapToGlobal(At), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Viewport, &Press);
    QMouseEvent Release(QEvent::MouseButtonRelease, At, Viewport->mapToGlobal(At), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Viewport, &Release);
    QCoreApplication::processEvents();
    // SetUp made the first page active, so page "2" can be the result of the click alone.
    EXPECT_EQ(S::IKvnPage(S::IKvnDocument(Document).Get_ActivePage()).Get_PageNumber(),
              QStringLiteral("2"));
}

} // namespace
