/*
 * The note editor's paragraph format window: a fixed tool window, one per thread, built from
 * placement tables in twips, that works on the paragraph at the editor box's insertion point.
 * Refreshes read the box's selection into the shared StyleCourant and into the fields. What the
 * user changes goes the other way, from the fields through StyleCourant into the box, except on a
 * read-only note. Every handler runs through guarded, so an automation error or a standard
 * exception becomes a command-failure message. EtatNote flags record whether the window is loaded
 * and whether the editor's timer must give it the focus back.
 */
#include "paragraphdialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "core/automationerror.h"
#include "core/conversions.h"
#include "core/variants.h"
#include "etatnote.h"
#include "flavour.h"
#include "forms/fontsubstitutes.h"
#include "forms/messagebox.h"
#include "forms/optiongroup.h"
#include "forms/twipsplacement.h"
#include "forms/updown.h"
#include "indentsteps.h"
#include "notemessage.h"
#include "notewindow.h"
#include "paragraphformat.h"
#include "paragraphspacing.h"
#include "paragraphstyle.h"
#include "paragraphunits.h"
#include "richtext/box/richtextbox.h"
#include "textselection.h"
#include "toolwindowflags.h"

namespace {

// Per thread. QPointer becomes null once the dialog is deleted, so instance() builds a fresh one
// after a close.
thread_local QPointer<ParagraphDialog> currentDialog;

// The placeholder slot that no style is saved under: every key takes its default.
const QString kStandardSlot = QStringLiteral("xyzxyz");

// A place in twips, relative to the parent widget.
struct Place {
    int left, top, width, height;
};

void placeIn(QWidget *w, const Place &p)
{
    ctl::placeInTwips(w, p.left, p.top, p.width, p.height);
}

// The frames: index, container (-1 the window), caption, place.
struct FrameEntry {
    // An index into kFrames that must come earlier in the table, because build creates the frames
    // in order and parents each one to its container.
    int container;
    const char *caption;
    Place place;
};
// Frame 0 is the window's background and extends past all four edges of the 5940 × 1995 twips
// window; frame 7 holds the refresh button.
constexpr FrameEntry kFrames[8] = {
    {-1, "", {-50, -100, 6000, 2160}},
    {0, "Interligne", {90, 120, 975, 1935}},
    {0, "Décalages (mm)", {1116, 120, 1215, 1935}},
    {0, "Espaces (mm)", {2370, 120, 2295, 770}},
    {0, "Styles", {2370, 1320, 2295, 735}},
    {0, "Alignement", {4715, 120, 1215, 1580}},
    {0, "Fonte", {2370, 815, 2295, 550}},
    {0, "", {4715, 1560, 1215, 500}},
};

struct LabelEntry {
    int frame;
    const char *name;
    const char *caption;
    Place place;
};
// Each label's frame is an index into kFrames.
constexpr LabelEntry kLabels[] = {
    {1, "Label2", "Définir", {120, 1650, 735, 195}},
    {2, "Label14", "Indent Gauche", {120, 485, 975, 195}},
    {2, "Label6", "Décal Ligne1", {120, 1070, 975, 195}},
    {2, "Label15", "Ident Droite", {120, 1655, 975, 195}},
    {3, "Label19", "Avant Paragra", {120, 470, 975, 195}},
    {3, "Label20", "Après Paragra", {1200, 470, 975, 195}},
    {4, "Label22", "Sauver Style", {120, 450, 975, 195}},
    {4, "Label21", "Appliquer Style", {1200, 450, 975, 195}},
    {5, "Label1", "Marge Droite", {120, 1275, 975, 195}},
};

// member is the dialog field that receives the edit; locked makes the edit read-only for the user.
struct BoxEntry {
    QLineEdit *ParagraphDialog::*member;
    int frame;
    const char *name;
    const char *text;
    bool locked;
    Place place;
};

struct SpinnerEntry {
    ctl::UpDown *ParagraphDialog::*member;
    int frame;
    const char *name;
    int min, max, value;
    Place place;
};

struct OptionEntry {
    int frame;
    const char *name;
    const char *caption;
    Place place;
};
// Rows line up by index with kInterValues and kInterTexts.
constexpr OptionEntry kInterOptions[4] = {
    {1, "opnInter(0)", "Simple", {120, 250, 735, 255}},
    {1, "opnInter(1)", "Un 1/4", {120, 543, 735, 255}},
    {1, "opnInter(2)", "Un et 1/2", {120, 811, 795, 255}},
    {1, "opnInter(3)", "Double", {120, 1080, 795, 255}},
};
// The line spacing of each option, and the text it writes.
constexpr std::int32_t kInterValues[4] = {20, 25, 30, 40};
// Decimal commas: option 2, for spacing 30, writes "1,50".
constexpr const char *kInterTexts[4] = {"1,00", "1,25", "1,50", "2,00"};
constexpr OptionEntry kAlignOptions[3] = {
    {5, "opnAlign(0)", "Gauche", {120, 240, 825, 255}},
    {5, "opnAlign(1)", "Centre", {120, 502, 735, 255}},
    {5, "opnAlign(2)", "Droit", {120, 765, 615, 255}},
};

// Checks one option of a set, or none (-1), without any handler running.

// A value of the box on the selection; none when the selection mixes several.
std::optional<std::int32_t> selValue(const QVariant &value)
{
    // A null value means the selection mixes several values.
    if (ctl::isNull(value))
        return std::nullopt;
    return ctl::toInt32(value);
}

} // namespace

ParagraphDialog *ParagraphDialog::instance()
{
    // The dialog is created as a child of the editor window, which is loaded if it is not, and
    // formLoad names the style lists before the dialog is returned.
    if (!currentDialog) {
        currentDialog = new ParagraphDialog(NoteWindow::instance());
        currentDialog->formLoad();
    }
    return currentDialog;
}

ParagraphDialog *ParagraphDialog::loaded()
{
    return currentDialog;
}

void ParagraphDialog::unloadIfLoaded()
{
    // close() raises closeEvent, so the unload steps run.
    if (ParagraphDialog *dialog = currentDialog)
        dialog->close();
}

ParagraphDialog::ParagraphDialog(QWidget *editor) : QWidget(editor, kFixedToolWindowFlags)
{
    setObjectName(QString::fromLatin1(flavour().paraDialogName));
    setWindowTitle(QStringLiteral("  Format Paragraphe - Style"));
    // The design's "Small Fonts", as this system draws it.
    setFont(ctl::designFont(QStringLiteral("Small Fonts"), 6.75));
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(192, 255, 255));
    setPalette(p);
    setAutoFillBackground(true);
    // A fixed size in twips, converted to pixels.
    setFixedSize(ctl::pixelsFromTwipsX(5940), ctl::pixelsFromTwipsY(1995));
    build();
}

ParagraphDialog::~ParagraphDialog() = default;

void ParagraphDialog::build()
{
    // Frames are created in table order so each container exists first. Every frame is filtered so
    // that a release on it acts as Frame0_Click.
    for (int i = 0; i < 8; ++i) {
        const FrameEntry &f = kFrames[i];
        m_frames[i] =
            new QGroupBox(QString::fromUtf8(f.caption),
                          f.container < 0 ? static_cast<QWidget *>(this) : m_frames[f.container]);
        m_frames[i]->setObjectName(QStringLiteral("Frame0(%1)").arg(i));
        placeIn(m_frames[i], f.place);
        m_frames[i]->installEventFilter(this);
    }
    for (const LabelEntry &l : kLabels) {
        auto *label = new QLabel(QString::fromUtf8(l.caption), m_frames[l.frame]);
        label->setObjectName(QString::fromLatin1(l.name));
        placeIn(label, l.place);
    }
    const BoxEntry boxes[] = {
        {&ParagraphDialog::m_bxLineSpacing, 1, "Bx_LineSpacing", "", true, {545, 1440, 335, 240}},
        {&ParagraphDialog::m_bxIndentGauche,
         2,
         "Bx_IndentGauche",
         "10,25",
         true,
         {720, 240, 375, 240}},
        {&ParagraphDialog::m_bxHangingIndent,
         2,
         "Bx_HangingIndent",
         "10,25",
         true,
         {720, 840, 375, 240}},
        {&ParagraphDialog::m_bxIndentDroite,
         2,
         "Bx_IndentDroite",
         "10,25",
         true,
         {720, 1440, 375, 240}},
        {&ParagraphDialog::m_bxAvantPara, 3, "Bx_AvantPara", "10,25", false, {720, 270, 375, 240}},
        {&ParagraphDialog::m_bxApresPara, 3, "Bx_AprèsPara", "10,25", false, {1800, 270, 375, 240}},
        {&ParagraphDialog::m_bxFontName, 6, "Bx_FontName", "10,25", true, {120, 195, 1695, 240}},
        {&ParagraphDialog::m_bxFontSize, 6, "Bx_FontSize", "10,25", true, {1800, 195, 375, 240}},
        {&ParagraphDialog::m_bxRightMargin,
         5,
         "Bx_RightMargin",
         "10,25",
         true,
         {585, 1070, 375, 240}},
    };
    for (const BoxEntry &b : boxes) {
        auto *edit = new QLineEdit(QString::fromUtf8(b.text), m_frames[b.frame]);
        edit->setObjectName(QString::fromUtf8(b.name));
        edit->setReadOnly(b.locked);
        placeIn(edit, b.place);
        // Stores the new edit in the dialog member the row names.
        this->*b.member = edit;
    }
    const SpinnerEntry spinners[] = {
        {&ParagraphDialog::m_udLineSpacing, 1, "UD_LineSpacing", 20, 40, 20, {120, 1440, 480, 240}},
        {&ParagraphDialog::m_udLeftIndent, 2, "UD_LeftIndent", 0, 2, 1, {120, 270, 615, 240}},
        {&ParagraphDialog::m_udHangingIndent, 2, "UD_HangingIndent", 0, 2, 1, {120, 870, 615, 240}},
        {&ParagraphDialog::m_udRightIndent, 2, "UD_RightIndent", 0, 2, 1, {120, 1440, 615, 240}},
        {&ParagraphDialog::m_udSpaceBefore, 3, "UD_SpaceBefore", 0, 2, 1, {120, 270, 615, 240}},
        {&ParagraphDialog::m_udSpaceAfter, 3, "UD_SpaceAfter", 0, 2, 1, {1200, 270, 615, 240}},
        {&ParagraphDialog::m_udRightMargin, 5, "UD_RightMargin", 0, 2, 1, {120, 1070, 480, 240}},
    };
    // Every spinner is horizontal. The line-spacing one runs from 20 to 40, the others from 0 to
    // 2, starting at 1.
    for (const SpinnerEntry &s : spinners) {
        auto *spinner = new ctl::UpDown(m_frames[s.frame]);
        spinner->setObjectName(QString::fromLatin1(s.name));
        spinner->setOrientation(ctl::UpDown::Horizontal);
        spinner->setMin(s.min);
        spinner->setMax(s.max);
        spinner->setValue(s.value);
        placeIn(spinner, s.place);
        this->*s.member = spinner;
    }
    for (int i = 0; i < 4; ++i) {
        const OptionEntry &o = kInterOptions[i];
        m_opnInter[i] = new QRadioButton(QString::fromUtf8(o.caption), m_frames[o.frame]);
        m_opnInter[i]->setObjectName(QString::fromLatin1(o.name));
        placeIn(m_opnInter[i], o.place);
        // clicked fires only on the user's click, so setChecked here and in refreshes runs no
        // handler.
        connect(m_opnInter[i], &QRadioButton::clicked, this,
                [this] { guarded([this] { opnInter_MouseUp(); }); });
    }
    m_opnInter[0]->setChecked(true);
    for (int i = 0; i < 3; ++i) {
        const OptionEntry &o = kAlignOptions[i];
        m_opnAlign[i] = new QRadioButton(QString::fromUtf8(o.caption), m_frames[o.frame]);
        m_opnAlign[i]->setObjectName(QString::fromLatin1(o.name));
        placeIn(m_opnAlign[i], o.place);
        connect(m_opnAlign[i], &QRadioButton::clicked, this,
                [this] { guarded([this] { opnAlign_Click(); }); });
    }
    m_opnAlign[0]->setChecked(true);

    // Editable but with NoInsert, so typing adds no item. formLoad renames the four items from the
    // stored style names.
    const auto combo = [this](const char *name, const Place &place) {
        auto *c = new QComboBox(m_frames[4]);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        for (const char *item : {"Standard", "Style 1", "Style 2", "Style 3"})
            c->addItem(QString::fromLatin1(item));
        placeIn(c, place);
        return c;
    };
    m_cboSaveStyleReg = combo("CboSaveStyleReg", {120, 200, 990, 285});
    m_cboSetStyleReg = combo("cboSetStyleReg", {1200, 200, 1005, 285});
    // activated fires only on the user's choice, never on setEditText.
    connect(m_cboSaveStyleReg, &QComboBox::activated, this,
            [this](int i) { guarded([this, i] { CboSaveStyleReg_Click(i); }); });
    connect(m_cboSetStyleReg, &QComboBox::activated, this,
            [this](int i) { guarded([this, i] { cboSetStyleReg_Click(i); }); });

    m_lbAutoMargin = new QLabel(QStringLiteral("A"), m_frames[5]);
    m_lbAutoMargin->setObjectName(QStringLiteral("Lb_AutoMargin"));
    m_lbAutoMargin->setToolTip(QStringLiteral("Marge Droite Automatique"));
    placeIn(m_lbAutoMargin, {950, 1070, 150, 240});
    // The label's releases are consumed in eventFilter, so frame 5 never sees them.
    m_lbAutoMargin->installEventFilter(this);

    m_btRafraichir = new QPushButton(QStringLiteral("Rafraichir"), m_frames[7]);
    m_btRafraichir->setObjectName(QStringLiteral("Bt_Rafraichir"));
    QPalette cyan = m_btRafraichir->palette();
    cyan.setColor(QPalette::Button, QColor(0, 255, 255));
    m_btRafraichir->setPalette(cyan);
    placeIn(m_btRafraichir, {120, 150, 975, 270});
    connect(m_btRafraichir, &QPushButton::clicked, this,
            [this] { guarded([this] { Bt_Rafraichir_Click(); }); });

    m_bxFontName->installEventFilter(this);
    m_bxFontSize->installEventFilter(this);
    // textChanged also fires on setText from code, which is why the handlers check m_showing.
    connect(m_bxLineSpacing, &QLineEdit::textChanged, this,
            [this] { guarded([this] { Bx_LineSpacing_Change(); }); });
    connect(m_bxRightMargin, &QLineEdit::textChanged, this,
            [this] { guarded([this] { Bx_RightMargin_Change(); }); });
    // What the user types is normalised; what a refresh shows stays as shown (a negative space
    // is no typed number, and would show as 0).
    for (QLineEdit *space : {m_bxAvantPara, m_bxApresPara})
        connect(space, &QLineEdit::textEdited, this,
                [this, space] { guarded([space] { NormaliserNombre(*space); }); });
    connectSpinners();
}

void ParagraphDialog::formLoad()
{
    EtatNote &e = etatNote();
    // Items 0 to 3 take NomsStyles 0 to 3, and each edit text shows the first name.
    for (QComboBox *list : {m_cboSaveStyleReg, m_cboSetStyleReg}) {
        for (int i = 0; i < 4; ++i)
            list->setItemText(i, e.NomsStyles[std::size_t(i)]);
        list->setEditText(e.NomsStyles[0]);
    }
    // Set here, cleared again in unloadSteps.
    e.FenParaChargee = true;
}

void ParagraphDialog::closeEvent(QCloseEvent *event)
{
    event->accept();
    unloadSteps();
}

void ParagraphDialog::unloadSteps()
{
    // A second close does nothing.
    if (m_unloaded)
        return;
    m_unloaded = true;
    EtatNote &e = etatNote();
    e.FenParaChargee = false;
    e.FenFmtOuverte = false;
    // Cleared only when it still points here, so a newer dialog keeps its place.
    if (currentDialog == this)
        currentDialog = nullptr;
    hide();
    // Deleted later, because this can run inside the dialog's own event handling.
    deleteLater();
}

void ParagraphDialog::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Activated, the window works on the paragraph of the insertion point.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_unloaded)
        guarded([] { SelParagraphe(); });
}

bool ParagraphDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Checked in order: font boxes, then the auto-margin label (consumed), then any group box.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_bxFontName || watched == m_bxFontSize)
            guarded([this] { fontBoxReleased(); });
        else if (watched == m_lbAutoMargin) {
            guarded([this] { Lb_AutoMargin_Click(); });
            return true; // the label's click, not its frame's
        } else if (qobject_cast<QGroupBox *>(watched))
            guarded([this] { Frame0_Click(); });
    }
    return QWidget::eventFilter(watched, event);
}

void ParagraphDialog::guarded(const std::function<void()> &handler)
{
    // Exceptions of other types are not caught here and propagate to the caller.
    try {
        handler();
    } catch (const ctl::AutomationError &e) {
        noteCommandFailure(e.description());
    } catch (const std::exception &e) {
        noteCommandFailure(QString::fromUtf8(e.what()));
    }
}

ctl::RichTextBox *ParagraphDialog::box() const
{
    // Asks NoteWindow::instance() on every call, which loads the editor when it is not loaded.
    return NoteWindow::instance()->box();
}

float ParagraphDialog::CTwTosiMm2d(int T) const
{
    return ::CTwTosiMm2d(T);
}

int ParagraphDialog::CorrValIndent(int value, short Delta) const
{
    return ::CorrValIndent(value, Delta);
}

void ParagraphDialog::SetPosFenPara()
{
    const QWidget *editor = NoteWindow::instance();
    // The editor's position and size go to dockedPosition in twips, and the result is moved back
    // into pixels.
    const QPoint at = dockedPosition(
        ctl::twipsFromPixelsX(editor->x()), ctl::twipsFromPixelsY(editor->y()),
        ctl::twipsFromPixelsX(editor->width()), ctl::twipsFromPixelsY(editor->height()));
    move(ctl::pixelsFromTwipsX(at.x()), ctl::pixelsFromTwipsY(at.y()));
}

// --- Refreshes -------------------------------------------------------------------------------

void ParagraphDialog::RafraichirFenFmt()
{
    // Each step runs on its own, so an automation error skips only that step. Other exceptions
    // leave the loop. The last two steps activate the editor and select the paragraph.
    const std::function<void()> steps[] = {
        [this] { RefreshParaAlign(); },
        [this] { RefreshParaInter(); },
        [this] { RefreshParaIndent(); },
        [this] { RefreshParaEspace(); },
        [this] { RefreshParaMrgDte(); },
        [this] { RefreshParaFonte(); },
        [] { NoteWindow::instance()->activateWindow(); },
        [] { SelParagraphe(); },
    };
    for (const auto &step : steps) {
        try {
            step();
        } catch (const ctl::AutomationError &) {
            // Each field on its own: what cannot be shown keeps what it showed.
        }
    }
}

void ParagraphDialog::RefreshParaAlign()
{
    // Only shown: the paragraph's own alignment is the current one, nothing is set again.
    const std::optional<std::int32_t> alignment = selValue(box()->SelAlignment());
    if (!alignment)
        return;
    // The option of each alignment: left "Gauche", right "Droit", centre "Centre".
    static constexpr int kOption[] = {0, 2, 1};
    // An alignment outside 0 to 2 leaves both StyleCourant and the options untouched.
    if (*alignment < 0 || *alignment > 2)
        return;
    StyleCourant().Alignment = *alignment;
    ctl::checkOnly(m_opnAlign, kOption[*alignment]);
}

void ParagraphDialog::RefreshParaInter()
{
    std::int32_t lR = 0;
    const std::int32_t spacing = LireInterligne(lR);
    StyleCourant().LineSpacing = spacing;
    showLineSpacing(TexteInterligne(spacing));
    // Clamped to the short range so that narrowing cannot wrap. A spacing not in kInterValues
    // unchecks every option.
    MAJopnInter(short(std::clamp(spacing, -32768, 32767)));
}

void ParagraphDialog::showLineSpacing(const QString &text)
{
    // Flags the text as shown, not typed, so Bx_LineSpacing_Change applies nothing.
    m_showing = true;
    m_bxLineSpacing->setText(text);
    m_showing = false;
}

void ParagraphDialog::RefreshParaIndent()
{
    StyleParagraphe &s = StyleCourant();
    ctl::RichTextBox *b = box();
    const struct {
        QVariant value;
        std::int32_t StyleParagraphe::*field;
        QLineEdit *shown;
    } fields[] = {
        {b->SelIndent(), &StyleParagraphe::LeftIndent, m_bxIndentGauche},
        {b->SelRightIndent(), &StyleParagraphe::RightIndent, m_bxIndentDroite},
        {b->SelHangingIndent(), &StyleParagraphe::HangingIndent, m_bxHangingIndent},
    };
    for (const auto &f : fields) {
        // An indent is taken only when uniform; a mixed one keeps its previous value in both the
        // style and the field.
        if (const std::optional<std::int32_t> v = selValue(f.value)) {
            s.*f.field = *v;
            f.shown->setText(frenchNumber(::CTwTosiMm2d(*v)));
        }
    }
    // Recomputed even from kept values. For example, a left indent of 567 with a hanging indent of
    // -283 gives 284.
    s.LeftFront = s.LeftIndent + s.HangingIndent;
}

void ParagraphDialog::RefreshParaEspace()
{
    StyleParagraphe &s = StyleCourant();
    std::int32_t lR = 0;
    // The reply in lR is not read.
    s.SpaceBefore = LireEspAvant(lR);
    m_bxAvantPara->setText(frenchNumber(::CTwTosiMm2d(s.SpaceBefore)));
    s.SpaceAfter = LireEspApres(lR);
    m_bxApresPara->setText(frenchNumber(::CTwTosiMm2d(s.SpaceAfter)));
}

void ParagraphDialog::RefreshParaMrgDte()
{
    MargeDroite() = ctl::toInt32(double(box()->RightMargin()));
    // Floored to whole millimetres, so 12.7 shows as "12" and 0.9 shows as "0".
    const QString shown = QString::number(std::int64_t(std::floor(::CTwTosiMm2d(MargeDroite()))));
    m_showing = true;
    m_bxRightMargin->setText(shown);
    m_showing = false;
    // A margin under a millimetre shows as 0, and 0 is the automatic margin: it becomes one.
    // The margin is the box's, not the note's: the note stays as it was.
    if (shown == QLatin1String("0"))
        setRightMarginAutomatic();
}

void ParagraphDialog::RefreshParaFonte()
{
    StyleParagraphe &s = StyleCourant();
    ctl::RichTextBox *b = box();
    const QVariant size = b->SelFontSize();
    if (!ctl::isNull(size)) {
        // The style keeps up to 7 significant digits in QString::number's form, while the field
        // shows frenchNumber's form.
        s.FontSize = QString::number(float(ctl::toDouble(size)), 'g', 7);
        m_bxFontSize->setText(frenchNumber(float(ctl::toDouble(size))));
    }
    const QVariant name = b->SelFontName();
    if (!ctl::isNull(name)) {
        s.FontName = ctl::toText(name);
        m_bxFontName->setText(s.FontName);
    }
}

void ParagraphDialog::MAJopnInter(short nInter20)
{
    int option = -1;
    // For example, 25 checks "Un 1/4", while 26 checks none.
    for (int i = 0; i < 4; ++i)
        if (kInterValues[i] == nInter20)
            option = i;
    ctl::checkOnly(m_opnInter, option);
}

void ParagraphDialog::SetLineSpacing()
{
    if (noteReadOnly())
        return;
    std::int32_t lR = 0;
    EcrireInterligne(StyleCourant().LineSpacing, lR);
}

void ParagraphDialog::SetAlign()
{
    if (noteReadOnly())
        return;
    // The inverse of RefreshParaAlign's mapping: "Gauche" gives 0, "Centre" gives 2, and "Droit"
    // gives 1.
    const std::int32_t alignment = m_opnAlign[0]->isChecked()   ? 0
                                   : m_opnAlign[1]->isChecked() ? 2
                                                                : 1;
    StyleCourant().Alignment = alignment;
    box()->setSelAlignment(alignment);
}

// --- Styles ----------------------------------------------------------------------------------

void ParagraphDialog::ApplyStyFromName(const QString &StyName)
{
    // On a read-only note nothing is read or applied, but the window is still refreshed.
    if (!noteReadOnly()) {
        // A damaged store, or a value the box would not take, is told before anything is applied:
        // the paragraph stays as it was.
        try {
            LireStyleReg(etatNote().pNomAppli, StyName, StyleCourant());
        } catch (const ctl::AutomationError &error) {
            noteMessage(error.description(), ctl::MsgBoxStyle::Critical, QStringLiteral("Erreur"));
            return;
        }
        AppliquerStyle(StyleCourant());
    }
    RafraichirFenFmt();
}

void ParagraphDialog::cboSetStyleReg_Click(int index)
{
    // Item 0 reads the placeholder slot, so every value is the default whatever the item is now
    // called.
    ApplyStyFromName(index == 0 ? kStandardSlot : m_cboSetStyleReg->itemText(index));
}

void ParagraphDialog::CboSaveStyleReg_Click(int index)
{
    const QString name = m_cboSaveStyleReg->itemText(index);
    // Compared with the item's current text, which formLoad took from the stored names.
    if (name == QLatin1String("Standard")) {
        noteMessage(QStringLiteral("Style Standard non enregistrable"), ctl::MsgBoxStyle::OKOnly);
        return;
    }
    const int answer = noteMessage(QStringLiteral("Modification du style\r\n") + name +
                                       QStringLiteral("\r\nConfirmez-vous ?"),
                                   ctl::MsgBoxStyle::YesNo, QStringLiteral("Attention"));
    if (answer != ctl::MsgBoxResult::Yes) {
        // A declined save clears the list's edit text.
        m_cboSaveStyleReg->setEditText(QString());
        return;
    }
    m_cboSaveStyleReg->setEditText(name);
    SauverStyleReg(etatNote().pNomAppli, name, StyleCourant());
}

// --- Other handlers --------------------------------------------------------------------------

void ParagraphDialog::Frame0_Click()
{
    // The editor takes the focus; its timer gives it back here at its next tick.
    NoteWindow::instance()->activateWindow();
    // Read by the editor's timer, which gives the focus back to this window.
    etatNote().DemandeFocusFmt = true;
}

void ParagraphDialog::Bt_Rafraichir_Click()
{
    RafraichirFenFmt();
    // A refresh cancels a pending focus request.
    etatNote().DemandeFocusFmt = false;
}

void ParagraphDialog::fontBoxReleased()
{
    NoteWindow::instance()->FmtPolice();
    // What the user chose is the current font, for a style saved next.
    RefreshParaFonte();
}

void ParagraphDialog::opnAlign_Click()
{
    if (noteReadOnly()) {
        RefreshParaAlign();
        return;
    }
    SetAlign();
}

void ParagraphDialog::opnInter_MouseUp()
{
    if (noteReadOnly()) {
        RefreshParaInter();
        return;
    }
    MAJBxInter();
}

void ParagraphDialog::MAJBxInter()
{
    // Setting the text runs Bx_LineSpacing_Change, which applies it. For example, option 1 writes
    // "1,25".
    const int option = ctl::checkedIndex(m_opnInter);
    if (option >= 0)
        m_bxLineSpacing->setText(QString::fromLatin1(kInterTexts[option]));
}

void ParagraphDialog::Bx_LineSpacing_Change()
{
    // A refresh only shows the paragraph's spacing: 1,3 read back would be 25, not 26.
    if (m_showing || noteReadOnly())
        return;
    const QString text = m_bxLineSpacing->text();
    if (!EstNombreDecimal(text, false))
        return;
    // An exact height shows as lines ("12" for 240 twips): such a text is never applied.
    const std::optional<std::int32_t> n = InterligneDeTexte(text);
    // A text that gives no spacing, or one over 99, is not applied.
    if (!n || *n > 99)
        return;
    StyleCourant().LineSpacing = *n;
    MAJopnInter(short(*n));
    SetLineSpacing();
}

void ParagraphDialog::Bx_RightMargin_Change()
{
    // Only the exact text "0" switches the margin to automatic; any other number is left unapplied
    // here.
    if (!m_showing && m_bxRightMargin->text() == QLatin1String("0"))
        setRightMarginAutomatic();
}

void ParagraphDialog::setRightMarginAutomatic()
{
    box()->setRightMargin(0);
    // What is saved with a style is the margin the window last set.
    MargeDroite() = 0;
}

void ParagraphDialog::Lb_AutoMargin_Click()
{
    // Writing "0" runs Bx_RightMargin_Change, which sets the automatic margin.
    m_bxRightMargin->setText(QStringLiteral("0"));
}
