// The editor window's format commands: character offsets, case changes and the font dialog.
#include "casechange.h"
#include "core/automationerror.h"
#include "core/conversions.h"
#include "core/variants.h"
#include "forms/fontdialog.h"
#include "forms/messagebox.h"
#include "notemessage.h"
#include "notewindow.h"
#include "richtext/box/richtextbox.h"
#include "richtext/boxpositions.h"

namespace {

QString textOrEmpty(const QVariant &v)
{
    return ctl::isNull(v) ? QString() : ctl::toText(v).trimmed();
}

bool flagOrFalse(const QVariant &v)
{
    return !ctl::isNull(v) && ctl::toBool(v);
}

} // namespace

void NoteWindow::setCharOffset(std::int32_t twips)
{
    if (noteLocked())
        return;
    ctl::CharFormat format;
    format.mask = ctl::CharFormat::Offset;
    format.offset = twips;
    m_box->setCharFormat(format);
}

void NoteWindow::changeSelectionCase(int change)
{
    if (noteLocked())
        return;
    // In place, letter for letter: every character keeps its own format, the clipboard is left
    // alone, and the change is one undo step.
    const int start = m_box->SelStart();
    const int length = m_box->SelLength();
    QTextDocument *document = m_box->document();
    changeCase(document, ctl::BoxPositions::toDocument(document, start),
               ctl::BoxPositions::toDocument(document, start + length), CaseChange(change));
    m_box->setSelStart(start);
    m_box->setSelLength(length);
}

void NoteWindow::FmtPolice()
{
    if (noteLocked())
        return;
    // What the selection mixes is offered blank (empty, 0 or False).
    const QString name = textOrEmpty(m_box->SelFontName());
    const QVariant sizeValue = m_box->SelFontSize();
    const std::int32_t size = ctl::isNull(sizeValue) ? 0 : ctl::toInt32(sizeValue);
    const bool italic = flagOrFalse(m_box->SelItalic());
    const QVariant colorValue = m_box->SelColor();
    const std::uint32_t color =
        ctl::isNull(colorValue) ? 0 : std::uint32_t(ctl::toInt32(colorValue));
    const bool bold = flagOrFalse(m_box->SelBold());
    const bool strikeOut = flagOrFalse(m_box->SelStrikeThru());
    const bool underline = flagOrFalse(m_box->SelUnderline());

    ctl::FontChoice chosen{name, size * 10, bold, italic, underline, strikeOut, color};
    try {
        // Cancel closes the dialog quietly, with nothing applied.
        if (!ctl::chooseFont(chosen, 0, 1638, this))
            return;
    } catch (const ctl::AutomationError &) {
        noteMessage(QStringLiteral("Erreur Affichage Polices"), ctl::MsgBoxStyle::Critical);
        return;
    }
    // Only what the user changed, each on its own: what the selection mixes and the user left
    // alone stays mixed.
    if (chosen.bold != bold)
        m_box->setSelBold(chosen.bold);
    if (chosen.color != color)
        m_box->setSelColor(int(chosen.color));
    if (chosen.name != name)
        m_box->setSelFontName(chosen.name);
    if (float(chosen.pointTenths) / 10 != float(size))
        m_box->setSelFontSize(chosen.pointTenths / 10.0);
    if (chosen.italic != italic)
        m_box->setSelItalic(chosen.italic);
    if (chosen.strikeOut != strikeOut)
        m_box->setSelStrikeThru(chosen.strikeOut);
    if (chosen.underline != underline)
        m_box->setSelUnderline(chosen.underline);
}

void NoteWindow::SetParaJustif(std::int32_t &lR)
{
    // The box has no justification message to send; nothing calls this.
    lR = 0;
}
