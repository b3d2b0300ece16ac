// The component wizard's window driven page by page on the real component database.

#include "wizard/FormWizardComp.h"
#include "cadfile/RegisterCadFile.h"
#include "dialogs/SymbolWizard.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "library/gui/PreviewItems.h"
#include "main/docwindow/tests/DocWindowTestHost.h"
#include "model/tests/ModelTestSupport.h"
#include "platform/rtl/Classes.h"
#include "uicore/Dialogs.h"
#include "wizard/WizardSymbolMenu.h"
#include "wizard/tests/WizardDbFixture.h"
#include "wizard/tests/WizardFormFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>

namespace {

// Follows one new article from the start page to the written database row. The clicks act
// synchronously, so StateProcess can be read straight after each one. The order matters: each
// page's button only leads on from the page before it.
TEST_F(WizardForm, ANewArticleIsWrittenPageByPage)
{
    TFormWizardComp& f = Open();
    ASSERT_FALSE(f.CloseDueToOnDatabase());
    EXPECT_EQ(f.StateProcess(), SPStart);
    Find<QPushButton>("ButtonNew")->click();
    EXPECT_EQ(f.StateProcess(), SPSelectArticle);
    auto* next = Find<QPushButton>("ButtonGoToBuild");
    // Next stays disabled while article and type are both empty. A type alone is enough to enable
    // it, because the article is then filled from the type, which the article field shows on the
    // next page.
    EXPECT_FALSE(next->isEnabled());
    // An empty article takes the type.
    Find<QLineEdit>("EditCompType")->setText(QStringLiteral("XY"));
    EXPECT_TRUE(next->isEnabled());
    next->click();
    EXPECT_EQ(f.StateProcess(), SPMaualBuild);
    EXPECT_EQ(Find<QLineEdit>("EditCompArt")->text(), QStringLiteral("XY"));

    // The reference letter box offers the 17 letters; "K" goes into the reference id.
    auto* letters = Find<QComboBox>("ComboBoxRefHelper");
    // The count is one more than the 17 letters, so an entry's index must be looked up by its text
    // and not worked out from the letter's position.
    ASSERT_EQ(letters->count(), 18);
    const int k = letters->findText(QStringLiteral("K"));
    letters->setCurrentIndex(k);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is emitted by hand to let the letter reach the reference id.
    emit letters->activated(k);
    EXPECT_EQ(Find<QLineEdit>("EditComponentName")->text(), QStringLiteral("K"));

    // A symbol file that cannot be loaded is refused with its name.
    EXPECT_FALSE(f.TakeSymbolFile(QStringLiteral("/nowhere/NOSUCH.SYM"), -1));
    ASSERT_FALSE(Boxes.isEmpty());
    EXPECT_TRUE(Boxes.last().contains(QStringLiteral("NOSUCH")));
    EXPECT_EQ(Find<QListWidget>("ListViewSymbols")->count(), 0);

    // The mechanical page, then without single-line, panel and further symbol pages the field
    // view.
    Find<QPushButton>("ButtonForwardToMec")->click();
    EXPECT_EQ(f.StateProcess(), SPMec);
    Find<QPushButton>("ButtonForwardToOthers")->click();
    EXPECT_EQ(f.StateProcess(), SPFieldView);
    // Back has to skip the same pages that forward skipped, so it lands on the mechanical page.
    // The second forward click restores the field view for the rest of the test.
    Find<QPushButton>("ButtonFieldViewBack")->click();
    EXPECT_EQ(f.StateProcess(), SPMec);
    Find<QPushButton>("ButtonForwardToOthers")->click();

    // One value of the field view: its label turns black, and it is written.
    const auto& entries = f.MyComponent().AllOtherMappedFieldsProcessedLast;
    // The edit boxes of the field view are named by their index in this vector, so the index of
    // DESCR is needed to find its box. The -1 stays when no entry matches, and the assertion then
    // stops the test before a widget name is built from it.
    int descr = -1;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].FMappedDBFieldName == QLatin1String("DESCR"))
            descr = int(i);
    ASSERT_GE(descr, 0);
    auto* edit = Form->findChild<QComboBox*>(QStringLiteral("FieldViewEdit%1").arg(descr));
    ASSERT_TRUE(edit);
    edit->setEditText(QStringLiteral("Made by the wizard"));
    // FieldViewNext is called directly instead of through its button so that its result can be
    // asserted. It writes the record, and the errors of that update are printed if it fails.
    ASSERT_TRUE(f.FieldViewNext()) << f.LastUpdate().Errors.join(u'\n').toStdString();
    EXPECT_EQ(f.StateProcess(), SPFinish);
    const QJsonObject row = RowOf(QStringLiteral("XY"));
    EXPECT_EQ(row["TYP"].toString(), "XY");
    EXPECT_EQ(row["REFID"].toString(), "K");
    EXPECT_EQ(row["CWCODE"].toString(), "N");
    EXPECT_EQ(row["DESCR"].toString(), "Made by the wizard");
    // A field left unfilled must be written as null. A column missing from the row would give an
    // undefined value, for which isNull is false, so this also proves that the column was read.
    EXPECT_TRUE(row["MAKER"].isNull());

    // Finish returns to the start page; Edit then starts from the article just finished.
    Find<QPushButton>("ButtonFinish")->click();
    EXPECT_EQ(f.StateProcess(), SPStart);
    Find<QPushButton>("ButtonEdit")->click();
    EXPECT_EQ(Find<QLineEdit>("EditCompArt")->text(), QStringLiteral("XY"));
}

TEST_F(WizardForm, AnArticleLongerThanItsFieldKeepsThePage)
{
    // The article field holds 30 characters.
    TFormWizardComp& f = Open();
    Find<QPushButton>("ButtonNew")->click();
    // One character more than the field holds, so this is the smallest length that must be
    // refused; the cut to 30 below is the largest that must pass.
    const String article(31, u'A');
    Find<QLineEdit>("EditCompArt")->setText(article);
    Boxes.clear();
    EXPECT_FALSE(f.ArticleNext());
    EXPECT_EQ(f.StateProcess(), SPSelectArticle);
    // Comparing the whole list proves that exactly one box appeared. Its text is the field name,
    // the language text and then the field with the refused value.
    EXPECT_EQ(Boxes, QStringList{QStringLiteral("ARTNO") + GetLanguageText(4169) +
                                 QStringLiteral("ARTNO = ") + article});
    Boxes.clear();
    Find<QLineEdit>("EditCompArt")->setText(article.left(30));
    EXPECT_TRUE(f.ArticleNext());
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

TEST_F(WizardForm, AnExistingArticleIsEditedOnYesOnly)
{
    TFormWizardComp& f = Open();
    Find<QPushButton>("ButtonNew")->click();
    Find<QLineEdit>("EditCompArt")->setText(QStringLiteral("BRA-KA1002"));
    // Answer is what the fixture gives to the question about the existing article. With 2 the
    // wizard stays on the article page; with 1 it loads the record and switches to edit mode.
    Answer = 2;
    EXPECT_FALSE(f.ArticleNext());
    EXPECT_EQ(f.StateProcess(), SPSelectArticle);
    Answer = 1;
    ASSERT_TRUE(f.ArticleNext());
    EXPECT_EQ(WizardState().CurrentWizardMode, wm_Edit);
    ASSERT_EQ(f.MyComponent().SymbData.size(), 1u);
    EXPECT_EQ(f.MyComponent().SymbData[0].SymLibFileName, QStringLiteral("KA"));
    // The symbol of the record is not in any library here: it shows red.
    auto* list = Find<QListWidget>("ListViewSymbols");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->background().color(), QColor(Qt::red));
    // Selected, it offers its entry text for editing; the edited entry is taken apart.
    f.SelectSymbol(0);
    auto* edit = Find<QPushButton>("ButtonCorrect");
    ASSERT_FALSE(edit->isHidden());
    edit->click();
    EXPECT_EQ(Find<QPlainTextEdit>("MemoCorrect")->toPlainText(), QStringLiteral("KA"));
    // The text before the bracket becomes the sub name and keeps its case, the library name inside
    // is put in capitals, and the number after the section sign is the shown state: x1, KB and 2.
    // The escape takes exactly four hex digits, so the last 2 is a character of its own.
    f.AcceptCorrection(QStringLiteral("x1(kb\u00a72)"));
    EXPECT_EQ(f.MyComponent().SymbData[0].SymLibFileName, QStringLiteral("KB"));
    EXPECT_EQ(f.MyComponent().SymbData[0].SymbolSubName, QStringLiteral("x1"));
    EXPECT_EQ(f.MyComponent().SymbData[0].SymbolShownState, 2);

    // A second Next on the same article keeps what the user changed.
    f.MyComponent().FCompName = QStringLiteral("changed");
    // The stored record has one symbol, so clearing the list makes a reload visible: if the second
    // Next read the record again, the list would no longer be empty.
    f.MyComponent().SymbData.clear();
    Find<QPushButton>("ButtonBackToChooseSelectArticle")->click();
    ASSERT_TRUE(f.ArticleNext());
    EXPECT_TRUE(f.MyComponent().SymbData.empty());
}

TEST_F(WizardForm, CopyOfNeedsTwoArticles)
{
    TFormWizardComp& f = Open();
    Find<QPushButton>("ButtonCopyOf")->click();
    auto* next = Find<QPushButton>("ButtonGoToBuild");
    Find<QLineEdit>("EditCompArt2")->setText(QStringLiteral("DEL-K1001"));
    // The leading blank must not make this a different article: it still equals the source, so
    // Next stays disabled. EditCompArt2 holds the source and EditCompArt the new article.
    Find<QLineEdit>("EditCompArt")->setText(QStringLiteral(" DEL-K1001"));
    EXPECT_FALSE(next->isEnabled());
    Find<QLineEdit>("EditCompArt")->setText(QStringLiteral("COPY-9"));
    ASSERT_TRUE(next->isEnabled());
    next->click();
    EXPECT_EQ(f.StateProcess(), SPMaualBuild);
    EXPECT_EQ(f.MyComponent().SymbData.size(), 1u);
    // The record is written without a call to MecNext and without touching any field, so the
    // values compared below can only come from the source article.
    f.SymbolNext();
    ASSERT_TRUE(f.FieldViewNext()) << f.LastUpdate().Errors.join(u'\n').toStdString();
    const QJsonObject copy = RowOf(QStringLiteral("COPY-9"));
    const QJsonObject source = RowOf(QStringLiteral("DEL-K1001"));
    for (const char* field : {"DESCR", "MAKER", "SYMBOL", "PINS"})
        EXPECT_EQ(copy[field], source[field]) << field;
}

TEST_F(WizardForm, ClosesWhenTheDatabaseIsOffOrReadOnly)
{
    // Off: the program's switch; read-only: the database library refuses changes.
    struct TWritableAgain {
        // The read-only switch outlives the form. The destructor resets it even when a failed
        // assertion leaves the test early, so later tests can write again.
        ~TWritableAgain() { kvndbdlg::SetDBReadOnly(false); }
    } writableAgain;
    for (const bool off : {true, false}) {
        // The two switches are set against each other, so each pass has one reason to refuse:
        // first the database is off but writable, then it is on but read-only.
        SettingsProcessState().DatabaseOnFlag = !off;
        kvndbdlg::SetDBReadOnly(!off);
        Boxes.clear();
        // A refused wizard must not touch the saved work. The marker keeps a missing file apart
        // from an empty one, so creating the file would be noticed as well as changing it.
        const QByteArray before = QFile::exists(Dir.File("WizardComp.ini"))
                                      ? Dir.Read("WizardComp.ini")
                                      : QByteArray("<none>");
        TFormWizardComp& f = Open();
        EXPECT_TRUE(f.CloseDueToOnDatabase()) << off;
        ASSERT_FALSE(Boxes.isEmpty()) << off;
        EXPECT_EQ(Boxes.first(), GetLanguageText(4140) + GetLanguageText(off ? 4188 : 4189));
        // The close was posted to the event loop.
        QApplication::processEvents();
        EXPECT_FALSE(f.isVisible()) << off;
        EXPECT_EQ(QFile::exists(Dir.File("WizardComp.ini")) ? Dir.Read("WizardComp.ini")
                                                            : QByteArray("<none>"),
                  before);
        // The form is destroyed before the next pass opens another one; the reference f is not
        // valid after this.
        Form.reset();
    }
}

TEST_F(WizardForm, WorkIsSavedAndContinued)
{
    {
        // The inner block ends the first window and the reference to it before the second is
        // opened, so whatever the second one shows comes from the kept work.
        TFormWizardComp& f = Open();
        Find<QPushButton>("ButtonNew")->click();
        Find<QLineEdit>("EditCompArt")->setText(QStringLiteral("LATER-1"));
        Find<QPushButton>("ButtonGoToBuild")->click();
        EXPECT_EQ(f.StateProcess(), SPMaualBuild);
        // A click on a step label hides the help panel; the switch is kept with the work.
        auto* help = Find<QWidget>("PanelHelp");
        ASSERT_FALSE(help->isHidden());
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        // The event is sent directly to the label, without a press before it, since the release
        // alone triggers the switch.
        QApplication::sendEvent(Find<QLabel>("LabelThird"), &release);
        EXPECT_TRUE(help->isHidden());
        f.close();
        Form.reset();
    }
    TFormWizardComp& f = Open();
    EXPECT_EQ(f.StateProcess(), SPStart);
    EXPECT_TRUE(Find<QWidget>("PanelHelp")->isHidden());
    auto* cont = Find<QPushButton>("ButtonContinue");
    ASSERT_TRUE(cont->isVisible());
    EXPECT_TRUE(Find<QLabel>("LabelContinue")->text().contains(QStringLiteral("LATER-1")));
    cont->click();
    // Continuing leads to the article page with the article filled in, not to the symbol page on
    // which the work was left.
    EXPECT_EQ(f.StateProcess(), SPSelectArticle);
    EXPECT_EQ(Find<QLineEdit>("EditCompArt")->text(), QStringLiteral("LATER-1"));
}

} // namespace

TEST_F(WizardFormSymbols, SymbolsWithPreviewsAndPins)
{
    TFormWizardComp& f = Open();
    Form->resize(900, 640);
    Shot("start");
    Find<QPushButton>("ButtonNew")->click();
    Find<QLineEdit>("EditCompArt")->setText(QStringLiteral("REL-24"));
    Find<QLineEdit>("EditCompType")->setText(QStringLiteral("Relay 24 V DC"));
    Shot("article");
    Find<QPushButton>("ButtonGoToBuild")->click();
    ASSERT_EQ(f.StateProcess(), SPMaualBuild);
    // The same file taken twice stays two entries in the list. They are combined only when the
    // record is written.
    ASSERT_TRUE(f.TakeSymbolFile(Symbol("IEC_COIL.SYM"), -1));
    ASSERT_TRUE(f.TakeSymbolFile(Symbol("IEC_CO.SYM"), -1));
    ASSERT_TRUE(f.TakeSymbolFile(Symbol("IEC_CO.SYM"), -1));
    // This refers to the vector itself and not to an element, so it stays usable while entries are
    // added, moved and deleted below.
    auto& symbols = f.MyComponent().SymbData;
    ASSERT_EQ(symbols.size(), 3u);
    EXPECT_GT(symbols[0].NumberOfConnectionPoints, 0);
    auto* list = Find<QListWidget>("ListViewSymbols");
    ASSERT_EQ(list->count(), 3);
    EXPECT_NE(list->item(0)->background().color(), QColor(Qt::red));

    // The coil's connections in the grid; a name typed into a row is stored in the pin text.
    f.SelectSymbol(0);
    auto* grid = Find<QTableWidget>("StringGridPins");
    ASSERT_FALSE(grid->isHidden());
    ASSERT_EQ(grid->rowCount(), symbols[0].NumberOfConnectionPoints);
    // Column 0 is the pin name and column 1 its text, which is put in square brackets behind the
    // name: A1 and coil give A1[coil]. Only the start is compared because the other pins follow.
    grid->item(0, 0)->setText(QStringLiteral("A1"));
    grid->item(0, 1)->setText(QStringLiteral("coil"));
    EXPECT_TRUE(symbols[0].PinDataStr().startsWith(QStringLiteral("A1[coil]")))
        << symbols[0].PinDataStr().toStdString();
    EXPECT_EQ(grid->item(0, 2)->checkState(), Qt::Checked);
    // A pin text in list notation is shown as text and edited as text.
    symbols[0].SetPinDataStr(QStringLiteral("A1..A2"));
    // The pin text was changed behind the window's back, so the entry is selected again to make
    // the window choose between grid and text.
    f.SelectSymbol(0);
    EXPECT_TRUE(grid->isHidden());
    ASSERT_FALSE(Find<QPushButton>("ButtonCorrect")->isHidden());
    f.SelectSymbol(0);
    // A plain comma list can be split into rows again: A1 with its text goes to row 0 and A2 to
    // row 1, so the grid returns.
    f.AcceptCorrection(QStringLiteral("A1[coil],A2"));
    f.SelectSymbol(0);
    EXPECT_FALSE(grid->isHidden());
    EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("A2"));
    Find<QLineEdit>("EditComponentName")->setText(QStringLiteral("K"));
    Shot("symbols");

    // Copy and drag order: the copy follows its original, the first moved onto the third.
    f.DuplicateEntry(0);
    ASSERT_EQ(symbols.size(), 4u);
    // The moved entry lands before the target. Coil, copy, contact, contact becomes copy, coil,
    // contact, contact, so index 1 is still a coil. Deleting index 0 twice then removes both coils
    // and leaves the two contacts.
    f.MoveEntry(0, 2);
    EXPECT_TRUE(symbols[1].SymLibFileName.endsWith(QStringLiteral("IEC_COIL.SYM")));
    f.DeleteSymbolEntry(0);
    f.DeleteSymbolEntry(0);
    ASSERT_EQ(symbols.size(), 2u);
    EXPECT_FALSE(Find<QPushButton>("ButtonDeleteKVNSymbol")->isEnabled());

    f.SymbolNext();
    ASSERT_EQ(f.StateProcess(), SPMec);
    ASSERT_TRUE(f.MecNext());
    ASSERT_EQ(f.StateProcess(), SPFieldView);
    Shot("fieldview");
    ASSERT_TRUE(f.FieldViewNext()) << f.LastUpdate().Errors.join(u'\n').toStdString();
    const QJsonObject row = RowOf(QStringLiteral("REL-24"));
    // The two remaining equal entries are written as one name with a count, without folder or
    // extension.
    EXPECT_EQ(row["SYMBOL"].toString(), "IEC_CO#2");
    EXPECT_EQ(row["REFID"].toString(), "K");
    Shot("finish");
}

TEST_F(WizardFormSymbols, TheSymbolMenuOffersTheSetsOfTheArticleGroup)
{
    // The set holds three symbols, since #2 stands for two contacts. The pin groups are separated
    // by semicolons and belong to the symbols in order, so the first contact gets 11,12,14. The
    // script prints an empty object, which is what the comparison expects.
    ASSERT_EQ(Python("c.execute(\"INSERT INTO Parts (ARTNO,MENULINK,SYMBOL,PINS,TYP) VALUES "
                     "('SET-1','T9','IEC_COIL;IEC_CO#2','A1,A2;11,12,14;21,22,24','Relay')\")\n"
                     "c.commit()\nprint('{}')"),
              QJsonObject());
    // Names the menu gives are looked for in the symbol library.
    ASSERT_TRUE(Defs());
    Defs()->SetLibraries(lt_Symbol, ProgramFolder() + QStringLiteral("Symbols"));
    TFormWizardComp& f = Open();
    Find<QPushButton>("ButtonNew")->click();
    Find<QLineEdit>("EditCompArt")->setText(QStringLiteral("NEW-SET"));
    // The code equals the MENULINK of the inserted article, which is how the menu finds that
    // article's set.
    Find<QLineEdit>("EditTableCode")->setText(QStringLiteral("T9"));
    Find<QPushButton>("ButtonGoToBuild")->click();
    ASSERT_EQ(f.StateProcess(), SPMaualBuild);
    auto* lockUp = Find<QCheckBox>("CheckBoxKVNTYPELockUpMode");
    EXPECT_TRUE(lockUp->isEnabled() && lockUp->isChecked());

    // The group view: the chosen article's whole set with its pins.
    {
        // The answerer has to exist before the click, because the menu is shown and answered while
        // the click is still running.
        TAnswerOnShow<TFormCompWizSymbMenu> answer([](TFormCompWizSymbMenu& AMenu) {
            AMenu.SelectRow(1);
            AMenu.TakeMenuChoice();
        });
        Find<QPushButton>("ButtonChooseSymbolFromSymbolMenu")->click();
        ASSERT_EQ(answer.Answered, 1);
    }
    auto& symbols = f.MyComponent().SymbData;
    ASSERT_EQ(symbols.size(), 3u);
    EXPECT_EQ(symbols[0].SymLibFileName, QStringLiteral("IEC_COIL"));
    EXPECT_EQ(symbols[2].SymLibFileName, QStringLiteral("IEC_CO"));
    EXPECT_EQ(symbols[1].PinDataStr(), QStringLiteral("11,12,14"));
    EXPECT_EQ(f.LastUsedTableCode(), QStringLiteral("T9"));

    // The single view: one symbol replaces the selected record.
    {
        TAnswerOnShow<TFormCompWizSymbMenu> answer([](TFormCompWizSymbMenu& AMenu) {
            AMenu.SetGroupView(false);
            AMenu.SelectRow(1);
            AMenu.TakeMenuChoice();
        });
        // The selection decides which record is replaced. Index 2 was a contact and becomes the
        // coil, while the number of entries stays at three.
        f.SelectSymbol(2);
        Find<QPushButton>("ButtonKVNTypeReplace")->click();
        ASSERT_EQ(answer.Answered, 1);
    }
    ASSERT_EQ(symbols.size(), 3u) << Boxes.join(u'\n').toStdString();
    EXPECT_EQ(symbols[2].SymLibFileName, QStringLiteral("IEC_COIL"));
    EXPECT_GT(symbols[2].NumberOfConnectionPoints, 0);

    // Cancelled: nothing changes.
    {
        TAnswerOnShow<TFormCompWizSymbMenu> answer(
            [](TFormCompWizSymbMenu& AMenu) { AMenu.reject(); });
        Find<QPushButton>("ButtonChooseSymbolFromSymbolMenu")->click();
    }
    EXPECT_EQ(symbols.size(), 3u);
}

TEST_F(WizardFormSymbols, TheSymbolGeneratorAddsItsSymbolOrHandsADesignOver)
{
    // The generator remembers settings between uses, so they are reset here and again at the end
    // to keep this test independent of others.
    ResetSymbolWizardMemory();
    doctest::TSpyHost host;
    SetDocWindowHost(&host);
    auto window = std::make_unique<TDocWindow>();
    // The answerer holds this by reference, so each step can put in its own reaction without
    // installing a new answerer. While it is empty, the dialog is handled like an ordinary box.
    std::function<void(TSymbolWizardDialog&, TDialogRequest&)> generator;
    SetDialogAnswerer([&](TDialogRequest& ARequest) {
        if (ARequest.Kind == TDialogKind::Form &&
            ARequest.FormClass == QLatin1String("TSymbolWizardDialog") && generator) {
            generator(*static_cast<TSymbolWizardDialog*>(ARequest.Form), ARequest);
            return;
        }
        Boxes.append(ARequest.Text);
        ARequest.Result = 1;
    });
    // The form is built here and not with Open because it needs the window and its drawing to hand
    // a design over.
    Form = std::make_unique<TFormWizardComp>(nullptr, window->Drawing(), window.get());
    Form->show();
    TFormWizardComp& f = *Form;
    Find<QPushButton>("ButtonNew")->click();
    Find<QLineEdit>("EditCompArt")->setText(QStringLiteral("GEN-1"));
    Find<QPushButton>("ButtonGoToBuild")->click();
    auto* button = Find<QPushButton>("ButtonOpenSymbolGenerator");
    ASSERT_FALSE(button->isHidden());

    // OK: the generated symbol joins the list with its pins.
    String code;
    generator = [&code](TSymbolWizardDialog& AForm, TDialogRequest& ARequest) {
        AForm.Sides[0].Check->click();
        // The result is copied while the dialog still exists; the list entry must carry exactly
        // this code as its file name.
        code = AForm.Result();
        ARequest.Result = 1;
    };
    button->click();
    auto& symbols = f.MyComponent().SymbData;
    ASSERT_EQ(symbols.size(), 1u) << Boxes.join(u'\n').toStdString();
    EXPECT_EQ(symbols[0].SymLibFileName, code);
    EXPECT_GT(symbols[0].NumberOfConnectionPoints, 0);
    auto* list = Find<QListWidget>("ListViewSymbols");
    ASSERT_EQ(list->count(), 1);
    EXPECT_NE(list->item(0)->background().color(), QColor(Qt::red));

    // Design: the wizard closes on its page and the window designs the symbol.
    generator = [](TSymbolWizardDialog& AForm, TDialogRequest& ARequest) {
        ASSERT_TRUE(AForm.ButtonDesignSymbol->isVisibleTo(&AForm));
        AForm.ButtonDesignSymbol->click();
        ARequest.Result = 0;
    };
    button->click();
    // This flag tells the window that a wizard is waiting for the design. It must survive the
    // closing of the form, since the reopening below depends on it and clears it.
    EXPECT_TRUE(LookedForCompWizard());
    EXPECT_FALSE(f.isVisible());
    ASSERT_TRUE(window->InDesignSymbol());
    Form.reset();

    // The design's end reopens the wizard on the symbol page with its symbol.
    ASSERT_TRUE(
        window->DesignSymbol(false, String(), QStringLiteral("#ForceClose"), nullptr, false));
    int page = -1;
    size_t count = 0;
    {
        TAnswerOnShow<TFormWizardComp> answer([&](TFormWizardComp& AForm) {
            // Page and symbol count are copied out because the reopened wizard is closed within
            // this answer and cannot be asked afterwards.
            page = AForm.StateProcess();
            count = AForm.MyComponent().SymbData.size();
            AForm.close();
        });
        ReopenComponentWizardAfterDesign(window.get());
        QCoreApplication::processEvents();
        EXPECT_EQ(answer.Answered, 1);
    }
    EXPECT_EQ(page, SPMaualBuild);
    EXPECT_EQ(count, 1u);
    EXPECT_FALSE(LookedForCompWizard());
    // Another design's end reopens nothing.
    {
        TAnswerOnShow<TFormWizardComp> answer([](TFormWizardComp& AForm) { AForm.close(); });
        ReopenComponentWizardAfterDesign(window.get());
        // Pending events are run before counting, so a wizard opened with a delay would be noticed
        // too.
        QCoreApplication::processEvents();
        EXPECT_EQ(answer.Answered, 0);
    }
    // The window goes before the host is taken away, so it never outlives the host it works with.
    window.reset();
    SetDocWindowHost(nullptr);
    ResetSymbolWizardMemory();
}
