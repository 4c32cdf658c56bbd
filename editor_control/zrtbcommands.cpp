#include <QTextCursor>
#include <QTextEdit>

#include "core/conversions.h"
#include "core/variants.h"
#include "richtext/box/richtextbox.h"
#include "skiponfailure.h"
#include "zrtb.h"
#include "zrtbstate.h"

namespace {

// Words end at these characters, sentences at the last three of them.
const QString kWordDelimiters = QStringLiteral(" ,;:.?!\r\n");
const QString kSentenceDelimiters = QStringLiteral(".?!");

// Words of a proper-case text are separated by these characters alone (a hyphen is none).
bool separatesWords(QChar c)
{
    switch (c.unicode()) {
    case u' ':
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0:
        return true;
    default:
        return false;
    }
}

// Each character mapped on its own, so that the text keeps its length.
template <class Map> QString mapEach(const QString &text, Map map)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = map(i, out.at(i));
    return out;
}

// Selects from the start of the run of non-delimiters before the selection to the end of the
// run after it.
void selectBetween(ctl::RichTextBox *box, const QString &delimiters)
{
    box->Span(delimiters, false, true);
    const int start = box->SelStart();
    box->Span(delimiters, true, true);
    const int end = box->SelStart() + box->SelLength();
    box->setSelStart(start);
    box->setSelLength(end - start);
}

} // namespace

void zRTB::Undo()
{
    d->Rtb->undo();
}
void zRTB::Cut()
{
    d->Rtb->cut();
}
void zRTB::Copy()
{
    d->Rtb->copy();
}
void zRTB::Paste()
{
    d->Rtb->paste();
}
void zRTB::PasteSpecial()
{
    d->Rtb->pasteSpecial(0);
}
void zRTB::Delete()
{
    d->Rtb->clear();
}
bool zRTB::CanUndo()
{
    return d->Rtb->canUndo();
}
bool zRTB::CanPaste()
{
    return d->Rtb->canPaste();
}
bool zRTB::CanCut()
{
    return d->Rtb->SelLength() >= 1;
}
bool zRTB::CanCopy()
{
    return d->Rtb->SelLength() >= 1;
}
void zRTB::Refresh()
{
    d->Rtb->Refresh();
}

void zRTB::SelectAll()
{
    d->Rtb->setSelStart(0);
    d->Rtb->setSelLength(int(d->Rtb->Text().size()));
}

void zRTB::SelectLine()
{
    GetLineText();
}

void zRTB::Selectword()
{
    selectBetween(d->Rtb, kWordDelimiters);
}

void zRTB::SelectSentence()
{
    selectBetween(d->Rtb, kSentenceDelimiters);
}

void zRTB::SelectFirst()
{
    d->Rtb->setSelStart(0);
    d->Rtb->setSelLength(1);
}

void zRTB::UpperCase()
{
    d->Rtb->setSelText(mapEach(d->Rtb->SelText(), [](qsizetype, QChar c) { return c.toUpper(); }));
}

void zRTB::LowerCase()
{
    d->Rtb->setSelText(mapEach(d->Rtb->SelText(), [](qsizetype, QChar c) { return c.toLower(); }));
}

void zRTB::Capitalize()
{
    const QString text = d->Rtb->SelText();
    d->Rtb->setSelText(mapEach(text, [&](qsizetype i, QChar c) {
        return i == 0 || separatesWords(text.at(i - 1)) ? c.toUpper() : c.toLower();
    }));
}

void zRTB::InvertCase()
{
    d->Rtb->setSelText(mapEach(d->Rtb->SelText(), [](qsizetype, QChar c) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            return QChar(u + 32);
        if (u >= u'a' && u <= u'z')
            return QChar(u - 32);
        return c;
    }));
}

// Bullet skips a step that fails and goes on with the next.
QVariant zRTB::Bullet()
{
    ctl::RichTextBox *box = d->Rtb;
    skipOnFailure([&] {
        const QVariant on = box->SelBullet();
        if (ctl::isNull(on) || !on.toBool()) {
            box->setSelBullet(true);
        } else {
            box->setSelBullet(false);
            box->setSelHangingIndent(0);
        }
    });
    skipOnFailure([&] { box->SetFocus(); });
    return {};
}

void zRTB::InsertLineBreak(const QVariant &code)
{
    (void)code;
    ctl::RichTextBox *box = d->Rtb;
    const int p = box->SelStart();
    auto *editor = qobject_cast<QTextEdit *>(box->editor());
    QTextCursor c = editor->textCursor();
    c.setPosition(c.selectionStart());
    c.insertText(QString(QChar::LineSeparator));
    box->setSelStart(p);
}

qint32 zRTB::Find(const QString &bstrString, const QVariant &vStart, const QVariant &vEnd,
                  const QVariant &vOptions)
{
    // A missing start is the text's first character (index 0), a missing end its last one.
    const QVariant start = ctl::isMissing(vStart) ? QVariant::fromValue<short>(0) : vStart;
    const QVariant end = ctl::isMissing(vEnd) ? QVariant::fromValue<short>(-1) : vEnd;
    return d->Rtb->Find(bstrString, start, end, vOptions);
}

void zRTB::Span(const QString &bstrCharacterSet, const QVariant &vForward, const QVariant &vNegate)
{
    d->Rtb->Span(bstrCharacterSet, vForward, vNegate);
}

void zRTB::UpTo(const QString &bstrCharacterSet, const QVariant &vForward, const QVariant &vNegate)
{
    d->Rtb->UpTo(bstrCharacterSet, vForward, vNegate);
}
