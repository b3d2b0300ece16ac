/*
 * Runs an open or save dialog from a filled set-up and writes the answer back into it.
 * RunFileDialog asks the registered runner if there is one and otherwise builds a QFileDialog;
 * both ways end in the same step that completes the file names. The runner and the two captions
 * are shared by the whole process and must be set before the dialog that is to use them.
 */
#include "mainwindow/FileDialogs.h"

#include "uicore/Dialogs.h"
#include "uikit/FileDialogFilters.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>

namespace {

TFileDialogRunner& Runner()
{
    static TFileDialogRunner Value;
    return Value;
}

struct TLinkCaptions {
    String Link = QStringLiteral("Link to file");
    String Embed = QStringLiteral("Insert");
};

TLinkCaptions& LinkCaptions()
{
    static TLinkCaptions Value;
    return Value;
}

} // namespace

void SetPictureDialogCaptions(const String& ALink, const String& AEmbed)
{
    LinkCaptions() = {ALink, AEmbed};
}

void SetFileDialogRunner(TFileDialogRunner ARunner)
{
    Runner() = std::move(ARunner);
}

bool RunFileDialog(TFileDialogSetup& ASetup, QWidget* AParent)
{
    // Names left from an earlier run must not pass for a choice when the dialog is cancelled.
    ASetup.Files.clear();
    // A caller without user interface cannot choose a file: as if cancelled.
    if (TDialogsWithoutUser::Active())
        return false;
    bool Ok = false;
    if (Runner()) {
        // A runner gets the set-up as it is and fills the out fields itself, ChosenFilterIndex and
        // Link included.
        Ok = Runner()(ASetup);
    } else {
        QFileDialog Dialog(AParent, ASetup.Title, ASetup.InitialDir);
        Dialog.setAcceptMode(ASetup.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        Dialog.setFileMode(ASetup.Save          ? QFileDialog::AnyFile
                           : ASetup.MultiSelect ? QFileDialog::ExistingFiles
                                                : QFileDialog::ExistingFile);
        const QStringList Filters = QtNameFilters(ASetup.Filter);
        Dialog.setNameFilters(Filters);
        // The index counts from 1 and the list from 0, so 2 selects Filters.at(1). An index
        // outside the list is ignored and the dialog keeps its own choice.
        if (ASetup.FilterIndex >= 1 && ASetup.FilterIndex <= Filters.size())
            Dialog.selectNameFilter(Filters.at(ASetup.FilterIndex - 1));
        Dialog.setDefaultSuffix(ASetup.DefaultExt);
        HideProjectLockFiles(Dialog);
        // A mask such as "*.txt" names no file and is not preselected.
        if (!ASetup.FileName.isEmpty() && !ASetup.FileName.contains(u'*'))
            Dialog.selectFile(ASetup.FileName);
        // Stays null when the option is not shown; Link then keeps the caller's value.
        QRadioButton* LinkBox = nullptr;
        if (ASetup.ShowLinkOption) {
            // The choice sits below the platform dialog's own rows (Qt's own dialog only).
            Dialog.setOption(QFileDialog::DontUseNativeDialog);
            auto* Row = new QWidget(&Dialog);
            auto* Layout = new QHBoxLayout(Row);
            Layout->setContentsMargins(0, 0, 0, 0);
            auto* EmbedBox = new QRadioButton(LinkCaptions().Embed, Row);
            LinkBox = new QRadioButton(LinkCaptions().Link, Row);
            Layout->addWidget(EmbedBox);
            Layout->addWidget(LinkBox);
            Layout->addStretch();
            auto* Group = new QButtonGroup(Row);
            Group->addButton(EmbedBox);
            Group->addButton(LinkBox);
            (ASetup.Link ? LinkBox : EmbedBox)->setChecked(true);
            // rowCount() is the first row below the existing ones, and the column span of -1
            // stretches the choice to the right edge.
            if (auto* Grid = qobject_cast<QGridLayout*>(Dialog.layout()))
                Grid->addWidget(Row, Grid->rowCount(), 0, 1, -1);
        }
        Ok = Dialog.exec() == QDialog::Accepted;
        if (Ok) {
            ASetup.Files = Dialog.selectedFiles();
            // Back to counting from 1; a filter not found in the list gives -1 + 1 = 0.
            ASetup.ChosenFilterIndex = int(Filters.indexOf(Dialog.selectedNameFilter())) + 1;
            if (LinkBox)
                ASetup.Link = LinkBox->isChecked();
        }
    }
    if (!Ok)
        return false;
    // With the extension "txt", "plan" becomes "plan.txt", while "plan.v2" already has a suffix
    // and stays. This applies to opened files and a runner's names too.
    if (!ASetup.DefaultExt.isEmpty())
        for (QString& Name : ASetup.Files)
            if (QFileInfo(Name).suffix().isEmpty())
                Name += u'.' + ASetup.DefaultExt;
    return !ASetup.Files.isEmpty();
}
