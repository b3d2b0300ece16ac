// The wizard's run-time symbol pages, its multiple-edit page and its external-list page, driven
// in the window on the real component database; written records read back by sqlite3 and
// workbooks by openpyxl.

#include "dialogs/SymbolWizard.h"
#include "docwindow/DocWindow.h"
#include "foundation/Language.h"
#include "main/docwindow/tests/DocWindowTestHost.h"
#include "wizard/FormWizardComp.h"
#include "wizard/WizardOtherSymbols.h"
#include "wizard/tests/WizardFormFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

// Takes the desktop's file openings, as the desktop would get them.
class TFileOpenings : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by the name "Open", so that method must stay a slot with this name.
    // While the object lives, file URLs end up in Urls and no program is started.
    TFileOpenings() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    // Qt keeps a pointer to the handler object, so it has to be taken out before the object goes.
    ~TFileOpenings() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> Urls;
public slots:
    void Open(const QUrl& AUrl) { Urls.append(AUrl); }
};

namespace {

// Further symbol fields: one of its own, the symbol field named again and the first repeated.
class WizardSeveral : public WizardForm {
protected:
    // Python lines that add the columns to the parts table. The 12 of OTHER1 is the limit the
    // length check reports later; SQLite itself does not enforce it.
    QByteArray ExtraColumns() const override
    {
        return "c.execute('ALTER TABLE Parts ADD COLUMN OTHER1 TEXT(12)')\n"
               "c.execute('ALTER TABLE Parts ADD COLUMN SLDSYM TEXT(20)')\n"
               "c.execute('ALTER TABLE Parts ADD COLUMN TSRSYM TEXT(20)')\n";
    }
    // Names the extra symbol fields and the single-line field for the setup. TSRSYM is left out on
    // purpose of the setup lines, so the panel column exists but is not mapped.
    QByteArray ExtraSetup() const override
    {
        return "SymbolFields=OTHER1,symbol,OTHER1\nSLDSymbolField=SLDSYM\n";
    }
    // Any text colour other than pure black counts as grey here.
    bool IsGrey(const char* AName)
    {
        return Find<QLabel>(AName)->palette().color(QPalette::WindowText) != QColor(Qt::black);
    }
    // Sends the press straight to the widget, so neither focus nor an active window is needed. No
    // release follows.
    void Key(QWidget* AWidget, int AKey)
    {
        QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier);
        QApplication::sendEvent(AWidget, &press);
    }
    // Runs statements that have no result of their own. The commit makes the change visible to the
    // form's connection, and the empty JSON object gives Python something to read back.
    void Python1(const char* ALine) { Python(QByteArray(ALine) + "\nc.commit()\nprint('{}')"); }
};

TEST_F(WizardSeveral, RunTimeGroupsAreMadePerFieldAndFoundByName)
{
    TFormWizardComp& f = Open();
    // The reserved and the repeated name keep their places in the list, so the number at the end
    // of a widget's name is the field's position in the setup line.
    ASSERT_EQ(f.MyDBObject().DBMecs.size(), 3);
    EXPECT_TRUE(Find<QWidget>("MyListView0")->isEnabled());
    // Group 1 names the symbol field again and group 2 repeats OTHER1. Both are shown with a note
    // behind the name but cannot be used, which keeps two groups from writing to one column.
    for (const char* reserved : {"MyNameLabel1", "MyNameLabel2"}) {
        EXPECT_TRUE(Find<QLabel>(reserved)->text().endsWith(QStringLiteral(" (") +
                                                            GetLanguageText(4325) + u')'));
        EXPECT_FALSE(Find<QLabel>(reserved)->isEnabled());
    }
    EXPECT_FALSE(Find<QWidget>("MySelectButton1")->isEnabled());
    EXPECT_EQ(Find<QLabel>("MyNameLabelSLD")->text(), QStringLiteral("SLDSYM"));
    EXPECT_TRUE(Find<QWidget>("MySymbolGenButtonSLD"));
    // findChild gives null for a name that is not there. The panel group has no generator button
    // and the single-line group no empty label, unlike the numbered groups.
    EXPECT_FALSE(f.findChild<QWidget*>(QStringLiteral("MySymbolGenButtonTSR")));
    EXPECT_FALSE(f.findChild<QWidget*>(QStringLiteral("MyEmptyLabelSLD")));
    EXPECT_TRUE(Find<QWidget>("MyEmptyLabel0"));
    // The groups stand one below the other.
    EXPECT_GT(Find<QWidget>("MyListView1")->y(), Find<QWidget>("MyListView0")->y() + 99);
}

TEST_F(WizardSeveral, FieldValuesLoadAndWriteBack)
{
    // The number behind "§" is the symbol's state. Both values are stored before the form opens,
    // so they come in through the normal loading of the article.
    Python1("c.execute(\"UPDATE Parts SET OTHER1='k1sld§3', SLDSYM='A|B' "
            "WHERE ARTNO='BRA-KA1002'\")");
    TFormWizardComp& f = Open();
    Find<QPushButton>("ButtonEdit")->click();
    Find<QLineEdit>("EditCompArt")->setText(QStringLiteral("BRA-KA1002"));
    ASSERT_TRUE(f.ArticleNext());
    // A reference, not a copy: the checks further down see what later calls change in the form's
    // component.
    const TMyComponent& c = f.MyComponent();
    ASSERT_EQ(c.OtherSymbolsData.size(), 3u);
    // Upper-cased; the state goes as the symbol is in no library here (shown on red).
    EXPECT_EQ(c.OtherSymbolsData[0].FFMecType, QStringLiteral("K1SLD"));
    EXPECT_EQ(c.OtherSymbolsData[0].FMecTypeState, 0);
    auto* list = Find<QListWidget>("MyListView0");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->background().color(), QColor(Qt::red));
    EXPECT_TRUE(Find<QWidget>("MyDeleteButton0")->isEnabled());
    // A value with "|" is kept, not shown.
    EXPECT_EQ(c.MappedFieldsData[0].FFMappedType, QStringLiteral("A|B"));
    EXPECT_EQ(Find<QListWidget>("MyListViewSLD")->count(), 0);
    // The library names the panel field only with its panel settings, which a setup file does
    // not switch on; the group is there all the same.
    f.TakeGroupSymbol(QStringLiteral("TSR"), QStringLiteral("/lib/PNL.SYM"));
    // MappedFieldsData holds the single-line record at 0 and the panel record at 1.
    EXPECT_EQ(c.MappedFieldsData[1].FFMappedType, QStringLiteral("/lib/PNL.SYM"));

    // Delete on the panel list empties its record and disables its delete button; the
    // single-line record is not touched.
    auto* panel = Find<QListWidget>("MyListViewTSR");
    ASSERT_EQ(panel->count(), 1);
    // The key acts on the current row, so one has to be chosen first.
    panel->setCurrentRow(0);
    ASSERT_TRUE(Find<QWidget>("MyDeleteButtonTSR")->isEnabled());
    Key(panel, Qt::Key_Delete);
    EXPECT_EQ(panel->count(), 0);
    EXPECT_FALSE(Find<QWidget>("MyDeleteButtonTSR")->isEnabled());
    EXPECT_TRUE(c.MappedFieldsData[1].FMappedEmpty);
    EXPECT_EQ(c.MappedFieldsData[0].FFMappedType, QStringLiteral("A|B"));

    // A chosen symbol too long for its field keeps the page with 4191.
    f.TakeGroupSymbol(QStringLiteral("0"), QStringLiteral("/lib/VERYLONGNAME1.SYM"));
    // Taking the symbol does not check its length; the record keeps the full path until the page
    // is left.
    EXPECT_EQ(c.OtherSymbolsData[0].FFMecType, QStringLiteral("/lib/VERYLONGNAME1.SYM"));
    f.GoToPage(SPOther);
    // Emptied so that the count below covers this click alone.
    Boxes.clear();
    Find<QPushButton>("ButtonForwardSLD")->click();
    EXPECT_EQ(f.StateProcess(), SPOther);
    ASSERT_EQ(Boxes.size(), 1);
    // The length that counts is that of the bare name: VERYLONGNAME1 has 13 characters for a field
    // of 12, and neither the folder nor ".SYM" is included.
    EXPECT_EQ(Boxes[0], WizardFormat(4191, {"OTHER1", "12", "13"}));
    f.TakeGroupSymbol(QStringLiteral("0"), QStringLiteral("/lib/K2.SYM"));
    Find<QPushButton>("ButtonForwardSLD")->click();
    EXPECT_EQ(f.StateProcess(), SPSLD);
    // No panel field: the field view follows the single-line page.
    Find<QPushButton>("ButtonForwardToTSR")->click();
    // The panel group has its widgets, but the page flow goes by the mapped field, and there is
    // none.
    EXPECT_EQ(f.StateProcess(), SPFieldView);
    ASSERT_TRUE(f.FieldViewNext()) << f.LastUpdate().Errors.join(u'\n').toStdString();
    const QJsonObject row = RowOf(QStringLiteral("BRA-KA1002"));
    // Folder and extension are dropped on writing, and state 0 adds no "§" part.
    EXPECT_EQ(row["OTHER1"].toString(), "K2");
    // The piped value was not shown in the list, yet it must come through a save unchanged.
    EXPECT_EQ(row["SLDSYM"].toString(), "A|B");
}

TEST_F(WizardSeveral, SymbolFieldTextsRoundTrip)
{
    const TSymbolFieldValue v = ParseSymbolFieldValue(QStringLiteral("K1SLD§3"));
    EXPECT_EQ(v.Symbol, QStringLiteral("K1SLD"));
    EXPECT_EQ(v.State, 3);
    // Writing strips the folder and the extension and puts the state behind "§".
    EXPECT_EQ(SymbolFieldText(QStringLiteral("/lib/K1SLD.SYM"), 3), QStringLiteral("K1SLD§3"));
    EXPECT_EQ(SymbolFieldText(QStringLiteral("K1SLD"), 0), QStringLiteral("K1SLD"));
    // A "|" turns the splitting off: the "§2" stays part of the symbol and the state is 0. Writing
    // it back gives the same text, so such values are not damaged.
    const TSymbolFieldValue piped = ParseSymbolFieldValue(QStringLiteral("A§2|B"));
    EXPECT_EQ(piped.Symbol, QStringLiteral("A§2|B"));
    EXPECT_EQ(piped.State, 0);
    EXPECT_EQ(SymbolFieldText(piped.Symbol, 0), QStringLiteral("A§2|B"));
}

TEST_F(WizardSeveral, MultipleEditFindsCollectsAndWritesTheArticles)
{
    // The first 200 articles get a common MENULINK to filter by. Only the first two of them get
    // OTHER1='SAME', so within the 200 that field differs.
    Python1("ids=[r[0] for r in c.execute('SELECT ARTNO FROM Parts ORDER BY ARTNO LIMIT 200')]\n"
            "c.executemany(\"UPDATE Parts SET MENULINK='M200' WHERE ARTNO=?\",[(i,) for i in "
            "ids])\n"
            "c.executemany(\"UPDATE Parts SET OTHER1='SAME' WHERE ARTNO=?\",[(i,) for i in "
            "ids[:2]])");
    TFormWizardComp& f = Open();
    f.EditClick(true);
    EXPECT_EQ(f.StateProcess(), SPEditMultiple);
    EXPECT_EQ(WizardState().CurrentWizardMode, wm_EditMultiple);
    auto* lines = Find<QListWidget>("ListBoxFilters");
    ASSERT_EQ(f.FilterLines(), QStringList{f.MyComponent().DefaultFilter});
    // The default line asks for an empty type: nothing.
    EXPECT_EQ(Find<QLabel>("LabelSelectedRecords")->text(), WizardFormat(4316, {"0"}));
    // The editors work on the selected line, so it is selected before the condition is changed.
    lines->setCurrentRow(0);
    // The first condition lets every record through, which gives the 334 of the whole table.
    Find<QComboBox>("ComboBoxSQLConditionExpression")->setCurrentIndex(0);
    ASSERT_TRUE(f.RunFilterQuery(true));
    EXPECT_EQ(Find<QLabel>("LabelSelectedRecords")->text(), WizardFormat(4316, {"334"}));
    // The last line cannot go.
    lines->setCurrentRow(0);
    f.DeleteFilterLine();
    EXPECT_EQ(lines->count(), 1);

    // 334 records ask first; No leaves the page without the not-found box.
    Answer = 2;
    Boxes.clear();
    // The question is the only box: a refusal must not be taken for an empty result.
    EXPECT_FALSE(f.MultiEditNext(false));
    EXPECT_EQ(f.StateProcess(), SPEditMultiple);
    EXPECT_EQ(Boxes, QStringList{WizardFormat(4326, {"334"})});

    // The line edited through its editors: 200 records do not ask.
    Answer = 1;
    lines->setCurrentRow(0);
    Find<QComboBox>("ComboBoxDBFieldForMultipleEdit")->setCurrentText(QStringLiteral("MENULINK"));
    Find<QComboBox>("ComboBoxSQLConditionExpression")->setCurrentIndex(4);
    auto* value = Find<QLineEdit>("EditSQLCondition");
    value->setText(QStringLiteral("M200"));
    // QLineEdit sends textEdited for typing, not for setText, so the signal is sent by hand.
    emit value->textEdited(value->text());
    // The line's text is put together from the three editors: field, condition, value.
    EXPECT_EQ(lines->item(0)->text(), FilterLineText({"MENULINK", GetLanguageText(4298), "M200"}));
    Boxes.clear();
    ASSERT_TRUE(f.MultiEditNext(false));
    EXPECT_TRUE(Boxes.isEmpty());
    EXPECT_EQ(f.MyComponent().FArticleArray.size(), 200);
    EXPECT_EQ(f.MultiEditRecords()->rowCount() > 0, true);
    EXPECT_EQ(f.StateProcess(), SPMaualBuild);
    // Values the articles do not share stay grey, an empty single-line field too.
    EXPECT_TRUE(IsGrey("MyNameLabel0"));
    // DifferentData marks a field whose values are not common to the articles. It is what keeps
    // the field from being written later.
    EXPECT_TRUE(f.MyComponent().OtherSymbolsData[0].DifferentData);
    EXPECT_TRUE(IsGrey("MyNameLabelSLD"));
    EXPECT_TRUE(f.MyComponent().MappedFieldsData[0].DifferentData);

    // Next again on the same result keeps what the user changed; Ctrl reads again.
    f.MyComponent().FTableCode = QStringLiteral("kept");
    f.GoToPage(SPEditMultiple);
    ASSERT_TRUE(f.MultiEditNext(false));
    EXPECT_EQ(f.MyComponent().FTableCode, QStringLiteral("kept"));
    f.GoToPage(SPEditMultiple);
    // The argument stands for the Ctrl key and forces the reading although the result is the same.
    ASSERT_TRUE(f.MultiEditNext(true));
    EXPECT_NE(f.MyComponent().FTableCode, QStringLiteral("kept"));

    // A field taken up by a click is written into every article, the grey ones are not.
    f.GroupListClicked(QStringLiteral("0"));
    f.TakeGroupSymbol(QStringLiteral("0"), QStringLiteral("/lib/NEWSYM.SYM"));
    f.GoToPage(SPFieldView);
    ASSERT_TRUE(f.FieldViewNext()) << f.LastUpdate().Errors.join(u'\n').toStdString();
    const QJsonObject counts =
        Python("q=lambda s:c.execute(s).fetchone()[0]\n"
               "print('{\"other\":%d,\"sld\":%d}' % ("
               "q(\"SELECT COUNT(*) FROM Parts WHERE OTHER1='NEWSYM' AND MENULINK='M200'\"),"
               "q(\"SELECT COUNT(*) FROM Parts WHERE SLDSYM IS NOT NULL\")))");
    // Counted in the database itself: all 200 filtered articles have the new symbol, without
    // folder and extension.
    EXPECT_EQ(counts["other"].toInt(), 200);
    // This test puts nothing into SLDSYM, so one filled row would mean that a grey field had been
    // written.
    EXPECT_EQ(counts["sld"].toInt(), 0);
}

TEST_F(WizardSeveral, ThePanelRecordIsEmptiedWhenTheArticlesDiffer)
{
    // The two articles agree in MENULINK and SLDSYM and differ in TSRSYM, so one run shows both a
    // shared and a differing mapped field.
    Python1("for a,p in [('BRA-KA1002','P1'),('EST-F1004','P2')]:\n"
            "  c.execute(\"UPDATE Parts SET MENULINK='M2', SLDSYM='S1', TSRSYM=? WHERE ARTNO=?\","
            "(p,a))");
    TFormWizardComp& f = Open();
    // The library maps the panel field only with its panel settings on; the form is told here.
    f.MyDBObject().DataFieldTSRMecSymbol = QStringLiteral("TSRSYM");
    // The panel group is filled beforehand; with an empty list to begin with, the emptying below
    // would prove nothing.
    f.TakeGroupSymbol(QStringLiteral("TSR"), QStringLiteral("/lib/PNL.SYM"));
    ASSERT_EQ(Find<QListWidget>("MyListViewTSR")->count(), 1);
    // Taken before the articles are read, as the panel label is expected to keep its colour where
    // the other labels turn grey.
    const QColor panelColour =
        Find<QLabel>("MyNameLabelTSR")->palette().color(QPalette::WindowText);
    f.EditClick(true);
    Find<QListWidget>("ListBoxFilters")->setCurrentRow(0);
    Find<QComboBox>("ComboBoxDBFieldForMultipleEdit")->setCurrentText(QStringLiteral("MENULINK"));
    Find<QComboBox>("ComboBoxSQLConditionExpression")->setCurrentIndex(4);
    auto* value = Find<QLineEdit>("EditSQLCondition");
    value->setText(QStringLiteral("M2"));
    emit value->textEdited(value->text());
    ASSERT_TRUE(f.MultiEditNext(false));
    ASSERT_EQ(f.MyComponent().FArticleArray.size(), 2);
    const TArrayOfMappedFields& panel = f.MyComponent().MappedFieldsData[1];
    EXPECT_TRUE(panel.DifferentData);
    // Besides being marked as different, the panel record is emptied and its list cleared; the
    // symbol taken earlier must not remain as if it belonged to these articles.
    EXPECT_TRUE(panel.FMappedEmpty);
    EXPECT_TRUE(panel.FFMappedType.isEmpty());
    EXPECT_EQ(Find<QListWidget>("MyListViewTSR")->count(), 0);
    EXPECT_FALSE(Find<QWidget>("MyDeleteButtonTSR")->isEnabled());
    EXPECT_EQ(Find<QLabel>("MyNameLabelTSR")->palette().color(QPalette::WindowText), panelColour);
    // The shared single-line value is taken.
    EXPECT_FALSE(f.MyComponent().MappedFieldsData[0].DifferentData);
    EXPECT_EQ(f.MyComponent().MappedFieldsData[0].FFMappedType, QStringLiteral("S1"));
}

TEST_F(WizardSeveral, FilterValuesAndTheMemoCannotChangeTheTable)
{
    TFormWizardComp& f = Open();
    f.EditClick(true);
    // Switches the query from the filter lines to the text in the memo.
    Find<QCheckBox>("CheckBoxSQL")->setChecked(true);
    // The memo holds a condition only. The ";" would end the query and start a second statement,
    // so the whole text is refused.
    Find<QPlainTextEdit>("MemoSQL")->setPlainText(QStringLiteral("MAKER = 'x'; DELETE FROM Parts"));
    Boxes.clear();
    EXPECT_FALSE(f.RunFilterQuery(false));
    // The label shows an error text in place of a count.
    EXPECT_EQ(Find<QLabel>("LabelSelectedRecords")->text(), GetLanguageText(4317));
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].startsWith(GetLanguageText(4318)));
    EXPECT_TRUE(Boxes[0].contains(WizardFormat(64601, {";"})));
    // The same memo with a plain condition runs, so it is the text that was refused and not the
    // memo.
    Find<QPlainTextEdit>("MemoSQL")->setPlainText(QStringLiteral("MAKER = 'Estrel'"));
    EXPECT_TRUE(f.RunFilterQuery(false));
    // Counted past the form, straight from the database: the 334 records are still there.
    EXPECT_EQ(
        Python("print('{\"n\":%d}' % c.execute('SELECT COUNT(*) FROM Parts').fetchone()[0])")["n"]
            .toInt(),
        334);
}

TEST_F(WizardSeveral, TheExternalListGetsTheDefinitionOfItsTickedRows)
{
    // QTY holds numbers and there is a second sheet, so the saved copy can show that cell types
    // and other sheets survive. OTHER1 is the same in all rows and so counts as shared.
    Python(
        "import openpyxl,os\nwb=openpyxl.Workbook()\nws=wb.active\nws.title='Parts'\n"
        "ws.append(['ARTNO','QTY','OTHER1'])\n"
        "for a,q in [('BRA-KA1002',1),('EST-F1004',2),('DEL-B1006',3)]: ws.append([a,q,'SAME'])\n"
        "wb.create_sheet('Notes')['A1']='note'\n"
        "wb.save(os.path.join(os.path.dirname(sys.argv[1]),'list.xlsx'))\nprint('{}')");
    const String file = Dir.File("list.xlsx");
    const String saved = Dir.File("saved.xlsx");
    // Stands in for the file dialog. AFile comes in as the proposed name, here the loaded
    // workbook, and goes out as the chosen one. The function refers to locals of this test, which
    // is why it is taken out again at the end.
    SetWizardFileChooser([&](bool ASave, const String&, String& AFile) {
        EXPECT_TRUE(ASave);
        EXPECT_EQ(AFile, file);
        AFile = saved;
        return true;
    });
    TFormWizardComp& f = Open();
    ASSERT_TRUE(f.LoadExternalList(file));
    EXPECT_EQ(f.StateProcess(), SPExcel);
    EXPECT_TRUE(Find<QWidget>("ButtonGoToBuildFromExcel")->isEnabled());
    auto* view = Find<QTreeWidget>("ExcelListView");
    // The heading row of the sheet is not an item.
    ASSERT_EQ(view->topLevelItemCount(), 3);
    EXPECT_EQ(view->headerItem()->text(0), GetLanguageText(4360));

    // Nothing ticked: the page stays.
    Boxes.clear();
    EXPECT_FALSE(f.ExternalNext());
    EXPECT_EQ(Boxes, QStringList{GetLanguageText(4339)});
    // "Show at row" opens the workbook with the desktop's program.
    TFileOpenings openings;
    Form->findChild<QAction*>(QStringLiteral("PopupMenuShowAtRow"))->trigger();
    EXPECT_EQ(openings.Urls, QList<QUrl>{QUrl::fromLocalFile(file)});
    view->topLevelItem(0)->setCheckState(0, Qt::Checked);
    view->topLevelItem(2)->setCheckState(0, Qt::Checked);
    ASSERT_TRUE(f.ExternalNext());
    // The articles come in the order of the list, without the unticked middle row.
    EXPECT_EQ(f.MyComponent().FArticleArray, (QStringList{"BRA-KA1002", "DEL-B1006"}));
    // The shared value fills the group.
    EXPECT_EQ(f.MyComponent().OtherSymbolsData[0].FFMecType, QStringLiteral("SAME"));

    // The same rows again keep the pages; one more refills them.
    f.TakeGroupSymbol(QStringLiteral("0"), QStringLiteral("/lib/PICKED.SYM"));
    f.GoToPage(SPExcel);
    ASSERT_TRUE(f.ExternalNext());
    EXPECT_EQ(f.MyComponent().OtherSymbolsData[0].FFMecType, QStringLiteral("/lib/PICKED.SYM"));
    f.GoToPage(SPExcel);
    // A third ticked row changes the selection, so the shared value replaces the picked symbol.
    view->topLevelItem(1)->setCheckState(0, Qt::Checked);
    ASSERT_TRUE(f.ExternalNext());
    EXPECT_EQ(f.MyComponent().OtherSymbolsData[0].FFMecType, QStringLiteral("SAME"));
    // Picked once more, because the refill has just overwritten it and the saved workbook is to
    // show a changed value.
    f.TakeGroupSymbol(QStringLiteral("0"), QStringLiteral("/lib/PICKED.SYM"));

    Find<QLineEdit>("EditComponentName")->setText(QStringLiteral("KX"));
    f.GoToPage(SPFieldView);
    ASSERT_TRUE(f.FieldViewNext());
    // Writing the workbook clears the mark for unsaved changes.
    EXPECT_FALSE(f.ExternalList().Modified());
    const QJsonObject r = Python(
        "import openpyxl,os\nwb=openpyxl.load_workbook(os.path.join(os.path.dirname(sys.argv[1]),"
        "'saved.xlsx'))\nws=wb['Parts']\nh=[c.value for c in ws[1]]\n"
        "print(json.dumps({'sheets':wb.sheetnames,'other':[ws.cell(r,3).value for r in (2,3,4)],"
        "'qty':type(ws['B2'].value).__name__,'head':h}))");
    EXPECT_EQ(r["sheets"].toArray(), (QJsonArray{"Parts", "Notes"}));
    // All three rows are ticked by now, so each gets the picked symbol, again as its bare name.
    EXPECT_EQ(r["other"].toArray(), (QJsonArray{"PICKED", "PICKED", "PICKED"}));
    // The quantity must stay a number and not turn into text on saving.
    EXPECT_EQ(r["qty"].toString(), "int");
    SetWizardFileChooser({});
}

TEST_F(WizardSeveral, TheExternalListCarriesTheKindAndTheMechanicalValues)
{
    // Both rows carry the same kind, distance and pins, so all three values are shared and reach
    // the page.
    Python("import openpyxl,os\nwb=openpyxl.Workbook()\nws=wb.active\n"
           "ws.append(['ARTNO','CWCODE','MECSYM','PINS'])\n"
           "for a in ['BRA-KA1002','EST-F1004']: ws.append([a,'J','#X5mm','#2'])\n"
           "wb.save(os.path.join(os.path.dirname(sys.argv[1]),'kinds.xlsx'))\nprint('{}')");
    SetWizardFileChooser([&](bool, const String&, String& AFile) {
        AFile = Dir.File("kinds-saved.xlsx");
        return true;
    });
    TFormWizardComp& f = Open();
    ASSERT_TRUE(f.LoadExternalList(Dir.File("kinds.xlsx")));
    auto* view = Find<QTreeWidget>("ExcelListView");
    ASSERT_EQ(view->topLevelItemCount(), 2);
    for (int i = 0; i < 2; ++i)
        view->topLevelItem(i)->setCheckState(0, Qt::Checked);
    ASSERT_TRUE(f.ExternalNext());
    // The shared kind and distance fill the jumper page.
    EXPECT_EQ(f.MyComponent().CWCode(), cwc_JumperLinks);
    // The kind decides where Next leads: here to the jumper page and not to SPMaualBuild.
    EXPECT_EQ(f.StateProcess(), SPJumperLinks);
    // The preview shows the three links of "#2".
    auto* preview = Find<QListWidget>("ListViewJumper");
    ASSERT_EQ(preview->count(), 1);
    // The item's user data is the number of links, one more than the number in PINS.
    EXPECT_EQ(preview->item(0)->data(Qt::UserRole).toInt(), 3);
    // The combo starts at one link, so index 2 means three links.
    EXPECT_EQ(Find<QComboBox>("ComboBoxJumperNoOfLinks")->currentIndex(), 2);
    auto* distance = Find<QLineEdit>("EditDistanceBetConns");
    // Only the number of "#X5mm" is shown; the "#X" and "mm" around it are put back on writing.
    EXPECT_EQ(distance->text(), QStringLiteral("5"));
    distance->setText(QStringLiteral("7"));
    // Four links: the pins say three more than one.
    Find<QComboBox>("ComboBoxJumperNoOfLinks")->setCurrentIndex(3);
    // The kind page is left first, then the field view writes the workbook. The 7 and the four
    // links thus arrive as "#X7mm" and "#3".
    ASSERT_TRUE(f.KindPageNext());
    ASSERT_TRUE(f.FieldViewNext());
    const QJsonObject r = Python(
        "import openpyxl,os\nws=openpyxl.load_workbook(os.path.join(os.path.dirname(sys.argv[1]),"
        "'kinds-saved.xlsx')).active\n"
        "print(json.dumps({'kind':[ws.cell(r,2).value for r in (2,3)],"
        "'mec':[ws.cell(r,3).value for r in (2,3)],'pins':[ws.cell(r,4).value for r in (2,3)]}))");
    EXPECT_EQ(r["kind"].toArray(), (QJsonArray{"J", "J"}));
    EXPECT_EQ(r["mec"].toArray(), (QJsonArray{"#X7mm", "#X7mm"}));
    EXPECT_EQ(r["pins"].toArray(), (QJsonArray{"#3", "#3"}));
    // The chooser refers to this test object and must not outlive it.
    SetWizardFileChooser({});
}

// The three pages with the shipped symbols, as pictures under scripts/wizard_screenshots.sh.
class WizardSeveralShots : public WizardSeveral {
protected:
    // The base class prepares its part first; the shipped symbols are added on top of it.
    void SetUp() override
    {
        WizardSeveral::SetUp();
        Shipped = std::make_unique<TShippedSymbols>();
    }
    void TearDown() override
    {
        // The form goes before the symbols it shows, and the base class cleans up last, the
        // reverse of SetUp.
        Form.reset();
        Shipped.reset();
        WizardSeveral::TearDown();
    }

    modeltest::TTestSettings Settings;
    std::unique_ptr<TShippedSymbols> Shipped;
};

TEST_F(WizardSeveralShots, OtherSymbolsMultipleEditAndExternalList)
{
    TFormWizardComp& f = Open();
    // A fixed size keeps the pictures comparable from run to run.
    f.resize(900, 620);
    Find<QPushButton>("ButtonNew")->click();
    Find<QLineEdit>("EditCompArt")->setText(QStringLiteral("NEW-OTHER"));
    ASSERT_TRUE(f.ArticleNext());
    f.TakeGroupSymbol(QStringLiteral("0"), Shipped->Symbol("IEC_COIL.SYM"));
    f.TakeGroupSymbol(QStringLiteral("SLD"), Shipped->Symbol("IEC_LAMP.SYM"));
    auto* list = Find<QListWidget>("MyListView0");
    ASSERT_EQ(list->count(), 1);
    // Drawn from the library type: not the red of a missing symbol.
    EXPECT_NE(list->item(0)->background().color(), QColor(Qt::red));
    f.GoToPage(SPOther);
    TShippedSymbols::Shot(f, "othersymbols");
    Find<QPushButton>("ButtonForwardSLD")->click();
    ASSERT_EQ(f.StateProcess(), SPSLD);
    TShippedSymbols::Shot(f, "singleline");

    // Back to the start page before the mode changes, as the component begun above is not
    // finished.
    f.GoToPage(SPStart);
    f.EditClick(true);
    Find<QListWidget>("ListBoxFilters")->setCurrentRow(0);
    Find<QComboBox>("ComboBoxDBFieldForMultipleEdit")->setCurrentText(QStringLiteral("MAKER"));
    auto* value = Find<QLineEdit>("EditSQLCondition");
    value->setText(QStringLiteral("Estrel"));
    emit value->textEdited(value->text());
    ASSERT_TRUE(f.RunFilterQuery(false));
    EXPECT_GT(f.MultiEditRecords()->rowCount(), 0);
    TShippedSymbols::Shot(f, "multipleedit");

    Python("import openpyxl,os\nwb=openpyxl.Workbook()\nws=wb.active\nws.title='Parts'\n"
           "ws.append(['ARTNO','QTY','TYP','OTHER1'])\n"
           "for i,a in enumerate(['BRA-KA1002','EST-F1004','DEL-B1006','EST-X1005']):\n"
           "  ws.append([a,i*5+1,'Type '+a,'IEC_COIL'])\n"
           "wb.save(os.path.join(os.path.dirname(sys.argv[1]),'list.xlsx'))\nprint('{}')");
    f.GoToPage(SPStart);
    ASSERT_TRUE(f.LoadExternalList(Dir.File("list.xlsx")));
    auto* view = Find<QTreeWidget>("ExcelListView");
    view->topLevelItem(0)->setCheckState(0, Qt::Checked);
    view->topLevelItem(2)->setCheckState(0, Qt::Checked);
    TShippedSymbols::Shot(f, "externallist");
    // No file is saved in this test, so the list is marked as unchanged before TearDown destroys
    // the form.
    f.ExternalList().SetModified(false);
}

TEST_F(WizardSeveralShots, TheStateComboShowsTheRecordsState)
{
    TFormWizardComp& f = Open();
    Find<QPushButton>("ButtonNew")->click();
    Find<QLineEdit>("EditCompArt")->setText(QStringLiteral("NEW-STATE"));
    ASSERT_TRUE(f.ArticleNext());
    // The jumper preview symbol has the states 1 to 5.
    const String jumper = ProgramFolder() + QStringLiteral("CW_JUMPER.SYM");
    auto* combo = Find<QComboBox>("MyStateComboBox0");
    // A state the symbol has is selected; no state and one beyond the last, such as 9, both give
    // entry 0.
    const struct {
        const char* Suffix;
        int Index;
    } cases[] = {{"\u00a73", 3}, {"", 0}, {"\u00a79", 0}};
    for (const auto& c : cases) {
        f.TakeGroupSymbol(QStringLiteral("0"), jumper + QString::fromUtf8(c.Suffix));
        // Entry 0 stands for no state and is followed by the states 1 to 5, so index and state are
        // the same number.
        ASSERT_EQ(combo->count(), 6) << c.Suffix;
        EXPECT_EQ(combo->currentIndex(), c.Index) << c.Suffix;
        EXPECT_FALSE(combo->isHidden());
        if (c.Index > 0) {
            EXPECT_EQ(f.MyComponent().OtherSymbolsData[0].FMecTypeState, c.Index);
        }
    }
    // A state the user picks is the record's.
    combo->setCurrentIndex(5);
    // Qt sends activated only for a choice by the user, not for setCurrentIndex, so it is sent by
    // hand.
    emit combo->activated(5);
    EXPECT_EQ(f.MyComponent().OtherSymbolsData[0].FMecTypeState, 5);
}

TEST_F(WizardSeveralShots, TheGeneratorsSymbolGoesIntoItsGroup)
{
    // Cleared before and after the test, so that nothing remembered by the symbol wizard passes
    // from one test to another.
    ResetSymbolWizardMemory();
    doctest::TSpyHost host;
    SetDocWindowHost(&host);
    auto window = std::make_unique<TDocWindow>();
    String code;
    // Plays the user for all dialogs. The symbol wizard gets its first side ticked and is
    // accepted; its result is read while the form still exists. Other requests are noted in Boxes
    // and answered with 1.
    SetDialogAnswerer([&](TDialogRequest& ARequest) {
        if (ARequest.Kind == TDialogKind::Form &&
            ARequest.FormClass == QLatin1String("TSymbolWizardDialog")) {
            // The cast relies on the class name checked just above.
            auto& form = *static_cast<TSymbolWizardDialog*>(ARequest.Form);
            form.Sides[0].Check->click();
            code = form.Result();
            ARequest.Result = 1;
            return;
        }
        Boxes.append(ARequest.Text);
        ARequest.Result = 1;
    });
    // Made by hand instead of through Open, because the generator needs a document window and its
    // drawing.
    Form = std::make_unique<TFormWizardComp>(nullptr, window->Drawing(), window.get());
    Form->show();
    Find<QPushButton>("ButtonNew")->click();
    Find<QLineEdit>("EditCompArt")->setText(QStringLiteral("GEN-2"));
    ASSERT_TRUE(Form->ArticleNext());
    auto* generator = Find<QPushButton>("MySymbolGenButton0");
    ASSERT_FALSE(generator->isHidden());
    generator->click();
    // An empty code means that the symbol wizard did not run; the noted boxes then tell what came
    // up instead.
    ASSERT_FALSE(code.isEmpty()) << Boxes.join(u'\n').toStdString();
    // The group keeps the generated text as it is, with no shortening like that of a file name.
    EXPECT_EQ(Form->MyComponent().OtherSymbolsData[0].FFMecType, code);
    EXPECT_EQ(Find<QListWidget>("MyListView0")->count(), 1);
    EXPECT_TRUE(Find<QWidget>("MyDeleteButton0")->isEnabled());
    // The symbol page's list is not the generator's target here.
    EXPECT_TRUE(Form->MyComponent().SymbData.empty());
    // The form holds on to the window and its drawing and therefore goes first. The host is a
    // local object and is taken out once the window is gone.
    Form.reset();
    window.reset();
    SetDocWindowHost(nullptr);
    ResetSymbolWizardMemory();
}

} // namespace

#include "WizardSeveralPagesTest.moc"
