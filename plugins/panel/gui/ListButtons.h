#pragma once

// The up, down and delete buttons of the favourites list (Components page) and of the extras
// list (Extras page), and the extras list's lines from the project.

#include "platform/rtl/Types.h"

#include <QObject>

class QListWidget;
class QToolButton;

namespace panel {

class TFormTessaro;

class TListButtons : public QObject {
public:
    enum TWhich {
        Favourites = 0,
        Extras = 1
    };
    explicit TListButtons(TFormTessaro& form);

    // The extras list shows the project's extras, in their order.
    void FillExtrasList();
    void UpdateListButtons(TWhich which);
    // Moves the selected entry one place (-1 up, +1 down).
    void Move(TWhich which, int direction);
    void Delete(TWhich which);

private:
    struct TList {
        QListWidget* List = nullptr;
        QToolButton* Up = nullptr;
        QToolButton* Down = nullptr;
        QToolButton* Remove = nullptr;
    };
    void Build(TWhich which, const char* up, const char* down, const char* remove);
    void Select(TWhich which, int row);

    TFormTessaro& FForm;
    TList FLists[2];
};

} // namespace panel
