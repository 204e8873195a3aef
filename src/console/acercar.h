#pragma once

// A smoothed value's step toward its target after `dt` seconds, with time constant `tau` (seconds),
// the same at any frame rate: a step of 0 (an update outside the ticker) leaves the value as it is,
// and once within 0.0004 of the target it lands on it exactly, so a widget stops animating.
double acercar(double valor, double meta, double tau, double dt);
