#pragma once
// The recent-files list: the project files opened or saved last, most recent first, shown as
// numbered entries at the end of a menu and kept in a small file between runs.

#include "platform/rtl/Classes.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QWidget;

class TPickFiles {
public:
    // Loads AFileName (one full name per line) when it can be read; AOnClick gets the index of
    // the entry clicked. The owner's font measures the captions.
    TPickFiles(QWidget* AOwner, const String& AFileName, int ALimit, QMenu* AMenu,
               std::function<void(int AIndex)> AOnClick);
    // Stores the list. The menu entries stay with the menu.
    ~TPickFiles();
    // Writes the list (UTF-16 LE with mark, CR LF) when the file can be written; silent
    // otherwise. Also each time a file becomes the most recent.
    void Store() const;
    TPickFiles(const TPickFiles&) = delete;
    TPickFiles& operator=(const TPickFiles&) = delete;

    int Count() const { return FFiles.Count(); }
    // Empty for an index out of range.
    String GetFiles(int AIndex) const;
    // Makes AFileName the most recent: moved to the front when listed (keeping the listed
    // spelling of a name that differs only in case), else inserted, the oldest dropped at the
    // limit.
    void InsertFile(const String& AFileName);
    // Drops the entry at AIndex (a file that is gone); nothing for an index out of range.
    void RemoveFile(int AIndex);
    void SetVisible(bool AVisible);
    void UpdateMenu();
    const String& SetupFile() const { return FSetupFile; }
    QAction* MenuItem(int AIndex) const;

private:
    int IndexOf(const String& AFileName) const;

    QPointer<QWidget> FOwner;
    String FSetupFile;
    TStringList FFiles;
    std::vector<QPointer<QAction>> FMenuItems;
    int FLimit;
    QPointer<QMenu> FMenu;
    std::function<void(int)> FOnClick;
    // The clicks are connected through it, so entries left in the menu call nobody later.
    std::unique_ptr<QObject> FContext;
};
