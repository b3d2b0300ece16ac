// The window of lost translations: its place beside the importing window, kept on the screen,
// read-only cells, and the grid's settings handed from and back to the configuration.

#include "plugins/translation/gui/LostTranslations.h"
#include "plugins/translation/gui/TranslationGrid.h"

#include "plugins/translation/core/tests/TranslationFixtures.h"
#include "plugins/translation/gui/tests/ScreenshotSupport.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTableView>

namespace {

using namespace translationtest;

constexpr TLangID Danish = 1030, English = 1033;

class LostTranslationsTest : public TConfiguredTranslationTest {
protected:
    // Builds two texts, "Motor" with the English "MotorE" and "Pumpe" with "PumpeE", and gives the
    // list away by move, so the caller keeps only the returned window. These two texts are the two
    // rows the cell test expects.
    TFormLostTranslations* Show(QWidget* AOwner)
    {
        auto Texts = std::make_unique<TTexts>();
        for (const char* Value : {"Motor", "Pumpe"}) {
            TText* Text = Texts->Add();
            Text->SetValue(QString::fromUtf8(Value), true);
            Text->Translations().SetItem(English, QString::fromUtf8(Value) + u'E', true);
        }
        TLangIDList Languages;
        Languages.Assign({English});
        return ShowLostTranslations(AOwner, QStringLiteral("Lost"), std::move(Texts), Danish,
                                    Languages);
    }
};

TEST_F(LostTranslationsTest, TheWindowStandsRightOfItsOwnerAndStaysOnTheScreen)
{
    const QRect Screen = QGuiApplication::primaryScreen()->geometry();
    enum TPulled {
        None,
        Left,
        Up
    };
    // The owner is 400 wide and 300 high. Starting 300 before the right edge leaves no room beside
    // it. Starting 100 above the lower edge puts its own bottom off the screen, so a window
    // aligned to that bottom has to move up.
    const struct {
        QPoint Owner;
        TPulled Pulled;
    } Cases[] = {
        {{10, 200}, None},
        {{Screen.right() - 300, 200}, Left},
        {{10, Screen.bottom() - 100}, Up},
    };
    for (const auto& Case : Cases) {
        QWidget Owner;
        Owner.setGeometry(QRect(Case.Owner, QSize(400, 300)));
        Owner.show();
        TFormLostTranslations* Form = Show(&Owner);
        EXPECT_EQ(Form->size(), QSize(300, 400));
        EXPECT_EQ(Form->windowTitle(), QStringLiteral("Lost"));
        EXPECT_TRUE(Form->isVisible());
        const QRect Own = Owner.frameGeometry();
        const QRect Place = Form->frameGeometry();
        // QRect::right() is the last column inside, so right() + 1 is the first one outside, and 4
        // is the gap. An owner without a frame at x 10 ends at 409, and the window starts at 414.
        EXPECT_EQ(Place.left(),
                  Case.Pulled == Left ? Screen.right() + 1 - Place.width() : Own.right() + 1 + 4)
            << Case.Owner.x() << "," << Case.Owner.y();
        EXPECT_EQ(Place.bottom(), Case.Pulled == Up ? Screen.bottom() : Own.bottom())
            << Case.Owner.x() << "," << Case.Owner.y();
        EXPECT_TRUE(Screen.contains(Place));
    }
}

TEST_F(LostTranslationsTest, NoCellCanBeEditedAndTheGridsSettingsGoBack)
{
    GetTranslateConfig().App().Folders().LastImportExportFilePath = QStringLiteral("/exchange");
    QWidget Owner;
    QPointer<TFormLostTranslations> Form = Show(&Owner);
    TCustomTranslationGrid& Grid = *Form->TranslationsGridFrame;
    EXPECT_EQ(Grid.ImportExportPath(), QStringLiteral("/exchange"));
    // isVisibleTo asks whether the panel would show together with the form, so a hidden form
    // cannot make this pass.
    EXPECT_FALSE(Grid.PanelBottom->isVisibleTo(Form));
    ASSERT_EQ(Grid.StringGrid->model()->rowCount(), 2);
    Screenshot(Form, QStringLiteral("translation_lost_translations"));
    for (int Col = 0; Col < Grid.StringGrid->model()->columnCount(); ++Col) {
        Grid.StringGrid->setCurrentIndex(Grid.StringGrid->model()->index(0, Col));
        // Each column is tried in two ways: through the grid's own edit mode, and through the
        // view's edit(), which would create a line edit below the table.
        Grid.SetEditMode(true);
        EXPECT_FALSE(Grid.EditMode()) << Col;
        Grid.StringGrid->edit(Grid.StringGrid->currentIndex());
        EXPECT_EQ(Grid.StringGrid->findChild<QLineEdit*>(), nullptr) << Col;
    }
    Grid.SetImportExportPath(QStringLiteral("/elsewhere"));
    // Nothing but the deletion stands between setting the path and reading the configuration, so
    // destroying the window has to write it back.
    delete Form.data();
    EXPECT_EQ(GetTranslateConfig().App().Folders().LastImportExportFilePath,
              QStringLiteral("/elsewhere"));
}

} // namespace
