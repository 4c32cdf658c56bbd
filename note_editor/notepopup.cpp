/*
 * Keeps the popup's fixed item table and a state hash keyed by item, and turns them into a nested
 * menu each time the menu opens. The constructor seeds the hash from kEntries, and the setters
 * change one item at a time. items() walks the table in order and skips hidden items and the
 * children of hidden heads, and show() passes the result to the form menu.
 */
#include "notepopup.h"

#include "flavour.h"

namespace {

// A row of the table. A parent of None puts the item at top level; any other parent places it
// under the row with that id, which must come earlier in the table.
struct PopupEntry {
    CommandId id;
    CommandId parent;
    const char *caption;
    bool visible; // when the window loads
};

// The outside editors and the OCR tools are offered as the build chooses (NotePopup's
// constructor); "Coller Dans ..." never is.
constexpr PopupEntry kEntries[] = {
    {CommandId::Cut, CommandId::None, "&Couper", true},
    {CommandId::Copy, CommandId::None, "Co&pier", true},
    {CommandId::Paste, CommandId::None, "Co&ller", true},
    {CommandId::Clear, CommandId::None, "&Suppr.", true},
    {CommandId::Trait5, CommandId::None, "-", true},
    {CommandId::Undo, CommandId::None, "&Annuler", true},
    {CommandId::Redo, CommandId::None, "&Rétablir", true},
    {CommandId::Trait6, CommandId::None, "-", true},
    {CommandId::EditerAvec, CommandId::None, "Editer avec ...", false},
    {CommandId::Qjot, CommandId::EditerAvec, "&Qjot", true},
    {CommandId::Atlantis, CommandId::EditerAvec, "&Atlantis", true},
    {CommandId::MsWord, CommandId::EditerAvec, "&Word", true},
    {CommandId::Ocr, CommandId::None, "OCR", false},
    {CommandId::OcrReadIris, CommandId::Ocr, "Ouvrir ReadIris", true},
    {CommandId::OcrFineReader7, CommandId::Ocr, "FineReader 7", true},
    {CommandId::OcrApprendre, CommandId::Ocr, "&Apprendre", true},
    {CommandId::OcrNettoyer, CommandId::Ocr, "&Nettoyer", true},
    {CommandId::OcrListCorr, CommandId::Ocr, "Edit ListCorr", true},
    {CommandId::OcrCollerDans, CommandId::Ocr, "Coller Dans ...", false},
    {CommandId::Trait7, CommandId::None, "-", true},
    {CommandId::Convertir, CommandId::None, "Con&vertir", true},
    {CommandId::RichTextText, CommandId::Convertir, "&RichText --> Text", true},
    {CommandId::TextRichText, CommandId::Convertir, "&Text --> RichText", true},
    {CommandId::Trait8, CommandId::None, "-", true},
    {CommandId::SupprDoc, CommandId::None, "Suppr. Document", true},
    {CommandId::MettreDessus, CommandId::None, "Maintenir Dessus", true},
    {CommandId::Trait9, CommandId::None, "-", true},
    {CommandId::Enregistrer, CommandId::None, "&Enregistrer", true},
    {CommandId::Quitter, CommandId::None, "&Quitter", true},
};

} // namespace

NotePopup::NotePopup()
{
    for (const PopupEntry &e : kEntries)
        m_state.insert(e.id, State{QString::fromUtf8(e.caption), e.visible});
    // This runs after the loop, so the build's choice replaces the table's false for both submenu
    // heads.
    for (CommandId tools : {CommandId::EditerAvec, CommandId::Ocr})
        m_state[tools].visible = flavour().showsOutsideTools;
}

void NotePopup::setVisible(CommandId id, bool visible)
{
    // operator[] inserts a default State for an id that is not in the table; such an entry never
    // appears in items(), which only walks kEntries.
    m_state[id].visible = visible;
}

bool NotePopup::isVisible(CommandId id) const
{
    // value() gives a default State for an unknown id, so that id reads as visible, with an empty
    // caption.
    return m_state.value(id).visible;
}

void NotePopup::setChecked(CommandId id, bool checked)
{
    m_state[id].checked = checked;
}

bool NotePopup::isChecked(CommandId id) const
{
    return m_state.value(id).checked;
}

void NotePopup::setEnabled(CommandId id, bool enabled)
{
    m_state[id].enabled = enabled;
}

bool NotePopup::isEnabled(CommandId id) const
{
    return m_state.value(id).enabled;
}

void NotePopup::setCaption(CommandId id, const QString &caption)
{
    m_state[id].caption = caption;
}

QString NotePopup::caption(CommandId id) const
{
    return m_state.value(id).caption;
}

QList<ctl::PopupItem> NotePopup::items() const
{
    QList<ctl::PopupItem> top;
    for (const PopupEntry &e : kEntries) {
        const State &s = m_state[e.id];
        if (!s.visible)
            continue;
        // A child whose head is hidden is dropped with it: all the OCR items go when the build
        // hides OCR.
        if (e.parent != CommandId::None && !m_state[e.parent].visible)
            continue;
        ctl::PopupItem item{s.caption, int(e.id), {}, s.enabled, s.checked};
        // A form menu's "-" caption draws a separator line.
        if (s.caption == QLatin1String("-"))
            item.kind = ctl::PopupItem::Kind::Separator;
        if (e.parent == CommandId::None) {
            top << item;
            continue;
        }
        // The head is found among the items already added to top, so a child placed before its
        // head in the table would be lost.
        for (ctl::PopupItem &parent : top)
            if (parent.command == int(e.parent))
                parent.children << item;
    }
    return top;
}

CommandId NotePopup::show(const QPoint &globalPos) const
{
    // items() is rebuilt on every call, so any state changed since the last opening shows.
    return CommandId(ctl::showPopupMenu(items(), globalPos));
}
