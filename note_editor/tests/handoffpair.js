// One of two programs of one user handing notes to the same outside editor (handoffpair.sh runs
// both, each with a temporary folder of its own). The editor saves every note as SavNotes.rtf in
// its own folder, which the two share: while a note is out to it, another note handed to it is
// refused and told; once that editor has ended, the other note goes, and gets back only what its
// own editor saved. The two programs are put in order by the files they write and wait for,
// never by time. Arguments: the scenario, its own arguments, the fake outside program (in a
// folder of the test's own, as this program sees it) and the folder the two programs meet in.
//
// together ROLE FIRST SAVES: both programs run at once; ROLE ("a" or "b") is this one, FIRST the
//   one that goes first, SAVES what the first note's editor does ("nothing" or "saves").
// left a HOW: note A is handed off, its window closed, and this program ends ("ends") or waits to
//   be killed ("killed") while A's editor still runs; that editor saves once the other program
//   has tried its note.
// left b SAVES: note B is handed off while A's editor runs (refused), then again once the shell
//   says A's editor has ended; B's editor does SAVES ("nothing" or "saves").
var scenario = Host.args[0];
var role = Host.args[1];
var how = Host.args[2];
var FAKE = Host.args[scenario === "together" ? 4 : 3];
var meet = Host.args[scenario === "together" ? 5 : 4];
var FAKE_DIR = FAKE.replace(/\/[^\/]*$/, "");
var name = scenario + " " + Host.args.slice(1, scenario === "together" ? 4 : 3).join(" ");

var d = CreateObject("Uidriver.Driver");
var n = CreateObject("Dronfel.CoBxRtf");
n.pCouleurFen = "0";
n.pSScléReg = "Essai";
var W = "Co_Rtf";
var BOX = W + "/Bx_RTF";
var dir = Host.folder("documents") + "/notes";
Host.mkdir(dir);
var refused = [["Une autre note est d\u00e9j\u00e0 en cours d'\u00e9dition avec Qjot, qui " +
                "enregistre toutes les notes dans:\r\n" + FAKE_DIR +
                "\r\nFermez d'abord cette \u00e9dition-l\u00e0.", "exclamation", "Attention"]];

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
// program (the other program may be slow to start: two minutes at most).
function waitFor(qjot, marker) {
  programs(qjot, " wait " + q(meet + "/" + marker));
  command("Ouvrir ReadIris");
  assertTrue(d.WaitProgram("ReadIris", 130000), name + ": " + marker);
  Host.clearShown();
}
function savesNotes(text) { return " savenotes " + q(FAKE_DIR) + " rtf \"{\\rtf1 " + text + "}\""; }
function openNote(qjot, label) {
  programs(qjot, " quit");
  var note = dir + "/P" + label + ".rtf";
  Host.writeFile(note, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Note " + label +
                           "\\par}");
  n.pStrOrchm = note;
  n.ShowPennot();
  Host.clearShown();
  return note;
}
function untilStarted() {
  command("Qjot");
  Host.pump(20 * 16);
}
function handOff() {
  untilStarted();
  assertTrue(d.WaitProgram("Qjot", 130000), name + ": the editor ended");
  Host.pump(20 * 16);
}
// The second hand-off, refused while the other note is out.
function refusedWhileOut() {
  command("Qjot");
  Host.pump(20 * 40);
  assertEqual([said(), started("Qjot")], [refused, []], name + ": refused while the other note is out");
  Host.clearShown();
}
// The note has its own text, in the box and in its file, and nothing of the other note's.
function ownText(note, own, other) {
  var text = d.Find(BOX).Text;
  var saved = Host.readFile(note);
  assertTrue(text.indexOf(own) >= 0 && saved.indexOf(own) > 0, name + ": its own text: " + text);
  ["EDIT-", "RESULTAT-", "Note "].forEach(function (t) {
    assertEqual([text.indexOf(t + other), saved.indexOf(t + other)], [-1, -1],
                name + ": not the other note's text");
  });
}

if (scenario === "together") {
  var first = how;
  var firstSaves = Host.args[3] === "saves";
  // The editors' entries are read when the note opens; the OCR program's, when it starts.
  var qjot = role === first
                 ? " put " + q(meet + "/m") + " first-started x wait " + q(meet + "/second-tried") +
                       (firstSaves ? savesNotes("EDIT-" + role) : "")
                 : savesNotes("RESULTAT-" + role);
  var note = openNote(qjot, role);
  var own;
  if (role === first) {
    handOff();
    own = firstSaves ? "EDIT-" + role : "Note " + role;
    Host.writeFile(meet + "/first-done", "");
  } else {
    waitFor(qjot, "first-started");
    refusedWhileOut();
    Host.writeFile(meet + "/second-tried", "");
    waitFor(qjot, "first-done");
    handOff();
    own = "RESULTAT-" + role;
  }
  ownText(note, own, role === "a" ? "b" : "a");
  assertEqual(said(), [], name + ": nothing to say");
  d.CloseWindow(W);
} else if (role === "a") {
  openNote(" put " + q(meet + "/m") + " a-started x wait " + q(meet + "/b-tried") +
               savesNotes("EDIT-a"), "a");
  untilStarted();
  assertEqual([said(), started("Qjot").length], [[], 1], name + ": the editor started");
  d.CloseWindow(W);
  Host.clearShown();
  if (how === "killed") {
    Host.writeFile(meet + "/a-out", "");
    // Until the shell kills this program.
    for (;;)
      Host.exists(meet + "/never");
  }
} else {
  var editor = how === "saves" ? savesNotes("EDIT-b") : " quit";
  var noteB = openNote(editor, "b");
  refusedWhileOut();
  Host.writeFile(meet + "/b-tried", "");
  waitFor(editor, "b-go");
  handOff();
  ownText(noteB, how === "saves" ? "EDIT-b" : "Note b", "a");
  // A's editor's save, which nobody waited for, stays where it was left, and is told when
  // nothing else came back.
  assertEqual(said(), how === "saves" ? [] :
              [["Ce que l'\u00e9diteur a laiss\u00e9 n'a pas \u00e9t\u00e9 repris.\r\n" +
                "Il reste dans:\r\n" + FAKE_DIR + "/SavNotes.rtf", "exclamation", "Attention"]],
              name + ": said");
  d.CloseWindow(W);
}
