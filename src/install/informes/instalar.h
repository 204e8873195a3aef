#pragma once

class Programa;

namespace partes::informes {
// What tells the staff what went wrong: the last run's report and its question, the feedback and
// report sheets, and the engine check of the launch order; and the uninstaller with its sheet.
void instalar(Programa& programa);
} // namespace partes::informes
