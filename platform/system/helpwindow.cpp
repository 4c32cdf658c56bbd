/*
 * Shows one help file at a time in a single window per process. showHelp makes the window on first
 * use, loads the file's text into the browser, records the request in unattended mode, and brings
 * the window forward at the top of its text. The guarded pointer goes null when the window,
 * deleted on close, is destroyed, so the next request builds a fresh one.
 */
#include "helpwindow.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "core/cp1252.h"
#include "filelayer.h"
#include "forms/unattended.h"

namespace ctl {

namespace {
QPointer<HelpWindow> theWindow;
}

HelpWindow::HelpWindow() : m_browser(new QTextBrowser(this)), m_search(new QLineEdit(this))
{
    // Closing destroys the window; theWindow then reads null, which is what instance() returns and
    // what makes showHelp create a new window.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Rechercher :"), this));
    row->addWidget(m_search);
    layout->addLayout(row);
    layout->addWidget(m_browser);
    connect(m_search, &QLineEdit::returnPressed, this, [this] { find(m_search->text()); });
    resize(520, 420);
}

HelpWindow *HelpWindow::instance()
{
    return theWindow;
}

bool HelpWindow::load(const QString &file)
{
    QByteArray bytes;
    if (!FileLayer::readFile(file, &bytes))
        return false;
    m_file = file;
    // Help files are ours: UTF-8 when they decode as such, else the old ANSI code page.
    QString text = QString::fromUtf8(bytes);
    if (text.contains(QChar::ReplacementCharacter))
        text = fromCp1252(bytes);
    if (Qt::mightBeRichText(text))
        m_browser->setHtml(text);
    else
        m_browser->setPlainText(text);
    setWindowTitle(QFileInfo(file).fileName());
    return true;
}

QString HelpWindow::text() const
{
    return m_browser->toPlainText();
}

bool HelpWindow::find(const QString &text)
{
    if (text.isEmpty())
        return false;
    if (m_browser->find(text))
        return true;
    // The search wraps once: when nothing follows the cursor, it starts again from the top, so a
    // text found only above the cursor is still found.
    m_browser->moveCursor(QTextCursor::Start);
    return m_browser->find(text);
}

bool HelpWindow::showHelp(const QString &helpFile, Start start)
{
    // A missing path or a folder is refused before any window is created.
    if (!QFileInfo(helpFile).isFile())
        return false;
    if (!theWindow)
        theWindow = new HelpWindow;
    if (!theWindow->load(helpFile))
        return false;
    if (Unattended::enabled())
        Unattended::record(
            {QStringLiteral("help"),
             helpFile,
             start == Start::Search ? QStringLiteral("search") : QStringLiteral("contents"),
             {},
             {}});
    theWindow->m_browser->moveCursor(QTextCursor::Start);
    theWindow->show();
    theWindow->raise();
    if (start == Start::Search)
        theWindow->m_search->setFocus();
    return true;
}

} // namespace ctl
