/*
 * Builds the note window's menu bar from one table of entries and keeps a map from command id to
 * its action, so the window can run, show and hide commands by id alone. The constructor walks the
 * table in order: an entry that other entries name as parent becomes a menu, a separator entry
 * adds a line to its parent menu, and any other entry becomes an action that calls the window's
 * callback with its id. The visibility methods act only through that map.
 */
#include "notemenubar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "flavour.h"

namespace {

// The name becomes the Qt object name of the action; a null caption takes the build's edit menu
// caption.
struct MenuEntry {
    CommandId id; // None: a separator
    CommandId parent;
    const char *name;
    const char *caption;
};

// In order; a top-level entry (parent None) is a menu of the bar, or a command of its own when
// no entry names it as parent. The edit menu's caption is the build's own.
constexpr MenuEntry kEntries[] = {
    {CommandId::MnuEdt, CommandId::None, "MnuEdt", nullptr},
    {CommandId::EdtAlignement, CommandId::MnuEdt, "mnuEdtAlignement", "Alignement"},
    {CommandId::EdtGauche, CommandId::EdtAlignement, "MnuEdtGauche", "Gauche"},
    {CommandId::EdtCentre, CommandId::EdtAlignement, "MnuEdtCentre", "Centre"},
    {CommandId::EdtDroite, CommandId::EdtAlignement, "MnuEdtDroite", "Droite"},
    {CommandId::None, CommandId::MnuEdt, "", "-"},
    {CommandId::EdtIndiceExp, CommandId::MnuEdt, "mnuEdtIndiceExp", "Indice/Exp."},
    {CommandId::EdtSubScript, CommandId::EdtIndiceExp, "MnuEdtSubScript", "Indice"},
    {CommandId::EdtSuperScript, CommandId::EdtIndiceExp, "MnuEdtSuperScript", "Exposant"},
    {CommandId::EdtNoScript, CommandId::EdtIndiceExp, "MnuEdtNoScript", "Normal"},
    {CommandId::None, CommandId::MnuEdt, "", "-"},
    {CommandId::EdtTrouver, CommandId::MnuEdt, "mnuEdtTrouver", "Trouver"},
    {CommandId::EdtSuivant, CommandId::MnuEdt, "mnuEdtSuivantppp", "Suivant..."},
    {CommandId::None, CommandId::MnuEdt, "", "-"},
    {CommandId::EdtMajuscMinusc, CommandId::MnuEdt, "mnuEdtMajuscMinusc", "Majusc./Minusc."},
    {CommandId::EdtUpperCase, CommandId::EdtMajuscMinusc, "MnuEdtUpperCase", "Majuscules"},
    {CommandId::EdtLowerCase, CommandId::EdtMajuscMinusc, "mnuEdtLowerCase", "Miniscules"},
    {CommandId::EdtTitre, CommandId::EdtMajuscMinusc, "mnuEdtTitre", "Titre"},
    {CommandId::None, CommandId::MnuEdt, "", "-"},
    {CommandId::EdtSymboles, CommandId::MnuEdt, "mnuEdtSymboles", "Symboles"},
    {CommandId::MnuFmt, CommandId::None, "mnuFmt", "Fmt"},
    {CommandId::FmtPolice, CommandId::MnuFmt, "MnuFmtPolice", "Police"},
    {CommandId::FmtParagraph, CommandId::MnuFmt, "mnuFmtParagraph", "Paragraphe"},
    {CommandId::FmtStyAppliquer, CommandId::MnuFmt, "mnuFmtStyAppliquer", "Appliquer Styles"},
    {CommandId::FmtStyStandard, CommandId::FmtStyAppliquer, "MnuFmtStyStandard", "Standard"},
    {CommandId::FmtStyle1, CommandId::FmtStyAppliquer, "MnuFmtStyle1", "Sytle 1"},
    {CommandId::FmtStyle2, CommandId::FmtStyAppliquer, "mnuFmtStyle2", "Style 2"},
    {CommandId::FmtStyle3, CommandId::FmtStyAppliquer, "mnuFmtStyle3", "Style 3"},
    {CommandId::None, CommandId::MnuFmt, "", "-"},
    {CommandId::FmtActBarMenu, CommandId::MnuFmt, "mnuFmtActBarMenu", "Aff BarreMenu"},
    {CommandId::FmtActRegle, CommandId::MnuFmt, "mnuFmtActRègle", "Aff Règle"},
    {CommandId::MnuSelect, CommandId::None, "MnuSelect", "        Sélect"},
    {CommandId::SelMot, CommandId::MnuSelect, "mnuSelMot", "Mot"},
    {CommandId::SelPhrase, CommandId::MnuSelect, "mnuSelPhrase", "Phrase"},
    {CommandId::SelLigne, CommandId::MnuSelect, "mnuSelLigne", "Ligne"},
    {CommandId::SelParagraphe, CommandId::MnuSelect, "mnuSelParagraphe", "Paragraphe"},
    {CommandId::SelTout, CommandId::MnuSelect, "mnuSelTout", "Tout"},
    {CommandId::MnuGras, CommandId::None, "MnuGras", "        G"},
    {CommandId::MnuItal, CommandId::None, "MnuItal", "I"},
    {CommandId::MnuSoul, CommandId::None, "MnuSoul", "S"},
    {CommandId::MnuBarre, CommandId::None, "MnuBarré", "B"},
    {CommandId::MnuNorm, CommandId::None, "MnuNorm", "N"},
    {CommandId::MnuIdt, CommandId::None, "MnuIdt", "         -->"},
    {CommandId::MnuODt, CommandId::None, "MnuODt", "<--"},
    {CommandId::MnuBulles, CommandId::None, "Mnubulles", "      Bulles"},
};

// The eleven top-level menus in the order they are shown and hidden.
constexpr CommandId kTopLevel[] = {
    CommandId::MnuEdt,    CommandId::MnuFmt,    CommandId::MnuGras,  CommandId::MnuItal,
    CommandId::MnuSoul,   CommandId::MnuNorm,   CommandId::MnuIdt,   CommandId::MnuODt,
    CommandId::MnuBulles, CommandId::MnuSelect, CommandId::MnuBarre,
};

// A linear scan of the table; it decides menu or command, so MnuGras, with no children, becomes a
// command placed straight on the bar.
bool hasChildren(CommandId id)
{
    for (const MenuEntry &e : kEntries)
        if (e.parent == id)
            return true;
    return false;
}

} // namespace

// `run` is copied into every command's connection and is called with that command's id each time
// the command is triggered.
NoteMenuBar::NoteMenuBar(QWidget *window, std::function<void(CommandId)> run)
    : m_bar(new QMenuBar(window))
{
    m_bar->setObjectName(QStringLiteral("MenuBar"));
    // Menus are placed in the window's own client area, on every desktop.
    m_bar->setNativeMenuBar(false);
    QHash<CommandId, QMenu *> menus;
    for (const MenuEntry &e : kEntries) {
        const QString caption =
            QString::fromUtf8(e.caption ? e.caption : flavour().editMenuCaption);
        // A parent must come before its children in the table, or it is not yet in `menus`; for
        // parent None the lookup gives null, and the item goes on the bar.
        QMenu *parentMenu = menus.value(e.parent);
        if (e.id == CommandId::None) {
            parentMenu->addSeparator();
            continue;
        }
        QAction *action = nullptr;
        // A menu gets "Menu" appended to its object name while its action keeps the bare name,
        // e.g. "mnuEdtAlignementMenu" and "mnuEdtAlignement".
        if (hasChildren(e.id)) {
            QMenu *menu = parentMenu ? parentMenu->addMenu(caption) : m_bar->addMenu(caption);
            menu->setObjectName(QString::fromUtf8(e.name) + QStringLiteral("Menu"));
            menus.insert(e.id, menu);
            action = menu->menuAction();
        } else {
            action = parentMenu ? parentMenu->addAction(caption) : m_bar->addAction(caption);
            const CommandId id = e.id;
            // The id is captured by value from the entry, so each action reports its own command.
            QObject::connect(action, &QAction::triggered, m_bar, [run, id] { run(id); });
        }
        action->setObjectName(QString::fromUtf8(e.name));
        // Separators never reach this map because of the `continue` above, so every key is a real
        // command or menu.
        m_actions.insert(e.id, action);
    }
}

// Each top-level action is set first, then the bar itself, so the flags agree with the bar when it
// is shown again.
void NoteMenuBar::setMenusVisible(bool visible)
{
    for (CommandId id : kTopLevel)
        setVisible(id, visible);
    m_bar->setVisible(visible);
}

// An id with no action, such as None, is ignored.
void NoteMenuBar::setVisible(CommandId id, bool visible)
{
    if (QAction *a = m_actions.value(id))
        a->setVisible(visible);
}

bool NoteMenuBar::isVisible(CommandId id) const
{
    // False for an id with no action; a true result reflects only the action's own flag, not
    // whether its menu or the bar is on screen.
    const QAction *a = m_actions.value(id);
    return a && a->isVisible();
}
