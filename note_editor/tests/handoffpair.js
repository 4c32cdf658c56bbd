// One of two notes handed to the same outside editor at once, each from a process of its own
// (handoffpair.sh runs both). The editor saves its result as SavNotes.rtf in its own folder,
// which the two hand-offs share: note A's editor saves there, note B's editor edits B's exchange
// copy in place. Each note gets back its own edit; B is told that A's file stays there.
// Arguments: the role ("a" or "b"), which editor ends first ("a" or "b"), the fake outside
// program (in a folder of this test's own) and the folder the two processes meet in. The two
// are put in order by the files the fake editors write and wait for, never by time.
var role = Host.args[0];
var first = Host.args[1];
var FAKE = Host.args[2];
var meet = Host.args[3];
var FAKE_DIR = FAKE.replace(/\/[^\/]*$/, "");
var name = "pair " + role + ", " + first + " ends first";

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
// Writes the marker NAME in the meeting folder; waits for the marker NAME there.
function mark(name) { return " put " + q(meet + "/m") + " " + name + " x"; }
function waitFor(name) { return " wait " + q(meet + "/" + name); }

var savesNotes = " savenotes " + q(FAKE_DIR) + " rtf \"{\\rtf1 texte de A}\"";
var edits = " edit %f \"\\par par B\"";
var entries = {
  a: { a: waitFor("b-started") + savesNotes + mark("a-ended"),
       b: mark("b-started") + waitFor("a-ended") + edits },
  b: { a: waitFor("b-started") + savesNotes + mark("a-saved") + waitFor("b-ended"),
       b: mark("b-started") + waitFor("a-saved") + edits + mark("b-ended") },
};
Host.writeFile(Host.folder("config") + "/settings.json",
               JSON.stringify({ ZFenBxRtf: { Programmes: { Qjot: q(FAKE) + entries[first][role] } } }));

var note = dir + "/P" + role + ".rtf";
Host.writeFile(note, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Note\\par}");
n.pStrOrchm = note;
n.ShowPennot();
Host.clearShown();
Host.answer("Qjot");
d.RightClick(BOX);
Host.pump(20 * 16);
// The other process may be slow to start: the editors wait for each other two minutes at most.
assertTrue(d.WaitProgram("Qjot", 130000), name + ": the editor ended");
Host.pump(20 * 16);

var text = d.Find(BOX).Text;
var saved = Host.readFile(note);
if (role === "a") {
  assertTrue(text.indexOf("texte de A") >= 0 && saved.indexOf("texte de A") > 0,
             name + ": A's result taken back: " + text);
  assertEqual(said(), [], name + ": nothing to say");
} else {
  assertTrue(text.indexOf("par B") > 0 && saved.indexOf("par B") > 0,
             name + ": B's edit taken back: " + text);
  assertEqual([text.indexOf("texte de A"), saved.indexOf("texte de A")], [-1, -1],
              name + ": not A's text");
  assertEqual(said(), [["Ce que l'\u00e9diteur a laiss\u00e9 n'a pas \u00e9t\u00e9 repris.\r\n" +
                        "Il reste dans:\r\n" + FAKE_DIR + "/SavNotes.rtf", "exclamation",
                        "Attention"]], name + ": A's file told");
  assertEqual(Host.readFile(FAKE_DIR + "/SavNotes.rtf"), "{\\rtf1 texte de A}",
              name + ": A's file left as it was");
}
d.CloseWindow(W);
