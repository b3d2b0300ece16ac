#pragma once
// Progress of a long run of a plug-in or tool program, in sections: a section takes a fraction of
// the whole bar and Progress reports the fraction of the current section done. The window layer
// supplies the visible manager; a silent run has none.

#include "platform/rtl/Types.h"

#include <functional>
#include <memory>

class IProgressManager {
public:
    virtual ~IProgressManager() = default;
    virtual bool GetAborted() const = 0;
    virtual void SetAborted(bool aborted) = 0;
    // fraction of the current section, 0 to 1; abort is set when the user asked to stop.
    virtual void Progress(double fraction, bool& abort, const String& caption) = 0;
    virtual void Progress(double fraction, bool& abort) = 0;
    virtual void Progress(double fraction) = 0;
    virtual void ChangeCaption(const String& caption) = 0;
    virtual void SectionsNext() = 0;
    // Ends the current section and begins one of this fraction of the parent.
    virtual void SectionsNext(double fraction)
    {
        SectionsEnd();
        SectionsBegin(fraction);
    }
    // The next section takes this fraction of the whole bar.
    virtual void SectionsBegin(double fraction) = 0;
    virtual void SectionsEnd() = 0;
};

// Asked once per run with the caption and the label text; may answer null.
using TGetProgressMan =
    std::function<std::shared_ptr<IProgressManager>(const String& caption, const String& label)>;
