#pragma once

// Small pieces the wizard's page files share: named controls and a press hook.

#include "foundation/Language.h"
#include "platform/rtl/Types.h"

#include <QColor>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QObject>
#include <QPushButton>
#include <QWidget>

#include <functional>

class QGridLayout;
class TFormWizardComp;

// Previous and Next of a kind page in row ARow of its grid (WizardKindPages.cpp).
void AddKindPageButtons(TFormWizardComp* AForm, QGridLayout* AGrid, const char* APrevious,
                        const char* ANext, int ARow);

namespace wizardparts {

inline String Text(int AId)
{
    return GetLanguageText(Word(AId));
}

template <class T> T* Named(T* AWidget, const char* AName)
{
    AWidget->setObjectName(QString::fromLatin1(AName));
    return AWidget;
}

inline QPushButton* Button(QWidget* AParent, const char* AName, int AText)
{
    return Named(new QPushButton(Text(AText), AParent), AName);
}

inline QLabel* Label(QWidget* AParent, const char* AName, const String& AText)
{
    return Named(new QLabel(AText, AParent), AName);
}

// Preview pictures of the symbol lists.
constexpr int PreviewSize = 64;
// The frame of the chosen preview.
inline const QColor RoyalBlue(65, 105, 225);

// An icon list of symbol previews; AReorder: the user drags items into another order.
inline void SetUpPreviewList(QListWidget* AList, bool AReorder)
{
    AList->setViewMode(QListView::IconMode);
    AList->setIconSize(QSize(PreviewSize, PreviewSize));
    AList->setMovement(AReorder ? QListView::Snap : QListView::Static);
    if (AReorder)
        AList->setDragDropMode(QAbstractItemView::InternalMove);
    AList->setFlow(QListView::LeftToRight);
    AList->setWrapping(true);
    AList->setResizeMode(QListView::Adjust);
    AList->setMinimumHeight(PreviewSize + 40);
}

// Runs AOnPress when the widget is pressed with the mouse, before the widget sees the press.
class TPressHook : public QObject {
public:
    TPressHook(QWidget* AWidget, std::function<void()> AOnPress)
        : QObject(AWidget), FOnPress(std::move(AOnPress))
    {
        AWidget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::MouseButtonPress)
            FOnPress();
        return false;
    }

private:
    std::function<void()> FOnPress;
};

inline void OnPress(QWidget* AWidget, std::function<void()> AOnPress)
{
    new TPressHook(AWidget, std::move(AOnPress));
}

} // namespace wizardparts
