// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the topics of the help document and searching them.
#include "ui/help_topics.hpp"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace quillon {
namespace {

// Cuts the help markup into a flat list of topics and matches queries against it by plain
// substring tests. readHelpTopics pulls tokens until a section starts, then lends its reader to
// readSection, which consumes everything up to the matching end tag. A section nested in another
// therefore adds its text to the outer topic and yields no topic of its own. searchHelpTopics
// returns positions, which hold only for the list it was given.
bool isHeading(QStringView element) {
    return element.size() == 2 && element[0] == QLatin1Char('h') &&
           element[1] >= QLatin1Char('1') && element[1] <= QLatin1Char('6');
}

QStringList keywordsOf(const QString& attribute) {
    QStringList keywords;
    for (const QString& keyword : attribute.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString trimmed = keyword.trimmed();
        // SkipEmptyParts drops empty pieces but not blank ones; this test makes "rate, ,term"
        // yield just "rate" and "term".
        if (!trimmed.isEmpty()) {
            keywords << trimmed;
        }
    }
    return keywords;
}

// Reads one <section> from its start tag to its end tag.
HelpTopic readSection(QXmlStreamReader& reader) {
    HelpTopic topic;
    const QXmlStreamAttributes attributes = reader.attributes();
    topic.context = attributes.value(QLatin1String("id")).toString();
    topic.keywords = keywordsOf(attributes.value(QLatin1String("data-keywords")).toString());
    int depth = 1;
    // 0 until a heading starts, then the depth of the open heading, then -1 so that no later
    // heading is taken. For an h2 directly in the section it is 2; an element inside that h2 has
    // depth 3, so its end tag does not end the heading.
    int headingDepth = 0;
    while (depth > 0 && !reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (topic.heading.isEmpty() && headingDepth == 0 && isHeading(reader.name())) {
                headingDepth = depth;
            }
            break;
        case QXmlStreamReader::EndElement:
            if (depth == headingDepth) {
                headingDepth = -1; // the first heading is complete
            }
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (headingDepth > 0) {
                topic.heading += reader.text();
            }
            topic.text += reader.text();
            // Keeps the words of neighbouring elements, such as two table cells, from running
            // together; simplified() removes the surplus.
            topic.text += QLatin1Char(' ');
            break;
        default:
            break;
        }
    }
    topic.heading = topic.heading.simplified();
    topic.text = topic.text.simplified();
    return topic;
}

bool holdsAll(const QString& haystack, const QStringList& words) {
    for (const QString& word : words) {
        if (!haystack.contains(word, Qt::CaseInsensitive)) {
            return false;
        }
    }
    return true;
}

} // namespace

QList<HelpTopic> readHelpTopics(const QString& document) {
    QList<HelpTopic> topics;
    QXmlStreamReader reader(document);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement &&
            reader.name() == QLatin1String("section")) {
            HelpTopic topic = readSection(reader);
            // A section cut short by a parse error is dropped, and so is one without an id.
            if (!topic.context.isEmpty() && !reader.hasError()) {
                topics << topic;
            }
        }
    }
    return topics;
}

QList<int> searchHelpTopics(const QList<HelpTopic>& topics, const QString& query) {
    const QStringList words =
        query.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QList<int> byTitle;
    QList<int> byText;
    if (words.isEmpty()) {
        return byTitle;
    }
    for (int n = 0; n < topics.size(); ++n) {
        const HelpTopic& topic = topics[n];
        if (holdsAll(topic.heading + QLatin1Char(' ') + topic.keywords.join(QLatin1Char(' ')),
                     words)) {
            // Keywords count in both tests, so a query with one word among the keywords and
            // another in the body still reaches the second group.
            byTitle << n;
        } else if (holdsAll(topic.text + QLatin1Char(' ') + topic.keywords.join(QLatin1Char(' ')),
                            words)) {
            byText << n;
        }
    }
    return byTitle + byText;
}

} // namespace quillon
