// The editor's tools, for one deliverable (the first script argument: quorvin or pellow): find
// and replace, the symbol table, and (where the popup offers them) the OCR clean-up and the
// learning of corrections.
var builds = {
  quorvin: { cls: "Quorvin.BxRtfTxt", win: "Fo_Rtf", title: "Quorvin", find: "Fo_Trouver",
             symbols: "Fo_Symbols", learn: "Fo_Apprendre", tools: false },
  pellow: { cls: "Dronfel.CoBxRtf", win: "Co_Rtf", title: "Pellow", find: "Co_Trouver",
            symbols: "Co_Symbols", learn: "Co_Apprendre", tools: true }
};
var build = builds[Host.args[0]];
assertTrue(build !== undefined, "build named by the first argument");

var d = CreateObject("Uidriver.Driver");
var n = CreateObject(build.cls);
n.pCouleurFen = "0";
n.pSScléReg = "Essai";
var W = build.win;
var BOX = W + "/Bx_RTF";
var F = build.find;
var dir = Host.folder("documents") + "/notes";
Host.mkdir(dir);
n.pChmAppli = dir + "/hote.exe";
var LIST = dir + "/ListCorr.txt";

function box() { return d.Find(BOX); }
function boxes() { return Host.shown().filter(function (s) { return s.kind === "msgbox"; }); }
function said() { return boxes().map(function (m) { return [m.prompt, m.icon, m.title]; }); }
function command(caption) { Host.answer(caption); d.RightClick(BOX); }
function select(start, length) { box().SelStart = start; box().SelLength = length; }
function rtf(text) { return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 " + text + "}"; }
function openText(text, readOnly) {
  n.pAttribut = readOnly ? "LectureSeule" : "";
  n.pStrOrchm = text;
  n.ShowPennot();
  Host.clearShown();
}
function closeNote() { d.CloseWindow(W); Host.clearShown(); }
function menu(item) {
  if (!d.IsShown(W + "/MenuBar"))
    d.Release(W + "/Lb_3Bascules(0)", 1, 0);
  d.Menu(W, item);
}
// Replaces what a combo box of the find dialog holds by `text`, as typed.
function typeIn(name, text) {
  d.Key(F + "/" + name, "Ctrl+A");
  d.Key(F + "/" + name, "Delete");
  if (text)
    d.Type(F + "/" + name, text);
}
function click(name) { d.Click(F + "/" + name); }
function caption(name) { return d.Prop(F + "/" + name, "text"); }

// --- Find and replace ---------------------------------------------------------------------------

// The find box starts with the note's selection; the dialog enables "Suivant..." while a search
// has found something, and closing it disables the item.
openText("le chat et la chatte");
select(3, 4);
menu("mnuEdtTrouver");
assertTrue(d.IsShown(F), "the dialog is shown");
assertEqual(d.Prop(F + "/cboFind", "currentText"), "chat", "the selection is in the find box");
assertTrue(!d.IsShown(F + "/cboReplace") && !d.IsShown(F + "/cmdReplaceAll"), "collapsed");
click("cmdFind");
assertEqual([box().SelStart, box().SelLength, caption("cmdFind")], [3, 4, "&Suivant"], "first");
menu("mnuEdtSuivantppp");
assertEqual(box().SelStart, 14, "Suivant... searches on");
click("cmdFind");
assertEqual(said(), [["Texte non trouvé", "", build.title]], "nothing more");
assertEqual(caption("cmdFind"), "&Trouver", "back to a first search");
assertThrows(function () { menu("mnuEdtSuivantppp"); }, 5, "Suivant... disabled");
d.Click(F + "/chkWholeWord");
click("cmdFind");
assertEqual(box().SelStart, 3, "whole word: chat, not chatte");
click("cmdFind");
assertEqual(caption("cmdFind"), "&Trouver", "whole word: chatte is no chat");
d.Click(F + "/chkWholeWord");
click("cmdCancel");
assertTrue(!d.IsShown(F), "Annuler closes");
assertThrows(function () { menu("mnuEdtSuivantppp"); }, 5, "closing disables Suivant...");
closeNote();

// Replacing everywhere resumes right after each inserted text.
[
  { text: "a a a", find: "a", by: "b", result: "b b b", count: 3 },
  { text: "aaa", find: "a", by: "ba", result: "bababa", count: 3 },
  { text: "abab abab", find: "ab", by: "x", result: "xx xx", count: 4 },
  { text: "Chat CHAT", find: "chat", by: "", result: " ", count: 2 },
  { text: "chat", find: "chien", by: "x", result: "chat", count: 0 },
  { text: "a a a", find: "a", by: "b", result: "a a a", count: 0, readOnly: true },
].forEach(function (c) {
  var name = c.text + " / " + c.find + " -> " + c.by;
  openText(c.text, c.readOnly);
  menu("mnuEdtTrouver");
  typeIn("cboFind", c.find);
  click("cmdReplace");
  assertTrue(d.IsShown(F + "/cboReplace"), name + ": expanded");
  assertEqual(caption("cmdReplace"), "&Remplace", name + ": caption");
  typeIn("cboReplace", c.by);
  click("cmdReplaceAll");
  assertEqual(box().Text, c.result, name);
  assertEqual(said(), c.count ? [["La région spécifiée a été balayée\r\n" + c.count +
                                  " remplacements ont été faits.", "", build.title]] : [],
              name + ": count");
  click("cmdCancel");
  closeNote();
});

// "&Remplace" replaces only a selection that is an occurrence, then finds the next one.
openText("cat dog cat");
menu("mnuEdtTrouver");
typeIn("cboFind", "cat");
click("cmdReplace");
typeIn("cboReplace", "X");
click("cmdFind");
select(4, 3);
click("cmdReplace");
assertEqual([box().Text, box().SelStart], ["cat dog cat", 8], "dog is no occurrence: searched only");
click("cmdReplace");
assertEqual(box().Text, "cat dog X", "the occurrence replaced");
assertEqual(said(), [["Texte non trouvé", "", build.title]], "then none left");
typeIn("cboFind", "");
click("cmdReplace");
assertEqual(box().Text, "cat dog X", "an empty find box does nothing");
click("cmdCancel");
closeNote();
openText("cat", true);
menu("mnuEdtTrouver");
typeIn("cboFind", "cat");
click("cmdFind");
click("cmdReplace");
typeIn("cboReplace", "X");
click("cmdReplace");
assertEqual(box().Text, "cat", "a read-only note keeps its text");
click("cmdCancel");
closeNote();

// --- The symbol table ------------------------------------------------------------------------------

var S = build.symbols;
var GRID = S + "/picHolder/";
function cell(i) { return GRID + "lblsymbols(" + i + ")"; }
var seen = {};
d.Due.connect(function (tag) {
  if (tag !== "symbols")
    return;
  seen.first = d.Prop(cell(1), "text");
  seen.row2 = [d.Prop(cell(20), "Left"), d.Prop(cell(20), "Top"), d.Prop(cell(19), "Left")];
  seen.max = d.Prop(S + "/VScroll1", "maximum");
  seen.fonts = d.Prop(S + "/cboFonts", "count");
  d.Hover(cell(169 - 32));
  seen.hover = [d.Prop(S + "/lblStatus", "text"), d.IsShown(GRID + "lblBigDisplay"),
                d.Prop(GRID + "lblBigDisplay", "text"), d.Prop(GRID + "lblBigDisplay", "Left"),
                d.Prop(cell(169 - 32), "Left")];
  d.DoubleClick(GRID + "lblBigDisplay");
  d.DoubleClick(GRID + "lblBigDisplay");
  seen.collected = d.Prop(S + "/txtInsert", "text");
  d.Click(S + "/cmdInsert");
  d.Click(S + "/cmdCopy");
  d.Key(S + "/VScroll1", "End");
  seen.scrolled = [d.Prop(cell(1), "text"), d.Prop(cell(166), "text"), d.Find(cell(167)) === null,
                   d.Prop(cell(166), "Top")];
  d.Click(S + "/cmdClose");
});
openText("ab");
select(1, 0);
d.After(20, "symbols");
menu("mnuEdtSymboles");
assertEqual(seen.first, "!", "the first cell");
assertEqual(seen.row2, [100, 461.5, 100 + 18 * 295], "19 a row, rows 355 twips apart");
assertEqual(seen.max, 3, "three rows out of sight");
assertEqual(seen.fonts, 1, "the note's font alone until the list drops down");
assertEqual(seen.hover, ["Special Char 169", true, "\u00a9", 100 + 3 * 295 - 180, 100 + 3 * 295],
            "hovered");
assertEqual(seen.collected, "\u00a9\u00a9", "collected twice");
assertEqual(box().Text, "a\u00a9\u00a9b", "inserted at the caret");
assertEqual(seen.scrolled, ["Z", "\u00ff", true, (9 - 0.7) * 355], "scrolled to value 3");
assertTrue(!d.IsShown(S), "closed");
select(0, 0);
command("Coller");
assertEqual(box().Text, "\u00a9\u00a9a\u00a9\u00a9b", "copied");
closeNote();
// A read-only note takes nothing from the table.
d.Due.connect(function (tag) {
  if (tag !== "symbols-ro")
    return;
  d.Hover(cell(1));
  d.DoubleClick(GRID + "lblBigDisplay");
  d.Click(S + "/cmdInsert");
  d.Click(S + "/cmdClose");
});
openText("ab", true);
select(0, 1);
d.After(20, "symbols-ro");
menu("mnuEdtSymboles");
assertEqual(box().Text, "ab", "Insèrer changes no read-only note");
closeNote();

// --- OCR clean-up and learning (where the popup offers them) ------------------------------------

if (build.tools) {
  Host.writeFile(LIST, "teh=:=the\r\n\r\nno separator\r\n=:=nothing before\r\nl'=:=\r\na=:=b=:=c\r\n");
  [
    { text: "teh Teh TEH tehx", result: "the the the thex" },
    { text: "l'l'x", result: "l'x" },
    { text: "a", result: "b=:=c" },
    { text: "x,y;z ,w", result: "x, y ; z, w" },
    { text: "x,,y", result: "x,,y" },
    { text: "x    y", result: "x y" },
  ].forEach(function (c) {
    openText(rtf(c.text));
    command("Nettoyer");
    assertEqual(box().Text, c.result, c.text);
    assertEqual([box().SelStart, box().SelLength], [0, c.result.length], c.text + ": all selected");
    assertEqual([box().SelFontName, box().SelFontSize], ["Times New Roman", 11], c.text + ": font");
    closeNote();
  });
  openText("x,y");
  command("Nettoyer");
  assertEqual([box().Text, said()], ["x,y", [["Pour code RTF uniquement", "information", build.title]]],
              "plain text");
  closeNote();
  openText(rtf("x,y"), true);
  command("Nettoyer");
  assertEqual(box().Text, "x,y", "a read-only note keeps its text");
  closeNote();

  // Learning: the clipboard stays as it was with nothing selected.
  var L = build.learn;
  openText(rtf("clip teh"));
  select(0, 4);
  command("Copier");
  select(0, 0);
  command("Apprendre");
  assertEqual(said(), [["Faire une sélection", "", build.title]], "nothing selected");
  select(9, 0);
  command("Coller");
  assertEqual(box().Text, "clip tehclip", "the clipboard kept");
  closeNote();

  var steps = [];
  var learnCases = [
    { name: "a line break", erroneous: "t\reh", corrected: "the", open: true, list: false },
    { name: "the separator", erroneous: "t=:=eh", corrected: "the", open: true, list: false },
    { name: "empty", erroneous: "", corrected: "the", open: true, list: false },
    { name: "the list cannot be written", erroneous: "teh", corrected: "the", fail: true,
      open: true, list: false },
    { name: "the list is read-only", erroneous: "teh", corrected: "the", readOnly: true,
      open: true, list: false },
    { name: "saved", erroneous: "teh", corrected: "the", open: false, list: true },
  ];
  d.Due.connect(function (tag) {
    if (tag !== "learn")
      return;
    var err = d.Find(L + "/Bx_TextErroné"), corr = d.Find(L + "/Bx_Saisircorr");
    steps.push(["filled", err.Text, corr.Text]);
    corr.Text = "the";
    d.Click(L + "/Bt_Valider");
    steps.push(["applied", box().Text]);
    learnCases.forEach(function (c) {
      var before = Host.readFile(LIST);
      Host.clearShown();
      err.Text = c.erroneous;
      corr.Text = c.corrected;
      if (c.fail)
        d.Fail("write", "ListCorr");
      if (c.readOnly)
        d.SetReadOnly(LIST, true);
      if (d.IsShown(L))
        d.Click(L + "/Bt_Enregistrer");
      d.Fail("write", "");
      if (c.readOnly) {
        steps.push([c.name + ": told why", boxes().map(function (m) { return m.prompt; }),
                    d.IsReadOnly(LIST)]);
        d.SetReadOnly(LIST, false);
      }
      steps.push([c.name, d.IsShown(L), boxes().length === (c.list ? 0 : 1),
                  Host.readFile(LIST) === before + (c.list ? "teh=:=the\r\n" : "")]);
    });
  });
  openText(rtf("le teh"));
  select(3, 3);
  Host.writeFile(LIST, "a=:=b\r\n");
  d.After(20, "learn");
  command("Apprendre");
  assertEqual(steps.shift(), ["filled", "teh", "teh"], "both boxes take the selection");
  assertEqual(steps.shift(), ["applied", "le the"], "Appliquer");
  learnCases.forEach(function (c) {
    if (c.readOnly)
      assertEqual(steps.shift(), [c.name + ": told why",
                                  ["La liste de corrections n'a pas pu être enregistrée:\r\n" +
                                   d.SystemReason("EACCES")], true], "Enregistrer: " + c.name);
    assertEqual(steps.shift(), [c.name, c.open, true, true], "Enregistrer: " + c.name);
  });
  assertEqual(Host.readFile(LIST), "a=:=b\r\nteh=:=the\r\n", "one line appended");
  closeNote();

  // "Appliquer" changes no read-only note.
  d.Due.connect(function (tag) {
    if (tag !== "learn-ro")
      return;
    d.Find(L + "/Bx_Saisircorr").Text = "the";
    d.Click(L + "/Bt_Valider");
    steps.push(box().Text);
    d.Click(L + "/Bt_Quitter");
  });
  openText(rtf("le teh"), true);
  select(3, 3);
  d.After(20, "learn-ro");
  command("Apprendre");
  assertEqual(steps, ["le teh"], "Appliquer on a read-only note");
  closeNote();
}
print("note tools ok: " + Host.args[0]);
