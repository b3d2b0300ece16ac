#include "datadialogs/PickDialogs.h"

#include "datadialogs/DataDialogLayout.h"
#include "datadialogs/DataDlgSupport.h"
#include "foundation/Language.h"
#include "foundation/gui/FormPositions.h"
#include "platform/rtl/Classes.h"
#include "uicore/Dialogs.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTreeWidget>

#include <algorithm>

using namespace datadlg;

namespace {

TFormBounds& LineFileBounds()
{
    static TFormBounds B;
    return B;
}

// The fields of a line: ";" only, a double-quoted field may hold ";".
QStringList Fields(const String& ALine)
{
    TStringList L;
    L.SetDelimiter(u';');
    L.SetQuoteChar(u'"');
    L.SetStrictDelimiter(true);
    L.SetDelimitedText(ALine);
    QStringList R;
    for (int I = 0; I < L.Count(); ++I)
        R << L.Strings(I);
    return R;
}

} // namespace

// ---------------------------------------------------------------- one value

TFormDataFieldDialog::TFormDataFieldDialog(QWidget* AOwner) : TMrlDialog(AOwner)
{
    setObjectName(QStringLiteral("FormDataFieldDialog"));
    resize(320, 110);
    LabelComboHeader = Make<QLabel>(this, 8, 8, 304, 17);
    AdvComboBox = Make<QComboBox>(this, 8, 28, 304, 23);
    ButtonOK = Make<QPushButton>(this, 144, 72, 80, 25);
    ButtonCancel = Make<QPushButton>(this, 232, 72, 80, 25);
    ButtonOK->setDefault(true);
    ButtonOK->setText(GetLanguageText(119));
    ButtonCancel->setText(GetLanguageText(56));
    connect(ButtonOK, &QPushButton::clicked, this, [this] {
        OkPressed = true;
        accept();
    });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool ShowDataFieldDialog(const String& ACaption, const String& AHeader, bool AListOnly,
                         String& AValue, const TStrings* AItems)
{
    TFormDataFieldDialog Form;
    Form.setWindowTitle(ACaption);
    Form.LabelComboHeader->setText(AHeader);
    Form.AdvComboBox->setEditable(!AListOnly);
    for (int I = 0; AItems && I < AItems->Count(); ++I)
        Form.AdvComboBox->addItem(AItems->Strings(I));
    Form.AdvComboBox->setCurrentIndex(Form.AdvComboBox->count() > 0 ? 0 : -1);
    if (Form.AdvComboBox->count() == 0 && Form.AdvComboBox->isEditable())
        Form.AdvComboBox->setEditText(String());
    RunForm(&Form, QStringLiteral("TFormDataFieldDialog"));
    AValue = Form.AdvComboBox->currentText();
    return Form.OkPressed;
}

// ---------------------------------------------------------------- a line of a file

TSelectLineFromFile::TSelectLineFromFile(QWidget* AOwner) : TMrlDialog(AOwner)
{
    setObjectName(QStringLiteral("SelectLineFromFile"));
    resize(480, 360);
    AdvListView1 = Make<QTreeWidget>(this, 0, 0, 480, 338);
    AdvListView1->setRootIsDecorated(false);
    AdvListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    StatusBar = new QStatusBar(this);
    StatusBar->setGeometry(0, 338, 480, 22);
    StatusBar->setSizeGripEnabled(false);
    connect(AdvListView1, &QTreeWidget::itemDoubleClicked, this, [this] { PickSelected(); });
    LoadFormBounds(this, LineFileBounds());
}

TSelectLineFromFile::~TSelectLineFromFile()
{
    SaveFormBounds(this, LineFileBounds());
}

void TSelectLineFromFile::LoadLines(const QStringList& ALines, const String& AColumnPrefix,
                                    const String& AFirstColumnHeader)
{
    qsizetype Most = 0;
    for (const String& L : ALines)
        Most = std::max(Most, L.count(u';'));
    QStringList Headers{AFirstColumnHeader};
    for (int K = 2; K <= Most + 1; ++K)
        Headers << AColumnPrefix + QString::number(K - 1);
    AdvListView1->setColumnCount(int(Headers.size()));
    AdvListView1->setHeaderLabels(Headers);
    for (const String& L : ALines) {
        const QStringList F = Fields(L);
        if (F.isEmpty() || F.first().trimmed().isEmpty())
            continue;
        new QTreeWidgetItem(AdvListView1, F);
    }
    for (int C = 0; C < AdvListView1->columnCount(); ++C)
        AdvListView1->resizeColumnToContents(C);
}

void TSelectLineFromFile::PickSelected()
{
    const QTreeWidgetItem* I = AdvListView1->currentItem();
    if (!I || !I->isSelected())
        return;
    SelectedString = I->text(0);
    SelectedSomething = true;
    accept();
}

void TSelectLineFromFile::keyPressEvent(QKeyEvent* AEvent)
{
    if (AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) {
        PickSelected();
        return;
    }
    TMrlDialog::keyPressEvent(AEvent);
}

void TSelectLineFromFile::resizeEvent(QResizeEvent* AEvent)
{
    TMrlDialog::resizeEvent(AEvent);
    AdvListView1->setGeometry(0, 0, width(), height() - 22);
    StatusBar->setGeometry(0, height() - 22, width(), 22);
    if (TheFilePath.isEmpty())
        return;
    const qreal Dpi = screen() ? screen()->logicalDotsPerInchX() : 0;
    const int Margin = int(42 * (Dpi > 0 ? Dpi / 96 : 1));
    const String Shown = QFontMetrics(StatusBar->font())
                             .elidedText(TheFilePath, Qt::ElideMiddle, StatusBar->width() - Margin);
    StatusBar->showMessage(Shown);
    StatusBar->setToolTip(Shown != TheFilePath ? TheFilePath : String());
}

bool ShowSelectLineFromFile(const String& AFileName, const String& ACaption,
                            const String& APreselect, String& ASelected,
                            const String& AColumnPrefix, const String& AFirstColumnHeader)
{
    ASelected.clear();
    if (!QFileInfo(AFileName).isFile())
        return false;
    QStringList Lines;
    String Error;
    if (!LoadValueList(AFileName, Lines, Error)) {
        MessageDlgOk(String(), Error, mtError);
        return false;
    }
    TSelectLineFromFile Form;
    Form.LoadLines(Lines, AColumnPrefix, AFirstColumnHeader);
    Form.setWindowTitle(ACaption);
    Form.TheFilePath = AFileName;
    if (Form.AdvListView1->topLevelItemCount() == 0)
        return false;
    for (int I = 0; I < Form.AdvListView1->topLevelItemCount(); ++I)
        if (QTreeWidgetItem* It = Form.AdvListView1->topLevelItem(I);
            It->text(0).compare(APreselect, Qt::CaseInsensitive) == 0) {
            Form.AdvListView1->setCurrentItem(It);
            It->setSelected(true);
            break;
        }
    RunForm(&Form, QStringLiteral("TSelectLineFromFile"));
    ASelected = Form.SelectedString;
    return Form.SelectedSomething;
}
