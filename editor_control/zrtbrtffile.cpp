// RTF documents that carry their page setup, header and footer.
#include <QFileInfo>

#include "core/automationerror.h"
#include "core/conversions.h"
#include "core/cp1252.h"
#include "filesystem.h"
#include "richtext/box/richtextbox.h"
#include "richtext/textfile.h"
#include "rtfpagetext.h"
#include "system/filelayer.h"
#include "zrtb.h"
#include "zrtbstate.h"

namespace {

const QLatin1StringView kHeader("{\\header ");
const QLatin1StringView kFooter("{\\footer ");
const QLatin1StringView kGenerator("{\\*\\generator");
const QString kFooterText = QStringLiteral("Page &p");

// Any line break as CR LF, as the text box gives its text.
QString withCrLf(const QString &text)
{
    // RTF from Windows programs and from the box has CR LF already: nothing to rewrite then.
    const qsizetype pairs = text.count(QLatin1String("\r\n"));
    if (text.count(u'\r') == pairs && text.count(u'\n') == pairs)
        return text;
    QString out;
    out.reserve(text.size() + text.size() / 32);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            out += QLatin1String("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

bool isEmptyMargin(const QVariant &margin)
{
    return !margin.isValid() ||
           (margin.typeId() == QMetaType::QString && margin.toString().isEmpty());
}

// A document's bytes, read whole and unchanged; error 53 when there is no such file, 75 when it
// cannot be read: a FIFO or device, or a file larger than the box can hold, refused before it is
// read, or one that keeps changing while it is read.
QByteArray fileBytes(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        ctl::raiseError(53, QStringLiteral("File not found"));
    QByteArray bytes;
    QString reason;
    if (const ctl::FileLayer::ReadResult read =
            ctl::FileLayer::readBounded(path, &bytes, ctl::FileLayer::kDocumentSizeLimit, &reason);
        read != ctl::FileLayer::ReadResult::Read)
        ctl::raiseError(75, ctl::FileLayer::loadFailure(read, reason));
    return bytes;
}

// The position of the line break (CR LF, LF or CR) that starts the first line beginning with
// "\par ", the break at or after `from`; 0 when there is none.
qsizetype parLine(QLatin1StringView text, qsizetype from)
{
    for (qsizetype at = from; (at = rtfpagetext::find(text, QLatin1StringView("\\par "), at));
         ++at) {
        const qsizetype word = at - 1; // 0-based
        if (word < 1)
            continue;
        const char before = text.at(word - 1).toLatin1();
        if (before != '\n' && before != '\r')
            continue;
        const qsizetype lineBreak =
            before == '\n' && word >= 2 && text.at(word - 2) == QLatin1Char('\r') ? word - 2
                                                                                  : word - 1;
        if (lineBreak >= from - 1)
            return lineBreak + 1;
    }
    return 0;
}

} // namespace

QString zRTB::docFilePath() const
{
    return d->docParam.docFilePath;
}

QVariant zRTB::FileToStr(const QString &chmFch)
{
    return withCrLf(ctl::TextFile::decode(fileBytes(chmFch)).text);
}

QVariant zRTB::fdCod(const QString &strDeb, const QString &cod, const QVariant &lim,
                     const QVariant &def)
{
    const QByteArray word = cod.toLatin1();
    return rtfpagetext::numberAfter(strDeb, QLatin1StringView(word), lim, def);
}

QVariant zRTB::fDcodHeader(QString &rtfStr, qint32 &pt)
{
    rtfpagetext::readHeaderFooter(rtfStr, pt, d->docParam.Header, d->docParam.DocFileName);
    return {};
}

QVariant zRTB::fDcodfooter(QString &rtfStr, qint32 &pt)
{
    rtfpagetext::readHeaderFooter(rtfStr, pt, d->docParam.Footer, kFooterText);
    return {};
}

QVariant zRTB::fDcodPage(QString &rtfStr)
{
    rtfpagetext::readPageWords(rtfStr, d->docParam);
    return {};
}

void zRTB::LoadRtBFile(QString &docFilePath)
{
    // Everything is read into a copy first: the record changes only once the box shows the
    // file, so that a save under its name never overwrites a file that did not load. The
    // source is searched as it is stored; only the head and the groups read are decoded.
    const QByteArray bytes = fileBytes(docFilePath);
    const QLatin1StringView s(bytes);
    docParam next = d->docParam;
    next.docFilePath = docFilePath;
    next.DocFileName = fileSystem().GetFileName(docFilePath);

    const qsizetype h = rtfpagetext::find(s, kHeader);
    const qsizetype f = rtfpagetext::find(s, kFooter);
    const qsizetype gen = rtfpagetext::find(s, kGenerator);
    const qsizetype start = std::max({h + 1, f, gen});
    // The head ends with the first line break followed by a line that begins with "\par ".
    const qsizetype n = parLine(s, start);

    if (h < 1)
        next.Header = {10, 2, next.DocFileName, next.Header.FontName, next.Header.RtfGroup};
    else
        rtfpagetext::readHeaderFooter(s, h, next.Header, next.DocFileName);
    if (f < 1)
        next.Footer = {10, 2, kFooterText, next.Footer.FontName, next.Footer.RtfGroup};
    else
        rtfpagetext::readHeaderFooter(s, f, next.Footer, kFooterText);
    if (gen > 0)
        rtfpagetext::readPageWords(n > 0 ? QString::fromLatin1(bytes.left(n - 1)) : QString(),
                                   next);

    // The box shows the very bytes the page setup was read from: the file is read once.
    d->Rtb->loadRtfFile(docFilePath, bytes);
    QString font;
    try {
        font = ctl::toText(d->Rtb->SelFontName());
    } catch (const ctl::AutomationError &) {
    }
    next.Header.FontName = next.Footer.FontName = font;
    d->docParam = next;
}

void zRTB::SaveRtbFile(QString &docFilePath, bool &errSv)
{
    (void)errSv;
    // Half of a surrogate pair alone would read back as U+FFFD: refused, the file left alone.
    const QString s = QString::fromLatin1(
        d->Rtb->fileBytes(ctl::RichTextBox::RtfFile, ctl::TextFile::Encoding::Windows1252));
    const docParam &p = d->docParam;
    const bool keep = rtfpagetext::find(s, kGenerator) > 0 || isEmptyMargin(p.LeftMargin) ||
                      isEmptyMargin(p.TopMargin) || isEmptyMargin(p.RightMargin) ||
                      isEmptyMargin(p.BottomMargin);
    WriteStrToFile(keep ? s : rtfpagetext::withPageBlock(s, p), docFilePath);
}

bool zRTB::WriteStrToFile(const QVariant &text, const QString &path)
{
    QString error;
    if (!ctl::FileLayer::writeFile(path, ctl::toCp1252(ctl::toText(text) + QStringLiteral("\r\n")),
                                   &error))
        ctl::raiseError(75, error.isEmpty() ? QStringLiteral("Path/File access error") : error);
    return true;
}
