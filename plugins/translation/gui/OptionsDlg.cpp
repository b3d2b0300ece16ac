/*
 * Builds the options dialog around a fixed hierarchy of text types, shown as a tree of groups with
 * a check box per type. The configuration is loaded before the widgets are set, and the tree is
 * filled from the hierarchy's locks and the configured types. While the dialog is open, each type
 * row carries its hierarchy index and its state, which follows the check box. Closing runs through
 * done, which rewrites the configured types from the rows and saves them with the two check box
 * options.
 */
#include "plugins/translation/gui/OptionsDlg.h"

#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"
#include "plugins/translation/core/ProjectText.h"
#include "plugins/translation/gui/DictionariesWindow.h"

#include "platform/rtl/Exceptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace translation {

namespace {

// NodeRole holds the index of the row's hierarchy node and is what tells a type row from a group
// row, which has none. StateRole holds a TNodeState.
constexpr int NodeRole = Qt::UserRole;
constexpr int StateRole = Qt::UserRole + 1;

// A tree shows captions as they are.
String Kvn(Word AId)
{
    return HostCaption(AId);
}

String Tool(Word AId)
{
    return GetToolString(AId);
}

// Uses the given English text when the language text for the id is empty.
String ToolOr(Word AId, const char* AFallback)
{
    const String Text = TlGetLanguageText(AId);
    return Text.isEmpty() ? QString::fromUtf8(AFallback) : Text;
}

// Symbol texts are told apart by number and library flag under the origin ottNormal; the types
// made by Origin below carry the number 0 and differ by origin alone.
TUniqueTextType SymbolText(int ATextType, bool ALibType = false)
{
    return TUniqueTextType{ATextType, TOriginTextType::ottNormal, ALibType};
}

TUniqueTextType Origin(TOriginTextType AOrigin)
{
    return TUniqueTextType{0, AOrigin, false};
}

} // namespace

void TTextTypeHiearchyNode::Check() const
{
    if (Name.isEmpty())
        throw Exception(QStringLiteral("TextTypeHiearchyNode cannot be empty"));
    if (UniqueTextTypeKeyName(UniqueTextType).isEmpty())
        throw Exception(QStringLiteral("Incorrect UniqueTextType"));
}

TTextTypeHiearchy::TTextTypeHiearchy()
{
    using O = TOriginTextType;
    // The order matters: Add counts groups from 1, and SymbolNameNode relies on the symbol names
    // standing in the second one.
    FGroups = {Kvn(7), Kvn(137), Kvn(790), Tool(45215), Kvn(1660), Kvn(32)};
    const String A = Kvn(7);
    const String B = Kvn(8) + u' ' + Tool(61969);
    const String C = Kvn(63);
    const String D = Kvn(65);
    const String E = Kvn(64);
    const String F = Kvn(66);
    const String G = Kvn(2491) + u' ' + Tool(61971);
    const String H = Kvn(239);
    const String I = Kvn(240);
    // Only the part before the first bar is the caption: "a|b" gives "a".
    const String J = Kvn(318).section(u'|', 0, 0);
    const String K = Kvn(169);
    const String L = Kvn(1660) + u' ' + Kvn(176);
    const String M = Kvn(281);
    const String N = Kvn(280);
    const String OText = Kvn(176);
    const String P = Kvn(2491) + u' ' + Tool(61970);
    const String Q = Kvn(1361) + QStringLiteral(", ") + Kvn(240);
    const String R = Kvn(857);
    Add(1, A, SymbolText(1));
    Add(1, B, SymbolText(2));
    // Locked from the start; the dialog's constructor sets the lock anew from the configuration
    // before it fills the tree.
    Add(2, C, SymbolText(3), true);
    Add(2, D, SymbolText(4));
    Add(2, E, SymbolText(5));
    Add(2, F, SymbolText(6));
    Add(2, G, Origin(O::ottSymbolDatafieldValue));
    Add(2, R, Origin(O::ottSignalRefPrefix));
    Add(3, C, SymbolText(7));
    Add(3, F, SymbolText(8));
    Add(3, H, SymbolText(9));
    Add(3, I, SymbolText(10));
    Add(4, J, Origin(O::ottSymbolTitle));
    // The same numbers as in group 2, but with the library flag set: SymbolText(3) and
    // SymbolText(3, true) are two separate choices.
    Add(4, C, SymbolText(3, true));
    Add(4, F, SymbolText(6, true));
    Add(4, D, SymbolText(4, true));
    Add(4, E, SymbolText(5, true));
    Add(4, A, SymbolText(1, true));
    Add(4, P, Origin(O::ottSymbolDatafieldName));
    Add(4, B, SymbolText(2, true));
    Add(5, K, Origin(O::ottPageNumberNotChapter));
    Add(5, L, Origin(O::ottPageTitle));
    Add(5, M, Origin(O::ottPageData));
    Add(5, C, Origin(O::ottPageName));
    Add(5, F, Origin(O::ottPageFunction));
    Add(5, E, Origin(O::ottPageArticle));
    Add(5, D, Origin(O::ottPageType));
    Add(6, N, Origin(O::ottProjectData));
    // Two captions for the one project title.
    Add(6, OText, Origin(O::ottProjectTitle));
    Add(6, I, Origin(O::ottProjectTitle));
    Add(6, Q, Origin(O::ottRefDesDescription));
}

void TTextTypeHiearchy::Add(int AGroup, const String& AName, TUniqueTextType AType, bool ALocked)
{
    // Nodes are held by pointer, so one handed out by SymbolNameNode keeps its address. They are
    // added only while the hierarchy is constructed, which keeps the indices stored in tree rows
    // valid.
    auto Node = std::make_unique<TTextTypeHiearchyNode>();
    Node->UniqueTextType = AType;
    Node->Locked = ALocked;
    Node->Name = AName;
    // AGroup 4 reads FGroups.at(3); a number outside the list throws.
    Node->ParentName = FGroups.at(AGroup - 1);
    Node->Check();
    FNodes.push_back(std::move(Node));
}

// The caption alone is not enough, as groups 3, 4 and 5 have a node with the same one; the
// parent's caption picks the one in the second group. Gives null when nothing matches.
TTextTypeHiearchyNode* TTextTypeHiearchy::SymbolNameNode()
{
    const String Name = Kvn(63);
    for (const auto& Node : FNodes)
        if (Node->Name == Name && Node->ParentName == FGroups.at(1))
            return Node.get();
    return nullptr;
}

TFormOptions::TFormOptions(QWidget* AOwner)
    : QDialog(AOwner), FTextTypeHierachy(std::make_unique<TTextTypeHiearchy>())
{
    setObjectName(QStringLiteral("FormOptions"));
    FCaption = Tool(45148);
    setWindowTitle(FCaption);
    resize(420, 520);

    BtnDictionaries = new QPushButton(Tool(45116), this);
    BtnDictionaries->setObjectName(QStringLiteral("BtnDictionaries"));
    ChkIgnoreLeadingTrailingNumbers = new QCheckBox(Tool(45185), this);
    ChkIgnoreLeadingTrailingNumbers->setObjectName(
        QStringLiteral("ChkIgnoreLeadingTrailingNumbers"));
    ChkIgnoreLeadingTrailingNumbers->setToolTip(Tool(45232));
    CheckBoxUnlockSymbolNames = new QCheckBox(
        ToolOr(61959, "Enabled symbolnames (if enabled, export/import-features will be disabled)"),
        this);
    CheckBoxUnlockSymbolNames->setObjectName(QStringLiteral("CheckBoxUnlockSymbolNames"));
    CheckBoxUnlockSymbolNames->setToolTip(ToolOr(
        61960,
        "Check, if you need to translate symbolnames. Notice: Export/import will be disabled."));
    LabelTextsToTranslate = new QLabel(Tool(45118), this);
    LabelTextsToTranslate->setObjectName(QStringLiteral("LabelTextsToTranslate"));
    // A label has no click signal, so its mouse presses are caught in eventFilter.
    LabelTextsToTranslate->installEventFilter(this);
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    BtnLoadDefaults = new QPushButton(this);
    BtnLoadDefaults->setObjectName(QStringLiteral("BtnLoadDefaults"));
    BtnLoadDefaults->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    BtnClose = new QPushButton(Tool(6), this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    BtnClose->setDefault(true);

    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(BtnDictionaries, 0, Qt::AlignLeft);
    Layout->addWidget(ChkIgnoreLeadingTrailingNumbers);
    Layout->addWidget(CheckBoxUnlockSymbolNames);
    auto* LabelRow = new QHBoxLayout;
    LabelRow->addWidget(LabelTextsToTranslate, 1);
    LabelRow->addWidget(BtnLoadDefaults);
    Layout->addLayout(LabelRow);
    Layout->addWidget(TreeView1, 1);
    Layout->addWidget(BtnClose, 0, Qt::AlignRight);

    connect(BtnDictionaries, &QPushButton::clicked, this,
            [this] { ShowActiveDictionariesWindow(this); });
    connect(BtnLoadDefaults, &QPushButton::clicked, this, [this] { LoadDefaults(true); });
    // Close rejects the dialog, yet this discards nothing: reject leads to done, which stores the
    // choices.
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);
    // The clicked signal comes from the user only, so the setChecked below does not run the
    // handler.
    connect(CheckBoxUnlockSymbolNames, &QCheckBox::clicked, this,
            &TFormOptions::CheckBoxUnlockSymbolNamesClick);

    LoadTranslateConfig();
    const TMisc& Misc = GetTranslateConfig().App().Misc();
    CheckBoxUnlockSymbolNames->setChecked(Misc.EnabledSymbolNames);
    // The lock has to be set before FillTree, which turns it into the state of the row.
    if (TTextTypeHiearchyNode* Node = FTextTypeHierachy->SymbolNameNode())
        Node->Locked = !Misc.EnabledSymbolNames;
    FillTree();
    ChkIgnoreLeadingTrailingNumbers->setChecked(Misc.IgnoreLeadingTrailingNumbers);
}

TFormOptions::~TFormOptions() = default;

TFormOptions::TNodeState TFormOptions::NodeState(const QTreeWidgetItem* AItem)
{
    // A row without a stored state, such as a group, gives 0, which matches none of the
    // enumerators.
    return TNodeState(AItem->data(0, StateRole).toInt());
}

void TFormOptions::SetNodeState(QTreeWidgetItem* AItem, TNodeState AState)
{
    // Without the blocker, each change below would reach the itemChanged handler, which could read
    // the check box before it has been set to the new state.
    const QSignalBlocker Blocker(TreeView1);
    AItem->setData(0, StateRole, int(AState));
    if (AState == nsLocked) {
        AItem->setFlags(Qt::NoItemFlags);
        // An empty value removes the check box altogether, where Unchecked would still draw one.
        AItem->setData(0, Qt::CheckStateRole, QVariant());
        AItem->setForeground(0, palette().color(QPalette::Disabled, QPalette::Text));
    } else {
        AItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        AItem->setCheckState(0, AState == nsChosen ? Qt::Checked : Qt::Unchecked);
        // Drops the grey set by an earlier lock, so the row takes the default text colour again.
        AItem->setData(0, Qt::ForegroundRole, QVariant());
    }
}

void TFormOptions::FillTree()
{
    TreeView1->clear();
    // The state follows the check box the user or the space bar turns.
    disconnect(TreeView1, &QTreeWidget::itemChanged, this, nullptr);
    for (const String& Group : FTextTypeHierachy->Groups())
        TreeView1->addTopLevelItem(new QTreeWidgetItem(QStringList{Group}));
    const TTextTypesToTranslate& Types = GetTranslateConfig().App().TextTypesToTranslate();
    for (int I = 0; I < FTextTypeHierachy->Count(); ++I) {
        const TTextTypeHiearchyNode& Node = FTextTypeHierachy->GetNode(I);
        // Finds the group row by its caption and takes the first match in tree order. The first
        // group and its first node share the caption Kvn(7); the group row comes before its own
        // child, so it is the one found.
        const QList<QTreeWidgetItem*> Parents =
            TreeView1->findItems(Node.ParentName, Qt::MatchExactly | Qt::MatchRecursive);
        auto* Item = new QTreeWidgetItem(QStringList{Node.Name});
        Item->setData(0, NodeRole, I);
        if (Parents.isEmpty())
            TreeView1->addTopLevelItem(Item);
        else
            Parents.first()->addChild(Item);
        // A lock outranks the configuration: a locked type shows as locked even if it is
        // configured as translated.
        SetNodeState(Item, Node.Locked                                  ? nsLocked
                           : Types.GetIsTranslated(Node.UniqueTextType) ? nsChosen
                                                                        : nsNotChosen);
    }
    TreeView1->expandAll();
    // Connected after the rows are built, so filling does not trigger it, and disconnected at the
    // start of a refill, as a second connection would otherwise pile up on the first. Storing the
    // state raises itemChanged once more; that round writes the same value, which Qt treats as no
    // change, and the chain ends.
    connect(TreeView1, &QTreeWidget::itemChanged, this, [](QTreeWidgetItem* AItem) {
        if (NodeState(AItem) != nsLocked && AItem->data(0, NodeRole).isValid())
            AItem->setData(0, StateRole,
                           int(AItem->checkState(0) == Qt::Checked ? nsChosen : nsNotChosen));
    });
}

void TFormOptions::CheckBoxUnlockSymbolNamesClick()
{
    TTextTypeHiearchyNode* Node = FTextTypeHierachy->SymbolNameNode();
    if (!Node || FTextTypeHierachy->Groups().size() < 2)
        return;
    const bool Unlocked = CheckBoxUnlockSymbolNames->isChecked();
    Node->Locked = !Unlocked;
    // The caption also occurs in later groups, so the first match in tree order is used, which is
    // the row in the symbols' group.
    const QList<QTreeWidgetItem*> Items =
        TreeView1->findItems(Node->Name, Qt::MatchExactly | Qt::MatchRecursive);
    // Unlocking leaves the row unticked, so the user has to choose it deliberately; locking drops
    // a tick that was set.
    if (!Items.isEmpty())
        SetNodeState(Items.first(), Unlocked ? nsNotChosen : nsLocked);
}

void TFormOptions::LoadDefaults(bool AAsk)
{
    if (AAsk && ToolMessageDlg(Tool(45118) + QStringLiteral(".\n") + Tool(15100), FCaption,
                               TToolDialogType::Confirmation, 0, QMessageBox::Yes,
                               QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Changes the loaded configuration at once and then redraws from it, so ticks made since the
    // dialog opened are lost. The other two options stay as they are.
    GetTranslateConfig().App().TextTypesToTranslate().ResetToDefault();
    FillTree();
}

// Ctrl with a left click on the label above the tree loads the defaults without the question; the
// press is then consumed. Other events go on to the base class.
bool TFormOptions::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == LabelTextsToTranslate && AEvent->type() == QEvent::MouseButtonPress) {
        const auto* Press = static_cast<QMouseEvent*>(AEvent);
        if (Press->button() == Qt::LeftButton && (Press->modifiers() & Qt::ControlModifier)) {
            LoadDefaults(false);
            return true;
        }
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

void TFormOptions::SaveChoices()
{
    TTextTypesToTranslate& Types = GetTranslateConfig().App().TextTypesToTranslate();
    // The types are emptied and written again from the rows, so the tree alone decides what is
    // stored.
    Types.Clear();
    QList<QTreeWidgetItem*> Items;
    for (int I = 0; I < TreeView1->topLevelItemCount(); ++I) {
        QTreeWidgetItem* Top = TreeView1->topLevelItem(I);
        // Top-level rows are collected too, since FillTree puts a node there when it finds no
        // group for it. Group rows among them are skipped below for want of a NodeRole.
        Items << Top;
        for (int J = 0; J < Top->childCount(); ++J)
            Items << Top->child(J);
    }
    for (const QTreeWidgetItem* Item : Items) {
        if (!Item->data(0, NodeRole).isValid())
            continue;
        TUniqueTextType Type =
            FTextTypeHierachy->GetNode(Item->data(0, NodeRole).toInt()).UniqueTextType;
        // A locked row counts as not chosen, so locking the symbol names also stores them as not
        // translated.
        const bool Chosen = NodeState(Item) == nsChosen;
        Types.SetIsTranslated(Type, Chosen);
        // Page numbers with and without chapter are one choice.
        if (Type.OriginTextType == TOriginTextType::ottPageNumberNotChapter ||
            Type.OriginTextType == TOriginTextType::ottPageNumberChapter) {
            // Type is a copy, so switching its origin leaves the hierarchy untouched. The tree has
            // a row for ottPageNumberNotChapter only: ticking it stores that type first and then
            // ottPageNumberChapter with the same answer.
            Type.OriginTextType = Type.OriginTextType == TOriginTextType::ottPageNumberChapter
                                      ? TOriginTextType::ottPageNumberNotChapter
                                      : TOriginTextType::ottPageNumberChapter;
            Types.SetIsTranslated(Type, Chosen);
        }
    }
    TMisc& Misc = GetTranslateConfig().App().Misc();
    Misc.IgnoreLeadingTrailingNumbers = ChkIgnoreLeadingTrailingNumbers->isChecked();
    Misc.EnabledSymbolNames = CheckBoxUnlockSymbolNames->isChecked();
    SaveTranslateConfig();
}

void TFormOptions::done(int AResult)
{
    // Every way of closing stores the choices.
    SaveChoices();
    // Comes after saving, so code that resumes when the dialog ends already finds the new
    // configuration.
    QDialog::done(AResult);
}

} // namespace translation
