#include "scriptpromises.h"

#include <QCoreApplication>

#include "form.h"
#include "scripthost.h"

namespace {

// `Promise.prototype.then` (which `catch` calls) attaches callbacks that the host runs: each
// callback given, and in place of a missing one, one that passes the value or the rejection on.
// Each promise `then` returns carries a record of its own, under a key only the host holds:
// whether a callback was attached to it, and the rejection it took, if a callback's throw
// rejected it or the promise before it in a chain passed such a rejection on. A rejection is
// one object however many promises it reaches (two callbacks attached to one rejected promise
// pass it on twice), with the host's text for it and whether it was told. The records of
// rejected promises wait in `pending` until the next look; when no callback is attached to one by
// the time the callbacks due have run (a `catch` may come a few callbacks later), its rejection
// is told as uncaught, once. Nothing else is kept: a record lives as long as its promise. (Not
// in a WeakMap or WeakSet: in this engine, once the collector has freed a key of one, a look-up
// compares with what it freed and the program crashes.) The object returned answers how many
// callbacks were attached and run so far (`activity`), and the texts of the rejections that no
// callback took and that were not told yet (`unhandled`).
const char *const kPromises = R"JS(
(function(g, host) {
  var then = g.Promise.prototype.then;
  var key = Symbol('host promise record');
  var hasOwn = Object.prototype.hasOwnProperty;
  var activity = 0;
  var pending = [];
  function recordOf(promise) {
    return hasOwn.call(promise, key) ? promise[key] : null;
  }
  function rejected(record, rejection) {
    record.rejection = rejection;
    pending.push(record);
    host.rejectionPending();
  }
  Object.defineProperty(g.Promise.prototype, 'then', {
    configurable: true, writable: true,
    value: function(onFulfilled, onRejected) {
      var source = this;
      var record = { attached: false, rejection: null };
      function run(fn) {
        return function(value) {
          ++activity;
          var r = host.call(fn, value);
          if (r.threw) { rejected(record, { text: r.text, told: false }); throw r.value; }
          return r.value;
        };
      }
      var fulfilled = typeof onFulfilled === 'function' ? run(onFulfilled)
                                                         : function(value) { ++activity; return value; };
      var passOn = function(reason) {
        ++activity;
        var before = recordOf(source);
        if (before && before.rejection) rejected(record, before.rejection);
        throw reason;
      };
      var derived = then.call(source, fulfilled, typeof onRejected === 'function' ? run(onRejected) : passOn);
      Object.defineProperty(derived, key, { value: record });
      var taken = recordOf(source);
      if (taken) taken.attached = true;
      ++activity;
      return derived;
    }
  });
  return {
    activity: function() { return activity; },
    unhandled: function() {
      var texts = [];
      for (var i = 0; i < pending.length; ++i) {
        var rejection = pending[i].rejection;
        if (!pending[i].attached && !rejection.told) {
          rejection.told = true;
          texts.push(rejection.text);
        }
      }
      pending = [];
      return texts;
    }
  };
})
)JS";

} // namespace

ScriptPromises::ScriptPromises(ScriptHost *host) : QObject(host), m_host(host)
{
    QJSEngine &engine = host->engine();
    m_promises = engine.evaluate(QString::fromUtf8(kPromises))
                     .call({engine.globalObject(), engine.newQObject(this)});
}

int ScriptPromises::activity()
{
    return m_promises.property(QStringLiteral("activity")).call().toInt();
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
    tellUnhandled();
}

void ScriptPromises::tellUnhandled()
{
    const QJSValue texts = m_promises.property(QStringLiteral("unhandled")).call();
    const int count = texts.property(QStringLiteral("length")).toInt();
    for (int i = 0; i < count; ++i)
        m_host->noteFailure(texts.property(quint32(i)).toString());
}

void ScriptPromises::checkWhenSettled()
{
    // Callbacks ran since the last look: they may have attached one to the rejected promise, and
    // posted more. Looked at again after those.
    if (const int now = activity(); now != m_activitySeen) {
        m_activitySeen = now;
        QMetaObject::invokeMethod(this, &ScriptPromises::checkWhenSettled, Qt::QueuedConnection);
        return;
    }
    m_checkQueued = false;
    tellUnhandled();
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

void ScriptPromises::rejectionPending()
{
    // Looked at once the callbacks due have run: a posted look comes after the callbacks posted
    // before it, and looks again while callbacks keep running.
    if (m_checkQueued)
        return;
    m_checkQueued = true;
    m_activitySeen = activity();
    QMetaObject::invokeMethod(this, &ScriptPromises::checkWhenSettled, Qt::QueuedConnection);
}
