/*
 * Shows Qt's own folder chooser and keeps the choice in Directory, which also supplies the start
 * folder. Execute prepares the dialog, asks DialogTopLeft where it goes within the screen's free
 * area, and returns true when a folder was accepted; after a cancel no choice is stored.
 */
#include "FolderDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QScreen>

#include <algorithm>

TFolderDialog::TFolderDialog(QWidget* owner) : Directory(QDir::currentPath()), FOwner(owner) {}

QPoint TFolderDialog::DialogTopLeft(const QRect& ownerGeometry, const QRect& screen,
                                    const QSize& size) const
{
    QPoint at;
    switch (DialogPosition) {
    case fdpDefault:
        at = ownerGeometry.topLeft() + QPoint(20, 20);
        break;
    case fdpScreenCenter:
        at = screen.center() - QPoint(size.width() / 2, size.height() / 2);
        break;
    case fdpXY:
        at = QPoint(std::max(0, DialogX), std::max(0, DialogY));
        break;
    }
    // right() is the last pixel inside, hence the + 1: on a screen from 0 to 1919 a dialog 600
    // wide gets x up to 1320. The max keeps the bounds in order when the dialog is wider than the
    // screen, which then puts it at the left edge.
    at.setX(std::clamp(at.x(), screen.left(),
                       std::max(screen.left(), screen.right() + 1 - size.width())));
    at.setY(std::clamp(at.y(), screen.top(),
                       std::max(screen.top(), screen.bottom() + 1 - size.height())));
    return at;
}

bool TFolderDialog::Execute()
{
    QWidget* owner = FOwner ? FOwner->window() : QApplication::activeWindow();
    if (!QFileInfo(Directory).isDir())
        Directory = QDir::currentPath();
    QFileDialog dialog(owner, Caption.isEmpty() ? Title : Caption, Directory);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (!Title.isEmpty())
        dialog.setLabelText(QFileDialog::LookIn, Title);
    if (Options.testFlag(fdoNoNewFolderButton))
        dialog.setOption(QFileDialog::ReadOnly, true);
    // Gives the dialog its fitted size before DialogTopLeft reads it.
    dialog.adjustSize();
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    dialog.move(
        DialogTopLeft(owner ? owner->frameGeometry() : available, available, dialog.size()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    Directory = dialog.selectedFiles().constFirst();
    FImageIndex = 0;
    return true;
}
