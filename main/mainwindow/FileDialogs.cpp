#include "mainwindow/FileDialogs.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>

namespace {

TFileDialogRunner& Runner()
{
    static TFileDialogRunner Value;
    return Value;
}

} // namespace

void SetFileDialogRunner(TFileDialogRunner ARunner)
{
    Runner() = std::move(ARunner);
}

QStringList QtNameFilters(const String& AFilter)
{
    const QStringList Parts = AFilter.split(u'|');
    QStringList Result;
    for (int I = 0; I + 1 < Parts.size(); I += 2) {
        QString Masks = Parts.at(I + 1);
        Masks.replace(u';', u' ');
        // A description that names its masks already ("Projects (*.PRO;*.STD)") loses that
        // part: Qt shows the masks it is given after the description.
        QString Description = Parts.at(I).trimmed();
        if (Description.endsWith(u')'))
            if (const qsizetype Open = Description.lastIndexOf(u'('); Open > 0)
                Description = Description.left(Open).trimmed();
        Result << QStringLiteral("%1 (%2)").arg(Description, Masks.simplified());
    }
    return Result;
}

bool RunFileDialog(TFileDialogSetup& ASetup, QWidget* AParent)
{
    ASetup.Files.clear();
    bool Ok = false;
    if (Runner()) {
        Ok = Runner()(ASetup);
    } else {
        QFileDialog Dialog(AParent, ASetup.Title, ASetup.InitialDir);
        Dialog.setAcceptMode(ASetup.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        Dialog.setFileMode(ASetup.Save          ? QFileDialog::AnyFile
                           : ASetup.MultiSelect ? QFileDialog::ExistingFiles
                                                : QFileDialog::ExistingFile);
        const QStringList Filters = QtNameFilters(ASetup.Filter);
        Dialog.setNameFilters(Filters);
        if (ASetup.FilterIndex >= 1 && ASetup.FilterIndex <= Filters.size())
            Dialog.selectNameFilter(Filters.at(ASetup.FilterIndex - 1));
        Dialog.setDefaultSuffix(ASetup.DefaultExt);
        if (!ASetup.FileName.isEmpty() && !ASetup.FileName.contains(u'*'))
            Dialog.selectFile(ASetup.FileName);
        QCheckBox* LinkBox = nullptr;
        if (ASetup.ShowLinkOption) {
            // The option sits below the platform dialog's own rows (Qt's own dialog only).
            Dialog.setOption(QFileDialog::DontUseNativeDialog);
            LinkBox = new QCheckBox(QObject::tr("Link to file"), &Dialog);
            LinkBox->setChecked(ASetup.Link);
            if (auto* Grid = qobject_cast<QGridLayout*>(Dialog.layout()))
                Grid->addWidget(LinkBox, Grid->rowCount(), 0, 1, -1);
        }
        Ok = Dialog.exec() == QDialog::Accepted;
        if (Ok) {
            ASetup.Files = Dialog.selectedFiles();
            ASetup.ChosenFilterIndex = int(Filters.indexOf(Dialog.selectedNameFilter())) + 1;
            if (LinkBox)
                ASetup.Link = LinkBox->isChecked();
        }
    }
    if (!Ok)
        return false;
    if (!ASetup.DefaultExt.isEmpty())
        for (QString& Name : ASetup.Files)
            if (QFileInfo(Name).suffix().isEmpty())
                Name += u'.' + ASetup.DefaultExt;
    return !ASetup.Files.isEmpty();
}
