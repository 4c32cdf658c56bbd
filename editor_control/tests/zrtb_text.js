// The editor's forwarded text and selection properties, driven by a host on a form.

var form = Host.newForm();
var e = form.add("Velmar.zRTB", "E");
form.show();

function selectAll() {
  e.selStart = 0;
  e.SelLength = e.Text.length;
}

// Each member set and read back with its conversion, and what the form heard of it.
e.Text = "Un texte simple";
selectAll();
var cases = [
  // member, value set, value read, change reported
  ["RightMargin", 9000.5, 9000, "RightMargin"],
  ["SelAlignment", 2, 2, "SelAlignment"],
  ["AutoVerbMenu", true, true, "AutoVerbMenu"],
  ["BackColor", 0xDDEEFF, 0xDDEEFF, "BackColor"],
  ["SelIndent", 300, 300, "SelIndent"],
  ["SelRightIndent", 600, 600, "SelRightIndent"],
  ["SelHangingIndent", 150, 150, "SelHangingIndent"],
  ["BulletIndent", 200.5, 200.5, "BulletIndent"],
  ["Border", false, false, "Border"],
  ["Border", true, true, "Border"],
  ["Enabled", false, false, "Enabled"],
  ["Enabled", true, true, "Enabled"],
  ["FileName", "/home/anne/lettre.rtf", "/home/anne/lettre.rtf", "FileName"],
  ["HideSelection", false, false, "HideSelection"],
  ["Locked", true, true, "Locked"],
  ["Locked", false, false, "Locked"],
  ["ReadOnly", true, true, null],
  ["ReadOnly", false, false, null],
  ["SelBold", true, true, null],
  ["SelItalic", true, true, null],
  ["SelUnderline", true, true, null],
  ["SelStrikeThru", true, true, null],
  ["SelBullet", true, true, null],
  ["SelBullet", false, false, null],
  ["SelColor", 0x0000FF, 0x0000FF, null],
  ["SelFontName", "Georgia", "Georgia", null],
  ["SelFontSize", 12.5, 12, null],
  ["SelFontSize", 13.5, 14, null],
  ["SelSpacing", 2, 2, null],
  ["SelNumbering", 3, 3, null],
  ["SelNumbering", 0, 0, null],
  ["IndentOffVal", 2.5, 2, "IndentOffVal"],
  ["IndentOffVal", 3.5, 4, "IndentOffVal"],
  ["SelTabOffVal", 150.5, 150.5, "SelTabOffVal"],
  ["selStart", 3, 3, null],
  ["SelLength", 5, 5, null],
  ["SelText", "TEXTE", "", null], // replaced: the caret follows it
  ["Text", "Deux mots", "Deux mots", "Text"],
];
for (var i = 0; i < cases.length; ++i) {
  var c = cases[i];
  form.clearChanges();
  e[c[0]] = c[1];
  assertEqual(e[c[0]], c[2], c[0] + " = " + c[1]);
  assertEqual(form.changes(), c[3] ? ["E." + c[3]] : [], c[0] + " reported");
}

// The document as RTF is read and set, and reports nothing.
form.clearChanges();
e.TextRTF = "{\\rtf1\\ansi {\\b gras} maigre\\par}";
assertEqual(e.Text, "gras maigre", "the RTF loaded");
assertTrue(e.TextRTF.indexOf("gras") > 0, "TextRTF read back");
assertEqual(form.changes(), [], "TextRTF reports nothing");

// SelSpacing: the two names of each rule mean the same spacing.
selectAll();
e.SelSpacing = 0; // OneAndQuarterSpace
assertEqual(e.SelSpacing, 0, "OneAndQuarterSpace is single spacing");
e.SelSpacing = 1; // OnePt2Space
assertEqual(e.SelSpacing, 1, "OnePt2Space is one and a half");

// ReadOnly and Locked stay apart.
e.ReadOnly = true;
assertEqual(e.Locked, false, "ReadOnly leaves Locked");
e.ReadOnly = false;
e.Locked = true;
assertEqual(e.ReadOnly, false, "Locked leaves ReadOnly");
e.Locked = false;

// The selection's size as points rounds halves to even: 10.5 and 11.5 points.
[[21, 10], [23, 12]].forEach(function (c) {
  e.TextRTF = "{\\rtf1\\ansi\\fs" + c[0] + " taille\\par}";
  e.selStart = 0;
  e.SelLength = 6;
  assertEqual(e.SelFontSize, c[1], "\\fs" + c[0]);
});

// Mixed selections: False for the five Booleans, error 94 for the others.
e.TextRTF = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Georgia;}}{\\colortbl;\\red255\\green0\\blue0;}" +
            "\\pard\\qc\\li300\\ri200\\fi100 {\\b\\i\\ul\\strike\\f1\\fs30\\cf1 un}\\par" +
            "\\pard\\li800\\fi-200 deux\\par}";
selectAll();
["SelBold", "SelItalic", "SelUnderline", "SelStrikeThru"].forEach(function (m) {
  assertEqual(e[m], false, m + " of a mixed selection");
});
["SelAlignment", "SelIndent", "SelRightIndent", "SelHangingIndent", "SelColor", "SelFontName",
 "SelFontSize"].forEach(function (m) {
  assertThrows(function () { return e[m]; }, 94, m + " of a mixed selection");
});
e.selStart = 0;
e.SelLength = 1;
e.SelBullet = true;
selectAll();
assertEqual(e.SelBullet, false, "SelBullet of a mixed selection");

// Out of range: error 6 and nothing changed.
e.Text = "Un";
selectAll();
e.SelSpacing = 2;
e.SelNumbering = 2;
assertThrows(function () { e.SelSpacing = 256; }, 6, "SelSpacing 256");
assertThrows(function () { e.SelSpacing = -1; }, 6, "SelSpacing -1");
assertThrows(function () { e.SelNumbering = 40000; }, 6, "SelNumbering 40000");
assertEqual(e.SelSpacing, 2, "spacing unchanged");
assertEqual(e.SelNumbering, 2, "numbering unchanged");

// Sub- and superscript: both positions are written, and any non-zero value sets.
var scripts = [
  // starting position, member, value, then subscript, superscript
  ["\\super", "SelSubScript", true, true, false],
  ["\\sub", "SelSuperScript", false, false, false],
  ["", "SelSubScript", 1, true, false],
  ["", "SelSuperScript", -1, false, true],
  ["\\sub", "SelSubScript", 0, false, false],
  ["\\super", "SelSuperScript", 5, false, true],
  ["\\sub", "SelSuperScript", true, false, true],
];
scripts.forEach(function (c) {
  e.TextRTF = "{\\rtf1\\ansi " + c[0] + " indice\\par}";
  e.selStart = 0;
  e.SelLength = 6;
  e[c[1]] = c[2];
  assertEqual([e.SelSubScript, e.SelSuperScript], [c[3], c[4]], c[0] + " " + c[1] + " = " + c[2]);
});

// The font object is the box's own: a change through it shows at once, and setting another
// object shares that one.
var other = form.add("Velmar.zRTB", "F");
form.clearChanges();
e.font = other.font;
assertEqual(form.changes(), ["E.Font"], "font reported as Font");
other.font.Size = 20;
assertEqual(e.font.Size, 20, "the shared object");

// A border style of 1 from a saved form also reads True.
var path = Host.folder("temp") + "/border.form";
Host.writeFile(path, JSON.stringify({ form: 1, controls: [{ "class": "Velmar.zRTB", name: "G",
  geometry: [0, 0, 8175, 3000], properties: { Border: ["short", 1], RightMargin: ["float", 100.5] } }] }));
var loaded = Host.loadForm(path).control("G");
assertEqual(loaded.Border, true, "style 1 from the bag");
assertEqual(loaded.RightMargin, 100, "100.5 twips in the box");

// The selection's background colour through the service class.
e.Text = "fond";
selectAll();
CreateObject("Velmar.Api2").FontBackColorEX(e.hwnd, 0x00FF00);
assertEqual(e.SelFontBackColor, 0x00FF00, "the background set on the window");
assertThrows(function () { e.SelFontBackColor = 255; }, 383, "read-only");

print("text ok");
