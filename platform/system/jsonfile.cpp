#include "jsonfile.h"

#include <QFile>
#include <QJsonDocument>

#include "core/automationerror.h"
#include "filefaults.h"

namespace ctl {

QJsonObject readJsonFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

void writeJsonFile(const QString &path, const QJsonObject &root)
{
    QString error;
    if (!FileLayer::writeFile(path, QJsonDocument(root).toJson(QJsonDocument::Indented), &error))
        raiseError(75, error);
}

} // namespace ctl
