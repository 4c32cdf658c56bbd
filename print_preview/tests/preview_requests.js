// The editor's preview and print requests, the preview window driven as a person does while
// it waits modally, and printing to the PDF printer.
var d = CreateObject("Uidriver.Driver");
var form = Host.newForm();
var ed = form.add("Velmar.zRTB", "Editeur1");
form.show();
var W = "PrintPreview";
var lines = [];
for (var i = 1; i <= 230; ++i) lines.push("Ligne " + i);
ed.TextRTF = "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Sans;}}\\f0\\fs24 " +
             lines.join("\\par ") + "\\par}";
var documents = Host.folder("documents");
function pdf(n) { return documents + "/impression-" + n + ".pdf"; }
function prop(name, property) { return d.Prop(W + "/" + name, property); }
function buttons() { return [prop("cmdPrevPage", "enabled"), prop("cmdNextPage", "enabled")]; }
function boxes() { return Host.shown().filter(function (s) { return s.kind === "msgbox"; }); }

// What each showing of the window does, in turn; each entry sees the window and acts on it.
var steps = [];
var seen = [];
d.Due.connect(function (tag) {
  if (!d.IsShown(W) || d.Prop(W + "/PicZ", "visible") !== true) {
    d.After(20, tag); // still loading: acted on once it is up
    return;
  }
  try {
    steps.shift()();
  } catch (e) {
    seen.push("failed: " + e);
    d.CloseWindow(W);
  }
});
function preview(actions) {
  steps = actions;
  seen = [];
  d.After(20, "show");
  ed.DocPrintPreview();
  assertEqual(steps.length, 0, "every showing acted");
  assertEqual(d.Find(W), null, "no preview window left");
}
function then(action) {
  // The next showing is acted on once it is up.
  return function () { action(); if (steps.length > 0) d.After(20, "show"); };
}

// First showing: what it shows, its page buttons, zoom and menus; then the page setup asks for
// a rebuild, which is a second showing, closed at once.
var total;
preview([
  then(function () {
    seen.push(["caption", d.Prop(W, "windowTitle")]);
    total = prop("lblTotalPages", "text");
    seen.push(["total", total, prop("cboPageNo", "count"), prop("cboPageNo", "currentText")]);
    seen.push(["zoom", prop("cboScale", "currentText")]);
    seen.push(["first", buttons()]);
    d.Choose(W + "/cboPageNo", "3");
    seen.push(["third", buttons()]);
    d.Choose(W + "/cboPageNo", "5");
    seen.push(["last", buttons()]);
    d.Click(W + "/cmdNextPage");
    seen.push(["still last", prop("cboPageNo", "currentText")]);
    d.Click(W + "/cmdZoomOut");
    d.Click(W + "/cmdZoomOut");
    seen.push(["25", prop("cboScale", "currentText"), prop("cmdZoomOut", "enabled")]);
    [22, 0, 33].forEach(function (answer) {
      Host.answer(answer);
      d.Click(W + "/cmdPageHeader");
    });
    Host.answer(11);
    d.Click(W + "/cmdPageFooter");
    seen.push(["lines", prop("txtPageHeader", "SelAlignment"), prop("txtPageFooter", "SelAlignment")]);
    d.Click(W + "/cmdFmtPage");
  }),
  then(function () {
    seen.push(["again", d.IsShown(W), prop("cboScale", "currentText")]);
    d.Click(W + "/cmdClose");
  }),
]);
assertEqual(seen, [
  ["caption", "Velmar [ SansNom ]"],
  ["total", "of 5 pages", 5, "1"],
  ["zoom", "40"],
  ["first", [false, true]],
  ["third", [true, true]],
  ["last", [true, false]],
  ["still last", "5"],
  ["25", "25", false],
  ["lines", 1, 0],
  ["again", true, "40"],
], "two showings");

// Printing from the preview closes it and writes the document; so does the editor's own print.
Host.clearShown();
preview([then(function () { d.Click(W + "/cmdPrint"); })]);
assertTrue(Host.exists(pdf(1)), "printed from the preview");
ed.PrintRichText();
assertTrue(Host.exists(pdf(2)), "printed by the editor");
assertEqual(boxes().length, 0, "no message");

// A print that cannot be written says so, writes nothing, and the window still closes.
d.Fail("write", ".pdf");
preview([then(function () { d.Click(W + "/cmdPrint"); })]);
ed.PrintRichText();
d.Fail("write", "");
assertTrue(!Host.exists(pdf(3)), "nothing written");
assertEqual(boxes().map(function (s) { return [s.title, s.prompt.indexOf("Impression impossible : ")]; }),
            [["Erreur", 0], ["Erreur", 0]], "each failure shown");
assertEqual(ed.TextRTF.indexOf("Ligne 230") > 0, true, "the document is kept");
