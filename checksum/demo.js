// The checksum control on the demo form: its fixed face, and a checksum it computes.
var crc = Demo.control("JxCRC32.JxCRC");
if (crc) {
  print("JxCRC: CRC-32 of \"123456789\" is " + crc.CRC32StringCheck("123456789") +
        ", Adler-32 is " + crc.Adler32StringCheck("123456789"));
  Demo.shot("JxCRC", crc);
}
