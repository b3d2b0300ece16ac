// The multiple-edit page of the component wizard: filter lines, the records found in a
// read-only grid, and the articles they give.

#include "database/library/client/KvnDBDlg.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "uicore/Dialogs.h"
#include "wizard/FormWizardComp.h"
#include "wizard/WizardMultiEdit.h"
#include "wizard/WizardPageParts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSqlQueryModel>
#include <QTableView>

using wizardparts::Text;

namespace {

// Builds the multiple-edit page and carries its work from filter lines to written articles. The
// lines in ListBoxFilters, or the memo's text while CheckBoxSQL is checked, become a query that
// RunFilterQuery shows in the grid and counts in FFilterCount. Leaving the page by either button
// goes through CollectFilteredArticles, which runs the query again and puts the articles in
// FComponent.FArticleArray. Going on then loads the values those articles share into the symbol
// pages, and UpdateSeveralFromForm later writes the active parts back to them.
template <class T> T* NamedChild(T* AWidget, const char* AName)
{
    AWidget->setObjectName(QString::fromLatin1(AName));
    return AWidget;
}

// Restores the cursor however the reading ends.
struct TBusyCursor {
    // Qt keeps override cursors on a stack, so each instance must be paired with one restore. The
    // code puts the object in its own block where a message may follow, so that the message
    // appears under the normal cursor.
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Makes the controls and connects them last, so filling them here runs no handler. The filter list
// and the field names stay empty until ShowMultipleEditPage fills them.
void TFormWizardComp::BuildMultiEditPage(QWidget* APage)
{
    auto* grid = new QGridLayout(APage);
    auto* mode = NamedChild(new QLabel(APage), "LabelMultipleCompMode");
    FModeLabels.push_back(mode);
    grid->addWidget(mode, 0, 0, 1, 4);
    grid->addWidget(NamedChild(new QLabel(Text(64605), APage), "LabelFilterSettings"), 1, 0, 1, 4);
    ComboBoxDBFieldForMultipleEdit =
        NamedChild(new QComboBox(APage), "ComboBoxDBFieldForMultipleEdit");
    // An editable combo can show a field name that is not among its items; setCurrentText would
    // otherwise ignore such a name when a line is loaded.
    ComboBoxDBFieldForMultipleEdit->setEditable(true);
    ComboBoxSQLConditionExpression =
        NamedChild(new QComboBox(APage), "ComboBoxSQLConditionExpression");
    ComboBoxSQLConditionExpression->addItems(FilterOperatorTexts());
    EditSQLCondition = NamedChild(new QLineEdit(APage), "EditSQLCondition");
    grid->addWidget(ComboBoxDBFieldForMultipleEdit, 2, 0);
    grid->addWidget(ComboBoxSQLConditionExpression, 2, 1);
    grid->addWidget(EditSQLCondition, 2, 2, 1, 2);
    ListBoxFilters = NamedChild(new QListWidget(APage), "ListBoxFilters");
    // The list spans rows 3 to 5, beside the three buttons stacked in column 3.
    grid->addWidget(ListBoxFilters, 3, 0, 3, 3);
    ButtonAddFilter = NamedChild(new QPushButton(Text(4366), APage), "ButtonAddFilter");
    ButtonDeleteFilter = NamedChild(new QPushButton(Text(4186), APage), "ButtonDeleteFilter");
    ButtonRunSQL = NamedChild(new QPushButton(Text(64606), APage), "ButtonRunSQL");
    grid->addWidget(ButtonAddFilter, 3, 3);
    grid->addWidget(ButtonDeleteFilter, 4, 3);
    grid->addWidget(ButtonRunSQL, 5, 3);
    CheckBoxSQL = NamedChild(new QCheckBox(Text(64607), APage), "CheckBoxSQL");
    grid->addWidget(CheckBoxSQL, 6, 0);
    LabelSelectedRecords = NamedChild(new QLabel(APage), "LabelSelectedRecords");
    grid->addWidget(LabelSelectedRecords, 6, 1, 1, 3);
    MemoSQL = NamedChild(new QPlainTextEdit(APage), "MemoSQL");
    MemoSQL->setMaximumHeight(60);
    // Hidden until CheckBoxSQL is checked, but kept filled meanwhile, so the user starts from the
    // condition the lines gave.
    MemoSQL->setVisible(false);
    grid->addWidget(MemoSQL, 7, 0, 1, 4);
    // This label is in no layout and stays hidden; RunFilterQuery stores the text of the latest
    // query in it.
    LabelSQl = NamedChild(new QLabel(APage), "LabelSQl");
    LabelSQl->setVisible(false);
    // The form owns the model, because a view does not take ownership of the model it is given.
    FMultiEditModel = new QSqlQueryModel(this);
    DBGridArticleToBeMultiEdited =
        NamedChild(new QTableView(APage), "DBGridArticleToBeMultiEdited");
    DBGridArticleToBeMultiEdited->setModel(FMultiEditModel);
    DBGridArticleToBeMultiEdited->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridArticleToBeMultiEdited->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Row height follows the font: a font 15 pixels high gives rows of 19.
    DBGridArticleToBeMultiEdited->verticalHeader()->setDefaultSectionSize(
        DBGridArticleToBeMultiEdited->fontMetrics().height() + 4);
    grid->addWidget(DBGridArticleToBeMultiEdited, 8, 0, 1, 4);
    grid->setRowStretch(8, 1);
    auto* previous = NamedChild(new QPushButton(Text(4160), APage),
                                "ButtonBackToChooseSelectArticleFromMultiEdit");
    auto* next = NamedChild(new QPushButton(Text(4161), APage), "ButtonGoToBuildFromMultiEdit");
    grid->addWidget(previous, 9, 2);
    grid->addWidget(next, 9, 3);
    grid->setColumnStretch(2, 1);
    // The editors work on a selected line, so they stay disabled until there is one.
    // ButtonAddFilter needs no selection and stays enabled.
    for (QWidget* w :
         {static_cast<QWidget*>(ComboBoxDBFieldForMultipleEdit),
          static_cast<QWidget*>(ComboBoxSQLConditionExpression),
          static_cast<QWidget*>(EditSQLCondition), static_cast<QWidget*>(ButtonDeleteFilter)})
        w->setEnabled(false);

    connect(ListBoxFilters, &QListWidget::itemSelectionChanged, this,
            &TFormWizardComp::FilterLineSelected);
    connect(ComboBoxDBFieldForMultipleEdit, &QComboBox::currentTextChanged, this,
            &TFormWizardComp::FilterEdited);
    connect(ComboBoxSQLConditionExpression, &QComboBox::currentTextChanged, this,
            &TFormWizardComp::FilterEdited);
    // textEdited reports typing but not setText, whereas the combos' currentTextChanged also
    // reports changes made by code. That is why FilterLineSelected needs FFilterBusy.
    connect(EditSQLCondition, &QLineEdit::textEdited, this, &TFormWizardComp::FilterEdited);
    connect(ButtonAddFilter, &QPushButton::clicked, this, &TFormWizardComp::AddFilterLine);
    connect(ButtonDeleteFilter, &QPushButton::clicked, this, &TFormWizardComp::DeleteFilterLine);
    connect(ButtonRunSQL, &QPushButton::clicked, this, [this] { RunFilterQuery(false); });
    connect(CheckBoxSQL, &QCheckBox::toggled, MemoSQL, &QWidget::setVisible);
    connect(previous, &QPushButton::clicked, this, &TFormWizardComp::MultiEditPrevious);
    // The Ctrl key is read at the moment of the click; held down, it makes the articles be read
    // again even if they are the same as before.
    connect(next, &QPushButton::clicked, this, [this] {
        MultiEditNext(QApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
    });
}

QStringList TFormWizardComp::FilterLines() const
{
    QStringList lines;
    for (int i = 0; i < ListBoxFilters->count(); ++i)
        lines.append(ListBoxFilters->item(i)->text());
    return lines;
}

// Replaces the lines and keeps the current row where it still exists.
void TFormWizardComp::SetFilterLines(const QStringList& ALines)
{
    // Equal lines leave the items untouched, so the selection survives while the user is typing in
    // an editor.
    if (ALines == FilterLines())
        return;
    const int row = ListBoxFilters->currentRow();
    // Without the blocker, clearing the list would run FilterLineSelected in the middle of an edit
    // and change the editors.
    const QSignalBlocker block(ListBoxFilters);
    ListBoxFilters->clear();
    ListBoxFilters->addItems(ALines);
    // With row 2 current and only two new lines, no row is restored, since the valid rows are then
    // 0 and 1.
    if (row >= 0 && row < ListBoxFilters->count())
        ListBoxFilters->setCurrentRow(row);
}

// Gives the query from the source now in force: the memo's text when CheckBoxSQL is checked,
// otherwise the filter lines.
TFilterQuery TFormWizardComp::CurrentFilterQuery()
{
    if (CheckBoxSQL->isChecked())
        return ParseAdvancedCondition(FDB, MemoSQL->toPlainText());
    QStringList lines = FilterLines();
    // The builder gets the lines as a variable, and they are written back to the list afterwards,
    // so the list shows them as the builder left them.
    const TFilterQuery query = BuildFilterQuery(FDB, lines);
    SetFilterLines(lines);
    return query;
}

// Starts a multiple edit from an empty component. The resets come first, and the mode is set
// before the page is shown, because the symbol pages treat wm_EditMultiple differently from a
// single edit.
void TFormWizardComp::EnterMultipleEdit()
{
    ResetComponent(true);
    ResetOtherSymbolPages();
    WizardState().CurrentWizardMode = wm_EditMultiple;
    ShowModeCaptions();
    ShowMultipleEditPage();
    FComponent.SetCWCode(cwc_Normal);
}

void TFormWizardComp::ShowMultipleEditPage()
{
    SetStates(SPEditMultiple, SPEditMultiple, SPEditMultiple);
    ShowState();
    // The field names are filled in once. Adding the first item to an empty combo changes its
    // text, which would run FilterEdited before the list has any line, hence the blocker.
    if (ComboBoxDBFieldForMultipleEdit->count() == 0) {
        QStringList fields = FDB.DBAllFields;
        fields.sort(Qt::CaseInsensitive);
        const QSignalBlocker block(ComboBoxDBFieldForMultipleEdit);
        ComboBoxDBFieldForMultipleEdit->addItems(fields);
    }
    // The lines of the last run, kept in the saved work.
    if (ListBoxFilters->count() == 0)
        SetFilterLines(FComponent.FFilters.isEmpty() ? QStringList{FComponent.DefaultFilter}
                                                     : FComponent.FFilters);
    // A silent run: if the query fails, the label says so, no message appears and the article list
    // is kept.
    RunFilterQuery(true);
}

// Loads the selected line into the three editors, or disables them when no line is selected.
void TFormWizardComp::FilterLineSelected()
{
    const int row = ListBoxFilters->currentRow();
    // In Qt a row can be current without being selected, for instance after the list gets the
    // focus, so both are tested.
    const bool selected = row >= 0 && ListBoxFilters->currentItem()->isSelected();
    for (QWidget* w : {static_cast<QWidget*>(ComboBoxDBFieldForMultipleEdit),
                       static_cast<QWidget*>(ComboBoxSQLConditionExpression),
                       static_cast<QWidget*>(EditSQLCondition)})
        w->setEnabled(selected);
    // The last line cannot be deleted; DeleteFilterLine keeps the same rule.
    ButtonDeleteFilter->setEnabled(selected && ListBoxFilters->count() > 1);
    if (!selected)
        return;
    const TFilterLine line = ParseFilterLine(ListBoxFilters->item(row)->text());
    // Without the flag, setting the field would run FilterEdited at once and write the new field
    // with the previous line's operator and value into this line.
    FFilterBusy = true;
    ComboBoxDBFieldForMultipleEdit->setCurrentText(line.Field);
    const int op = ComboBoxSQLConditionExpression->findText(line.Operator);
    if (op >= 0)
        ComboBoxSQLConditionExpression->setCurrentIndex(op);
    EditSQLCondition->setText(line.Value);
    FFilterBusy = false;
}

// Writes the editors into the selected line and refreshes the condition in the memo. The query
// itself is not run, so the grid keeps its records until the next run.
void TFormWizardComp::FilterEdited()
{
    if (FFilterBusy)
        return;
    QListWidgetItem* item = ListBoxFilters->currentItem();
    // With no line selected only the text in the memo is rebuilt.
    if (item && item->isSelected())
        item->setText(FilterLineText({ComboBoxDBFieldForMultipleEdit->currentText(),
                                      ComboBoxSQLConditionExpression->currentText(),
                                      EditSQLCondition->text()}));
    QStringList lines = FilterLines();
    const TFilterQuery query = BuildFilterQuery(FDB, lines);
    SetFilterLines(lines);
    MemoSQL->setPlainText(query.Shown);
}

// Appends a copy of the selected line, or else a line made from the editors, or else the default
// filter when the field is blank. The selection does not move to the new line.
void TFormWizardComp::AddFilterLine()
{
    QListWidgetItem* item = ListBoxFilters->currentItem();
    if (item && item->isSelected())
        ListBoxFilters->addItem(item->text());
    else if (!ComboBoxDBFieldForMultipleEdit->currentText().isEmpty())
        ListBoxFilters->addItem(FilterLineText({ComboBoxDBFieldForMultipleEdit->currentText(),
                                                ComboBoxSQLConditionExpression->currentText(),
                                                EditSQLCondition->text()}));
    else
        ListBoxFilters->addItem(FComponent.DefaultFilter);
    // Adding an item does not change the selection, so FilterLineSelected is not run and the
    // button must be set here. It looks at the count alone; DeleteFilterLine checks the selection
    // itself.
    ButtonDeleteFilter->setEnabled(ListBoxFilters->count() > 1);
}

void TFormWizardComp::DeleteFilterLine()
{
    if (ListBoxFilters->count() <= 1) {
        ButtonDeleteFilter->setEnabled(false);
        return;
    }
    QListWidgetItem* item = ListBoxFilters->currentItem();
    if (!item || !item->isSelected())
        return;
    // Deleting a QListWidgetItem also takes it out of its list.
    delete item;
    // Qt may make a neighbouring row current after the removal. Clearing both selection and
    // current row keeps the editors from writing into a line the user did not pick.
    ListBoxFilters->clearSelection();
    ListBoxFilters->setCurrentRow(-1);
    for (QWidget* w :
         {static_cast<QWidget*>(ComboBoxDBFieldForMultipleEdit),
          static_cast<QWidget*>(ComboBoxSQLConditionExpression),
          static_cast<QWidget*>(EditSQLCondition), static_cast<QWidget*>(ButtonDeleteFilter)})
        w->setEnabled(false);
}

// Runs the query into the grid and keeps FFilterCount in step with it. ASilent suppresses the
// message and also keeps the article list when the query fails.
bool TFormWizardComp::RunFilterQuery(bool ASilent)
{
    const TFilterQuery query = CurrentFilterQuery();
    // While CheckBoxSQL is checked the memo is the source of the query, so it is not overwritten.
    if (!CheckBoxSQL->isChecked())
        MemoSQL->setPlainText(query.Shown);
    const String text = FilterQueryText(FDB, query);
    LabelSQl->setText(QStringLiteral("SQL = ") + text);
    String error;
    const bool ok = RunFilter(FDB, query, FMultiEditModel, FFilterCount, error);
    if (ok) {
        LabelSelectedRecords->setText(WizardFormat(4316, {String::number(FFilterCount)}));
    } else {
        // A zero count and an empty grid keep records of an earlier run from passing for the
        // result of this one.
        FFilterCount = 0;
        FMultiEditModel->clear();
        LabelSelectedRecords->setText(Text(4317));
        if (!ASilent) {
            FComponent.FArticleArray.clear();
            ShowWizardMessage(Text(4318) + QStringLiteral("\r\n") + text + QStringLiteral("\r\n") +
                                  error,
                              mtError, true);
        }
    }
    // With no current line, as after the first fill or a deletion, the first line is taken so that
    // the editors have something to show.
    if (ListBoxFilters->count() > 0 && !ListBoxFilters->currentItem()) {
        ListBoxFilters->setCurrentRow(0);
        FilterLineSelected();
    }
    return ok;
}

// Runs the filter and stores the articles found. False with ACancelled set means the user declined
// a large result; false without it means no records or an error. AUnchanged is meaningful only
// when the method returns true.
bool TFormWizardComp::CollectFilteredArticles(bool ASilent, bool& AUnchanged, bool& ACancelled)
{
    ACancelled = false;
    AUnchanged = false;
    // Copied before the run, because the array is overwritten before the comparison at the end.
    const QStringList remembered = FComponent.FArticleArray;
    if (!RunFilterQuery(ASilent) || FFilterCount < 1)
        return false;
    // 200 records pass without a question, 201 ask first. The question also appears in a silent
    // run, and any answer but 1 cancels.
    if (FFilterCount > 200 &&
        AskYesNo(Text(4223), WizardFormat(4326, {String::number(FFilterCount)}), mtConfirmation,
                 true) != 1) {
        ACancelled = true;
        return false;
    }
    DBGridArticleToBeMultiEdited->setVisible(false);
    QStringList articles;
    String error;
    bool found = false;
    {
        const TBusyCursor busy;
        found = FilteredArticles(FDB, CurrentFilterQuery(), articles, error);
    }
    // The grid comes back before the result is looked at, so an error cannot leave it hidden.
    DBGridArticleToBeMultiEdited->setVisible(true);
    if (!found) {
        ShowWizardMessage(error, mtError, !ASilent);
        return false;
    }
    FComponent.FArticleArray = articles;
    AUnchanged = SameStringArrays(articles, remembered);
    return true;
}

// Goes on to the kind page once there are articles; returns false when the user stays here.
bool TFormWizardComp::MultiEditNext(bool ACtrl)
{
    bool unchanged = false, cancelled = false;
    if (!CollectFilteredArticles(false, unchanged, cancelled)) {
        if (!cancelled)
            ShowWizardMessage(Text(4319), mtError, true);
        return false;
    }
    // When the articles are the same as before, they are not read again, so this step does not
    // overwrite values already entered for them. Ctrl forces the reading.
    if (ACtrl || !unchanged) {
        const TBusyCursor busy;
        ReadArticlesForMultipleEdit();
    }
    // The kind's page is entered as from the article page, so its previews are refilled.
    EnterComponentKindPage();
    return true;
}

// Returns to the start page whatever the filter gives. ContinueWork tells whether articles were
// found; a cancelled question leaves both it and the article list as they were.
void TFormWizardComp::MultiEditPrevious()
{
    bool unchanged = false, cancelled = false;
    if (CollectFilteredArticles(true, unchanged, cancelled)) {
        WizardState().ContinueWork = true;
    } else if (!cancelled) {
        FComponent.FArticleArray.clear();
        WizardState().ContinueWork = false;
    }
    // Saved in all three cases, so that ShowMultipleEditPage can restore the lines when its list
    // is empty.
    FComponent.FFilters = FilterLines();
    SetStates(SPStart, SPStart, SPStart);
    ShowState();
}

// Fills the symbol pages from the collected articles. A single article is loaded as a full record;
// with several, only symbol values that all of them share are shown.
void TFormWizardComp::ReadArticlesForMultipleEdit()
{
    SetLabelActive(LabelChoosenSymbols, false);
    SetLabelActive(LabelNameOfComponent, false);
    // The symbol fields whose value is the same in every article.
    QStringList symbolFields = FDB.DBMecs;
    // The mapped fields take part only when the table names them.
    for (const String* f : {&FDB.DataFieldSLDSymbol, &FDB.DataFieldTSRMecSymbol})
        if (!f->isEmpty())
            symbolFields.append(*f);
    // Two arrays run parallel to symbolFields: the first article's value and whether the later
    // ones match it. Values "A1", " a1" and "B2" match at the second article after trimming and
    // upper-casing, and the third clears the flag.
    std::vector<String> first(size_t(symbolFields.size()));
    std::vector<bool> equal(size_t(symbolFields.size()), true);
    for (qsizetype a = 0; a < FComponent.FArticleArray.size(); ++a) {
        // The article must be found before its fields are read, since GetDBFieldValue takes only a
        // field name. One that is not found ends the method before any page is filled.
        if (kvndbdlg::FindDBArticle(FComponent.FArticleArray[a]) < 1)
            return;
        for (qsizetype f = 0; f < symbolFields.size(); ++f) {
            const String value = kvndbdlg::GetDBFieldValue(symbolFields[f]).trimmed().toUpper();
            if (a == 0)
                first[size_t(f)] = value;
            else if (value != first[size_t(f)])
                equal[size_t(f)] = false;
        }
        // The table code comes from the first article alone.
        if (a == 0) {
            FComponent.FTableCode = FDB.DataFieldLinkTableCode.isEmpty()
                                        ? String()
                                        : kvndbdlg::GetDBFieldValue(FDB.DataFieldLinkTableCode);
            FComponent.FTableCodeText.clear();
        }
    }
    if (FComponent.FArticleArray.size() == 1) {
        TakeRecordKind();
        LoadComponentRecord(FComponent, FDB, FComponent.FArticleArray.front(), false,
                            [this](const String& AFile) { return FactsOf(AFile); });
        RestoreConductorsFromPinText();
        EditComponentName->setText(FComponent.FCompName);
        // A null list of shared fields means that every field is read from the record.
        FillOtherSymbolsPage(nullptr, -1, {});
        FillMappedSymbolPages(nullptr, -1, {});
        ShowComponentSymbols();
        ShowFieldViewValues();
        return;
    }
    // A field that is blank in every article is left out, so its group is shown grey like one
    // whose values differ.
    QStringList shared;
    for (qsizetype f = 0; f < symbolFields.size(); ++f)
        if (equal[size_t(f)] && !first[size_t(f)].isEmpty())
            shared.append(symbolFields[f].toUpper());
    FillOtherSymbolsPage(&shared, -1, {});
    FillMappedSymbolPages(&shared, -1, {});
    LoadSeveralRecords(FComponent.FArticleArray);
    // Must follow the filling, because it reads the DifferentData flags set there.
    UpdateSymbolPageControls();
}

// Returns true when the user does not agree to the update. False means agreement, or a mode in
// which nothing is asked, so a caller has to read true as a refusal.
bool TFormWizardComp::ConfirmMultipleUpdate()
{
    if (WizardState().CurrentWizardMode != wm_EditMultiple)
        return false;
    return AskYesNo(Text(4223),
                    WizardFormat(4330, {String::number(FComponent.FArticleArray.size())}),
                    mtConfirmation, true) != 1;
}

// Writes the form to the external list or to all collected articles, and offers a report when not
// everything was written.
TUpdateResult TFormWizardComp::UpdateSeveralFromForm()
{
    TUpdateResult result;
    // The external list is written before the project check is reached, so that check does not
    // apply to it.
    if (WizardState().CurrentWizardMode == wm_ExternalList) {
        result.Written = WriteComponentToExternalList();
        return result;
    }
    if (!ProjectUpdateAllowed(FDrawing)) {
        result.Errors.append(Text(4196) + Text(4194));
        return result;
    }
    // Whether a part is written depends on its label: a part whose label is inactive is passed on
    // as not active.
    TActiveParts parts;
    parts.Symbols = SymbolValuesActive();
    parts.Mecs = MecValuesActive();
    parts.RefId = IsLabelActive(LabelNameOfComponent);
    parts.Kind = IsLabelActive(LabelCWCodes);
    TSeveralUpdateResult several;
    {
        const TBusyCursor busy;
        several = UpdateSeveralArticles(FComponent, FDB, parts);
    }
    result.Errors = several.Errors;
    // One failed article or one error makes the whole result unwritten, even if other articles
    // were written; those are named in the report.
    result.Written = several.Failed.isEmpty() && several.Errors.isEmpty();
    if (result.Written) {
        MessageDlgOk(ProgramTitle(), WizardFormat(4314, {String::number(several.Written.size())}),
                     mtInformation);
        return result;
    }
    for (const String& a : several.Failed)
        result.Errors.append(WizardFormat(4311, {a}));
    if (AskYesNo(ProgramTitle(), Text(4313) + QStringLiteral("\r\n\r\n") + Text(4328),
                 mtInformation, true) != 1)
        return result;
    String file;
    if (!ChooseWizardFile(this, true, Text(1945), file))
        return result;
    // For one failed and one written article the report has the heading, a blank line, the failed
    // one, a blank line and the written one.
    QStringList lines{Text(4313), String()};
    if (!several.Failed.isEmpty()) {
        for (const String& a : several.Failed)
            lines.append(WizardFormat(4311, {a}));
        lines.append(String());
    }
    for (const String& a : several.Written)
        lines.append(WizardFormat(4312, {a}));
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed save
    // leaves an existing file as it was. The update result is not changed by it.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text) ||
        out.write(lines.join(QStringLiteral("\r\n")).toUtf8()) < 0 || !out.commit())
        MessageDlgOk(ProgramTitle(), WizardFormat(1257, {file}), mtError);
    return result;
}
