#pragma once

// The menu set-up dialog: which table is the menu of a component table and which of its fields
// hold the index, link and text, and which component field holds the link codes. OK writes the
// menu table's set-up file ([MenuSetup]) and, for the whole set-up, the component table's
// ([MenuLink]).

#include "platform/rtl/Types.h"

#include <QDialog>

#include <functional>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class TDBTreeViewMenu;
class TmrlDBConnection;

namespace kvndb {

enum TmenuSetupModes {
    msAll,
    msMenuOnly
};

class TMenuSetup : public QDialog {
    Q_OBJECT
public:
    explicit TMenuSetup(QWidget* AParent = nullptr);
    ~TMenuSetup() override;

    // The whole set-up for the component table of the caller's tree; true when closed with OK.
    bool Execute(TDBTreeViewMenu* ADBTreeMenu);
    // With AOnlyMenuProperties: the role fields of the caller's tree's menu table only.
    bool Execute(TDBTreeViewMenu* ADBTreeMenu, bool AOnlyMenuProperties);

    QComboBox *LinkComboBox = nullptr, *TextComboBox = nullptr, *IndexComboBox = nullptr,
              *TableComboBox = nullptr, *DBLinkCombo = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr, *NoMenuBtn = nullptr,
                *OpenMenuBtn = nullptr;
    // Chooses the menu table of another database (Open Menu): its connection handed over and
    // the table, or null. The library's open-database dialog unless replaced (tests).
    std::function<std::unique_ptr<TmrlDBConnection>(String& ATable)> MenuChooser;
    TDBTreeViewMenu* TreeMenu() const { return FTreeMenu; }

    void NoMenuClick();
    void OpenMenuClick();
    void OkBtnClick();

private:
    void FillMenuSide();
    void TableChanged(const QString& ATable);
    bool Check(QComboBox* ACombo, int AText);

    TDBTreeViewMenu* FTreeMenu = nullptr;
    // Outlives the tree that reads through it.
    std::unique_ptr<TmrlDBConnection> FMenuConnection;
    std::unique_ptr<TDBTreeViewMenu> FOwnTree;
    TmenuSetupModes FMode = msAll;
    QLabel *FMenuLab1 = nullptr, *FDBLab1 = nullptr, *FToLab = nullptr, *FLinkLab = nullptr,
           *FTextLab = nullptr, *FIndexLab = nullptr, *FLinkMenuLab = nullptr;
};

} // namespace kvndb
