#pragma once

// The panel designer's boxes: its questions with its own button texts (701 Yes, 702 No, 703
// Continue, 704 Cancel), its messages and its file dialogs, each centred on the rectangle the
// form remembered. Tests answer them through the hooks instead of a person.

#include "platform/rtl/Types.h"

#include <QRect>

#include <functional>

class QWidget;

namespace panel {

enum class TQuestion {
    // Yes 1, No 2 (the default), 0 when closed without a button; Escape does not close it.
    YesNo,
    // Yes 1, No 2, Cancel 3; the default button given.
    YesNoCancel,
    // Continue 1, Cancel 2.
    ContinueCancel
};

struct TPanelDialogs {
    using TAsk = std::function<int(TQuestion kind, const String& caption, const String& text)>;
    using TMessage = std::function<void(const String& caption, const String& text)>;
    // An empty answer is a cancelled dialog.
    using TFileName = std::function<String(bool save, const String& filter, const String& folder,
                                           const String& proposed)>;
    static void SetAsk(TAsk ask);
    static void SetMessage(TMessage message);
    static void SetFileName(TFileName fileName);

    // texts: the plug-in's language texts; defaultButton 1 to 3.
    static int Ask(TQuestion kind, const String& caption, const String& text,
                   const std::function<String(int)>& texts, QWidget* owner, const QRect& centre,
                   int defaultButton = 2);
    static void Message(const String& caption, const String& text, QWidget* owner,
                        const QRect& centre);
    static String FileName(bool save, const String& filter, const String& folder,
                           const String& proposed, QWidget* owner);
};

// The box's place: centred on the remembered rectangle.
QPoint CentredBoxPosition(const QRect& remembered, const QSize& box);

} // namespace panel
