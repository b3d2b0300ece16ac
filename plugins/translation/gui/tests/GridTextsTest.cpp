/*
 * Checks the texts the translation grid takes for its captions, hints and messages, and how they
 * are applied to actions, menus and labels found by object name. Without the localisation switch
 * the built-in English is used; with it the texts come from the tool's language table, with
 * fallbacks for some missing entries. The switch, the language names and the tool strings are
 * shared state, so each test sets what it needs before constructing TTranslationGridTexts, and
 * TearDown resets them.
 */
#include "plugins/translation/gui/GridTexts.h"

#include "plugins/translation/core/Languages.h"
#include "plugins/translation/core/tests/TranslationFixtures.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QWidget>

namespace {

using namespace translationtest;

class GridTextsTest : public TTranslationTest {
protected:
    // Turns the switch off, empties the language name list and points the tool strings away from
    // the folders a test has written, while the test's directory still exists.
    void TearDown() override
    {
        SetGridLocalized(false);
        SetLanguageNameList(String());
        ToolStrings().InitLanguage(Dir.File("none"));
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        TTranslationTest::TearDown();
    }
    // The grid's elements by name, as a host makes them.
    struct THost {
        // Root must stay the first member: the initialisers below run in declaration order and
        // pass its address as the parent. It also owns the elements, so they go with it.
        QWidget Root;
        QAction* Edit = Make<QAction>("ActionEdit");
        QAction* Notes = Make<QAction>("ActionToggleNotesColumn");
        QAction* Print = Make<QAction>("ActionPrint");
        QAction* Open = Make<QAction>("ActionOpen");
        QAction* Goto = Make<QAction>("ActionGotoProjectText");
        QMenu* File = Make<QMenu>("MenuFile");
        QLabel* Label = Make<QLabel>("LabelChkShowEqualTextOnceOnly");
        template <class T> T* Make(const char* AName)
        {
            auto* Result = new T(&Root);
            Result->setObjectName(QLatin1String(AName));
            return Result;
        }
    };
};

TEST_F(GridTextsTest, BuiltInEnglishWithoutTheSwitch)
{
    TTranslationGridTexts Texts;
    THost Host;
    Texts.Apply(&Host.Root);
    EXPECT_EQ(Host.Edit->text(), String("Edit"));
    EXPECT_EQ(Host.Edit->toolTip(), String("Edit"));
    EXPECT_EQ(Host.Edit->statusTip(), String("Toggle edit/select mode"));
    EXPECT_EQ(Host.Notes->text(), String("Show notes column"));
    EXPECT_EQ(Host.Print->text(), String("Print..."));
    EXPECT_EQ(Host.Open->statusTip(), String("Open file"));
    // Without a hint of its own the caption.
    EXPECT_EQ(Host.Goto->text(), String("Vis"));
    // A built-in hint such as "Edit|Toggle edit/select mode" is split at the bar into tooltip and
    // status tip. This action has no hint, so its caption serves as the tooltip.
    EXPECT_EQ(Host.Goto->toolTip(), String("Vis"));
    EXPECT_EQ(Host.File->title(), String("&File"));
    EXPECT_EQ(Host.Label->text(), String("Show identical texts once only"));
    EXPECT_EQ(Texts.SVaries, String("(Varies)"));
    EXPECT_EQ(Texts.SPlacement, String("Placement"));
    EXPECT_EQ(Texts.XTextsWereReplaced, String("%d texts were replaced"));
    EXPECT_EQ(Texts.SNotesHint.left(30), String("This column shows notes about "));
    EXPECT_TRUE(Texts.SNumberColumnHint.isEmpty());
    EXPECT_EQ(Texts.Element("ActionEdit")->Hint, String("Edit|Toggle edit/select mode"));
}

TEST_F(GridTextsTest, ToolTextsWithTheSwitch)
{
    // The switch has to be set before the texts are constructed, since the constructor is what
    // reads the table.
    SetGridLocalized(true);
    TTranslationGridTexts Texts;
    // Only the long part of 45005.
    EXPECT_EQ(Texts.Element("ActionEdit")->Hint, String("Toggle edit/select mode"));
    EXPECT_EQ(Texts.Element("ActionEdit")->Caption, String("&Edit"));
    EXPECT_EQ(Texts.Element("ActionDictionaryOptions")->Caption, String("Open dictionary"));
    EXPECT_EQ(Texts.Element("ActionPrint")->Caption, String("Print..."));
    EXPECT_EQ(Texts.Element("ActionOpen")->Hint, String());
    EXPECT_EQ(Texts.SVaries, String("(Varies)"));
    EXPECT_EQ(Texts.STextAlreadyInDictionary,
              String("The text \"%s\" is already in the dictionary"));
    // The language names of the tool texts name the column languages.
    EXPECT_EQ(LangIDToName(1030, 3), String("Danish"));
    THost Host;
    Texts.Apply(&Host.Root);
    // The hint is empty here, so the tooltip falls back to the caption, with its ampersand kept.
    EXPECT_EQ(Host.Open->toolTip(), String("&Open"));
}

TEST_F(GridTextsTest, AnOlderToolLibraryGivesTheFallbacks)
{
    QFile Table(qEnvironmentVariable("MRL_SOURCE_DIR") +
                QStringLiteral("/libraries/language/tables/Kvntl_uk.rc"));
    ASSERT_TRUE(Table.open(QIODevice::ReadOnly));
    String Script = QString::fromUtf8(Table.readAll());
    // Cuts the entries 45225 to 45231 and 220 out of the table, each with its whole line, to
    // imitate a library that lacks them.
    Script.remove(QRegularExpression(QStringLiteral("\\n  (4522[5-9]|4523[01]|220), [^\\n]*")));
    Dir.Write(QStringLiteral("prog/kvnuk.rc"), Script.toUtf8());
    // UseRCFile=1 together with the code uk makes the tool strings come from the kvnuk.rc written
    // above.
    Dir.Write(QStringLiteral("ini/Language.ini"), "[Language]\nLangCode=uk\nUseRCFile=1\n");
    ToolStrings().InitLanguage(Dir.File("ini"));
    ToolStrings().SetProgramFolder(Dir.File("prog"));
    // Two probes before the real test: a removed entry throws and a kept one is still found, so
    // the shortened table is really the one in use.
    ASSERT_THROW(GetToolString(45230), ELanguageError);
    ASSERT_EQ(GetToolString(45184), String("Varies"));

    SetGridLocalized(true);
    TTranslationGridTexts Texts;
    EXPECT_EQ(Texts.Element("ActionToggleNotesColumn")->Caption, String("Show Notes column"));
    EXPECT_TRUE(Texts.Element("ActionToggleNotesColumn")->Hint.isEmpty());
    EXPECT_EQ(Texts.Element("ActionPrint")->Caption, String("Print..."));
    // With its entry gone, the hint repeats the caption, whereas the hint of the notes column
    // stays empty.
    EXPECT_EQ(Texts.Element("ActionPrint")->Hint, String("Print..."));
    EXPECT_EQ(Texts.SNotes, String("Notes"));
    EXPECT_TRUE(Texts.SNotesHint.isEmpty());
    EXPECT_TRUE(Texts.SPlacementHint.isEmpty());
    EXPECT_TRUE(Texts.SSrcLanguageColHint.isEmpty());
    EXPECT_TRUE(Texts.SDestLanguageXColHint.isEmpty());
    EXPECT_EQ(Texts.SVaries, String("(Varies)"));
    // Any other missing text makes the grid fail.
    Script.remove(QRegularExpression(QStringLiteral("\\n  45155, [^\\n]*")));
    // Script already lacks the earlier entries, so this table differs from the last one by 45155
    // alone. Both initialising calls are repeated so that the changed file is read.
    Dir.Write(QStringLiteral("prog/kvnuk.rc"), Script.toUtf8());
    ToolStrings().InitLanguage(Dir.File("ini"));
    ToolStrings().SetProgramFolder(Dir.File("prog"));
    EXPECT_THROW(TTranslationGridTexts(), ELanguageError);
}

} // namespace
