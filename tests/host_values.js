// Values a script hands the controls: what nests too deep or holds itself is refused before
// anything walks it, a text property takes no array or object, and a form loads whole or not.
var p = CreateObject("Testlib.Probe");

function nested(depth) {
  var v = "fond";
  for (var i = 0; i < depth; ++i) v = [v];
  return v;
}

// Nesting: 64 levels pass, one more and a self-holding value are refused with error 5.
Host.answer(nested(64));
assertThrows(function () { Host.answer(nested(65)); }, 5, "65 levels");
assertThrows(function () { Host.answer(nested(200000)); }, 5, "200,000 levels");
var cyclic = [1, 2];
cyclic.push(cyclic);
var holder = { name: "boucle" };
holder.self = holder;
var cases = [
  ["array holding itself", cyclic],
  ["array holding itself further down", [[0, [cyclic]]]],
  ["object holding itself", holder],
  ["deep array", nested(200000)],
];
for (var i = 0; i < cases.length; ++i) {
  var value = cases[i][1];
  assertThrows(function () { p.Caption = value; }, 5, cases[i][0] + " as a property");
  assertThrows(function () { p.Greet("Anne", value); }, 5, cases[i][0] + " as an argument");
}
// The same array twice is no cycle.
var shared = [1];
Host.answer([shared, shared]);

// Text properties and arguments take no array or object (as the Boolean ones do not).
p.Caption = "avant";
var notText = [
  ["array", [1, 2]],
  ["object", { a: 1 }],
  ["control", p],
  ["array of the control", p.Squares(3)],
];
for (var j = 0; j < notText.length; ++j) {
  var v = notText[j][1];
  assertThrows(function () { p.Caption = v; }, 13, notText[j][0] + " as a text");
  assertThrows(function () { p.Greet(v); }, 13, notText[j][0] + " as a text argument");
  assertThrows(function () { p["EstCorrigé"] = v; }, 13, notText[j][0] + " as a Boolean");
}
assertEqual(p.Caption, "avant", "the text is kept");

// Values too big to take (error 7: more than a million elements in all, counting each path
// to a shared part) and values with no variant form (error 13) are refused before a control
// sees them, wherever they are passed.
var z = CreateObject("Velmar.zRTB");
z.Text = "gardé";
function doubled(levels) {
  var x = [1];
  for (var i = 0; i < levels; ++i) x = [x, x];
  return x;
}
function sparse(length) {
  var a = [];
  a.length = length;
  return a;
}
function rows(count, width) {
  var row = [];
  for (var i = 0; i < width; ++i) row.push(0);
  var out = [];
  for (var j = 0; j < count; ++j) out.push(row);
  return out;
}
var throwingElement = [1];
Object.defineProperty(throwingElement, 0, { get: function () { throw new Error("non"); } });
var refused = [
  ["shared sub-arrays", doubled(26), 7],
  ["a sparse array of 1e8", sparse(1e8), 7],
  ["a sparse array of 2^31-1", sparse(2147483647), 7],
  ["a sparse array of 2^32-1", sparse(4294967295), 7],
  ["1,001,000 elements in all", rows(1000, 1000), 7],
  ["a symbol", Symbol("s"), 13],
  ["a symbol in an array", [1, Symbol("s")], 13],
  ["a symbol in an object", { a: { b: Symbol("s") } }, 13],
  ["a function", function () { return "texte"; }, 13],
  ["a function in an object", { LineSpacing: 30, f: function () {} }, 13],
  ["a regular expression", /x/, 13],
  ["a proxy", new Proxy({}, {}), 13],
  ["a proxy of a record", new Proxy({ LineSpacing: 30 }, {}), 13],
  ["a proxy of an array", new Proxy([1, 2], {}), 13],
  ["a proxy in an array", [new Proxy({}, {})], 13],
  ["a revocable proxy", Proxy.revocable({}, {}).proxy, 13],
  ["a getter that throws", { get LineSpacing() { throw new Error("non"); } }, 13],
  ["an element whose getter throws", throwingElement, 13],
];
var sinks = [
  ["a text property", function (v) { p.Caption = v; }],
  ["the editor's text", function (v) { z.Text = v; }],
  ["a text argument", function (v) { p.Greet(v); }],
  ["an optional argument", function (v) { p.Greet("Anne", v); }],
  ["a by-reference argument", function (v) { p.Take({ value: v }, 1); }],
  ["a record", function (v) { z.ApplyParaStyle(v); }],
  ["an answer", function (v) { Host.answer(v); }],
];
refused.forEach(function (c) {
  sinks.forEach(function (s) {
    assertThrows(function () { s[1](c[1]); }, c[2], c[0] + " as " + s[0]);
  });
});
assertEqual([p.Caption, z.Text], ["avant", "gardé"], "the texts are kept");
// No trap of a refused proxy runs; the script's proxies still work as the language says.
var trapsRun = [];
var watched = new Proxy({ a: 1 }, {
  get: function (t, k) { trapsRun.push("get"); return t[k]; },
  ownKeys: function (t) { trapsRun.push("ownKeys"); return Reflect.ownKeys(t); },
  getOwnPropertyDescriptor: function (t, k) {
    trapsRun.push("descriptor");
    return Reflect.getOwnPropertyDescriptor(t, k);
  },
});
sinks.forEach(function (s) { assertThrows(function () { s[1](watched); }, 13, "watched as " + s[0]); });
assertEqual(trapsRun, [], "no trap ran");
assertEqual([watched.a, Object.keys(watched), "a" in watched], [1, ["a"], true], "the proxy works");
assertEqual(trapsRun, ["get", "ownKeys", "descriptor"], "through its traps");
assertThrows(function () { Proxy({}, {}); }, undefined, "a proxy needs new");
// A million elements in all is still taken, a shared part counted at each place.
Host.answer(rows(1000, 999));
assertEqual(p.Greet("Anne", "!"), "Bonjour Anne!", "the host goes on");

// A form whose file fails part way keeps the controls it had.
var form = Host.newForm();
form.add("Testlib.Probe", "Sonde1").Caption = "d'origine";
var good = Host.folder("temp") + "/good.form";
form.save(good);
var saved = JSON.parse(Host.readFile(good));
var broken = JSON.parse(Host.readFile(good));
broken.controls[0].name = "Nouvelle";
broken.controls.push({ "class": "Absent.Classe", name: "Fantome", geometry: [0, 0, 100, 100],
                       properties: {} });
var bad = Host.folder("temp") + "/bad.form";
Host.writeFile(bad, JSON.stringify(broken));
assertThrows(function () { form.load(bad); }, 429, "a class that is not registered");
assertEqual(form.names(), ["Sonde1"], "the form keeps its controls");
assertEqual(form.control("Sonde1").Caption, "d'origine");
broken.controls.pop();
broken.controls[0].geometry = [1000, 0, 2147483647, 10];
Host.writeFile(bad, JSON.stringify(broken));
assertThrows(function () { form.load(bad); }, 6, "geometry out of range");
assertEqual(form.names(), ["Sonde1"], "the form keeps its controls");
form.load(good);
assertEqual(form.names(), ["Sonde1"], "a good file replaces them");
assertEqual(saved.controls.length, 1);

print("values ok");
