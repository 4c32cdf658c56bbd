#include "scriptpromises.h"

#include <QCoreApplication>

#include "form.h"
#include "scripthost.h"

namespace {

// `Promise.prototype.then` (which `catch` calls) attaches callbacks that the host runs: each
// callback given, and in place of a missing one, one that passes the value or the rejection on.
// A promise that a callback's throw rejected, or that took such a rejection from the promise
// before it in a chain, keeps the host's text for it; when no callback is attached to it, that
// text is told as uncaught. The function returned answers how many callbacks were attached and
// run so far.
const char *const kPromises = R"JS(
(function(g, host) {
  var then = g.Promise.prototype.then;
  var attached = new WeakSet();
  var reasons = new WeakMap();
  var activity = 0;
  function rejected(promise, text) {
    reasons.set(promise, text);
    if (!attached.has(promise)) host.uncaught(text);
  }
  Object.defineProperty(g.Promise.prototype, 'then', {
    configurable: true, writable: true,
    value: function(onFulfilled, onRejected) {
      var source = this;
      var derived;
      function run(fn) {
        return function(value) {
          ++activity;
          var r = host.call(fn, value);
          if (r.threw) { rejected(derived, r.text); throw r.value; }
          return r.value;
        };
      }
      var fulfilled = typeof onFulfilled === 'function' ? run(onFulfilled)
                                                         : function(value) { ++activity; return value; };
      var passOn = function(reason) {
        ++activity;
        if (reasons.has(source)) rejected(derived, reasons.get(source));
        throw reason;
      };
      derived = then.call(source, fulfilled, typeof onRejected === 'function' ? run(onRejected) : passOn);
      attached.add(source);
      ++activity;
      return derived;
    }
  });
  return function() { return activity; };
})
)JS";

} // namespace

ScriptPromises::ScriptPromises(ScriptHost *host) : QObject(host), m_host(host)
{
    QJSEngine &engine = host->engine();
    m_activity = engine.evaluate(QString::fromUtf8(kPromises))
                     .call({engine.globalObject(), engine.newQObject(this)});
}

int ScriptPromises::activity()
{
    return m_activity.call().toInt();
}

void ScriptPromises::settle()
{
    // The engine posts a callback's run as an event once its promise is settled; a round of the
    // events posted so far runs every callback due, and a callback that settles another promise
    // posts the next. A round that ran none leaves none due.
    int before = 0;
    for (int now = activity(); now != before; now = activity()) {
        before = now;
        QCoreApplication::sendPostedEvents();
    }
}

QJSValue ScriptPromises::call(const QJSValue &fn, const QJSValue &value)
{
    QJSValue returned;
    const std::optional<ScriptThrow> thrown = m_host->callCaught(fn, {value}, &returned);
    QJSValue answer = m_host->engine().newObject();
    answer.setProperty(QStringLiteral("threw"), thrown.has_value());
    answer.setProperty(QStringLiteral("value"), thrown ? thrown->value : returned);
    if (thrown)
        answer.setProperty(QStringLiteral("text"), m_host->errorText(*thrown));
    return answer;
}

void ScriptPromises::uncaught(const QString &text)
{
    m_host->noteFailure(text);
}
