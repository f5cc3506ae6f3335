// SPDX-License-Identifier: GPL-3.0-or-later
// File names as the toolkit's text, byte for byte.
#include "ui/file_names.hpp"

#include "support/file_name_text.hpp"

namespace quillon {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;
constexpr char16_t kFirstEscape = 0xDC80; // the escape of byte 0x80: smaller bytes are ASCII
constexpr char16_t kLastEscape = 0xDCFF;

} // namespace

QString fileNameText(std::string_view name) {
    QString text;
    text.reserve(static_cast<qsizetype>(name.size()));
    for (std::size_t at = 0; at < name.size();) {
        const NamePiece piece = namePieceAt(name, at);
        const std::string_view bytes = name.substr(at, piece.length);
        if (piece.decodable) {
            text += QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
        } else {
            for (const char byte : bytes) {
                text +=
                    QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(byte)));
            }
        }
        at += piece.length;
    }
    return text;
}

std::string fileNameBytes(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    qsizetype from = 0;
    // Runs of ordinary text are encoded whole; an escape stands alone, never after a high
    // surrogate (with one it would be half of a pair, a character of its own).
    const auto flush = [&](qsizetype to) {
        if (to > from) {
            bytes += text.mid(from, to - from).toStdString();
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        const bool escape = unit >= kFirstEscape && unit <= kLastEscape &&
                            (i == 0 || !text.at(i - 1).isHighSurrogate());
        if (escape) {
            flush(i);
            bytes += static_cast<char>(unit - kEscapeBase);
            from = i + 1;
        }
    }
    flush(text.size());
    return bytes;
}

} // namespace quillon
