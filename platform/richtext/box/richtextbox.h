#pragma once

#include <QByteArrayView>
#include <QFrame>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <cstdint>

#include "controlrt_export.h"
#include "richtext/charformat.h"
#include "richtext/fontobject.h"
#include "richtext/paraformat.h"
#include "richtext/textfile.h"
#include "richtext/undokinds.h"

class QTextDocument;
class QTextCursor;

namespace ctl {

class BoxEditor;
class ZoomStage;

// The rich text box: an editable rich-text document on Qt's text engine, with the members and
// the window messages of the rich text box its clients were written for.
//
// Positions. Every position, length, line index and find result counts a paragraph break as two
// characters (CR LF), as `Text` shows it; `BoxPositions` maps them to document positions.
// Lengths are twips; colours 0x00BBGGRR. A selection getter answers Null (ctl::nullVariant())
// when the selection mixes values.
//
// Published members (properties, methods, events) are the box's own meta-object, so a host can
// drive it by dispatch; the window messages are the plain C++ members further down.
class CONTROLRT_EXPORT RichTextBox : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(QString TextRTF READ TextRTF WRITE setTextRTF)
    Q_PROPERTY(QString SelRTF READ SelRTF WRITE setSelRTF)
    Q_PROPERTY(QString SelText READ SelText WRITE setSelText)
    Q_PROPERTY(int SelStart READ SelStart WRITE setSelStart)
    Q_PROPERTY(int SelLength READ SelLength WRITE setSelLength)
    Q_PROPERTY(QVariant SelBold READ SelBold WRITE setSelBold)
    Q_PROPERTY(QVariant SelItalic READ SelItalic WRITE setSelItalic)
    Q_PROPERTY(QVariant SelStrikeThru READ SelStrikeThru WRITE setSelStrikeThru)
    Q_PROPERTY(QVariant SelUnderline READ SelUnderline WRITE setSelUnderline)
    Q_PROPERTY(QVariant SelBullet READ SelBullet WRITE setSelBullet)
    Q_PROPERTY(QVariant SelColor READ SelColor WRITE setSelColor)
    Q_PROPERTY(QVariant SelFontName READ SelFontName WRITE setSelFontName)
    Q_PROPERTY(QVariant SelFontSize READ SelFontSize WRITE setSelFontSize)
    Q_PROPERTY(QVariant SelAlignment READ SelAlignment WRITE setSelAlignment)
    Q_PROPERTY(QVariant SelIndent READ SelIndent WRITE setSelIndent)
    Q_PROPERTY(QVariant SelHangingIndent READ SelHangingIndent WRITE setSelHangingIndent)
    Q_PROPERTY(QVariant SelRightIndent READ SelRightIndent WRITE setSelRightIndent)
    Q_PROPERTY(QVariant SelTabCount READ SelTabCount WRITE setSelTabCount)
    Q_PROPERTY(int hWnd READ hWnd)
    Q_PROPERTY(ctl::FontObject *Font READ Font WRITE setFont)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(bool HideSelection READ HideSelection WRITE setHideSelection)
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked)
    Q_PROPERTY(QString FileName READ FileName WRITE setFileName)
    Q_PROPERTY(short BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(float BulletIndent READ BulletIndent WRITE setBulletIndent)
    Q_PROPERTY(float RightMargin READ RightMargin WRITE setRightMargin)
    Q_PROPERTY(bool AutoVerbMenu READ AutoVerbMenu WRITE setAutoVerbMenu)
    Q_PROPERTY(double Left READ Left WRITE setLeft)
    Q_PROPERTY(double Top READ Top WRITE setTop)
    Q_PROPERTY(double Width READ Width WRITE setWidth)
    Q_PROPERTY(double Height READ Height WRITE setHeight)
    Q_PROPERTY(bool Visible READ Visible WRITE setVisible)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)

public:
    // Text modes (combinable): plain or rich text, one or several undo levels, one or several
    // code pages.
    enum TextMode : int {
        PlainText = 1,
        RichText = 2,
        SingleLevelUndo = 4,
        MultiLevelUndo = 8,
        SingleCodePage = 16,
        MultiCodePage = 32,
    };
    enum class Wrap { AtWindow, None, AtWidth };
    enum FileType : short { RtfFile = 0, TextFile = 1 };
    // Find options.
    enum FindOption : int { WholeWord = 2, MatchCase = 4, NoHighlight = 8 };

    explicit RichTextBox(QWidget *parent = nullptr);
    ~RichTextBox() override;

    // The box of a handle given out by hWnd, or null. The handle is the box's window handle
    // (`ctl::windowHandle`), so members taking any window number find boxes too.
    static RichTextBox *fromHandle(int handle);

    // --- Text and selection ---
    QString Text() const;
    void setText(const QString &text);
    // The document as RTF; text that is not RTF is taken as plain text.
    QString TextRTF() const;
    void setTextRTF(const QString &rtf);
    // The selection as RTF; writing replaces the selection.
    QString SelRTF() const;
    void setSelRTF(const QString &rtf);
    QString SelText() const;
    void setSelText(const QString &text);
    int SelStart() const;
    void setSelStart(int position);
    int SelLength() const;
    void setSelLength(int length);

    // --- Selection formats (Null when mixed) ---
    QVariant SelBold() const;
    void setSelBold(const QVariant &on);
    QVariant SelItalic() const;
    void setSelItalic(const QVariant &on);
    QVariant SelStrikeThru() const;
    void setSelStrikeThru(const QVariant &on);
    QVariant SelUnderline() const;
    void setSelUnderline(const QVariant &on);
    QVariant SelBullet() const;
    void setSelBullet(const QVariant &on);
    QVariant SelColor() const;
    void setSelColor(const QVariant &color);
    QVariant SelFontName() const;
    void setSelFontName(const QVariant &name);
    QVariant SelFontSize() const;
    void setSelFontSize(const QVariant &points);
    // 0 left, 1 right, 2 centre, 3 justified.
    QVariant SelAlignment() const;
    void setSelAlignment(const QVariant &alignment);
    QVariant SelIndent() const;
    void setSelIndent(const QVariant &twips);
    QVariant SelHangingIndent() const;
    void setSelHangingIndent(const QVariant &twips);
    QVariant SelRightIndent() const;
    void setSelRightIndent(const QVariant &twips);
    QVariant SelTabCount() const;
    void setSelTabCount(const QVariant &count);
    // Tab stop `index` (from 0) of the selection, twips.
    Q_INVOKABLE QVariant SelTabs(short index) const;
    Q_INVOKABLE void let_SelTabs(short index, const QVariant &twips);

    // --- The box ---
    int hWnd() const { return m_handle; }
    FontObject *Font() const;
    // Shares `font` with whoever else holds it; a change made through it shows at once.
    void setFont(FontObject *font);
    uint BackColor() const { return m_backColor; }
    void setBackColor(uint color);
    bool HideSelection() const { return m_hideSelection; }
    void setHideSelection(bool hide);
    bool Locked() const { return m_locked; }
    void setLocked(bool locked);
    QString FileName() const { return m_fileName; }
    void setFileName(const QString &path) { m_fileName = path; }
    // 0 none, 1 single line.
    short BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(short style);
    float BulletIndent() const { return m_bulletIndent; }
    void setBulletIndent(float twips) { m_bulletIndent = twips; }
    // Lines wrap this far from the left edge (twips); 0 wraps them at the window.
    float RightMargin() const { return m_rightMargin; }
    void setRightMargin(float twips);
    bool AutoVerbMenu() const { return m_autoVerbMenu; }
    void setAutoVerbMenu(bool on);

    // --- Container members, twips ---
    double Left() const;
    void setLeft(double twips);
    double Top() const;
    void setTop(double twips);
    double Width() const;
    void setWidth(double twips);
    double Height() const;
    void setHeight(double twips);
    bool Visible() const { return isVisible(); }
    void setVisible(bool visible) override { QFrame::setVisible(visible); }
    bool Enabled() const { return isEnabled(); }
    void setEnabled(bool enabled) { QFrame::setEnabled(enabled); }
    Q_INVOKABLE void SetFocus();
    Q_INVOKABLE void Move(double Left, const QVariant &Top = QVariant(),
                          const QVariant &Width = QVariant(), const QVariant &Height = QVariant());

    // --- Methods ---
    // 0-based line of a character position.
    Q_INVOKABLE int GetLineFromChar(int CharPos) const;
    // The index of the first match within [Start, End) (Start: the selection start when
    // missing; End: the end of the text when missing or -1), or -1; the match is selected unless
    // NoHighlight is among the options.
    Q_INVOKABLE int Find(const QString &String, const QVariant &Start = QVariant(),
                         const QVariant &End = QVariant(), const QVariant &Options = QVariant());
    // Extends the selection over the characters in the set (not in it, with Negate): its end
    // forward (the default), its start backward.
    Q_INVOKABLE void Span(const QString &CharacterSet, const QVariant &Forward = QVariant(),
                          const QVariant &Negate = QVariant());
    // Moves the caret up to the first character in the set (not in it, with Negate), forward
    // (the default) or backward.
    Q_INVOKABLE void UpTo(const QString &CharacterSet, const QVariant &Forward = QVariant(),
                          const QVariant &Negate = QVariant());
    // FileType: 0 RTF (the default), 1 text.
    Q_INVOKABLE void LoadFile(const QString &Path, const QVariant &FileType = QVariant());
    Q_INVOKABLE void SaveFile(const QString &Path, const QVariant &FileType = QVariant());
    // Loads `rtf`, the bytes just read from the file at `path`, as LoadFile loads an RTF file:
    // error 321 when they are no RTF, the box then as it was.
    void loadRtfFile(const QString &path, QByteArrayView rtf);
    // The encoding of the text file loaded last, which a save as text writes again.
    TextFile::Encoding textEncoding() const { return m_textEncoding; }
    // The bytes of the box's document in a file of `type` (text in `encoding`), as SaveFile
    // writes them. A text no file holds as it stands (half of a surrogate pair alone, which would
    // read back as a substitute) raises error 5 with the reason.
    QByteArray fileBytes(FileType type, TextFile::Encoding encoding) const;
    Q_INVOKABLE void Refresh();

    // --- Window messages ---
    void undo();
    bool canUndo() const;
    void redo();
    bool canRedo() const;
    // The kind of the step that undo would reverse, or redo repeat.
    UndoKind undoKind() const;
    UndoKind redoKind() const;
    // Sets the text mode (TextMode flags); refused (false) while the box holds text.
    bool setTextMode(int mode);
    int textMode() const { return m_textMode; }
    bool canPaste() const;
    void cut();
    void copy();
    void paste();
    // Pastes in the clipboard format given (0: the best one available).
    void pasteSpecial(int clipboardFormat = 0);
    // Deletes the selection.
    void clear();
    // The window's read-only state, apart from Locked.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    int firstVisibleLine() const;
    // The line of a position; -1: the line of the selection start.
    int lineFromChar(int position) const;
    // The position where a line starts; line -1: the caret's line; -1 when there is none.
    int lineIndex(int line) const;
    // The length of the line holding a position, without its break; -1: the caret's line.
    int lineLength(int position) const;
    int lineCount() const;
    int textLength() const;

    // Line wrapping: device 0 with width 0 wraps at the window, device 0 with width 1 does not
    // wrap, any other width (twips) wraps at that width, as on a printer's page.
    bool setTargetDevice(std::intptr_t device, int lineWidth);
    Wrap wrap() const { return m_wrap; }
    // The width lines wrap at (twips) under Wrap::AtWidth.
    int targetWidth() const { return m_targetWidth; }

    // Zooms everything drawn by numerator/denominator (from 1/64 to 64); 0 and 0 for none.
    bool setZoom(int numerator, int denominator);
    int zoomNumerator() const { return m_zoomNumerator; }
    int zoomDenominator() const { return m_zoomDenominator; }

    // Paragraph format of the selection's paragraphs; the mask tells the fields with one value.
    ParaFormat paraFormat() const;
    bool setParaFormat(const ParaFormat &format);
    // Character format of the selection; the mask tells the attributes with one value.
    CharFormat charFormat() const;
    bool setCharFormat(const CharFormat &format);
    // Typography options are accepted and have no effect: the box always lays text out fully.
    bool setTypographyOptions(int options, int mask);

    // --- For page formatting and other C++ clients ---
    // The document the box edits. Positions in it are document positions: convert with
    // BoxPositions::toBox / toDocument.
    QTextDocument *document() const;
    // The editing widget inside the box (what has the keyboard focus).
    QWidget *editor() const;

signals:
    void Change();
    void SelChange();
    void Click();
    void DblClick();
    // KeyCode: a virtual-key code; Shift: 1 Shift, 2 Ctrl, 4 Alt. A handler that sets the code
    // to 0 suppresses the key; another code replaces it. Every parameter is by reference: what
    // one handler writes, the next one reads.
    void KeyDown(short &KeyCode, short &Shift);
    void KeyUp(short &KeyCode, short &Shift);
    // KeyAscii: the character (Windows-1252 code when it has one); 0 suppresses it.
    void KeyPress(short &KeyAscii);
    // Button: 1 left, 2 right, 4 middle; x, y: twips from the box's top left corner.
    void MouseDown(short &Button, short &Shift, float &x, float &y);
    void MouseMove(short &Button, short &Shift, float &x, float &y);
    void MouseUp(short &Button, short &Shift, float &x, float &y);
    // The view scrolled vertically or horizontally.
    void VScroll();
    void HScroll();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTextCursor cursor() const;
    void setCursor(const QTextCursor &cursor);
    QVariant charEffect(std::uint32_t bit) const;
    void setCharEffect(std::uint32_t bit, const QVariant &on);
    QVariant paraField(std::uint32_t bit, int ParaFormat::*field) const;
    void setParaField(std::uint32_t bit, int ParaFormat::*field, const QVariant &twips);
    void replaceAll(const QString &documentText);
    // Replaces the document with the RTF, the cursor at the start; false when it is not RTF.
    // Change is raised for the emptied document, then for the full one.
    bool readRtf(QByteArrayView rtf);
    void loadTextFile(const QString &path);
    // Puts the caret at the start of a text being loaded, quietly. The text is new even where
    // the caret's place is not: the next noteSelection raises SelChange for it either way.
    void caretToLoadedStart();
    void applyFont();
    void applyPalette();
    void applyEditable();
    void applyWrap();
    void noteSelection();
    bool filterKey(QKeyEvent *event);
    bool filterMouse(QMouseEvent *event);
    QPointF boxPoint(const QPointF &viewportPoint) const;

    int m_handle = 0;
    BoxEditor *m_editor = nullptr;
    ZoomStage *m_stage = nullptr;
    UndoKinds *m_undoKinds = nullptr;
    FontObject *m_ownFont = nullptr;
    QPointer<FontObject> m_font;
    uint m_backColor = 0x80000005;
    bool m_hideSelection = true;
    bool m_locked = false;
    bool m_readOnly = false;
    bool m_autoVerbMenu = false;
    short m_borderStyle = 1;
    float m_bulletIndent = 0;
    float m_rightMargin = 0;
    QString m_fileName;
    int m_textMode = RichText | SingleLevelUndo | MultiCodePage;
    int m_undoFloor = 0; // single-level undo: steps at or below this one cannot be undone
    Wrap m_wrap = Wrap::AtWindow;
    int m_targetWidth = 0;
    int m_zoomNumerator = 0;
    int m_zoomDenominator = 0;
    TextFile::Encoding m_textEncoding = TextFile::Encoding::Windows1252;
    int m_lastAnchor = -1;
    int m_lastPosition = -1;
    bool m_holdChange = false;    // the document's change reports are not passed on
    bool m_holdSelection = false; // nor the editor's selection changes
    bool m_forwardingKey = false;
    bool m_pressed = false;
};

} // namespace ctl
