// The break, skip and pause test that every host function and binding handler makes first.
#pragma once

// Engine thread only. While bit 29 of the run-control word is set the engine waits here for the
// resume event (cooperative pause). Then, with bit 31 set: prints "Script skipped by user.\r\n"
// when bit 30 is set, otherwise raises "Script broken by user.\r\n"; clears bits 31 and 30 and
// returns true, and the caller returns undefined at once. Returns false otherwise.
bool JsRunControlEntryTest();

// Engine thread only: waits while bit 29 is set (for the kernel's per-cycle poll, which makes
// its own break test with its own texts).
void JsRunControlWaitWhilePaused();
