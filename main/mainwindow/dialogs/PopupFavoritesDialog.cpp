#include "mainwindow/dialogs/PopupFavoritesDialog.h"

#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The bindable commands by their texts, with the program types that offer them.
struct TEntry {
    int Text;
    bool (*Offered)(int AProgramType);
};
bool All(int)
{
    return true;
}
bool Types23(int AType)
{
    return AType == 2 || AType == 3;
}
bool NotType1(int AType)
{
    return AType != 1;
}
bool Type3(int AType)
{
    return AType == 3;
}
const TEntry Entries[] = {{709, All},       {415, All},       {416, All},      {417, All},
                          {418, All},       {419, All},       {352, All},      {349, All},
                          {348, All},       {353, All},       {897, All},      {898, All},
                          {1417, Types23},  {899, Types23},   {1153, Types23}, {1481, Types23},
                          {1778, NotType1}, {1154, NotType1}, {1482, Type3},   {1534, Type3}};

// The dialog's place for the run.
TFormPos GFormPos;

} // namespace

QString CleanMenuCaption(QString ACaption)
{
    ACaption.remove(u'&');
    ACaption.remove(QStringLiteral("..."));
    return ACaption;
}

TPopupFavoritesDialog::TPopupFavoritesDialog(QMenu* AMenu, int AShift, int ACtrl, int AAlt,
                                             QWidget* AParent)
    : QDialog(AParent), FMenu(AMenu)
{
    setObjectName(QStringLiteral("PopupFavoritesDialog"));
    setWindowTitle(GetLanguageText(72));
    auto* Form = new QFormLayout;
    const int Texts[3] = {704, 705, 708};
    const int Indexes[3] = {AShift, ACtrl, AAlt};
    QStringList List;
    for (const TEntry& Entry : Entries)
        if (Entry.Offered(ProgramType()))
            List << CleanMenuCaption(GetLanguageText(Entry.Text));
    const QList<QAction*> Items = AMenu->actions();
    for (int I = 0; I < 3; ++I) {
        FBoxes[I] = new QComboBox(this);
        FBoxes[I]->addItems(List);
        FLabels[I] = new QLabel(GetLanguageText(Texts[I]), this);
        FLabels[I]->setBuddy(FBoxes[I]);
        Form->addRow(FLabels[I], FBoxes[I]);
        if (Indexes[I] < 0 || Indexes[I] >= Items.size()) {
            FBoxes[I]->setCurrentIndex(0);
        } else {
            const int Found = FBoxes[I]->findText(CleanMenuCaption(Items[Indexes[I]]->text()));
            if (Found >= 0)
                FBoxes[I]->setCurrentIndex(Found);
        }
    }
    FBoxes[0]->setObjectName(QStringLiteral("ShiftBox"));
    FBoxes[1]->setObjectName(QStringLiteral("CtrlBox"));
    FBoxes[2]->setObjectName(QStringLiteral("AltBox"));
    auto* Buttons = new QDialogButtonBox(this);
    Buttons->addButton(GetLanguageText(119), QDialogButtonBox::AcceptRole);
    Buttons->addButton(GetLanguageText(56), QDialogButtonBox::RejectRole);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* Layout = new QVBoxLayout(this);
    Layout->addLayout(Form);
    Layout->addWidget(Buttons);
    RememberFormPos(this, GFormPos);
}

TPopupFavoritesDialog::~TPopupFavoritesDialog() = default;

int TPopupFavoritesDialog::IndexOf(const QComboBox* ABox) const
{
    if (ABox->currentIndex() <= 0)
        return -1;
    const QString Text = CleanMenuCaption(ABox->currentText());
    const QList<QAction*> Items = FMenu->actions();
    for (int I = 0; I < Items.size(); ++I)
        if (!Items[I]->isSeparator() && CleanMenuCaption(Items[I]->text()) == Text)
            return I;
    return -1;
}

bool EditPopupFavorites(QMenu* AMenu, int& AShift, int& ACtrl, int& AAlt)
{
    bool Ok = false;
    {
        TPopupFavoritesDialog Dialog(AMenu, AShift, ACtrl, AAlt);
        Ok = Dialog.exec() == QDialog::Accepted;
        if (Ok) {
            AShift = Dialog.IndexOf(Dialog.ShiftBox());
            ACtrl = Dialog.IndexOf(Dialog.CtrlBox());
            AAlt = Dialog.IndexOf(Dialog.AltBox());
        }
    }
    ProcessMessagesGuarded();
    return Ok;
}

QAction* GetFavoriteMenuItem(const QMenu* AMenu, int AIndex)
{
    const QList<QAction*> Items = AMenu->actions();
    if (AIndex < 0 || AIndex >= Items.size())
        return nullptr;
    QAction* Item = Items[AIndex];
    if (!Item->isVisible() || !Item->isEnabled() || !Item->property("HasHandler").toBool())
        return nullptr;
    return Item;
}
