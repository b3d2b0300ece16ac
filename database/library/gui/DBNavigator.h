#pragma once

// A data navigator: a tool bar of the ten record buttons (named nbFirst ... nbRefresh) that
// move, insert, delete, edit, post, cancel and refresh a dataset, enabled by its state.

#include <QToolBar>

#include <functional>

class Exception;
class TmrlDataset;

enum TNavigateBtn {
    nbFirst,
    nbPrior,
    nbNext,
    nbLast,
    nbInsert,
    nbDelete,
    nbEdit,
    nbPost,
    nbCancel,
    nbRefresh
};

class TDBNavigator : public QToolBar {
    Q_OBJECT
public:
    explicit TDBNavigator(QWidget* AParent = nullptr);

    TmrlDataset* Dataset() const { return FDataset; }
    void SetDataset(TmrlDataset* AValue);
    // Bits 1 << TNavigateBtn.
    void SetVisibleButtons(unsigned AButtons);
    QAction* Button(TNavigateBtn AButton) const { return FActions[AButton]; }
    // The buttons enabled by the dataset's state (and the navigator's own enabled state).
    void UpdateButtons();
    // Runs a button on the dataset; a refusal (EAbort) is silent, other errors are shown.
    void Click(TNavigateBtn AButton);
    // After a button ran.
    std::function<void(TNavigateBtn)> OnClick;
    // A failed button's error, in place of the plain message (the window names the provider's
    // error).
    std::function<void(TmrlDataset*, const Exception&)> OnError;

protected:
    void changeEvent(QEvent* AEvent) override;

private:
    TmrlDataset* FDataset = nullptr;
    QAction* FActions[10] = {};
};
