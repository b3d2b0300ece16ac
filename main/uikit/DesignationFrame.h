#pragma once

// The frame of aspect rows (function, location, product) that dialogs editing reference
// designations embed: each row shows the aspect's label, a button for the menu of last used
// designations, the designation text (display only) and "as page" and delete buttons. The frame
// holds no designations: it shows texts and raises events for its dialog.

#include "foundation/SharedTypes.h"
#include "platform/rtl/Sets.h"
#include "platform/rtl/Types.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QLabel;
class QMenu;
class QToolButton;

class TFrameSelectAspect : public QWidget {
    Q_OBJECT
public:
    using TAspects = TSet<TAspectKind, 3>;
    // One menu entry: its caption and the number it carries back.
    struct TEntry {
        String Caption;
        Integer Tag = 0;
    };
    using TOnPopup = std::function<void(TAspectKind AAspect, std::vector<TEntry>& AEntries)>;
    using TOnPopupSelect = std::function<void(TAspectKind AAspect, Integer ATag)>;
    using TOnAspectButtonClick = std::function<void(QToolButton* ASender, TAspectKind AAspect)>;

    explicit TFrameSelectAspect(QWidget* AParent = nullptr);

    String StringID(TAspectKind AAspect) const;
    // Also shows the row.
    void SetStringID(TAspectKind AAspect, const String& AValue);
    bool AspectEnabled(TAspectKind AAspect) const;
    // Enabling also shows the row; disabling greys the label and keeps the row.
    void SetAspectEnabled(TAspectKind AAspect, bool AEnabled);
    bool AsPageBtnEnabled(TAspectKind AAspect) const;
    void SetAsPageBtnEnabled(TAspectKind AAspect, bool AEnabled);
    bool DeleteBtnEnabled(TAspectKind AAspect) const;
    void SetDeleteBtnEnabled(TAspectKind AAspect, bool AEnabled);
    TAspects VisibleAspects() const;
    // Shows exactly these rows, texts or not.
    void SetVisibleAspects(const TAspects& AAspects);
    // All three texts empty, visible or not.
    bool IsEmpty() const;

    TOnPopup OnPopup;
    TOnPopupSelect OnPopupClick;
    TOnAspectButtonClick OnAsPageBtnClick;
    TOnAspectButtonClick OnDeleteBtnClick;

    // Fills and opens the aspect's last-used menu (its button, or a keyboard short-cut).
    void PopupLastUsed(TAspectKind AAspect);
    // The menu as last filled, and the aspect it was filled for.
    QMenu* LastRefsPopup() const { return FMenu; }
    TAspectKind PopupAspect() const { return FPopupAspect; }

    QWidget* Row(TAspectKind AAspect) const { return FPanels[AAspect]; }
    QLabel* AspectLabel(TAspectKind AAspect) const { return FAspectLabels[AAspect]; }
    QLabel* Edit(TAspectKind AAspect) const { return FEdits[AAspect]; }
    QToolButton* LastButton(TAspectKind AAspect) const { return FLastBtns[AAspect]; }
    QToolButton* AsPageButton(TAspectKind AAspect) const { return FAsPageBtn[AAspect]; }
    QToolButton* DeleteButton(TAspectKind AAspect) const { return FDeleteBtn[AAspect]; }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    std::array<QWidget*, 3> FPanels{};
    std::array<QLabel*, 3> FEdits{}, FAspectLabels{};
    std::array<QToolButton*, 3> FLastBtns{}, FAsPageBtn{}, FDeleteBtn{};
    QMenu* FMenu;
    TAspectKind FPopupAspect = asFunction;
};
