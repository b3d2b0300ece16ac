#pragma once

// Metafiles drawn as vectors: an enhanced metafile through "emf2svg-conv" (package emf2svg), a
// Windows metafile through "wmf2svg --inline" (package libwmf-bin), the SVG drawn with
// QSvgRenderer, so printing and PDF stay vector. The converters run as separate processes
// (no shell, a private temporary folder, 10 s, 64 MB of output at most): their parsers must not
// share our address space with damaged files. Results are cached by content hash.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Hooks.h"

#include <QByteArray>

#include <functional>

class QPainter;
class QRectF;
class QSize;

MRL_DECLARE_EXCEPTION(EGraphicError, Exception)

enum class TMetafileState {
    Ready,   // drawn
    Pending, // converting in the background; the redraw callback follows
    Failed,  // raised instead
};

// Draws the metafile into ARect. With AWait (printing, PDF, tests) the conversion runs now;
// otherwise a first request starts it in the background and answers Pending, and the redraw
// callback runs on the main thread when it has finished. A conversion that failed raises
// EGraphicError with its reason (a missing converter names its package).
TMetafileState DrawMetafile(QPainter& APainter, const QRectF& ARect, const QByteArray& AMetafile,
                            bool AWait);
// The SVG of a metafile, converted now (cached); raises EGraphicError.
QByteArray MetafileToSvg(const QByteArray& AMetafile);

// The size of the metafile's drawing in pixels, converted now; empty when it cannot be.
QSize MetafileDrawingSize(const QByteArray& AMetafile);

// Called on the main thread when a background conversion has finished: the views redraw.
void SetMetafileRedrawHook(std::function<void()> AHook);
bool HasMetafileRedrawHook();
// The hooks of the graphics library.
THookList PlatformGraphicsHooks();

// Forgets every cached conversion (tests, memory pressure).
void ClearMetafileCache();
