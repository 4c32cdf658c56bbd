/*
 * Runs one paragraph-format dialog per thread, shared by that thread's editors: shared() creates
 * it on demand, and editorEnded() deletes it when the last editor counted by editorStarted() ends.
 * workOn() points it at an editor's rich-text box and zRTB and watches that editor's window, so
 * that hiding or destroying the window detaches and closes the dialog. Each activation refreshes
 * the boxes, options and steppers from the current paragraph and reloads the style lists.
 * Steppers, options and buttons write straight back through zRTB, while the style lists read,
 * apply, create, rewrite or delete named styles through stylestore and the name list of the style
 * settings.
 */
#include "frmparagra.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <functional>
#include <optional>

#include "api1.h"
#include "automation/collection.h"
#include "core/automationerror.h"
#include "core/conversions.h"
#include "core/variants.h"
#include "forms/fontsubstitutes.h"
#include "forms/messagebox.h"
#include "forms/modal.h"
#include "forms/optiongroup.h"
#include "forms/updown.h"
#include "forms/windowhandles.h"
#include "frmsty.h"
#include "richtext/box/richtextbox.h"
#include "skiponfailure.h"
#include "stylenumbers.h"
#include "stylesettings.h"
#include "stylestore.h"
#include "twipsgeometry.h"
#include "zrtb.h"

namespace {

// The design's client size in twips and its font; the constructor converts the size to pixels.
constexpr double kClientWidth = 6045;
constexpr double kClientHeight = 2250;
constexpr double kFontPoints = 6.75;
const QString kFontName = QStringLiteral("Small Fonts");

// A QPointer becomes null when the dialog is deleted, so shared() builds a fresh one after
// release().
thread_local QPointer<frmParagra> sharedDialog;

// The line spacings of the four spacing options, in the stepper's units (20 a single line).
constexpr std::array<int, 4> kSpacingPresets{20, 24, 30, 40};

// The dialog's font: the design's, as this system draws it.
QFont dialogFont(bool bold)
{
    return ctl::designFont(kFontName, kFontPoints, bold);
}

// A widget that tells when a mouse button was released over it, after it has handled the
// release itself (an option button is set by then).
template <class Base> class Releasing : public Base {
public:
    using Base::Base;
    // Left empty, a release only does what the base widget does.
    std::function<void()> released;

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        Base::mouseReleaseEvent(e);
        if (released)
            released();
    }
};

// Sets the option `chosen` of a frame and clears the others (all of them for -1). Auto-exclusivity
// is off while they change: it forbids clearing the last set option, and a set option would
// clear only one of the others.
QVariant notNull(const QVariant &v)
{
    // Raises error 94 so that the skipOnFailure around the caller drops that one value instead of
    // converting Null.
    if (ctl::isNull(v))
        ctl::raiseError(94, QStringLiteral("Invalid use of Null"));
    return v;
}

QString wholeText(double v)
{
    return stylenumbers::localeText(v);
}

} // namespace

// The dialog is created without a parent and lives until release() or the last editorEnded().
frmParagra &frmParagra::shared()
{
    if (!sharedDialog)
        sharedDialog = new frmParagra;
    return *sharedDialog;
}

void frmParagra::release()
{
    delete sharedDialog.data();
}

namespace {
// The number of live editors on this thread; the shared dialog is deleted when it drops back to 0.
thread_local int editorCount = 0;
}

void frmParagra::editorStarted()
{
    ++editorCount;
}

void frmParagra::editorEnded()
{
    if (--editorCount == 0)
        release();
}

// A top-level window kept above others, sized from the twips design through the system's
// twips-to-pixels conversion.
frmParagra::frmParagra(QWidget *parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmParagra"));
    setWindowTitle(QStringLiteral("  Format Paragraphe - Style"));
    setFont(dialogFont(false));
    resize(ctl::pixelsFromTwipsX(kClientWidth), ctl::pixelsFromTwipsY(kClientHeight));
    buildForm();
}

frmParagra::~frmParagra()
{
    // The style-name dialog is created by saveStyle() only when needed, so it may not exist here.
    delete m_sty.data();
}

Api1 &frmParagra::api()
{
    // Created on first use and kept for the dialog's life.
    if (!m_api)
        m_api = std::make_unique<Api1>();
    return *m_api;
}

// The five steppers of one grid step: each adds its value (with its sign) to the paragraph
// through its command, rests at 0 again and shows the result.
struct frmParagra::StepRule {
    // A pointer to member, so one table serves the dialog through this->*stepper.
    ctl::UpDown *frmParagra::*stepper;
    bool frmParagra::*busy;
    void (*command)(::zRTB &editor, float steps);
    int sign;      // the right indent's increase arrow narrows it
    bool skipZero; // a change to 0 runs no command (left and first-line indents)
    bool spacing;  // shows the spaces again, else the indents
};

// Indexed by int(step), so the order of the table has to follow the values of Step.
const frmParagra::StepRule &frmParagra::stepRule(Step step)
{
    static const StepRule rules[] = {
        {&frmParagra::UD_LeftIndent, &frmParagra::m_busyLeft,
         [](::zRTB &z, float v) { z.SetLeftIndent(v, true); }, 1, true, false},
        {&frmParagra::UD_Line1Indent, &frmParagra::m_busyLine1,
         [](::zRTB &z, float v) { z.SetLine1Indent(v, true); }, 1, true, false},
        {&frmParagra::UD_RightIndent, &frmParagra::m_busyRight,
         [](::zRTB &z, float v) { z.SetRightIndent(v, true); }, -1, false, false},
        {&frmParagra::UD_SpaceBefore, &frmParagra::m_busyBefore,
         [](::zRTB &z, float v) { z.SetSpaceBefore(v, true); }, 1, false, true},
        {&frmParagra::UD_SpaceAfter, &frmParagra::m_busyAfter,
         [](::zRTB &z, float v) { z.SetSpaceAfter(v, true); }, 1, false, true},
    };
    return rules[int(step)];
}

void frmParagra::buildForm()
{
    auto *outer = new QGroupBox(this);
    // Every position and size below is in twips, as in the design, and is converted by
    // twips::move.
    twips::move(outer, 0, 0, kClientWidth, kClientHeight);
    auto *edge = new QLabel(outer);
    twips::move(edge, 0, 0, kClientWidth, 60);

    auto frame = [outer](const QString &title, double left, double top, double w, double h) {
        auto *g = new QGroupBox(title, outer);
        twips::move(g, left, top, w, h);
        return g;
    };
    auto label = [](QWidget *parent, const QString &text, double left, double top, double w) {
        auto *lbl = new QLabel(text, parent);
        twips::move(lbl, left, top, w, 195);
        return lbl;
    };
    auto box = [](QWidget *parent, const char *name, double left, double top, double w, double h) {
        auto *b = new Releasing<QLineEdit>(parent);
        b->setObjectName(QString::fromLatin1(name));
        twips::move(b, left, top, w, h);
        return b;
    };
    auto stepper = [](QWidget *parent, const char *name, double left, double top, double w,
                      double h, int min, int max, int step, int value) {
        auto *u = new ctl::UpDown(parent);
        u->setObjectName(QString::fromLatin1(name));
        u->setOrientation(ctl::UpDown::Horizontal);
        u->setMin(min);
        u->setMax(max);
        u->setIncrement(step);
        u->setValue(value);
        twips::move(u, left, top, w, h);
        return u;
    };
    auto options = [](QWidget *parent, const char *name, const QStringList &captions,
                      std::array<QRadioButton *, 4> &out, std::function<void(int)> released) {
        // The option buttons of a frame sit at these tops; each passes its index 0 to 3 to the
        // frame's handler once the release has set it.
        const double tops[] = {280, 575, 870, 1165};
        for (int i = 0; i < 4; ++i) {
            auto *o = new Releasing<QRadioButton>(captions[i], parent);
            o->setObjectName(QStringLiteral("%1(%2)").arg(QString::fromLatin1(name)).arg(i));
            twips::move(o, 90, tops[i], 900, 255);
            o->released = [released, i] { released(i); };
            out[std::size_t(i)] = o;
        }
    };

    // Line spacing.
    QGroupBox *inter = frame(QStringLiteral("Interligne"), 90, 200, 1075, 2085);
    options(inter, "opnInter", {"Simple", "Un 1/5", "Un et 1/2", "Double"}, opnInter,
            [this](int) { LineSpacingFromOptions(); });
    // Range 19 to 40 and starting at 19: UD_LineSpacing_Change ignores values below 20, so 19
    // stands for a spacing the stepper does not show.
    UD_LineSpacing = stepper(inter, "UD_LineSpacing", 90, 1530, 585, 240, 19, 40, 2, 19);
    txtLineSpacing = box(inter, "txtLineSpacing", 640, 1530, 335, 240);
    txtLineSpacing->setText(QStringLiteral("1"));
    label(inter, QStringLiteral("Définir"), 90, 1790, 900);

    // Indents.
    QGroupBox *indents = frame(QStringLiteral("Décalages (mm)"), 1216, 200, 1215, 2085);
    const struct {
        const char *stepper;
        const char *box;
        const char *caption;
        double top;
        ctl::UpDown **u;
        QLineEdit **b;
    } rows[] = {
        {"UD_LeftIndent", "txtLeftIndent", "Gauche", 300, &UD_LeftIndent, &txtLeftIndent},
        {"UD_Line1Indent", "txtLine1Indent", "Ligne 1", 900, &UD_Line1Indent, &txtLine1Indent},
        {"UD_RightIndent", "txtRightIndent", "Droit", 1530, &UD_RightIndent, &txtRightIndent},
    };
    // Each indent stepper runs from -1 to 1 and rests at 0, so a click gives +1 or -1 and
    // stepperChanged turns it into one step of the indent.
    for (const auto &r : rows) {
        *r.u = stepper(indents, r.stepper, 120, r.top, 700, 255, -1, 1, 1, 0);
        *r.b = box(indents, r.box, 800, r.top, 300, 240);
        label(indents, QString::fromUtf8(r.caption), 120, r.top + 270, 900);
    }

    // Spaces.
    QGroupBox *spaces = frame(QStringLiteral("Espaces Paragraphe (mm)"), 2470, 200, 2295, 770);
    UD_SpaceBefore = stepper(spaces, "UD_SpaceBefore", 120, 300, 700, 255, -1, 1, 1, 0);
    txtSpaceBefore = box(spaces, "txtSpaceBefore", 800, 300, 300, 240);
    label(spaces, QStringLiteral("Avant"), 120, 560, 900);
    UD_SpaceAfter = stepper(spaces, "UD_SpaceAfter", 1200, 300, 700, 255, -1, 1, 1, 0);
    txtSpaceAfter = box(spaces, "txtSpaceAfter", 1880, 300, 300, 240);
    label(spaces, QStringLiteral("Après"), 1200, 560, 900);

    // Font.
    QGroupBox *font = frame(QStringLiteral("Fonte"), 2470, 950, 2295, 550);
    txtFontName = box(font, "txtFontName", 120, 195, 1450, 240);
    txtFontStyle = box(font, "txtFontStyle", 1550, 195, 370, 240);
    txtFontSize = box(font, "txtFontSize", 1900, 195, 270, 240);
    // Releasing the mouse on any of the three font boxes opens the font dialog instead of editing
    // the text.
    for (QLineEdit *b : {txtFontName, txtFontStyle, txtFontSize})
        static_cast<Releasing<QLineEdit> *>(b)->released = [this] { chooseFont(); };

    // Styles.
    QGroupBox *styles = frame(QStringLiteral("Styles Paragraphe"), 2470, 1500, 2295, 780);
    CboSaveStyle = new QComboBox(styles);
    CboSaveStyle->setObjectName(QStringLiteral("CboSaveStyle"));
    twips::move(CboSaveStyle, 120, 195, 1005, 285);
    label(styles, QStringLiteral("Définir Style"), 120, 500, 1005);
    cboApplyStyle = new QComboBox(styles);
    cboApplyStyle->setObjectName(QStringLiteral("cboApplyStyle"));
    twips::move(cboApplyStyle, 1200, 200, 1005, 285);
    label(styles, QStringLiteral("Appliquer Style"), 1200, 500, 1005);
    // Editable without insertion: a typed name reaches applyChosenStyle or saveStyle only through
    // activation and is never added to the list by the combo itself.
    for (QComboBox *c : {CboSaveStyle, cboApplyStyle}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
    }
    connect(cboApplyStyle, &QComboBox::activated, this, &frmParagra::applyChosenStyle);
    connect(CboSaveStyle, &QComboBox::activated, this, &frmParagra::saveStyle);

    // Alignment.
    QGroupBox *align = frame(QStringLiteral("Alignement"), 4815, 200, 1215, 1500);
    // Option i gives alignment i + 1, the same mapping RefreshAlignOptions reads back with a - 1.
    options(align, "opnAlign", {"Gauche", "Droit", "Centre", "Justifié"}, opnAlign, [this](int i) {
        if (!attached())
            return;
        skipOnFailure([&] { zRTB->SetAlignment(i + 1); });
        skipOnFailure([&] { Rtb->SetFocus(); });
    });

    // Buttons.
    QGroupBox *buttons = frame(QString(), 4815, 1650, 1215, 630);
    const QFont bold = dialogFont(true);
    auto *cmdLire = new QPushButton(QStringLiteral("Lire"), buttons);
    cmdLire->setObjectName(QStringLiteral("cmdLire"));
    cmdLire->setFont(bold);
    twips::move(cmdLire, 45, 185, 525, 315);
    auto *cmdEcrire = new QPushButton(QStringLiteral("Ecrire"), buttons);
    cmdEcrire->setObjectName(QStringLiteral("cmdEcrire"));
    cmdEcrire->setFont(bold);
    twips::move(cmdEcrire, 600, 185, 570, 315);
    // Lire reloads the dialog from the paragraph; Ecrire applies the dialog's current values to it
    // as a style.
    connect(cmdLire, &QPushButton::clicked, this, [this] { RefreshFrmParagra(); });
    connect(cmdEcrire, &QPushButton::clicked, this, [this] {
        // An automation error, such as a box that does not hold a number, is shown to the user;
        // any other standard exception is dropped silently.
        try {
            TParaStyle record = ReadStyle(QStringLiteral("frmParagra"));
            ApplyNewStyle(record);
        } catch (const ctl::AutomationError &e) {
            report(e.description());
        } catch (const std::exception &) {
        }
    });

    // The five grid steppers share stepperChanged; the line spacing stepper has its own handler.
    for (Step step : {Step::LeftIndent, Step::Line1Indent, Step::RightIndent, Step::SpaceBefore,
                      Step::SpaceAfter})
        connect(this->*stepRule(step).stepper, &ctl::UpDown::Change, this,
                [this, step] { stepperChanged(step); });
    connect(UD_LineSpacing, &ctl::UpDown::Change, this, &frmParagra::UD_LineSpacing_Change);
}

// --- Opening and activation ---

void frmParagra::showModeless()
{
    // Until the host names its files there is no style file to write to.
    if (!isVisible() && !styleSettings().gStyFilePath.isEmpty()) {
        // Records the host's name under [AppCaller] Titre of the style file, only when the dialog
        // is opened from hidden; a failed write is reported but the dialog still opens.
        StyleSettings &s = styleSettings();
        QString section = QStringLiteral("AppCaller");
        QString key = QStringLiteral("Titre");
        QString error;
        if (!api().INIWriteItem(section, key, s.gAppName, s.gStyFilePath, &error))
            report(QStringLiteral("Le fichier de styles %1 n'a pas pu être écrit : %2")
                       .arg(s.gStyFilePath, error));
    }
    // The dialog hands the focus to the document on each activation; where the window system
    // kept it active all the same, showing it again is still its activation.
    const bool wasActive = isActiveWindow();
    show();
    activateWindow();
    // Showing activates the dialog before the call returns, as the host expects of a show.
    ctl::DoEvents();
    // Where no new activation event arrives, the refresh of Form_Activate is run here instead.
    if (wasActive)
        Form_Activate();
}

// The box and editor are replaced on every call; the watch on the editor's window is changed only
// when the window differs.
void frmParagra::workOn(::zRTB *editor, ctl::RichTextBox *box)
{
    Rtb = box;
    zRTB = editor;
    QWidget *form = editor->window();
    if (form == m_form)
        return;
    if (m_form)
        m_form->removeEventFilter(this);
    QObject::disconnect(m_formEnded);
    m_form = form;
    form->installEventFilter(this);
    // Destroying the window without hiding it first still detaches the dialog through formClosed.
    m_formEnded = connect(form, &QObject::destroyed, this, &frmParagra::formClosed);
}

// Clears every link to the editor before closing, so that attached() is false for any call made
// later.
void frmParagra::formClosed()
{
    if (m_form)
        m_form->removeEventFilter(this);
    QObject::disconnect(m_formEnded);
    m_form = nullptr;
    Rtb = nullptr;
    zRTB = nullptr;
    close();
}

bool frmParagra::eventFilter(QObject *watched, QEvent *event)
{
    // A form closed (by its close box or its host) is hidden; one minimised by the window
    // system is hidden spontaneously and stays open.
    if (watched == m_form && event->type() == QEvent::Hide && !event->spontaneous())
        formClosed();
    // Every event still goes on to the watched window.
    return QWidget::eventFilter(watched, event);
}

bool frmParagra::event(QEvent *event)
{
    // Runs before the base handling, on every activation of the dialog, including those that
    // showModeless forces.
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(event);
}

void frmParagra::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
}

bool frmParagra::attached() const
{
    return Rtb && zRTB;
}

void frmParagra::Form_Activate()
{
    // The dialog is kept on top even when no editor is attached; the rest needs one.
    api().OnTopwin(ctl::windowHandle(this), true);
    if (!attached())
        return;
    SetPosFenPara();
    RefreshFrmParagra();
    IniStyCombos();
}

void frmParagra::SetPosFenPara()
{
    if (!Rtb)
        return;
    // A coordinate is rounded half-even and kept only in the range -32768 to 32767; outside it,
    // that axis keeps its current position.
    auto coordinate = [](double v) -> std::optional<int> {
        const double r = ctl::roundHalfEven(v);
        if (r < -32768 || r > 32767)
            return std::nullopt;
        return int(r);
    };
    // Placed three quarters of the box's height and width beyond T and l: with a box 2000 twips
    // high, the top is T + 1500.
    const auto top = coordinate(T + twips::height(Rtb) * 3 / 4);
    const auto left = coordinate(l + twips::width(Rtb) * 3 / 4);
    QPoint p = pos();
    if (top)
        p.setY(ctl::pixelsFromTwipsY(*top));
    if (left)
        p.setX(ctl::pixelsFromTwipsX(*left));
    move(p);
}

float frmParagra::TwipsToMm(std::int32_t twips)
{
    // Twips to whole millimetres at 1440 twips to the inch, rounding up only from .51: 1440 twips
    // is 25.4 + 0.49 = 25.89, giving 25 mm.
    return float(std::floor(double(twips) / 14400 * 254 + 0.49));
}

// --- Refreshing ---

void frmParagra::RefreshParaIndent()
{
    // The left box shows SelIndent plus SelHangingIndent, and the first-line box shows the hanging
    // indent negated; each box is filled on its own, so a Null value leaves only its own box
    // unchanged.
    skipOnFailure([&] {
        txtLeftIndent->setText(
            wholeText(TwipsToMm(ctl::toInt32(notNull(Rtb->SelIndent())) +
                                ctl::toInt32(notNull(Rtb->SelHangingIndent())))));
    });
    skipOnFailure([&] {
        txtRightIndent->setText(wholeText(TwipsToMm(ctl::toInt32(notNull(Rtb->SelRightIndent())))));
    });
    skipOnFailure([&] {
        txtLine1Indent->setText(
            wholeText(TwipsToMm(-ctl::toInt32(notNull(Rtb->SelHangingIndent())))));
    });
}

void frmParagra::RefreshParaSpacing()
{
    // Lets pending events run before the spacings are read from the editor.
    ctl::DoEvents();
    skipOnFailure(
        [&] { txtSpaceBefore->setText(stylenumbers::localeText(zRTB->GetSpaceBefore())); });
    skipOnFailure([&] { txtSpaceAfter->setText(stylenumbers::localeText(zRTB->GetSpaceAfter())); });
}

TFontInfo frmParagra::GetFontInfo(ctl::RichTextBox *box)
{
    TFontInfo f;
    skipOnFailure([&] { f.Name = ctl::toText(notNull(box->SelFontName())); });
    skipOnFailure([&] { f.Size = ctl::toInt16(notNull(box->SelFontSize())); });
    // Each property is read on its own: a Null or failing one keeps the default of TFontInfo, so
    // the Name stays empty when the selection's font name is Null.
    skipOnFailure([&] { f.Weight = ctl::toBool(notNull(box->SelBold())) ? -1 : 0; });
    skipOnFailure([&] { f.Italic = ctl::toBool(notNull(box->SelItalic())); });
    skipOnFailure([&] { f.Underline = ctl::toBool(notNull(box->SelUnderline())); });
    skipOnFailure([&] { f.Strikethru = ctl::toBool(notNull(box->SelStrikeThru())); });
    skipOnFailure([&] { f.Color = ctl::toInt32(notNull(box->SelColor())); });
    skipOnFailure([&] { f.Bold = ctl::toBool(notNull(box->SelBold())); });
    // With no font name but bold set, the selection is cut to one character less than its text and
    // the name is read again.
    if (f.Name.isEmpty() && f.Bold) {
        skipOnFailure([&] { box->setSelLength(int(box->SelText().size()) - 1); });
        skipOnFailure([&] { f.Name = ctl::toText(notNull(box->SelFontName())); });
    }
    return f;
}

QString frmParagra::FontStyleLetters(const TFontInfo &font)
{
    QString s;
    if (font.Bold)
        s += QLatin1Char('G');
    if (font.Underline)
        s += QLatin1Char('S');
    if (font.Italic)
        s += QLatin1Char('I');
    if (font.Strikethru)
        s += QLatin1Char('B');
    return s.isEmpty() ? QStringLiteral("N") : s;
}

void frmParagra::RefreshFontBoxes(ctl::RichTextBox *box)
{
    skipOnFailure([&] {
        const TFontInfo f = GetFontInfo(box);
        // Kept for ReadStyle, which copies this font into any style built from the dialog.
        m_font = f;
        txtFontName->setText(f.Name);
        QPalette p = txtFontName->palette();
        // The name is drawn in the selection's colour, taken as an OLE colour.
        p.setColor(QPalette::Text, ctl::colorFromOle(std::uint32_t(f.Color)));
        txtFontName->setPalette(p);
        txtFontSize->setText(QString::number(f.Size));
        txtFontStyle->setText(FontStyleLetters(f));
    });
}

void frmParagra::RefreshAlignOptions()
{
    skipOnFailure([&] {
        const short a = zRTB->GetAlignment();
        // Only alignments 1 to 4 check an option; any other value leaves the options as they were.
        if (a >= 1 && a <= 4)
            ctl::checkOnly(opnAlign, a - 1);
    });
}

void frmParagra::RefreshLineSpacing()
{
    skipOnFailure([&] {
        // Passing through 19 makes the following value a change even when it equals the stepper's
        // present value, so its Change handler updates the options and the text box.
        UD_LineSpacing->setValue(19);
        UD_LineSpacing->setValue(zRTB->GetLineSpacing());
    });
}

void frmParagra::RefreshFrmParagra()
{
    if (!attached())
        return;
    RefreshLineSpacing();
    RefreshParaIndent();
    RefreshParaSpacing();
    RefreshFontBoxes(Rtb);
    RefreshAlignOptions();
    // Ends by selecting the whole paragraph and returning the focus to the document's window, so
    // the refresh leaves the editor active rather than the dialog.
    skipOnFailure([&] { zRTB->SelectParagraph(); });
    skipOnFailure([&] {
        Rtb->window()->activateWindow();
        Rtb->SetFocus();
    });
}

// --- Style lists ---

void frmParagra::IniStyCombos()
{
    // The apply list starts with the two built-in styles and the save list with "Nouveau", then
    // both get every stored name in the list's order, with their edit text cleared.
    cboApplyStyle->clear();
    cboApplyStyle->addItems({QStringLiteral("Standard"), QStringLiteral("Marbrin")});
    CboSaveStyle->clear();
    CboSaveStyle->addItem(QStringLiteral("Nouveau"));
    StyleSettings &s = styleSettings();
    // The name list is created empty on first use, both here and in isInListSty.
    if (!s.gStyNames)
        s.gStyNames = s.newList();
    for (const QVariant &item : s.gStyNames->items()) {
        cboApplyStyle->addItem(ctl::toText(item));
        CboSaveStyle->addItem(ctl::toText(item));
    }
    cboApplyStyle->setCurrentText(QString());
    CboSaveStyle->setCurrentText(QString());
}

// Names are compared with sameStyleName, not with ==.
bool frmParagra::isInListSty(const QString &name)
{
    StyleSettings &s = styleSettings();
    if (!s.gStyNames)
        s.gStyNames = s.newList();
    for (const QVariant &item : s.gStyNames->items())
        if (sameStyleName(ctl::toText(item), name))
            return true;
    return false;
}

// --- The style store ---

TParaStyle frmParagra::ReadStyle(const QString &name)
{
    // This name means the dialog's own values rather than a stored style.
    if (name == QLatin1String("frmParagra")) {
        TParaStyle s;
        s.LineSpacing = float(UD_LineSpacing->Value());
        // 19 means the paragraph's spacing is none the stepper shows: keep the paragraph's own.
        if (UD_LineSpacing->Value() == 19 && zRTB)
            s.LineSpacing = float(zRTB->GetLineSpacing());
        // Indent boxes go from millimetres to whole grid steps: with a GridX of 144, 10 mm is 10 *
        // 1440 / 25.4 = 566.9 twips, or 3.94 steps, rounded half-even to 4.
        const double gridX = api().GridX;
        const struct {
            QLineEdit *box;
            const char *caption;
            float TParaStyle::*field;
            double stepTwips; // 0: the box counts grid steps already
        } boxes[] = {
            {txtLeftIndent, "Gauche", &TParaStyle::LeftIndent, gridX},
            {txtLine1Indent, "Ligne 1", &TParaStyle::Line1Indent, gridX},
            {txtRightIndent, "Droit", &TParaStyle::RightIndent, gridX},
            {txtSpaceBefore, "Avant", &TParaStyle::SpaceBefore, 0},
            {txtSpaceAfter, "Après", &TParaStyle::SpaceAfter, 0},
        };
        // The first box that does not hold a number raises error 13 naming its caption, and no
        // style is returned.
        for (const auto &b : boxes) {
            const auto v = stylenumbers::read(b.box->text());
            if (!v)
                ctl::raiseError(13,
                                QStringLiteral("La case « %1 » ne contient pas un nombre : « %2 »")
                                    .arg(QString::fromUtf8(b.caption), b.box->text()));
            // The indent boxes show millimetres at 1440 twips to the inch; the indent commands
            // keep indents on the grid, so the nearest whole step is the place that reads back
            // as the same millimetres.
            s.*b.field =
                float(b.stepTwips > 0 ? ctl::roundHalfEven(*v * 1440 / 25.4 / b.stepTwips) : *v);
        }
        s.font = m_font;
        // Alignment is set only when one of the four options is checked; otherwise the record
        // keeps its default.
        if (const int aligned = ctl::checkedIndex(opnAlign); aligned >= 0)
            s.Alignment = std::int16_t(aligned + 1);
        return s;
    }
    // Built-in names are served before the style file is read.
    if (const auto builtIn = stylestore::builtIn(name))
        return *builtIn;
    return stylestore::read(name);
}

bool frmParagra::WriteStyle(const TParaStyle &style, const QString &name, QString *error)
{
    return stylestore::write(style, name, error);
}

// Without an editor the style is dropped without a message.
void frmParagra::ApplyNewStyle(TParaStyle &style)
{
    if (zRTB)
        zRTB->ApplyParaStyle(style);
}

void frmParagra::applyChosenStyle(int index)
{
    const QString name = cboApplyStyle->itemText(index);
    try {
        TParaStyle record = ReadStyle(name);
        ApplyNewStyle(record);
    } catch (const ctl::AutomationError &e) {
        report(e.description());
    } catch (const std::exception &) {
    }
    // Runs even after a failure, so the boxes show the paragraph as it now is.
    RefreshFrmParagra();
}

void frmParagra::report(const QString &text)
{
    ctl::MsgBox(text, ctl::MsgBoxStyle::Exclamation, QStringLiteral("Attention"), this);
}

// --- Steppers ---

void frmParagra::stepperChanged(Step step)
{
    const StepRule &r = stepRule(step);
    bool &busy = this->*r.busy;
    // Resetting the stepper to 0 raises Change again: that call returns here.
    if (busy || !attached())
        return;
    // The rollback clears the flag again even when the command throws.
    const QScopedValueRollback<bool> scope(busy, true);
    ctl::UpDown *stepper = this->*r.stepper;
    skipOnFailure([&] {
        const int v = stepper->Value();
        // A 0 runs no command for the left and first-line indents; the right indent's value is
        // negated before its command runs.
        if (v != 0 || !r.skipZero)
            r.command(*zRTB, float(r.sign * v));
        // Resets to the resting 0 so the next click again gives exactly +1 or -1.
        stepper->setValue(0);
        if (r.spacing)
            RefreshParaSpacing();
        else
            RefreshParaIndent();
    });
}

// Same path as the shared stepper handler.
void frmParagra::UD_RightIndent_Change()
{
    stepperChanged(Step::RightIndent);
}

void frmParagra::UD_LineSpacing_Change()
{
    // Values below 20, such as the resting 19, neither change the paragraph nor the options.
    if (UD_LineSpacing->Value() < 20)
        return;
    if (m_busySpacing || !attached())
        return;
    const QScopedValueRollback<bool> busy(m_busySpacing, true);
    skipOnFailure([&] {
        const int v = UD_LineSpacing->Value();
        // The option matching the value is checked; a spacing that is no preset, such as 22, gives
        // index 4.
        ctl::checkOnly(opnInter, int(std::find(kSpacingPresets.begin(), kSpacingPresets.end(), v) -
                                     kSpacingPresets.begin()));
        QLocale locale;
        // Shown in lines at 20 units each: 30 gives 1.5 with the locale's decimal sign.
        txtLineSpacing->setText(locale.toString(v / 20.0, 'f', 1));
        zRTB->SetLineSpacing(v);
    });
}

void frmParagra::LineSpacingFromOptions()
{
    // Only a checked option does anything: option 2 sets 30, and the stepper's Change handler then
    // applies it.
    if (const int i = ctl::checkedIndex(opnInter); i >= 0)
        skipOnFailure([&] { UD_LineSpacing->setValue(kSpacingPresets[std::size_t(i)]); });
}

void frmParagra::chooseFont()
{
    if (!attached())
        return;
    // The whole paragraph is selected before the font dialog, so the font chosen applies to all of
    // it.
    skipOnFailure([&] { api().SelectParagraph(Rtb, -1); });
    skipOnFailure([&] { api().ShowFont(Rtb); });
    RefreshFontBoxes(Rtb);
}

// --- The style save flow ---

void frmParagra::saveStyle(int index)
{
    const QString chosen = CboSaveStyle->itemText(index);
    // The name dialog is created once and reused; the destructor deletes it.
    if (!m_sty)
        m_sty = new frmSty;
    frmSty &sty = *m_sty;
    sty.txtName->setText(chosen);
    // Its position is set from this dialog's centre, less 600 twips down and 1345 across, in whole
    // twips.
    sty.T = ctl::toInt32(
        std::trunc(ctl::twipsFromPixelsY(y()) + ctl::twipsFromPixelsY(height()) / 2 - 600));
    sty.l = ctl::toInt32(
        std::trunc(ctl::twipsFromPixelsX(x()) + ctl::twipsFromPixelsX(width()) / 2 - 1345));
    // Blocks until the user chooses; retour names the action and txtName the style, both read
    // before the dialog is hidden.
    sty.showModalChoice();
    const QString action = sty.retour;
    const QString name = sty.txtName->text();
    sty.hide();

    StyleSettings &s = styleSettings();
    bool changed = false;
    // The dialog's values, rewritten from the current paragraph, into the style file.
    auto store = [&]() -> bool {
        // Refreshes first, so the stored values are the paragraph's as they stand, not whatever
        // the boxes held.
        RefreshFrmParagra();
        try {
            const TParaStyle record = ReadStyle(QStringLiteral("frmParagra"));
            QString error;
            if (WriteStyle(record, name, &error))
                return true;
            report(QStringLiteral("Le style « %1 » n'a pas pu être enregistré dans %2 : %3")
                       .arg(name, iniFileFor(stylestore::sectionOf(name), {}), error));
        } catch (const ctl::AutomationError &e) {
            report(e.description());
        }
        return false;
    };

    // Only the first listed name that matches is removed, and only after its section has been
    // deleted from the style file.
    if (action == QLatin1String("suppr")) {
        if (!s.gStyNames)
            return;
        const QVariantList &items = s.gStyNames->items();
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (!sameStyleName(ctl::toText(items[i]), name))
                continue;
            QString section = stylestore::sectionOf(name);
            QString file;
            QString error;
            // On failure the name stays in the list and the combos are left unchanged.
            if (!api().INIDeleteSection(section, file, &error)) {
                report(QStringLiteral("Le style « %1 » n'a pas pu être supprimé de %2 : %3")
                           .arg(name, file, error));
                return;
            }
            // The collection is one-based, hence i + 1.
            s.gStyNames->Remove(qint32(i + 1));
            IniStyCombos();
            changed = true;
            break;
        }
    } else if (action == QStringLiteral("créer")) {
        // A blank name, a listed or reserved one, or one holding ']', CR or LF is refused without
        // a message.
        const bool refused = name.trimmed().isEmpty() || isInListSty(name) ||
                             isReservedStyleName(name.trimmed()) ||
                             name.contains(QLatin1Char(']')) || name.contains(QLatin1Char('\r')) ||
                             name.contains(QLatin1Char('\n'));
        // The name is added to the list and combos only once its style has been written.
        if (refused || !store())
            return;
        if (!s.gStyNames)
            s.gStyNames = s.newList();
        s.gStyNames->Add(name);
        // Added to both combos directly instead of rebuilding them with IniStyCombos.
        CboSaveStyle->addItem(name);
        cboApplyStyle->addItem(name);
        CboSaveStyle->setCurrentText(name);
        changed = true;
    } else if (action == QLatin1String("modif")) {
        // Rewriting changes no name, so it leaves changed false and raises no change.
        if (isInListSty(name))
            store();
    }
    // The editor raises its change only when the name list itself changed.
    if (changed && zRTB)
        zRTB->RaiseStyCollectChange();
}
