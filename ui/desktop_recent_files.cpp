// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's recently-used.xbel: read, the program's entry set, written whole.
#include "ui/desktop_recent_files.hpp"

#include "store/text_file.hpp"

#include <QByteArray>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon {

namespace fs = std::filesystem;

namespace {

// Puts one portfolio into the desktop's recently-used list, copying the other entries through.
// addToDesktopRecentFiles reads the file with readWhole, decodes it strictly, turns the path into
// a URI and hands text and URI to withRecentFile. That copies the XML token by token, lifts out an
// entry already held for the URI and writes a fresh one just before the root closes. A failure to
// read, decode or parse ends the work with a reason before anything is written, so a partly read
// list never replaces the file.
const QString kBookmarkNamespace =
    QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");
const QString kMimeNamespace =
    QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");
const QString kPortfolioType = QStringLiteral("application/x-quillon-portfolio");
const QString kApplication = QStringLiteral("Quillon");
const QString kExec = QStringLiteral("'quillon %u'");

// Converted to UTC first, because the Z is a literal; the three zeros pad milliseconds to six
// digits. 09:05:07.042 at UTC+2 becomes 07:05:07.042000Z.
QString xbelTime(const QDateTime& when) {
    return when.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz000Z"));
}

// What the program's own entry held before: when it was added and the program's count.
struct EarlierEntry {
    QString added;
    int count = 0;
};

// Reads the entry being replaced, the reader on its start; leaves it after its end.
EarlierEntry readEarlierEntry(QXmlStreamReader& reader) {
    // The attributes belong to the reader's current token, so `added` has to be taken before
    // readNext moves on.
    EarlierEntry earlier;
    earlier.added = reader.attributes().value(QStringLiteral("added")).toString();
    // Depth starts at 1 for the bookmark itself and reaches 0 on its own end tag, which is
    // consumed too. The atEnd test stops the loop when the document breaks off inside the entry.
    for (int depth = 1; depth > 0 && !reader.atEnd();) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (reader.namespaceUri() == kBookmarkNamespace &&
                reader.name() == QStringLiteral("application") &&
                reader.attributes().value(QStringLiteral("name")) == kApplication) {
                // A missing or unreadable count gives 0, so the entry is then written as if used
                // for the first time.
                earlier.count = reader.attributes().value(QStringLiteral("count")).toInt();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return earlier;
}

// The writer must stand inside the root element. The entry is built afresh, with only `added` and
// the count carried over from the earlier one.
void writeEntry(QXmlStreamWriter& writer, const QString& href, const QDateTime& when,
                const EarlierEntry& earlier) {
    const QString now = xbelTime(when);
    writer.writeStartElement(QStringLiteral("bookmark"));
    writer.writeAttribute(QStringLiteral("href"), href);
    writer.writeAttribute(QStringLiteral("added"), earlier.added.isEmpty() ? now : earlier.added);
    writer.writeAttribute(QStringLiteral("modified"), now);
    writer.writeAttribute(QStringLiteral("visited"), now);
    writer.writeStartElement(QStringLiteral("info"));
    writer.writeStartElement(QStringLiteral("metadata"));
    writer.writeAttribute(QStringLiteral("owner"), QStringLiteral("http://freedesktop.org"));
    // Written by namespace, not prefix: the writer uses the prefix the document has declared for
    // it, or declares one itself when a copied file has none.
    writer.writeStartElement(kMimeNamespace, QStringLiteral("mime-type"));
    writer.writeAttribute(QStringLiteral("type"), kPortfolioType);
    writer.writeEndElement();
    writer.writeStartElement(kBookmarkNamespace, QStringLiteral("applications"));
    writer.writeStartElement(kBookmarkNamespace, QStringLiteral("application"));
    writer.writeAttribute(QStringLiteral("name"), kApplication);
    writer.writeAttribute(QStringLiteral("exec"), kExec);
    writer.writeAttribute(QStringLiteral("modified"), now);
    // This use is counted here: 4 becomes 5, and a new entry starts at 1.
    writer.writeAttribute(QStringLiteral("count"), QString::number(earlier.count + 1));
    // Closes application, applications, metadata, info and bookmark, leaving the writer inside the
    // root again.
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndElement();
}

// The whole file, when it is a regular file of at most kLargestRecentFiles: opened without
// waiting on what stands under the name (a FIFO would block the program).
struct FileRead {
    // May hold part of the file when `reason` is set, so the reason has to be looked at first.
    std::string bytes;
    std::string reason; // empty when read (or absent)
};

FileRead readWhole(const fs::path& path) {
    FileRead read;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // A file that does not exist yet is no failure: bytes and reason both stay empty, and
        // withRecentFile then starts a new document.
        if (errno != ENOENT) {
            read.reason = std::strerror(errno);
        }
        return read;
    }
    struct stat seen {};
    // Asked of the open descriptor, not the path, so the file checked is the one read even if the
    // name is given to another meanwhile.
    if (::fstat(fd, &seen) != 0) {
        read.reason = std::strerror(errno);
    } else if (!S_ISREG(seen.st_mode)) {
        read.reason = "not a regular file";
    } else if (seen.st_size > kLargestRecentFiles) {
        read.reason = "too large";
    } else {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                read.reason = std::strerror(errno);
                break;
            }
            if (n == 0) {
                break;
            }
            read.bytes.append(buffer, static_cast<std::size_t>(n));
            // The size is checked again while reading, since the file can grow after fstat.
            // Exactly 16777216 bytes still pass; one more is refused.
            if (static_cast<std::int64_t>(read.bytes.size()) > kLargestRecentFiles) {
                read.reason = "too large";
                break;
            }
        }
    }
    ::close(fd);
    return read;
}

} // namespace

fs::path desktopRecentFilesPath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative or empty XDG_DATA_HOME is passed over, as if it were not set.
    if (dataHome != nullptr && *dataHome == '/') {
        return fs::path(dataHome) / "recently-used.xbel";
    }
    const char* home = std::getenv("HOME");
    const fs::path homeFolder = home != nullptr && *home != '\0' ? home : "/";
    return homeFolder / ".local" / "share" / "recently-used.xbel";
}

QString withRecentFile(const QString& existing, const QString& href, const QDateTime& when) {
    QString text;
    QXmlStreamWriter writer(&text);
    // A blank file is treated like an absent one; the parser would report it as an error.
    if (existing.trimmed().isEmpty()) {
        writer.writeStartDocument();
        writer.writeStartElement(QStringLiteral("xbel"));
        writer.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
        // Declared on the root, so that the entries below share these two prefixes and need not
        // repeat the declarations.
        writer.writeNamespace(kBookmarkNamespace, QStringLiteral("bookmark"));
        writer.writeNamespace(kMimeNamespace, QStringLiteral("mime"));
        writeEntry(writer, href, when, {});
        writer.writeEndElement();
        writer.writeEndDocument();
        return text + QLatin1Char('\n');
    }
    QXmlStreamReader reader(existing);
    EarlierEntry earlier;
    // The number of copied elements still open: 0 outside the root, 1 directly inside it, where
    // the bookmarks looked for stand.
    int depth = 0;
    bool rootSeen = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::Invalid) {
            break;
        }
        if (token == QXmlStreamReader::StartElement) {
            if (depth == 0) {
                if (rootSeen || reader.name() != QStringLiteral("xbel") ||
                    !reader.namespaceUri().isEmpty()) {
                    return {};
                }
                rootSeen = true;
            }
            if (depth == 1 && reader.name() == QStringLiteral("bookmark") &&
                reader.attributes().value(QStringLiteral("href")) == href) {
                // The end tag is consumed with the entry, so depth stays 1 and `continue` keeps
                // the start tag out of the copy. If the URI is listed more than once, all its
                // entries go and the last one's values are kept.
                earlier = readEarlierEntry(reader); // written again, up to date, at the end
                continue;
            }
            ++depth;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
            // The root's end tag has been read but not yet copied, so the entry lands inside the
            // root as its last child.
            if (depth == 0) {
                writeEntry(writer, href, when, earlier);
            }
        } else if (token == QXmlStreamReader::DTD) {
            return {}; // no entity of someone else's expands into the file
        }
        writer.writeCurrentToken(reader);
    }
    // A document cut short or malformed shows up only here, after part of it has been copied; that
    // partial text is dropped.
    if (reader.hasError() || !rootSeen) {
        return {};
    }
    return text;
}

std::string addToDesktopRecentFiles(const std::string& path) {
    const fs::path file = desktopRecentFilesPath();
    const FileRead read = readWhole(file);
    if (!read.reason.empty()) {
        return read.reason;
    }
    // Bytes that are no UTF-8 would come back changed: someone else's entries are not ours to
    // change.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Stateless makes a sequence cut off at the end of the bytes an error instead of holding it
    // back for more input. hasError is meaningful only after this conversion.
    const QString existing =
        decoder(QByteArrayView(read.bytes.data(), static_cast<qsizetype>(read.bytes.size())));
    if (decoder.hasError()) {
        return "not a list of recently used files";
    }
    // The URI of the name's bytes as they are, whatever they decode to.
    const QString href = QString::fromLatin1(QByteArray::fromStdString(path)
                                                 .toPercentEncoding(QByteArrayLiteral("/"))
                                                 .prepend(QByteArrayLiteral("file://")));
    const QString text = withRecentFile(existing, href, QDateTime::currentDateTimeUtc());
    if (text.isEmpty()) {
        return "not a list of recently used files";
    }
    std::error_code error;
    // The error is not looked at here; the result returned comes from the write that follows.
    fs::create_directories(file.parent_path(), error);
    const QByteArray bytes = text.toUtf8();
    const ErrorState written = writeWholeFile(
        file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return written.code == 0 ? std::string() : written.text;
}

} // namespace quillon
