/*
 * Runs the conflict and suggestion dialogs as real windows and checks their texts, marks, button
 * states and answers, first directly and then through the merge handlers that fill them. A
 * floating dialog blocks its caller until it is answered, so a test queues its checks and its
 * click with WhenShown and then makes the blocking call. The fixture sets a home directory for the
 * tests, and the window positions are read back from the ini file that the dialogs write. The
 * module name for the ini sections and the source of the button captions are global settings, so a
 * test that changes one sets it back.
 */
#include "plugins/translation/gui/FormRectSaver.h"
#include "plugins/translation/gui/MergeHandlers.h"
#include "plugins/translation/gui/RichTextTools.h"
#include "plugins/translation/gui/SimilarTextsDlg.h"
#include "plugins/translation/gui/TranslationConflictDlg.h"

#include "platform/rtl/IniFiles.h"
#include "plugins/base/KvnDefs.h"
#include "plugins/translation/core/tests/MemoryDictionary.h"
#include "plugins/translation/core/tests/TranslationFixtures.h"
#include "plugins/translation/gui/tests/ScreenshotSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include <functional>

namespace {

using namespace translationtest;

// Windows language identifiers in decimal: 0x0406 and 0x0409.
constexpr TLangID Danish = 1030, English = 1033;

class TranslationDialogsTest : public TTranslationTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first. The home directory is then moved to its directory
        // before a test body creates a window, so saved positions from elsewhere don't leak in.
        TTranslationTest::SetUp();
        KvnDefs().SetHomeDirectory(Dir.Path());
    }

    // Runs AAct on the first shown window of type T once the floating loop handles events.
    template <class T> static void WhenShown(std::function<void(T&)> AAct)
    {
        // The zero timer fires when an event loop next runs, which is inside the blocking call
        // that follows. WhenShown must therefore come before that call. AAct is captured by copy
        // because the timer outlives this function.
        QTimer::singleShot(0, [AAct] {
            // The type and visibility tests pass over other top-level windows and over dialogs of
            // the same type that exist but are hidden.
            for (QWidget* Window : QApplication::topLevelWidgets())
                if (auto* Form = dynamic_cast<T*>(Window); Form && Form->isVisible()) {
                    // Focus depends on the active window, and no user is there to activate it.
                    QApplication::setActiveWindow(Form);
                    AAct(*Form);
                    // Leaves at once, because AAct may have closed the window and the list of
                    // windows may no longer hold.
                    return;
                }
            ADD_FAILURE() << "no window shown";
        });
    }
    static void Key(QWidget* ATarget, int AKey)
    {
        // Only the press is sent, without text or release. sendEvent delivers it before returning
        // and takes no ownership, so the event can live on the stack.
        QKeyEvent Press(QEvent::KeyPress, AKey, Qt::NoModifier);
        QApplication::sendEvent(ATarget, &Press);
    }
    static void Type(QTextEdit* AEdit, const String& AText)
    {
        // Focus comes first because the suggestion dialog swaps the content of its edit when focus
        // arrives. Text inserted earlier would go into the version that still shows the hint.
        AEdit->setFocus();
        QApplication::processEvents();
        // textCursor returns a copy of the cursor, but inserting through it changes the shared
        // document and so triggers the same change signals as typing.
        AEdit->textCursor().insertText(AText);
    }
    static QTextCharFormat FormatAt(QTextEdit* AEdit, int APosition)
    {
        QTextCursor Cursor(AEdit->document());
        // charFormat describes the character before the cursor, so the cursor goes one past the
        // wanted one: for position 6 it stands at 7.
        Cursor.setPosition(APosition + 1);
        return Cursor.charFormat();
    }
    static bool IsRed(QTextEdit* AEdit, int APosition)
    {
        // Text without a colour of its own has a default brush, whose colour is black, so unmarked
        // characters count as not red.
        return FormatAt(AEdit, APosition).foreground().color() == QColor(Qt::red);
    }
    // Opens the file anew on each call, so a test reads what was written to disk and not an older
    // copy in memory. Changes made to the returned object need UpdateFile to reach the disk.
    TMemIniFile Ini() const { return TMemIniFile(FormRectFileName()); }

    TProjectTexts Project;
};

// ---------------------------------------------------------------------------------------------
// Window positions

TEST_F(TranslationDialogsTest, WindowPositionsStayOnTheDesktop)
{
    // QRect::right is the last column inside, so right() + 1 is the first one outside. Subtracting
    // 9 leaves 9 pixels of the window visible, too few to keep the place. The window is 400 wide:
    // at -391 it ends 9 pixels inside and falls back, at -389 it shows 11 and stays. Each
    // coordinate falls back by itself, to the 30 or 40 of the current rectangle, so a bad left
    // edge doesn't lose a good top.
    const QRect Desktop = QGuiApplication::primaryScreen()->geometry();
    const struct {
        TPoint Place;
        TPoint Kept;
    } Cases[] = {
        {{100, 120}, {100, 120}},
        {{Desktop.right() + 1 - 9, 120}, {30, 120}},  // past the right edge
        {{100, Desktop.bottom() + 1 - 9}, {100, 40}}, // past the bottom
        {{-400 + 9, 120}, {30, 120}},                 // its right end left of the desktop
        {{100, -11}, {100, 40}},                      // above
        {{-400 + 11, -10}, {-389, -10}},              // just inside
    };
    // The place is streamed into the message because the failing line is the same for all cases.
    for (const auto& Case : Cases)
        EXPECT_EQ(TFormRectSaver::KeepOnDesktop(Case.Place, QRect(30, 40, 400, 300), Desktop),
                  Case.Kept)
            << Case.Place.X << ", " << Case.Place.Y;
}

TEST_F(TranslationDialogsTest, WindowRectsAreSavedPerModuleAndWindow)
{
    QWidget Form;
    // The object name is the second half of the ini section, after the module name:
    // Verlanto.ConflictDlg. A window without a name of its own could not be told apart there.
    Form.setObjectName("ConflictDlg");
    Form.setGeometry(50, 60, 320, 200);
    // Never saved: position and size stay.
    TFormRectSaver::LoadFormRect(&Form);
    EXPECT_EQ(Form.size(), QSize(320, 200));
    EXPECT_EQ(Form.pos(), QPoint(50, 60));

    Form.move(70, 80);
    Form.resize(300, 210);
    TFormRectSaver::SaveFormRect(&Form);
    // The fallback values differ from the expected ones, so a key that was not written fails the
    // check. For the state, where 0 is the value of a normal window, the fallback has to be -1.
    EXPECT_EQ(Ini().ReadInteger("Verlanto.ConflictDlg", "Width", 0), 300);
    EXPECT_EQ(Ini().ReadInteger("Verlanto.ConflictDlg", "Left", 0), 70);
    EXPECT_EQ(Ini().ReadInteger("Verlanto.ConflictDlg", "State", -1), 0);

    // Saved on a monitor that is gone: the window stays where it is, with the saved size.
    {
        TMemIniFile File = Ini();
        File.WriteInteger("Verlanto.ConflictDlg", "Left", 5000);
        File.WriteInteger("Verlanto.ConflictDlg", "Top", 4000);
        // Without this the changed position would stay in memory, and the load below would read
        // the old one.
        File.UpdateFile();
    }
    // A third place, equal neither to the saved one nor to the default passed below, so the check
    // shows that the position was left alone. The default size of 100 by 100 is not used either,
    // because a saved section exists.
    Form.move(20, 30);
    TFormRectSaver::LoadFormRect(&Form, TRect{1, 2, 100, 100});
    EXPECT_EQ(Form.pos(), QPoint(20, 30));
    EXPECT_EQ(Form.size(), QSize(300, 210));

    // The editor's module has sections of its own.
    SetFormRectModule("wendral");
    // No section exists for this module, so the default applies in full. Its last two numbers are
    // taken as width and height: 250 and 150 become the size, not the right and bottom edges.
    TFormRectSaver::LoadFormRect(&Form, TRect{11, 12, 250, 150});
    // The module name is shared by all windows, so it goes back before the checks and later tests
    // find their usual sections.
    SetFormRectModule("Verlanto");
    EXPECT_EQ(Form.pos(), QPoint(11, 12));
    EXPECT_EQ(Form.size(), QSize(250, 150));
}

TEST_F(TranslationDialogsTest, MainWindowIsMaximisedOnItsFirstStart)
{
    QWidget Form;
    Form.setObjectName("FormMain");
    Form.setGeometry(50, 60, 320, 200);
    // Nothing is saved for this window yet. The load itself writes state 1, as the next line reads
    // it with no save in between, while the bounds stay as they were set.
    TFormRectSaver::LoadMainFormPos(&Form);
    EXPECT_EQ(Ini().ReadInteger("Verlanto.FormMain", "State", -1), 1);
    EXPECT_EQ(Form.geometry(), QRect(50, 60, 320, 200));
    // Saved normal, it comes back at its bounds.
    TFormRectSaver::SaveMainFormPos(&Form);
    // Moves the window away, so the bounds checked below can only come from the file.
    Form.setGeometry(10, 10, 100, 100);
    TFormRectSaver::LoadMainFormPos(&Form);
    EXPECT_EQ(Form.pos(), QPoint(50, 60));
    EXPECT_EQ(Form.size(), QSize(320, 200));
}

// ---------------------------------------------------------------------------------------------
// Conflict dialog

TEST_F(TranslationDialogsTest, ConflictDialogMarksWhereTheNewTranslationDiffers)
{
    // Both values share the six letters of "Moteur" at positions 0 to 5. The new one goes on with
    // a blank at 6 and the 3 at 7, so the marking has to start at 6.
    TTranslationConflictDlg Dlg;
    Dlg.SetTextValueWide("Motor <%%1:number>");
    Dlg.SetExistingValueWide("Moteur");
    Dlg.SetNewValueWide("Moteur 3");
    QTextEdit* New = Dlg.Form()->MemoNewValue;
    QTextEdit* Existing = Dlg.Form()->MemoExistingValue;
    for (int I = 0; I < 6; ++I) {
        EXPECT_FALSE(IsRed(New, I)) << I;
        EXPECT_FALSE(IsRed(Existing, I)) << I;
    }
    EXPECT_TRUE(IsRed(New, 6));
    // The underline sits on the first differing character alone, here a blank that red by itself
    // would not make visible. The rest of the difference is just red.
    EXPECT_TRUE(FormatAt(New, 6).fontUnderline());
    EXPECT_TRUE(IsRed(New, 7));
    EXPECT_FALSE(FormatAt(New, 7).fontUnderline());
    // The variable of the text is shaded small.
    QTextEdit* Text = Dlg.Form()->MemoTextValue;
    // Position 8 lies inside the variable, which begins at 6 after "Motor" and its blank. Position
    // 2, checked below, is ordinary text.
    EXPECT_EQ(FormatAt(Text, 8).foreground().color(), QColor(Qt::gray));
    EXPECT_EQ(FormatAt(Text, 8).fontPointSize(), 9);
    EXPECT_NE(FormatAt(Text, 2).foreground().color(), QColor(Qt::gray));
    Dlg.SetCaption("Translate using dictionary");
    Dlg.Form()->show();
    // Lets the layout and the first paint happen before the window is grabbed as a picture.
    QApplication::processEvents();
    Screenshot(Dlg.Form(), "translation_conflict_dialog");
    Dlg.Form()->hide();
}

TEST_F(TranslationDialogsTest, ConflictDialogAnswers)
{
    {
        // Enter keeps.
        TTranslationConflictDlg Dlg;
        WhenShown<TFormTranslationConflict>([](TFormTranslationConflict& AForm) {
            EXPECT_TRUE(AForm.BtnKeep->isDefault());
            EXPECT_TRUE(AForm.windowFlags() & Qt::WindowStaysOnTopHint);
            // The key goes to the form and not to a button, so it is the default button that gives
            // the answer.
            Key(&AForm, Qt::Key_Return);
        });
        EXPECT_TRUE(Dlg.ExecuteFloating());
        EXPECT_EQ(Dlg.DlgResult(), TTranslationConflictDlgResult::tcKeepAll);
        EXPECT_EQ(Dlg.Form()->objectName(), String("ConflictDlg"));
        // Running the dialog has stored its bounds under its object name, without a call to save
        // them here.
        EXPECT_GT(Ini().ReadInteger("Verlanto.ConflictDlg", "Width", 0), 0);
    }
    {
        // The close box cancels.
        TTranslationConflictDlg Dlg;
        // Closing answers nothing, so the call returns false and the result is the cancel value,
        // not the default button's.
        WhenShown<TFormTranslationConflict>([](TFormTranslationConflict& AForm) { AForm.close(); });
        EXPECT_FALSE(Dlg.ExecuteFloating());
        EXPECT_EQ(Dlg.DlgResult(), TTranslationConflictDlgResult::tcCancel);
    }
    // Button captions from the tool texts or built in.
    SetConflictDlgUsesToolTexts(false);
    // The caption source is read while a form is being built. The setting is already back when the
    // caption of Plain is checked, and the form still shows the built-in text.
    TFormTranslationConflict Plain;
    SetConflictDlgUsesToolTexts(true);
    // The two sources differ in the accelerator key, h against C, which tells which one was used.
    EXPECT_EQ(Plain.BtnChange->text(), String("C&hange"));
    TFormTranslationConflict Localized;
    EXPECT_EQ(Localized.BtnChange->text(), String("&Change"));
    EXPECT_EQ(Localized.BtnKeep->text(), String("&Keep"));
}

// ---------------------------------------------------------------------------------------------
// Suggestion dialog

TEST_F(TranslationDialogsTest, SuggestionDialogShowsTheHintOnlyWithoutFocus)
{
    TTranslateTextDlg Dlg(nullptr);
    TFormSimilarTexts& Form = *Dlg.Form();
    EXPECT_EQ(Form.windowTitle(), String("Translate using dictionary: Similar texts found"));
    EXPECT_EQ(Form.LabelTheText->text(),
              String("The following text was not found in the dictionary:"));
    // The bar separates the text from its hint. In a suggestion, the part behind the bar is what
    // the text would be changed to.
    Dlg.SetTextWide("A|hint");
    Dlg.SetSuggestions({{"B", nullptr}, {" C |x", nullptr}});
    EXPECT_EQ(Form.ListboxSuggestions->item(0)->text(), String("B"));
    // Blanks at the edges of a suggestion are shown as bullets, since they could not be seen in
    // the list. Twelve blanks set the note apart from the text.
    EXPECT_EQ(Form.ListboxSuggestions->item(1)->text(),
              QString::fromUtf8("\u2022C\u2022") + String(12, u' ') + "(Change to \"x\")");
    Form.show();
    QApplication::setActiveWindow(&Form);
    // Some other control must hold the focus for the edit to show its hint.
    Form.BtnCancel->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(Form.EditNotFound->toPlainText(), "A" + String(13, u' ') + "(\"hint\")");
    // While the hint is part of the content the edit is locked, so the hint can't be edited as if
    // it belonged to the text. Focus removes the hint and unlocks it.
    EXPECT_TRUE(Form.EditNotFound->isReadOnly());
    Screenshot(&Form, "translation_suggestion_translate");
    Form.EditNotFound->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(Form.EditNotFound->toPlainText(), String("A"));
    EXPECT_FALSE(Form.EditNotFound->isReadOnly());
    Form.hide();
}

TEST_F(TranslationDialogsTest, EditingTheTextAndUndoingIt)
{
    TAddTextToDictionaryDlg Dlg(nullptr);
    TFormSimilarTexts& Form = *Dlg.Form();
    // Hides the button for ignoring once. The one for ignoring all is not affected, as the checks
    // below show.
    Dlg.SetOptions(soHideIgnore);
    Dlg.SetTextWide("Motor");
    Dlg.SetSuggestions({{"Motors", nullptr}, {"Motoren", nullptr}});
    Form.show();
    QApplication::setActiveWindow(&Form);
    EXPECT_EQ(Dlg.SelectedSuggestion(), 0);
    EXPECT_TRUE(Form.BtnAddToDictionary->isVisible());
    EXPECT_TRUE(Form.BtnIgnoreAll->isVisible());
    EXPECT_FALSE(Form.BtnIgnore->isVisible());
    EXPECT_FALSE(Form.BtnUndoEditing->isVisible());

    Type(Form.EditNotFound, "x");
    EXPECT_TRUE(Dlg.TextWasEdited());
    // An edited text no longer belongs to a suggestion: the selection is dropped, and the list and
    // the button for changing all are disabled. Editing also swaps the add button for the check
    // box.
    EXPECT_EQ(Dlg.SelectedSuggestion(), -1);
    EXPECT_EQ(Dlg.ChangedText(), String("Motorx"));
    EXPECT_FALSE(Form.BtnAddToDictionary->isVisible());
    EXPECT_FALSE(Form.BtnIgnoreAll->isVisible());
    EXPECT_FALSE(Form.BtnChangeAll->isEnabled());
    EXPECT_FALSE(Form.ListboxSuggestions->isEnabled());
    EXPECT_TRUE(Form.BtnUndoEditing->isVisible());
    EXPECT_TRUE(Form.ChkAddToDictionary->isVisible());

    // With an edit pending, Escape takes the edit back and leaves the window open. Text, selection
    // and buttons all return to their state before typing.
    Key(Form.EditNotFound, Qt::Key_Escape);
    EXPECT_TRUE(Form.isVisible());
    EXPECT_FALSE(Dlg.TextWasEdited());
    EXPECT_EQ(Dlg.ChangedText(), String("Motor"));
    EXPECT_EQ(Form.EditNotFound->toPlainText(), String("Motor"));
    EXPECT_EQ(Dlg.SelectedSuggestion(), 0);
    EXPECT_TRUE(Form.BtnAddToDictionary->isVisible());
    EXPECT_TRUE(Form.BtnIgnoreAll->isVisible());
    EXPECT_TRUE(Form.ListboxSuggestions->isEnabled());
    EXPECT_FALSE(Form.BtnUndoEditing->isVisible());
    Form.hide();
}

TEST_F(TranslationDialogsTest, SuggestionDialogAnswers)
{
    {
        TTranslateTextDlg Dlg(nullptr);
        Dlg.SetTextWide("Motor");
        Dlg.SetSuggestions({{"Motors", nullptr}});
        // Sets which button Enter would press. Closing the window still cancels, whatever the
        // default is.
        Dlg.SetDefaultDlgResult(TSuggestionAction::saIgnoreOnce);
        WhenShown<TFormSimilarTexts>([](TFormSimilarTexts& AForm) {
            EXPECT_TRUE(AForm.BtnIgnore->isDefault());
            AForm.close();
        });
        EXPECT_FALSE(Dlg.ExecuteFloating());
        EXPECT_EQ(Dlg.DlgResult(), TSuggestionAction::saCancel);
        EXPECT_EQ(Dlg.Form()->objectName(), String("SuggestionDlg"));
    }
    {
        TAddTextToDictionaryDlg Dlg(nullptr);
        Dlg.SetTextWide("Motor");
        Dlg.SetSuggestions({{"Motors", nullptr}});
        WhenShown<TFormSimilarTexts>([](TFormSimilarTexts& AForm) { AForm.BtnChangeAll->click(); });
        EXPECT_TRUE(Dlg.ExecuteFloating());
        EXPECT_EQ(Dlg.DlgResult(), TSuggestionAction::saChangeAll);
    }
    TAddTextToDictionaryDlg Dlg(nullptr);
    // Changing all can be an answer, as above, but not the default one. The setter throws at once,
    // before a window is shown.
    EXPECT_THROW(Dlg.SetDefaultDlgResult(TSuggestionAction::saChangeAll), Exception);
}

TEST_F(TranslationDialogsTest, AddVariantWithThreeSuggestions)
{
    TAddTextToDictionaryDlg Dlg(nullptr);
    TFormSimilarTexts& Form = *Dlg.Form();
    Dlg.SetOptions(soHideIgnore);
    Dlg.SetTextWide("Motor <%%1:number> beskyttelse");
    // The first row is the selected one and the text is compared with it. The variable fills
    // positions 6 to 17 and the last word starts at 19. Both words begin with "beskytte", up to
    // 26, so the first difference is the l at 27 against a t.
    Dlg.SetSuggestions({{"Motor <%%1:number> beskyttet", nullptr},
                        {"Motorbeskyttelse|  Motorbeskyttelse:", nullptr},
                        {"Motor <%%1:number> beskyttelser", nullptr}});
    Form.show();
    QApplication::setActiveWindow(&Form);
    // Keeps the focus out of the edit, which changes its content and its lock when it is focused.
    Form.BtnAddToDictionary->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(Form.windowTitle(), String("Add texts to dictionary: Similar texts found"));
    EXPECT_EQ(Form.LabelTheText->text(), String("The dictionary contains texts similar to:"));
    EXPECT_EQ(Form.LabelSimilarTexts->text(), String("Similar text(s) in the dictionary:"));
    EXPECT_EQ(Form.BtnIgnoreAll->text(), String("Skip all"));
    EXPECT_TRUE(
        Form.ListboxSuggestions->item(1)->text().endsWith("(Change to \"  Motorbeskyttelse:\")"));
    // Marked against the selected row from the first difference on; the variable shaded.
    EXPECT_TRUE(IsRed(Form.EditNotFound, 27));
    EXPECT_TRUE(FormatAt(Form.EditNotFound, 27).fontUnderline());
    EXPECT_FALSE(IsRed(Form.EditNotFound, 26));
    EXPECT_EQ(FormatAt(Form.EditNotFound, 8).foreground().color(), QColor(Qt::gray));
    Screenshot(&Form, "translation_suggestion_add");
    Form.hide();
}

TEST_F(TranslationDialogsTest, LongSuggestionsTakeSeveralLines)
{
    TAddTextToDictionaryDlg Dlg(nullptr);
    TFormSimilarTexts& Form = *Dlg.Form();
    Dlg.SetTextWide("Motor");
    // The row of 400 letters has no blank to break at, so it must be broken inside the word.
    Dlg.SetSuggestions({{"Motors", nullptr}, {String(400, u'm'), nullptr}});
    Form.show();
    QApplication::processEvents();
    QListWidget* List = Form.ListboxSuggestions;
    // The height of a one-line row serves as the unit, so the check doesn't depend on the font.
    const int One = List->visualItemRect(List->item(0)).height();
    const int Long = List->visualItemRect(List->item(1)).height();
    EXPECT_GE(Long, 2 * One);
    // Narrower, the long row grows; the widths are measured once.
    Form.resize(Form.minimumSize());
    QApplication::processEvents();
    // Equal heights are allowed, for the window may already have been near its smallest width.
    EXPECT_GE(List->visualItemRect(List->item(1)).height(), Long);
    Form.hide();
}

// ---------------------------------------------------------------------------------------------
// Handlers

TEST_F(TranslationDialogsTest, ConflictHandlerShowsTheFirstPartAndMapsAnswers)
{
    TMemoryTextDictionary Dic(Danish, {English});
    // Existing belongs to the dictionary, which must therefore outlive the handler calls that
    // refer to it.
    TDicText* Existing = Dic.Load("Motor", {{English, "Engine"}});
    TMergeConflictCaptions Captions;
    Captions.Title = "Add texts to dictionary";
    Captions.NewTextLabel = "New translation";
    const struct {
        bool Keep;
        TMergeConflictResult Result;
    } Cases[] = {{true, TMergeConflictResult::mrKeep}, {false, TMergeConflictResult::mrReplace}};
    for (const auto& Case : Cases) {
        WhenShown<TFormTranslationConflict>([Keep = Case.Keep](TFormTranslationConflict& AForm) {
            EXPECT_EQ(AForm.MemoNewValue->toPlainText(), String("new"));
            EXPECT_EQ(AForm.MemoExistingValue->toPlainText(), String("Engine"));
            EXPECT_EQ(AForm.MemoTextValue->toPlainText(), String("Motor"));
            EXPECT_EQ(AForm.windowTitle(), String("Add texts to dictionary"));
            EXPECT_EQ(AForm.LabelNewText->text(), String("New translation"));
            (Keep ? AForm.BtnKeep : AForm.BtnChange)->click();
        });
        // The new value has two parts divided by a bar. The window shows just "new", the first.
        EXPECT_EQ(TMergeHandlers::MergeConflictHandler(nullptr, nullptr, *Existing, "new|second",
                                                       Danish, English, Captions),
                  Case.Result);
    }
    WhenShown<TFormTranslationConflict>([](TFormTranslationConflict& AForm) { AForm.close(); });
    // The callback binds the first argument of the handler and takes the others later. Closing the
    // window is a third outcome, apart from keeping and replacing.
    EXPECT_EQ(TMergeHandlers::MergeConflictCallback(nullptr)(nullptr, *Existing, "x", Danish,
                                                             English, Captions),
              TMergeConflictResult::mrCancelled);
}

TEST_F(TranslationDialogsTest, SuggestionHandlerFillsTheDialogAndAnswers)
{
    TMemoryTextDictionary Dic(Danish, {English});
    TDicText* Plain = Dic.Load("Motors");
    TDicText* Ends = Dic.Load("Motoren");
    TStripValueObjList Strips;
    Strips.push_back(std::make_unique<TStripValueObj>());
    // The strips run parallel to the suggestions by index. The first is empty, so "Motors" gets no
    // note. The second puts its removed ends back: " " + "Motoren" + ":" gives " Motoren:".
    Strips.push_back(std::make_unique<TStripValueObj>());
    Strips[1]->RemovenLeading = " ";
    Strips[1]->RemovenTrailing = ":";
    TProjectText* Text = Project.Add();
    Text->SetValue(" Motor:", true);
    Text->Origin().OriginTextType = TOriginTextType::ottNormal;
    Text->Origin().KvnTextType = 1;

    TSuggestionAction Action = TSuggestionAction::saNone;
    WhenShown<TFormSimilarTexts>([](TFormSimilarTexts& AForm) {
        EXPECT_EQ(AForm.ListboxSuggestions->item(0)->text(), String("Motors"));
        EXPECT_TRUE(AForm.ListboxSuggestions->item(1)->text().startsWith("Motoren   "));
        EXPECT_TRUE(
            AForm.ListboxSuggestions->item(1)->text().endsWith("(Change to \" Motoren:\")"));
        // The stripped value as the hint.
        EXPECT_EQ(AForm.EditNotFound->toPlainText(), " Motor:" + String(13, u' ') + "(\"Motor\")");
        EXPECT_TRUE(AForm.BtnAddToDictionary->isDefault());
        EXPECT_TRUE(AForm.BtnChange->isEnabled());
        // Picks the second row, so the returned text shows that the row is mapped back to its
        // dictionary text and not just to the first one.
        AForm.ListboxSuggestions->setCurrentRow(1);
        AForm.BtnChange->click();
    });
    EXPECT_EQ(TMergeHandlers::SuggestionsHandler(
                  nullptr, TSuggestionHandlerKind::skAddMultibleToDictionary, "dic.mdb", Text,
                  Danish, {Plain, Ends}, Strips, {}, Action),
              Ends);
    EXPECT_EQ(Action, TSuggestionAction::saChange);

    // Cancel: no text.
    WhenShown<TFormSimilarTexts>([](TFormSimilarTexts& AForm) { AForm.BtnCancel->click(); });
    // Null alone doesn't mean cancelled, since an edited text returns null too. The caller has to
    // look at Action.
    EXPECT_EQ(TMergeHandlers::SuggestionsHandler(nullptr, TSuggestionHandlerKind::skTranslate,
                                                 "dic.mdb", Text, Danish, {Plain, Ends}, Strips, {},
                                                 Action),
              nullptr);
    EXPECT_EQ(Action, TSuggestionAction::saCancel);

    // Edited and to be added: the text-change callback runs, no text comes back.
    String ChangedTo;
    // Receives the project text and the edited value. ChangedTo is captured by reference and
    // outlives the call.
    const TOnTextChange Change = [&](TText* AText, String& AValue) {
        EXPECT_EQ(AText, Text);
        ChangedTo = AValue;
        return true;
    };
    WhenShown<TFormSimilarTexts>([](TFormSimilarTexts& AForm) {
        // Focus first removes the hint, so the letter lands behind " Motor:" and not behind the
        // hint.
        Type(AForm.EditNotFound, "s");
        EXPECT_TRUE(AForm.ChkAddToDictionary->isChecked());
        AForm.BtnChange->click();
    });
    EXPECT_EQ(TMergeHandlers::SuggestionsHandler(
                  nullptr, TSuggestionHandlerKind::skAddOneToDictionary, "dic.mdb", Text, Danish,
                  {Plain}, Strips, Change, Action),
              nullptr);
    // The change button was clicked, but with an edited text and the box checked the answer
    // becomes adding to the dictionary.
    EXPECT_EQ(Action, TSuggestionAction::saAddToDictionary);
    EXPECT_EQ(ChangedTo, String(" Motor:s"));
}

TEST_F(TranslationDialogsTest, SuggestionHandlerOptionsByKindAndText)
{
    TMemoryTextDictionary Dic(Danish, {English});
    TDicText* Plain = Dic.Load("Motors");
    TStripValueObjList Strips;
    Strips.push_back(std::make_unique<TStripValueObj>());
    // A page name may not be changed by the user.
    TProjectText* Fixed = Project.Add();
    Fixed->SetValue("Motor", true);
    auto Origin = std::make_unique<TTextOrigin>();
    Origin->OriginTextType = TOriginTextType::ottPageName;
    Fixed->SetOrigin(std::move(Origin));
    // Fatal on failure, because the disabled change button in the first case rests on this.
    ASSERT_FALSE(Fixed->CanUserModifyValue());
    // The two kinds that add have equal options, yet only the one for several texts shows the
    // button for ignoring all. Its visibility follows from the kind and can't be read from the
    // options.
    const struct {
        TSuggestionHandlerKind Kind;
        TText* Text;
        TSimilarTextsDlgOptions Options;
        bool IgnoreAll;
    } Cases[] = {
        {TSuggestionHandlerKind::skTranslate, Fixed,
         soHideChangeAll | soHideIgnore | soEnableSkipAlways | soDisableChange, true},
        {TSuggestionHandlerKind::skAddMultibleToDictionary, Plain, soHideIgnore, true},
        {TSuggestionHandlerKind::skAddOneToDictionary, Plain, soHideIgnore, false},
    };
    for (const auto& Case : Cases) {
        WhenShown<TFormSimilarTexts>([Case](TFormSimilarTexts& AForm) {
            EXPECT_EQ(AForm.Options(), Case.Options);
            EXPECT_EQ(AForm.BtnIgnoreAll->isVisible(), Case.IgnoreAll);
            EXPECT_EQ(AForm.BtnChange->isEnabled(), !(Case.Options & soDisableChange));
            // No change-to note without removed ends.
            EXPECT_EQ(AForm.ListboxSuggestions->item(0)->text(), String("Motors"));
            // click works on a hidden button as long as it is enabled, so the last case can end
            // the same way as the others.
            AForm.BtnIgnoreAll->click();
        });
        // Starts at a value that no case expects, so the check below proves that the handler wrote
        // the answer.
        TSuggestionAction Action = TSuggestionAction::saNone;
        TMergeHandlers::SuggestionsHandler(nullptr, Case.Kind, "dic.mdb", Case.Text, Danish,
                                           {Plain}, Strips, {}, Action);
        EXPECT_EQ(Action, TSuggestionAction::saIgnoreAll);
    }
}

} // namespace
