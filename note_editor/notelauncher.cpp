#include "notelauncher.h"

#include <QEventLoop>
#include <QFile>
#include <QPainter>
#include <QPointer>

#include "core/automationerror.h"
#include "core/conversions.h"
#include "core/variants.h"
#include "etatnote.h"
#include "forms/modal.h"
#include "notepaths.h"
#include "notewindow.h"
#include "paragraphdialog.h"

namespace {

// Launchers alive on this thread: the last one to end closes the editor window.
thread_local int launcherCount = 0;

// Waits on the event loop until the editor window has unloaded.
void waitUntilClosed()
{
    EtatNote &e = etatNote();
    while (!e.Ferme) {
        NoteWindow *window = NoteWindow::loaded();
        if (!window)
            return;
        QEventLoop loop;
        QObject::connect(window, &NoteWindow::unloaded, &loop, &QEventLoop::quit);
        QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
        if (!e.Ferme)
            ctl::runModalLoop(loop);
    }
}

bool asksReadOnly(const QString &attribute)
{
    const QString a = attribute.toLower();
    return a == QLatin1String("readonly") || a == QLatin1String("lectureseule");
}

} // namespace

NoteLauncher::NoteLauncher(QWidget *parent) : QWidget(parent)
{
    ++launcherCount;
    resize(sizeHint());
}

NoteLauncher::~NoteLauncher()
{
    if (--launcherCount == 0)
        NoteWindow::release();
}

void NoteLauncher::let_pNomAppli(const QString &value)
{
    etatNote().pNomAppli = value;
}

void NoteLauncher::let_pChmAppli(const QString &value)
{
    EtatNote &e = etatNote();
    e.CheminListCorr = correctionListPath(value);
    // An existing list is never touched; one that cannot be created is simply not there.
    if (!QFile::exists(e.CheminListCorr)) {
        QFile list(e.CheminListCorr);
        (void)list.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    }
}

void NoteLauncher::let_pTitreFenetre(const QString &value)
{
    etatNote().pTitreFenetre = value;
}

void NoteLauncher::let_pTitreCadre(const QString &value)
{
    etatNote().pTitreCadre = value;
}

void NoteLauncher::let_pCouleurFen(const QString &value)
{
    etatNote().pCouleurFen = value;
}

void NoteLauncher::let_pSScleReg(const QString &value)
{
    etatNote().pSScleReg = value;
}

void NoteLauncher::let_pAttribut(const QString &value)
{
    etatNote().pAttribut = value;
}

void NoteLauncher::let_pModelWord(const QString &value)
{
    etatNote().pModelWord = value;
}

QString NoteLauncher::pStrOrchm() const
{
    ParagraphDialog::unloadIfLoaded();
    NoteWindow::unloadIfLoaded();
    return etatNote().pStrOrchm;
}

void NoteLauncher::setPStrOrchm(const QString &value)
{
    // The open window keeps the file it opened: its close and its hand-off write there. A new
    // note waits until that window has closed.
    if (NoteWindow::isOpen())
        ctl::raiseError(5);
    EtatNote &e = etatNote();
    e.pStrOrchm = value;
    e.DocSupprime = false;
    e.EstFichier = isNoteFilePath(value);
    e.CheminFch = e.EstFichier ? value : QString();
    NoteWindow::instance()->setDeleteCommandVisible(e.EstFichier);
}

void NoteLauncher::ShowPennot(const QVariant &zModal)
{
    EtatNote &e = etatNote();
    const bool modal = !ctl::isMissing(zModal) && ctl::toInt32(zModal) == 1;
    e.CouleurFen = ctl::toInt32(QVariant(e.pCouleurFen));

    NoteWindow *window = NoteWindow::instance();
    window->setFrameCaption(e.pTitreCadre);
    // A new showing starts with the note in place, also after a deletion from the editor.
    e.DocSupprime = false;
    e.LectureSeule = asksReadOnly(e.pAttribut);
    if (e.pTitreFenetre.trimmed().isEmpty())
        e.pTitreFenetre.clear();
    window->setWindowTitle(e.pTitreFenetre);
    window->setBackColour(e.CouleurFen);
    e.Ferme = false;

    QPointer<NoteWindow> guard(window);
    window->showNote();
    if (modal && guard)
        waitUntilClosed();
}

void NoteLauncher::paintEvent(QPaintEvent *)
{
    // The launcher's one picture: a note page with a folded corner and lines of text.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF page(5.5, 2.5, 21, 27);
    QPolygonF outline;
    outline << page.topLeft() << QPointF(page.right() - 6, page.top())
            << QPointF(page.right(), page.top() + 6) << page.bottomRight() << page.bottomLeft();
    p.setPen(QPen(QColor(60, 60, 90), 1));
    p.setBrush(QColor(255, 250, 215));
    p.drawPolygon(outline);
    p.setBrush(QColor(225, 215, 160));
    p.drawPolygon(QPolygonF{} << QPointF(page.right() - 6, page.top())
                              << QPointF(page.right() - 6, page.top() + 6)
                              << QPointF(page.right(), page.top() + 6));
    p.setPen(QPen(QColor(70, 90, 160), 1.5));
    for (int i = 0; i < 5; ++i) {
        const qreal y = page.top() + 9 + i * 4;
        p.drawLine(QPointF(page.left() + 3, y), QPointF(page.right() - (i == 4 ? 8 : 3), y));
    }
    p.setPen(QPen(QColor(170, 40, 40), 2));
    p.drawLine(QPointF(21, 27), QPointF(29, 14));
}
