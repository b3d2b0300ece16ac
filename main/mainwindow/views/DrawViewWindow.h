#pragma once
// The preview pop-up of the project tree's file browser: the project, page or sub-drawing file
// under the cursor, read quietly and drawn without taking the focus.

#include "docwindow/DocWindowServices.h"
#include "platform/graphics/Canvas.h"
#include "uikit/tree/ProjectTreeSource.h"

#include <QWidget>

#include <functional>
#include <memory>

class TDrawControl;
class TDrawing;
class TSelectArea;

// The objects of a loaded one-page document as a selection area, as the selection library
// builds it; none when it cannot. Without a maker such files are not previewed.
using TPreviewAreaMaker = std::function<std::unique_ptr<TSelectArea>(TDrawing& ALoaded)>;
void SetPreviewAreaMaker(TPreviewAreaMaker AMaker);
bool HasPreviewAreaMaker();

// A new project document of one page as the settings make it, for the reader to fill.
std::unique_ptr<TDrawing> NewOnePageDrawing();

class TDrawViewWindow : public QWidget, public ISubDrawPreview {
public:
    // Shown on the owner's screen; the caller owns the window.
    explicit TDrawViewWindow(QWidget* AOwner = nullptr);
    ~TDrawViewWindow() override;

    // ISubDrawPreview
    void ShowSubDrawing(const String& AFile, bool AShow, QPoint AAt) override;
    bool IsProject() const override { return FDocument != nullptr; }
    bool IsShowing() const override { return FIsShowing; }
    void HidePreview() override { HideDrawWindow(); }
    int PreviewWidth() const override { return width(); }

    void ShowDrawWindow();
    void HideDrawWindow();
    // Documents of several pages, or with a page header, are kept whole.
    void SetShowProjects(bool AValue) { FShowProjects = AValue; }
    bool ShowProjects() const { return FShowProjects; }
    // Files larger than this many bytes are not read.
    void SetMaxSize(qint64 AValue) { FMaxSize = AValue; }
    qint64 MaxSize() const { return FMaxSize; }
    // What the last load gave: a whole document, or an area; both none after a failure.
    const TDrawing* Document() const { return FDocument.get(); }
    const TSelectArea* Area() const { return FArea.get(); }

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;

private:
    bool Load(const String& AFile);
    void Render();

    TBitmap FBuffer;
    std::unique_ptr<TDrawControl> FDrawControl;
    // The data fields of a previewed file are bound by an evaluator without a project.
    TServicePtr<TObject> FDataLink;
    std::unique_ptr<TDrawing> FDocument;
    // The one-page document an area was made of: its symbols keep its library types.
    std::unique_ptr<TDrawing> FAreaSource;
    std::unique_ptr<TSelectArea> FArea;
    bool FIsShowing = false;
    bool FShowProjects = false;
    qint64 FMaxSize = 2500000;
};

// The project tree's preview: whole projects, files up to 2,500,000 bytes.
std::unique_ptr<ISubDrawPreview> MakeTreePreview(QWidget* AOwner);
// Makes the project tree's previews of this kind, single pages shown as the selection area the
// file reader makes of them.
void RegisterTreePreviewFactory();
