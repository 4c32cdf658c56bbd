// The paragraph formats of the menu bar, the style slots in the settings store, the paragraph
// format window and its spinners, for one deliverable (the first script argument: quorvin or
// pellow).
var builds = {
  quorvin: { cls: "Quorvin.BxRtfTxt", win: "Fo_Rtf", para: "Fo_Paragraph", title: "Quorvin" },
  pellow: { cls: "Dronfel.CoBxRtf", win: "Co_Rtf", para: "Co_Paragraph", title: "Pellow" }
};
var build = builds[Host.args[0]];
assertTrue(build !== undefined, "build named by the first argument");

var d = CreateObject("Uidriver.Driver");
var n = CreateObject(build.cls);
n.pCouleurFen = "0";
n.pSScléReg = "Essai";
n.pNomAppli = "Herbier";
var W = build.win, P = build.para;
var BOX = W + "/Bx_RTF", STRIP = W + "/Lb_3Bascules(0)", RULER = W + "/Bx_Règle";
var tpp = d.TwipsPerPixel();
var dir = Host.folder("documents") + "/notes";
Host.mkdir(dir);
var storeFile = Host.folder("config") + "/settings.json";

function box() { return d.Find(BOX); }
function dialog() { return d.Find(P); }
function field(name) { return d.Prop(P + "/" + name, "text"); }
function checked(name) { return d.Prop(P + "/" + name, "checked"); }
function boxes() { return Host.shown().filter(function (s) { return s.kind === "msgbox"; }); }
function store() { return Host.exists(storeFile) ? JSON.parse(Host.readFile(storeFile)) : {}; }
function select(start, length) { box().SelStart = start; box().SelLength = length; }
// A note of two paragraphs, the first with the given format words.
function rtf(words) {
  return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard" + (words || "") +
         "\\f0\\fs24 Un\\par\\pard Deux\\par}";
}
function open(value, attribut) {
  n.pAttribut = attribut || "";
  n.pStrOrchm = value;
  n.ShowPennot();
  Host.clearShown();
}
function close() { Host.clearShown(); return n.pStrOrchm; }
function menu(item) {
  if (!d.IsShown(W + "/MenuBar"))
    d.Release(STRIP, 1, 0);
  d.Menu(W, item);
}
function rightThird(target) {
  var px = d.Geometry(target === RULER ? BOX : STRIP)[2];
  d.Release(target, 1, Math.round(px * 0.8) * tpp[0]);
}
// Opens the paragraph window through the right third of the strip.
function openDialog() {
  if (!d.IsShown(P))
    rightThird(STRIP);
  assertTrue(d.IsShown(P), "paragraph window shown");
}
// Within a pixel of a length in twips.
function near(px, twips, what) {
  assertTrue(Math.abs(px - twips / tpp[0]) <= 1, what + ": " + px * tpp[0] + " for " + twips);
}

// --- Character and paragraph formats of the menu bar ------------------------------------------

var MIXED = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 un {\\b\\i\\ul\\strike deux}\\par}";
[
  { item: "MnuGras", prop: "SelBold" },
  { item: "MnuItal", prop: "SelItalic" },
  { item: "MnuSoul", prop: "SelUnderline" },
  { item: "MnuBarré", prop: "SelStrikeThru" },
].forEach(function (t) {
  open(MIXED);
  select(0, 7);
  assertEqual(box()[t.prop], null, t.item + ": mixed before");
  menu(t.item);
  assertEqual(box()[t.prop], true, t.item + ": a mixed selection takes it");
  menu(t.item);
  assertEqual(box()[t.prop], false, t.item + ": and leaves it");
  close();
});
open(MIXED);
select(0, 7);
menu("MnuNorm");
assertEqual([box().SelBold, box().SelItalic, box().SelUnderline, box().SelStrikeThru],
            [false, false, false, false], "N: plain characters");
close();

[
  { item: "MnuEdtCentre", alignment: 2 },
  { item: "MnuEdtDroite", alignment: 1 },
  { item: "MnuEdtGauche", alignment: 0 },
].forEach(function (a) {
  open(rtf("\\qc"));
  select(0, 0);
  menu(a.item);
  assertEqual(box().SelAlignment, a.alignment, a.item);
  close();
});

// Bullets: turned off, the hanging indent goes to 0; a mixed selection takes them.
open(rtf("\\li300"));
select(0, 0);
box().SelBullet = true;
box().SelHangingIndent = 300;
menu("Mnubulles");
assertEqual([box().SelBullet, box().SelHangingIndent], [false, 0], "bullets off, offset 0");
select(0, 6);
box().SelBullet = false;
select(0, 0);
box().SelBullet = true;
select(0, 6);
assertEqual(box().SelBullet, null, "mixed bullets");
menu("Mnubulles");
assertEqual(box().SelBullet, true, "a mixed selection takes bullets");
close();

// Indent steps: 150 twips each way, and no lower bound.
open(rtf("\\li150"));
select(0, 0);
menu("MnuIdt");
assertEqual(box().SelIndent, 300, "-->");
menu("MnuODt");
menu("MnuODt");
menu("MnuODt");
assertEqual(box().SelIndent, -150, "three <-- from 300");
close();

// --- The style slots in the settings store ----------------------------------------------------

// A slot never saved gives the defaults, on the box and in the window.
open(rtf("\\li600\\fi-300\\ri200\\sb200\\sa100\\qc\\sl480\\slmult1"));
openDialog();
d.Choose(P + "/cboSetStyleReg", "Para 1");
select(0, 0);
assertEqual([box().SelAlignment, box().SelHangingIndent, box().SelRightIndent, box().SelIndent,
             box().RightMargin, box().SelFontName, box().SelFontSize],
            [0, -135, 0, 165, 0, "MS Sans Serif", 11], "defaults on the box");
assertEqual([field("Bx_IndentGauche"), field("Bx_HangingIndent"), field("Bx_IndentDroite"),
             field("Bx_AvantPara"), field("Bx_AprèsPara"), field("Bx_LineSpacing"),
             field("Bx_FontName"), field("Bx_FontSize")],
            ["2,91", "-2,39", "0", "0,52", "0", "1", "MS Sans Serif", "11"],
            "defaults in the window");
assertTrue(checked("opnInter(0)") && checked("opnAlign(0)"), "Simple, Gauche");
assertEqual(store().Herbier, undefined, "nothing stored by a read");
close();

// "Para 2" saved and applied again, under the host's name as it is or from its full path.
[
  { name: "Herbier", application: "Herbier" },
  { name: "C:\\Programmes\\Flore\\Herbier.exe", application: "Herbier" },
  { name: "/opt/flore/Flore.v2.bin", application: "Flore.v2" },
].forEach(function (row) {
  Host.writeFile(storeFile, "{}");
  n.pNomAppli = row.name;
  open(rtf("\\li315\\fi135\\ri300\\sb90\\sa45\\qr\\sl300\\slmult1"));
  openDialog();
  Host.answer("Oui");
  d.Choose(P + "/CboSaveStyleReg", "Para 2");
  assertEqual(boxes()[0].prompt, "Modification du style\r\nPara 2\r\nConfirmez-vous ?",
              row.name + ": asked");
  assertEqual(d.Prop(P + "/CboSaveStyleReg", "currentText"), "Para 2", row.name + ": list text");
  // The store keeps its keys in alphabetical order.
  assertEqual(JSON.stringify(store()[row.application]), JSON.stringify({ PenntSty2: {
    Alignment: "1", FontName: "Arial", FontSize: "12", HangingIndent: "-135", LeftFront: "315",
    LeftIndent: "450", LineSpacing: "25", RightIndent: "300", RightMargin: "0", SpaceAfter: "45",
    SpaceBefore: "90" } }), row.name + ": the section");
  close();
  open(rtf());
  openDialog();
  d.Choose(P + "/cboSetStyleReg", "Para 2");
  select(0, 0);
  assertEqual([box().SelAlignment, box().SelHangingIndent, box().SelRightIndent, box().SelIndent,
               field("Bx_AvantPara"), field("Bx_AprèsPara"), field("Bx_LineSpacing")],
              [1, -135, 300, 450, "1,58", "0,79", "1,25"], row.name + ": applied again");
  assertTrue(checked("opnInter(1)") && checked("opnAlign(2)"), row.name + ": options");
  close();
});
n.pNomAppli = "Herbier";

// "Standard" is never saved; No leaves the slot and empties the list.
Host.writeFile(storeFile, "{}");
open(rtf());
openDialog();
d.Choose(P + "/CboSaveStyleReg", "Standard");
assertEqual(boxes().map(function (b) { return [b.prompt, b.buttons]; }),
            [["Style Standard non enregistrable", ["OK"]]], "Standard refused");
Host.clearShown();
Host.answer("Non");
d.Choose(P + "/CboSaveStyleReg", "Para 3");
assertEqual(boxes()[0].title, "Attention", "asked");
assertEqual(d.Prop(P + "/CboSaveStyleReg", "currentText"), "", "No empties the list");
assertEqual(store().Herbier, undefined, "nothing saved");

// A store that cannot be written: the message, and the slot as it was.
Host.answer("Oui");
d.Choose(P + "/CboSaveStyleReg", "Para 3");
var before = Host.readFile(storeFile);
select(0, 0);
box().SelIndent = 900;
d.Click(P + "/Bt_Rafraichir");
Host.clearShown();
d.Fail("write", "settings.json");
Host.answer("Oui");
d.Choose(P + "/CboSaveStyleReg", "Para 3");
d.Fail("write", "");
var failed = boxes()[1];
assertEqual([failed.title, failed.icon, failed.prompt.indexOf("La commande n'a pas pu aboutir:\r\n")],
            ["Erreur", "critical", 0], "the failure is told");
assertEqual(Host.readFile(storeFile), before, "the slot as it was");
close();

// The paragraph format a style would change, as the box reads it at the caret.
function format() {
  return [box().SelAlignment, box().SelIndent, box().SelHangingIndent, box().SelRightIndent,
          box().SelFontName, box().SelFontSize, box().RightMargin];
}

// A slot holding a value the box would not take: nothing of the slot is applied, the paragraph
// stays as it was, and the message names the value. From the menu bar and from the window's
// list. An entry that is not a text (a JSON number, null, true, an object, a list; the section
// or the application itself) is such a value too, named as stored and shown as JSON.
var s = store();
[
  { key: "LeftIndent", value: "beaucoup", shown: "beaucoup" },
  { key: "SpaceBefore", value: "beaucoup", shown: "beaucoup" },
  { key: "LineSpacing", value: "4\u00000", shown: "4<NUL>0", dialog: true },
  { key: "FontSize", value: "11\u0000", shown: "11<NUL>" },
  { key: "FontSize", value: "0", shown: "0", dialog: true },
  { key: "FontName", value: "Ari\u0000al", shown: "Ari<NUL>al" },
  { key: "LeftIndent", value: 1200, json: "1200" },
  { key: "LeftIndent", value: null, json: "null", dialog: true },
  { key: "LeftIndent", value: true, json: "true" },
  { key: "LeftIndent", value: { twips: "1200" }, json: "{\"twips\":\"1200\"}" },
  { key: "LeftIndent", value: ["1200"], json: "[\"1200\"]" },
  { key: "PenntSty1", section: "1200", json: "\"1200\"", dialog: true },
  { key: "Herbier", application: [{ PenntSty1: { LeftIndent: "1200" } }],
    json: "[{\"PenntSty1\":{\"LeftIndent\":\"1200\"}}]" },
  { key: "Alignment", value: "7", shown: "7" },
].forEach(function (c) {
  var shown = c.json !== undefined ? c.json : "\"" + c.shown + "\"";
  var name = c.key + " " + shown;
  s.Herbier = { PenntSty1: { Alignment: "0", HangingIndent: "-300", SpaceAfter: "45",
                             LeftIndent: "900", LineSpacing: "40", FontName: "Arial",
                             FontSize: "14", RightMargin: "5000" } };
  if (c.application !== undefined)
    s.Herbier = c.application;
  else if (c.section !== undefined)
    s.Herbier.PenntSty1 = c.section;
  else
    s.Herbier.PenntSty1[c.key] = c.value;
  Host.writeFile(storeFile, JSON.stringify(s));
  open(rtf("\\li600\\ri90\\sb90\\qc"));
  if (c.dialog)
    openDialog();
  select(0, 0);
  var before = format();
  assertEqual(before.slice(0, 4), [2, 600, 0, 90], name + ": the paragraph before");
  if (c.dialog)
    d.Choose(P + "/cboSetStyleReg", "Para 1");
  else
    menu("MnuFmtStyle1");
  select(0, 0);
  assertEqual(format(), before, name + ": the paragraph as it was");
  assertEqual(boxes().map(function (b) { return [b.title, b.icon, b.prompt]; }),
              [["Erreur", "critical",
                "Style Para 1 : valeur incorrecte pour " + c.key + " : " + shown]],
              name + ": told");
  close();
});

// A store that cannot be read is told with its own message before anything is applied: the
// paragraph stays as it was. From the menu bar and from the window's list.
var keptStore = Host.readFile(storeFile);
[
  { name: "Sytle 1", apply: function () { menu("MnuFmtStyle1"); } },
  { name: "the window's list", dialog: true,
    apply: function () { d.Choose(P + "/cboSetStyleReg", "Para 1"); } },
].forEach(function (c) {
  Host.writeFile(storeFile, JSON.stringify({ Herbier: { PenntSty1: { LeftIndent: "1200" } } }));
  open(rtf("\\li600\\fi-300\\sb90\\qc"));
  if (c.dialog)
    openDialog();
  select(0, 0);
  var before = format();
  Host.writeFile(storeFile, "{\"Herbier\": {\"PenntSty1\": ");
  Host.clearShown();
  c.apply();
  select(0, 0);
  assertEqual(format(), before, c.name + ": the paragraph as it was");
  assertEqual(boxes().map(function (b) { return [b.title, b.icon, b.buttons]; }),
              [["Erreur", "critical", ["OK"]]], c.name + ": told");
  assertEqual(boxes()[0].prompt.indexOf(storeFile + " : fichier endommag\u00e9, conserv\u00e9 sous " +
                                        storeFile + ".corrupt-"), 0, c.name + ": " + boxes()[0].prompt);
  close();
});
Host.writeFile(storeFile, keptStore);

// A size stored with a decimal comma is read as well; the window shows it with one.
s = store();
s.Herbier.PenntSty3 = { FontName: "Arial", FontSize: "10,5" };
Host.writeFile(storeFile, JSON.stringify(s));
open(rtf());
select(0, 2);
menu("mnuFmtStyle3");
select(0, 2);
assertEqual(box().SelFontSize, 10.5, "10,5 points");
openDialog();
assertEqual(field("Bx_FontSize"), "10,5", "shown with a comma");
close();

// --- The paragraph window ----------------------------------------------------------------------

// Opened and closed by the right thirds, the menu item and its own close box.
open(rtf());
[STRIP, RULER].forEach(function (target) {
  if (target === RULER)
    menu("mnuFmtActRègle");
  rightThird(target);
  assertTrue(d.IsShown(P), target + ": opened");
  rightThird(target);
  assertTrue(!d.IsShown(P), target + ": closed again");
  rightThird(target);
  d.CloseWindow(P);
  assertTrue(!d.IsShown(P), target + ": closed by its close box");
  rightThird(target);
  assertTrue(d.IsShown(P), target + ": opened again");
  rightThird(target);
});
menu("mnuFmtParagraph");
assertTrue(d.IsShown(P), "Paragraphe opens it");
menu("mnuFmtParagraph");
assertTrue(!d.IsShown(P), "and closes it");

// Docking: from two thirds of the editor's width, 600 twips above its bottom; again after every
// move, at the timer's next tick, also far out on a second screen.
openDialog();
assertEqual(d.Prop(P, "windowTitle"), "  Format Paragraphe - Style", "caption");
near(d.Geometry(P)[2], 5940, "width");
[
  { left: 1000, top: 500, width: 9001, height: 6000, x: 7000, y: 5900 },
  { left: 2000, top: 800, width: 9001, height: 6000, x: 8000, y: 6200 },
  { left: 40000, top: 500, width: 9001, height: 6000, x: 46000, y: 5900 },
  { left: 1500, top: 600, width: 6000, height: 4500, x: 5500, y: 4500 },
].forEach(function (row) {
  d.MoveWindow(W, row.left, row.top, row.width, row.height);
  Host.pump(20);
  var g = d.Geometry(P), e = d.Geometry(W);
  var x = e[0] * tpp[0] + Math.floor(Math.round(e[2] * tpp[0]) / 3) * 2;
  near(g[0], x, row.left + ": left");
  near(g[0], row.x, row.left + ": left as asked");
  near(g[1], row.y, row.left + ": top");
});
close();

// Millimetres, the right margin under a millimetre, and what a refresh leaves of the note.
[
  { words: "\\li165", field: "Bx_IndentGauche", shown: "2,91" },
  { words: "\\li56", field: "Bx_IndentGauche", shown: "0,98" },
  { words: "\\li300\\fi135", field: "Bx_HangingIndent", shown: "-2,39" },
  { words: "\\ri1440", field: "Bx_IndentDroite", shown: "25,4" },
  { words: "\\sa30", field: "Bx_AprèsPara", shown: "0,52" },
  { words: "\\sl288\\slmult1", field: "Bx_LineSpacing", shown: "1,2", option: -1 },
  { words: "\\sl300\\slmult1", field: "Bx_LineSpacing", shown: "1,25", option: 1 },
  { words: "\\sl312\\slmult1", field: "Bx_LineSpacing", shown: "1,3", option: -1 },
  { words: "\\sl276\\slmult1", field: "Bx_LineSpacing", shown: "1,15", option: -1 },
  { words: "\\sl-80", field: "Bx_LineSpacing", shown: "4", option: -1 },
  { words: "\\sl-240", field: "Bx_LineSpacing", shown: "12", option: -1 },
  { words: "\\qc", align: 1 },
  { words: "\\qr", align: 2 },
].forEach(function (row) {
  var note = rtf(row.words);
  open(note);
  var original = box().TextRTF;
  select(0, 0);
  openDialog();
  d.Click(P + "/Bt_Rafraichir");
  if (row.field)
    assertEqual(field(row.field), row.shown, row.words);
  if (row.option !== undefined)
    [0, 1, 2, 3].forEach(function (i) {
      assertEqual(checked("opnInter(" + i + ")"), i === row.option, row.words + ": option " + i);
    });
  if (row.align !== undefined)
    assertTrue(checked("opnAlign(" + row.align + ")"), row.words + ": alignment shown");
  assertEqual(box().TextRTF, original, row.words + ": the note as it was");
  // Unmodified: the close asks nothing.
  close();
  assertEqual(boxes(), [], row.words + ": no question at close");
});

// A margin of 56 twips shows as 0 and becomes automatic; "A" makes one automatic.
open(rtf());
box().RightMargin = 56;
openDialog();
assertEqual([field("Bx_RightMargin"), box().RightMargin], ["0", 0], "56 twips: automatic");
box().RightMargin = 3000;
d.Click(P + "/Bt_Rafraichir");
assertEqual(field("Bx_RightMargin"), "52", "3000 twips in whole millimetres");
d.Click(P + "/Lb_AutoMargin");
assertEqual([field("Bx_RightMargin"), box().RightMargin], ["0", 0], "A: automatic");
close();

// "Un 1/4" clicked twice: the second click changes nothing.
open(rtf());
openDialog();
d.Click(P + "/opnInter(1)");
assertEqual(field("Bx_LineSpacing"), "1,25", "Un 1/4 writes 1,25");
assertTrue(checked("opnInter(1)"), "and stays selected");
var once = box().TextRTF;
assertTrue(once.indexOf("\\sl300\\slmult1 Un") > 0, "line spacing 25 on the paragraph");
d.Click(P + "/opnInter(1)");
assertEqual(box().TextRTF, once, "clicked again: nothing changes");
d.Click(P + "/opnInter(3)");
assertTrue(box().TextRTF.indexOf("\\sl480\\slmult1 Un") > 0, "Double");
close();

// A mixed selection leaves the boxes as they were.
open("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\li300 Un\\par\\pard\\li600 Deux\\par}");
select(0, 0);
openDialog();
assertEqual(field("Bx_IndentGauche"), "5,29", "the first paragraph");
select(0, 6);
d.Click(P + "/Bt_Rafraichir");
assertEqual(field("Bx_IndentGauche"), "5,29", "mixed: as it was");
close();

// The space boxes take typing and only normalise it; the note is left alone.
open(rtf());
openDialog();
var typedOriginal = box().TextRTF;
[
  { typed: "2.5", shown: "2,5" },
  { typed: "x", shown: "0" },
  { typed: "", shown: "" },
  { typed: ",5", shown: ",5" },
].forEach(function (row) {
  d.Key(P + "/Bx_AvantPara", "Ctrl+A");
  d.Key(P + "/Bx_AvantPara", "Delete");
  if (row.typed)
    d.Type(P + "/Bx_AvantPara", row.typed);
  assertEqual(field("Bx_AvantPara"), row.shown, "typed " + row.typed);
});
assertEqual(box().TextRTF, typedOriginal, "typing changes no note");
close();

// A font chosen through the window's font box is what "Sauver Style" saves next.
Host.writeFile(storeFile, "{}");
open(rtf());
openDialog();
Host.answer({ Name: "Times New Roman", Size: 14 });
d.Click(P + "/Bx_FontName");
assertEqual([field("Bx_FontName"), field("Bx_FontSize")], ["Times New Roman", "14"], "shown");
Host.answer("Oui");
d.Choose(P + "/CboSaveStyleReg", "Para 1");
var saved = store().Herbier.PenntSty1;
assertEqual([saved.FontName, saved.FontSize], ["Times New Roman", "14"], "saved without a refresh");
close();

// Clicking a frame gives the focus to the editor, and the timer gives it back.
open(rtf());
openDialog();
Host.pump(2100); // past the start-up ticks, which take the focus for the editor
d.Click(P + "/Frame0(3)");
assertTrue(d.Prop(W, "isActiveWindow"), "the editor has the focus");
Host.pump(20);
assertTrue(d.Prop(P, "isActiveWindow"), "given back at the next tick");
close();

// --- The spinners ------------------------------------------------------------------------------

// The window's snapping to the 150-twip grid.
open(rtf());
openDialog();
[[0, 0], [74, 0], [75, 150], [224, 150], [225, 300], [-75, 0], [-76, -76], [-135, -135],
 [37724, 37650], [37725, 37725]].forEach(function (c) {
  assertEqual(dialog().CorrValIndent(c[0], 150), c[1], "CorrValIndent " + c[0]);
});
assertEqual([dialog().CTwTosiMm2d(165), dialog().CTwTosiMm2d(-135)].map(function (v) {
  return Math.round(v * 100); }), [291, -239], "millimetres");
close();

function spin(name, arrow) { d.Click(P + "/" + name + "/" + arrow); }
function boxWidth(twips) {
  d.MoveWindow(W, 600, 600, twips + 334, 4350);
  assertEqual(box().Width, twips, "box " + twips + " twips wide");
}
var spinners = [
  { name: "left indent 165, decrease", set: { SelIndent: 165 }, spin: ["UD_LeftIndent", "ArrowDown"],
    get: { SelIndent: 0 }, shown: ["Bx_IndentGauche", "0"] },
  { name: "left indent 0, decrease", set: { SelIndent: 0 }, spin: ["UD_LeftIndent", "ArrowDown"],
    get: { SelIndent: 0 } },
  { name: "left indent 100, increase", set: { SelIndent: 100 }, spin: ["UD_LeftIndent", "ArrowUp"],
    get: { SelIndent: 300 }, shown: ["Bx_IndentGauche", "5,29"] },
  { name: "right indent 0, increase", set: { SelRightIndent: 0 }, width: 3000,
    spin: ["UD_RightIndent", "ArrowUp"], get: { SelRightIndent: 0 } },
  { name: "right indent 400, decrease", set: { SelRightIndent: 400 }, width: 3000,
    spin: ["UD_RightIndent", "ArrowDown"], get: { SelRightIndent: 600 } },
  { name: "right indent 2950, decrease", set: { SelRightIndent: 2950 }, width: 3000,
    spin: ["UD_RightIndent", "ArrowDown"], get: { SelRightIndent: 3000 } },
  { name: "automatic margin, decrease", set: { RightMargin: 0 }, width: 6000,
    spin: ["UD_RightMargin", "ArrowDown"], get: { RightMargin: 5850 },
    shown: ["Bx_RightMargin", "103"] },
  { name: "automatic margin, increase", set: { RightMargin: 0 }, width: 6000,
    spin: ["UD_RightMargin", "ArrowUp"], get: { RightMargin: 6150 } },
  { name: "margin 200, decrease", set: { RightMargin: 200 }, spin: ["UD_RightMargin", "ArrowDown"],
    get: { RightMargin: 150 }, shown: ["Bx_RightMargin", "2"] },
  { name: "margin 4010, increase", set: { RightMargin: 4010 }, spin: ["UD_RightMargin", "ArrowUp"],
    get: { RightMargin: 4160 } },
  { name: "first line 300/-150, decrease", set: { SelIndent: 300, SelHangingIndent: -150 },
    spin: ["UD_HangingIndent", "ArrowDown"], get: { SelIndent: 150, SelHangingIndent: 0 },
    shown: ["Bx_HangingIndent", "0"] },
  { name: "first line 300/-150, increase", set: { SelIndent: 300, SelHangingIndent: -150 },
    spin: ["UD_HangingIndent", "ArrowUp"], get: { SelIndent: 450, SelHangingIndent: -300 },
    shown: ["Bx_HangingIndent", "-5,3"] },
  { name: "space before 0, decrease", spin: ["UD_SpaceBefore", "ArrowDown"], rtf: "\\sb-15",
    shown: ["Bx_AvantPara", "-0,27"] },
  { name: "space after 30, increase", words: "\\sa30", spin: ["UD_SpaceAfter", "ArrowUp"],
    rtf: "\\sa45", shown: ["Bx_AprèsPara", "0,79"] },
  { name: "line spacing 20, increase", spin: ["UD_LineSpacing", "ArrowUp"],
    rtf: "\\sl252\\slmult1", shown: ["Bx_LineSpacing", "1,05"] },
];
spinners.forEach(function (row) {
  open(rtf(row.words));
  if (row.width)
    boxWidth(row.width);
  select(0, 0);
  for (var k in row.set || {})
    box()[k] = row.set[k];
  openDialog();
  spin(row.spin[0], row.spin[1]);
  select(0, 0);
  for (var g in row.get || {})
    assertEqual(box()[g], row.get[g], row.name + ": " + g);
  if (row.rtf)
    assertTrue(box().TextRTF.indexOf(row.rtf) > 0, row.name + ": " + row.rtf);
  if (row.shown)
    assertEqual(field(row.shown[0]), row.shown[1], row.name + ": shown");
  if (row.spin[0] !== "UD_LineSpacing")
    assertEqual(d.Prop(P + "/" + row.spin[0], "Value"), 1, row.name + ": back at rest");
  assertEqual(boxes(), [], row.name + ": nothing to tell");
  close();
});

// Released over the first-line spinner without a step: nothing changes.
open(rtf("\\li300"));
openDialog();
var still = box().TextRTF;
d.Release(P + "/UD_HangingIndent/ArrowUp");
assertEqual(box().TextRTF, still, "a release alone");
// A first-line step on a mixed selection fails: told, and nothing changed.
select(0, 6);
box().SelIndent = 0;
select(0, 0);
box().SelIndent = 300;
select(0, 6);
var mixed = box().TextRTF;
spin("UD_HangingIndent", "ArrowDown");
var told = boxes();
assertEqual(told.length, 1, "told once");
assertEqual([told[0].title, told[0].prompt.indexOf("La commande n'a pas pu aboutir:")],
            ["Erreur", 0], "the failure");
assertEqual(box().TextRTF, mixed, "nothing changed");
assertEqual(d.Prop(P + "/UD_HangingIndent", "Value"), 1, "the spinner ready again");
close();

// --- A note that may not be changed ------------------------------------------------------------

var locked = dir + "/verrou.rtf";
Host.writeFile(locked, rtf("\\li300\\sl300\\slmult1"));
d.SetReadOnly(locked, true);
open(locked);
select(0, 2);
openDialog();
var lockedRtf = box().TextRTF;
var acts = [
  function () { menu("MnuGras"); }, function () { menu("MnuItal"); },
  function () { menu("MnuSoul"); }, function () { menu("MnuBarré"); },
  function () { menu("MnuNorm"); }, function () { menu("MnuIdt"); },
  function () { menu("MnuODt"); }, function () { menu("Mnubulles"); },
  function () { menu("MnuEdtCentre"); }, function () { menu("MnuFmtStyStandard"); },
  function () { menu("mnuFmtStyle2"); }, function () { d.Choose(P + "/cboSetStyleReg", "Para 1"); },
  function () { d.Click(P + "/opnInter(3)"); }, function () { d.Click(P + "/opnAlign(2)"); },
];
["UD_LeftIndent", "UD_HangingIndent", "UD_RightIndent", "UD_SpaceBefore", "UD_SpaceAfter",
 "UD_LineSpacing"].forEach(function (name) {
  acts.push(function () { spin(name, "ArrowUp"); });
  acts.push(function () { spin(name, "ArrowDown"); });
});
acts.forEach(function (act, i) {
  act();
  assertEqual(box().TextRTF, lockedRtf, "read-only note, action " + i);
});
assertTrue(checked("opnInter(1)") && checked("opnAlign(0)"), "the options show the note");
assertEqual(boxes(), [], "nothing told");
assertEqual(close(), locked);
assertEqual(boxes(), [], "closed without edits to drop");
d.SetReadOnly(locked, false);

// The window closes with the editor and with a read of the note.
open(rtf());
openDialog();
d.CloseWindow(W);
assertTrue(!d.IsShown(P), "closed with the editor");
open(rtf());
openDialog();
close();
assertTrue(!d.IsShown(P), "closed by a read of the note");

print("paragraph ok: " + Host.args[0]);
