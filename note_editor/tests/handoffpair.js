// One of two notes handed to the same outside editor from two processes of one user
// (handoffpair.sh runs both). The editor saves every note as SavNotes.rtf in its own folder, which
// the two share: while the first note is out to it, the second note's hand-off is refused and
// told; once the first note is back, the second goes. Each note gets back only what its own
// editor saved, whether the first note's editor saves nothing or saves.
// Arguments: the role ("a" or "b"), the role that goes first ("a" or "b"), what the first note's
// editor does ("nothing" or "saves"), the fake outside program (in a folder of this test's own)
// and the folder the two processes meet in. The two are put in order by the files they write and
// wait for, never by time.
var role = Host.args[0];
var first = Host.args[1];
var firstSaves = Host.args[2] === "saves";
var FAKE = Host.args[3];
var meet = Host.args[4];
var FAKE_DIR = FAKE.replace(/\/[^\/]*$/, "");
var name = "pair " + role + ", " + first + " first, its editor " + Host.args[2];

var d = CreateObject("Uidriver.Driver");
var n = CreateObject("Dronfel.CoBxRtf");
n.pCouleurFen = "0";
n.pSScléReg = "Essai";
var W = "Co_Rtf";
var BOX = W + "/Bx_RTF";
var dir = Host.folder("documents") + "/notes";
Host.mkdir(dir);

function q(path) { return '"' + path + '"'; }
function said() {
  return Host.shown().filter(function (s) { return s.kind === "msgbox"; })
      .map(function (m) { return [m.prompt, m.icon, m.title]; });
}
function started(title) {
  return Host.shown().filter(function (s) { return s.kind === "process" && s.title === title; });
}
function command(caption) { Host.answer(caption); d.RightClick(BOX); }
function programs(qjot, readIris) {
  Host.writeFile(Host.folder("config") + "/settings.json", JSON.stringify(
      { ZFenBxRtf: { Programmes: { Qjot: q(FAKE) + qjot, ReadIris: q(FAKE) + readIris } } }));
}
// Waits for the marker NAME in the meeting folder, through the fake program started as an OCR
// program (the other process may be slow to start: two minutes at most).
function waitFor(qjot, marker) {
  programs(qjot, " wait " + q(meet + "/" + marker));
  command("Ouvrir ReadIris");
  assertTrue(d.WaitProgram("ReadIris", 130000), name + ": " + marker);
  Host.clearShown();
}
function savesNotes(text) { return " savenotes " + q(FAKE_DIR) + " rtf \"{\\rtf1 " + text + "}\""; }
function handOff() {
  command("Qjot");
  Host.pump(20 * 16);
  assertTrue(d.WaitProgram("Qjot", 130000), name + ": the editor ended");
  Host.pump(20 * 16);
}

// The editors' entries are read when the note opens; the OCR program's, when it starts.
var qjot = role === first
               ? " put " + q(meet + "/m") + " first-started x wait " + q(meet + "/second-tried") +
                     (firstSaves ? savesNotes("EDIT-" + role) : "")
               : savesNotes("RESULTAT-" + role);
programs(qjot, " quit");
var note = dir + "/P" + role + ".rtf";
Host.writeFile(note, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Note " + role + "\\par}");
n.pStrOrchm = note;
n.ShowPennot();
Host.clearShown();
var own;
if (role === first) {
  handOff();
  own = firstSaves ? "EDIT-" + role : "Note " + role;
  Host.writeFile(meet + "/first-done", "");
} else {
  waitFor(qjot, "first-started");
  command("Qjot");
  Host.pump(20 * 40);
  assertEqual([said(), started("Qjot")],
              [[["Une autre note est d\u00e9j\u00e0 en cours d'\u00e9dition avec Qjot, qui " +
                 "enregistre toutes les notes dans:\r\n" + FAKE_DIR +
                 "\r\nFermez d'abord cette \u00e9dition-l\u00e0.", "exclamation", "Attention"]], []],
              name + ": refused while the other note is out");
  Host.writeFile(meet + "/second-tried", "");
  waitFor(qjot, "first-done");
  handOff();
  own = "RESULTAT-" + role;
}
var text = d.Find(BOX).Text;
var saved = Host.readFile(note);
var other = role === "a" ? "b" : "a";
assertTrue(text.indexOf(own) >= 0 && saved.indexOf(own) > 0, name + ": its own text: " + text);
["EDIT-", "RESULTAT-", "Note "].forEach(function (t) {
  assertEqual([text.indexOf(t + other), saved.indexOf(t + other)], [-1, -1],
              name + ": not the other note's text");
});
assertEqual(said(), [], name + ": nothing to say");
d.CloseWindow(W);
