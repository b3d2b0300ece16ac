#pragma once

// The page data page: the current page's title, data fields, table-of-contents and last-used
// marks, page references, component texts and reference designation, and its two page headers.
// The header choices go to the main window after OK, which replaces the headers on this page or
// on every page that carries the same one.

#include "options/OptionsDialog.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TDataGrid;
class TDocPage;
class TDocWindow;
class TMultiObjectMenu;
class TRadioGroup;

// The controls and the choice of one header (index 0 for header 1).
struct TPageHeaderChoice {
    QComboBox* Selector = nullptr;
    QCheckBox* Place = nullptr;
    TRadioGroup* Group = nullptr;
    QLabel* StateLbl = nullptr;
    QComboBox* StateBox = nullptr;
    QLabel* Title = nullptr;
    QToolButton* SelectBtn = nullptr;
    QToolButton* UpdateBtn = nullptr;
    int DefCount = 0;
    THeaderCheck Check = hc_None;
    int State = -1;
    String InHeader;
    String TempHeader;
};

// The header checks of a closed dialog carried out on the window: the main window's step after
// the dialog. A change sets the result's LocalRedraw; without the header service nothing is
// replaced and it is logged.
void ApplyPageHeaderChecks(TDocWindow* AWindow, TOptionsResult& AResult);

// The title of a header or other symbol file: the project's loaded type, else the file's title in
// the program's language; empty for a blank name or a file that does not load.
String GetPageHeaderTitle(const TOptionsDialog& ADialog, const String& AName);

class TPageDataPage : public TOptionsPage {
public:
    QWidget* Create(TOptionsDialog& ADialog) override;
    void LoadResourceStrings(TOptionsDialog& ADialog) override;
    void Init(TOptionsDialog& ADialog) override;
    void Ok(TOptionsOkStep AStep, TOptionsDialog& ADialog) override;
    void Cancelled(TOptionsDialog& ADialog) override;

    QLabel* Label1 = nullptr;
    QLineEdit* PageTitle = nullptr;
    QComboBox* PageTitleDataBox = nullptr;
    QLabel* PageNo = nullptr;
    QGroupBox* PageDataBox = nullptr;
    TDataGrid* LocalPageData = nullptr;
    QToolButton* SetPageDfDataToolBtn = nullptr;
    QToolButton* PageDataExport = nullptr;
    QToolButton* PageDataImport = nullptr;
    QCheckBox* InTableOfContents = nullptr;
    QCheckBox* MarkAsLastUsedPageChk = nullptr;
    QPushButton* CallReferenceSetup = nullptr;
    QPushButton* PageComponentDataSelect = nullptr;
    QGroupBox* PageReferenceDataBox = nullptr;
    std::array<QLabel*, 3> AspectLabel{};
    std::array<QLineEdit*, 3> AspectData{};
    QPushButton* ReferenceDataSelect = nullptr;
    QTabWidget* HeadersPageControl = nullptr;
    std::array<TPageHeaderChoice, 2> Headers;
    std::array<TMultiObjectMenu*, 2> StateMenus{};

    bool LocalDataChanged = false;

    void CheckPageTitleDataList();
    void SetPageDfDataClick();
    void ExportPageData();
    void ImportPageData();
    void CallReferenceSetupClick();
    void PageComponentDataSelectClick();
    void ReferenceDataSelectClick();
    void SetPageReferenceID();

    // The header handlers (AIndex 0 or 1).
    void SelectorChange(int AIndex);
    void PlaceClick(int AIndex);
    void StateBoxChange(int AIndex);
    void SelectHeaderClick(int AIndex);
    void UpdateBtnClick(int AIndex);
    void UpdateSelector(int AIndex, bool AUpdateAll);
    void UpdateStateBox(int AIndex);
    String HeaderTitle(int AIndex, int AItem) const;
    // The selector filled again from the settings' and the project's headers, its text kept
    // (after the standard lists changed).
    void RefillHeaderSelector(int AIndex);
    // Pages whose header has the file name of this page's header.
    int CountPagesWithHeader(int AIndex) const;

private:
    TDocPage* CurrentPage() const;
    void FillSelector(int AIndex);
    void SelectSelectedHeaderInList(int AIndex);

    TOptionsDialog* FDialog = nullptr;
};
