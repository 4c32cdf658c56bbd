/*
 * Saves a form's controls to a JSON file and reads them back. Each control is stored with its
 * class, name, a four-number geometry array in twips and its PropertyBag in typed JSON form, all
 * under a top-level "controls" array. load reads the bytes through readSettingsFile and passes
 * them to parse, which can also be given bytes directly. parse rebuilds each control and checks
 * its geometry through geometryOf. Every failure is reported through raiseError with the numbers
 * the header documents.
 */
#include "formfile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/automationerror.h"
#include "system/filelayer.h"
#include "system/settingsfiles.h"

namespace ctl {

namespace {

// A control's place in twips: left, top, width and height, each a whole number (an absent one
// is 0), with the far edges within 32 bits as well. Error 6 for a number out of range, 13 for
// one that is no number.
QRect geometryOf(const QJsonArray &g, const QString &path)
{
    // Zero-initialised, so a missing entry counts as 0: geometry [100, 200] gives width and height
    // 0, and a non-array geometry gives all zeros.
    std::int64_t v[4] = {};
    for (int i = 0; i < 4; ++i) {
        // Reading past the end of the array gives an undefined value, which is why undefined is
        // skipped rather than refused.
        const QJsonValue n = g.at(i);
        if (n.isUndefined())
            continue;
        if (!n.isDouble())
            raiseError(13, QStringLiteral("Not a form file: %1").arg(path));
        const double d = n.toDouble();
        // Refuses infinities and NaN, fractions such as 10.5, and any magnitude beyond int's
        // maximum, so the cast below is exact.
        if (!std::isfinite(d) || d != std::floor(d) || std::abs(d) > 2147483647.0)
            raiseError(6, QStringLiteral("Overflow: %1").arg(path));
        v[i] = std::int64_t(d);
    }
    // The edge sums are done in 64 bits so they cannot wrap: left 2147483000 with width 1000 gives
    // 2147484000, above highest, so error 6.
    constexpr std::int64_t lowest = std::numeric_limits<int>::min();
    constexpr std::int64_t highest = std::numeric_limits<int>::max();
    // A rectangle works out its far edge as start + size - 1: both steps must stay in range.
    for (const std::int64_t edge : {v[0] + v[2], v[0] + v[2] - 1, v[1] + v[3], v[1] + v[3] - 1})
        if (edge < lowest || edge > highest)
            raiseError(6, QStringLiteral("Overflow: %1").arg(path));
    return QRect(int(v[0]), int(v[1]), int(v[2]), int(v[3]));
}

} // namespace

// The geometry is written in the order x, y, width, height, which is the order geometryOf reads
// back. On a write failure, the text that FileLayer::writeFile reports becomes the message of
// error 75.
void FormFile::save(const QString &path, const QList<FormControl> &controls)
{
    QJsonArray list;
    for (const FormControl &c : controls) {
        QJsonObject o;
        o.insert("class", c.className);
        o.insert("name", c.name);
        o.insert("geometry", QJsonArray{c.geometryTwips.x(), c.geometryTwips.y(),
                                        c.geometryTwips.width(), c.geometryTwips.height()});
        o.insert("properties", c.bag.toJson());
        list << o;
    }
    QJsonObject root;
    // The "form" marker is written, but parse only checks for "controls".
    root.insert("form", 1);
    root.insert("controls", list);
    QString error;
    if (!FileLayer::writeFile(path, QJsonDocument(root).toJson(QJsonDocument::Indented), &error))
        raiseError(75, error);
}

QList<FormControl> FormFile::load(const QString &path)
{
    QByteArray bytes;
    QString error;
    // A failed read is split in two: a path that does not exist gives error 53, and any other
    // failure gives error 75 with the path and the reason.
    if (!readSettingsFile(path, &bytes, &error)) {
        if (!QFile::exists(path))
            raiseError(53);
        raiseError(75, QStringLiteral("%1 : %2").arg(path, error));
    }
    return parse(bytes, path);
}

QList<FormControl> FormFile::parse(const QByteArray &bytes, const QString &path)
{
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    // A top-level array yields an empty object and so fails the "controls" test with error 13, as
    // does invalid JSON.
    if (parseError.error != QJsonParseError::NoError || !doc.object().contains("controls"))
        raiseError(13, QStringLiteral("Not a form file: %1").arg(path));
    QList<FormControl> out;
    // A "controls" value that is not an array gives an empty list. An entry that is not an object
    // becomes a control with empty class and name, zero geometry and an empty bag.
    for (const QJsonValue &v : doc.object().value("controls").toArray()) {
        const QJsonObject o = v.toObject();
        out << FormControl{o.value("class").toString(), o.value("name").toString(),
                           geometryOf(o.value("geometry").toArray(), path),
                           PropertyBag::fromJson(o.value("properties").toObject())};
    }
    return out;
}

} // namespace ctl
