/*
 * Reads and writes one INI file at a fixed path. Each read parses the whole file into an
 * IniDocument, so nothing is cached between calls, and `read` is `valueIn` applied to that fresh
 * document. Every change goes through `edit`. `write` and `removeSection` first check their names
 * and values with `IniDocument::refusal`, then hand `edit` a callback. `edit` takes the file's
 * lock, reads the current bytes, lets the callback change the document, and writes the result back
 * only when it differs.
 */
#include "inifile.h"

#include <QFile>
#include <QFileInfo>

#include "editlock.h"
#include "filelayer.h"
#include "inidocument.h"
#include "settingsfiles.h"

namespace ctl {

namespace {

// `error` may be null when the caller wants no reason; the text is then dropped.
void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// The first `maxLength` characters of a text, never half of a surrogate pair.
QString cut(const QString &text, int maxLength)
{
    // A negative limit means no cut. For example, "abcdef" cut to 3 gives "abc".
    if (maxLength < 0 || text.size() <= maxLength)
        return text;
    qsizetype n = maxLength;
    // If the last kept unit is a high surrogate, keeping it would strand half a character. The cut
    // therefore moves back one: "a" followed by an emoji (3 units) cut to 2 gives "a".
    if (n > 0 && text[n - 1].isHighSurrogate())
        --n;
    return text.left(n);
}

} // namespace

IniFile::IniFile(const QString &path) : m_path(path) {}

QString IniFile::read(const QString &section, const QString &key, const QString &defaultValue,
                      int maxLength) const
{
    // A file that cannot be read acts as an empty document, so every key gives `defaultValue`.
    return valueIn(document().value_or(IniDocument()), section, key, defaultValue, maxLength);
}

std::optional<IniDocument> IniFile::document() const
{
    QByteArray bytes;
    // An oversized file raises error 7 inside `readSettingsFile` rather than returning. Other read
    // failures give no document.
    if (!readSettingsFile(m_path, &bytes))
        return std::nullopt;
    return IniDocument::fromBytes(bytes);
}

QString IniFile::valueIn(const IniDocument &doc, const QString &section, const QString &key,
                         const QString &defaultValue, int maxLength)
{
    // A missing section or key gives `defaultValue`, and it is cut by the same limit as a stored
    // value.
    return cut(doc.value(section, key).value_or(defaultValue), maxLength);
}

bool IniFile::edit(const std::function<void(IniDocument &doc)> &apply, QString *error) const
{
    // The lock lives until the function returns. It covers both the read below and the final
    // write, so no other writer can change the file between them.
    const EditLock lock = EditLock::onFile(m_path);
    if (!lock.isHeld()) {
        setError(error, lock.error());
        return false;
    }
    const QFileInfo info(m_path);
    // A folder at the path can be neither read nor replaced as a file, so it fails before anything
    // else is tried.
    if (info.isDir()) {
        setError(error, QStringLiteral("%1 est un dossier, pas un fichier").arg(m_path));
        return false;
    }
    QByteArray before;
    // Only an existing file is checked and read. An absent one starts from empty bytes, and the
    // write creates it.
    const bool exists = info.exists();
    if (exists) {
        if (FileLayer::isReadOnly(m_path)) {
            setError(error, QStringLiteral("Le fichier %1 est en lecture seule").arg(m_path));
            return false;
        }
        if (!readSettingsFile(m_path, &before, error))
            return false;
    }
    IniDocument doc = IniDocument::fromBytes(before);
    apply(doc);
    const QByteArray after = doc.toBytes();
    // A removal that finds nothing changes nothing, and creates no file.
    if (after == before && (exists || after.isEmpty()))
        return true;
    return FileLayer::writeFile(m_path, after, error);
}

bool IniFile::write(const QString &section, const QString &key, const std::optional<QString> &value,
                    QString *error) const
{
    // A single key becomes a one-entry list, so it goes through the same checks and the same
    // single edit.
    return write(section, QList<IniEntry>{{key, value}}, error);
}

bool IniFile::write(const QString &section, const QList<IniEntry> &entries, QString *error) const
{
    // All entries are checked before the lock is taken. One refused entry fails the whole call and
    // leaves the file untouched, including the entries before it.
    for (const IniEntry &e : entries) {
        const QString refused = IniDocument::refusal(section, e.key, e.value);
        if (!refused.isEmpty()) {
            setError(error, refused);
            return false;
        }
    }
    return edit(
        [&](IniDocument &doc) {
            // Entries are applied in list order, so a later entry for the same key overrides or
            // removes what an earlier one set.
            for (const IniEntry &e : entries) {
                if (e.value)
                    doc.setValue(section, e.key, *e.value);
                else
                    doc.removeKey(section, e.key);
            }
        },
        error);
}

bool IniFile::removeSection(const QString &section, QString *error) const
{
    // Only the section name is checked, with no key and no value.
    const QString refused = IniDocument::refusal(section, {}, {});
    if (!refused.isEmpty()) {
        setError(error, refused);
        return false;
    }
    return edit([&](IniDocument &doc) { doc.removeSection(section); }, error);
}

} // namespace ctl
