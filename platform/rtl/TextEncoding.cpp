/*
 * Turns the bytes of a text file into a String and back. Decoding first settles an encoding, from
 * the byte order mark or else by trying UTF-8, and then converts with that mark cut off; encoding
 * goes the other way and puts the mark in front on request. ANSI conversions go through one
 * process-wide codec that has no lock, so it must be set before other threads convert text.
 */
#include "platform/rtl/TextEncoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

TAnsiCodec& AnsiCodec()
{
    // Built on first use, so a registration made during static initialisation already finds it.
    // Both functions start out empty.
    static TAnsiCodec codec;
    return codec;
}

String DecodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

bool IsValidUtf8(QByteArrayView bytes)
{
    // Stateless makes a sequence cut off at the end an error instead of input still to be
    // continued, so a file ending in a lone 0xC3 is not UTF-8.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // decode() returns a lazy proxy; converting it to String is what runs the decoder and sets the
    // error flag read next.
    String ignored = decoder.decode(bytes);
    return !decoder.hasError();
}

} // namespace

void SetAnsiCodec(TAnsiCodec codec)
{
    AnsiCodec() = std::move(codec);
}

bool HasAnsiCodec()
{
    return AnsiCodec().Decode && AnsiCodec().Encode;
}

TTextEncoding DetectTextEncoding(const QByteArray& bytes)
{
    const QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        return TTextEncoding::Utf8Bom;
    if (view.startsWith("\xFF\xFE"))
        return TTextEncoding::Utf16LE;
    if (view.startsWith("\xFE\xFF"))
        return TTextEncoding::Utf16BE;
    // Plain ASCII and empty input count as Utf8, while "M\xFCller" fails the check and becomes
    // Ansi.
    return IsValidUtf8(view) ? TTextEncoding::Utf8 : TTextEncoding::Ansi;
}

String DecodeText(const QByteArray& bytes, TTextEncoding& encoding)
{
    encoding = DetectTextEncoding(bytes);
    return DecodeTextAs(bytes, encoding);
}

String DecodeTextAs(const QByteArray& bytes, TTextEncoding encoding)
{
    const QByteArrayView view(bytes);
    switch (encoding) {
    case TTextEncoding::Utf8:
    case TTextEncoding::Utf8Bom:
        return DecodeWith(QStringConverter::Utf8,
                          view.startsWith("\xEF\xBB\xBF") ? view.sliced(3) : view);
    case TTextEncoding::Utf16LE:
        return DecodeWith(QStringConverter::Utf16LE,
                          view.startsWith("\xFF\xFE") ? view.sliced(2) : view);
    case TTextEncoding::Utf16BE:
        return DecodeWith(QStringConverter::Utf16BE,
                          view.startsWith("\xFE\xFF") ? view.sliced(2) : view);
    case TTextEncoding::Ansi:
        break;
    }
    return AnsiToString(bytes);
}

String AnsiToString(const QByteArray& bytes)
{
    if (AnsiCodec().Decode)
        return AnsiCodec().Decode(bytes);
    return String::fromLatin1(bytes);
}

QByteArray StringToAnsi(const String& text)
{
    if (AnsiCodec().Encode)
        return AnsiCodec().Encode(text);
    return text.toLatin1();
}

QByteArray EncodeText(const String& text, TTextEncoding encoding, bool withBom)
{
    switch (encoding) {
    case TTextEncoding::Ansi:
        return StringToAnsi(text);
    case TTextEncoding::Utf8:
        return text.toUtf8();
    case TTextEncoding::Utf8Bom:
        return withBom ? QByteArray("\xEF\xBB\xBF") + text.toUtf8() : text.toUtf8();
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE: {
        QStringEncoder encoder(encoding == TTextEncoding::Utf16LE ? QStringConverter::Utf16LE
                                                                  : QStringConverter::Utf16BE,
                               withBom ? QStringConverter::Flag::WriteBom
                                       : QStringConverter::Flag::Default);
        return encoder.encode(text);
    }
    }
    return text.toUtf8();
}
