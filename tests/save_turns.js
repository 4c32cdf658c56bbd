// A colleague's file that another member's program holds locked while it writes: every load
// waits for the lock, then fails with error 75 saying the file is in use (never a file half
// written), the box as it was; a save waits too, then tells the same failure, and writes nothing.
var path = Host.args[0];
var driver = CreateObject("Uidriver.Driver");
driver.LockWait(200);
var IN_USE = "en cours d'utilisation";

var editor = Host.newForm().add("Velmar.zRTB", "Editeur");
editor.Text = "texte d'avant";

function told(fn) {
  Host.clearShown();
  fn();
  var boxes = Host.shown().filter(function (s) { return s.kind === "msgbox"; });
  assertEqual(boxes.length, 1, "one message");
  return boxes[0].prompt;
}

[
  { name: "text LoadFile", act: function () { editor.LoadFile(path, 1); } },
  { name: "RTF LoadFile", act: function () { editor.LoadFile(path, 0); } },
  { name: "SaveFile as text", act: function () { editor.SaveFile(path, 1); } },
].forEach(function (row) {
  var prompt = told(row.act);
  assertEqual(prompt.indexOf("75\r\n"), 0, row.name + ": error 75: " + prompt);
  assertTrue(prompt.indexOf(IN_USE) >= 0, row.name + " says why: " + prompt);
  assertTrue(prompt.indexOf(path) >= 0, row.name + " names the file: " + prompt);
  assertEqual(editor.Text, "texte d'avant", row.name + ": the box as it was");
});
print("save turns ok");
