/*
 * Holds the one registered window factory and makes preview windows with it, using in-memory lines
 * when the factory is unset or returns null.
 */
#include "PreviewWindow.h"

namespace {
TPreviewWindowFactory& Factory()
{
    static TPreviewWindowFactory factory;
    return factory;
}
} // namespace

void SetPreviewWindowFactory(TPreviewWindowFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<IPreviewWindow> CreatePreviewWindow()
{
    if (Factory())
        if (auto window = Factory()())
            return window;
    return std::make_unique<TPreviewLines>();
}
