#include "buserrortrap.h"

#include <csignal>

namespace {

// Initial-exec so that the handler reads it without the lazy allocation of dynamic TLS.
__attribute__((tls_model("initial-exec"))) thread_local sigjmp_buf *t_armed = nullptr;

struct sigaction g_previous {};

void onBusError(int signal, siginfo_t *info, void *context)
{
    if (sigjmp_buf *jump = t_armed) {
        t_armed = nullptr;
        siglongjmp(*jump, 1);
    }
    // Not a fault of ours: hand it to whoever handled it before.
    if (g_previous.sa_flags & SA_SIGINFO) {
        if (g_previous.sa_sigaction)
            g_previous.sa_sigaction(signal, info, context);
        return;
    }
    if (g_previous.sa_handler == SIG_IGN)
        return;
    if (g_previous.sa_handler == SIG_DFL) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_previous.sa_handler(signal);
}

void installHandler()
{
    static const bool installed = [] {
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        return sigaction(SIGBUS, &action, &g_previous) == 0;
    }();
    (void)installed;
}

} // namespace

BusErrorTrap::BusErrorTrap() : jump{}, m_outer(t_armed)
{
    installHandler();
    t_armed = &jump;
}

BusErrorTrap::~BusErrorTrap()
{
    t_armed = m_outer;
}
