// One of several hosts writing into one INI file at the same time (see ini_writers.sh): says it
// is ready, waits for the others, then writes 100 keys of its own through INIWriteItem.
var ini = Host.args[0], writer = Host.args[1], folder = Host.args[2];
// Whoever holds the lock, however loaded the machine, this writer waits for its turn.
CreateObject("Uidriver.Driver").LockWait(10 * 60 * 1000);
var form = Host.newForm();
var z = form.add("Velmar.zRTB", "Editeur1");
Host.writeFile(folder + "/ready-" + writer, "");
// In real time: on a loaded machine the others may take long to start.
var unattended = Host.unattended;
Host.unattended = false;
for (var waited = 0; !Host.exists(folder + "/go"); waited += 5) {
  if (waited > 600000) throw new Error("the other writers never came");
  Host.pump(5);
}
Host.unattended = unattended;
for (var k = 0; k < 100; ++k)
  z.INIWriteItem("Fen\xeatres", "w" + writer + "-" + k, "10,20,300,400", ini);
