/*
 * Shows database fields as a checkable two-column list and turns the ticks back into flags. Bit 1
 * of a choice's flags is its tick on opening, while bits 2, 4 and 8 only select the reason texts
 * in the second column. ExecuteDBFieldSaveDialog runs the form and writes the result into the
 * caller's list, matching rows to choices by position.
 */
#include "objectlists/gui/DBFieldSaveDialog.h"

#include "foundation/Language.h"
#include "foundation/gui/FormPositions.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The texts of the flags 2, 4 and 8 that are set, joined by "/".
String FlagTexts(int AFlags)
{
    // Flags 6 give the texts 2661 and 2662 with a slash between; flags 0 or 1 give an empty text.
    QStringList Parts;
    if (AFlags & 2)
        Parts.append(GetLanguageText(2661));
    if (AFlags & 4)
        Parts.append(GetLanguageText(2662));
    if (AFlags & 8)
        Parts.append(GetLanguageText(2663));
    return Parts.join(u'/');
}

} // namespace

TDBFieldSaveForm::TDBFieldSaveForm(const QList<TDBFieldChoice>& AChoices, QWidget* AParent)
    : TMrlDialog(AParent)
{
    setObjectName(QStringLiteral("DBFieldSaveDialog"));
    SetCaptionText(2664);
    auto* Layout = new QVBoxLayout(this);
    ListView = new QTreeWidget(this);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setColumnCount(2);
    ListView->setHeaderHidden(true);
    ListView->setRootIsDecorated(false);
    Layout->addWidget(ListView, 1);
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    OKBtn = new QPushButton(GetLanguageText(119), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(GetLanguageText(56), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    Buttons->addWidget(OKBtn);
    Buttons->addWidget(CancelBtn);
    Layout->addLayout(Buttons);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    const QFontMetrics M(ListView->font());
    int NameWidth = 0;
    for (const TDBFieldChoice& C : AChoices) {
        auto* Item = new QTreeWidgetItem(ListView);
        Item->setText(0, C.Name);
        Item->setFlags(Item->flags() | Qt::ItemIsUserCheckable);
        Item->setCheckState(0, C.Flags & 1 ? Qt::Checked : Qt::Unchecked);
        Item->setText(1, FlagTexts(C.Flags));
        NameWidth = std::max(NameWidth, M.horizontalAdvance(C.Name));
    }
    ListView->setColumnWidth(0, NameWidth + 48);
    // Measured with all three reasons set, the longest text possible, so the column is wide enough
    // whichever flags the rows have.
    ListView->setColumnWidth(1, M.horizontalAdvance(FlagTexts(2 | 4 | 8)) + 16);
    resize(std::max(300, ListView->columnWidth(0) + ListView->columnWidth(1) + 40), 360);
}

QStringList TDBFieldSaveForm::Checked() const
{
    QStringList Names;
    for (int I = 0; I < ListView->topLevelItemCount(); ++I)
        if (ListView->topLevelItem(I)->checkState(0) == Qt::Checked)
            Names.append(ListView->topLevelItem(I)->text(0));
    return Names;
}

bool ExecuteDBFieldSaveDialog(QList<TDBFieldChoice>& AChoices)
{
    // Static, so the position saved after one run, cancelled or not, is there for the next.
    static TFormPos Pos;
    TDBFieldSaveForm Dialog(AChoices);
    LoadFormPos(&Dialog, Pos);
    const bool Ok = RunForm(&Dialog, QStringLiteral("TDBFieldSaveDialog"));
    SaveFormPos(&Dialog, Pos);
    if (!Ok)
        return false;
    for (int I = 0; I < AChoices.size(); ++I)
        AChoices[I].Flags = Dialog.ListView->topLevelItem(I)->checkState(0) == Qt::Checked ? 1 : 0;
    return true;
}
