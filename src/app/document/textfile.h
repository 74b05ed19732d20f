#pragma once
// A document's file on disk: read with its encoding and line breaks detected, written back in
// the same format, atomically, so that a failed write leaves the old file as it was.

#include <QString>

#include "core/text/codec.h"

namespace lumetta::app {

struct ReadText {
    QString text;
    text::TextFormat format;
    QString error;  // empty when the file was read
};

ReadText readTextFile(const QString& path);

// Writes `text` to `path` in `format`; the reason when it failed, else an empty text.
QString writeTextFile(const QString& path, const QString& text, const text::TextFormat& format);

}  // namespace lumetta::app
