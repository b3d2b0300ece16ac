// The dictionary editing window over real dictionary files: rows, target languages, imports and
// exports, the texts of other dictionaries.

#include "plugins/translation/gui/DictionaryWindow.h"
#include "plugins/translation/core/DicFileImport.h"
#include "plugins/translation/core/Dictionaries.h"
#include "plugins/translation/core/TranslationServices.h"
#include "plugins/translation/core/TranslationsFiler.h"
#include "plugins/translation/core/tests/TranslationFixtures.h"
#include "plugins/translation/gui/RichTextTools.h"
#include "plugins/translation/gui/TranslationFrame.h"
#include "plugins/translation/gui/TranslationGrid.h"
#include "plugins/translation/gui/tests/BoxAnswers.h"
#include "plugins/translation/gui/tests/ScreenshotSupport.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QToolBar>

namespace {

using namespace translationtest;
using translation::TFormDictionary;

constexpr TLangID English = 1033, French = 1036, German = 1031;

// Each test starts and ends with an empty list of active dictionaries and with the exchange file
// editor replaced by a recorder. The hooks set here and in the tests are global, so they are
// cleared in TearDown, which runs even when a failed ASSERT has left the test body early.
class DictionaryWindowTest : public TConfiguredTranslationTest {
protected:
    void SetUp() override
    {
        TConfiguredTranslationTest::SetUp();
        SetActiveDictionaries(TActiveDictionaries());
        // The starter is kept outside the fixture and captures this, so it must be taken back
        // before the fixture is destroyed. It stands in for a real editor and notes the file it
        // was asked to open.
        TFrameTranslation::SetExchangeFileEditorStarter(
            [this](const String& AFile, const String&) { Started << AFile; });
    }
    void TearDown() override
    {
        // The hooks and the list go first and the base fixture last, the reverse of SetUp, so
        // nothing set here outlives what the base class has prepared.
        SetOldDictionaryImporter({});
        SetDicImportQuestions({});
        TFrameTranslation::SetExchangeFileEditorStarter({});
        SetActiveDictionaries(TActiveDictionaries());
        TConfiguredTranslationTest::TearDown();
    }
    // A dictionary file holding the values, each with a French translation "FR <value>".
    String NewDictionary(const QString& AName, TLangID AFrom, const QStringList& AValues,
                         const TLangIDArray& ATo = {French})
    {
        const String File = Dir.File(AName);
        // The file is created first and then filled through a dictionary object of its own. That
        // object ends with the function, before the caller's window opens the same file.
        TDictionaryFiler::CreateNew(File, AFrom, ATo);
        TTextDictionaryDB Dictionary;
        Dictionary.OpenFile(File, nullptr);
        for (const QString& Value : AValues) {
            TDicText* Text = Dictionary.AddText();
            Text->SetValue(Value);
            // The translation goes to the first target language whatever it is: with {German,
            // French} the text "FR Motor" stands under German and French stays empty.
            Text->Translations().SetItem(ATo.front(), QStringLiteral("FR ") + Value);
            // Reported once the value and the translation are both in place, so one call covers
            // the two changes. Tests that reopen the file rely on these rows having reached it.
            Dictionary.TextModified(*Text);
        }
        return File;
    }
    // Sorting makes the result independent of the order in which texts were added or imported; the
    // lists the tests expect must therefore be written in sorted order too.
    static QStringList Values(TFormDictionary& AWindow)
    {
        QStringList Result;
        const TDicTexts& Texts = AWindow.Dictionary().Texts();
        for (int I = 0; I < Texts.Count(); ++I)
            Result << Texts.GetItem(I)->Value();
        Result.sort();
        return Result;
    }
    // RemoveLanguage and its action go by the current column, so tests call this before either.
    // The cell is taken from row 0, which means that the dictionary must hold at least one text.
    static void GoToColumn(TFormDictionary& AWindow, int ACol)
    {
        QTableView* View = AWindow.TranslationGridFrame->StringGrid;
        View->setCurrentIndex(View->model()->index(0, ACol));
    }

    // Filled by the starter hook from SetUp; a test that checks several exports must clear it
    // between them.
    QStringList Started;
};

// Shown, the window holds its whole tool bar, and the text columns share the view's width, each
// wide enough for its header.
TEST_F(DictionaryWindowTest, ShownTheBarAndTheColumnsFit)
{
    TFormDictionary Window(
        nullptr, NewDictionary(QStringLiteral("shown.mdb"), English, {"Motor"}, {German, French}));
    Window.show();
    // Lets the pending show and layout events run; before that the widths read below would not be
    // the final ones.
    QApplication::processEvents();
    const QToolBar* Bar = Window.TranslationGridFrame->ToolBarDictionary;
    // This is the object name Qt itself gives the button that opens a tool bar's overflow. It may
    // not exist at all, so a missing button and a hidden one both count as "everything fits".
    const auto* More = Bar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button"));
    EXPECT_TRUE(!More || !More->isVisible()) << "buttons in the overflow menu";
    const QTableView* View = Window.TranslationGridFrame->StringGrid;
    const QFontMetrics Metrics(View->horizontalHeader()->font());
    int Used = 0;
    for (int Col = 0; Col < View->model()->columnCount(); ++Col) {
        Used += View->columnWidth(Col);
        const String Header = View->model()->headerData(Col, Qt::Horizontal).toString();
        if (!Header.isEmpty()) {
            EXPECT_GE(View->columnWidth(Col), Metrics.horizontalAdvance(Header))
                << Header.toStdString();
        }
    }
    // The tolerance leaves 4 pixels for each column and 8 more for the view: with three columns
    // the sum may fall 20 pixels short of the viewport.
    EXPECT_GE(Used, View->viewport()->width() - 4 * View->model()->columnCount() - 8)
        << "the columns leave the view's width unused";
}

// Walks one dictionary from one target language to two and back. The steps build on each other:
// French alone cannot go, German is added, is refused as a duplicate, is kept while it holds a
// translation and goes once it is empty.
TEST_F(DictionaryWindowTest, TargetLanguagesComeAndGoButTheLastStays)
{
    TFormDictionary Window(nullptr, NewDictionary(QStringLiteral("a.mdb"), English, {"Motor"}));
    TCustomTranslationGrid* Grid = Window.TranslationGridFrame;
    QAction* Remove = Grid->Action(QStringLiteral("ActionRemoveLanguage"));
    GoToColumn(Window, Grid->LanguageToColumn(French));
    // The state of the actions is read right after the column changes, so the refresh is asked for
    // by hand instead of being left to the event loop.
    Grid->UpdateActions();
    EXPECT_TRUE(Remove->isVisible());
    EXPECT_FALSE(Remove->isEnabled());
    try {
        // The call goes past the disabled action to show that the method refuses by itself, with
        // an exception and not a message box.
        Window.RemoveLanguage();
        ADD_FAILURE() << "the last language went";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Cannot remove all languages"));
    }

    // Takes the place of the language dialog. It stays set, so the second AddLanguage below is
    // offered German again and has to report it as present already.
    Window.OnAskLanguage = [] { return German; };
    Window.AddLanguage();
    ASSERT_EQ(Window.Dictionary().TranslationsLanguages().Count(), 2);
    EXPECT_GE(Grid->LanguageToColumn(German), 0);
    GoToColumn(Window, Grid->LanguageToColumn(French));
    Grid->UpdateActions();
    EXPECT_TRUE(Remove->isEnabled());
    {
        // The answering object polls with a timer that runs inside the message box's own event
        // loop, so it has to exist before the call that shows the box. Without given answers it
        // clicks the first button.
        TBoxAnswers Answers;
        Window.AddLanguage();
        EXPECT_EQ(Answers.Messages, QStringList({TlGetLanguageText(45099)}));
    }
    // A column with translations stays; an empty one goes after the question.
    Window.Dictionary().Texts().GetItem(0)->Translations().SetItem(German, QStringLiteral("Motor"));
    // The translation was set in the dictionary directly, past the grid. The grid is rebuilt so
    // that its columns match before the German one is looked up.
    Grid->InitView();
    GoToColumn(Window, Grid->LanguageToColumn(German));
    {
        TBoxAnswers Answers;
        Window.RemoveLanguage();
        EXPECT_EQ(Answers.Messages, QStringList({TlGetLanguageText(45097)}));
    }
    Window.Dictionary().Texts().GetItem(0)->Translations().SetItem(German, String());
    Grid->InitView();
    GoToColumn(Window, Grid->LanguageToColumn(German));
    {
        // Yes is given explicitly because this box is a real question: any other answer would
        // leave two languages and fail the count below.
        TBoxAnswers Answers({QMessageBox::Yes});
        Window.RemoveLanguage();
        ASSERT_EQ(Answers.Messages.size(), 1);
        EXPECT_TRUE(Answers.Messages[0].startsWith(QStringLiteral("Remove language ")));
    }
    EXPECT_EQ(Window.Dictionary().TranslationsLanguages().Count(), 1);
    // The file was changed, not only the window.
    TTextDictionaryDB Read;
    Read.OpenFile(Window.Dictionary().Filename(), nullptr);
    EXPECT_EQ(Read.TranslationsLanguages().Count(), 1);
}

TEST_F(DictionaryWindowTest, NewRowsTakeAFreeNameAndAnUntouchedOneGoesWithoutAQuestion)
{
    const String NewText = TlGetLanguageText(45101);
    TFormDictionary Window(nullptr, NewDictionary(QStringLiteral("a.mdb"), English, {"Motor"}));
    Window.show();
    TCustomTranslationGrid* Grid = Window.TranslationGridFrame;
    // Edit mode is left first so that the value is read from the text and not while its cell is
    // still being edited. With no row selected the result is an empty string.
    const auto Current = [Grid] {
        Grid->SetEditMode(false);
        return Grid->SelectedText() ? Grid->SelectedText()->Value() : String();
    };
    Window.AddRecord();
    EXPECT_EQ(Current(), NewText);
    // The plain name is taken by the first new row, so the second one gets the number 1 after it.
    Window.AddRecord();
    EXPECT_EQ(Current(), NewText + QStringLiteral(" 1"));
    EXPECT_EQ(Values(Window), QStringList({"Motor", NewText, NewText + QStringLiteral(" 1")}));
    // Only a row still named "new text" without translations is new: the other asks.
    {
        // The current row is "new text 1" by now, which no longer bears the plain name, hence the
        // question. No keeps it, and the later checks count on it still being there.
        TBoxAnswers Answers({QMessageBox::No});
        Window.RemoveRecord();
        EXPECT_EQ(Answers.Messages, QStringList({TlGetLanguageText(45112)}));
    }
    ASSERT_TRUE(Grid->GotoTextValue(NewText));
    {
        // No question is expected here, but the object is still needed: it would record a box and
        // close it, where otherwise the test would hang in the box's loop.
        TBoxAnswers Answers;
        Window.RemoveRecord();
        EXPECT_TRUE(Answers.Messages.isEmpty());
    }
    EXPECT_EQ(Values(Window), QStringList({"Motor", NewText + QStringLiteral(" 1")}));
    TTextDictionaryDB Read;
    Read.OpenFile(Window.Dictionary().Filename(), nullptr);
    // Three rows less the untouched one: "Motor" and the numbered row are left in the file as
    // well.
    EXPECT_EQ(Read.Texts().Count(), 2);
}

// Runs four imports into the same window. The two refused ones come first, while the window holds
// just "Motor", so any text they let through would show at once.
TEST_F(DictionaryWindowTest, ImportsAddUnknownTextsOfTheSameSourceLanguageOnly)
{
    TFormDictionary Window(nullptr, NewDictionary(QStringLiteral("a.mdb"), English, {"Motor"}));
    // Makes a dictionary with the given source language and saves it as an exchange file, the form
    // in which the window can read it. AName serves for both files, so it must differ between
    // calls.
    const auto Exported = [this](const QString& AName, TLangID ASource,
                                 const QStringList& AValues) {
        TTextDictionaryDB Other;
        Other.OpenFile(NewDictionary(AName + QStringLiteral(".mdb"), ASource, AValues), nullptr);
        const String File = Dir.File(AName + QStringLiteral(".KVN-TXF"));
        Other.SaveToFile(File, nullptr);
        return File;
    };
    // Another source language changes nothing and says so.
    {
        const String German_ = Exported(QStringLiteral("de"), German, {"Schalter"});
        // The hook refers to a variable of this block. It must not be called after the block ends,
        // which is why each later part sets a new hook before its own Import.
        Window.OnAskImportFile = [&] { return German_; };
        TBoxAnswers Answers;
        Window.Import();
        ASSERT_EQ(Answers.Messages.size(), 1);
        EXPECT_TRUE(Answers.Messages[0].startsWith(QStringLiteral("Cannot import texts in ")));
        EXPECT_EQ(Values(Window), QStringList({"Motor"}));
    }
    // An old dictionary file tells no language, so it is refused too.
    {
        // The conversion's questions are answered in code, with English as the source language.
        // The languages chosen here match the window's, and the import is refused all the same.
        TDicImportQuestions Questions;
        Questions.AskLanguages = [](QWidget*, const String&, const QStringList&) {
            return TLangIDArray{English, German};
        };
        Questions.SelectDictionaries = [](QWidget*, const String&, const TLangIDArray&, bool&) {
            return TLangIDArray{English};
        };
        SetDicImportQuestions(std::move(Questions));
        SetOldDictionaryImporter(
            [](QWidget* AOwner, const String& AFile, bool& ACancelled, IProgressManager*) {
                return TDicFileImport::LoadFromDICFileOneNewFile(AOwner, AFile, ACancelled);
            });
        // Two language names, a separator line and one pair, "Lamp" with "Lampe". "Lamp" must not
        // get in here: the exchange file below brings it again and expects it to count as new.
        Dir.Write(QStringLiteral("old.DIC"), "engelsk\r\ntysk\r\n|\r\nLamp\r\nLampe\r\n");
        const String Old = Dir.File(QStringLiteral("old.DIC"));
        Window.OnAskImportFile = [&] { return Old; };
        TBoxAnswers Answers;
        Window.Import();
        ASSERT_EQ(Answers.Messages.size(), 1);
        EXPECT_TRUE(Answers.Messages[0].startsWith(QStringLiteral("Cannot import texts in ")))
            << Answers.Messages[0].toStdString();
        EXPECT_EQ(Values(Window), QStringList({"Motor"}));
    }
    // A dictionary's exchange file and a workbook add what is unknown without asking.
    const String FromDictionary = Exported(QStringLiteral("en"), English, {"Motor", "Lamp"});
    // The workbook is written from another dictionary's table, so its columns are laid out as the
    // program itself lays them out.
    TTextDictionaryDB Sheet;
    Sheet.OpenFile(NewDictionary(QStringLiteral("sheet.mdb"), English, {"Fuse"}), nullptr);
    const String Workbook =
        WriteTableToExcel(Dir.File(QStringLiteral("sheet.xlsx")), Sheet.ExcelTable(), false,
                          QStringLiteral("Dictionary"));
    for (const String& File : {FromDictionary, Workbook}) {
        Window.OnAskImportFile = [&] { return File; };
        TBoxAnswers Answers;
        Window.Import();
        // Only the report.
        ASSERT_EQ(Answers.Messages.size(), 1) << File.toStdString();
        // The exchange file brings "Motor" and "Lamp", of which "Motor" is known; the workbook
        // brings "Fuse" alone. Each therefore reports one added text.
        EXPECT_TRUE(Answers.Messages[0].startsWith(QStringLiteral("1 texts added")))
            << Answers.Messages[0].toStdString();
    }
    EXPECT_EQ(Values(Window), QStringList({"Fuse", "Lamp", "Motor"}));
}

TEST_F(DictionaryWindowTest, ExportWritesAKnownKindOfFileOnlyAndNamesAnUnknownOne)
{
    TFormDictionary Window(nullptr, NewDictionary(QStringLiteral("a.mdb"), English, {"Motor"}));
    // Written tells whether the file appears, Editor whether it is handed to the exchange file
    // editor. A workbook is written but not opened there, and an unknown extension does neither.
    const struct {
        QString Name;
        bool Written;
        bool Editor;
    } Cases[] = {
        {QStringLiteral("out.KVN-TXF"), true, true},
        {QStringLiteral("out.xlsx"), true, false},
        {QStringLiteral("out.csv"), false, false},
    };
    for (const auto& Case : Cases) {
        const String File = Dir.File(Case.Name);
        Window.OnAskExportFile = [&] { return File; };
        // Without this the editor started for the exchange file would still be counted for the
        // workbook.
        Started.clear();
        TBoxAnswers Answers;
        Window.Export();
        EXPECT_EQ(QFile::exists(File), Case.Written) << Case.Name.toStdString();
        EXPECT_EQ(!Started.isEmpty(), Case.Editor) << Case.Name.toStdString();
        // A message and a written file exclude each other: success is silent, and a refusal names
        // the extension in capitals.
        EXPECT_EQ(Answers.Messages.isEmpty(), Case.Written) << Case.Name.toStdString();
        if (!Case.Written) {
            ASSERT_EQ(Answers.Messages.size(), 1);
            EXPECT_TRUE(Answers.Messages[0].contains(QStringLiteral("\"CSV\"")))
                << Answers.Messages[0].toStdString();
        }
    }
    // The exchange file holds the dictionary's text.
    TTranslation Read;
    Read.LoadFromFile(Dir.File(QStringLiteral("out.KVN-TXF")), nullptr);
    EXPECT_TRUE(Read.IsTextsLoadedFromDictionaryTXF());
    ASSERT_EQ(Read.TextCount(), 1);
    EXPECT_EQ(Read.GetText(0)->Value(), QStringLiteral("Motor"));
}

TEST_F(DictionaryWindowTest, ALanguageCannotBeAddedWhileAnotherProgramHoldsTheFile)
{
    TFormDictionary Window(nullptr, NewDictionary(QStringLiteral("a.mdb"), English, {"Motor"}));
    {
        // The block ends the connection object and its query before removeDatabase is called; Qt
        // wants no user of a connection left when it is removed.
        QSqlDatabase Other =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        Other.setDatabaseName(Window.Dictionary().Filename());
        Other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        ASSERT_TRUE(Other.open());
        QSqlQuery Hold(Other);
        // An exclusive SQLite transaction keeps other connections from writing until the rollback.
        // The ASSERT matters: without the lock the language would simply be added and the test
        // would show nothing.
        ASSERT_TRUE(Hold.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        Window.OnAskLanguage = [] { return German; };
        try {
            Window.AddLanguage();
            ADD_FAILURE() << "added while held";
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message(), TlGetLanguageText(45100));
        }
        Hold.exec(QStringLiteral("ROLLBACK"));
        Other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    // The refusal leaves the window's own list of languages as it was, so memory and file still
    // agree.
    EXPECT_EQ(Window.Dictionary().TranslationsLanguages().Count(), 1);
}

// Three active dictionaries cover the cases of the merge dialog: the window's own one, one with
// the same source language and one with another.
TEST_F(DictionaryWindowTest, TheCheckedDictionariesTextsAreTakenOver)
{
    const String Own = NewDictionary(QStringLiteral("own.mdb"), English, {"Motor"});
    const String Usable = NewDictionary(QStringLiteral("usable.mdb"), English, {"Lamp", "Fuse"});
    const String Foreign = NewDictionary(QStringLiteral("foreign.mdb"), German, {"Schalter"});
    for (const String& File : {Own, Usable, Foreign})
        ASSERT_TRUE(ActiveDictionaries().AddFromFile(File));
    TFormDictionary Window(nullptr, Own);
    // Queued before MergeDictionaries because that call blocks in the modal dialog, whose loop
    // then runs this step. Events must not be processed in between, or no dialog would be active
    // yet.
    QTimer::singleShot(0, [] {
        auto* Dialog =
            dynamic_cast<translation::TFormMergeDictionaries*>(QApplication::activeModalWidget());
        ASSERT_TRUE(Dialog);
        // The dictionary itself is not offered, another source language only shown.
        ASSERT_EQ(Dialog->CheckListBox->count(), 2);
        EXPECT_TRUE(Dialog->CheckListBox->item(0)->flags() & Qt::ItemIsEnabled);
        EXPECT_FALSE(Dialog->CheckListBox->item(1)->flags() & Qt::ItemIsEnabled);
        EXPECT_FALSE(Dialog->BtnImport->isEnabled());
        Dialog->CheckListBox->item(0)->setCheckState(Qt::Checked);
        EXPECT_TRUE(Dialog->BtnImport->isEnabled());
        // Taken before the click, which closes the dialog.
        Screenshot(Dialog, QStringLiteral("translation_merge_dictionaries"));
        Dialog->BtnImport->click();
    });
    Window.show();
    // This acts on message boxes alone, so the merge dialog is left to the queued step above and
    // just the closing report is answered here.
    TBoxAnswers Answers;
    Window.MergeDictionaries();
    EXPECT_EQ(Values(Window), QStringList({"Fuse", "Lamp", "Motor"}));
    Window.resize(520, 320);
    Screenshot(&Window, QStringLiteral("translation_dictionary_window"));
    ASSERT_EQ(Answers.Messages.size(), 1);
    EXPECT_TRUE(Answers.Messages[0].startsWith(QStringLiteral("2 texts added")))
        << Answers.Messages[0].toStdString();
}

TEST_F(DictionaryWindowTest, TheAddLanguageDialogInsistsOnALanguage)
{
    translation::TFormAddNewLanguage Dialog(nullptr);
    Dialog.show();
    // 0 stands for "no language chosen".
    EXPECT_EQ(Dialog.Language(), 0);
    {
        TBoxAnswers Answers;
        Dialog.BtnOk->click();
        EXPECT_EQ(Answers.Messages, QStringList({TlGetLanguageText(5029)}));
    }
    EXPECT_TRUE(Dialog.isVisible());
    Dialog.SetLanguage(German);
    EXPECT_EQ(Dialog.Language(), German);
    Screenshot(&Dialog, QStringLiteral("translation_add_language"));
    Dialog.BtnOk->click();
    EXPECT_EQ(Dialog.result(), QDialog::Accepted);
    // An identifier the list does not hold clears the choice; the German set before does not
    // linger.
    Dialog.SetLanguage(0xFFFF);
    EXPECT_EQ(Dialog.Language(), 0);
}

TEST_F(DictionaryWindowTest, AMissingFileOpensNoWindow)
{
    try {
        // The failure comes as an exception out of the call itself, so the caller has to be ready
        // to catch it.
        translation::ShowDictionaryWindow(nullptr, Dir.File(QStringLiteral("none.mdb")), {});
        ADD_FAILURE() << "opened";
    } catch (const EInOutError& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("File not found"));
    }
}

} // namespace

namespace {

// The guard object takes the stay-on-top flag from other windows for as long as it lives and gives
// it back in its destructor; the window passed to it keeps the flag throughout.
TEST(TopMostWindows, StepBackWhileAModalDialogIsOpenAndComeBackAfter)
{
    QWidget OnTop(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    QWidget Excepted(nullptr, Qt::WindowStaysOnTopHint);
    OnTop.show();
    Excepted.show();
    {
        const translation::TNormalizeTopMost Normal(&Excepted);
        EXPECT_FALSE(OnTop.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Qt hides a widget whose window flags change, so the guard has to show it again.
        // Visibility is therefore checked after both changes, the one going in and the one coming
        // back.
        EXPECT_TRUE(OnTop.isVisible());
        EXPECT_TRUE(Excepted.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
    EXPECT_TRUE(OnTop.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(OnTop.isVisible());
}

} // namespace
