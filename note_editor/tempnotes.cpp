/*
 * Makes and fills the temporary files that hold a note. ChmFichTemp creates a new file with a
 * unique name under DossierTemp() and leaves it on disk for the caller. The two wrappers choose
 * only the extension. EcrireTexteFich chooses the encoding from the path's extension.
 */
#include "tempnotes.h"

#include <QTemporaryFile>

#include "core/cp1252.h"
#include "notepaths.h"
#include "richtext/textfile.h"
#include "system/filelayer.h"

QString ChmFichTemp(const QString &part, const QString &extension)
{
    QTemporaryFile file(DossierTemp() + QStringLiteral("/TmpFl") + part +
                        QStringLiteral("-XXXXXX.") + extension);
    // Without this, the QTemporaryFile destructor would delete the file whose path is returned.
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    return file.fileName();
}

QString ChmTempTxt()
{
    return ChmFichTemp(QStringLiteral("Str"), QStringLiteral("txt"));
}

QString ChmTempRtf()
{
    return ChmFichTemp(QStringLiteral("Str"), QStringLiteral("rtf"));
}

bool EcrireTexteFich(const QString &text, const QString &path)
{
    // Half of a surrogate pair alone would be written as "?": such a text is not written.
    if (!ctl::TextFile::refusal(text).isEmpty())
        return false;
    const QByteArray bytes =
        extensionOf(path) == QLatin1String("rtf") ? ctl::toCp1252(text) : text.toUtf8();
    return ctl::FileLayer::writeFile(path, bytes);
}
