// The support library: installed by a new control, repaired before it is loaded, and checked
// against its size window each time a saved control is loaded.
var lib = Host.folder("system") + "/~jxcrc32.so";
var temp = Host.folder("temp");
assertTrue(!Host.exists(lib), "nothing installed yet");

// A control created at run time installs the library itself.
var c = CreateObject("JxCRC32.JxCRC");
var carried = Host.readFile(lib);
assertTrue(carried !== null && carried.length > 1000, "installed by a new control");
var n = carried.length;

// A file of the right size with other bytes is written over before it is loaded.
var other = "";
while (other.length < n) other += "\u007FELF not the support library ";
Host.writeFile(lib, other.substring(0, n));
assertEqual(c.CRC32StringCheck("123456789"), "CBF43926", "works once repaired");
assertTrue(Host.readFile(lib) === carried, "the carried copy is back");

// Loading a saved control installs or repairs the file by its size: within two bytes of the
// carried copy's size it stays, further away it is written again.
var formPath = temp + "/crc.form";
var form = Host.newForm();
form.add("JxCRC32.JxCRC", "Crc1");
form.save(formPath);
function padded(size) {
  var s = carried.substring(0, Math.min(size, n));
  while (s.length < size) s += "\u0000";
  return s;
}
var cases = [
  ["missing", null, true],
  ["two bytes short", n - 2, false],
  ["three bytes short", n - 3, true],
  ["two bytes over", n + 2, false],
  ["three bytes over", n + 3, true],
];
cases.forEach(function (k) {
  if (k[1] === null) Host.remove(lib); else Host.writeFile(lib, padded(k[1]));
  var loaded = Host.loadForm(formPath);
  var now = Host.readFile(lib);
  if (k[2])
    assertTrue(now === carried, k[0] + ": written again");
  else
    assertTrue(now === padded(k[1]), k[0] + ": left in place");
  assertEqual(loaded.control("Crc1").Adler32StringCheck("123456789"), "91E01DE", k[0]);
  loaded.close();
});
print("checksum support ok");
