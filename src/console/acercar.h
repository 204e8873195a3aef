#pragma once

// A smoothed value's step toward its target after `dt` seconds, with time constant `tau` (seconds),
// the same at any frame rate: a step of 0 (an update outside the ticker) leaves the value as it is,
// and once within 0.0004 of the target it lands on it exactly, so a widget stops animating.
double acercar(double valor, double meta, double tau, double dt);

// What a knob or a fader shows of the value `meta`, having drawn `visto`: the value itself on the
// first draw (`visto` below 0) and while the user's own value governs the control (`local`);
// otherwise a glide whose time constant is 0.35 poll intervals (`intervalo`, seconds), kept within
// 0.03 s and 0.3 s.
double seguirControl(double visto, double meta, bool local, double intervalo, double dt);
