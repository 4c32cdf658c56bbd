// The message box look in an INI file that the host names: five sections of captions, mail
// fields, spacings, sizes, sounds and common settings.
#include <QFileInfo>
#include <utility>

#include "core/automationerror.h"
#include "core/conversions.h"
#include "core/variants.h"
#include "mfileini.h"
#include "mmain.h"
#include "msg.h"
#include "msgkeptorder.h"
#include "system/inidocument.h"

namespace {

using namespace msgprops;

constexpr size_t kSections = 5;

// A section flag: True when left out.
bool chosen(const QVariant &flag)
{
    return ctl::isMissing(flag) || ctl::toBool(flag);
}

bool isSound(Id id)
{
    return msgprops::property(id).look == LookSection::SOUND &&
           msgprops::property(id).kind == Kind::Text;
}

// A sound name as the file keeps it: relative to `appPath` when it lies under that folder, so
// that loading it behind the same folder gives the same path back; any other name as it is.
QString soundForFile(const QString &name, const QString &appPath)
{
    if (appPath.isEmpty())
        return name;
    QString folder = appPath;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (name.size() > folder.size() && name.startsWith(folder, Qt::CaseSensitive))
        return name.mid(folder.size());
    return name;
}

} // namespace

void msg::LoadProperties(QString &FileIniName, const QVariant &LoadString,
                         const QVariant &LoadSpace, const QVariant &LoadSize,
                         const QVariant &LoadSound, const QVariant &LoadCommon)
{
    const bool load[kSections] = {chosen(LoadString), chosen(LoadSpace), chosen(LoadSize),
                                  chosen(LoadSound), chosen(LoadCommon)};
    const QFileInfo file(mFileIni::IniPath(FileIniName));
    if (!file.exists())
        ctl::raiseError(53);
    if (!file.isFile())
        ctl::raiseError(75);
    // The file is read once, whole and unchanged (error 75 when it cannot be), and every entry
    // is taken from that reading and converted before any is stored: a failing one leaves the
    // look as it was.
    const std::optional<ctl::IniDocument> doc = mFileIni::ReadIniFile(FileIniName);
    if (!doc)
        ctl::raiseError(75);
    std::vector<std::pair<Id, QVariant>> loaded;
    for (size_t s = 0; s < kSections; ++s) {
        if (!load[s])
            continue;
        const LookSectionKeys &section = lookSections()[s];
        for (Id id : section.keys) {
            const QString text =
                mFileIni::IniString(*doc, section.name, msgprops::property(id).name);
            loaded.emplace_back(id, isSound(id) ? QVariant(mMain::MakeFullPath(text, AppPath()))
                                                : storedValue(msgprops::property(id).kind, text));
        }
    }
    // Stored without change reports, but for the send mode, whose let reports it.
    for (const auto &[id, value] : loaded) {
        if (id == msgprops::SendMethode)
            set_SendMethode(value.toInt());
        else
            m_values[id] = value;
    }
}

void msg::SaveProperties(QString &FileIniName, const QVariant &SaveString,
                         const QVariant &SaveSpace, const QVariant &SaveSize,
                         const QVariant &SaveSound, const QVariant &SaveCommon)
{
    const bool save[kSections] = {chosen(SaveString), chosen(SaveSpace), chosen(SaveSize),
                                  chosen(SaveSound), chosen(SaveCommon)};
    QList<mFileIni::IniSection> sections;
    for (size_t s = 0; s < kSections; ++s) {
        if (!save[s])
            continue;
        const LookSectionKeys &section = lookSections()[s];
        mFileIni::IniSection out{section.name, {}};
        for (Id id : section.keys) {
            QString text;
            switch (msgprops::property(id).kind) {
            case Kind::Number:
            case Kind::SendMode:
                text = QString::number(m_values[id].toInt());
                break;
            case Kind::Boolean:
                text = m_values[id].toBool() ? QStringLiteral("True") : QStringLiteral("False");
                break;
            default:
                text = isSound(id) ? soundForFile(m_values[id].toString(), AppPath())
                                   : m_values[id].toString();
                break;
            }
            // A line break would end the entry and could write other keys: the codec refuses
            // it, and so does the save, before anything is written.
            if (!ctl::IniDocument::refusal(section.name, msgprops::property(id).name, text)
                     .isEmpty())
                ctl::raiseError(5);
            out.entries << ctl::IniEntry{msgprops::property(id).name, text};
        }
        sections << out;
    }
    QString reason;
    if (!mFileIni::WriteIniSections(FileIniName, sections, &reason))
        ctl::raiseError(75, reason);
}
