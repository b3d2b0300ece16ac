#pragma once

// Pictures on pages and in the project document: a bitmap, metafile, icon, JPEG, GIF or PNG image,
// linked to a file or embedded in the project. The image keeps its encoded bytes, so a saved
// project holds exactly the bytes that were read, and is decoded when first drawn or measured.

#include "files/OleLinks.h"
#include "platform/graphics/Pictures.h"
#include "symbols/ExtObj.h"

class TDrawControl;

// The content holder of a picture.
class TPicture : public TObject {
public:
    TPicture() = default;
    explicit TPicture(TGraphic AGraphic) : Graphic(std::move(AGraphic)) {}
    TGraphic Graphic;
};

class TDynBitPicture : public TExtObj {
public:
    // 50 mm wide; with ALoadFile the file (or the file of that name in AltPath) is loaded and the
    // height follows the image's aspect. A file that cannot be loaded leaves an invalid picture.
    TDynBitPicture(const T3DLongPoint& APos, const String& AFilename, const String& AltPath,
                   bool ALoadFile, bool ALinked);

    // EMF, BMP, ICO and WMF files, by extension.
    static bool IsLoadablePicture(const String& AFilename);

    // Shares the image of a loaded linked picture of that file, else reads the file. Raises
    // EGraphicError when it cannot be read.
    void LoadFile(const String& AFilename);
    TPicture* Picture() const { return static_cast<TPicture*>(FObj.get()); }
    const TGraphic& Graphic() const;
    void SetGraphic(TGraphic AGraphic);

    TDynBitPicture* Copy() const override;
    void Draw(TDrawControl* ADCt) override;
    // The image's own size at the screen's scale, then shrunk to fit.
    void SetInitSize(TDrawControl* ADCt, Integer MaxWidth, Integer MaxHeight) override;
    // Kind byte, then the image's bytes; nothing for an image of no kind.
    void SaveToStream(TStream* AStream) override;
    void LoadFromStream(TStream* AStream) override;
    void CopyToClipboard() override;
    std::unique_ptr<TLinkedObject> CreateLinkEntry() override;

    // Draws the image into ARect through a bitmap of the output's resolution (printing, PDF).
    void DontUseNormalStrectDrawOnObjGraphic(const TRect& ADrawRect, TDrawControl* ADCt);
    // Turned by a multiple of 90 degrees (tenths of a degree); nil for other angles or failures.
    TDynBitPicture* CopyRotated(int Angle) const;
    String GetTypeString() const;
};

// Draws a picture's image into ARect (screen, right and bottom the last pixels): metafiles as
// vectors for PDF unless they hold bitmaps, through a bitmap when printing, else stretched. An
// image that cannot be drawn gives the error picture. False while a metafile converts in the
// background (the caller draws its placeholder until the redraw).
bool DrawObjectGraphic(TDrawControl* ADCt, const TRect& ARect, const TGraphic& AGraphic);
// The image drawn through a bitmap sized by OutputBitmapSize.
void DrawGraphicThroughBitmap(TDrawControl* ADCt, const TRect& ARect, const TGraphic& AGraphic);

// The bitmap size of a picture drawn through a bitmap for output: the target's pixel size, scaled
// to the image resolution of PDF output and capped at 64 megapixels.
QSize OutputBitmapSize(const TRect& ADrawRect, TDrawControl* ADCt);

// The links list's entry of a linked picture.
class TKvnLinkedPicture : public TLinkedObject {
public:
    explicit TKvnLinkedPicture(TDynBitPicture* ADynBitPicture) : FDynBitPicture(ADynBitPicture) {}

    HRESULT SetLinkUpdateOptions(quint32 AOptions) override;
    HRESULT GetLinkUpdateOptions(quint32& AOptions) override;
    HRESULT SetLinkSource(const String& ADisplayName, int ALenFileName, int& ACharsEaten,
                          bool AValidateSource) override;
    HRESULT GetLinkSource(TLinkSource& ASource) override;
    HRESULT OpenLinkSource() override;
    HRESULT UpdateLink(bool AErrorMessage, bool AErrorAction) override;
    HRESULT CancelLink() override;
    HRESULT GetLastUpdate(QDateTime& ALastUpdate) override;

private:
    TDynBitPicture* FDynBitPicture;
};

// The clipboard holds something a picture can be made of.
bool ClipboardHasPicture();
// A new embedded picture of the clipboard's image at APos, fitted into the maximum; nil when the
// clipboard holds none.
TDynBitPicture* PastePicture(TDrawControl* ADCt, const T3DLongPoint& APos, Integer AMaxWidth,
                             Integer AMaxHeight);
