// Form files with numbers the editor cannot take: each loads with an error or with the entry's
// default, and nothing overflows on the way.
var temp = Host.folder("temp");

function formWith(geometry, properties) {
  var path = temp + "/bad.form";
  Host.writeFile(path, JSON.stringify({ form: 1, controls: [{ "class": "Velmar.zRTB",
    name: "Editeur1", geometry: geometry, properties: properties }] }));
  return path;
}
var place = [120, 120, 8175, 3000];
var cases = [
  { what: "extreme geometry", geometry: [2147483647, 2147483647, 2147483647, 2147483647],
    properties: {}, error: 6 },
  { what: "geometry of 1e30", geometry: [1e30, -1e30, 1e30, 1e30], properties: {}, error: 6 },
  { what: "RulerHeight not a number", geometry: place,
    properties: { RulerHeight: ["float", "NaN"] }, check: "RulerHeight" },
  { what: "RulerHeight as the text NaN", geometry: place,
    properties: { RulerHeight: ["QString", "NaN"] }, finite: "RulerHeight" },
  { what: "an int of 2^31", geometry: place,
    properties: { RulerForeColor: ["int", 2147483648] }, check: "RulerForeColor" },
  { what: "SelHangingIndent of -2^31", geometry: place,
    properties: { SelHangingIndent: ["int", -2147483648] } },
];
for (var i = 0; i < cases.length; ++i) {
  var c = cases[i];
  var path = formWith(c.geometry, c.properties);
  if (c.error) {
    assertThrows(function () { Host.loadForm(path); }, c.error, c.what);
    continue;
  }
  var editor = Host.loadForm(path).control("Editeur1");
  // An entry whose value fails to convert is skipped, as the control skips any it cannot take.
  if (c.finite)
    assertTrue(isFinite(editor[c.finite]) && editor[c.finite] > 0, c.what + ": a height");
  if (c.check) {
    // As loaded from a form without the entry.
    var plain = Host.loadForm(formWith(place, {})).control("Editeur1");
    assertEqual(editor[c.check], plain[c.check], c.what + ": the default");
  }
}
print("bad forms ok");
