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
