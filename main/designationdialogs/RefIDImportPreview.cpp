#include "designationdialogs/RefIDImportPreview.h"

#include "foundation/Language.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr Word txCaption = 2541;
constexpr Word txDesignation = 2196;
constexpr Word txDescription = 1351;
constexpr Word txCurrentDescription = 2542;
constexpr Word txRemove = 1968;
constexpr Word txOk = 119;
constexpr Word txCancel = 56;

QIcon StatusIcon(const QStyle* AStyle, TRefIDImportStatus AStatus)
{
    switch (AStatus) {
    case ris_New:
        return AStyle->standardIcon(QStyle::SP_FileDialogNewFolder);
    case ris_Same:
        return AStyle->standardIcon(QStyle::SP_DialogApplyButton);
    case ris_OtherDescription:
        return AStyle->standardIcon(QStyle::SP_MessageBoxWarning);
    case ris_NoAspect:
        break;
    }
    return AStyle->standardIcon(QStyle::SP_DialogCancelButton);
}

} // namespace

TRefIDImportPreview::TRefIDImportPreview(QWidget* AParent, TRefIDImportRows ARows)
    : TMrlDialog(AParent), FRows(std::move(ARows))
{
    setObjectName(QStringLiteral("TRefIDImportPreview"));
    SetCaptionText(txCaption);
    setSizeGripEnabled(true);
    resize(400, 300);
    List = new QTreeWidget(this);
    List->setRootIsDecorated(false);
    List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List->setAllColumnsShowFocus(true);
    List->setStyleSheet(QStringLiteral("QTreeView::item { border: 1px solid #d0d0d0; }"));
    const bool Third = std::any_of(FRows.begin(), FRows.end(), [](const TRefIDImportRow& R) {
        return R.Status == ris_OtherDescription;
    });
    QStringList Headers{GetLanguageText(txDesignation), GetLanguageText(txDescription)};
    if (Third)
        Headers << GetLanguageText(txCurrentDescription);
    List->setHeaderLabels(Headers);
    for (const TRefIDImportRow& R : FRows) {
        QStringList Cells{R.Text, R.Description};
        if (Third)
            Cells << R.CurrentDescription;
        auto* Item = new QTreeWidgetItem(List, Cells);
        Item->setIcon(0, StatusIcon(style(), R.Status));
        Item->setData(0, Qt::UserRole, int(R.Status));
    }
    for (int C = 0; C < List->columnCount(); ++C)
        List->resizeColumnToContents(C);

    OkBtn = new QPushButton(GetLanguageText(txOk), this);
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(GetLanguageText(txCancel), this);
    RemoveBtn = new QPushButton(GetLanguageText(txRemove), this);
    RemoveBtn->setVisible(false);
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(RemoveBtn, &QPushButton::clicked, this, &TRefIDImportPreview::RemoveSelected);
    connect(List, &QTreeWidget::itemSelectionChanged, this,
            [this] { RemoveBtn->setVisible(!List->selectedItems().isEmpty()); });

    auto* Buttons = new QVBoxLayout;
    Buttons->addWidget(OkBtn);
    Buttons->addWidget(CancelBtn);
    Buttons->addSpacing(4);
    Buttons->addWidget(RemoveBtn);
    Buttons->addStretch();
    auto* Layout = new QHBoxLayout(this);
    Layout->addWidget(List, 1);
    Layout->addLayout(Buttons);
}

void TRefIDImportPreview::RemoveSelected()
{
    QList<int> Rows;
    for (QTreeWidgetItem* Item : List->selectedItems())
        Rows << List->indexOfTopLevelItem(Item);
    std::sort(Rows.begin(), Rows.end(), std::greater<>());
    for (int Row : Rows) {
        delete List->takeTopLevelItem(Row);
        FRows.erase(FRows.begin() + Row);
    }
    RemoveBtn->setVisible(!List->selectedItems().isEmpty());
}
