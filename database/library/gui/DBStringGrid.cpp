#include "database/library/gui/DBStringGrid.h"

#include <QLineEdit>
#include <QLocale>
#include <QStyledItemDelegate>
#include <QValidator>

namespace {

bool FarEastLocale()
{
    const QLocale::Language language = QLocale::system().language();
    return language == QLocale::Chinese || language == QLocale::Japanese ||
           language == QLocale::Korean;
}

// Drops every typed or pasted character the grid refuses.
class TKeyValidator : public QValidator {
public:
    TKeyValidator(const TmrlGrid* AGrid, QObject* AParent) : QValidator(AParent), FGrid(AGrid) {}
    State validate(QString& AInput, int&) const override
    {
        for (QChar c : AInput)
            if (!FGrid->CanEditAcceptKey(c))
                return Invalid;
        return Acceptable;
    }

private:
    const TmrlGrid* FGrid;
};

class TEditDelegate : public QStyledItemDelegate {
public:
    explicit TEditDelegate(TmrlGrid* AGrid) : QStyledItemDelegate(AGrid), FGrid(AGrid) {}
    QWidget* createEditor(QWidget* AParent, const QStyleOptionViewItem& AOption,
                          const QModelIndex& AIndex) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(AParent, AOption, AIndex);
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            if (FGrid->EditMaxLength > 0)
                edit->setMaxLength(FGrid->EditMaxLength);
            edit->setValidator(new TKeyValidator(FGrid, edit));
        }
        return editor;
    }

private:
    TmrlGrid* FGrid;
};

} // namespace

TmrlGrid::TmrlGrid(QWidget* AParent) : QTableWidget(AParent)
{
    setItemDelegate(new TEditDelegate(this));
}

bool TmrlGrid::AcceptsKey(QChar AKey, TEditAcceptKeyTypes AKeys)
{
    switch (AKeys) {
    case eaAlfa:
        return AKey.isLetter();
    case eaNum:
        return AKey >= u'0' && AKey <= u'9';
    case eaAlfaNum:
        return AKey.isLetterOrNumber();
    case eaAlfaNumUnderscore:
        return AKey.isLetterOrNumber() || AKey == u'_';
    case eaAccess:
        return AKey.unicode() > 31 && !QStringView(u"!\".[]`").contains(AKey);
    case eaAll:
        return true;
    }
    return true;
}

bool TmrlGrid::CanEditAcceptKey(QChar AKey) const
{
    if (FarEastLocale() && EditAcceptKeys != eaNum)
        return true;
    return AcceptsKey(AKey, EditAcceptKeys);
}

int TmrlGrid::ValidateCell(int ACol, int ARow, TEditAcceptKeyTypes AAcceptKeys) const
{
    const QTableWidgetItem* cell = item(ARow, ACol);
    const QString text = cell ? cell->text() : QString();
    const bool farEast = FarEastLocale() && AAcceptKeys != eaNum;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!farEast && !AcceptsKey(text[i], AAcceptKeys))
            return int(i) + 1;
    return 0;
}
