#pragma once
// What the main window calls on a document window, and the document window's command handlers by
// their given names. The document window implements the interface and registers its handlers;
// the main window's forwarders call them on the active document window.

#include "platform/graphics/GraphicsTypes.h"
#include "platform/rtl/Types.h"

#include <QVariantList>

#include <functional>
#include <utility>
#include <vector>

class QObject;
class QWidget;
class TObject;

class IDocumentWindow {
public:
    virtual ~IDocumentWindow() = default;
    // The background search of snap points.
    virtual void StopSearchThread() = 0;
    virtual void RestoreSearchThread(bool AShowObjects) = 0;
    // Applies the "show objects" setting: a window without a search starts one when it is on;
    // when it is off the search ends.
    virtual void SetShowObjects() {}
    // Saves a recovery copy when the document changed and the user has been idle long enough.
    virtual void CheckAutoSave() = 0;
    // The unsaved-changes warning of the minute cycle.
    virtual void CheckNotSavedWarning(bool AForce) = 0;
    // The pop-up information search; true when it ended.
    virtual bool DoIdleSearch(bool AFlag) = 0;
    // The rubber band's point-to-point router is active: its cross-hair is redrawn each tick.
    virtual bool RouterCrossHairActive() const = 0;
    virtual void RedrawRouterCrossHair() = 0;
    // The screen cursor number of the drawing (0 the default, 99 the blank cursor).
    virtual int CursorIndex() const = 0;
    virtual void SetCursorIndex(int AIndex) = 0;
    // The kind of the document (TLoadSaveFile: ls_Project, ls_Template, ls_SubDrawing, ...).
    virtual int DocumentKind() const = 0;
    // The magnetic function is on (Snap in objects turns it off first).
    virtual bool MagneticOn() const = 0;
    // Symbol editing from the project keeps (true) or drops its symbol.
    virtual void SetKeepEditFromProjectSymbol(bool AKeep) = 0;
    // The drawing background colour; the window repaints.
    virtual void SetBackColor(TColor AColor) = 0;
    // Shows AObject (a symbol, pin, text or line point; a line stands for its first point) on
    // page APageNo (1-based; 0 searches the project), zoomed to it and, with Select, selected.
    // False when it is not found or showing it failed.
    virtual bool GotoObject(TObject* AObject, int APageNo, bool Safe, bool Select,
                            bool KeepSelection)
    {
        return false;
    }
};

// The document window of an MDI child's widget; null when it is none.
IDocumentWindow* AsDocumentWindow(QWidget* AWidget);

// A handler of the document window: the window, the control that fired it and the extra
// arguments some forwarders pass (the quiet flag, ...).
using TDocHandler =
    std::function<void(IDocumentWindow& AWindow, QObject* ASender, const QVariantList& AArgs)>;
// Registers a handler under its given name ("EditMoveClick"); a second registration replaces it.
void RegisterDocHandler(const String& AName, TDocHandler AHandler);
// The whole table: code that puts stand-ins in place for a while gives the registered ones back.
using TDocHandlerTable = std::vector<std::pair<String, TDocHandler>>;
TDocHandlerTable RegisteredDocHandlers();
void RestoreDocHandlers(const TDocHandlerTable& ATable);
bool HasDocHandler(const String& AName);
bool HasDocHandlers();
// Calls the handler on the window. No window: nothing happens. No handler of that name: a log
// line, nothing else. Exceptions of the handler pass on.
void CallDocHandler(IDocumentWindow* AWindow, const String& AName, QObject* ASender,
                    const QVariantList& AArgs = {});
