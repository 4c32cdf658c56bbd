#pragma once

#include <QHash>
#include <QList>
#include <QPoint>
#include <QString>

#include "forms/popupmenu.h"

// The editor's popup menu: its items in order, and the state each has now (shown, enabled,
// ticked, caption). The menu is built from this state each time it opens.
enum class PopupId : int {
    None = 0,
    Cut,
    Copy,
    Paste,
    Clear,
    Trait5,
    Undo,
    Redo,
    Trait6,
    EditerAvec,
    Qjot,
    Atlantis,
    MsWord,
    Ocr,
    OcrReadIris,
    OcrFineReader7,
    OcrApprendre,
    OcrNettoyer,
    OcrListCorr,
    OcrCollerDans,
    Trait7,
    Convertir,
    RichTextText,
    TextRichText,
    Trait8,
    SupprDoc,
    MettreDessus,
    Trait9,
    Enregistrer,
    Quitter,
};

class NotePopup {
public:
    NotePopup();

    void setVisible(PopupId id, bool visible);
    bool isVisible(PopupId id) const;
    void setChecked(PopupId id, bool checked);
    bool isChecked(PopupId id) const;

    // The items as shown now (hidden ones left out).
    QList<ctl::PopupItem> items() const;
    // Shows the menu at a screen position; the chosen item, or None.
    PopupId show(const QPoint &globalPos) const;

private:
    struct State {
        QString caption;
        bool visible = true;
        bool enabled = true;
        bool checked = false;
    };
    QHash<PopupId, State> m_state;
};
