#pragma once

class QThreadPool;

// The pool the program's own background work runs on (reading files, decoding, queries), apart
// from Qt's global pool: while painting, Qt splits large translucent fills and image conversions
// over the global pool and waits for them, so work of ours queued there would freeze the window.
// The application's end waits for it, as it waits for the global pool.
QThreadPool& enFondo();
