#pragma once
// The options of a translation: which kinds of project texts take part (a tree of text types
// grouped by where the texts stand), ignoring numbers and special characters at the ends, and
// the translation of symbol names. Every close stores the choices in the configuration.

#include "plugins/translation/core/TranslateConfig.h"

#include <QDialog>

#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace translation {

struct TTextTypeHiearchyNode {
    TUniqueTextType UniqueTextType;
    bool Locked = false;
    String Name;
    String ParentName;
    // Raises for an empty caption or a text type without a name.
    void Check() const;
};

class TTextTypeHiearchy {
public:
    TTextTypeHiearchy();
    int Count() const { return int(FNodes.size()); }
    TTextTypeHiearchyNode& GetNode(int AIndex) { return *FNodes.at(std::size_t(AIndex)); }
    // The captions of the groups, in order.
    const QStringList& Groups() const { return FGroups; }
    // The node of the symbol names (the first "name" node of the symbols' group).
    TTextTypeHiearchyNode* SymbolNameNode();

private:
    void Add(int AGroup, const String& AName, TUniqueTextType AType, bool ALocked = false);

    QStringList FGroups;
    std::vector<std::unique_ptr<TTextTypeHiearchyNode>> FNodes;
};

class TFormOptions : public QDialog {
public:
    // The state images of a node.
    enum TNodeState {
        nsNotChosen = 1,
        nsChosen = 2,
        nsLocked = 3
    };

    explicit TFormOptions(QWidget* AOwner);
    ~TFormOptions() override;

    TTextTypeHiearchy& Hierarchy() { return *FTextTypeHierachy; }
    // The state of a tree node that carries a hierarchy node.
    static TNodeState NodeState(const QTreeWidgetItem* AItem);

    QTreeWidget* TreeView1 = nullptr;
    QCheckBox* ChkIgnoreLeadingTrailingNumbers = nullptr;
    QCheckBox* CheckBoxUnlockSymbolNames = nullptr;
    QLabel* LabelTextsToTranslate = nullptr;
    QPushButton* BtnDictionaries = nullptr;
    QPushButton* BtnLoadDefaults = nullptr;
    QPushButton* BtnClose = nullptr;

    void done(int AResult) override;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void FillTree();
    void SetNodeState(QTreeWidgetItem* AItem, TNodeState AState);
    void CheckBoxUnlockSymbolNamesClick();
    void LoadDefaults(bool AAsk);
    void SaveChoices();

    std::unique_ptr<TTextTypeHiearchy> FTextTypeHierachy;
    String FCaption;
};

} // namespace translation
