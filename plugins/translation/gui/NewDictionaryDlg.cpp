/*
 * Fills a source combo box and a target list with the same sorted languages and reads the user's
 * choice back from them. One vector of language ids runs parallel to the rows of both widgets, so
 * a row number in either is an index into it. A change of either selection, by the user or by a
 * setter, ends in the check that enables OK only for a source and at least one target.
 */
#include "plugins/translation/gui/NewDictionaryDlg.h"

#include "plugins/base/ToolLanguage.h"
#include "plugins/translation/gui/DicImportDialogs.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace translation {

TCreateDictionaryDlg::TCreateDictionaryDlg(QWidget* AOwner, TLangID AUserLanguage) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("CreateDictionaryDlg"));
    setWindowTitle(GetToolString(45206));
    auto* Layout = new QVBoxLayout(this);
    LabelFromLanguage = new QLabel(GetToolString(45084) + u':', this);
    CmbFromLanguage = new QComboBox(this);
    LabelToLanguage = new QLabel(GetToolString(45085) + u':', this);
    ListBoxToLanguage = new QListWidget(this);
    ListBoxToLanguage->setSelectionMode(QAbstractItemView::MultiSelection);
    Layout->addWidget(LabelFromLanguage);
    Layout->addWidget(CmbFromLanguage);
    Layout->addWidget(LabelToLanguage);
    Layout->addWidget(ListBoxToLanguage, 1);
    // The row has to exist before the setters below run, as they reach BtnOk through UpdateOk.
    AddOkCancelRow(this, Layout, BtnOk, BtnCancel);
    const auto Sorted = FLangObjects.GetSortedList();
    for (int I = 0; I < Sorted->Count(); ++I) {
        CmbFromLanguage->addItem(Sorted->Name(I));
        ListBoxToLanguage->addItem(Sorted->Name(I));
        // Rows and ids are added in step; sorting or filtering one of the widgets later would
        // break the mapping.
        FIds.push_back(Sorted->GetObject(I)->LangID());
    }
    CmbFromLanguage->setCurrentIndex(FIds.empty() ? -1 : 0);
    connect(CmbFromLanguage, &QComboBox::currentIndexChanged, this, [this] { UpdateOk(); });
    connect(ListBoxToLanguage, &QListWidget::itemSelectionChanged, this, [this] { UpdateOk(); });
    SetFromLanguage(AUserLanguage);
    SetToLanguages({AUserLanguage});
    resize(360, 420);
}

TLangID TCreateDictionaryDlg::FromLanguage() const
{
    const int Index = CmbFromLanguage->currentIndex();
    return Index < 0 ? TLangID(0) : FIds[std::size_t(Index)];
}

void TCreateDictionaryDlg::SetFromLanguage(TLangID ALanguage)
{
    // Starts from no selection, so a language that is not in the list leaves FromLanguage at 0 and
    // OK disabled.
    CmbFromLanguage->setCurrentIndex(-1);
    for (std::size_t I = 0; I < FIds.size(); ++I)
        if (FIds[I] == ALanguage)
            CmbFromLanguage->setCurrentIndex(int(I));
    UpdateOk();
}

TLangIDArray TCreateDictionaryDlg::ToLanguages() const
{
    TLangIDArray Result;
    for (int I = 0; I < ListBoxToLanguage->count(); ++I)
        if (ListBoxToLanguage->item(I)->isSelected())
            Result.push_back(FIds[std::size_t(I)]);
    return Result;
}

void TCreateDictionaryDlg::SetToLanguages(const TLangIDArray& ALanguages)
{
    ListBoxToLanguage->clearSelection();
    for (TLangID Lang : ALanguages)
        for (std::size_t I = 0; I < FIds.size(); ++I)
            if (FIds[I] == Lang) {
                QListWidgetItem* Item = ListBoxToLanguage->item(int(I));
                Item->setSelected(true);
                ListBoxToLanguage->scrollToItem(Item, QAbstractItemView::PositionAtTop);
                // NoUpdate moves the current row without changing which rows are selected, so
                // targets marked earlier in the loop stay marked.
                ListBoxToLanguage->setCurrentItem(Item, QItemSelectionModel::NoUpdate);
            }
    UpdateOk();
}

void TCreateDictionaryDlg::UpdateOk()
{
    BtnOk->setEnabled(CmbFromLanguage->currentIndex() >= 0 && !ToLanguages().empty());
}

} // namespace translation
