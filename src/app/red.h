#pragma once

// The developer switch "VRLN_SIN_RED=1": the whole run behaves as if there were no network.
// Read once, at first use.
bool sinRedSimulada();
