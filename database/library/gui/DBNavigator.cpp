#include "database/library/gui/DBNavigator.h"

#include "database/library/core/DBDataset.h"
#include "database/library/core/ErrorCapture.h"
#include "database/library/gui/DBGui.h"

#include <QEvent>

TDBNavigator::TDBNavigator(QWidget* AParent) : QToolBar(AParent)
{
    setObjectName(QStringLiteral("DBNavigator1"));
    for (int i = 0; i < 10; ++i) {
        FActions[i] = addAction(QString());
        FActions[i]->setObjectName(QLatin1String(dblib::NavigatorButtonNames[i]));
        connect(FActions[i], &QAction::triggered, this, [this, i] { Click(TNavigateBtn(i)); });
    }
    UpdateButtons();
}

void TDBNavigator::SetDataset(TmrlDataset* AValue)
{
    FDataset = AValue;
    UpdateButtons();
}

void TDBNavigator::SetVisibleButtons(unsigned AButtons)
{
    for (int i = 0; i < 10; ++i)
        FActions[i]->setVisible(AButtons & (1u << i));
}

void TDBNavigator::changeEvent(QEvent* AEvent)
{
    QToolBar::changeEvent(AEvent);
    if (AEvent->type() == QEvent::EnabledChange)
        UpdateButtons();
}

void TDBNavigator::UpdateButtons()
{
    const bool active = isEnabled() && FDataset && FDataset->Active();
    const bool editing = active && (FDataset->State() == dsEdit || FDataset->State() == dsInsert);
    const bool modify = active && FDataset->CanModify();
    const bool empty = !active || FDataset->RecNo() < 0;
    FActions[nbFirst]->setEnabled(active && !FDataset->Bof());
    FActions[nbPrior]->setEnabled(active && !FDataset->Bof());
    FActions[nbNext]->setEnabled(active && !FDataset->Eof());
    FActions[nbLast]->setEnabled(active && !FDataset->Eof());
    FActions[nbInsert]->setEnabled(modify);
    FActions[nbDelete]->setEnabled(modify && !empty);
    FActions[nbEdit]->setEnabled(modify && !editing && !empty);
    FActions[nbPost]->setEnabled(editing);
    FActions[nbCancel]->setEnabled(editing);
    FActions[nbRefresh]->setEnabled(active);
}

void TDBNavigator::Click(TNavigateBtn AButton)
{
    if (!FDataset || !FDataset->Active())
        return;
    try {
        switch (AButton) {
        case nbFirst:
            FDataset->First();
            break;
        case nbPrior:
            FDataset->Prior();
            break;
        case nbNext:
            FDataset->Next();
            break;
        case nbLast:
            FDataset->Last();
            break;
        case nbInsert:
            FDataset->Append();
            break;
        case nbDelete:
            FDataset->Delete();
            break;
        case nbEdit:
            FDataset->Edit();
            break;
        case nbPost:
            FDataset->Post();
            break;
        case nbCancel:
            FDataset->Cancel();
            break;
        case nbRefresh:
            FDataset->Refresh();
            break;
        }
    } catch (const EAbort&) {
        // Refused by the owner's handler: nothing to say.
    } catch (const Exception& e) {
        if (OnError)
            OnError(FDataset, e);
        else
            ShowDBMessage(e.Message());
    }
    UpdateButtons();
    if (OnClick)
        OnClick(AButton);
}
