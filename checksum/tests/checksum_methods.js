// The four checksum methods through the host: known values, ANSI bytes of a text, files read
// across the chunk boundaries, and the values of the failure cases.

// Reference checksums over byte strings (code units 0-255), written from the definitions.
function crc32Of(bytes) {
  var crc = 0xFFFFFFFF;
  for (var i = 0; i < bytes.length; ++i) {
    crc ^= bytes.charCodeAt(i);
    for (var k = 0; k < 8; ++k) crc = (crc >>> 1) ^ (0xEDB88320 & -(crc & 1));
  }
  return (crc ^ 0xFFFFFFFF) >>> 0;
}
function adler32Of(bytes) {
  var a = 1, b = 0;
  for (var i = 0; i < bytes.length; ++i) {
    a = (a + bytes.charCodeAt(i)) % 65521;
    b = (b + a) % 65521;
  }
  return ((b * 65536) + a) >>> 0;
}
function hex(v) { return v.toString(16).toUpperCase(); }

var c = CreateObject("JxCRC32.JxCRC");

// Strings: the known values, the start values for an empty text, and the Windows-1252 bytes of
// a text (one byte per character; "?" for a character the code page lacks).
var strings = [
  ["123456789", "123456789"],
  ["é", "\u00E9"],
  ["€ and ‰", "\u0080 and \u0089"],
  ["Ω", "?"],
  ["a\u0000b", "a\u0000b"],
];
assertEqual(c.CRC32StringCheck("123456789"), "CBF43926", "CRC-32 check value");
assertEqual(c.Adler32StringCheck("123456789"), "91E01DE", "Adler-32 without a leading zero");
assertEqual(c.CRC32StringCheck(""), "0", "empty text: the CRC-32 start value");
assertEqual(c.Adler32StringCheck(""), "1", "empty text: the Adler-32 start value");
strings.forEach(function (s) {
  assertEqual(c.CRC32StringCheck(s[0]), hex(crc32Of(s[1])), "CRC-32 of " + JSON.stringify(s[0]));
  assertEqual(c.Adler32StringCheck(s[0]), hex(adler32Of(s[1])), "Adler-32 of " + JSON.stringify(s[0]));
});
// A value with the top bit set keeps its eight digits.
assertEqual(c.CRC32StringCheck("a"), "E8B7BE43");

// Files: sizes around the 8,192-byte chunk, every byte value present.
function bytesOf(n, seed) {
  var out = [];
  var x = seed;
  for (var i = 0; i < n; ++i) {
    x = (x * 1103515245 + 12345) & 0x7FFFFFFF;
    out.push(String.fromCharCode(i < 256 ? i : (x >>> 16) & 0xFF));
  }
  return out.join("");
}
var temp = Host.folder("temp");
[0, 1, 8191, 8192, 8193, 16384, 20000].forEach(function (n, i) {
  var path = temp + "/file" + n + ".bin";
  var bytes = bytesOf(n, i + 7);
  assertTrue(Host.writeFile(path, bytes), "fixture " + n);
  var expectedCrc = n === 0 ? "0" : hex(crc32Of(bytes));
  var expectedAdler = n === 0 ? "0" : hex(adler32Of(bytes));
  assertEqual(c.CRC32FileCheck(path), expectedCrc, "CRC-32 of a file of " + n + " bytes");
  assertEqual(c.Adler32FileCheck(path), expectedAdler, "Adler-32 of a file of " + n + " bytes");
});

// Failures give "0" and leave the next call working.
var good = temp + "/good.txt";
Host.writeFile(good, "123456789");
var failures = [
  ["an empty file", temp + "/file0.bin"],
  ["a missing file", temp + "/missing.bin"],
  ["a folder", temp],
  ["an empty path", ""],
];
failures.forEach(function (f) {
  assertEqual(c.CRC32FileCheck(f[1]), "0", "CRC-32 of " + f[0]);
  assertEqual(c.CRC32FileCheck(good), "CBF43926", "CRC-32 after " + f[0]);
  assertEqual(c.Adler32FileCheck(f[1]), "0", "Adler-32 of " + f[0]);
  assertEqual(c.Adler32FileCheck(good), "91E01DE", "Adler-32 after " + f[0]);
});

// The argument is left as it was.
var arg = "123456789";
c.CRC32StringCheck(arg);
assertEqual(arg, "123456789");
print("checksum methods ok");
