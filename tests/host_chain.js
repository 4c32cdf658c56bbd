// The whole chain from a script to a control and back, through the class registry.
var p = CreateObject("Testlib.Probe");

// Properties: defaults from InitProperties, let and get, names without regard to case.
assertEqual(p.Caption, "Sonde", "InitProperties default");
p.Caption = "Essai";
assertEqual(p.caption, "Essai", "case-insensitive get");
p.Count = 12.5;
assertEqual(p.Count, 12, "16-bit let rounds half to even");
assertThrows(function () { p.Count = 40000; }, 6, "16-bit overflow");
assertThrows(function () { p.Count = "douze"; }, 13, "type mismatch");

// Published name with an accent.
p["EstCorrigé"] = true;
assertEqual(p["EstCorrigé"], true, "alias");

// Optional argument missing and given.
assertEqual(p.Greet("Anne"), "Bonjour Anne", "missing optional argument");
assertEqual(p.Greet("Anne", " !"), "Bonjour Anne !", "optional argument given");
assertThrows(function () { p.Greet(); }, 449, "argument not optional");

// Arrays keep their bounds.
var sq = p.Squares(4);
assertEqual([sq.lbound(1), sq.ubound(1)], [1, 4], "bounds from 1");
assertEqual(sq.item(1), 1);
assertEqual(sq.item(4), 16);
assertThrows(function () { sq.item(0); }, 9, "below the lower bound");
var g = p.Grid();
assertEqual([g.lbound(1), g.ubound(1), g.lbound(2), g.ubound(2)], [0, 3, 1, 3], "(0 To 3, 1 To 3)");
assertEqual(g.item(3, 2), 32);

// Property with an argument, write-only property.
p.$let("Item", 2, "deux");
assertEqual(p.Item(2), "deux", "property with an argument");
assertThrows(function () { p.Item(7); }, 9);
p.$let("Secret", "abc");
assertEqual(p.SecretLength(), 3, "write-only property");
assertThrows(function () { return p.Secret; }, 451, "write-only property cannot be read");

// An event whose by-reference argument the script changes, and the control then uses.
var seen = [];
p.KeyPress.connect(function (KeyAscii) {
  seen.push(KeyAscii.value);
  if (KeyAscii.value === 98) KeyAscii.value = 66;     // b -> B
  if (KeyAscii.value === 120) KeyAscii.value = 0;     // x is swallowed
});
var changed = null;
p.Changed.connect(function (what) { changed = what; });
assertEqual(p.Type("abxc"), "aBc", "by-reference argument changed by the script");
assertEqual(seen, [97, 98, 120, 99]);
assertEqual(changed, "aBc", "by-value argument");

// By-reference arguments: a {value} box receives what the method wrote, converted for the
// script; a plain value still works and keeps its value; an optional one may be left out or
// given as an empty box.
var text = {value: "abcdef"}, taken = {value: undefined};
assertEqual(p.Take(text, 2, taken), "ab");
assertEqual([text.value, taken.value], ["cdef", 2], "boxes hold what the method wrote");
assertEqual(p.Take(text, 10), "cdef", "optional by-reference argument left out");
assertEqual(text.value, "", "box emptied");
var plain = "xyz";
assertEqual(p.Take(plain, 1, taken), "x", "plain value");
assertEqual([plain, taken.value], ["xyz", 1], "a plain value keeps its value");
var number = {value: 12};
assertEqual(p.$call("Take", number, 1), "1", "converted in, through $call");
assertEqual(number.value, "2", "the written value comes back in the parameter's type");
var kept = {value: "garde"};
assertThrows(function () { p.Take(kept, -1); }, 5, "a failing call");
assertEqual(kept.value, "garde", "a failing call writes nothing back");

// Automation errors carry number and description.
var e = assertThrows(function () { p.Fail(1234); }, 1234);
assertEqual(e.description, "Échec demandé");
assertThrows(function () { p.NoSuchMember(); }, 438, "unknown member");

// A name the control lacks is an error as soon as it is read, not at a call; the names the
// language itself asks of any object find nothing; `in` answers whether a member exists.
[
  ["a misspelt alias", function () { return p.EstCorrige; }],
  ["a read kept for later", function () { var later = p.Captoin; return later; }],
  ["a misspelt member of the container", function () { return p.Lefft; }],
  ["a call", function () { return p.Captoin(); }],
  ["a call with arguments", function () { return p.Gret("Anne"); }],
  ["an assignment", function () { p.Captoin = "x"; }],
].forEach(function (c) {
  var error = assertThrows(c[1], 438, c[0]);
  assertEqual(error.description, "Object doesn't support this property or method", c[0]);
});
assertEqual([p.constructor, p.length, p.then, p.valueOf, p.toJSON, p[Symbol.iterator]],
            [undefined, undefined, undefined, undefined, undefined, undefined], "language names");
assertEqual([String(p), JSON.stringify({ sonde: p })], ["[Testlib.Probe]", "{\"sonde\":{}}"]);
assertEqual(["EstCorrigé" in p, "EstCorrige" in p, "caption" in p, "Left" in p, "Move" in p,
             "constructor" in p, "hasOwnProperty" in p],
            [true, false, true, true, true, false, false], "members in the control");
assertThrows(function () { return p.hasOwnProperty; }, 438, "nothing inherited");
p.Move(150, 300, 1500, 900);
assertEqual([p.Left, p.Top, p.Width, p.Height], [150, 300, 1500, 900], "the container's members");
var notWindow = CreateObject("Testlib.Countdown");
assertEqual(["Left" in notWindow, "Interval" in notWindow], [false, true], "no window, no position");
assertThrows(function () { return notWindow.Left; }, 438, "a position read where there is none");
var kept = assertThrows(function () { p.Gret("Anne"); }, 438);
var other = new TypeError("Property 'Gret' of object x is not a function");
assertEqual([other.number, kept.number], [undefined, 438], "other type errors have no number");
assertThrows(function () { CreateObject("Testlib.Nothing"); }, 429, "unknown class");

// A message box answered from the queue, and the one left to its default, both recorded.
Host.clearShown();
Host.answer("Non");
assertEqual(p.Ask("Continuer ?"), 7, "answer from the queue");
assertEqual(p.Ask("Encore ?"), 6, "default button without an answer");
var shown = Host.shown();
assertEqual(shown.length, 2);
assertEqual([shown[0].kind, shown[0].title, shown[0].prompt], ["msgbox", "Sonde", "Continuer ?"]);
assertEqual(shown[0].buttons, ["Oui", "Non"]);
assertEqual(shown[0].icon, "question");

// The property bag saved with a form and loaded back; an entry equal to its default is not
// stored, so a control loaded from an empty bag has the defaults.
var form = Host.newForm();
var a = form.add("Testlib.Probe", "Sonde1");
a.Caption = "Gardé";
a.Count = -3;
form.add("Testlib.Probe", "Sonde2");
var path = Host.folder("temp") + "/probe.form";
form.save(path);
var saved = Host.readFile(path);
assertTrue(saved.indexOf('"Sonde2"') > 0, "both controls saved");
var loaded = Host.loadForm(path);
assertEqual(loaded.names(), ["Sonde1", "Sonde2"]);
assertEqual(loaded.control("Sonde1").Caption, "Gardé");
assertEqual(loaded.control("Sonde1").Count, -3);
assertEqual(loaded.control("Sonde2").Caption, "Sonde", "default from an empty bag");

// A form a script creates or loads stays hidden until the script shows it; closed, its controls
// end and the form is gone.
assertEqual([form.visible, loaded.visible], [false, false], "not shown unless asked");
loaded.show();
assertEqual(loaded.visible, true, "shown when asked");
var ended = p.Terminations();
loaded.close();
assertEqual(p.Terminations() - ended, 2, "both controls of the closed form end");
assertEqual([loaded.visible, loaded.names(), loaded.control("Sonde1")], [false, [], null], "gone");
assertThrows(function () { loaded.add("Testlib.Probe"); }, 91, "a closed form takes no control");
assertThrows(function () { loaded.save(path); }, 91, "a closed form has nothing to save");
loaded.close();

// A form file that cannot be written leaves the old one intact.
Host.mkdir(Host.folder("temp") + "/blocked.form");
assertThrows(function () { form.save(Host.folder("temp") + "/blocked.form"); }, 75);

// Members the container adds to every control, in twips.
p.Move(150, 300, 1500);
assertEqual([p.Left, p.Top, p.Width], [150, 300, 1500], "Move");
p.Height = 450;
p.Enabled = false;
assertEqual([p.Height, p.Enabled], [450, false], "container properties");

print("chain ok");
