#pragma once

// The search window: lets the user pick the program file by hand (Manually) or search every
// local disk for its file name and double-click one of the files found (Automatically). The
// caller shows it modally and then reads TheNewPath, empty when nothing was chosen.

#include "tools/launcher/FileSearch.h"

#include <QDialog>

#include <memory>

class QFileDialog;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;
class TProgramSearchThread;

class TFormCantfindProgram : public QDialog {
    Q_OBJECT

public:
    // The window over the caller's text list (GlobalStrList): 0 not shown, 1 heading, 2 and 3
    // the captions of Manually and Automatically, 4 the window caption, 5 the file name searched
    // for, 6 and 7 the beginnings of the two labels that name it, 8 the heading while searching
    // and, ours, 9 the notice of a search that stopped at its limit.
    TFormCantfindProgram(QWidget* owner, const QStringList& strList);
    static std::unique_ptr<TFormCantfindProgram> Extracreate(QWidget* owner,
                                                             const QStringList& strList);
    ~TFormCantfindProgram() override;

    // The chosen program file; empty until one is chosen.
    const String& TheNewPath() const { return FTheNewPath; }

    // Where Automatically searches: the given folders instead of every local disk file system.
    void SetSearchRoots(const QStringList& roots) { FSearchRoots = roots; }
    void SetSearchLimits(TSearchLimits limits) { FSearchLimits = limits; }
    bool Searching() const { return FSearch != nullptr; }

    QLabel* LabelCantFindProgram;
    QPushButton* ButtonBrowseForFile;
    QPushButton* ButtonAutoSearch;
    QLabel* LabelDobbleClickToSetPath;
    QLabel* LabelSearchFor;
    QListWidget* SearchResultList;
    QProgressBar* ProgressBar1;
    QFileDialog* OpenDialog;
    QTimer* Timer1;
    // Size markers of the two views, never shown.
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;

    void ButtonBrowseForFileClick();
    void ButtonAutoSearchClick();
    void Timer1Timer();
    void SearchResultListDblClick();

    // Closing in any way stops the search first.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    String Entry(int index) const { return GlobalStrList.value(index); }
    void SmallView();
    void LargeView();
    void SearchFound(const QStringList& paths);
    void SearchEnded(TSearchEnd end, qint64 entries);
    // Stops the search and waits for it; restores cursor, timer and buttons.
    void StopSearch();
    void RestoreCursor();

    QStringList GlobalStrList;
    String FTheNewPath;
    QStringList FSearchRoots;
    TSearchLimits FSearchLimits;
    std::unique_ptr<TProgramSearchThread> FSearch;
    // Tells the signals of a search that was stopped from those of the current one.
    int FSearchNumber = 0;
    bool FCursorSet = false;
};
