#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

#include "metricsdevice.h"

class QPainter;
class QPainterPath;
class QTextDocument;

namespace ctl {

// A document laid out at a device's resolution in lines of one width: where each line starts
// and the band it takes down the page, in device pixels. Pages are cut from it. It lays out a
// copy of the document, so the document and its views are left as they are.
class PageLayout {
public:
    struct Line {
        int start;           // document position of the line's first character
        qreal top;           // top of the line's text
        qreal bottom;        // bottom of the line's text
        bool opensParagraph; // the first line of its paragraph
    };

    // `lineWidth` is in pixels of a device of `dpi` dots per inch.
    PageLayout(const QTextDocument &document, int dpi, qreal lineWidth);
    ~PageLayout();

    // The document-wide settings a layout is made with besides the text and its formats (the
    // default font, text option and indent width), as one value: a layout of a document whose
    // settings differ from these is out of date, though its text may be the same.
    static QString settingsOf(const QTextDocument &document);
    // Whether the layout is one of the document with its settings as they now are, at this
    // resolution and line width (edits of the text are for the owner to watch).
    bool fits(const QTextDocument &document, int dpi, qreal lineWidth) const;

    int dpi() const { return m_device.dpiY(); }
    qreal lineWidth() const { return m_lineWidth; }
    // The position after the last character.
    int end() const { return m_end; }
    const std::vector<Line> &lines() const { return m_lines; }
    // The line that holds a position (the last line for the end).
    int lineAt(int position) const;
    // Where a position lies across its line.
    qreal xAt(int position) const;
    // Draws the lines from `first` to `last` (indexes), and of them only what falls inside
    // `clip` (layout pixels).
    void draw(QPainter *painter, int first, int last, const QPainterPath &clip) const;

private:
    MetricsDevice m_device;
    qreal m_lineWidth;
    QString m_settings;
    std::unique_ptr<QTextDocument> m_copy;
    int m_end = 0;
    std::vector<Line> m_lines;
};

} // namespace ctl
