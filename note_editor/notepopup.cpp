#include "notepopup.h"

namespace {

struct PopupEntry {
    PopupId id;
    PopupId parent;
    const char *caption;
    bool visible; // when the window loads
};

// The outside editors and the OCR tools are not offered in this build of the menu; "Coller Dans
// ..." never is.
constexpr PopupEntry kEntries[] = {
    {PopupId::Cut, PopupId::None, "&Couper", true},
    {PopupId::Copy, PopupId::None, "Co&pier", true},
    {PopupId::Paste, PopupId::None, "Co&ller", true},
    {PopupId::Clear, PopupId::None, "&Suppr.", true},
    {PopupId::Trait5, PopupId::None, "-", true},
    {PopupId::Undo, PopupId::None, "&Annuler", true},
    {PopupId::Redo, PopupId::None, "&Rétablir", true},
    {PopupId::Trait6, PopupId::None, "-", true},
    {PopupId::EditerAvec, PopupId::None, "Editer avec ...", false},
    {PopupId::Qjot, PopupId::EditerAvec, "&Qjot", true},
    {PopupId::Atlantis, PopupId::EditerAvec, "&Atlantis", true},
    {PopupId::MsWord, PopupId::EditerAvec, "&Word", true},
    {PopupId::Ocr, PopupId::None, "OCR", false},
    {PopupId::OcrReadIris, PopupId::Ocr, "Ouvrir ReadIris", true},
    {PopupId::OcrFineReader7, PopupId::Ocr, "FineReader 7", true},
    {PopupId::OcrApprendre, PopupId::Ocr, "&Apprendre", true},
    {PopupId::OcrNettoyer, PopupId::Ocr, "&Nettoyer", true},
    {PopupId::OcrListCorr, PopupId::Ocr, "Edit ListCorr", true},
    {PopupId::OcrCollerDans, PopupId::Ocr, "Coller Dans ...", false},
    {PopupId::Trait7, PopupId::None, "-", true},
    {PopupId::Convertir, PopupId::None, "Con&vertir", true},
    {PopupId::RichTextText, PopupId::Convertir, "&RichText --> Text", true},
    {PopupId::TextRichText, PopupId::Convertir, "&Text --> RichText", true},
    {PopupId::Trait8, PopupId::None, "-", true},
    {PopupId::SupprDoc, PopupId::None, "Suppr. Document", true},
    {PopupId::MettreDessus, PopupId::None, "Maintenir Dessus", true},
    {PopupId::Trait9, PopupId::None, "-", true},
    {PopupId::Enregistrer, PopupId::None, "&Enregistrer", true},
    {PopupId::Quitter, PopupId::None, "&Quitter", true},
};

} // namespace

NotePopup::NotePopup()
{
    for (const PopupEntry &e : kEntries)
        m_state.insert(e.id, State{QString::fromUtf8(e.caption), e.visible});
}

void NotePopup::setVisible(PopupId id, bool visible)
{
    m_state[id].visible = visible;
}

bool NotePopup::isVisible(PopupId id) const
{
    return m_state.value(id).visible;
}

void NotePopup::setChecked(PopupId id, bool checked)
{
    m_state[id].checked = checked;
}

bool NotePopup::isChecked(PopupId id) const
{
    return m_state.value(id).checked;
}

QList<ctl::PopupItem> NotePopup::items() const
{
    QList<ctl::PopupItem> top;
    for (const PopupEntry &e : kEntries) {
        const State &s = m_state[e.id];
        if (!s.visible)
            continue;
        if (e.parent != PopupId::None && !m_state[e.parent].visible)
            continue;
        ctl::PopupItem item{s.caption, int(e.id), {}, s.enabled, s.checked};
        // A form menu's "-" caption draws a separator line.
        if (s.caption == QLatin1String("-"))
            item.kind = ctl::PopupItem::Kind::Separator;
        if (e.parent == PopupId::None) {
            top << item;
            continue;
        }
        for (ctl::PopupItem &parent : top)
            if (parent.command == int(e.parent))
                parent.children << item;
    }
    return top;
}

PopupId NotePopup::show(const QPoint &globalPos) const
{
    return PopupId(ctl::showPopupMenu(items(), globalPos));
}
