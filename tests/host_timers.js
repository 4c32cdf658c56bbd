// Form timers on the clock the host drives: Host.pump moves it without waiting, ticks come in
// order, a handler that stops or restarts its timer is obeyed, and a modal wait moves the clock
// by itself.
var c = CreateObject("Testlib.Countdown");
c.Start(3);
Host.pump(2999);
assertEqual([c.Remaining, c.Running], [1, true], "two ticks in 2999 ms");
Host.pump(1);
assertEqual([c.Remaining, c.Running], [0, false], "ended at 3000 ms");
Host.pump(5000);
assertEqual(c.Remaining, 0, "an ended count-down does not tick");

// Stopped by its handler at the first tick: no second tick.
var ticks = [];
var stopper = CreateObject("Testlib.Countdown");
stopper.Tick.connect(function (left) { ticks.push(left); stopper.Stop(); });
stopper.Start(5);
Host.pump(10000);
assertEqual([ticks, stopper.Running], [[4], false], "stopped at tick 1");

// Restarted by its handler with another interval: the next tick is counted from there.
ticks = [];
var restarted = CreateObject("Testlib.Countdown");
restarted.Tick.connect(function (left) {
  ticks.push(left);
  if (left === 9) restarted.Interval = 500;
});
restarted.Start(10);
Host.pump(1499);
assertEqual(ticks, [9], "no tick before the new interval");
Host.pump(1);
assertEqual(ticks, [9, 8], "the new interval is obeyed");
restarted.Stop();

// Two timers: ticks in the order of their due time; due together, in the order they started.
var order = [];
var a = CreateObject("Testlib.Countdown");
var b = CreateObject("Testlib.Countdown");
a.Interval = 300;
b.Interval = 200;
a.Tick.connect(function () { order.push("a"); });
b.Tick.connect(function () { order.push("b"); });
a.Start(10);
b.Start(10);
Host.pump(600);
assertEqual(order, ["b", "a", "b", "a", "b"], "ordered ticks");
a.Stop();
b.Stop();

// A count-down inside a modal call ends it, with no answer queued and no pump; a timer
// running outside the call ticks in between, on the same clock.
Host.clearShown();
order = [];
var m = CreateObject("Testlib.Countdown");
var outside = CreateObject("Testlib.Countdown");
outside.Interval = 1500;
m.Tick.connect(function (left) { order.push("m" + left); });
outside.Tick.connect(function (left) { order.push("o" + left); });
outside.Start(1);
assertEqual(m.RunModal(3), 0, "the count-down ended the modal call");
assertEqual(order, ["m2", "o0", "m1", "m0"], "both count-downs on one clock");
assertEqual(Host.shown().length, 0, "nothing was asked");

// Intervals outside 0 to 65535 ms are refused.
assertThrows(function () { c.Interval = 65536; }, 380);
assertThrows(function () { c.Interval = -1; }, 380);
assertEqual(c.Interval, 1000, "a refused interval leaves the old one");

print("timers ok");
