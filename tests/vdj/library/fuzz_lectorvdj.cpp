// Fuzz entry: the VirtualDJ database reader on bytes from anywhere (a "database.xml" is the user's
// file, written by another program, and may be damaged). libFuzzer with clang; the suite's corpus run
// (tests/support/correr_corpus.cpp) otherwise.
#include "vdj/library/lectorvdj.h"

#include <QBuffer>

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    const QByteArray bytes(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(tamano));
    // The first byte picks where the database lives: a folder of its own, or the system's disk.
    LectorVDJ lector(!bytes.isEmpty() && (bytes.front() & 1) ? std::optional<QString>(QStringLiteral("/m"))
                                                              : std::nullopt);
    QBuffer entrada;
    entrada.setData(bytes);
    entrada.open(QIODevice::ReadOnly);
    const bool entero = lector.leer(entrada);
    if (!entero && lector.error().isEmpty())
        std::abort();
    for (const PistaVDJ& p : lector.pistas()) {
        // Every kept song has an absolute path and a tempo by the rule.
        if (!p.ruta.startsWith(u'/') || !(p.bpm == 0 || (p.bpm > 30 && p.bpm < 400)) || !std::isfinite(p.bpm))
            std::abort();
    }
    if (lector.omitidas() < 0)
        std::abort();
    const double bpm = LectorVDJ::bpm(QString::fromUtf8(bytes));
    if (!(bpm == 0 || (bpm > 30 && bpm < 400)))
        std::abort();
    return 0;
}
