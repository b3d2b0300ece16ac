#pragma once

// A small stay-on-top chooser of symbol files: a folder tree and the folder's symbols drawn as
// previews, each rendered from its file the first time it is painted. A double click (or a drag
// onto another list) hands a file to the owner; the owner hears once when the dialog closes.

#include "library/gui/LibraryList.h"
#include "platform/rtl/Types.h"

#include <QDialog>
#include <QImage>

#include <functional>

class QListView;
class TShellTree;

// Marks a drag of the dialog's rows beside their file URLs.
inline constexpr const char* GetSymbolRowsMimeType = "application/x-mrlcad-symbol-rows";

class TGetSymbolDialog : public QDialog {
    Q_OBJECT
public:
    using TGetSymbolEvent = std::function<void(const String& AFileName)>;
    using TMenuCloseEvent = std::function<void(TGetSymbolDialog* ADialog)>;

    // Shows the dialog non-modally on AFolder; it frees itself when closed.
    static TGetSymbolDialog* ShowGetSymbolDialog(const String& AFolder);
    ~TGetSymbolDialog() override;

    void SetOnGetSymbol(TGetSymbolEvent Value) { FOnGetSymbol = std::move(Value); }
    void SetOnMenuClose(TMenuCloseEvent Value) { FOnMenuClose = std::move(Value); }

    const String& Dir() const { return FDir; }
    // Lists AFolder (the tree follows).
    void SetDir(const String& AFolder);
    void LoadFolder();
    TLibraryListModel* Model() const { return FModel; }
    QListView* ListView() const { return FListView; }
    TShellTree* Tree() const { return FTree; }
    int SelectedRow() const;
    void SelectRow(int ARow);
    // The row's 64 x 64 picture; its preview is made at the first call.
    QImage RowPicture(int ARow, bool ASelected);
    // Empty until the row's preview was drawn (title, name and type are known then).
    String RowTip(int ARow) const;
    // What a double click does.
    void ChooseSelected();

protected:
    void closeEvent(QCloseEvent* AEvent) override;

private:
    TGetSymbolDialog();

    TLibraryListModel* FModel;
    QListView* FListView;
    TShellTree* FTree;
    String FDir;
    TGetSymbolEvent FOnGetSymbol;
    TMenuCloseEvent FOnMenuClose;
    bool FClosed = false;
};
