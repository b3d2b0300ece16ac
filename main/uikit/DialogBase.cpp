/*
 * Helpers for dialogs: labels that look disabled, check boxes with an undecided state, and forms
 * run through the common dialog request.
 */
#include "uikit/DialogBase.h"

#include "foundation/Language.h"
#include "uicore/Dialogs.h"

#include <QCheckBox>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace {
constexpr char GreyProperty[] = "mrlBoxGrey";
} // namespace

void EnableBox(QWidget* ALabel, bool AEnable)
{
    if (!ALabel)
        return;
    // The property carries the state for IsBoxEnabled; the widget itself stays enabled and only
    // changes colour.
    ALabel->setProperty(GreyProperty, !AEnable);
    QPalette P = ALabel->palette();
    const QColor C = AEnable ? QColor(Qt::black) : QColor(QRgb(GreyBoxColor));
    // Three roles, because labels, edits and buttons draw their text with different ones.
    for (QPalette::ColorRole Role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        P.setColor(Role, C);
    ALabel->setPalette(P);
}

bool IsBoxEnabled(const QWidget* ALabel)
{
    // A missing label counts as enabled, and so does one EnableBox never touched.
    return !ALabel || !ALabel->property(GreyProperty).toBool();
}

void SetCheckOrGrey(QCheckBox* ACheck, bool AValid, bool AValue)
{
    if (AValid) {
        ACheck->setCheckState(AValue ? Qt::Checked : Qt::Unchecked);
    } else {
        // The user's click settles the value: the grey state is not offered again.
        if (!ACheck->property("mrlGreyOnce").toBool()) {
            // Marks the box so that repeated calls connect the handler only once.
            ACheck->setProperty("mrlGreyOnce", true);
            QObject::connect(ACheck, &QCheckBox::clicked, ACheck,
                             [ACheck] { ACheck->setTristate(false); });
        }
        ACheck->setTristate(true);
        ACheck->setCheckState(Qt::PartiallyChecked);
    }
}

bool IsCheckGrey(const QCheckBox* ACheck)
{
    return ACheck->checkState() == Qt::PartiallyChecked;
}

bool RunForm(QDialog* AForm, const String& AClassName)
{
    TDialogRequest Request;
    Request.Kind = TDialogKind::Form;
    Request.FormClass = AClassName;
    Request.Form = AForm;
    // A null form is allowed here and gives an empty caption.
    Request.Caption = AForm ? AForm->windowTitle() : String();
    Request.Text = AClassName;
    // Only 1, the value of QDialog::Accepted, counts as success; every other result gives false.
    return RunDialog(Request) == 1;
}

TMrlDialog::TMrlDialog(QWidget* AParent) : QDialog(AParent) {}

void TMrlDialog::SetCaptionText(Word ATextNo)
{
    setWindowTitle(GetLanguageText(ATextNo));
}
