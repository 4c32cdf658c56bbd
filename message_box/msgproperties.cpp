/*
 * Holds one table of every message box control property, in the order of the `Id` enum, and
 * converts values read for a property into the type the control stores them in. Small helpers fix
 * each kind's category, its flags for Initialise and the property bag, and its look section, so
 * `build()` only lists names and defaults. `table()` builds the array on its first call and hands
 * out the same array afterwards. `property(id)` in the header indexes it by position.
 * `storedValue` picks its conversion from a property's kind.
 */
#include "msgproperties.h"

#include "core/conversions.h"

namespace msgprops {

namespace {

using L = LookSection;

// The property browser categories. Each entry's category is one of these, except AppTitle, whose
// category is empty.
const QString kText = QStringLiteral("Texte");
const QString kPlace = QStringLiteral("Emplacement");
const QString kLook = QStringLiteral("Apparence");
const QString kData = QStringLiteral("Données");
const QString kSound = QStringLiteral("Sound");
const QString kBehaviour = QStringLiteral("Comportement");
const QString kMisc = QStringLiteral("Divers");

// Every text caption goes under kText, is reset by Initialise and is kept in the bag. Only its
// default and look section vary.
Property text(const char *name, const QString &value, LookSection look)
{
    return {QString::fromUtf8(name), Kind::Text, value, kText, true, true, look, {}};
}
// Unlike `text`, the caller chooses the category, since spacings, sizes, position and delay sit
// under different headings.
Property number(const char *name, qint32 value, const QString &category, LookSection look)
{
    return {QString::fromUtf8(name), Kind::Number, value, category, true, true, look, {}};
}
// A sound is a text property with an empty default. It goes under the Sound category and in the
// look file's SOUND section.
Property sound(const char *name)
{
    return {QString::fromUtf8(name), Kind::Text, QString(), kSound, true, true, L::SOUND, {}};
}
// A picture has no default value. Initialise does not reset it, but it is kept in the bag and is
// not in the look file. `builtIn` names a Qt resource; left out, it gives an empty string.
Property picture(const char *name, const char *builtIn = "")
{
    return {QString::fromUtf8(name),   Kind::Picture, QVariant(), kData, false, true, L::None,
            QString::fromUtf8(builtIn)};
}

// Entries must stay in `Id` order, because an id is only a position in this array. Aggregate
// initialisation accepts fewer than Count entries and value-initialises the rest, while one entry
// too many fails to compile.
std::array<Property, Count> build()
{
    std::array<Property, Count> t{{
        text("strOk", QStringLiteral("OK"), L::STRING),
        text("strCancel", QStringLiteral("Annuler"), L::STRING),
        text("strYes", QStringLiteral("&Oui"), L::STRING),
        text("strNo", QStringLiteral("&Non"), L::STRING),
        text("strRetry", QStringLiteral("&Réessayer"), L::STRING),
        text("strIgnore", QStringLiteral("&Ignorer"), L::STRING),
        text("strAbord", QStringLiteral("&Abandon"), L::STRING),
        text("strHelp", QStringLiteral("Aide"), L::STRING),
        text("strMoreOpen", QStringLiteral("Détails =>"), L::STRING),
        text("strMoreClose", QStringLiteral("<= Détails"), L::STRING),
        text("strSend", QStringLiteral("Envoyer"), L::STRING),
        text("strCopy", QStringLiteral("Copier"), L::STRING),
        text("strCheck", QStringLiteral("Ne plus afficher"), L::STRING),
        text("strMailAdress", QString(), L::STRING),
        text("strMailSubject", QString(), L::STRING),
        text("strMailBody", QString(), L::None),

        number("spHleft", 165, kPlace, L::SPACE),
        number("spHicon_Label", 240, kPlace, L::SPACE),
        number("spHbuttons", 105, kPlace, L::SPACE),
        number("spHleftButtons", 165, kPlace, L::SPACE),
        number("spHrightLabel", 165, kPlace, L::SPACE),
        number("spVup", 240, kPlace, L::SPACE),
        number("spVmiddle", 255, kPlace, L::SPACE),
        number("spVdown", 165, kPlace, L::SPACE),
        number("spHleftCheck", 90, kPlace, L::SPACE),
        number("spVdownCheck", 90, kPlace, L::SPACE),
        number("spHrightMore", 90, kPlace, L::SPACE),
        number("spVdownMore", 90, kPlace, L::SPACE),

        number("ButtonsWidth", 1200, kLook, L::SIZE),
        number("ButtonsHeight", 345, kLook, L::SIZE),
        number("CheckWidth", 1605, kLook, L::SIZE),
        number("CheckHeight", 300, kLook, L::SIZE),
        number("textMoreHeight", 2175, kLook, L::SIZE),
        number("cmdSendWidth", 1195, kLook, L::SIZE),
        number("cmdSendHeight", 345, kLook, L::SIZE),
        number("cmdMoreWidth", 1195, kLook, L::SIZE),
        number("cmdMoreHeight", 345, kLook, L::SIZE),
        number("formMaxWidth", 9000, kLook, L::COMMON),
        number("formMinWidth", 1500, kLook, L::COMMON),

        number("FormTop", 0, kPlace, L::COMMON),
        number("FormLeft", 0, kPlace, L::COMMON),
        number("DelaySec", 3, kBehaviour, L::COMMON),

        sound("wavOk"),
        sound("wavCancel"),
        sound("wavAbort"),
        sound("wavRetry"),
        sound("wavIgnore"),
        sound("wavYes"),
        sound("wavNo"),
        sound("wavEnterButton"),
        sound("wavCritical"),
        sound("wavQuestion"),
        sound("wavExclamation"),
        sound("wavInformation"),
        sound("wavDefault"),

        {QStringLiteral("GrayScale"), Kind::Boolean, true, kLook, true, true, L::None, {}},
        {QStringLiteral("NoSound"), Kind::Boolean, false, kBehaviour, true, true, L::SOUND, {}},
        {QStringLiteral("OnEnterWav"), Kind::Boolean, false, kBehaviour, true, true, L::SOUND, {}},
        // The send mode is neither reset nor kept with the form: a host or a look file sets it.
        {QStringLiteral("SendMethode"), Kind::SendMode, 0, kBehaviour, false, false, L::COMMON, {}},

        picture("imgCritical", ":/tessaly/critical.ico"),
        picture("imgQuestion", ":/tessaly/question.ico"),
        picture("imgExclamation", ":/tessaly/exclamation.ico"),
        picture("imgInformation", ":/tessaly/information.ico"),
        picture("imOk"),
        picture("imCancel"),
        picture("imAbort"),
        picture("imRetry"),
        picture("imIgnore"),
        picture("imYes"),
        picture("imNo"),
        picture("imCmdSend"),
        picture("imCmdMore"),
        picture("imCmdHelp"),

        {QStringLiteral("AppPath"), Kind::Text, QString(), kMisc, false, true, L::None, {}},
        // A public variable of the control: no category, never kept.
        {QStringLiteral("AppTitle"), Kind::Text, QString(), QString(), false, false, L::None, {}},
    }};
    return t;
}

} // namespace

// A function-local static, so the table is built once, on the first call, and C++ makes that first
// build thread-safe. Every later call returns the same array, and references into it stay valid
// for the rest of the program.
const std::array<Property, Count> &table()
{
    static const std::array<Property, Count> t = build();
    return t;
}

// Number and SendMode both become qint32 and Boolean becomes bool. Text, and any other kind that
// reaches the default branch, goes through `ctl::toText`.
QVariant storedValue(Kind kind, const QVariant &value)
{
    switch (kind) {
    case Kind::Number:
    case Kind::SendMode:
        return ctl::toInt32(value);
    case Kind::Boolean:
        return ctl::toBool(value);
    default:
        return ctl::toText(value);
    }
}

} // namespace msgprops
