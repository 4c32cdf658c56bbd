/*
 * Shows a grid of the Windows-1252 characters from 33 to 255 in a chosen font, and lets the user
 * gather some in a line, then insert that line into the loaded note or copy it to the clipboard.
 * Hovering a cell places an enlarged copy over it, and double-clicking that copy appends its
 * character to the line. The scroll bar rebuilds the grid starting whole rows further on. The font
 * list is filled from the system only when first dropped down. Handlers number cells from 1, while
 * m_symbols holds them from 0.
 */
#include "symboldialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "core/automationerror.h"
#include "core/conversions.h"
#include "core/cp1252.h"
#include "core/variants.h"
#include "etatnote.h"
#include "flavour.h"
#include "forms/modal.h"
#include "forms/twipsplacement.h"
#include "keepontop.h"
#include "notewindow.h"
#include "richtext/box/richtextbox.h"
#include "richtext/fontobject.h"
#include "toolwindowflags.h"

namespace {

// The grid's cells and holder, in twips.
constexpr int kCellWidth = 315;
constexpr int kCellHeight = 375;
constexpr int kHolderWidth = 5895;
constexpr int kHolderHeight = 3735;

// Places a widget in twips and keeps its twips where a script can read them.
void place(QWidget *w, double left, double top, double width, double height)
{
    ctl::placeInTwips(w, left, top, width, height);
    // These properties are read back by lblsymbols_MouseMove to centre the enlarged copy over a
    // cell.
    w->setProperty("Left", left);
    w->setProperty("Top", top);
}

template <typename W> W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromUtf8(name));
    return w;
}

void setFamily(QWidget *w, const QString &family, double points)
{
    QFont font(family);
    font.setPointSizeF(points);
    w->setFont(font);
}

// A font list that fills itself when first dropped down.
class FontCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> dropDown;
    void showPopup() override
    {
        // Runs before the popup opens, so a first drop-down already shows the filled list.
        if (dropDown)
            dropDown();
        QComboBox::showPopup();
    }
};

} // namespace

SymbolDialog::SymbolDialog(QWidget *owner) : QDialog(owner)
{
    setObjectName(QString::fromLatin1(flavour().symbolsName));
    setWindowTitle(QStringLiteral("   Insertion/Copie de Symboles"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(kFixedToolWindowFlags);
    setFixedSize(ctl::pixelsFromTwipsX(6375), ctl::pixelsFromTwipsY(4845));
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::Light));
    setPalette(p);

    auto *lblLabel = named(new QLabel(QStringLiteral("Symboles sélectionnés"), this), "lblLabel");
    place(lblLabel, 120, 165, 1695, 255);
    m_insert = named(new QLineEdit(this), "txtInsert");
    place(m_insert, 1920, 120, 2295, 285);
    auto *cmdInsert = named(new QPushButton(QStringLiteral("Insèrer"), this), "cmdInsert");
    place(cmdInsert, 4320, 120, 855, 330);
    auto *cmdCopy = named(new QPushButton(QStringLiteral("Copier"), this), "cmdCopy");
    place(cmdCopy, 5280, 120, 975, 330);
    auto *lblMessage = named(new QLabel(QStringLiteral("Choisir la fonte"), this), "lblMessage");
    place(lblMessage, 600, 525, 1095, 255);
    auto *fonts = named(new FontCombo(this), "cboFonts");
    m_fonts = fonts;
    place(m_fonts, 1920, 480, 2295, 315);
    auto *cmdClose = named(new QPushButton(QStringLiteral("&Fermer"), this), "cmdClose");
    place(cmdClose, 4320, 480, 1935, 330);
    m_holder = named(new QWidget(this), "picHolder");
    m_holder->setAutoFillBackground(true);
    QPalette white = m_holder->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_holder->setPalette(white);
    place(m_holder, 120, 960, kHolderWidth, kHolderHeight);
    // This template only carries the cells' font; it is never in m_symbols, and FillSymbols moves
    // it out of sight at -5000.
    m_template = named(new QLabel(m_holder), "lblsymbols(0)");
    m_template->setAlignment(Qt::AlignCenter);
    place(m_template, 0, 0, kCellWidth, kCellHeight);
    m_bigDisplay = named(new QLabel(m_holder), "lblBigDisplay");
    m_bigDisplay->setAlignment(Qt::AlignCenter);
    m_bigDisplay->setAutoFillBackground(true);
    m_bigDisplay->setPalette(QPalette(QPalette::ToolTipText, QPalette::ToolTipBase));
    place(m_bigDisplay, 840, 0, 675, 720);
    m_bigDisplay->hide();
    m_scroll = named(new QScrollBar(Qt::Vertical, this), "VScroll1");
    place(m_scroll, 6000, 960, 250, 3732);
    m_status = named(new QLabel(this), "lblStatus");
    place(m_status, 240, 4920, 4815, 255);

    // A mouse move over any of these widgets, other than a cell or the enlarged copy, hides the
    // enlarged copy; the cells get the same filter in FillSymbols.
    for (QWidget *w :
         std::initializer_list<QWidget *>{this, lblLabel, lblMessage, m_status, m_insert, cmdInsert,
                                          cmdCopy, cmdClose, m_bigDisplay}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    connect(m_scroll, &QScrollBar::valueChanged, this, &SymbolDialog::VScroll1_Change);
    fonts->dropDown = [this] { cboFonts_DropDown(); };
    connect(m_fonts, &QComboBox::activated, this, [this] { cboFonts_Click(); });
    connect(cmdInsert, &QPushButton::clicked, this, &SymbolDialog::cmdInsert_Click);
    connect(cmdCopy, &QPushButton::clicked, this, &SymbolDialog::cmdCopy_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);

    // Form_Load.
    NoteWindow *window = NoteWindow::loaded();
    m_currentFont = window ? window->box()->Font()->Name() : QFont().family();
    setFamily(m_bigDisplay, m_currentFont, 24);
    setFamily(m_template, m_currentFont, 9.75);
    // Zero lets the first fill record the row length, which every later scroll uses.
    m_symbolsPerRow = 0;
    FillSymbols(0);
    // Guards VScroll1_Change, so a value change that setRange may emit does not rebuild the grid.
    m_inSetup = true;
    m_scroll->setRange(0, m_hiddenRows);
    m_inSetup = false;
    m_selectedSymbol = 0;
    // Until the first drop-down only the note's font is listed; cboFonts_Click applies it to the
    // cells, the enlarged copy, the line and the title.
    m_fonts->addItem(m_currentFont);
    m_fonts->setCurrentIndex(0);
    cboFonts_Click();
}

void SymbolDialog::FillSymbols(std::int16_t startnumber)
{
    const double w = kCellWidth;
    const double h = kCellHeight;
    m_inSetup = false;
    m_rowStart = 1;
    int row = 1;
    place(m_template, -5000, 0, kCellWidth, kCellHeight);
    m_hiddenRows = 0;
    m_holder->hide();
    for (int i = 1; i <= 223; ++i) {
        // From start 0 the codes run 33 to 255, which gives 223 cells; a later start stops the
        // loop once the code passes 255.
        const int code = startnumber + i + 32;
        if (code > 255)
            break;
        auto *label = new QLabel(m_holder);
        label->setObjectName(QStringLiteral("lblsymbols(%1)").arg(i));
        label->setAlignment(Qt::AlignCenter);
        label->setFont(m_template->font());
        label->setAutoFillBackground(true);
        label->setPalette(m_holder->palette());
        label->setMouseTracking(true);
        label->installEventFilter(this);
        label->setText(QString(QChar(ctl::cp1252ToUnicode((unsigned char)code))));
        label->setProperty("Code", code);
        // Cells step 295 twips; a row wraps once x exceeds 5580, so with start 0 the first row
        // holds i 1 to 19 and m_symbolsPerRow becomes 19.
        double x = (i - m_rowStart) * (w - 20) + 100;
        if (x > kHolderWidth - w) {
            m_rowStart = std::int16_t(i);
            if (m_symbolsPerRow == 0)
                m_symbolsPerRow = std::int16_t(i - 1);
            ++row;
            // Rows lie 355 twips apart, and a row counts as hidden when row * 355 + 375 exceeds
            // 3735, which means from row 10 on; 223 cells in rows of 19 make 12 rows, so 3 are
            // hidden and the scroll range is 0 to 3.
            if (row * (h - 20) + h > kHolderHeight)
                ++m_hiddenRows;
            x = 100;
        }
        place(label, x, (row - 0.7) * (h - 20), w, h);
        label->show();
        m_symbols << label;
    }
    // Cells are created after the enlarged copy, so it is raised again to stay above them.
    m_bigDisplay->raise();
    m_holder->show();
}

void SymbolDialog::unloadSymbols()
{
    qDeleteAll(m_symbols);
    m_symbols.clear();
}

void SymbolDialog::VScroll1_Change(int value)
{
    if (!m_inSetup) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        unloadSymbols();
        // For example, value 2 with 19 per row gives start 38, so the grid begins at code 71;
        // every label is deleted and recreated.
        FillSymbols(std::int16_t(m_symbolsPerRow * value));
        QApplication::restoreOverrideCursor();
    }
    m_bigDisplay->hide();
    m_holder->setFocus();
}

void SymbolDialog::cboFonts_DropDown()
{
    // The system's families are listed once; later drop-downs keep that list.
    if (m_fontsListed)
        return;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_fonts->clear();
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    m_fonts->addItems(families);
    QApplication::restoreOverrideCursor();
    m_fontsListed = true;
    const int at = m_fonts->findText(m_currentFont);
    // When the note's font is not among the families, the first family stays selected.
    if (at >= 0)
        m_fonts->setCurrentIndex(at);
}

void SymbolDialog::cboFonts_Click()
{
    m_bigDisplay->hide();
    const QString name = m_fonts->currentText();
    // Cells are refonted only when the family changes, which spares a pass over all the labels.
    if (name != m_template->font().family()) {
        setFamily(m_template, name, 9.75);
        for (QLabel *label : m_symbols)
            label->setFont(m_template->font());
    }
    if (name != m_bigDisplay->font().family())
        setFamily(m_bigDisplay, name, 24);
    setWindowTitle(QStringLiteral("  Insère les symboles de '") + name +
                   QStringLiteral("' (Double-clic)"));
    // The line keeps its point size and takes only the family.
    setFamily(m_insert, name, m_insert->font().pointSizeF());
    m_bigDisplay->hide();
}

void SymbolDialog::lblsymbols_MouseMove(int index)
{
    // An index past the list, or 0 before any hover, gives null and nothing happens.
    QLabel *symbol = m_symbols.value(index - 1);
    if (!symbol)
        return;
    const double left = symbol->property("Left").toDouble();
    const double top = symbol->property("Top").toDouble();
    // The 675 by 720 copy is centred on the 315 by 375 cell: 180 twips left of it and 172.5 above.
    place(m_bigDisplay, left - (675.0 - kCellWidth) / 2, top - (720.0 - kCellHeight) / 2, 675, 720);
    m_bigDisplay->setText(symbol->text());
    m_bigDisplay->show();
    m_bigDisplay->raise();
    m_selectedSymbol = std::int16_t(index);
    m_status->setText(QStringLiteral("Special Char ") +
                      QString::number(symbol->property("Code").toInt()));
}

void SymbolDialog::lblBigDisplay_DblClick()
{
    // Only the last hovered cell counts; after a scroll the same index names the new cell at that
    // place.
    if (QLabel *symbol = m_symbols.value(m_selectedSymbol - 1))
        m_insert->setText(m_insert->text() + symbol->text());
}

void SymbolDialog::cmdInsert_Click()
{
    m_holder->setFocus();
    NoteWindow *window = NoteWindow::loaded();
    // A note that may not be changed keeps its text and its fonts.
    if (window && !etatNote().LectureSeule && !window->box()->isReadOnly()) {
        ctl::RichTextBox *box = window->box();
        try {
            // A font name the box refuses is ignored here; the insertion still goes ahead.
            box->setSelFontName(m_fonts->currentText());
        } catch (const ctl::AutomationError &) {
        }
        // Clears the selection first, so that start is where the new text begins.
        box->setSelText(QString());
        const int start = box->SelStart();
        const QString text = m_insert->text();
        box->setSelText(text);
        // The characters are those of the chosen font, whatever the caret's format was.
        if (!text.isEmpty()) {
            box->setSelStart(start);
            box->setSelLength(int(text.size()));
            box->setSelFontName(m_fonts->currentText());
            box->setSelStart(start + int(text.size()));
        }
    }
    m_bigDisplay->hide();
}

void SymbolDialog::cmdCopy_Click()
{
    QClipboard *clipboard = QApplication::clipboard();
    // The clipboard is cleared even when the line is empty, so Copy with an empty line leaves
    // nothing on it.
    clipboard->clear();
    if (!m_insert->text().isEmpty())
        clipboard->setText(m_insert->text());
    m_bigDisplay->hide();
    m_holder->setFocus();
}

bool SymbolDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        // A watched widget that is not a cell gives -1.
        const int index = m_symbols.indexOf(qobject_cast<QLabel *>(watched));
        if (index >= 0)
            lblsymbols_MouseMove(index + 1);
        else if (watched != m_bigDisplay)
            m_bigDisplay->hide();
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == m_bigDisplay) {
        // The enlarged copy covers the hovered cell, so the double-click reaches it; the event is
        // consumed here.
        lblBigDisplay_DblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void showSymbolDialog(QWidget *owner)
{
    LibererDessus();
    // The dialog deletes itself when closed, as the constructor sets WA_DeleteOnClose.
    ctl::showModal(new SymbolDialog(owner));
}
