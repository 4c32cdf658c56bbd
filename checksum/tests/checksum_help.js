// Help file, its deletion, and the about box, through the host in unattended mode.
var c = CreateObject("JxCRC32.JxCRC");
var help = Host.folder("temp") + "/jxcrc.hlp";
var notPresent = "The help file isnot present , you need to call the 'Help' or 'SearchHelp' " +
                 "functions in order to install the help file in your system";

Host.clearShown();
c.DeleteHelpFile();
assertTrue(!Host.exists(help), "no help file before Help");
c.Help();
var written = Host.readFile(help);
assertTrue(written !== null && written.indexOf("CRC32StringCheck") >= 0, "help file written");
assertTrue(written.indexOf("CBF43926") >= 0 && written.indexOf("91E01DE") >= 0,
           "help file gives the example values");

// A help file already there is opened as it is, not written again.
Host.writeFile(help, "<html><body>Kept as it was</body></html>");
c.SearchHelp();
assertEqual(Host.readFile(help), "<html><body>Kept as it was</body></html>");
c.DeleteHelpFile();
assertTrue(!Host.exists(help), "help file deleted");
c.DeleteHelpFile();

var shown = Host.shown().map(function (s) { return [s.kind, s.title, s.prompt]; });
var title = "controlhost"; // message boxes without a title of their own show the application's
assertEqual(shown, [
  ["msgbox", title, notPresent],
  ["help", help, "contents"],
  ["help", help, "search"],
  ["msgbox", title, "Help file deleted"],
  ["msgbox", title, notPresent],
]);
assertEqual(Host.shown()[0].buttons, ["OK"]);

// The about box is recorded, never waited for, in unattended mode.
Host.clearShown();
c.About();
var about = Host.shown();
assertEqual(about.length, 1);
assertEqual([about[0].kind, about[0].title, about[0].buttons], ["about", "Beta version", ["Exit"]]);
assertTrue(about[0].prompt.indexOf("JxCRC32") >= 0, "product name in the title label");

// The face keeps its fixed size whatever the host asks.
var w = c.Width, h = c.Height;
assertTrue(Math.abs(w - 530) < 15 && Math.abs(h - 530) < 15, "530 twips face, got " + w + " x " + h);
c.Width = 3000;
c.Height = 100;
assertEqual([c.Width, c.Height], [w, h], "size unchanged");
print("checksum help ok");
