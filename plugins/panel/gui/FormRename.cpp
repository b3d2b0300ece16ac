/*
 * Asks for a new name in one edit line and hands the outcome back through two public fields. The
 * constructor fills the edit with the current name and restores the window position, done() copies
 * the edit's text into ReturnName on every way out, and the destructor stores the position. The
 * caller runs the dialog and then reads CancelClicked before it uses ReturnName.
 */
#include "FormRename.h"

#include "PanelWidgets.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace panel {

TFormRename::TFormRename(QWidget* owner, const String& curName, const String& captionForm,
                         const std::function<String(int)>& text, String positionsFile)
    : QDialog(owner), CaptionOnForm(captionForm), ReturnName(curName),
      FPositionsFile(std::move(positionsFile))
{
    setObjectName(QStringLiteral("FormRename"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(CaptionOnForm);
    auto* layout = new QVBoxLayout(this);
    FEdit = NamedWidget<QLineEdit>(this, QStringLiteral("EditPanelName"));
    FEdit->setText(ReturnName);
    layout->addWidget(FEdit);
    auto* buttons = new QHBoxLayout;
    auto* cancel = NamedWidget<QPushButton>(this, QStringLiteral("ButtonCancel"));
    cancel->setText(text(704));
    cancel->setAutoDefault(false);
    auto* ok = NamedWidget<QPushButton>(this, QStringLiteral("ButtonOk"));
    ok->setText(text(700));
    ok->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    resize(272, 69);
    connect(ok, &QPushButton::clicked, this, [this] {
        // Must be cleared before accept(), which ends in done() and closes the dialog. The flag
        // starts as true, so Cancel, Escape and the window's close button count as cancelled
        // without any code of their own.
        CancelClicked = false;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    // Enter in the edit is OK; Escape rejects through the dialog's own key handling.
    connect(FEdit, &QLineEdit::returnPressed, ok, &QPushButton::click);
    RestoreKindPosition<TFormRename>(this, FPositionsFile);
}

TFormRename::~TFormRename()
{
    SaveKindPosition<TFormRename>(this, FPositionsFile);
}

void TFormRename::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FEdit->setFocus();
    FEdit->end(false);
}

void TFormRename::done(int result)
{
    // Every way out takes the edit's text; CancelClicked tells the caller whether to use it.
    ReturnName = FEdit->text();
    QDialog::done(result);
}

} // namespace panel
