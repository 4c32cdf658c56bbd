// The message box control in the host's property bag: which properties are kept, in which
// order, and how a saved control reads them back.
#include <memory>
#include <optional>

#include "automation/propertybag.h"
#include "core/automationerror.h"
#include "media/picture.h"
#include "msg.h"
#include "msgkeptorder.h"

using namespace msgprops;

void msg::WriteProperties(ctl::PropertyBag &bag)
{
    for (Id id : bagOrder()) {
        const Property &p = msgprops::property(id);
        if (p.kind == Kind::Picture)
            // Written with an empty default: a picture is kept whenever there is one, the
            // built-in icons included.
            bag.WriteProperty(p.name, m_pictures[id]->data(), QByteArray());
        else
            bag.WriteProperty(p.name, m_values[id], p.defaultValue);
    }
}

void msg::ReadProperties(ctl::PropertyBag &bag)
{
    // A saved control takes what the bag holds and nothing else: no Initialise, no layout, no
    // event, and no change report.
    std::optional<ctl::AutomationError> failure;
    for (Id id : bagOrder()) {
        const Property &p = msgprops::property(id);
        try {
            if (p.kind == Kind::Picture) {
                // A missing icon keeps the built-in one the control holds; a missing button
                // picture is none.
                if (!bag.contains(p.name)) {
                    if (p.builtInPicture.isEmpty())
                        m_pictures[id]->clear();
                    continue;
                }
                std::unique_ptr<ctl::Picture> picture(
                    ctl::Picture::fromData(bag.ReadProperty(p.name).toByteArray()));
                m_pictures[id]->assign(*picture);
                continue;
            }
            m_values[id] = storedValue(p.kind, bag.ReadProperty(p.name, p.defaultValue));
        } catch (const ctl::AutomationError &e) {
            // That entry takes its default, so that the next save does not store a blank;
            // the first error still reaches the container.
            if (p.kind == Kind::Picture) {
                if (p.builtInPicture.isEmpty())
                    m_pictures[id]->clear();
            } else {
                m_values[id] = p.defaultValue;
            }
            if (!failure)
                failure = ctl::AutomationError(
                    e.number(), QStringLiteral("%1 (%2)").arg(e.description(), p.name), e.source());
        }
    }
    update();
    if (failure)
        throw *failure;
}
