#pragma once

// The database fields whose values are not saved into the project, ticked in a list that says
// why each field is offered.

#include "options/DatabasePage.h"
#include "uikit/DialogBase.h"

#include <QList>
#include <QStringList>

class QPushButton;
class QTreeWidget;

class TDBFieldSaveForm : public TMrlDialog {
    Q_OBJECT
public:
    explicit TDBFieldSaveForm(const QList<TDBFieldChoice>& AChoices, QWidget* AParent = nullptr);
    // The ticked names in list order.
    QStringList Checked() const;

    QTreeWidget* ListView = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};

// True on OK with AChoices' flags 1 for a ticked field and 0 for the others; unchanged on Cancel.
bool ExecuteDBFieldSaveDialog(QList<TDBFieldChoice>& AChoices);
