#pragma once

class QNetworkAccessManager;

// The network access manager of the calling thread: created there on first use, deleted when the
// thread ends (on the main thread, as the application object starts to go, while it still exists).
// Every request of the program goes through it, so connections to a host are shared; only what needs
// settings of its own (the image loader's disk cache, the VirtualDJ bridge's sessions) keeps a
// manager of its own.
QNetworkAccessManager& gestorRed();

// Ends every reply still going of this thread's manager now: each waiter resumes with the failure
// (OperationCanceledError) at once. For the end of the program context, while the objects the
// waiters belong to still stand. Answers how many it ended.
int terminarRespuestasEnCurso();
