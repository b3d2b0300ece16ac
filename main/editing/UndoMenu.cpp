/*
 * Builds the undo menu from one widget per step plus a footer, all painting from one shared
 * TUndoMenuState. A hover passes through Enter or Leave of that state, and when either reports a
 * change the rows repaint together. A click closes the menu and hands on the row's index plus one
 * as the number of steps, which works because row 0 is the newest step. SetUndoMenu turns the
 * history round into that order and keeps the number of rows shown at first.
 */
#include "editing/UndoMenu.h"

#include "editing/MainUndoList.h"
#include "foundation/Language.h"
#include "platform/rtl/SysUtils.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWidgetAction>

#include <memory>

bool TUndoMenuState::Enter(int ARow)
{
    // While rows are still hidden, entering the footer only reveals more and leaves FTag alone.
    // With 12 steps the visible count goes 5, 10, 12 on successive entries, and the next entry
    // highlights all.
    if (ARow == FSteps && FVisible < FSteps) {
        FVisible = std::min(FSteps, FVisible + 5);
        return true;
    }
    if (ARow == FSteps) {
        // With every row shown the footer counts as hovering them all.
        FTag = FSteps - 1;
        return true;
    }
    FTag = ARow;
    return true;
}

bool TUndoMenuState::Leave(int ARow)
{
    // Enter stored the footer as the last step's row, so leaving it must look for that same value.
    if (ARow == FSteps)
        ARow = FSteps - 1;
    // If another row has already been entered, a late leave of the old one must not clear the new
    // highlight.
    if (FTag != ARow)
        return false;
    FTag = -1;
    return true;
}

String TUndoMenuState::FooterText() const
{
    // A single hovered step has a text without a count. Otherwise FTag 2 gives 3, and with no row
    // hovered the total is shown.
    if (FTag == 0)
        return GetLanguageTextNoHotkey(2319);
    return Format(GetLanguageTextNoHotkey(2318), {FTag > 0 ? FTag + 1 : FSteps});
}

namespace {

// The state lives as long as the menu's rows.
class TUndoMenuStateHolder : public QObject {
public:
    TUndoMenuStateHolder(QMenu* AMenu, int ASteps) : QObject(AMenu), State(ASteps) {}
    TUndoMenuState State;
    std::vector<QWidget*> Rows;
    QMenu* Menu() const { return static_cast<QMenu*>(parent()); }
    void RepaintAll()
    {
        // One hover can change the highlight of several rows and the footer's count, so repainting
        // just the hovered row would leave the others stale.
        for (QWidget* W : Rows)
            W->update();
    }
};

class TUndoMenuRow : public QWidget {
public:
    TUndoMenuRow(TUndoMenuStateHolder* AHolder, int ARow, String ACaption,
                 std::function<void(int)> AOnClick)
        : FHolder(AHolder), FRow(ARow), FCaption(std::move(ACaption)), FOnClick(std::move(AOnClick))
    {
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
        const QFontMetrics M(font());
        setMinimumSize(M.horizontalAdvance(FCaption) + 24, M.height() + 4);
    }

protected:
    bool Footer() const { return FRow == FHolder->State.Steps(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter P(this);
        const QRect R = rect();
        if (Footer()) {
            FHolder->State.Painted();
            P.fillRect(R, palette().color(QPalette::Button));
            P.setPen(palette().color(QPalette::Dark));
            P.drawLine(R.topLeft(), R.topRight());
            P.drawLine(R.topRight(), R.bottomRight());
            P.drawLine(R.bottomLeft(), R.bottomRight());
            P.setPen(Qt::black);
            P.drawText(R, Qt::AlignCenter, FHolder->State.FooterText());
            return;
        }
        const bool Hi = FHolder->State.Highlighted(FRow);
        P.fillRect(R, palette().color(Hi ? QPalette::Highlight : QPalette::Window));
        P.setPen(palette().color(Hi ? QPalette::HighlightedText : QPalette::WindowText));
        P.drawText(R.adjusted(6, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, FCaption);
    }
    void enterEvent(QEnterEvent*) override
    {
        const int Before = FHolder->State.VisibleCount();
        if (!FHolder->State.Enter(FRow))
            return;
        if (FHolder->State.VisibleCount() != Before) {
            const QList<QAction*> Actions = FHolder->Menu()->actions();
            for (int I = Before; I < FHolder->State.VisibleCount() && I < Actions.size(); ++I)
                Actions[I]->setVisible(true);
        }
        FHolder->RepaintAll();
    }
    void leaveEvent(QEvent*) override
    {
        if (FHolder->State.Leave(FRow))
            FHolder->RepaintAll();
    }
    void mouseReleaseEvent(QMouseEvent* E) override
    {
        if (Footer() || E->button() != Qt::LeftButton)
            return;
        QMenu* M = FHolder->Menu();
        // The count and the callback are copied to locals first, so nothing of this row is read
        // once the menu closes, even if the callback rebuilds the menu.
        const int Count = FRow + 1;
        std::function<void(int)> OnClick = FOnClick;
        M->close();
        if (OnClick)
            OnClick(Count);
    }

private:
    TUndoMenuStateHolder* FHolder;
    int FRow;
    String FCaption;
    std::function<void(int)> FOnClick;
};

} // namespace

TUndoMenuState* BuildUndoMenu(QMenu* AMenu, const std::vector<String>& ATitles,
                              std::function<void(int ACount)> AOnClick)
{
    for (QObject* C : AMenu->children())
        if (dynamic_cast<TUndoMenuStateHolder*>(C))
            delete C;
    AMenu->clear();
    const int Steps = int(ATitles.size());
    auto* Holder = new TUndoMenuStateHolder(AMenu, Steps);
    // The extra pass with I == Steps makes the footer. Its caption only sets the minimum size,
    // since it paints FooterText instead, and it gets no callback.
    for (int I = 0; I <= Steps; ++I) {
        auto* A = new QWidgetAction(AMenu);
        const String Caption =
            I < Steps ? ATitles[std::size_t(I)] : Format(GetLanguageTextNoHotkey(2318), {Steps});
        auto* Row = new TUndoMenuRow(Holder, I, Caption, I < Steps ? AOnClick : nullptr);
        A->setDefaultWidget(Row);
        A->setText(Caption);
        A->setData(I);
        A->setVisible(I == Steps || I < Holder->State.VisibleCount());
        AMenu->addAction(A);
        Holder->Rows.push_back(Row);
    }
    return &Holder->State;
}

bool TMainUndoList::SetUndoMenu(QMenu* AMenu, std::function<void(int ACount)> AOnClick)
{
    if (Count() == 0) {
        AMenu->clear();
        UndoMenuVisCount = 0;
        return false;
    }
    // The history keeps its newest step last, so it is walked backwards: with 3 steps, row 0 gets
    // title 2.
    std::vector<String> Titles;
    for (int I = Count() - 1; I >= 0; --I)
        Titles.push_back(StepTitle(I));
    UndoMenuVisCount = BuildUndoMenu(AMenu, Titles, std::move(AOnClick))->VisibleCount();
    return true;
}
