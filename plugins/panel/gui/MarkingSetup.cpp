/*
 * Lists the import settings as kind and setting pairs read from an ini file and lets one pair at a
 * time be edited. TFormClipPSetup loads the pairs, opens TFormEditAddCPItem on the selected row
 * and, if that ends with OK, takes over its two return strings and writes all pairs back. Row and
 * index in TArrayCPSetups must agree, since the edited row selects the pair to replace. Texts,
 * messages and the running of the editor come in as functions.
 */
#include "MarkingSetup.h"

#include "PanelWidgets.h"

#include "platform/rtl/IniFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace panel {

TFormEditAddCPItem::TFormEditAddCPItem(QWidget* owner, const String& kind, const String& setting,
                                       const std::vector<TMarkingSetup>& pairs, int edited,
                                       const TTextFn& text, TMessageFn message,
                                       String positionsFile)
    : QDialog(owner), FPairs(pairs), FEdited(edited), FText(text), FMessage(std::move(message)),
      FPositionsFile(std::move(positionsFile))
{
    setObjectName(QStringLiteral("FormEditAddCPItem"));
    setWindowTitle(text(1320));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    FName = NamedWidget<QLineEdit>(this, QStringLiteral("EditTessaroShowName"));
    FName->setText(kind);
    // The kind is shown for reference; just the setting can be changed.
    FName->setReadOnly(true);
    FSetting = NamedWidget<QLineEdit>(this, QStringLiteral("EditClipProjectImportName"));
    FSetting->setText(setting);
    form->addRow(text(1323) + text(1), FName);
    form->addRow(text(1323) + text(1313), FSetting);
    layout->addLayout(form);
    auto* ok = AddButtons(this, layout, text);
    resize(420, 110);
    connect(ok, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
    RestoreKindPosition<TFormEditAddCPItem>(this, FPositionsFile);
}

// Saving in the destructor covers each way of closing the dialog with one call.
TFormEditAddCPItem::~TFormEditAddCPItem()
{
    SaveKindPosition<TFormEditAddCPItem>(this, FPositionsFile);
}

void TFormEditAddCPItem::ButtonOkClick()
{
    // The edited row is passed along with the pairs. A result of 0 accepts the input; another
    // value is the number of the text to show, and 1328 also gets the entered setting on a second
    // line.
    const int refusal = RefuseMarkingPair(FPairs, FEdited, FName->text(), FSetting->text());
    if (refusal != 0) {
        FMessage(refusal == 1328 ? FText(refusal) + u'\n' + FSetting->text().trimmed()
                                 : FText(refusal));
        return;
    }
    // Set before accept, which runs done: with an accepted result, done leaves these three values
    // as they are for the caller.
    OKClikked = true;
    ReturnTessaroStr = FName->text().trimmed();
    ReturnClipProjectStr = FSetting->text().trimmed();
    accept();
}

// accept and reject both end here, and Esc and the window's close button arrive through reject.
void TFormEditAddCPItem::done(int result)
{
    // Any way out but OK leaves nothing to take over.
    if (result != QDialog::Accepted) {
        OKClikked = false;
        ReturnTessaroStr.clear();
        ReturnClipProjectStr.clear();
    }
    QDialog::done(result);
}

TFormClipPSetup::TFormClipPSetup(QWidget* owner, String settingsFile, const TTextFn& text,
                                 TMessageFn message, String positionsFile, TEditor editor)
    : QDialog(owner), FSettingsFile(std::move(settingsFile)), FText(text),
      FMessage(std::move(message)), FPositionsFile(std::move(positionsFile)),
      FEditor(std::move(editor))
{
    setObjectName(QStringLiteral("FormClipPSetup"));
    setWindowTitle(text(1318));
    // Without an editor passed in, the pair editor runs as an ordinary modal dialog.
    if (!FEditor)
        FEditor = [](TFormEditAddCPItem& dialog) { dialog.exec(); };
    auto* layout = new QVBoxLayout(this);
    auto* label = NamedWidget<QLabel>(this, QStringLiteral("LabelImports"));
    label->setText(text(1322));
    layout->addWidget(label);
    FList = NamedWidget<QListWidget>(this, QStringLiteral("ListBoxImports"));
    layout->addWidget(FList, 1);
    auto* buttons = new QHBoxLayout;
    FEdit = NamedWidget<QPushButton>(this, QStringLiteral("ButtonEdit"));
    FEdit->setText(text(1320));
    auto* close = NamedWidget<QPushButton>(this, QStringLiteral("ButtonClose"));
    close->setText(text(66));
    buttons->addStretch(1);
    buttons->addWidget(FEdit);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(460, 240);
    connect(FList, &QListWidget::itemSelectionChanged, this, [this] { UpdateEdit(); });
    connect(FEdit, &QPushButton::clicked, this, [this] { ButtonEditClick(); });
    connect(close, &QPushButton::clicked, this, [this] { accept(); });
    RestoreKindPosition<TFormClipPSetup>(this, FPositionsFile);
    // Comes last, since loading fills the list and sets the state of the edit button, and both
    // must exist by then.
    LoadPairs();
}

TFormClipPSetup::~TFormClipPSetup()
{
    SaveKindPosition<TFormClipPSetup>(this, FPositionsFile);
}

void TFormClipPSetup::UpdateEdit()
{
    FEdit->setEnabled(!FList->selectedItems().isEmpty());
}

// Fills the list and TArrayCPSetups in the same order, so that row i shows pair i. A file that is
// missing and one that cannot be opened give different messages, and both leave the list and the
// pairs empty.
void TFormClipPSetup::LoadPairs()
{
    FList->clear();
    TArrayCPSetups.clear();
    if (!QFileInfo::exists(FSettingsFile)) {
        FMessage(FText(906) + u'\n' + FSettingsFile);
    } else if (QFile f(FSettingsFile); !f.open(QIODevice::ReadOnly)) {
        FMessage(FText(907) + u'\n' + FSettingsFile);
    } else {
        TMemIniFile ini(FSettingsFile);
        TArrayCPSetups = ReadMarkingSetups(ini, false, FText);
        for (const TMarkingSetup& pair : TArrayCPSetups)
            FList->addItem(MarkingPairLine(pair));
    }
    UpdateEdit();
}

void TFormClipPSetup::ButtonEditClick()
{
    const int row = FList->currentRow();
    // A list can have a current row that is not selected, so both are tested.
    if (row < 0 || !FList->currentItem()->isSelected())
        return;
    String kind, setting;
    // The kind and setting are recovered from the line's text. A line that cannot be split leads
    // to a fresh load instead of an edit.
    if (!SplitMarkingPairLine(FList->item(row)->text(), kind, setting)) {
        LoadPairs();
        return;
    }
    TFormEditAddCPItem editor(this, kind, setting, TArrayCPSetups, row, FText, FMessage,
                              FPositionsFile);
    FEditor(editor);
    // The row is checked against the vector before it is used as an index, as the vector and the
    // list are separate containers.
    if (!editor.OKClikked || row >= static_cast<int>(TArrayCPSetups.size()))
        return;
    TMarkingSetup& pair = TArrayCPSetups[static_cast<size_t>(row)];
    pair.Kind = editor.ReturnTessaroStr;
    pair.Setting = editor.ReturnClipProjectStr;
    FList->item(row)->setText(MarkingPairLine(pair));
    WritePairs();
}

// Writes the whole set of pairs, not just the changed one. A file that does not exist gives false
// before the ini object is made; an exception while writing is reported with the file's name and
// also gives false.
bool TFormClipPSetup::WritePairs()
{
    if (!QFileInfo::exists(FSettingsFile))
        return false;
    try {
        TMemIniFile ini(FSettingsFile);
        WriteMarkingSetups(ini, TArrayCPSetups, FText);
    } catch (const std::exception&) {
        FMessage(FText(908) + u'\n' + FSettingsFile);
        return false;
    }
    return true;
}

} // namespace panel
