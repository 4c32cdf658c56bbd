// Chains of promise callbacks that return promises, run to their end while the script pumps the
// event loop, as a script that waits on its controls does; the engine collects garbage meanwhile.
// Arguments (optional): the number of the editor's steps and of the names, smaller for a run
// where the engine collects at every allocation (QV4_MM_AGGRESSIVE_GC=1).
var steps = Number(Host.args[0] || 30);
var count = Number(Host.args[1] || 200);

// Pumps until `settled()` gives a value, which it returns.
function pumpUntil(settled) {
  for (var outcome = settled(); outcome === undefined; outcome = settled())
    Host.pump(0);
  return outcome;
}

// The editor: each step a promise that a callback returns, typing one letter more.
var editor = CreateObject("Velmar.zRTB");
editor.Text = "";
var chain = Promise.resolve();
var expected = "";
for (var i = 0; i < steps; ++i) {
  var letter = String.fromCharCode(97 + i % 26);
  expected += letter;
  chain = chain.then(function (letter) {
    return function () {
      return new Promise(function (resolve) {
        editor.Text = editor.Text + letter;
        resolve(editor.Text.length);
      });
    };
  }(letter));
}
var typed;
chain.then(function (length) { typed = {length: length, text: editor.Text}; },
           function (e) { typed = {error: String(e)}; });
pumpUntil(function () { return typed; });
assertEqual([typed.length, typed.text, typed.error], [steps, expected, undefined],
            "the editor's chain");

// The name analyser over a list of names, through `reduce`: each name a promise a callback
// returns, the analysed names gathered on the way.
var analyser = CreateObject("Varomel.Florwen");
var raw = ["Rosa canina L. subsp. dumalis (Bechst.) Schwertschl.", "Quercus robur L.",
           "Mentha x piperita L.", "Acer campestre L. var. austriacum (Tratt.) DC.",
           "Malus domestica 'Reinette'"];
var names = [];
for (var n = 0; n < count; ++n)
  names.push(raw[n % raw.length]);
var analysed;
names.reduce(function (previous, name) {
  return previous.then(function (list) {
    return new Promise(function (resolve) { resolve(list.concat([analyser.sNomLatSsAut(name)])); });
  });
}, Promise.resolve([])).then(function (list) { analysed = list; },
                            function (e) { analysed = "error: " + e; });
pumpUntil(function () { return analysed; });
assertEqual(analysed, names.map(function (name) { return analyser.sNomLatSsAut(name); }),
            "the names' reduce");
print(typed.text.length, analysed.length, analysed[0]);
