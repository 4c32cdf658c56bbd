#include "formfile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/automationerror.h"
#include "system/filefaults.h"

namespace ctl {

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
    if (!FileLayer::readFile(path, &bytes, &error)) {
        if (!QFile::exists(path))
            raiseError(53);
        raiseError(75, QStringLiteral("%1 : %2").arg(path, error));
    }
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.object().contains("controls"))
        raiseError(13, QStringLiteral("Not a form file: %1").arg(path));
    QList<FormControl> out;
    for (const QJsonValue &v : doc.object().value("controls").toArray()) {
        const QJsonObject o = v.toObject();
        const QJsonArray g = o.value("geometry").toArray();
        out << FormControl{
            o.value("class").toString(), o.value("name").toString(),
            QRect(g.at(0).toInt(), g.at(1).toInt(), g.at(2).toInt(), g.at(3).toInt()),
            PropertyBag::fromJson(o.value("properties").toObject())};
    }
    return out;
}

} // namespace ctl
