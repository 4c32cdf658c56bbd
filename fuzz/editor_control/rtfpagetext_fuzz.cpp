// Reads any bytes as the source of an RTF document: its header and footer groups wherever they
// open, its page words, and the page block placed into it. Nothing may crash or hang, the page
// fields stay within their words' limits, and placing the block adds the block and nothing
// else.
#include <cstdint>

#include "core/automationerror.h"
#include "fuzzcheck.h"
#include "rtfpagetext.h"

using fuzzsupport::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = QString::fromLatin1(bytes);

    HdrFtrPara line;
    for (const char *opener : {"{\\header ", "{\\footer "}) {
        const qsizetype at = rtfpagetext::find(text, QLatin1StringView(opener));
        check(at == rtfpagetext::find(QLatin1StringView(bytes), QLatin1StringView(opener)),
              "the 8-bit and the text search disagree");
        rtfpagetext::readHeaderFooter(text, at, line, QStringLiteral("nom"));
    }
    rtfpagetext::readHeaderFooter(text, 1, line, QStringLiteral("nom"));
    check(line.FontSize >= 0, "a negative size");

    docParam doc;
    rtfpagetext::readPageWords(text, doc);
    check(doc.PaperWidth >= 1000 && doc.PaperLength >= 1000 && doc.PaperSize >= 1 &&
              doc.DefTabWidth >= 560,
          "a page field below its limit");
    check(doc.Orientation == 1 || doc.Orientation == 2, "an orientation that is none");

    try {
        const QString saved = rtfpagetext::withPageBlock(text, doc);
        const qsizetype added = saved.size() - text.size();
        const qsizetype block = rtfpagetext::pageBlock(doc).size();
        check(added == block || added == block + 2, "the block is not all that was added");
    } catch (const ctl::AutomationError &) {
        check(!text.contains(QLatin1String("\\pard"), Qt::CaseInsensitive),
              "refused although the text has a paragraph");
    }
    return 0;
}
