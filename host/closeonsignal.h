#pragma once

// From the call on, SIGINT (Ctrl+C in the terminal that started the host), SIGTERM and SIGHUP
// (the terminal closed) close the application's windows on the event loop, as their user closing
// them does: what a window does when it closes is done (a note's temporary files removed), and
// the application ends with the last window, with status 0. A window that declines to close
// stays, and the host with it. A signal the host was started with ignored stays ignored.
void closeWindowsOnSignal();

// Whether one of those signals has arrived since closeWindowsOnSignal: known as soon as the
// signal is, before the event loop has closed any window.
bool closeSignalled();
