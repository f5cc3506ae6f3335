// Reads the lines of a printout back from its PDF file. pdftotext (poppler-utils) gives the
// box of every word; in a fixed-pitch font a word's column and row follow from its position,
// so each page's lines can be rebuilt blank for blank and compared with what was printed. A
// word whose width is not a whole number of the common character width means the font was not
// fixed-pitch, and the read fails with that reason.
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <cmath>
#include <map>
#include <vector>

namespace quillon::testing {

struct PdfReadBack {
    std::vector<QStringList> pages; // each page's lines, blank lines included, trailing ones not
    QString error;                  // empty when the file was read
};

inline bool pdfToolAvailable() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// `marginPoints` is the printout's left and top margin, the origin of column 0 and row 0.
inline PdfReadBack readPdfLines(const QString& path, double marginPoints) {
    PdfReadBack result;
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0) {
        result.error = QStringLiteral("pdftotext failed: ") + tool.readAllStandardError();
        return result;
    }

    struct Word {
        double x, y, width;
        QString text;
    };
    std::vector<std::vector<Word>> pages;
    QXmlStreamReader xml(tool.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == QStringLiteral("page")) {
            pages.emplace_back();
        } else if (xml.name() == QStringLiteral("word") && !pages.empty()) {
            const auto a = xml.attributes();
            const double xMin = a.value(QStringLiteral("xMin")).toDouble();
            const double xMax = a.value(QStringLiteral("xMax")).toDouble();
            const double yMin = a.value(QStringLiteral("yMin")).toDouble();
            pages.back().push_back({xMin, yMin, xMax - xMin, xml.readElementText()});
        }
    }
    if (xml.hasError()) {
        result.error = QStringLiteral("unreadable pdftotext output: ") + xml.errorString();
        return result;
    }

    // Character width and row height common to the whole document.
    double charWidth = 0.0;
    double rowHeight = 0.0;
    for (const auto& words : pages) {
        std::vector<double> rows;
        for (const Word& w : words) {
            if (charWidth == 0.0 && !w.text.isEmpty()) {
                charWidth = w.width / static_cast<double>(w.text.size());
            }
            rows.push_back(w.y);
        }
        std::sort(rows.begin(), rows.end());
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const double gap = rows[i] - rows[i - 1];
            if (gap > 0.5 && (rowHeight == 0.0 || gap < rowHeight)) {
                rowHeight = gap;
            }
        }
    }
    if (charWidth == 0.0) {
        result.pages.resize(pages.size());
        return result;
    }
    if (rowHeight == 0.0) {
        rowHeight = 1.0; // one row on every page: every word lies in row 0
    }

    for (const auto& words : pages) {
        std::map<int, QString> rows;
        for (const Word& w : words) {
            const double perChar = w.width / static_cast<double>(w.text.size());
            if (std::abs(perChar - charWidth) > 0.01) {
                result.error = QStringLiteral("not a fixed-pitch font: \"%1\"").arg(w.text);
                return result;
            }
            const auto column = static_cast<int>(std::lround((w.x - marginPoints) / charWidth));
            const auto row = static_cast<int>(std::lround((w.y - marginPoints) / rowHeight));
            QString& line = rows[row];
            if (line.size() < column) {
                line += QString(column - line.size(), QLatin1Char(' '));
            }
            line.replace(column, w.text.size(), w.text);
        }
        QStringList lines;
        for (const auto& [row, text] : rows) {
            while (lines.size() < row) {
                lines.append(QString());
            }
            lines.append(text);
        }
        result.pages.push_back(lines);
    }
    return result;
}

} // namespace quillon::testing
