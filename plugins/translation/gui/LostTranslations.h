#pragma once
// Texts of an imported exchange file that matched no text of the project, with their
// translations, in a read-only tool window beside the window that imported them, so that the
// user can still copy what is needed.

#include "plugins/translation/core/Texts.h"

#include <QWidget>

#include <memory>

namespace translation {

class TCustomTranslationGrid;

class TFormLostTranslations : public QWidget {
public:
    // The window keeps the texts.
    TFormLostTranslations(QWidget* AOwner, std::unique_ptr<TTexts> ATexts, TLangID ASourceLang,
                          const TLangIDList& ALanguages);
    ~TFormLostTranslations() override;

    TCustomTranslationGrid* TranslationsGridFrame = nullptr;

private:
    std::unique_ptr<TTexts> FTexts;
};

// Shows the window (not modal) 300 × 400 with the caption, right of a top-level owner with their
// bottoms aligned, kept on the owner's screen; the window, which closes and goes with its owner.
TFormLostTranslations* ShowLostTranslations(QWidget* AOwner, const String& ACaption,
                                            std::unique_ptr<TTexts> ATexts, TLangID ASourceLang,
                                            const TLangIDList& ALanguages);

} // namespace translation
