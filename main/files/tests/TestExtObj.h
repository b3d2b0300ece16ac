/*
 * Gives tests an embedded object held in memory and patterned bytes to fill it. Its public fields
 * let a test set the state beforehand, a failing save included, and look at it afterwards.
 */
#pragma once

#include "files/ExtFiler.h"
#include "platform/rtl/Exceptions.h"

namespace mrltest {

// An embedded object whose content is a plain byte string.
class TTestObj : public IExtObjContent {
public:
    explicit TTestObj(QByteArray AContent = {}, bool AOle = false)
        : FContent(std::move(AContent)), FOle(AOle)
    {}

    void SaveToStream(TStream* AStream) override
    {
        if (FFailSave)
            throw Exception(QStringLiteral("cannot save"));
        WriteStreamBytes(AStream, FContent.constData(), FContent.size());
    }
    void LoadFromStream(TStream* AStream) override
    {
        // Takes everything from the current position to the end, so the stream must hold nothing
        // after the content.
        FContent = ReadStreamBytes(AStream, AStream->Size() - AStream->Position());
        FValid = true;
    }
    int ObjectID() const override { return FID; }
    void SetObjectID(int AValue) override { FID = AValue; }
    bool EmbeddedPicture() const override { return !FOle && FEmbedded; }
    bool OleObject() const override { return FOle; }
    bool ValidPicture() const override { return FValid; }
    void SetValidPicture(bool AValue) override { FValid = AValue; }

    QByteArray FContent;
    bool FOle;
    bool FEmbedded = true;
    bool FValid = false;
    bool FFailSave = false;
    int FID = -1;
};

inline QByteArray Sample(int ALength)
{
    QByteArray bytes;
    // Without i / 7 the pattern would repeat every 256 bytes; i = 7 gives 259 + 1 = 260, stored as
    // 4.
    for (int i = 0; i < ALength; ++i)
        bytes.append(char((i * 37 + i / 7) & 0xFF));
    return bytes;
}

} // namespace mrltest
