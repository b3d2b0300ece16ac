/*
 * Tests the configuration dialog without showing it: its text helpers, the grid of template
 * folders, and the transfer between dialog and configuration. Folder tests fill the grid from
 * name=value items and read it back as "alias|folder" lines, so an expected grid can be written as
 * a list. The last test sends a configuration into the dialog and back through TUIC, which writes
 * to the CurrentConfig shared by the whole process. The program folder for the texts comes from
 * the environment and has to be set before the dialog is made.
 */
#include "plugins/generator/gui/FormConfig.h"

#include "plugins/base/KvnDefs.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/generator/core/GeneratorConfig.h"
#include "plugins/generator/core/GeneratorSettings.h"

#include "platform/rtl/Classes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

class FormConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
    }
    // Made after the texts can be found.
    TFormConfig& Dlg()
    {
        // Made on first use and then kept, so repeated calls within a test work on the same grid.
        if (!FDialog)
            FDialog = std::make_unique<TFormConfig>();
        return *FDialog;
    }

    // Replaces the whole grid; a test may call it several times to set up a new case.
    void Fill(const QStringList& items)
    {
        TStringList list;
        for (const String& item : items)
            list.Add(item);
        Dlg().SetTemplateFolders(&list);
    }
    QStringList Rows()
    {
        QStringList rows;
        for (int r = 0; r < Dlg().StringGridFolders->rowCount(); ++r) {
            auto* alias = Dlg().StringGridFolders->item(r, 0);
            auto* folder = Dlg().StringGridFolders->item(r, 1);
            // A cell without an item counts as empty text, so a row with nothing in it reads as
            // "|".
            rows << (alias ? alias->text() : String()) + u'|' +
                        (folder ? folder->text() : String());
        }
        return rows;
    }

    std::unique_ptr<TFormConfig> FDialog;
};

TEST_F(FormConfigTest, CaptionsAndAliasesAreCleaned)
{
    struct {
        const char* in;
        const char* out;
    } captions[] = {
        {"Generate/Update project", "Generate/Update project"},
        {"12345678901234567890123456789012345", "12345678901234567890123456789012345"},
        {"Folders for subdrawings and drawing templates", "Folders for subdrawings and..."},
        {"123456789012345678901234567890123456", "12345678901234567890123456789012..."},
    };
    // The limit is 35 characters. A text of 35 stays whole; one of 36 without spaces is cut to 32
    // and gets three dots. With spaces the cut falls after a whole word, which here gives 30
    // characters in all.
    for (const auto& c : captions)
        EXPECT_EQ(TFormConfig::ShortenCaption(QString::fromUtf8(c.in)), QString::fromUtf8(c.out))
            << c.in;
    EXPECT_EQ(TFormConfig::CleanAlias(QStringLiteral("my:alias")), QStringLiteral("myalias"));
    // Spaces, punctuation and control characters are dropped, not replaced, so the remaining
    // letters close up.
    EXPECT_EQ(TFormConfig::CleanAlias(QStringLiteral("a b*c/d\\e|f.g%h\x01")),
              QStringLiteral("abcdefgh"));
    // Letters outside ASCII, digits and the underscore stay.
    EXPECT_EQ(TFormConfig::CleanAlias(QStringLiteral("Ærø_1")), QStringLiteral("Ærø_1"));
    // The tab of the generation page is the shortened text.
    EXPECT_EQ(Dlg().PageControl1->tabText(0), QStringLiteral("Generate/Update project"));
}

TEST_F(FormConfigTest, NewRowsAreNumberedAfterTheRowAbove)
{
    Fill({QStringLiteral("TEMPLATES=C:\\T\\"), QStringLiteral("X=C:\\X\\")});
    // Below an alias without a number, TEMPLATES, counting starts at A1 and not at TEMPLATES1.
    EXPECT_EQ(Dlg().NewAliasName(1), QStringLiteral("A1"));
    Fill({QStringLiteral("TEMPLATES=C:\\T\\"), QStringLiteral("TEMPLATES=C:\\U\\"),
          QStringLiteral("X=C:\\X\\")});
    EXPECT_EQ(Dlg().NewAliasName(2), QStringLiteral("A1"));
    Fill({QStringLiteral("TEMPLATES=C:\\T\\"), QStringLiteral("A1=C:\\A\\"),
          QStringLiteral("Y=C:\\Y\\")});
    // The row above is A1, so its number is raised by one.
    EXPECT_EQ(Dlg().NewAliasName(2), QStringLiteral("A2"));
    Fill({QStringLiteral("TEMPLATES=C:\\T\\"), QStringLiteral("A1=C:\\A\\"),
          QStringLiteral("a2=C:\\B\\"), QStringLiteral("Y=C:\\Y\\")});
    // Above "a2" the next free name; "A2" taken without regard to case.
    EXPECT_EQ(Dlg().NewAliasName(2), QStringLiteral("A3"));
}

TEST_F(FormConfigTest, FoldersGoInAndOutOfTheGrid)
{
    Fill({QStringLiteral("TEMPLATES=C:\\T\\"), QStringLiteral("=C:\\NOALIAS\\"),
          QStringLiteral("B= ")});
    // The trailing row without folder is dropped.
    EXPECT_EQ(Rows(),
              (QStringList{QStringLiteral("TEMPLATES|C:\\T\\"), QStringLiteral("|C:\\NOALIAS\\")}));
    TStringList out;
    Dlg().GetTemplateFolders(&out);
    // The row without alias lies below TEMPLATES and is written out as A1. Each entry ends with CR
    // LF, the last one too.
    EXPECT_EQ(out.Text(), QStringLiteral("TEMPLATES=C:\\T\\\r\nA1=C:\\NOALIAS\\\r\n"));

    // Typing a folder into a row without alias names the row.
    Dlg().StringGridFolders->setRowCount(3);
    // Putting the item into the folder cell is enough to make the dialog react; no cell editor is
    // opened.
    Dlg().StringGridFolders->setItem(2, 1, new QTableWidgetItem(QStringLiteral("C:\\NEW\\")));
    ASSERT_NE(Dlg().StringGridFolders->item(2, 0), nullptr);
    EXPECT_EQ(Dlg().StringGridFolders->item(2, 0)->text(), QStringLiteral("A1"));
}

TEST_F(FormConfigTest, RelativePathIsOfferedBelowTheFolderItStartsWith)
{
    Fill({QStringLiteral("TEMPLATES=C:\\T\\"), QStringLiteral("SUB=C:\\T\\SUB\\X\\")});
    Dlg().PreparePopup(0);
    // No other row holds a folder that "C:\T\" starts with, so there is nothing to be relative to.
    EXPECT_FALSE(Dlg().PopupRelativeToX->isVisible());
    EXPECT_TRUE(Dlg().PopupRemoveFolder->isVisible());
    Dlg().PreparePopup(1);
    EXPECT_TRUE(Dlg().PopupRelativeToX->isVisible());
    EXPECT_EQ(Dlg().PopupRelativeToX->text(), QStringLiteral("Set path &relative to TEMPLATES"));
    // The leading "C:\T\" of "C:\T\SUB\X\" is replaced by the alias in percent signs, and the rest
    // stays as it was.
    Dlg().SetPathRelativeTo(1);
    EXPECT_EQ(Rows().at(1), QStringLiteral("SUB|%TEMPLATES%SUB\\X\\"));
    // Row -1 stands for no row, and the entries that act on a row are hidden.
    Dlg().PreparePopup(-1);
    EXPECT_FALSE(Dlg().PopupRemoveFolder->isVisible());
    EXPECT_FALSE(Dlg().PopupEdit->isVisible());
}

TEST_F(FormConfigTest, F10SplitsAPastedFolderList)
{
    // A single row whose folder text still holds the other entries, as after pasting a list into
    // one cell.
    Fill({QStringLiteral("A1=C:\\A\\;B=C:\\B\\;=C:\\C\\")});
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    QApplication::sendEvent(Dlg().StringGridFolders, &press);
    // The third entry has no alias and is numbered after the row above it: B gives B1.
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("A1|C:\\A\\"), QStringLiteral("B|C:\\B\\"),
                                   QStringLiteral("B1|C:\\C\\")}));
    // Only a grid of one row is split.
    QApplication::sendEvent(Dlg().StringGridFolders, &press);
    EXPECT_EQ(Rows().size(), 3);
}

TEST_F(FormConfigTest, RemovingRowsKeepsOneRow)
{
    Fill({QStringLiteral("A=C:\\A\\"), QStringLiteral("B=C:\\B\\"), QStringLiteral("C=C:\\C\\")});
    Dlg().RemoveFolderRow(1);
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("A|C:\\A\\"), QStringLiteral("C|C:\\C\\")}));
    Dlg().RemoveFolderRow(1);
    // The last row is emptied instead of removed, so the grid is left with one blank row.
    Dlg().RemoveFolderRow(0);
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("|")});
}

TEST_F(FormConfigTest, AnAliasNamedAfterAFolderMacroIsRefused)
{
    Fill({QStringLiteral("HOMEDIR=C:\\A\\")});
    // The clash is reported when the aliases are collected; filling the grid accepts the name.
    EXPECT_THROW(Dlg().Aliases(), Exception);
}

TEST_F(FormConfigTest, TheConfigurationGoesThroughTheDialogUnchanged)
{
    TConfig config;
    config.Generation().TemplateFilepaths()->Add(QStringLiteral("TEMPLATES=C:\\T\\"));
    config.Generation().TemplateFilepaths()->Add(QStringLiteral("SUB=%TEMPLATES%SUB\\"));
    // A folder of the program folder, which the dialog shows whole and the settings file packs.
    config.Generation().TemplateFilepaths()->Add(
        QStringLiteral("SHIPPED=") + KvnDefs().SystemDirectory() + QStringLiteral("DataTemplate"));
    // Both characters differ from the fallbacks ';' and '"' in ReadConfig, so a fallback taken by
    // mistake would show.
    config.Delimiter = u',';
    config.QuoteChar = u'\'';
    config.Generation().ForceTemplate = QStringLiteral(" C:\\force.STD");
    config.Generation().UpdateLists = true;
    config.Generation().AutoNumSymbolNames = true;
    config.Generation().PLCSync = psToPLCref;
    config.Generation().MakeInvisibleUnrefCables = true;
    config.Dump().DumpRowHeaders = true;
    config.Dump().DumpRowIdents = false;
    config.Dump().DumpReferenceDesignations = true;
    TUIC::UpdateUIFromConfig(nullptr, &Dlg(), config);
    // Reset between writing and reading, so that the values checked below can only have come from
    // the dialog.
    CurrentConfig() = TConfig();
    TUIC::ReadConfig(nullptr, &Dlg());
    const TConfig& read = CurrentConfig();
    EXPECT_TRUE(read.Initialized);
    // Compared as one text: order, aliases and folders must all match, and the reference to
    // %TEMPLATES% must still be unresolved.
    EXPECT_EQ(read.Generation().TemplateFilepaths()->Text(),
              config.Generation().TemplateFilepaths()->Text());
    EXPECT_EQ(read.Delimiter, u',');
    EXPECT_EQ(read.QuoteChar, u'\'');
    // The leading space has to survive, so the path must not be trimmed on the way.
    EXPECT_EQ(read.Generation().ForceTemplate, QStringLiteral(" C:\\force.STD"));
    EXPECT_TRUE(read.Generation().UpdateLists);
    EXPECT_FALSE(read.Generation().UpdateFromDB);
    EXPECT_TRUE(read.Generation().AutoNumSymbolNames);
    EXPECT_EQ(read.Generation().PLCSync, psToPLCref);
    EXPECT_TRUE(read.Generation().MakeInvisibleUnrefCables);
    EXPECT_FALSE(read.Generation().MakeInvisibleUnrefSignals);
    EXPECT_TRUE(read.Dump().DumpRowHeaders);
    EXPECT_FALSE(read.Dump().DumpRowIdents);
    EXPECT_TRUE(read.Dump().DumpReferenceDesignations);

    // Empty edits read as the defaults.
    Dlg().EditDelimiter->clear();
    Dlg().EditQuote->clear();
    TUIC::ReadConfig(nullptr, &Dlg());
    EXPECT_EQ(CurrentConfig().Delimiter, u';');
    EXPECT_EQ(CurrentConfig().QuoteChar, u'"');
}

} // namespace
