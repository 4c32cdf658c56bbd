#pragma once

#include <csetjmp>

// Reading a file through a mapping raises a bus error when the file is cut short under the
// reader. While a trap is armed on a thread, such a fault on that thread jumps back to the
// trap's sigsetjmp instead of ending the process; any other bus error goes to the handler that
// was there before.
//
//     BusErrorTrap trap;
//     if (sigsetjmp(trap.jump, 1) != 0)
//         return failure;         // the mapping faulted
//     ... read the mapping (no objects with destructors between here and the fault) ...
class BusErrorTrap {
public:
    BusErrorTrap();
    ~BusErrorTrap();
    BusErrorTrap(const BusErrorTrap &) = delete;
    BusErrorTrap &operator=(const BusErrorTrap &) = delete;

    sigjmp_buf jump;

private:
    sigjmp_buf *m_outer;
};
