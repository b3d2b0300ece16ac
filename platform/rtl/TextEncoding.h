#pragma once

// Text files as the model reads and writes them: the byte order mark decides; without one the
// bytes are UTF-8 when they are valid UTF-8, else the ANSI code page.

#include "platform/rtl/Types.h"

#include <QByteArray>

#include <functional>

enum class TTextEncoding {
    Ansi,
    Utf8,
    Utf8Bom,
    Utf16LE,
    Utf16BE
};

// The encoding DecodeText finds in a whole file's bytes.
TTextEncoding DetectTextEncoding(const QByteArray& bytes);
// Decodes a whole file's bytes; encoding receives what was found.
String DecodeText(const QByteArray& bytes, TTextEncoding& encoding);
// Decodes bytes known to be in encoding; a leading byte order mark of it is skipped.
String DecodeTextAs(const QByteArray& bytes, TTextEncoding encoding);
// Encodes text, with the byte order mark for Utf8Bom, Utf16LE and Utf16BE unless withBom is false.
QByteArray EncodeText(const String& text, TTextEncoding encoding, bool withBom = true);

// The ANSI code page belongs to the foundation's code-page routines, which register it at
// start-up before any worker thread runs; until then ANSI means Latin-1, which at least keeps
// every byte.
struct TAnsiCodec {
    std::function<String(const QByteArray&)> Decode;
    std::function<QByteArray(const String&)> Encode;
};
void SetAnsiCodec(TAnsiCodec codec);
bool HasAnsiCodec();
// Text in the ANSI code page (the registered codec, else Latin-1), without detection.
String AnsiToString(const QByteArray& bytes);
QByteArray StringToAnsi(const String& text);
