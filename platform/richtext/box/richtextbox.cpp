#include "richtext/box/richtextbox.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "core/automationerror.h"
#include "core/conversions.h"
#include "core/cp1252.h"
#include "core/variants.h"
#include "forms/mousecodes.h"
#include "forms/windowhandles.h"
#include "richtext/box/boxeditor.h"
#include "richtext/box/zoomstage.h"
#include "richtext/boxlines.h"
#include "richtext/boxpositions.h"
#include "richtext/fontobject.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"
#include "richtext/selectionformats.h"
#include "richtext/textformats.h"
#include "richtext/textpieces.h"
#include "richtext/textsearch.h"
#include "richtext/virtualkeys.h"
#include "system/filelayer.h"

namespace ctl {

namespace {

[[noreturn]] void invalidValue()
{
    raiseError(380, QStringLiteral("Invalid property value"));
}

// The character code a key carries, as KeyPress gives it; 0 for a key without one.
short asciiOf(const QKeyEvent *event)
{
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0) != QChar(0x7F)) {
        const QChar ch = text.at(0);
        const int ansi = unicodeToCp1252(ch.unicode());
        return short(ansi >= 0 ? ansi : ch.unicode());
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    if ((event->modifiers() & Qt::ControlModifier) && event->key() >= Qt::Key_A &&
        event->key() <= Qt::Key_Z)
        return short(event->key() - Qt::Key_A + 1);
    return 0;
}

// The key and text of a key event that carries the character `ascii` instead.
std::pair<int, QString> keyOfAscii(short ascii)
{
    switch (ascii) {
    case 8:
        return {Qt::Key_Backspace, QStringLiteral("\b")};
    case 9:
        return {Qt::Key_Tab, QStringLiteral("\t")};
    case 13:
        return {Qt::Key_Return, QStringLiteral("\r")};
    case 27:
        return {Qt::Key_Escape, QString(QChar(27))};
    default:
        break;
    }
    const char16_t ch = (ascii >= 0 && ascii < 256)
                            ? cp1252ToUnicode(static_cast<unsigned char>(ascii))
                            : char16_t(static_cast<unsigned short>(ascii));
    return {Qt::Key_unknown, QString(QChar(ch))};
}

} // namespace

RichTextBox::RichTextBox(QWidget *parent) : QFrame(parent), m_handle(ctl::windowHandle(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_editor = new BoxEditor(this);
    m_undoKinds = new UndoKinds(m_editor->document());
    m_editor->setUndoKinds(m_undoKinds);
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setTabChangesFocus(false);
    m_editor->setContextMenuPolicy(Qt::NoContextMenu);
    layout->addWidget(m_editor);
    setFocusProxy(m_editor);

    m_ownFont = new FontObject(QApplication::font(), this);
    setFont(m_ownFont);
    setBorderStyle(m_borderStyle);
    applyPalette();
    applyEditable();

    m_editor->installEventFilter(this);
    m_editor->viewport()->installEventFilter(this);
    QTextDocument *doc = m_editor->document();
    connect(doc, &QTextDocument::contentsChanged, this, [this] {
        if (!m_holdChange)
            emit Change();
    });
    connect(doc, &QTextDocument::undoCommandAdded, this, [this] {
        if (!(m_textMode & MultiLevelUndo))
            m_undoFloor = document()->availableUndoSteps() - 1;
    });
    connect(m_editor, &QTextEdit::cursorPositionChanged, this, &RichTextBox::noteSelection);
    connect(m_editor, &QTextEdit::selectionChanged, this, &RichTextBox::noteSelection);
    connect(m_editor->verticalScrollBar(), &QScrollBar::valueChanged, this, &RichTextBox::VScroll);
    connect(m_editor->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &RichTextBox::HScroll);
    m_lastAnchor = m_lastPosition = 0;
}

RichTextBox::~RichTextBox()
{
    m_editor->document()->disconnect(this);
    m_editor->disconnect(this);
    m_editor->verticalScrollBar()->disconnect(this);
    m_editor->horizontalScrollBar()->disconnect(this);
    m_editor->removeEventFilter(this);
    m_editor->viewport()->removeEventFilter(this);
    if (m_stage)
        delete m_stage->release();
}

RichTextBox *RichTextBox::fromHandle(int handle)
{
    return qobject_cast<RichTextBox *>(widgetFromHandle(handle));
}

// --- Text and selection ---

QTextCursor RichTextBox::cursor() const
{
    return m_editor->textCursor();
}

void RichTextBox::setCursor(const QTextCursor &cursor)
{
    m_editor->setTextCursor(cursor);
}

QString RichTextBox::Text() const
{
    return BoxPositions::text(document());
}

void RichTextBox::setText(const QString &text)
{
    replaceAll(BoxPositions::fromBoxText(text));
}

void RichTextBox::replaceAll(const QString &documentText)
{
    QTextDocument *doc = document();
    QTextCursor first(doc);
    first.setPosition(std::min(1, doc->characterCount() - 1));
    // The text takes the format of the old text's start, as a text file load does: its font, size
    // and colour, but no picture, table cell, hidden text or highlight of it.
    const QTextCharFormat format = textFormatOf(first.charFormat());
    doc->setUndoRedoEnabled(false);
    QTextCursor all(doc);
    all.beginEditBlock();
    all.select(QTextCursor::Document);
    all.insertText(documentText, format);
    all.setPosition(0);
    all.setBlockCharFormat(format); // the old first paragraph's mark goes too
    all.endEditBlock();
    doc->setUndoRedoEnabled(true);
    m_undoFloor = 0;
    setCursor(QTextCursor(doc));
}

QString RichTextBox::TextRTF() const
{
    return QString::fromLatin1(RtfWriter::write(document()));
}

void RichTextBox::setTextRTF(const QString &rtf)
{
    if (!readRtf(toCp1252(rtf)))
        setText(rtf);
}

QString RichTextBox::SelRTF() const
{
    const QTextCursor c = cursor();
    return QString::fromLatin1(RtfWriter::write(document(), c.selectionStart(), c.selectionEnd()));
}

void RichTextBox::setSelRTF(const QString &rtf)
{
    UndoKinds::Scope scope(*m_undoKinds, UndoKind::Unknown);
    QTextCursor c = cursor();
    if (!RtfReader::insert(toCp1252(rtf), c))
        c.insertText(BoxPositions::fromBoxText(rtf));
    setCursor(c);
}

QString RichTextBox::SelText() const
{
    const QTextCursor c = cursor();
    return BoxPositions::text(document(), c.selectionStart(), c.selectionEnd());
}

void RichTextBox::setSelText(const QString &text)
{
    UndoKinds::Scope scope(*m_undoKinds, UndoKind::Unknown);
    QTextCursor c = cursor();
    c.insertText(BoxPositions::fromBoxText(text));
    setCursor(c);
}

int RichTextBox::SelStart() const
{
    return BoxPositions::toBox(document(), cursor().selectionStart());
}

void RichTextBox::setSelStart(int position)
{
    if (position < 0)
        invalidValue();
    QTextCursor c = cursor();
    c.setPosition(BoxPositions::toDocument(document(), position));
    setCursor(c);
}

int RichTextBox::SelLength() const
{
    const QTextCursor c = cursor();
    return BoxPositions::toBox(document(), c.selectionEnd()) -
           BoxPositions::toBox(document(), c.selectionStart());
}

void RichTextBox::setSelLength(int length)
{
    if (length < 0)
        invalidValue();
    QTextCursor c = cursor();
    const int start = c.selectionStart();
    const int end =
        BoxPositions::toDocument(document(), BoxPositions::toBox(document(), start) + length);
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    setCursor(c);
}

// --- Selection formats ---

QVariant RichTextBox::charEffect(std::uint32_t bit) const
{
    const CharFormat c = charFormat();
    if (!(c.mask & bit))
        return nullVariant();
    return (c.effects & bit) != 0;
}

void RichTextBox::setCharEffect(std::uint32_t bit, const QVariant &on)
{
    CharFormat c;
    c.mask = bit;
    c.effects = toBool(on) ? bit : 0;
    setCharFormat(c);
}

QVariant RichTextBox::SelBold() const
{
    return charEffect(CharFormat::Bold);
}
void RichTextBox::setSelBold(const QVariant &on)
{
    setCharEffect(CharFormat::Bold, on);
}
QVariant RichTextBox::SelItalic() const
{
    return charEffect(CharFormat::Italic);
}
void RichTextBox::setSelItalic(const QVariant &on)
{
    setCharEffect(CharFormat::Italic, on);
}
QVariant RichTextBox::SelStrikeThru() const
{
    return charEffect(CharFormat::StrikeOut);
}
void RichTextBox::setSelStrikeThru(const QVariant &on)
{
    setCharEffect(CharFormat::StrikeOut, on);
}
QVariant RichTextBox::SelUnderline() const
{
    return charEffect(CharFormat::Underline);
}
void RichTextBox::setSelUnderline(const QVariant &on)
{
    setCharEffect(CharFormat::Underline, on);
}

QVariant RichTextBox::SelColor() const
{
    const CharFormat c = charFormat();
    if (!(c.mask & CharFormat::Color))
        return nullVariant();
    if (c.effects & CharFormat::AutoColor)
        return int(oleFromColor(m_editor->palette().color(QPalette::Text)));
    return int(c.textColor);
}

void RichTextBox::setSelColor(const QVariant &color)
{
    CharFormat c;
    c.mask = CharFormat::Color;
    c.textColor = std::uint32_t(toInt32(color));
    setCharFormat(c);
}

QVariant RichTextBox::SelFontName() const
{
    const CharFormat c = charFormat();
    return (c.mask & CharFormat::Face) ? QVariant(c.faceName) : nullVariant();
}

void RichTextBox::setSelFontName(const QVariant &name)
{
    CharFormat c;
    c.mask = CharFormat::Face;
    c.faceName = toText(name);
    setCharFormat(c);
}

QVariant RichTextBox::SelFontSize() const
{
    const CharFormat c = charFormat();
    return (c.mask & CharFormat::Size) ? QVariant(c.height / 20.0) : nullVariant();
}

void RichTextBox::setSelFontSize(const QVariant &points)
{
    const double size = toDouble(points);
    if (!(size > 0 && size < 1640))
        invalidValue();
    CharFormat c;
    c.mask = CharFormat::Size;
    c.height = int(std::lround(size * 20));
    setCharFormat(c);
}

QVariant RichTextBox::paraField(std::uint32_t bit, int ParaFormat::*field) const
{
    const ParaFormat p = paraFormat();
    return (p.mask & bit) ? QVariant(p.*field) : nullVariant();
}

void RichTextBox::setParaField(std::uint32_t bit, int ParaFormat::*field, const QVariant &twips)
{
    ParaFormat p;
    p.mask = bit;
    p.*field = toInt32(twips);
    setParaFormat(p);
}

QVariant RichTextBox::SelAlignment() const
{
    const ParaFormat p = paraFormat();
    return (p.mask & ParaFormat::Alignment) ? QVariant(short(p.alignment - 1)) : nullVariant();
}

void RichTextBox::setSelAlignment(const QVariant &alignment)
{
    const int value = toInt16(alignment);
    if (value < 0 || value > 3)
        invalidValue();
    ParaFormat p;
    p.mask = ParaFormat::Alignment;
    p.alignment = std::int16_t(value + 1);
    setParaFormat(p);
}

QVariant RichTextBox::SelIndent() const
{
    return paraField(ParaFormat::StartIndent, &ParaFormat::startIndent);
}

void RichTextBox::setSelIndent(const QVariant &twips)
{
    setParaField(ParaFormat::StartIndent, &ParaFormat::startIndent, twips);
}

QVariant RichTextBox::SelHangingIndent() const
{
    return paraField(ParaFormat::Offset, &ParaFormat::offset);
}

void RichTextBox::setSelHangingIndent(const QVariant &twips)
{
    setParaField(ParaFormat::Offset, &ParaFormat::offset, twips);
}

QVariant RichTextBox::SelRightIndent() const
{
    return paraField(ParaFormat::RightIndent, &ParaFormat::rightIndent);
}

void RichTextBox::setSelRightIndent(const QVariant &twips)
{
    setParaField(ParaFormat::RightIndent, &ParaFormat::rightIndent, twips);
}

QVariant RichTextBox::SelBullet() const
{
    const ParaFormat p = paraFormat();
    if (!(p.mask & ParaFormat::Numbering))
        return nullVariant();
    return p.numbering == ParaFormat::Bullet;
}

void RichTextBox::setSelBullet(const QVariant &on)
{
    ParaFormat p;
    p.mask = ParaFormat::Numbering;
    p.numbering = toBool(on) ? ParaFormat::Bullet : ParaFormat::NoNumbering;
    if (p.numbering == ParaFormat::Bullet && m_bulletIndent != 0) {
        p.mask |= ParaFormat::Offset;
        p.offset = int(std::lround(m_bulletIndent));
    }
    setParaFormat(p);
}

QVariant RichTextBox::SelTabCount() const
{
    const ParaFormat p = paraFormat();
    return (p.mask & ParaFormat::TabStops) ? QVariant(short(p.tabCount)) : nullVariant();
}

void RichTextBox::setSelTabCount(const QVariant &count)
{
    const int n = toInt16(count);
    if (n < 0 || n > ParaFormat::MaxTabStops)
        invalidValue();
    ParaFormat p = paraFormat();
    std::fill(p.tabs.begin() + std::min<int>(p.tabCount, n), p.tabs.end(), 0);
    p.mask = ParaFormat::TabStops;
    p.tabCount = std::int16_t(n);
    setParaFormat(p);
}

QVariant RichTextBox::SelTabs(short index) const
{
    const ParaFormat p = paraFormat();
    if (!(p.mask & ParaFormat::TabStops))
        return nullVariant();
    if (index < 0 || index >= p.tabCount)
        raiseError(381, QStringLiteral("Invalid property array index"));
    return p.tabs[index];
}

void RichTextBox::let_SelTabs(short index, const QVariant &twips)
{
    ParaFormat p = paraFormat();
    if (index < 0 || index >= p.tabCount)
        raiseError(381, QStringLiteral("Invalid property array index"));
    p.tabs[index] = toInt32(twips);
    p.mask = ParaFormat::TabStops;
    setParaFormat(p);
}

// --- The box ---

FontObject *RichTextBox::Font() const
{
    return m_font.data();
}

void RichTextBox::setFont(FontObject *font)
{
    if (!font)
        raiseError(91, QStringLiteral("Object variable or With block variable not set"));
    if (m_font)
        m_font->disconnect(this);
    m_font = font;
    connect(font, &FontObject::changed, this, &RichTextBox::applyFont);
    if (font != m_ownFont)
        connect(font, &QObject::destroyed, this, [this] {
            // The shared object is gone: keep its look with an object of our own.
            m_ownFont->setFont(m_editor->font());
            setFont(m_ownFont);
        });
    applyFont();
}

void RichTextBox::applyFont()
{
    m_editor->setFont(m_font->font());
}

void RichTextBox::setBackColor(uint color)
{
    m_backColor = color;
    applyPalette();
}

void RichTextBox::setHideSelection(bool hide)
{
    m_hideSelection = hide;
    applyPalette();
}

void RichTextBox::applyPalette()
{
    QPalette palette = QApplication::palette(m_editor);
    const QColor base = colorFromOle(m_backColor);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, base);
    if (m_hideSelection) {
        // Unfocused, the selection is not drawn.
        palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::transparent);
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         palette.color(QPalette::Inactive, QPalette::Text));
    }
    m_editor->setPalette(palette);
}

void RichTextBox::setLocked(bool locked)
{
    m_locked = locked;
    applyEditable();
}

void RichTextBox::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    applyEditable();
}

void RichTextBox::applyEditable()
{
    const bool readOnly = m_locked || m_readOnly;
    m_editor->setReadOnly(readOnly);
    m_editor->setTextInteractionFlags(readOnly
                                          ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                          : Qt::TextEditorInteraction);
}

void RichTextBox::setBorderStyle(short style)
{
    if (style != 0 && style != 1)
        invalidValue();
    m_borderStyle = style;
    setFrameStyle(style ? QFrame::StyledPanel | QFrame::Sunken : QFrame::NoFrame);
}

void RichTextBox::setRightMargin(float twips)
{
    m_rightMargin = twips;
    m_wrap = twips > 0 ? Wrap::AtWidth : Wrap::AtWindow;
    m_targetWidth = int(std::lround(twips));
    applyWrap();
}

void RichTextBox::setAutoVerbMenu(bool on)
{
    m_autoVerbMenu = on;
    m_editor->setContextMenuPolicy(on ? Qt::DefaultContextMenu : Qt::NoContextMenu);
}

// --- Container members ---

double RichTextBox::Left() const
{
    return twipsFromPixelsX(x());
}
void RichTextBox::setLeft(double twips)
{
    QFrame::move(pixelsFromTwipsX(twips), y());
}
double RichTextBox::Top() const
{
    return twipsFromPixelsY(y());
}
void RichTextBox::setTop(double twips)
{
    QFrame::move(x(), pixelsFromTwipsY(twips));
}
double RichTextBox::Width() const
{
    return twipsFromPixelsX(width());
}
void RichTextBox::setWidth(double twips)
{
    resize(pixelsFromTwipsX(twips), height());
}
double RichTextBox::Height() const
{
    return twipsFromPixelsY(height());
}
void RichTextBox::setHeight(double twips)
{
    resize(width(), pixelsFromTwipsY(twips));
}

void RichTextBox::SetFocus()
{
    setFocus();
}

void RichTextBox::Move(double Left, const QVariant &Top, const QVariant &Width,
                       const QVariant &Height)
{
    setLeft(Left);
    if (!isMissing(Top))
        setTop(toDouble(Top));
    if (!isMissing(Width))
        setWidth(toDouble(Width));
    if (!isMissing(Height))
        setHeight(toDouble(Height));
}

// --- Methods ---

int RichTextBox::GetLineFromChar(int CharPos) const
{
    return BoxLines::lineOf(document(), BoxPositions::toDocument(document(), CharPos));
}

int RichTextBox::Find(const QString &String, const QVariant &Start, const QVariant &End,
                      const QVariant &Options)
{
    const QString text = Text();
    const int start = isMissing(Start) ? SelStart() : toInt32(Start);
    int end = isMissing(End) ? -1 : toInt32(End);
    if (end < 0 || end > text.size())
        end = int(text.size());
    const int options = isMissing(Options) ? 0 : toInt32(Options);
    const int at =
        TextSearch::find(text, String, start, end, options & WholeWord, options & MatchCase);
    if (at >= 0 && !(options & NoHighlight)) {
        QTextCursor c = cursor();
        c.setPosition(BoxPositions::toDocument(document(), at));
        c.setPosition(BoxPositions::toDocument(document(), at + int(String.size())),
                      QTextCursor::KeepAnchor);
        setCursor(c);
    }
    return at;
}

void RichTextBox::Span(const QString &CharacterSet, const QVariant &Forward, const QVariant &Negate)
{
    const bool forward = isMissing(Forward) || toBool(Forward);
    const bool negate = !isMissing(Negate) && toBool(Negate);
    const QString text = Text();
    int start = SelStart();
    int end = start + SelLength();
    if (forward)
        end = TextSearch::span(text, end, CharacterSet, true, negate);
    else
        start = TextSearch::span(text, start, CharacterSet, false, negate);
    QTextCursor c = cursor();
    c.setPosition(BoxPositions::toDocument(document(), start));
    c.setPosition(BoxPositions::toDocument(document(), end), QTextCursor::KeepAnchor);
    setCursor(c);
}

void RichTextBox::UpTo(const QString &CharacterSet, const QVariant &Forward, const QVariant &Negate)
{
    const bool forward = isMissing(Forward) || toBool(Forward);
    const bool negate = !isMissing(Negate) && toBool(Negate);
    const QString text = Text();
    const int from = forward ? SelStart() + SelLength() : SelStart();
    // Moving over what is not wanted stops at the first character that is.
    const int to = TextSearch::span(text, from, CharacterSet, forward, !negate);
    QTextCursor c = cursor();
    c.setPosition(BoxPositions::toDocument(document(), to));
    setCursor(c);
}

void RichTextBox::LoadFile(const QString &Path, const QVariant &FileType)
{
    const int type = isMissing(FileType) ? int(RtfFile) : int(toInt16(FileType));
    if (type != RtfFile && type != TextFile)
        invalidValue();
    if (!QFileInfo::exists(Path))
        raiseError(53, QStringLiteral("File not found"));
    if (type == TextFile) {
        loadTextFile(Path);
        m_fileName = Path;
        return;
    }
    // Read whole before the document changes: a file that cannot be read, or keeps changing
    // while it is read, leaves the box as it was.
    QByteArray bytes;
    QString reason;
    if (const FileLayer::ReadResult read =
            FileLayer::readBounded(Path, &bytes, FileLayer::kDocumentSizeLimit, &reason);
        read != FileLayer::ReadResult::Read)
        raiseError(75, FileLayer::loadFailure(read, reason));
    loadRtfFile(Path, bytes);
}

void RichTextBox::loadRtfFile(const QString &path, QByteArrayView rtf)
{
    if (!readRtf(rtf))
        raiseError(321, QStringLiteral("Invalid file format"));
    m_textEncoding = TextFile::Encoding::Windows1252;
    m_fileName = path;
}

bool RichTextBox::readRtf(QByteArrayView rtf)
{
    if (!RtfReader::isRtf(rtf))
        return false;
    // The box's document is emptied first, the editor's cursor still in it: Change tells the
    // empty document, and the cursor leaves no place in old text. While the text comes in, the
    // cursor lies in a document of its own: in the box's, the insertions would push it (anchor
    // and all) to the end of the new text, and placing it at the start afterwards would have the
    // editor find the place it leaves on the screen, laying the whole text out to do so. The
    // reading's own reports are held until the cursor is back, so that every handler works on
    // the box's selection: Change for the full document, then SelChange for the caret.
    QTextDocument *doc = document();
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    doc->clear();
    doc->setUndoRedoEnabled(undo);
    {
        const QScopedValueRollback holdChange(m_holdChange, true);
        const QScopedValueRollback holdSelection(m_holdSelection, true);
        QTextDocument aside;
        setCursor(QTextCursor(&aside));
        const auto back = qScopeGuard([&] { setCursor(QTextCursor(doc)); }); // before `aside` goes
        RtfReader::read(rtf, doc);
    }
    m_undoFloor = 0;
    caretToLoadedStart();
    emit Change();
    noteSelection();
    return true;
}

void RichTextBox::caretToLoadedStart()
{
    const QScopedValueRollback holdSelection(m_holdSelection, true);
    setCursor(QTextCursor(document()));
    m_lastAnchor = m_lastPosition = -1; // the text is new even where the caret's place is not
}

// A text file goes into the document piece by piece: read whole, its bytes, its text and the
// document's copy of it would all be alive at once, several times the file's size. A first pass
// over the file chooses its encoding, the second decodes each piece, checked against the first,
// and adds it to the document after the old text, which stays until the whole file has been read
// unchanged: then the old text goes, and the new one takes its place at the start. A load that
// fails drops what it added, so the box keeps its text, its selection and its modified state (not
// its undo steps, which a load never keeps). The text comes in inside one edit that replaces
// everything, so that the new text is laid out step by step as it is shown rather than all at
// once here.
void RichTextBox::loadTextFile(const QString &path)
{
    QTextDocument *doc = document();
    QTextCursor first(doc);
    first.setPosition(std::min(1, doc->characterCount() - 1));
    // The text takes the format of the old text's start, but no picture, list or table of it.
    const QTextCharFormat format = textFormatOf(first.charFormat());
    const QTextBlockFormat blockFormat = paragraphFormatOutsideLists(first.blockFormat());
    const int anchor = cursor().anchor();
    const int position = cursor().position();
    const bool modified = doc->isModified();

    TextPieceDecoder decoder;
    QString text;
    bool afterCr = false;
    QTextCursor at;   // the end of the new text
    int newStart = 0; // where it starts, after the old text and a paragraph break
    const auto dropNew = [&] {
        if (at.isNull())
            return;
        at.setPosition(newStart - 1);
        at.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        at.removeSelectedText();
    };
    const auto startNew = [&] {
        if (!at.isNull())
            return;
        doc->setUndoRedoEnabled(false);
        at = QTextCursor(doc);
        at.beginEditBlock();
        at.movePosition(QTextCursor::End);
        at.insertBlock(blockFormat, format);
        newStart = at.position();
    };
    // The document's own reports are held: it tells Change once the new text has replaced the
    // old, and not at all when the load fails.
    const bool held = m_holdChange;
    m_holdChange = true;
    auto release = qScopeGuard([&] { m_holdChange = held; });
    QString reason;
    const FileLayer::ReadResult read = FileLayer::readPieces(
        path, FileLayer::kDocumentSizeLimit, 2,
        [&](int pass, QByteArrayView piece) {
            if (pass == FileLayer::kStartOver) {
                // Written over while it was read: what came of it goes, and the file comes anew.
                decoder = TextPieceDecoder();
                afterCr = false;
                if (!at.isNull()) {
                    dropNew();
                    at.insertBlock(blockFormat, format);
                }
                return;
            }
            if (pass == 0) {
                decoder.scan(piece);
                return;
            }
            startNew();
            text.truncate(0);
            decoder.decode(piece, &text);
            text.truncate(BoxPositions::fromBoxTextInPlace(text.data(), text.size(), &afterCr));
            at.insertText(text, format);
        },
        &reason);
    if (read != FileLayer::ReadResult::Read) {
        // Nothing of the file stays: the old text, its selection and its modified state are back.
        if (!at.isNull()) {
            dropNew();
            {
                const QScopedValueRollback holdSelection(m_holdSelection, true);
                QTextCursor back(doc);
                back.setPosition(anchor);
                back.setPosition(position, QTextCursor::KeepAnchor);
                setCursor(back);
            }
            at.endEditBlock();
            doc->setUndoRedoEnabled(true);
            doc->setModified(modified);
            m_undoFloor = 0;
        }
        raiseError(75, FileLayer::loadFailure(read, reason));
    }
    startNew(); // an empty file empties the box
    // The old text goes, up to the paragraph break before the new one: the new text's first
    // paragraph, which has the old first paragraph's format, takes its place at the start.
    at.setPosition(0);
    at.setPosition(newStart, QTextCursor::KeepAnchor);
    at.removeSelectedText();
    at.setBlockCharFormat(format); // the old first paragraph's mark goes too
    // The caret goes to the start before the edit ends: until then nothing of the new text is
    // laid out, and moving the caret from the end would lay all of it out at once.
    caretToLoadedStart();
    // The layout takes the edit as a change in the middle of the document and would lay the
    // whole new text out at once; with a null page size (0 by 0, not Qt's invalid size, which it
    // lays out as lines of one character) it lets the edit pass, and the page size given back has
    // it lay out the document anew, from the top, as it is shown. A box that has never been
    // shown has a null page size still: nothing of the text is laid out until it is shown.
    const QSizeF pageSize = doc->pageSize();
    doc->setPageSize(QSizeF(0, 0));
    at.endEditBlock();
    doc->setPageSize(pageSize);
    doc->setUndoRedoEnabled(true);
    m_undoFloor = 0;
    m_textEncoding = decoder.encoding();
    release.dismiss();
    m_holdChange = held;
    if (!held)
        emit Change();
    noteSelection(); // once the lines of the new text can be counted
}

void RichTextBox::SaveFile(const QString &Path, const QVariant &FileType)
{
    const int type = isMissing(FileType) ? int(RtfFile) : int(toInt16(FileType));
    if (type != RtfFile && type != TextFile)
        invalidValue();
    const QByteArray bytes = fileBytes(RichTextBox::FileType(type), m_textEncoding);
    // Through the file layer: the old file stays whole when the write fails, and the error
    // tells the system's reason (a full disk, a read-only file).
    QString reason;
    if (!FileLayer::writeFile(Path, bytes, &reason))
        raiseError(75, reason);
}

QByteArray RichTextBox::fileBytes(FileType type, TextFile::Encoding encoding) const
{
    // A text written with a substitute for a character would not be the box's text: refused
    // before any file is touched. The writers find such a character as they make the bytes.
    QString refused;
    QByteArray bytes;
    if (type == RtfFile) {
        int loneHalf = -1;
        bytes = RtfWriter::writeFile(document(), &loneHalf);
        if (loneHalf >= 0)
            refused = TextFile::loneHalfRefusal(BoxPositions::toBox(document(), loneHalf),
                                                document()->characterAt(loneHalf));
    } else {
        // Made from the document's paragraphs as they are, not from a copy of its whole text.
        bytes = TextFile::encode(
            [this](const std::function<bool(QStringView)> &take) {
                BoxPositions::forEachRun(document(), take);
            },
            BoxPositions::length(document()), encoding, &refused);
    }
    if (!refused.isEmpty())
        raiseError(5, refused);
    return bytes;
}

void RichTextBox::Refresh()
{
    m_editor->viewport()->update();
    update();
}

// --- Window messages ---

void RichTextBox::undo()
{
    if (canUndo())
        m_editor->undo();
}

bool RichTextBox::canUndo() const
{
    const int steps = document()->availableUndoSteps();
    return (m_textMode & MultiLevelUndo) ? steps > 0 : steps > m_undoFloor;
}

void RichTextBox::redo()
{
    m_editor->redo();
}

bool RichTextBox::canRedo() const
{
    return document()->isRedoAvailable();
}

UndoKind RichTextBox::undoKind() const
{
    return canUndo() ? m_undoKinds->undoKind() : UndoKind::Unknown;
}

UndoKind RichTextBox::redoKind() const
{
    return m_undoKinds->redoKind();
}

bool RichTextBox::setTextMode(int mode)
{
    if (!document()->isEmpty())
        return false;
    if (((mode & PlainText) && (mode & RichText)) ||
        ((mode & SingleLevelUndo) && (mode & MultiLevelUndo)) ||
        ((mode & SingleCodePage) && (mode & MultiCodePage)))
        return false;
    m_textMode = mode;
    m_undoFloor = (mode & MultiLevelUndo) ? 0 : document()->availableUndoSteps();
    return true;
}

bool RichTextBox::canPaste() const
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && m_editor->canInsert(data);
}

void RichTextBox::cut()
{
    UndoKinds::Scope scope(*m_undoKinds, UndoKind::Cut);
    m_editor->cut();
}

void RichTextBox::copy()
{
    m_editor->copy();
}

void RichTextBox::paste()
{
    UndoKinds::Scope scope(*m_undoKinds, UndoKind::Paste);
    m_editor->paste();
}

void RichTextBox::pasteSpecial(int clipboardFormat)
{
    (void)clipboardFormat; // the best format available is always taken
    paste();
}

void RichTextBox::clear()
{
    if (m_editor->isReadOnly())
        return;
    UndoKinds::Scope scope(*m_undoKinds, UndoKind::Delete);
    QTextCursor c = cursor();
    c.removeSelectedText();
    setCursor(c);
}

int RichTextBox::firstVisibleLine() const
{
    return BoxLines::lineOf(document(), m_editor->cursorForPosition(QPoint(1, 1)).position());
}

int RichTextBox::lineFromChar(int position) const
{
    const int at =
        position < 0 ? cursor().selectionStart() : BoxPositions::toDocument(document(), position);
    return BoxLines::lineOf(document(), at);
}

int RichTextBox::lineIndex(int line) const
{
    if (line < 0)
        line = BoxLines::lineOf(document(), cursor().position());
    const int start = BoxLines::start(document(), line);
    return start < 0 ? -1 : BoxPositions::toBox(document(), start);
}

int RichTextBox::lineLength(int position) const
{
    const int at =
        position < 0 ? cursor().position() : BoxPositions::toDocument(document(), position);
    return BoxLines::length(document(), at);
}

int RichTextBox::lineCount() const
{
    return BoxLines::count(document());
}

int RichTextBox::textLength() const
{
    return BoxPositions::length(document());
}

bool RichTextBox::setTargetDevice(std::intptr_t device, int lineWidth)
{
    (void)device; // lines are laid out with the screen's metrics whatever the device
    m_wrap = lineWidth <= 0 ? Wrap::AtWindow : lineWidth == 1 ? Wrap::None : Wrap::AtWidth;
    m_targetWidth = m_wrap == Wrap::AtWidth ? lineWidth : 0;
    applyWrap();
    return true;
}

void RichTextBox::applyWrap()
{
    switch (m_wrap) {
    case Wrap::AtWindow:
        m_editor->setLineWrapMode(QTextEdit::WidgetWidth);
        break;
    case Wrap::None:
        m_editor->setLineWrapMode(QTextEdit::NoWrap);
        break;
    case Wrap::AtWidth:
        m_editor->setLineWrapMode(QTextEdit::FixedPixelWidth);
        m_editor->setLineWrapColumnOrWidth(int(std::lround(m_targetWidth / twipsPerPixelX())));
        break;
    }
}

bool RichTextBox::setZoom(int numerator, int denominator)
{
    const bool off = numerator == 0 && denominator == 0;
    if (!off) {
        if (numerator <= 0 || denominator <= 0)
            return false;
        const double ratio = double(numerator) / denominator;
        if (ratio <= 1.0 / 64 || ratio >= 64)
            return false;
    }
    m_zoomNumerator = numerator;
    m_zoomDenominator = denominator;
    const qreal factor = off ? 1.0 : qreal(numerator) / denominator;
    const bool focused = m_editor->hasFocus();
    auto *boxLayout = static_cast<QVBoxLayout *>(layout());
    if (factor == 1.0) {
        if (m_stage) {
            QTextEdit *editor = m_stage->release();
            delete m_stage;
            m_stage = nullptr;
            editor->setParent(this);
            boxLayout->addWidget(editor);
            editor->show();
            setFocusProxy(editor);
        }
    } else {
        if (!m_stage) {
            boxLayout->removeWidget(m_editor);
            m_stage = new ZoomStage(this);
            boxLayout->addWidget(m_stage);
            setFocusProxy(m_stage);
        }
        m_stage->stage(m_editor, factor);
        m_stage->show();
    }
    if (focused)
        setFocus();
    return true;
}

ParaFormat RichTextBox::paraFormat() const
{
    return SelectionFormats::paragraph(cursor());
}

bool RichTextBox::setParaFormat(const ParaFormat &format)
{
    QTextCursor c = cursor();
    return SelectionFormats::setParagraph(c, format);
}

CharFormat RichTextBox::charFormat() const
{
    return SelectionFormats::character(cursor(), document()->defaultFont());
}

bool RichTextBox::setCharFormat(const CharFormat &format)
{
    QTextCursor c = cursor();
    SelectionFormats::setCharacter(c, format);
    if (!c.hasSelection())
        setCursor(c);
    return true;
}

bool RichTextBox::setTypographyOptions(int options, int mask)
{
    (void)options;
    (void)mask;
    return true;
}

QTextDocument *RichTextBox::document() const
{
    return m_editor->document();
}

QWidget *RichTextBox::editor() const
{
    return m_editor;
}

// --- Events ---

void RichTextBox::noteSelection()
{
    if (m_holdSelection)
        return;
    const QTextCursor c = cursor();
    if (c.anchor() == m_lastAnchor && c.position() == m_lastPosition)
        return;
    m_lastAnchor = c.anchor();
    m_lastPosition = c.position();
    emit SelChange();
}

bool RichTextBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && !m_forwardingKey &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return filterKey(static_cast<QKeyEvent *>(event));
    if (watched == m_editor->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return filterMouse(static_cast<QMouseEvent *>(event));
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

bool RichTextBox::filterKey(QKeyEvent *event)
{
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    short shift = shiftCode(event->modifiers());
    const short virtualKey = short(VirtualKeys::fromQt(event->key(), keypad));
    short code = virtualKey;
    if (event->type() == QEvent::KeyRelease) {
        if (event->isAutoRepeat())
            return false;
        emit KeyUp(code, shift);
        return virtualKey != 0 && code == 0;
    }
    emit KeyDown(code, shift);
    if (virtualKey != 0 && code == 0)
        return true;
    const short original = asciiOf(event);
    short ascii = original;
    if (original != 0) {
        emit KeyPress(ascii);
        if (ascii == 0)
            return true;
    }
    if (code == virtualKey && ascii == original)
        return false;
    int key = code == virtualKey ? event->key() : VirtualKeys::toQt(code);
    QString text = event->text();
    if (ascii != original)
        std::tie(key, text) = keyOfAscii(ascii);
    QKeyEvent replaced(event->type(), key, event->modifiers(), text, event->isAutoRepeat(),
                       event->count());
    m_forwardingKey = true;
    QCoreApplication::sendEvent(m_editor, &replaced);
    m_forwardingKey = false;
    return true;
}

QPointF RichTextBox::boxPoint(const QPointF &viewportPoint) const
{
    if (m_stage)
        return QPointF(m_stage->mapTo(this, QPoint(0, 0))) +
               m_stage->mapFromEditorViewport(viewportPoint);
    return QPointF(m_editor->viewport()->mapTo(this, QPoint(0, 0))) + viewportPoint;
}

bool RichTextBox::filterMouse(QMouseEvent *event)
{
    const QPointF at = boxPoint(event->position());
    float x = float(twipsFromPixelsX(at.x()));
    float y = float(twipsFromPixelsY(at.y()));
    short shift = shiftCode(event->modifiers());
    short button = mouseButtonCode(
        event->type() == QEvent::MouseMove ? event->buttons() : Qt::MouseButtons(event->button()));
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_pressed = true;
        emit MouseDown(button, shift, x, y);
        break;
    case QEvent::MouseMove:
        emit MouseMove(button, shift, x, y);
        break;
    case QEvent::MouseButtonRelease:
        emit MouseUp(button, shift, x, y);
        if (std::exchange(m_pressed, false) && event->button() == Qt::LeftButton)
            emit Click();
        break;
    case QEvent::MouseButtonDblClick:
        m_pressed = false;
        emit DblClick();
        break;
    default:
        break;
    }
    return false;
}

} // namespace ctl
