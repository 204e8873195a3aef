#pragma once

// Counts the file-system lookups (stat, statx, access and their kin) that the thread which
// starts counting makes, wherever in the program or Qt they come from: the test executable
// puts itself in front of the C library's functions.
namespace contarStat {

// Starts counting on the calling thread, from zero.
void empezar();
// Stops, and gives how many there were.
int parar();

} // namespace contarStat
