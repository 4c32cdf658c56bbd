/*
 * Test helpers that start an offscreen application, read RTF into a new document, and turn a
 * document into text that tests can compare. dumpDocument walks each block, then its list, then
 * each fragment, and prints every format property through the two describe overloads. Lists are
 * numbered by the order in which they are first used, so the dump does not depend on pointer
 * values. readRtf calls ensureApplication before it builds a document, because the application has
 * to exist first.
 */
#include "documentdump.h"

#include <QBrush>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>

#include "richtext/rtfreader.h"
#include "richtext/textformats.h"

namespace ctl::test {
namespace {

// Brushes reduce to their colour's name, and string lists are joined with '|'. A list of TabStop
// prints position/kind/leader for each stop, so a stop at 720 twips of kind 1 with leader 0 gives
// "720/1/0". A variant list prints each QTextOption::Tab as position/type and describes any other
// item by recursion.
QString describe(const QVariant &v)
{
    switch (v.userType()) {
    case QMetaType::QBrush:
        return v.value<QBrush>().color().name();
    case QMetaType::QStringList:
        return v.toStringList().join(QLatin1Char('|'));
    default:
        break;
    }
    if (v.canConvert<QList<TabStop>>() && v.userType() == qMetaTypeId<QList<TabStop>>()) {
        QStringList tabs;
        for (const TabStop &t : v.value<QList<TabStop>>())
            tabs << QStringLiteral("%1/%2/%3")
                        .arg(t.positionTwips)
                        .arg(int(t.kind))
                        .arg(int(t.leader));
        return tabs.join(QLatin1Char(','));
    }
    if (v.userType() == QMetaType::QVariantList) {
        QStringList items;
        for (const QVariant &item : v.toList()) {
            if (item.canConvert<QTextOption::Tab>()) {
                const auto t = item.value<QTextOption::Tab>();
                items << QStringLiteral("%1/%2").arg(t.position).arg(int(t.type));
            } else {
                items << describe(item);
            }
        }
        return items.join(QLatin1Char(','));
    }
    return v.toString();
}

// Keys are printed in hex, in the ascending order of the property map, which keeps the dump
// canonical. Keys listed in `ignored` are skipped.
QString describe(const QTextFormat &format, std::initializer_list<int> ignored = {})
{
    QStringList parts;
    const QMap<int, QVariant> properties = format.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        if (std::find(ignored.begin(), ignored.end(), it.key()) != ignored.end())
            continue;
        parts << QStringLiteral("%1=%2").arg(QString::number(it.key(), 16), describe(it.value()));
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

void ensureApplication()
{
    if (QGuiApplication::instance())
        return;
    // These are static because QGuiApplication keeps references to argc and argv for as long as it
    // lives.
    static int argc = 1;
    static char name[] = "richtext-test";
    static char *argv[] = {name, nullptr};
    // The platform has to be chosen before the application is built, and offscreen needs no
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application is never deleted; later calls return early at the instance check.
    new QGuiApplication(argc, argv);
}

std::unique_ptr<QTextDocument> readRtf(QByteArrayView rtf)
{
    ensureApplication();
    auto document = std::make_unique<QTextDocument>();
    EXPECT_TRUE(RtfReader::read(rtf, document.get()));
    return document;
}

QString dumpDocument(const QTextDocument &document)
{
    QString out;
    QList<QTextList *> lists;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        // ObjectIndex is the document's internal index of the list object, so it is left out; the
        // list is described by its own format instead.
        out += QStringLiteral("P{%1}").arg(describe(b.blockFormat(), {QTextFormat::ObjectIndex}));
        if (QTextList *list = b.textList()) {
            if (!lists.contains(list))
                lists.append(list);
            // Lists are labelled list0, list1 and so on by first use, so blocks that share a list
            // show the same label.
            out += QStringLiteral(" list%1{%2}")
                       .arg(lists.indexOf(list))
                       .arg(describe(list->format()));
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            out += QStringLiteral(" [%1]{%2}").arg(f.text(), describe(f.charFormat()));
        }
        out += QLatin1Char('\n');
    }
    return out;
}

QString plainText(const QTextDocument &document)
{
    QStringList paragraphs;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        paragraphs << b.text();
    return paragraphs.join(QLatin1Char('\n'));
}

} // namespace ctl::test
