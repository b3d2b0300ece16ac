#include "plugins/translation/gui/TranslationGridModel.h"

#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"
#include "plugins/translation/core/Languages.h"
#include "plugins/translation/core/TranslationServices.h"

#include "libraries/automation/abi/AllSafe.h"

#include <QColor>

namespace translation {

namespace {

String LanguageCaption(TLangID ALang)
{
    String Name = LangIDToName(ALang, 3);
    if (!Name.isEmpty() && Name[0] >= u'a' && Name[0] <= u'z')
        Name[0] = Name[0].toUpper();
    return Name;
}

// The origin's symbol in the running program (active document, page by index, the page's header
// or the symbol by index, the connection by index) and whether it is its page's header symbol.
// Any step that fails leaves both empty.
struct THostSymbol {
    kvn::KvnPtr<kvn::IKvnSymbol> Symbol;
    bool IsPageHeader = false;
};

THostSymbol ReachHostSymbol(const TTextOrigin& AOrigin)
{
    namespace S = kvn::safe;
    const TProjectOriginPage* OriginPage = AOrigin.Page();
    const TProjectOriginSymbol* OriginSymbol = AOrigin.Symbol();
    const kvn::KvnPtr<kvn::IKvnApplication> Application = SharedKvnApplication();
    if (!OriginPage || !OriginSymbol || !Application)
        return {};
    try {
        const S::IKvnDocument Document(S::IKvnApplication(Application).Get_ActiveDocument());
        const S::IKvnPages Pages(S::IKvnDrawing(Document.Get_Drawing()).Get_Pages());
        const S::IKvnPage Page(Pages.Get_Item(OriginPage->PageIndex()));
        const kvn::KvnPtr<kvn::IKvnSymbol> Header = Page.Get_PageHeader();
        THostSymbol Result;
        Result.Symbol =
            dynamic_cast<const TProjectOriginPageheaderSymbol*>(OriginSymbol)
                ? Header
                : S::IKvnSymbols(Page.Get_Symbols()).Get_Item(OriginSymbol->SymbolIndex());
        if (!Result.Symbol)
            return {};
        if (const TProjectOriginConnection* OriginConnection = AOrigin.Connection())
            if (!S::IKvnConnections(S::IKvnSymbol(Result.Symbol).Get_Connections())
                     .Get_Item(OriginConnection->ConnectionIndex()))
                return {};
        Result.IsPageHeader = Header && S::IKvnSymbol(Header).Get_Handle() ==
                                            S::IKvnSymbol(Result.Symbol).Get_Handle();
        return Result;
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

TTranslationGridModel::TTranslationGridModel(int AFixedCols, QObject* AParent)
    : QAbstractTableModel(AParent), FFixedCols(AFixedCols), FColumnCount(AFixedCols)
{}

TTranslationGridModel::~TTranslationGridModel() = default;

void TTranslationGridModel::SetFixedCols(int AFixedCols)
{
    FFixedCols = AFixedCols;
    FColumnsInitialized = false;
    SetColumns(FColumns);
}

void TTranslationGridModel::Init(TLangID ASourceLang, const TLangIDList& ALanguages, TTexts* ATexts)
{
    beginResetModel();
    FColumnsInitialized = false;
    FLanguages.Assign(ALanguages.ToArray());
    FSrcLanguage = ASourceLang;
    FActiveView = std::make_unique<TTranslationView>(ATexts, &FLanguages);
    FActiveView->OnUpdate = [this](TTranslationView&) { ViewUpdated(); };
    FActiveView->SetFilter(TTextFilter::tfAll);
    FSortedByCol = 0;
    FSortedDecending = false;
    endResetModel();
    SetColumns(FColumns);
}

void TTranslationGridModel::SetColumns(TColumnOptions AColumns, std::vector<int>* AWidths)
{
    if (FColumnsInitialized && AColumns == FColumns)
        return;
    FColumnsInitialized = true;
    beginResetModel();
    FColumns = AColumns;
    // Without the running number the widths right of it move one place to the left.
    if (!(AColumns & tdTextIndex) && FTextIndexCol >= 0 && AWidths)
        for (int Col = FTextIndexCol; Col + 1 < int(AWidths->size()); ++Col)
            (*AWidths)[std::size_t(Col)] = (*AWidths)[std::size_t(Col + 1)];
    FPlacementCol = FNotesCol = FTextIndexCol = FSrcLanguageCol = FFirstDestLanguageCol = -1;
    int C = FFixedCols;
    if (AColumns & tdTextIndex)
        FTextIndexCol = C++;
    FSrcLanguageCol = C;
    FFirstDestLanguageCol = C + 1;
    C += 1 + FLanguages.Count();
    if (AColumns & tdPlacement)
        FPlacementCol = C++;
    if (AColumns & tdNotes)
        FNotesCol = C++;
    FColumnCount = C;
    if (AWidths)
        AWidths->resize(std::size_t(C));
    FHeader.assign(std::size_t(C), String());
    FHeader[std::size_t(FSrcLanguageCol)] =
        LanguageCaption(FSrcLanguage) + u'|' + FTexts.SSrcLanguageColHint;
    for (int I = 0; I < FLanguages.Count(); ++I)
        FHeader[std::size_t(FFirstDestLanguageCol + I)] =
            LanguageCaption(FLanguages[I]) + u'|' + FTexts.SDestLanguageXColHint;
    if (FPlacementCol >= 0)
        FHeader[std::size_t(FPlacementCol)] = FTexts.SPlacement + u'|' + FTexts.SPlacementHint;
    if (FTextIndexCol >= 0)
        FHeader[std::size_t(FTextIndexCol)] =
            FTexts.SNumberColumnCaption + u'|' + FTexts.SNumberColumnHint;
    if (FNotesCol >= 0)
        FHeader[std::size_t(FNotesCol)] = FTexts.SNotes + u'|' + FTexts.SNotesHint;
    endResetModel();
    if (FActiveView)
        FActiveView->Update();
}

bool TTranslationGridModel::ColumnToLanguage(int ACol, TLangID& ALang) const
{
    ALang = 0;
    if (FFirstDestLanguageCol < 0 || ACol < FFirstDestLanguageCol ||
        ACol >= FFirstDestLanguageCol + FLanguages.Count())
        return false;
    ALang = FLanguages[ACol - FFirstDestLanguageCol];
    return true;
}

int TTranslationGridModel::LanguageToColumn(TLangID ALang) const
{
    return FLanguages.IndexOf(ALang) + FFirstDestLanguageCol;
}

TText* TTranslationGridModel::GetTextFromRow(int ARow) const
{
    if (ARow < 1 || !FActiveView)
        return nullptr;
    return FActiveView->GetText(ARow - 1);
}

String TTranslationGridModel::PlacementDescription(const TProjectText& AText) const
{
    // Words of the main program that cannot be read leave their part out.
    const auto Word = [](::Word AId) {
        try {
            return GetKvnString(AId);
        } catch (const Exception&) {
            return String();
        }
    };
    const TTextOrigin& Origin = AText.Origin();
    const String NewLine = QStringLiteral("\r\n");
    String Result;
    if (const auto* Connection = Origin.Connection())
        Result += Word(790) + u' ' + Connection->Name() + QStringLiteral(" [") +
                  QString::number(Origin.CollectionIndex) + u']' + NewLine;
    if (const auto* Symbol = Origin.Symbol()) {
        Result += Word(137) + QStringLiteral(": ") + Symbol->Name() + u' ';
        if (const THostSymbol Host = ReachHostSymbol(Origin); Host.Symbol) {
            // The library name alone may fail; the header mark stands without it.
            if (Host.IsPageHeader)
                Result += Word(165);
            try {
                namespace S = kvn::safe;
                Result += QStringLiteral(" (") +
                          S::IKvnLibType(S::IKvnSymbol(Host.Symbol).Get_LibType()).Get_Name() +
                          u')';
            } catch (const std::exception&) {
            }
        }
        Result += NewLine;
    }
    if (const auto* LibType = Origin.LibType())
        Result += GetBarPart(Word(317), false) + QStringLiteral(": ") + LibType->Name() + NewLine;
    if (const auto* Page = Origin.Page())
        Result += GetToolString(15088) + u' ' + Page->Name() + u'[' +
                  QString::number(Page->PageIndex()) + u']';
    return Result;
}

String TTranslationGridModel::GetCellText(int ACol, int ARow, TCellPurpose APurpose) const
{
    if (ACol < 0 || ARow < 0)
        return {};
    if (ARow == 0) {
        if (ACol >= int(FHeader.size()))
            return QStringLiteral("??");
        const String& Header = FHeader[std::size_t(ACol)];
        switch (APurpose) {
        case TCellPurpose::cpDisplay:
            return GetBarPart(Header, false);
        case TCellPurpose::cpHint:
            return GetBarPart(Header, true);
        default:
            return {};
        }
    }
    if (!FActiveView || FActiveView->TextCount() == 0)
        return {};
    TText* Text = GetTextFromRow(ARow);
    if (!Text)
        return {};
    auto* Dublet = dynamic_cast<TDubletText*>(Text);
    const String Count = Dublet ? QStringLiteral(" (%1)").arg(Dublet->Count()) : String();
    if (ACol == FPlacementCol) {
        try {
            if (auto* Project = dynamic_cast<TProjectText*>(Text))
                return APurpose == TCellPurpose::cpDisplay
                           ? u'(' + Project->Origin().TextTypeStringLC() + u')'
                           : PlacementDescription(*Project);
            if (Dublet) {
                if (APurpose == TCellPurpose::cpDisplay) {
                    // Texts of different kinds read as any other varying cell, never as the
                    // view's marker.
                    const String Kind = Dublet->TextTypeStringLC();
                    return Kind == VariesMarker ? FTexts.SVaries : u'(' + Kind + u')';
                }
                if (Dublet->Count() == 1)
                    if (auto* One = dynamic_cast<TProjectText*>(Dublet->GetFirstText()))
                        return PlacementDescription(*One);
                return FTexts.SVaries + Count;
            }
        } catch (const Exception&) {
        }
        return {};
    }
    String Result;
    TLangID Lang = 0;
    if (ACol == FSrcLanguageCol)
        Result = Text->Value();
    else if (ACol == FNotesCol)
        Result = Text->Description();
    else if (ColumnToLanguage(ACol, Lang))
        Result = Text->Translations().GetItem(Lang);
    else if (ACol == FTextIndexCol)
        Result = Text->TextIndex() == -1 ? String() : QString::number(Text->TextIndex());
    if (Dublet && Result == VariesMarker) {
        switch (APurpose) {
        case TCellPurpose::cpDisplay:
            return FTexts.SVaries;
        case TCellPurpose::cpHint:
            return FTexts.SVaries + Count;
        default:
            return {};
        }
    }
    return Result;
}

bool TTranslationGridModel::CellVaries(int ACol, int ARow) const
{
    auto* Dublet = dynamic_cast<TDubletText*>(GetTextFromRow(ARow));
    if (!Dublet)
        return false;
    if (ACol == FPlacementCol)
        return Dublet->DoVaries();
    TLangID Lang = 0;
    return ColumnToLanguage(ACol, Lang) && Dublet->Translations().GetItem(Lang) == VariesMarker;
}

void TTranslationGridModel::SortByColumn(int ACol)
{
    if (!FActiveView)
        return;
    const bool Descending = ACol == FSortedByCol ? !FSortedDecending : false;
    TLangID Lang = 0;
    if (ACol == FSrcLanguageCol)
        FActiveView->SortByValue(Descending);
    else if (ACol == FPlacementCol)
        FActiveView->SortByPlacement(Descending);
    else if (ACol == FTextIndexCol)
        FActiveView->SortByTextIndex(Descending);
    else if (ColumnToLanguage(ACol, Lang))
        FActiveView->SortByLanguageText(Lang, Descending);
    else
        return;
    FSortedByCol = ACol;
    FSortedDecending = FActiveView->SortOrder().Dec;
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void TTranslationGridModel::SortByTextIndex()
{
    if (!FActiveView)
        return;
    FActiveView->SortByTextIndex(false);
    FSortedByCol = FTextIndexCol;
    FSortedDecending = false;
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void TTranslationGridModel::SetJoinDublets(bool AValue)
{
    if (!FActiveView)
        return;
    if (AValue)
        SetColumns(FColumns & ~unsigned(tdTextIndex));
    FActiveView->SetJoinDublets(AValue);
    FActiveView->Update();
}

void TTranslationGridModel::ViewUpdated()
{
    beginResetModel();
    endResetModel();
}

int TTranslationGridModel::rowCount(const QModelIndex& AParent) const
{
    if (AParent.isValid())
        return 0;
    const int Texts = FActiveView ? FActiveView->TextCount() : 0;
    return 1 + std::max(1, Texts);
}

int TTranslationGridModel::columnCount(const QModelIndex& AParent) const
{
    return AParent.isValid() ? 0 : FColumnCount;
}

QVariant TTranslationGridModel::data(const QModelIndex& AIndex, int ARole) const
{
    if (!AIndex.isValid())
        return {};
    const int Col = AIndex.column(), Row = AIndex.row();
    switch (ARole) {
    case Qt::DisplayRole: {
        String Text = GetCellText(Col, Row, TCellPurpose::cpDisplay);
        // The source language's header is upper-cased.
        return Row == 0 && Col == FSrcLanguageCol ? Text.toUpper() : Text;
    }
    case Qt::ToolTipRole:
        return GetCellText(Col, Row, TCellPurpose::cpHint);
    case Qt::EditRole:
        return GetCellText(Col, Row, TCellPurpose::cpEditing);
    case Qt::ForegroundRole:
        if (GetCellText(Col, Row, TCellPurpose::cpDisplay).startsWith(FTexts.SVaries))
            return QColor(Qt::gray);
        return {};
    default:
        return {};
    }
}

} // namespace translation
