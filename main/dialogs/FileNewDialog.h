#pragma once

// The new project dialog: one tab per template group (a sub-folder of the templates folder
// named in [Templates] of the user settings), each ".STD" file of the group an item with its
// paper size, size and date. Also the template data of a saved template and the page-function
// names of captions.

#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"
#include "uikit/DialogBase.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QVector>

class QButtonGroup;
class QListWidget;
class QMenu;
class QRadioButton;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QTreeWidget;
class QGroupBox;
class TDocPage;
class TDrawing;
class TProjectData;

// The page functions that have template groups.
const QList<TPageFunction>& TemplatePageFunctions();

// One template file of a group; the first entry of every list (the empty project or page) has
// no file.
struct TTemplateEntry {
    String Caption;
    String FileName; // empty for the first entry
    String PageName; // the template's paper size ("A4v"); empty for the first entry
    qint64 Size = 0;
    QDateTime Modified;
    String Tip;
    // The paper name without a final lower-case "v".
    String DisplayName() const;
    // 0 no page, 1 landscape, 2 portrait.
    int ImageIndex() const;
};

// The paper name of a "[TemplateData]" "Size" value: 0..5 the older numbers, else the text
// before the first "|".
String TemplatePageName(const String& ASizeValue);

class TFileNewDialog : public TMrlDialog {
    Q_OBJECT
public:
    TFileNewDialog(QWidget* AOwner, bool AProjectPage, const QList<TPageFunction>& ATypes,
                   bool ACanCreate);
    ~TFileNewDialog() override;

    // False when no group folder exists.
    bool LoadTemplateGroups();
    void FillTemplateList(int ATab);
    // 0 large icons, 1 list, 2 details; -1..-3 count as 0.
    void SetTemplateView(int AView);
    void SaveTemplateView();
    // Sorts by the column like a header click (a second click on one column reverses).
    void SortByColumn(int AColumn);
    // Deletes the current template after the question; false when it stays.
    bool DeleteCurrent();

    int CurrentIndex() const;
    void SetCurrentIndex(int AIndex);
    const QVector<TTemplateEntry>& Entries() const { return FEntries; }
    int GroupCount() const { return FSubDirs.size(); }
    TPageFunction GroupFunction(int ATab) const { return FSubDirs.value(ATab).second; }
    String GroupFolder(int ATab) const;
    bool CreateVisible() const;
    bool CreateChosen() const;
    void SetCreateChosen(bool ATemplate);
    int View() const { return FView; }
    int CurView() const { return FCurView; }
    int ColumnToSort() const { return FColumnToSort; }
    bool IsProjectGroup(int ATab) const { return FProjectGroup.value(ATab, false); }

    QTabBar* TabControl = nullptr;
    QStackedWidget* Views = nullptr;
    QListWidget* ListView = nullptr;   // large icons and list
    QTreeWidget* DetailView = nullptr; // details
    QGroupBox* CreateRadioGrp = nullptr;
    QRadioButton* CreateProject = nullptr;
    QRadioButton* CreateTemplate = nullptr;
    QToolButton *LargeIconsToolBtn = nullptr, *ListToolBtn = nullptr, *DetailsToolBtn = nullptr;
    QMenu* PopupMenu = nullptr;

    void SetCaptions();

private:
    bool AddTemplateGroup(const String& ASubDir, TPageFunction AFunction, bool AProject);
    const QVector<TTemplateEntry>& ReadGroup(int ATab);
    TTemplateEntry ReadTemplateEntry(const String& AFileName);
    void ShowEntries();
    void ShowPopup(const QPoint& AAt, QWidget* AFrom);

    bool FProjectPage;
    bool FCanCreate;
    QList<TPageFunction> FTplTypes;
    String FTemplateDir;
    QList<QPair<String, TPageFunction>> FSubDirs;
    QList<bool> FProjectGroup;
    int FView = 0;
    int FCurView = 0;
    int FColumnToSort = -1;
    bool FSortInc = true;
    bool FFolderWritable = false;
    int FTab = 0;
    QVector<TTemplateEntry> FEntries;
    QHash<String, QVector<TTemplateEntry>> FCache;
    std::unique_ptr<TProjectData> FProData;
};

// The choice of the dialog. On True with a template item: FileName is Folder + caption + ".STD".
struct TFileNewResult {
    bool PageTemplate = false;
    TPageFunction PageFunction = pf_Normal;
    String Folder;
    String FileName;
};
// No group: no dialog, True, ACanCreate False and AResult untouched. Else True on OK with a tab
// and an item; ACanCreate comes back True only when the create-template choice was taken.
bool ShowFileNewDialog(bool AProjectPage, const QList<TPageFunction>& ATemplateTypes,
                       bool& ACanCreate, TFileNewResult& AResult);

// "[TemplateData]" "Size" and "Header" of a template being saved, from APage.
void SaveTemplateData(TDrawing& ADrawing, const TDocPage& APage);

// The name of a page function in captions (text 676 for a normal page of a template, 32 for one
// of a project); empty for functions without template groups.
String PageFunctionName(bool APageTemplate, TPageFunction APageFunction);
