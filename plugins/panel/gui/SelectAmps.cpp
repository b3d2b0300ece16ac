/*
 * Fills a combo box with the modules the amps query returns and publishes the key, amps and type
 * text of the current entry in three public fields. The constructor does nearly all the work, from
 * labels through query and sorting to preselection; afterwards a change of the combo box leads to
 * Take. FList and the combo box are filled in the same order, so a combo index is also an index
 * into FList. The result fields follow the current entry and are set before OK is pressed, so they
 * alone do not tell acceptance from cancelling.
 */
#include "SelectAmps.h"

#include "PanelWidgets.h"

#include "plugins/panel/core/ModuleDatabase.h"
#include "plugins/panel/core/PanelText.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace panel {

TFormSelectAmps::TFormSelectAmps(QWidget* owner, TDataModule1& dm, const TConfigOption& options,
                                 const String& ean, const String& s1, const String& s2,
                                 const String& s3, const String& allReadySelected,
                                 const std::function<String(int)>& text, String positionsFile)
    : QDialog(owner), FPositionsFile(std::move(positionsFile))
{
    setObjectName(QStringLiteral("FormSelectAmps"));
    setWindowTitle(text(1100));
    setProperty("ean", ean);
    auto* layout = new QVBoxLayout(this);
    for (const auto& [name, value] :
         {std::pair{"LabelCompFunction", s1}, std::pair{"LabelManuPhaseAmps", s2},
          std::pair{"LabelTypeDescription", s3}, std::pair{"LabelSelectModule", text(1100)}}) {
        auto* label = NamedWidget<QLabel>(this, QString::fromLatin1(name));
        label->setText(value);
        layout->addWidget(label);
    }
    FCombo = NamedWidget<QComboBox>(this, QStringLiteral("ComboBoxSelectModule"));
    FCombo->setMaxVisibleItems(25);
    layout->addWidget(FCombo);
    auto* ok = NamedWidget<QPushButton>(this, QStringLiteral("ButtonOK"));
    ok->setText(text(700));
    ok->setDefault(true);
    layout->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // The module statement is the pickers'; it is put back for them.
    const auto saved = dm.Statement();
    // When the query does not open, FList and the combo box stay empty, and the saved statement is
    // still put back below.
    if (dm.OpenQuery(dm.BuildSelectAmpsQuery())) {
        using R = TFieldRole;
        struct TLine {
            String Text;
            TStrListData Data;
        };
        std::vector<TLine> lines;
        for (dm.First(); !dm.Eof(); dm.Next()) {
            const String amps = dm.FieldByName(options.Field(R::Amps));
            // A row whose amps text fails this test gets no entry at all.
            if (!IsDecimalText(amps, true))
                continue;
            const String type = dm.FieldByName(options.Field(R::Type));
            const String description = dm.FieldByName(options.Field(R::Description));
            lines.push_back({type + QStringLiteral(", ") + description + QStringLiteral(", ") +
                                 amps + QStringLiteral("A"),
                             {dm.FieldByName(options.Field(R::Key)), amps,
                              type + QStringLiteral(", ") + description}});
        }
        QStringList texts;
        for (const TLine& l : lines)
            texts << l.Text;
        SortStringListNatural(texts);
        for (const String& t : texts) {
            // The sort moves only the texts, so each record is found again by its text. Erasing
            // the match keeps duplicates apart: of two rows reading "B, Fuse, 16A", the second
            // text takes the second key.
            const auto it = std::find_if(lines.begin(), lines.end(),
                                         [&](const TLine& l) { return l.Text == t; });
            // The data is stored before the erase, which invalidates the iterator.
            FList.push_back(it->Data);
            lines.erase(it);
        }
        FCombo->addItems(texts);
    }
    dm.SetStatement(saved);
    // The first entry is the default, and -1 stands for an empty list. If several entries carry
    // the key already selected, the last one wins.
    int selected = FList.empty() ? -1 : 0;
    for (int i = 0; i < static_cast<int>(FList.size()); ++i)
        if (FList[i].FEan == allReadySelected)
            selected = i;
    if (selected >= 0) {
        FCombo->setCurrentIndex(selected);
        // The signal is not connected yet, so the result fields are filled by a direct call.
        Take(selected);
    }
    connect(FCombo, &QComboBox::currentIndexChanged, this, [this](int i) { Take(i); });
    RestoreKindPosition<TFormSelectAmps>(this, FPositionsFile);
}

TFormSelectAmps::~TFormSelectAmps()
{
    SaveKindPosition<TFormSelectAmps>(this, FPositionsFile);
}

void TFormSelectAmps::Take(int index)
{
    // A combo box reports -1 when it has no current entry; the earlier results then stay.
    if (index < 0 || index >= static_cast<int>(FList.size()))
        return;
    SelectedModuleEan = FList[index].FEan;
    NewAmp = FList[index].FAmps;
    NewType = FList[index].FTypeDesc;
}

} // namespace panel
