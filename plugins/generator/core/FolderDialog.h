#pragma once
// The folder browser: a directory chooser that starts in Directory and is placed as
// DialogPosition says, kept on the screen.

#include "platform/rtl/Types.h"

#include <QFlags>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

class TFolderDialog {
public:
    enum TOption {
        fdoBrowseForComputer = 0x1000,
        fdoBrowseForPrinter = 0x2000,
        fdoDontgoBelowDomain = 0x2,
        fdoReturnFSAncestors = 0x8,
        fdoReturnOnlyFSDirs = 0x1,
        fdoStatusText = 0x4,
        fdoNewDialogStyle = 0x40,
        fdoNoNewFolderButton = 0x200,
        fdoEditBox = 0x10
    };
    Q_DECLARE_FLAGS(TFolderOptions, TOption)
    enum TDialogPosition {
        fdpDefault,
        fdpScreenCenter,
        fdpXY
    };

    // Directory starts as the current folder.
    explicit TFolderDialog(QWidget* owner = nullptr);

    String Title;
    String Directory;
    TFolderOptions Options = fdoNewDialogStyle;
    int DialogX = 0;
    int DialogY = 0;
    TDialogPosition DialogPosition = fdpDefault;
    String Caption;
    int ImageIndex() const { return FImageIndex; }
    static String Version() { return QStringLiteral("1.1.1.0"); }

    // True with Directory set to the chosen folder; false (Directory unchanged) on cancel.
    bool Execute();

    // Where a dialog of that size goes: 20 pixels into the owner (default), centred on the
    // screen, or at DialogX/DialogY (negative taken as 0); moved back onto the screen.
    QPoint DialogTopLeft(const QRect& ownerGeometry, const QRect& screen, const QSize& size) const;

private:
    QWidget* FOwner;
    int FImageIndex = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TFolderDialog::TFolderOptions)
