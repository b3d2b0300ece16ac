#pragma once

// The tab set: a custom-drawn row of trapezoid tabs hanging from a base line along any edge,
// scrolled when not all fit, standard or owner-drawn; the document window's page row.

#include "platform/rtl/Types.h"
#include "uicore/TabLayout.h"

#include <QColor>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>

class QScrollBar;

enum TTabStyle {
    tsStandard,
    tsOwnerDraw
};

class TKvnTabSet : public QWidget {
    Q_OBJECT
public:
    explicit TKvnTabSet(QWidget* AParent = nullptr);

    // The captions (the tab list); changes repaint and keep the selection on its tab.
    const QStringList& Tabs() const { return FTabs; }
    // Copies the strings; selects the first tab when there is one.
    void SetTabs(const QStringList& ATabs);
    void AddTab(const String& ACaption);
    void PutTab(int AIndex, const String& ACaption);
    // The selected tab stays selected.
    void InsertTab(int AIndex, const String& ACaption);
    // The selection keeps its number (the new last tab when past the end); deleting the selected
    // tab fires OnClick.
    void DeleteTab(int AIndex);
    void ClearTabs();
    // Adds many at once with one repaint.
    void AddTabs(const QStringList& ATabs);

    int TabIndex() const { return FTabIndex; }
    // -1..Count-1, else "Tab index out of bounds"; OnChange may refuse.
    void SetTabIndex(int AValue);
    int FirstIndex() const { return FFirstIndex; }
    void SetFirstIndex(int AValue);
    int VisibleTabs() const { return FVisibleTabs; }
    void SelectNext(bool ADirection);

    TTabPosition TabPosition() const { return FTabPosition; }
    void SetTabPosition(TTabPosition AValue);
    TTabStyle Style() const { return FStyle; }
    void SetStyle(TTabStyle AValue);
    int TabHeight() const { return FTabHeight; }
    // The owner-draw height (the published TabHeight).
    void SetOwnerDrawHeight(int AValue);
    int StartMargin() const { return FStartMargin; }
    void SetStartMargin(int AValue);
    int EndMargin() const { return FEndMargin; }
    void SetEndMargin(int AValue);
    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool AValue);
    bool DitherBackground() const { return FDitherBackground; }
    void SetDitherBackground(bool AValue);
    QColor SelectedColor() const { return FSelectedColor; }
    void SetSelectedColor(const QColor& AValue);
    QColor UnselectedColor() const { return FUnselectedColor; }
    void SetUnselectedColor(const QColor& AValue);
    QColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(const QColor& AValue);

    // The visible tabs' layout of the last paint (strip coordinates).
    const std::vector<TTabPos>& TabPositions() const { return FTabPositions; }
    int ItemAtPos(QPoint APos, bool AExisting = true);
    TRect ItemRect(int AItem) const;
    int HitPos() const { return FHitPos; }
    void AdjustToControlBounds(const QRect& ABounds);
    QScrollBar* Scroller() const { return FScroller; }
    // Lays out and paints into the off-screen picture (what paintEvent copies).
    const QImage& PaintToImage();
    // The caption's width with a blank either side, or as measured.
    int TabWidth(int AIndex) const;

    std::function<void(int AIndex, int& ATabWidth)> OnMeasureTab;
    std::function<void(QPainter& APainter, const QRect& ARect, int AIndex, bool ASelected)>
        OnDrawTab;
    std::function<void(int ANewTab, bool& AAllowChange)> OnChange;
    std::function<void()> OnChanged;
    std::function<void()> OnClick;
    std::function<void(int AIndex)> OnTabClick;
    std::function<void(int AIndex)> OnTabDblClick;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;

private:
    void TabsChanged();
    void BuildEdgeImages();
    void BringIntoView();
    void PlaceScroller();
    int Length() const { return StripLength(FTabPosition, width(), height()); }

    QStringList FTabs;
    int FStartMargin = 5;
    int FEndMargin = 5;
    int FTabIndex = -1;
    int FFirstIndex = 0;
    int FVisibleTabs = 0;
    QColor FSelectedColor;
    QColor FUnselectedColor;
    QColor FBackgroundColor;
    bool FDitherBackground = true;
    bool FAutoScroll = true;
    TTabStyle FStyle = tsStandard;
    int FOwnerDrawHeight = 20;
    TTabPosition FTabPosition = tpBottom;
    int FTabHeight = 20;
    std::vector<TTabPos> FTabPositions;
    int FHitPos = -1;
    std::array<QImage, 4> FEdgeImages;
    QImage FMemBitmap;
    QScrollBar* FScroller;
    bool FDoFix = false;
};
