#pragma once

// The preview of a designation import: the rows read with their status, the description they
// bring and, when some row exists with another description, the project's current one. Rows the
// user removes are not merged.

#include "designationdialogs/RefIDListFiles.h"
#include "uikit/DialogBase.h"

class QPushButton;
class QTreeWidget;

class TRefIDImportPreview : public TMrlDialog {
    Q_OBJECT
public:
    TRefIDImportPreview(QWidget* AParent, TRefIDImportRows ARows);

    // The rows still in the list, in file order.
    const TRefIDImportRows& Rows() const { return FRows; }
    // Removes the selected rows, from the last to the first.
    void RemoveSelected();

    QTreeWidget* List;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;
    QPushButton* RemoveBtn;

private:
    TRefIDImportRows FRows;
};
