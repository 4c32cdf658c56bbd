/*
 * Implements the open-one, open-many, save and folder dialogs through run. run picks the kind's
 * recorded name and default title, builds the filter captions and clamps the requested filter
 * index. It then either takes answers from the unattended queue, resolved against the request's
 * folder, or shows a QFileDialog. On both paths each candidate goes through accepts, which checks
 * it as the dialog would, adds the save suffix and asks before a file is replaced, until one
 * passes or the dialog is cancelled or the queue runs out.
 */
#include "filedialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QVariantMap>

#include "messagebox.h"
#include "unattended.h"

namespace ctl {

namespace {

// The order must match kKinds, which run indexes with int(kind).
enum class Kind { OpenOne, OpenMany, Save, Folder };

// Each dialog: how it is recorded and its title when the caller gives none.
struct KindInfo {
    const char *record;
    const char *title;
};
const KindInfo kKinds[] = {
    {"open", "Ouvrir"},
    {"open", "Ouvrir"},
    {"save", "Enregistrer sous"},
    {"folder", "Choisir un dossier"},
};

// With description "Texte" and patterns "*.txt; *.rtf" the caption is "Texte (*.txt *.rtf)", and
// without a description it is "*.txt *.rtf". No filters gives the single "Tous les fichiers (*)",
// so the list is never empty, which run's clamp and filters[offered - 1] need.
QStringList captions(const QList<FileFilter> &filters)
{
    QStringList out;
    for (const FileFilter &f : filters) {
        QStringList patterns = f.patterns.split(u';', Qt::SkipEmptyParts);
        for (QString &p : patterns)
            p = p.trimmed();
        const QString list = patterns.join(u' ');
        out << (f.description.isEmpty() ? list
                                        : f.description + QStringLiteral(" (") + list + u')');
    }
    if (out.isEmpty())
        out << QStringLiteral("Tous les fichiers (*)");
    return out;
}

QString resolved(const QString &folder, const QString &path)
{
    // A relative path is taken from the folder, an absolute one is kept, and ".." is folded:
    // "/data" with "sub/../a.txt" gives "/data/a.txt".
    return QDir::cleanPath(QDir(folder).absoluteFilePath(path));
}

QString withSuffix(const QString &path, QString suffix)
{
    // Leading dots are stripped, so ".rtf" and "rtf" both turn "lettre" into "lettre.rtf". A path
    // that already has a suffix, such as "a.txt", is left as it is.
    while (suffix.startsWith(u'.'))
        suffix.remove(0, 1);
    if (suffix.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + u'.' + suffix;
}

// The one extension of a filter entry that names a single type ("*.rtf" gives "rtf"); empty
// for several patterns or one with wildcards in its extension ("*.*", "*.vos*").
QString filterSuffix(const QList<FileFilter> &filters, int index)
{
    // Filter indexes count from 1.
    if (index < 1 || index > filters.size())
        return {};
    const QStringList patterns = filters[index - 1].patterns.split(u';', Qt::SkipEmptyParts);
    if (patterns.size() != 1)
        return {};
    const QString p = patterns.first().trimmed();
    if (!p.startsWith(QLatin1String("*.")))
        return {};
    const QString suffix = p.mid(2);
    // This refuses, for example, "*.*", "*.vos*", "*.tar.gz" and "*.[ch]".
    if (suffix.isEmpty() || suffix.contains(u'*') || suffix.contains(u'?') ||
        suffix.contains(u'.') || suffix.contains(u'['))
        return {};
    return suffix;
}

// A queued answer as a choice; nothing when it is not an answer for a file dialog.
std::optional<FileDialogChoice> fromAnswer(const QVariant &answer, const QString &folder,
                                           int filterIndex)
{
    // The choice starts with the offered filter index, which a map answer may override.
    FileDialogChoice choice{{}, filterIndex};
    QVariant paths = answer;
    // The keys are matched without regard to case and others are ignored; a map with no Path key
    // is not an answer.
    if (answer.typeId() == QMetaType::QVariantMap) {
        paths = QVariant();
        const QVariantMap m = answer.toMap();
        for (auto it = m.begin(); it != m.end(); ++it) {
            if (it.key().compare(QLatin1String("Path"), Qt::CaseInsensitive) == 0)
                paths = it.value();
            else if (it.key().compare(QLatin1String("FilterIndex"), Qt::CaseInsensitive) == 0)
                choice.filterIndex = it.value().toInt();
        }
    }
    // One text gives one path and a list gives several; any other type is not an answer.
    QStringList list;
    if (paths.typeId() == QMetaType::QString)
        list << paths.toString();
    else if (paths.typeId() == QMetaType::QVariantList || paths.typeId() == QMetaType::QStringList)
        list = paths.toStringList();
    else
        return std::nullopt;
    for (const QString &p : list) {
        // A single empty path voids the whole answer.
        if (p.isEmpty())
            return std::nullopt;
        choice.paths << resolved(folder, p);
    }
    return choice;
}

// Whether the dialog takes the choice, as it would when the user confirms it: the save dialog
// adds the default suffix and asks before replacing a file.
bool accepts(Kind kind, const FileDialogRequest &request, FileDialogChoice &choice,
             const QString &title, int filterCount)
{
    // An empty choice or a filter index outside 1..filterCount is refused. For a folder the count
    // is 1, so only index 1 passes.
    if (choice.paths.isEmpty() || choice.filterIndex < 1 || choice.filterIndex > filterCount)
        return false;
    switch (kind) {
    case Kind::OpenOne:
    case Kind::OpenMany:
        // Open-one needs exactly one path. Folders are refused, and with mustExist each path must
        // be an existing file.
        if (kind == Kind::OpenOne && choice.paths.size() != 1)
            return false;
        for (const QString &p : choice.paths) {
            const QFileInfo info(p);
            if (info.isDir() || (request.mustExist && !info.isFile()))
                return false;
        }
        return true;
    case Kind::Save: {
        if (choice.paths.size() != 1)
            return false;
        // The request's default suffix wins; otherwise the chosen filter's single extension is
        // used, so with "*.rtf" chosen "lettre" becomes "lettre.rtf".
        choice.paths[0] =
            withSuffix(choice.paths[0], request.defaultSuffix.isEmpty()
                                            ? filterSuffix(request.filters, choice.filterIndex)
                                            : request.defaultSuffix);
        const QFileInfo info(choice.paths[0]);
        // The target must not be a folder, and its parent must be an existing folder.
        if (info.isDir() || !QFileInfo(info.absolutePath()).isDir())
            return false;
        // A new file, or any file when overwritePrompt is off, is taken without a question.
        if (!info.exists() || !request.overwritePrompt)
            return true;
        // No is the default button and only Yes accepts; a No reopens the dialog, or in unattended
        // mode moves on to the next queued answer.
        return MsgBox(QStringLiteral("%1 existe déjà.\nVoulez-vous le remplacer ?")
                          .arg(info.fileName()),
                      MsgBoxStyle::YesNo | MsgBoxStyle::Exclamation | MsgBoxStyle::DefaultButton2,
                      title) == MsgBoxResult::Yes;
    }
    case Kind::Folder:
        return choice.paths.size() == 1 && QFileInfo(choice.paths[0]).isDir();
    }
    return false;
}

std::optional<FileDialogChoice> run(Kind kind, const FileDialogRequest &request, QWidget *owner)
{
    const KindInfo &info = kKinds[int(kind)];
    const QString title = request.title.isEmpty() ? QString::fromUtf8(info.title) : request.title;
    // A folder dialog gets one empty caption, so filters.size() is 1 and the clamp below has valid
    // bounds.
    const QStringList filters =
        kind == Kind::Folder ? QStringList{QString()} : captions(request.filters);
    // With 3 filters, a requested index of 0 becomes 1 and 9 becomes 3.
    const int offered = std::clamp(request.filterIndex, 1, int(filters.size()));

    if (Unattended::enabled()) {
        // The recorded start is the folder, or the folder joined with the proposed file name.
        const QString start = request.fileName.isEmpty()
                                  ? request.folder
                                  : QDir(request.folder).filePath(request.fileName);
        Unattended::record({QString::fromUtf8(info.record),
                            title,
                            start,
                            kind == Kind::Folder ? QStringList() : filters,
                            {}});
        // An answer that fails accepts gives way to the next one in the queue; an answer that is
        // not a choice, or an empty queue, cancels.
        while (const auto answer = Unattended::takeAnswer()) {
            auto choice = fromAnswer(*answer, request.folder, offered);
            if (!choice)
                return std::nullopt;
            if (accepts(kind, request, *choice, title, int(filters.size())))
                return choice;
        }
        return std::nullopt;
    }

    QFileDialog dialog(owner ? owner : QApplication::activeWindow(), title, request.folder);
    // The question about replacing a file is ours, after the default suffix is added.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    switch (kind) {
    case Kind::OpenOne:
        // Without mustExist, open-one also takes the name of a file that does not exist.
        dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        break;
    case Kind::OpenMany:
        dialog.setFileMode(QFileDialog::ExistingFiles);
        break;
    case Kind::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        break;
    case Kind::Folder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (kind != Kind::Folder) {
        dialog.setNameFilters(filters);
        // offered is within 1..size, so filters[offered - 1] is always an existing caption.
        dialog.selectNameFilter(filters[offered - 1]);
    }
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // A choice that accepts refuses reopens the dialog; only a cancel leaves without one.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        // The selected caption maps back to its 1-based index; when it is not found, indexOf gives
        // -1, shown is 0, and the offered index stands.
        const int shown = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
        FileDialogChoice choice{dialog.selectedFiles(), shown > 0 ? shown : offered};
        if (accepts(kind, request, choice, title, int(filters.size())))
            return choice;
    }
}

} // namespace

std::optional<FileDialogChoice> chooseOpenFile(const FileDialogRequest &request, QWidget *owner)
{
    return run(Kind::OpenOne, request, owner);
}

std::optional<FileDialogChoice> chooseOpenFiles(const FileDialogRequest &request, QWidget *owner)
{
    return run(Kind::OpenMany, request, owner);
}

std::optional<FileDialogChoice> chooseSaveFile(const FileDialogRequest &request, QWidget *owner)
{
    return run(Kind::Save, request, owner);
}

std::optional<QString> chooseFolder(const QString &title, const QString &folder, QWidget *owner)
{
    FileDialogRequest request;
    request.title = title;
    request.folder = folder;
    const auto choice = run(Kind::Folder, request, owner);
    if (!choice)
        return std::nullopt;
    // accepts allows a folder choice only with exactly one path, so the first path is the one
    // chosen.
    return choice->paths.first();
}

} // namespace ctl
