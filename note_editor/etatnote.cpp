/*
 * Gives each thread one EtatNote, built on first use and shared by all of that thread's callers.
 */
#include "etatnote.h"

EtatNote &etatNote()
{
    thread_local EtatNote state;
    return state;
}
