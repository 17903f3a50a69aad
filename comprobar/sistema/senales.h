// The signals that stop comprobar, and what it does with them.
#pragma once

namespace comprobar {

/// Call once, first. comprobar ignores SIGPIPE from then on (a program that closes its input
/// or its output fails a write of ours; it never ends comprobar), while every program it
/// starts gets every signal at its default. Ctrl-C, SIGTERM and SIGHUP (on Windows, Ctrl-C,
/// Ctrl-Break and closing the console) no longer end comprobar at once: they are noted, a run
/// under way is stopped with all it started, and the caller ends with `terminarSiInterrumpido`.
void atenderSenales();

/// True once one of those signals has arrived.
bool interrumpido();

/// When interrupted, ends comprobar as the signal asked (by the signal itself on Linux);
/// otherwise returns.
void terminarSiInterrumpido();

}  // namespace comprobar
