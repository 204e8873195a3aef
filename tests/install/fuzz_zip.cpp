// Fuzz entry: the zip reader of the plugins' packages, with the rules an archive it accepts must
// keep whatever arrived (the caps, names without zeros). libFuzzer with clang; the suite's corpus run
// (tests/support/correr_corpus.cpp) otherwise.
#include "install/zip.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(tamano));
    const zip::Topes topes{1 << 20, 64};
    QString motivo;
    const std::optional<QList<zip::Entrada>> entradas = zip::leer(bytes, topes, &motivo);
    if (!entradas) {
        if (motivo.isEmpty())
            std::abort();
        return 0;
    }
    qsizetype total = 0;
    for (const zip::Entrada& e : *entradas) {
        total += e.datos.size();
        if (e.nombre.contains(QChar(u'\0')))
            std::abort();
    }
    if (entradas->size() > topes.entradas || total > topes.bytes)
        std::abort();
    return 0;
}
