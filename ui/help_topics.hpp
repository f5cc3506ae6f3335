// SPDX-License-Identifier: GPL-3.0-or-later
// The topics of a help document and the search over them. The help is one HTML document in
// which every topic is a <section> whose id is its context string and whose data-keywords
// attribute lists its search words.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quillon {

struct HelpTopic {
    QString context; // "Editing_Individual_Payments"
    QString heading; // the text of the topic's first heading
    QStringList keywords;
    QString text; // every word of the topic, headings included
};

// The topics of the document in their order. A document that is not well-formed yields the
// topics read before the fault; one without sections yields none.
QList<HelpTopic> readHelpTopics(const QString& document);

// The numbers (into `topics`) of the topics that hold every word of `query`, ignoring case:
// first those whose heading or keywords hold them all, then the others, each group in
// document order. An empty query finds nothing.
QList<int> searchHelpTopics(const QList<HelpTopic>& topics, const QString& query);

} // namespace quillon
