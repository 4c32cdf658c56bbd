// A document loaded from a file in the preview, and the preview's page setup: every page setup,
// confirmed or not, shows the preview again; the margins confirmed there are the document's and
// the rebuilt preview counts with them; margins under 60 twips are raised at the next request.
var d = CreateObject("Uidriver.Driver");
var form = Host.newForm();
var ed = form.add("Velmar.zRTB", "Editeur");
form.show();
var W = "PrintPreview";
var temp = Host.folder("temp");
var lines = [];
for (var i = 1; i <= 230; ++i) lines.push("Ligne " + i);
var letter = temp + "/lettre.rtf";
Host.writeFile(letter, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Liberation Sans;}}\r\n" +
                       "{\\colortbl ;\\red0\\green0\\blue0;}\r\n\\pard\\f0\\fs24 " +
                       lines.join("\r\n\\par ") + "\r\n\\par }\r\n");
ed.LoadRtBFile({ value: letter });

function prop(name, property) { return d.Prop(W + "/" + name, property); }
function pageBlock() {
  var saved = temp + "/enregistre.rtf";
  var err = { value: false };
  ed.SaveRtbFile({ value: saved }, err);
  var text = Host.readFile(saved);
  var start = text.indexOf("{\\*\\generator");
  return text.substring(start, text.indexOf("\\pard", start));
}
function margins() {
  var block = pageBlock();
  return ["margl", "margt", "margr", "margb"].map(function (w) {
    var m = new RegExp("\\\\" + w + "(-?\\d+)").exec(block);
    return m ? Number(m[1]) : null;
  });
}

var steps = [];
d.Due.connect(function (tag) {
  if (!d.IsShown(W) || prop("PicZ", "visible") !== true) {
    d.After(20, tag);
    return;
  }
  steps.shift()();
  if (steps.length > 0) d.After(20, "next");
});
function preview(actions) {
  steps = actions;
  d.After(20, "first");
  ed.DocPrintPreview();
  assertEqual(steps.length, 0, "every showing acted");
  assertEqual(d.Find(W), null, "no preview window left");
}

var seen = [];
preview([
  function () {
    seen.push([d.Prop(W, "windowTitle"), prop("lblTotalPages", "text"),
               prop("txtPageHeader", "Text"), prop("txtPageFooter", "Text")]);
    // Confirmed: 30 mm left, 5 mm top, 1 mm right, none at the bottom.
    Host.answer({ LeftMargin: 30, TopMargin: 5, RightMargin: 1, BottomMargin: 0 });
    d.Click(W + "/cmdFmtPage");
  },
  function () {
    seen.push(["confirmed", prop("lblTotalPages", "text")]);
    d.Click(W + "/cmdFmtPage"); // cancelled: no answer
  },
  function () {
    seen.push(["cancelled", prop("lblTotalPages", "text")]);
    d.Click(W + "/cmdClose");
  },
]);
assertEqual(seen, [["Velmar [ lettre.rtf ]", "of 5 pages", "lettre.rtf", "Page &p"],
                   ["confirmed", "of 4 pages"], ["cancelled", "of 4 pages"]],
            "three showings");
assertEqual(Host.shown().filter(function (s) { return s.kind === "pagesetup"; }).length, 2,
            "two page setups");
assertEqual(margins(), [1710, 285, 57, 0], "the confirmed margins are the document's");

// The next request raises the two under 60 twips; the others stay.
preview([function () { d.Click(W + "/cmdClose"); }]);
assertEqual(margins(), [1710, 285, 1440, 1440], "margins under 60 twips raised");
