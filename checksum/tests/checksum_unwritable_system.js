// A system folder that cannot be written (a file stands where it should be): a new control says
// nothing; a loaded control and every method with bytes to checksum raise error 70 (a file's
// "0" would pass for its checksum).
var description = "Unable to install and use the CRC32 OCX , please , contact the developer";
var c = CreateObject("JxCRC32.JxCRC");
var file = Host.folder("temp") + "/data.txt";
Host.writeFile(file, "123456789");

var failing = [
  ["CRC32StringCheck", function () { c.CRC32StringCheck("123456789"); }],
  ["Adler32StringCheck", function () { c.Adler32StringCheck("123456789"); }],
  ["CRC32FileCheck", function () { c.CRC32FileCheck(file); }],
  ["Adler32FileCheck", function () { c.Adler32FileCheck(file); }],
  ["loading a saved control", function () {
    var form = Host.newForm();
    form.add("JxCRC32.JxCRC", "Crc1");
    var path = Host.folder("temp") + "/crc.form";
    form.save(path);
    Host.loadForm(path);
  }],
];
failing.forEach(function (f) {
  var e = assertThrows(f[1], 70, f[0]);
  assertEqual([e.description, e.source], [description, "Error"], f[0]);
});

// Nothing to checksum needs no library.
assertEqual(c.CRC32StringCheck(""), "0");
assertEqual(c.Adler32StringCheck(""), "1");
assertEqual(c.CRC32FileCheck(""), "0");
assertEqual(c.Adler32FileCheck(Host.folder("temp") + "/missing.txt"), "0");
print("checksum unwritable system ok");
