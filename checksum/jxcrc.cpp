/*
 * Implements the checksum control's methods on top of the CRC namespace, the support library's
 * installer and loader, the resource extractor and the help window. The system folder is looked up
 * once and cached. Checksum calls hand CRC a callable that loads the library only when there are
 * bytes to checksum, and it raises error 70 when loading fails. The help file lives in the
 * temporary folder and is written from resources the first time help is asked for while it is
 * missing.
 */
#include "jxcrc.h"

#include <QFileInfo>
#include <QPainter>

#include "automation/classlibrary.h"
#include "core/automationerror.h"
#include "core/conversions.h"
#include "extratorderesfile.h"
#include "forms/messagebox.h"
#include "forms/unattended.h"
#include "frmabout.h"
#include "makerlinks.h"
#include "pictures.h"
#include "supportlibrary.h"
#include "system/filelayer.h"
#include "system/folders.h"

namespace {

const QString kInstallFailed =
    QStringLiteral("Unable to install and use the CRC32 OCX , please , contact the developer");
const QString kErrorSource = QStringLiteral("Error");
const QString kHelpFileName = QStringLiteral("jxcrc.hlp");
const QString kHelpMissing = QStringLiteral(
    "The help file isnot present , you need to call the 'Help' or 'SearchHelp' functions in "
    "order to install the help file in your system");
const QString kHelpDeleted = QStringLiteral("Help file deleted");
// The face's fixed size.
constexpr int kFaceTwips = 530;
// Start values of the two checksums.
constexpr quint32 kCrc32Start = 0;
constexpr quint32 kAdler32Start = 1;

[[noreturn]] void raiseInstallFailed()
{
    ctl::raiseError(70, kInstallFailed, kErrorSource);
}

QString hexText(quint32 value)
{
    // Upper-case hexadecimal with no leading zeros: 0x00A1B2C3 gives "A1B2C3", not "00A1B2C3".
    return QString::number(value, 16).toUpper();
}

QString helpFilePath()
{
    return ExtratorDeResFile::TempFolder() + kHelpFileName;
}

} // namespace

JxCRC::JxCRC(QWidget *parent) : QWidget(parent)
{
    setFixedSize(ctl::pixelsFromTwipsX(kFaceTwips), ctl::pixelsFromTwipsY(kFaceTwips));
}

QString JxCRC::CRC32StringCheck(const QString &MyString)
{
    return hexText(CRC::CRC32FromString(MyString, kCrc32Start, supportLibrary()));
}

QString JxCRC::Adler32StringCheck(const QString &MyString)
{
    return hexText(CRC::Adler32FromString(MyString, kAdler32Start, supportLibrary()));
}

QString JxCRC::CRC32FileCheck(const QString &Myfile)
{
    return hexText(CRC::CRC32FromFile(Myfile, kCrc32Start, supportLibrary()));
}

QString JxCRC::Adler32FileCheck(const QString &Myfile)
{
    return hexText(CRC::Adler32FromFile(Myfile, kAdler32Start, supportLibrary()));
}

void JxCRC::About()
{
    frmabout box({QStringLiteral(KALTO_HOMEPAGE), QStringLiteral(KALTO_MAIL)},
                 isVisible() ? window() : nullptr);
    // In unattended mode the box is built but never shown: its content is recorded and the call
    // returns at once.
    if (ctl::Unattended::enabled()) {
        ctl::Unattended::record(box.shown());
        return;
    }
    box.exec();
}

void JxCRC::Help()
{
    showHelpFile(ctl::HelpWindow::Start::Contents);
}

void JxCRC::SearchHelp()
{
    showHelpFile(ctl::HelpWindow::Start::Search);
}

void JxCRC::showHelpFile(ctl::HelpWindow::Start start)
{
    const QString path = helpFilePath();
    // An existing file is reused as it stands and only a missing one is extracted. A failed
    // extraction raises error 70 before any help window opens.
    if (!QFileInfo::exists(path) &&
        ExtratorDeResFile::ExtractResToFile(ExtratorDeResFile::kHelpFile, path) != 0)
        raiseInstallFailed();
    // A help window that cannot open is reported in a message box rather than raised.
    if (!ctl::HelpWindow::showHelp(path, start))
        ctl::MsgBox(ctl::standardErrorText(75), ctl::MsgBoxStyle::OKOnly);
}

void JxCRC::DeleteHelpFile()
{
    const QString path = helpFilePath();
    if (!QFileInfo::exists(path)) {
        ctl::MsgBox(kHelpMissing, ctl::MsgBoxStyle::OKOnly);
        return;
    }
    // A file that exists but cannot be removed is reported in a box with error 75's text rather
    // than raised.
    if (!ctl::FileLayer::removeFile(path)) {
        ctl::MsgBox(QStringLiteral("%1 : %2").arg(75).arg(ctl::standardErrorText(75)),
                    ctl::MsgBoxStyle::OKOnly);
        return;
    }
    ctl::MsgBox(kHelpDeleted, ctl::MsgBoxStyle::OKOnly);
}

void JxCRC::InitProperties()
{
    // The result is ignored, so a new control stays usable and fails only at its first checksum if
    // the library still cannot be loaded.
    installSupportLibrary();
}

void JxCRC::ReadProperties(ctl::PropertyBag &bag)
{
    (void)bag;
    // The bag itself is unused; reading properties only makes sure the library is installed.
    if (!installSupportLibrary())
        raiseInstallFailed();
}

void JxCRC::GetSystemFolders()
{
    // The path is looked up once, and every later call reuses the cached value.
    if (m_systemFolder.isEmpty())
        m_systemFolder = ctl::folderPath(ctl::Folder::System);
}

bool JxCRC::installSupportLibrary()
{
    GetSystemFolders();
    return SupportLibrary::install(m_systemFolder);
}

CRC::LibrarySource JxCRC::supportLibrary()
{
    // The callable keeps the this pointer, so it must run while the control is alive. It runs only
    // when CRC asks for the library.
    return [this]() -> const SupportFunctions & {
        GetSystemFolders();
        const SupportFunctions *functions = SupportLibrary::load(m_systemFolder);
        if (!functions)
            raiseInstallFailed();
        return *functions;
    };
}

void JxCRC::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The emblem is drawn fresh at the widget's size on every paint.
    p.drawPixmap(0, 0, Pictures::emblem(size()));
}

CTL_DEFINE_LIBRARY("JxCRC32", CTL_CLASS("JxCRC32", JxCRC))
