// RTF documents that carry their page setup, header and footer.
#include <QFile>
#include <QFileInfo>

#include "core/automationerror.h"
#include "core/conversions.h"
#include "core/cp1252.h"
#include "richtext/box/richtextbox.h"
#include "richtext/textfile.h"
#include "rtfpagetext.h"
#include "system/filefaults.h"
#include "zrtb.h"
#include "zrtbstate.h"

namespace {

const QLatin1StringView kHeader("{\\header ");
const QLatin1StringView kFooter("{\\footer ");
const QLatin1StringView kGenerator("{\\*\\generator");
const QLatin1StringView kParLine("\r\n\\par ");
const QString kFooterText = QStringLiteral("Page &p");

// Any line break as CR LF, as the text box gives its text.
QString withCrLf(const QString &text)
{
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

} // namespace

QString zRTB::documentFileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

QString zRTB::docFilePath() const
{
    return d->docParam.docFilePath;
}

QVariant zRTB::FileToStr(const QString &chmFch)
{
    const QFileInfo info(chmFch);
    if (!info.exists() || info.isDir())
        ctl::raiseError(53, QStringLiteral("File not found"));
    QFile file(chmFch);
    if (!file.open(QIODevice::ReadOnly))
        ctl::raiseError(75, QStringLiteral("Path/File access error"));
    return withCrLf(ctl::TextFile::decode(file.readAll()).text);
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
    // file, so that a save under its name never overwrites a file that did not load.
    const QString s = FileToStr(docFilePath).toString();
    docParam next = d->docParam;
    next.docFilePath = docFilePath;
    next.DocFileName = documentFileName(docFilePath);

    const qsizetype h = rtfpagetext::find(s, kHeader);
    const qsizetype f = rtfpagetext::find(s, kFooter);
    const qsizetype gen = rtfpagetext::find(s, kGenerator);
    const qsizetype start = std::max({h + 1, f, gen});
    // The head ends with the CR of the first line that begins with "\par " after the groups.
    const qsizetype n = rtfpagetext::find(s, kParLine, start);
    const QString head = s.left(n);

    if (h < 1)
        next.Header = {10, 2, next.DocFileName, next.Header.FontName, next.Header.RtfGroup};
    else
        rtfpagetext::readHeaderFooter(s, h, next.Header, next.DocFileName);
    if (f < 1)
        next.Footer = {10, 2, kFooterText, next.Footer.FontName, next.Footer.RtfGroup};
    else
        rtfpagetext::readHeaderFooter(s, f, next.Footer, kFooterText);
    if (gen > 0)
        rtfpagetext::readPageWords(head, next);

    d->Rtb->LoadFile(docFilePath, 0);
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
    const QString s = d->Rtb->TextRTF();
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
