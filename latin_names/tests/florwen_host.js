// The name analyser through a host: its members, its cache, and the analysis of raw names.
var f = CreateObject("Varomel.Florwen");

function words(w) {
  var out = [];
  for (var i = w.lbound(1); i <= w.ubound(1); ++i) {
    out.push(w.item(i));
    if (w.item(i) === "fin-") break;
  }
  return out;
}
function row(t, r) { return [t.item(r, 1), t.item(r, 2), t.item(r, 3)]; }

// A new control answers from an empty state and analyses nothing without a name.
assertEqual(f.sGenre(), "", "no name yet");
assertEqual(f.sGenre(""), "", "an empty name");
assertEqual(f.iRangTaxo(), 0);
assertEqual(f.vaiIndic().toArray(), [0, 0, 0, 0, 0, 0]);
assertEqual([f["EstCorrigé"], f.EstErreur, f["bEstCorrigé"], f.bEstErreur],
            [false, false, false, false]);

// The copies keep their bounds.
var indicators = f.vaiIndic("Rosa canina");
assertEqual([indicators.lbound(1), indicators.ubound(1)], [1, 6], "vaiIndic 1 to 6");
var table = f.vasCombLin();
assertEqual([table.lbound(1), table.ubound(1), table.lbound(2), table.ubound(2)], [0, 3, 1, 3],
            "vasCombLin (0 To 3, 1 To 3)");
var w = f.vasMotbrut();
assertEqual([w.lbound(1), w.ubound(1)], [1, 32], "vasMotbrut 1 to 32");

// One analysis answers every member: the name is given once.
assertEqual(f.iRangTaxo("Rosa canina L. subsp. dumalis (Bechst.) Schwertschl. [nom. inval.]"), 11);
assertEqual(f.sNomLatComplet(), "Rosa canina L. subsp. dumalis (Bechst.) Schwertschl.");
assertEqual(f.sNomLatCpltCF(), "Rosa canina L. subsp. dumalis (Bechst.) Schwertschl. [nom. inval.]");
assertEqual(f.sNomLatSsAut(), "Rosa canina subsp. dumalis");
assertEqual(f.sNomLatDerAut(), "Rosa canina subsp. dumalis (Bechst.) Schwertschl.");
assertEqual(f.sNomLatAutPpal(), "Rosa canina subsp. dumalis Schwertschl.");
assertEqual(f.sDerAuteur(), "(Bechst.) Schwertschl.");
assertEqual(f.sAuteurPpal(), "Schwertschl.");
assertEqual([f.sGenre(), f["sEspèce"](), f.sCrochetsFin()], ["Rosa", "canina", "[nom. inval.]"]);

// The flags are the host's to set; only an analysis that reaches the rank markers clears
// EstErreur, and the same name in other letter case is no new analysis.
f.sGenre("Rosa canina");
f.EstErreur = true;
f["EstCorrigé"] = true;
assertEqual([f.bEstErreur, f["bEstCorrigé"]], [true, true], "read without analysing");
f.sGenre();
f.sGenre("ROSA CANINA");
assertEqual(f.EstErreur, true, "same name, case aside: not analysed");
assertThrows(function () { f.sGenre("Rosa " + "a".repeat(40000)); }, 6, "too long");
assertEqual(f.EstErreur, true, "a failed analysis stops before the rank markers");
assertEqual(f["EstCorrigé"], false, "but has reset EstCorrigé");
f.sGenre("Rosa alba");
assertEqual(f.EstErreur, false, "a new analysis clears it");
assertThrows(function () { f.bEstErreur = true; }, 383, "bEstErreur is read-only");

// Spaces are normalised before the cache keeps the name.
assertEqual(f.sNomLatComplet("Rosa  canina"), "Rosa canina");
assertEqual(f["EstCorrigé"], false, "two spaces are no correction");
assertEqual(f.sNomLatComplet("Rosa canina "), "Rosa canina");
assertEqual([f["EstCorrigé"], f.vaiIndic().item(4)], [true, 1], "a trailing space");

// A graft chimaera keeps its sign glued to the genus.
assertEqual(words(f.vasMotbrut("+ Crataegomespilus dardarii")),
            ["+_Crataegomespilus", "dardarii", "fffff-", "fin-"]);
assertEqual(f.sGenre("+ Crataegomespilus dardarii"), "+_Crataegomespilus");
assertEqual(f.sNomLatSsAut(), "+ Crataegomespilus dardarii");

// Raw names and what the analysis makes of them.
var cases = [
  {name: "Rosa canina A. subsp. dumalis (B.) C.",
   words: ["Rosa", "canina", "A.", "subsp.", "dumalis", "(B.)", "C.", "fffff-", "fin-"],
   rows: [["Rosa", "canina", "A."], ["subsp.", "dumalis", "(B.) C."], ["", "", ""], ["", "", ""]],
   indicators: [0, 0, 0, 1, 1, 1], rank: 11, brackets: "", corrected: false},
  {name: "Rosa canina subsp. canina", rows: [["Rosa", "canina", ""], ["subsp.", "canina", ""]],
   rank: 10},
  {name: "Rosa canina A. [nom. illeg.]", rows: [["Rosa", "canina", "A."]],
   brackets: "[nom. illeg.]", corrected: false},
  {name: "Rosa canina var alba",
   rows: [["Rosa", "canina", ""], ["", "", ""], ["var.", "alba", ""]], rank: 101},
  {name: "Rosa canina subsp.dumalis", words: ["Rosa", "canina", "subsp.", "dumalis", "fffff-", "fin-"]},
  {name: "Rosa cv. Peace", rows: [["Rosa", "cv. Peace", ""]], rank: 1001,
   indicators: [0, 1, 1, 0, 0, 3]},
  {name: "Rosa 'Peace'", words: ["Rosa", "___", "__", "'Peace'", "fffff-", "fin-"],
   rows: [["Rosa", "___", ""], ["", "", ""], ["___", "__", "'Peace'"]], rank: 101,
   corrected: true, five: 1},
  {name: "Rosa cv. 'Peace'", words: ["Rosa", "___", "__", "'Peace'", "fffff-", "fin-"],
   rows: [["Rosa", "___", ""], ["", "", ""], ["___", "__", "'Peace'"]]},
  {name: "x-Citrofortunella microcarpa", words: ["x", "Citrofortunella", "microcarpa", "fffff-", "fin-"],
   rows: [["x Citrofortunella", "microcarpa", ""]]},
  {name: "Mentha x piperita A.", rows: [["Mentha", "x piperita", "A."]]},
  {name: "Rosa", rows: [["Rosa", "", ""]], rank: 1, one: 1},
  {name: "Rosa x ", four: 0},
  {name: "Rosa canina L. | from the 1902 list", words: ["Rosa", "canina", "L.", "fffff-", "fin-"]},
  {name: "Rosa|canina", words: ["Rosa|canina", "fffff-", "fin-"]},
  {name: "Rosa canina - wild", words: ["Rosa", "canina", "fffff-", "fin-"]},
  {name: "Rosa canina subsp. a var. b fa. c subvar. d race e",
   rows: [["Rosa", "canina", ""], ["", "", ""], ["", "", ""], ["", "", ""]], five: 0},
  {name: "Rosa canina subsp. a var. b fa. c A. subvar. d B.",
   rows: [["Rosa", "canina", ""], ["subsp.", "a", ""], ["var.", "b", ""], ["fa.", "c", "A. subvar. d B."]],
   five: 4},
  // Author abbreviations keep their dots; a glued marker is still cut off.
  {name: "Rosa canina (L.) Mill.", rows: [["Rosa", "canina", "(L.) Mill."]]},
  {name: "Rosa canina L.f.", words: ["Rosa", "canina", "L.f.", "fffff-", "fin-"]},
  {name: "Rosa canina ssp.dumalis", rows: [["Rosa", "canina", ""], ["subsp.", "dumalis", ""]]},
  // A name whose first word is an end word ends at word 1.
  {name: "fin- canina L.", rows: [["", "canina", ""]], five: 0, rank: 1},
  {name: "FFFFF- canina", rows: [["", "canina", ""]], five: 0, rank: 1},
  // Typographic quotes close what they open; characters beyond Windows-1252 stay.
  {name: "Rosa \u2018Peace\u2019 Smith", rows: [["Rosa", "___", ""], ["", "", ""], ["___", "__", "'Peace' Smith"]]},
  {name: "Rosa canina \u0141ojac.", rows: [["Rosa", "canina", "\u0141ojac."]], corrected: false},
];
cases.forEach(function (c) {
  var label = c.name;
  var t = f.vasCombLin(c.name);
  if (c.words) assertEqual(words(f.vasMotbrut()), c.words, label + ": words");
  if (c.rows) c.rows.forEach(function (r, i) { assertEqual(row(t, i), r, label + ": row " + i); });
  var ind = f.vaiIndic().toArray();
  if (c.indicators) assertEqual(ind, c.indicators, label + ": indicators");
  if (c.one !== undefined) assertEqual(ind[0], c.one, label + ": indicator 1");
  if (c.four !== undefined) assertEqual(ind[3], c.four, label + ": indicator 4");
  if (c.five !== undefined) assertEqual(ind[4], c.five, label + ": indicator 5");
  if (c.rank !== undefined) assertEqual(f.iRangTaxo(), c.rank, label + ": rank");
  if (c.brackets !== undefined) assertEqual(f.sCrochetsFin(), c.brackets, label + ": brackets");
  if (c.corrected !== undefined) assertEqual(f["EstCorrigé"], c.corrected, label + ": EstCorrigé");
});

// More than 27 words: the first 27 are kept.
var many = [];
for (var i = 1; i <= 30; ++i) many.push("w" + i);
var longList = f.vasMotbrut(many.join(" "));
assertEqual([longList.item(27), longList.item(28), longList.item(29), longList.item(30)],
            ["w27", "fffff-", "fin-", ""], "27 words");

// 32,767 characters once "var " has become "var. " are analysed; one more is an overflow, and
// a name that failed is tried again rather than answered from the previous name.
assertEqual(f.vasCombLin("Rosa var " + "a".repeat(32767 - 10)).item(2, 1), "var.", "limit");
f.sGenre("Rosa [x]");
var tooLong = "Rosa var " + "a".repeat(32767 - 9);
assertThrows(function () { f.sGenre(tooLong); }, 6, "over the limit");
assertThrows(function () { f.sGenre(tooLong); }, 6, "still over the limit");
assertEqual([f.sGenre(), f.sCrochetsFin()], ["Rosa", ""], "the rest is as before");
