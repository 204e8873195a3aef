#pragma once

#include <QString>

// The places the program keeps its files, all relative to the home folder, because stored files and
// the DJ program's plugins rely on them. Computed on each call from QDir::homePath(), so tests that
// point HOME at a temporary folder never touch the real one.
namespace rutas {

QString home();
// ~/Library/Application Support
QString soporte();
// ~/Library/Application Support/VirtualDJ: the DJ program's own folder, shared with its plugins.
QString soporteVDJ();
// ~/Library/Application Support/Zenobra: the download engine's folder.
QString motor();
// ~/Library/Caches
QString caches();
// ~/Library/Logs
QString registros();
// ~/Library/Logs/DiagnosticReports: the crash reports the program writes when it dies of a fatal
// signal, read back at the next start.
QString informesFallo();
// ~/Library/Receipts: where the program notes the plugin packages it placed (Linux keeps no
// installer receipts of its own).
QString recibos();
// ~/Documents
QString documentos();
// ~/Music
QString musica();

} // namespace rutas
