// A link another user planted in a sticky folder everyone may write to is not saved through by
// any control: each tells the failure as it tells a failed write, and the file the link points
// to keeps its bytes. A link of the saver's own there is saved through.
var base = Host.args[0];
var shared = base + "/public";
var target = base + "/root.txt";
var DENIED = CreateObject("Uidriver.Driver").SystemReason("EACCES");

function raised(fn) { return assertThrows(fn, 75).description; }
function shown(fn) {
  Host.clearShown();
  fn();
  var boxes = Host.shown().filter(function (s) { return s.kind === "msgbox"; });
  assertEqual(boxes.length, 1, "one message");
  return boxes[0].prompt;
}

var editor = Host.newForm().add("Velmar.zRTB", "Editeur");
editor.Text = "document";
var look = CreateObject("Tessaly.msg");
var form = Host.newForm();
form.add("Velmar.zRTB", "Autre");

[
  { name: "zRTB.SaveFile as text", file: "rapport.txt", expected: "75\r\n" + DENIED,
    save: function (p) { return shown(function () { editor.SaveFile(p, 1); }); } },
  { name: "zRTB.SaveFile as RTF", file: "rapport.rtf", expected: "75\r\n" + DENIED,
    save: function (p) { return shown(function () { editor.SaveFile(p, 0); }); } },
  { name: "zRTB.SaveRtbFile", file: "page.rtf", expected: DENIED,
    save: function (p) {
      return raised(function () { editor.SaveRtbFile({ value: p }, { value: false }); });
    } },
  { name: "msg.SaveProperties", file: "look.ini", expected: DENIED,
    save: function (p) { return raised(function () { look.SaveProperties(p); }); } },
  { name: "a form's file", file: "fiche.form", expected: DENIED,
    save: function (p) { return raised(function () { form.save(p); }); } },
  // An INI write that fails says nothing.
  { name: "zRTB.INIWriteItem", file: "reglages.ini", expected: undefined,
    save: function (p) { editor.INIWriteItem("Imprimante", "LeftMargin", "1200", p); } },
].forEach(function (row) {
  assertEqual(row.save(shared + "/" + row.file), row.expected, row.name);
  assertEqual(Host.readFile(target), "root's", row.name + ": the file the link points to");
});

// The saver's own link is saved through, as anywhere else.
editor.SaveFile(shared + "/mine.txt", 1);
assertEqual(Host.readFile(target), "document", "through the saver's own link");
print("planted links ok");
