/*
 * Builds the print preview window in code, placing every child at its design position in twips,
 * and routes button clicks through guarded so automation errors become message boxes. load fills
 * the header and footer boxes from the page record, counts pages into PicX through the PageEngine,
 * fills the page and zoom lists, draws page 1 and builds the five zoom pictures. While loading,
 * errors raised in list handlers are stored by guarded and thrown again by choose, so load's own
 * handler ends the loading.
 */
#include "printpreview.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStatusBar>

#include "api1.h"
#include "core/automationerror.h"
#include "core/conversions.h"
#include "forms/fontsubstitutes.h"
#include "forms/messagebox.h"
#include "forms/modal.h"
#include "pagegeometry.h"
#include "previewlayout.h"
#include "previewpicture.h"
#include "previewservices.h"
#include "printing/printer.h"
#include "printing/printers.h"
#include "richtext/box/richtextbox.h"
#include "richtext/fontobject.h"

namespace {

// Design-time client area, twips.
constexpr double kDesignWidth = 10500;
constexpr double kDesignHeight = 8535;

// Both axes are converted with the horizontal scale.
int px(double twips)
{
    return ctl::pixelsFromTwipsX(twips);
}

// The widget is owned by its parent; sizes are given in design twips.
template <class W>
W *child(QWidget *parent, const char *name, double l, double t, double w, double h)
{
    auto *widget = new W(parent);
    widget->setObjectName(QLatin1StringView(name));
    widget->setGeometry(px(l), px(t), px(w), px(h));
    return widget;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text, double l, double t,
                    double w, double h, const QString &tip = {})
{
    auto *b = child<QPushButton>(parent, name, l, t, w, h);
    b->setText(text);
    b->setToolTip(tip);
    // Buttons never become the default button when focused.
    b->setAutoDefault(false);
    return b;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, double l, double t, double w,
              double h)
{
    auto *lbl = child<QLabel>(parent, name, l, t, w, h);
    lbl->setText(text);
    return lbl;
}

// The placeholder text is replaced when load copies the record's header or footer line.
ctl::RichTextBox *lineBox(QWidget *parent, const char *name, double l, double t)
{
    auto *box = child<ctl::RichTextBox>(parent, name, l, t, 7755, 420);
    box->Font()->setName(QStringLiteral("Tahoma"));
    box->Font()->setSize(8.5);
    box->setText(QStringLiteral("RichTextBox1"));
    return box;
}

QColor systemColor(std::uint32_t ole)
{
    return ctl::colorFromOle(ole);
}

constexpr std::uint32_t kWindowColour = 0x80000005;
constexpr std::uint32_t kWorkspaceColour = 0x8000000C;

// Fills the widget's background with the colour through its palette.
QWidget *filled(QWidget *w, const QColor &colour)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    return w;
}

} // namespace

// Qt::Window makes it a top-level window even when it has a parent.
PrintPreview::PrintPreview(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("PrintPreview"));
    setWindowTitle(QStringLiteral("Aperçu avant Impression"));
    setFont(ctl::designFont(QStringLiteral("Tahoma"), 8.25));
    resize(px(kDesignWidth), px(kDesignHeight));
    buildChildren();
}

PrintPreview::~PrintPreview()
{
    // Restores the wait cursor if the window goes while still busy.
    setBusy(false);
}

void PrintPreview::buildChildren()
{
    picToolbar = child<QWidget>(this, "picToolbar", 0, 0, kDesignWidth, 495);
    fraBoutons = child<QFrame>(picToolbar, "fraBoutons", 1320, 120, 7755, 435);
    cmdPrevPage =
        button(fraBoutons, "cmdPrevPage", QStringLiteral("< Page Précéd."), 1560, 0, 1455, 315);
    cmdNextPage =
        button(fraBoutons, "cmdNextPage", QStringLiteral("Page suivante >"), 3240, 0, 1455, 315);
    cmdPrint = button(fraBoutons, "cmdPrint", QStringLiteral("Imprimer"), 6360, 0, 1395, 315,
                      QStringLiteral("Imprimer le document"));
    lblZoom = label(fraBoutons, "lblZoom", QStringLiteral("Zoom:"), 0, 30, 450, 195);
    cboScale = child<QComboBox>(fraBoutons, "cboScale", 600, 0, 855, 315);
    lblSeite = label(fraBoutons, "lblSeite", QStringLiteral("Page:"), 4920, 30, 420, 195);
    cboPageNo = child<QComboBox>(fraBoutons, "cboPageNo", 5400, 0, 825, 315);
    cmdZoomOut = button(picToolbar, "cmdZoomOut", QStringLiteral("-"), 240, 120, 375, 315);
    cmdZoomIn = button(picToolbar, "cmdZoomIn", QStringLiteral("+"), 780, 120, 375, 315);
    for (QPushButton *b : {cmdZoomOut, cmdZoomIn})
        b->setFont(ctl::designFont(QStringLiteral("Tahoma"), 12));
    cmdClose = button(picToolbar, "cmdClose", QStringLiteral("Fermer"), 9240, 120, 915, 315,
                      QStringLiteral("Fermer la fenêtre"));

    picHeader = child<QWidget>(this, "picHeader", 0, 495, kDesignWidth, 495);
    cmdPageHeader =
        button(picHeader, "cmdPageHeader", QStringLiteral("&En-Tête"), 240, 60, 915, 315);
    txtPageHeader = lineBox(picHeader, "txtPageHeader", 1320, 60);
    cmdFmtPage = button(picHeader, "cmdFmtPage", QStringLiteral("Fmt Page"), 9240, 60, 915, 315,
                        QStringLiteral("Format de la page."));

    picFooter = child<QWidget>(this, "picFooter", 0, 990, kDesignWidth, 495);
    cmdPageFooter =
        button(picFooter, "cmdPageFooter", QStringLiteral("&Pied-Page"), 240, 60, 915, 315);
    txtPageFooter = lineBox(picFooter, "txtPageFooter", 1320, 0);
    CmdCfgImp = button(picFooter, "CmdCfgImp", QStringLiteral("Cfg. Imp."), 9240, 60, 915, 315,
                       QStringLiteral("Configuration de l'imprimante."));

    lblPercent = label(this, "lblPercent", QStringLiteral("%"), 2220, 120, 315, 225);
    lblTotalPages =
        label(this, "lblTotalPages", QStringLiteral("of 4000 pages"), 6000, 120, 1335, 225);
    // Both lie on the window under the top strip, as designed; the status bar shows the total.
    lblPercent->lower();
    lblTotalPages->lower();
    // The strips paint their own background.
    for (QWidget *strip : {picToolbar, picHeader, picFooter})
        strip->setAutoFillBackground(true);

    // PicZ, which holds every picture, stays hidden until loading has shown a zoom picture.
    PicZ = filled(child<QWidget>(this, "PicZ", 60, 1560, 10125, 6705), QColor(158, 158, 158));
    PicZ->hide();
    const QColor window = systemColor(kWindowColour);
    // Left, top, width and height in twips of Pic1 to Pic5.
    const double places[5][4] = {{1980, 60, 5385, 4215},
                                 {2040, 60, 4575, 3795},
                                 {2040, 150, 3825, 3285},
                                 {2070, 180, 3075, 2715},
                                 {2100, 120, 2655, 2295}};
    for (int i = 0; i < 5; ++i) {
        const QByteArray name = "Pic" + QByteArray::number(i + 1);
        Pic[std::size_t(i)] = new PreviewPicture(window, PicZ);
        Pic[std::size_t(i)]->setObjectName(QString::fromLatin1(name));
        Pic[std::size_t(i)]->setGeometry(px(places[i][0]), px(places[i][1]), px(places[i][2]),
                                         px(places[i][3]));
    }
    Pic[4]->hide();
    // PicX takes the page count and the drawing of page 1.
    PicX = new PreviewPicture(window, PicZ);
    PicX->setObjectName(QStringLiteral("PicX"));
    PicX->setGeometry(px(1950), px(60), px(6075), px(4695));
    picP =
        filled(child<QWidget>(PicZ, "picP", 1560, 60, 6945, 6090), systemColor(kWorkspaceColour));

    VScroll1 = child<QScrollBar>(this, "VScroll1", 10200, 1560, 270, 6705);
    VScroll1->setOrientation(Qt::Vertical);
    HScroll1 = child<QScrollBar>(this, "HScroll1", 60, 8280, 10125, 255);
    HScroll1->setOrientation(Qt::Horizontal);
    // Both bars start with nothing to scroll.
    for (QScrollBar *bar : {VScroll1, HScroll1})
        bar->setRange(0, 0);
    StBar = new QStatusBar(this);
    StBar->setObjectName(QStringLiteral("StBar"));
    StBar->setSizeGripEnabled(false);

    const std::pair<QPushButton *, void (PrintPreview::*)()> clicks[] = {
        {cmdPrint, &PrintPreview::printClicked},
        {cmdFmtPage, &PrintPreview::pageSetupClicked},
        {CmdCfgImp, &PrintPreview::printerSetupClicked},
        {cmdPageHeader, &PrintPreview::headerMenu},
        {cmdPageFooter, &PrintPreview::footerMenu},
        {cmdPrevPage, &PrintPreview::previousPage},
        {cmdNextPage, &PrintPreview::nextPage},
        {cmdZoomIn, &PrintPreview::zoomIn},
        {cmdZoomOut, &PrintPreview::zoomOut},
    };
    // Each handler runs inside guarded; the pointer to member is copied into the lambda.
    for (const auto &[b, handler] : clicks)
        connect(b, &QPushButton::clicked, this,
                [this, h = handler] { guarded([&] { (this->*h)(); }); });
    // Closing and scrolling are not wrapped in guarded.
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(cboPageNo, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index -1, set while a list is cleared, is ignored.
        if (index >= 0)
            guarded([this] { pageListChosen(); });
    });
    connect(cboScale, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            guarded([this] { zoomListChosen(); });
    });
    connect(VScroll1, &QScrollBar::valueChanged, this, &PrintPreview::vScroll);
    connect(HScroll1, &QScrollBar::valueChanged, this, &PrintPreview::hScroll);
}

QObject *PrintPreview::Rtb() const
{
    return m_rtb.data();
}

void PrintPreview::setRtb(QObject *box)
{
    // Anything but a RichTextBox leaves no box, and showing or counting then raises error 91.
    m_rtb = qobject_cast<ctl::RichTextBox *>(box);
}

void PrintPreview::SetdocParam(const docParam &docPara)
{
    m_doc = docPara; // Qt's strings and variants are values: the copy stands alone
}

Api1 &PrintPreview::api()
{
    // Api1 is made on first use and kept with the window.
    if (!m_api)
        m_api = std::make_unique<Api1>();
    return *m_api;
}

void PrintPreview::setBusy(bool busy)
{
    // A repeated call does nothing, so the override cursor is pushed once and restored once.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

qint32 PrintPreview::DocWYSIWYG()
{
    ctl::Printer *printer = ctl::Printers::current();
    // The width of the body in twips; reading the printer sets it to twips.
    return pagegeometry::usableWidth(pagegeometry::marginsOf(m_doc),
                                     pagegeometry::printerPage(*printer));
}

void PrintPreview::PrintPreviewPage(PreviewPicture *inControl, std::int16_t InPage)
{
    if (!m_rtb)
        ctl::raiseError(91, QStringLiteral("Object variable or With block variable not set"));
    // The engine gets the current printer and a callback that asks goOn after every pump.
    m_engine.showPage(*m_rtb, *inControl, InPage, m_doc, *ctl::Printers::current(),
                      [this] { return goOn(); });
}

std::int16_t PrintPreview::PageCtnProc(PreviewPicture *inControl)
{
    if (!m_rtb)
        ctl::raiseError(91, QStringLiteral("Object variable or With block variable not set"));
    return m_engine.countPages(*m_rtb, *inControl, m_doc, *ctl::Printers::current(),
                               [this] { return goOn(); });
}

void PrintPreview::PrintRTB(ctl::RichTextBox *rtb, docParam &dp)
{
    ctl::Printer *printer = ctl::Printers::current();
    // With both missing, the message names the printer.
    if (!rtb || !printer) {
        ctl::MsgBox(
            QStringLiteral("Impression impossible : ") +
                (printer ? QStringLiteral("aucun document") : QStringLiteral("aucune imprimante")),
            ctl::MsgBoxStyle::Critical, QStringLiteral("Erreur"));
        return;
    }
    printDocument(*rtb, dp, *printer);
}

void PrintPreview::Show(short modal)
{
    load();
    // Only 1 opens modally; load has already run either way.
    if (modal == 1)
        ctl::showModal(this);
    else
        show();
}

void PrintPreview::guarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const ctl::AutomationError &error) {
        // While loading, the error is kept for choose to throw again instead of showing a message.
        if (m_loading) {
            m_failure = error; // the loading's own failure
            return;
        }
        // The busy cursor is removed before the message appears.
        setBusy(false);
        ctl::MsgBox(error.description(), ctl::MsgBoxStyle::Critical);
    }
}

void PrintPreview::choose(QComboBox *list, int index)
{
    // Setting the index runs the list's handler at once through guarded; a failure it stored is
    // thrown here so load's handler takes it.
    list->setCurrentIndex(index);
    if (m_failure) {
        // Copied before reset, since reset destroys the stored error.
        const ctl::AutomationError failure = *m_failure;
        m_failure.reset();
        throw failure;
    }
}

void PrintPreview::load()
{
    // Each load starts with the window not closed and no stored failure.
    m_closed = false;
    m_loading = true;
    m_failure.reset();
    // m_loading is cleared on every way out, thrown errors included.
    const auto loaded = qScopeGuard([this] { m_loading = false; });
    try {
        setBusy(true);
        const QString component = QStringLiteral("Velmar");
        setWindowTitle(m_doc.DocFileName.isEmpty() ? component + QStringLiteral(" [ SansNom ]")
                                                   : component + QStringLiteral(" [ ") +
                                                         m_doc.DocFileName + QStringLiteral(" ]"));
        // Header and footer boxes are filled the same way from their line records.
        const std::pair<ctl::RichTextBox *, const HdrFtrPara *> lines[] = {
            {txtPageHeader, &m_doc.Header}, {txtPageFooter, &m_doc.Footer}};
        for (const auto &[box, line] : lines) {
            box->setText(line->TextStr);
            // The whole text is selected so alignment and size apply to all of it.
            box->setSelStart(0);
            box->setSelLength(int(box->Text().size()));
            box->setSelAlignment(line->Alignement);
            // The box shows the size the line prints at: a size below 7 prints at 10.
            box->setSelFontSize(pagegeometry::printedSize(line->FontSize));
        }
        setUpPictures();
        // At least one page is listed even if the count gives 0.
        m_pageCount = std::max<std::int16_t>(1, PageCtnProc(PicX));
        // The total goes to the label and to the status bar.
        lblTotalPages->setText(QStringLiteral("of %1 pages").arg(m_pageCount));
        StBar->showMessage(lblTotalPages->text());
        UpdatePageButtons();
        {
            // The blocker keeps clearing and filling from running pageListChosen; choose then
            // moves from -1 to 0 with signals on, so the handler runs once.
            const QSignalBlocker quiet(cboPageNo);
            cboPageNo->clear();
            for (int n = 1; n <= m_pageCount; ++n)
                cboPageNo->addItem(QString::number(n));
            cboPageNo->setCurrentIndex(-1);
        }
        // A false goOn stops loading with the busy cursor removed.
        if (!goOn()) {
            setBusy(false);
            return;
        }
        choose(cboPageNo, 0);
        {
            const QSignalBlocker quiet(cboScale);
            cboScale->clear();
            for (int percent : previewlayout::ZoomPercent)
                cboScale->addItem(QString::number(percent));
            cboScale->setCurrentIndex(-1);
        }
        // Index 3 of the list is 40 percent.
        choose(cboScale, 3);
        PrintPreviewPage(PicX, 1);
        // Zoom pictures are built one level at a time with messages run before each; a stop or a
        // failed build ends loading with no zoom picture shown.
        for (int n = 1; n <= 5; ++n) {
            ctl::DoEvents();
            if (!goOn() || !BuildZoomPicture(n)) {
                setBusy(false);
                return;
            }
        }
        setBusy(false);
        PicZ->show();
        // Once the zoom pictures exist, picP and PicX are hidden and the chosen zoom picture is
        // shown.
        picP->hide();
        PicX->hide();
        m_zoomIndex = 4;
        ShowZoomPicture();
    } catch (const ctl::AutomationError &) {
        // Any error reaching here, including one choose throws again, ends loading with a generic
        // message.
        ctl::MsgBox(QStringLiteral("Erreur"));
        setBusy(false);
    }
}

void PrintPreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The three strips follow the window's width; the status bar is pinned to the bottom at its
    // preferred height.
    for (QWidget *strip : {picToolbar, picHeader, picFooter})
        strip->resize(width(), strip->height());
    StBar->setGeometry(0, height() - StBar->sizeHint().height(), width(),
                       StBar->sizeHint().height());
    ResizePrintPreview();
}

void PrintPreview::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Each time the window becomes active it is set topmost again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        previewservices::keepOnTop(api(), this);
}

void PrintPreview::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Only hides made by the program, such as closing, mark the window closed; a spontaneous one
    // from the window system does not.
    if (!event->spontaneous())
        m_closed = true;
}
