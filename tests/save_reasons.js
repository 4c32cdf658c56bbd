// Every save path of the controls tells the system's reason when the disk is full, and leaves
// the file it would have replaced as it was.
var d = CreateObject("Uidriver.Driver");
var dir = Host.folder("temp") + "/raisons";
Host.remove(dir);
Host.mkdir(dir);
var FULL = d.SystemReason("ENOSPC");

// The text of the failure: the error raised to the caller, or the message the control shows.
function raised(fn) { return assertThrows(fn, 75).description; }
function shown(fn) {
  Host.clearShown();
  fn();
  var boxes = Host.shown().filter(function (s) { return s.kind === "msgbox"; });
  assertEqual(boxes.length, 1, "one message");
  return boxes[0].prompt;
}

var editor = Host.newForm().add("Velmar.zRTB", "Editeur");
editor.Text = "nouveau";
var look = CreateObject("Tessaly.msg");
var form = Host.newForm();
form.add("Velmar.zRTB", "Autre");

var rows = [
  { name: "zRTB.SaveFile as RTF", file: "doc.rtf", expected: "75\r\n" + FULL,
    save: function (p) { return shown(function () { editor.SaveFile(p, 0); }); } },
  { name: "zRTB.SaveFile as text", file: "doc.txt", expected: "75\r\n" + FULL,
    save: function (p) { return shown(function () { editor.SaveFile(p, 1); }); } },
  { name: "zRTB.SaveRtbFile", file: "page.rtf", expected: FULL,
    save: function (p) {
      return raised(function () { editor.SaveRtbFile({ value: p }, { value: false }); });
    } },
  { name: "msg.SaveProperties", file: "look.ini", expected: FULL,
    save: function (p) { return raised(function () { look.SaveProperties(p); }); } },
  { name: "a form's file", file: "fiche.form", expected: FULL,
    save: function (p) { return raised(function () { form.save(p); }); } },
];
rows.forEach(function (row) {
  var path = dir + "/" + row.file;
  Host.writeFile(path, "ancien");
  d.Fail("write", row.file, "ENOSPC");
  var told = row.save(path);
  d.Fail("write", "");
  assertEqual(told, row.expected, row.name);
  assertEqual(Host.readFile(path), "ancien", row.name + ": the file as it was");
});
print("save reasons ok");
